// The pocket calculator: key sequences and what the display shows, under a
// comma and a point locale; the keyboard; its state across openings.

#include "calculadora.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The two locales the rows switch between: under kComa the calculator writes "6,25", under kPunto
// "6.25", so every test that reads the display sets one as the default before the calculator is
// built.
const QLocale kComa(QLocale::Spanish, QLocale::Argentina);
const QLocale kPunto(QLocale::English, QLocale::UnitedStates);

// The button of a key name as the sequences write it ("k5" is keypad 5).
QString nombreBoton(const QString& t) {
    // Multi-character key names mapped to button object names; a name missing from the table gives
    // an empty string from value().
    static const QHash<QString, QString> nombres = {
        {".", "BtnP"},     {"+", "BtnSuma"},  {"-", "BtnResta"},  {"*", "BtnMult"},  {"/", "BtnDiv"},
        {"=", "BtnEqual"}, {"AC", "BtnAC"},   {"Sqr", "BtnSqrt"}, {"x²", "BtnPow2"}, {"x³", "BtnPow3"},
        {"pi", "BtnPi"},   {"sin", "BtnSin"}, {"cos", "BtnCos"},  {"tan", "BtnTan"},
    };
    // A lone digit such as "5" becomes "Btn5"; "k5" is longer than one character and never reaches
    // here, because pulsar handles it first.
    if (t.size() == 1 && t[0].isDigit())
        return QStringLiteral("Btn") + t;
    return nombres.value(t);
}

// Presses the keys of a sequence ("2 + 3 =") on the calculator.
void pulsar(TFrmCalculadora& c, const QString& secuencia) {
    // Keys are separated by spaces, and SkipEmptyParts ignores doubled spaces; "1 2" presses 1 and
    // then 2, building the number 12.
    for (const QString& t : secuencia.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A keypad key goes to the window as a key event rather than a button click: for "k5",
        // Qt::Key_0 + 5 is Qt::Key_5, because digit key codes are consecutive, which holds only
        // for single digits.
        if (t.startsWith(QLatin1Char('k'))) {
            QTest::keyClick(&c, Qt::Key(Qt::Key_0 + t.mid(1).toInt()), Qt::KeypadModifier);
            continue;
        }
        auto* b = c.findChild<QPushButton*>(nombreBoton(t));
        // A name with no matching button fails the row and names the key in the message.
        QVERIFY2(b, qPrintable(t));
        b->click();
    }
}

} // namespace

