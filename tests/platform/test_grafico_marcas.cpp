// The labels of a chart's axes when a range changes by orders of magnitude:
// a shown axis lays its labels out at every change of range or ticks, so
// the step it holds at that moment must suit the range it then has. A
// price or a limit typed by the user (99999999, 650000000) moves an axis
// from 0..140 to 0..10^10 in one go.

#include "grafico.h"

#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTest>
#include <QValueAxis>

#include <algorithm>

using platform::Eje;
using platform::EjeVertical;
using platform::Grafico;
using platform::Serie;

namespace {

// Far more than a chart of 500 x 400 pixels can show, and far fewer than an
// axis stepping 20 at a time over a range of thousands.
constexpr int kPocas = 100;

// The texts the chart's scene holds: the labels of the three axes (and the
// titles, none here).
int textos(const Grafico& g) {
    const QList<QGraphicsItem*> items = g.scene()->items();
    return int(std::count_if(items.cbegin(), items.cend(),
                             [](const QGraphicsItem* i) { return qgraphicsitem_cast<const QGraphicsTextItem*>(i); }));
}

// The most texts the scene held at any change of the left axis: every such
// change has laid the axis out again by the time its signal comes.
class Vigia {
public:
    explicit Vigia(Grafico& g) : g_(g) {
        auto* eje = qobject_cast<QValueAxis*>(g.chart()->axes(Qt::Vertical).at(0));
        const auto anotar = [this] { mayor = std::max(mayor, textos(g_)); };
        QObject::connect(eje, &QValueAxis::rangeChanged, eje, anotar);
        QObject::connect(eje, &QValueAxis::tickIntervalChanged, eje, anotar);
        QObject::connect(eje, &QValueAxis::tickTypeChanged, eje, anotar);
        QObject::connect(eje, &QValueAxis::tickCountChanged, eje, anotar);
        QObject::connect(eje, &QValueAxis::tickAnchorChanged, eje, anotar);
    }
    int mayor = 0;

private:
    Grafico& g_;
};

QList<QPointF> extremos(double desde, double hasta) {
    return {{0, desde}, {250, hasta}};
}

} // namespace

class TestGraficoMarcas : public QObject {
    Q_OBJECT

private slots:
    void rangoNuevo_data() {
        QTest::addColumn<double>("antesDesde");
        QTest::addColumn<double>("antesHasta");
        QTest::addColumn<double>("incremento");
        QTest::addColumn<double>("desde");
        QTest::addColumn<double>("hasta");
        QTest::addColumn<bool>("automatico");
        const struct {
            const char* nombre;
            double antesDesde, antesHasta, incremento, desde, hasta;
        } casos[] = {
            {"0..140 de a 20 a 0..20000", 0, 140, 20, 0, 2e4},
            {"0..140 de a 20 a 0..1e10", 0, 140, 20, 0, 1e10},
            {"0..140 de a 20 a 0..1e300", 0, 140, 20, 0, 1e300},
            {"0..140 de a 20 a -1e10..0", 0, 140, 20, -1e10, 0},
            {"-200..200 de a 10 a -6.5e8..1e3", -200, 200, 10, -6.5e8, 1e3},
            {"0..1e10 de a 1e9 a 0..140", 0, 1e10, 1e9, 0, 140},
            {"0..1e10 de a 1e9 a 0..1e300", 0, 1e10, 1e9, 0, 1e300},
        };
        for (const auto& c : casos) {
            for (const bool automatico : {false, true})
                QTest::addRow("%s, %s", c.nombre, automatico ? "automático" : "fijado")
                    << c.antesDesde << c.antesHasta << c.incremento << c.desde << c.hasta << automatico;
        }
    }
    void rangoNuevo() {
        QFETCH(double, antesDesde);
        QFETCH(double, antesHasta);
        QFETCH(double, incremento);
        QFETCH(double, desde);
        QFETCH(double, hasta);
        QFETCH(bool, automatico);
        Grafico g;
        g.resize(500, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        Serie* s = g.agregarSerie(platform::Estilo::Linea, EjeVertical::Izquierdo);
        s->reemplazar(extremos(antesDesde, antesHasta));
        g.setRango(Eje::Izquierdo, antesDesde, antesHasta);
        g.setIncremento(Eje::Izquierdo, incremento);
        if (automatico) {
            g.setAutomatico(Eje::Izquierdo, true);
            g.maximo(Eje::Izquierdo);
        }
        QCoreApplication::processEvents();
        QVERIFY(textos(g) <= kPocas);

        Vigia vigia(g);
        if (automatico) {
            s->reemplazar(extremos(desde, hasta));
            QVERIFY(g.minimo(Eje::Izquierdo) <= desde);
            QVERIFY(g.maximo(Eje::Izquierdo) >= hasta);
        } else {
            g.setRango(Eje::Izquierdo, desde, hasta);
            QCOMPARE(g.minimo(Eje::Izquierdo), desde);
            QCOMPARE(g.maximo(Eje::Izquierdo), hasta);
        }
        QCoreApplication::processEvents();
        QVERIFY2(vigia.mayor <= kPocas, qPrintable(QString::number(vigia.mayor)));
        QVERIFY(textos(g) <= kPocas);
        // The increment the analysis keeps is not lost on the way.
        QCOMPARE(g.incremento(Eje::Izquierdo), incremento);
    }

    void incrementoFinoSobreRangoAmplio() {
        // A finer increment on a wide range lays nothing out at that step.
        Grafico g;
        g.resize(500, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setRango(Eje::Izquierdo, 0, 1e10);
        g.setIncremento(Eje::Izquierdo, 1e9);
        QCoreApplication::processEvents();
        Vigia vigia(g);
        g.setIncremento(Eje::Izquierdo, 20);
        g.setRango(Eje::Izquierdo, 0, 140);
        QCoreApplication::processEvents();
        QVERIFY2(vigia.mayor <= kPocas, qPrintable(QString::number(vigia.mayor)));
        auto* eje = qobject_cast<QValueAxis*>(g.chart()->axes(Qt::Vertical).at(0));
        QCOMPARE(eje->tickType(), QValueAxis::TicksDynamic);
        QVERIFY(eje->tickInterval() >= 20);
    }
};

QTEST_MAIN(TestGraficoMarcas)
#include "test_grafico_marcas.moc"
