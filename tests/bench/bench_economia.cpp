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

#include <QLineEdit>

#include <QApplication>
#include <QElapsedTimer>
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
                           "'CC', 'Serie de prueba', ?, ?, 45, -0.11, 'C1', '15/09')"),
            {QString::fromLatin1(niveles[n]), 3000 + 1000 * n});
    for (int d = 0; d < 10; ++d)
        store::ejecutar(QStringLiteral("INSERT INTO FENOLOGIA VALUES (901, 901, '15/09', ?, ?, ?)"),
                        {QStringLiteral("1900-12-%1T00:00:00").arg(10 + d),
                         QStringLiteral("1901-02-%1T00:00:00").arg(10 + d), 0.1 * (d + 1)});
}

int analisis(int escenarios) {
    store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES (?)"),
                    {QStringLiteral("%1 escenarios").arg(escenarios)});
    const int id = int(store::ultimoId());
    for (int e = 0; e < escenarios; ++e)
        store::ejecutar(
            QStringLiteral("INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, "
                           "EscenarioCultivarID, EscenarioSerieCodigo, EscenarioCondicionHidrica, "
                           "EscenarioCondicionSuelo, EscenarioModFosforo, EscenarioModAzufre, EscenarioFechaSiembra, "
                           "EscenarioP80, EscenarioProm, EscenarioP20, EscenarioIncremento, EscenarioMargen) "
                           "VALUES (?, ?, 901, 901, 9001, 1, 1, 0, 0, '15/09', 1, 1, 1, 1, 1)"),
            {id, QStringLiteral("Escenario %1").arg(e + 1)});
    return id;
}

struct Cifras {
    double minimo, mediana;
};
template <typename F> Cifras medir(int veces, F&& f) {
    QList<double> ms;
    for (int i = 0; i < veces; ++i) {
        // A rebuild starts from the event loop, with the events of the former
        // one handled (the drawing among them).
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        f();
        ms.append(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms[ms.size() / 2]};
}
void informar(const QString& que, const Cifras& c) {
    salida << qSetFieldWidth(58) << Qt::left << que << qSetFieldWidth(0)
           << QStringLiteral("min %1 ms, mediana %2 ms\n").arg(c.minimo, 0, 'f', 2).arg(c.mediana, 0, 'f', 2);
    salida.flush();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CarpetaPrograma carpeta;
    frmGraficoAmpliado = new TfrmGraficoAmpliado;
    frmGraficoAnalisis = new TfrmGraficoAnalisis;
    referencia();
    store::ejecutar(QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) "
                                   "VALUES ('Urea de prueba', 46, 460)"));
    const qint64 urea = store::ultimoId();
    const int diez = analisis(10);
    const int cuarenta = analisis(40);
    for (int id : {diez, cuarenta})
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisFertilizanteID = ?, AnalisisCostoFertTn = 460, "
                                       "AnalisisNDispRef = 40 WHERE AnalisisID = ?"),
                        {urea, id});

    for (int id : {diez, cuarenta}) {
        // As the analysis editor opens the window: the state row names the analysis.
        tabEstado().editar();
        tabEstado().asignar(QStringLiteral("AnalisisId"), id);
        tabEstado().publicar();
        TFGrafico v;
        v.setWindowState(Qt::WindowNoState);
        v.resize(1280, 700);
        v.dbComboAnalisis->setKeyValue(id);
        v.show();
        frmGraficoAnalisis->resize(1000, 700);
        frmGraficoAnalisis->show();
        QApplication::processEvents();
        const int n = v.qryGrilla.cantidad();
        int vez = 0;
        informar(QStringLiteral("Nuevo costo, %1 escenarios, en pantalla").arg(n), medir(30, [&] {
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
        informar(QStringLiteral("Nuevo costo, %1 escenarios, sin dibujar").arg(n), medir(30, [&] {
                     v.ECostoFert->setText(QString::number(400 + (++vez % 7) * 10));
                     v.ECostoFertExit();
                 }));
        informar(QStringLiteral("Solo la línea de costo, %1 escenarios").arg(n),
                 medir(30, [&] { v.GraficarCostoN(); }));
        informar(QStringLiteral("Solo los puntos de margen, %1 escenarios").arg(n),
                 medir(30, [&] { v.refrescarMargenes(); }));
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