// Each test builds its own calculator on the stack, so no state carries from one test to the next;
// the default locale is process-wide, which is why the tests set it first.
class TestCalculadora : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a locale, a key sequence and the text expected on the display; operators
    // apply left to right with no precedence, so "2 + 3 * 4 =" computes 2+3=5 and then 5*4=20.
    void secuencias_data() {
        QTest::addColumn<QLocale>("local");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("display");
        const QLocale c = kComa;
        QTest::newRow("sin precedencia") << c << "2 + 3 * 4 ="
                                         << "20";
        QTest::newRow("resultados encadenados") << c << "2 + 3 = + 4 ="
                                                << "9";
        QTest::newRow("igual sin pendiente") << c << "5 ="
                                             << "5";
        QTest::newRow("igual tras un resultado") << c << "2 + 3 = 7 ="
                                                 << "7";
        QTest::newRow("operador repetido") << c << "2 + +"
                                           << "2";
        // A second operator replaces the first instead of stacking: "2 + - 3 =" computes 2-3 = -1.
        QTest::newRow("operador reemplazado") << c << "2 + - 3 ="
                                              << "-1";
        QTest::newRow("division por cero") << c << "5 / 0 ="
                                           << "Error: División por Cero";
        QTest::newRow("digito tras el error") << c << "5 / 0 = 3"
                                              << "3";
        QTest::newRow("operador tras el digito") << c << "5 / 0 = 3 +"
                                                 << "3";
        QTest::newRow("operador sobre el error") << c << "5 / 0 = + ="
                                                 << "Error: División por Cero";
        // A failed division ends the chain, so the "+" after it has no left operand and "2 ="
        // shows only 2.
        QTest::newRow("la division fallida corta") << c << "8 / 0 + 2 ="
                                                   << "2";
        QTest::newRow("funcion sobre el error") << c << "5 / 0 = Sqr"
                                                << "Error de cálculo";
        QTest::newRow("decimal tras el error") << c << "5 / 0 = . 5"
                                               << "0,5";
        // The intermediate 1/3 keeps full precision, so multiplying it by 3 gives exactly 1 rather
        // than 0,999….
        QTest::newRow("valor completo") << c << "1 / 3 = * 3 ="
                                        << "1";
        QTest::newRow("raiz y cuadrado") << c << "2 Sqr x²"
                                         << "2";
        // A function replaces the operand being typed: 9 becomes 3, and the pending addition gives
        // 2+3 = 5.
        QTest::newRow("funcion cambia el operando") << c << "2 + 9 Sqr ="
                                                    << "5";
        // The sine of 30 giving 0,5 shows that angles are in degrees; tan 90 comes out as a huge
        // finite number rather than an error, shown in exponent form.
        QTest::newRow("tangente de 90") << c << "9 0 tan"
                                        << "1,63312393531954E+16";
        QTest::newRow("seno de 30") << c << "3 0 sin"
                                    << "0,5";
        QTest::newRow("cubo") << c << "1 . 5 x³"
                              << "3,375";
        QTest::newRow("pi") << c << "pi"
                            << "3,14159265358979";
        QTest::newRow("raiz negativa") << c << "- 5 = Sqr"
                                       << "Error de cálculo";
        // 1234567 × 10000000000 = 12345670000000000, shown in exponent form as 1,234567E+16.
        QTest::newRow("exponente") << c << "1 2 3 4 5 6 7 * 1 0 0 0 0 0 0 0 0 0 0 ="
                                   << "1,234567E+16";
        QTest::newRow("un solo cero") << c << "0 0 0"
                                      << "0";
        // Keypad digits keep a leading zero on the display ("05"), unlike "0 0 0", yet the value
        // still reads as 5, so 5+1 = 6.
        QTest::newRow("cero del teclado") << c << "k0 k5"
                                          << "05";
        QTest::newRow("cero del teclado se lee") << c << "k0 k5 + 1 ="
                                                 << "6";
        QTest::newRow("decimal en reemplazo") << c << "."
                                              << "0,";
        QTest::newRow("un decimal por numero") << c << "2 . . 5"
                                               << "2,5";
        QTest::newRow("decimal al cuadrado") << c << "2 . 5 x²"
                                             << "6,25";
        QTest::newRow("decimal sin cifras") << c << "2 . + 1 ="
                                            << "3";
        QTest::newRow("AC corta") << c << "7 * AC 5 + 3 ="
                                  << "8";
        // A result beyond the doubles is an error, and ends the chain.
        const QString grande = QStringLiteral("1") + QStringLiteral(" 0").repeated(200);
        // grande presses "1" followed by 200 zeros, which is 10^200; cubing it gives 10^600, and
        // squaring it in the product gives 10^400, both beyond the largest double (about
        // 1,8E+308), so both are errors.
        QTest::newRow("cubo desbordado") << c << grande + " x³"
                                         << "Error de cálculo";
        QTest::newRow("producto desbordado") << c << grande + " * " + grande + " + 2 ="
                                             << "2";
        QTest::newRow("punto: decimal") << kPunto << "2 . 5 x²"
                                        << "6.25";
        QTest::newRow("punto: division") << kPunto << "1 / 4 ="
                                         << "0.25";
        QTest::newRow("punto: exponente") << kPunto << "9 0 tan"
                                          << "1.63312393531954E+16";
    }
    void secuencias() {
        QFETCH(QLocale, local);
        QFETCH(QString, teclas);
        QFETCH(QString, display);
        // Set before the calculator is constructed, so the display formats numbers with this row's
        // decimal separator.
        QLocale::setDefault(local);
        TFrmCalculadora c;
        pulsar(c, teclas);
        QCOMPARE(c.EdtDisplay->text(), display);
    }

    // The keyboard: digits of both rows, operators, "." and "," as the
    // decimal, Enter, keypad Enter and "=" as the result.
    void teclado_data() {
        // texto is typed character by character; final is the closing key, stored as an int;
        // display is the expected result, always under the comma locale.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("final");
        QTest::addColumn<QString>("display");
        QTest::newRow("Enter") << "2+3" << int(Qt::Key_Return) << "5";
        QTest::newRow("Enter del teclado") << "2*3" << int(Qt::Key_Enter) << "6";
        QTest::newRow("igual") << "8/2" << int(Qt::Key_Equal) << "4";
        QTest::newRow("resta") << "2-5" << int(Qt::Key_Return) << "-3";
        QTest::newRow("coma") << "1,5+1" << int(Qt::Key_Return) << "2,5";
        // Under the comma locale, both "," and "." act as the decimal separator, so both rows show
        // 2,5.
        QTest::newRow("punto") << "1.5+1" << int(Qt::Key_Return) << "2,5";
    }
    void teclado() {
        QFETCH(QString, texto);
        QFETCH(int, final);
        QFETCH(QString, display);
        QLocale::setDefault(kComa);
        TFrmCalculadora c;
        c.show();
        QTest::keyClicks(&c, texto);
        // Qt::Key_Enter is the keypad Enter, so only it is sent with KeypadModifier.
        QTest::keyClick(&c, Qt::Key(final), final == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(c.EdtDisplay->text(), display);
    }

    // Buttons take no focus: Enter after clicking them gives the result once
    // and clicks nothing.
    void enterNoRepiteBotones() {
        QLocale::setDefault(kComa);
        TFrmCalculadora c;
        c.show();
        // No button may take focus; if one did, a later Return could activate it instead of
        // reaching the calculator.
        for (auto* b : c.findChildren<QPushButton*>())
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(c.Btn2, Qt::LeftButton);
        QTest::mouseClick(c.BtnSuma, Qt::LeftButton);
        QTest::mouseClick(c.Btn3, Qt::LeftButton);
        QTest::keyClick(&c, Qt::Key_Return);
        QCOMPARE(c.EdtDisplay->text(), QStringLiteral("5"));
        // A second Return with nothing pending leaves 5, so Enter neither repeats the last button
        // nor applies the sum again.
        QTest::keyClick(&c, Qt::Key_Return);
        QCOMPARE(c.EdtDisplay->text(), QStringLiteral("5"));
    }

    // One window serves every opening: what was on it stays.
    void estadoEntreAperturas() {
        QLocale::setDefault(kComa);
        TFrmCalculadora c;
        c.show();
        // "2 +" leaves an addition pending; close only hides the window, so after show the display
        // still reads 2 and "3 =" completes 2+3 = 5.
        pulsar(c, "2 +");
        c.close();
        QVERIFY(!c.isVisible());
        c.show();
        QCOMPARE(c.EdtDisplay->text(), QStringLiteral("2"));
        pulsar(c, "3 =");
        QCOMPARE(c.EdtDisplay->text(), QStringLiteral("5"));
    }

    // Captions a reader understands (and the font can draw), hints in words.
    void rotulos_data() {
        // boton is a button object name, rotulo its expected caption and pista its expected
        // tooltip.
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("pista");
        QTest::newRow("pi") << "BtnPi"
                            << "π"
                            << "Pi";
        QTest::newRow("seno") << "BtnSin"
                              << "sin"
                              << "Seno";
        QTest::newRow("coseno") << "BtnCos"
                                << "Cos"
                                << "Coseno";
        QTest::newRow("tangente") << "BtnTan"
                                  << "Tan"
                                  << "Tangente";
        QTest::newRow("raiz") << "BtnSqrt"
                              << "Sqr"
                              << "Raíz Cuadrada";
        QTest::newRow("cuadrado") << "BtnPow2"
                                  << "x²"
                                  << "Cuadrado";
    }

    void rotulos() {
        QFETCH(QString, boton);
        QFETCH(QString, rotulo);
        QFETCH(QString, pista);
        TFrmCalculadora c;
        auto* b = c.findChild<QPushButton*>(boton);
        QVERIFY(b);
        QCOMPARE(b->text(), rotulo);
        QCOMPARE(b->toolTip(), pista);
        const QFontMetrics medidas(b->font());
        // Every code point of the caption, including π and ², must exist in the button's own font.
        for (const char32_t letra : rotulo.toUcs4())
            QVERIFY2(medidas.inFontUcs4(letra), qPrintable(rotulo));
    }

    // Checks the title, a read-only display starting at "0", no maximize button, and a fixed size,
    // since the minimum equals the maximum.
    void ventana() {
        QLocale::setDefault(kComa);
        TFrmCalculadora c;
        QCOMPARE(c.windowTitle(), QStringLiteral("Calculadora"));
        QVERIFY(c.EdtDisplay->isReadOnly());
        QCOMPARE(c.EdtDisplay->text(), QStringLiteral("0"));
        QCOMPARE(c.BtnSqrt->toolTip(), QStringLiteral("Raíz Cuadrada"));
        QVERIFY(!c.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(c.minimumSize(), c.maximumSize());
        // When the environment variable is set, its value is the path where a picture of the shown
        // window is saved; otherwise the window is never shown.
        if (qEnvironmentVariableIsSet("ZEAGRON_CAPTURA")) {
            c.show();
            c.grab().save(qEnvironmentVariable("ZEAGRON_CAPTURA"));
        }
    }
};

// Supplies main, which creates the application object the widgets need and runs each private slot,
// with its data rows.
QTEST_MAIN(TestCalculadora)
#include "test_calculadora.moc"
