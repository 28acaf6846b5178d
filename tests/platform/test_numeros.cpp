// The strict reader of typed numbers and the guarded connections.
#include "dialogosguionados.h"
#include "manejadores.h"
#include "numeros.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

// Each private slot is one Qt Test case; a slot ending in _data fills the table of rows that the
// slot of the same name runs once per row.
class TestNumeros : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a locale name with typed text. Under es_AR the comma is the decimal mark, and
    // "1.805" must be rejected rather than read as 1805, so a group separator is never accepted.
    // Blanks around a number are allowed, but an all-blank text is not. nan, inf and trailing
    // letters fail, and an exponent is accepted. The 0.0 value on rejected rows is never compared.
    void leerNumero_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<double>("valor");
        QTest::newRow("coma: decimal") << "es_AR"
                                       << "180,5" << true << 180.5;
        QTest::newRow("coma: blancos") << "es_AR"
                                       << " 12 " << true << 12.0;
        QTest::newRow("coma: negativo") << "es_AR"
                                        << "-0,25" << true << -0.25;
        QTest::newRow("coma: cero") << "es_AR"
                                    << "0" << true << 0.0;
        QTest::newRow("coma: punto de miles") << "es_AR"
                                              << "1.805" << false << 0.0;
        QTest::newRow("coma: punto decimal") << "es_AR"
                                             << "180.5" << false << 0.0;
        QTest::newRow("coma: nan") << "es_AR"
                                   << "nan" << false << 0.0;
        QTest::newRow("coma: inf") << "es_AR"
                                   << "inf" << false << 0.0;
        QTest::newRow("coma: texto") << "es_AR"
                                     << "12abc" << false << 0.0;
        QTest::newRow("coma: vacío") << "es_AR"
                                     << "  " << false << 0.0;
        QTest::newRow("punto: decimal") << "en_US"
                                        << "180.5" << true << 180.5;
        QTest::newRow("punto: coma de miles") << "en_US"
                                              << "1,805" << false << 0.0;
        QTest::newRow("punto: coma decimal") << "en_US"
                                             << "180,5" << false << 0.0;
        QTest::newRow("punto: exponente") << "en_US"
                                          << "1e3" << true << 1000.0;
    }
    void leerNumero() {
        QFETCH(QString, local);
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(double, valor);
        // The locale is built from its name on each row, so the same text is read differently
        // under es_AR and en_US.
        const auto v = platform::leerNumero(texto, QLocale(local));
        QCOMPARE(v.has_value(), valido);
        // An empty result has no value to dereference, so the value is only compared on rows
        // marked valid.
        if (valido)
            QCOMPARE(*v, valor);
    }

    // The value_or fallbacks (-1 and 0) differ from the expected numbers, so an empty result fails
    // the comparison instead of passing by chance. A decimal comma, a group separator, nan and an
    // empty QString all give no value.
    void leerEntero() {
        const QLocale coma(QStringLiteral("es_AR"));
        QCOMPARE(platform::leerEntero(QStringLiteral("250"), coma).value_or(-1), 250);
        QCOMPARE(platform::leerEntero(QStringLiteral("-5"), coma).value_or(0), -5);
        QVERIFY(!platform::leerEntero(QStringLiteral("12,5"), coma));
        QVERIFY(!platform::leerEntero(QStringLiteral("1.000"), coma));
        QVERIFY(!platform::leerEntero(QStringLiteral("nan"), coma));
        QVERIFY(!platform::leerEntero(QString(), coma));
    }

    // The text written by textoNumero must read back as the same double in both locales. This
    // includes a tiny exponent value and 123456789.125, which only survive if enough digits are
    // written. None of the values is -1, so a failed read cannot pass.
    void textoNumeroVuelveALeerse() {
        for (const char* nombre : {"es_AR", "en_US"}) {
            const QLocale l{QLatin1String(nombre)};
            for (double x : {1413.04, 0.1, 180.0, -2.5e-7, 123456789.125}) {
                const QString t = platform::textoNumero(x, l);
                QCOMPARE(platform::leerNumero(t, l).value_or(-1), x);
            }
        }
    }

    // A throwing slot is reported as an "Error" message, and the signal's
    // sender carries on.
    void conexionProtegida() {
        // The scripted dialogs record the message that the guarded connection shows instead of
        // opening a window that would block the test.
        platform::DialogosGuionados dialogos;
        QPushButton boton;
        int llamadas = 0;
        // The slot takes no argument although clicked passes a bool, and it counts its call before
        // throwing.
        platform::conectar(&boton, &QPushButton::clicked, &boton, [&] {
            ++llamadas;
            throw std::runtime_error("falló la consulta");
        });
        // This slot is connected after the throwing one, so a count of 2 shows the exception did
        // not stop the later slot from running.
        platform::conectar(&boton, &QPushButton::clicked, &boton, [&](bool marcado) {
            Q_UNUSED(marcado);
            ++llamadas;
        });
        boton.click();
        QCOMPARE(llamadas, 2);
        // Exactly one message is shown, carrying the exception's text under the kError title.
        QCOMPARE(dialogos.mensajes.size(), 1);
        QCOMPARE(dialogos.mensajes.first().texto, QStringLiteral("falló la consulta"));
        QCOMPARE(dialogos.mensajes.first().titulo, platform::kError);
    }
};

QTEST_MAIN(TestNumeros)
#include "test_numeros.moc"
