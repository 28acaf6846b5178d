// The curve model of the analysis window: a scenario row read and computed,
// its coefficients and indices written back, its series drawn on the four
// curve charts and the phenology chart; and the guard through which every
// use of a scenario's slots goes.

#include "fgrafico.h"

#include "basedatos.h"
#include "codigos.h"
#include "curvas.h"
#include "dialogos.h"
#include "estado.h"
#include "fenologia.h"
#include "fgrafico_interno.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "numeros.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>

using platform::EjeVertical;
using platform::Estilo;

namespace {

// The distinct curves of one configuration of region, hybrid, soil series,
// sowing date, soil and water condition, in level order. Names, dates and
// codes compare ignoring letter case, as imported regions files may write them. A level stored
// twice with different coefficients comes in the order its rows were stored,
// so that the same one (the first) is drawn at every rebuild.
const QString kSqlCurvas = QStringLiteral(
    "SELECT CURVACURVA, CURVAVALORA, CURVAVALORB, CURVAVALORC FROM CURVAS WHERE CURVANUCLEO = ? COLLATE "
    "NOCASE AND CURVACULTIVAR = ? COLLATE NOCASE AND CURVASERIE = ? COLLATE NOCASE "
    "AND CURVAFECHASIEMBRA = ? COLLATE NOCASE AND CURVACONDICIONSUELO = ? COLLATE NOCASE "
    "AND CURVACONDICIONHIDRICA = ? COLLATE NOCASE GROUP BY CURVACURVA, CURVAVALORA, CURVAVALORB, CURVAVALORC "
    "ORDER BY CURVACURVA, MIN(CURVAID)");

const QString kSqlModificadores = QStringLiteral(
    "SELECT F.NUCLEOFOSFOROMODIFICADOR AS MFOSFORO, A.NUCLEOAZUFREMODIFICADOR AS MAZUFRE "
    "FROM NUCLEOFOSFORO F, NUCLEOAZUFRE A, ESCENARIOS ES WHERE ES.ESCENARIOID = ? "
    "AND ES.ESCENARIOMODFOSFORO = F.NUCLEOFOSFOROCODIGO AND ES.ESCENARIOMODAZUFRE = A.NUCLEOAZUFRECODIGO "
    "AND F.NUCLEOFOSFORO = ? AND A.NUCLEOAZUFRE = ?");

const QString kSqlFenologia = QStringLiteral("SELECT * FROM FENOLOGIA WHERE FENOLOGIANUCLEOID = ? "
                                             "AND FENOLOGIACULTIVARID = ? AND FENOLOGIAFECHA = ? COLLATE NOCASE");

} // namespace

void TFGrafico::LimpiarGraficos() {
    lineasCostoN.clear();
    bandasNiveles.clear();
    ocultarPistas();
    for (platform::Grafico* g : {Grafico, Grafico2})
        g->quitarSeries();
    if (frmGraficoAmpliado)
        frmGraficoAmpliado->graficoRendimiento->quitarSeries();
    if (frmGraficoAnalisis)
        frmGraficoAnalisis->graficoAnalisis->quitarSeries();
    if (FFenologia)
        FFenologia->Grafico3->quitarSeries();
}

QList<platform::Grafico*> TFGrafico::graficosRendimiento() const {
    QList<platform::Grafico*> g{Grafico};
    if (frmGraficoAmpliado)
        g.append(frmGraficoAmpliado->graficoRendimiento);
    return g;
}

QList<platform::Grafico*> TFGrafico::graficosEconomicos() const {
    QList<platform::Grafico*> g{Grafico2};
    if (frmGraficoAnalisis)
        g.append(frmGraficoAnalisis->graficoAnalisis);
    return g;
}

QList<platform::Serie*> TFGrafico::seriesEscenario(platform::Grafico* g, int indice) const {
    if (!g || indice < 0 || indice + curvas::kSeriesPorEscenario > g->cantidadSeries())
        return {};
    QList<platform::Serie*> series;
    platform::Serie* costo = lineasCostoN.value(g);
    for (int j = 0; j < curvas::kSeriesPorEscenario; ++j) {
        platform::Serie* s = g->serie(indice + j);
        if (s == costo)
            return {};
        series.append(s);
    }
    return series;
}

