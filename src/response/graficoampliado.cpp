#include "graficoampliado.h"

#include "grafico.h"

#include <QVBoxLayout>

TfrmGraficoAmpliado* frmGraficoAmpliado = nullptr;
TfrmGraficoAnalisis* frmGraficoAnalisis = nullptr;

namespace {
platform::Grafico* graficoQueLlena(QDialog* ventana, const char* nombre) {
    auto* g = new platform::Grafico(ventana);
    g->setObjectName(QLatin1String(nombre));
    g->setColorFondo(Qt::white);
    auto* l = new QVBoxLayout(ventana);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(g);
    ventana->resize(900, 650);
    return g;
}
} // namespace

TfrmGraficoAmpliado::TfrmGraficoAmpliado(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGraficoAmpliado"));
    setWindowTitle(QStringLiteral("Rendimiento"));
    graficoRendimiento = graficoQueLlena(this, "graficoRendimiento");
}

TfrmGraficoAnalisis::TfrmGraficoAnalisis(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGraficoAnalisis"));
    setWindowTitle(QStringLiteral("Análisis económico"));
    graficoAnalisis = graficoQueLlena(this, "graficoAnalisis");
}
