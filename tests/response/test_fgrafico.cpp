// The analysis window: opening, the rebuild of every scenario's curves on the
// four curve charts and the phenology chart, the scenario grid, and closing.

#include "basedatos.h"
#include "baseventana.h"
#include "carpetaprograma.h"
#include "combobusqueda.h"
#include "consulta.h"
#include "curvas.h"
#include "estado.h"
#include "fenologia.h"
#include "fgrafico.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "pintura.h"
#include "referencia.h"

#include <QChart>
#include <QComboBox>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace referencia;
using platform::EjeVertical;

namespace {

// The values of a scenario's row as stored.
store::Consulta escenario(int id) {
    // A fresh query on each call, so every read sees what the window has written to the row by
    // then and not values read earlier.
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioID = ?"), {id});
    return c;
}

// A window on an analysis, rebuilt, as the analysis editor opens it (shown
// without the modal loop).
QList<platform::Grafico*> graficosCurvas(TFGrafico& v) {
    // The four curve charts in the order the loops below walk them: the main yield chart, its
    // enlarged copy, the economic chart and its enlarged copy; all four are expected to carry the
    // same series layout.
    return {v.Grafico, frmGraficoAmpliado->graficoRendimiento, v.Grafico2, frmGraficoAnalisis->graficoAnalisis};
}

} // namespace

// Each slot seeds the database through the BaseVentana helpers, opens the window on one analysis
// and reads back both the charts and the rows the rebuild wrote.
class TestFGrafico : public BaseVentana {
    Q_OBJECT

private slots:
    // Two scenarios of one analysis: each takes a six-series block on every curve chart and a
    // two-series block on the phenology chart, and the rebuild writes the block starts and the
    // curve values back to the scenario rows.
    void dosEscenariosOcupanSusLugares() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = insertarAnalisis(QStringLiteral("Campaña"));
        const int e1 = insertarEscenario(an, s, QStringLiteral("Uno"));
        // The second scenario gets its own stored colour integer, 0x00FFFF, which must come out
        // below as Qt::yellow, while the first keeps the default that equals
        // colorDeEntero(0x800000).
        const int e2 = insertarEscenario(an, s, QStringLiteral("Dos"), {}, 0x00FFFF);
        auto v = abrir(an);

        QVERIFY(dialogos().mensajes.isEmpty());
        QCOMPARE(v->windowTitle(), QStringLiteral("Agrel - Nitrovant :: Zeagron 2"));
        QCOMPARE(v->qryGrilla.cantidad(), 2);
        // Six series per scenario in this order: the P20 pair, the P80 pair and the average pair,
        // each a main series (even position, left axis) followed by its secondary one (odd
        // position, right axis); pen width grows 1, 2, 3 from P20 to the average.
        const int tags[] = {3, 33, 1, 11, 2, 22};
        const int anchos[] = {1, 1, 2, 2, 3, 3};
        const QColor colores[] = {curvas::colorDeEntero(0x800000), QColor(Qt::yellow)};
        for (platform::Grafico* g : graficosCurvas(*v)) {
            QCOMPARE(g->cantidadSeries(), 12);
            for (int n = 0; n < 2; ++n) {
                for (int j = 0; j < 6; ++j) {
                    // Scenario n's block starts at 6 * n, so the second scenario's series are
                    // positions 6 to 11.
                    platform::Serie* se = g->serie(6 * n + j);
                    QCOMPARE(se->tag(), tags[j]);
                    QCOMPARE(se->penWidth(), anchos[j]);
                    QCOMPARE(se->eje(), j % 2 == 0 ? EjeVertical::Izquierdo : EjeVertical::Derecho);
                    QCOMPARE(se->title(), n == 0 ? QStringLiteral("Uno") : QStringLiteral("Dos"));
                    QCOMPARE(se->color(), colores[n]);
                    // The average level's main series carries the legend entry.
                    QCOMPARE(se->showInLegend(), j == 4);
                    // Secondary series stay hidden without their flags.
                    QCOMPARE(se->active(), j % 2 == 0);
                    QCOMPARE(se->cantidadPuntos(), 251); // N 0 to 250; Nref 0
                }
            }
        }
        QCOMPARE(v->FFenologia->Grafico3->cantidadSeries(), 4);
        // EscenarioIndice records where the scenario's block starts on the curve charts (0 and 6
        // for six series each); the phenology index advances by two per scenario, matching four
        // phenology series for two scenarios.
        QCOMPARE(escenario(e1).entero("EscenarioIndice"), 0);
        QCOMPARE(escenario(e2).entero("EscenarioIndice"), 6);
        QCOMPARE(escenario(e1).entero("ESCENARIOINDICEFENOLOGIA"), 0);
        QCOMPARE(escenario(e2).entero("ESCENARIOINDICEFENOLOGIA"), 2);

