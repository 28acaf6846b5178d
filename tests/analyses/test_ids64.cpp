// Ids past 32 bits: archives whose analyses and scenarios bear ids from
// 2^31 - 1 up, restored both ways, then worked on as a user does (a new
// analysis with its first scenario, modified in the editor, scenarios added,
// modified and deleted in the analysis window, an analysis deleted from the
// list) and backed up again. Every id must stay whole all the way.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "datosprueba.h"
#include "estado.h"
#include "fgrafico.h"
#include "grilla.h"
#include "grupoopciones.h"
#include "listaanalisis.h"
#include "nuevoanalisis.h"
#include "respaldo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace prueba;

namespace {

// An analysis with its one scenario.
struct Fila {
    qint64 id = 0;
    QString nombre;
    qint64 escenario = 0;
};
using Filas = QList<Fila>;

// Stores the rows with exactly these ids.
void guardar(const Filas& filas) {
    for (const Fila& f : filas) {
        store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (?, ?)"),
                        {f.id, f.nombre});
        const qint64 e = crearEscenario(f.id, QStringLiteral("De ") + f.nombre);
        store::ejecutar(QStringLiteral("UPDATE Escenarios SET EscenarioID = ? WHERE EscenarioID = ?"),
                        {f.escenario, e});
    }
}

// The analyses with their scenarios, by id, as "id nombre: escenario, ...".
QStringList analisisConEscenarios() {
    store::Consulta a;
    a.abrir(QStringLiteral("SELECT AnalisisID, AnalisisNombre FROM Analisis ORDER BY AnalisisID"));
    QStringList t;
    for (; !a.eof(); a.siguiente()) {
        store::Consulta e;
        e.abrir(QStringLiteral("SELECT EscenarioID FROM Escenarios WHERE EscenarioAnalisisID = ? ORDER BY EscenarioID"),
                {a.valor(QStringLiteral("AnalisisID"))});
        QStringList ids;
        for (; !e.eof(); e.siguiente())
            ids.append(e.texto(QStringLiteral("EscenarioID")));
        t.append(QStringLiteral("%1 %2: %3")
                     .arg(a.texto(QStringLiteral("AnalisisID")), a.texto(QStringLiteral("AnalisisNombre")),
                          ids.join(QStringLiteral(", "))));
    }
    // A scenario whose analysis is not stored.
    store::Consulta h;
    h.abrir(QStringLiteral("SELECT EscenarioID, EscenarioAnalisisID FROM Escenarios WHERE EscenarioAnalisisID NOT IN "
                           "(SELECT AnalisisID FROM Analisis)"));
    for (; !h.eof(); h.siguiente())
        t.append(QStringLiteral("huérfano %1 de %2")
                     .arg(h.texto(QStringLiteral("EscenarioID")), h.texto(QStringLiteral("EscenarioAnalisisID"))));
    return t;
}

QStringList comoTexto(const Filas& filas) {
    QStringList t;
    for (const Fila& f : filas)
        t.append(QStringLiteral("%1 %2: %3").arg(f.id).arg(f.nombre).arg(f.escenario));
    return t;
}

// Every row of the user's tables, every value with its type.
QStringList volcadoUsuario() {
    QStringList t;
    for (const char* tabla : {"Analisis", "Escenarios", "Estado"}) {
        store::Consulta q;
        q.abrir(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(tabla)));
        for (const QSqlRecord& r : q.filas()) {
            QStringList valores;
            for (int i = 0; i < r.count(); ++i)
                valores.append(r.value(i).isNull()
                                   ? QStringLiteral("NULL")
                                   : QStringLiteral("%1 %2").arg(r.value(i).typeName(), r.value(i).toString()));
            t.append(QLatin1String(tabla) + QStringLiteral(": ") + valores.join(QStringLiteral(" | ")));
        }
    }
    return t;
}

qint64 estadoAnalisis() {
    store::Consulta q;
    q.abrir(QStringLiteral("SELECT AnalisisId FROM Estado"));
    return q.valor(QStringLiteral("AnalisisId")).toLongLong();
}

