#pragma once
// The enlarged yield chart and the enlarged economic chart: windows made at
// start-up that show the analysis window's charts at a larger size. The
// analysis window's rebuild fills their charts with the same series as its
// own, slot for slot.

#include <QDialog>

namespace platform {
class Grafico;
}

class TfrmGraficoAmpliado : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGraficoAmpliado(QWidget* parent = nullptr);
    platform::Grafico* graficoRendimiento;
};

class TfrmGraficoAnalisis : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGraficoAnalisis(QWidget* parent = nullptr);
    platform::Grafico* graficoAnalisis;
};

extern TfrmGraficoAmpliado* frmGraficoAmpliado;
extern TfrmGraficoAnalisis* frmGraficoAnalisis;
