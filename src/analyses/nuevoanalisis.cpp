/*
 * Edits one analysis: its name and observations at the top, and a grid of its scenarios below. The
 * grid is backed by qryEscenarios plus calculados_, a per-row cache of looked-up names that is
 * rebuilt each time the query is reopened or refreshed, so cache rows match query rows. Scenarios
 * are added, modified and deleted through TFEscenario dialogs built by nuevoDialogo and run by
 * mostrarHastaGuardar. A new analysis (AnalisisID 0) is stored by insertarAnalisisConEscenario
 * together with its first scenario, which also sets Edicion. Leaving the name or observations
 * queues a save on guardado_, and the buttons and closing run any queued save first.
 */
#include "nuevoanalisis.h"

#include "ayuda.h"
#include "basedatos.h"
#include "codigos.h"
#include "dialogos.h"
#include "escenario.h"
#include "escenarios.h"
#include "fgrafico.h"
#include "grilla.h"
#include "grupoopciones.h"
#include "manejadores.h"
#include "nombreescenario.h"
#include "tableros.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// Shows an information box with the shared attention caption.
void avisar(const QString& texto, QWidget* padre) {
    platform::dialogos().mensaje(padre, texto, platform::kAtencion, platform::Icono::Informacion);
}

} // namespace

// qryAnalisis starts out pointing at the editor's own query. The list replaces it with its own
// before exec.
TFNuevoAnalisis::TFNuevoAnalisis(QWidget* parent) : QDialog(parent), qryAnalisis(&qryAnalisisPropio_) {
    setObjectName(QStringLiteral("FNuevoAnalisis"));
    setWindowTitle(QStringLiteral("Análisis"));
    construir();
    platform::instalarAyuda(this, 40);

    // The scenario buttons start disabled. ENombreAnalisisChange enables them only while the name
    // is not empty, and it also fires when the name is set in code before or during the show.
    platform::conectar(ENombreAnalisis, &QLineEdit::textChanged, this, &TFNuevoAnalisis::ENombreAnalisisChange);
    // The fields left are saved once the event that left them is over.
    guardado_ = new platform::TrasElEvento(this, [this] { guardarDejados(); });
    // The filter sees the fields' FocusOut events, and those mark the field as left.
    ENombreAnalisis->installEventFilter(this);
    MObservaciones->installEventFilter(this);
    // A field left by a click on one of these buttons is saved before the
    // button does its work, as leaving the field always comes first: the
    // save waits only for the button to come up.
    for (auto* b : {BAgregar, BModificar, BBorrar, BGrafico, btnLixiviacion, btnEmisiones})
        connect(b, &QPushButton::clicked, this, [this] {
            // The queued save is cancelled and run here at once, so it does not wait for the event
            // to end.
            guardado_->cancelar();
            guardarDejados();
        });
    platform::conectar(BAgregar, &QPushButton::clicked, this, &TFNuevoAnalisis::AdvSmoothButton4Click);
    platform::conectar(BModificar, &QPushButton::clicked, this, &TFNuevoAnalisis::AdvSmoothButton5Click);
    platform::conectar(BBorrar, &QPushButton::clicked, this, &TFNuevoAnalisis::AdvSmoothButton6Click);
    platform::conectar(BGrafico, &QPushButton::clicked, this, &TFNuevoAnalisis::BGraficoClick);
    platform::conectar(btnLixiviacion, &QPushButton::clicked, this, &TFNuevoAnalisis::btnLixiviacionClick);
    platform::conectar(btnEmisiones, &QPushButton::clicked, this, &TFNuevoAnalisis::btnEmisionesClick);
    platform::conectar(BCancelar, &QPushButton::clicked, this, &TFNuevoAnalisis::BCancelarClick);
}

TFNuevoAnalisis::~TFNuevoAnalisis() = default;

