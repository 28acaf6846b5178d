// Fuzz target: the regions import, from the regions file (a zip holding
// "nucleos.mdb") to the six tables of a small program database. The first
// byte says what the rest is:
//   0: the bytes of nucleos.mdb itself;
//   1: SQL run on a small regions database before it is packed (odd
//      schemas, views, triggers, huge counts, bad values);
//   2: the bytes of the regions file (the zip) itself.
// Whatever the file holds, the import either copies it or refuses it and
// leaves the six tables as they were; it never crashes or runs long.

#include "basedatos.h"
#include "importacion.h"
#include "zipmemoria.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kEsquema = R"(
CREATE TABLE Nucleos (NucleoID INTEGER PRIMARY KEY, NucleoNombre TEXT(50), NucleoImg350 TEXT(50),
    NucleoRangoInferior INTEGER CHECK (NucleoRangoInferior BETWEEN 0 AND 255),
    NucleoRangoSuperior INTEGER CHECK (NucleoRangoSuperior BETWEEN 0 AND 255), NucleoCalculador TEXT(50));
CREATE TABLE Series (SerieID INTEGER PRIMARY KEY AUTOINCREMENT, SerieCodigo INTEGER, SerieNombre TEXT(50),
    SerieClasificacion TEXT(50), SerieOrden INTEGER, SerieHorizonte TEXT(15), SerieProfundidad REAL,
    SerieArena REAL, SerieArcilla REAL, SerieLimo REAL, SeriePh REAL, SerieMO REAL);
CREATE TABLE Curvas (CurvaID INTEGER PRIMARY KEY, CurvaNucleo TEXT, CurvaCultivar TEXT,
    CurvaCondicionHidrica TEXT, CurvaSerie TEXT, CurvaCurva TEXT, CurvaValorA REAL, CurvaValorB REAL,
    CurvaValorC REAL, CURVACONDICIONSUELO TEXT, CURVAFECHASIEMBRA TEXT, curvaporcentajecarbono REAL);
CREATE TABLE SeriesXToposecuencia (ID INTEGER PRIMARY KEY, ToposecuenciaID INTEGER, OrdenEnToposec INTEGER,
    SerieCodigo INTEGER);
CREATE TABLE Toposecuencias (ToposecuenciaID INTEGER PRIMARY KEY, ToposecuenciaNucleoID INTEGER,
    ToposecuenciaNombre TEXT, ToposecuenciaImg TEXT);
CREATE TABLE UnidadesCartograficas (ID INTEGER PRIMARY KEY, ToposecuenciaID INTEGER, Simbolo TEXT(50),
    Paisaje TEXT(255), Suelo TEXT(100), Porcentaje REAL, Posicion TEXT(255), Limitantes TEXT(255));
)";

const char* const kFilas = R"(
INSERT INTO Nucleos VALUES (1, 'Pergamino', 'p.png', 0, 10, 'x'), (2, 'Rojas', 'r.png', 11, 20, NULL);
INSERT INTO Series VALUES (1, 10, 'Pergamino', 'Argiudol', 1, 'A', 0.2, 10, 20, 70, 6.1, 3.2);
INSERT INTO Curvas VALUES (1, 'Pergamino', 'DK', 'Buena', 'Pergamino', 'R', 1.5, -0.01, 100, 'S', '15/10', 2.1),
    (2, 'Rojas', 'DK', 'Mala', 'Rojas', 'R', 1.2, -0.02, 90, NULL, NULL, NULL);
INSERT INTO SeriesXToposecuencia VALUES (1, 1, 1, 10);
INSERT INTO Toposecuencias VALUES (1, 1, 'Loma', 't.png');
INSERT INTO UnidadesCartograficas VALUES (1, 1, 'Pe', 'Loma', 'Pergamino', 100, 'Loma', '');
)";

// Runs SQL on a connection of the harness, under a budget of its own: the
// fuzzer's SQL builds the file, and must not run long either.
int presupuesto(void* datos) {
    return ++*static_cast<int*>(datos) > 200;
}

void correr(sqlite3* bd, const char* sql, int largo) {
    const char* resto = sql;
    const char* fin = sql + largo;
    while (resto < fin) {
        sqlite3_stmt* s = nullptr;
        const char* siguiente = nullptr;
        if (sqlite3_prepare_v2(bd, resto, int(fin - resto), &s, &siguiente) != SQLITE_OK) {
            // Skip to the next statement.
            const char* p = static_cast<const char*>(memchr(resto, ';', size_t(fin - resto)));
            resto = p ? p + 1 : fin;
            continue;
        }
        if (s) {
            int pasos = 0;
            sqlite3_progress_handler(bd, 1000, presupuesto, &pasos);
            for (int i = 0; i < 1000 && sqlite3_step(s) == SQLITE_ROW; ++i) {
            }
            sqlite3_finalize(s);
            sqlite3_progress_handler(bd, 0, nullptr, nullptr);
        }
        if (!siguiente || siguiente <= resto)
            break;
        resto = siguiente;
    }
}

