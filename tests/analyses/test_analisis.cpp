// The analysis editor: the name proposal, the scenario buttons, adding,
// modifying and deleting scenarios through the scenario dialog with the
// name check, the storing of a new analysis with its first scenario, the
// scenario grid, saving name and observations in edit mode, and the
// dashboards.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "datosprueba.h"
#include "escenario.h"
#include "estado.h"
#include "fgrafico.h"
#include "grilla.h"
#include "grupoopciones.h"
#include "nuevoanalisis.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace prueba;

namespace {

// The table name is pasted into the SQL. The count comes back as the single row's n column.
int contar(const QString& tabla) {
    store::Consulta q;
    q.abrir(QStringLiteral("SELECT COUNT(*) AS n FROM ") + tabla);
    return q.entero(QStringLiteral("n"));
}

QStringList nombresEscenarios(int analisisId) {
    store::Consulta q;
    // Ordered by EscenarioID, so the result follows creation order unless a test rewrites an id.
    q.abrir(QStringLiteral("SELECT EscenarioNombre FROM Escenarios WHERE EscenarioAnalisisID = ? ORDER BY EscenarioID"),
            {analisisId});
    QStringList n;
    for (; !q.eof(); q.siguiente())
        n.append(q.texto(QStringLiteral("EscenarioNombre")));
    return n;
}

// An editor on a stored analysis, as the list opens it, shown.
std::unique_ptr<TFNuevoAnalisis> editorDe(int analisisId, const QString& nombre) {
    auto e = std::make_unique<TFNuevoAnalisis>();
    e->AnalisisID = analisisId;
    e->Edicion = true;
    e->ENombreAnalisis->setText(nombre);
    // FormShow is called without show(). Tests that need focus or key events call show()
    // afterwards.
    e->FormShow();
    return e;
}

QString celda(const TFNuevoAnalisis& e, int fila, const QString& campo) {
    // The grid's model is cast to ModeloConsulta so a column can be found by field name instead of
    // position. The result is the displayed text, for example "1,20" for a stored 1.2.
    const auto* m = static_cast<const ModeloConsulta*>(e.dbgEscenarios->model());
    return m->index(fila, m->columna(campo)).data().toString();
}

} // namespace

// init gives each test its own program folder with reference data. cleanup checks that folder with
// comprobarSinSorpresas before releasing it, so no test inherits another's folder or recorded
// dialogs.
class TestAnalisis : public QObject {
    Q_OBJECT

private:
    // Also carries dialogos, which records the messages, questions, queued answers and opened
    // addresses that the tests inspect.
    std::unique_ptr<CarpetaPrograma> carpeta;

private slots:
    void init() { carpeta = carpetaConReferencia(); }
    void cleanup() {
        comprobarSinSorpresas(*carpeta);
        carpeta.reset();
    }

    // The buttons start disabled before FormShow. With three analyses stored, the proposed name is
    // "Análisis 4".
    void propuestaDeNombreYBotones() {
        for (const char* n : {"Uno", "Dos", "Tres"})
            crearAnalisis(QLatin1String(n));
        TFNuevoAnalisis e;
        QVERIFY(!e.BAgregar->isEnabled());
        e.FormShow();
        QCOMPARE(e.ENombreAnalisis->text(), QStringLiteral("Análisis 4"));
        const QList<QPushButton*> botones{e.BAgregar, e.BModificar, e.BBorrar, e.BGrafico};
        for (auto* b : botones)
            QVERIFY(b->isEnabled());
        // Clearing the name disables all four buttons. One typed character enables them again.
        e.ENombreAnalisis->clear();
        for (auto* b : botones)
            QVERIFY(!b->isEnabled());
        QTest::keyClicks(e.ENombreAnalisis, QStringLiteral("x"));
        for (auto* b : botones)
            QVERIFY(b->isEnabled());
    }

    void nadaSeGuardaAntesDelPrimerEscenario() {
        TFNuevoAnalisis e;
        e.FormShow();
        e.MObservaciones->setPlainText(QStringLiteral("Campaña 2026"));
        // The first scenario's dialog, cancelled.
        enModal<TFEscenario>([](TFEscenario& d) { d.Button1->click(); });
        e.BAgregar->click();
        e.BCancelar->click();
        // 2 is the result that BCancelar leaves. Neither table gains a row, observations included.
        QCOMPARE(e.result(), 2);
        QCOMPARE(contar(QStringLiteral("Analisis")), 0);
        QCOMPARE(contar(QStringLiteral("Escenarios")), 0);
    }