void TFNuevoAnalisis::construir() {
    // Like the list's buttons, autoDefault is off so Enter never presses them. activo sets the
    // starting enabled state.
    auto boton = [this](const QString& texto, const QString& nombre, bool activo) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setEnabled(activo);
        b->setAutoDefault(false);
        return b;
    };

    ENombreAnalisis = new QLineEdit(this);
    ENombreAnalisis->setObjectName(QStringLiteral("ENombreAnalisis"));
    // Names longer than 150 characters cannot be typed.
    ENombreAnalisis->setMaxLength(150);
    MObservaciones = new QPlainTextEdit(this);
    MObservaciones->setObjectName(QStringLiteral("MObservaciones"));
    // Tab moves the focus on instead of inserting a tab. Tabbing out therefore fires the FocusOut
    // that saves the observations.
    MObservaciones->setTabChangesFocus(true);
    MObservaciones->setFixedHeight(70);

    auto* panelSuperior = new QVBoxLayout;
    panelSuperior->addWidget(new QLabel(QStringLiteral("Nombre"), this));
    panelSuperior->addWidget(ENombreAnalisis);
    panelSuperior->addWidget(new QLabel(QStringLiteral("Observaciones"), this));
    panelSuperior->addWidget(MObservaciones);

    dbgEscenarios = new GrillaConsulta(this);
    dbgEscenarios->setObjectName(QStringLiteral("dbgEscenarios"));
    // Builds a column getter that reads one member of the cached Calculados for a row. Rows past
    // the end of the cache, such as rows shown before the cache is rebuilt, show an empty string.
    auto calc = [this](QString Calculados::*campo) {
        return [this, campo](int fila) { return fila < calculados_.size() ? calculados_[fila].*campo : QString(); };
    };
    modelo_ = new ModeloConsulta(
        qryEscenarios,
        {
            {QStringLiteral("EscenarioNombre"), QStringLiteral("Nombre")},
            {QStringLiteral("NombreNucleo"), QStringLiteral("Núcleo"), calc(&Calculados::NombreNucleo)},
            {QStringLiteral("NombreUnidadPaisaje"), QStringLiteral("Unidad de paisaje"),
             calc(&Calculados::NombreUnidadPaisaje)},
            {QStringLiteral("NombreSerie"), QStringLiteral("Serie"), calc(&Calculados::NombreSerie)},
            {QStringLiteral("NombreCultivar"), QStringLiteral("Híbrido"), calc(&Calculados::NombreCultivar)},
            {QStringLiteral("EscenarioPorcentajeCarbono"), QStringLiteral("% Carbono"),
             [this](int fila) {
                 // The carbon percentage is formatted by formato::dosDecimalesSinCero instead of
                 // being shown as stored, and it is right-aligned.
                 return formato::dosDecimalesSinCero(
                     qryEscenarios.valor(fila, QStringLiteral("EscenarioPorcentajeCarbono")));
             },
             Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("NombreCondicionHidrica"), QStringLiteral("Condicion hídrica"),
             calc(&Calculados::NombreCondicionHidrica)},
            {QStringLiteral("NombreModEnfermedad"), QStringLiteral("Mod. Enfermedad"),
             calc(&Calculados::NombreModEnfermedad), Qt::AlignLeft | Qt::AlignVCenter, false},
            {QStringLiteral("NombreModFosforo"), QStringLiteral("Mod. Fósforo"), calc(&Calculados::NombreModFosforo),
             Qt::AlignLeft | Qt::AlignVCenter, false},
            {QStringLiteral("NombreModAzufre"), QStringLiteral("Mod. Azufre"), calc(&Calculados::NombreModAzufre),
             Qt::AlignLeft | Qt::AlignVCenter, false},
            {QStringLiteral("DetalleModificadores"), QStringLiteral("Modificadores"),
             calc(&Calculados::DetalleModificadores)},
            {QStringLiteral("EscenarioCondicionSuelo"), QString(), {}, Qt::AlignLeft | Qt::AlignVCenter, false},
            {QStringLiteral("EscenarioFechaSiembra"), QStringLiteral("Fecha Siembra")},
        },
        this);
    // The row background comes from colorFila, which gives the current row its colour.
    modelo_->asignarFondo([this](int fila) { return dbgEscenariosGetCellParams(fila); });
    dbgEscenarios->asignarModelo(modelo_);
    dbgEscenarios->horizontalHeader()->setStretchLastSection(true);

    BAgregar = boton(QStringLiteral("Agregar Escenario"), QStringLiteral("BAgregar"), false);
    BModificar = boton(QStringLiteral("Modificar Escenario"), QStringLiteral("BModificar"), false);
    BBorrar = boton(QStringLiteral("Borrar Escenario"), QStringLiteral("BBorrar"), false);
    BGrafico = boton(QStringLiteral("Grafico"), QStringLiteral("BGrafico"), false);
    btnLixiviacion = boton(QStringLiteral("Lixiviación"), QStringLiteral("btnLixiviacion"), true);
    btnEmisiones = boton(QStringLiteral("Emisiones"), QStringLiteral("btnEmisiones"), true);
    BCancelar = boton(QStringLiteral("Salir"), QStringLiteral("BCancelar"), true);

    auto* panelInferior = new QHBoxLayout;
    for (auto* b : {BAgregar, BModificar, BBorrar, BGrafico, btnLixiviacion, btnEmisiones})
        panelInferior->addWidget(b);
    panelInferior->addStretch(1);
    panelInferior->addWidget(BCancelar);

    auto* capa = new QVBoxLayout(this);
    capa->addLayout(panelSuperior);
    capa->addWidget(dbgEscenarios, 1);
    capa->addLayout(panelInferior);
    setFixedSize(980, 520);
}

