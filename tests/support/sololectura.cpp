/*
 * Makes a path unwritable for an object's lifetime. For a non-root user it clears the write bits
 * and puts the old bits back afterwards. For root it bind-mounts the path onto itself, remounts
 * that read-only inside the private namespace and checks that a write is refused with EROFS.
 * BaseSoloLectura closes the state table and the shared database, keeps the database file's bytes,
 * makes the folder read-only and reopens both, so intacta() can compare the file with those bytes.
 */
#include "sololectura.h"

#include "montajepropio.h"

#include "basedatos.h"
#include "estado.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QByteArray leer(const QString& archivo) {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString errorDelSistema(const char* que) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(que), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

SoloLectura::SoloLectura(const QString& ruta) : ruta_(QFileInfo(ruta).absoluteFilePath()) {
    if (!QFileInfo::exists(ruta_)) {
        falla_ = QStringLiteral("no existe %1").arg(ruta_);
        return;
    }
    // The old permission bits are saved before the change, and permisos_ is true only when the
    // change succeeded, so the destructor restores them only then.
    if (geteuid() != 0) {
        permisosAntes_ = int(QFile::permissions(ruta_));
        const auto sinEscritura = QFile::permissions(ruta_) & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                                QFileDevice::WriteGroup | QFileDevice::WriteOther);
        permisos_ = QFile::setPermissions(ruta_, sinEscritura);
        if (!permisos_)
            falla_ = QStringLiteral("no se pudo quitar el permiso de escritura de %1").arg(ruta_);
        return;
    }
    montajePropio();
    const QByteArray r = QFile::encodeName(ruta_);
    // The read-only flag can only be set by remounting an existing bind mount, so the bind of the
    // path onto itself comes first.
    if (mount(r.constData(), r.constData(), nullptr, MS_BIND, nullptr) != 0) {
        falla_ = errorDelSistema("mount --bind") + QStringLiteral(" (%1)").arg(ruta_);
        return;
    }
    // Set before the remount, so the destructor unmounts the bind even when the remount or the
    // check after it fails. The check wants EROFS specifically, not just any refusal.
    montada_ = true;
    if (mount(nullptr, r.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        falla_ = errorDelSistema("mount -o remount,ro,bind") + QStringLiteral(" (%1)").arg(ruta_);
    else if (access(r.constData(), W_OK) == 0 || errno != EROFS)
        falla_ = QStringLiteral("%1 sigue admitiendo escritura").arg(ruta_);
}

SoloLectura::~SoloLectura() {
    // Detached at once even while a file in it is still open (the database
    // of a test that has not closed it yet).
    if (montada_)
        umount2(QFile::encodeName(ruta_).constData(), MNT_DETACH);
    if (permisos_)
        QFile::setPermissions(ruta_, QFileDevice::Permissions(permisosAntes_));
}

BaseSoloLectura::BaseSoloLectura(const QString& carpeta) : archivo_(carpeta + kArchivoBaseDatos) {
    // Both are closed before the folder turns read-only, and the bytes are read before it too, so
    // the reopening below meets the read-only folder.
    tabEstado().cerrar();
    store::BDGranolex().cerrar();
    bytes_ = leer(archivo_);
    ro_ = std::make_unique<SoloLectura>(carpeta);
    if (!ro_->hecha()) {
        falla_ = ro_->falla();
        return;
    }
    store::BDGranolex().abrir(archivo_);
    tabEstado().abrir();
    // An empty cause means the database opened for writing in spite of the read-only folder.
    if (store::BDGranolex().causaSoloLectura().isEmpty())
        falla_ = QStringLiteral("la base de datos se abrió para escribir");
}

// Compares byte for byte. A file that cannot be read counts as empty, so it matches only if it was
// empty before as well.
bool BaseSoloLectura::intacta() const {
    return leer(archivo_) == bytes_;
}
