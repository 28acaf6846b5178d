#include "discolleno.h"

#include "montajepropio.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

DiscoLleno::DiscoLleno(qint64 bytes) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no se pudo crear la carpeta temporal");
        return;
    }
    montajePropio();
    const QByteArray opciones = "size=" + QByteArray::number(bytes) + ",mode=0777";
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                opciones.constData()) != 0) {
        error_ = QStringLiteral("no se pudo montar un tmpfs en %1: %2 (hace falta poder montar, como root)")
                     .arg(dir_.path(), QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    montado_ = true;
}

DiscoLleno::~DiscoLleno() {
    // Detached, so that a file left open by a failed check cannot keep the
    // mount; the folder itself is removed by QTemporaryDir afterwards.
    if (montado_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool DiscoLleno::escribir(const QString& nombre, const QByteArray& datos) const {
    QFile f(archivo(nombre));
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size() && f.flush();
}

bool DiscoLleno::llenar() const {
    const int fd = ::open(QFile::encodeName(archivo(kRelleno)).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const QByteArray bloque(4096, '\0');
    int ultimo = 0;
    for (;;) {
        if (::write(fd, bloque.constData(), size_t(bloque.size())) < 0) {
            ultimo = errno;
            break;
        }
    }
    // The last partial block too, a byte at a time.
    while (::write(fd, "", 1) == 1) {
    }
    ::close(fd);
    return ultimo == ENOSPC;
}