// ---------------------------------------------------------------- showing

void TFNuevoAnalisis::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        platform::protegido([this] { FormShow(); });
}

void TFNuevoAnalisis::FormShow() {
    // The name field gets the focus first, so leaving it later produces the FocusOut that saves
    // it.
    ENombreAnalisis->setFocus();
    abrirEscenarios();
    // A new analysis gets a proposed name. Setting the text fires textChanged, which enables the
    // scenario buttons.
    if (!Edicion)
        ENombreAnalisis->setText(escenarios::propuestaNombreAnalisis());
}

void TFNuevoAnalisis::abrirEscenarios() {
    // Each reopen rebuilds calculados_ row by row, and each row runs several lookups. The cache
    // must be rebuilt before the grid reloads, because the getters index it by row.
    AbrirConsulta(qryEscenarios, QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioAnalisisID = ?"),
                  {AnalisisID});
    calculados_.clear();
    for (int f = 0; f < qryEscenarios.cantidad(); ++f)
        calculados_.append(qryEscenariosCalcFields(f));
    dbgEscenarios->recargar();
    // Column widths follow the freshly loaded contents.
    dbgEscenarios->resizeColumnsToContents();
}

// Looks up display names for one scenario row. Each lookup reopens qryAux, so no caller can rely
// on what qryAux held before this call.
TFNuevoAnalisis::Calculados TFNuevoAnalisis::qryEscenariosCalcFields(int fila) {
    Calculados c;
    auto valor = [&](const char* campo) { return qryEscenarios.valor(fila, QLatin1String(campo)); };
    auto buscar = [&](const QString& sql, const QVariant& id, const char* campo, int tamano) -> QString {
        // A null or empty id gives an empty name without running a query.
        if (id.isNull() || id.toString().isEmpty())
            return {};
        AbrirConsulta(qryAux, sql, {id});
        // A missing row gives an empty string. Otherwise the text is cut to tamano characters; for
        // example, a 40-character cultivar description shows its first 30.
        return qryAux.vacia() ? QString() : qryAux.texto(QLatin1String(campo)).left(tamano);
    };
    c.NombreNucleo = buscar(QStringLiteral("SELECT * FROM Nucleos WHERE NucleoID = ?"), valor("EscenarioNucleoID"),
                            "NucleoNombre", 100);
    c.NombreUnidadPaisaje = buscar(QStringLiteral("SELECT * FROM Toposecuencias WHERE ToposecuenciaID = ?"),
                                   valor("EscenarioToposecuenciaID"), "ToposecuenciaNombre", 100);
    // Several series can share a code. ORDER BY SerieID makes the one with the lowest id the one
    // shown.
    c.NombreSerie = buscar(QStringLiteral("SELECT * FROM Series WHERE SerieCodigo = ? ORDER BY SerieID"),
                           valor("EscenarioSerieCodigo"), "SerieNombre", 100);
    c.NombreCultivar = buscar(QStringLiteral("SELECT * FROM Cultivares WHERE CultivarID = ?"),
                              valor("EscenarioCultivarID"), "CultivarDescripcion", 30);
    // Coded fields are named through codigos without a query. A null value reads as 0 through
    // toInt().
    c.NombreCondicionHidrica = codigos::condicionHidrica(valor("EscenarioCondicionHidrica").toInt()).left(30);
    c.NombreModEnfermedad = codigos::enfermedad(valor("EscenarioModEnfermedad").toInt()).left(20);
    c.NombreModFosforo = codigos::fosforo(valor("EscenarioModFosforo").toInt()).left(20);
    c.NombreModAzufre = codigos::azufre(valor("EscenarioModAzufre").toInt()).left(20);
    // The modifier detail is chosen by the phosphorus and sulphur codes together. If no row
    // matches, it stays empty.
    AbrirConsulta(qryAux,
                  QStringLiteral("SELECT * FROM DetalleModificadores WHERE CodigoFosforo = ? AND CodigoAzufre = ?"),
                  {valor("EscenarioModFosforo"), valor("EscenarioModAzufre")});
    if (!qryAux.vacia())
        c.DetalleModificadores = qryAux.texto(QStringLiteral("Descripcion")).left(255);
    return c;
}

