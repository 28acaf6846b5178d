// Speed of the sensitivity bands and the hover hint: the economic chart
// drawn with and without the bands of 10, 40 and 100 scenarios (three levels
// each), a mouse move over a curve with the bands shown, and a slider step.
// Run by hand: build/bench/bench_bandas [scenarios]

#include "basedatos.h"
#include "carpetaprograma.h"
#include "combobusqueda.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "medicion.h"
#include "pista.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSlider>
#include <QTextStream>

#include <algorithm>

namespace {

using namespace medicion;

int analisis(int escenarios) {
    store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre, AnalisisFertilizanteID, "
                                   "AnalisisCostoFertTn, AnalisisMinimoGrano, AnalisisMaximoGrano, AnalisisMinimoFert, "
                                   "AnalisisMaximoFert) VALUES (?, 1, 460, 20, 10, 10, 50)"),
                    {QStringLiteral("%1 escenarios").arg(escenarios)});
    const int id = int(store::ultimoId());
    insertarEscenarios(id, escenarios, false);
    return id;
}

void moverRaton(QWidget* vista, const QPoint& p) {
    QMouseEvent e(QEvent::MouseMove, p, vista->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vista, &e);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CarpetaPrograma carpeta;
    frmGraficoAmpliado = new TfrmGraficoAmpliado;
    frmGraficoAnalisis = new TfrmGraficoAnalisis;
    insertarReferencia(40, 5, false);
    tabEstado().editar();
    tabEstado().asignar(QStringLiteral("PrecioTrigo"), 200.0);
    tabEstado().publicar();

    // A number of scenarios as argument measures only that many.
    QList<int> tamanos{10, 40, 100};
    if (argc > 1)
        tamanos = {std::max(1, QByteArray(argv[1]).toInt())};
    for (int escenarios : tamanos) {
        const int id = analisis(escenarios);
        TFGrafico v;
        v.setWindowState(Qt::WindowNoState);
        v.resize(1366, 720);
        v.dbComboAnalisis->setKeyValue(id);
        v.show();
        QApplication::processEvents();
        platform::Grafico* g = v.Grafico2;
        auto dibujar = [&](int) { g->viewport()->repaint(); };

        v.chkarea->setChecked(false);
        informar(QStringLiteral("Gráfico económico sin bandas, %1 escenarios").arg(escenarios), medir(40, dibujar));
        v.chkarea->setChecked(true);
        informar(QStringLiteral("Gráfico económico con %1 bandas").arg(v.bandasDe(*g).size()), medir(40, dibujar));

        // The pointer along the first scenario's average curve, the hint
        // following it; each move with the repaints it causes.
        platform::Serie* curva = g->serie(4);
        QList<QPoint> camino;
        for (int n = 20; n <= 220; n += 2)
            camino.append(g->valorAPixel(curva->puntos()[n]).toPoint());
        for (bool bandas : {false, true}) {
            v.chkarea->setChecked(bandas);
            moverRaton(g->viewport(), camino.first());
            QApplication::processEvents();
            informar(bandas ? QStringLiteral("Movimiento del ratón con bandas y pista")
                            : QStringLiteral("Movimiento del ratón sin bandas, con pista"),
                     medir(int(camino.size()), [&](int i) {
                         moverRaton(g->viewport(), camino[i]);
                         QApplication::processEvents();
                     }));
        }
        if (!v.pista->SobreSerie)
            salida() << "  (la pista no se mostró: el puntero no tocó la curva)\n";

        // Dragging a slider: the bands recomputed and drawn at each step.
        v.rxSMax1->setSliderDown(true);
        informar(QStringLiteral("Paso del deslizador (arrastre)"), medir(40, [&](int i) {
                     v.rxSMax1->setValue(1 + i);
                     g->viewport()->repaint();
                 }));
        v.rxSMax1->setSliderDown(false);
        informar(QStringLiteral("Paso del deslizador (teclado, se guarda)"), medir(40, [&](int i) {
                     v.rxSMax1->setValue(50 - i);
                     g->viewport()->repaint();
                 }));
        v.close();
    }
    delete frmGraficoAmpliado;
    delete frmGraficoAnalisis;
    return 0;
}