    void primerEscenarioGuardaElAnalisis() {
        TFNuevoAnalisis e;
        e.FormShow();
        e.ENombreAnalisis->setText(QStringLiteral("Campo Norte"));
        e.MObservaciones->setPlainText(QStringLiteral("Lote 4\nsiembra temprana"));
        struct {
            QString nombre;
            // The defaults differ from every expected value, so if the handler never ran the
            // comparisons fail.
            int nucleo = -1, cultivar = -2, hidrica = -2;
        } propuesto;
        enModal<TFEscenario>([&propuesto](TFEscenario& d) {
            propuesto = {d.ENombreEscenario->text(), d.NucleoID, d.CBCultivares->currentIndex(),
                         d.CBCondHidrica->currentIndex()};
            // Phosphorus is the only choice made here. Everything stored beyond the name and
            // phosphorus comes from completarYAceptar.
            d.RgFosforo->setItemIndex(1);
            completarYAceptar(d, QStringLiteral("Escenario 1"));
        });
        e.BAgregar->click();
        QCOMPARE(propuesto.nombre, QStringLiteral("Escenario 1"));
        // A new analysis proposes no núcleo and leaves both combos with nothing selected (index
        // -1).
        QCOMPARE(propuesto.nucleo, 0);
        QCOMPARE(propuesto.cultivar, -1);
        QCOMPARE(propuesto.hidrica, -1);

        // Adding the first scenario is what creates the analysis row and sets AnalisisID.
        QVERIFY(e.AnalisisID != 0);
        store::Consulta a;
        a.abrir(QStringLiteral("SELECT * FROM Analisis"));
        QCOMPARE(a.cantidad(), 1);
        QCOMPARE(a.entero(QStringLiteral("AnalisisID")), e.AnalisisID);
        QCOMPARE(a.texto(QStringLiteral("AnalisisNombre")), QStringLiteral("Campo Norte"));
        QCOMPARE(a.texto(QStringLiteral("AnalisisObservaciones")), QStringLiteral("Lote 4\nsiembra temprana"));

        store::Consulta s;
        s.abrir(QStringLiteral("SELECT * FROM Escenarios"));
        QCOMPARE(s.cantidad(), 1);
        QCOMPARE(s.entero(QStringLiteral("EscenarioAnalisisID")), e.AnalisisID);
        QCOMPARE(s.texto(QStringLiteral("EscenarioNombre")), QStringLiteral("Escenario 1"));
        QCOMPARE(s.entero(QStringLiteral("EscenarioNucleoID")), kPergamino);
        QCOMPARE(s.entero(QStringLiteral("EscenarioSerieCodigo")), kArroyoDulce);
        QCOMPARE(s.entero(QStringLiteral("EscenarioToposecuenciaID")), kLoma);
        QCOMPARE(s.entero(QStringLiteral("EscenarioPosicionEnTopo")), 1);
        QCOMPARE(s.entero(QStringLiteral("EscenarioCultivarID")), 3);
        QCOMPARE(s.entero(QStringLiteral("EscenarioCondicionHidrica")), 2);
        QCOMPARE(s.entero(QStringLiteral("EscenarioCondicionSuelo")), 2);
        QCOMPARE(s.numero(QStringLiteral("EscenarioPorcentajeCarbono")), 1.2);
        QCOMPARE(s.entero(QStringLiteral("EscenarioModFosforo")), 1);
        QCOMPARE(s.entero(QStringLiteral("EscenarioModAzufre")), 0);
        QCOMPARE(s.texto(QStringLiteral("EscenarioFechaSiembra")), QStringLiteral("10-Nov"));
        // No disease modifier is stored (NULL), yet the grid shows "Sin enfermedades" for it.
        QVERIFY(s.valor(QStringLiteral("EscenarioModEnfermedad")).isNull());

        // The grid lists it with its calculated columns.
        QCOMPARE(e.dbgEscenarios->model()->rowCount(), 1);
        // The grid's extra columns resolve ids to names, for example the núcleo id to "Pergamino".
        QCOMPARE(celda(e, 0, QStringLiteral("EscenarioNombre")), QStringLiteral("Escenario 1"));
        QCOMPARE(celda(e, 0, QStringLiteral("NombreNucleo")), QStringLiteral("Pergamino"));
        QCOMPARE(celda(e, 0, QStringLiteral("NombreUnidadPaisaje")), QStringLiteral("Loma"));
        QCOMPARE(celda(e, 0, QStringLiteral("NombreSerie")), QStringLiteral("Arroyo Dulce"));
        QCOMPARE(celda(e, 0, QStringLiteral("NombreCultivar")), QStringLiteral("Ciclo medio"));
        // The carbon value is shown with a decimal comma and two decimals: 1.2 becomes "1,20".
        QCOMPARE(celda(e, 0, QStringLiteral("EscenarioPorcentajeCarbono")), QStringLiteral("1,20"));
        QCOMPARE(celda(e, 0, QStringLiteral("NombreCondicionHidrica")), QStringLiteral("Moderadamente húmedo"));
        QCOMPARE(celda(e, 0, QStringLiteral("NombreModFosforo")), QStringLiteral("entre 10 y 15 ppm"));
        QCOMPARE(celda(e, 0, QStringLiteral("NombreModEnfermedad")), QStringLiteral("Sin enfermedades"));
        QCOMPARE(celda(e, 0, QStringLiteral("DetalleModificadores")), QStringLiteral("Limitado por fósforo"));
        QCOMPARE(celda(e, 0, QStringLiteral("EscenarioFechaSiembra")), QStringLiteral("10-Nov"));
    }

