#pragma once
// TFABMAnalisis: the list of the stored analyses, by name, with the first
// line of their observations; from it the user adds, modifies, deletes and
// charts analyses.

#include "consulta.h"

#include <QColor>
#include <QDialog>

class GrillaConsulta;
class ModeloConsulta;
class QPushButton;

class TFABMAnalisis : public QDialog {
    Q_OBJECT
public:
    explicit TFABMAnalisis(QWidget* parent = nullptr);
    ~TFABMAnalisis() override;

    GrillaConsulta* dbgAnalisis;
    QPushButton* Button3; // "Agregar Análisis"
    QPushButton* Button4; // "Modificar Análisis"
    QPushButton* Button5; // "Borrar Análisis"
    QPushButton* btnGrafico;
    QPushButton* Button1; // "Salir"

    store::Consulta qryAnalisis;
    store::Consulta qryAux;

    // The calculated field of a row: the first line of its observations.
    QString qryAnalisisCalcFields(int fila) const;

public slots:
    void FormShow();
    void AdvSmoothButton4Click();
    void AdvSmoothButton5Click();
    void AdvSmoothButton6Click();
    void btnGraficoClick();
    void Button1Click();
    // Background of a row's cells: the current row's colour.
    QColor dbgAnalisisGetCellParams(int fila) const;

public:
    // Esc presses "Salir".
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void construir();
    void abrirAnalisis();

    ModeloConsulta* modelo_ = nullptr;
};
