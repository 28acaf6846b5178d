/*
 * Builds the two enlarged chart dialogs on one base. VentanaAmpliada lays out a maximized window
 * with a chart above a bottom "Salir" panel, plus a hint box floating on the chart. A PistaGrafico
 * drives that hint and hides it on a click, when the pointer leaves the chart, or when the window
 * hides. Each subclass reaches the base chart under its own member name, sets its right axis, and
 * sends series enter, series leave and mouse moves to its hint with its own kind. The economic
 * window also paints bands after each drawing, through a guarded pointer set by
 * setVentanaAnalisis.
 */
#include "graficoampliado.h"

#include "colocacion.h"
#include "fgrafico.h"
#include "fgrafico_interno.h"
#include "grafico.h"
#include "manejadores.h"
#include "pista.h"

#include <QChart>
#include <QHBoxLayout>
#include <QLegend>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Declared extern in the header; both start null.
TfrmGraficoAmpliado* frmGraficoAmpliado = nullptr;
TfrmGraficoAnalisis* frmGraficoAnalisis = nullptr;

using platform::Eje;

// --------------------------------------------------------- VentanaAmpliada

VentanaAmpliada::VentanaAmpliada(QWidget* parent, const char* nombre, const QString& titulo, const char* nombreGrafico,
                                 int altoHint)
    : QDialog(parent) {
    setObjectName(QLatin1String(nombre));
    setWindowTitle(titulo);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Restored by the user, it keeps its title bar on a laptop screen.
    platform::colocarRestaurada(this, QSize(1280, 660));
    // Maximizing comes after the restored placement, so that placement is what un-maximizing
    // returns to.
    setWindowState(Qt::WindowMaximized);

    auto* todo = new QVBoxLayout(this);
    // Zero margins and spacing let the chart reach the window edges, with the panel right under
    // it.
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);
    grafico_ = new platform::Grafico(this);
    grafico_->setObjectName(QLatin1String(nombreGrafico));
    grafico_->setColorFondo(Qt::white);
    grafico_->setTituloNegrita(true);
    grafico_->chart()->legend()->setAlignment(Qt::AlignBottom);
    grafico_->setRejilla(Eje::Derecho, false);
    // Stretch factor 1 gives the chart all spare height, and the panel keeps its natural height.
    todo->addWidget(grafico_, 1);

    // "Salir" at the right edge of the bottom panel; Escape closes too.
    panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("panel1"));
    auto* fila = new QHBoxLayout(panel1);
    fila->setContentsMargins(6, 4, 6, 4);
    fila->addStretch();
    btnSalir = new QPushButton(QStringLiteral("Salir"), panel1);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    // In a QDialog a push button can become the default and answer Enter; turning this off keeps
    // Enter from closing the window.
    btnSalir->setAutoDefault(false);
    fila->addWidget(btnSalir);
    todo->addWidget(panel1);

    // Parented to the chart and kept out of the layout, so it floats over the chart without taking
    // space.
    labhint = new QPlainTextEdit(grafico_);
    labhint->setObjectName(QStringLiteral("labhint"));
    // The hint height comes from each subclass: 83 for yield, 91 for economic.
    pista = new PistaGrafico(labhint, altoHint, this);

    // A click or the pointer leaving the chart takes the hint away.
    platform::conectar(grafico_, &platform::Grafico::clic, this, [this] { pista->ocultar(); });
    platform::conectar(grafico_, &platform::Grafico::ratonSalio, this, [this] { pista->ocultar(); });
}

void VentanaAmpliada::hideEvent(QHideEvent* evento) {
    // Closing the window is leaving its chart.
    pista->ocultar();
    QDialog::hideEvent(evento);
}

// ----------------------------------------------------- TfrmGraficoAmpliado

