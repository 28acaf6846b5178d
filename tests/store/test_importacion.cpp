// The regions import without windows: the shipped regions file, damaged and
// older files, and failures that leave all six tables as they were.

#include "archivosrespaldo.h"
#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "importacion.h"
#include "sololectura.h"
#include "volcado.h"
#include "zipmemoria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

#include <dlfcn.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

using store::importacion::importarNucleos;

namespace {

// The shipped regions file.
QString regionesEntregadas(const CarpetaPrograma& c) {
    return c.archivo("data/nucleos.dat");
}

// A regions file made from the shipped one with these statements run on its
// database; the database goes in under the member name given.
QString regionesCambiadas(const CarpetaPrograma& c, const QStringList& sentencias,
                          const QString& miembro = QStringLiteral("nucleos.mdb")) {
    // Any fuente.mdb already in the folder is removed, then the shipped nucleos.mdb member is
    // written to that path so the SQLite driver can open it by name.
    const QString mdb = c.archivo("fuente.mdb");
    QFile::remove(mdb);
    {
        // The inner scope destroys the QFile, which closes it and flushes its bytes, before the
        // SQLite connection opens the same path.
        QFile f(mdb);
        f.open(QIODevice::WriteOnly);
        f.write(store::leerMiembros(regionesEntregadas(c), {"nucleos.mdb"}).value("nucleos.mdb"));
    }
    {
        // The connection gets its own name, "fuente", so it is kept apart from any other
        // connection the program holds. The name is free again on each call because removeDatabase
        // runs before the function returns.
        QSqlDatabase bd = QSqlDatabase::addDatabase("QSQLITE", "fuente");
        bd.setDatabaseName(mdb);
        // qFatal ends the whole process. A file that cannot be built stops the run, so no later
        // check ever sees a half-built file.
        if (!bd.open())
            qFatal("fuente");
        // The statements run in the given order. The first one that fails ends the run, naming the
        // statement and the driver's error text.
        for (const QString& s : sentencias) {
            QSqlQuery q(bd);
            if (!q.exec(s))
                qFatal("%s: %s", qPrintable(s), qPrintable(q.lastError().text()));
        }
        // The QSqlDatabase handle must be gone before removeDatabase is called. That is why bd
        // lives in this block and the removal comes after it.
        bd.close();
    }
    QSqlDatabase::removeDatabase("fuente");
    const QString dat = c.archivo("cambiado.dat");
    // Every call writes to the same cambiado.dat, so a second call in the same program folder
    // replaces the first file. The scratch database is deleted once it is zipped.
    hacerZip(dat, {{miembro, leer(mdb)}});
    QFile::remove(mdb);
    return dat;
}

QVariant primero(const QString& sql) {
    store::Consulta q;
    q.abrir(sql);
    return q.filas().isEmpty() ? QVariant() : q.filas().first().value(0);
}

// The shared connection reads and writes after whatever happened.
void conexionUtilizable() {
    QVERIFY(store::BDGranolex().abierta());
    store::ejecutar("UPDATE Estado SET PrecioTrigo = 123.5");
    // 123.5 is exactly representable as a double, so the exact comparison cannot fail through
    // rounding.
    QCOMPARE(primero("SELECT PrecioTrigo FROM Estado").toDouble(), 123.5);
}

// The temporary folders of imports lying in the temporary folder.
QStringList carpetasDeImportacion() {
    // Only folders are listed, and only those whose names start with kPrefijoCarpeta. initTestCase
    // points QDir::tempPath() at the test's own folder, so an empty list means every import
    // cleaned up after itself.
    return QDir(QDir::tempPath()).entryList({store::importacion::kPrefijoCarpeta + "*"}, QDir::Dirs);
}

// The shipped regions file with its curves repeated ten times.
QString regionesGrandes(const CarpetaPrograma& c) {
    // The recursive CTE yields n = 1 to 9. The cross join inserts every existing curve nine more
    // times, with n appended to CurvaCurva so the copies differ in that column. A table of N
    // curves ends with 10N rows.
    return regionesCambiadas(c, {"INSERT INTO Curvas (CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, "
                                 "CurvaSerie, CurvaCurva, CurvaValorA, CurvaValorB, CurvaValorC) SELECT CurvaNucleo, "
                                 "CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, CurvaCurva || r.n, CurvaValorA, "
                                 "CurvaValorB, CurvaValorC FROM Curvas, (WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
                                 "SELECT n + 1 FROM r WHERE n < 9) SELECT n FROM r) AS r"});
}

// Sets a file's or folder's modification time back by segundos.
void envejecer(const QString& ruta, int segundos) {
    // utimes takes the access time in t[0] and the modification time in t[1]. Both are set to now
    // minus segundos, so 3600 makes the entry look an hour old. The return value is not checked.
    struct timeval t[2];
    gettimeofday(&t[0], nullptr);
    t[0].tv_sec -= segundos;
    t[1] = t[0];
    utimes(QFile::encodeName(ruta).constData(), t);
}

// A folder on a disk with little room left: writes to files under it take
// what room there is and then fail with ENOSPC, as on a disk that fills up.
// Off while carpeta is empty.
struct DiscoChico {
    // carpeta is compared against the resolved path of each descriptor, so it must be canonical
    // and in the local 8-bit encoding. libres counts the bytes that may still be written under it.
    QByteArray carpeta;
    qint64 libres = 0;
};

// A function-local static gives one state for the whole process. It is built on first use, so the
// write replacement can consult it before any test has armed it.
DiscoChico& discoChico() {
    static DiscoChico d;
    return d;
}

// Resolves the descriptor to its path through the /proc/self/fd link. readlink does not add a
// terminating zero, so only its n bytes are used. When the link cannot be read, n is not positive
// and the answer is false.
bool enDiscoChico(int fd) {
    const DiscoChico& d = discoChico();
    if (d.carpeta.isEmpty())
        return false;
    char enlace[64];
    std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
    char ruta[4096];
    const ssize_t n = readlink(enlace, ruta, sizeof ruta);
    // The appended '/' keeps a sibling such as /tmp/ab from matching a carpeta of /tmp/a, and it
    // also excludes the folder itself.
    return n > 0 && QByteArrayView(ruta, n).startsWith(d.carpeta + '/');
}

// The database's disk full: every write of the engine fails as it does on
// a full disk, through the engine's own hook for its calls to the system.
class BaseEnDiscoLleno {
public:
    // sqlite3_vfs_find(nullptr) returns the default VFS. Each of the three calls is replaced only
    // if that VFS accepts the name, and the accepted names are recorded so the destructor restores
    // exactly those.
    BaseEnDiscoLleno() : vfs_(sqlite3_vfs_find(nullptr)) {
        for (const char* llamada : {"write", "pwrite", "pwrite64"})
            if (vfs_->xSetSystemCall(vfs_, llamada, reinterpret_cast<sqlite3_syscall_ptr>(&lleno)) == SQLITE_OK)
                cambiadas_ << llamada;
    }
    ~BaseEnDiscoLleno() {
        for (const QByteArray& llamada : cambiadas_)
            vfs_->xSetSystemCall(vfs_, llamada.constData(), nullptr);
    }
    BaseEnDiscoLleno(const BaseEnDiscoLleno&) = delete;
    BaseEnDiscoLleno& operator=(const BaseEnDiscoLleno&) = delete;
    // False when no call could be replaced. This lets a test confirm the hook took hold before
    // relying on it.
    bool activo() const { return !cambiadas_.isEmpty(); }

private:
    // Called as write, pwrite or pwrite64: none of their arguments is read.
    static ssize_t lleno(int, const void*, size_t, off_t) {
        // SQLite reports a write failing with ENOSPC as a full disk, which is the "database or
        // disk is full" text the test expects.
        errno = ENOSPC;
        return -1;
    }
    // The default VFS belongs to SQLite. It is only borrowed here.
    sqlite3_vfs* vfs_;
    QList<QByteArray> cambiadas_;
};

} // namespace

