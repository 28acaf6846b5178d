#include "salidas.h"

#include "basedatos.h"
#include "diario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <sys/stat.h>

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

// The file a path leads to, whatever it is called there: its device and
// inode. None when nothing is there.
struct Identidad {
    dev_t dispositivo;
    ino_t nodo;
    bool operator==(const Identidad&) const = default;
};

std::optional<Identidad> identidad(const QString& ruta) {
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0)
        return std::nullopt;
    return Identidad{datos.st_dev, datos.st_ino};
}

// Whether the database's folder takes a name in any case for the same file
// (a FAT or exFAT stick, a shared Windows folder): the database answers to
// its name in other letters.
bool ignoraMayusculas(const QString& base) {
    const QFileInfo info(base);
    const QString nombre = info.fileName();
    const QString otro = nombre.toUpper() != nombre ? nombre.toUpper() : nombre.toLower();
    if (otro == nombre)
        return false;
    const auto propia = identidad(base);
    return propia && identidad(info.dir().filePath(otro)) == propia;
}

// Whether the target is the file `propio` or would be it once written: the
// same spelling, the same file under another name (another case where the
// folder ignores it, a second link, the folder mounted elsewhere), or, while
// no such file exists, its name in other letters in the same folder where
// that folder ignores case (the journal that a write makes beside the
// database is absent between writes).
bool esPropio(const QString& destino, const std::optional<Identidad>& delDestino, const QString& propio,
              bool sinMayusculas) {
    if (resuelta(destino) == resuelta(propio))
        return true;
    const auto delPropio = identidad(propio);
    if (delDestino)
        return delPropio && *delDestino == *delPropio;
    if (!sinMayusculas)
        return false;
    const QFileInfo a(destino), b(propio);
    const auto carpetaDestino = identidad(a.absolutePath());
    return carpetaDestino && carpetaDestino == identidad(b.absolutePath()) &&
           a.fileName().compare(b.fileName(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString rechazoSalida(const QStringList& rutas) {
    const QString base = BDGranolex().abierta() ? BDGranolex().archivo() : QString();
    if (base.isEmpty())
        return {};
    const bool sinMayusculas = ignoraMayusculas(base);
    for (const QString& ruta : rutas) {
        if (ruta.isEmpty())
            continue;
        const auto delDestino = identidad(ruta);
        for (const char* sufijo : {"", "-journal", "-wal", "-shm"})
            if (esPropio(ruta, delDestino, base + QLatin1String(sufijo), sinMayusculas))
                return QStringLiteral("No se puede guardar en %1: es %2 de la base de datos del programa. Elija "
                                      "otro nombre.")
                    .arg(QDir::toNativeSeparators(ruta),
                         *sufijo ? QStringLiteral("un archivo del registro") : QStringLiteral("el archivo"));
        // The mark earlier versions kept beside the file, by which one of
        // them started on this folder again knows its own journal.
        if (esPropio(ruta, delDestino, diario::archivoMarca(base), sinMayusculas))
            return QStringLiteral("No se puede guardar en %1: es la marca de sesión que versiones anteriores "
                                  "dejaban junto a la base de datos del programa. Elija otro nombre.")
                .arg(QDir::toNativeSeparators(ruta));
    }
    return {};
}

} // namespace store