QByteArray leer(const QString& archivo) {
    QFile f(archivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The regions file as the harness packs it: stored, not deflated. Deflating
// a fresh file for every input cost the harness a fifth of its time; the
// inflating side is still reached through the raw zips (first byte 2).
void empaquetar(const QString& destino, const QByteArray& mdb) {
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(destino).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!z)
        __builtin_trap();
    zip_source_t* fuente = zip_source_buffer(z, mdb.constData(), zip_uint64_t(mdb.size()), 0);
    const zip_int64_t i = zip_file_add(z, "nucleos.mdb", fuente, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (i < 0)
        __builtin_trap();
    zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    if (zip_close(z) != 0)
        __builtin_trap();
}

struct Entorno {
    QTemporaryDir dir;
    QString programa;
    // The small regions database every SQL input starts from, made once:
    // parsing its schema and rows again for every input doubled the
    // harness's share of the time.
    QByteArray plantilla;

    Entorno() {
        static int argc = 1;
        static char nombre[] = "fuzz_importacion";
        static char* argv[] = {nombre, nullptr};
        new QCoreApplication(argc, argv);
        programa = dir.filePath("zeagron2.mdb");
        sqlite3* bd = nullptr;
        sqlite3_open(programa.toUtf8().constData(), &bd);
        sqlite3_exec(bd, kEsquema, nullptr, nullptr, nullptr);
        sqlite3_exec(bd,
                     "CREATE TABLE Estado (AnalisisId INTEGER, PrecioTrigo REAL, RegionId INTEGER);"
                     "INSERT INTO Estado VALUES (1, 190, 1);",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(bd, kFilas, nullptr, nullptr, nullptr);
        sqlite3_close(bd);
        store::BDGranolex().abrir(programa);

        const QString archivo = dir.filePath("plantilla.mdb");
        sqlite3_open(archivo.toUtf8().constData(), &bd);
        sqlite3_exec(bd, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(bd, kEsquema, nullptr, nullptr, nullptr);
        sqlite3_exec(bd, kFilas, nullptr, nullptr, nullptr);
        sqlite3_close(bd);
        plantilla = leer(archivo);
    }
};

// A cheap fingerprint of the six tables, to tell that a refused import left
// them as they were.
QList<double> huella() {
    QList<double> h;
    for (const QString& t :
         {"Nucleos", "Series", "Curvas", "SeriesXToposecuencia", "Toposecuencias", "UnidadesCartograficas"}) {
        QSqlQuery& q = store::BDGranolex().correr(QStringLiteral("SELECT count(*), total(rowid) FROM ") + t, {});
        q.next();
        h << q.value(0).toDouble() << q.value(1).toDouble();
        q.finish();
    }
    return h;
}

} // namespace

Entorno* entorno = nullptr;

namespace {

void correrUno(const uint8_t* datos, size_t tamano) {
    if (tamano < 1)
        return;
    const int modo = datos[0] % 3;
    const QByteArray resto(reinterpret_cast<const char*>(datos + 1), qsizetype(tamano - 1));
    const QString dat = entorno->dir.filePath("regiones.dat");
    if (modo == 2) {
        QFile f(dat);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(resto);
    } else {
        QByteArray mdb = resto;
        if (modo == 1) {
            const QString archivo = entorno->dir.filePath("fuente.mdb");
            {
                QFile f(archivo);
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                f.write(entorno->plantilla);
            }
            sqlite3* bd = nullptr;
            sqlite3_open(archivo.toUtf8().constData(), &bd);
            // Keep the file small (a few hundred pages at most) and quick to
            // make: nothing here needs to survive a crash.
            sqlite3_exec(bd, "PRAGMA max_page_count = 400; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF",
                         nullptr, nullptr, nullptr);
            // A value is made whole in memory before the page count stops
            // it (zeroblob(100000000) took seconds): refuse long ones at once.
            sqlite3_limit(bd, SQLITE_LIMIT_LENGTH, 1'000'000);
            correr(bd, resto.constData(), int(resto.size()));
            sqlite3_close(bd);
            mdb = leer(archivo);
        }
        empaquetar(dat, mdb);
    }
    const QList<double> antes = huella();
    int latidos = 0;
    store::importacion::Avance avance;
    avance.latido = [&latidos] { return ++latidos < 1'000'000; };
    try {
        store::importacion::importarNucleos(dat, avance);
    } catch (const store::ErrorArchivo&) {
        if (huella() != antes)
            __builtin_trap();
    } catch (const store::ErrorBaseDatos&) {
        if (huella() != antes)
            __builtin_trap();
    } catch (const store::importacion::ImportacionCancelada&) {
        __builtin_trap(); // never cancelled here: a run that long is a fault
    }
}

} // namespace

// Made once, before the first input: what it allocates (and what Qt makes
// on first use, warmed up by one import) is no input's leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    entorno = new Entorno;
    // The connection's prepared statements go before the leak check at exit.
    std::atexit([] { store::BDGranolex().cerrar(); });
    const uint8_t plantilla[] = {1};
    correrUno(plantilla, sizeof plantilla);
    correrUno(plantilla, sizeof plantilla);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    correrUno(datos, tamano);
    return 0;
}
