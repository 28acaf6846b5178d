#pragma once
// Which of a scenario's series are shown and which one carries its legend
// entry, as a function of the scenario's display flags alone; and what a
// click in one of the grid's check-box columns does to those flags. The
// rebuild and the grid clicks both draw from here, so a click leaves the
// charts exactly as the next rebuild will draw them.

#include "curvas.h"

#include <array>
#include <optional>

namespace visibilidad {

// The display flags of a scenario (levels indexed by curvas::Nivel).
struct Banderas {
    std::array<bool, 3> nivel{};
    bool incremento = false;
    bool margen = false;
    bool fenologia = false;
    bool operator==(const Banderas&) const = default;
};

// The grid's check-box columns, by their position in the grid.
enum Columna {
    ColumnaP80 = 2,
    ColumnaProm = 3,
    ColumnaP20 = 4,
    ColumnaIncremento = 5,
    ColumnaMargen = 6,
    ColumnaFenologia = 7,
};
// The level of a level column (2 to 4); nothing for any other column.
std::optional<curvas::Nivel> nivelDeColumna(int columna);

// The level that carries the scenario's legend entry: one entry per
// scenario that shows a level, on the average level when it is shown, else
// on P80, else on P20; none when no level is shown.
std::optional<curvas::Nivel> nivelConLeyenda(const std::array<bool, 3>& nivel);

// What a series of the scenario's six slots shows on a chart.
struct EstadoSerie {
    bool activa = false;
    bool enLeyenda = false;
    bool operator==(const EstadoSerie&) const = default;
};
// The six slots (P20 main, P20 secondary, P80 main, ... , Prom. secondary)
// on a yield chart (secondaries by "Incremento") or on an economic chart
// (secondaries by "Margen").
std::array<EstadoSerie, 6> estadoSeries(const Banderas& b, bool economico);

// The flags after a click in a check-box column: the clicked flag inverted;
// hiding the only shown level also clears "Incremento" and "Margen". Any
// other column leaves the flags as they are.
Banderas alternar(const Banderas& b, int columna);

} // namespace visibilidad
