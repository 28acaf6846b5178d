// The analysis window's tools: the phenology window beside it ("Fenología")
// and the pocket calculator ("Calculadora").

#include "baseventana.h"
#include "calculadora.h"
#include "combobusqueda.h"
#include "estado.h"
#include "fenologia.h"
#include "fgrafico.h"
#include "grafico.h"
#include "referencia.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <cmath>

using namespace referencia;

namespace {

// An analysis of one scenario; with phenology rows when asked.
int analisis(bool conFenologia) {
    Sitio s;
    insertarSitio(s);
    insertarCurvas(s);
    if (conFenologia)
        insertarFenologia(s, QStringLiteral("1900-12-20T00:00:00"), QStringLiteral("1901-02-15T00:00:00"), 0.5);
    const int an = insertarAnalisis(QStringLiteral("A"));
    insertarEscenario(an, s, QStringLiteral("E"));
    return an;
}

} // namespace

class TestHerramientas : public BaseVentana {
    Q_OBJECT

private slots:
    // The phenology window opens modeless: the analysis window stays the
    // modal one and usable; a second press brings it forward unchanged;
    // Escape closes it alone; closing the analysis window closes it.
    void fenologiaJuntoALaVentana() {
        const int an = analisis(true);
        bool visto = false;
        QTimer::singleShot(0, [&] {
            TFGrafico* v = FGrafico;
            auto cerrar = qScopeGuard([v] { v->close(); });
            TFFenologia* f = v->FFenologia;
            QVERIFY(!f->isVisible());
            v->btnUsoGrafico->click();
            QVERIFY(f->isVisible());
            QVERIFY(!f->isModal());
            QCOMPARE(QApplication::activeModalWidget(), v);
            QVERIFY(v->isEnabled() && v->btnUsoGrafico->isEnabled());
            QCOMPARE(f->Grafico3->cantidadSeries(), 2);
            QCOMPARE(f->Grafico3->serie(0)->cantidadPuntos(), 1);
            if (qEnvironmentVariableIsSet("ZEAGRON_CAPTURA"))
                f->grab().save(qEnvironmentVariable("ZEAGRON_CAPTURA"));

            v->btnUsoGrafico->click();
            QVERIFY(f->isVisible());
            QCOMPARE(f->Grafico3->cantidadSeries(), 2);

            QTest::keyClick(f, Qt::Key_Escape);
            QVERIFY(!f->isVisible());
            QVERIFY(v->isVisible());

            v->btnUsoGrafico->click();
            QVERIFY(f->isVisible());
            visto = true;
        });
        MostrarGrafico(an);
        QVERIFY(visto);
        QVERIFY(!FGrafico->isVisible());
        QVERIFY(!FGrafico->FFenologia->isVisible());
        delete FGrafico;
        FGrafico = nullptr;
    }

    // A scenario whose region, hybrid and date have no phenology rows still
    // has its two series, empty.
    void sinFilasDeFenologia() {
        const int an = analisis(false);
        tabEstado().editar();
        tabEstado().asignar(QStringLiteral("AnalisisId"), an);
        tabEstado().publicar();
        TFGrafico v;
        v.dbComboAnalisis->setKeyValue(an);
        v.FormShow();
        platform::Grafico* g = v.FFenologia->Grafico3;
        QCOMPARE(g->cantidadSeries(), 2);
        QCOMPARE(g->serie(0)->cantidadPuntos(), 0);
        QCOMPARE(g->serie(1)->cantidadPuntos(), 0);
    }

