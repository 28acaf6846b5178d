#pragma once
// A temporary program folder for a test: a fresh copy of the shipped
// database, the data/ folder and the manual and help pages, with the shared
// connection and the state row open on the copy, and scripted dialogs
// installed. Tests never touch the shipped database.

#include "dialogosguionados.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class CarpetaPrograma {
public:
    // Copies the program folder of the build into a temporary folder, points
    // RutaPrograma at it and opens the database unless told not to.
    explicit CarpetaPrograma(bool abrirBaseDatos = true);
    ~CarpetaPrograma();
    CarpetaPrograma(const CarpetaPrograma&) = delete;
    CarpetaPrograma& operator=(const CarpetaPrograma&) = delete;

    // The temporary folder, with a trailing "/".
    QString ruta() const { return ruta_; }
    QString archivo(const QString& nombre) const { return ruta_ + nombre; }
    // The program folder of the build (the shipped files, read only).
    static QString carpetaOriginal();

    platform::DialogosGuionados dialogos;

private:
    QTemporaryDir dir_;
    QString ruta_;
};
