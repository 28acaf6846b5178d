#pragma once
// A shared library opened on first use instead of at start-up. The zip and
// spreadsheet libraries (and the cryptography library both pull in) are
// needed only when the user saves, restores or exports; loading them with
// the program cost a noticeable share of the time to its first frame.
//
// The library is opened by the soname the program was built against (set by
// the build, never taken from the environment), so the dynamic loader finds
// it where it would have found it at start-up. It stays loaded for the rest
// of the run.

#include <QString>

#include <stdexcept>

namespace store {

// A library that could not be opened, or lacks a function the program uses.
// The message is in Spanish, ready to show.
class ErrorBiblioteca : public std::runtime_error {
public:
    explicit ErrorBiblioteca(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
    QString mensaje() const { return QString::fromStdString(what()); }
};

class BibliotecaDinamica {
public:
    // Opens the library by its soname, resolving every symbol now. `uso` says
    // what it is for ("los archivos zip"), for the message of a failure.
    BibliotecaDinamica(const char* soname, const QString& uso);

    // The address of a function; throws ErrorBiblioteca when it is missing.
    template <typename F> void resolver(F& destino, const char* nombre) const {
        destino = reinterpret_cast<F>(direccion(nombre));
    }

private:
    void* direccion(const char* nombre) const;
    void* manejador_ = nullptr;
    QString soname_;
    QString uso_;
};

} // namespace store
