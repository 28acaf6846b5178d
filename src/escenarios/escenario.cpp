#include "escenario.h"

#include "ayuda.h"
#include "basedatos.h"
#include "calculadorh.h"
#include "dialogos.h"
#include "escenarionucleo.h"
#include "escenariopaisaje.h"
#include "grilla.h"
#include "grupoopciones.h"
#include "manejadores.h"
#include "regionesmapa.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace {

const QString kSinSerie = QStringLiteral("SELECT * FROM Series WHERE SerieCodigo = -1");

} // namespace

TFEscenario::TFEscenario(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FEscenario"));
    setWindowTitle(QStringLiteral("Escenario"));
    construir();
    platform::instalarAyuda(this, 180);

    platform::conectar(Button3, &QPushButton::clicked, this, &TFEscenario::AdvSmoothButton4Click);
    platform::conectar(BSeleccionarSerie, &QPushButton::clicked, this, &TFEscenario::BSeleccionarSerieClick);
    // "activated" is the user's pick only, not an item index set by code.
    platform::conectar(CBCultivares, &QComboBox::activated, this, &TFEscenario::CBCultivaresClick);
    platform::conectar(cbFecha, &QComboBox::activated, this, &TFEscenario::CBCultivaresClick);
    platform::conectar(CBCondHidrica, &QComboBox::activated, this, &TFEscenario::CBCondHidricaClick);
    platform::conectar(bCHidrica, &QPushButton::clicked, this, &TFEscenario::bCHidricaClick);
    platform::conectar(cbCondSuelo, &QComboBox::activated, this, &TFEscenario::cbCondSueloChange);
    platform::conectar(Button2, &QPushButton::clicked, this, &TFEscenario::Button2Click);
    platform::conectar(Button1, &QPushButton::clicked, this, [this] { done(2); });

    AbrirConsulta(qrySeries, kSinSerie);
    dbgSeries->recargar();
}

TFEscenario::~TFEscenario() = default;

// ---------------------------------------------------------------- showing

void TFEscenario::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        platform::protegido([this] { FormShow(); });
}

void TFEscenario::FormShow() {
    AbrirConsulta(tabNucleos, QStringLiteral("SELECT * FROM Nucleos"));

    if (NucleoID != 0) {
        const bool hay = tabNucleos.localizar(QStringLiteral("NucleoID"), NucleoID);
        if (hay && !tabNucleos.texto(QStringLiteral("NucleoImg350")).isEmpty()) {
            cargarMiniatura(tabNucleos.texto(QStringLiteral("NucleoImg350")));
            panNucleo->setTitle(tabNucleos.texto(QStringLiteral("NucleoNombre")));
            BSeleccionarSerie->setEnabled(true);
            vaciarSerie();
        } else {
            BSeleccionarSerie->setEnabled(false);
        }
    }

    if (ToposecuenciaID != 0) {
        AbrirConsulta(qryAux, QStringLiteral("SELECT * FROM Toposecuencias WHERE ToposecuenciaID = ?"),
                      {ToposecuenciaID});
        lblUnidad->setText(qryAux.texto(QStringLiteral("ToposecuenciaNombre")));
    }

    if (SerieCodigo != 0) {
        abrirSerie(SerieCodigo);
        llenarListaFechas();
        cbFecha->setCurrentIndex(cbFecha->findText(fecha, Qt::MatchExactly));
        CodigosCondicionSuelo = QStringList();
        llenarListaCarbono();
        int carbono = reglas::indiceCarbono(*CodigosCondicionSuelo, condiSuelo);
        if (carbonoConservado_ >= 0 && cbCondSuelo->itemText(carbonoConservado_) == textoCarbonoConservado_)
            carbono = carbonoConservado_;
        cbCondSuelo->setCurrentIndex(carbono);
    } else {
        vaciarSerie();
    }

    carbonoConservado_ = -1;
    textoCarbonoConservado_.clear();

    listo_ = reglas::listoAlMostrar(estadoEleccion()) ? 1 : 0;

    // A hybrid that a pick left out stays out while its date is still the
    // chosen one; the showing's own rule may leave it out as well.
    const QString fechaElegida = cbFecha->currentText();
    sinSegundo_ = reglas::quitarSegundoAlMostrar(NucleoID, fechaElegida) ||
                  (sinSegundo_ && reglas::quitarSegundoAlElegir(NucleoID, fechaElegida));
    sinPrimero_ = reglas::quitarPrimero(NucleoID);
    aplicarCultivares();
}

