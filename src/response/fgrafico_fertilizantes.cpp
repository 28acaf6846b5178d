// The fertilizer of the analysis window: the list it is chosen from, the
// nitrogen it holds, and the way to the fertilizer list's window.

#include "fgrafico.h"

#include "basedatos.h"
#include "consulta.h"
#include "curvas.h"
#include "dialogos.h"
#include "estado.h"
#include "fertilizantes.h"
#include "fgrafico_interno.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "manejadores.h"
#include "ndispreferencia.h"
#include "numeros.h"
#include "salidacampo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using fgrafico::kModificarFertilizantes;
using fgrafico::leerNoNegativo;

namespace {

const QString kSqlFertilizantes = QStringLiteral("select * from Fertilizantes ORDER BY Nombre COLLATE ESPANOL");

} // namespace

QVariant TFGrafico::fertilizanteElegido() const {
    // The last entry is the command, whatever fertilizer shares its name.
    const int i = CBFertilizantes->currentIndex();
    return i >= 0 && i < CBFertilizantes->count() - 1 ? CBFertilizantes->itemData(i) : QVariant();
}

std::optional<double> TFGrafico::nitrogenoPorTonelada() const {
    const QVariant id = fertilizanteElegido();
    if (id.isNull() || !qryFertilizantes.activa())
        return std::nullopt;
    for (int f = 0; f < qryFertilizantes.cantidad(); ++f) {
        if (qryFertilizantes.valor(f, QStringLiteral("ID")) == id) {
            const double porcentaje = qryFertilizantes.valor(f, QStringLiteral("PorcentajeNitrogeno")).toDouble();
            if (!(porcentaje > 0))
                return std::nullopt;
            return porcentaje * 10;
        }
    }
    return std::nullopt;
}

bool TFGrafico::fertilizanteSinNitrogeno() const {
    return !fertilizanteElegido().isNull() && !nitrogenoPorTonelada();
}

void TFGrafico::CargarFertilizantes() {
    const QSignalBlocker bloqueo(CBFertilizantes);
    AbrirConsulta(qryFertilizantes, kSqlFertilizantes);
    CBFertilizantes->clear();
    for (int f = 0; f < qryFertilizantes.cantidad(); ++f)
        CBFertilizantes->addItem(qryFertilizantes.valor(f, QStringLiteral("Nombre")).toString(),
                                 qryFertilizantes.valor(f, QStringLiteral("ID")));
    CBFertilizantes->addItem(kModificarFertilizantes);
    // No fertilizer is chosen until the analysis names one.
    CBFertilizantes->setCurrentIndex(-1);
}

void TFGrafico::seleccionarFertilizanteDelAnalisis() {
    const QVariant id = tabAnalisis.activa() && !tabAnalisis.eof()
                            ? tabAnalisis.valor(QStringLiteral("AnalisisFertilizanteID"))
                            : QVariant();
    const QSignalBlocker bloqueo(CBFertilizantes);
    const int i = id.isNull() ? -1 : CBFertilizantes->findData(id);
    CBFertilizantes->setCurrentIndex(i >= 0 && i < CBFertilizantes->count() - 1 ? i : -1);
}

void TFGrafico::CBFertilizantesClick() {
    const QVariant id = fertilizanteElegido();
    if (id.isNull())
        return;
    for (int f = 0; f < qryFertilizantes.cantidad(); ++f)
        if (qryFertilizantes.valor(f, QStringLiteral("ID")) == id) {
            ECostoFert->setText(curvas::textoNumero(qryFertilizantes.valor(f, QStringLiteral("Costo"))));
            return;
        }
}

void TFGrafico::CBFertilizantesChange() {
    // The fertilizer the list comes back on brings its listed cost, as one
    // chosen in the combo does, unless it is the one chosen before at the
    // cost listed before: the cost the user typed for it then stays.
    if (CBFertilizantes->currentIndex() == CBFertilizantes->count() - 1 && abrirListaFertilizantes())
        CBFertilizantesClick();
    GraficarCostoN();
    if (tabAnalisis.activa() && !tabAnalisis.eof()) {
        const QVariant id = fertilizanteElegido();
        // Only what changes is written: the list closed on the analysis's
        // own fertilizer (a new one refused, say) has nothing to store, and
        // nothing to be refused a second time.
        auto asignarSiCambia = [this](const QString& columna, const QVariant& valor) {
            const QVariant antes = tabAnalisis.valor(columna);
            if (antes.isNull() != valor.isNull() || (!valor.isNull() && antes != valor))
                tabAnalisis.asignar(columna, valor);
        };
        asignarSiCambia(QStringLiteral("AnalisisFertilizanteID"),
                        id.isNull() ? QVariant(QMetaType(QMetaType::LongLong)) : id);
        // The chosen fertilizer's cost is stored with it: the field, the
        // line, the margins, the report and the next rebuild all read the
        // one cost of the fertilizer shown, never the former one's.
        if (!id.isNull()) {
            const std::optional<double> costo = leerNoNegativo(ECostoFert->text());
            asignarSiCambia(QStringLiteral("AnalisisCostoFertTn"),
                            costo ? QVariant(*costo) : QVariant(QMetaType(QMetaType::Double)));
        }
        tabAnalisis.publicar();
    }
    refrescarMargenes();
    refrescarBandas();
}

QVariant TFGrafico::costoListado(const QVariant& id) const {
    if (!id.isNull() && qryFertilizantes.activa())
        for (int f = 0; f < qryFertilizantes.cantidad(); ++f)
            if (qryFertilizantes.valor(f, QStringLiteral("ID")) == id)
                return qryFertilizantes.valor(f, QStringLiteral("Costo"));
    return {};
}

bool TFGrafico::abrirListaFertilizantes() {
    // The list opens on the analysis's fertilizer, so that closing it
    // unchanged leaves the analysis as it was.
    const QVariant anterior = tabAnalisis.activa() && !tabAnalisis.eof()
                                  ? tabAnalisis.valor(QStringLiteral("AnalisisFertilizanteID"))
                                  : QVariant();
    const QVariant costoAnterior = costoListado(anterior);
    TfrmFertilizante lista(this);
    lista.posicionar(anterior);
    lista.exec();
    const QVariant id = lista.idActual().isNull() ? anterior : lista.idActual();
    CargarFertilizantes();
    const QSignalBlocker bloqueo(CBFertilizantes);
    const int i = id.isNull() ? -1 : CBFertilizantes->findData(id);
    CBFertilizantes->setCurrentIndex(i >= 0 && i < CBFertilizantes->count() - 1 ? i : -1);
    const QVariant elegido = fertilizanteElegido();
    return elegido.isNull() || elegido != anterior || costoListado(elegido) != costoAnterior;
}
