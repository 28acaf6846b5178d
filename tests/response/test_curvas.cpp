// The curve model without any window: formulas, the points of the four
// curves over a range, equation texts, the choice of one curve per level and
// the cost figure of the margin.

#include "codigos.h"
#include "curvas.h"
#include "numeros.h"

#include <QTest>

using curvas::Coeficientes;

class TestCurvas : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the inputs with the expected yield, derivative m·(b + 2·c·N) and margin
    // yield·P/1000 − N·K/1000; at N 100 the derivative is 0.9·(40.5 − 2·0.12·100) = 0.9·16.5.
    void formulas_data() {
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("n");
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("costo");
        QTest::addColumn<double>("rendimiento");
        QTest::addColumn<double>("derivada");
        QTest::addColumn<double>("margen");
        // a 3500, b 40.5, c -0.12 throughout
        QTest::newRow("N 0") << 1.0 << 0.0 << 200.0 << 1000.0 << 3500.0 << 40.5 << 700.0;
        QTest::newRow("N 100, m 0.9") << 0.9 << 100.0 << 200.0 << 1000.0 << 0.9 * (3500 + 4050 - 1200)
                                      << 0.9 * (40.5 - 24) << 0.9 * 6350 * 0.2 - 100.0;
        // Price 0 leaves only the fertilizer term, −50·1000/1000 = −50, while the yield 3500 +
        // 2025 − 300 = 5225 stays as it is.
        QTest::newRow("precio 0") << 1.0 << 50.0 << 0.0 << 1000.0 << 5225.0 << 28.5 << -50.0;
        // m 0 zeroes yield and derivative, so the margin is −80·500/1000 = −40.
        QTest::newRow("m 0") << 0.0 << 80.0 << 200.0 << 500.0 << 0.0 << 0.0 << -40.0;
    }
    void formulas() {
        QFETCH(double, m);
        QFETCH(double, n);
        QFETCH(double, precio);
        QFETCH(double, costo);
        QFETCH(double, rendimiento);
        QFETCH(double, derivada);
        QFETCH(double, margen);
        QCOMPARE(ValorFuncion(m, 3500, 40.5, -0.12, n), rendimiento);
        QCOMPARE(ValorFuncionDerivada(m, 40.5, -0.12, n), derivada);
        // The margin is compared within 1e-9 rather than exactly, since its products of decimal
        // fractions may round differently.
        QVERIFY(qAbs(ValorMargen(m, 3500, 40.5, -0.12, n, precio, costo) - margen) < 1e-9);
    }

    void puntosDeLosCuatroCurvas() {
        const Coeficientes k{3500, 40.5, -0.12};
        // The range 10 to 20 with both ends included gives 11 points per curve; Nref is 0, the
        // price 200 and the cost 1000.
        const auto p = curvas::calcularPuntos(0.9, k, 10, 20, 0, 200, 1000);
        QCOMPARE(p.rendimiento.size(), 11);
        QCOMPARE(p.rendimiento.first(), QPointF(10, ValorFuncion(0.9, 3500, 40.5, -0.12, 10)));
        // The increment is a forward difference: at the top of the range it
        // uses the yield one kilogram beyond, and differs from the marginal
        // yield by m·c.
        const double y21 = ValorFuncion(0.9, 3500, 40.5, -0.12, 21);
        const double y20 = ValorFuncion(0.9, 3500, 40.5, -0.12, 20);
        QCOMPARE(p.incremento.last(), QPointF(20, y21 - y20));
        QVERIFY(qAbs(p.incremento.last().y() - 0.9 * (40.5 - 0.12 * 41)) < 1e-9);
        // Marginal income is the derivative times the price per kilogram, 200/1000 = 0.2.
        QCOMPARE(p.ingresoMarginal.last(), QPointF(20, ValorFuncionDerivada(0.9, 40.5, -0.12, 20) * 0.2));
        // Nref 0: the margin covers the range and starts at margin(10) − m·a·P/1000.
        QCOMPARE(p.margen.size(), 11);
        QVERIFY(qAbs(p.margen.first().y() - (ValorMargen(0.9, 3500, 40.5, -0.12, 10, 200, 1000) - 0.9 * 3500 * 0.2)) <
                1e-9);
    }

    // The margin starts at the first whole N not below Nref and is measured from the margin at
    // Nref: over 0–100, Nref 60 gives 60 to 100, 41 points; 60.5 starts at 61, 40 points; above
    // the range there are none; below it the whole range from 0.
    void margenDesdeLaReferencia_data() {
        QTest::addColumn<double>("nRef");
        QTest::addColumn<int>("primerN");
        QTest::addColumn<int>("cantidad");
        QTest::newRow("Nref en el rango") << 60.0 << 60 << 41;
        QTest::newRow("Nref 60,5 empieza en 61") << 60.5 << 61 << 40;
        // primerN is not read here, since no point is expected.
        QTest::newRow("Nref sobre el rango") << 101.0 << -1 << 0;
        QTest::newRow("Nref bajo el rango") << -5.0 << 0 << 101;
    }
    void margenDesdeLaReferencia() {
        QFETCH(double, nRef);
        QFETCH(int, primerN);
        QFETCH(int, cantidad);
        const Coeficientes k{3500, 40.5, -0.12};
        const auto p = curvas::calcularPuntos(1, k, 0, 100, nRef, 200, 800);
        QCOMPARE(p.margen.size(), cantidad);
        if (cantidad > 0) {
            QCOMPARE(p.margen.first().x(), double(primerN));
            const double ref = ValorMargen(1, 3500, 40.5, -0.12, nRef, 200, 800);
            // The reference margin takes Nref as given, 60.5 included, not the whole N the curve
            // starts at.
            QVERIFY(qAbs(p.margen.first().y() - (ValorMargen(1, 3500, 40.5, -0.12, primerN, 200, 800) - ref)) < 1e-9);
        }
    }

    void casosLimite() {
        const Coeficientes k{3500, 40.5, -0.12};
        // An inverted range gives series without points.
        const auto vacio = curvas::calcularPuntos(1, k, 100, 50, 0, 200, 800);
        QVERIFY(vacio.rendimiento.isEmpty() && vacio.incremento.isEmpty() && vacio.ingresoMarginal.isEmpty() &&
                vacio.margen.isEmpty());
        // Price 0: no marginal income, the margin is −(N − Nref)·K/1000.
        const auto sinPrecio = curvas::calcularPuntos(1, k, 0, 100, 30, 0, 800);
        for (const QPointF& q : sinPrecio.ingresoMarginal)
            QCOMPARE(q.y(), 0.0);
        for (const QPointF& q : sinPrecio.margen)
            QVERIFY(qAbs(q.y() + (q.x() - 30) * 0.8) < 1e-9);
        // m 0 (no multipliers for the codes): flat curves at 0.
        const auto sinMod = curvas::calcularPuntos(0, k, 0, 100, 0, 200, 800);
        for (int i = 0; i < sinMod.rendimiento.size(); ++i) {
            QCOMPARE(sinMod.rendimiento[i].y(), 0.0);
            QCOMPARE(sinMod.incremento[i].y(), 0.0);
            QCOMPARE(sinMod.ingresoMarginal[i].y(), 0.0);
            // With Nref 0 and a zero yield, the margin is just −N·0.8.
            QVERIFY(qAbs(sinMod.margen[i].y() + sinMod.margen[i].x() * 0.8) < 1e-9);
        }
    }

    // The expected texts follow the locale's decimal sign, carry no thousands separator and stop
    // at 50 characters, so the last row ends in the middle of a number.
    void textoEcuacion_data() {
        QTest::addColumn<QLocale>("local");
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<QString>("texto");
        const QLocale coma(QLocale::Spanish, QLocale::Argentina);
        const QLocale punto(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("coma") << coma << 0.9 << 3500.0 << 40.5 << -0.12
                              << QStringLiteral("Y = 0,9 * (3500 + 40,5 * X + -0,12 * X²)");
        QTest::newRow("punto") << punto << 0.9 << 3500.0 << 40.5 << -0.12
                               << QStringLiteral("Y = 0.9 * (3500 + 40.5 * X + -0.12 * X²)");
        QTest::newRow("miles sin separador")
            << coma << 1.0 << 12500.0 << 1.0 << 0.0 << QStringLiteral("Y = 1 * (12500 + 1 * X + 0 * X²)");
        QTest::newRow("cortado a 50") << punto << 0.123456789012345 << 3500.12345678901 << 40.5123456789012
                                      << -0.123456789012345
                                      << QStringLiteral("Y = 0.123456789012345 * (3500.12345678901 + 40.512");
    }
    void textoEcuacion() {
        QFETCH(QLocale, local);
        QFETCH(double, m);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        QFETCH(QString, texto);
        QCOMPARE(curvas::textoEcuacion(m, {a, b, c}, local), texto);
    }

    void unaCurvaPorNivel() {
        using F = curvas::FilaCurva;
        // In level order, a doubled level keeps its first row, a missing
        // level stays empty and unknown levels are ignored.
        const auto e =
            curvas::elegirCurvas({F{QStringLiteral("P20"), {1, 2, 3}}, F{QStringLiteral("P20"), {9, 9, 9}},
                                  F{QStringLiteral("Prom"), {7, 7, 7}}, F{QStringLiteral("Prom."), {4, 5, 6}}});
        QVERIFY(e[curvas::NivelP20]);
        QCOMPARE(e[curvas::NivelP20]->a, 1.0);
        QVERIFY(!e[curvas::NivelP80]);
        QVERIFY(e[curvas::NivelProm]);
        // Only the exact name "Prom." fills the average level, so the row named "Prom" is ignored
        // and c comes from {4, 5, 6}.
        QCOMPARE(e[curvas::NivelProm]->c, 6.0);
    }

    // costoMargen turns a cost per tonne of fertilizer into a cost per tonne of nitrogen,
    // 460·100/46 = 1000; with no percentage, or 0 %, the cost comes back unchanged.
    void costoDelMargen_data() {
        QTest::addColumn<double>("costo");
        QTest::addColumn<QVariant>("porcentaje");
        QTest::addColumn<double>("k");
        QTest::newRow("urea 46 %") << 460.0 << QVariant(46.0) << 1000.0;
        QTest::newRow("sin fertilizante") << 460.0 << QVariant() << 460.0;
        QTest::newRow("fertilizante sin nitrógeno") << 460.0 << QVariant(0.0) << 460.0;
    }
    void costoDelMargen() {
        QFETCH(double, costo);
        QFETCH(QVariant, porcentaje);
        QFETCH(double, k);
        const std::optional<double> p =
            porcentaje.isValid() ? std::optional<double>(porcentaje.toDouble()) : std::nullopt;
        QCOMPARE(curvas::costoMargen(costo, p), k);
    }

    void codigosYNumeros() {
        QCOMPARE(codigos::condicionHidricaCurva(1), QStringLiteral("CC"));
        QCOMPARE(codigos::condicionHidricaCurva(4), QStringLiteral("NP"));
        // Codes outside the mapped values, such as water condition 5 or soil condition 0, give an
        // empty string.
        QCOMPARE(codigos::condicionHidricaCurva(5), QString());
        QCOMPARE(codigos::condicionSueloCurva(3), QStringLiteral("C3"));
        QCOMPARE(codigos::condicionSueloCurva(0), QString());
        const QLocale coma(QLocale::Spanish, QLocale::Argentina);
        // leerNumero trims blanks and reads the locale's decimal comma; a blank or null text gives
        // no value.
        QCOMPARE(platform::leerNumero(QStringLiteral(" 60,5 "), coma).value_or(0), 60.5);
        QVERIFY(!platform::leerNumero(QStringLiteral("   "), coma));
        QVERIFY(!platform::leerNumero(QString(), coma));
        // Color integers keep red in the low byte and blue in the high byte, so 0x0000FF is red
        // and blue 128 is 0x800000.
        QCOMPARE(curvas::colorDeEntero(0x0000FF), QColor(Qt::red));
        QCOMPARE(curvas::enteroDeColor(QColor(0, 0, 128)), qint64(0x800000));
        // A counter of 10 is followed by 1.
        QCOMPARE(curvas::siguienteContador(10), 1);
    }
};

// The model needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCurvas)
#include "test_curvas.moc"