void TFEscenario::conservarEleccion() {
    fecha = cbFecha->currentText();
    carbonoConservado_ = cbCondSuelo->currentIndex();
    textoCarbonoConservado_ = cbCondSuelo->currentText();
}

// ------------------------------------------------------------- the pickers

int TFEscenario::mostrarSelector(QDialog& selector) {
    return selector.exec();
}

void TFEscenario::AdvSmoothButton4Click() {
    int elegido = 0;
    {
        TFEscenarioNucleo selector(this);
        mostrarSelector(selector);
        elegido = selector.NucleoID;
    }

    if (elegido != 0) {
        NucleoID = elegido;
        SerieCodigo = 0;
        ToposecuenciaID = 0;
        PosicionEnTopo = 0;
        if (!tabNucleos.activa())
            AbrirConsulta(tabNucleos, QStringLiteral("SELECT * FROM Nucleos"));
        if (tabNucleos.localizar(QStringLiteral("NucleoID"), NucleoID)) {
            cargarMiniatura(tabNucleos.texto(QStringLiteral("NucleoImg350")));
            panNucleo->setTitle(tabNucleos.texto(QStringLiteral("NucleoNombre")));
        }
        vaciarSerie();
        panSerie->setTitle(QStringLiteral("Serie"));
        lblUnidad->setText(QString());
        // The series is gone: the dialog cannot be accepted until one is
        // chosen again.
        reevaluarListo();
    }

    sinPrimero_ = reglas::quitarPrimero(NucleoID);
    aplicarCultivares();

    BSeleccionarSerie->setEnabled(NucleoID != 0);
    bCHidrica->setEnabled(NucleoID != 0);
}

void TFEscenario::BSeleccionarSerieClick() {
    TFEscenarioPaisaje selector(this);
    selector.NucleoID = NucleoID;
    selector.SerieCodigo = SerieCodigo;
    selector.ToposecuenciaID = ToposecuenciaID;
    selector.PosicionEnTopo = PosicionEnTopo;

    const QString data = RutaPrograma + QStringLiteral("data/");
    if (!tabNucleos.activa())
        AbrirConsulta(tabNucleos, QStringLiteral("SELECT * FROM Nucleos"));
    if (tabNucleos.localizar(QStringLiteral("NucleoID"), NucleoID)) {
        const QString img = tabNucleos.texto(QStringLiteral("NucleoImg350"));
        selector.mapa->CargarImagen(data + img + QStringLiteral(".png"));
        selector.mapa->CargarMapa(data + img + QStringLiteral(".map"));
        selector.panNucleo->setTitle(tabNucleos.texto(QStringLiteral("NucleoNombre")));
    }

    AbrirConsulta(qryAux, QStringLiteral("SELECT * FROM Toposecuencias WHERE ToposecuenciaID = ?"), {ToposecuenciaID});
    if (!qryAux.vacia()) {
        // Open the picker on the scenario's current choice.
        const QString img = qryAux.texto(QStringLiteral("ToposecuenciaImg"));
        try {
            selector.mapaPerfil->CargarImagen(data + img + QStringLiteral(".bmp"));
            selector.mapaPerfil->CargarMapa(data + img + QStringLiteral(".map"));
        } catch (const mapimg::ErrorArchivo&) {
            // A unit without its profile: the picker opens with an empty
            // profile, so that another unit can be chosen.
            selector.mapaPerfil->setImagen(QPixmap());
            selector.mapaPerfil->Map().clear();
        }
        selector.lblUnidadSeleccionada->setText(qryAux.texto(QStringLiteral("ToposecuenciaNombre")));
        AbrirConsulta(selector.qryUC, QStringLiteral("SELECT * FROM UnidadesCartograficas WHERE ToposecuenciaID = ?"),
                      {ToposecuenciaID});
        selector.RefrescarCBySeries(PosicionEnTopo);
        if (selector.qrySeriesXTopo.localizar(QStringLiteral("SerieCodigo"), SerieCodigo))
            selector.CBSerieSuelos->setCurrentIndex(
                selector.CBSerieSuelos->findText(selector.qrySeriesXTopo.texto(QStringLiteral("SerieNombre"))));
        selector.RefrescarSeries();
        selector.RefrescarGrillas();
    }

    if (mostrarSelector(selector) != 1)
        return;

    if (selector.SerieCodigo != 0) {
        abrirSerie(selector.SerieCodigo);
        lblUnidad->setText(selector.lblUnidadSeleccionada->text());
    } else if (selector.ToposecuenciaID != ToposecuenciaID) {
        // A unit without a series (its profile is missing): the previous
        // unit's series is no longer the choice.
        vaciarSerie();
        panSerie->setTitle(QStringLiteral("Serie"));
        lblUnidad->setText(selector.lblUnidadSeleccionada->text());
    }
    SerieCodigo = selector.SerieCodigo;
    ToposecuenciaID = selector.ToposecuenciaID;
    PosicionEnTopo = selector.PosicionEnTopo;

    // 'Napa': the curve table has no water-table curves for this pair.
    if (reglas::sinNapa(NucleoID, SerieCodigo)) {
        CBCondHidrica->setCurrentIndex(3);
        if (CBCondHidrica->currentIndex() == 3)
            CBCondHidrica->removeItem(3);
        CBCondHidrica->setCurrentIndex(-1);
    } else if (CBCondHidrica->count() < 4) {
        CBCondHidrica->addItem(reglas::kNapa);
    }

    CodigosCondicionSuelo = QStringList();
    llenarListaCarbono();
    llenarListaFechas();
    // The lists were refilled without a choice: the dialog is ready again
    // only once carbon and date are picked.
    reevaluarListo();
}

