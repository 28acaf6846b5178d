// The scenario dialog: the lists filled from the curve table, the ready
// state, the hybrid and 'Napa' rules, the pickers' results and closing.

#include "carpetaprograma.h"
#include "datosprueba.h"
#include "escenario.h"
#include "escenariopaisaje.h"
#include "grilla.h"
#include "grupoopciones.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace prueba;

namespace {

// Argentine Spanish formats decimals with a comma and US English with a point, which is why the
// carbon items read "2,50" under one locale and "2.50" under the other.
const QLocale kComa(QLocale::Spanish, QLocale::Argentina);
const QLocale kPunto(QLocale::English, QLocale::UnitedStates);

// A dialog as the callers make it: the hybrids listed, nothing chosen.
std::unique_ptr<EscenarioGuionado> nuevo() {
    auto d = std::make_unique<EscenarioGuionado>();
    d->CBCultivares->addItems(cultivares());
    // QComboBox selects its first item once items are added to an empty list, so the index is set
    // back to -1 to leave no hybrid chosen.
    d->CBCultivares->setCurrentIndex(-1);
    return d;
}

// A dialog prefilled as for modifying a scenario, and shown.
std::unique_ptr<EscenarioGuionado> mostrado(int nucleo, int serie, int hibrido, int hidrica, int condiSuelo,
                                            const QString& fecha) {
    auto d = nuevo();
    d->NucleoID = nucleo;
    d->SerieCodigo = serie;
    // A series of 0 means no series, and then no toposequence is set either.
    d->ToposecuenciaID = serie ? kLoma : 0;
    d->CBCultivares->setCurrentIndex(hibrido);
    d->CBCondHidrica->setCurrentIndex(hidrica);
    d->condiSuelo = quint8(condiSuelo);
    d->fecha = fecha;
    // FormShow comes last so that it reads every field set above; the lists it builds depend on
    // them.
    d->FormShow();
    return d;
}

// A pick in a list, as the user makes it.
void elegir(QComboBox* lista, const QString& texto) {
    const int i = lista->findText(texto);
    // On a missing item QVERIFY2 fails the test, prints the text and returns from elegir before
    // anything is picked.
    QVERIFY2(i >= 0, qPrintable(texto));
    lista->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, the signal Qt sends only for user picks, so it is
    // emitted here to run the dialog's handlers.
    emit lista->activated(i);
}

} // namespace

class TestEscenario : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CarpetaPrograma> carpeta;

