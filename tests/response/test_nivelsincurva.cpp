// A level that loses its curve row between two rebuilds (a regions import,
// a scenario moved to a configuration without it): its coefficients and
// equation text are cleared with the rest of the rebuild, and the export
// writes the scenario's other levels and leaves that level's cells empty.

#include "basedatos.h"
#include "baseventana.h"
#include "consulta.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "hojacalculo.h"
#include "libroleido.h"
#include "referencia.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace referencia;

namespace {

store::Consulta escenario(int id) {
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioID = ?"), {id});
    return c;
}

// The coefficient and equation columns of a level as stored.
struct Columnas {
    const char* nivel; // as in Curvas
    const char* a;
    const char* b;
    const char* c;
    const char* funcion;
    int filaHoja;         // its coefficient row in the sheet
    const char* grupo[6]; // its columns of the dose table
};
const Columnas kNiveles[] = {
    {"P80",
     "EscenarioP80ValorA",
     "EscenarioP80ValorB",
     "EscenarioP80ValorC",
     "EscenarioP80Funcion",
     3,
     {"B", "C", "D", "E", "F", "G"}},
    {"Prom.",
     "EscenarioPromValorA",
     "EscenarioPromValorB",
     "EscenarioPromValorC",
     "EscenarioPromFuncion",
     4,
     {"I", "J", "K", "L", "M", "N"}},
    {"P20",
     "EscenarioP20ValorA",
     "EscenarioP20ValorB",
     "EscenarioP20ValorC",
     "EscenarioP20Funcion",
     5,
     {"P", "Q", "R", "S", "T", "U"}},
};

} // namespace

class TestNivelSinCurva : public BaseVentana {
    Q_OBJECT

    QTemporaryDir salida;

private slots:
    void nivelQuePierdeSuCurva_data() {
        QTest::addColumn<int>("perdido"); // index into kNiveles
        QTest::newRow("P80") << 0;
        QTest::newRow("Prom.") << 1;
        QTest::newRow("P20") << 2;
    }
    void nivelQuePierdeSuCurva() {
        QFETCH(int, perdido);
        const Columnas& sin = kNiveles[perdido];
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        store::ejecutar(QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) "
                                       "VALUES ('Urea de prueba', 46, 460)"));
        const int an = insertarAnalisis(QStringLiteral("A"));
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisFertilizanteID = ?, AnalisisCostoFertTn = 460, "
                                       "AnalisisNDispRef = 60 WHERE AnalisisID = ?"),
                        {store::ultimoId(), an});
        const int id = insertarEscenario(an, s, QStringLiteral("Lote"));
        auto v = abrir(an);
        for (const Columnas& n : kNiveles) {
            QVERIFY(!escenario(id).valor(QLatin1String(n.a)).isNull());
            QVERIFY(!escenario(id).texto(QLatin1String(n.funcion)).isEmpty());
        }

        // The level's curve row goes, then the window is rebuilt.
        store::ejecutar(QStringLiteral("DELETE FROM Curvas WHERE CurvaNucleo = ? AND CurvaCurva = ?"),
                        {s.nucleo, QString::fromLatin1(sin.nivel)});
        v->FormShow();
        for (const Columnas& n : kNiveles) {
            const bool borrado = &n == &sin;
            for (const char* columna : {n.a, n.b, n.c})
                QCOMPARE(escenario(id).valor(QLatin1String(columna)).isNull(), borrado);
            QCOMPARE(escenario(id).texto(QLatin1String(n.funcion)).isEmpty(), borrado);
        }

        // The export writes the scenario with that level's cells empty.
        const QString ruta = salida.filePath(QStringLiteral("nivel%1.xlsx").arg(perdido));
        dialogos().archivos.enqueue(ruta);
        dialogos().respuestas.enqueue(false);
        v->Button7->click();
        QVERIFY(tomarMensajes().isEmpty());
        const LibroLeido libro(ruta);
        QVERIFY(libro.valido());
        QCOMPARE(libro.hojas.size(), 1);
        const HojaLeida& hoja = libro.hojas.first();
        for (const Columnas& n : kNiveles) {
            const bool borrado = &n == &sin;
            const QString fila = QString::number(n.filaHoja);
            for (const char* col : {"B", "C", "D", "I", "J"})
                QCOMPARE(hoja.celdas.contains(QLatin1String(col) + fila), !borrado);
            for (int r = 9; r <= 24; ++r)
                for (const char* col : n.grupo)
                    QCOMPARE(hoja.celdas.contains(QLatin1String(col) + QString::number(r)), !borrado);
        }
        // The scenario's own figures stay, in the P80 row whatever level went.
        for (const char* celda : {"E3", "F3", "G3", "H3", "A9", "A24"})
            QVERIFY2(hoja.celdas.contains(QLatin1String(celda)), celda);
        // The captions of the groups stay as they are.
        QCOMPARE(hoja.celdas.value(QStringLiteral("A5")).valor, QStringLiteral("P20"));
    }

    // Every level gone: nothing left of the former curves, and the export
    // refuses the scenario as one without curves.
    void escenarioSinNingunaCurva() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        store::ejecutar(QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) "
                                       "VALUES ('Urea de prueba', 46, 460)"));
        const int an = insertarAnalisis(QStringLiteral("A"));
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisFertilizanteID = ?, AnalisisCostoFertTn = 460, "
                                       "AnalisisNDispRef = 60 WHERE AnalisisID = ?"),
                        {store::ultimoId(), an});
        const int id = insertarEscenario(an, s, QStringLiteral("Lote"));
        auto v = abrir(an);
        store::ejecutar(QStringLiteral("DELETE FROM Curvas WHERE CurvaNucleo = ?"), {s.nucleo});
        v->FormShow();
        QCOMPARE(tomarMensajes().size(), 1); // the rebuild's own message
        for (const Columnas& n : kNiveles) {
            for (const char* columna : {n.a, n.b, n.c})
                QVERIFY(escenario(id).valor(QLatin1String(columna)).isNull());
            QVERIFY(escenario(id).texto(QLatin1String(n.funcion)).isEmpty());
        }
        v->Button7->click(); // refused before any file dialog
        const QStringList vistos = tomarMensajes();
        QCOMPARE(vistos.size(), 1);
        QVERIFY2(vistos[0].contains(QStringLiteral("no tiene curvas")), qPrintable(vistos[0]));
    }
};

QTEST_MAIN(TestNivelSinCurva)
#include "test_nivelsincurva.moc"