    // Once the first scenario has stored the new analysis, its name and
    // observations are saved on leaving their fields, as in edit mode.
    void analisisNuevoGuardaLuegoDelPrimerEscenario() {
        // The window must be shown and active, or setFocus would not produce the focus-out events
        // that save.
        TFNuevoAnalisis e;
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.ENombreAnalisis->setText(QStringLiteral("Campo Norte"));
        enModal<TFEscenario>([](TFEscenario& d) { completarYAceptar(d, QStringLiteral("Escenario 1")); });
        e.BAgregar->click();
        QVERIFY(e.AnalisisID != 0);
        store::Consulta a;
        // One query is kept open for the whole test and reread with refrescar after each save.
        a.abrir(QStringLiteral("SELECT * FROM Analisis WHERE AnalisisID = ?"), {e.AnalisisID});

        // The modal scenario dialog took activation away from the editor, so the editor is
        // reactivated before focus is moved.
        e.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.ENombreAnalisis->setFocus();
        e.ENombreAnalisis->setText(QStringLiteral("Campo Norte, lote 4"));
        e.MObservaciones->setFocus();
        // Focus moves asynchronously, so QTRY polls until it arrives.
        QTRY_VERIFY(e.MObservaciones->hasFocus());
        e.MObservaciones->setPlainText(QStringLiteral("Siembra temprana"));
        e.ENombreAnalisis->setFocus();
        QTRY_VERIFY(e.ENombreAnalisis->hasFocus());
        // Leaving a field saves once the focus change is over.
        QCoreApplication::processEvents();
        a.refrescar();
        QCOMPARE(a.texto(QStringLiteral("AnalisisNombre")), QStringLiteral("Campo Norte, lote 4"));
        QCOMPARE(a.texto(QStringLiteral("AnalisisObservaciones")), QStringLiteral("Siembra temprana"));
        // An empty name is never saved this way.
        e.ENombreAnalisis->clear();
        // The exit handler is called directly with an empty name. The stored name must stay
        // unchanged.
        e.ENombreAnalisisExit();
        a.refrescar();
        QCOMPARE(a.texto(QStringLiteral("AnalisisNombre")), QStringLiteral("Campo Norte, lote 4"));
        // A second scenario goes to the same analysis.
        e.ENombreAnalisis->setText(QStringLiteral("Campo Norte"));
        // The editor now holds an AnalisisID, so this second scenario must join the same analysis
        // instead of creating another.
        enModal<TFEscenario>([](TFEscenario& d) { completarYAceptar(d, QStringLiteral("Escenario 2")); });
        e.BAgregar->click();
        QCOMPARE(contar(QStringLiteral("Analisis")), 1);
        QCOMPARE(nombresEscenarios(e.AnalisisID), QStringList({"Escenario 1", "Escenario 2"}));
        // Closes the shown editor so it is not left open past the test.
        e.reject();
    }

    void columnasDeLaGrilla() {
        TFNuevoAnalisis e;
        const QAbstractItemModel* m = e.dbgEscenarios->model();
        QStringList titulos, visibles;
        // Header texts are collected for every column, and visibles keeps only those the view
        // shows.
        for (int c = 0; c < m->columnCount(); ++c) {
            titulos.append(m->headerData(c, Qt::Horizontal).toString());
            if (!e.dbgEscenarios->isColumnHidden(c))
                visibles.append(titulos.last());
        }
        // 13 model columns, of which 9 are shown, checked in display order.
        QCOMPARE(titulos.size(), 13);
        QCOMPARE(visibles, QStringList({"Nombre", "Núcleo", "Unidad de paisaje", "Serie", "Híbrido", "% Carbono",
                                        "Condicion hídrica", "Modificadores", "Fecha Siembra"}));
    }

    void propuestaYPrellenadoDelMasNuevo() {
        const int id = crearAnalisis(QStringLiteral("A"));
        crearEscenario(id, QStringLiteral("Uno"), kPergamino, kRojas, 1);
        const int medio = crearEscenario(id, QStringLiteral("Dos"), kNorte, kRojas, 2);
        crearEscenario(id, QStringLiteral("Tres"), kPergamino, kRojas, 1);
        // The newest scenario, whatever the current row.
        store::ejecutar(QStringLiteral("UPDATE Escenarios SET EscenarioID = 100 WHERE EscenarioID = ?"), {medio});
        store::ejecutar(QStringLiteral("UPDATE Escenarios SET EscenarioModFosforo = 1, EscenarioModAzufre = 1, "
                                       "EscenarioCondicionHidrica = 3 WHERE EscenarioID = 100"));
        auto e = editorDe(id, QStringLiteral("A"));
        struct {
            QString nombre, hibrido, carbono, fecha;
            int nucleo = 0, serie = 0, topo = 0, hidrica = 0, fosforo = 0, azufre = 0, condiSuelo = 0;
        } visto;
        // The dialog is cancelled after reading it, so the number of scenarios stays at three.
        enModal<TFEscenario>([&visto](TFEscenario& d) {
            visto = {d.ENombreEscenario->text(),
                     d.CBCultivares->currentText(),
                     d.cbCondSuelo->currentText(),
                     d.cbFecha->currentText(),
                     d.NucleoID,
                     d.SerieCodigo,
                     d.ToposecuenciaID,
                     d.CBCondHidrica->currentIndex(),
                     d.RgFosforo->itemIndex(),
                     d.RgAzufre->itemIndex(),
                     d.condiSuelo};
            d.Button1->click();
        });
        e->BAgregar->click();
        // Three scenarios already exist, so the proposal is "Escenario 4".
        QCOMPARE(visto.nombre, QStringLiteral("Escenario 4"));
        QCOMPARE(visto.nucleo, kNorte);
        QCOMPARE(visto.serie, kRojas);
        QCOMPARE(visto.topo, kLoma);
        QCOMPARE(visto.hibrido, QStringLiteral("Largo de Alto Potencial"));
        // The stored hydric condition 3 shows as combo index 2.
        QCOMPARE(visto.hidrica, 2);
        QCOMPARE(visto.fosforo, 1);
        QCOMPARE(visto.azufre, 1);
        QCOMPARE(visto.condiSuelo, 3);
        // The date is chosen again.
        QCOMPARE(visto.fecha, QString());
        // "Dos" now sorts last because its id became 100.
        QCOMPARE(nombresEscenarios(id), QStringList({"Uno", "Tres", "Dos"}));
    }

