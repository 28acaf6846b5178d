#pragma once
// The pocket calculator's state: what the display shows, the accumulator, the
// pending operation and how the next key acts on them. The four operations
// chain from left to right without precedence (2 + 3 * 4 = gives 20); the
// functions of one number change the operand being typed. Numbers are read
// and shown in the user's locale (QLocale()), results with up to 15
// significant digits; a result keeps its full value for the next step until
// a new number is typed, so 1 / 3 = * 3 = gives 1.

#include <QString>

#include <optional>

namespace calculadora {

inline const QString kErrorDivision = QStringLiteral("Error: División por Cero");
inline const QString kErrorCalculo = QStringLiteral("Error de cálculo");

enum class Operador { Ninguno, Suma, Resta, Producto, Division };
enum class Funcion { Raiz, Cuadrado, Cubo, Seno, Coseno, Tangente };

class Maquina {
public:
    const QString& display() const { return display_; }
    double acumulador() const { return acumulador_; }
    // Entry mode: true when typing continues the number shown, false when the
    // next digit starts a new one.
    bool agregando() const { return agregando_; }
    bool conDecimal() const { return decimal_; }
    Operador pendiente() const { return pendiente_; }
    bool enError() const { return error_; }

    // A digit key of the keypad, and the digit routine: the text goes after
    // the number shown, or starts a new one.
    void numero(const QString& texto);
    // The digit buttons; 0 never puts a leading zero before a number.
    void digito(int d);
    // The decimal separator of the locale, once per number.
    void decimal();
    void operador(Operador op);
    void igual();
    // "AC": everything back to the start.
    void borrar();
    void funcion(Funcion f);
    void pi();

private:
    // The value of the display: the full value of a result, else the text
    // read back; nothing on an error text.
    std::optional<double> valor() const;
    // Applies the pending operation; false when it failed, which ends the
    // chain.
    bool operaciones();
    void mostrar(double v);
    void mostrarError(const QString& texto);
    void nuevoNumero();

    QString display_ = QStringLiteral("0");
    double acumulador_ = 0;
    bool agregando_ = false;
    bool decimal_ = false;
    Operador pendiente_ = Operador::Ninguno;
    // Set while the display shows a result: its unrounded value.
    std::optional<double> resultado_;
    // An operand was typed (or made by a function) since the last operator.
    bool operandoNuevo_ = false;
    bool error_ = false;
};

} // namespace calculadora