// ------------------------------------------------------------------ picks

void TFEscenario::CBCultivaresClick() {
    if (reglas::listoCompleto(estadoEleccion()))
        listo_ = 1;
    sinSegundo_ = reglas::quitarSegundoAlElegir(NucleoID, cbFecha->currentText());
    aplicarCultivares();
}

void TFEscenario::CBCondHidricaClick() {
    if (reglas::listoCompleto(estadoEleccion()))
        listo_ = 1;
}

void TFEscenario::bCHidricaClick() {
    TFCalculadorH calculador(this);
    calculador.idNucleo = NucleoID;
    calculador.idSerie = SerieCodigo;
    calculador.exec();
    // A profile whose total fits no condition says nothing about the water:
    // the user's choice stays.
    if (calculador.condicionHidrica < 0)
        return;
    CBCondHidrica->setCurrentIndex(calculador.condicionHidrica);
    // As a pick in the list: with everything else chosen, "Aceptar" takes
    // the dialog.
    CBCondHidricaClick();
}

void TFEscenario::cbCondSueloChange() {
    if (reglas::listoCompleto(estadoEleccion()))
        listo_ = 1;
}

// ---------------------------------------------------------------- closing

void TFEscenario::Button2Click() {
    // Ready is not enough: a scenario without a date, a carbon percentage or
    // a series has no curves to draw, so it is never handed back.
    if (listo_ == 1 && reglas::listoCompleto(estadoEleccion())) {
        done(1);
        return;
    }
    platform::dialogos().mensaje(this, QStringLiteral("Faltan completar datos."), platform::kAtencion,
                                 platform::Icono::Informacion);
}

void TFEscenario::reject() {
    done(2);
}

void TFEscenario::done(int resultado) {
    FormClose();
    QDialog::done(resultado);
}

void TFEscenario::FormClose() {
    if (CodigosCondicionSuelo && cbCondSuelo->currentIndex() >= 0) {
        if (const auto c = reglas::condicionSueloDeCodigo(CodigosCondicionSuelo->value(cbCondSuelo->currentIndex())))
            condicionSuelo = *c;
    }
    CodigosCondicionSuelo.reset();
}

// ---------------------------------------------------------------- helpers

QString TFEscenario::nombreNucleoActual() const {
    // Only the row of the scenario's own núcleo names the curves; a núcleo
    // missing from the table lists nothing.
    if (!tabNucleos.activa() || tabNucleos.eof() || tabNucleos.entero(QStringLiteral("NucleoID")) != NucleoID)
        return {};
    return tabNucleos.texto(QStringLiteral("NucleoNombre"));
}

