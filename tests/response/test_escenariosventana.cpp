// Scenario management in the analysis window: adding, modifying and deleting
// scenarios through the scenario dialog, the name check shared with the
// analysis editor, and the scenario and chart colours.

#include "basedatos.h"
#include "baseventana.h"
#include "combobusqueda.h"
#include "consulta.h"
#include "curvas.h"
#include "escenario.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "grupoopciones.h"
#include "referencia.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace referencia;

namespace {

const QString kRepetido = QStringLiteral("El nombre del escenario no puede estar vacío o repetido.");

// A site of the shipped reference data: Pergamino, the intermediate hybrid,
// the Pergamino series, sown 15-Sep.
Sitio pergamino() {
    Sitio s;
    s.nucleoId = 3;
    s.cultivarId = 1;
    s.serieCodigo = 1;
    s.fecha = QStringLiteral("15-Sep");
    s.codigoFosforo = 1;
    s.codigoAzufre = 0;
    return s;
}

store::Consulta fila(int id) {
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioID = ?"), {id});
    return c;
}

QStringList nombres(int analisis) {
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT EscenarioNombre FROM Escenarios WHERE EscenarioAnalisisID = ? ORDER BY EscenarioID"),
            {analisis});
    QStringList n;
    for (c.primero(); !c.eof(); c.siguiente())
        n.append(c.texto(QStringLiteral("EscenarioNombre")));
    return n;
}

// Runs en on the scenario dialog once it is shown, and cancels it if en
// left it open (also after a failed check). vistos counts the showings.
void enDialogo(int& vistos, std::function<void(TFEscenario&)> en) {
    QTimer::singleShot(0, [&vistos, en] {
        QPointer<TFEscenario> d = qobject_cast<TFEscenario*>(QApplication::activeModalWidget());
        if (!d) {
            if (QWidget* otro = QApplication::activeModalWidget())
                otro->close();
            return;
        }
        ++vistos;
        en(*d);
        if (d && d->isVisible())
            d->done(2);
    });
}

// What the user picks in the dialog for the shipped site, then "Aceptar".
void completarYAceptar(TFEscenario& d, const QString& nombre) {
    d.ENombreEscenario->setText(nombre);
    if (d.NucleoID == 0) {
        d.NucleoID = 3;
        d.SerieCodigo = 1;
        d.FormShow();
    }
    d.CBCultivares->setCurrentIndex(d.CBCultivares->findText(QStringLiteral("Intermedio de Alto Potencial")));
    emit d.CBCultivares->activated(d.CBCultivares->currentIndex());
    if (d.CBCondHidrica->currentIndex() < 0)
        d.CBCondHidrica->setCurrentIndex(0);
    if (d.cbCondSuelo->currentIndex() < 0) {
        d.cbCondSuelo->setCurrentIndex(0);
        emit d.cbCondSuelo->activated(0);
    }
    if (d.cbFecha->currentIndex() < 0) {
        d.cbFecha->setCurrentIndex(d.cbFecha->findText(QStringLiteral("15-Sep")));
        emit d.cbFecha->activated(d.cbFecha->currentIndex());
    }
    d.Button2->click();
    QVERIFY2(!d.isVisible(), "el diálogo no aceptó");
}

} // namespace

class TestEscenariosVentana : public BaseVentana {
    Q_OBJECT

private slots:
    // With an empty grid the add proposes "Escenario 1" and prefills
    // nothing, even when the analysis holds scenarios the grid does not
    // list; cancelling writes nothing and leaves the window as it was.
    void agregarConGrillaVaciaYCancelar() {
        Sitio sinHibrido = pergamino();
        sinHibrido.cultivarId = 77;
        const int an = insertarAnalisis(QStringLiteral("A"));
        insertarEscenario(an, sinHibrido, QStringLiteral("No listado"));
        auto v = abrir(an);
        QCOMPARE(v->qryGrilla.cantidad(), 0);
        int vistos = 0;
        QString propuesto;
        int nucleo = -1;
        enDialogo(vistos, [&](TFEscenario& d) {
            propuesto = d.ENombreEscenario->text();
            nucleo = d.NucleoID;
            QCOMPARE(d.CBCultivares->count(), 2);
            QCOMPARE(d.CBCultivares->currentIndex(), -1);
            d.Button1->click();
        });
        v->Button3->click();
        QCOMPARE(vistos, 1);
        QCOMPARE(propuesto, QStringLiteral("Escenario 1"));
        QCOMPARE(nucleo, 0);
        QCOMPARE(nombres(an), QStringList{QStringLiteral("No listado")});
    }

