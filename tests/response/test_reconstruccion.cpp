// What a rebuild of the analysis window keeps: the scenario the user stands
// on (in the grid and in its query alike), so that the buttons under the
// grid act on it even when leaving an input has just rebuilt everything;
// and the phenology points hidden as the grid's "Fenología" says.

#include "basedatos.h"
#include "baseventana.h"
#include "consulta.h"
#include "escenario.h"
#include "fenologia.h"
#include "fgrafico.h"
#include "grafico.h"
#include "referencia.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace referencia;

namespace {

QStringList nombres(int analisis) {
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT EscenarioNombre FROM Escenarios WHERE EscenarioAnalisisID = ? ORDER BY EscenarioID"),
            {analisis});
    QStringList n;
    for (c.primero(); !c.eof(); c.siguiente())
        n.append(c.texto(QStringLiteral("EscenarioNombre")));
    return n;
}

qint64 color(int escenario) {
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT EscenarioColor FROM Escenarios WHERE EscenarioID = ?"), {escenario});
    return c.valor(QStringLiteral("EscenarioColor")).toLongLong();
}

// The current scenario as the grid shows it and as its query stands.
QString actualGrilla(TFGrafico& v) {
    return v.qryGrilla.valor(v.grilla->currentIndex().row(), QStringLiteral("ESCENARIONOMBRE")).toString();
}
QString actualConsulta(TFGrafico& v) {
    return v.qryGrilla.texto(QStringLiteral("ESCENARIONOMBRE"));
}

// Leaving an economic input with a new accepted value.
void salir(TFGrafico& v, const QString& entrada) {
    if (entrada == QLatin1String("precio")) {
        v.EPrecio->setText(QStringLiteral("250"));
        v.EPrecioExit();
    } else if (entrada == QLatin1String("N de referencia")) {
        v.ENDispRef->setText(QStringLiteral("80"));
        v.EdtMargenExit();
    } else {
        v.ECostoFert->setText(QStringLiteral("500"));
        v.ECostoFertExit();
    }
}

} // namespace

