// The printed reports and the chart copies of the analysis window.

#include "fgrafico.h"

#include "causas.h"
#include "combobusqueda.h"
#include "consulta.h"
#include "estado.h"
#include "grafico.h"
#include "informes.h"
#include "manejadores.h"
#include "numeros.h"
#include "salidas.h"
#include "vistaprevia.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>

namespace {

// The scenarios of the analysis that show at least one level, with what the
// report prints of them. Joined like the grid: a scenario without its region,
// hybrid or limitation codes is not listed.
const QString kSqlInforme = QStringLiteral(
    "SELECT ES.ESCENARIOID, ES.ESCENARIONOMBRE, ES.ESCENARIOP80, ES.ESCENARIOPROM, ES.ESCENARIOP20, "
    "ES.ESCENARIONUCLEOID, ES.ESCENARIOCULTIVARID, ES.ESCENARIOSERIECODIGO, ES.ESCENARIOCONDICIONHIDRICA, "
    "NU.NUCLEONOMBRE, CUL.CULTIVARNOMBRE, CUL.CULTIVARDESCRIPCION, "
    "(SELECT DISTINCT(SERIENOMBRE) FROM SERIES WHERE SERIECODIGO = ES.ESCENARIOSERIECODIGO) AS NOMBRESERIE, "
    "IIF(ES.ESCENARIOCONDICIONHIDRICA = 1, 'Capacidad de campo', IIF(ES.ESCENARIOCONDICIONHIDRICA = 2, "
    "'Moderadamente Húmedo', IIF(ES.ESCENARIOCONDICIONHIDRICA = 3, 'Seco', 'Napa'))) AS CONDICIONHIDRICA, "
    "ESCENARIOP80VALORA, ESCENARIOP80VALORB, ESCENARIOP80VALORC, ESCENARIOPROMVALORA, ESCENARIOPROMVALORB, "
    "ESCENARIOPROMVALORC, ESCENARIOP20VALORA, ESCENARIOP20VALORB, ESCENARIOP20VALORC, ESCENARIOP80FUNCION, "
    "ESCENARIOPROMFUNCION, ESCENARIOP20FUNCION, DM.DESCRIPCION "
    "FROM ESCENARIOS ES, NUCLEOS NU, CULTIVARES CUL, ANALISIS ANA, DETALLEMODIFICADORES DM "
    "WHERE ES.ESCENARIONUCLEOID = NU.NUCLEOID AND ES.ESCENARIOCULTIVARID = CUL.CULTIVARID "
    "AND ES.ESCENARIOANALISISID = ANA.ANALISISID AND ES.ESCENARIOMODFOSFORO = DM.CODIGOFOSFORO "
    "AND ES.ESCENARIOMODAZUFRE = DM.CODIGOAZUFRE "
    "AND (ES.ESCENARIOP80 = TRUE OR ES.ESCENARIOP20 = TRUE OR ES.ESCENARIOPROM = TRUE) "
    "AND ANA.ANALISISID = ? ORDER BY ESCENARIOID");

// The program's rules for the PDF files of its reports: never over its
// database, failures told by the rule of every message.
platform::ReglasPdf reglasPdf() {
    return {&store::rechazoSalida,
            [](const platform::FallaEscritura& f) { return store::explicarEscritura(f.codigo, f.detalle); }};
}

// A chart of the window as the reports draw it.
informes::Dibujo dibujoDe(platform::Grafico* g) {
    return [g](QPainter& pintor, const QRectF& destino, const QSize& tamano) { g->dibujar(pintor, destino, tamano); };
}

} // namespace

void TFGrafico::conectarInformes() {
    const QList<QAction*> items = menuCopia->actions();
    Rendimiento1 = items.value(0);
    Econmico1 = items.value(1);
    Rendimiento1->setObjectName(QStringLiteral("Rendimiento1"));
    Econmico1->setObjectName(QStringLiteral("Econmico1"));
    // The menu opens at the pointer, not under the button; a right click on
    // the button opens it too.
    btnCopiarGrafico->setMenu(nullptr);
    btnCopiarGrafico->setContextMenuPolicy(Qt::CustomContextMenu);
    platform::conectar(btnImprimirGrafico, &QPushButton::clicked, this, &TFGrafico::btnImprimirGraficoClick);
    platform::conectar(btnInforme, &QPushButton::clicked, this, &TFGrafico::btnInformeClick);
    platform::conectar(btnCopiarGrafico, &QPushButton::clicked, this, &TFGrafico::btnCopiarGraficoClick);
    platform::conectar(btnCopiarGrafico, &QWidget::customContextMenuRequested, this,
                       [this](const QPoint&) { btnCopiarGraficoClick(); });
    platform::conectar(Rendimiento1, &QAction::triggered, this, &TFGrafico::Rendimiento1Click);
    platform::conectar(Econmico1, &QAction::triggered, this, &TFGrafico::Econmico1Click);
}

