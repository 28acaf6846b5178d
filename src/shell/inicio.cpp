#include "inicio.h"

#include "acercade.h"
#include "calculadora.h"
#include "dialogos.h"
#include "graficoampliado.h"
#include "importacion.h"
#include "manual.h"
#include "principal.h"
#include "progreso.h"

#include <QDir>
#include <QEvent>
#include <QTimer>

#include <exception>

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {
    // No display name: the platform would append it to every caption
    // ("Agrel - Nitrovant :: Zeagron 2 — Zeagron"), and the captions are
    // given whole.
    setApplicationName(QStringLiteral("Zeagron"));
    setOrganizationName(QStringLiteral("Zeagron"));
    setQuitOnLastWindowClosed(false);
    instalarAvisoEspera();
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

void CrearVentanaPrincipal() {
    FMain = new TFMain;
}

QStringList CrearVentanasSecundarias() {
    QStringList orden;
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

QStringList CrearVentanasDeInicio() {
    CrearVentanaPrincipal();
    return QStringList{FMain->objectName()} + CrearVentanasSecundarias();
}

namespace {

// Watches the main window's first paint. The windows are made by a queued
// call, so the paint that triggered it reaches the screen first.
class TrasPrimerCuadro : public QObject {
public:
    explicit TrasPrimerCuadro(QWidget* ventana) : QObject(ventana) {
        ventana->installEventFilter(this);
        QTimer::singleShot(kEsperaVentanasSecundarias, this, [this] { crear(); });
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Paint && !pedido_) {
            pedido_ = true;
            QMetaObject::invokeMethod(
                this, [this] { crear(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    void crear() {
        if (!FManual) // the last one made: the others are there too
            CrearVentanasSecundarias();
        // Imports killed part way leave their copy of a regions file behind.
        store::importacion::borrarCarpetasAbandonadas(QDir::tempPath());
        deleteLater();
    }

    bool pedido_ = false;
};

} // namespace

void CrearVentanasTrasPrimerCuadro() {
    new TrasPrimerCuadro(FMain);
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
