#pragma once
// Zip archives read in memory, whole or a piece at a time, and written.
// Nothing is ever extracted by a member's stored name: a member is looked for
// by its base name (what follows the last "/" or "\"), ignoring case, so
// "../zeagron2.mdb" or "/abs.txt" can never reach a file of ours. Two members
// with the same base name are refused rather than one of them picked. A
// member's stated size is the archive's word only: it is checked before
// reading and the bytes are counted again while reading, so a member larger
// than its cap is refused after at most the cap. Every member is read to its
// very end, where libzip checks its CRC: a damaged member is an error, never
// a short or garbled text.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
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

// An archive open for reading. The members wanted are located once, by base
// name, before any is read: a missing or repeated one throws ErrorArchivo.
class ArchivoZip {
public:
    // The archive in a file, or in bytes that must outlive this object.
    ArchivoZip(const QString& archivo, const QStringList& buscados);
    ArchivoZip(const QByteArray& datos, const QStringList& buscados);
    ~ArchivoZip();
    ArchivoZip(const ArchivoZip&) = delete;
    ArchivoZip& operator=(const ArchivoZip&) = delete;

    // One member read from its start, a piece at a time.
    class Miembro {
    public:
        ~Miembro();
        Miembro(const Miembro&) = delete;
        Miembro& operator=(const Miembro&) = delete;
        // Fills up to maximo bytes; 0 once the member is over and its CRC
        // checked. A read error, a CRC error or more than the cap throws
        // ErrorArchivo naming the member.
        qsizetype leer(char* destino, qsizetype maximo);
        QString nombre() const { return nombre_; }
        // The size the archive states; reading past it throws.
        qint64 tamano() const { return tamano_; }

    private:
        friend class ArchivoZip;
        Miembro(void* archivo, const QString& nombre, qint64 tamano, qint64 tope);
        void* archivo_;
        QString nombre_;
        qint64 tamano_;
        qint64 tope_;
        qint64 leidos_ = 0;
        bool terminado_ = false;
    };

    // Opens the member found for the wanted name; a stated size above tope
    // throws at once.
    std::unique_ptr<Miembro> abrir(const QString& buscado, qint64 tope) const;

private:
    void ubicar(const QStringList& buscados);
    void buscar(const QStringList& buscados);
    void* zip_ = nullptr;
    QHash<QString, quint64> indices_;
};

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