// What the windows showed, read inside them and checked once they closed.
struct Visto {
    qint64 editor = 0;
    qint64 ventana = 0;
    qint64 estado = 0;
    qint64 modificado = 0;
    int azufre = -1, fosforo = -1;
    int grillaAntes = -1, grillaDespues = -1;
};

} // namespace

Q_DECLARE_METATYPE(Filas)

class TestIds64 : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CarpetaPrograma> carpeta;

private slots:
    void init() { carpeta = carpetaConReferencia(); }
    void cleanup() {
        comprobarSinSorpresas(*carpeta);
        carpeta.reset();
    }

    void idsGrandesDePuntaAPunta_data() {
        QTest::addColumn<Filas>("archivo");
        QTest::addColumn<Filas>("previos");
        QTest::addColumn<bool>("agregar");
        QTest::addColumn<Filas>("restaurados");
        QTest::addColumn<QString>("borrado");

        const Filas unico{{2147483647, QStringLiteral("Único"), 2147483647}};
        QTest::newRow("2147483647, reemplazar") << unico << Filas{} << false << unico << QStringLiteral("Único");
        QTest::newRow("2147483647, agregar")
            << unico << Filas{{2147483646, QStringLiteral("Previo"), 2147483646}} << true
            << Filas{{2147483646, QStringLiteral("Previo"), 2147483646},
                     {2147483647, QStringLiteral("Único"), 2147483647}}
            << QStringLiteral("Único");

        // 4294967301 cut to 32 bits is 5.
        const Filas dos{{5, QStringLiteral("Chico"), 5}, {4294967301, QStringLiteral("Grande"), 4294967301}};
        QTest::newRow("4294967301 y 5, reemplazar") << dos << Filas{} << false << dos << QStringLiteral("Grande");
        // Added after 4294967299 in file order (by id): Chico takes
        // 4294967300 and Grande 4294967301; the former 5 stays.
        QTest::newRow("4294967301 y 5, agregar")
            << dos << Filas{{5, QStringLiteral("Viejo"), 5}, {4294967299, QStringLiteral("Previo"), 4294967299}} << true
            << Filas{{5, QStringLiteral("Viejo"), 5},
                     {4294967299, QStringLiteral("Previo"), 4294967299},
                     {4294967300, QStringLiteral("Chico"), 4294967300},
                     {4294967301, QStringLiteral("Grande"), 4294967301}}
            << QStringLiteral("Grande");
    }
    void idsGrandesDePuntaAPunta() {
        QFETCH(Filas, archivo);
        QFETCH(Filas, previos);
        QFETCH(bool, agregar);
        QFETCH(Filas, restaurados);
        QFETCH(QString, borrado);

        // The archive, then the data it is restored over.
        guardar(archivo);
        store::ejecutar(QStringLiteral("UPDATE Estado SET AnalisisId = ?"), {archivo.last().id});
        const QString zip = carpeta->archivo(QStringLiteral("ids.zip"));
        store::respaldo::guardarRespaldo(zip);
        store::ejecutar(QStringLiteral("DELETE FROM Escenarios"));
        store::ejecutar(QStringLiteral("DELETE FROM Analisis"));
        guardar(previos);
        agregar ? store::respaldo::agregarDatos(zip) : store::respaldo::reemplazarDatos(zip);
        QCOMPARE(analisisConEscenarios(), comoTexto(restaurados));
        QCOMPARE(estadoAnalisis(), restaurados.last().id);

        // The ids the engine gives next follow on from the largest.
        const qint64 nuevo = restaurados.last().id + 1;
        const qint64 primero = restaurados.last().escenario + 1;

        // A new analysis with its first scenario, modified in the editor;
        // then, in its analysis window, a second scenario added, the first
        // modified and then deleted.
        TFABMAnalisis lista;
        lista.FormShow();
        Visto visto;
        enModal<TFNuevoAnalisis>([&](TFNuevoAnalisis& e) {
            e.ENombreAnalisis->setText(QStringLiteral("Nuevo"));
            enModal<TFEscenario>([](TFEscenario& d) { completarYAceptar(d, QStringLiteral("Escenario 1")); });
            e.BAgregar->click();
            visto.editor = e.AnalisisID;
            enModal<TFEscenario>([](TFEscenario& d) {
                d.RgAzufre->setItemIndex(1);
                aceptar(d);
            });
            e.BModificar->click();
            enModal<TFGrafico>([&](TFGrafico& g) {
                visto.estado = tabEstado().valor(QStringLiteral("AnalisisId")).toLongLong();
                visto.ventana =
                    g.tabAnalisis.eof() ? 0 : g.tabAnalisis.valor(QStringLiteral("AnalisisID")).toLongLong();
                visto.grillaAntes = g.qryGrilla.cantidad();
                enModal<TFEscenario>([](TFEscenario& d) { completarYAceptar(d, QStringLiteral("Escenario 2")); });
                g.Button3->click();
                visto.modificado =
                    g.qryGrilla.eof() ? 0 : g.qryGrilla.valor(QStringLiteral("ESCENARIOID")).toLongLong();
                visto.azufre = g.qryGrilla.entero(QStringLiteral("ESCENARIOMODAZUFRE"));
                enModal<TFEscenario>([](TFEscenario& d) {
                    d.RgFosforo->setItemIndex(1);
                    aceptar(d);
                });
                g.Button4->click();
                store::Consulta m;
                m.abrir(QStringLiteral("SELECT EscenarioModFosforo FROM Escenarios WHERE EscenarioID = ?"),
                        {visto.modificado});
                visto.fosforo = m.entero(QStringLiteral("EscenarioModFosforo"));
                carpeta->dialogos.respuestas.enqueue(true);
                g.Button5->click();
                visto.grillaDespues = g.qryGrilla.cantidad();
                g.Button1->click();
            });
            e.BGrafico->click();
            e.BCancelar->click();
        });
        lista.Button3->click();
        carpeta->dialogos.mensajes.clear(); // the fixture's curves do not cover these scenarios

        QCOMPARE(visto.editor, nuevo);
        QCOMPARE(visto.estado, nuevo);
        QCOMPARE(visto.ventana, nuevo);
        QCOMPARE(visto.grillaAntes, 1);
        QCOMPARE(visto.modificado, primero);
        QCOMPARE(visto.azufre, 1);
        QCOMPARE(visto.fosforo, 1);
        QCOMPARE(visto.grillaDespues, 1);
        QCOMPARE(estadoAnalisis(), nuevo);
        Filas conNuevo = restaurados;
        conNuevo.append({nuevo, QStringLiteral("Nuevo"), primero + 1});
        QCOMPARE(analisisConEscenarios(), comoTexto(conNuevo));
        // The window deleted the first scenario; the second is the one it
        // added, untouched by the change made to the first.
        store::Consulta s;
        s.abrir(QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioID = ?"), {primero + 1});
        QCOMPARE(s.texto(QStringLiteral("EscenarioNombre")), QStringLiteral("Escenario 2"));
        QCOMPARE(s.entero(QStringLiteral("EscenarioModFosforo")), 0);

        // Deleted from the list: that analysis and its scenario only.
        lista.FormShow();
        QVERIFY(lista.qryAnalisis.localizar(QStringLiteral("AnalisisNombre"), borrado));
        lista.dbgAnalisis->setCurrentIndex(lista.dbgAnalisis->model()->index(lista.qryAnalisis.posicion(), 0));
        carpeta->dialogos.respuestas.enqueue(true);
        lista.Button5->click();
        Filas quedan;
        for (const Fila& f : conNuevo)
            if (f.nombre != borrado)
                quedan.append(f);
        QCOMPARE(analisisConEscenarios(), comoTexto(quedan));

        // Backed up and restored in place of itself: nothing changes.
        const QStringList antes = volcadoUsuario();
        const QString copia = carpeta->archivo(QStringLiteral("copia.zip"));
        store::respaldo::guardarRespaldo(copia);
        store::respaldo::reemplazarDatos(copia);
        QCOMPARE(volcadoUsuario(), antes);
    }
};

QTEST_MAIN(TestIds64)
#include "test_ids64.moc"
