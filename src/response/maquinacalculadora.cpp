/*
 * Carries out the keys of the pocket calculator on one Maquina. Digit, decimal and numero keys
 * build the display text; operador and igual fold the value shown into acumulador_ through
 * operaciones, and funcion and pi put a computed value in its place. mostrar keeps each result's
 * unrounded value in resultado_, which valor prefers over the display text until a typed key
 * clears it in nuevoNumero. While error_ is set, operators and "=" do nothing until a digit, pi or
 * borrar.
 */
#include "maquinacalculadora.h"

#include "numeros.h"

#include <QLocale>

#include <cmath>
#include <numbers>

namespace calculadora {

// Runs on every typed key: dropping resultado_ makes valor read the display text back, and
// operandoNuevo_ tells operador that an operand follows the last operator.
void Maquina::nuevoNumero() {
    resultado_.reset();
    error_ = false;
    operandoNuevo_ = true;
}

void Maquina::numero(const QString& texto) {
    display_ = agregando_ ? display_ + texto : texto;
    agregando_ = true;
    nuevoNumero();
}

// A 0 while not appending shows "0" but leaves agregando_ false, so the next digit replaces it: 0,
// 0, 5 gives "5", not "005".
void Maquina::digito(int d) {
    if (d != 0 || agregando_) {
        numero(QString::number(d));
        return;
    }
    display_ = QStringLiteral("0");
    nuevoNumero();
}

void Maquina::decimal() {
    if (decimal_)
        return;
    const QString punto = QLocale().decimalPoint();
    // With no number being typed the separator gets a leading zero, so "," alone shows "0,";
    // decimal_ is set afterwards, so a second separator in the same number is ignored.
    numero(agregando_ ? punto : QStringLiteral("0") + punto);
    decimal_ = true;
}

std::optional<double> Maquina::valor() const {
    if (error_)
        return std::nullopt;
    if (resultado_)
        return resultado_;
    // "2," is a number being typed: read it as 2.
    QString t = display_;
    const QString punto = QLocale().decimalPoint();
    if (t.endsWith(punto))
        t.chop(punto.size());
    return platform::leerNumero(t);
}

void Maquina::mostrar(double v) {
    if (!std::isfinite(v)) {
        mostrarError(kErrorCalculo);
        return;
    }
    display_ = platform::textoNumero(v);
    resultado_ = v;
    error_ = false;
}

void Maquina::mostrarError(const QString& texto) {
    display_ = texto;
    resultado_.reset();
    error_ = true;
}

bool Maquina::operaciones() {
    if (pendiente_ == Operador::Ninguno)
        return true;
    const auto x = valor();
    if (!x)
        return false;
    double nuevo = acumulador_;
    switch (pendiente_) {
    case Operador::Suma:
        nuevo = *x + acumulador_;
        break;
    // Resta and Division put the accumulator first: with 10 accumulated and 4 shown, Resta gives
    // 6.
    case Operador::Resta:
        nuevo = acumulador_ - *x;
        break;
    case Operador::Producto:
        nuevo = *x * acumulador_;
        break;
    case Operador::Division:
        if (*x == 0) {
            // A failed division ends the chain: what follows starts afresh
            // instead of going on with the old accumulator.
            mostrarError(kErrorDivision);
            pendiente_ = Operador::Ninguno;
            return false;
        }
        nuevo = acumulador_ / *x;
        break;
    case Operador::Ninguno:
        break;
    }
    if (!std::isfinite(nuevo)) {
        mostrarError(kErrorCalculo);
        pendiente_ = Operador::Ninguno;
        return false;
    }
    acumulador_ = nuevo;
    mostrar(acumulador_);
    return true;
}

void Maquina::operador(Operador op) {
    // An error text is no number: only a digit or "AC" go on from it.
    if (error_)
        return;
    if (pendiente_ != Operador::Ninguno && !operandoNuevo_) {
        // Two operators in a row: the second one is what the user meant.
        pendiente_ = op;
        return;
    }
    if (pendiente_ == Operador::Ninguno) {
        const auto x = valor();
        if (!x)
            return;
        acumulador_ = *x;
    } else if (!operaciones()) {
        agregando_ = false;
        decimal_ = false;
        return;
    }
    agregando_ = false;
    decimal_ = false;
    pendiente_ = op;
    operandoNuevo_ = false;
}

void Maquina::igual() {
    if (error_)
        return;
    // With nothing pending the number shown is the result.
    operaciones();
    agregando_ = false;
    decimal_ = false;
    pendiente_ = Operador::Ninguno;
    operandoNuevo_ = false;
}

void Maquina::borrar() {
    *this = Maquina();
}

void Maquina::funcion(Funcion f) {
    const auto x = valor();
    if (!x) {
        mostrarError(kErrorCalculo);
    } else {
        // The trigonometric keys take x in degrees: 90 gives r = pi/2, so Seno shows 1.
        const double r = *x * std::numbers::pi / 180.0;
        double y = 0;
        switch (f) {
        case Funcion::Raiz:
            y = std::sqrt(*x);
            break;
        case Funcion::Cuadrado:
            y = *x * *x;
            break;
        case Funcion::Cubo:
            y = *x * *x * *x;
            break;
        case Funcion::Seno:
            y = std::sin(r);
            break;
        case Funcion::Coseno:
            y = std::cos(r);
            break;
        case Funcion::Tangente:
            y = std::sin(r) / std::cos(r);
            break;
        }
        mostrar(y);
        operandoNuevo_ = true;
    }
    agregando_ = false;
    decimal_ = false;
}

void Maquina::pi() {
    mostrar(std::numbers::pi);
    operandoNuevo_ = true;
    agregando_ = false;
    decimal_ = false;
}

} // namespace calculadora
