#pragma once
// The geometry of the sensitivity bands, without any window: the range of a
// price or a cost from its lower and upper percentages, the cost band around
// the nitrogen-cost line and the income band of one scenario level around
// its marginal-income line, as quadrilaterals in axis values (N, u$s per kg
// of N). The sliders of the lower percentages run upside down: their value
// is 100 minus the percentage.

#include <QPointF>
#include <QVariant>

#include <array>
#include <optional>

namespace bandas {

// The corners of a band, in the order they are drawn.
using Cuadrilatero = std::array<QPointF, 4>;

// The cost band and the cost line span these nitrogen doses.
inline constexpr double kNitrogenoDesde = 0;
inline constexpr double kNitrogenoHasta = 250;

// A stored percentage as the block shows it: a whole number within 0..100
// (restored or old rows may hold anything, an empty column reads 0).
int porcentajeGuardado(const QVariant& valor);
// The lower slider shows 100 − the lower percentage, and back.
inline int deslizadorMinimo(int porcentaje) {
    return 100 - porcentaje;
}
inline int porcentajeMinimo(int deslizador) {
    return 100 - deslizador;
}

// A price or cost widened by its percentages: low = v·(1 − min/100), high =
// v·(1 + max/100).
struct Rango {
    double bajo = 0;
    double alto = 0;
};
Rango rango(double valor, double porcientoMinimo, double porcientoMaximo);

// The cost band between low/k and high/k over N 0..250, k the kilograms of
// nitrogen in a tonne of the fertilizer. None without a cost or without a
// fertilizer with nitrogen.
std::optional<Cuadrilatero> bandaCosto(std::optional<double> costoTonelada, std::optional<double> kgNitrogenoTonelada,
                                       double porcientoMinimo, double porcientoMaximo);

// What a scenario level's income band needs, taken from its drawn curve:
// the multiplier and the b and c coefficients of the curve, and the range of
// nitrogen it is drawn over.
struct NivelBanda {
    double modificador = 0;
    double b = 0;
    double c = 0;
    double desde = 0;
    double hasta = 0;
};

// The income band of a level between the marginal income at the low and at
// the high grain price; its edges are the level's marginal-income line at
// those prices, so with 0 % / 0 % it lies on the drawn curve.
Cuadrilatero bandaIngreso(const NivelBanda& nivel, const Rango& precio);

} // namespace bandas
