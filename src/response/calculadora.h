#pragma once
// TFrmCalculadora: the pocket calculator of the analysis window. It is made
// once at start-up (FrmCalculadora) and every opening shows the same window,
// so the display, the accumulator and the pending operation carry over until
// the program ends; only "AC" clears them. The keyboard works whatever the
// pointer did: no button takes the focus, the window reads every key.

#include "maquinacalculadora.h"

#include <QDialog>

class QKeyEvent;
class QLineEdit;
class QPushButton;

class TFrmCalculadora : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCalculadora(QWidget* parent = nullptr);

    QLineEdit* EdtDisplay;
    QPushButton* Btn0;
    QPushButton* Btn1;
    QPushButton* Btn2;
    QPushButton* Btn3;
    QPushButton* Btn4;
    QPushButton* Btn5;
    QPushButton* Btn6;
    QPushButton* Btn7;
    QPushButton* Btn8;
    QPushButton* Btn9;
    QPushButton* BtnP;
    QPushButton* BtnSuma;
    QPushButton* BtnResta;
    QPushButton* BtnMult;
    QPushButton* BtnDiv;
    QPushButton* BtnEqual;
    QPushButton* BtnAC;
    QPushButton* BtnSqrt;
    QPushButton* BtnPow2;
    QPushButton* BtnPow3;
    QPushButton* BtnPi;
    QPushButton* BtnSin;
    QPushButton* BtnCos;
    QPushButton* BtnTan;

    const calculadora::Maquina& maquina() const { return maquina_; }
    // The digit routine: the text goes after the number shown, or starts a
    // new one.
    void Numero(const QString& texto);

public slots:
    void Btn0Click();
    void Btn1Click();
    void Btn2Click();
    void Btn3Click();
    void Btn4Click();
    void Btn5Click();
    void Btn6Click();
    void Btn7Click();
    void Btn8Click();
    void Btn9Click();
    void BtnPClick();
    void BtnSumaClick();
    void BtnRestaClick();
    void BtnMultClick();
    void BtnDivClick();
    void BtnEqualClick();
    void BtnACClick();
    void BtnSqrtClick();
    void BtnPow2Click();
    void BtnPow3Click();
    void BtnPiClick();
    void BtnSinClick();
    void BtnCosClick();
    void BtnTanClick();

public:
    // Keys: digits, + - * /, the decimal mark ("." "," or the keypad's),
    // Enter and "=" for the result. True when the key was the calculator's.
    bool FormKeyDown(QKeyEvent* evento);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QPushButton* boton(const QString& nombre, const QString& texto, const QString& ayuda);
    void digito(int d);
    void actualizar();

    calculadora::Maquina maquina_;
};

// The calculator made at start-up.
extern TFrmCalculadora* FrmCalculadora;
