#pragma once
// The agronomic model that turns the source tables into curve coefficients,
// carbon percentages, phenology dates and water-calculator layers.

#include "fuentes.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace modelo {

// Water conditions in the order of their codes 1..4.
inline const QStringList kCondicionesHidricas{QStringLiteral("CC"), QStringLiteral("MH"), QStringLiteral("SC"),
                                              QStringLiteral("NP")};
// Levels as the curve table writes them.
inline const QStringList kNiveles{QStringLiteral("P80"), QStringLiteral("Prom."), QStringLiteral("P20")};

struct Coeficientes {
    double a, b, c;
};

// Carbon percentage of a soil condition 1..4 (1 the best kept soil).
double carbono(const fuentes::Serie& s, int condicionSuelo);

// Whether the curve table holds the water condition "NP" for the series in
// the núcleo: wherever the scenario dialog offers "Napa", which is at every
// site but the Norumbega dune crests of Lincoln (núcleo 2, series 6). A user
// who knows of a water table under a field can choose it anywhere else, so
// every such configuration needs its curves.
bool conNapa(const fuentes::Nucleo& n, const fuentes::Serie& s);

// Hybrids (indexes into fuentes::cultivares()) sown on a date in a núcleo.
QVector<int> hibridos(const fuentes::Nucleo& n, const QString& fecha);

// The curve of one combination; agua 0..3 (CC, MH, SC, NP), nivel 0..2
// (P80, Prom., P20). Coefficients are rounded as they are stored.
Coeficientes curva(const fuentes::Nucleo& n, const fuentes::Serie& s, int hibrido, const QString& fecha, int agua,
                   int condicionSuelo, int nivel);

// The sowing date of a date text ("15-Sep", "1-Dic") in the year 1900.
QDate fechaSiembra(const QString& texto);

struct Fenologia {
    QDate r1, r6;
    double frecuencia;
};
QVector<Fenologia> fenologia(const fuentes::Nucleo& n, int hibrido, const QString& fecha);

struct Capa {
    int profundidad; // bottom, mm
    double ll, ul, densidad;
};
QVector<Capa> capas(const fuentes::Serie& s);

struct Umbrales {
    int cc, mh, sc, np;
};
Umbrales umbrales(const QVector<Capa>& capas);

} // namespace modelo
