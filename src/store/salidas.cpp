#include "salidas.h"

#include "basedatos.h"
#include "diario.h"

#include <QDir>
#include <QFileInfo>

namespace store {
namespace {

// A path as the file system resolves its folder (links, "..", a relative
// start), so that two spellings of one file compare equal. The file itself
// need not exist.
QString resuelta(const QString& ruta) {
    const QFileInfo info(ruta);
    const QString carpeta = QFileInfo(info.absolutePath()).canonicalFilePath();
    return carpeta.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : carpeta + u'/' + info.fileName();
}

} // namespace

QString rechazoSalida(const QStringList& rutas) {
    const QString base = BDGranolex().abierta() ? BDGranolex().archivo() : QString();
    if (base.isEmpty())
        return {};
    for (const QString& ruta : rutas) {
        if (ruta.isEmpty())
            continue;
        const QString destino = resuelta(ruta);
        for (const char* sufijo : {"", "-journal", "-wal", "-shm"})
            if (destino == resuelta(base + QLatin1String(sufijo)))
                return QStringLiteral("No se puede guardar en %1: es %2 de la base de datos del programa. Elija "
                                      "otro nombre.")
                    .arg(QDir::toNativeSeparators(ruta),
                         *sufijo ? QStringLiteral("un archivo del registro") : QStringLiteral("el archivo"));
        // Without its mark a journal left by a crash would be set aside at
        // the next start instead of rolled back.
        if (destino == resuelta(diario::archivoMarca(base)))
            return QStringLiteral("No se puede guardar en %1: es la marca de sesión de la base de datos del "
                                  "programa. Elija otro nombre.")
                .arg(QDir::toNativeSeparators(ruta));
    }
    return {};
}

} // namespace store
