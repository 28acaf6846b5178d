// The scenario dialog's "C.H.": the water calculator opened on the dialog's
// núcleo and series, and the condition it hands back.

#include "calculadorh.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "datosprueba.h"
#include "perfilhidrico.h"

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

// Each test shows the scripted scenario dialog, presses its "C.H." button and checks what the
// water calculator hands back into CBCondHidrica, whose indices follow the calculator's codes: 0
// field capacity, 1 moderately moist, 2 dry, 3 'Napa', and -1 for a total that falls in a gap.
class TestCondicionHidrica : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CarpetaPrograma> carpeta;

private slots:
    // A fresh folder with the reference data and a two-layer profile at 200 and 400 mm for every
    // test; perfilEntregadoSinTocar swaps it for a bare folder.
    void init() {
        carpeta = carpetaConReferencia();
        perfil({200, 400});
    }
    void cleanup() {
        comprobarSinSorpresas(*carpeta);
        carpeta.reset();
    }

    // Both layers get the same wet weight over a dry weight of 100. With LL 0.2 and density 1.3, a
    // weight of 120 gives moisture 0.2, a depth of 52 mm and 12 mm available per layer, 24 mm in
    // all, a gap. A weight of 115 gives 39 mm against 40 mm at LL, so 0 is available, which is
    // 'Napa'.
    void dialogoTomaLaClase_data() {
        QTest::addColumn<int>("humedo");
        QTest::addColumn<bool>("sinNapa");
        QTest::addColumn<int>("inicial");
        QTest::addColumn<int>("esperado");
        QTest::newRow("capacidad de campo") << 140 << false << 2 << 0;
        QTest::newRow("napa") << 115 << false << 0 << 3;
        // With item 3 removed, a 'Napa' result has no item to select, and the index ends at -1.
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
        // -2 matches no packed pair, so the comparison fails if the calculator never opens.
        int visto = -2;
        // The lambda is registered before the click and works on the calculator that bCHidrica
        // opens. Packing the núcleo times 100 plus the series lets one comparison check both ids
        // that the dialog passed.
        enModal<TFCalculadorH>([&](TFCalculadorH& c) {
            visto = c.idNucleo * 100 + c.idSerie;
            escribir(c, 0, Col::PesoHumedo, QString::number(humedo));
            escribir(c, 0, Col::PesoSeco, "100");
            escribir(c, 1, Col::PesoHumedo, QString::number(humedo));
            escribir(c, 1, Col::PesoSeco, "100");
            // Button1 closes the calculator, and its class is what the dialog takes back.
            c.Button1->click();
        });
        d->bCHidrica->click();
        QCOMPARE(visto, kNucleo * 100 + kSerie);
        QCOMPARE(d->CBCondHidrica->currentIndex(), esperado);
    }

    // The shipped profile untouched (total 0; thresholds CC 184, MH 105, SC 0,
    // Np 0) fits no class: opening and leaving keeps the dialog's choice.
    void perfilEntregadoSinTocar() {
        // The folder is dropped first and then rebuilt bare, so the test reads the data the folder
        // starts with, not the reference data loaded by init.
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
        // The calculator is only read and closed, so the untouched total decides.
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
        // setCurrentIndex alone does not emit activated, which Qt emits only for user picks, so
        // the test emits it to run the dialog's reaction.
        emit d->CBCultivares->activated(0);
        QVERIFY(d->cbFecha->currentIndex() >= 0 && d->cbCondSuelo->currentIndex() >= 0);
        QCOMPARE(d->estadoListo(), 0);
        // 130 over 100 in both layers gives 38 mm each, 76 mm in all, the moderately moist class;
        // close() hands it back just as Button1 does.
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

// QTEST_MAIN builds the application and runs each private slot in turn, wrapped by init and
// cleanup.
QTEST_MAIN(TestCondicionHidrica)
#include "test_condicionhidrica.moc"
