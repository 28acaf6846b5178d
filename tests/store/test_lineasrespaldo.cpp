// The text of the backup members: numbers, encodings, and the splitting and
// writing of lines.

#include "lineasrespaldo.h"
#include "zipmemoria.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace store::respaldo;

namespace {

// A row's fields for comparing: "|" between fields, a bare empty field as "∅".
QString unir(const Linea& l) {
    // Builds one comparable string per row, so a bare empty field (nothing between separators)
    // shows as "∅" and a quoted empty field shows as nothing between bars; the row ;"";; gives
    // "∅||∅".
    QStringList t;
    for (const Campo& c : l.campos)
        t << (c.vacioDesnudo() ? QStringLiteral("∅") : c.texto);
    return t.join(u'|');
}

bool mismosBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class TestLineasRespaldo : public QObject {
    Q_OBJECT

private slots:
    // Each case fixes the shortest text that reads back to the same double: plain notation from
    // 0.0001 up to 15 integer digits, and an "E" exponent outside that range, as 0.00001 giving
    // "1E-5" and 1e15 giving "1E15".
    void textoReal_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cero") << 0.0 << "0";
        QTest::newRow("entero") << 100.0 << "100";
        QTest::newRow("precio") << 180.5 << "180.5";
        QTest::newRow("negativo") << -0.12 << "-0.12";
        QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("1/3") << 1.0 / 3.0 << "0.3333333333333333";
        QTest::newRow("diezmilésima") << 0.0001 << "0.0001";
        QTest::newRow("0.00015") << 0.00015 << "0.00015";
        QTest::newRow("cienmilésima") << 0.00001 << "1E-5";
        QTest::newRow("1.5e-5") << 1.5e-5 << "1.5E-5";
        QTest::newRow("1e-6") << 1e-6 << "1E-6";
        QTest::newRow("1.5e-7") << 1.5e-7 << "1.5E-7";
        QTest::newRow("15 cifras enteras") << 999999999999999.0 << "999999999999999";
        QTest::newRow("1e15") << 1e15 << "1E15";
        QTest::newRow("-2.5e20") << -2.5e20 << "-2.5E20";
        QTest::newRow("máximo") << std::numeric_limits<double>::max() << "1.7976931348623157E308";
        QTest::newRow("mínimo subnormal") << std::numeric_limits<double>::denorm_min() << "5E-324";
    }
    void textoReal() {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        // The user's locale never changes the text.
        for (const char* local : {"es_AR", "en_US"}) {
            // One locale writes decimals with a comma and the other with a point, and the text
            // must match in both, so textoReal cannot depend on the default locale.
            QLocale::setDefault(QLocale(QString::fromLatin1(local)));
            QCOMPARE(store::respaldo::textoReal(valor), texto);
            const auto leido = leerReal(texto);
            QVERIFY(leido);
            QVERIFY(mismosBits(*leido, valor));
        }
        // Restores the C locale so later tests do not run under the last locale set here.
        QLocale::setDefault(QLocale::c());
    }

    void cualquierRealVuelveExacto() {
        // The fixed seed gives the same 20000 bit patterns on every run, and QVERIFY2 prints the
        // failing text, so a failure can be reproduced.
        QRandomGenerator azar(12);
        for (int i = 0; i < 20000; ++i) {
            double x;
            const quint64 bits = azar.generate64();
            std::memcpy(&x, &bits, sizeof x);
            // NaN and infinities are skipped because leerReal refuses their text; zero is already
            // in the table.
            if (!std::isfinite(x) || x == 0)
                continue;
            const QString t = store::respaldo::textoReal(x);
            const auto leido = leerReal(t);
            QVERIFY2(leido && mismosBits(*leido, x), qPrintable(t));
            // The longest form is 24 characters: sign, one digit, point, 16 more digits, "E",
            // exponent sign and three exponent digits, as in "-1.2345678901234567E-308".
            QVERIFY2(t.size() <= 24, qPrintable(t));
        }
    }

