// The list of analyses: first lines of the observations, adding and
// modifying through the editor, deleting an analysis with its scenarios
// (both or neither), and the way into the analysis window.

#include "analisis_abrir.h"
#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "datosprueba.h"
#include "escenario.h"
#include "escenarios.h"
#include "estado.h"
#include "fgrafico.h"
#include "grilla.h"
#include "listaanalisis.h"
#include "nuevoanalisis.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace prueba;

namespace {

// Runs the query with its bound values and returns its row count, so each check counts matching
// rows without reading them.
int contar(const QString& sql, const QVariantList& valores = {}) {
    store::Consulta q;
    q.abrir(sql, valores);
    return q.cantidad();
}

// Collects column c of every model row as text, in display order, so the list's sorting can be
// compared against an expected list.
QStringList columna(const QAbstractItemModel* m, int c) {
    QStringList t;
    for (int f = 0; f < m->rowCount(); ++f)
        t.append(m->index(f, c).data().toString());
    return t;
}

} // namespace

class TestListaAnalisis : public QObject {
    Q_OBJECT

private:
    // A fresh program folder for each test function, created in init and released in cleanup;
    // dialog answers are queued on it and shown messages and questions are recorded on it.
    std::unique_ptr<CarpetaPrograma> carpeta;

private slots:
    void init() { carpeta = carpetaConReferencia(); }
    // The check runs before reset, while the folder and the dialogs it recorded still exist.
    void cleanup() {
        comprobarSinSorpresas(*carpeta);
        carpeta.reset();
    }

