#pragma once
// Why an operation on the database, an archive or a file failed, said in
// Spanish, with the library's own words kept after it as detail:
// "el disco está lleno (detalle: database or disk is full)". Whatever tells
// the user of such a failure puts it into words here, so that one cause
// reads the same wherever it is met, and no library's English stands as
// the cause itself.

#include <QString>

class QFileDevice;
class QSqlError;
struct sqlite3;

namespace store {

// A cause in Spanish and a library's text as its detail, the detail
// shortened to what a message box can show: "causa (detalle: texto)", or
// the cause alone when there is no detail.
QString conDetalle(const QString& causa, const QString& detalle);

// The cause of an SQLite result code, primary or extended; the engine's
// text tells apart the kinds of a refused row when the code does not.
QString causaSqlite(int codigo, const QString& texto = QString());
// A failure of the engine reached through QtSql. A failure that QtSql
// reports without the engine's code (a failed commit, say) is known by the
// engine's text.
QString explicar(const QSqlError& error);
// The last failure on a connection used through the engine's own interface.
QString explicar(sqlite3* bd);
// The engine's code (extended where given) of a failure QtSql passed on.
int codigoSqlite(const QSqlError& error);
// True when the failure is another program holding the file.
bool enUsoPorOtro(const QSqlError& error);

// Writes a failed statement with the engine's words to the debug log
// (category "zeagron.sql"), for whoever looks into the failure: what the
// user reads names the cause and never carries the statement.
void anotarSentencia(const QString& sql, const QString& falla);

// The cause of a failed call to the system (an errno value): a full disk,
// a missing file or folder, no permission, ...
QString causaSistema(int numero);

// A failed write: its cause in Spanish from the system's error number
// (causaSistema), with the library's and the system's texts as its detail.
QString explicarEscritura(int codigo, const QString& detalle);

// The cause of a libzip error code; sistema is the errno that came with it,
// 0 when none did (it says more for the codes of reading and writing).
QString causaZip(int codigo, int sistema = 0);
QString explicarZip(int codigo, int sistema, const QString& detalle);

// A failed operation on a file through Qt; numero is errno taken right after
// the failed call (0 when not known), which says more than the device's own
// kind of error.
QString explicarArchivo(const QFileDevice& archivo, int numero = 0);

} // namespace store