QList<platform::Serie*> TFGrafico::seriesFenologia(int indice) const {
    if (!FFenologia || indice < 0 || indice + curvas::kSeriesFenologia > FFenologia->Grafico3->cantidadSeries())
        return {};
    return {FFenologia->Grafico3->serie(indice), FFenologia->Grafico3->serie(indice + 1)};
}

double TFGrafico::ValorFuncionDerivada(double modificador, double valorB, double valorC, double valorX) const {
    return ::ValorFuncionDerivada(modificador, valorB, valorC, valorX);
}

void TFGrafico::ObtenerModificadores(double& fosforo, double& azufre) {
    const QVariant nucleo = qryGrilla.valor(QStringLiteral("ESCENARIONUCLEOID"));
    AbrirConsulta(qryAux2, kSqlModificadores, {qryGrilla.valor(QStringLiteral("ESCENARIOID")), nucleo, nucleo});
    fosforo = qryAux2.vacia() ? 0 : qryAux2.numero(QStringLiteral("MFOSFORO"));
    azufre = qryAux2.vacia() ? 0 : qryAux2.numero(QStringLiteral("MAZUFRE"));
    qryAux2.cerrar();
}

double TFGrafico::CostoMargen() const {
    const std::optional<double> kgN = nitrogenoPorTonelada();
    return curvas::costoMargen(platform::leerNumero(ECostoFert->text()).value_or(0),
                               kgN ? std::optional<double>(*kgN / 10) : std::nullopt);
}

TFGrafico::EscenarioLeido TFGrafico::leerEscenario(int k) {
    EscenarioLeido e;
    AbrirConsulta(qryAux, kSqlCurvas,
                  {qryGrilla.valor(QStringLiteral("NUCLEONOMBRE")), qryGrilla.valor(QStringLiteral("CULTIVARNOMBRE")),
                   qryGrilla.valor(QStringLiteral("NOMBRESERIE")),
                   qryGrilla.valor(QStringLiteral("ESCENARIOFECHASIEMBRA")),
                   codigos::condicionSueloCurva(qryGrilla.entero(QStringLiteral("ESCENARIOCONDICIONSUELO"))),
                   codigos::condicionHidricaCurva(qryGrilla.entero(QStringLiteral("ESCENARIOCONDICIONHIDRICA")))});
    if (qryAux.vacia()) {
        qryAux.cerrar();
        return e;
    }
    e.conCurvas = true;
    QList<curvas::FilaCurva> filas;
    for (; !qryAux.eof(); qryAux.siguiente())
        filas.append({qryAux.texto(QStringLiteral("CURVACURVA")),
                      {qryAux.numero(QStringLiteral("CURVAVALORA")), qryAux.numero(QStringLiteral("CURVAVALORB")),
                       qryAux.numero(QStringLiteral("CURVAVALORC"))}});
    qryAux.cerrar();
    e.coeficientes = curvas::elegirCurvas(filas);

    double fosforo = 0, azufre = 0;
    ObtenerModificadores(fosforo, azufre);
    e.modificador = fosforo * azufre;

    AbrirConsulta(qryAux2, QStringLiteral("SELECT ESCENARIOCOLOR FROM ESCENARIOS WHERE ESCENARIOID = ?"),
                  {qryGrilla.valor(QStringLiteral("ESCENARIOID"))});
    const qint64 guardado = qryAux2.vacia() ? 0 : qryAux2.valor(QStringLiteral("ESCENARIOCOLOR")).toLongLong();
    qryAux2.cerrar();
    e.color = curvas::colorDeEntero(guardado == 0 ? PaletaColores[k] : guardado);

    e.nombre = qryGrilla.texto(QStringLiteral("ESCENARIONOMBRE"));
    e.incremento = qryGrilla.logico(QStringLiteral("ESCENARIOINCREMENTO"));
    e.margen = qryGrilla.logico(QStringLiteral("ESCENARIOMARGEN"));
    e.fenologia = qryGrilla.logico(QStringLiteral("ESCENARIOFENOLOGIA"));
    const int desde = qryGrilla.entero(QStringLiteral("NUCLEORANGOINFERIOR"));
    const int hasta = qryGrilla.entero(QStringLiteral("NUCLEORANGOSUPERIOR"));
    const double nRef = platform::leerNumero(ENDispRef->text()).value_or(0);
    const double costo = CostoMargen();
    const double precio = tabEstado().valor(QStringLiteral("PrecioTrigo")).toDouble();
    // Without a cost of a kilogram of nitrogen there is no margin to draw:
    // any figure put in its place would move the optimum the curves show.
    const bool sinCostoN = fertilizanteSinNitrogeno();
    for (int n = 0; n < 3; ++n) {
        e.mostrado[n] = qryGrilla.logico(QLatin1String(curvas::niveles()[n].bandera));
        if (e.coeficientes[n]) {
            e.puntos[n] = curvas::calcularPuntos(e.modificador, *e.coeficientes[n], desde, hasta, nRef, precio, costo);
            if (sinCostoN)
                e.puntos[n].margen.clear();
        }
    }

    AbrirConsulta(qryAux, kSqlFenologia,
                  {qryGrilla.valor(QStringLiteral("ESCENARIONUCLEOID")),
                   qryGrilla.valor(QStringLiteral("ESCENARIOCULTIVARID")),
                   qryGrilla.valor(QStringLiteral("ESCENARIOFECHASIEMBRA"))});
    for (; !qryAux.eof(); qryAux.siguiente()) {
        const double y = qryAux.numero(QStringLiteral("FenologiaFrecuencia")) * 100;
        e.r1.append({double(msDeFenologia(qryAux.texto(QStringLiteral("FenologiaR1")))), y});
        e.r6.append({double(msDeFenologia(qryAux.texto(QStringLiteral("FenologiaR6")))), y});
    }
    qryAux.cerrar();
    return e;
}

