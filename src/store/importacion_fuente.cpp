/*
 * Opens the extracted nucleos.mdb as a read-only SQLite connection and installs a progress
 * handler. The handler counts engine steps per statement, stops a statement once a budget is set
 * and passed, and asks the caller's heartbeat whether to go on. Each statement is preceded by
 * Vigilancia::empezar so its count restarts. When a statement fails, fallaLectura reports a cancel
 * first, then an overrun, then the engine's own text. leerOrigen checks one table before anything
 * is copied, and Fuente removes the connection however construction or the import ends.
 */
#include "importacion_fuente.h"

#include "basedatos.h"
#include "zipmemoria.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>

namespace store::importacion::detalle {

namespace {

// SQLite calls this every kCada steps and aborts the running statement when it returns nonzero.
// With tope 3, the fourth call sets excedido and stops it. The budget is checked before the
// heartbeat, so that call never reaches latido. The flags let fallaLectura tell the two causes
// apart.
int vigilar(void* datos) {
    auto* v = static_cast<Vigilancia*>(datos);
    ++v->veces;
    if (v->tope > 0 && v->veces > v->tope) {
        v->excedido = true;
        return 1;
    }
    if (v->latido && !v->latido()) {
        v->cancelado = true;
        return 1;
    }
    return 0;
}

} // namespace

// The handler keeps a pointer to v, so v must outlive this object. With no handle, nothing is
// installed and the destructor does nothing.
Vigilada::Vigilada(const QSqlDatabase& bd, Vigilancia& v) : h_(manejador(bd)) {
    if (h_)
        sqlite3_progress_handler(h_, kCada, vigilar, &v);
}

// A null callback uninstalls the handler, so the engine no longer calls into a Vigilancia that may
// be gone.
Vigilada::~Vigilada() {
    if (h_)
        sqlite3_progress_handler(h_, 0, nullptr, nullptr);
}

QString describir(const QSqlError& e) {
    return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
}

// A cancel aborts the statement just as an overrun does, so revisar runs first and a user's cancel
// throws ImportacionCancelada rather than a file error.
[[noreturn]] void fallaLectura(const Vigilancia& v, const QSqlError& e, const QString& tabla) {
    v.revisar();
    if (v.excedido)
        throw ErrorArchivo(QStringLiteral("la lectura de la tabla %1 de nucleos.mdb no terminó dentro de su límite; "
                                          "no es un archivo de núcleos válido")
                               .arg(tabla));
    throw ErrorArchivo(QStringLiteral("no se pudo leer la tabla %1 de nucleos.mdb: %2").arg(tabla, explicar(e)));
}

Origen leerOrigen(QSqlDatabase& bd, Vigilancia& v, const TablaCopia& t) {
    Origen o;
    o.tabla = &t;
    {
        // Only a real table: a view runs whatever query its author wrote (a
        // recursive one never ends), and a virtual table runs a module.
        QSqlQuery q(bd);
        // Names are compared case-insensitively, as SQLite treats them; no row means the table is
        // missing.
        q.prepare(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE lower(name) = lower(?)"));
        q.addBindValue(t.nombre);
        v.empezar();
        if (!q.exec())
            fallaLectura(v, q.lastError(), t.nombre);
        if (!q.next())
            throw ErrorArchivo(QStringLiteral("falta la tabla %1 en nucleos.mdb").arg(t.nombre));
        const QString tipo = q.value(0).toString();
        if (tipo == QStringLiteral("view"))
            throw ErrorArchivo(
                QStringLiteral("en nucleos.mdb, %1 es una vista y no una tabla; solo se leen tablas").arg(t.nombre));
        // Index or trigger entries, and tables whose schema text begins CREATE VIRTUAL, are
        // refused too.
        if (tipo != QStringLiteral("table") ||
            q.value(1).toString().simplified().startsWith(QStringLiteral("CREATE VIRTUAL"), Qt::CaseInsensitive))
            throw ErrorArchivo(
                QStringLiteral("en nucleos.mdb, %1 no es una tabla común; solo se leen tablas").arg(t.nombre));
    }
    QSet<QString> presentes;
    {
        QSqlQuery q(bd);
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        q.addBindValue(t.nombre);
        v.empezar();
        if (!q.exec())
            fallaLectura(v, q.lastError(), t.nombre);
        while (q.next())
            presentes.insert(q.value(0).toString().toLower());
    }
    // Columns follow the list's order; an absent optional one is skipped, so columnas, tipos and
    // opcionales stay parallel, index for index.
    for (const ColumnaCopia& c : t.columnas) {
        if (presentes.contains(c.nombre.toLower())) {
            o.columnas << c.nombre;
            o.tipos << c.tipo;
            o.opcionales << c.opcional;
        } else if (!c.opcional) {
            throw ErrorArchivo(
                QStringLiteral("falta la columna %1 de la tabla %2 en nucleos.mdb").arg(c.nombre, t.nombre));
        }
    }
    QSqlQuery q(bd);
    v.empezar();
    // A name of our own list, never taken from the file.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(t.nombre)) || !q.next())
        fallaLectura(v, q.lastError(), t.nombre);
    o.filas = q.value(0).toLongLong();
    // Strictly greater: a table holding exactly the cap passes.
    if (o.filas > v.topeFilas)
        throw ErrorArchivo(QStringLiteral("la tabla %1 de nucleos.mdb tiene %2 filas, más de las %3 que puede tener "
                                          "un archivo de núcleos")
                               .arg(t.nombre)
                               .arg(o.filas)
                               .arg(v.topeFilas));
    return o;
}

// QByteArrayLiteral keeps the embedded zero, so the whole 16-byte SQLite header is compared. Input
// shorter than the signatures, empty included, falls through to the generic error.
void revisarFormato(const QByteArray& mdb) {
    if (mdb.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return;
    const QByteArray firma = mdb.mid(4, 15);
    if (firma == "Standard Jet DB" || firma == "Standard ACE DB")
        throw ErrorArchivo(QStringLiteral("el archivo de núcleos no está en el formato de esta versión: su "
                                          "nucleos.mdb es una base de datos de Microsoft Access (Jet), y esta versión "
                                          "lee solo archivos de núcleos cuyo nucleos.mdb es una base de datos SQLite"));
    throw ErrorArchivo(QStringLiteral("nucleos.mdb no es una base de datos: no está en el formato SQLite de los "
                                      "archivos de núcleos"));
}

// A destructor never runs after a throwing constructor, so the connection added by abrir is
// removed here.
Fuente::Fuente(const QString& archivoMdb, Vigilancia& v) {
    try {
        abrir(archivoMdb, v);
    } catch (...) {
        cerrar();
        throw;
    }
}

Fuente::~Fuente() {
    cerrar();
}

// false: fetches the connection without opening it.
QSqlDatabase Fuente::bd() const {
    return QSqlDatabase::database(kConexionNucleos, false);
}

void Fuente::abrir(const QString& archivoMdb, Vigilancia& v) {
    QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConexionNucleos);
    bd.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
    // Encoding the path keeps characters such as ? or # in it from being read as parts of the URI.
    bd.setDatabaseName(QUrl::fromLocalFile(archivoMdb).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro"));
    if (!bd.open())
        throw ErrorArchivo(QStringLiteral("no se pudo abrir nucleos.mdb: %1").arg(explicar(bd.lastError())));
    if (sqlite3* h = manejador(bd))
        sqlite3_limit(h, SQLITE_LIMIT_LENGTH, kTopeValor);
    // Installed before the first query, so even the probe runs under the budget and can be
    // cancelled.
    vigilada_.emplace(bd, v);
    QSqlQuery prueba(bd);
    v.empezar();
    // Reading sqlite_master makes the engine read the header and schema, so a damaged file fails
    // here before any table is checked.
    if (!prueba.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        v.revisar();
        throw ErrorArchivo(
            conDetalle(QStringLiteral("nucleos.mdb está dañado y no se puede leer"), describir(prueba.lastError())));
    }
}

// The handler goes first; the inner scope destroys the handle copy before removeDatabase, which
// expects no live copies of the connection.
void Fuente::cerrar() {
    vigilada_.reset();
    {
        QSqlDatabase bd = QSqlDatabase::database(kConexionNucleos, false);
        bd.close();
    }
    QSqlDatabase::removeDatabase(kConexionNucleos);
}

} // namespace store::importacion::detalle
