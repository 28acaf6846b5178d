// Scenario management in the analysis window: adding, modifying and
// deleting scenarios through the scenario dialog (each ends with the
// window's rebuild), and the scenario and chart colours.

#include "fgrafico.h"

#include "basedatos.h"
#include "curvas.h"
#include "dialogos.h"
#include "escenario.h"
#include "escenarios.h"
#include "grafico.h"
#include "grupoopciones.h"
#include "manejadores.h"
#include "nombreescenario.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// Lets the user add, change and delete scenarios of the current analysis through the scenario
// dialog, and recolour a scenario's curves or the charts' background. Adding and changing both
// build a dialog with nuevoDialogo, fill it from a scenario row with prefijarCodigos, ask until
// the name is accepted, write the row and call FormShow to rebuild the window. Deleting and
// recolouring act on the current row of qryGrilla. dialogoColor holds the last colour chosen,
// which the colour dialogs offer next.
const QString kBlancoNo = QStringLiteral("El blanco no puede ser el color de un escenario: sus curvas no se verían.");

// Black as a scenario's own colour: 0 in EscenarioColor means "the palette's
// colour", so the blackest colour that is not 0 stands for it.
constexpr qint64 kNegroPropio = 0x000001;

// A scenario dialog listing the hybrids, none chosen.
std::unique_ptr<TFEscenario> nuevoDialogo(TFGrafico& v) {
    // The hybrid list is queried once and kept open, and the combo items are added in its row
    // order, so combo item f comes from row f.
    if (!v.qryCultivares.activa())
        AbrirConsulta(v.qryCultivares, QStringLiteral("select * from Cultivares ORDER BY CultivarNombre"));
    auto d = std::make_unique<TFEscenario>(&v);
    for (int f = 0; f < v.qryCultivares.cantidad(); ++f)
        d->CBCultivares->addItem(v.qryCultivares.valor(f, QStringLiteral("CultivarDescripcion")).toString());
    // Index -1 leaves no hybrid chosen until a scenario row prefills one.
    d->CBCultivares->setCurrentIndex(-1);
    return d;
}

// The codes of a scenario row into the dialog (the hybrid apart).
void prefijarCodigos(TFEscenario& d, const store::Consulta& fila) {
    d.NucleoID = fila.entero(QStringLiteral("EscenarioNucleoID"));
    d.SerieCodigo = fila.entero(QStringLiteral("EscenarioSerieCodigo"));
    d.ToposecuenciaID = fila.entero(QStringLiteral("EscenarioToposecuenciaID"));
    d.PosicionEnTopo = fila.entero(QStringLiteral("EscenarioPosicionEnTopo"));
    d.RgFosforo->setItemIndex(fila.entero(QStringLiteral("EscenarioModFosforo")));
    d.RgAzufre->setItemIndex(fila.entero(QStringLiteral("EscenarioModAzufre")));
    // The stored water condition is one-based and the combo is zero-based: a stored 1 selects the
    // first item.
    d.CBCondHidrica->setCurrentIndex(fila.entero(QStringLiteral("EscenarioCondicionHidrica")) - 1);
    d.condiSuelo = quint8(fila.entero(QStringLiteral("EscenarioCondicionSuelo")));
}

} // namespace

void TFGrafico::conectarEscenarios() {
    platform::conectar(Button3, &QPushButton::clicked, this, &TFGrafico::Button3Click);
    platform::conectar(Button4, &QPushButton::clicked, this, &TFGrafico::Button4Click);
    platform::conectar(Button5, &QPushButton::clicked, this, &TFGrafico::Button5Click);
    platform::conectar(Button6, &QPushButton::clicked, this, &TFGrafico::Button6Click);
    platform::conectar(Button8, &QPushButton::clicked, this, &TFGrafico::Button8Click);
}

void TFGrafico::Button3Click() {
    if (!tabAnalisis.activa() || tabAnalisis.eof())
        return;
    const qint64 analisis = tabAnalisis.id(QStringLiteral("AnalisisID"));
    std::unique_ptr<TFEscenario> d = nuevoDialogo(*this);
    if (qryGrilla.activa() && !qryGrilla.vacia()) {
        // The proposed name applies only when the analysis already has scenarios; the first
        // scenario is offered the name "Escenario 1".
        d->ENombreEscenario->setText(escenarios::propuestaNombreEscenario(analisis));
        // Prefilled from the newest scenario of the analysis, whichever row
        // is current; the sowing date is chosen again.
        AbrirConsulta(qryAux,
                      QStringLiteral("select Escenarios.*, Cultivares.CultivarDescripcion FROM Escenarios LEFT JOIN "
                                     "Cultivares ON Escenarios.EscenarioCultivarID = Cultivares.CultivarId where "
                                     "EscenarioAnalisisID = ? ORDER BY EscenarioID DESC"),
                      {analisis});
        if (!qryAux.vacia()) {
            prefijarCodigos(*d, qryAux);
            const QString hibrido = qryAux.texto(QStringLiteral("CultivarDescripcion"));
            // findText gives -1 for a description that is no longer listed, so the combo is left
            // empty rather than on a wrong hybrid.
            d->CBCultivares->setCurrentIndex(hibrido.isEmpty() ? -1 : d->CBCultivares->findText(hibrido));
        }
        qryAux.cerrar();
    } else {
        d->ENombreEscenario->setText(QStringLiteral("Escenario 1"));
    }
    const auto aceptable = [analisis](const QString& nombre) { return escenarios::nombreAceptable(analisis, nombre); };
    // A false result means the dialog was cancelled: nothing is inserted and the window is not
    // rebuilt.
    if (!escenarios::pedirHastaNombreValido(*d, aceptable, this))
        return;
    escenarios::insertarEscenario(analisis, escenarios::leerDialogo(*d, qryCultivares));
    d.reset();
    FormShow();
}

