#pragma once
// Zip archives read and written whole in memory. Nothing is ever extracted
// by a member's stored name: a member is looked for by its base name (what
// follows the last "/" or "\"), ignoring case, so "../zeagron2.mdb" or
// "/abs.txt" can never reach a file of ours. Two members with the same base
// name are refused rather than one of them picked, and each member is
// measured before it is read.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace store {

// A file or archive that cannot be read or written, or whose contents are
// not what they should be. The message is in Spanish, ready to show.
class ErrorArchivo : public std::runtime_error {
public:
    explicit ErrorArchivo(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
    QString mensaje() const { return QString::fromStdString(what()); }
};

// The largest member read into memory.
inline constexpr qint64 kTopeMiembro = 256LL * 1024 * 1024;

// The base name of a stored member name: what follows its last "/" or "\".
QString nombreBase(const QString& nombreGuardado);

// Reads the members named in buscados (base names, any case) of the zip
// archive in the file `archivo` or in the bytes `datos`. The result holds one
// entry per wanted name, keyed by the name as given in buscados. A missing
// member, a duplicate, a member larger than tope, or bytes that are not a
// zip archive throw ErrorArchivo.
QHash<QString, QByteArray> leerMiembros(const QString& archivo, const QStringList& buscados,
                                        qint64 tope = kTopeMiembro);
QHash<QString, QByteArray> leerMiembrosDe(const QByteArray& datos, const QStringList& buscados,
                                          qint64 tope = kTopeMiembro);

// Writes a zip archive holding exactly these members (name, bytes), in this
// order, deflated. The archive is made beside the target and renamed over it
// only when complete: an existing archive is replaced whole, and a failure
// leaves no new file and the old one untouched.
void escribirZip(const QString& destino, const QList<QPair<QString, QByteArray>>& miembros);

} // namespace store
