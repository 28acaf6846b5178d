// Series visibility from the scenario grid: a click in a check-box column
// stores the flags and the equation texts, then shows and hides the
// scenario's series on the four curve charts exactly as the next rebuild
// draws them, with one legend entry per scenario that shows a level.

#include "basedatos.h"
#include "baseventana.h"
#include "combobusqueda.h"
#include "consulta.h"
#include "curvas.h"
#include "estado.h"
#include "fenologia.h"
#include "fgrafico.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "referencia.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>

using namespace referencia;

namespace {

store::Consulta fila(int id) {
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioID = ?"), {id});
    return c;
}

QList<platform::Grafico*> cuatro(TFGrafico& v) {
    return {v.Grafico, frmGraficoAmpliado->graficoRendimiento, v.Grafico2, frmGraficoAnalisis->graficoAnalisis};
}

// Banderas from "p80 prom p20 incremento margen" as five 0/1 characters.
Banderas banderas(const QString& b) {
    return {b[0] == '1', b[1] == '1', b[2] == '1', b[3] == '1', b[4] == '1'};
}

// Active and legend switches of every series of the four charts, one text
// per chart: "A" active and listed, "a" active, "-" hidden ("L" would be a
// hidden series with its switch on, which lists nothing).
QStringList estado(TFGrafico& v) {
    QStringList r;
    for (platform::Grafico* g : cuatro(v)) {
        QString t;
        for (platform::Serie* s : g->series())
            t += s->active() ? (s->showInLegend() ? 'A' : 'a') : (s->showInLegend() ? 'L' : '-');
        r.append(t);
    }
    return r;
}

// Selects a row of the grid as the user does, then clicks a column.
void clic(TFGrafico& v, int filaGrilla, int columna) {
    v.grilla->setCurrentIndex(v.dtsGrilla->index(filaGrilla, 1));
    v.grillaCellClick(columna);
}

} // namespace