    // The add proposes the next number, prefills from the newest scenario
    // (whichever row is current) and stores the row, then rebuilds.
    void agregarDesdeElUltimoEscenario() {
        const Sitio s = pergamino();
        const int an = insertarAnalisis(QStringLiteral("A"));
        insertarEscenario(an, s, QStringLiteral("Primero"));
        Sitio otro = s;
        otro.codigoFosforo = 0;
        insertarEscenario(an, otro, QStringLiteral("Segundo"));
        auto v = abrir(an);
        QCOMPARE(v->Grafico->cantidadSeries(), 12);
        int vistos = 0;
        struct {
            QString nombre, hibrido, fecha;
            int nucleo = 0, serie = 0, fosforo = -1, hidrica = -1;
        } visto;
        enDialogo(vistos, [&](TFEscenario& d) {
            visto = {d.ENombreEscenario->text(),
                     d.CBCultivares->currentText(),
                     d.cbFecha->currentText(),
                     d.NucleoID,
                     d.SerieCodigo,
                     d.RgFosforo->itemIndex(),
                     d.CBCondHidrica->currentIndex()};
            completarYAceptar(d, QStringLiteral("Tercero"));
        });
        v->grilla->setCurrentIndex(v->dtsGrilla->index(0, 1));
        v->Button3->click();
        QCOMPARE(vistos, 1);
        QCOMPARE(visto.nombre, QStringLiteral("Escenario 3"));
        QCOMPARE(visto.hibrido, QStringLiteral("Intermedio de Alto Potencial"));
        QCOMPARE(visto.nucleo, 3);
        QCOMPARE(visto.serie, 1);
        QCOMPARE(visto.fosforo, 0); // the newest scenario's, not the current row's
        QCOMPARE(visto.hidrica, 0);
        QCOMPARE(visto.fecha, QString()); // the sowing date is chosen again
        QCOMPARE(nombres(an), (QStringList{"Primero", "Segundo", "Tercero"}));
        QCOMPARE(v->qryGrilla.cantidad(), 3);
        QCOMPARE(v->Grafico->cantidadSeries(), 18);
        store::Consulta nuevo;
        nuevo.abrir(QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioNombre = 'Tercero'"));
        QCOMPARE(nuevo.entero("EscenarioAnalisisID"), an);
        QCOMPARE(nuevo.entero("EscenarioCultivarID"), 1);
        QCOMPARE(nuevo.texto("EscenarioFechaSiembra"), QStringLiteral("15-Sep"));
    }

    // The name check is the analysis editor's: exact, ignoring case (accented
    // capitals too), wildcards taken as themselves. A refused name shows the
    // message and the same dialog again with the user's date still chosen.
    void nombreDelEscenario_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("otra mayúscula") << "LOTE ÁRBOL" << false;
        QTest::newRow("acento en minúscula") << "lote árbol" << false;
        QTest::newRow("vacío") << "" << false;
        QTest::newRow("porcentaje") << "%" << true;
        QTest::newRow("guion bajo") << "Lote _rbol" << true;
        QTest::newRow("con apóstrofo") << "Lote d'Árbol" << true;
    }
    void nombreDelEscenario() {
        QFETCH(QString, nombre);
        QFETCH(bool, aceptado);
        const Sitio s = pergamino();
        const int an = insertarAnalisis(QStringLiteral("A"));
        insertarEscenario(an, s, QStringLiteral("Lote Árbol"));
        insertarEscenario(insertarAnalisis(QStringLiteral("Otro")), s, QStringLiteral("Ya en otro análisis"));
        auto v = abrir(an);
        int vistos = 0;
        bool mismoDialogo = false;
        QString fechaOtraVez;
        enDialogo(vistos, [&](TFEscenario& d) {
            if (!aceptado)
                enDialogo(vistos, [&](TFEscenario& d2) {
                    mismoDialogo = &d2 == &d && d2.ENombreEscenario->text() == nombre;
                    fechaOtraVez = d2.cbFecha->currentText();
                    d2.Button1->click();
                });
            completarYAceptar(d, nombre);
        });
        v->Button3->click();
        if (aceptado) {
            QCOMPARE(vistos, 1);
            QCOMPARE(nombres(an), (QStringList{QStringLiteral("Lote Árbol"), nombre}));
        } else {
            QCOMPARE(vistos, 2);
            QVERIFY(mismoDialogo);
            QCOMPARE(fechaOtraVez, QStringLiteral("15-Sep"));
            QCOMPARE(tomarMensajes(), QStringList{kRepetido});
            QCOMPARE(nombres(an), QStringList{QStringLiteral("Lote Árbol")});
            QCOMPARE(v->Grafico->cantidadSeries(), 6);
        }
    }

