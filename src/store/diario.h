#pragma once
// The journal beside the database file. The engine ties a rollback journal
// (and the write-ahead log earlier versions kept) to its database by file
// name alone: one left by a crash would be played onto whatever file bears
// that name at the next start, a healthy older copy the user put back
// included, and cut it to pieces. So each session that opens the database
// for writing puts a random mark into the file's header and the same mark
// into a small file beside it; a journal found at the next start is left to
// the engine (which rolls it back) only when the file still bears that mark
// (and the journal, where it keeps the file's first page, was made under
// it), and is otherwise set aside under a dated name, never deleted.

#include <QString>

class QSqlDatabase;

namespace store::diario {

// The file beside the database that holds its session's mark.
QString archivoMarca(const QString& baseDatos);

// Before the database is opened for writing: a journal or log that a crash
// left beside it, while no one uses the file, and that does not belong to
// it, is renamed with the date. Returns the sentence that tells the user so,
// empty when nothing was set aside; throws ErrorBaseDatos when it cannot be
// set aside (the database must then not be opened).
QString apartarAjeno(const QString& baseDatos);

// A new mark for this session, in the database's header and beside it. For
// a connection open for writing under the rollback journal.
void marcarSesion(const QSqlDatabase& bd, const QString& baseDatos);

// Whether the file's header asks for a write-ahead log, as earlier versions
// left it, and no log lies beside it.
bool registroPrevioSinRestos(const QString& baseDatos);

} // namespace store::diario
