/*
 * Evaluates a scenario's quadratic yield curve and the margin and marginal curves derived from it,
 * and samples them over whole nitrogen values. It also formats equation and number texts for
 * edits. calcularPuntos combines ValorFuncion, ValorFuncionDerivada and ValorMargen. elegirCurvas
 * picks one coefficient set per level by matching the texts of niveles(), whose order follows the
 * Nivel enum.
 */
#include "curvas.h"

#include <QVariant>

double ValorFuncion(double modificador, double valorA, double valorB, double valorC, double valorX) {
    // Example: m = 1, a = 1000, b = 40, c = −0.1 and x = 100 give −1000 + 4000 + 1000 = 4000.
    return modificador * (valorC * valorX * valorX + valorB * valorX + valorA);
}

double ValorMargen(double modificador, double valorA, double valorB, double valorC, double valorX, double precio,
                   double costo) {
    return ValorFuncion(modificador, valorA, valorB, valorC, valorX) * precio / 1000.0 - valorX * costo / 1000.0;
}

double ValorFuncionDerivada(double modificador, double valorB, double valorC, double valorX) {
    // The slope of ValorFuncion; with the same example, (2·−0.1·100 + 40)·1 = 20.
    return (2.0 * valorC * valorX + valorB) * modificador;
}

namespace curvas {

const std::array<DefinicionNivel, 3>& niveles() {
    static const std::array<DefinicionNivel, 3> n{{
        {"P20", "ESCENARIOP20", "EscenarioP20ValorA", "EscenarioP20ValorB", "EscenarioP20Valorc", "EscenarioP20Funcion",
         3, 33, 1},
        {"P80", "ESCENARIOP80", "EscenarioP80ValorA", "EscenarioP80ValorB", "EscenarioP80ValorC", "EscenarioP80Funcion",
         1, 11, 2},
        {"Prom.", "ESCENARIOPROM", "EscenarioPromValorA", "EscenarioPromValorB", "EscenarioPromValorc",
         "EscenarioPromFuncion", 2, 22, 3},
    }};
    return n;
}

std::array<std::optional<Coeficientes>, 3> elegirCurvas(const QList<FilaCurva>& filas) {
    std::array<std::optional<Coeficientes>, 3> elegidas;
    for (const FilaCurva& fila : filas) {
        // The !elegidas[n] test keeps the first row of a level, so later rows of the same level
        // are ignored.
        for (int n = 0; n < 3; ++n) {
            // Level texts compare exactly, case and point included.
            if (fila.nivel == QLatin1String(niveles()[n].texto) && !elegidas[n])
                elegidas[n] = fila.coeficientes;
        }
    }
    return elegidas;
}

PuntosNivel calcularPuntos(double m, const Coeficientes& k, int desde, int hasta, double nRef, double precio,
                           double costo) {
    PuntosNivel p;
    // An empty range yields four empty lists.
    if (hasta < desde)
        return p;
    const qsizetype cuantos = qsizetype(hasta) - desde + 1;
    p.rendimiento.reserve(cuantos);
    p.incremento.reserve(cuantos);
    p.ingresoMarginal.reserve(cuantos);
    p.margen.reserve(cuantos);
    // Computed once so every margin point is relative to Nref, which makes a point at N = Nref
    // equal to 0.
    const double margenRef = ValorMargen(m, k.a, k.b, k.c, nRef, precio, costo);
    for (int n = desde; n <= hasta; ++n) {
        const double x = n;
        const double y = ValorFuncion(m, k.a, k.b, k.c, x);
        p.rendimiento.append({x, y});
        // A forward difference, not the derivative: with the example above, Y(101) − Y(100) = 19.9
        // against a slope of 20.
        p.incremento.append({x, ValorFuncion(m, k.a, k.b, k.c, x + 1) - y});
        p.ingresoMarginal.append({x, ValorFuncionDerivada(m, k.b, k.c, x) * precio / 1000.0});
        if (x >= nRef)
            p.margen.append({x, ValorMargen(m, k.a, k.b, k.c, x, precio, costo) - margenRef});
    }
    return p;
}

QString textoEcuacion(double m, const Coeficientes& k, const QLocale& local) {
    QLocale l = local;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    auto num = [&l](double v) { return l.toString(v, 'g', 15); };
    const QString texto = QStringLiteral("Y = ") + num(m) + QStringLiteral(" * (") + num(k.a) + QStringLiteral(" + ") +
                          num(k.b) + QStringLiteral(" * X + ") + num(k.c) + QStringLiteral(" * X²)");
    // Cut after formatting, so a long number can lose its tail; a negative coefficient shows as "+
    // -0.1".
    return texto.left(kLargoEcuacion);
}

QString textoNumero(const QVariant& valor, const QLocale& local) {
    if (valor.isNull() || !valor.isValid())
        return {};
    QLocale l = local;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(valor.toDouble(), 'g', 15);
}

QColor colorDeEntero(qint64 valor) {
    // Example: 0x0000FF gives red 255, so the palette's second entry is red.
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

qint64 enteroDeColor(const QColor& color) {
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

const std::array<qint64, 10>& paleta() {
    // navy, red, green, aqua, maroon, purple, lime, silver, blue, black
    static const std::array<qint64, 10> p{0x800000, 0x0000FF, 0x008000, 0xFFFF00, 0x000080,
                                          0x800080, 0x00FF00, 0xC0C0C0, 0xFF0000, 0x000000};
    return p;
}

double costoMargen(double costoProducto, std::optional<double> porcentajeNitrogeno) {
    if (porcentajeNitrogeno && *porcentajeNitrogeno > 0)
        return costoProducto / (*porcentajeNitrogeno / 100.0);
    return costoProducto;
}

} // namespace curvas
