/*
 * Turns a soil profile's layers and thresholds into per-layer water figures and a water condition,
 * and checks the text typed into sample cells. calcular walks the layers top down and derives each
 * thickness from the previous depth. It rounds each layer's depths with redondear1 but sums the
 * unrounded available water into the total, which clasificar then classifies.
 */
#include "aguautil.h"

#include "numeros.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace aguautil {

// The caller's rounding mode is put back before returning; for example 0.25 gives 2.5, which
// rounds to the even 2 and then to 0.2.
double redondear1(double x) {
    // nearbyint follows the rounding mode, which is to-nearest-even unless
    // someone changed it; say so rather than trust it.
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // Adding 0 turns a rounded -0 into 0, which shows without a sign.
    const double r = std::nearbyint(x * 10.0) * 0.1 + 0.0;
    std::fesetround(modo);
    return r;
}

// The tests are strict, so a total equal to a threshold falls to the next one; with cc 200, mh
// 150, sc 80 and np 30, a total of 120 gives kSeco, 50 gives kSinClase and 20 gives kNapa.
int clasificar(double total, const Umbrales& u) {
    if (total > u.cc)
        return kCapacidadDeCampo;
    if (total > u.mh)
        return kModeradamenteHumedo;
    if (total > u.sc)
        return kSeco;
    if (total < u.np)
        return kNapa;
    return kSinClase;
}

QString nombreClase(int clase) {
    switch (clase) {
    case kCapacidadDeCampo:
        return QStringLiteral("Capacidad de campo");
    case kModeradamenteHumedo:
        return QStringLiteral("Moderadamente húmedo");
    case kSeco:
        return QStringLiteral("Seco");
    case kNapa:
        return QStringLiteral("Napa");
    default:
        return {};
    }
}

Resultado calcular(const QList<Capa>& capas, const Umbrales& umbrales) {
    Resultado r;
    int profundidadAnterior = 0;
    double acumulada = 0;
    for (const Capa& c : capas) {
        Fila f;
        // Thickness is measured from depth 0 for the first layer: depths 200 and 400 give 200 and
        // 200.
        const double espesor = double(c.profundidad - profundidadAnterior);
        profundidadAnterior = c.profundidad;

        // A typed moisture (other than 0) stands in for the weights.
        const double ingresada = c.humedadIngresada.value_or(0.0);
        const qint64 seco = c.pesoSeco.value_or(0);
        double calculada = 0;
        if (seco != 0 && ingresada == 0)
            calculada = double(c.pesoHumedo.value_or(0) - seco) / double(seco);
        if (calculada != 0 || !c.humedadIngresada || !c.editada)
            f.humedadCalculada = calculada;

        f.humedadVolumetrica = c.densidad * (ingresada != 0 ? ingresada : calculada);
        f.lamina = redondear1(f.humedadVolumetrica * espesor);
        // The rounded depth less the unrounded lower limit can dip a little
        // below zero: a layer never holds negative available water.
        if (f.humedadVolumetrica >= c.ll)
            f.laminaDisponibleSinRedondear = std::max(0.0, f.lamina - c.ll * espesor);
        f.laminaDisponible = redondear1(f.laminaDisponibleSinRedondear);
        // Equal limits would divide by zero, so aguaUtil stays empty.
        if (c.ul != c.ll)
            f.aguaUtil = redondear1((f.humedadVolumetrica - c.ll) / (c.ul - c.ll) * 100.0);

        acumulada += f.laminaDisponible;
        f.acumulada = acumulada;
        // The total adds unrounded values while acumulada adds rounded ones, so the two can
        // differ.
        r.total += f.laminaDisponibleSinRedondear;
        r.filas.append(f);
    }
    r.clase = clasificar(r.total, umbrales);
    return r;
}

Lectura leerPeso(const QString& texto, const QLocale& local) {
    if (texto.trimmed().isEmpty())
        return {true, std::nullopt};
    const auto v = platform::leerEntero(texto, local);
    if (!v || *v < 0 || *v > std::numeric_limits<qint32>::max())
        return {};
    return {true, double(*v)};
}

Lectura leerHumedad(const QString& texto, const QLocale& local) {
    QString t = texto.trimmed();
    if (t.isEmpty())
        return {true, std::nullopt};
    t.replace(local.decimalPoint(), QStringLiteral("."));
    // Both separators become ".", so a text such as "1.2,3" is caught by the count below.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.count(QLatin1Char('.')) > 1)
        return {};
    const auto v = platform::leerNumero(t, QLocale::c());
    if (!v)
        return {};
    return {true, *v};
}

} // namespace aguautil
