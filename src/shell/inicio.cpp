#include "inicio.h"

#include "acercade.h"
#include "calculadora.h"
#include "dialogos.h"
#include "graficoampliado.h"
#include "principal.h"
#include "manual.h"

#include <exception>

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {
    // No display name: the platform would append it to every caption
    // ("Agrel - Nitrovant :: Zeagron 2 — Zeagron"), and the captions are
    // given whole.
    setApplicationName(QStringLiteral("Zeagron"));
    setOrganizationName(QStringLiteral("Zeagron"));
    setQuitOnLastWindowClosed(false);
}

bool Aplicacion::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        platform::error(QString::fromUtf8(e.what()));
    } catch (...) {
        platform::error(QStringLiteral("Se produjo un error inesperado."));
    }
    return false;
}

QStringList CrearVentanasDeInicio() {
    QStringList orden;
    FMain = new TFMain;
    orden << FMain->objectName();
    frmGraficoAmpliado = new TfrmGraficoAmpliado;
    orden << frmGraficoAmpliado->objectName();
    frmGraficoAnalisis = new TfrmGraficoAnalisis;
    orden << frmGraficoAnalisis->objectName();
    frmAcercade = new TfrmAcercade(FMain);
    orden << frmAcercade->objectName();
    FrmCalculadora = new TFrmCalculadora;
    orden << FrmCalculadora->objectName();
    FManual = new TFManual;
    orden << FManual->objectName();
    return orden;
}

void DestruirVentanasDeInicio() {
    delete FManual;
    FManual = nullptr;
    delete FrmCalculadora;
    FrmCalculadora = nullptr;
    delete frmAcercade;
    frmAcercade = nullptr;
    delete frmGraficoAnalisis;
    frmGraficoAnalisis = nullptr;
    delete frmGraficoAmpliado;
    frmGraficoAmpliado = nullptr;
    delete FMain;
    FMain = nullptr;
}
