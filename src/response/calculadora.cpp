/*
 * The calculator window: a fixed grid of buttons under a read-only display, with all the
 * arithmetic left to the calculadora::Maquina member maquina_. Every button slot, and every key
 * FormKeyDown claims, makes one call on maquina_ and then actualizar(), so the display shows the
 * machine's text after each action. Neither the display nor any button takes the focus. The dialog
 * itself holds it, and takes it again on each programmatic show, so keyPressEvent sees every key
 * and passes on only those FormKeyDown does not claim.
 */
#include "calculadora.h"

#include "manejadores.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

// Null until the program assigns the calculator it makes; nothing in this file sets it.
TFrmCalculadora* FrmCalculadora = nullptr;

using calculadora::Funcion;
using calculadora::Operador;

TFrmCalculadora::TFrmCalculadora(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCalculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Sky blue ($F0CAA6).
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    setPalette(fondo);
    setAutoFillBackground(true);
    // StrongFocus on the dialog, with NoFocus on the display and on every button, leaves the
    // dialog as the only widget here that can hold the keyboard focus.
    setFocusPolicy(Qt::StrongFocus);

    EdtDisplay = new QLineEdit(QStringLiteral("0"), this);
    EdtDisplay->setObjectName(QStringLiteral("EdtDisplay"));
    EdtDisplay->setReadOnly(true);
    EdtDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The display takes no focus either, so key presses reach the dialog's keyPressEvent directly.
    EdtDisplay->setFocusPolicy(Qt::NoFocus);
    QFont grande = EdtDisplay->font();
    // The display's font is 1.4 times the default point size: 9 pt becomes 12.6 pt.
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    EdtDisplay->setFont(grande);

    // An empty tooltip ({}) leaves the digit buttons and "=" without one.
    Btn0 = boton(QStringLiteral("Btn0"), QStringLiteral("0"), {});
    Btn1 = boton(QStringLiteral("Btn1"), QStringLiteral("1"), {});
    Btn2 = boton(QStringLiteral("Btn2"), QStringLiteral("2"), {});
    Btn3 = boton(QStringLiteral("Btn3"), QStringLiteral("3"), {});
    Btn4 = boton(QStringLiteral("Btn4"), QStringLiteral("4"), {});
    Btn5 = boton(QStringLiteral("Btn5"), QStringLiteral("5"), {});
    Btn6 = boton(QStringLiteral("Btn6"), QStringLiteral("6"), {});
    Btn7 = boton(QStringLiteral("Btn7"), QStringLiteral("7"), {});
    Btn8 = boton(QStringLiteral("Btn8"), QStringLiteral("8"), {});
    Btn9 = boton(QStringLiteral("Btn9"), QStringLiteral("9"), {});
    BtnP = boton(QStringLiteral("BtnP"), QStringLiteral("."), QStringLiteral("Decimal"));
    BtnSuma = boton(QStringLiteral("BtnSuma"), QStringLiteral("+"), QStringLiteral("Suma"));
    BtnResta = boton(QStringLiteral("BtnResta"), QStringLiteral("-"), QStringLiteral("Resta"));
    BtnMult = boton(QStringLiteral("BtnMult"), QStringLiteral("*"), QStringLiteral("Multiplicación"));
    BtnDiv = boton(QStringLiteral("BtnDiv"), QStringLiteral("/"), QStringLiteral("División"));
    BtnEqual = boton(QStringLiteral("BtnEqual"), QStringLiteral("="), {});
    BtnAC = boton(QStringLiteral("BtnAC"), QStringLiteral("AC"), QStringLiteral("Reset"));
    BtnSqrt = boton(QStringLiteral("BtnSqrt"), QStringLiteral("Sqr"), QStringLiteral("Raíz Cuadrada"));
    BtnPow2 = boton(QStringLiteral("BtnPow2"), QStringLiteral("x²"), QStringLiteral("Cuadrado"));
    BtnPow3 = boton(QStringLiteral("BtnPow3"), QStringLiteral("x³"), QStringLiteral("Cubo"));
    BtnPi = boton(QStringLiteral("BtnPi"), QStringLiteral("π"), QStringLiteral("Pi"));
    BtnSin = boton(QStringLiteral("BtnSin"), QStringLiteral("sin"), QStringLiteral("Seno"));
    BtnCos = boton(QStringLiteral("BtnCos"), QStringLiteral("Cos"), QStringLiteral("Coseno"));
    BtnTan = boton(QStringLiteral("BtnTan"), QStringLiteral("Tan"), QStringLiteral("Tangente"));

    auto* rejilla = new QGridLayout(this);
    rejilla->setSpacing(4);
    // Row 0 holds the display across all five columns, so the button rows start at grid row 1.
    rejilla->addWidget(EdtDisplay, 0, 0, 1, 5);
    // Five rows of buttons; the last has only four, so its fifth column stays empty.
    const QList<QList<QPushButton*>> filas = {{BtnAC, BtnSqrt, BtnPow2, BtnPow3, BtnPi},
                                              {Btn7, Btn8, Btn9, BtnDiv, BtnSin},
                                              {Btn4, Btn5, Btn6, BtnMult, BtnCos},
                                              {Btn1, Btn2, Btn3, BtnResta, BtnTan},
                                              {Btn0, BtnP, BtnEqual, BtnSuma}};
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas[f].size(); ++c)
            rejilla->addWidget(filas[f][c], f + 1, c);
    // The size is fixed to what the filled grid asks for, so sizeHint must be taken after every
    // widget has been added.
    setFixedSize(sizeHint());

    using T = TFrmCalculadora;
    platform::conectar(Btn0, &QPushButton::clicked, this, &T::Btn0Click);
    platform::conectar(Btn1, &QPushButton::clicked, this, &T::Btn1Click);
    platform::conectar(Btn2, &QPushButton::clicked, this, &T::Btn2Click);
    platform::conectar(Btn3, &QPushButton::clicked, this, &T::Btn3Click);
    platform::conectar(Btn4, &QPushButton::clicked, this, &T::Btn4Click);
    platform::conectar(Btn5, &QPushButton::clicked, this, &T::Btn5Click);
    platform::conectar(Btn6, &QPushButton::clicked, this, &T::Btn6Click);
    platform::conectar(Btn7, &QPushButton::clicked, this, &T::Btn7Click);
    platform::conectar(Btn8, &QPushButton::clicked, this, &T::Btn8Click);
    platform::conectar(Btn9, &QPushButton::clicked, this, &T::Btn9Click);
    platform::conectar(BtnP, &QPushButton::clicked, this, &T::BtnPClick);
    platform::conectar(BtnSuma, &QPushButton::clicked, this, &T::BtnSumaClick);
    platform::conectar(BtnResta, &QPushButton::clicked, this, &T::BtnRestaClick);
    platform::conectar(BtnMult, &QPushButton::clicked, this, &T::BtnMultClick);
    platform::conectar(BtnDiv, &QPushButton::clicked, this, &T::BtnDivClick);
    platform::conectar(BtnEqual, &QPushButton::clicked, this, &T::BtnEqualClick);
    platform::conectar(BtnAC, &QPushButton::clicked, this, &T::BtnACClick);
    platform::conectar(BtnSqrt, &QPushButton::clicked, this, &T::BtnSqrtClick);
    platform::conectar(BtnPow2, &QPushButton::clicked, this, &T::BtnPow2Click);
    platform::conectar(BtnPow3, &QPushButton::clicked, this, &T::BtnPow3Click);
    platform::conectar(BtnPi, &QPushButton::clicked, this, &T::BtnPiClick);
    platform::conectar(BtnSin, &QPushButton::clicked, this, &T::BtnSinClick);
    platform::conectar(BtnCos, &QPushButton::clicked, this, &T::BtnCosClick);
    platform::conectar(BtnTan, &QPushButton::clicked, this, &T::BtnTanClick);
}

