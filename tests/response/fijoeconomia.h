#pragma once
// What the tests of the economic inputs share: an analysis window opened as
// the analysis editor opens it, an analysis with urea, a cost and a
// reference nitrogen, and reading or writing its row.

#include "baseventana.h"
#include "fgrafico.h"
#include "referencia.h"

#include <QLocale>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform {
class Grafico;
class Serie;
} // namespace platform

namespace economia {

inline const QString kMinimo = QStringLiteral("El N disponible de referencia debe tener un valor mínimo de 50 kg/ha.");
inline const QString kMaximo =
    QStringLiteral("El N disponible de referencia debe tener un valor máximo de 25000 kg/ha.");

qint64 fertilizante(const QString& nombre, const QVariant& porcentaje, double costo);
QVariant columna(int analisis, const QString& nombre);
void fijar(int analisis, const QString& nombre, const QVariant& valor);

// An analysis with one scenario (margin shown), urea at 460 and reference N 40.
struct Fijo {
    int analisis = 0;
    qint64 urea = 0;
};
Fijo preparar(const QString& escenario = QStringLiteral("E"));

QList<platform::Grafico*> economicos(TFGrafico& v);
// The cost line of a chart (null when there is none), checked to be its last series.
platform::Serie* linea(TFGrafico& v, platform::Grafico* g);

// Runs the test body under a locale and puts the comma locale back.
struct Local {
    explicit Local(const QString& nombre) { QLocale::setDefault(QLocale(nombre)); }
    ~Local() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
};

} // namespace economia