    // Modify acts on the row the user selected; keeping its own name is
    // accepted, another scenario's name is not.
    void modificarLaFilaElegida() {
        const Sitio s = pergamino();
        const int an = insertarAnalisis(QStringLiteral("A"));
        const int e1 = insertarEscenario(an, s, QStringLiteral("Uno"));
        const int e2 = insertarEscenario(an, s, QStringLiteral("Dos"));
        auto v = abrir(an);
        v->grilla->setCurrentIndex(v->dtsGrilla->index(1, 1));
        int vistos = 0;
        QString nombreVisto, fechaVista;
        enDialogo(vistos, [&](TFEscenario& d) {
            nombreVisto = d.ENombreEscenario->text();
            fechaVista = d.cbFecha->currentText();
            enDialogo(vistos, [&](TFEscenario& d2) {
                d2.CBCondHidrica->setCurrentIndex(1);
                completarYAceptar(d2, QStringLiteral("dos"));
            });
            completarYAceptar(d, QStringLiteral("uno"));
        });
        v->Button4->click();
        QCOMPARE(vistos, 2);
        QCOMPARE(nombreVisto, QStringLiteral("Dos"));
        QCOMPARE(fechaVista, QStringLiteral("15-Sep"));
        QCOMPARE(tomarMensajes(), QStringList{kRepetido});
        QCOMPARE(fila(e2).texto("EscenarioNombre"), QStringLiteral("dos"));
        QCOMPARE(fila(e2).entero("EscenarioCondicionHidrica"), 2);
        QCOMPARE(fila(e1).texto("EscenarioNombre"), QStringLiteral("Uno"));
        QCOMPARE(fila(e1).entero("EscenarioCondicionHidrica"), 1);
        QCOMPARE(v->qryGrilla.valor(1, QStringLiteral("ESCENARIONOMBRE")).toString(), QStringLiteral("dos"));
    }

    void borrarNoYSi() {
        const Sitio s = pergamino();
        const int an = insertarAnalisis(QStringLiteral("A"));
        insertarEscenario(an, s, QStringLiteral("Uno"));
        insertarEscenario(an, s, QStringLiteral("Dos"));
        auto v = abrir(an);
        v->grilla->setCurrentIndex(v->dtsGrilla->index(1, 1));
        dialogos().respuestas.enqueue(false);
        v->Button5->click();
        QCOMPARE(nombres(an).size(), 2);
        dialogos().respuestas.enqueue(true);
        v->Button5->click();
        QCOMPARE(dialogos().preguntas,
                 QStringList(2, QStringLiteral("¿Realmente desea borrar el escenario seleccionado?")));
        QCOMPARE(nombres(an), QStringList{QStringLiteral("Uno")});
        QCOMPARE(v->Grafico->cantidadSeries(), 6);
        // With an empty grid, modify, delete and colour do nothing.
        dialogos().respuestas.enqueue(true);
        v->Button5->click();
        QVERIFY(nombres(an).isEmpty());
        v->Button4->click();
        v->Button5->click();
        v->Button6->click();
        QCOMPARE(dialogos().preguntas.size(), 3);
    }