    // The analyses are created out of name order, so the list must sort them itself, and it must
    // show only the observations' first line.
    void listaConPrimeraLineaDeObservaciones() {
        crearAnalisis(QStringLiteral("Zeta"), QStringLiteral("Primera línea\r\nsegunda"));
        crearAnalisis(QStringLiteral("Alfa"), QString());
        crearAnalisis(QStringLiteral("Media"), QStringLiteral("Una sola"));
        TFABMAnalisis l;
        l.FormShow();
        const QAbstractItemModel* m = l.dbgAnalisis->model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Observaciones"));
        QCOMPARE(columna(m, 0), QStringList({"Alfa", "Media", "Zeta"}));
        // "Primera línea\r\nsegunda" is cut at the line break to "Primera línea"; empty
        // observations give an empty cell; one-line text shows whole.
        QCOMPARE(columna(m, 1), QStringList({"", "Una sola", "Primera línea"}));
        // Once shown, the list is expected to mark row 0 as current with the current-row
        // background.
        QCOMPARE(m->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), kColorFilaActual);
    }

    // Names in the order a Spanish reader expects: letters before case and
    // accents, "ñ" after "n", numbers by value. The order holds after a
    // rename through the editor too.
    void ordenEspanol() {
        // Mixes case, accents, "ñ" and numbered names so every rule of the ordering is exercised
        // at least once.
        const QStringList nombres{"Zanahoria", "árbol", "Análisis 10", "Análisis 2", "ñandú",
                                  "nube",      "Oca",   "alfa",        "Beta",       "Ábaco"};
        for (const QString& n : nombres)
            crearAnalisis(n);
        TFABMAnalisis l;
        l.FormShow();
        const QStringList esperado{"Ábaco", "alfa", "Análisis 2", "Análisis 10", "árbol",
                                   "Beta",  "nube", "ñandú",      "Oca",         "Zanahoria"};
        QCOMPARE(columna(l.dbgAnalisis->model(), 0), esperado);
        // Makes Zanahoria current so Button4 opens the editor on it; renamed to "abeja", it must
        // move between "Ábaco" and "alfa", and Zanahoria leaves the list.
        QVERIFY(l.qryAnalisis.localizar(QStringLiteral("AnalisisNombre"), QStringLiteral("Zanahoria")));
        // The editor's handler is set up before the click that opens it.
        enModal<TFNuevoAnalisis>([](TFNuevoAnalisis& e) {
            e.ENombreAnalisis->setText(QStringLiteral("abeja"));
            // Calls the name field's exit handler by hand, as leaving the field would, before
            // Cancel closes the editor.
            e.ENombreAnalisisExit();
            e.BCancelar->click();
        });
        l.Button4->click();
        QCOMPARE(columna(l.dbgAnalisis->model(), 0), QStringList({"Ábaco", "abeja", "alfa", "Análisis 2", "Análisis 10",
                                                                  "árbol", "Beta", "nube", "ñandú", "Oca"}));
        // After the rename, the list is expected to stay on the renamed row, not jump to another.
        QCOMPARE(l.qryAnalisis.texto(QStringLiteral("AnalisisNombre")), QStringLiteral("abeja"));
    }

    // Both answers to the delete confirmation: yes deletes, no must leave everything as it was.
    void borrarAnalisis_data() {
        QTest::addColumn<bool>("respuesta");
        QTest::newRow("sí") << true;
        QTest::newRow("no") << false;
    }
    void borrarAnalisis() {
        QFETCH(bool, respuesta);
        // A has two scenarios and B one, with Estado pointing at A, so the checks can tell A's
        // rows from B's.
        const int a = crearAnalisis(QStringLiteral("A"));
        const int b = crearAnalisis(QStringLiteral("B"));
        crearEscenario(a, QStringLiteral("Uno"));
        crearEscenario(a, QStringLiteral("Dos"));
        crearEscenario(b, QStringLiteral("Tres"));
        tabEstado().asignar(QStringLiteral("AnalisisId"), a);
        tabEstado().publicar();
        TFABMAnalisis l;
        l.FormShow();
        // The queued answer goes to the confirmation question, whose text is recorded in preguntas
        // and checked below.
        carpeta->dialogos.respuestas.enqueue(respuesta);
        l.Button5->click();
        QCOMPARE(carpeta->dialogos.preguntas, QStringList({"¿Realmente desea borrar el análisis seleccionado?"}));
        const QString escenariosDe = QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioAnalisisID = ?");
        QCOMPARE(contar(escenariosDe, {a}), respuesta ? 0 : 2);
        QCOMPARE(contar(QStringLiteral("SELECT * FROM Analisis WHERE AnalisisID = ?"), {a}), respuesta ? 0 : 1);
        // B's scenario must survive either answer: only the chosen analysis's scenarios go.
        QCOMPARE(contar(escenariosDe, {b}), 1);
        QCOMPARE(l.dbgAnalisis->model()->rowCount(), respuesta ? 1 : 2);
        // Rereads Estado from the store before the check, so the stored value is compared; it
        // keeps A's id whether or not A was deleted.
        tabEstado().refrescar();
        QCOMPARE(tabEstado().valor(QStringLiteral("AnalisisId")).toInt(), a);
    }

    void borrarEsTodoONada() {
        const int a = crearAnalisis(QStringLiteral("A"));
        crearEscenario(a, QStringLiteral("Uno"));
        // The analysis's own row cannot go: its scenarios must stay too.
        store::ejecutar(QStringLiteral("CREATE TRIGGER bloqueo BEFORE DELETE ON Analisis "
                                       "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));
        // The trigger makes deleting the Analisis row fail; borrarAnalisis must throw
        // ErrorBaseDatos.
        QVERIFY_THROWS_EXCEPTION(store::ErrorBaseDatos, escenarios::borrarAnalisis(a));
        // The scenario count still being 1 shows that the scenario delete is undone along with the
        // failed analysis delete.
        QCOMPARE(contar(QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioAnalisisID = ?"), {a}), 1);
        QCOMPARE(contar(QStringLiteral("SELECT * FROM Analisis")), 1);
    }

    // With no analyses, the modify, delete and chart buttons must do nothing: no message and no
    // question.
    void listaVaciaNoHaceNada() {
        TFABMAnalisis l;
        l.FormShow();
        l.Button4->click();
        l.Button5->click();
        l.btnGrafico->click();
        QVERIFY(carpeta->dialogos.mensajes.isEmpty());
        QVERIFY(carpeta->dialogos.preguntas.isEmpty());
    }

    // An analysis without scenarios: the chart button shows one information message titled
    // "Atención" instead of opening the window.
    void graficoSinEscenarios() {
        crearAnalisis(QStringLiteral("A"));
        TFABMAnalisis l;
        l.FormShow();
        l.btnGrafico->click();
        QCOMPARE(carpeta->dialogos.textos(),
                 QStringList({"No hay datos para la configuración de escenario seleccionada"}));
        QCOMPARE(carpeta->dialogos.mensajes[0].titulo, QStringLiteral("Atención"));
        QCOMPARE(carpeta->dialogos.mensajes[0].icono, platform::Icono::Informacion);
    }

    void graficoAbreLaVentanaDelAnalisis() {
        crearEscenario(crearAnalisis(QStringLiteral("A")), QStringLiteral("Uno"));
        const int b = crearAnalisis(QStringLiteral("B"));
        crearEscenario(b, QStringLiteral("Dos"));
        TFABMAnalisis l;
        l.FormShow();
        // Rows are sorted by name, so row 1 is B.
        l.dbgAnalisis->setCurrentIndex(l.dbgAnalisis->model()->index(1, 0));
        int enEstado = 0;
        bool esFGrafico = false;
        // Reads Estado and the global FGrafico while the window is open, then closes it with
        // Button1.
        enModal<TFGrafico>([&](TFGrafico& g) {
            enEstado = tabEstado().valor(QStringLiteral("AnalisisId")).toInt();
            esFGrafico = FGrafico == &g;
            g.Button1->click();
        });
        l.btnGrafico->click();
        // The chart button must store the selected analysis's id in Estado before the window
        // opens.
        QCOMPARE(enEstado, b);
        QVERIFY(esFGrafico);
    }

    // With one analysis stored, the editor proposes "Análisis 2"; after a scenario is added,
    // Cancel still leaves "Campo" in the list, sorted before "Existente".
    void agregarAnalisis() {
        crearAnalisis(QStringLiteral("Existente"));
        TFABMAnalisis l;
        l.FormShow();
        QString propuesto;
        enModal<TFNuevoAnalisis>([&](TFNuevoAnalisis& e) {
            propuesto = e.ENombreAnalisis->text();
            e.ENombreAnalisis->setText(QStringLiteral("Campo"));
            enModal<TFEscenario>([](TFEscenario& d) { completarYAceptar(d, QStringLiteral("Escenario 1")); });
            e.BAgregar->click();
            e.BCancelar->click();
        });
        l.Button3->click();
        QCOMPARE(propuesto, QStringLiteral("Análisis 2"));
        QCOMPARE(columna(l.dbgAnalisis->model(), 0), QStringList({"Campo", "Existente"}));
    }

    void modificarAnalisis() {
        crearAnalisis(QStringLiteral("Alfa"));
        const qint64 b = crearAnalisis(QStringLiteral("Beta"), QStringLiteral("Notas\nmás notas"));
        crearEscenario(b, QStringLiteral("Uno"));
        TFABMAnalisis l;
        l.FormShow();
        // Row 1 is Beta, the analysis with a scenario and two-line observations.
        l.dbgAnalisis->setCurrentIndex(l.dbgAnalisis->model()->index(1, 0));
        struct {
            qint64 id = 0;
            int escenarios = 0;
            bool edicion = false, botones = false;
            QString nombre, observaciones;
        } visto;
        enModal<TFNuevoAnalisis>([&](TFNuevoAnalisis& e) {
            // Everything is captured inside the handler, because the editor no longer exists when
            // the checks run.
            visto = {e.AnalisisID,
                     e.dbgEscenarios->model()->rowCount(),
                     e.Edicion,
                     e.BAgregar->isEnabled(),
                     e.ENombreAnalisis->text(),
                     e.MObservaciones->toPlainText()};
            e.ENombreAnalisis->setText(QStringLiteral("Gamma"));
            e.ENombreAnalisisExit();
            e.BCancelar->click();
        });
        // The editor must open in edit mode on Beta's id, with its one scenario, Agregar enabled,
        // and the name and observations as stored; renamed to Gamma, it sorts last.
        l.Button4->click();
        QCOMPARE(visto.id, b);
        QVERIFY(visto.edicion);
        QVERIFY(visto.botones);
        QCOMPARE(visto.escenarios, 1);
        QCOMPARE(visto.nombre, QStringLiteral("Beta"));
        QCOMPARE(visto.observaciones, QStringLiteral("Notas\nmás notas"));
        QCOMPARE(columna(l.dbgAnalisis->model(), 0).last(), QStringLiteral("Gamma"));
    }

    void abridoresDeLaVentanaPrincipal() {
        enModal<TFNuevoAnalisis>([](TFNuevoAnalisis& e) {
            // When opened from the main window, the editor starts with AnalisisID 0.
            QCOMPARE(e.AnalisisID, 0);
            e.BCancelar->click();
        });
        // The main window's openers: AbrirNuevoAnalisis opens the editor and AbrirListaAnalisis
        // opens the list, closed here with Button1.
        AbrirNuevoAnalisis(nullptr);
        enModal<TFABMAnalisis>([](TFABMAnalisis& l) { l.Button1->click(); });
        AbrirListaAnalisis(nullptr);
        // The QCOMPARE inside the handler runs in a nested call, so the test ends by checking that
        // fallos stayed 0.
        QCOMPARE(fallos, 0);
    }
};

QTEST_MAIN(TestListaAnalisis)
#include "test_listaanalisis.moc"
