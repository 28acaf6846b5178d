#pragma once
// The title dialog TfrmCambioTitulo, opened by "Cambiar títulos": the titles
// of the analysis's two charts and of their axes, stored in the analysis.
// An empty title stands for the chart's built-in one; the right-axis titles
// are stored and offered again, never drawn.

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFGrafico;

class TfrmCambioTitulo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCambioTitulo(TFGrafico& grafico, QWidget* parent = nullptr);

    QLineEdit* edtGrafico;
    QLineEdit* edtEjex;
    QLineEdit* edtEjey;
    QLineEdit* edtEjeYSecundario;
    QLineEdit* edtGrafico2;
    QLineEdit* edtEjex2;
    QLineEdit* edtEjey2;
    QLineEdit* edtEjeY2Secundario;
    QPushButton* btnAceptar;
    QPushButton* Button1; // "Cancelar"

public slots:
    void FormShow();
    void btnAceptarClick();
    void Button1Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    TFGrafico& grafico_;
};
