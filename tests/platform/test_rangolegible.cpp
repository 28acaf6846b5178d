// The round range of an automatic axis, worked out before it is set: the
// same range and labels as QtCharts' own "nice numbers", so that setting it
// once draws the same axis as setting a range and rounding it after.

#include "grafico.h"

#include <QTest>
#include <QValueAxis>

class TestRangoLegible : public QObject {
    Q_OBJECT

private slots:
    void comoLosNumerosRedondosDeQtCharts_data() {
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<int>("marcas");
        QTest::newRow("incremento") << -12.31 << 45.2 << 5;
        QTest::newRow("margen") << -180.4 << 612.9 << 5;
        QTest::newRow("marcas de una vez anterior") << -180.4 << 612.9 << 9;
        QTest::newRow("pequeño") << 0.013 << 0.0171 << 5;
        QTest::newRow("negativo") << -3000.0 << -2999.0 << 7;
    }
    void comoLosNumerosRedondosDeQtCharts() {
        QFETCH(double, minimo);
        QFETCH(double, maximo);
        QFETCH(int, marcas);
        QValueAxis eje;
        eje.setTickCount(marcas);
        eje.setRange(minimo, maximo);
        eje.applyNiceNumbers();
        double mi = minimo, ma = maximo;
        int m = marcas;
        platform::rangoLegible(mi, ma, m);
        QCOMPARE(mi, eje.min());
        QCOMPARE(ma, eje.max());
        QCOMPARE(m, eje.tickCount());
    }
};

QTEST_MAIN(TestRangoLegible)
#include "test_rangolegible.moc"