// Qt writes files through write(): this one stands in for it so that a test
// can fill the disk under a folder.
extern "C" ssize_t write(int fd, const void* datos, size_t n) {
    using Escribir = ssize_t (*)(int, const void*, size_t);
    // RTLD_NEXT finds the next definition of write after this one, the C library's. The static
    // lookup runs once, on the first call.
    static const auto real = reinterpret_cast<Escribir>(dlsym(RTLD_NEXT, "write"));
    // Empty writes and descriptors outside the armed folder go straight to the real write. Every
    // other file in the process is untouched.
    if (n == 0 || !enDiscoChico(fd))
        return real(fd, datos, n);
    DiscoChico& d = discoChico();
    if (d.libres <= 0) {
        errno = ENOSPC;
        return -1;
    }
    // A write larger than the room left is cut short, and the caller sees a partial write. For
    // example, with 262144 bytes left, a 300000-byte write puts 262144 bytes down and libres drops
    // to 0. The next write then fails with ENOSPC.
    const ssize_t k = real(fd, datos, std::min<size_t>(n, size_t(d.libres)));
    if (k > 0)
        d.libres -= k;
    return k;
}

// QTEST_GUILESS_MAIN runs each private slot in declaration order. temporal_ lives for the whole
// run, and all imports put their temporary folders in it.
class TestImportacion : public QObject {
    Q_OBJECT

