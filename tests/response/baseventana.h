#pragma once
// The base of the analysis-window tests. Before each test it makes a fresh
// program folder (a copy of the shipped database, scripted dialogs) and the
// enlarged chart windows that the program makes at start-up, under a comma
// locale; after each test it fails the test on a dialog the test did not
// plan (a message it did not take with tomarMensajes(), a question or a file
// or colour dialog with no scripted answer) and on a scripted answer left
// unused.

#include "carpetaprograma.h"
#include "referencia.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class TFGrafico;

// An analysis window on an analysis, rebuilt, as the analysis editor opens
// it (written into the state row, the combo set), without the modal loop.
std::unique_ptr<TFGrafico> abrir(int analisis);

class BaseVentana : public QObject {
    Q_OBJECT
protected:
    CarpetaPrograma& carpeta() { return *carpeta_; }
    platform::DialogosGuionados& dialogos() { return carpeta_->dialogos; }
    // The texts of the messages shown so far; taking them plans them.
    QStringList tomarMensajes();

    // Runs disparar, which must open a modal window; enVentana runs on that
    // window, and the window is closed afterwards whatever enVentana checked
    // (a failed check inside it never leaves the test waiting). False when
    // no modal window opened.
    bool modal(const std::function<void()>& disparar, const std::function<void(QWidget*)>& enVentana);

private slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    std::unique_ptr<CarpetaPrograma> carpeta_;
    std::unique_ptr<referencia::VentanasAmpliadas> ampliadas_;
};