private slots:
    void init() {
        // Every test starts under the comma locale; data rows that need the point set it again
        // after init.
        QLocale::setDefault(kComa);
        carpeta = std::make_unique<CarpetaPrograma>();
        cargarReferencia(*carpeta);
    }
    void cleanup() { carpeta.reset(); }

    // With no núcleo the series picker is off, the grid is empty, nothing is ready, the four water
    // conditions are listed with none chosen, and both radio groups sit on their first item.
    void nuevoSinNucleo() {
        auto d = nuevo();
        d->FormShow();
        QVERIFY(!d->BSeleccionarSerie->isEnabled());
        // "C.H." is on until a núcleo choice says otherwise.
        QVERIFY(d->bCHidrica->isEnabled());
        QCOMPARE(d->dbgSeries->model()->rowCount(), 0);
        QCOMPARE(d->estadoListo(), 0);
        QCOMPARE(d->CBCultivares->currentIndex(), -1);
        QCOMPARE(items(d->CBCondHidrica), QStringList({"Capacidad de campo", "Moderadamente húmedo", "Seco", "Napa"}));
        QCOMPARE(d->CBCondHidrica->currentIndex(), -1);
        QCOMPARE(d->RgFosforo->itemIndex(), 0);
        QCOMPARE(d->RgAzufre->itemIndex(), 0);
    }

    // Pergamino with Rojas as an existing scenario: hybrid 0, condition 1, carbon code 3 and the
    // date 01-Dic.
    void mostradoConSerie() {
        auto d = mostrado(kPergamino, kRojas, 0, 1, 3, QStringLiteral("01-Dic"));
        QVERIFY(d->BSeleccionarSerie->isEnabled());
        QCOMPARE(d->panNucleo->title(), QStringLiteral("Pergamino"));
        QVERIFY(!d->imgNucleo->pixmap().isNull());
        QCOMPARE(d->panSerie->title(), QStringLiteral("Serie: Rojas"));
        QCOMPARE(d->lblUnidad->text(), QStringLiteral("Loma"));
        QCOMPARE(d->lblUnidad->textFormat(), Qt::PlainText); // a name from the database, never markup
        // Horizons in their order, zero shown as a blank, the user's separator.
        const QAbstractItemModel* m = d->dbgSeries->model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Prof. cm"));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Ap"));
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("20"));
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("10,5"));
        QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("5,8"));
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("Bt"));
        QCOMPARE(m->index(1, 6).data().toString(), QStringLiteral(" "));
        // Only the grids of analyses and scenarios paint their current row.
        QVERIFY(!m->index(0, 0).data(Qt::BackgroundRole).isValid());
    }

    // A núcleo without an image and an id that is not in the data both end the same way: no series
    // picker and empty curve lists.
    void nucleoSinImagenODesconocido_data() {
        QTest::addColumn<int>("nucleo");
        QTest::newRow("sin imagen") << kSinImagen;
        QTest::newRow("desconocido") << 77;
    }
    void nucleoSinImagenODesconocido() {
        QFETCH(int, nucleo);
        auto d = mostrado(nucleo, kRojas, 0, 1, 2, QString());
        QVERIFY(!d->BSeleccionarSerie->isEnabled());
        // The curves of another núcleo are never offered.
        QCOMPARE(d->cbCondSuelo->count(), 0);
        QCOMPARE(d->cbFecha->count(), 0);
        QCOMPARE(d->estadoListo(), 0);
    }

    // ------------------------------------------------------- ready state

    void listoAlMostrar_data() {
        QTest::addColumn<int>("hibrido");
        QTest::addColumn<int>("hidrica");
        QTest::addColumn<int>("condiSuelo");
        QTest::addColumn<int>("serie");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<int>("esperado");
        // Readiness on showing needs a hybrid, a water condition, a carbon item matching
        // condiSuelo and a series with curves; the date is not needed. Rojas offers codes C2 and
        // C3 only, so condiSuelo 4 matches nothing.
        QTest::newRow("completo sin fecha") << 0 << 1 << 3 << kRojas << "" << 1;
        QTest::newRow("completo con fecha") << 0 << 1 << 3 << kRojas << "01-Dic" << 1;
        QTest::newRow("sin híbrido") << -1 << 1 << 3 << kRojas << "01-Dic" << 0;
        QTest::newRow("sin condición hídrica") << 0 << -1 << 3 << kRojas << "01-Dic" << 0;
        QTest::newRow("carbono sin coincidencia") << 0 << 1 << 4 << kRojas << "01-Dic" << 0;
        QTest::newRow("sin serie") << 0 << 1 << 3 << 0 << "" << 0;
        QTest::newRow("serie sin curvas") << 0 << 1 << 3 << kSinCurvas << "" << 0;
    }
    void listoAlMostrar() {
        QFETCH(int, hibrido);
        QFETCH(int, hidrica);
        QFETCH(int, condiSuelo);
        QFETCH(int, serie);
        QFETCH(QString, fecha);
        QFETCH(int, esperado);
        auto d = mostrado(kPergamino, serie, hibrido, hidrica, condiSuelo, fecha);
        QCOMPARE(d->estadoListo(), esperado);
    }

    // Prefilled without a date the dialog is ready, but "Aceptar" hands back
    // no scenario without a date: it asks for it and closes once it is chosen.
    void aceptarListoSinFechaPideLaFecha() {
        // Ready without a date: Button2, "Aceptar", shows one message and keeps the dialog open
        // until a date is picked; after that the result is 1.
        auto d = mostrado(kPergamino, kRojas, 0, 1, 3, QString());
        QCOMPARE(d->estadoListo(), 1);
        d->show();
        d->Button2->click();
        QVERIFY(d->isVisible());
        QCOMPARE(carpeta->dialogos.textos(), QStringList{QStringLiteral("Faltan completar datos.")});
        elegir(d->cbFecha, QStringLiteral("01-Dic"));
        d->Button2->click();
        QCOMPARE(d->result(), 1);
        QCOMPARE(d->cbFecha->currentText(), QStringLiteral("01-Dic"));
    }

    // Picking a hybrid when everything is already set keeps the dialog ready.
    void eleccionNuncaQuitaElListo() {
        auto d = mostrado(kPergamino, kRojas, 0, 1, 3, QString());
        QCOMPARE(d->estadoListo(), 1);
        elegir(d->CBCultivares, QStringLiteral("Ciclo medio"));
        QCOMPARE(d->estadoListo(), 1);
    }

    void aceptarSinListoAvisaYSigueAbierto() {
        // Condition -1 keeps the dialog not ready. The refusal must leave the typed name, the
        // carbon pick, the date and the code list as they were.
        auto d = mostrado(kPergamino, kRojas, 0, -1, 3, QStringLiteral("01-Dic"));
        d->ENombreEscenario->setText(QStringLiteral("Lote 4"));
        d->show();
        d->Button2->click();
        QVERIFY(d->isVisible());
        QCOMPARE(carpeta->dialogos.mensajes.size(), 1);
        QCOMPARE(carpeta->dialogos.mensajes[0].texto, QStringLiteral("Faltan completar datos."));
        QCOMPARE(carpeta->dialogos.mensajes[0].titulo, QStringLiteral("Atención"));
        QCOMPARE(carpeta->dialogos.mensajes[0].icono, platform::Icono::Informacion);
        QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Lote 4"));
        QCOMPARE(d->cbCondSuelo->currentText(), QStringLiteral("1,80"));
        QCOMPARE(d->cbFecha->currentText(), QStringLiteral("01-Dic"));
        QVERIFY(d->CodigosCondicionSuelo.has_value());
        d->reject();
    }

    // No button is the default: Enter while typing the name neither opens a
    // picker nor accepts.
    void introNoPulsaNingunBoton() {
        auto d = mostrado(kPergamino, kRojas, 0, 1, 3, QStringLiteral("01-Dic"));
        d->show();
        // Key events only reach a shown window, so the test waits for it to be exposed before
        // pressing Return.
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        d->ENombreEscenario->setFocus();
        QTest::keyClick(d->ENombreEscenario, Qt::Key_Return);
        // selectoresMostrados counts the pickers opened; 0 means Return reached neither the núcleo
        // nor the series picker.
        QCOMPARE(d->selectoresMostrados, 0);
        QVERIFY(d->isVisible());
        d->reject();
    }

    // A núcleo or series choice can empty the series, the carbon and the
    // date: afterwards the dialog is ready only when all of them are chosen.
    void eleccionesReevaluanElListo() {
        auto d = mostrado(kPergamino, kRojas, 0, 1, 3, QStringLiteral("01-Dic"));
        QCOMPARE(d->estadoListo(), 1);

        // guion scripts the picker that the next button opens. Choosing the same núcleo again
        // still clears the series, its toposequence, the grid and the titles.
        d->guion = elegirNucleo(kPergamino);
        d->Button3->click();
        QCOMPARE(d->SerieCodigo, 0);
        QCOMPARE(d->ToposecuenciaID, 0);
        QCOMPARE(d->dbgSeries->model()->rowCount(), 0);
        QCOMPARE(d->panSerie->title(), QStringLiteral("Serie"));
        QCOMPARE(d->lblUnidad->text(), QString());
        // The lists stay as they were, but they no longer count.
        QCOMPARE(d->cbCondSuelo->currentText(), QStringLiteral("1,80"));
        QCOMPARE(d->estadoListo(), 0);
        elegir(d->CBCultivares, QStringLiteral("Ciclo corto"));
        QCOMPARE(d->estadoListo(), 0);
        d->Button2->click();
        QCOMPARE(carpeta->dialogos.textos(), QStringList({"Faltan completar datos."}));

        // Choosing the series again rebuilds both curve lists with nothing selected, so the
        // carbon, the date and the condition must each be picked again before the dialog is ready.
        d->guion = elegirSerie(kRojas);
        d->BSeleccionarSerie->click();
        QCOMPARE(d->SerieCodigo, kRojas);
        QCOMPARE(d->cbCondSuelo->currentIndex(), -1);
        QCOMPARE(d->cbFecha->currentIndex(), -1);
        QCOMPARE(d->estadoListo(), 0);
        elegir(d->cbCondSuelo, QStringLiteral("2,50"));
        QCOMPARE(d->estadoListo(), 0);
        elegir(d->cbFecha, QStringLiteral("15-Oct"));
        // Núcleo 2 and series 6 took the water condition away ('Napa').
        QCOMPARE(d->estadoListo(), 0);
        elegir(d->CBCondHidrica, QStringLiteral("Seco"));
        QCOMPARE(d->estadoListo(), 1);
        d->Button2->click();
        QCOMPARE(d->result(), 1);
        // "2,50" carries code C2 in Rojas, so the chosen soil condition is 2.
        QCOMPARE(d->condicionSuelo, quint8(2));
    }

    void eleccionesCanceladasNoCambianNada() {
        auto d = mostrado(kPergamino, kRojas, 0, 1, 3, QString());
        d->PosicionEnTopo = 0;
        // Both pickers are cancelled by the same script. Their result of 2 must leave the núcleo,
        // series, toposequence, carbon pick and readiness untouched.
        d->guion = [](QDialog&) { return 2; }; // the núcleo picker's "Salir" leaves NucleoID at 0
        d->Button3->click();
        d->BSeleccionarSerie->click();
        QCOMPARE(d->selectoresMostrados, 2);
        QCOMPARE(d->NucleoID, kPergamino);
        QCOMPARE(d->SerieCodigo, kRojas);
        QCOMPARE(d->ToposecuenciaID, kLoma);
        QCOMPARE(d->cbCondSuelo->currentText(), QStringLiteral("1,80"));
        QCOMPARE(d->estadoListo(), 1);
    }

    // -------------------------------------------------------- curve lists

    void carbono_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("serie");
        QTest::addColumn<int>("condiSuelo");
        QTest::addColumn<QStringList>("esperados");
        QTest::addColumn<int>("elegido");
        QTest::addColumn<int>("condicionSuelo");
        // The carbon item whose code number equals condiSuelo is preselected: for Rojas, 3 picks
        // "1,80", code C3, at index 1. Arroyo Dulce lists 2,00 twice and 1,20 and 0,90 under one
        // code, so 2 selects index 3, the last match. 3 matches nothing: index -1 and a condition
        // of 0.
        QTest::newRow("coma") << kComa << kRojas << 3 << QStringList({"2,50", "1,80"}) << 1 << 3;
        QTest::newRow("punto") << kPunto << kRojas << 3 << QStringList({"2.50", "1.80"}) << 1 << 3;
        QTest::newRow("mismo valor con dos códigos")
            << kComa << kArroyoDulce << 4 << QStringList({"2,00", "2,00", "1,20", "0,90"}) << 1 << 4;
        QTest::newRow("gana la última coincidencia")
            << kComa << kArroyoDulce << 2 << QStringList({"2,00", "2,00", "1,20", "0,90"}) << 3 << 2;
        QTest::newRow("sin coincidencia")
            << kComa << kArroyoDulce << 3 << QStringList({"2,00", "2,00", "1,20", "0,90"}) << -1 << 0;
    }
    void carbono() {
        QFETCH(QLocale, locale);
        QFETCH(int, serie);
        QFETCH(int, condiSuelo);
        QFETCH(QStringList, esperados);
        QFETCH(int, elegido);
        QFETCH(int, condicionSuelo);
        QLocale::setDefault(locale);
        auto d = mostrado(kPergamino, serie, 0, 1, condiSuelo, QString());
        QCOMPARE(items(d->cbCondSuelo), esperados);
        QCOMPARE(d->cbCondSuelo->currentIndex(), elegido);
        // Every closing, cancelling too, takes the soil condition of the
        // chosen item and drops the code list.
        d->Button1->click();
        QCOMPARE(d->result(), 2);
        QCOMPARE(d->condicionSuelo, quint8(condicionSuelo));
        QVERIFY(!d->CodigosCondicionSuelo.has_value());
    }

    // Núcleo kNorte offers a single "3,10" item without a code; picking it and cancelling leaves
    // the condition at 0.
    void carbonoSinCodigoNoCambiaLaCondicion() {
        auto d = mostrado(kNorte, kRojas, 0, 1, 0, QString());
        QCOMPARE(items(d->cbCondSuelo), QStringList({"3,10"}));
        elegir(d->cbCondSuelo, QStringLiteral("3,10"));
        d->reject();
        QCOMPARE(d->result(), 2);
        QCOMPARE(d->condicionSuelo, quint8(0));
    }

    void fechas_data() {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("elegida");
        // A date is preselected only when the curve lists it; 10-Nov and an empty date leave the
        // date list unselected.
        QTest::newRow("entre las de la curva") << "01-Dic"
                                               << "01-Dic";
        QTest::newRow("otra fecha") << "10-Nov"
                                    << "";
        QTest::newRow("sin fecha") << ""
                                   << "";
    }
    void fechas() {
        QFETCH(QString, fecha);
        QFETCH(QString, elegida);
        auto d = mostrado(kPergamino, kRojas, 0, 1, 3, fecha);
        QCOMPARE(items(d->cbFecha), QStringList({"15-Oct", "01-Dic"}));
        QCOMPARE(d->cbFecha->currentText(), elegida);
    }

    void segundaMostrada() {
        // The first showing uses condiSuelo 3 and 01-Dic; the user then picks 2,50 and 15-Oct, and
        // accepting sets condicionSuelo to 2.
        auto d = mostrado(kPergamino, kRojas, 2, 1, 3, QStringLiteral("01-Dic"));
        d->ENombreEscenario->setText(QStringLiteral("Lote"));
        d->RgFosforo->setItemIndex(1);
        elegir(d->cbCondSuelo, QStringLiteral("2,50"));
        elegir(d->cbFecha, QStringLiteral("15-Oct"));
        d->Button2->click();
        QCOMPARE(d->result(), 1);
        QCOMPARE(d->condicionSuelo, quint8(2));

        // Shown again (a caller refused the name): the lists are rebuilt from
        // the public fields, the user's other choices stay.
        d->FormShow();
        QCOMPARE(d->cbCondSuelo->currentText(), QStringLiteral("1,80"));
        QCOMPARE(d->cbFecha->currentText(), QStringLiteral("01-Dic"));
        QCOMPARE(d->CBCultivares->currentText(), QStringLiteral("Ciclo medio"));
        QCOMPARE(d->CBCondHidrica->currentIndex(), 1);
        QCOMPARE(d->RgFosforo->itemIndex(), 1);
        QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Lote"));
        QCOMPARE(d->estadoListo(), 1);
        QVERIFY(d->CodigosCondicionSuelo.has_value());
    }

    void segundaMostradaConservandoLaEleccion() {
        auto d = mostrado(kPergamino, kArroyoDulce, 0, 1, 1, QString());
        // 1,20 and 0,90 share the code C2: the pick itself is kept, not the
        // last item of its code.
        elegir(d->cbCondSuelo, QStringLiteral("1,20"));
        elegir(d->cbFecha, QStringLiteral("10-Nov"));
        d->Button2->click();
        QCOMPARE(d->condicionSuelo, quint8(2));
        // conservarEleccion makes the next FormShow keep the current picks instead of reselecting
        // from the fields.
        d->conservarEleccion();
        d->FormShow();
        QCOMPARE(d->cbCondSuelo->currentText(), QStringLiteral("1,20"));
        QCOMPARE(d->cbFecha->currentText(), QStringLiteral("10-Nov"));
        QCOMPARE(d->estadoListo(), 1);
        // Only that showing: the next one selects by the fields again.
        d->FormShow();
        // With condiSuelo 1 no item has code C1, and without a kept pick the dialog reselects from
        // the fields, which lands on "2,00".
        QCOMPARE(d->cbCondSuelo->currentText(), QStringLiteral("2,00"));
    }

    void grupoConIndiceMayorEligeElUltimo() {
        auto d = nuevo();
        // An index past the end clamps to the last item, which is index 1.
        d->RgFosforo->setItemIndex(2);
        QCOMPARE(d->RgFosforo->itemIndex(), 1);
    }

    // ------------------------------------------------------------ pickers

    void selectorDeSerieSeAbreEnLaEleccionActual() {
        auto d = mostrado(kPergamino, kArroyoDulce, 0, 1, 1, QString());
        // The picker's script records what it sees, then returns another series with a núcleo of
        // 28 and position 0. The dialog takes the series and position but keeps its own núcleo.
        d->PosicionEnTopo = 1;
        struct Visto {
            int nucleo = 0, serie = 0, topo = 0, posicion = 0, regiones = 0, posiciones = 0;
            QString nucleoTitulo, unidad, serieNombre;
        } visto;
        d->guion = [&visto](QDialog& s) {
            auto& p = static_cast<TFEscenarioPaisaje&>(s);
            visto = {p.NucleoID,
                     p.SerieCodigo,
                     p.ToposecuenciaID,
                     p.PosicionEnTopo,
                     int(p.mapa->Map().size()),
                     int(p.mapaPerfil->Map().size()),
                     p.panNucleo->title(),
                     p.lblUnidadSeleccionada->text(),
                     p.CBSerieSuelos->currentText()};
            // The picker hands back another series; its núcleo is not taken.
            p.NucleoID = 28;
            p.SerieCodigo = kRojas;
            p.PosicionEnTopo = 0;
            return 1;
        };
        d->BSeleccionarSerie->click();
        QCOMPARE(d->selectoresMostrados, 1);
        QCOMPARE(visto.nucleo, kPergamino);
        QCOMPARE(visto.serie, kArroyoDulce);
        QCOMPARE(visto.topo, kLoma);
        QCOMPARE(visto.posicion, 1);
        QCOMPARE(visto.regiones, 1);
        // One region on the map, two positions on the profile for this série's toposequence, as
        // the picker shows them.
        QCOMPARE(visto.posiciones, 2);
        QCOMPARE(visto.nucleoTitulo, QStringLiteral("Pergamino"));
        QCOMPARE(visto.unidad, QStringLiteral("Loma"));
        QCOMPARE(visto.serieNombre, QStringLiteral("Arroyo Dulce"));
        QCOMPARE(d->NucleoID, kPergamino);
        QCOMPARE(d->SerieCodigo, kRojas);
        QCOMPARE(d->PosicionEnTopo, 0);
        QCOMPARE(d->panSerie->title(), QStringLiteral("Serie: Rojas"));
        QCOMPARE(items(d->cbCondSuelo), QStringList({"2,50", "1,80"}));
        // The code list is rebuilt alongside the items, one code per carbon value, in the same
        // order.
        QCOMPARE(*d->CodigosCondicionSuelo, QStringList({"C2", "C3"}));
        QCOMPARE(items(d->cbFecha), QStringList({"15-Oct", "01-Dic"}));
    }

    void eleccionDeNucleo() {
        auto d = nuevo();
        d->FormShow();
        d->guion = elegirNucleo(kPergamino);
        d->Button3->click();
        QCOMPARE(d->NucleoID, kPergamino);
        QCOMPARE(d->panNucleo->title(), QStringLiteral("Pergamino"));
        QVERIFY(!d->imgNucleo->pixmap().isNull());
        QVERIFY(d->BSeleccionarSerie->isEnabled());
        QVERIFY(d->bCHidrica->isEnabled());

        // Leaving the picker with none on a dialog without a núcleo turns
        // both off.
        auto sin = nuevo();
        sin->FormShow();
        sin->guion = elegirNucleo(0);
        sin->Button3->click();
        QVERIFY(!sin->BSeleccionarSerie->isEnabled());
        QVERIFY(!sin->bCHidrica->isEnabled());
    }

    // ---------------------------------------------------------- 'Napa'

    void napa() {
        // 'Napa' is chosen at first; picking Rojas removes it from the list and clears the
        // condition.
        auto d = mostrado(kPergamino, kArroyoDulce, 0, 3, 1, QString());
        QCOMPARE(d->CBCondHidrica->currentText(), QStringLiteral("Napa"));

        d->guion = elegirSerie(kRojas);
        d->BSeleccionarSerie->click();
        QCOMPARE(items(d->CBCondHidrica), QStringList({"Capacidad de campo", "Moderadamente húmedo", "Seco"}));
        QCOMPARE(d->CBCondHidrica->currentIndex(), -1);

        // Again with "Seco" chosen: nothing more is removed, the choice goes.
        d->CBCondHidrica->setCurrentIndex(2);
        d->BSeleccionarSerie->click();
        QCOMPARE(d->CBCondHidrica->count(), 3);
        QCOMPARE(d->CBCondHidrica->currentIndex(), -1);

        // Another series of the núcleo brings "Napa" back, once.
        d->CBCondHidrica->setCurrentIndex(0);
        // Arroyo Dulce at Loma, position 1, restores 'Napa' at the end. The choice of index 0
        // survives, and choosing the same series again does not add 'Napa' twice.
        d->guion = elegirSerie(kArroyoDulce, kLoma, 1);
        d->BSeleccionarSerie->click();
        QCOMPARE(items(d->CBCondHidrica), QStringList({"Capacidad de campo", "Moderadamente húmedo", "Seco", "Napa"}));
        QCOMPARE(d->CBCondHidrica->currentIndex(), 0);
        d->BSeleccionarSerie->click();
        QCOMPARE(d->CBCondHidrica->count(), 4);
    }

    // Showing with 'Napa' on Rojas keeps all four items; only a series choice removes it.
    void napaNoCorreAlMostrar() {
        auto d = mostrado(kPergamino, kRojas, 0, 3, 3, QString());
        QCOMPARE(d->CBCondHidrica->count(), 4);
        QCOMPARE(d->CBCondHidrica->currentText(), QStringLiteral("Napa"));
    }

    // ------------------------------------------------------ hybrid rules

    void hibridosAlMostrar_data() {
        QTest::addColumn<int>("nucleo");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QStringList>("esperados");
        const QStringList todos = cultivares();
        const QStringList sinSegundo{"Ciclo corto", "Ciclo medio"};
        const QStringList sinPrimero{"Largo de Alto Potencial", "Ciclo medio"};
        // On showing, núcleos 21, 25 and 26 with "01-Dic" or "10-Dic" drop "Largo de Alto
        // Potencial". Núcleo 27 and the spelling "1-Dic" keep every hybrid, and núcleo 28 drops
        // "Ciclo corto" whatever the date.
        QTest::newRow("21, 01-Dic") << 21 << "01-Dic" << sinSegundo;
        QTest::newRow("25, 10-Dic") << 25 << "10-Dic" << sinSegundo;
        QTest::newRow("26, 01-Dic") << 26 << "01-Dic" << sinSegundo;
        QTest::newRow("27, 01-Dic") << 27 << "01-Dic" << todos;
        QTest::newRow("21, 1-Dic") << 21 << "1-Dic" << todos;
        QTest::newRow("21, 15-Oct") << 21 << "15-Oct" << todos;
        QTest::newRow("28") << 28 << "15-Oct" << sinPrimero;
        QTest::newRow("otro núcleo") << kPergamino << "01-Dic" << todos;
    }
    void hibridosAlMostrar() {
        QFETCH(int, nucleo);
        QFETCH(QString, fecha);
        QFETCH(QStringList, esperados);
        auto d = mostrado(nucleo, kRojas, -1, 1, 2, fecha);
        QCOMPARE(items(d->CBCultivares), esperados);
        // A second showing leaves out nothing more.
        d->FormShow();
        QCOMPARE(items(d->CBCultivares), esperados);
    }

    void hibridosAlElegir_data() {
        QTest::addColumn<int>("nucleo");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QStringList>("esperados");
        const QStringList todos = cultivares();
        const QStringList sinSegundo{"Ciclo corto", "Ciclo medio"};
        // When the date is picked rather than shown, núcleo 27 and "1-Dic" also drop the second
        // hybrid, unlike the showing rows.
        QTest::newRow("27, 01-Dic") << 27 << "01-Dic" << sinSegundo;
        QTest::newRow("21, 1-Dic") << 21 << "1-Dic" << sinSegundo;
        QTest::newRow("25, 10-Dic") << 25 << "10-Dic" << sinSegundo;
        QTest::newRow("21, 15-Oct") << 21 << "15-Oct" << todos;
        QTest::newRow("otro núcleo") << kPergamino << "01-Dic" << todos;
    }
    void hibridosAlElegir() {
        QFETCH(int, nucleo);
        QFETCH(QString, fecha);
        QFETCH(QStringList, esperados);
        // Starts with "Ciclo medio" chosen and no date, so the full list is offered until the date
        // pick applies the rule.
        auto d = mostrado(nucleo, kRojas, 2, 1, 2, QString());
        QCOMPARE(items(d->CBCultivares), cultivares());
        elegir(d->cbFecha, fecha);
        QCOMPARE(items(d->CBCultivares), esperados);
        QCOMPARE(d->CBCultivares->currentText(), QStringLiteral("Ciclo medio"));
        // Picking again removes nothing more.
        elegir(d->CBCultivares, QStringLiteral("Ciclo medio"));
        QCOMPARE(items(d->CBCultivares), esperados);
        // Shown again with the same date (a refused name): the list stays as
        // the user left it.
        d->conservarEleccion();
        d->FormShow();
        QCOMPARE(items(d->CBCultivares), esperados);
        QCOMPARE(d->CBCultivares->currentText(), QStringLiteral("Ciclo medio"));
    }

    void hibridoQuitadoVuelve() {
        auto d = mostrado(21, kRojas, 1, 1, 2, QString());
        QCOMPARE(d->CBCultivares->currentText(), QStringLiteral("Largo de Alto Potencial"));
        // Picking "1-Dic" on núcleo 21 removes the chosen "Largo de Alto Potencial". Going back to
        // 15-Oct restores the full list, but not the choice.
        elegir(d->cbFecha, QStringLiteral("1-Dic"));
        QCOMPARE(items(d->CBCultivares), QStringList({"Ciclo corto", "Ciclo medio"}));
        QCOMPARE(d->CBCultivares->currentIndex(), -1); // the chosen hybrid was removed
        elegir(d->cbFecha, QStringLiteral("15-Oct"));
        QCOMPARE(items(d->CBCultivares), cultivares());
        QCOMPARE(d->CBCultivares->currentIndex(), -1);
    }

    void hibridosPorEleccionDelNucleo28() {
        auto d = mostrado(kPergamino, kRojas, 2, 1, 2, QString());
        // Picking núcleo 28 drops "Ciclo corto" while keeping "Ciclo medio" chosen. Picking again
        // and showing again remove nothing more.
        d->guion = elegirNucleo(28);
        d->Button3->click();
        QCOMPARE(items(d->CBCultivares), QStringList({"Largo de Alto Potencial", "Ciclo medio"}));
        QCOMPARE(d->CBCultivares->currentText(), QStringLiteral("Ciclo medio"));
        d->Button3->click();
        QCOMPARE(items(d->CBCultivares), QStringList({"Largo de Alto Potencial", "Ciclo medio"}));
        d->FormShow();
        QCOMPARE(items(d->CBCultivares), QStringList({"Largo de Alto Potencial", "Ciclo medio"}));
        // Another núcleo: the first hybrid comes back.
        d->guion = elegirNucleo(kPergamino);
        d->Button3->click();
        QCOMPARE(items(d->CBCultivares), cultivares());
        QCOMPARE(d->CBCultivares->currentText(), QStringLiteral("Ciclo medio"));
    }
};

// QTEST_MAIN creates the application and runs every private slot, calling init before and cleanup
// after each.
QTEST_MAIN(TestEscenario)
#include "test_escenario.moc"
