#include "basedatos.h"

#include "ordenespanol.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

QString RutaPrograma;

namespace store {

namespace {

QString describir(const QSqlError& e) {
    QString t = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return t.trimmed();
}

} // namespace

Conexion& BDGranolex() {
    static Conexion conexion;
    return conexion;
}

void Conexion::abrir(const QString& archivo) {
    cerrar();
    const QString nativo = QDir::toNativeSeparators(archivo);
    if (!QFileInfo(archivo).isFile())
        throw ErrorBaseDatos(QStringLiteral("No se encontró la base de datos \"%1\".").arg(nativo));

    QSqlDatabase bd = QSqlDatabase::contains(kNombre) ? QSqlDatabase::database(kNombre, false)
                                                      : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kNombre);
    // mode=rw: a file that vanished meanwhile is an error, never a new
    // empty database.
    bd.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    bd.setDatabaseName(QUrl::fromLocalFile(QFileInfo(archivo).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    if (!bd.open())
        throw ErrorBaseDatos(
            QStringLiteral("No se pudo abrir la base de datos \"%1\": %2").arg(nativo, describir(bd.lastError())));

    // A file that is not a database opens without complaint and fails at the
    // first statement: probe it now.
    {
        QSqlQuery prueba(bd);
        if (!prueba.exec(QStringLiteral("SELECT count(*) FROM Estado"))) {
            const QString motivo = describir(prueba.lastError());
            prueba.finish();
            bd.close();
            throw ErrorBaseDatos(
                QStringLiteral("El archivo \"%1\" no es una base de datos de Zeagron: %2").arg(nativo, motivo));
        }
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
    if (!q.prepare(sql))
        throw ErrorBaseDatos(describir(q.lastError()) + QStringLiteral("\n") + sql);
    if (preparadas_.size() >= kMaximo)
        preparadas_.clear();
    return *preparadas_.insert(sql, std::move(q));
}

QSqlQuery& Conexion::correr(const QString& sql, const QVariantList& valores) {
    QSqlQuery& q = preparada(sql);
    // A statement run again with another count of values is refused: it
    // would otherwise run with what a former call left bound.
    const qsizetype antes = q.boundValues().size();
    if (antes != 0 && antes != valores.size())
        throw ErrorBaseDatos(QStringLiteral("La sentencia espera %1 valores y recibió %2.\n%3")
                                 .arg(antes)
                                 .arg(valores.size())
                                 .arg(sql));
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        throw ErrorBaseDatos(describir(error) + QStringLiteral("\n") + sql);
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
        throw ErrorBaseDatos(describir(q.lastError()));
    return q.value(0).toLongLong();
}

Transaccion::Transaccion() {
    if (!BDGranolex().bd().transaction())
        throw ErrorBaseDatos(QStringLiteral("No se pudo iniciar la transacción: ") +
                             describir(BDGranolex().bd().lastError()));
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
                             describir(BDGranolex().bd().lastError()));
    activa_ = false;
}

} // namespace store