// -------------------------------------------------------------- scenarios

TFEscenario* TFNuevoAnalisis::nuevoDialogo() {
    // The caller owns the dialog and deletes it. qryCultivares stays open after this returns, for
    // seleccionarCultivar and leerDialogo.
    auto* d = new TFEscenario(this);
    AbrirConsulta(qryCultivares, QStringLiteral("SELECT * FROM Cultivares ORDER BY CultivarNombre"));
    for (qryCultivares.primero(); !qryCultivares.eof(); qryCultivares.siguiente())
        d->CBCultivares->addItem(qryCultivares.texto(QStringLiteral("CultivarDescripcion")));
    // No cultivar is selected until seleccionarCultivar finds one.
    d->CBCultivares->setCurrentIndex(-1);
    return d;
}

void TFNuevoAnalisis::seleccionarCultivar(TFEscenario& d, const QVariant& cultivarId) {
    // A null id, or one not found in qryCultivares, leaves the combo with nothing selected. The
    // combo is matched by description text, and findText returns the first match, so of two
    // cultivars with the same description the first listed is chosen.
    if (cultivarId.isNull() || !qryCultivares.localizar(QStringLiteral("CultivarID"), cultivarId))
        return;
    d.CBCultivares->setCurrentIndex(
        d.CBCultivares->findText(qryCultivares.texto(QStringLiteral("CultivarDescripcion"))));
}

