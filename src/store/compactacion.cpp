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

// A short wait: another program holding the file gives up soon with "in
// use" rather than freezing the window.
constexpr int kEsperaCompactar = 1000; // ms

void compactarArchivo(const QString& archivo) {
    QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConexionCompactar);
    bd.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    bd.setDatabaseName(QUrl::fromLocalFile(QFileInfo(archivo).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    if (!bd.open())
        throw ErrorBaseDatos(explicar(bd.lastError()));
    esperarSiOcupada(bd, kEsperaCompactar);
    fijarEscrituraSegura(bd);
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        throw ErrorBaseDatos(explicar(q.lastError()));
    QStringList problemas;
    while (q.next())
        problemas << q.value(0).toString();
    q.finish();
    if (problemas != QStringList{QStringLiteral("ok")})
        throw ErrorBaseDatos(
            conDetalle(QStringLiteral("la base de datos está dañada"), problemas.join(QStringLiteral("; "))));
    if (!q.exec(QStringLiteral("VACUUM")))
        throw ErrorBaseDatos(explicar(q.lastError()));
    q.finish();
}

} // namespace

void compactarBaseDatos(const QString& carpeta) {
    // Opened only for reading: the file may not even be opened for writing
    // by another connection, and would only be refused at its rewrite.
    if (!BDGranolex().causaSoloLectura().isEmpty())
        throw ErrorBaseDatos(causaEscrituraRechazada());
    const QString archivo = BDGranolex().archivo().isEmpty() ? carpeta + kArchivoBaseDatos : BDGranolex().archivo();
    // Left over from a compaction of older versions: never the database.
    const QString temporal = carpeta + kArchivoTemporalCompactacion;
    if (QFileInfo::exists(temporal))
        QFile::remove(temporal);

    // The shared connection stays open: idle, it holds no lock that keeps
    // VACUUM out, and a compaction that cannot run (the file held by another
    // program, damaged, a full disk) must never leave the program without
    // its database.
    std::optional<ErrorBaseDatos> falla;
    try {
        compactarArchivo(archivo);
    } catch (const ErrorBaseDatos& e) {
        falla = e;
    }
    QSqlDatabase::removeDatabase(kConexionCompactar);
    if (falla)
        throw *falla;
    // The state row is read again from the rewritten file.
    if (BDGranolex().abierta())
        tabEstado().refrescar();
}

} // namespace store
