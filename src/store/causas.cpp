/*
 * Turns failures from SQLite (through QtSql or its own interface), libzip, errno and Qt file
 * devices into a Spanish cause, with the library's own text appended by conDetalle as a shortened
 * detail. Each explicar function picks a cause from its source's code and uses the engine's or the
 * system's text as detail. causaSistema is the shared errno mapping that the SQLite, zip and file
 * paths fall back on whenever a system error number is known. SQLite codes are cut to their low
 * byte, so an extended code reads like its primary.
 */
#include "causas.h"

#include "basedatos.h"

#include <QFileDevice>
#include <QLoggingCategory>
#include <QSqlError>

#include <sqlite3.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

namespace store {

namespace {

// Category of anotarSentencia's output; its messages appear only when debug output for this
// category is enabled.
Q_LOGGING_CATEGORY(registroSql, "zeagron.sql")

QString textoDe(const QSqlError& e) {
    // Prefers the engine's own words to text(), which also carries Qt's wording; an error with no
    // engine text falls back to text().
    return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
}

// An extended constraint code maps directly. A bare SQLITE_CONSTRAINT, or any unlisted code, is
// sorted by the keywords in the engine's message: "NOT NULL constraint failed: t.c" gives the
// missing-value cause, and text matching none of them reads as a row the database rejected. Each
// recursive call passes a listed code, so it returns from the switch and its empty text is never
// examined.
QString causaRestriccion(int codigo, const QString& texto) {
    switch (codigo) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return QStringLiteral("se repite una clave que debe ser única");
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("falta un valor obligatorio");
    case SQLITE_CONSTRAINT_CHECK:
        return QStringLiteral("un valor está fuera de lo permitido");
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("un valor se refiere a una fila que no existe");
    case SQLITE_CONSTRAINT_TRIGGER:
        return QStringLiteral("la base de datos rechazó la fila");
    }
    if (texto.contains(QLatin1String("UNIQUE")) || texto.contains(QLatin1String("PRIMARY KEY")))
        return causaRestriccion(SQLITE_CONSTRAINT_UNIQUE, {});
    if (texto.contains(QLatin1String("NOT NULL")))
        return causaRestriccion(SQLITE_CONSTRAINT_NOTNULL, {});
    if (texto.contains(QLatin1String("CHECK")))
        return causaRestriccion(SQLITE_CONSTRAINT_CHECK, {});
    if (texto.contains(QLatin1String("FOREIGN KEY")))
        return causaRestriccion(SQLITE_CONSTRAINT_FOREIGNKEY, {});
    return causaRestriccion(SQLITE_CONSTRAINT_TRIGGER, {});
}

// The kinds of libzip error that come with an errno.
bool deSistema(int codigoZip) {
    // Only for these codes does causaZip let a given errno choose the cause; for every other code
    // the errno is ignored.
    switch (codigoZip) {
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_SEEK:
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
    case ZIP_ER_OPEN:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_REMOVE:
    case ZIP_ER_TELL:
        return true;
    default:
        return false;
    }
}

// Used only when no errno was captured; a full disk and a permission error reuse causaSistema's
// wording, so they read the same as on the errno path.
QString causaDispositivo(QFileDevice::FileError error) {
    switch (error) {
    case QFileDevice::ResourceError: // what Qt reports for a full disk
        return causaSistema(ENOSPC);
    case QFileDevice::PermissionsError:
        return causaSistema(EACCES);
    case QFileDevice::OpenError:
        return QStringLiteral("no se pudo abrir el archivo");
    case QFileDevice::ReadError:
        return QStringLiteral("no se pudo leer el archivo");
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return QStringLiteral("no se pudo escribir el archivo");
    case QFileDevice::RemoveError:
        return QStringLiteral("no se pudo borrar el archivo");
    case QFileDevice::RenameError:
        return QStringLiteral("no se pudo cambiar el nombre del archivo");
    case QFileDevice::CopyError:
        return QStringLiteral("no se pudo copiar el archivo");
    default:
        return QStringLiteral("falló una operación con el archivo");
    }
}

} // namespace

