/*
 * Builds a throwaway copy of the build's program folder for one test and points the program at it.
 * The constructor copies the database, the data and help folders (recursively, through
 * copiarCarpeta) and the ini file when present, then sets RutaPrograma and opens the connection
 * and the state table on the copy. The destructor closes them in reverse order and clears
 * RutaPrograma.
 */
#include "carpetaprograma.h"

#include "basedatos.h"
#include "estado.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

void copiarCarpeta(const QString& desde, const QString& hacia) {
    QDir().mkpath(hacia);
    QDirIterator it(desde, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString destino = hacia + QStringLiteral("/") + f.fileName();
        if (f.isDir())
            copiarCarpeta(f.filePath(), destino);
        else
            QFile::copy(f.filePath(), destino);
    }
}

} // namespace

QString CarpetaPrograma::carpetaOriginal() {
    return QStringLiteral(ZEAGRON_PROGRAM_DIR "/");
}

CarpetaPrograma::CarpetaPrograma(bool abrirBaseDatos) {
    if (!dir_.isValid())
        qFatal("No se pudo crear la carpeta temporal");
    ruta_ = dir_.path() + QStringLiteral("/");
    const QString origen = carpetaOriginal();
    if (!QFile::copy(origen + kArchivoBaseDatos, ruta_ + kArchivoBaseDatos))
        qFatal("Falta la base de datos del programa en %s", qPrintable(origen));
    // Owner read and write on the copy, so tests can write to it whatever bits the shipped file
    // had.
    QFile(ruta_ + kArchivoBaseDatos).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QString& sub : {QStringLiteral("data"), QStringLiteral("Ayuda"), QStringLiteral("ayuda")})
        if (QFileInfo(origen + sub).isDir())
            copiarCarpeta(origen + sub, ruta_ + sub);
    if (QFileInfo::exists(origen + QStringLiteral("zeagron.ini")))
        QFile::copy(origen + QStringLiteral("zeagron.ini"), ruta_ + QStringLiteral("zeagron.ini"));
    RutaPrograma = ruta_;
    if (abrirBaseDatos) {
        store::BDGranolex().abrir(ruta_ + kArchivoBaseDatos);
        tabEstado().abrir();
    }
}

CarpetaPrograma::~CarpetaPrograma() {
    tabEstado().cerrar();
    store::BDGranolex().cerrar();
    RutaPrograma.clear();
}
