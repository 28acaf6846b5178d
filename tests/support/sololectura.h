#pragma once
// Makes a folder or a file that the program cannot write, for as long as the
// object lives: the write bits taken away for an ordinary user, a read-only
// bind mount of it onto itself for root (whom permissions do not stop, and
// who is how CI runs). What cannot be made is said in falla(): the test
// checks hecha() and fails with it, never skips.

#include <QByteArray>
#include <QString>

#include <memory>

class SoloLectura {
public:
    explicit SoloLectura(const QString& ruta);
    ~SoloLectura();
    SoloLectura(const SoloLectura&) = delete;
    SoloLectura& operator=(const SoloLectura&) = delete;

    bool hecha() const { return falla_.isEmpty(); }
    QString falla() const { return falla_; }

private:
    QString ruta_;
    QString falla_;
    bool montada_ = false;
    bool permisos_ = false;
    int permisosAntes_ = 0;
};

// The database of a program folder opened again as a session that may only
// read: the shared connection and the state row closed, nothing in the
// folder writable for as long as the object lives, then both opened again.
// falla() is empty when the database opened for reading only; intacta()
// tells whether its file still has the bytes it had before.
class BaseSoloLectura {
public:
    explicit BaseSoloLectura(const QString& carpeta);
    QString falla() const { return falla_; }
    bool intacta() const;

private:
    QString archivo_;
    QByteArray bytes_;
    std::unique_ptr<SoloLectura> ro_;
    QString falla_;
};
