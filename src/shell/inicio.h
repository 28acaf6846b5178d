#pragma once
// Start-up: the application object with its error handler, and the windows
// that live for the whole run, made in a fixed order (the main window first:
// it opens the database every other window reads).

#include <QApplication>
#include <QStringList>

// The application: an error that reaches the event loop (a failed statement,
// a missing file) is shown in a message box and the program keeps running.
class Aplicacion : public QApplication {
public:
    Aplicacion(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

// Makes the windows of the whole run, in order, and returns their object
// names in the order they were made.
QStringList CrearVentanasDeInicio();

// The same in two steps, as the program starts: the main window first; the
// others (enlarged charts, about box, calculator, manual) once the main
// window has drawn its first frame, so the user sees the home picture without
// waiting for them. `CrearVentanasTrasPrimerCuadro` (called once the main
// window is shown) arranges the second step; a main window that is never
// painted (fully covered at start) gets them after
// `kEsperaVentanasSecundarias` all the same.
void CrearVentanaPrincipal();
QStringList CrearVentanasSecundarias();
void CrearVentanasTrasPrimerCuadro();
inline constexpr int kEsperaVentanasSecundarias = 1000; // ms

// Destroys them again (the program's end, and tests).
void DestruirVentanasDeInicio();