TfrmGraficoAmpliado::TfrmGraficoAmpliado(QWidget* parent)
    : VentanaAmpliada(parent, "frmGraficoAmpliado", QStringLiteral("Gráfico Rendimiento"), "graficoRendimiento", 83) {
    // Only an alias of the base chart, not a second chart, so the base and subclass code act on
    // the same widget.
    graficoRendimiento = grafico_;
    graficoRendimiento->setAutomatico(Eje::Derecho, true);
    graficoRendimiento->setIncremento(Eje::Derecho, 5);
    // The right axis keeps its title when the window copies the others.
    graficoRendimiento->setTituloEje(Eje::Derecho, fgrafico::kTituloDerechoRendimiento);
    platform::conectar(btnSalir, &QPushButton::clicked, this, &TfrmGraficoAmpliado::btnSalirClick);
    platform::conectar(graficoRendimiento, &platform::Grafico::entraSerie, this,
                       &TfrmGraficoAmpliado::ManejadorEntraSerie);
    platform::conectar(graficoRendimiento, &platform::Grafico::saleSerie, this,
                       &TfrmGraficoAmpliado::ManejadorSaleSerie);
    platform::conectar(graficoRendimiento, &platform::Grafico::ratonMovido, this,
                       &TfrmGraficoAmpliado::graficoRendimientoMouseMove);
}

void TfrmGraficoAmpliado::ManejadorEntraSerie(platform::Serie* Sender) {
    pista->entra(Sender);
}

void TfrmGraficoAmpliado::ManejadorSaleSerie(platform::Serie* Sender) {
    pista->sale(Sender);
}

void TfrmGraficoAmpliado::graficoRendimientoMouseMove(const QPoint& pixel) {
    // The kind argument is what separates this hint from the economic window's, which passes
    // pista::kEconomico.
    pista->mover(graficoRendimiento, pixel, pista::kRendimiento);
}

void TfrmGraficoAmpliado::btnSalirClick() {
    // Ends the dialog with the Rejected result, closing it and returning from a modal exec.
    reject();
}

// ----------------------------------------------------- TfrmGraficoAnalisis

TfrmGraficoAnalisis::TfrmGraficoAnalisis(QWidget* parent)
    : VentanaAmpliada(parent, "frmGraficoAnalisis", QStringLiteral("Gráfico Análisis Económico"), "graficoAnalisis",
                      91) {
    graficoAnalisis = grafico_;
    // Unlike the yield window, this does not make the right axis automatic; it only sets a step of
    // 10 and its title.
    graficoAnalisis->setIncremento(Eje::Derecho, 10);
    graficoAnalisis->setTituloEje(Eje::Derecho, fgrafico::kTituloDerechoEconomico);
    // "Salir" ends the window as closing it does.
    platform::conectar(btnSalir, &QPushButton::clicked, this, [this] { reject(); });
    platform::conectar(graficoAnalisis, &platform::Grafico::entraSerie, this,
                       &TfrmGraficoAnalisis::ManejadorEntraSerie2);
    platform::conectar(graficoAnalisis, &platform::Grafico::saleSerie, this, &TfrmGraficoAnalisis::ManejadorSaleSerie2);
    platform::conectar(graficoAnalisis, &platform::Grafico::ratonMovido, this,
                       &TfrmGraficoAnalisis::graficoAnalisisMouseMove);
    // The callback captures this, which outlives the chart because the dialog owns it.
    graficoAnalisis->setAlDibujar([this](QPainter& p) { graficoAnalisisAfterDraw(p); });
}

void TfrmGraficoAnalisis::setVentanaAnalisis(TFGrafico* ventana) {
    // Stored in a QPointer, which goes null by itself when the window is destroyed.
    ventanaAnalisis_ = ventana;
    // Repainting now shows the new window's bands at once, or drops the old ones when ventana is
    // null.
    graficoAnalisis->repintar();
}

TFGrafico* TfrmGraficoAnalisis::ventanaAnalisis() const {
    // qobject_cast yields null when the guarded pointer has already gone null.
    return qobject_cast<TFGrafico*>(ventanaAnalisis_.data());
}

void TfrmGraficoAnalisis::graficoAnalisisAfterDraw(QPainter& pintor) {
    // Through the live window only: the analysis window is made anew at each
    // opening and may be gone when this chart is drawn.
    if (TFGrafico* v = ventanaAnalisis())
        v->pintarBandas(*graficoAnalisis, pintor);
}

void TfrmGraficoAnalisis::ManejadorEntraSerie2(platform::Serie* Sender) {
    pista->entra(Sender);
}

void TfrmGraficoAnalisis::ManejadorSaleSerie2(platform::Serie* Sender) {
    pista->sale(Sender);
}

void TfrmGraficoAnalisis::graficoAnalisisMouseMove(const QPoint& pixel) {
    pista->mover(graficoAnalisis, pixel, pista::kEconomico);
}
