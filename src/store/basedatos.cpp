#include "basedatos.h"

#include "diario.h"
#include "ordenespanol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

QString RutaPrograma;

namespace store {

namespace {

QString describir(const QSqlError& e) {
    QString t = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return t.trimmed();
}

// How long the shared connection waits for a file another program holds.
constexpr int kEsperaOcupada = 5000; // ms

std::function<bool(int)>& aviso() {
    static std::function<bool(int)> a;
    return a;
}

// The engine calls this each time it finds the file locked: wait a little,
// let the notice show why, give up past the limit.
int esperarOcupada(void* datos, int veces) {
    constexpr int kPaso = 25; // ms
    const int esperado = veces * kPaso;
    // The limit travels as the handler's pointer: nothing to keep alive.
    const auto tope = int(reinterpret_cast<intptr_t>(datos));
    if (esperado >= tope)
        return 0;
    if (aviso() && !aviso()(esperado))
        return 0;
    sqlite3_sleep(kPaso);
    return 1;
}

} // namespace

QString causaEscrituraRechazada() {
    const QString porQue = BDGranolex().causaSoloLectura();
    return porQue.isEmpty() ? QStringLiteral("no se permite escribir en la base de datos")
                            : QStringLiteral("no se pueden guardar cambios porque ") + porQue;
}

void fijarAvisoEspera(std::function<bool(int ms)> a) {
    aviso() = std::move(a);
}

sqlite3* manejador(const QSqlDatabase& bd) {
    const QVariant h = bd.driver() ? bd.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

void fijarEscrituraSegura(const QSqlDatabase& bd) {
    QSqlQuery q(bd);
    for (const char* pragma : {"PRAGMA synchronous = EXTRA", "PRAGMA cache_spill = OFF"}) {
        if (!q.exec(QString::fromLatin1(pragma)))
            throw ErrorBaseDatos(explicar(q.lastError()));
        q.finish();
    }
    const auto valor = [&q](const char* pragma) {
        const bool leido = q.exec(QString::fromLatin1(pragma)) && q.next();
        const int v = leido ? q.value(0).toInt() : -1;
        q.finish();
        return v;
    };
    // Both are the engine's to refuse silently: checked, not assumed.
    if (valor("PRAGMA synchronous") != 3 || valor("PRAGMA cache_spill") != 0)
        throw ErrorBaseDatos(QStringLiteral("No se pudo preparar la base de datos para escribir con seguridad."));
}

void esperarSiOcupada(const QSqlDatabase& bd, int ms) {
    if (sqlite3* h = manejador(bd))
        sqlite3_busy_handler(h, esperarOcupada, reinterpret_cast<void*>(intptr_t(ms)));
}

Conexion& BDGranolex() {
    static Conexion conexion;
    return conexion;
}

namespace {

// The shared connection on the file, opened with these URI parameters
// (mode=rw: a file that vanished meanwhile is an error, never a new empty
// database).
QSqlDatabase conectar(const QString& ruta, const QString& parametros) {
    QSqlDatabase bd = QSqlDatabase::contains(Conexion::kNombre)
                          ? QSqlDatabase::database(Conexion::kNombre, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Conexion::kNombre);
    bd.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    bd.setDatabaseName(QUrl::fromLocalFile(ruta).toString(QUrl::FullyEncoded) + QStringLiteral("?") + parametros);
    if (!bd.open())
        throw ErrorBaseDatos(QStringLiteral("No se pudo abrir la base de datos \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(ruta), describir(bd.lastError())));
    esperarSiOcupada(bd, kEsperaOcupada);
    return bd;
}

// The database held by another program past the wait.
ErrorBaseDatos enUso(const QString& nativo, const QString& detalle) {
    return ErrorBaseDatos(conDetalle(
        QStringLiteral("La base de datos \"%1\" está en uso por otro programa; ciérrelo y vuelva a intentarlo")
            .arg(nativo),
        detalle));
}

// A file that is not a database opens without complaint and fails at the
// first statement: this probes it. No error when it reads.
QSqlError probar(const QSqlDatabase& bd) {
    QSqlQuery prueba(bd);
    if (prueba.exec(QStringLiteral("SELECT count(*) FROM Estado")))
        return {};
    const QSqlError error = prueba.lastError();
    prueba.finish();
    return error;
}

} // namespace

void Conexion::abrir(const QString& archivo) {
    cerrar();
    avisos_.clear();
    causaSoloLectura_.clear();
    const QString nativo = QDir::toNativeSeparators(archivo);
    const QFileInfo info(archivo);
    if (!info.isFile())
        throw ErrorBaseDatos(QStringLiteral("No se encontró la base de datos \"%1\".").arg(nativo));
    const QString ruta = info.absoluteFilePath();

    // A folder or file this user may not write (mounted read-only, another
    // user's): the database is only read, and the user is told why.
    QString causa;
    if (!QFileInfo(info.absolutePath()).isWritable())
        causa =
            QStringLiteral("la carpeta \"%1\" no permite escribir").arg(QDir::toNativeSeparators(info.absolutePath()));
    else if (!info.isWritable())
        causa = QStringLiteral("el archivo \"%1\" no permite escribir").arg(nativo);
    bool escritura = causa.isEmpty();
    if (escritura) {
        // A journal beside the file is waited for as the shared connection
        // waits for a file another program holds.
        const auto esperar = [](int veces) {
            return esperarOcupada(reinterpret_cast<void*>(intptr_t(kEsperaOcupada)), veces) != 0;
        };
        try {
            if (const QString apartado = diario::apartarAjeno(ruta, esperar); !apartado.isEmpty())
                avisos_ << apartado;
        } catch (const diario::Ocupada& e) {
            throw enUso(nativo, e.mensaje());
        }
    }

    QSqlDatabase bd = conectar(ruta, escritura ? QStringLiteral("mode=rw") : QStringLiteral("mode=ro"));
    QSqlError error = probar(bd);
    // Earlier versions left the file asking for a write-ahead log, whose
    // index the engine makes beside the file even to read it. With no log
    // beside it the file is whole on its own, and in a folder no one may
    // write it does not change while it is read.
    if (error.isValid() && !escritura && diario::registroPrevioSinRestos(ruta)) {
        bd.close();
        bd = conectar(ruta, QStringLiteral("mode=ro&immutable=1"));
        error = probar(bd);
    }
    if (error.isValid()) {
        bd.close();
        if (enUsoPorOtro(error))
            throw enUso(nativo, describir(error));
        const int c = codigoSqlite(error) & 0xFF;
        if (!escritura && (c == SQLITE_CANTOPEN || c == SQLITE_READONLY || c == SQLITE_PERM))
            throw ErrorBaseDatos(
                conDetalle(QStringLiteral("No se pudo abrir la base de datos \"%1\" porque %2").arg(nativo, causa),
                           describir(error)));
        throw ErrorBaseDatos(conDetalle(
            QStringLiteral("El archivo \"%1\" no es una base de datos de Zeagron").arg(nativo), describir(error)));
    }
    if (escritura) {
        // The rollback journal: the file is whole on its own between
        // transactions, so a copy of it holds all that was reported done,
        // and it can be read where it cannot be written. A file an earlier
        // version left with a write-ahead log changes over here, which needs
        // it to itself; while another program has it open it cannot, and
        // the session only reads, rather than write a log the next start
        // could not tell apart.
        QSqlQuery q(bd);
        const bool reversion = q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && q.next() &&
                               q.value(0).toString() == QStringLiteral("delete");
        q.finish();
        if (!reversion) {
            bd.close();
            bd = conectar(ruta, QStringLiteral("mode=ro"));
            if (const QSqlError e = probar(bd); e.isValid()) {
                bd.close();
                throw enUso(nativo, describir(e));
            }
            escritura = false;
            causa = QStringLiteral("otro programa la tiene abierta en el modo de registro de una versión anterior; "
                                   "ciérrelo y vuelva a abrir Zeagron para poder guardar");
        }
    }
    if (escritura) {
        // Every commit synced, the folder too once the journal is removed:
        // a commit reported done outlives a power cut. Transactions stay in
        // memory until they commit (a bulk one journals the first page
        // before any page goes out, lote.h), so that a journal a crash
        // leaves always holds the file's first page as it was, by which the
        // next start knows the journal for this file's own (diario.h).
        try {
            fijarEscrituraSegura(bd);
        } catch (const ErrorBaseDatos&) {
            bd.close();
            throw;
        }
        if (!diario::marcarLinaje(bd))
            qWarning("No se pudo dar a la base de datos su marca de linaje: %s", qPrintable(describir(bd.lastError())));
        // Earlier versions kept a session mark beside the file.
        QFile::remove(diario::archivoMarca(ruta));
    } else {
        causaSoloLectura_ = causa;
        avisos_ << QStringLiteral("La base de datos se abrió solo para consulta: no se podrán guardar cambios porque "
                                  "%1.")
                       .arg(causa);
    }
    registrarOrdenEspanol(bd);
    archivo_ = archivo;
}

void Conexion::cerrar() {
    // Prepared statements go before the connection they belong to.
    preparadas_.clear();
    if (QSqlDatabase::contains(kNombre)) {
        QSqlDatabase bd = QSqlDatabase::database(kNombre, false);
        if (bd.isOpen())
            bd.close();
    }
}

bool Conexion::abierta() const {
    return QSqlDatabase::contains(kNombre) && QSqlDatabase::database(kNombre, false).isOpen();
}

QSqlDatabase Conexion::bd() const {
    if (!abierta())
        throw ErrorBaseDatos(QStringLiteral("La base de datos no está abierta."));
    return QSqlDatabase::database(kNombre, false);
}

QSqlQuery& Conexion::preparada(const QString& sql) {
    // A program that builds statements from names (never from values) has
    // a bounded set of them; the bound keeps a caller that does not cheap.
    constexpr qsizetype kMaximo = 200;
    if (auto hecha = preparadas_.find(sql); hecha != preparadas_.end())
        return *hecha;
    QSqlQuery q(bd());
    q.setForwardOnly(true); // every caller reads its rows once, in order
    if (!q.prepare(sql)) {
        const QSqlError error = q.lastError();
        anotarSentencia(sql, describir(error));
        throw ErrorBaseDatos(explicar(error));
    }
    if (preparadas_.size() >= kMaximo)
        preparadas_.clear();
    return *preparadas_.insert(sql, std::move(q));
}

QSqlQuery& Conexion::correr(const QString& sql, const QVariantList& valores) {
    QSqlQuery& q = preparada(sql);
    // A statement run again with another count of values is refused: it
    // would otherwise run with what a former call left bound.
    const qsizetype antes = q.boundValues().size();
    if (antes != 0 && antes != valores.size()) {
        const QString falla =
            QStringLiteral("La sentencia espera %1 valores y recibió %2.").arg(antes).arg(valores.size());
        anotarSentencia(sql, falla);
        throw ErrorBaseDatos(falla);
    }
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        anotarSentencia(sql, describir(error));
        throw ErrorBaseDatos(explicar(error));
    }
    return q;
}

int ejecutar(const QString& sql, const QVariantList& valores) {
    QSqlQuery& q = BDGranolex().correr(sql, valores);
    const int filas = q.numRowsAffected();
    q.finish();
    return filas;
}

qint64 ultimoId() {
    QSqlQuery q(BDGranolex().bd());
    if (!q.exec(QStringLiteral("SELECT last_insert_rowid()")) || !q.next())
        throw ErrorBaseDatos(explicar(q.lastError()));
    return q.value(0).toLongLong();
}

Transaccion::Transaccion() {
    if (!BDGranolex().bd().transaction())
        throw ErrorBaseDatos(QStringLiteral("No se pudo iniciar la transacción: ") +
                             explicar(BDGranolex().bd().lastError()));
    activa_ = true;
}

Transaccion::~Transaccion() {
    if (activa_ && BDGranolex().abierta())
        BDGranolex().bd().rollback();
}

void Transaccion::confirmar() {
    if (!activa_)
        return;
    if (!BDGranolex().bd().commit())
        throw ErrorBaseDatos(QStringLiteral("No se pudo confirmar la transacción: ") +
                             explicar(BDGranolex().bd().lastError()));
    activa_ = false;
}

} // namespace store