qint64 TFGrafico::msDeFenologia(const QString& texto) {
    auto donde = msFenologia_.constFind(texto);
    if (donde != msFenologia_.constEnd())
        return *donde;
    const qint64 ms = platform::Grafico::msDeFecha(QDateTime::fromString(texto, Qt::ISODate));
    msFenologia_.insert(texto, ms);
    return ms;
}

void TFGrafico::escribirEscenario(const EscenarioLeido& e, int indice, int indiceFenologia) {
    nivelesConCurva_[qryGrilla.valor(QStringLiteral("ESCENARIOID")).toLongLong()] = {
        e.coeficientes[0].has_value(), e.coeficientes[1].has_value(), e.coeficientes[2].has_value()};
    // A level without a curve row (gone with a regions import, or a
    // scenario moved to another configuration) loses the coefficients and
    // the equation of its former curve: nothing may go on showing or
    // exporting a curve the program no longer has.
    const QVariant vacio(QMetaType(QMetaType::Double));
    for (int n = 0; n < 3; ++n) {
        const curvas::DefinicionNivel& nivel = curvas::niveles()[n];
        const auto& coef = e.coeficientes[n];
        qryGrilla.asignar(QLatin1String(nivel.columnaA), coef ? QVariant(coef->a) : vacio);
        qryGrilla.asignar(QLatin1String(nivel.columnaB), coef ? QVariant(coef->b) : vacio);
        qryGrilla.asignar(QLatin1String(nivel.columnaC), coef ? QVariant(coef->c) : vacio);
        qryGrilla.asignar(QLatin1String(nivel.columnaFuncion),
                          e.mostrado[n] && coef ? curvas::textoEcuacion(e.modificador, *coef) : QString());
    }
    // Without curves the index names no series, so later changes of
    // visibility or colour leave this scenario alone.
    qryGrilla.asignar(QStringLiteral("EscenarioIndice"), indice);
    qryGrilla.asignar(QStringLiteral("ESCENARIOINDICEFENOLOGIA"), indiceFenologia);
    // Worked out anew at every rebuild: where they cannot be stored they
    // serve this window, unannounced.
    qryGrilla.publicar(ConsultaEditable::Aviso::Callar);
}