    QTemporaryDir temporal_;

private slots:
    // Must run before any import. On Unix, QDir::tempPath() follows TMPDIR, and the comparison
    // checks that Qt picked it up.
    void initTestCase() {
        // A temporary folder of our own: what an import leaves behind is ours to count.
        qputenv("TMPDIR", QFile::encodeName(temporal_.path()));
        QCOMPARE(QDir::tempPath(), temporal_.path());
    }

    void regionesEntregadasReemplazanLasSeis() {
        CarpetaPrograma carpeta;
        // The shipped database holds the same regions as the shipped file.
        const auto fuente = volcadoRegiones();
        // Keeps the later comparison from passing on a nearly empty third table.
        QVERIFY(fuente[2].size() > 100);
        // These three changes make the database differ from the file, so the comparison after the
        // import can only pass if rows were deleted, updated and added back.
        store::ejecutar("DELETE FROM Curvas WHERE CurvaID % 2 = 0");
        store::ejecutar("UPDATE Nucleos SET NucleoNombre = 'cambiado', NucleoRangoSuperior = NULL");
        store::ejecutar("INSERT INTO UnidadesCartograficas (ID, Simbolo) VALUES (99999, 'sobra')");
        // A stale database of an older version lying in the program folder is never used.
        QFile::copy(carpeta.archivo("zeagron2.mdb"), carpeta.archivo("nucleos.mdb"));
        const QByteArray dat = leer(regionesEntregadas(carpeta));

        QList<int> pasos;
        importarNucleos(regionesEntregadas(carpeta), [&](int p) { pasos << p; });
        // The import must report twelve steps, each exactly once and in order.
        QCOMPARE(pasos, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        const auto despues = volcadoRegiones();
        for (int t = 0; t < fuente.size(); ++t)
            QCOMPARE(comoTexto(despues[t]), comoTexto(fuente[t]));
        // The file was read as it is: not renamed, nothing beside it.
        QCOMPARE(leer(regionesEntregadas(carpeta)), dat);
        // No nucleos.zip may appear next to the file, which would show it was renamed or unpacked
        // beside itself.
        QVERIFY(!QFile::exists(carpeta.archivo("data/nucleos.zip")));
    }

    void fallasNoCambianNada_data() {
        // Each mensaje is a fragment that the thrown text must contain, not the whole text. Rows
        // may therefore start or end mid-sentence, leaving out paths and library details that
        // vary.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        // Causes in Spanish, the library's own words only as their detail.
        QTest::newRow("no es zip") << "no es zip"
                                   << "\" no se puede abrir: no es un archivo zip (detalle: Not a zip archive)";
        QTest::newRow("no existe") << "no existe"
                                   << "\" no se puede abrir: el archivo no existe (detalle: No such file)";
        QTest::newRow("miembro dañado") << "miembro dañado"
                                        << "no se pudo leer el miembro \"nucleos.mdb\": el archivo zip está dañado "
                                           "(detalle: CRC error)";
        QTest::newRow("carpeta temporal llena")
            << "carpeta temporal llena"
            << "/nucleos.mdb\": el disco está lleno (detalle: No space left on device)";
        QTest::newRow("carpeta temporal sin lugar") << "carpeta temporal sin lugar"
                                                    << "\": el disco está lleno (detalle: No space left on device)";
        // Where it fails (a statement, the commit) depends on the journal.
        QTest::newRow("disco de la base lleno") << "disco de la base lleno"
                                                << "el disco está lleno (detalle: database or disk is full)";
        QTest::newRow("sin nucleos.mdb") << "sin nucleos.mdb"
                                         << "falta el miembro \"nucleos.mdb\"";
        QTest::newRow("no es base de datos") << "no es base de datos"
                                             << "nucleos.mdb no es una base de datos: no está en el formato SQLite";
        QTest::newRow("formato Jet") << "formato Jet"
                                     << "el archivo de núcleos no está en el formato de esta versión: su "
                                        "nucleos.mdb es una base de datos de Microsoft Access (Jet)";
        QTest::newRow("base dañada") << "base dañada"
                                     << "nucleos.mdb está dañado y no se puede leer (detalle: ";
        QTest::newRow("falta una tabla") << "falta una tabla"
                                         << "falta la tabla Toposecuencias en nucleos.mdb";
        QTest::newRow("falta una columna") << "falta una columna"
                                           << "falta la columna SerieMO de la tabla Series";
        QTest::newRow("valor no numérico") << "valor no numérico"
                                           << "la tabla Curvas de nucleos.mdb tiene en la fila 1 un valor no válido "
                                              "en CurvaValorA: \"mucho\"";
        QTest::newRow("falla en la sexta tabla") << "falla en la sexta tabla"
                                                 << "la fila 2 de la tabla UnidadesCartograficas no se pudo copiar: "
                                                    "se repite una clave que debe ser única (detalle: UNIQUE";
        QTest::newRow("rango de 300") << "rango de 300"
                                      << "de la tabla Nucleos no se pudo copiar: un valor está fuera de lo "
                                         "permitido (detalle: CHECK";
        // Only real tables are read: a view runs whatever its author wrote.
        QTest::newRow("vista recursiva") << "vista recursiva"
                                         << "en nucleos.mdb, Nucleos es una vista y no una tabla";
        QTest::newRow("vista que no termina") << "vista que no termina"
                                              << "en nucleos.mdb, Curvas es una vista y no una tabla";
        QTest::newRow("tabla virtual") << "tabla virtual"
                                       << "en nucleos.mdb, Toposecuencias no es una tabla común";
        QTest::newRow("valor enorme") << "valor enorme"
                                      << "no se pudo leer la tabla Series de nucleos.mdb: un valor es demasiado "
                                         "grande";
    }
    // Each case either builds its own file in dat or arms a fault on a shipped file. Then the
    // regions are snapshot, the import runs and the fault is disarmed before anything is checked.
    void fallasNoCambianNada() {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        CarpetaPrograma carpeta;
        QString dat;
        // Held in an optional so the SQLite hook exists only for its one case and can be removed
        // by reset().
        std::optional<BaseEnDiscoLleno> baseLlena;
        if (caso == "no es zip") {
            dat = carpeta.archivo("x.dat");
            QFile f(dat);
            f.open(QIODevice::WriteOnly);
            f.write("nada");
        } else if (caso == "no existe") {
            dat = carpeta.archivo("x.dat");
        } else if (caso == "miembro dañado") {
            // One byte of the stored database changed far from its start:
            // only the CRC tells.
            dat = carpeta.archivo("x.dat");
            hacerZipGuardado(
                dat, {{"nucleos.mdb",
                       store::leerMiembros(regionesEntregadas(carpeta), {"nucleos.mdb"}).value("nucleos.mdb")}});
            QByteArray bytes = leer(dat);
            // XOR with 0x55 changes every bit pattern, so the middle byte of the zip always ends
            // up different.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
            escribir(dat, bytes);
        } else if (caso == "carpeta temporal llena") {
            // Room for the lock, not for the regions database.
            dat = regionesEntregadas(carpeta);
            // The canonical path is used because readlink returns resolved paths. If the temporary
            // folder is reached through a symlink, an unresolved prefix would never match. The
            // room given is 256 * 1024 = 262144 bytes.
            discoChico() = {QFileInfo(QDir::tempPath()).canonicalFilePath().toLocal8Bit(), 256 * 1024};
        } else if (caso == "carpeta temporal sin lugar") {
            dat = regionesEntregadas(carpeta);
            // With zero bytes of room, the first non-empty write under the folder fails.
            discoChico() = {QFileInfo(QDir::tempPath()).canonicalFilePath().toLocal8Bit(), 0};
        } else if (caso == "disco de la base lleno") {
            dat = regionesEntregadas(carpeta);
            // Half the curves are deleted first so the database differs from the file. A partial
            // import would then show up against the snapshot.
            store::ejecutar("DELETE FROM Curvas WHERE CurvaID % 2 = 0");
            // Installed after the DELETE, so that setup write still reaches the disk.
            baseLlena.emplace();
            QVERIFY(baseLlena->activo());
        } else if (caso == "sin nucleos.mdb") {
            dat = carpeta.archivo("x.dat");
            hacerZip(dat, {{"otro.mdb", leer(carpeta.archivo("zeagron2.mdb"))}});
            // The same stale database used by the first test is placed beside the file. It must
            // not stand in for the missing member.
            QFile::copy(carpeta.archivo("zeagron2.mdb"), carpeta.archivo("nucleos.mdb"));
        } else if (caso == "no es base de datos") {
            dat = carpeta.archivo("x.dat");
            // 5000 bytes with no SQLite header at all.
            hacerZip(dat, {{"nucleos.mdb", QByteArray(5000, 'z')}});
        } else if (caso == "formato Jet") {
            dat = carpeta.archivo("x.dat");
            QByteArray jet("\x00\x01\x00\x00Standard Jet DB\x00", 20);
            // 20 header bytes plus 4076 filler bytes make a 4096-byte member.
            hacerZip(dat, {{"nucleos.mdb", jet + QByteArray(4076, '\x5a')}});
        } else if (caso == "base dañada") {
            dat = carpeta.archivo("x.dat");
            // The 16-byte SQLite header followed by 8000 filler bytes. It passes a header check
            // but cannot be read as a database.
            hacerZip(dat, {{"nucleos.mdb", QByteArray("SQLite format 3\0", 16) + QByteArray(8000, '\x5a')}});
        } else if (caso == "vista recursiva") {
            // The CTE has no stop condition, so reading the view would yield rows without end.
            dat = regionesCambiadas(carpeta, {"DROP TABLE Nucleos",
                                              "CREATE VIEW Nucleos AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
                                              "SELECT n + 1 FROM r) SELECT n AS NucleoID, 'x' AS NucleoNombre, "
                                              "'y' AS NucleoImg350 FROM r"});
        } else if (caso == "vista que no termina") {
            // Billions of rows filtered to none: no end in sight, nothing to show.
            dat = regionesCambiadas(carpeta, {"ALTER TABLE Curvas RENAME TO c",
                                              "CREATE VIEW Curvas AS SELECT a.* FROM c a, c b, c d "
                                              "WHERE a.CurvaValorA + b.CurvaID + d.CurvaID < -1"});
        } else if (caso == "tabla virtual") {
            // An fts5 virtual table stands under the expected name instead of an ordinary table.
            dat = regionesCambiadas(carpeta, {"DROP TABLE Toposecuencias",
                                              "CREATE VIRTUAL TABLE Toposecuencias USING fts5(ToposecuenciaID, "
                                              "ToposecuenciaNucleoID, ToposecuenciaNombre, ToposecuenciaImg)"});
        } else if (caso == "valor enorme") {
            // hex of 40000 random bytes is an 80000-character text, placed only in the first row
            // of Series.
            dat = regionesCambiadas(carpeta, {"UPDATE Series SET SerieNombre = hex(randomblob(40000)) WHERE rowid = "
                                              "(SELECT min(rowid) FROM Series)"});
        } else if (caso == "falta una tabla") {
            dat = regionesCambiadas(carpeta, {"DROP TABLE Toposecuencias"});
        } else if (caso == "falta una columna") {
            dat = regionesCambiadas(carpeta, {"ALTER TABLE Series DROP COLUMN SerieMO"});
        } else if (caso == "valor no numérico") {
            // SQLite keeps a non-numeric text as text, whatever the column's type, so the first
            // curve carries 'mucho' in CurvaValorA.
            dat = regionesCambiadas(carpeta, {"UPDATE Curvas SET CurvaValorA = 'mucho' WHERE rowid = "
                                              "(SELECT min(rowid) FROM Curvas)"});
        } else if (caso == "falla en la sexta tabla") {
            // Without its key the source may repeat an id, which the target refuses.
            dat = regionesCambiadas(carpeta, {"CREATE TABLE uc AS SELECT * FROM UnidadesCartograficas",
                                              "DROP TABLE UnidadesCartograficas",
                                              "ALTER TABLE uc RENAME TO UnidadesCartograficas",
                                              "UPDATE UnidadesCartograficas SET ID = (SELECT min(ID) FROM "
                                              "UnidadesCartograficas)"});
        } else if (caso == "rango de 300") {
            dat = regionesCambiadas(carpeta, {"PRAGMA ignore_check_constraints = ON",
                                              "UPDATE Nucleos SET NucleoRangoSuperior = 300 WHERE NucleoID = "
                                              "(SELECT max(NucleoID) FROM Nucleos)"});
        }
        // Taken after each case's own changes, so only what the import did is compared.
        const auto antes = volcadoRegiones();
        QList<int> pasos;
        QString error;
        try {
            importarNucleos(dat, [&](int p) { pasos << p; });
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // Disarmed before any check, because a failing QVERIFY returns from the slot at once and
        // would leave the fault armed for every later test.
        discoChico() = {};
        baseLlena.reset();
        QVERIFY2(error.contains(mensaje), qPrintable(error));
        // The message must carry a specific cause, never a generic fallback text.
        QVERIFY2(!error.contains("Unknown error") && !error.contains("informó un error"), qPrintable(error));
        const auto despues = volcadoRegiones();
        for (int t = 0; t < antes.size(); ++t)
            QCOMPARE(comoTexto(despues[t]), comoTexto(antes[t]));
        // The import's own named connection must be removed, even after a failure.
        QVERIFY(!QSqlDatabase::contains(store::importacion::kConexionNucleos));
        QVERIFY(carpetasDeImportacion().isEmpty());
        conexionUtilizable();
        // A failure found while checking comes before the first step; one
        // in the rows, while copying them (and all of it is rolled back).
        if (!caso.contains("sexta") && !caso.contains("300") && !caso.startsWith("valor") &&
            caso != "disco de la base lleno")
            QVERIFY(pasos.isEmpty());
    }

    void regionesSinColumnasNuevas() {
        CarpetaPrograma carpeta;
        const QString dat = regionesCambiadas(carpeta, {"ALTER TABLE Curvas DROP COLUMN CURVACONDICIONSUELO",
                                                        "ALTER TABLE Curvas DROP COLUMN CURVAFECHASIEMBRA",
                                                        "ALTER TABLE Curvas DROP COLUMN curvaporcentajecarbono",
                                                        "ALTER TABLE Nucleos DROP COLUMN NucleoRangoInferior",
                                                        "ALTER TABLE Nucleos DROP COLUMN NucleoRangoSuperior",
                                                        "ALTER TABLE Nucleos DROP COLUMN NucleoCalculador"});
        // Each dropped column is one that later versions added. The row count must not change,
        // those columns must arrive empty, and the old values must still come through.
        const int curvas = primero("SELECT count(*) FROM Curvas").toInt();
        importarNucleos(dat);
        QCOMPARE(primero("SELECT count(*) FROM Curvas").toInt(), curvas);
        QCOMPARE(primero("SELECT count(*) FROM Curvas WHERE CURVAFECHASIEMBRA IS NOT NULL OR CURVACONDICIONSUELO IS "
                         "NOT NULL OR curvaporcentajecarbono IS NOT NULL")
                     .toInt(),
                 0);
        QCOMPARE(primero("SELECT count(*) FROM Nucleos WHERE NucleoRangoSuperior IS NOT NULL").toInt(), 0);
        QVERIFY(primero("SELECT count(*) FROM Curvas WHERE CurvaValorA <> 0").toInt() > 0);
    }

    void vaciosLleganComoCeroOTextoVacio() {
        CarpetaPrograma carpeta;
        const QString dat = regionesCambiadas(
            carpeta, {"UPDATE Series SET SerieArena = NULL, SerieHorizonte = NULL, SerieOrden = NULL",
                      "UPDATE Curvas SET CURVAFECHASIEMBRA = NULL, curvaporcentajecarbono = NULL, CurvaSerie = NULL"});
        importarNucleos(dat);
        // Empty source values arrive as 0 in numeric columns and as '' in text columns. Every row
        // of Series must match, so this count equals the table's total.
        QCOMPARE(primero("SELECT count(*) FROM Series WHERE SerieArena = 0 AND SerieHorizonte = '' AND SerieOrden = 0")
                     .toInt(),
                 primero("SELECT count(*) FROM Series").toInt());
        // CurvaSerie, an older column, becomes '' like the Series columns.
        QCOMPARE(
            // The later columns keep their empty values empty.
            primero("SELECT count(*) FROM Curvas WHERE CurvaSerie = '' AND CURVAFECHASIEMBRA IS NULL AND "
                    "curvaporcentajecarbono IS NULL")
                .toInt(),
            primero("SELECT count(*) FROM Curvas").toInt());
    }

    void archivoEnCarpetaDeSoloLectura() {
        CarpetaPrograma carpeta;
        const QString ro = carpeta.archivo("ro");
        QDir().mkpath(ro);
        QFile::copy(regionesEntregadas(carpeta), ro + "/zona.dat");
        // Only the owner may read the file. Together with the read-only folder, any write or
        // rename next to it would fail.
        QFile::setPermissions(ro + "/zona.dat", QFileDevice::ReadOwner);
        const SoloLectura sinEscritura(ro);
        QVERIFY2(sinEscritura.hecha(), qPrintable(sinEscritura.falla()));
        store::ejecutar("DELETE FROM Curvas");
        importarNucleos(ro + "/zona.dat");
        QVERIFY(primero("SELECT count(*) FROM Curvas").toInt() > 100);
        // The folder must hold nothing but the file: no temporary, lock or renamed file beside it.
        QCOMPARE(QDir(ro).entryList(QDir::Files), QStringList{"zona.dat"});
    }

    // A temporary folder named by the environment that does not exist: Qt
    // then gives an empty path, and the import would make its folder at
    // the root of the disk. It refuses instead, naming the folder.
    void carpetaTemporalInexistente() {
        CarpetaPrograma carpeta;
        const QString dat = regionesEntregadas(carpeta);
        const QString falta = temporal_.filePath(QStringLiteral("no-existe"));
        // The root is listed beforehand so folders left there by other runs do not fail the later
        // comparison.
        const QStringList raizAntes =
            QDir(QStringLiteral("/")).entryList({store::importacion::kPrefijoCarpeta + "*"}, QDir::Dirs);
        // Half the curves are deleted so a partial import would show against the snapshot.
        store::ejecutar("DELETE FROM Curvas WHERE CurvaID % 2 = 0");
        const auto antes = volcadoRegiones();
        qputenv("TMPDIR", QFile::encodeName(falta));
        QString error;
        try {
            importarNucleos(dat);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // TMPDIR is restored before any check, because a failing check returns early and would
        // leave later tests with a missing folder.
        qputenv("TMPDIR", QFile::encodeName(temporal_.path()));
        QVERIFY2(error.contains(QStringLiteral("no se pudo crear una carpeta temporal en \"%1\": la carpeta no existe")
                                    .arg(QDir::toNativeSeparators(falta))),
                 qPrintable(error));
        QCOMPARE(QDir(QStringLiteral("/")).entryList({store::importacion::kPrefijoCarpeta + "*"}, QDir::Dirs),
                 raizAntes);
        const auto despues = volcadoRegiones();
        for (int t = 0; t < antes.size(); ++t)
            QCOMPARE(comoTexto(despues[t]), comoTexto(antes[t]));
    }

    void cancelarNoCambiaNada_data() {
        QTest::addColumn<int>("latido");
        // latido 1 cancels at the first heartbeat, since ++latidos < 1 is false at once. With 120,
        // the first 119 heartbeats go on and the 120th cancels.
        QTest::newRow("al empezar") << 1;
        QTest::newRow("copiando las curvas") << 120;
    }
    void cancelarNoCambiaNada() {
        QFETCH(int, latido);
        CarpetaPrograma carpeta;
        const QString dat = regionesGrandes(carpeta);
        // The deletions make the database differ from the file, so a rollback that misses rows
        // would be caught.
        store::ejecutar("DELETE FROM Curvas WHERE CurvaID % 2 = 0");
        const auto antes = volcadoRegiones();
        int latidos = 0;
        store::importacion::Avance avance;
        avance.latido = [&] { return ++latidos < latido; };
        QVERIFY_THROWS_EXCEPTION(store::importacion::ImportacionCancelada, importarNucleos(dat, avance));
        // Equality shows that the heartbeat which returned false was the last one called.
        QCOMPARE(latidos, latido); // nothing more ran once cancelled
        const auto despues = volcadoRegiones();
        for (int t = 0; t < antes.size(); ++t)
            QCOMPARE(comoTexto(despues[t]), comoTexto(antes[t]));
        QVERIFY(!QSqlDatabase::contains(store::importacion::kConexionNucleos));
        QVERIFY(carpetasDeImportacion().isEmpty());
        conexionUtilizable();
    }

    void latidosMientrasCopia() {
        CarpetaPrograma carpeta;
        const QString dat = regionesGrandes(carpeta);
        // Heartbeats between steps: the window is painted while a large table is copied.
        QList<int> latidosPorPaso(store::importacion::kPasos + 1, 0);
        int paso = 0;
        store::importacion::Avance avance;
        avance.paso = [&](int p) { paso = p; };
        avance.latido = [&] {
            ++latidosPorPaso[paso];
            return true;
        };
        importarNucleos(dat, avance);
        QCOMPARE(paso, store::importacion::kPasos);
        const int curvas = primero("SELECT count(*) FROM Curvas").toInt();
        // regionesGrandes multiplies the shipped curves by ten, which must give more than 60,000
        // rows.
        QVERIFY(curvas > 60'000);
        // Curvas is the third table: filled between steps 5 and 6.
        QVERIFY2(latidosPorPaso[5] >= curvas / 256, qPrintable(QString::number(latidosPorPaso[5])));
        QVERIFY(carpetasDeImportacion().isEmpty());
    }

    void demasiadasFilasNoCambianNada() {
        CarpetaPrograma carpeta;
        const auto antes = volcadoRegiones();
        // The shipped file holds the curve rows of the shipped database.
        const QString curvas = primero("SELECT count(*) FROM Curvas").toString();
        store::importacion::Avance avance;
        // A limit of 100 rows is below the number of curves, so the import must refuse the file
        // before changing anything.
        avance.topeFilas = 100;
        QList<int> pasos;
        avance.paso = [&](int p) { pasos << p; };
        QString error;
        try {
            importarNucleos(regionesEntregadas(carpeta), avance);
        } catch (const store::ErrorArchivo& e) {
            error = e.mensaje();
        }
        QVERIFY2(error.startsWith("la tabla Curvas de nucleos.mdb tiene " + curvas +
                                  " filas, más de las 100 que puede tener "),
                 qPrintable(error));
        QVERIFY(pasos.isEmpty()); // refused before anything changed
        // Index 2 is the Curvas dump, the table that went over the limit.
        QCOMPARE(comoTexto(volcadoRegiones()[2]), comoTexto(antes[2]));
        conexionUtilizable();
    }

    void carpetasAbandonadasSeBorran() {
        QTemporaryDir raiz;
        // Four prefixed folders are made, each holding a 1000-byte nucleos.mdb, as an import's
        // folder would.
        const QString p = raiz.path() + "/" + store::importacion::kPrefijoCarpeta;
        const QString candado = "/" + store::importacion::kCandadoCarpeta;
        const QStringList nombres{"muerta", "viva", "sin-candado-vieja", "sin-candado-nueva"};
        for (const QString& n : nombres) {
            QVERIFY(QDir().mkpath(p + n));
            QFile f(p + n + "/nucleos.mdb");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(1000, 'x'));
        }
        // This folder lacks the prefix, so it must survive both rounds.
        QVERIFY(QDir().mkpath(raiz.path() + "/otro-programa"));
        // A lock of an import whose process no longer runs: one of ours,
        // with the id of a process that has ended.
        {
            // true starts and exits at once, leaving a process id that names no running process.
            QProcess terminado;
            terminado.start("true", QStringList());
            QVERIFY(terminado.waitForStarted());
            const qint64 pid = terminado.processId();
            QVERIFY(terminado.waitForFinished());
            QByteArray contenido;
            {
                // QLockFile writes its own content while the lock is held, and that content is
                // read then. When l goes out of scope it unlocks and deletes the file. The file is
                // then written again with the ended process's id in place of the first line, so it
                // looks like a lock left by a dead process.
                QLockFile l(p + "muerta" + candado);
                QVERIFY(l.tryLock(0));
                QFile f(p + "muerta" + candado);
                QVERIFY(f.open(QIODevice::ReadOnly));
                contenido = f.readAll();
            }
            contenido = QByteArray::number(pid) + contenido.mid(contenido.indexOf('\n'));
            QFile f(p + "muerta" + candado);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenido);
        }
        // Held by an import that still runs (this process).
        QLockFile viva(p + "viva" + candado);
        viva.setStaleLockTime(0);
        QVERIFY(viva.tryLock(0));
        // Aged an hour, while sin-candado-nueva stays newly made.
        envejecer(p + "sin-candado-vieja", 3600);

        // The two removed are muerta, whose holder has ended, and sin-candado-vieja, which has no
        // lock and is an hour old. viva is locked and sin-candado-nueva is too new.
        QCOMPARE(store::importacion::borrarCarpetasAbandonadas(raiz.path()), 2);
        QCOMPARE(QDir(raiz.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{"otro-programa", store::importacion::kPrefijoCarpeta + "sin-candado-nueva",
                              store::importacion::kPrefijoCarpeta + "viva"}));
        QVERIFY(QFile::exists(p + "viva/nucleos.mdb"));
        // Once they have stood unlocked for a while, the others go too.
        viva.unlock();
        // Unlocking deletes viva's lock file. Aged an hour, both remaining folders now look like
        // sin-candado-vieja did, and both are removed.
        envejecer(p + "viva", 3600);
        envejecer(p + "sin-candado-nueva", 3600);
        QCOMPARE(store::importacion::borrarCarpetasAbandonadas(raiz.path()), 2);
        QCOMPARE(QDir(raiz.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"otro-programa"});
    }
};

// Runs the tests under a QCoreApplication, with no windows.
QTEST_GUILESS_MAIN(TestImportacion)
#include "test_importacion.moc"