QPushButton* TFrmCalculadora::boton(const QString& nombre, const QString& texto, const QString& ayuda) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    b->setToolTip(ayuda);
    // A button with the focus would take Enter as its own click as well.
    b->setFocusPolicy(Qt::NoFocus);
    // With autoDefault off, no button becomes the dialog's default, so Enter is left to
    // FormKeyDown, which treats it as "=".
    b->setAutoDefault(false);
    b->setFixedSize(52, 36);
    return b;
}

// After construction this is the only writer of the display, and every action calls it once
// maquina_ has changed.
void TFrmCalculadora::actualizar() {
    EdtDisplay->setText(maquina_.display());
}

// Keypad digits from FormKeyDown arrive here as one-character strings: keypad 7 becomes
// Numero("7").
void TFrmCalculadora::Numero(const QString& texto) {
    maquina_.numero(texto);
    actualizar();
}

void TFrmCalculadora::digito(int d) {
    maquina_.digito(d);
    actualizar();
}

void TFrmCalculadora::Btn0Click() {
    digito(0);
}
void TFrmCalculadora::Btn1Click() {
    digito(1);
}
void TFrmCalculadora::Btn2Click() {
    digito(2);
}
void TFrmCalculadora::Btn3Click() {
    digito(3);
}
void TFrmCalculadora::Btn4Click() {
    digito(4);
}
void TFrmCalculadora::Btn5Click() {
    digito(5);
}
void TFrmCalculadora::Btn6Click() {
    digito(6);
}
void TFrmCalculadora::Btn7Click() {
    digito(7);
}
void TFrmCalculadora::Btn8Click() {
    digito(8);
}
void TFrmCalculadora::Btn9Click() {
    digito(9);
}

