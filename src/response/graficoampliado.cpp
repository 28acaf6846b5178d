#include "graficoampliado.h"

TfrmGraficoAmpliado* frmGraficoAmpliado = nullptr;
TfrmGraficoAnalisis* frmGraficoAnalisis = nullptr;

TfrmGraficoAmpliado::TfrmGraficoAmpliado(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGraficoAmpliado"));
    setWindowTitle(QStringLiteral("Rendimiento"));
}

TfrmGraficoAnalisis::TfrmGraficoAnalisis(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGraficoAnalisis"));
    setWindowTitle(QStringLiteral("Análisis económico"));
}
