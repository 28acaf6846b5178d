#pragma once
// The yield-response model of a scenario, without any window: the curve
// formulas, the points of the four curves over a region's nitrogen range, the
// equation texts, the codes of the curve lookup, the choice of one curve per
// level, the scenario palette and the cost figure of the margin.

#include <QColor>
#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>

// Yield at N: m·(c·N² + b·N + a), kg/ha.
double ValorFuncion(double modificador, double valorA, double valorB, double valorC, double valorX);
// Margin at N: Y(N)·price/1000 − N·cost/1000, u$s/ha.
double ValorMargen(double modificador, double valorA, double valorB, double valorC, double valorX, double precio,
                   double costo);
// Marginal yield at N: (2·c·N + b)·m, kg of grain per kg of N.
double ValorFuncionDerivada(double modificador, double valorB, double valorC, double valorX);

namespace curvas {

struct Coeficientes {
    double a = 0, b = 0, c = 0;
};

// The three levels, in the order of their slots within a scenario's six
// series (P20 at 0 and 1, P80 at 2 and 3, Prom. at 4 and 5).
enum Nivel { NivelP20 = 0, NivelP80 = 1, NivelProm = 2 };
inline constexpr int kSeriesPorEscenario = 6;
inline constexpr int kSeriesFenologia = 2;

struct DefinicionNivel {
    const char* texto;    // CurvaCurva
    const char* bandera;  // the scenario's display flag
    const char* columnaA; // coefficient columns of Escenarios
    const char* columnaB;
    const char* columnaC;
    const char* columnaFuncion; // equation text column
    int tagPrincipal;
    int tagSecundario;
    int anchoLinea;
};
const std::array<DefinicionNivel, 3>& niveles();

// The curve rows of a scenario's configuration, one per level: the first row
// of a level wins, a level without a row stays empty, rows of other levels
// are ignored.
struct FilaCurva {
    QString nivel;
    Coeficientes coeficientes;
};
std::array<std::optional<Coeficientes>, 3> elegirCurvas(const QList<FilaCurva>& filas);

// The points of a level's four curves for each whole N of [desde, hasta].
struct PuntosNivel {
    QList<QPointF> rendimiento;     // (N, Y(N))
    QList<QPointF> incremento;      // (N, Y(N+1) − Y(N))
    QList<QPointF> ingresoMarginal; // (N, marginal income)
    QList<QPointF> margen;          // (N, margin(N) − margin(Nref)), N ≥ Nref
};
PuntosNivel calcularPuntos(double modificador, const Coeficientes& k, int desde, int hasta, double nRef, double precio,
                           double costo);

// "Y = m * (a + b * X + c * X²)" in the locale's number format, cut to the
// 50 characters its column holds.
QString textoEcuacion(double modificador, const Coeficientes& k, const QLocale& local = QLocale());
inline constexpr int kLargoEcuacion = 50;

// A number written for an edit in the locale's format ("" for none).
QString textoNumero(const QVariant& valor, const QLocale& local = QLocale());

// Colours as the database keeps them: red in the lowest byte.
QColor colorDeEntero(qint64 valor);
qint64 enteroDeColor(const QColor& color);
// The ten scenario colours, for counters 1 to 10.
const std::array<qint64, 10>& paleta();
// The counter of the next scenario of a rebuild: 1, 2, ... 10, 1, ...
inline int siguienteContador(int k) {
    return k >= 10 ? 1 : k + 1;
}

// The cost figure of the margin curves: the cost of a tonne of nitrogen when a
// fertilizer with nitrogen is chosen (product cost / (percentage / 100)),
// else the product cost as it stands.
double costoMargen(double costoProducto, std::optional<double> porcentajeNitrogeno);

} // namespace curvas
