// The analysis window: construction, the rebuild, the window's own events
// and closing. Each concern of the window (grid, axes, scenarios, economic
// inputs, bands, hint, export, reports, tools) lives in its own
// fgrafico_*.cpp file with the conectarX() that wires its controls.

#include "fgrafico.h"

#include "ayuda.h"
#include "basedatos.h"
#include "colocacion.h"
#include "combobusqueda.h"
#include "curvas.h"
#include "dialogos.h"
#include "estado.h"
#include "fenologia.h"
#include "fgrafico_interno.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "manejadores.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

#include <exception>
#include <vector>

TFGrafico* FGrafico = nullptr;

using fgrafico::kSinDatos;

namespace {

// The scenarios of an analysis with their region, hybrid, soil series and
// limitation codes. The joins are inner: a scenario whose region, hybrid or
// limitation codes have no row is not listed.
const QString kSqlGrilla = QStringLiteral(
    "SELECT ES.ESCENARIOID, ES.ESCENARIONOMBRE, ES.ESCENARIOP80, ES.ESCENARIOPROM, ES.ESCENARIOP20, "
    "ES.ESCENARIOFENOLOGIA, ES.ESCENARIOINCREMENTO, ES.ESCENARIOMARGEN, ES.ESCENARIOINDICEFENOLOGIA, "
    "ES.ESCENARIOINDICE, ES.ESCENARIONUCLEOID, ES.ESCENARIOCULTIVARID, ES.ESCENARIOSERIECODIGO, "
    "ES.ESCENARIOTOPOSECUENCIAID, ES.ESCENARIOPOSICIONENTOPO, ES.ESCENARIOMODENFERMEDAD, ES.ESCENARIOMODFOSFORO, "
    "ES.ESCENARIOMODAZUFRE, ES.ESCENARIOCONDICIONHIDRICA, ES.ESCENARIOCONDICIONSUELO, ES.ESCENARIOFECHASIEMBRA, "
    "NU.NUCLEONOMBRE, NU.NUCLEORANGOINFERIOR, NU.NUCLEORANGOSUPERIOR, CUL.CULTIVARNOMBRE, CUL.CULTIVARDESCRIPCION, "
    "ES.ESCENARIOPORCENTAJECARBONO, "
    "(SELECT DISTINCT(SERIENOMBRE) FROM SERIES WHERE SERIECODIGO = ES.ESCENARIOSERIECODIGO) AS NOMBRESERIE, "
    "IIF(ES.ESCENARIOCONDICIONHIDRICA = 1, 'Capacidad de campo', IIF(ES.ESCENARIOCONDICIONHIDRICA = 2, "
    "'Moderadamente Húmedo', IIF(ES.ESCENARIOCONDICIONHIDRICA = 3, 'Seco', 'Napa'))) AS CONDICIONHIDRICA, "
    "ESCENARIOP80VALORA, ESCENARIOP80VALORB, ESCENARIOP80VALORC, ESCENARIOPROMVALORA, ESCENARIOPROMVALORB, "
    "ESCENARIOPROMVALORC, ESCENARIOP20VALORA, ESCENARIOP20VALORB, ESCENARIOP20VALORC, ESCENARIOP80FUNCION, "
    "ESCENARIOPROMFUNCION, ESCENARIOP20FUNCION, DM.DESCRIPCION "
    "FROM ESCENARIOS ES, NUCLEOS NU, CULTIVARES CUL, ANALISIS ANA, DETALLEMODIFICADORES DM "
    "WHERE ES.ESCENARIONUCLEOID = NU.NUCLEOID AND ES.ESCENARIOCULTIVARID = CUL.CULTIVARID "
    "AND ES.ESCENARIOANALISISID = ANA.ANALISISID AND ES.ESCENARIOMODFOSFORO = DM.CODIGOFOSFORO "
    "AND ES.ESCENARIOMODAZUFRE = DM.CODIGOAZUFRE AND ANA.ANALISISID = ? ORDER BY ESCENARIOID");

} // namespace

// --------------------------------------------------------------- TFGrafico

