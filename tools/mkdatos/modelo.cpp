#include "modelo.h"

#include <QStringList>

#include <cmath>

namespace modelo {

using namespace fuentes;

namespace {

double redondear(double x, int decimales) {
    const double f = std::pow(10.0, decimales);
    return std::round(x * f) / f;
}

// 0 early spring, 1 spring, 2 late (December) sowing.
int epoca(const QString& fecha) {
    if (fecha.endsWith(QStringLiteral("Sep")))
        return 0;
    if (fecha.endsWith(QStringLiteral("Dic")))
        return 2;
    return 1;
}

} // namespace

double carbono(const Serie& s, int condicionSuelo) {
    // Organic carbon of the topsoil: organic matter / 1.724. Condition 2 is
    // the series as described; 1 a soil kept under rotation with pastures,
    // 3 and 4 soils that lost carbon under continuous cropping.
    static const double factor[] = {1.2, 1.0, 0.85, 0.7};
    const double base = horizontes(s).first().mo / 1.724;
    return redondear(base * factor[condicionSuelo - 1], 2);
}

bool conNapa(const Nucleo& n, const Serie& s) {
    return !(n.id == 2 && s.codigo == 6);
}

QVector<int> hibridos(const Nucleo& n, const QString& fecha) {
    // The long hybrid is not sown in December; núcleo 28 sows only the long one.
    if (n.id == 28)
        return {1};
    if (epoca(fecha) == 2)
        return {0};
    return {0, 1};
}

Coeficientes curva(const Nucleo& n, const Serie& s, int hibrido, const QString& fecha, int agua, int condicionSuelo,
                   int nivel) {
    double rinde = n.rindeBase * s.productividad;
    double respuesta = n.respuestaBase * s.productividad;
    double optimo = n.optimoBase;

    if (hibrido == 1) {
        rinde *= 1.02;
        respuesta *= 1.10;
        optimo += 8;
    }
    switch (epoca(fecha)) {
    case 1:
        respuesta *= 0.98;
        optimo -= 2;
        break;
    case 2:
        rinde *= 0.93;
        respuesta *= 0.80;
        optimo -= 6;
        break;
    }
    // Less water at sowing: less yield, a smaller response and an earlier
    // optimum. A water table within the roots' reach keeps the crop supplied
    // through flowering, so it yields and responds a little above a profile
    // at field capacity and takes more nitrogen to reach its maximum.
    static const double aAgua[] = {1.0, 0.92, 0.85, 1.06};
    static const double rAgua[] = {1.0, 0.80, 0.60, 1.05};
    static const double nAgua[] = {0, -8, -14, 8};
    rinde *= aAgua[agua];
    respuesta *= rAgua[agua];
    optimo += nAgua[agua];

    // More carbon: more nitrogen from the soil, a smaller response to the fertilizer.
    const double r = carbono(s, condicionSuelo) / carbono(s, 2);
    rinde *= 0.85 + 0.15 * r;
    respuesta *= 1.25 - 0.25 * r;
    optimo += (1 - r) * 15;

    static const double aNivel[] = {1.10, 1.0, 0.90};
    static const double rNivel[] = {1.15, 1.0, 0.82};
    static const double nNivel[] = {8, 0, -6};
    rinde *= aNivel[nivel];
    respuesta *= rNivel[nivel];
    optimo += nNivel[nivel];

    // y = a + R (2 N / N* - N² / N*²): a at N = 0, a + R at N = N*.
    Coeficientes k;
    k.a = std::round(rinde);
    k.b = redondear(2 * respuesta / optimo, 2);
    k.c = redondear(-respuesta / (optimo * optimo), 5);
    return k;
}

QDate fechaSiembra(const QString& texto) {
    static const QStringList meses{"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    const QStringList partes = texto.split(QLatin1Char('-'));
    if (partes.size() != 2)
        return QDate();
    const int mes = int(meses.indexOf(partes[1])) + 1;
    return mes > 0 ? QDate(1900, mes, partes[0].toInt()) : QDate();
}

QVector<Fenologia> fenologia(const Nucleo& n, int hibrido, const QString& fecha) {
    // Days from sowing to flowering and from flowering to maturity: early
    // sowings develop slowly in the cool spring, late ones fill their grain
    // in the cooling autumn. The west is a little warmer and faster.
    static const double aR1[] = {92, 82, 60};
    static const double aR6[] = {60, 58, 66};
    const int e = epoca(fecha);
    double r1 = aR1[e] + (hibrido == 1 ? 6 : 0) - (n.region == 2 ? 2 : 0);
    double r6 = aR6[e] + (hibrido == 1 ? 5 : 0);
    // Quantiles of a normal spread over ten years of weather.
    static const double z[] = {-1.645, -1.036, -0.674, -0.385, -0.126, 0.126, 0.385, 0.674, 1.036, 1.645};
    const QDate siembra = fechaSiembra(fecha);
    QVector<Fenologia> f;
    for (int k = 0; k < 10; ++k) {
        const QDate d1 = siembra.addDays(qRound64(r1 + 5 * z[k]));
        const QDate d6 = d1.addDays(qRound64(r6 + 3 * z[k]));
        f.append({d1, d6, (k + 1) / 10.0});
    }
    return f;
}

QVector<Capa> capas(const Serie& s) {
    // Layers of the water calculator down to 1.5 m; limits from the texture
    // of the horizon at the middle of each layer.
    static const int fondo[] = {200, 400, 600, 900, 1200, 1500};
    const QVector<Horizonte> h = horizontes(s);
    QVector<Capa> c;
    int arriba = 0;
    for (int prof : fondo) {
        const double medio = (arriba + prof) / 20.0; // cm
        const Horizonte* x = &h.last();
        for (const Horizonte& y : h)
            if (medio <= y.profundidad) {
                x = &y;
                break;
            }
        const double limo = 100 - x->arena - x->arcilla;
        const double ll = 0.03 + 0.0045 * x->arcilla + 0.0005 * limo;
        const double ul = ll + 0.08 + 0.0012 * limo + 0.0008 * x->arcilla;
        const double densidad = 1.20 + 0.002 * x->arena + 0.003 * std::max(0.0, x->arcilla - 25) - 0.04 * x->mo;
        c.append({prof, redondear(ll, 3), redondear(ul, 3), redondear(densidad, 2)});
        arriba = prof;
    }
    return c;
}

Umbrales umbrales(const QVector<Capa>& capas) {
    // Water available between the limits, mm; the calculator calls a profile
    // at field capacity above 70 % of it and moderately moist above 40 %.
    // A water table cannot be seen from samples: the user chooses "Napa".
    double total = 0;
    int arriba = 0;
    for (const Capa& c : capas) {
        total += (c.ul - c.ll) * (c.profundidad - arriba);
        arriba = c.profundidad;
    }
    return {int(std::lround(0.7 * total)), int(std::lround(0.4 * total)), 0, 0};
}

} // namespace modelo
