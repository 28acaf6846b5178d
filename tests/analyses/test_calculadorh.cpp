// The water calculator: its arithmetic row by row, the classes of the total
// and the gaps between them, the entries the grid takes or refuses under a
// comma and a point locale, saving, and the scenario dialog's "C.H.".

#include "aguautil.h"
#include "basedatos.h"
#include "calculadorh.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "datosprueba.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace prueba;
using Col = ModeloCalculadorH::Columna;

namespace {

const QLocale kComa(QLocale::Spanish, QLocale::Argentina);
const QLocale kPunto(QLocale::English, QLocale::UnitedStates);

// The profile of the tests: two layers of 200 mm (bottoms at 200 and 400 mm),
// LL 0.2, UL 0.4, bulk density 1.3; thresholds CC 100, MH 60, SC 30, Np 10.
// Written for núcleo 2 and series 6 (Pergamino / Rojas of the fixture).
constexpr int kNucleo = kPergamino;
constexpr int kSerie = kRojas;

void perfil(const QList<int>& profundidades, double ll = 0.2, double ul = 0.4, int nucleo = kNucleo,
            int serie = kSerie) {
    store::ejecutar(
        QStringLiteral("DELETE FROM CalculadorH WHERE CalculadorHNucleoId = ? AND CalculadorHSerieCodigo = ?"),
        {nucleo, serie});
    int id = 5000;
    for (int p : profundidades)
        store::ejecutar(QStringLiteral("INSERT INTO CalculadorH (CalculadorHId, CalculadorHNucleoId, "
                                       "CalculadorHSerieCodigo, CalculadorHProfundidad, CalculadorHLL, CalculadorHUL, "
                                       "CalculadorHDensidadAparente) VALUES (?, ?, ?, ?, ?, ?, 1.3)"),
                        {++id, nucleo, serie, p, ll, ul});
    store::ejecutar(QStringLiteral("DELETE FROM CalculadorHumedadxSerie WHERE CalculadorHumedadxSerieNucleoId = ? "
                                   "AND CalculadorHumedadxSerieSerieCodigo = ?"),
                    {nucleo, serie});
    store::ejecutar(QStringLiteral("INSERT INTO CalculadorHumedadxSerie VALUES (?, ?, 100, 60, 30, 10)"),
                    {nucleo, serie});
}

std::unique_ptr<TFCalculadorH> abierto(int nucleo = kNucleo, int serie = kSerie) {
    auto c = std::make_unique<TFCalculadorH>();
    c->idNucleo = nucleo;
    c->idSerie = serie;
    c->show();
    return c;
}

QString celda(const TFCalculadorH& c, int fila, int columna) {
    const auto* m = c.dbgCalculador->model();
    return m->data(m->index(fila, columna)).toString();
}

bool escribir(TFCalculadorH& c, int fila, int columna, const QString& texto) {
    auto* m = c.dbgCalculador->model();
    return m->setData(m->index(fila, columna), texto, Qt::EditRole);
}

QStringList fila(const TFCalculadorH& c, int f, const QList<int>& columnas) {
    QStringList t;
    for (int col : columnas)
        t << celda(c, f, col);
    return t;
}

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

    // ------------------------------------------------ the scenario dialog