        // Values and written columns of the first scenario's P80 level: m 0.9.
        const double m = s.modFosforo * s.modAzufre;
        // serie(2) is the first scenario's P80 main series; points run one per unit of N from 0,
        // so index 100 sits at X = 100.
        const auto p80 = v->Grafico->serie(2)->puntos();
        QCOMPARE(p80[100], QPointF(100, ValorFuncion(m, kP80.a, kP80.b, kP80.c, 100)));
        // The economic chart's P80 main series holds the derivative at the same X times the wheat
        // price, divided by 1000.
        const auto ingreso = v->Grafico2->serie(2)->puntos();
        const double precio = tabEstado().valor(QStringLiteral("PrecioTrigo")).toDouble();
        QCOMPARE(ingreso[100].y(), ValorFuncionDerivada(m, kP80.b, kP80.c, 100) * precio / 1000);
        const store::Consulta fila = escenario(e1);
        QCOMPARE(fila.numero("EscenarioP80ValorA"), kP80.a);
        QCOMPARE(fila.numero("EscenarioPromValorc"), kProm.c);
        QCOMPARE(fila.numero("EscenarioP20ValorB"), kP20.b);
        // The stored function text writes m and the three coefficients with comma decimals and
        // keeps a coefficient's own sign after the plus, as in "+ -0,1".
        QCOMPARE(fila.texto("EscenarioP80Funcion"), QStringLiteral("Y = 0,9 * (5000 + 50 * X + -0,1 * X²)"));
        QCOMPARE(fila.texto("EscenarioP20Funcion"), QStringLiteral("Y = 0,9 * (3000 + 40 * X + -0,12 * X²)"));

