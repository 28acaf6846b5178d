#pragma once
// The enlarged yield chart and the enlarged economic chart: windows made at
// start-up that show the analysis window's charts at a larger size.

#include <QDialog>

class TfrmGraficoAmpliado : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGraficoAmpliado(QWidget* parent = nullptr);
};

class TfrmGraficoAnalisis : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGraficoAnalisis(QWidget* parent = nullptr);
};

extern TfrmGraficoAmpliado* frmGraficoAmpliado;
extern TfrmGraficoAnalisis* frmGraficoAnalisis;
