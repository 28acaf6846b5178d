// Speed of the economic inputs of the analysis window: a new fertilizer cost
// (cost line and margin curves refreshed) and a new grain price (the
// rebuild), with 10 and 40 scenarios on screen and both economic charts drawn.
// Run by hand: build/bench/bench_economia

#include "basedatos.h"
#include "carpetaprograma.h"
#include "combobusqueda.h"
#include "curvas.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "medicion.h"

#include <QLineEdit>

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

using namespace medicion;

// Adds an Analisis row named after the scenario count, reads its id with ultimoId straight after
// that insert (another insert in between would return the wrong id), then fills it with that many
// scenarios.
int analisis(int escenarios) {
    store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES (?)"),
                    {QStringLiteral("%1 escenarios").arg(escenarios)});
    const int id = int(store::ultimoId());
    insertarEscenarios(id, escenarios, true);
    return id;
}

} // namespace

int main(int argc, char** argv) {
    // The platform must be set before QApplication is built, because the platform is chosen when
    // it is constructed; this lets the windows draw with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CarpetaPrograma carpeta;
    // These two global windows are created before any TFGrafico and deleted only after every
    // TFGrafico in the loop has gone out of scope.
    frmGraficoAmpliado = new TfrmGraficoAmpliado;
    frmGraficoAnalisis = new TfrmGraficoAnalisis;
    insertarReferencia();
    store::ejecutar(QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) "
                                   "VALUES ('Urea de prueba', 46, 460)"));
    // Read right after the fertilizer insert, so it is that row's id.
    const qint64 urea = store::ultimoId();
    const int diez = analisis(10);
    const int cuarenta = analisis(40);
    // Both analyses get the same fertilizer, a cost of 460 and an N reference of 40, so the two
    // sizes differ only in scenario count.
    for (int id : {diez, cuarenta})
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisFertilizanteID = ?, AnalisisCostoFertTn = 460, "
                                       "AnalisisNDispRef = 40 WHERE AnalisisID = ?"),
                        {urea, id});

    for (int id : {diez, cuarenta}) {
        // As the analysis editor opens the window: the state row names the analysis.
        tabEstado().editar();
        tabEstado().asignar(QStringLiteral("AnalisisId"), id);
        // The state row is put in edit mode, given the analysis id and then published, in that
        // order, before the window is built.
        tabEstado().publicar();
        TFGrafico v;
        v.setWindowState(Qt::WindowNoState);
        v.resize(1280, 700);
        v.dbComboAnalisis->setKeyValue(id);
        v.show();
        frmGraficoAnalisis->resize(1000, 700);
        frmGraficoAnalisis->show();
        QApplication::processEvents();
        // The grid's row count labels each line of output.
        const int n = v.qryGrilla.cantidad();
        int vez = 0;
        informar(QStringLiteral("Nuevo costo, %1 escenarios, en pantalla").arg(n), medir(30, [&] {
                     // The counter vez is shared by every measurement; ++vez % 7 cycles the cost
                     // through 410…460, 400, so consecutive runs never repeat a value (vez 6 gives
                     // 460, vez 7 gives 400).
                     v.ECostoFert->setText(QString::number(400 + (++vez % 7) * 10));
                     v.ECostoFertExit();
                     QApplication::processEvents(); // the drawing the change asked for
                     v.Grafico2->grab();
                     frmGraficoAnalisis->graficoAnalisis->grab();
                 }));
        informar(QStringLiteral("Nuevo precio (reconstrucción), %1 escenarios, en pantalla").arg(n), medir(30, [&] {
                     v.EPrecio->setText(QString::number(150 + (++vez % 7) * 10));
                     v.EPrecioExit();
                     QApplication::processEvents();
                     v.Grafico2->grab();
                     frmGraficoAnalisis->graficoAnalisis->grab();
                 }));
        // There is no processEvents and no grab here, so only the handler's own work is timed.
        informar(QStringLiteral("Nuevo costo, %1 escenarios, sin dibujar").arg(n), medir(30, [&] {
                     v.ECostoFert->setText(QString::number(400 + (++vez % 7) * 10));
                     v.ECostoFertExit();
                 }));
        informar(QStringLiteral("Solo la línea de costo, %1 escenarios").arg(n),
                 medir(30, [&] { v.GraficarCostoN(); }));
        informar(QStringLiteral("Solo los puntos de margen, %1 escenarios").arg(n),
                 medir(30, [&] { v.refrescarMargenes(); }));
        // This times the drawing alone, with no input changed.
        informar(QStringLiteral("Solo el dibujo de los dos gráficos, %1 escenarios").arg(n), medir(30, [&] {
                     v.Grafico2->grab();
                     frmGraficoAnalisis->graficoAnalisis->grab();
                 }));
        frmGraficoAnalisis->close();
        v.close();
    }
    delete frmGraficoAmpliado;
    delete frmGraficoAnalisis;
    return 0;
}
