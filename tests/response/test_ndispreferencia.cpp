// The reference available-nitrogen calculator: the calculation as a table of
// typed values and the fields it gives, and the window around it (its
// fertilizer lists and the check of its fields on "Aceptar"), and "Calcular"
// of the analysis window, which opens it and stores what it gives.

#include "basedatos.h"
#include "baseventana.h"
#include "calculondisp.h"
#include "consulta.h"
#include "fertilizantes.h"
#include "fijoeconomia.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "guionmodal.h"
#include "ndispreferencia.h"
#include "numeros.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ndisp;

namespace {

// One text typed into one field; the tests apply a list of these in order, so a later entry for
// the same field overwrites an earlier one, as in "vaciar la capa superior".
struct Escrito {
    Campo campo;
    QString texto;
};
// The value a field must hold after the writes. It is compared exactly, so the numbers here are
// already the two-decimal values the calculation keeps.
struct Esperado {
    Campo campo;
    double valor;
};

} // namespace

// These declarations let QTest data columns and QFETCH carry the local structs and their lists as
// QVariant values.
Q_DECLARE_METATYPE(Escrito)
Q_DECLARE_METATYPE(QList<Escrito>)
Q_DECLARE_METATYPE(QList<Esperado>)

class TestNDispReferencia : public BaseVentana {
    Q_OBJECT

private slots:
    // The worked example and its variations, under both locales (the typed
    // values are whole numbers, which both write alike).
    void calculo_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QList<Escrito>>("escritos");
        QTest::addColumn<QList<double>>("porcentajes"); // fertilizer 1 and 2; -1 names none
        QTest::addColumn<QList<Esperado>>("esperados");
        // Each row is added once per locale, and the row name starts with the locale so the names
        // stay unique.
        for (const char* local : {"es_AR", "en_US"}) {
            // The lambda captures the current locale, so each call adds a complete row for that
            // locale.
            auto fila = [&](const char* nombre, QList<Escrito> e, QList<double> p, QList<Esperado> x) {
                QTest::addRow("%s %s", local, nombre) << QString::fromLatin1(local) << e << p << x;
            };
            // Nitratos 40 in the top layer fills the layers below by halving: 20, then 10. At
            // 0.225 per unit those give N 9, 4.5 and 2.25. With the default density of 1300 the
            // layer N is scaled by 2.6, so (9 + 4.5 + 2.25) × 2.6 = 40.95.
            const Escrito cuarenta{Nitratos0020, QStringLiteral("40")};
            fila("40 arriba", {cuarenta}, {-1, -1},
                 {{Nitratos2040, 20},
                  {Nitratos4060, 10},
                  {N0020, 9},
                  {N2040, 4.5},
                  {N4060, 2.25},
                  {NEnSuelo, 40.95},
                  {NDisp, 40.95}});
            // With 30 in the second layer the third becomes 15, and 15 × 0.225 = 3.375 is held as
            // 3.38. N en suelo is taken from the held values: (9 + 6.75 + 3.38) × 2.6 = 49.74,
            // where the unrounded 3.375 would give 49.73.
            fila("luego 30 en la segunda capa", {cuarenta, {Nitratos2040, QStringLiteral("30")}}, {-1, -1},
                 {{Nitratos4060, 15}, {N2040, 6.75}, {N4060, 3.38}, {NEnSuelo, 49.74}, {NDisp, 49.74}});
            // An empty top layer counts as 0 here, unlike a text that is not a number. Every field
            // that follows from it goes to 0 and is shown empty.
            fila("vaciar la capa superior", {cuarenta, {Nitratos0020, QString()}}, {-1, -1},
                 {{Nitratos2040, 0}, {Nitratos4060, 0}, {N0020, 0}, {N2040, 0}, {N4060, 0}, {NEnSuelo, 0}, {NDisp, 0}});
            // A top density of 0 drops only that layer's share: (4.5 + 2.25) × 2.6 = 17.55.
            fila("densidad 0", {cuarenta, {Densidad0020, QStringLiteral("0")}}, {-1, -1},
                 {{NEnSuelo, 17.55}, {NDisp, 17.55}});
            // 200 kg at 46 % gives 200 × 0.46 = 92 kg of N, and with no soil nitrates that is the
            // whole total.
            fila("200 kg al 46 %", {{KgAgregados1, QStringLiteral("200")}}, {46, -1}, {{NEnFert, 92}, {NDisp, 92}});
            // Choosing the same fertilizer in both lists counts both amounts: (200 + 100) × 0.46 =
            // 138.
            fila("el mismo fertilizante dos veces",
                 {{KgAgregados1, QStringLiteral("200")}, {KgAgregados2, QStringLiteral("100")}}, {46, 46},
                 {{NEnFert, 138}, {NDisp, 138}});
            // With no fertilizer chosen (nullopt) the kilos count for nothing, so the result is 0
            // and not a missing result.
            fila("sin fertilizante", {{KgAgregados1, QStringLiteral("200")}}, {-1, -1}, {{NEnFert, 0}, {NDisp, 0}});
            // N alcanzado is the sum of N en suelo and N en fertilizante: 40.95 + 92 = 132.95.
            fila("suelo y fertilizante", {cuarenta, {KgAgregados1, QStringLiteral("200")}}, {46, -1},
                 {{NEnFert, 92}, {NDisp, 132.95}});
        }
    }
    void calculo() {
        QFETCH(QString, local);
        QFETCH(QList<Escrito>, escritos);
        QFETCH(QList<double>, porcentajes);
        QFETCH(QList<Esperado>, esperados);
        const QLocale l(local);
        Calculo c(l);
        // Before anything is typed the top density already holds 1300. Every expected value above
        // that is scaled by 2.6 relies on it.
        QCOMPARE(c.valor(Densidad0020), 1300.0);
        // Percentages are set before the texts are written, so the kilos written afterwards meet
        // the chosen fertilizer. A negative entry in the data means no fertilizer, passed as
        // nullopt.
        for (int i = 0; i < 2; ++i)
            c.fijarFertilizante(i, porcentajes[i] < 0 ? std::nullopt : std::optional<double>(porcentajes[i]));
        for (const Escrito& e : escritos)
            c.escribir(e.campo, e.texto);
        for (const Esperado& x : esperados) {
            QCOMPARE(c.valor(x.campo), x.valor);
            // Held with at most two decimals, 0 as an empty field.
            QCOMPARE(c.texto(x.campo), textoCampo(x.valor, l));
        }
    }

    // A text that is not a number leaves what follows from it without a
    // result (never counted as 0), keeps what it does not decide, and once
    // mended the calculation is whole again.
    void noEsNumero_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QList<Escrito>>("antes");
        QTest::addColumn<Escrito>("malo");
        QTest::addColumn<QList<int>>("sinResultado");
        QTest::addColumn<QList<Esperado>>("intactos");
        QTest::addColumn<QString>("arreglo");
        QTest::addColumn<double>("nDisp");
        // Fertilizer 1 at 46 % is set in the test body, so the 200 kg here keep N en fertilizante
        // at 92 in every row. This shows that refusing a soil field leaves the fertilizer side
        // untouched.
        const QList<Escrito> cuarenta{{Nitratos0020, QStringLiteral("40")}, {KgAgregados1, QStringLiteral("200")}};
        const QList<int> suelo{NEnSuelo, NDisp};
        // In es_AR the point is not the decimal mark, and "1.805" is refused rather than read as
        // 1805. Once mended to 1805, the top layer gives 9 × 1805 / 500 = 32.49, and 32.49 + 17.55
        // = 50.04.
        QTest::newRow("es_AR densidad con punto")
            << "es_AR" << cuarenta << Escrito{Densidad0020, QStringLiteral("1.805")} << suelo
            << QList<Esperado>{{N0020, 9}, {NEnFert, 92}} << QStringLiteral("1805") << 50.04 + 92;
        // The same case mirrored for en_US on the second layer. Mended to 1805 it gives 4.5 × 3.61
        // = 16.245, held as 16.25, next to 23.4 and 5.85 from the other two layers.
        QTest::newRow("en_US densidad con coma")
            << "en_US" << cuarenta << Escrito{Densidad2040, QStringLiteral("1,805")} << suelo
            << QList<Esperado>{{N2040, 4.5}, {NEnFert, 92}} << QStringLiteral("1805") << 23.4 + 16.25 + 5.85 + 92;
        // A refused second layer stops its own N and everything summed from it. The third layer
        // keeps the 10 it got from the top layer instead of being filled from the bad text.
        QTest::newRow("es_AR nitratos de la segunda capa")
            << "es_AR" << cuarenta << Escrito{Nitratos2040, QStringLiteral("40.5")}
            << QList<int>{N2040, NEnSuelo, NDisp} << QList<Esperado>{{Nitratos4060, 10}, {N4060, 2.25}}
            << QStringLiteral("30") << 49.74 + 92;
        // Mended to 100 kg, fertilizer 1 gives 46, so the total becomes 40.95 + 46.
        QTest::newRow("es_AR kilos con letras")
            << "es_AR" << cuarenta << Escrito{KgAgregados1, QStringLiteral("doscientos")} << QList<int>{NEnFert, NDisp}
            << QList<Esperado>{{NEnSuelo, 40.95}} << QStringLiteral("100") << 40.95 + 46;
        // N en suelo can be written directly. "inf" is refused there, and the mended 60 replaces
        // the computed soil value in the total: 60 + 92.
        QTest::newRow("es_AR N en suelo escrito a mano")
            << "es_AR" << cuarenta << Escrito{NEnSuelo, QStringLiteral("inf")} << QList<int>{NDisp}
            << QList<Esperado>{{NEnFert, 92}} << QStringLiteral("60") << 60.0 + 92;
    }
    void noEsNumero() {
        QFETCH(QString, local);
        QFETCH(QList<Escrito>, antes);
        QFETCH(Escrito, malo);
        QFETCH(QList<int>, sinResultado);
        QFETCH(QList<Esperado>, intactos);
        QFETCH(QString, arreglo);
        QFETCH(double, nDisp);
        Calculo c{QLocale(local)};
        c.fijarFertilizante(0, 46);
        for (const Escrito& e : antes)
            c.escribir(e.campo, e.texto);
        c.escribir(malo.campo, malo.texto);
        // The refused text is kept exactly as typed, so the field still shows what has to be
        // mended.
        QVERIFY(!c.valido(malo.campo));
        QCOMPARE(c.texto(malo.campo), malo.texto);
        // A field without a result shows an empty text, never "0". Its number is put in the
        // failure message to tell which field failed.
        for (int campo : sinResultado) {
            QVERIFY2(c.sinResultado(Campo(campo)), qPrintable(QString::number(campo)));
            QVERIFY(c.texto(Campo(campo)).isEmpty());
        }
        for (const Esperado& x : intactos)
            QCOMPARE(c.valor(x.campo), x.valor);
        c.escribir(malo.campo, arreglo);
        // After the mend no field is left invalid or without a result, which shows that the
        // refusal left no state behind.
        for (int campo = 0; campo < kCantidadCampos; ++campo) {
            QVERIFY(!c.sinResultado(Campo(campo)));
            QVERIFY(c.valido(Campo(campo)));
        }
        // The expected total is a sum of doubles such as 50.04 + 92, so it is rounded the same way
        // as the held value before the exact comparison.
        QCOMPARE(c.valor(NDisp), redondear2(nDisp));
    }

    // A negative, infinite or out-of-range value is refused like a text that
    // is not a number: what follows from it has no result and the layer
    // below keeps its value; 0 and an ordinary value are taken, under either
    // decimal mark.
    void fueraDeRango_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("tomado");
        QTest::addColumn<QList<int>>("sinResultado");
        QTest::addColumn<QList<Esperado>>("intactos");
        // Each case names the field that gets the bad text, the fields that then lose their
        // result, and the fields that must keep their value. It is built on the same 40 nitrates
        // and 200 kg at 46 % as the test body.
        struct Caso {
            Campo campo;
            const char* nombre;
            QList<int> sinResultado;
            QList<Esperado> intactos;
        };
        const Caso casos[] = {
            {Nitratos0020,
             "nitratos",
             {N0020, NEnSuelo, NDisp},
             {{Nitratos2040, 20}, {Nitratos4060, 10}, {N2040, 4.5}, {NEnFert, 92}}},
            {Densidad0020, "densidad", {NEnSuelo, NDisp}, {{N0020, 9}, {NEnFert, 92}}},
            {KgAgregados1, "kilos", {NEnFert, NDisp}, {{NEnSuelo, 40.95}}},
            {NEnSuelo, "N en suelo", {NDisp}, {{NEnFert, 92}}},
            {NDisp, "N alcanzado", {}, {{NEnSuelo, 40.95}, {NEnFert, 92}}},
        };
        for (const char* local : {"es_AR", "en_US"}) {
            // 40.5 is written with the locale's own decimal mark, so the "taken" row differs
            // between es_AR and en_US.
            const QString normal = QLocale(QLatin1String(local)).toString(40.5);
            // The pair holds the text and whether it must be taken. Only 0 and the ordinary value
            // are taken; the others are refused under both locales.
            const std::pair<QString, bool> textos[] = {{QStringLiteral("-50"), false},
                                                       {QStringLiteral("1e306"), false},
                                                       {QStringLiteral("inf"), false},
                                                       {QStringLiteral("nan"), false},
                                                       {QStringLiteral("1000000000000"), false},
                                                       {QStringLiteral("0"), true},
                                                       {normal, true}};
            // Accepted rows carry empty lists, because the body checks that no field at all is
            // left without a result instead.
            for (const Caso& c : casos)
                for (const auto& [texto, tomado] : textos)
                    QTest::addRow("%s %s %s", local, c.nombre, qPrintable(texto))
                        << QString::fromLatin1(local) << int(c.campo) << texto << tomado
                        << (tomado ? QList<int>() : c.sinResultado) << (tomado ? QList<Esperado>() : c.intactos);
        }
    }
    void fueraDeRango() {
        QFETCH(QString, local);
        QFETCH(int, campo);
        QFETCH(QString, texto);
        QFETCH(bool, tomado);
        QFETCH(QList<int>, sinResultado);
        QFETCH(QList<Esperado>, intactos);
        Calculo c{QLocale(local)};
        // The same starting state as the cases in the data: fertilizer 1 at 46 %, 40 of nitrates
        // and 200 kg, written before the text under test.
        c.fijarFertilizante(0, 46);
        c.escribir(Nitratos0020, QStringLiteral("40"));
        c.escribir(KgAgregados1, QStringLiteral("200"));
        c.escribir(Campo(campo), texto);
        // The text is kept as written whether it is taken or refused.
        QCOMPARE(c.texto(Campo(campo)), texto);
        QCOMPARE(c.valido(Campo(campo)), tomado);
        if (tomado) {
            // A taken value must equal what platform::leerNumero reads from the same text under
            // the same locale.
            QCOMPARE(c.valor(Campo(campo)), *platform::leerNumero(texto, QLocale(local)));
            for (int otro = 0; otro < kCantidadCampos; ++otro) {
                QVERIFY2(!c.sinResultado(Campo(otro)), qPrintable(QString::number(otro)));
                QVERIFY2(c.valido(Campo(otro)), qPrintable(QString::number(otro)));
            }
            return;
        }
        for (int otro : sinResultado) {
            QVERIFY2(c.sinResultado(Campo(otro)), qPrintable(QString::number(otro)));
            QVERIFY(c.texto(Campo(otro)).isEmpty());
        }
        for (const Esperado& x : intactos)
            QCOMPARE(c.valor(x.campo), x.valor);
    }

    // On screen: the wrong field stands out and says why, "N alcanzado"
    // shows no total until the field is mended.
    void noEsNumeroEnLaVentana() {
        // The window reads with the default locale, which is left as es_AR here. That is why the
        // total shows "40,95" with a comma.
        TFNDispReferencia v;
        v.Nitratos0020->setText(QStringLiteral("40"));
        QCOMPARE(v.NDisp->text(), QStringLiteral("40,95"));
        // In es_AR "1.805" is refused, so both the soil total and N alcanzado are left empty.
        v.Densidad0020->setText(QStringLiteral("1.805"));
        QCOMPARE(v.NDisp->text(), QString());
        QCOMPARE(v.NEnSuelo->text(), QString());
        QCOMPARE(v.NDisp->placeholderText(), QStringLiteral("sin resultado"));
        QVERIFY(v.Densidad0020->toolTip().contains(QStringLiteral("«1.805» no es un número")));
        // Only the refused field gets a style; its neighbour in the next layer keeps none.
        QVERIFY(!v.Densidad0020->styleSheet().isEmpty());
        QVERIFY(v.Densidad2040->styleSheet().isEmpty());
        // Mending the text clears the style, the tooltip and the placeholder, and shows 32.49 +
        // 17.55 = 50.04.
        v.Densidad0020->setText(QStringLiteral("1805"));
        QCOMPARE(v.NDisp->text(), QStringLiteral("50,04"));
        QVERIFY(v.NDisp->placeholderText().isEmpty());
        QVERIFY(v.Densidad0020->toolTip().isEmpty());
        QVERIFY(v.Densidad0020->styleSheet().isEmpty());
        // When the variable is set, a refused field is left on screen and the window image is
        // saved to the file path it names. Otherwise the test checks nothing more here.
        if (qEnvironmentVariableIsSet("ZEAGRON_CAPTURA")) {
            v.Densidad0020->setText(QStringLiteral("1.805"));
            v.show();
            v.grab().save(qEnvironmentVariable("ZEAGRON_CAPTURA"));
        }
    }

    void textoDeLosCampos() {
        // 3.375 rounds half up to 3,38 under the es_AR comma.
        QCOMPARE(textoCampo(3.375, QLocale(QStringLiteral("es_AR"))), QStringLiteral("3,38"));
        // 15 × kFactorNitratos gives the same 3.38 under en_US, the value the third layer reaches
        // with 30 in the second.
        QCOMPARE(textoCampo(15 * kFactorNitratos, QLocale(QStringLiteral("en_US"))), QStringLiteral("3.38"));
        // A whole value shows no decimals and no group separator.
        QCOMPARE(textoCampo(1300, QLocale(QStringLiteral("es_AR"))), QStringLiteral("1300"));
        QCOMPARE(textoCampo(40.95, QLocale(QStringLiteral("es_AR"))), QStringLiteral("40,95"));
        // 0 gives an empty text, which is how computed fields show nothing instead of "0".
        QCOMPARE(textoCampo(0), QString());
        // Halves round away from zero for negative values as well.
        QCOMPARE(redondear2(-2.345), -2.35);
    }

    // The window runs the calculation on every change of a field, typed or
    // written; a text that is not a number keeps "Aceptar" from closing.
    void ventana_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceptado");
        // Rows cover both decimal marks under each locale, texts that are not numbers, and values
        // out of range. Only 0 and a number written with the locale's own mark are accepted.
        QTest::newRow("es_AR 40,5") << "es_AR"
                                    << "40,5" << true;
        QTest::newRow("es_AR 40.5") << "es_AR"
                                    << "40.5" << false;
        QTest::newRow("en_US 40.5") << "en_US"
                                    << "40.5" << true;
        QTest::newRow("en_US 1,805") << "en_US"
                                     << "1,805" << false;
        QTest::newRow("es_AR nan") << "es_AR"
                                   << "nan" << false;
        QTest::newRow("en_US texto") << "en_US"
                                     << "mucho" << false;
        QTest::newRow("es_AR -50") << "es_AR"
                                   << "-50" << false;
        QTest::newRow("en_US 1e306") << "en_US"
                                     << "1e306" << false;
        QTest::newRow("es_AR 1e306") << "es_AR"
                                     << "1e306" << false;
        QTest::newRow("en_US 0") << "en_US"
                                 << "0" << true;
    }
    void ventana() {
        QFETCH(QString, local);
        QFETCH(QString, texto);
        QFETCH(bool, aceptado);
        // The default locale is set for this row and restored to es_AR when the test returns, even
        // after a failed check. Other tests depend on es_AR as the default.
        struct Local {
            explicit Local(const QString& nombre) { QLocale::setDefault(QLocale(nombre)); }
            ~Local() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
        } l(local);
        TFNDispReferencia v;
        QCOMPARE(v.windowTitle(), QStringLiteral("Calculo de N"));
        QCOMPARE(v.Densidad0020->text(), QStringLiteral("1300"));
        // N0020 is computed and cannot be edited.
        QVERIFY(!v.N0020->isEnabled());
        v.Nitratos0020->setText(QStringLiteral("40"));
        // valorCampo reads the field's text back as a number, under the default locale set above.
        QCOMPARE(v.valorCampo(v.NEnSuelo), 40.95);
        v.Nitratos2040->setText(texto);
        // A refused value stands out and says why; the layer below keeps
        // what it held and "N alcanzado" shows no total.
        QCOMPARE(v.Nitratos2040->styleSheet().isEmpty(), aceptado);
        // The tooltip quotes the refused text between « and ».
        QCOMPARE(v.Nitratos2040->toolTip().contains(u'«' + texto + u'»'), !aceptado);
        if (!aceptado) {
            // The third layer keeps the 10 it got from the 40 above, not a value from the refused
            // text.
            QCOMPARE(v.Nitratos4060->text(), QStringLiteral("10"));
            QCOMPARE(v.NDisp->text(), QString());
            QCOMPARE(v.NDisp->placeholderText(), QStringLiteral("sin resultado"));
        }
        // On a refused field "Aceptar" leaves the dialog unaccepted and records exactly one
        // message. An accepted row closes with no message.
        v.BAceptar->click();
        QCOMPARE(v.result(), aceptado ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(tomarMensajes().size(), aceptado ? 0 : 1);
    }

    // "Nuevo Fertilizante": the fertilizer added in the list is chosen in
    // the list used and shown in both; closed without a change, the list
    // keeps its fertilizer.
    void nuevoFertilizante() {
        // Adds a 46 % fertilizer for the lists to show, and keeps its id to check which entry each
        // list holds.
        store::ejecutar(QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) "
                                       "VALUES ('Urea de prueba', 46, 460)"));
        const qint64 urea = store::ultimoId();
        TFNDispReferencia v;
        v.CargarCombosFertilizantes();
        // The second list holds the new urea with 100 kg, so N en fertilizante starts at 46.
        v.elegirFertilizante(v.CBFertilizante2, urea);
        v.escribirValor(v.KgAgregados2, 100);
        QCOMPARE(v.NEnFert->text(), QStringLiteral("46"));
        v.escribirValor(v.KgAgregados1, 100);
        // The first step drives the fertilizer window that "Nuevo Fertilizante" opens: a new
        // fertilizer at 30 % is saved and the window is left. The second step closes that window
        // again without a change.
        GuionModal guion({[&](QWidget* w) {
                              auto* l = qobject_cast<TfrmFertilizante*>(w);
                              QVERIFY(l);
                              l->btnNuevo->click();
                              l->dbeDescripcion->setText(QStringLiteral("Mezcla nueva"));
                              l->dbePorcentaje->setText(QStringLiteral("30"));
                              l->btnAceptar->click();
                              l->btnSalir->click();
                          },
                          [&](QWidget* w) { w->close(); }});
        // The last entry of the first list is the one that opens the fertilizer window.
        // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so
        // it is emitted by hand.
        const int nuevo = v.CBFertilizante1->count() - 1;
        v.CBFertilizante1->setCurrentIndex(nuevo);
        emit v.CBFertilizante1->activated(nuevo);
        QCOMPARE(v.CBFertilizante1->currentText(), QStringLiteral("Mezcla nueva"));
        // The new fertilizer is added to the second list too, but that list keeps its urea.
        QVERIFY(v.CBFertilizante2->findText(QStringLiteral("Mezcla nueva")) >= 0);
        QCOMPARE(v.idFertilizante(v.CBFertilizante2).toLongLong(), urea);
        // 100 kg at 30 % plus 100 kg at 46 %.
        QCOMPARE(v.valorCampo(v.NEnFert), 30 + 46.0);
        // Again, closed without a change: the list keeps "Mezcla nueva".
        v.CBFertilizante1->setCurrentIndex(v.CBFertilizante1->count() - 1);
        emit v.CBFertilizante1->activated(v.CBFertilizante1->count() - 1);
        QVERIFY(guion.terminado());
        QCOMPARE(v.CBFertilizante1->currentText(), QStringLiteral("Mezcla nueva"));
        QCOMPARE(v.valorCampo(v.NEnFert), 30 + 46.0);
        // A typed name counts like the chosen one; an unknown one adds nothing.
        v.CBFertilizante1->setEditText(QStringLiteral("Urea de prueba"));
        QCOMPARE(v.valorCampo(v.NEnFert), 46 + 46.0);
        // An unknown name counts as no fertilizer, leaving only the second list's 46.
        v.CBFertilizante1->setEditText(QStringLiteral("Nadie"));
        QCOMPARE(v.valorCampo(v.NEnFert), 46.0);
    }
    // "Calcular": the calculator opens on the stored values (densities 0 as
    // 1300); 45 gives the message and the same window again; 60 stores.
    void calcular() {
        // The stored density for 0-20 is left at 0, and the calculator must open it as 1300. The
        // 1250 for 20-40 and 100 kg of urea are stored so the calculator can be seen reopening
        // them.
        const economia::Fijo f = economia::preparar();
        economia::fijar(f.analisis, QStringLiteral("AnalisisNDispRefDensidad2040"), 1250);
        economia::fijar(f.analisis, QStringLiteral("AnalisisNDispRefFert1ID"), f.urea);
        economia::fijar(f.analisis, QStringLiteral("AnalisisNDispRefFert1Kg"), 100);
        auto v = abrir(f.analisis);
        // The two steps act on the calculator windows in the order they open. In the first, N
        // alcanzado is overwritten with 45, which "Calcular" refuses with kMinimo and then opens
        // the calculator again.
        GuionModal guion({[&](QWidget* w) {
                              auto* c = qobject_cast<TFNDispReferencia*>(w);
                              QVERIFY(c);
                              QCOMPARE(c->Densidad0020->text(), QStringLiteral("1300"));
                              QCOMPARE(c->Densidad2040->text(), QStringLiteral("1250"));
                              QCOMPARE(c->CBFertilizante1->currentText(), QStringLiteral("Urea de prueba"));
                              QCOMPARE(c->NEnFert->text(), QStringLiteral("46"));
                              c->Nitratos0020->setText(QStringLiteral("40"));
                              c->NDisp->setText(QStringLiteral("45"));
                              c->BAceptar->click();
                          },
                          [&](QWidget* w) {
                              auto* c = qobject_cast<TFNDispReferencia*>(w);
                              QVERIFY(c);
                              // The reopened calculator still shows the refused 45, not a
                              // recomputed total.
                              QCOMPARE(c->NDisp->text(), QStringLiteral("45"));
                              c->CBFertilizante2->setCurrentIndex(c->CBFertilizante2->count() - 1);
                              // 60 is accepted and stored, together with every field of the
                              // calculator. That includes the layers 20 and 10 derived from 40,
                              // and the second fertilizer, whose id is checked to stay 0.
                              c->NDisp->setText(QStringLiteral("60"));
                              c->BAceptar->click();
                          }});
        v->Button2Click();
        QVERIFY(guion.terminado());
        // No calculator window was left over after the two steps.
        QCOMPARE(guion.sobrantes(), 0);
        QCOMPARE(tomarMensajes(), QStringList{economia::kMinimo});
        QCOMPARE(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRef")).toDouble(), 60.0);
        QCOMPARE(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRefNitratos0020")).toDouble(), 40.0);
        QCOMPARE(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRefNitratos2040")).toDouble(), 20.0);
        QCOMPARE(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRefNitratos4060")).toDouble(), 10.0);
        QCOMPARE(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRefDensidad0020")).toDouble(), 1300.0);
        QCOMPARE(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRefDensidad2040")).toDouble(), 1250.0);
        QCOMPARE(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRefFert1ID")).toLongLong(), f.urea);
        QCOMPARE(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRefFert2ID")).toLongLong(), 0);
        QCOMPARE(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRefFert1Kg")).toDouble(), 100.0);
        // The stored 60 is also shown in the analysis field and moves the chart series to x = 60.
        QCOMPARE(v->ENDispRef->text(), QStringLiteral("60"));
        QCOMPARE(v->Grafico2->serie(5)->puntos().first().x(), 60.0);
    }

    // Cancelling the calculator stores nothing: the reference keeps the fixture's 40, and the
    // calculator columns stay null.
    void calcularCancelado() {
        const economia::Fijo f = economia::preparar();
        auto v = abrir(f.analisis);
        GuionModal guion({[&](QWidget* w) {
            auto* c = qobject_cast<TFNDispReferencia*>(w);
            QVERIFY(c);
            c->NDisp->setText(QStringLiteral("80"));
            c->BCancelar->click();
        }});
        v->Button2Click();
        QVERIFY(guion.terminado());
        QCOMPARE(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRef")).toDouble(), 40.0);
        QVERIFY(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRefDensidad0020")).isNull());
        QCOMPARE(v->ENDispRef->text(), QStringLiteral("40"));
    }

    // "Calcular" clicked straight from the reference nitrogen, empty, below
    // 50 or above the calculator's ceiling: the first click opens the calculator (it is how the field
    // gets its value), with no message on the way; a valid value typed on
    // the way is stored. Leaving the field anywhere else is checked as
    // always; an empty field holds nothing to check.
    void calcularDesdeElCampo_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aCalcular");
        QTest::addColumn<double>("guardado");
        QTest::addColumn<QStringList>("mensajes");
        // Rows either click "Calcular" straight from the field or move to the cost field. Only
        // moving away checks the value, with kMinimo below 50 and kMaximo above the ceiling. A
        // value refused there stores nothing, and a valid 80 on the way to "Calcular" is stored.
        QTest::newRow("vacío, a Calcular") << "" << true << 40.0 << QStringList();
        QTest::newRow("30, a Calcular") << "30" << true << 40.0 << QStringList();
        QTest::newRow("80, a Calcular") << "80" << true << 80.0 << QStringList();
        QTest::newRow("vacío, al costo") << "" << false << 40.0 << QStringList();
        QTest::newRow("30, al costo") << "30" << false << 40.0 << QStringList{economia::kMinimo};
        QTest::newRow("30000, a Calcular") << "30000" << true << 40.0 << QStringList();
        QTest::newRow("30000, al costo") << "30000" << false << 40.0 << QStringList{economia::kMaximo};
    }
    void calcularDesdeElCampo() {
        QFETCH(QString, texto);
        QFETCH(bool, aCalcular);
        QFETCH(double, guardado);
        QFETCH(QStringList, mensajes);
        const economia::Fijo f = economia::preparar();
        auto v = abrir(f.analisis);
        // The window is shown and made active, because leaving the field is checked on its focus
        // change, which happens only in an active window.
        v->setWindowState(Qt::WindowNoState);
        v->resize(1300, 700);
        v->show();
        QApplication::setActiveWindow(v.get());
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        v->ENDispRef->setFocus(Qt::OtherFocusReason);
        // The focus change arrives through events, so QTRY_COMPARE waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), v->ENDispRef);
        v->ENDispRef->setText(texto);
        if (aCalcular) {
            bool calculadora = false;
            // modal clicks "Calcular" and hands the window that opens modally to the second
            // lambda. This records that it was the calculator and that no message box came first.
            QVERIFY(modal([&] { QTest::mouseClick(v->Button2, Qt::LeftButton); },
                          [&](QWidget* w) { calculadora = qobject_cast<TFNDispReferencia*>(w) != nullptr; }));
            QVERIFY(calculadora);
        } else {
            // Clicking the cost field takes the focus away from the reference field, which is what
            // triggers the check.
            QTest::mouseClick(v->ECostoFert, Qt::LeftButton);
            // A refused value gets the focus back once the event is over.
            QWidget* const foco = mensajes.isEmpty() ? static_cast<QWidget*>(v->ECostoFert) : v->ENDispRef;
            QTRY_COMPARE(QApplication::focusWidget(), foco);
        }
        QCOMPARE(tomarMensajes(), mensajes);
        QCOMPARE(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRef")).toDouble(), guardado);
        // Closing with a refused value in the field would refuse it once
        // more and keep the window open.
        v->done(QDialog::Rejected);
    }
};

// QTEST_MAIN provides main, creates the application and runs every private slot, each _data slot
// feeding the slot of the same name.
QTEST_MAIN(TestNDispReferencia)
#include "test_ndispreferencia.moc"