// The engine's code of a failure that QtSql passed on. Some failures (a
// commit, a rollback) come without it; the engine's text then names it,
// since each code has one fixed text.
int codigoSqlite(const QSqlError& e) {
    bool ok = false;
    const int n = e.nativeErrorCode().toInt(&ok);
    // A native code that is missing, not a number, zero or negative counts as absent.
    if (ok && n > 0)
        return n;
    const QString texto = textoDe(e);
    // Compares the text with the fixed message sqlite3_errstr gives each primary code, from the
    // code after SQLITE_ERROR up to SQLITE_NOTADB; SQLITE_ERROR itself is left to the final
    // fallback.
    for (int c = SQLITE_ERROR + 1; c <= SQLITE_NOTADB; ++c)
        if (texto == QLatin1String(sqlite3_errstr(c)))
            return c;
    // Constraint messages add the constraint kind and column, so they never equal a fixed text and
    // are caught by this fragment; the primary code is returned, and causaRestriccion later sorts
    // it by the text.
    if (texto.contains(QLatin1String("constraint failed")))
        return SQLITE_CONSTRAINT;
    return SQLITE_ERROR;
}

QString conDetalle(const QString& causa, const QString& detalle) {
    // Enough of the library's text to look it up; a list of damaged pages
    // would otherwise fill the screen.
    constexpr qsizetype kLargo = 160;
    // simplified() joins lines and collapses runs of spaces, so a multi-line engine text fits on
    // one line; a detail of only whitespace leaves the cause alone.
    QString d = detalle.simplified();
    if (d.isEmpty())
        return causa;
    // Example: a 200-character detail keeps its first 159 characters, trimmed, plus the ellipsis,
    // so at most 160.
    if (d.size() > kLargo)
        d = d.left(kLargo - 1).trimmed() + QStringLiteral("…");
    return QStringLiteral("%1 (detalle: %2)").arg(causa, d);
}

QString causaSqlite(int codigo, const QString& texto) {
    // The low byte holds the primary code, so an extended I/O code maps like SQLITE_IOERR;
    // causaRestriccion still receives the full code to tell constraint kinds apart.
    switch (codigo & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("la base de datos está en uso por otro programa");
    case SQLITE_NOTADB:
        return QStringLiteral("el archivo no es una base de datos");
    case SQLITE_CORRUPT:
        return QStringLiteral("la base de datos está dañada");
    case SQLITE_FULL:
        return causaSistema(ENOSPC);
    case SQLITE_READONLY:
    case SQLITE_PERM:
        // Names the folder or file when the database was opened for reading.
        return causaEscrituraRechazada();
    case SQLITE_CANTOPEN:
        return QStringLiteral("no se pudo abrir el archivo de la base de datos");
    case SQLITE_IOERR:
        return QStringLiteral("falló la lectura o escritura del disco");
    case SQLITE_NOMEM:
        return QStringLiteral("no hay memoria suficiente");
    case SQLITE_TOOBIG:
        return QStringLiteral("un valor es demasiado grande");
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
        return QStringLiteral("un valor no es de un tipo que la base de datos admita");
    case SQLITE_INTERRUPT:
        return QStringLiteral("se interrumpió la operación");
    case SQLITE_CONSTRAINT:
        return causaRestriccion(codigo, texto);
    default:
        return QStringLiteral("la base de datos informó un error");
    }
}

bool enUsoPorOtro(const QSqlError& error) {
    // The text test also catches a lock that QtSql reports without a usable code.
    const int c = codigoSqlite(error) & 0xFF;
    return c == SQLITE_BUSY || c == SQLITE_LOCKED || textoDe(error).contains(QLatin1String("database is locked"));
}

void anotarSentencia(const QString& sql, const QString& falla) {
    qCDebug(registroSql).noquote() << falla << "|" << sql;
}

