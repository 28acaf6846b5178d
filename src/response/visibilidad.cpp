#include "visibilidad.h"

namespace visibilidad {

std::optional<curvas::Nivel> nivelDeColumna(int columna) {
    switch (columna) {
    case ColumnaP80:
        return curvas::NivelP80;
    case ColumnaProm:
        return curvas::NivelProm;
    case ColumnaP20:
        return curvas::NivelP20;
    default:
        return std::nullopt;
    }
}

std::optional<curvas::Nivel> nivelConLeyenda(const std::array<bool, 3>& nivel) {
    // The average level first, as the rebuild has always listed a scenario;
    // then the order in which a hidden level hands its entry on.
    for (curvas::Nivel n : {curvas::NivelProm, curvas::NivelP80, curvas::NivelP20})
        if (nivel[n])
            return n;
    return std::nullopt;
}

std::array<EstadoSerie, 6> estadoSeries(const Banderas& b, bool economico) {
    std::array<EstadoSerie, 6> e{};
    const std::optional<curvas::Nivel> leyenda = nivelConLeyenda(b.nivel);
    const bool secundarias = economico ? b.margen : b.incremento;
    for (int n = 0; n < 3; ++n) {
        e[2 * n] = {b.nivel[n], leyenda == curvas::Nivel(n)};
        e[2 * n + 1] = {b.nivel[n] && secundarias, false};
    }
    return e;
}

Banderas alternar(const Banderas& b, int columna) {
    Banderas r = b;
    if (const std::optional<curvas::Nivel> n = nivelDeColumna(columna)) {
        r.nivel[*n] = !b.nivel[*n];
        if (r.nivel == std::array<bool, 3>{}) {
            // Nothing is shown any more: the secondaries of a level shown
            // later come back only when ticked again.
            r.incremento = false;
            r.margen = false;
        }
        return r;
    }
    switch (columna) {
    case ColumnaIncremento:
        r.incremento = !b.incremento;
        break;
    case ColumnaMargen:
        r.margen = !b.margen;
        break;
    case ColumnaFenologia:
        r.fenologia = !b.fenologia;
        break;
    default:
        break;
    }
    return r;
}

} // namespace visibilidad