void TFNuevoAnalisis::AdvSmoothButton4Click() {
    std::unique_ptr<TFEscenario> d(nuevoDialogo());
    // When scenarios exist, the new one is prefilled from the newest (highest EscenarioID) and
    // given a proposed name. Otherwise it is named "Escenario 1".
    if (!qryEscenarios.vacia()) {
        d->ENombreEscenario->setText(escenarios::propuestaNombreEscenario(AnalisisID));
        // Prefill from the newest scenario of the analysis; the sowing date
        // is chosen again.
        AbrirConsulta(
            qryAux, QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioAnalisisID = ? ORDER BY EscenarioID DESC"),
            {AnalisisID});
        // qryAux cannot be empty here: it runs the same filter as qryEscenarios, which was just
        // found non-empty.
        d->NucleoID = qryAux.entero(QStringLiteral("EscenarioNucleoID"));
        d->SerieCodigo = qryAux.entero(QStringLiteral("EscenarioSerieCodigo"));
        d->ToposecuenciaID = qryAux.entero(QStringLiteral("EscenarioToposecuenciaID"));
        d->PosicionEnTopo = qryAux.entero(QStringLiteral("EscenarioPosicionEnTopo"));
        const QVariant cultivar = qryAux.valor(QStringLiteral("EscenarioCultivarID"));
        const int hidrica = qryAux.entero(QStringLiteral("EscenarioCondicionHidrica"));
        const int suelo = qryAux.entero(QStringLiteral("EscenarioCondicionSuelo"));
        const int fosforo = qryAux.entero(QStringLiteral("EscenarioModFosforo"));
        const int azufre = qryAux.entero(QStringLiteral("EscenarioModAzufre"));
        seleccionarCultivar(*d, cultivar);
        // Stored hydric codes start at 1 and combo indices start at 0, so code 2 selects item 1.
        d->CBCondHidrica->setCurrentIndex(hidrica - 1);
        d->condiSuelo = quint8(suelo);
        // Phosphorus and sulphur codes are used directly as option indices.
        d->RgFosforo->setItemIndex(fosforo);
        d->RgAzufre->setItemIndex(azufre);
    } else {
        d->ENombreEscenario->setText(QStringLiteral("Escenario 1"));
    }
    // Id 0 tells mostrarHastaGuardar this is a new scenario.
    mostrarHastaGuardar(*d, 0);
}

void TFNuevoAnalisis::AdvSmoothButton5Click() {
    // Nothing is modified when there are no scenarios or the cursor is past the last row.
    if (qryEscenarios.vacia() || qryEscenarios.eof())
        return;
    std::unique_ptr<TFEscenario> d(nuevoDialogo());
    d->NucleoID = qryEscenarios.entero(QStringLiteral("EscenarioNucleoID"));
    d->SerieCodigo = qryEscenarios.entero(QStringLiteral("EscenarioSerieCodigo"));
    d->ToposecuenciaID = qryEscenarios.entero(QStringLiteral("EscenarioToposecuenciaID"));
    d->PosicionEnTopo = qryEscenarios.entero(QStringLiteral("EscenarioPosicionEnTopo"));
    // Unlike an add, a modify carries the stored sowing date into the dialog.
    d->fecha = qryEscenarios.texto(QStringLiteral("EscenarioFechaSiembra"));
    d->ENombreEscenario->setText(qryEscenarios.texto(QStringLiteral("EscenarioNombre")));
    seleccionarCultivar(*d, qryEscenarios.valor(QStringLiteral("EscenarioCultivarID")));
    d->RgFosforo->setItemIndex(qryEscenarios.entero(QStringLiteral("EscenarioModFosforo")));
    d->RgAzufre->setItemIndex(qryEscenarios.entero(QStringLiteral("EscenarioModAzufre")));
    d->CBCondHidrica->setCurrentIndex(qryEscenarios.entero(QStringLiteral("EscenarioCondicionHidrica")) - 1);
    d->condiSuelo = quint8(qryEscenarios.entero(QStringLiteral("EscenarioCondicionSuelo")));
    // The row's id makes mostrarHastaGuardar update that scenario instead of inserting one.
    mostrarHastaGuardar(*d, qryEscenarios.id(QStringLiteral("EscenarioID")));
}

