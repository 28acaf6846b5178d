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
// deleted. When the journal cannot tell (it holds no first page), it is left
// to the engine, which rolls it back as it would without us.

#include <QString>

class QSqlDatabase;

namespace store::diario {

// A file beside the database that earlier versions kept (their session
// mark); no longer written, removed when the database opens for writing.
QString archivoMarca(const QString& baseDatos);

// Before the database is opened for writing: a journal or log that a crash
// left beside it, while no one uses the file, and that does not belong to
// it, is renamed with the date. Returns the sentence that tells the user so,
// empty when nothing was set aside; throws ErrorBaseDatos when it cannot be
// set aside (the database must then not be opened).
QString apartarAjeno(const QString& baseDatos);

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
