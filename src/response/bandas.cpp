/*
 * Computes the cost and income bands of the response charts. rango widens a value down and up by
 * two percentages. bandaCosto turns a cost per tonne into a horizontal band per kilogram of
 * nitrogen, and bandaIngreso spans two price lines over a nitrogen range.
 */
#include "bandas.h"

#include "curvas.h"

#include <QtGlobal>

#include <cmath>

namespace bandas {

int porcentajeGuardado(const QVariant& valor) {
    const double v = valor.toDouble();
    // Non-finite values give 0; others are clamped to 0..100 and rounded half away from zero, so
    // 12.5 gives 13 and -5 gives 0.
    return std::isfinite(v) ? int(std::lround(qBound(0.0, v, 100.0))) : 0;
}

Rango rango(double valor, double porcientoMinimo, double porcientoMaximo) {
    // With valor 200 and percentages 10 and 20 the range is {180, 240}.
    return {valor * (1 - porcientoMinimo / 100), valor * (1 + porcientoMaximo / 100)};
}

std::optional<Cuadrilatero> bandaCosto(std::optional<double> costoTonelada, std::optional<double> kgNitrogenoTonelada,
                                       double porcientoMinimo, double porcientoMaximo) {
    if (!costoTonelada || !kgNitrogenoTonelada || !(*kgNitrogenoTonelada > 0))
        return std::nullopt;
    const Rango r = rango(*costoTonelada, porcientoMinimo, porcientoMaximo);
    // A cost of 500 per tonne at 250 kg with 10 and 20 percent gives 1.8 to 2.4 per kg; the !(x >
    // 0) test above also refuses NaN.
    const double bajo = r.bajo / *kgNitrogenoTonelada;
    const double alto = r.alto / *kgNitrogenoTonelada;
    return Cuadrilatero{QPointF(kNitrogenoDesde, bajo), QPointF(kNitrogenoHasta, bajo), QPointF(kNitrogenoHasta, alto),
                        QPointF(kNitrogenoDesde, alto)};
}

Cuadrilatero bandaIngreso(const NivelBanda& n, const Rango& precio) {
    // The same formula as the drawn curve (marginal yield x price / 1000).
    const double dDesde = ValorFuncionDerivada(n.modificador, n.b, n.c, n.desde);
    const double dHasta = ValorFuncionDerivada(n.modificador, n.b, n.c, n.hasta);
    // The corners run along the low price from desde to hasta, then back along the high price.
    return {QPointF(n.desde, dDesde * precio.bajo / 1000.0), QPointF(n.hasta, dHasta * precio.bajo / 1000.0),
            QPointF(n.hasta, dHasta * precio.alto / 1000.0), QPointF(n.desde, dDesde * precio.alto / 1000.0)};
}

} // namespace bandas
