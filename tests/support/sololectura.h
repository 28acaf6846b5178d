#pragma once
// Makes a folder or a file that the program cannot write, for as long as the
// object lives: the write bits taken away for an ordinary user, a read-only
// bind mount of it onto itself for root (whom permissions do not stop, and
// who is how CI runs). What cannot be made is said in falla(): the test
// checks hecha() and fails with it, never skips.

#include <QString>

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
