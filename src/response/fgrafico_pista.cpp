// The hover hint over the curves and the enlarged charts opened by a click.

#include "fgrafico.h"

#include "basedatos.h"
#include "combobusqueda.h"
#include "consulta.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "manejadores.h"
#include "pista.h"

#include <QChart>
#include <QLegend>
#include <QPlainTextEdit>

using platform::Eje;

// Creates the hint box before wiring anything, because every handler below reads pista; both
// charts' hover, move, click and leave signals are then routed to this window.
void TFGrafico::conectarPista() {
    // The box lies on the panel that holds both charts, 86 pixels high.
    pista = new PistaGrafico(labHint, 86, this);
    platform::conectar(Grafico, &platform::Grafico::entraSerie, this, &TFGrafico::ManejadorEntraSerie);
    platform::conectar(Grafico, &platform::Grafico::saleSerie, this, &TFGrafico::ManejadorSaleSerie);
    platform::conectar(Grafico2, &platform::Grafico::entraSerie, this, &TFGrafico::ManejadorEntraSerieGrafico2);
    platform::conectar(Grafico2, &platform::Grafico::saleSerie, this, &TFGrafico::ManejadorSaleSerieGrafico2);
    platform::conectar(Grafico, &platform::Grafico::ratonMovido, this, &TFGrafico::GraficoMouseMove);
    platform::conectar(Grafico2, &platform::Grafico::ratonMovido, this, &TFGrafico::Grafico2MouseMove);
    platform::conectar(Grafico, &platform::Grafico::clic, this, &TFGrafico::GraficoClick);
    platform::conectar(Grafico2, &platform::Grafico::clic, this, &TFGrafico::Grafico2Click);
    // Leaving either chart hides the hint at once, whatever series it was showing.
    for (platform::Grafico* g : {Grafico, Grafico2})
        platform::conectar(g, &platform::Grafico::ratonSalio, this, [this] { pista->ocultar(); });
}

void TFGrafico::ManejadorEntraSerie(platform::Serie* Sender) {
    pista->entra(Sender);
}

void TFGrafico::ManejadorSaleSerie(platform::Serie* Sender) {
    pista->sale(Sender);
}

// Both charts of the window share one hover state.
void TFGrafico::ManejadorEntraSerieGrafico2(platform::Serie* Sender) {
    ManejadorEntraSerie(Sender);
}

void TFGrafico::ManejadorSaleSerieGrafico2(platform::Serie* Sender) {
    ManejadorSaleSerie(Sender);
}

// The hint follows the pointer only while pista->SobreSerie is set; the text shown is
// pista->TextoHint, and pista::kRendimiento marks it as coming from the yield chart.
void TFGrafico::GraficoMouseMove(const QPoint& pixel) {
    if (pista->SobreSerie)
        moverGraficoRendimiento(labHint, Grafico, pixel.x(), pixel.y(), pista::kRendimiento, pista->TextoHint);
}

// Same as the yield chart, but pista::kEconomico marks the economic chart as the source.
void TFGrafico::Grafico2MouseMove(const QPoint& pixel) {
    if (pista->SobreSerie)
        moverGraficoRendimiento(labHint, Grafico2, pixel.x(), pixel.y(), pista::kEconomico, pista->TextoHint);
}

// Forwards to PistaGrafico::llenar, packing the two coordinates back into one QPoint.
void TFGrafico::moverGraficoRendimiento(QPlainTextEdit* rectHint, platform::Grafico* grafico, int X, int Y,
                                        int descripcion, const QString& cadena) {
    PistaGrafico::llenar(rectHint, grafico, QPoint(X, Y), descripcion, cadena);
}

// The control's text is split at each line feed, and the resulting lines go to
// pista::ObtenerLargoLinea.
int TFGrafico::ObtenerLargoLinea(QPlainTextEdit* control) {
    return pista::ObtenerLargoLinea(control->toPlainText().split(QLatin1Char('\n')));
}

// The enlarged windows have their own hint boxes, so all three are hidden; any window not yet
// created is skipped.
void TFGrafico::ocultarPistas() {
    if (pista)
        pista->ocultar();
    if (frmGraficoAmpliado)
        frmGraficoAmpliado->pista->ocultar();
    if (frmGraficoAnalisis)
        frmGraficoAnalisis->pista->ocultar();
}

void TFGrafico::GraficoClick() {
    // The modal window takes the mouse away without a leave: the hint goes
    // now.
    ocultarPistas();
    // Without the enlarged window, a click only hides the hints.
    if (!frmGraficoAmpliado)
        return;
    frmGraficoAmpliado->setWindowTitle(QStringLiteral("Gráfico Rendimiento - ") + dbComboAnalisis->currentText());
    MostrarAmpliado(frmGraficoAmpliado, frmGraficoAmpliado->graficoRendimiento, Grafico);
}

void TFGrafico::Grafico2Click() {
    ocultarPistas();
    if (!frmGraficoAnalisis)
        return;
    frmGraficoAnalisis->setWindowTitle(QStringLiteral("Gráfico Análisis Económico - ") +
                                       dbComboAnalisis->currentText());
    MostrarAmpliado(frmGraficoAnalisis, frmGraficoAnalisis->graficoAnalisis, Grafico2);
}

// Copies the source chart's axes and titles onto the destination chart, puts its legend at the
// bottom, then runs the dialog maximized; exec blocks until the dialog is closed.
void TFGrafico::MostrarAmpliado(QDialog* formuDestino, platform::Grafico* graficoDestino,
                                platform::Grafico* graficoOrigen) {
    graficoDestino->chart()->legend()->setAlignment(Qt::AlignBottom);
    graficoDestino->setLeyendaVisible(true);
    // Each range is set in one operation, so a range wholly above or below
    // the former one is taken as it is.
    auto copiar = [&](Eje eje, double minimo) {
        const double maximo = graficoOrigen->maximo(eje);
        // An automatic axis stays automatic on the copy. Otherwise the range is copied only when
        // its maximum exceeds the minimum: a source bottom axis ending at 250 gives 0 to 250,
        // while one ending at 0 leaves the destination's range as it was.
        if (graficoOrigen->automatico(eje))
            graficoDestino->setAutomatico(eje, true);
        else if (maximo > minimo)
            graficoDestino->setRango(eje, minimo, maximo);
        // The tick increment is copied in every case, even when the range is not.
        graficoDestino->setIncremento(eje, graficoOrigen->incremento(eje));
    };
    // The bottom axis starts at 0 whatever the source's minimum.
    copiar(Eje::Inferior, 0);
    // The left and right axes keep the source's own minimum.
    copiar(Eje::Izquierdo, graficoOrigen->minimo(Eje::Izquierdo));
    copiar(Eje::Derecho, graficoOrigen->minimo(Eje::Derecho));
    // The title passes through PrimeraLinea before it is set.
    graficoDestino->setTitulo(PrimeraLinea(graficoOrigen->titulo()));
    graficoDestino->setTituloEje(Eje::Izquierdo, graficoOrigen->tituloEje(Eje::Izquierdo));
    graficoDestino->setTituloEje(Eje::Inferior, graficoOrigen->tituloEje(Eje::Inferior));
    // Adding the maximized flag with OR keeps any other window-state flags already set.
    formuDestino->setWindowState(formuDestino->windowState() | Qt::WindowMaximized);
    formuDestino->exec();
}