std::optional<double> TFGrafico::costoToneladaN() const {
    const std::optional<double> kgN = nitrogenoPorTonelada();
    const std::optional<double> costo = platform::leerNumero(ECostoFert->text());
    if (!kgN || !costo)
        return std::nullopt;
    // A tonne of product holds kgN kilograms of nitrogen.
    return *costo * 1000.0 / *kgN;
}

void TFGrafico::btnImprimirGraficoClick() {
    // The charts are drawn anew each time the pages are, so the report shows
    // them as they are on screen.
    informes::InformeGraficos datos;
    datos.rendimiento = dibujoDe(Grafico);
    datos.economico = dibujoDe(Grafico2);
    platform::VistaPrevia vista(
        QStringLiteral("Imprimir gráficos"), [datos](QPrinter& p) { return informes::imprimirGraficos(p, datos); },
        true, this);
    vista.fijarReglas(reglasPdf());
    vista.exec();
}

void TFGrafico::btnInformeClick() {
    AbrirConsulta(qryGrilla2, kSqlInforme, {dbComboAnalisis->keyValue().toLongLong()});
    informes::InformeEscenarios datos;
    datos.analisis = tabAnalisis.valor(QStringLiteral("AnalisisNombre")).toString(); // what the combo shows
    for (qryGrilla2.primero(); !qryGrilla2.eof(); qryGrilla2.siguiente()) {
        informes::Escenario e;
        e.nombre = qryGrilla2.texto(QStringLiteral("ESCENARIONOMBRE"));
        e.nucleo = qryGrilla2.texto(QStringLiteral("NUCLEONOMBRE"));
        e.hibrido = qryGrilla2.texto(QStringLiteral("CULTIVARDESCRIPCION"));
        e.serie = qryGrilla2.texto(QStringLiteral("NOMBRESERIE"));
        e.condicionHidrica = qryGrilla2.texto(QStringLiteral("CONDICIONHIDRICA"));
        e.modificadores = qryGrilla2.texto(QStringLiteral("DESCRIPCION"));
        e.funciones = {qryGrilla2.texto(QStringLiteral("ESCENARIOP80FUNCION")),
                       qryGrilla2.texto(QStringLiteral("ESCENARIOPROMFUNCION")),
                       qryGrilla2.texto(QStringLiteral("ESCENARIOP20FUNCION"))};
        datos.escenarios.append(e);
    }
    qryGrilla2.primero();
    datos.rendimiento = dibujoDe(Grafico);
    datos.economico = dibujoDe(Grafico2);
    // Both pictures are 548 pixels high and take the yield chart's
    // proportions on screen.
    const QSize enPantalla = Grafico->size();
    if (enPantalla.height() > 0 && enPantalla.width() > 0)
        datos.tamanoGraficos = QSize(qRound(enPantalla.width() * 548.0 / enPantalla.height()), 548);
    const QVariant precio = tabEstado().valor(QStringLiteral("PrecioTrigo"));
    const QVariant nRef = tabAnalisis.valor(QStringLiteral("AnalisisNDispRef"));
    datos.precioGrano = informes::textoValor(precio.isNull() ? std::nullopt : std::optional<double>(precio.toDouble()));
    datos.costoNitrogeno = informes::textoValor(costoToneladaN());
    datos.referencia = informes::textoValor(nRef.isNull() ? std::nullopt : std::optional<double>(nRef.toDouble()));
    platform::VistaPrevia vista(
        QStringLiteral("Informe"), [datos](QPrinter& p) { return informes::imprimirEscenarios(p, datos); }, false,
        this);
    vista.fijarReglas(reglasPdf());
    vista.exec();
}

void TFGrafico::btnCopiarGraficoClick() {
    // Just below the pointer, centred on it.
    const QPoint puntero = QCursor::pos();
    menuCopia->exec(QPoint(puntero.x() - menuCopia->sizeHint().width() / 2, puntero.y() + 10));
}

void TFGrafico::Rendimiento1Click() {
    QGuiApplication::clipboard()->setImage(Grafico->imagen(Grafico->size()));
}

void TFGrafico::Econmico1Click() {
    QGuiApplication::clipboard()->setImage(Grafico2->imagen(Grafico2->size()));
}