class TestVisibilidad : public BaseVentana {
    Q_OBJECT

private slots:
    // One click on the middle scenario of three; the scenarios around it
    // keep their series as they were.
    void clicEnUnaColumna_data() {
        QTest::addColumn<QString>("antes");       // p80 prom p20 incremento margen
        QTest::addColumn<int>("columna");         // grid column
        QTest::addColumn<QString>("despues");     // flags stored
        QTest::addColumn<QString>("rendimiento"); // the six slots on the yield pair
        QTest::addColumn<QString>("economico");   // on the economic pair

        QTest::newRow("solo P80, se oculta") << "10011" << 2 << "00000"
                                             << "------"
                                             << "------";
        QTest::newRow("se muestra P80 con incremento") << "00010" << 2 << "10010"
                                                       << "--Aa--"
                                                       << "--A---";
        QTest::newRow("se muestra P20 con margen") << "00001" << 4 << "00101"
                                                   << "A-----"
                                                   << "Aa----";
        QTest::newRow("ocultar el promedio pasa la leyenda a P80") << "11100" << 3 << "10100"
                                                                   << "a-A---"
                                                                   << "a-A---";
        QTest::newRow("ocultar P20 no mueve la leyenda") << "11100" << 4 << "11000"
                                                         << "--a-A-"
                                                         << "--a-A-";
        QTest::newRow("ocultar P80 con P20 la pasa a P20") << "10100" << 2 << "00100"
                                                           << "A-----"
                                                           << "A-----";
        QTest::newRow("mostrar el promedio la toma") << "10100" << 3 << "11100"
                                                     << "a-a-A-"
                                                     << "a-a-A-";
        QTest::newRow("mostrar P80 junto al promedio no") << "01000" << 2 << "11000"
                                                          << "--a-A-"
                                                          << "--a-A-";
        QTest::newRow("quitar incremento") << "11011" << 5 << "11001"
                                           << "--a-A-"
                                           << "--aaAa";
        QTest::newRow("poner incremento") << "01001" << 5 << "01011"
                                          << "----Aa"
                                          << "----Aa";
        QTest::newRow("quitar margen") << "11011" << 6 << "11010"
                                       << "--aaAa"
                                       << "--a-A-";
        QTest::newRow("margen sin niveles") << "00000" << 6 << "00001"
                                            << "------"
                                            << "------";
        QTest::newRow("otra columna") << "11111" << 1 << "11111"
                                      << "aaaaAa"
                                      << "aaaaAa";
        QTest::newRow("columna de ecuación") << "11111" << 33 << "11111"
                                             << "aaaaAa"
                                             << "aaaaAa";
    }
    void clicEnUnaColumna() {
        QFETCH(QString, antes);
        QFETCH(int, columna);
        QFETCH(QString, despues);
        QFETCH(QString, rendimiento);
        QFETCH(QString, economico);
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = insertarAnalisis(QStringLiteral("A"));
        insertarEscenario(an, s, QStringLiteral("Antes"), banderas("11111"));
        const int e = insertarEscenario(an, s, QStringLiteral("Medio"), banderas(antes));
        insertarEscenario(an, s, QStringLiteral("Después"), banderas("10100"));
        auto v = abrir(an);
        const QStringList inicial = estado(*v);

        clic(*v, 1, columna);

        const store::Consulta f = fila(e);
        const QString guardado =
            QString::number(f.logico("EscenarioP80")) + QString::number(f.logico("EscenarioProm")) +
            QString::number(f.logico("EscenarioP20")) + QString::number(f.logico("EscenarioIncremento")) +
            QString::number(f.logico("EscenarioMargen"));
        QCOMPARE(guardado, despues);
        QVERIFY(!v->qryGrilla.enEdicion());
        const QStringList ahora = estado(*v);
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(ahora[c].mid(6, 6), c < 2 ? rendimiento : economico);
            QCOMPARE(ahora[c].left(6), inicial[c].left(6));
            QCOMPARE(ahora[c].mid(12), inicial[c].mid(12));
        }
        // Equation texts: a shown level's as the rebuild writes it, a hidden
        // level's empty.
        const double m = s.modFosforo * s.modAzufre;
        const Curva curvasNivel[] = {kP20, kP80, kProm};
        for (int n = 0; n < 3; ++n) {
            const bool mostrado = despues[n == 0 ? 2 : n == 1 ? 0 : 1] == '1';
            const Curva& k = curvasNivel[n];
            const QString esperado = curvas::textoEcuacion(m, {k.a, k.b, k.c});
            const QString columnaTexto = QLatin1String(curvas::niveles()[n].columnaFuncion);
            if (visibilidad::nivelDeColumna(columna) == curvas::Nivel(n) || columna == 1)
                QCOMPARE(f.texto(columnaTexto), mostrado ? esperado : QString());
        }
        // What the click left is what a rebuild draws.
        v->FormShow();
        QCOMPARE(estado(*v), ahora);
    }

    // A random run of clicks over three scenarios: the charts then show,
    // and list, exactly what a rebuild from the stored flags draws.
    void clicsAlAzarIgualAReconstruir_data() {
        QTest::addColumn<quint32>("semilla");
        for (quint32 semilla : {1u, 7u, 42u, 2024u})
            QTest::newRow(qPrintable(QString::number(semilla))) << semilla;
    }
    void clicsAlAzarIgualAReconstruir() {
        QFETCH(quint32, semilla);
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        Sitio sinCurvas = s;
        sinCurvas.fecha = QStringLiteral("01/11");
        const int an = insertarAnalisis(QStringLiteral("A"));
        insertarEscenario(an, s, QStringLiteral("E1"), banderas("11100"));
        insertarEscenario(an, sinCurvas, QStringLiteral("Sin curvas"), banderas("10011"));
        insertarEscenario(an, s, QStringLiteral("E2"), banderas("01011"));
        insertarEscenario(an, s, QStringLiteral("E3"), banderas("00000"));
        auto v = abrir(an);
        QCOMPARE(tomarMensajes().size(), 1); // the scenario without curves
        QRandomGenerator azar(semilla);
        for (int i = 0; i < 60; ++i)
            clic(*v, azar.bounded(4), 2 + azar.bounded(6));
        const QStringList tras = estado(*v);
        v->FormShow();
        QCOMPARE(tomarMensajes().size(), 1);
        QCOMPARE(estado(*v), tras);
        // One legend entry per scenario that shows a level.
        store::Consulta todos;
        todos.abrir(QStringLiteral("SELECT EscenarioP80 + EscenarioProm + EscenarioP20 AS N FROM Escenarios "
                                   "WHERE EscenarioAnalisisID = ? AND EscenarioNombre <> 'Sin curvas' "
                                   "ORDER BY EscenarioID"),
                    {an});
        int conNivel = 0;
        for (todos.primero(); !todos.eof(); todos.siguiente())
            conNivel += todos.entero("N") > 0;
        for (const QString& t : tras)
            QCOMPARE(int(t.count('A')), conNivel);
    }

    // A scenario without curves keeps its index -1: its flags still invert
    // and are stored, and no series of another scenario changes.
    void escenarioSinCurvasAntesDeOtro() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        Sitio sinCurvas = s;
        sinCurvas.fecha = QStringLiteral("01/11");
        const int an = insertarAnalisis(QStringLiteral("A"));
        const int sin = insertarEscenario(an, sinCurvas, QStringLiteral("Sin curvas"), banderas("11111"));
        insertarEscenario(an, s, QStringLiteral("Con curvas"), banderas("11111"));
        auto v = abrir(an);
        tomarMensajes();
        const QStringList antes = estado(*v);
        for (int columna = 2; columna <= 7; ++columna)
            clic(*v, 0, columna);
        QCOMPARE(estado(*v), antes);
        const store::Consulta f = fila(sin);
        QVERIFY(!f.logico("EscenarioP80") && !f.logico("EscenarioProm") && !f.logico("EscenarioP20"));
        QVERIFY(f.logico("EscenarioFenologia"));
        // Hiding the last level cleared both secondaries, then each click
        // inverted them again.
        QVERIFY(f.logico("EscenarioIncremento") && f.logico("EscenarioMargen"));
        // Showing a level of a scenario without curves writes no equation.
        clic(*v, 0, 2);
        QCOMPARE(fila(sin).texto("EscenarioP80Funcion"), QString());
        QVERIFY(fila(sin).logico("EscenarioP80"));
        QCOMPARE(estado(*v), antes);
    }

    // A level without a curve row of its own shows no equation text.
    void nivelSinCurvaSinEcuacion() {
        Sitio s;
        insertarSitio(s);
        insertarCurva(s, QStringLiteral("P20"), kP20);
        insertarCurva(s, QStringLiteral("Prom."), kProm);
        const int an = insertarAnalisis(QStringLiteral("A"));
        const int e = insertarEscenario(an, s, QStringLiteral("Sin P80"), banderas("01100"));
        store::ejecutar(QStringLiteral("UPDATE Escenarios SET EscenarioP80ValorA = 1, EscenarioP80ValorB = 2, "
                                       "EscenarioP80ValorC = 3 WHERE EscenarioID = ?"),
                        {e});
        auto v = abrir(an);
        clic(*v, 0, 2);
        QVERIFY(fila(e).logico("EscenarioP80"));
        QCOMPARE(fila(e).texto("EscenarioP80Funcion"), QString());
        clic(*v, 0, 4);
        QCOMPARE(fila(e).texto("EscenarioP20Funcion"), QString());
        clic(*v, 0, 4);
        QCOMPARE(fila(e).texto("EscenarioP20Funcion"), curvas::textoEcuacion(0.9, {kP20.a, kP20.b, kP20.c}));
    }

    void fenologiaMuestraYOcultaElPar() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        insertarFenologia(s, QStringLiteral("1900-12-20T00:00:00"), QStringLiteral("1901-02-15T00:00:00"), 0.5);
        const int an = insertarAnalisis(QStringLiteral("A"));
        const int e1 = insertarEscenario(an, s, QStringLiteral("E1"));
        Banderas conFenologia;
        conFenologia.fenologia = true;
        insertarEscenario(an, s, QStringLiteral("E2"), conFenologia);
        auto v = abrir(an);
        platform::Grafico* g3 = v->FFenologia->Grafico3;
        // E1's flag is clear: its pair is hidden until the click sets it.
        QVERIFY(!g3->serie(0)->active() && !g3->serie(1)->active());
        const QStringList curvasAntes = estado(*v);
        clic(*v, 0, 7); // clear: shown, and the flag set
        QVERIFY(fila(e1).logico("EscenarioFenologia"));
        QVERIFY(g3->serie(0)->active() && g3->serie(1)->active());
        clic(*v, 0, 7);
        QVERIFY(!fila(e1).logico("EscenarioFenologia"));
        QVERIFY(!g3->serie(0)->active() && !g3->serie(1)->active());
        QVERIFY(g3->serie(2)->active() && g3->serie(3)->active());
        QCOMPARE(estado(*v), curvasAntes);
    }

    void grillaVaciaNoHaceNada() {
        const int an = insertarAnalisis(QStringLiteral("Vacío"));
        auto v = abrir(an);
        for (int columna = 0; columna < 36; ++columna)
            v->grillaCellClick(columna);
        QCOMPARE(v->Grafico->cantidadSeries(), 0);
        QVERIFY(!v->qryGrilla.enEdicion());
    }

    // A toggle is stored at once: a rebuild ("Calcular", another analysis)
    // or deleting another scenario keeps it.
    void elCambioSobreviveAReconstruirYBorrar() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = insertarAnalisis(QStringLiteral("A"));
        const int e1 = insertarEscenario(an, s, QStringLiteral("E1"));
        const int e2 = insertarEscenario(an, s, QStringLiteral("E2"));
        auto v = abrir(an);
        clic(*v, 1, 3);
        v->FormShow();
        QVERIFY(!fila(e2).logico("EscenarioProm"));
        QVERIFY(!v->Grafico->serie(10)->active());
        QVERIFY(v->Grafico->serie(8)->showInLegend());
        clic(*v, 1, 5);
        dialogos().respuestas.enqueue(true);
        v->grilla->setCurrentIndex(v->dtsGrilla->index(0, 1));
        v->Button5->click();
        QCOMPARE(fila(e1).cantidad(), 0);
        QVERIFY(fila(e2).logico("EscenarioIncremento"));
        QCOMPARE(v->Grafico->cantidadSeries(), 6);
        QVERIFY(v->Grafico->serie(3)->active());
        QVERIFY(!v->Grafico->serie(5)->active());
    }

    // The grid's current row and the current scenario are one, also when
    // the user clicks a cell with the mouse; the row is painted.
    void elClicDelRatonActuaSobreSuFila() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = insertarAnalisis(QStringLiteral("A"));
        insertarEscenario(an, s, QStringLiteral("E1"));
        const int e2 = insertarEscenario(an, s, QStringLiteral("E2"));
        auto v = abrir(an);
        v->setWindowState(Qt::WindowNoState);
        v->resize(1280, 700);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        const QModelIndex celda = v->dtsGrilla->index(1, 2);
        QTest::mouseClick(v->grilla->viewport(), Qt::LeftButton, {}, v->grilla->visualRect(celda).center());
        QCOMPARE(v->qryGrilla.posicion(), 1);
        QVERIFY(!fila(e2).logico("EscenarioP80"));
        QVERIFY(!v->Grafico->serie(8)->active());
        QVERIFY(v->Grafico->serie(2)->active());
        QCOMPARE(v->dtsGrilla->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xA6, 0xCA, 0xF0));
        QVERIFY(!v->dtsGrilla->index(0, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(v->dtsGrilla->index(1, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        v->close();
    }

    // Names with markup characters are drawn as typed, in the legend too.
    void nombresConMarcasSeMuestranIntactos() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = insertarAnalisis(QStringLiteral("A"));
        const QString nombre = QStringLiteral("Lote <A> N < 100 & más");
        insertarEscenario(an, s, nombre);
        auto v = abrir(an);
        v->setWindowState(Qt::WindowNoState);
        v->resize(1280, 700);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QCOMPARE(v->Grafico->serie(4)->title(), nombre);
        // The chart draws its legend itself, as plain text.
        QStringList textos;
        for (const platform::Grafico::EntradaLeyenda& e : v->Grafico->leyenda().entradas)
            textos.append(e.texto);
        QVERIFY2(textos.contains(nombre), qPrintable(textos.join(" | ")));
        v->close();
    }
};

QTEST_MAIN(TestVisibilidad)
#include "test_visibilidad.moc"