    // Before any scenario, the axis shows day and month, not 1900/1901.
    void ejeVacioDiaYMes() {
        TFFenologia f;
        QCOMPARE(f.Grafico3->formatoFechas(), QStringLiteral("dd/MM"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Fenología"));
        QVERIFY(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // Every point is drawn against the left axis: the chart shows no empty
    // scale on the right.
    void sinEscalaDerechaVacia() {
        auto v = abrir(analisis(true));
        TFFenologia* f = v->FFenologia;
        f->mostrar();
        QCoreApplication::processEvents();
        QStringList aLaDerecha;
        for (QAbstractAxis* eje : f->Grafico3->chart()->axes())
            if (eje->alignment() == Qt::AlignRight && eje->isVisible())
                aLaDerecha << eje->titleText();
        QCOMPARE(aLaDerecha, QStringList());
        for (platform::Serie* s : f->Grafico3->series())
            QCOMPARE(s->eje(), platform::EjeVertical::Izquierdo);
        f->close();
    }

    // Points at 0 % and 100 % are drawn whole: the scale keeps 10 pixels
    // beyond them at both ends, at any height of the window, and its labels
    // stay on round values.
    void extremosEnteros_data() {
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("al abrir") << QSize();
        QTest::newRow("baja") << QSize(700, 360);
        QTest::newRow("alta") << QSize(900, 700);
    }
    void extremosEnteros() {
        QFETCH(QSize, tamano);
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        insertarFenologia(s, QStringLiteral("1900-12-20T00:00:00"), QStringLiteral("1901-02-15T00:00:00"), 0);
        insertarFenologia(s, QStringLiteral("1900-12-30T00:00:00"), QStringLiteral("1901-02-25T00:00:00"), 1);
        const int an = insertarAnalisis(QStringLiteral("A"));
        Banderas b;
        b.fenologia = true;
        insertarEscenario(an, s, QStringLiteral("E"), b);
        auto v = abrir(an);
        TFFenologia* f = v->FFenologia;
        f->mostrar();
        if (tamano.isValid())
            f->resize(tamano);
        QCoreApplication::processEvents();
        platform::Grafico* g = f->Grafico3;
        g->grab(); // laid out and scaled as on screen
        const QRectF area = g->chart()->mapRectToScene(g->chart()->plotArea());
        const double x = g->serie(0)->puntos().at(0).x();
        const double arriba = g->valorAEscena(QPointF(x, 100)).y();
        const double abajo = g->valorAEscena(QPointF(x, 0)).y();
        QVERIFY2(arriba >= area.top() + 9.5 && arriba <= area.top() + 10.5,
                 qPrintable(QStringLiteral("100 % a %1 px del borde").arg(arriba - area.top())));
        QVERIFY2(abajo <= area.bottom() - 9.5 && abajo >= area.bottom() - 10.5,
                 qPrintable(QStringLiteral("0 % a %1 px del borde").arg(area.bottom() - abajo)));
        QValueAxis* eje = nullptr;
        for (QAbstractAxis* e : g->chart()->axes(Qt::Vertical))
            if (e->alignment() == Qt::AlignLeft)
                eje = qobject_cast<QValueAxis*>(e);
        QVERIFY(eje);
        QCOMPARE(eje->tickType(), QValueAxis::TicksDynamic);
        const double vueltas = eje->tickAnchor() / eje->tickInterval();
        QCOMPARE(vueltas, std::round(vueltas));
        f->close();
    }

    // It opens centred on the main window.
    void centradaSobreLaPrincipal() {
        QWidget principal;
        principal.setObjectName(QStringLiteral("FMain"));
        principal.setGeometry(100, 80, 900, 600);
        principal.show();
        TFFenologia f;
        f.mostrar();
        QVERIFY(f.isVisible());
        QVERIFY((f.frameGeometry().center() - principal.frameGeometry().center()).manhattanLength() <= 2);
        f.close();
    }

    // "Calculadora" shows the calculator made at start-up, modally, and the
    // calculator keeps its state from one opening to the next.
    void calculadoraDesdeLaVentana() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        FrmCalculadora = new TFrmCalculadora;
        auto borrar = qScopeGuard([] {
            delete FrmCalculadora;
            FrmCalculadora = nullptr;
        });
        const int an = analisis(false);
        QString primera, segunda;
        QTimer::singleShot(0, [&] {
            TFGrafico* v = FGrafico;
            auto cerrar = qScopeGuard([v] { v->close(); });
            QVERIFY(modal([v] { v->btnCalculadora->click(); },
                          [&](QWidget* w) {
                              QCOMPARE(w, FrmCalculadora);
                              FrmCalculadora->Btn1Click();
                              FrmCalculadora->BtnSumaClick();
                              FrmCalculadora->Btn2Click();
                              FrmCalculadora->BtnEqualClick();
                              primera = FrmCalculadora->EdtDisplay->text();
                          }));
            QVERIFY(modal([v] { v->btnCalculadora->click(); },
                          [&](QWidget*) { segunda = FrmCalculadora->EdtDisplay->text(); }));
        });
        MostrarGrafico(an);
        QCOMPARE(primera, QStringLiteral("3"));
        QCOMPARE(segunda, QStringLiteral("3"));
        delete FGrafico;
        FGrafico = nullptr;
    }
};

QTEST_MAIN(TestHerramientas)
#include "test_herramientas.moc"