void TFGrafico::Button4Click() {
    if (!qryGrilla.activa() || qryGrilla.vacia() || qryGrilla.eof() || !tabAnalisis.activa() || tabAnalisis.eof())
        return;
    const qint64 analisis = tabAnalisis.id(QStringLiteral("AnalisisID"));
    // The scenario's own id goes to the name check, so the scenario may keep its current name
    // without it counting as a duplicate.
    const qint64 escenario = qryGrilla.id(QStringLiteral("ESCENARIOID"));
    std::unique_ptr<TFEscenario> d = nuevoDialogo(*this);
    prefijarCodigos(*d, qryGrilla);
    d->ENombreEscenario->setText(qryGrilla.texto(QStringLiteral("ESCENARIONOMBRE")));
    d->fecha = qryGrilla.texto(QStringLiteral("ESCENARIOFECHASIEMBRA"));
    // The hybrid is matched by CultivarID and then selected by its description, because the combo
    // holds descriptions. When no row matches, the combo stays at -1.
    for (int f = 0; f < qryCultivares.cantidad(); ++f) {
        if (qryCultivares.valor(f, QStringLiteral("CultivarID")) ==
            qryGrilla.valor(QStringLiteral("ESCENARIOCULTIVARID"))) {
            d->CBCultivares->setCurrentIndex(
                d->CBCultivares->findText(qryCultivares.valor(f, QStringLiteral("CultivarDescripcion")).toString()));
            break;
        }
    }
    const auto aceptable = [analisis, escenario](const QString& nombre) {
        return escenarios::nombreAceptable(analisis, nombre, escenario);
    };
    if (!escenarios::pedirHastaNombreValido(*d, aceptable, this))
        return;
    escenarios::modificarEscenario(escenario, escenarios::leerDialogo(*d, qryCultivares));
    d.reset();
    FormShow();
}

void TFGrafico::Button5Click() {
    if (!qryGrilla.activa() || qryGrilla.vacia() || qryGrilla.eof())
        return;
    if (!platform::preguntar(QStringLiteral("¿Realmente desea borrar el escenario seleccionado?"), this))
        return;
    // Another scenario's pending change is stored, not lost with the row.
    if (qryGrilla.enEdicion())
        qryGrilla.publicar();
    // The row is deleted by the current scenario's id, and FormShow then rebuilds the grid and the
    // charts without it.
    store::ejecutar(QStringLiteral("delete from Escenarios where EscenarioID = ?"),
                    {qryGrilla.valor(QStringLiteral("ESCENARIOID"))});
    FormShow();
}

void TFGrafico::Button6Click() {
    if (!qryGrilla.activa() || qryGrilla.vacia() || qryGrilla.eof())
        return;
    // The dialog opens on the colour the scenario's curves show now.
    const QList<platform::Serie*> propias = seriesEscenarioActual(Grafico);
    const std::optional<QColor> elegido =
        platform::dialogos().elegirColor(this, propias.isEmpty() ? dialogoColor : propias.first()->color());
    if (!elegido)
        return;
    dialogoColor = *elegido;
    // White is refused only after it is kept in dialogoColor, so the dialogs open on white the
    // next time.
    if (curvas::enteroDeColor(*elegido) == 0xFFFFFF) {
        platform::informacion(kBlancoNo, this);
        return;
    }
    qint64 valor = curvas::enteroDeColor(*elegido);
    // Pure black converts to 0, which would mean the palette's colour, so it is stored as
    // kNegroPropio instead.
    if (valor == 0)
        valor = kNegroPropio;
    // Stored first: a scenario without series keeps its colour for the next
    // rebuild all the same.
    store::ejecutar(QStringLiteral("UPDATE ESCENARIOS SET ESCENARIOCOLOR = ? WHERE ESCENARIOID = ?"),
                    {valor, qryGrilla.valor(QStringLiteral("ESCENARIOID"))});
    // The curves take the colour decoded from the stored integer, so they show what the next
    // rebuild will read.
    const QColor color = curvas::colorDeEntero(valor);
    // Only the current scenario's series change, in both the yield charts and the economic charts.
    for (platform::Grafico* g : graficosRendimiento())
        CambiarColorSeries(g, color);
    for (platform::Grafico* g : graficosEconomicos())
        CambiarColorSeries(g, color);
}

QList<platform::Serie*> TFGrafico::seriesEscenarioActual(platform::Grafico* grafico) const {
    // A null index becomes -1 before the series are looked up.
    const QVariant indice = qryGrilla.valor(QStringLiteral("EscenarioIndice"));
    return seriesEscenario(grafico, indice.isNull() ? -1 : indice.toInt());
}

void TFGrafico::CambiarColorSeries(platform::Grafico* grafico, const QColor& color) {
    for (platform::Serie* s : seriesEscenarioActual(grafico))
        s->setColor(color);
}

void TFGrafico::Button8Click() {
    if (!tabAnalisis.activa() || tabAnalisis.eof())
        return;
    const std::optional<QColor> elegido = platform::dialogos().elegirColor(this, dialogoColor);
    if (!elegido)
        return;
    dialogoColor = *elegido;
    tabAnalisis.asignar(QStringLiteral("AnalisisColor"), curvas::enteroDeColor(*elegido));
    // When the post throws, the assignment is cancelled so the row does not keep an unposted
    // colour, and the error is passed on. The background changes only after a post that succeeds.
    try {
        tabAnalisis.publicar();
    } catch (...) {
        tabAnalisis.cancelar();
        throw;
    }
    Grafico->setColorFondo(*elegido);
    Grafico2->setColorFondo(*elegido);
}