        // On screen (showing rebuilds again) the legend lists each scenario once.
        v->setWindowState(Qt::WindowNoState);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        // Waiting for a paint lets the show-time rebuild and the legend layout finish before the
        // entries are read.
        QVERIFY(esperarPintura(v.get()));
        QStringList entradas;
        for (const platform::Grafico::EntradaLeyenda& e : v->Grafico->leyenda().entradas)
            entradas.append(e.texto);
        // One entry per scenario because only each scenario's average main series (position 4) is
        // in the legend; a rebuild that appended instead of replacing would list the names twice.
        QCOMPARE(entradas, (QStringList{QStringLiteral("Uno"), QStringLiteral("Dos")}));
        // Still 6 after the show-time rebuild: the series were replaced, not added after the first
        // twelve, which would have moved the block start.
        QCOMPARE(escenario(e2).entero("EscenarioIndice"), 6);
        v->close();
    }

    void banderasDecidenLoVisible() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = insertarAnalisis(QStringLiteral("A"));
        // Defaults apart from these two: P80 off and increment on.
        Banderas b;
        b.p80 = false;
        b.incremento = true;
        const int e = insertarEscenario(an, s, QStringLiteral("Solo incremento"), b);
        // Positional fields: the three level flags first, all off, then increment and margin, both
        // on.
        Banderas sinNiveles{false, false, false, true, true};
        insertarEscenario(an, s, QStringLiteral("Sin niveles"), sinNiveles);
        auto v = abrir(an);

        // P80 hidden with its text emptied; the increment shows on the yield
        // charts for the shown levels only, the margin stays hidden.
        for (platform::Grafico* g : {v->Grafico, frmGraficoAmpliado->graficoRendimiento}) {
            // On the yield charts the increment is each shown level's secondary series: P20 (1)
            // and the average (5) are active, the hidden P80 pair (2, 3) is not.
            QCOMPARE(g->serie(0)->active(), true);
            QCOMPARE(g->serie(1)->active(), true);
            QCOMPARE(g->serie(2)->active(), false);
            QCOMPARE(g->serie(3)->active(), false);
            QCOMPARE(g->serie(5)->active(), true);
        }
        // On the economic charts the odd positions carry the margin, which stays off because this
        // scenario's margin flag is at its default.
        for (platform::Grafico* g : {v->Grafico2, frmGraficoAnalisis->graficoAnalisis}) {
            QCOMPARE(g->serie(1)->active(), false);
            QCOMPARE(g->serie(5)->active(), false);
        }
        // A hidden level also empties its stored function text, while a shown level keeps its
        // text.
        QCOMPARE(escenario(e).texto("EscenarioP80Funcion"), QString());
        QVERIFY(!escenario(e).texto("EscenarioPromFuncion").isEmpty());
        // Increment and margin without any level shown make nothing active.
        for (platform::Grafico* g : graficosCurvas(*v))
            for (int j = 6; j < 12; ++j)
                QVERIFY(!g->serie(j)->active());
    }

    // A scenario of the shipped reference data: Pergamino, the intermediate
    // hybrid, the Pergamino series, field capacity, soil C1, sown 15-Sep.
    void escenarioDeLosDatosDelPrograma() {
        // The ids and codes here point at rows of the reference data the program ships, not at
        // rows this slot inserts, so the expected values are read back from that data below.
        Sitio pergamino;
        pergamino.nucleoId = 3;
        pergamino.cultivarId = 1;
        pergamino.serieCodigo = 1;
        pergamino.fecha = QStringLiteral("15-Sep");
        pergamino.codigoFosforo = 1;
        pergamino.codigoAzufre = 0;
        const int an = insertarAnalisis(QStringLiteral("Pergamino"));
        const int e = insertarEscenario(an, pergamino, QStringLiteral("Pergamino 15-Sep"));
        auto v = abrir(an);
        QVERIFY(dialogos().mensajes.isEmpty());
        QCOMPARE(v->Grafico->cantidadSeries(), 6);
        store::Consulta esperado;
        // The expected coefficient is looked up by the names the ids resolve to, an independent
        // check of the joins the rebuild uses.
        esperado.abrir(QStringLiteral("SELECT CurvaValorA FROM Curvas WHERE CurvaNucleo = 'Pergamino' AND "
                                      "CurvaCultivar = 'Híbrido Intermedio' AND CurvaSerie = 'Pergamino' AND "
                                      "CurvaCondicionHidrica = 'CC' AND CURVACONDICIONSUELO = 'C1' AND "
                                      "CURVAFECHASIEMBRA = '15-Sep' AND CurvaCurva = 'P80'"));
        QCOMPARE(escenario(e).numero("EscenarioP80ValorA"), esperado.numero("CurvaValorA"));
        store::Consulta mod;
        mod.abrir(QStringLiteral("SELECT F.NucleoFosforoModificador * A.NucleoAzufreModificador AS M FROM "
                                 "NUCLEOFOSFORO F, NUCLEOAZUFRE A WHERE F.NucleoFosforo = 3 AND "
                                 "F.NucleoFosforoCodigo = 1 AND A.NucleoAzufre = 3 AND A.NucleoAzufreCodigo = 0"));
        // Guards against a zero modifier, which would make the next comparison pass for any
        // coefficient.
        QVERIFY(mod.numero("M") > 0);
        // The first point, at X = 0, equals the multiplier times coefficient a.
        QCOMPARE(v->Grafico->serie(2)->puntos()[0].y(), mod.numero("M") * esperado.numero("CurvaValorA"));
        QVERIFY(v->FFenologia->Grafico3->serie(0)->cantidadPuntos() > 0);
    }

    void elUndecimoEscenarioRepiteElPrimerColor() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = insertarAnalisis(QStringLiteral("Once"));
        for (int i = 1; i <= 11; ++i)
            insertarEscenario(an, s, QStringLiteral("E%1").arg(i));
        auto v = abrir(an);
        // Eleven scenarios at six series each give 66; series 60 opens the eleventh block and 54
        // the tenth.
        QCOMPARE(v->Grafico->cantidadSeries(), 66);
        // The palette repeats after ten scenarios: the eleventh gets the first scenario's colour,
        // the tenth is black.
        QCOMPARE(v->Grafico->serie(60)->color(), curvas::colorDeEntero(0x800000));
        QCOMPARE(v->Grafico->serie(60)->color(), v->Grafico->serie(0)->color());
        QCOMPARE(v->Grafico->serie(54)->color(), curvas::colorDeEntero(0x000000)); // tenth: black
        // On the phenology chart the blocks are two series wide, so position 20 is the eleventh
        // scenario's first.
        QCOMPARE(v->FFenologia->Grafico3->serie(20)->color(), curvas::colorDeEntero(0x800000));
    }

    void escenarioSinCurvas() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        Sitio otraFecha = s;
        otraFecha.fecha = QStringLiteral("01/11"); // no curves for this sowing date
        const int an = insertarAnalisis(QStringLiteral("A"));
        // The scenario without curves comes first, so the checks below show that the next scenario
        // still starts at position 0.
        const int sin = insertarEscenario(an, otraFecha, QStringLiteral("Sin datos"));
        const int con = insertarEscenario(an, s, QStringLiteral("Con datos"));
        auto v = abrir(an);

        // One informational message for the scenario without curves; it is left out rather than
        // given empty series.
        QCOMPARE(dialogos().textos(),
                 QStringList{QStringLiteral("No hay datos para la configuración de escenario seleccionada")});
        QCOMPARE(dialogos().mensajes.first().titulo, QStringLiteral("Atención"));
        QCOMPARE(dialogos().mensajes.first().icono, platform::Icono::Informacion);
        // -1 in both index columns marks a scenario with no series on either chart.
        QCOMPARE(escenario(sin).entero("EscenarioIndice"), -1);
        QCOMPARE(escenario(sin).entero("ESCENARIOINDICEFENOLOGIA"), -1);
        QCOMPARE(escenario(con).entero("EscenarioIndice"), 0);
        QCOMPARE(escenario(con).entero("ESCENARIOINDICEFENOLOGIA"), 0);
        for (platform::Grafico* g : graficosCurvas(*v)) {
            QCOMPARE(g->cantidadSeries(), 6);
            QCOMPARE(g->serie(0)->title(), QStringLiteral("Con datos"));
        }
        // Two phenology series: only the scenario with curves contributes.
        QCOMPARE(v->FFenologia->Grafico3->cantidadSeries(), 2);
        // The message comes again with every rebuild.
        v->FormShow();
        QCOMPARE(dialogos().mensajes.size(), 2);
        // After the messages are taken, the series count staying at 6 shows the repeated rebuild
        // replaced rather than added series.
        tomarMensajes();
        QCOMPARE(v->Grafico->cantidadSeries(), 6);
    }

    void nivelFaltanteODuplicado() {
        Sitio s;
        insertarSitio(s);
        // Two P20 rows with different coefficients and no P80 row for the same site.
        insertarCurva(s, QStringLiteral("P20"), kP20);
        insertarCurva(s, QStringLiteral("P20"), {1, 1, 1});
        insertarCurva(s, QStringLiteral("Prom."), kProm);
        const int an = insertarAnalisis(QStringLiteral("A"));
        const int e1 = insertarEscenario(an, s, QStringLiteral("Raro"));
        const int e2 = insertarEscenario(an, s, QStringLiteral("Siguiente"));
        auto v = abrir(an);
        // Six series each, the missing P80 empty, the first P20 row used.
        QCOMPARE(v->Grafico->cantidadSeries(), 12);
        QCOMPARE(escenario(e2).entero("EscenarioIndice"), 6);
        QCOMPARE(v->Grafico->serie(2)->cantidadPuntos(), 0);
        // 0.9 times the first row's a shows the first P20 row wins; the {1, 1, 1} row would give
        // 0.9.
        QCOMPARE(v->Grafico->serie(0)->puntos()[0].y(), 0.9 * kP20.a);
        QCOMPARE(escenario(e1).numero("EscenarioP20ValorA"), kP20.a);
        QCOMPARE(escenario(e1).texto("EscenarioP80Funcion"), QString());
        // The legend entry stays on position 4 even with a level missing, because the block keeps
        // all six slots.
        QVERIFY(v->Grafico->serie(4)->showInLegend());
    }

    void lasUnionesSonInternas() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        Sitio sinHibrido = s;
        sinHibrido.cultivarId = 77; // no Cultivares row
        Sitio sinCodigos = s;
        sinCodigos.codigoAzufre = 5; // no DetalleModificadores row
        const int an = insertarAnalisis(QStringLiteral("A"));
        insertarEscenario(an, sinHibrido, QStringLiteral("Sin híbrido"));
        insertarEscenario(an, sinCodigos, QStringLiteral("Sin códigos"));
        const int listado = insertarEscenario(an, s, QStringLiteral("Listado"));
        // A scenario of another analysis, with valid data, must also stay out of the grid.
        insertarEscenario(insertarAnalisis(QStringLiteral("Otro")), s, QStringLiteral("De otro análisis"));
        auto v = abrir(an);
        // Only the fully joined scenario of this analysis is listed, and its absent siblings raise
        // no message, unlike a scenario with no curves.
        QCOMPARE(v->qryGrilla.cantidad(), 1);
        QCOMPARE(v->qryGrilla.valor(0, QStringLiteral("ESCENARIOID")).toInt(), listado);
        QCOMPARE(v->Grafico->cantidadSeries(), 6);
        QVERIFY(dialogos().mensajes.isEmpty());
        // The grid shows the scenario under its 36 columns.
        QCOMPARE(v->grilla->model()->columnCount(), 36);
        QCOMPARE(v->grilla->model()->rowCount(), 1);
        QCOMPARE(v->grilla->model()->index(0, 1).data().toString(), QStringLiteral("Listado"));
        QCOMPARE(v->grilla->model()->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(v->grilla->model()->index(0, 22).data().toString(), QStringLiteral("Capacidad de campo"));
        QCOMPARE(v->grilla->model()->headerData(35, Qt::Horizontal).toString(), QStringLiteral("Funcion P20"));
        // Column 0 is hidden while the function columns stay visible.
        QVERIFY(v->grilla->isColumnHidden(0));
        QVERIFY(!v->grilla->isColumnHidden(33));
    }

    // The grid's shown columns, by the numbers the scenario clicks use, and
    // Enter moving over the shown cells only.
    void grillaColumnasYEnter_data() {
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("filaSiguiente");
        QTest::addColumn<int>("columnaSiguiente");
        // Enter moves right to the next shown column, skipping hidden 8 to 14 and 21, wraps from
        // the last column to column 1 of the next row (column 0 is hidden), and stays put on the
        // last cell of the last row.
        QTest::newRow("a la celda de al lado") << 0 << 1 << 0 << 2;
        QTest::newRow("saltea las ocultas") << 0 << 7 << 0 << 15;
        QTest::newRow("saltea una oculta") << 0 << 20 << 0 << 22;
        QTest::newRow("de la última a la fila siguiente") << 0 << 35 << 1 << 1;
        QTest::newRow("la última celda queda") << 1 << 35 << 1 << 35;
    }
    void grillaColumnasYEnter() {
        QFETCH(int, fila);
        QFETCH(int, columna);
        QFETCH(int, filaSiguiente);
        QFETCH(int, columnaSiguiente);
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = insertarAnalisis(QStringLiteral("A"));
        insertarEscenario(an, s, QStringLiteral("E1"));
        insertarEscenario(an, s, QStringLiteral("E2"));
        auto v = abrir(an);

        QStringList mostradas;
        QList<int> numeros;
        for (int c = 0; c < v->grilla->model()->columnCount(); ++c) {
            if (!v->grilla->isColumnHidden(c)) {
                numeros.append(c);
                mostradas.append(v->grilla->model()->headerData(c, Qt::Horizontal).toString());
            }
        }
        // Sixteen of the 36 columns are shown; the numbers are model column positions, not visual
        // ones.
        QCOMPARE(numeros, (QList<int>{1, 2, 3, 4, 5, 6, 7, 15, 17, 18, 20, 22, 32, 33, 34, 35}));
        QCOMPARE(mostradas, (QStringList{"Nombre", "P80", "Promedio", "P20", "Incremento", "Margen", "Fenología",
                                         "Fecha Siembra", "Híbrido", "% Carbono", "Serie", "Condición Hídrica",
                                         "Modificadores", "Función P80", "Función Prom", "Funcion P20"}));
        // Columns 2 to 7 are the six flag columns and must answer the check-state role.
        for (int c = 2; c <= 7; ++c)
            QVERIFY(v->grilla->model()->index(0, c).data(Qt::CheckStateRole).isValid());

        v->setWindowState(Qt::WindowNoState);
        v->show();
        // Waiting for activation, not just exposure, so the key click reaches the focused grid.
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        v->grilla->setFocus();
        v->grilla->setCurrentIndex(v->grilla->model()->index(fila, columna));
        QTest::keyClick(v->grilla, Qt::Key_Return);
        QCOMPARE(v->grilla->currentIndex().row(), filaSiguiente);
        QCOMPARE(v->grilla->currentIndex().column(), columnaSiguiente);
        // Enter only moves the cursor; it must not close the window.
        QVERIFY(v->isVisible());
        v->close();
    }

    // What the rebuild takes from the analysis besides the curves: the chart
    // backgrounds and the sensitivity block.
    void ajustesDelAnalisis_data() {
        QTest::addColumn<int>("minGrano");
        QTest::addColumn<int>("maxGrano");
        QTest::addColumn<int>("minFert");
        QTest::addColumn<int>("maxFert");
        QTest::addColumn<qint64>("color");
        QTest::addColumn<QList<int>>("deslizadores"); // rxSMin1, rxSMax1, rxSMin2, rxSMax2
        // A minimum v sets its slider to 100 − v and a maximum sets it directly: 15 and 5 give 85
        // and 95 while 80 and 30 pass through; zeros give 100 and 0.
        QTest::newRow("todo en cero") << 0 << 0 << 0 << 0 << qint64(0) << QList<int>{100, 0, 100, 0};
        QTest::newRow("porcentajes") << 15 << 80 << 5 << 30 << qint64(0x0000FF) << QList<int>{85, 80, 95, 30};
    }
    void ajustesDelAnalisis() {
        QFETCH(int, minGrano);
        QFETCH(int, maxGrano);
        QFETCH(int, minFert);
        QFETCH(int, maxFert);
        QFETCH(qint64, color);
        QFETCH(QList<int>, deslizadores);
        const int an = insertarAnalisis(QStringLiteral("A"));
        // AnalisisCostoFertTn 420 feeds the middle fertiliser edit checked below.
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisMinimoGrano = ?, AnalisisMaximoGrano = ?, "
                                       "AnalisisMinimoFert = ?, AnalisisMaximoFert = ?, AnalisisColor = ?, "
                                       "AnalisisCostoFertTn = 420 WHERE AnalisisID = ?"),
                        {minGrano, maxGrano, minFert, maxFert, color, an});
        auto v = abrir(an);
        QCOMPARE(v->Grafico->colorFondo(), curvas::colorDeEntero(color));
        QCOMPARE(v->Grafico2->colorFondo(), curvas::colorDeEntero(color));
        QCOMPARE(v->edtMin1->text(), QString::number(minGrano));
        QCOMPARE(v->edtMax1->text(), QString::number(maxGrano));
        QCOMPARE(v->edtMin2->text(), QString::number(minFert));
        QCOMPARE(v->edtMax2->text(), QString::number(maxFert));
        QCOMPARE((QList<int>{v->rxSMin1->value(), v->rxSMax1->value(), v->rxSMin2->value(), v->rxSMax2->value()}),
                 deslizadores);
        // The middle grain edit copies the price edit, here 180.
        QCOMPARE(v->edtMed1->text(), v->EPrecio->text());
        QCOMPARE(v->edtMed1->text(), QStringLiteral("180"));
        QCOMPARE(v->edtMed2->text(), QStringLiteral("420"));
    }

    void sinMultiplicadoresCurvasPlanas() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        // Without azufre modifier rows the multiplier becomes 0 rather than the scenario being
        // dropped, so every average point is 0 and the text shows "0 *".
        store::ejecutar(QStringLiteral("DELETE FROM NUCLEOAZUFRE"));
        const int an = insertarAnalisis(QStringLiteral("A"));
        const int e = insertarEscenario(an, s, QStringLiteral("Sin multiplicador"));
        auto v = abrir(an);
        for (const QPointF& p : v->Grafico->serie(4)->puntos())
            QCOMPARE(p.y(), 0.0);
        QCOMPARE(escenario(e).texto("EscenarioPromFuncion"), QStringLiteral("Y = 0 * (4000 + 45 * X + -0,11 * X²)"));
    }

    void costoDelMargenConYSinFertilizante() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        // With 46 % nitrogen and a cost of 460 the expected margin cost is 460 / 0.46 = 1000; the
        // zero-nitrogen row is never chosen here.
        store::ejecutar(QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) VALUES "
                                       "('Urea de prueba', 46, 460), ('Agua', 0, 10)"));
        const int conUrea = insertarAnalisis(QStringLiteral("Con urea"));
        store::ejecutar(
            QStringLiteral("UPDATE Analisis SET AnalisisFertilizanteID = (SELECT ID FROM Fertilizantes "
                           "WHERE Nombre = 'Urea de prueba'), AnalisisCostoFertTn = 460, AnalisisNDispRef = 40 "
                           "WHERE AnalisisID = ?"),
            {conUrea});
        const int sinFert = insertarAnalisis(QStringLiteral("Sin fertilizante"));
        // Same cost and reference N but no fertiliser chosen, so the margin cost stays the plain
        // 460.
        store::ejecutar(
            QStringLiteral("UPDATE Analisis SET AnalisisCostoFertTn = 460, AnalisisNDispRef = 40 WHERE AnalisisID = ?"),
            {sinFert});
        Banderas b;
        b.margen = true;
        insertarEscenario(conUrea, s, QStringLiteral("E"), b);
        insertarEscenario(sinFert, s, QStringLiteral("E"), b);
        const double precio = tabEstado().valor(QStringLiteral("PrecioTrigo")).toDouble();
        const double m = 0.9;

        struct Caso {
            int analisis;
            double k;
        };
        // k is the cost CostoMargen must return for each analysis and the one the expected margins
        // are computed with.
        for (const Caso& caso : {Caso{conUrea, 1000.0}, Caso{sinFert, 460.0}}) {
            auto v = abrir(caso.analisis);
            QCOMPARE(v->CostoMargen(), caso.k);
            const auto margen = v->Grafico2->serie(5)->puntos();
            // The margin series starts at the reference N of 40, so index 60 is X = 100.
            QCOMPARE(margen.first().x(), 40.0);
            const double ref = ValorMargen(m, kProm.a, kProm.b, kProm.c, 40, precio, caso.k);
            // Each margin point is the margin at X minus the margin at the reference 40, compared
            // with a tolerance because the subtraction is done on doubles.
            QVERIFY(qAbs(margen[60].y() - (ValorMargen(m, kProm.a, kProm.b, kProm.c, 100, precio, caso.k) - ref)) <
                    1e-9);
            QVERIFY(v->Grafico2->serie(5)->active());
            // The margin flag shows the margin on the economic chart only, not on the yield chart.
            QVERIFY(!v->Grafico->serie(5)->active());
        }
    }

    void fenologia() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        // Start date, end date and a fraction per phenology row.
        insertarFenologia(s, QStringLiteral("1900-12-20T00:00:00"), QStringLiteral("1901-02-15T00:00:00"), 0.25);
        insertarFenologia(s, QStringLiteral("1900-12-25T00:00:00"), QStringLiteral("1901-02-20T00:00:00"), 0.75);
        const int an = insertarAnalisis(QStringLiteral("A"));
        Banderas b;
        b.fenologia = true; // shown as its flag says
        insertarEscenario(an, s, QStringLiteral("E"), b);
        auto v = abrir(an);
        platform::Grafico* g3 = v->FFenologia->Grafico3;
        QCOMPARE(g3->cantidadSeries(), 2);
        // serie(0) plots the start dates as circles and serie(1) the end dates as rectangles, with
        // x in milliseconds since the epoch.
        QCOMPARE(g3->serie(0)->estilo(), platform::Estilo::Circulo);
        QCOMPARE(g3->serie(1)->estilo(), platform::Estilo::Rectangulo);
        QVERIFY(g3->serie(0)->active() && g3->serie(1)->active());
        const auto r1 = g3->serie(0)->puntos();
        QCOMPARE(r1.size(), 2);
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(r1[1].x())).date(), QDate(1900, 12, 25));
        // The fraction 0.75 is plotted as 75.
        QCOMPARE(r1[1].y(), 75.0);
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(g3->serie(1)->puntos()[0].x())).date(), QDate(1901, 2, 15));
        QCOMPARE(g3->formatoFechas(), QStringLiteral("dd/MM"));
    }

    void titulosYEjesDelAnalisis() {
        const int an = insertarAnalisis(QStringLiteral("A"));
        // AnalisisGraficoLimiteEjeY4 becomes the economic chart's right axis increment, with its
        // minimum taken from AnalisisGraficoMinimoEjeY4.
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisTituloEjeY2 = 'Ingreso', "
                                       "AnalisisGraficoMaximoEjeY = 12000, AnalisisGraficoMinimoEjeY4 = -100, "
                                       "AnalisisGraficoMaximoEjeY4 = 300, AnalisisGraficoLimiteEjeY4 = 50 "
                                       "WHERE AnalisisID = ?"),
                        {an});
        auto v = abrir(an);
        using platform::Eje;
        QCOMPARE(v->Grafico->titulo(), QStringLiteral("Rendimiento de maíz en función del N disponible"));
        QCOMPARE(v->Grafico->tituloEje(Eje::Izquierdo), QStringLiteral("Rendimiento (Kg/ha) 14 % HR"));
        QCOMPARE(v->Grafico2->tituloEje(Eje::Inferior), QStringLiteral("Nitrógeno Disponible (Kg/ha)"));
        QCOMPARE(v->Grafico2->titulo(), QStringLiteral("Óptimo económico para la fertilización"));
        QCOMPARE(v->Grafico2->tituloEje(Eje::Izquierdo), QStringLiteral("Ingreso"));
        QCOMPARE(v->Grafico2->tituloEje(Eje::Derecho),
                 QStringLiteral("Margen respecto de la situación de referencia (u$s/ha)"));
        // A stored maximum makes the yield chart's left axis manual; its right axis, with no
        // setting, stays automatic.
        QCOMPARE(v->Grafico->maximo(Eje::Izquierdo), 12000.0);
        QCOMPARE(v->Grafico->incremento(Eje::Izquierdo), 2000.0);
        QVERIFY(!v->Grafico->automatico(Eje::Izquierdo));
        QVERIFY(v->Grafico->automatico(Eje::Derecho));
        QVERIFY(!v->Grafico2->automatico(Eje::Derecho));
        QCOMPARE(v->Grafico2->minimo(Eje::Derecho), -100.0);
        QCOMPARE(v->Grafico2->incremento(Eje::Derecho), 50.0);
        // An analysis without scenarios: empty grid, empty charts.
        QCOMPARE(v->grilla->model()->rowCount(), 0);
        QCOMPARE(v->Grafico->cantidadSeries(), 0);
        QCOMPARE(v->FFenologia->Grafico3->cantidadSeries(), 0);
        // The database's default colour is white.
        QCOMPARE(v->Grafico->colorFondo(), QColor(Qt::white));
    }

    void anchosIgualesAlRedimensionar() {
        // A window built directly, without an analysis, is enough for the layout.
        TFGrafico v;
        v.setWindowState(Qt::WindowNoState);
        v.resize(1183, 700);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // Resized again after exposure and FormResize called directly, so the widths are computed
        // on the shown layout.
        v.resize(1183, 700);
        v.FormResize();
        // The yield chart takes half of what the side panel leaves, rounded;
        // the economic chart the rest.
        const int mitad = qRound((1183 - v.sPanel5->width()) / 2.0);
        QCOMPARE(v.Panel5->width(), mitad);
        QCOMPARE(v.Grafico2->width(), 1183 - v.sPanel5->width() - mitad);
        QCOMPARE(v.Panel5->width() + v.Panel6->width() + v.sPanel5->width(), 1183);
        v.close();
    }

    // Every way of closing the window stores what is pending and empties
    // the enlarged charts before the modal display ends.
    void cerrarDeCadaForma_data() {
        QTest::addColumn<QString>("forma");
        QTest::newRow("Salir") << QStringLiteral("Salir");
        QTest::newRow("Escape") << QStringLiteral("Escape");
        QTest::newRow("cuadro de cierre") << QStringLiteral("cierre");
    }
    void cerrarDeCadaForma() {
        QFETCH(QString, forma);
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = insertarAnalisis(QStringLiteral("A"));
        const int e = insertarEscenario(an, s, QStringLiteral("E"));

        // Starts at -1 so a timer callback that never ran or stopped early fails the comparison
        // after MostrarGrafico returns.
        int ampliadas0 = -1;
        // The zero timer fires once the modal display started by MostrarGrafico is running, so the
        // window is driven from inside it.
        QTimer::singleShot(0, [&] {
            TFGrafico* v = FGrafico;
            QVERIFY(v && v->isVisible());
            ampliadas0 = frmGraficoAmpliado->graficoRendimiento->cantidadSeries();
            v->FFenologia->show();
            // Pending edits in the grid's query and in the state table must be stored by every way
            // of closing.
            v->qryGrilla.asignar(QStringLiteral("ESCENARIOINCREMENTO"), true);
            tabEstado().asignar(QStringLiteral("PrecioTrigo"), 215.0);
            if (forma == QLatin1String("Salir"))
                v->Button1->click();
            else if (forma == QLatin1String("Escape"))
                QTest::keyClick(v->grilla, Qt::Key_Escape);
            else
                v->close();
        });
        // Returns only after the timer callback has closed the window.
        MostrarGrafico(an);
        // Six series on the enlarged chart while open proves the emptying checked below happens at
        // closing.
        QCOMPARE(ampliadas0, 6);
        QVERIFY(!FGrafico->isVisible());
        QVERIFY(!FGrafico->FFenologia->isVisible());
        QCOMPARE(frmGraficoAmpliado->graficoRendimiento->cantidadSeries(), 0);
        QCOMPARE(frmGraficoAnalisis->graficoAnalisis->cantidadSeries(), 0);
        QVERIFY(escenario(e).logico("EscenarioIncremento"));
        store::Consulta estado;
        estado.abrir(QStringLiteral("SELECT PrecioTrigo FROM Estado"));
        QCOMPARE(estado.numero("PrecioTrigo"), 215.0);
        // The window object outlives its closing, so it is deleted here.
        delete FGrafico;
    }

    // Opened as the analysis editor opens it: another analysis chosen in the
    // combo is rebuilt and stays the state's analysis after closing.
    void abrirElegirOtroYCerrar() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int a1 = insertarAnalisis(QStringLiteral("Primero"));
        const int a2 = insertarAnalisis(QStringLiteral("Segundo"));
        const int e1 = insertarEscenario(a1, s, QStringLiteral("E1"));
        insertarEscenario(a2, s, QStringLiteral("E2a"));
        insertarEscenario(a2, s, QStringLiteral("E2b"));

        int seriesPrimero = -1, seriesSegundo = -1;
        int ampliadasAlCerrar = -1;
        bool fenologiaVisible = true;
        QTimer::singleShot(0, [&] {
            TFGrafico* v = FGrafico;
            QVERIFY(v && v->isVisible());
            seriesPrimero = v->Grafico->cantidadSeries();
            v->FFenologia->show();
            // A pending change of a scenario's flag is stored before the
            // window moves to the other analysis.
            v->qryGrilla.asignar(QStringLiteral("ESCENARIOMARGEN"), true);
            // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to
            // run the switch to the other analysis.
            const int i = v->dbComboAnalisis->findText(QStringLiteral("Segundo"));
            v->dbComboAnalisis->setCurrentIndex(i);
            emit v->dbComboAnalisis->activated(i);
            // Two scenarios in the second analysis give 12 series, replacing the first analysis's
            // 6.
            seriesSegundo = v->Grafico->cantidadSeries();
            v->Button1->click();
            ampliadasAlCerrar = frmGraficoAmpliado->graficoRendimiento->cantidadSeries() +
                                frmGraficoAnalisis->graficoAnalisis->cantidadSeries();
            fenologiaVisible = v->FFenologia->isVisible();
        });
        MostrarGrafico(a1);
        QCOMPARE(seriesPrimero, 6);
        QCOMPARE(seriesSegundo, 12);
        QCOMPARE(ampliadasAlCerrar, 0);
        QVERIFY(!fenologiaVisible);
        QVERIFY(!FGrafico->isVisible());
        store::Consulta estado;
        estado.abrir(QStringLiteral("SELECT AnalisisId FROM Estado"));
        // The analysis last chosen in the combo is stored as the state's analysis.
        QCOMPARE(estado.entero("AnalisisId"), a2);
        QVERIFY(escenario(e1).logico("EscenarioMargen"));
        delete FGrafico;
        // Deleting the window also leaves the FGrafico pointer null.
        QVERIFY(FGrafico == nullptr);
    }
};

// Runs every private slot, each _data slot first supplying the rows for its namesake.
QTEST_MAIN(TestFGrafico)
#include "test_fgrafico.moc"