QString explicar(const QSqlError& error) {
    const QString texto = textoDe(error);
    // A file in use always gets the SQLITE_BUSY cause, whatever code was found, while the detail
    // keeps the engine's text.
    const QString causa = enUsoPorOtro(error) ? causaSqlite(SQLITE_BUSY) : causaSqlite(codigoSqlite(error), texto);
    return conDetalle(causa, texto);
}

QString explicar(sqlite3* bd) {
    // Both come from the connection's most recent call, so this must run before any other call on
    // bd replaces them.
    const int codigo = sqlite3_extended_errcode(bd);
    const QString texto = QString::fromUtf8(sqlite3_errmsg(bd));
    // A file that cannot be opened or read says why through the system.
    const int primario = codigo & 0xFF;
    const int sistema = sqlite3_system_errno(bd);
    // Example: a database in a folder without permission fails with SQLITE_CANTOPEN and errno
    // EACCES, and the user reads the permission cause instead of the generic cannot-open text.
    if ((primario == SQLITE_CANTOPEN || primario == SQLITE_IOERR) && sistema != 0)
        return conDetalle(causaSistema(sistema), texto);
    return conDetalle(causaSqlite(codigo, texto), texto);
}

// Any unlisted value, 0 included, gives the generic file-operation cause.
QString causaSistema(int numero) {
    switch (numero) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("el disco está lleno");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para usar el archivo o su carpeta");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case ENOENT:
        return QStringLiteral("el archivo o su carpeta no existe");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR:
        return QStringLiteral("la ruta es una carpeta y no un archivo");
    case EEXIST:
        return QStringLiteral("el archivo ya existe");
    case EIO:
        return QStringLiteral("falló la lectura o escritura del disco");
    case EFBIG:
        return QStringLiteral("el archivo es más grande de lo que el disco admite");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre del archivo es demasiado largo");
    case ENOMEM:
        return QStringLiteral("no hay memoria suficiente");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("el archivo está en uso por otro programa");
    default:
        return QStringLiteral("falló una operación con el archivo");
    }
}

QString explicarEscritura(int codigo, const QString& detalle) {
    QString d = detalle.trimmed();
    // The system's words follow the library's, unless they are already there.
    const QString sistema = codigo ? QString::fromLocal8Bit(std::strerror(codigo)) : QString();
    // Example: a detail that already contains strerror's text for the code is left as it is, so
    // the same words never appear twice.
    if (!sistema.isEmpty() && !d.contains(sistema))
        d = d.isEmpty() ? sistema : d + u' ' + sistema;
    return conDetalle(causaSistema(codigo), d);
}

QString causaZip(int codigo, int sistema) {
    // A nonzero errno decides only for the reading and writing codes that deSistema lists;
    // otherwise the zip code alone chooses, and unlisted codes give the generic zip cause.
    if (sistema != 0 && deSistema(codigo))
        return causaSistema(sistema);
    switch (codigo) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("no es un archivo zip");
    case ZIP_ER_NOENT:
        return QStringLiteral("el archivo no existe");
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return QStringLiteral("no se pudo leer el archivo");
    case ZIP_ER_CRC:
    case ZIP_ER_INCONS:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("el archivo zip está dañado");
    case ZIP_ER_MEMORY:
        return QStringLiteral("no hay memoria suficiente");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("el archivo zip usa un método de compresión que el programa no conoce");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("el archivo zip está cifrado");
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_REMOVE:
        return QStringLiteral("no se pudo escribir el archivo");
    default:
        return QStringLiteral("falló la biblioteca de archivos zip");
    }
}

QString explicarZip(int codigo, int sistema, const QString& detalle) {
    return conDetalle(causaZip(codigo, sistema), detalle);
}

QString explicarArchivo(const QFileDevice& archivo, int numero) {
    // A nonzero errno takes precedence, with Qt's rendering of it as detail; otherwise the
    // device's own kind of error and its message are used.
    if (numero != 0)
        return conDetalle(causaSistema(numero), qt_error_string(numero));
    return conDetalle(causaDispositivo(archivo.error()), archivo.errorString());
}

} // namespace store
