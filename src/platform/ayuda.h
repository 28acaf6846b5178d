#pragma once
// Context help: each window has a help context number, and F1 opens our help
// page for that context from the "ayuda" folder of the program folder.

#include <QString>

class QWidget;

namespace platform {

// The folder that holds the help pages (set once at start-up).
void fijarCarpetaAyuda(const QString& carpeta);
QString carpetaAyuda();

// The page of a help context ("principal.html" for 30, ...); empty if unknown.
QString paginaAyuda(int contexto);

// Opens the help page of a context; tells the user when it is missing.
void mostrarAyuda(int contexto, QWidget* padre = nullptr);

// Gives a window F1 help at its context.
void instalarAyuda(QWidget* ventana, int contexto);

} // namespace platform
