#pragma once
// What the files of the analysis window share and nobody else needs: small
// layout helpers and the scenario as the rebuild reads it.

#include "curvas.h"
#include "numeros.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>

namespace fgrafico {

inline const QString kModificarFertilizantes = QStringLiteral("Modificar Fertilizantes");
// The right-axis titles of the yield and economic charts, the same on the
// analysis window's charts and on their enlarged copies.
inline const QString kTituloDerechoRendimiento =
    QStringLiteral("Incremento del rendimiento por kg de N agregado (kg/ha)");
inline const QString kTituloDerechoEconomico = QStringLiteral("Margen respecto de la situación de referencia (u$s/ha)");
inline const QString kSinDatos = QStringLiteral("No hay datos para la configuración de escenario seleccionada");

// A cost or a price: a number not below 0.
inline std::optional<double> leerNoNegativo(const QString& texto) {
    const std::optional<double> v = platform::leerNumero(texto);
    return v && *v >= 0 ? v : std::nullopt;
}

inline QLabel* etiqueta(const QString& texto, QWidget* padre, bool negrita = false) {
    auto* l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    if (negrita) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

template <typename T> T* nombrado(T* w, const char* nombre) {
    w->setObjectName(QLatin1String(nombre));
    return w;
}

} // namespace fgrafico

// A scenario row of qryGrilla read and computed, before anything is written
// or drawn.
struct TFGrafico::EscenarioLeido {
    bool conCurvas = false;
    QString nombre;
    QColor color;
    double modificador = 0; // phosphorus x sulphur
    std::array<bool, 3> mostrado{};
    bool incremento = false;
    bool margen = false;
    bool fenologia = false;
    std::array<std::optional<curvas::Coeficientes>, 3> coeficientes;
    std::array<curvas::PuntosNivel, 3> puntos;
    QList<QPointF> r1, r6; // phenology
};