void TFEscenario::cargarMiniatura(const QString& imagen) {
    const QString archivo = RutaPrograma + QStringLiteral("data/") + imagen + QStringLiteral(".png");
    // The thumbnail is decoration: without its file the box stays empty and
    // the núcleo works as any other.
    QPixmap p;
    if (p.load(archivo))
        imgNucleo->setPixmap(p);
    else
        imgNucleo->clear();
}

void TFEscenario::abrirSerie(int codigo) {
    AbrirConsulta(qrySeries, QStringLiteral("SELECT * FROM Series WHERE SerieCodigo = ? ORDER BY SerieOrden"),
                  {codigo});
    dbgSeries->recargar();
    panSerie->setTitle(QStringLiteral("Serie: ") + qrySeries.texto(QStringLiteral("SerieNombre")));
}

void TFEscenario::vaciarSerie() {
    AbrirConsulta(qrySeries, kSinSerie);
    dbgSeries->recargar();
}

void TFEscenario::llenarListaCarbono() {
    // The curve table names núcleo and series by text; LIKE matches them
    // without regard to letter case.
    AbrirConsulta(qryAux,
                  QStringLiteral("SELECT DISTINCT curvaporcentajecarbono AS carbono, curvacondicionsuelo FROM Curvas "
                                 "WHERE CurvaSerie LIKE ? AND CurvaNucleo LIKE ? ORDER BY 1 DESC, 2"),
                  {qrySeries.texto(QStringLiteral("SerieNombre")), nombreNucleoActual()});
    cbCondSuelo->clear();
    if (!CodigosCondicionSuelo)
        CodigosCondicionSuelo = QStringList();
    CodigosCondicionSuelo->clear();
    for (qryAux.primero(); !qryAux.eof(); qryAux.siguiente()) {
        cbCondSuelo->addItem(reglas::textoCarbono(qryAux.numero(QStringLiteral("carbono"))));
        CodigosCondicionSuelo->append(qryAux.texto(QStringLiteral("curvacondicionsuelo")));
    }
    cbCondSuelo->setCurrentIndex(-1);
}

void TFEscenario::llenarListaFechas() {
    AbrirConsulta(qryAux,
                  QStringLiteral("SELECT DISTINCT curvafechasiembra FROM Curvas "
                                 "WHERE CurvaSerie LIKE ? AND CurvaNucleo LIKE ? ORDER BY 1 DESC"),
                  {qrySeries.texto(QStringLiteral("SerieNombre")), nombreNucleoActual()});
    cbFecha->clear();
    for (qryAux.primero(); !qryAux.eof(); qryAux.siguiente())
        cbFecha->addItem(qryAux.texto(QStringLiteral("curvafechasiembra")));
    cbFecha->setCurrentIndex(-1);
}

reglas::EstadoEleccion TFEscenario::estadoEleccion() const {
    return {CBCultivares->currentText(), CBCondHidrica->currentText(), cbCondSuelo->currentText(),
            cbFecha->currentText(), SerieCodigo != 0 && qrySeries.activa() && !qrySeries.vacia()};
}

void TFEscenario::reevaluarListo() {
    listo_ = reglas::listoCompleto(estadoEleccion()) ? 1 : 0;
}

void TFEscenario::aplicarCultivares() {
    QStringList actuales;
    for (int i = 0; i < CBCultivares->count(); ++i)
        actuales.append(CBCultivares->itemText(i));
    // The caller filled (or refilled) the list since the rules last touched
    // it: that is the list the rules work on.
    if (actuales != cultivaresMostrados_)
        cultivaresBase_ = actuales;
    const QStringList visibles = reglas::cultivaresVisibles(cultivaresBase_, sinPrimero_, sinSegundo_);
    cultivaresMostrados_ = visibles;
    if (visibles == actuales)
        return;
    // A hybrid left out stops being the choice; the others keep it.
    const QString elegido = CBCultivares->currentIndex() >= 0 ? CBCultivares->currentText() : QString();
    CBCultivares->clear();
    CBCultivares->addItems(visibles);
    CBCultivares->setCurrentIndex(elegido.isEmpty() ? -1 : visibles.indexOf(elegido));
}
