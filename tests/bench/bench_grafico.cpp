// Speed of the analysis window's rebuild: 10 and 40 scenarios on the four
// curve charts and the phenology chart, and the curves of one scenario alone.
// Run by hand: build/bench/bench_grafico (with --extremos also ranges of
// orders of magnitude more, which older builds never finished).

#include "basedatos.h"
#include "carpetaprograma.h"
#include "combobusqueda.h"
#include "curvas.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "medicion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTextStream>

#include <algorithm>

namespace {

using namespace medicion;

int analisis(int escenarios) {
    store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES (?)"),
                    {QStringLiteral("%1 escenarios").arg(escenarios)});
    const int id = int(store::ultimoId());
    insertarEscenarios(id, escenarios, true);
    return id;
}

// Counts the paintings of the charts' viewports.
class Pinturas : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++n;
        return false;
    }
};

// Runs the event loop until nothing more is painted: what the user waits
// for after a change on screen.
void hastaPintar(const Pinturas& p) {
    int quietas = 0;
    int antes = -1;
    while (quietas < 3) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        quietas = p.n == antes ? quietas + 1 : 0;
        antes = p.n;
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CarpetaPrograma carpeta;
    frmGraficoAmpliado = new TfrmGraficoAmpliado;
    frmGraficoAnalisis = new TfrmGraficoAnalisis;
    insertarReferencia();
    const int diez = analisis(10);
    const int cuarenta = analisis(40);

    for (int id : {diez, cuarenta}) {
        TFGrafico v;
        v.dbComboAnalisis->setKeyValue(id);
        v.FormShow();
        const int n = v.qryGrilla.cantidad();
        informar(QStringLiteral("Reconstrucción, %1 escenarios, ventana oculta").arg(n),
                 medir(20, [&] { v.FormShow(); }));
    }
    {
        // The first rebuild of a new window, on new enlarged charts: every
        // series is made (later rebuilds reuse the series they remove).
        QList<double> ms;
        for (int i = 0; i < 10; ++i) {
            delete frmGraficoAmpliado;
            delete frmGraficoAnalisis;
            frmGraficoAmpliado = new TfrmGraficoAmpliado;
            frmGraficoAnalisis = new TfrmGraficoAnalisis;
            TFGrafico v;
            v.setWindowState(Qt::WindowNoState);
            v.resize(1280, 800);
            v.dbComboAnalisis->setKeyValue(diez);
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            v.show(); // the rebuild runs as the window is shown
            ms.append(t.nsecsElapsed() / 1e6);
            v.close();
        }
        informar(QStringLiteral("Primera reconstrucción, 10 escenarios, al mostrar"), cifras(ms));
    }
    for (int id : {diez, cuarenta}) {
        // On screen, with the drawing of the charts that follows.
        TFGrafico v;
        v.setWindowState(Qt::WindowNoState);
        v.resize(1280, 800);
        v.dbComboAnalisis->setKeyValue(id);
        v.show();
        QApplication::processEvents();
        const int n = v.qryGrilla.cantidad();
        informar(QStringLiteral("Reconstrucción, %1 escenarios, en pantalla").arg(n), medir(20, [&] { v.FormShow(); }));
        informar(QStringLiteral("Reconstrucción y dibujo, %1 escenarios, en pantalla").arg(n), medir(10, [&] {
                     v.FormShow();
                     v.Grafico->grab();
                     v.Grafico2->grab();
                 }));
        // The same, drawn by the event loop as on a screen, counting how
        // often each chart is painted.
        Pinturas pinturas;
        for (platform::Grafico* g : {v.Grafico, v.Grafico2})
            g->viewport()->installEventFilter(&pinturas);
        hastaPintar(pinturas);
        pinturas.n = 0;
        const int veces = 20;
        const Cifras pintura = medir(veces, [&] {
            v.FormShow();
            hastaPintar(pinturas);
        });
        informar(QStringLiteral("Reconstrucción y pintura, %1 escenarios, en pantalla").arg(n), pintura,
                 QStringLiteral(", %1 pinturas por gráfico").arg(pinturas.n / (2.0 * veces), 0, 'f', 1));
        if (n == 10) {
            pinturas.n = 0;
            int k = 0;
            const Cifras nivel = medir(veces, [&] {
                v.grilla->setCurrentIndex(v.dtsGrilla->index(k++ % n, 1));
                v.grillaCellClick(2);
                hastaPintar(pinturas);
            });
            informar(QStringLiteral("Nivel mostrado u ocultado y pintura, %1 escenarios").arg(n), nivel,
                     QStringLiteral(", %1 pinturas por gráfico").arg(pinturas.n / (2.0 * veces), 0, 'f', 1));
        }
        v.close();
    }
    {
        // An axis given one range after another on a chart on screen, as the
        // axis dialog and the automatic axes do: the labels laid out anew.
        platform::Grafico g;
        g.resize(600, 400);
        g.show();
        g.setRango(platform::Eje::Izquierdo, 0, 140);
        g.setIncremento(platform::Eje::Izquierdo, 20);
        QApplication::processEvents();
        informar(QStringLiteral("Rango de un eje, 0..140 y 0..300 de a 20, en pantalla"), medir(100, [&](int i) {
                     g.setRango(platform::Eje::Izquierdo, 0, i % 2 ? 140 : 300);
                     QApplication::processEvents();
                 }));
        if (QCoreApplication::arguments().contains(QStringLiteral("--extremos"))) {
            // Ranges of orders of magnitude more (a price of 99999999): with
            // the step of the former range these never ended.
            informar(QStringLiteral("Rango de un eje, 0..140 y 0..1e10 de a 20, en pantalla"), medir(20, [&](int i) {
                         g.setRango(platform::Eje::Izquierdo, 0, i % 2 ? 140 : 1e10);
                         QApplication::processEvents();
                     }));
            TFGrafico v;
            v.setWindowState(Qt::WindowNoState);
            v.resize(1280, 800);
            v.dbComboAnalisis->setKeyValue(diez);
            v.show();
            QApplication::processEvents();
            informar(QStringLiteral("Precio 99999999 y 200, reconstrucción y dibujo, 10 escenarios"),
                     medir(10, [&](int i) {
                         tabEstado().asignar(QStringLiteral("PrecioTrigo"), i % 2 ? 200.0 : 99999999.0);
                         v.FormShow();
                         v.Grafico->grab();
                         v.Grafico2->grab();
                     }));
            v.close();
        }
    }
    {
        // The curves of one scenario: the window stands on the first row,
        // the charts emptied before each call.
        TFGrafico v;
        v.dbComboAnalisis->setKeyValue(diez);
        v.FormShow();
        informar(QStringLiteral("GenerarCurvasEscenario, un escenario"), medir(50, [&] {
                     v.LimpiarGraficos();
                     v.qryGrilla.primero();
                     v.GenerarCurvasEscenario(1);
                 }));
    }
    informar(QStringLiteral("Puntos de un nivel (251 N, cuatro curvas)"), medir(200, [] {
                 volatile auto p = curvas::calcularPuntos(0.9, {4000, 45, -0.11}, 0, 250, 40, 200, 1000).margen.size();
                 (void)p;
             }));
    delete frmGraficoAmpliado;
    delete frmGraficoAnalisis;
    return 0;
}
