// Speed of the sensitivity bands and the hover hint: the economic chart
// drawn with and without the bands of 10 and 40 scenarios (three levels
// each), a mouse move over a curve with the bands shown, and a slider step.
// Run by hand: build/bench/bench_bandas

#include "basedatos.h"
#include "carpetaprograma.h"
#include "combobusqueda.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "pista.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSlider>
#include <QTextStream>

#include <algorithm>

namespace {

QTextStream salida(stdout);

void referencia() {
    store::ejecutar(QStringLiteral("INSERT INTO Nucleos (NucleoID, NucleoNombre, NucleoRangoInferior, "
                                   "NucleoRangoSuperior) VALUES (901, 'Núcleo de prueba', 0, 250)"));
    store::ejecutar(QStringLiteral("INSERT INTO Cultivares VALUES (901, 'Híbrido de prueba', 'HP 901')"));
    store::ejecutar(QStringLiteral(
        "INSERT INTO Series (SerieCodigo, SerieNombre, SerieOrden) VALUES (9001, 'Serie de prueba', 1)"));
    store::ejecutar(QStringLiteral("INSERT INTO NUCLEOFOSFORO VALUES (901, 0, 0.9)"));
    store::ejecutar(QStringLiteral("INSERT INTO NUCLEOAZUFRE VALUES (901, 0, 1)"));
    const char* niveles[] = {"P20", "P80", "Prom."};
    for (int n = 0; n < 3; ++n)
        store::ejecutar(
            QStringLiteral("INSERT INTO Curvas (CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, "
                           "CurvaSerie, CurvaCurva, CurvaValorA, CurvaValorB, CurvaValorC, "
                           "CURVACONDICIONSUELO, CURVAFECHASIEMBRA) VALUES ('Núcleo de prueba', 'Híbrido de prueba', "
                           "'CC', 'Serie de prueba', ?, ?, ?, -0.11, 'C1', '15/09')"),
            {QString::fromLatin1(niveles[n]), 3000 + 1000 * n, 40 + 5 * n});
}

int analisis(int escenarios) {
    store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre, AnalisisFertilizanteID, "
                                   "AnalisisCostoFertTn, AnalisisMinimoGrano, AnalisisMaximoGrano, AnalisisMinimoFert, "
                                   "AnalisisMaximoFert) VALUES (?, 1, 460, 20, 10, 10, 50)"),
                    {QStringLiteral("%1 escenarios").arg(escenarios)});
    const int id = int(store::ultimoId());
    for (int e = 0; e < escenarios; ++e)
        store::ejecutar(
            QStringLiteral("INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, "
                           "EscenarioCultivarID, EscenarioSerieCodigo, EscenarioCondicionHidrica, "
                           "EscenarioCondicionSuelo, EscenarioModFosforo, EscenarioModAzufre, EscenarioFechaSiembra, "
                           "EscenarioP80, EscenarioProm, EscenarioP20, EscenarioIncremento, EscenarioMargen) "
                           "VALUES (?, ?, 901, 901, 9001, 1, 1, 0, 0, '15/09', 1, 1, 1, 0, 0)"),
            {id, QStringLiteral("Escenario %1").arg(e + 1)});
    return id;
}

template <typename F> QList<double> medir(int veces, F&& f) {
    QList<double> ms;
    for (int i = 0; i < veces; ++i) {
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        f(i);
        ms.append(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

void informar(const QString& que, const QList<double>& ms) {
    const double p90 = ms[std::min<qsizetype>(ms.size() - 1, qsizetype(ms.size() * 0.9))];
    salida << qSetFieldWidth(52) << Qt::left << que << qSetFieldWidth(0)
           << QStringLiteral("min %1, mediana %2, p90 %3, peor %4 ms\n")
                  .arg(ms.first(), 0, 'f', 2)
                  .arg(ms[ms.size() / 2], 0, 'f', 2)
                  .arg(p90, 0, 'f', 2)
                  .arg(ms.last(), 0, 'f', 2);
    salida.flush();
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
    referencia();
    tabEstado().editar();
    tabEstado().asignar(QStringLiteral("PrecioTrigo"), 200.0);
    tabEstado().publicar();

    for (int escenarios : {10, 40}) {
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
            salida << "  (la pista no se mostró: el puntero no tocó la curva)\n";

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
