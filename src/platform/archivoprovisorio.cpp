#include "archivoprovisorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ArchivoProvisorio::ArchivoProvisorio(const QString& destino) : destino_(QFileInfo(destino).absoluteFilePath()) {
    // A hidden name in the same folder: the rename never crosses disks.
    const QFileInfo info(destino_);
    QByteArray plantilla = QFile::encodeName(
        info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".XXXXXX")));
    const int fd = ::mkstemp(plantilla.data());
    if (fd < 0) {
        fallar(errno);
        return;
    }
    ::close(fd);
    ruta_ = QFile::decodeName(plantilla);
}

ArchivoProvisorio::~ArchivoProvisorio() {
    descartar();
}

void ArchivoProvisorio::descartar() {
    if (!ruta_.isEmpty())
        ::unlink(QFile::encodeName(ruta_).constData());
    ruta_.clear();
}

void ArchivoProvisorio::fallar(int codigo) {
    falla_.codigo = codigo;
    falla_.detalle = QString::fromLocal8Bit(std::strerror(codigo));
}

bool ArchivoProvisorio::confirmar() {
    if (ruta_.isEmpty())
        return false;
    const QByteArray provisorio = QFile::encodeName(ruta_);
    const QByteArray destino = QFile::encodeName(destino_);
    // The replaced file's permissions are kept; a new file gets those of an
    // ordinary new file, not the temporary's private ones.
    struct stat anterior {};
    const mode_t modo = ::stat(destino.constData(), &anterior) == 0 ? (anterior.st_mode & 07777) : 0644;
    const int fd = ::open(provisorio.constData(), O_RDONLY);
    // A disk that reports a write only when it is flushed fails here, before
    // the old file is given up.
    if (fd < 0 || ::fchmod(fd, modo) != 0 || ::fsync(fd) != 0) {
        fallar(errno);
        if (fd >= 0)
            ::close(fd);
        descartar();
        return false;
    }
    ::close(fd);
    // rename() replaces an existing target in one step.
    if (std::rename(provisorio.constData(), destino.constData()) != 0) {
        fallar(errno);
        descartar();
        return false;
    }
    ruta_.clear();
    return true;
}

} // namespace platform