class TestReconstruccion : public BaseVentana {
    Q_OBJECT

private slots:
    // The second of three scenarios selected, an input left (the price and
    // the reference nitrogen rebuild the window), then a button under the
    // grid: it acts on the second scenario.
    void escenarioActualTrasSalir_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("accion");
        for (const char* entrada : {"precio", "N de referencia", "costo"})
            for (const char* accion : {"borrar", "modificar", "color"})
                QTest::addRow("%s, %s", entrada, accion) << QString::fromUtf8(entrada) << QString::fromUtf8(accion);
    }
    void escenarioActualTrasSalir() {
        QFETCH(QString, entrada);
        QFETCH(QString, accion);
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = insertarAnalisis(QStringLiteral("A"));
        const int uno = insertarEscenario(an, s, QStringLiteral("Uno"));
        const int dos = insertarEscenario(an, s, QStringLiteral("Dos"));
        const int tres = insertarEscenario(an, s, QStringLiteral("Tres"));
        auto v = abrir(an);
        v->grilla->setCurrentIndex(v->dtsGrilla->index(1, 3));
        QCOMPARE(actualConsulta(*v), QStringLiteral("Dos"));

        salir(*v, entrada);
        QCOMPARE(actualGrilla(*v), QStringLiteral("Dos"));
        QCOMPARE(actualConsulta(*v), QStringLiteral("Dos"));
        QCOMPARE(v->grilla->currentIndex().column(), 3); // the cell, not only the row

        if (accion == QLatin1String("borrar")) {
            dialogos().respuestas.enqueue(true);
            v->Button5->click();
            QCOMPARE(nombres(an), (QStringList{QStringLiteral("Uno"), QStringLiteral("Tres")}));
        } else if (accion == QLatin1String("modificar")) {
            QString abiertoCon;
            QVERIFY(modal([&] { v->Button4->click(); },
                          [&](QWidget* w) {
                              auto* d = qobject_cast<TFEscenario*>(w);
                              QVERIFY(d);
                              abiertoCon = d->ENombreEscenario->text();
                          }));
            QCOMPARE(abiertoCon, QStringLiteral("Dos"));
        } else {
            dialogos().colores.enqueue(QColor(0x12, 0x34, 0x56));
            v->Button6->click();
            QCOMPARE(color(dos), qint64(0x563412));
            QCOMPARE(color(uno), qint64(0));
            QCOMPARE(color(tres), qint64(0));
            // The second scenario's series took it, the first one's did not.
            QCOMPARE(v->Grafico->serie(6)->color(), QColor(0x12, 0x34, 0x56));
            QVERIFY(v->Grafico->serie(0)->color() != QColor(0x12, 0x34, 0x56));
        }
    }

    // The selected scenario deleted: the rebuild lands on the first row.
    void escenarioBorradoVuelveAlPrimero() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = insertarAnalisis(QStringLiteral("A"));
        insertarEscenario(an, s, QStringLiteral("Uno"));
        insertarEscenario(an, s, QStringLiteral("Dos"));
        insertarEscenario(an, s, QStringLiteral("Tres"));
        auto v = abrir(an);
        v->grilla->setCurrentIndex(v->dtsGrilla->index(2, 1));
        dialogos().respuestas.enqueue(true);
        v->Button5->click();
        QCOMPARE(nombres(an), (QStringList{QStringLiteral("Uno"), QStringLiteral("Dos")}));
        QCOMPARE(v->grilla->currentIndex().row(), 0);
        QCOMPARE(actualConsulta(*v), QStringLiteral("Uno"));
        // And the next rebuild stays there.
        salir(*v, QStringLiteral("precio"));
        QCOMPARE(actualGrilla(*v), QStringLiteral("Uno"));
    }

    // The phenology points follow the scenario's flag through rebuilds, as
    // the levels do: unticked in the grid, they stay hidden after the price
    // is left; ticked, they stay shown.
    void fenologiaSigueLaBandera_data() {
        QTest::addColumn<bool>("guardada");
        QTest::addColumn<bool>("clic");
        QTest::newRow("guardada sin marcar") << false << false;
        QTest::newRow("guardada marcada") << true << false;
        QTest::newRow("desmarcada en la grilla") << true << true;
        QTest::newRow("marcada en la grilla") << false << true;
    }
    void fenologiaSigueLaBandera() {
        QFETCH(bool, guardada);
        QFETCH(bool, clic);
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        insertarFenologia(s, QStringLiteral("2020-01-10T00:00:00"), QStringLiteral("2020-03-01T00:00:00"), 0.5);
        const int an = insertarAnalisis(QStringLiteral("A"));
        Banderas b;
        b.fenologia = guardada;
        insertarEscenario(an, s, QStringLiteral("Uno"), b);
        auto v = abrir(an);
        platform::Grafico* g = v->FFenologia->Grafico3;
        QCOMPARE(g->cantidadSeries(), 2);
        QCOMPARE(g->serie(0)->cantidadPuntos(), 1);
        bool esperada = guardada;
        QCOMPARE(g->serie(0)->active(), esperada);
        QCOMPARE(g->serie(1)->active(), esperada);
        if (clic) {
            v->grillaCellClick(7);
            esperada = !esperada;
            QCOMPARE(g->serie(0)->active(), esperada);
        }
        for (int vez = 0; vez < 2; ++vez) {
            salir(*v, QStringLiteral("precio"));
            QCOMPARE(g->serie(0)->active(), esperada);
            QCOMPARE(g->serie(1)->active(), esperada);
        }
        // The next click in the grid shows the change at once.
        v->grillaCellClick(7);
        QCOMPARE(g->serie(0)->active(), !esperada);
    }
};

QTEST_MAIN(TestReconstruccion)
#include "test_reconstruccion.moc"
