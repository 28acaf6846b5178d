#include "compactacion.h"

#include "basedatos.h"
#include "estado.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <optional>

namespace store {

namespace {

const QString kConexionCompactar = QStringLiteral("Compactacion");

QString describir(const QSqlError& e) {
    return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
}

void compactarArchivo(const QString& archivo) {
    QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConexionCompactar);
    // A short wait: another program holding the file gives up soon with
    // "database is locked" rather than freezing the window.
    bd.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1000"));
    bd.setDatabaseName(QUrl::fromLocalFile(QFileInfo(archivo).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    if (!bd.open())
        throw ErrorBaseDatos(describir(bd.lastError()));
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        throw ErrorBaseDatos(describir(q.lastError()));
    QStringList problemas;
    while (q.next())
        problemas << q.value(0).toString();
    q.finish();
    if (problemas != QStringList{QStringLiteral("ok")})
        throw ErrorBaseDatos(QStringLiteral("el archivo está dañado (%1)").arg(problemas.mid(0, 3).join(u"; ")));
    if (!q.exec(QStringLiteral("VACUUM")))
        throw ErrorBaseDatos(describir(q.lastError()));
}

} // namespace

void compactarBaseDatos(const QString& carpeta) {
    const QString archivo = BDGranolex().archivo().isEmpty() ? carpeta + kArchivoBaseDatos : BDGranolex().archivo();
    // Left over from a compaction of older versions: never the database.
    const QString temporal = carpeta + kArchivoTemporalCompactacion;
    if (QFileInfo::exists(temporal))
        QFile::remove(temporal);

    // Our own shared connection must hold no read while VACUUM rewrites the file.
    tabEstado().cerrar();
    BDGranolex().cerrar();
    std::optional<ErrorBaseDatos> falla;
    try {
        compactarArchivo(archivo);
    } catch (const ErrorBaseDatos& e) {
        falla = e;
    }
    QSqlDatabase::removeDatabase(kConexionCompactar);
    BDGranolex().abrir(archivo);
    tabEstado().abrir();
    if (falla)
        throw *falla;
}

} // namespace store