TFGrafico::TFGrafico(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FGrafico"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Restored by the user, it keeps its title bar on a laptop screen.
    platform::colocarRestaurada(this, QSize(1280, 660));
    setWindowState(Qt::WindowMaximized);
    platform::instalarAyuda(this, 190);
    construirVentana();

    conectarVentana();
    conectarGrilla();
    conectarEjes();
    conectarEscenarios();
    conectarEconomia();
    conectarBandas();
    conectarPista();
    conectarExportar();
    conectarInformes();
    conectarHerramientas();
    FormCreate();
}

TFGrafico::~TFGrafico() {
    if (FGrafico == this)
        FGrafico = nullptr;
}

void TFGrafico::conectarVentana() {
    platform::conectar(dbComboAnalisis, &platform::ComboBusqueda::claveCambiada, this, [this](const QVariant& id) {
        if (tabAnalisis.activa())
            posicionarAnalisis(id);
    });
    platform::conectar(dbComboAnalisis, &platform::ComboBusqueda::claveElegida, this, [this](const QVariant& id) {
        // The state row keeps the choice; it is posted when the window closes.
        tabEstado().asignar(QStringLiteral("AnalisisId"), id);
        dbComboAnalisisClick();
    });
    platform::conectar(&tabEstado(), &store::TablaEstado::cambiado, this, [this] {
        if (!tabEstado().activa())
            return;
        EPrecio->setText(curvas::textoNumero(tabEstado().valor(QStringLiteral("PrecioTrigo"))));
        // The combo shows the state's analysis, as a control bound to it.
        const QVariant id = tabEstado().valor(QStringLiteral("AnalisisId"));
        if (dbComboAnalisis->keyValue().isValid() && id.toString() != dbComboAnalisis->keyValue().toString())
            dbComboAnalisis->setKeyValue(id);
    });
    platform::conectar(Button1, &QPushButton::clicked, this, &TFGrafico::Button1Click);
    qryGrilla.alQuedarSinGuardar([this] { avisarSinGuardar(); });
    tabAnalisis.alQuedarSinGuardar([this] { avisarSinGuardar(); });
}

void TFGrafico::avisarSinGuardar() {
    if (avisadoSinGuardar_)
        return;
    avisadoSinGuardar_ = true;
    QString causa = store::causaEscrituraRechazada();
    causa[0] = causa[0].toUpper();
    // Told after whatever brought it about (leaving a field, a click on a
    // check box of the grid, the closing) is over: it waits for no answer.
    platform::MensajesAlTerminar retener;
    platform::dialogos().mensaje(
        this, causa + QStringLiteral(": los cambios que haga en esta ventana valen mientras esté abierta."),
        platform::kAtencion, platform::Icono::Informacion);
}

void TFGrafico::FormCreate() {
    for (int k = 1; k <= 10; ++k)
        PaletaColores[k] = curvas::paleta()[k - 1];
    PrimeraVez = true;
    FFenologia = new TFFenologia(this);
}

// ---------------------------------------------------------------- rebuild

void TFGrafico::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A box opened in the middle of showing the window would take its
    // activation: it waits until the window is up.
    if (!evento->spontaneous())
        platform::protegidoSinInterrumpir([this] { FormShow(); });
}

