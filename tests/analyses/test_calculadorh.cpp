// The water calculator: its arithmetic row by row, the classes of the total
// and the gaps between them, the entries the grid takes or refuses under a
// comma and a point locale, and saving.

#include "aguautil.h"
#include "basedatos.h"
#include "calculadorh.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "datosprueba.h"
#include "perfilhidrico.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace prueba;
using namespace perfilhidrico;
using Col = ModeloCalculadorH::Columna;

namespace {

const QList<int> kCalculadas = {Col::HumedadCalculada, Col::HumedadVolumetrica, Col::Lamina, Col::LaminaDisponible,
                                Col::AguaUtil};

} // namespace

class TestCalculadorH : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CarpetaPrograma> carpeta;

private slots:
    void init() {
        carpeta = carpetaConReferencia();
        perfil({200, 400});
    }
    void cleanup() {
        comprobarSinSorpresas(*carpeta);
        carpeta.reset();
    }

    void redondeoAlPar_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("0.25") << 0.25 << 0.2;
        QTest::newRow("0.75") << 0.75 << 0.8;
        QTest::newRow("31.25") << 31.25 << 31.2;
        QTest::newRow("31.35") << 31.35 << 31.4;
        QTest::newRow("-0.04") << -0.04 << 0.0;
    }
    void redondeoAlPar() {
        QFETCH(double, valor);
        QFETCH(double, esperado);
        QCOMPARE(aguautil::redondear1(valor), esperado);
        // A rounded -0 shows without its sign.
        QCOMPARE(kComa.toString(aguautil::redondear1(valor), 'f', 1), kComa.toString(esperado, 'f', 1));
    }

    void clases_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("clase");
        QTest::newRow("120") << 120.0 << 0;
        QTest::newRow("100 igual a CC") << 100.0 << 1;
        QTest::newRow("60 igual a MH") << 60.0 << 2;
        QTest::newRow("45") << 45.0 << 2;
        QTest::newRow("30 igual a SC") << 30.0 << -1;
        QTest::newRow("20 hueco") << 20.0 << -1;
        QTest::newRow("10 igual a Np") << 10.0 << -1;
        QTest::newRow("5") << 5.0 << 3;
    }
    void clases() {
        QFETCH(double, total);
        QFETCH(int, clase);
        QCOMPARE(aguautil::clasificar(total, {100, 60, 30, 10}), clase);
    }

    // The worked example, row by row, as the grid shows it.
    void valoresFilaPorFila() {
        QLocale::setDefault(kComa);
        auto c = abierto();
        QCOMPARE(c->dbgCalculador->model()->rowCount(), 2);
        QVERIFY(escribir(*c, 0, Col::PesoHumedo, "130"));
        QVERIFY(escribir(*c, 0, Col::PesoSeco, "100"));
        QCOMPARE(fila(*c, 0, kCalculadas), (QStringList{"0,300", "0,390", "78,0", "38,0", "95,0"}));
        QCOMPARE(celda(*c, 0, Col::LaminaAcumulada), QStringLiteral("38,0"));
        QCOMPARE(c->lblCondicionHidrica->text(), QStringLiteral("Seco"));
        // The second layer is 200 mm thick too.
        QVERIFY(escribir(*c, 1, Col::PesoHumedo, "130"));
        QVERIFY(escribir(*c, 1, Col::PesoSeco, "100"));
        QCOMPARE(fila(*c, 1, kCalculadas), (QStringList{"0,300", "0,390", "78,0", "38,0", "95,0"}));
        QCOMPARE(celda(*c, 1, Col::LaminaAcumulada), QStringLiteral("76,0"));
        QCOMPARE(c->lblCondicionHidrica->text(), QStringLiteral("Moderadamente húmedo"));
        QCOMPARE(c->condicionHidrica, 1);
        QCOMPARE(fila(*c, 0, {Col::Profundidad, Col::LL, Col::UL, Col::DensidadAparente}),
                 (QStringList{"200", "0,200", "0,400", "1,30"}));
        if (qEnvironmentVariableIsSet("ZEAGRON_CAPTURA"))
            c->grab().save(qEnvironmentVariable("ZEAGRON_CAPTURA"));
    }

    // Totals in each class and in the gaps, reached by editing one profile in
    // turn: the label follows the final total only.
    void clasesDelPerfil() {
        QLocale::setDefault(kComa);
        auto c = abierto();
        struct Caso {
            int humedo1, seco1, humedo2, seco2;
            const char* total;
            const char* clase;
            int codigo;
        };
        const Caso casos[] = {
            {140, 100, 140, 100, "128,0", "Capacidad de campo", 0},
            {130, 100, 130, 100, "76,0", "Moderadamente húmedo", 1},
            {130, 100, 100, 100, "38,0", "Seco", 2},
            {120, 100, 100, 100, "12,0", "", -1}, // between Np and SC
            {115, 100, 100, 100, "0,0", "Napa", 3},
            {130, 100, 130, 100, "76,0", "Moderadamente húmedo", 1},
            {125, 100, 100, 100, "25,0", "", -1}, // a gap after a class: nothing stale
        };
        for (const Caso& k : casos) {
            QVERIFY(escribir(*c, 0, Col::PesoHumedo, QString::number(k.humedo1)));
            QVERIFY(escribir(*c, 0, Col::PesoSeco, QString::number(k.seco1)));
            QVERIFY(escribir(*c, 1, Col::PesoHumedo, QString::number(k.humedo2)));
            QVERIFY(escribir(*c, 1, Col::PesoSeco, QString::number(k.seco2)));
            QCOMPARE(celda(*c, 1, Col::LaminaAcumulada), QString::fromUtf8(k.total));
            QCOMPARE(c->lblCondicionHidrica->text(), QString::fromUtf8(k.clase));
            QCOMPARE(c->condicionHidrica, k.codigo);
        }
    }

    // A typed moisture stands in for the weights, with either decimal mark,
    // under a comma and a point locale.
    void humedadIngresada_data() {
        QTest::addColumn<QLocale>("local");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");
        const QStringList coma{"", "0,325", "65,0", "25,0", "62,5"};
        const QStringList punto{"", "0.325", "65.0", "25.0", "62.5"};
        QTest::newRow("coma, 0,25") << kComa << "0,25" << coma;
        QTest::newRow("coma, 0.25") << kComa << "0.25" << coma;
        QTest::newRow("punto, 0.25") << kPunto << "0.25" << punto;
        QTest::newRow("punto, 0,25") << kPunto << " 0,25 " << punto;
    }
    void humedadIngresada() {
        QFETCH(QLocale, local);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        QLocale::setDefault(local);
        auto c = abierto();
        QVERIFY(escribir(*c, 0, Col::PesoHumedo, "130"));
        QVERIFY(escribir(*c, 0, Col::PesoSeco, "100"));
        QVERIFY(escribir(*c, 0, Col::HumedadIngresada, texto));
        QCOMPARE(c->capas()[0].humedadIngresada, std::optional<double>(0.25));
        QCOMPARE(fila(*c, 0, kCalculadas), esperado);
        // Emptied again, the weights count.
        QVERIFY(escribir(*c, 0, Col::HumedadIngresada, ""));
        QCOMPARE(celda(*c, 0, Col::Lamina), local.toString(78.0, 'f', 1));
        QVERIFY(carpeta->dialogos.mensajes.isEmpty());
    }

    // A layer whose moisture was typed shows no calculated moisture while
    // the user works on it; once saved and opened again, it shows 0, in the
    // locale's digits, like every layer computed on opening.
    void calculadaAlReabrir_data() {
        QTest::addColumn<QLocale>("local");
        QTest::addColumn<QString>("cero");
        QTest::newRow("coma") << kComa << "0,000";
        QTest::newRow("punto") << kPunto << "0.000";
    }
    void calculadaAlReabrir() {
        QFETCH(QLocale, local);
        QFETCH(QString, cero);
        QLocale::setDefault(local);
        {
            auto c = abierto();
            QVERIFY(escribir(*c, 0, Col::PesoHumedo, "130"));
            QVERIFY(escribir(*c, 0, Col::PesoSeco, "100"));
            QVERIFY(escribir(*c, 0, Col::HumedadIngresada, "0,25"));
            QCOMPARE(celda(*c, 0, Col::HumedadCalculada), QString());
            c->Button1->click();
        }
        auto c = abierto();
        QCOMPARE(celda(*c, 0, Col::HumedadCalculada), cero);
        QCOMPARE(celda(*c, 0, Col::Lamina), local.toString(65.0, 'f', 1));
        // The other layer, never typed in, shows its 0 as well.
        QCOMPARE(celda(*c, 1, Col::HumedadCalculada), cero);
        // Typed again: empty again.
        QVERIFY(escribir(*c, 0, Col::HumedadIngresada, "0,3"));
        QCOMPARE(celda(*c, 0, Col::HumedadCalculada), QString());
        QCOMPARE(celda(*c, 1, Col::HumedadCalculada), cero);
    }

    // Refused text shows a message and leaves the cell as it was.
    void entradasRechazadas_data() {
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("texto");
        QTest::newRow("peso con miles") << int(Col::PesoHumedo) << "1.300";
        QTest::newRow("peso con decimales") << int(Col::PesoHumedo) << "130,5";
        QTest::newRow("peso negativo") << int(Col::PesoSeco) << "-100";
        QTest::newRow("peso enorme") << int(Col::PesoSeco) << "99999999999";
        QTest::newRow("peso en letras") << int(Col::PesoSeco) << "cien";
        QTest::newRow("humedad con dos marcas") << int(Col::HumedadIngresada) << "1.000,25";
        QTest::newRow("humedad en letras") << int(Col::HumedadIngresada) << "nan";
    }
    void entradasRechazadas() {
        QFETCH(int, columna);
        QFETCH(QString, texto);
        QLocale::setDefault(kComa);
        auto c = abierto();
        QVERIFY(escribir(*c, 0, Col::PesoHumedo, "130"));
        QVERIFY(escribir(*c, 0, Col::PesoSeco, "100"));
        QVERIFY(escribir(*c, 0, Col::HumedadIngresada, "0,1"));
        const QStringList antes = fila(*c, 0, {Col::PesoHumedo, Col::PesoSeco, Col::HumedadIngresada, Col::Lamina});
        QVERIFY(!escribir(*c, 0, columna, texto));
        QCOMPARE(fila(*c, 0, {Col::PesoHumedo, Col::PesoSeco, Col::HumedadIngresada, Col::Lamina}), antes);
        QCOMPARE(carpeta->dialogos.mensajes.size(), 1);
        QCOMPARE(carpeta->dialogos.mensajes[0].titulo, QStringLiteral("Atención"));
    }

    void pesoSecoCero() {
        QLocale::setDefault(kComa);
        auto c = abierto();
        QVERIFY(escribir(*c, 0, Col::PesoHumedo, "130"));
        QVERIFY(escribir(*c, 0, Col::PesoSeco, "0"));
        QCOMPARE(fila(*c, 0, kCalculadas), (QStringList{"0,000", "0,000", "0,0", "0,0", "-100,0"}));
    }

    // Half-way depths round to the even digit: 0.125 x 250 mm = 31.25 mm.
    void laminaRedondeaAlPar() {
        QLocale::setDefault(kComa);
        perfil({250}, 0.1, 0.3);
        store::ejecutar(QStringLiteral("UPDATE CalculadorH SET CalculadorHDensidadAparente = 1"));
        auto c = abierto();
        QVERIFY(escribir(*c, 0, Col::HumedadIngresada, "0,125"));
        QCOMPARE(celda(*c, 0, Col::Lamina), QStringLiteral("31,2"));
        QCOMPARE(celda(*c, 0, Col::LaminaDisponible), QStringLiteral("6,2"));
    }

    void limitesIgualesSinAguaUtil() {
        QLocale::setDefault(kComa);
        perfil({200, 400}, 0.3, 0.3);
        auto c = abierto();
        QVERIFY(escribir(*c, 0, Col::PesoHumedo, "130"));
        QVERIFY(escribir(*c, 0, Col::PesoSeco, "100"));
        QCOMPARE(celda(*c, 0, Col::AguaUtil), QString());
        QCOMPARE(celda(*c, 0, Col::LaminaDisponible), QStringLiteral("18,0"));
    }

    // Layers stored bottom first still give positive thicknesses.
    void capasFueraDeOrden() {
        QLocale::setDefault(kComa);
        perfil({400, 200});
        auto c = abierto();
        QCOMPARE(celda(*c, 0, Col::Profundidad), QStringLiteral("200"));
        QCOMPARE(celda(*c, 1, Col::Profundidad), QStringLiteral("400"));
        QVERIFY(escribir(*c, 1, Col::PesoHumedo, "130"));
        QVERIFY(escribir(*c, 1, Col::PesoSeco, "100"));
        QCOMPARE(celda(*c, 1, Col::Lamina), QStringLiteral("78,0"));
    }

    // A moisture just above LL whose rounded depth falls below LL x e.
    void disponibleNuncaNegativa() {
        QLocale::setDefault(kComa);
        perfil({200}, 0.2002, 0.4);
        store::ejecutar(QStringLiteral("UPDATE CalculadorH SET CalculadorHDensidadAparente = 1"));
        auto c = abierto();
        QVERIFY(escribir(*c, 0, Col::HumedadIngresada, "0,2002"));
        QCOMPARE(celda(*c, 0, Col::Lamina), QStringLiteral("40,0"));
        QCOMPARE(celda(*c, 0, Col::LaminaDisponible), QStringLiteral("0,0"));
        QCOMPARE(c->resultado().total, 0.0);
    }

    // What the user typed is stored on closing and read back; the profile's
    // own columns are never written.
    void guardaYReabre() {
        QLocale::setDefault(kComa);
        {
            auto c = abierto();
            QVERIFY(escribir(*c, 0, Col::PesoHumedo, "130"));
            QVERIFY(escribir(*c, 0, Col::PesoSeco, "100"));
            QVERIFY(escribir(*c, 1, Col::HumedadIngresada, "0,25"));
            c->Button1->click();
            QVERIFY(!c->isVisible());
        }
        store::Consulta q;
        q.abrir(QStringLiteral("SELECT * FROM CalculadorH WHERE CalculadorHNucleoId = ? AND CalculadorHSerieCodigo = ? "
                               "ORDER BY CalculadorHId"),
                {kNucleo, kSerie});
        QCOMPARE(q.entero("CalculadorHPesoHumedo"), 130);
        QVERIFY(q.valor("CalculadorHHumedadGravimetricaIngresada").isNull());
        QCOMPARE(q.numero("CalculadorHLL"), 0.2);
        QCOMPARE(q.numero("CalculadorHUL"), 0.4);
        QCOMPARE(q.numero("CalculadorHDensidadAparente"), 1.3);
        q.siguiente();
        QVERIFY(q.valor("CalculadorHPesoHumedo").isNull());
        QCOMPARE(q.numero("CalculadorHHumedadGravimetricaIngresada"), 0.25);

        auto c = abierto();
        QCOMPARE(fila(*c, 0, {Col::PesoHumedo, Col::PesoSeco, Col::HumedadIngresada}), (QStringList{"130", "100", ""}));
        QCOMPARE(celda(*c, 1, Col::HumedadIngresada), QStringLiteral("0,250"));
        QCOMPARE(celda(*c, 1, Col::LaminaAcumulada), QStringLiteral("63,0"));
        // Esc closes and saves as well.
        QVERIFY(escribir(*c, 0, Col::PesoHumedo, "140"));
        QTest::keyClick(c.get(), Qt::Key_Escape);
        QVERIFY(!c->isVisible());
        q.refrescar();
        q.primero();
        QCOMPARE(q.entero("CalculadorHPesoHumedo"), 140);
    }

    // Typing in the grid's cells: input columns take text through their
    // editor, a refused text is reported once, the rest is read only, and
    // leaving the grid saves.
    void edicionEnLaGrilla() {
        QLocale::setDefault(kComa);
        auto c = abierto();
        QTableView* g = c->dbgCalculador;
        c->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.get()));
        auto teclear = [g](int f, int col, const QString& texto, bool enter = true) {
            const QModelIndex i = g->model()->index(f, col);
            g->setFocus();
            g->setCurrentIndex(i);
            g->edit(i);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!editor)
                return false;
            editor->selectAll();
            QTest::keyClicks(editor, texto);
            if (enter)
                QTest::keyClick(editor, Qt::Key_Return);
            // The editor hands its text in through a queued call.
            QCoreApplication::processEvents();
            return true;
        };
        QVERIFY(teclear(0, Col::PesoHumedo, "130"));
        QVERIFY(teclear(0, Col::PesoSeco, "100"));
        QCOMPARE(celda(*c, 0, Col::Lamina), QStringLiteral("78,0"));
        QVERIFY(teclear(0, Col::PesoSeco, "1.000"));
        QCOMPARE(carpeta->dialogos.mensajes.size(), 1);
        QCOMPARE(celda(*c, 0, Col::PesoSeco), QStringLiteral("100"));
        QVERIFY(!teclear(0, Col::Lamina, "5"));
        QVERIFY(!teclear(0, Col::LL, "5"));
        carpeta->dialogos.mensajes.clear();

        c->Button1->setFocus();
        // Leaving the grid saves once the focus change is over.
        QCoreApplication::processEvents();
        store::Consulta q;
        q.abrir(QStringLiteral("SELECT CalculadorHPesoHumedo FROM CalculadorH WHERE CalculadorHNucleoId = ? AND "
                               "CalculadorHSerieCodigo = ? ORDER BY CalculadorHProfundidad"),
                {kNucleo, kSerie});
        QCOMPARE(q.entero("CalculadorHPesoHumedo"), 130);

        // Closing takes in the text of a cell still being edited.
        QVERIFY(teclear(1, Col::PesoHumedo, "150", false));
        c->Button1->click();
        q.refrescar();
        q.siguiente();
        QCOMPARE(q.entero("CalculadorHPesoHumedo"), 150);

        // A window destroyed in the middle of an edit goes quietly.
        c->show();
        c->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.get()));
        QVERIFY(teclear(1, Col::PesoSeco, "77", false));
        c.reset();
    }
};

QTEST_MAIN(TestCalculadorH)
#include "test_calculadorh.moc"
