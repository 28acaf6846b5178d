// The economic inputs of the analysis window: fertilizer, its cost, the
// grain price, the reference nitrogen, and the nitrogen-cost line.

#include "fgrafico.h"

#include "consulta.h"
#include "fgrafico_interno.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using fgrafico::kModificarFertilizantes;

void TFGrafico::conectarEconomia() {
    for (QWidget* w : std::initializer_list<QWidget*>{CBFertilizantes, ECostoFert, EPrecio, ENDispRef, Button2})
        w->setEnabled(false);
}

void TFGrafico::GraficarCostoN() {}

std::optional<double> TFGrafico::nitrogenoPorTonelada() const {
    const QString nombre = CBFertilizantes->currentIndex() >= 0 ? CBFertilizantes->currentText() : QString();
    if (nombre.isEmpty() || nombre == kModificarFertilizantes || !qryFertilizantes.activa())
        return std::nullopt;
    for (int f = 0; f < qryFertilizantes.cantidad(); ++f) {
        if (qryFertilizantes.valor(f, QStringLiteral("Nombre")).toString() == nombre) {
            const double porcentaje = qryFertilizantes.valor(f, QStringLiteral("PorcentajeNitrogeno")).toDouble();
            if (!(porcentaje > 0))
                return std::nullopt;
            return porcentaje * 10;
        }
    }
    return std::nullopt;
}

void TFGrafico::CargarFertilizantes() {
    const QSignalBlocker bloqueo(CBFertilizantes);
    CBFertilizantes->clear();
    for (int f = 0; f < qryFertilizantes.cantidad(); ++f)
        CBFertilizantes->addItem(qryFertilizantes.valor(f, QStringLiteral("Nombre")).toString());
    CBFertilizantes->addItem(kModificarFertilizantes);
    // No fertilizer is chosen until the analysis names one.
    CBFertilizantes->setCurrentIndex(-1);
}

void TFGrafico::seleccionarFertilizanteDelAnalisis() {
    const QVariant id = tabAnalisis.valor(QStringLiteral("AnalisisFertilizanteID"));
    if (id.isNull() || !qryFertilizantes.activa())
        return;
    for (int f = 0; f < qryFertilizantes.cantidad(); ++f) {
        if (qryFertilizantes.valor(f, QStringLiteral("ID")).toLongLong() == id.toLongLong()) {
            const QSignalBlocker bloqueo(CBFertilizantes);
            CBFertilizantes->setCurrentIndex(
                CBFertilizantes->findText(qryFertilizantes.valor(f, QStringLiteral("Nombre")).toString()));
            return;
        }
    }
}
