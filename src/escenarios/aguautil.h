#pragma once
// The arithmetic of the water calculator: from the layers of a soil profile
// (depth, limits of plant-available water, bulk density and the user's
// sample), and the thresholds of the núcleo and series, to each layer's
// moisture and water depths, the profile's total available water and its
// water condition. One pure function, so the window only shows what it gives.

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace aguautil {

// One layer of the profile, as the table holds it; an empty sample value is
// std::nullopt.
struct Capa {
    int id = 0;                             // CalculadorHId
    int profundidad = 0;                    // depth of the layer's bottom, mm
    double ll = 0;                          // lower limit, cm3/cm3
    double ul = 0;                          // upper limit, cm3/cm3
    double densidad = 0;                    // bulk density, g/cm3
    std::optional<qint64> pesoHumedo;       // g
    std::optional<qint64> pesoSeco;         // g
    std::optional<double> humedadIngresada; // g/g, typed by the user
    // A sample value typed since the window opened. Such a layer shows no
    // calculated moisture where a typed one stands in for it; on opening,
    // the same layer shows that calculated moisture as 0.
    bool editada = false;
};

// Thresholds of the four water conditions, mm.
struct Umbrales {
    int cc = 0;
    int mh = 0;
    int sc = 0;
    int np = 0;
};

// What the grid shows for one layer.
struct Fila {
    // Calculated from the weights; empty when a moisture typed since the
    // window opened stands in its place (0 for one read from the table).
    std::optional<double> humedadCalculada;
    double humedadVolumetrica = 0; // not rounded
    double lamina = 0;             // rounded to one decimal
    double laminaDisponible = 0;   // rounded to one decimal
    double laminaDisponibleSinRedondear = 0;
    double acumulada = 0; // running sum of the rounded available water
    // Empty when the layer's upper and lower limits are equal.
    std::optional<double> aguaUtil;
};

// Water conditions, as the items of the scenario dialog's list; kSinClase
// when the total fits none.
inline constexpr int kCapacidadDeCampo = 0;
inline constexpr int kModeradamenteHumedo = 1;
inline constexpr int kSeco = 2;
inline constexpr int kNapa = 3;
inline constexpr int kSinClase = -1;

struct Resultado {
    QList<Fila> filas;
    double total = 0; // the profile's available water, from unrounded values
    int clase = kSinClase;
};

// Rounds to one decimal, halves to the even digit (0.25 gives 0.2).
double redondear1(double x);

// The water condition of a total: above CC, above MH, above SC, below Np,
// tested in that order; kSinClase when none holds.
int clasificar(double total, const Umbrales& umbrales);

// The caption of a condition ("" for kSinClase).
QString nombreClase(int clase);

// Every row, the total and its class. The layers go from the top down (the
// caller reads them ordered by depth); a layer's thickness is its depth less
// the depth of the layer above.
Resultado calcular(const QList<Capa>& capas, const Umbrales& umbrales);

// A text typed in an input cell: refused, or taken (an empty text empties the
// cell).
struct Lectura {
    bool aceptada = false;
    std::optional<double> valor;
};

// A weight: whole grams, 0 or more, in the locale's digits without grouping.
Lectura leerPeso(const QString& texto, const QLocale& local = QLocale());
// A gravimetric moisture: "," or "." as its decimal separator (a sample's
// moisture is never written with thousands), no grouping.
Lectura leerHumedad(const QString& texto, const QLocale& local = QLocale());

} // namespace aguautil