    // Names are compared case-insensitively, accented capitals included, and only within the same
    // analysis. '%' and '_' must be taken literally: a pattern match would refuse "A_" because of
    // "AB". The apostrophe checks that the name survives as text in the SQL.
    void nombreDelEscenario_data() {
        QTest::addColumn<QStringList>("existentes");
        QTest::addColumn<QString>("enOtroAnalisis");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("vacío") << QStringList{"Lote A"} << ""
                               << "" << false;
        QTest::newRow("otra capitalización") << QStringList{"Lote A"} << ""
                                             << "lote a" << false;
        QTest::newRow("acentos en otra capitalización") << QStringList{"Lote Ñandú"} << ""
                                                        << "LOTE ÑANDÚ" << false;
        QTest::newRow("igual") << QStringList{"Lote A", "Lote B"} << ""
                               << "Lote B" << false;
        QTest::newRow("porcentaje literal") << QStringList{"Lote 1"} << ""
                                            << "Lote %" << true;
        QTest::newRow("guion bajo literal") << QStringList{"AB"} << ""
                                            << "A_" << true;
        QTest::newRow("sólo en otro análisis") << QStringList{"Lote A"} << "Lote B"
                                               << "Lote B" << true;
        QTest::newRow("apóstrofo") << QStringList{"Lote A"} << ""
                                   << "Lote d'Ana" << true;
    }
    // Each row seeds the analysis, and optionally another analysis, then offers one name through
    // the add dialog.
    void nombreDelEscenario() {
        QFETCH(QStringList, existentes);
        QFETCH(QString, enOtroAnalisis);
        QFETCH(QString, nombre);
        QFETCH(bool, aceptado);
        const int id = crearAnalisis(QStringLiteral("Este"));
        for (const QString& n : existentes)
            crearEscenario(id, n);
        if (!enOtroAnalisis.isEmpty())
            crearEscenario(crearAnalisis(QStringLiteral("Otro")), enOtroAnalisis);
        auto e = editorDe(id, QStringLiteral("Este"));

        // Refused: the message, then the same dialog again, cancelled there.
        bool mostradoOtraVez = false;
        // On a refusal the same dialog object comes back. The nested handler is registered before
        // completarYAceptar triggers the refusal, checks the dialog's address and kept name, then
        // cancels.
        enModal<TFEscenario>([&](TFEscenario& d) {
            if (!aceptado)
                enModal<TFEscenario>([&](TFEscenario& d2) {
                    mostradoOtraVez = &d2 == &d && d2.ENombreEscenario->text() == nombre;
                    d2.Button1->click();
                });
            completarYAceptar(d, nombre);
        });
        e->BAgregar->click();

        QStringList esperados = existentes;
        if (aceptado)
            esperados.append(nombre);
        // Both the stored names and the grid's row count must match the expected list.
        QCOMPARE(nombresEscenarios(id), esperados);
        QCOMPARE(e->dbgEscenarios->model()->rowCount(), esperados.size());
        if (aceptado) {
            QVERIFY(carpeta->dialogos.mensajes.isEmpty());
        } else {
            QVERIFY(mostradoOtraVez);
            // One message only, with its exact text, title and icon.
            QCOMPARE(carpeta->dialogos.textos(),
                     QStringList({"El nombre del escenario no puede estar vacío o repetido."}));
            QCOMPARE(carpeta->dialogos.mensajes[0].titulo, QStringLiteral("Atención"));
            QCOMPARE(carpeta->dialogos.mensajes[0].icono, platform::Icono::Informacion);
        }
    }

    // An empty name on an unsaved analysis is refused. The dialog reappears and is cancelled, so
    // neither table gains a row and AnalisisID stays 0.
    void nombreVacioEnAnalisisNuevoNoGuardaNada() {
        TFNuevoAnalisis e;
        e.FormShow();
        enModal<TFEscenario>([](TFEscenario& d) {
            enModal<TFEscenario>([](TFEscenario& d2) { d2.Button1->click(); });
            completarYAceptar(d, QString());
        });
        e.BAgregar->click();
        QCOMPARE(carpeta->dialogos.mensajes.size(), 1);
        QCOMPARE(e.AnalisisID, 0);
        QCOMPARE(contar(QStringLiteral("Analisis")), 0);
        QCOMPARE(contar(QStringLiteral("Escenarios")), 0);
    }