    // The scenario colour: the dialog opens on the colour the scenario's
    // curves show; the choice goes on the selected row's six series of the
    // four charts, stored; black survives a rebuild; white is refused.
    void colorDelEscenario() {
        const Sitio s = pergamino();
        const int an = insertarAnalisis(QStringLiteral("A"));
        const int e1 = insertarEscenario(an, s, QStringLiteral("Uno"));
        const int e2 = insertarEscenario(an, s, QStringLiteral("Dos"));
        auto v = abrir(an);
        const QList<platform::Grafico*> cuatro{v->Grafico, frmGraficoAmpliado->graficoRendimiento, v->Grafico2,
                                               frmGraficoAnalisis->graficoAnalisis};
        const QColor primero = v->Grafico->serie(0)->color();
        const QColor segundo = v->Grafico->serie(6)->color();
        QVERIFY(segundo != primero && segundo != QColor(Qt::white));
        v->grilla->setCurrentIndex(v->dtsGrilla->index(1, 1));
        dialogos().colores.enqueue(QColor(Qt::black));
        v->Button6->click();
        QCOMPARE(dialogos().coloresOfrecidos, QList<QColor>{segundo});
        QVERIFY(fila(e2).entero("EscenarioColor") != 0);
        QVERIFY(fila(e1).valor("EscenarioColor").toInt() == 0);
        const QColor negro = v->Grafico->serie(6)->color();
        QVERIFY(negro.red() <= 1 && negro.green() == 0 && negro.blue() == 0);
        for (platform::Grafico* g : cuatro)
            for (int j = 0; j < 12; ++j)
                QCOMPARE(g->serie(j)->color(), j < 6 ? primero : negro);
        v->FormShow();
        for (platform::Grafico* g : cuatro)
            QCOMPARE(g->serie(11)->color(), negro);

        dialogos().colores.enqueue(QColor(Qt::white));
        v->grilla->setCurrentIndex(v->dtsGrilla->index(0, 1));
        v->Button6->click();
        QCOMPARE(dialogos().coloresOfrecidos.last(), primero);
        QCOMPARE(tomarMensajes().size(), 1);
        QCOMPARE(fila(e1).valor("EscenarioColor").toInt(), 0);
        QCOMPARE(v->Grafico->serie(0)->color(), primero);
        // Cancelled: nothing.
        dialogos().colores.enqueue(std::nullopt);
        v->Button6->click();
        QCOMPARE(v->Grafico->serie(0)->color(), primero);
    }

    // A scenario without curves keeps index -1: its colour is stored, no
    // series of another scenario changes.
    void colorDeEscenarioSinCurvas() {
        const Sitio s = pergamino();
        Sitio sinCurvas = s;
        sinCurvas.fecha = QStringLiteral("01/11");
        const int an = insertarAnalisis(QStringLiteral("A"));
        const int sin = insertarEscenario(an, sinCurvas, QStringLiteral("Sin curvas"));
        insertarEscenario(an, s, QStringLiteral("Con curvas"));
        auto v = abrir(an);
        tomarMensajes();
        const QColor antes = v->Grafico->serie(0)->color();
        dialogos().colores.enqueue(QColor(0x12, 0x34, 0x56));
        v->grilla->setCurrentIndex(v->dtsGrilla->index(0, 1));
        v->Button6->click();
        QCOMPARE(fila(sin).valor("EscenarioColor").toLongLong(), curvas::enteroDeColor(QColor(0x12, 0x34, 0x56)));
        for (platform::Grafico* g : {v->Grafico, v->Grafico2})
            for (platform::Serie* serie : g->series())
                QCOMPARE(serie->color(), antes);
    }

    // The chart colour goes on both charts and into the analysis, white
    // included, and the colour dialog opens on the colour last chosen.
    void colorDelGrafico() {
        const int an = insertarAnalisis(QStringLiteral("A"));
        auto v = abrir(an);
        const QColor verde(0x20, 0xA0, 0x40);
        dialogos().colores.enqueue(verde);
        v->Button8->click();
        QCOMPARE(v->Grafico->colorFondo(), verde);
        QCOMPARE(v->Grafico2->colorFondo(), verde);
        QCOMPARE(v->dialogoColor, verde);
        store::Consulta a;
        a.abrir(QStringLiteral("SELECT AnalisisColor FROM Analisis WHERE AnalisisID = ?"), {an});
        QCOMPARE(a.valor("AnalisisColor").toLongLong(), curvas::enteroDeColor(verde));
        v->FormShow();
        QCOMPARE(v->Grafico2->colorFondo(), verde);
        dialogos().colores.enqueue(QColor(Qt::white));
        v->Button8->click();
        QCOMPARE(v->Grafico->colorFondo(), QColor(Qt::white));
        dialogos().colores.enqueue(std::nullopt);
        v->Button8->click();
        QCOMPARE(v->Grafico->colorFondo(), QColor(Qt::white));
    }
};

QTEST_MAIN(TestEscenariosVentana)
#include "test_escenariosventana.moc"