void TFGrafico::dibujarEscenario(const EscenarioLeido& e) {
    registrarBandas(e, Grafico2->cantidadSeries());
    // What is shown and which level carries the legend entry follow the
    // flags alone, as the grid clicks show them.
    visibilidad::Banderas banderas;
    banderas.nivel = e.mostrado;
    banderas.incremento = e.incremento;
    banderas.margen = e.margen;
    const std::array<visibilidad::EstadoSerie, 6> enRendimiento = visibilidad::estadoSeries(banderas, false);
    const std::array<visibilidad::EstadoSerie, 6> enEconomico = visibilidad::estadoSeries(banderas, true);
    for (int n = 0; n < 3; ++n) {
        const curvas::DefinicionNivel& nivel = curvas::niveles()[n];
        // A level without a curve row still takes its two slots, empty, so
        // that the scenario owns exactly six series on each chart.
        const curvas::PuntosNivel& puntos = e.puntos[n];

        auto agregarPar = [&](platform::Grafico* g, const QList<QPointF>& principal, const QList<QPointF>& secundaria,
                              const std::array<visibilidad::EstadoSerie, 6>& estado) {
            platform::Serie* s1 = g->agregarSerie(Estilo::Linea, EjeVertical::Izquierdo);
            platform::Serie* s2 = g->agregarSerie(Estilo::Linea, EjeVertical::Derecho);
            for (platform::Serie* s : {s1, s2}) {
                s->setColor(e.color);
                s->setPenWidth(nivel.anchoLinea);
                s->setTitle(e.nombre);
            }
            s1->setTag(nivel.tagPrincipal);
            s2->setTag(nivel.tagSecundario);
            // Flags before points: a hidden series keeps its points unlaid
            // until it is shown.
            s1->setShowInLegend(estado[2 * n].enLeyenda);
            s2->setShowInLegend(estado[2 * n + 1].enLeyenda);
            s1->setActive(estado[2 * n].activa);
            s2->setActive(estado[2 * n + 1].activa);
            s1->reemplazar(principal);
            s2->reemplazar(secundaria);
        };
        for (platform::Grafico* g : graficosRendimiento())
            agregarPar(g, puntos.rendimiento, puntos.incremento, enRendimiento);
        for (platform::Grafico* g : graficosEconomicos())
            agregarPar(g, puntos.ingresoMarginal, puntos.margen, enEconomico);
    }

    // Phenology: the flowering and maturity points of the scenario.
    platform::Grafico* fen = FFenologia->Grafico3;
    fen->setFormatoFechas(QStringLiteral("dd/MM"));
    platform::Serie* r1 = fen->agregarSerie(Estilo::Circulo);
    platform::Serie* r6 = fen->agregarSerie(Estilo::Rectangulo);
    r1->setColor(e.color);
    r6->setColor(e.color);
    r1->setShowInLegend(false);
    r6->setShowInLegend(false);
    // Shown as the grid's "Fenología" says, as the levels are.
    r1->setActive(e.fenologia);
    r6->setActive(e.fenologia);
    r1->reemplazar(e.r1);
    r6->reemplazar(e.r6);
}

void TFGrafico::GenerarCurvasEscenario(int k) {
    const EscenarioLeido e = leerEscenario(k);
    if (!e.conCurvas) {
        escribirEscenario(e, -1, -1);
        platform::dialogos().mensaje(this, fgrafico::kSinDatos, platform::kAtencion, platform::Icono::Informacion);
        return;
    }
    escribirEscenario(e, Grafico->cantidadSeries(), FFenologia->Grafico3->cantidadSeries());
    dibujarEscenario(e);
}