void TFrmCalculadora::BtnPClick() {
    maquina_.decimal();
    actualizar();
}

void TFrmCalculadora::BtnSumaClick() {
    maquina_.operador(Operador::Suma);
    actualizar();
}

void TFrmCalculadora::BtnRestaClick() {
    maquina_.operador(Operador::Resta);
    actualizar();
}

void TFrmCalculadora::BtnMultClick() {
    maquina_.operador(Operador::Producto);
    actualizar();
}

void TFrmCalculadora::BtnDivClick() {
    maquina_.operador(Operador::Division);
    actualizar();
}

void TFrmCalculadora::BtnEqualClick() {
    maquina_.igual();
    actualizar();
}

void TFrmCalculadora::BtnACClick() {
    maquina_.borrar();
    actualizar();
}

void TFrmCalculadora::BtnSqrtClick() {
    maquina_.funcion(Funcion::Raiz);
    actualizar();
}

void TFrmCalculadora::BtnPow2Click() {
    maquina_.funcion(Funcion::Cuadrado);
    actualizar();
}

void TFrmCalculadora::BtnPow3Click() {
    maquina_.funcion(Funcion::Cubo);
    actualizar();
}

void TFrmCalculadora::BtnPiClick() {
    maquina_.pi();
    actualizar();
}

void TFrmCalculadora::BtnSinClick() {
    maquina_.funcion(Funcion::Seno);
    actualizar();
}

void TFrmCalculadora::BtnCosClick() {
    maquina_.funcion(Funcion::Coseno);
    actualizar();
}

void TFrmCalculadora::BtnTanClick() {
    maquina_.funcion(Funcion::Tangente);
    actualizar();
}

// Returns true for each key it acts on, so keyPressEvent does not pass that key on. Only the
// keypad flag among the modifiers is checked, so keypad +, -, * and / reach the same cases as the
// main keys.
bool TFrmCalculadora::FormKeyDown(QKeyEvent* e) {
    const int k = e->key();
    const bool teclado = e->modifiers().testFlag(Qt::KeypadModifier);
    // The key codes 0..9 are consecutive, so k - Qt::Key_0 gives the digit: Key_7 gives 7.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        // Keypad digits go through the digit routine (keypad 0 as well);
        // the top row acts as the buttons.
        if (teclado)
            Numero(QString::number(k - Qt::Key_0));
        else
            digito(k - Qt::Key_0);
        return true;
    }
    switch (k) {
    case Qt::Key_Plus:
        BtnSumaClick();
        return true;
    case Qt::Key_Minus:
        BtnRestaClick();
        return true;
    case Qt::Key_Asterisk:
        BtnMultClick();
        return true;
    case Qt::Key_Slash:
        BtnDivClick();
        return true;
    // The period and the comma both enter the decimal mark.
    case Qt::Key_Period:
    case Qt::Key_Comma:
        BtnPClick();
        return true;
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Equal:
        BtnEqualClick();
        return true;
    // Any other key, Escape included, is left to QDialog.
    default:
        return false;
    }
}

void TFrmCalculadora::keyPressEvent(QKeyEvent* e) {
    // Starts false, so the key goes on to QDialog unless FormKeyDown returns true inside
    // platform::protegido.
    bool nuestra = false;
    platform::protegido([&] { nuestra = FormKeyDown(e); });
    if (!nuestra)
        QDialog::keyPressEvent(e);
}

void TFrmCalculadora::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. Only a show() from the program recenters the window and takes the focus.
    if (e->spontaneous())
        return;
    // Falls back to the primary screen when the dialog has no screen yet; with neither, the window
    // is not moved.
    if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    // Taking the focus on each opening lets the keys work at once, without a click.
    setFocus();
}