    void dialogoTomaLaClase_data() {
        QTest::addColumn<int>("humedo");
        QTest::addColumn<bool>("sinNapa");
        QTest::addColumn<int>("inicial");
        QTest::addColumn<int>("esperado");
        QTest::newRow("capacidad de campo") << 140 << false << 2 << 0;
        QTest::newRow("napa") << 115 << false << 0 << 3;
        QTest::newRow("napa sin el item") << 115 << true << 0 << -1;
        QTest::newRow("hueco: queda la eleccion") << 120 << false << 2 << 2;
        QTest::newRow("hueco sin eleccion") << 120 << false << -1 << -1;
    }
    void dialogoTomaLaClase() {
        QFETCH(int, humedo);
        QFETCH(bool, sinNapa);
        QFETCH(int, inicial);
        QFETCH(int, esperado);
        QLocale::setDefault(kComa);
        auto d = std::make_unique<EscenarioGuionado>();
        d->NucleoID = kNucleo;
        d->SerieCodigo = kSerie;
        d->FormShow();
        if (sinNapa)
            d->CBCondHidrica->removeItem(3);
        d->CBCondHidrica->setCurrentIndex(inicial);
        QVERIFY(d->bCHidrica->isEnabled());
        int visto = -2;
        enModal<TFCalculadorH>([&](TFCalculadorH& c) {
            visto = c.idNucleo * 100 + c.idSerie;
            escribir(c, 0, Col::PesoHumedo, QString::number(humedo));
            escribir(c, 0, Col::PesoSeco, "100");
            escribir(c, 1, Col::PesoHumedo, QString::number(humedo));
            escribir(c, 1, Col::PesoSeco, "100");
            c.Button1->click();
        });
        d->bCHidrica->click();
        QCOMPARE(visto, kNucleo * 100 + kSerie);
        QCOMPARE(d->CBCondHidrica->currentIndex(), esperado);
    }

    // The shipped profile untouched (total 0; thresholds CC 184, MH 105, SC 0,
    // Np 0) fits no class: opening and leaving keeps the dialog's choice.
    void perfilEntregadoSinTocar() {
        carpeta.reset();
        QLocale::setDefault(kComa);
        carpeta = std::make_unique<CarpetaPrograma>();
        fallos = 0;
        store::Consulta q;
        q.abrir(QStringLiteral("SELECT * FROM CalculadorHumedadxSerie WHERE CalculadorHumedadxSerieNucleoId = 3 "
                               "AND CalculadorHumedadxSerieSerieCodigo = 1"));
        QCOMPARE(q.entero("CalculadorHumedadxSerieCC"), 184);
        QCOMPARE(q.entero("CalculadorHumedadxSerieNp"), 0);

        auto d = std::make_unique<EscenarioGuionado>();
        d->NucleoID = 3;
        d->SerieCodigo = 1;
        d->CBCondHidrica->setCurrentIndex(2);
        int filas = 0;
        QString etiqueta = QStringLiteral("?");
        enModal<TFCalculadorH>([&](TFCalculadorH& c) {
            filas = c.dbgCalculador->model()->rowCount();
            etiqueta = c.lblCondicionHidrica->text();
            c.close();
        });
        d->bCHidrica->click();
        QCOMPARE(filas, 6);
        QCOMPARE(etiqueta, QString());
        QCOMPARE(d->CBCondHidrica->currentIndex(), 2);
    }

    // With everything else chosen, a condition from the calculator is enough
    // for "Aceptar".
    void dialogoListoTrasElCalculador() {
        QLocale::setDefault(kComa);
        auto d = std::make_unique<EscenarioGuionado>();
        d->CBCultivares->addItems(cultivares());
        d->ENombreEscenario->setText(QStringLiteral("Lote"));
        d->NucleoID = kNucleo;
        d->SerieCodigo = kSerie;
        d->ToposecuenciaID = kLoma;
        d->fecha = QStringLiteral("01-Dic");
        d->condiSuelo = 2;
        d->FormShow();
        d->CBCultivares->setCurrentIndex(0);
        emit d->CBCultivares->activated(0);
        QVERIFY(d->cbFecha->currentIndex() >= 0 && d->cbCondSuelo->currentIndex() >= 0);
        QCOMPARE(d->estadoListo(), 0);
        enModal<TFCalculadorH>([](TFCalculadorH& c) {
            for (int f : {0, 1}) {
                escribir(c, f, Col::PesoHumedo, "130");
                escribir(c, f, Col::PesoSeco, "100");
            }
            c.close();
        });
        d->bCHidrica->click();
        QCOMPARE(d->CBCondHidrica->currentIndex(), 1);
        QCOMPARE(d->estadoListo(), 1);
    }
};

QTEST_MAIN(TestCalculadorH)
#include "test_calculadorh.moc"