void TFGrafico::FormShow() {
    setWindowTitle(QStringLiteral("Agrel - Nitrovant :: Zeagron 2"));
    AbrirConsulta(qryFertilizantes, QStringLiteral("select * from Fertilizantes ORDER BY Nombre"));
    LimpiarGraficos();

    if (!tabEstado().activa())
        tabEstado().abrir();
    EPrecio->setText(curvas::textoNumero(tabEstado().valor(QStringLiteral("PrecioTrigo"))));
    if (!tabAnalisis.activa()) {
        tabAnalisis.abrir(QStringLiteral("SELECT * FROM Analisis ORDER BY AnalisisID"));
        cargarListaAnalisis();
    }
    posicionarAnalisis(dbComboAnalisis->keyValue());

    CargarFertilizantes();
    seleccionarFertilizanteDelAnalisis();
    ECostoFert->setText(curvas::textoNumero(tabAnalisis.valor(QStringLiteral("AnalisisCostoFertTn"))));
    ENDispRef->setText(curvas::textoNumero(tabAnalisis.valor(QStringLiteral("AnalisisNDispRef"))));

    // A flag changed in the grid and not yet stored would be lost with the
    // query's old rows.
    if (qryGrilla.enEdicion())
        qryGrilla.publicar();
    // The scenario the user stands on stays current through the rebuild:
    // the buttons under the grid act on it, and a rebuild runs whenever an
    // input is left, just before such a click arrives.
    const QVariant actual =
        qryGrilla.activa() && !qryGrilla.eof() ? qryGrilla.valor(QStringLiteral("ESCENARIOID")) : QVariant();
    const int columnaActual = grilla->currentIndex().isValid() ? grilla->currentIndex().column() : 1;
    dtsGrilla->desconectar();
    qryGrilla.abrir(kSqlGrilla, {dbComboAnalisis->keyValue().toLongLong()});

    // Every scenario is read and computed first, nothing drawn yet ...
    // (the dates read anew: the time zone may have changed since the last
    // rebuild).
    msFenologia_.clear();
    std::vector<EscenarioLeido> leidos;
    std::exception_ptr sinGuardar;
    {
        // One transaction for the reads and the writes: each statement run
        // on its own takes and lets go of the database's lock.
        store::Transaccion transaccion;
        int k = 0;
        for (qryGrilla.primero(); !qryGrilla.eof(); qryGrilla.siguiente()) {
            k = curvas::siguienteContador(k);
            leidos.push_back(leerEscenario(k));
        }
        // ... then the indices, coefficients and equation texts are stored
        // in one go ...
        int indice = 0;
        int indiceFenologia = 0;
        std::size_t fila = 0;
        try {
            for (qryGrilla.primero(); !qryGrilla.eof(); qryGrilla.siguiente(), ++fila) {
                if (leidos[fila].conCurvas) {
                    escribirEscenario(leidos[fila], indice, indiceFenologia);
                    indice += curvas::kSeriesPorEscenario;
                    indiceFenologia += curvas::kSeriesFenologia;
                } else {
                    escribirEscenario(leidos[fila], -1, -1);
                }
            }
            transaccion.confirmar();
        } catch (const store::ErrorBaseDatos&) {
            // Another program holds the database: what was read is drawn
            // all the same, and the refusal is said once the window stands.
            qryGrilla.cancelar();
            sinGuardar = std::current_exception();
        }
    }
    // ... and the charts are filled.
    for (const EscenarioLeido& e : leidos)
        if (e.conCurvas)
            dibujarEscenario(e);

    dtsGrilla->reconectar();
    SetearTitulos();
    SetearEjes();
    // Back on the same scenario, by its id; on the first row when it is gone.
    if (actual.isNull() || !qryGrilla.localizar(QStringLiteral("ESCENARIOID"), actual))
        qryGrilla.primero();
    if (!qryGrilla.vacia())
        grilla->setCurrentIndex(dtsGrilla->index(qryGrilla.posicion(), columnaActual));
    GraficarCostoN();
    SetearEjesYSecundarios();

    const QColor fondo = curvas::colorDeEntero(tabAnalisis.valor(QStringLiteral("AnalisisColor")).toLongLong());
    Grafico->setColorFondo(fondo);
    Grafico2->setColorFondo(fondo);

    cargarSensibilidad();
    // Across the side panel; never wider than what a scroll bar leaves of it.
    Shape1->setMaximumWidth(sPanel5->width());
    refrescarBandas();

    // Messages come last, over a window already drawn.
    for (const EscenarioLeido& e : leidos)
        if (!e.conCurvas)
            platform::dialogos().mensaje(this, kSinDatos, platform::kAtencion, platform::Icono::Informacion);
    revisarNDispRefLeido();
    if (sinGuardar)
        std::rethrow_exception(sinGuardar);
}

// ------------------------------------------------- window and data events

void TFGrafico::FormActivate() {
    Grafico2->repintar();
}

void TFGrafico::changeEvent(QEvent* evento) {
    QDialog::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        platform::protegido([this] { FormActivate(); });
}

