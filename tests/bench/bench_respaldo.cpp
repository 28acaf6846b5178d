// How long the data operations take on a full database: the backup of 1,000
// analyses with 10 scenarios each, its two restores, the regions import of
// about 20,000 curve rows and the compaction of a 4 MB database. Each job
// runs 5 times; the median is printed. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_respaldo

#include "basedatos.h"
#include "carpetaprograma.h"
#include "compactacion.h"
#include "importacion.h"
#include "respaldo.h"
#include "zipmemoria.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// The median of 5 runs, in milliseconds; preparar runs untimed before each.
double mediana(const std::function<void()>& trabajo, const std::function<void()>& preparar = {}) {
    QList<double> ms;
    for (int i = 0; i < 5; ++i) {
        if (preparar)
            preparar();
        QElapsedTimer t;
        t.start();
        trabajo();
        ms << double(t.nsecsElapsed()) / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return ms[2];
}

void llenarAnalisis() {
    store::ejecutar("DELETE FROM Escenarios");
    store::ejecutar("DELETE FROM Analisis");
    store::Transaccion t;
    for (int a = 1; a <= 1000; ++a) {
        store::ejecutar(
            "INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones, AnalisisTituloGrafico, "
            "AnalisisCostoFertTn, AnalisisNDispRef, AnalisisFertilizanteID) VALUES (?, ?, ?, ?, ?, ?, 1)",
            {a, QStringLiteral("Análisis %1").arg(a), QStringLiteral("Lote \"%1\"\r\nsegunda línea").arg(a),
             QStringLiteral("Rendimiento"), 650.5 + a / 3.0, 40.0 + a / 7.0});
        for (int e = 0; e < 10; ++e)
            store::ejecutar(
                "INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, EscenarioCultivarID, "
                "EscenarioToposecuenciaID, EscenarioPosicionEnTopo, EscenarioSerieCodigo, EscenarioCondicionHidrica, "
                "EscenarioModEnfermedad, EscenarioModFosforo, EscenarioModAzufre, EscenarioP80, EscenarioProm, "
                "EscenarioP20, EscenarioIndice, EscenarioP80ValorA, EscenarioP80ValorB, EscenarioP80ValorC, "
                "EscenarioPromValorA, EscenarioPromValorB, EscenarioPromValorc, EscenarioP20ValorA, "
                "EscenarioP20ValorB, "
                "EscenarioP20Valorc, EscenarioP80Funcion, EscenarioPromFuncion, EscenarioP20Funcion, "
                "EscenarioCondicionSuelo, EscenarioColor, EscenarioPorcentajeCarbono, EscenarioFechaSiembra, "
                "EscenarioFenologia, ESCENARIOINDICEFENOLOGIA) VALUES (?, ?, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, 'y = a + bx + cx2', 'y = a + bx + cx2', 'y = a + bx + cx2', 2, 255, 1.8, "
                "'01-Dic', 1, ?)",
                {a, QStringLiteral("Escenario %1").arg(e), e * 6, 4000.0 + e / 3.0, 35.1 / (e + 1), -0.07 / (e + 3),
                 4100.0 + e / 7.0, 33.3 / (e + 1), -0.06 / (e + 3), 3900.0 + e / 9.0, 31.1 / (e + 1), -0.05 / (e + 3),
                 e * 2});
    }
    t.confirmar();
}

// A regions file with about 20,000 curve rows, made from the shipped one.
QString regionesGrandes(const CarpetaPrograma& c) {
    const QString mdb = c.archivo("grande.mdb");
    {
        QFile f(mdb);
        f.open(QIODevice::WriteOnly);
        f.write(store::leerMiembros(c.archivo("data/nucleos.dat"), {"nucleos.mdb"}).value("nucleos.mdb"));
    }
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase("QSQLITE", "grande");
        bd.setDatabaseName(mdb);
        bd.open();
        QSqlQuery q(bd);
        q.exec("SELECT max(CurvaID), count(*) FROM Curvas");
        q.next();
        const int maximo = q.value(0).toInt(), cantidad = q.value(1).toInt();
        for (int k = 1; cantidad * (k + 1) <= 20500; ++k)
            q.exec(QStringLiteral("INSERT INTO Curvas SELECT CurvaID + %1, CurvaNucleo, CurvaCultivar, "
                                  "CurvaCondicionHidrica, CurvaSerie || ' %2', CurvaCurva, CurvaValorA, CurvaValorB, "
                                  "CurvaValorC, CURVACONDICIONSUELO, CURVAFECHASIEMBRA, curvaporcentajecarbono FROM "
                                  "Curvas WHERE CurvaID <= %3")
                       .arg(k * maximo)
                       .arg(k)
                       .arg(maximo));
        q.exec("SELECT count(*) FROM Curvas");
        q.next();
        QTextStream(stdout) << "filas de curvas del archivo de regiones: " << q.value(0).toInt() << "\n";
        q.finish();
        bd.close();
    }
    QSqlDatabase::removeDatabase("grande");
    QFile f(mdb);
    f.open(QIODevice::ReadOnly);
    const QString dat = c.archivo("grande.dat");
    store::escribirZip(dat, {{"nucleos.mdb", f.readAll()}});
    return dat;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    CarpetaPrograma carpeta;
    llenarAnalisis();
    const QString copia = carpeta.archivo("copia.zip");

    const double guardar = mediana([&] { store::respaldo::guardarRespaldo(copia); });
    out << "respaldo de 1000 análisis x 10 escenarios (" << QFileInfo(copia).size() / 1024 << " KiB): " << guardar
        << " ms\n";
    const double reemplazar = mediana([&] { store::respaldo::reemplazarDatos(store::respaldo::leerRespaldo(copia)); });
    out << "recuperación reemplazando: " << reemplazar << " ms\n";
    const double agregar = mediana([&] { store::respaldo::agregarDatos(store::respaldo::leerRespaldo(copia)); },
                                   [&] { store::respaldo::reemplazarDatos(store::respaldo::leerRespaldo(copia)); });
    out << "recuperación agregando: " << agregar << " ms\n";

    const QString dat = regionesGrandes(carpeta);
    const double importar = mediana([&] { store::importacion::importarNucleos(dat); });
    out << "importación de núcleos: " << importar << " ms\n";

    // A database of about 4 MB with deleted rows to reclaim.
    store::respaldo::reemplazarDatos(store::respaldo::leerRespaldo(copia));
    store::ejecutar("DELETE FROM Escenarios WHERE EscenarioID % 4 = 0");
    out << "tamaño antes de compactar: " << QFileInfo(carpeta.archivo("zeagron2.mdb")).size() / 1024 << " KiB\n";
    const double compactar = mediana([&] { store::compactarBaseDatos(carpeta.ruta()); });
    out << "compactación (" << QFileInfo(carpeta.archivo("zeagron2.mdb")).size() / 1024 << " KiB): " << compactar
        << " ms\n";
    return 0;
}