void TFNuevoAnalisis::mostrarHastaGuardar(TFEscenario& d, qint64 escenarioId) {
    const auto aceptable = [&](const QString& nombre) {
        // A new analysis has no scenarios yet: only an empty name is refused.
        if (escenarioId == 0 && !escenarios::analisisGuardado(AnalisisID))
            return !nombre.isEmpty();
        return escenarios::nombreAceptable(AnalisisID, nombre, escenarioId);
    };
    // A false return means the dialog was cancelled, and nothing is written.
    if (!escenarios::pedirHastaNombreValido(d, aceptable, this))
        return;
    // leerDialogo is given qryCultivares, which is still open from nuevoDialogo.
    const escenarios::DatosEscenario datos = escenarios::leerDialogo(d, qryCultivares);
    if (escenarioId != 0) {
        escenarios::modificarEscenario(escenarioId, datos);
        // The row set is unchanged, so the query is refreshed in place instead of reopened.
        // calculados_ is still rebuilt because the edited row's lookups may have changed.
        qryEscenarios.refrescar();
        calculados_.clear();
        for (int f = 0; f < qryEscenarios.cantidad(); ++f)
            calculados_.append(qryEscenariosCalcFields(f));
        dbgEscenarios->recargar();
    } else {
        // The analysis and its first scenario are inserted together, and the returned id becomes
        // AnalisisID, so later adds go through insertarEscenario.
        if (AnalisisID == 0) {
            AnalisisID =
                escenarios::insertarAnalisisConEscenario(ENombreAnalisis->text(), MObservaciones->toPlainText(), datos);
            // Stored now: from here on its name and observations are saved as
            // the user leaves them, as for a stored analysis.
            Edicion = true;
        } else
            escenarios::insertarEscenario(AnalisisID, datos);
        // The query is reopened because a row was added.
        abrirEscenarios();
    }
}

void TFNuevoAnalisis::AdvSmoothButton6Click() {
    // Nothing is deleted when there are no scenarios or the cursor is past the last row.
    if (qryEscenarios.vacia() || qryEscenarios.eof())
        return;
    if (!platform::preguntar(QStringLiteral("¿Realmente desea borrar el escenario seleccionado?"), this))
        return;
    // The scenario is deleted directly by its id. The analysis row is not touched, even when this
    // was its last scenario.
    store::ejecutar(QStringLiteral("DELETE FROM Escenarios WHERE EscenarioID = ?"),
                    {qryEscenarios.valor(QStringLiteral("EscenarioID"))});
    // For example, deleting the last of 3 rows (position 2) leaves 2 rows, and qMin(2, 1) moves
    // the cursor to the new last row.
    const int donde = qryEscenarios.posicion();
    abrirEscenarios();
    qryEscenarios.irA(qMin(donde, qryEscenarios.cantidad() - 1));
    dbgEscenarios->recargar();
}

// ---------------------------------------------------------- other buttons

void TFNuevoAnalisis::BGraficoClick() {
    // This checks only that the grid has rows. The chart is opened for the whole analysis, not for
    // the selected scenario.
    if (qryEscenarios.vacia()) {
        avisar(QStringLiteral("Debe tener un escenario seleccionado para ver su gráfico."), this);
        return;
    }
    MostrarGrafico(AnalisisID);
    // The analysis window adds, changes and deletes scenarios too.
    abrirEscenarios();
}

void TFNuevoAnalisis::btnLixiviacionClick() {
    // Opens the dashboard whose address is configured under the kLixiviacion key.
    tableros::abrir(tableros::kLixiviacion, QStringLiteral("Lixiviación"), this);
}

void TFNuevoAnalisis::btnEmisionesClick() {
    // Opens the dashboard configured under the kEmisiones key.
    tableros::abrir(tableros::kEmisiones, QStringLiteral("Emisiones"), this);
}

QColor TFNuevoAnalisis::dbgEscenariosGetCellParams(int fila) const {
    return colorFila(qryEscenarios, fila);
}

void TFNuevoAnalisis::BCancelarClick() {
    // A field left on the way here (a click on "Salir" takes the focus
    // first) is saved before the window stops editing; a refusal is said
    // once the window has closed.
    {
        platform::MensajesAlTerminar retener;
        guardado_->cancelar();
        guardarDejados();
    }
    // Edicion is cleared after the flush, so a FocusOut during closing finds Edicion false and
    // saves nothing.
    Edicion = false;
    // Result 2, as in the list: neither Accepted nor Rejected.
    done(2);
}

void TFNuevoAnalisis::reject() {
    // Esc and the close box close with the focus still in the name or the
    // observations, where a click on "Salir" takes it first and the field's
    // exit saves what was typed: the field is left here the same way.
    QWidget* foco = focusWidget();
    if (foco == ENombreAnalisis)
        dejados_ |= kNombre;
    else if (foco == MObservaciones)
        dejados_ |= kObservaciones;
    // From here, closing takes the same path as a click on "Salir".
    BCancelarClick();
}
