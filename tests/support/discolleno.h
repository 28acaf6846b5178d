#pragma once
// A small file system of a test's own, mounted for the length of the test
// and filled up, so that a program's write fails for want of room exactly
// as on a full disk ("No space left on device"). Mounting needs the right
// to mount (root, as under CI); without it the test fails, it never skips.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class DiscoLleno {
public:
    // A file system of the given size, empty, at carpeta().
    explicit DiscoLleno(qint64 bytes = 256 * 1024);
    ~DiscoLleno();
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

    // Whether it is mounted; error() tells why not.
    bool montado() const { return montado_; }
    QString error() const { return error_; }
    QString carpeta() const { return dir_.path(); }
    QString archivo(const QString& nombre) const { return dir_.filePath(nombre); }

    // Writes a file of the test's own (the old file a program is to replace).
    bool escribir(const QString& nombre, const QByteArray& datos) const;
    // Takes what room is left with the file kRelleno; true once full.
    bool llenar() const;
    static inline const QString kRelleno = QStringLiteral("relleno");

private:
    QTemporaryDir dir_;
    bool montado_ = false;
    QString error_;
};