    // "LOTE A" clashes with "Lote A". When the dialog comes back, only the name is changed, and
    // the stored carbon shows that the other choices made by completarYAceptar were kept.
    void rechazadoYLuegoCorregido() {
        const int id = crearAnalisis(QStringLiteral("Este"));
        crearEscenario(id, QStringLiteral("Lote A"));
        auto e = editorDe(id, QStringLiteral("Este"));
        enModal<TFEscenario>([](TFEscenario& d) {
            enModal<TFEscenario>([](TFEscenario& d2) {
                // Shown again with the user's choices kept.
                d2.ENombreEscenario->setText(QStringLiteral("Lote C"));
                // aceptar only accepts and does not fill the fields again.
                aceptar(d2);
            });
            completarYAceptar(d, QStringLiteral("LOTE A"));
        });
        e->BAgregar->click();
        QCOMPARE(nombresEscenarios(id), QStringList({"Lote A", "Lote C"}));
        store::Consulta s;
        s.abrir(QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioNombre = 'Lote C'"));
        QCOMPARE(s.numero(QStringLiteral("EscenarioPorcentajeCarbono")), 1.2);
        QCOMPARE(s.texto(QStringLiteral("EscenarioFechaSiembra")), QStringLiteral("10-Nov"));
    }

    // Selecting grid row 1 moves qryEscenarios to scenario b, which the modify dialog then opens
    // on.
    void modificarEscenario() {
        const int id = crearAnalisis(QStringLiteral("Este"));
        crearEscenario(id, QStringLiteral("Lote A"));
        const int b = crearEscenario(id, QStringLiteral("Lote B"), kPergamino, kRojas, 2);
        auto e = editorDe(id, QStringLiteral("Este"));
        e->dbgEscenarios->setCurrentIndex(e->dbgEscenarios->model()->index(1, 0));
        QCOMPARE(e->qryEscenarios.entero(QStringLiteral("EscenarioID")), b);

        // The dialog opens on the row, date included; a name kept is accepted.
        QString fecha, hibrido, carbono;
        enModal<TFEscenario>([&](TFEscenario& d) {
            fecha = d.cbFecha->currentText();
            hibrido = d.CBCultivares->currentText();
            carbono = d.cbCondSuelo->currentText();
            // Only sulphur changes. Keeping the scenario's own name must not count as a duplicate.
            d.RgAzufre->setItemIndex(1);
            aceptar(d);
        });
        e->BModificar->click();
        QCOMPARE(fecha, QStringLiteral("01-Dic"));
        QCOMPARE(hibrido, QStringLiteral("Largo de Alto Potencial"));
        // The dialog shows the carbon stored for b formatted as "1,80".
        QCOMPARE(carbono, QStringLiteral("1,80"));
        store::Consulta s;
        s.abrir(QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioID = ?"), {b});
        QCOMPARE(s.texto(QStringLiteral("EscenarioNombre")), QStringLiteral("Lote B"));
        QCOMPARE(s.entero(QStringLiteral("EscenarioModAzufre")), 1);
        QCOMPARE(s.entero(QStringLiteral("EscenarioCultivarID")), 2);
        // With phosphorus already 1 and sulphur now 1, the detail names both limits.
        QCOMPARE(celda(*e, 1, QStringLiteral("DetalleModificadores")), QStringLiteral("Limitado por fósforo y azufre"));
        // After the grid is refreshed, the current row stays on the modified scenario.
        QCOMPARE(e->qryEscenarios.entero(QStringLiteral("EscenarioID")), b);

        // Renamed to the other scenario's name: refused, then cancelled.
        enModal<TFEscenario>([](TFEscenario& d) {
            enModal<TFEscenario>([](TFEscenario& d2) { d2.Button1->click(); });
            // Case differs from "Lote A" and it is still refused. After the cancel, the phosphorus
            // change is not stored either.
            d.ENombreEscenario->setText(QStringLiteral("lote a"));
            d.RgFosforo->setItemIndex(0);
            aceptar(d);
        });
        e->BModificar->click();
        QCOMPARE(carpeta->dialogos.textos(), QStringList({"El nombre del escenario no puede estar vacío o repetido."}));
        s.refrescar();
        QCOMPARE(s.texto(QStringLiteral("EscenarioNombre")), QStringLiteral("Lote B"));
        QCOMPARE(s.entero(QStringLiteral("EscenarioModFosforo")), 1);
    }

    void hibridoQueNoEstaEnLaTabla() {
        const int id = crearAnalisis(QStringLiteral("Este"));
        const int a = crearEscenario(id, QStringLiteral("Lote A"), kPergamino, kRojas, 2);
        auto e = editorDe(id, QStringLiteral("Este"));
        // Appends a combo item that matches no cultivar row and selects it.
        auto otroHibrido = [](TFEscenario& d) {
            d.CBCultivares->addItem(QStringLiteral("Híbrido nuevo"));
            d.CBCultivares->setCurrentIndex(d.CBCultivares->count() - 1);
        };
        // Modified: the stored hybrid stays.
        enModal<TFEscenario>([&](TFEscenario& d) {
            // On modify, the stored cultivar 2 is kept.
            otroHibrido(d);
            aceptar(d);
        });
        e->BModificar->click();
        // Added: no hybrid is written.
        enModal<TFEscenario>([&](TFEscenario& d) {
            d.ENombreEscenario->setText(QStringLiteral("Lote B"));
            // A date is picked because an added scenario's date starts unselected, as seen when
            // the dialog is prefilled.
            d.cbFecha->setCurrentIndex(0);
            otroHibrido(d);
            aceptar(d);
        });
        // On add, the unmatched hybrid leaves EscenarioCultivarID NULL.
        e->BAgregar->click();
        store::Consulta s;
        s.abrir(QStringLiteral("SELECT EscenarioID, EscenarioCultivarID FROM Escenarios ORDER BY EscenarioID"));
        QCOMPARE(s.cantidad(), 2);
        QCOMPARE(s.entero(QStringLiteral("EscenarioID")), a);
        QCOMPARE(s.entero(QStringLiteral("EscenarioCultivarID")), 2);
        s.siguiente();
        QVERIFY(s.valor(QStringLiteral("EscenarioCultivarID")).isNull());
    }

    void borrarEscenario_data() {
        QTest::addColumn<bool>("respuesta");
        QTest::newRow("sí") << true;
        QTest::newRow("no") << false;
    }
    void borrarEscenario() {
        QFETCH(bool, respuesta);
        const int id = crearAnalisis(QStringLiteral("Este"));
        crearEscenario(id, QStringLiteral("Lote A"));
        crearEscenario(id, QStringLiteral("Lote B"));
        auto e = editorDe(id, QStringLiteral("Este"));
        e->dbgEscenarios->setCurrentIndex(e->dbgEscenarios->model()->index(1, 0));
        // The queued answer is what the confirmation question returns.
        carpeta->dialogos.respuestas.enqueue(respuesta);
        e->BBorrar->click();
        QCOMPARE(carpeta->dialogos.preguntas, QStringList({"¿Realmente desea borrar el escenario seleccionado?"}));
        // Yes removes the selected row, "Lote B"; no leaves both rows. The grid follows in both
        // cases.
        const QStringList esperados = respuesta ? QStringList{"Lote A"} : QStringList{"Lote A", "Lote B"};
        QCOMPARE(nombresEscenarios(id), esperados);
        QCOMPARE(e->dbgEscenarios->model()->rowCount(), respuesta ? 1 : 2);
    }

    void listaVaciaNoHaceNada() {
        TFNuevoAnalisis e;
        e.FormShow();
        // With no scenarios, modify and delete return silently and ask nothing. Only the chart
        // button shows a message.
        e.BModificar->click();
        e.BBorrar->click();
        e.BGrafico->click();
        QCOMPARE(carpeta->dialogos.textos(),
                 QStringList({"Debe tener un escenario seleccionado para ver su gráfico."}));
        QCOMPARE(carpeta->dialogos.mensajes[0].titulo, QStringLiteral("Atención"));
        QVERIFY(carpeta->dialogos.preguntas.isEmpty());
    }

    void graficoAbreLaVentanaYReleeLosEscenarios() {
        const int id = crearAnalisis(QStringLiteral("Este"));
        crearEscenario(id, QStringLiteral("Lote A"));
        const int b = crearEscenario(id, QStringLiteral("Lote B"));
        auto e = editorDe(id, QStringLiteral("Este"));
        // The analysis id is read from tabEstado inside the chart window, so it must be stored
        // before that window opens.
        int enEstado = 0;
        enModal<TFGrafico>([&](TFGrafico& g) {
            enEstado = tabEstado().valor(QStringLiteral("AnalisisId")).toInt();
            // The analysis window deletes a scenario.
            store::ejecutar(QStringLiteral("DELETE FROM Escenarios WHERE EscenarioID = ?"), {b});
            // The row was deleted while the chart was open. After it closes, the grid rereads and
            // shows one row.
            g.Button1->click();
        });
        e->BGrafico->click();
        QCOMPARE(enEstado, id);
        QCOMPARE(e->dbgEscenarios->model()->rowCount(), 1);
    }

    void filaActualPintada() {
        const int id = crearAnalisis(QStringLiteral("Este"));
        crearEscenario(id, QStringLiteral("Lote A"));
        crearEscenario(id, QStringLiteral("Lote B"));
        auto e = editorDe(id, QStringLiteral("Este"));
        const QAbstractItemModel* m = e->dbgEscenarios->model();
        // The current row gets a fixed background colour in every column; other rows have no
        // background value at all.
        QCOMPARE(m->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xA6, 0xCA, 0xF0));
        QVERIFY(!m->index(1, 3).data(Qt::BackgroundRole).isValid());
        // Moving to row 1 repaints it and clears row 0. qryEscenarios follows the selection.
        e->dbgEscenarios->setCurrentIndex(m->index(1, 2));
        QVERIFY(!m->index(0, 3).data(Qt::BackgroundRole).isValid());
        QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xA6, 0xCA, 0xF0));
        QCOMPARE(e->qryEscenarios.texto(QStringLiteral("EscenarioNombre")), QStringLiteral("Lote B"));
    }

    void edicionGuardaAlSalirDeLosCampos() {
        const int id = crearAnalisis(QStringLiteral("Viejo"), QStringLiteral("Notas"));
        store::Consulta lista;
        lista.abrir(QStringLiteral("SELECT * FROM Analisis ORDER BY AnalisisNombre"));
        auto e = editorDe(id, QStringLiteral("Viejo"));
        // The editor is handed an outside list query. lista is read without refrescar, so the test
        // expects the editor to bring it up to date itself.
        e->qryAnalisis = &lista;
        e->MObservaciones->setPlainText(QStringLiteral("Notas"));

        e->ENombreAnalisis->setText(QStringLiteral("Nuevo"));
        e->ENombreAnalisisExit();
        QCOMPARE(lista.texto(QStringLiteral("AnalisisNombre")), QStringLiteral("Nuevo"));
        // Empty name and observations are never saved this way.
        e->ENombreAnalisis->clear();
        // Empty name and empty observations are both ignored on exit, keeping "Nuevo" and "Notas".
        e->ENombreAnalisisExit();
        e->MObservaciones->clear();
        e->MObservacionesExit();
        e->MObservaciones->setPlainText(QStringLiteral("Otra nota"));
        // BCancelar ends edit mode. The later exit call must not store "Otra nota".
        e->BCancelar->click();
        // "Salir" ends the edit mode before anything else is left.
        e->MObservacionesExit();

        store::Consulta a;
        a.abrir(QStringLiteral("SELECT * FROM Analisis WHERE AnalisisID = ?"), {id});
        QCOMPARE(a.texto(QStringLiteral("AnalisisNombre")), QStringLiteral("Nuevo"));
        QCOMPARE(a.texto(QStringLiteral("AnalisisObservaciones")), QStringLiteral("Notas"));
        // Edicion is false after the editor closes through BCancelar.
        QVERIFY(!e->Edicion);
    }

    void edicionGuardaAlPerderElFoco() {
        const int id = crearAnalisis(QStringLiteral("Viejo"));
        auto e = editorDe(id, QStringLiteral("Viejo"));
        e->show();
        // Focus changes need an active, shown window.
        QVERIFY(QTest::qWaitForWindowActive(e.get()));
        e->MObservaciones->setFocus();
        e->MObservaciones->setPlainText(QStringLiteral("Primera\nSegunda"));
        e->ENombreAnalisis->setFocus();
        // Waits until the name field actually has focus; the save is pending until events are
        // processed.
        QTRY_COMPARE(e->ENombreAnalisis->hasFocus(), true);
        // Leaving a field saves once the focus change is over.
        QCoreApplication::processEvents();
        store::Consulta a;
        a.abrir(QStringLiteral("SELECT * FROM Analisis WHERE AnalisisID = ?"), {id});
        QCOMPARE(a.texto(QStringLiteral("AnalisisObservaciones")), QStringLiteral("Primera\nSegunda"));
        e->reject();
    }

    // A field left by pressing a button is saved before the button does its
    // work, though the save waits for the button to come up: the analysis
    // window opened by "Grafico" finds the new name stored.
    void campoDejadoConUnBotonSeGuardaAntes() {
        // One scenario is needed so the chart button opens the chart window instead of showing a
        // message.
        const int id = crearAnalisis(QStringLiteral("Viejo"));
        crearEscenario(id, QStringLiteral("Lote A"));
        auto e = editorDe(id, QStringLiteral("Viejo"));
        e->show();
        QVERIFY(QTest::qWaitForWindowActive(e.get()));
        e->ENombreAnalisis->setFocus();
        QTRY_VERIFY(e->ENombreAnalisis->hasFocus());
        e->ENombreAnalisis->setText(QStringLiteral("Nuevo"));
        QString alAbrir;
        enModal<TFGrafico>([&](TFGrafico& g) {
            store::Consulta a;
            a.abrir(QStringLiteral("SELECT AnalisisNombre FROM Analisis WHERE AnalisisID = ?"), {id});
            alAbrir = a.texto(QStringLiteral("AnalisisNombre"));
            g.Button1->click();
        });
        // The press takes the focus from the name; the release clicks.
        QTest::mousePress(e->BGrafico, Qt::LeftButton);
        // The press alone takes focus from the name field.
        QVERIFY(!e->ENombreAnalisis->hasFocus());
        QTest::mouseRelease(e->BGrafico, Qt::LeftButton);
        // The value was read inside the chart window's handler, before that window closed.
        QCOMPARE(alAbrir, QStringLiteral("Nuevo"));
        e->reject();
    }

    // Name or observations typed and not yet left: "Salir", Esc and the
    // close box store the same text.
    void cadaFormaDeCerrarGuarda_data() {
        // Three ways of closing times two fields give six rows, such as "Salir nombre".
        QTest::addColumn<QString>("forma");
        QTest::addColumn<bool>("observaciones");
        for (const char* forma : {"Salir", "Escape", "cierre"}) {
            QTest::addRow("%s nombre", forma) << QString::fromLatin1(forma) << false;
            QTest::addRow("%s observaciones", forma) << QString::fromLatin1(forma) << true;
        }
    }
    // The untyped field keeps its stored value. After any of the three closes, the editor is
    // hidden and Edicion is false.
    void cadaFormaDeCerrarGuarda() {
        QFETCH(QString, forma);
        QFETCH(bool, observaciones);
        const int id = crearAnalisis(QStringLiteral("Viejo"), QStringLiteral("Notas"));
        auto e = editorDe(id, QStringLiteral("Viejo"));
        e->MObservaciones->setPlainText(QStringLiteral("Notas"));
        e->show();
        // Key events go to the focused widget of the active window, so activation is forced and
        // awaited.
        QApplication::setActiveWindow(e.get());
        QVERIFY(QTest::qWaitForWindowActive(e.get()));
        QWidget* campo =
            observaciones ? static_cast<QWidget*>(e->MObservaciones) : static_cast<QWidget*>(e->ENombreAnalisis);
        campo->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), campo);
        // Ctrl+A selects everything in both a line edit and a plain text edit, so the typed text
        // replaces the whole field.
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, QStringLiteral("Escrito"));
        if (forma == QLatin1String("Salir"))
            QTest::mouseClick(e->BCancelar, Qt::LeftButton);
        else if (forma == QLatin1String("Escape"))
            QTest::keyClick(campo, Qt::Key_Escape);
        else
            e->close();
        QVERIFY(!e->isVisible());
        QVERIFY(!e->Edicion);
        store::Consulta a;
        a.abrir(QStringLiteral("SELECT * FROM Analisis WHERE AnalisisID = ?"), {id});
        QCOMPARE(a.texto(QStringLiteral("AnalisisNombre")),
                 observaciones ? QStringLiteral("Viejo") : QStringLiteral("Escrito"));
        QCOMPARE(a.texto(QStringLiteral("AnalisisObservaciones")),
                 observaciones ? QStringLiteral("Escrito") : QStringLiteral("Notas"));
    }

    // Only the focus going to another control of the editor saves; the
    // window losing the focus or a context menu does not.
    void salirDelCampo_data() {
        // The focus reason is stored as an int and cast back when the event is built.
        QTest::addColumn<int>("razon");
        QTest::addColumn<bool>("guardado");
        QTest::newRow("tabulador") << int(Qt::TabFocusReason) << true;
        QTest::newRow("clic en otro control") << int(Qt::MouseFocusReason) << true;
        QTest::newRow("otra ventana") << int(Qt::ActiveWindowFocusReason) << false;
        QTest::newRow("menú contextual") << int(Qt::PopupFocusReason) << false;
    }
    void salirDelCampo() {
        QFETCH(int, razon);
        QFETCH(bool, guardado);
        const int id = crearAnalisis(QStringLiteral("Viejo"), QStringLiteral("Notas"));
        auto e = editorDe(id, QStringLiteral("Viejo"));
        e->ENombreAnalisis->setText(QStringLiteral("Nuevo"));
        e->MObservaciones->setPlainText(QStringLiteral("Otras"));
        // Synthetic FocusOut events with the given reason are sent to each field. No real focus
        // moves, so only the reason decides whether the field saves.
        for (QWidget* campo : {static_cast<QWidget*>(e->ENombreAnalisis), static_cast<QWidget*>(e->MObservaciones)}) {
            QFocusEvent salida(QEvent::FocusOut, Qt::FocusReason(razon));
            QApplication::sendEvent(campo, &salida);
        }
        // Leaving a field saves once the focus change is over.
        QCoreApplication::processEvents();
        store::Consulta a;
        a.abrir(QStringLiteral("SELECT * FROM Analisis WHERE AnalisisID = ?"), {id});
        QCOMPARE(a.texto(QStringLiteral("AnalisisNombre")),
                 guardado ? QStringLiteral("Nuevo") : QStringLiteral("Viejo"));
        QCOMPARE(a.texto(QStringLiteral("AnalisisObservaciones")),
                 guardado ? QStringLiteral("Otras") : QStringLiteral("Notas"));
    }

    void tableros_data() {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("clave");
        QTest::newRow("lixiviación") << "btnLixiviacion"
                                     << "Lixiviacion";
        QTest::newRow("emisiones") << "btnEmisiones"
                                   << "Emisiones";
    }
    void tableros() {
        QFETCH(QString, boton);
        QFETCH(QString, clave);
        TFNuevoAnalisis e;
        // The button is looked up by object name, so a renamed widget fails here instead of
        // crashing.
        auto* b = e.findChild<QPushButton*>(boton);
        QVERIFY(b);
        QFile ini(carpeta->archivo(QStringLiteral("zeagron.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Keys present with empty values: the click shows one message and opens nothing.
        ini.write("[Tableros]\nLixiviacion=\nEmisiones=\n");
        ini.close();
        // The ini file is rewritten before clicks, so the tests expect the address to be read on
        // each click.
        b->click();
        QCOMPARE(carpeta->dialogos.mensajes.size(), 1);
        QVERIFY(carpeta->dialogos.abiertos.isEmpty());

        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // arg replaces both %1 markers with the key.
        ini.write(QStringLiteral("[Tableros]\n%1=https://tableros.example.org/%1\n").arg(clave).toUtf8());
        ini.close();
        b->click();
        QCOMPARE(carpeta->dialogos.abiertos,
                 QList<QUrl>({QUrl(QStringLiteral("https://tableros.example.org/") + clave)}));
        QCOMPARE(carpeta->dialogos.mensajes.size(), 1);

        // The desktop found no browser for it: the user is told.
        carpeta->dialogos.abrirExternoResponde = false;
        // When opening fails, a second message names the address.
        b->click();
        QCOMPARE(carpeta->dialogos.mensajes.size(), 2);
        QCOMPARE(carpeta->dialogos.mensajes[1].texto,
                 QStringLiteral("No se pudo abrir la dirección https://tableros.example.org/%1 en el navegador.")
                     .arg(clave));
    }
};

// QTEST_MAIN creates the application object the widgets need. The moc include is required because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAnalisis)
#include "test_analisis.moc"
