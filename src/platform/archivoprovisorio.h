#pragma once
// A file written beside its target under a temporary name and put in the
// target's place in one step once complete, for writers that take a file
// name rather than a device (the PDF printer, the spreadsheet library);
// QSaveFile does the same for a QIODevice. Until confirmed the target is not
// touched, so a failed write keeps the old file whole; a failure, or the end
// of the object without confirmation, removes the temporary file.

#include <QString>

namespace platform {

// A write that failed: the system's error number (errno, 0 when unknown)
// and the words of whoever failed.
struct FallaEscritura {
    int codigo = 0;
    QString detalle;
    // Already shown to the user by the handler that caught it.
    bool mostrada = false;
};

class ArchivoProvisorio {
public:
    // Creates the temporary file in the target's folder.
    explicit ArchivoProvisorio(const QString& destino);
    ~ArchivoProvisorio();
    ArchivoProvisorio(const ArchivoProvisorio&) = delete;
    ArchivoProvisorio& operator=(const ArchivoProvisorio&) = delete;

    // False when not even the temporary file could be made (see falla()).
    bool creado() const { return !ruta_.isEmpty(); }
    // Where the writer writes.
    QString ruta() const { return ruta_; }
    // Syncs the temporary file and renames it over the target, which is
    // replaced at once (never left half written). False, and the temporary
    // file removed, when that fails.
    bool confirmar();
    // Gives up: the temporary file is removed, the target stays as it was.
    void descartar();
    // Why the last step failed.
    FallaEscritura falla() const { return falla_; }

private:
    void fallar(int codigo);

    QString destino_;
    QString ruta_;
    FallaEscritura falla_;
};

} // namespace platform
