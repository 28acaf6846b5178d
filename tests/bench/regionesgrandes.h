/*
 * Builds the benchmarks' large regions file by unpacking the database member of the shipped
 * regions archive into a scratch file, growing its Curvas table in place with SQLite, and zipping
 * it back. Copies take IDs shifted past the highest original one and series names suffixed with
 * their copy number, so they never collide with the originals.
 */
#pragma once
// A large regions file for the benchmarks: the shipped one with its curves
// repeated up to a number of rows, in the program folder as "grande.dat".

#include "carpetaprograma.h"
#include "medicion.h"
#include "zipmemoria.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The shipped regions file with its curves repeated up to `filas` rows.
inline QString regionesGrandes(const CarpetaPrograma& c, qint64 filas) {
    const QString mdb = c.archivo("grande.mdb");
    {
        // The scoped QFile is closed at the end of the block, so the bytes are on disk before
        // SQLite opens the same file.
        QFile f(mdb);
        f.open(QIODevice::WriteOnly);
        f.write(store::leerMiembros(c.archivo("data/nucleos.dat"), {"nucleos.mdb"}).value("nucleos.mdb"));
    }
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase("QSQLITE", "grande");
        bd.setDatabaseName(mdb);
        bd.open();
        QSqlQuery q(bd);
        // With no rollback journal, the bulk insert and delete below leave no side file next to
        // the scratch database.
        q.exec("PRAGMA journal_mode = OFF");
        q.exec("SELECT max(CurvaID), count(*) FROM Curvas");
        q.next();
        const qint64 maximo = q.value(0).toLongLong(), cantidad = q.value(1).toLongLong();
        // Rounds up so the copies reach at least filas rows; for example, 1200 curves and filas
        // 5000 give 5 copies, that is 4 added, for 6000 rows.
        const qint64 copias = (filas + cantidad - 1) / cantidad;
        // Copy n gets CurvaID + n × maximo, and CurvaID <= maximo keeps the source to the original
        // rows. The seed row n = 1 makes one copy even when copias is 1; the DELETE trims any
        // excess.
        q.exec(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < %1) "
                              "INSERT INTO Curvas SELECT CurvaID + n * %2, CurvaNucleo, CurvaCultivar, "
                              "CurvaCondicionHidrica, CurvaSerie || ' ' || n, CurvaCurva, CurvaValorA, CurvaValorB, "
                              "CurvaValorC, CURVACONDICIONSUELO, CURVAFECHASIEMBRA, curvaporcentajecarbono "
                              "FROM Curvas, k WHERE CurvaID <= %2")
                   .arg(copias - 1)
                   .arg(maximo));
        // In SQLite a LIMIT of -1 means no limit, so this drops every row past the first filas by
        // CurvaID.
        q.exec(QStringLiteral("DELETE FROM Curvas WHERE CurvaID IN (SELECT CurvaID FROM Curvas ORDER BY CurvaID "
                              "LIMIT -1 OFFSET %1)")
                   .arg(filas));
        q.exec("SELECT count(*) FROM Curvas");
        q.next();
        medicion::salida() << "filas de curvas del archivo de regiones: " << q.value(0).toLongLong() << "\n";
        q.finish();
        bd.close();
    }
    // The QSqlDatabase object is gone with its block, so the named connection can be removed
    // without a still-in-use warning.
    QSqlDatabase::removeDatabase("grande");
    QFile f(mdb);
    f.open(QIODevice::ReadOnly);
    const QString dat = c.archivo("grande.dat");
    store::escribirZip(dat, {{"nucleos.mdb", f.readAll()}});
    f.close();
    QFile::remove(mdb);
    medicion::salida() << "archivo de regiones: " << QFile(dat).size() / 1024 << " KiB\n";
    medicion::salida().flush();
    return dat;
}
