// Speed of the analysis window's rebuild: 10, 40 and 100 scenarios on the
// four curve charts and the phenology chart, and the curves of one scenario
// alone. Beside the rebuild painted on screen goes the limit: QPainter alone
// drawing the same visible lines with the same pens at the views' size.
// Run by hand: build/bench/bench_grafico (with --extremos also ranges of
// orders of magnitude more, which older builds never finished; with
// --pantalla only the rebuilds and the level toggle on screen, with
// --escenarios N only N of them; --veces N repeats the painted rebuild N
// times, for a profile).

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
#include <QPainter>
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

// The limit of a painting: the visible lines of the charts as they stand,
// in pixels of their views, drawn by QPainter alone with the series' pens
// and smoothing into pictures of the views' size.
struct Trazo {
    QPen lapiz;
    QPolygonF linea;
};
Cifras limitePintura(const QList<platform::Grafico*>& graficos, int veces) {
    QList<QImage> lienzos;
    QList<QList<Trazo>> trazos;
    for (platform::Grafico* g : graficos) {
        lienzos.append(QImage(g->viewport()->size(), QImage::Format_ARGB32_Premultiplied));
        QList<Trazo> deEste;
        for (platform::Serie* s : g->series()) {
            if (!s->active() || s->estilo() != platform::Estilo::Linea)
                continue;
            Trazo t{s->xy()->pen(), {}};
            for (const QPointF& p : s->xy()->points())
                t.linea.append(g->valorAPixel(p, s->eje()));
            deEste.append(t);
        }
        trazos.append(deEste);
    }
    QList<double> ms;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer t;
        t.start();
        for (int k = 0; k < lienzos.size(); ++k) {
            lienzos[k].fill(Qt::white);
            QPainter p(&lienzos[k]);
            p.setRenderHint(QPainter::Antialiasing);
            for (const Trazo& tr : std::as_const(trazos[k])) {
                p.setPen(tr.lapiz);
                p.drawPolyline(tr.linea);
            }
        }
        ms.append(t.nsecsElapsed() / 1e6);
    }
    return cifras(ms);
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
    const int cien = analisis(100);
    // With --pantalla only what is painted on screen is measured.
    const bool soloPantalla = QCoreApplication::arguments().contains(QStringLiteral("--pantalla"));

    for (int id : {diez, cuarenta}) {
        if (soloPantalla)
            break;
        TFGrafico v;
        v.dbComboAnalisis->setKeyValue(id);
        v.FormShow();
        const int n = v.qryGrilla.cantidad();
        informar(QStringLiteral("Reconstrucción, %1 escenarios, ventana oculta").arg(n),
                 medir(20, [&] { v.FormShow(); }));
    }
    if (!soloPantalla) {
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
    // With --escenarios N (10, 40 or 100) only that size on screen.
    QList<int> enPantalla{diez, cuarenta, cien};
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--escenarios")); i >= 0 && i + 1 < args.size()) {
        const int n = args[i + 1].toInt();
        enPantalla = {n == 100 ? cien : n == 40 ? cuarenta : diez};
    }
    for (int id : std::as_const(enPantalla)) {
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
        int veces = 20;
        if (const qsizetype i = args.indexOf(QStringLiteral("--veces")); i >= 0 && i + 1 < args.size())
            veces = qMax(1, args[i + 1].toInt());
        const Cifras pintura = medir(veces, [&] {
            v.FormShow();
            hastaPintar(pinturas);
        });
        const Cifras limite = limitePintura({v.Grafico, v.Grafico2}, veces);
        informar(QStringLiteral("Reconstrucción y pintura, %1 escenarios, en pantalla").arg(n), pintura,
                 QStringLiteral(", %1 pinturas por gráfico; límite (QPainter solo) mediana %2 ms, %3 veces")
                     .arg(pinturas.n / (2.0 * veces), 0, 'f', 1)
                     .arg(limite.mediana, 0, 'f', 2)
                     .arg(pintura.mediana / limite.mediana, 0, 'f', 1));
        if (n == 10) {
            pinturas.n = 0;
            int k = 0;
            const Cifras nivel = medir(veces, [&] {
                v.grilla->setCurrentIndex(v.dtsGrilla->index(k++ % n, 1));
                v.grillaCellClick(2);
                hastaPintar(pinturas);
            });
            const Cifras limiteNivel = limitePintura({v.Grafico, v.Grafico2}, veces);
            informar(QStringLiteral("Nivel mostrado u ocultado y pintura, %1 escenarios").arg(n), nivel,
                     QStringLiteral(", %1 pinturas por gráfico; límite (QPainter solo) mediana %2 ms")
                         .arg(pinturas.n / (2.0 * veces), 0, 'f', 1)
                         .arg(limiteNivel.mediana, 0, 'f', 2));
        }
        v.close();
    }
    if (soloPantalla) {
        delete frmGraficoAmpliado;
        delete frmGraficoAnalisis;
        return 0;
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