void TFGrafico::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    platform::protegido([this] { FormResize(); });
}

void TFGrafico::FormResize() {
    // Both charts get the same width: the yield chart half of what the side
    // panel leaves, the economic chart the rest.
    // A width the panel takes as far as it can (the layout gives it the
    // room first) rather than a fixed one: the window can then still be made
    // narrower, and the yield chart follows it down.
    Panel5->setMaximumWidth(qRound((width() - sPanel5->width()) / 2.0));
    Shape1->setMaximumWidth(sPanel5->width());
}

void TFGrafico::cargarListaAnalisis() {
    QList<QPair<QVariant, QString>> lista;
    for (int f = 0; f < tabAnalisis.cantidad(); ++f)
        lista.append({tabAnalisis.valor(f, QStringLiteral("AnalisisID")),
                      tabAnalisis.valor(f, QStringLiteral("AnalisisNombre")).toString()});
    dbComboAnalisis->fijarLista(lista);
}

void TFGrafico::posicionarAnalisis(const QVariant& id) {
    if (!tabAnalisis.eof() && tabAnalisis.valor(QStringLiteral("AnalisisID")).toLongLong() == id.toLongLong())
        return;
    tabAnalisisBeforeScroll();
    if (!tabAnalisis.localizar(QStringLiteral("AnalisisID"), id))
        tabAnalisis.irA(tabAnalisis.cantidad()); // no such analysis: no current row
    tabAnalisisAfterScroll();
}

void TFGrafico::tabAnalisisBeforeScroll() {
    if (qryGrilla.enEdicion())
        qryGrilla.publicar();
}

void TFGrafico::tabAnalisisAfterScroll() {
    seleccionarFertilizanteDelAnalisis();
    ECostoFert->setText(curvas::textoNumero(tabAnalisis.valor(QStringLiteral("AnalisisCostoFertTn"))));
    GraficarCostoN();
}

void TFGrafico::dbComboAnalisisClick() {
    FormShow();
}

void TFGrafico::Button1Click() {
    close();
}

void TFGrafico::reject() {
    // A click on "Salir" takes the focus first, and the field being typed in
    // is left with its check; Esc and the close box leave it here the same
    // way, so that every way of closing keeps what was typed, and a refused
    // value keeps the window open with its message.
    if (dejarCampoAlCerrar())
        QDialog::reject();
}

void TFGrafico::done(int resultado) {
    platform::protegido([this] { FormClose(); });
    QDialog::done(resultado);
}

void TFGrafico::FormClose() {
    // What the window leaves behind is put away whatever the posts meet:
    // the enlarged charts and the phenology window must not go on showing
    // this analysis.
    std::exception_ptr fallo;
    try {
        if (qryGrilla.enEdicion())
            qryGrilla.publicar();
        if (tabEstado().activa() && tabEstado().enEdicion())
            tabEstado().publicar();
    } catch (...) {
        fallo = std::current_exception();
    }
    qryGrilla.cerrar();
    qryAux.cerrar();
    tabAnalisis.cerrar();
    if (frmGraficoAmpliado) {
        lineasCostoN.remove(frmGraficoAmpliado->graficoRendimiento);
        frmGraficoAmpliado->graficoRendimiento->quitarSeries();
    }
    if (frmGraficoAnalisis) {
        lineasCostoN.remove(frmGraficoAnalisis->graficoAnalisis);
        frmGraficoAnalisis->graficoAnalisis->quitarSeries();
    }
    if (FFenologia)
        FFenologia->close();
    if (fallo && !precioRechazado_)
        std::rethrow_exception(fallo);
}

void MostrarGrafico(qint64 analisisId) {
    tabEstado().editar();
    tabEstado().asignar(QStringLiteral("AnalisisId"), analisisId);
    tabEstado().publicar();
    // The window shown before is closed by now; other windows reach the
    // analysis window only through FGrafico, which moves to the new one.
    delete FGrafico;
    FGrafico = new TFGrafico;
    FGrafico->dbComboAnalisis->setKeyValue(analisisId);
    FGrafico->exec();
}