    // Refused forms: comma decimals, thousands separators, NaN and infinity words, surrounding
    // blanks, a lone sign or point, a cut exponent, an overflowing "1e400", hex, and non-ASCII
    // digits.
    void realesRechazados_data() {
        QTest::addColumn<QString>("texto");
        for (const char* t :
             {"180,5", "1,234.5", "1.234,5", "nan", "NaN", "inf", "-inf", "Infinity", "12abc", "",  " 1",
              "1 ",    ".",       "-",       "+",   "1e",  "1e+", "e5",   "1e400",    "0x10",  "١٢"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void realesRechazados() {
        QFETCH(QString, texto);
        QVERIFY(!leerReal(texto));
    }

    // Accepted although textoReal never writes them this way: 15-digit values, lower-case "e" with
    // a signed exponent, a leading plus, and a point with no digits on one side.
    void realesAceptados_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::newRow("15 cifras del formato antiguo") << "0.333333333333333" << 0.333333333333333;
        QTest::newRow("E mayúscula") << "1.5E-5" << 1.5e-5;
        QTest::newRow("e minúscula con signo") << "2e+3" << 2000.0;
        QTest::newRow("signo más") << "+4" << 4.0;
        QTest::newRow("punto final") << "5." << 5.0;
        QTest::newRow("sin entero") << ".25" << 0.25;
    }
    void realesAceptados() {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        const auto x = leerReal(texto);
        QVERIFY(x);
        QCOMPARE(*x, valor);
    }

    // leerEntero takes an optional sign and decimal digits only, refusing blanks, decimals and a
    // 20-digit value that does not fit qint64; leerLogico takes True, true, TRUE, "-1" and "1" as
    // true, and False, false and "0" as false.
    void enterosYLogicos() {
        QCOMPARE(leerEntero(u"42"), std::optional<qint64>(42));
        QCOMPARE(leerEntero(u"-7"), std::optional<qint64>(-7));
        QCOMPARE(leerEntero(u"+7"), std::optional<qint64>(7));
        QCOMPARE(leerEntero(u"16777215"), std::optional<qint64>(16777215));
        for (const char16_t* malo : {u"", u"-", u"1.5", u"1,5", u"12abc", u" 1", u"99999999999999999999"})
            QVERIFY2(!leerEntero(QStringView(malo)), qPrintable(QString::fromUtf16(malo)));
        for (const char16_t* si : {u"True", u"TRUE", u"true", u"-1", u"1"})
            QCOMPARE(leerLogico(QStringView(si)), std::optional<bool>(true));
        for (const char16_t* no : {u"False", u"false", u"0"})
            QCOMPARE(leerLogico(QStringView(no)), std::optional<bool>(false));
        for (const char16_t* malo : {u"", u"Si", u"2", u"verdadero"})
            QVERIFY(!leerLogico(QStringView(malo)));
    }

    // The expected texts show the detection: a mark picks UTF-8 or UTF-16 in either byte order;
    // without one, the member is read as UTF-8 unless any byte breaks it, and then the whole
    // member is read as Windows-1252, as the rows with a stray byte and with a sequence cut at the
    // end show.
    void codificaciones_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Windows-1252 sin marca")
            << QByteArray("A\xF1o \x80 \x93x\x94 \xE1") << QStringLiteral("Año € “x” á");
        QTest::newRow("UTF-8 con marca") << QByteArray("\xEF\xBB\xBF"
                                                       "A\xC3\xB1o \xE2\x89\xA5")
                                         << QStringLiteral("Año ≥");
        // The explicit length of 6 keeps the zero bytes, which would otherwise end the literal
        // early.
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                                 "A\x00\xF1\x00",
                                                 6)
                                   << QStringLiteral("Añ");
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\x00"
                                                 "A\x22\x65",
                                                 6)
                                   << QStringLiteral("A≥");
        // Empty input gives a null QString.
        QTest::newRow("vacío") << QByteArray() << QString();
        QTest::newRow("UTF-8 sin marca") << QByteArray("\xC3\xB1"
                                                       "and\xC3\xBA")
                                         << QStringLiteral("ñandú");
        QTest::newRow("UTF-8 sin marca con un byte que no lo es") << QByteArray("\xC3\xB1"
                                                                                "and\xC3\xBA \xF1")
                                                                  << QStringLiteral("Ã±andÃº ñ");
        QTest::newRow("secuencia UTF-8 cortada al final") << QByteArray("a\xC3") << QStringLiteral("aÃ");
        // Only the first mark is removed; a second one stays in the text as U+FEFF.
        QTest::newRow("marca dentro del texto") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                              "a")
                                                << QString(QChar(0xFEFF)) + u'a';
    }
    void codificaciones() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, texto);
        QCOMPARE(decodificar(bytes), texto);
    }

    void partir_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<QList<int>>("lineas");
        QTest::newRow("simple") << "\"1\";\"a\";\"2.5\"\r\n" << QStringList{"1|a|2.5"} << QList<int>{1};
        QTest::newRow("punto y coma dentro") << "\"a;b\";\"c\"\r\n" << QStringList{"a;b|c"} << QList<int>{1};
        QTest::newRow("comillas dobladas") << "\"di \"\"hola\"\"\";\"x\"\r\n"
                                           << QStringList{"di \"hola\"|x"} << QList<int>{1};
        QTest::newRow("CR LF dentro") << "\"a\r\nb\";\"c\"\r\n\"d\"\r\n"
                                      << QStringList{"a\r\nb|c", "d"} << QList<int>{1, 3};
        QTest::newRow("LF dentro") << "\"a\nb\";\"c\"\n\"d\"\n" << QStringList{"a\nb|c", "d"} << QList<int>{1, 3};
        QTest::newRow("CR dentro") << "\"a\rb\";\"c\"\r\"d\"\r" << QStringList{"a\rb|c", "d"} << QList<int>{1, 3};
        QTest::newRow("blancos finales dentro") << "\"ab  \";\"  c\"\r\n" << QStringList{"ab  |  c"} << QList<int>{1};
        // Blanks outside quotes are dropped, while blanks inside quotes are kept, as the row
        // before shows.
        QTest::newRow("blancos alrededor") << "  \"a\" ;\t\"b\"  \r\n" << QStringList{"a|b"} << QList<int>{1};
        QTest::newRow("sin comillas") << "1;abc;2.5\r\n" << QStringList{"1|abc|2.5"} << QList<int>{1};
        // An unquoted field ends at a blank, so "ab cd" gives two fields.
        QTest::newRow("sin comillas corta en blanco") << "ab cd;e\r\n" << QStringList{"ab|cd|e"} << QList<int>{1};
        QTest::newRow("vacíos desnudos") << ";\"\";;\"x\";\r\n" << QStringList{"∅||∅|x|∅"} << QList<int>{1};
        QTest::newRow("líneas en blanco")
            << "\r\n  \r\n\"a\"\r\n\r\n\"b\"" << QStringList{"a", "b"} << QList<int>{3, 5};
        QTest::newRow("comilla sin cierre") << "\"ab;c\r\n" << QStringList{"ab;c"} << QList<int>{1};
        // The quote opened before ab closes at the quote meant to open the next row, so the break
        // stays in that field, 2" follows as a glued unquoted field, and one row comes out.
        QTest::newRow("comilla que cierra en otra línea") << "\"1\";\"ab\r\n\"2\"\r\n"
                                                          << QStringList{"1|ab\r\n|2\""} << QList<int>{1};
        QTest::newRow("sin salto final") << "\"a\";\"b\"" << QStringList{"a|b"} << QList<int>{1};
        QTest::newRow("unicode") << "\"≥ 15 ppm\";\"Año\"\r\n" << QStringList{"≥ 15 ppm|Año"} << QList<int>{1};
        // Text right after a closing quote starts a new field.
        QTest::newRow("campo pegado tras comillas") << "\"a\"b;\"c\"\r\n" << QStringList{"a|b|c"} << QList<int>{1};
        QTest::newRow("vacío") << "" << QStringList{} << QList<int>{};
    }
    void partir() {
        QFETCH(QString, texto);
        QFETCH(QStringList, filas);
        QFETCH(QList<int>, lineas);
        const QList<Linea> leidas = partirLineas(texto);
        QStringList obtenidas;
        QList<int> numeros;
        for (const Linea& l : leidas) {
            obtenidas << unir(l);
            numeros << l.numero;
        }
        QCOMPARE(obtenidas, filas);
        QCOMPARE(numeros, lineas);

        // The same read a byte at a time: a member comes in pieces, and a
        // row, a quote pair or a CR LF may be cut between two of them.
        const QByteArray bytes = texto.toUtf8();
        qsizetype leido = 0;
        LectorFilas lector(
            [&](char* destino, qsizetype maximo) -> qsizetype {
                if (leido == bytes.size() || maximo < 1)
                    return 0;
                *destino = bytes[leido++];
                return 1;
            },
            QStringLiteral("m.txt"), 100, Codificacion::Utf8);
        obtenidas.clear();
        numeros.clear();
        while (lector.siguiente()) {
            QStringList t;
            for (int k = 0; k < lector.cantidad(); ++k)
                t << (lector.vacioDesnudo(k) ? QStringLiteral("∅") : lector.texto(k));
            obtenidas << t.join(u'|');
            numeros << lector.numero();
        }
        QCOMPARE(obtenidas, filas);
        QCOMPARE(numeros, lineas);
    }

    // A member is read a piece at a time, whatever its size: a million rows
    // cost what one does, and a row without end is refused at its cap.
    void filaPorFila() {
        // dados counts bytes handed out; 200000 rows of 13 bytes are 2600000 bytes, and the bound
        // allows only one more megabyte of read-ahead, so rows cannot be gathered before they are
        // returned.
        qint64 dados = 0;
        const QByteArray fila = "\"1\";\"2\";\"3\"\r\n";
        auto infinito = [&](char* destino, qsizetype maximo) {
            for (qsizetype i = 0; i < maximo; ++i)
                destino[i] = fila[(dados + i) % fila.size()];
            dados += maximo;
            return maximo;
        };
        LectorFilas lector(infinito, QStringLiteral("estado.txt"), 3, Codificacion::Detectar);
        for (int i = 0; i < 200000; ++i) {
            QVERIFY(lector.siguiente());
            QCOMPARE(lector.cantidad(), 3);
        }
        QCOMPARE(lector.numero(), 200000);
        QVERIFY(dados < 200000 * fila.size() + 1024 * 1024);

        // Only the fields asked for are kept; the rest are counted.
        QByteArray ancha = "\"a\"";
        for (int i = 0; i < 100000; ++i)
            ancha += ";x";
        qsizetype leido = 0;
        LectorFilas otro(
            [&](char* destino, qsizetype maximo) {
                const qsizetype k = qMin(maximo, ancha.size() - leido);
                std::memcpy(destino, ancha.constData() + leido, size_t(k));
                leido += k;
                return k;
            },
            QStringLiteral("analisis.txt"), 2, Codificacion::Detectar);
        QVERIFY(otro.siguiente());
        QCOMPARE(otro.cantidad(), 100001);
        QCOMPARE(otro.texto(0), QStringLiteral("a"));
        // The source then returns 0, so no second row is found.
        QVERIFY(!otro.siguiente());

        // An open quote that never closes within the cap.
        dados = 0;
        // The first read starts with a quote and every byte after it is x, so the row never ends;
        // the last argument, 1048576, is the cap that must stop it with an ErrorArchivo naming the
        // member, the line and the cap.
        LectorFilas sinFin(
            [&](char* destino, qsizetype maximo) {
                std::memset(destino, 'x', size_t(maximo));
                if (dados++ == 0)
                    destino[0] = '"';
                return maximo;
            },
            QStringLiteral("analisis.txt"), 43, Codificacion::Detectar, 1024 * 1024);
        // Reaching QFAIL would mean siguiente returned without throwing.
        try {
            sinFin.siguiente();
            QFAIL("leída");
        } catch (const store::ErrorArchivo& e) {
            QCOMPARE(e.mensaje(),
                     QStringLiteral("analisis.txt, línea 1: la fila es demasiado larga (más de 1048576 bytes)"));
        }
    }

    void escribir() {
        QString salida;
        // std::nullopt is written as a bare empty field and QString() as a quoted "", while other
        // values are quoted with inner quotes doubled; each row ends in CR LF.
        agregarLinea(salida, {QStringLiteral("7"), QStringLiteral("di \"hola\"; chau"), std::nullopt, QString(),
                              QStringLiteral("a\r\nb")});
        agregarLinea(salida, {QStringLiteral("≥")});
        QCOMPARE(salida, QStringLiteral("\"7\";\"di \"\"hola\"\"; chau\";;\"\";\"a\r\nb\"\r\n\"≥\"\r\n"));
        // codificar puts the UTF-8 mark first, and decodificar removes it on the way back.
        QCOMPARE(codificar(salida).left(3), QByteArray("\xEF\xBB\xBF"));

        // And back.
        const QList<Linea> l = partirLineas(decodificar(codificar(salida)));
        QCOMPARE(l.size(), 2);
        QCOMPARE(unir(l[0]), QStringLiteral("7|di \"hola\"; chau|∅||a\r\nb"));
        QCOMPARE(l[1].numero, 3);
        QCOMPARE(unir(l[1]), QStringLiteral("≥"));
    }
};

QTEST_GUILESS_MAIN(TestLineasRespaldo)
#include "test_lineasrespaldo.moc"
