#pragma once
// The journal beside the database file. The engine ties a rollback journal
// (and the write-ahead log earlier versions kept) to its database by file
// name alone: one left by a crash would be played onto whatever file bears
// that name at the next start, a healthy older copy the user put back
// included, and cut it to pieces. A journal is judged by what it and the
// file say of themselves: the journal keeps the first page as it was when
// its transaction began, and that page carries the file's change counter
// (which every write transaction raises by one) and the file's lineage mark
// (written into it once). The file is the journal's own when it still bears
// that first page, or bears the counter one higher and the same mark; only
// a journal that fails that test is set aside, under a dated name, never
// deleted. It is judged before the engine could play it: with the file to
// itself, waited for while another connection holds it, and nothing opened
// when it stays held.
//
// What the test cannot tell apart is played as the engine plays it, and a
// foreign journal played corrupts the file or silently drops or brings back
// rows: a journal of a copy of the same file (or of any file with the same
// mark, or of two unmarked files) whose counter is exactly one below the
// file's; and a journal with no first page to play (a damaged one, or one
// whose tool spilled pages before its commit) whose page size matches the
// file's and whose file was not longer than this one.

#include "basedatos.h"

#include <QString>

#include <functional>

class QSqlDatabase;

namespace store::diario {

// The file stayed held by another connection while a journal beside it
// waited to be judged: nothing may open it, or the engine would play the
// journal unjudged once the file is free. Its text is the engine's.
class Ocupada : public ErrorBaseDatos {
public:
    using ErrorBaseDatos::ErrorBaseDatos;
};

// A file beside the database that earlier versions kept (their session
// mark); no longer written, removed when the database opens for writing.
QString archivoMarca(const QString& baseDatos);

// Before the database is opened for writing: a journal or log that a crash
// left beside it (beside the file a link leads to, where the engine keeps
// it), while no one uses the file, and that does not belong to it, is
// renamed with the date. A journal beside a file another connection holds
// is waited for, esperar(veces) called after each refused try until it says
// to stop; then Ocupada is thrown. Returns the sentence that tells the user
// what was set aside, empty when nothing was; throws ErrorBaseDatos when it
// cannot be set aside (the database must then not be opened).
QString apartarAjeno(const QString& baseDatos, const std::function<bool(int veces)>& esperar);

// Gives the file its lineage mark if it has none yet: a random number in
// the header, written once in the file's life, so that two databases with
// equal change counters (two installations, a colleague's file) are told
// apart. Returns false when it could not be written (a full disk): nothing
// depends on it being there, and the next start tries again.
bool marcarLinaje(const QSqlDatabase& bd);

// Whether the file's header asks for a write-ahead log, as earlier versions
// left it, and no log lies beside it.
bool registroPrevioSinRestos(const QString& baseDatos);

} // namespace store::diario
