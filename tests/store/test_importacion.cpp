// The regions import without windows: the shipped regions file, damaged and
// older files, and failures that leave all six tables as they were.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "importacion.h"
#include "volcado.h"
#include "zipmemoria.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using store::importacion::importarNucleos;

namespace {

QByteArray leer(const QString& archivo) {
    QFile f(archivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The shipped regions file.
QString regionesEntregadas(const CarpetaPrograma& c) {
    return c.archivo("data/nucleos.dat");
}

// A regions file made from the shipped one with these statements run on its
// database; the database goes in under the member name given.
QString regionesCambiadas(const CarpetaPrograma& c, const QStringList& sentencias,
                          const QString& miembro = QStringLiteral("nucleos.mdb")) {
    const QString mdb = c.archivo("fuente.mdb");
    QFile::remove(mdb);
    {
        QFile f(mdb);
        f.open(QIODevice::WriteOnly);
        f.write(store::leerMiembros(regionesEntregadas(c), {"nucleos.mdb"}).value("nucleos.mdb"));
    }
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase("QSQLITE", "fuente");
        bd.setDatabaseName(mdb);
        if (!bd.open())
            qFatal("fuente");
        for (const QString& s : sentencias) {
            QSqlQuery q(bd);
            if (!q.exec(s))
                qFatal("%s: %s", qPrintable(s), qPrintable(q.lastError().text()));
        }
        bd.close();
    }
    QSqlDatabase::removeDatabase("fuente");
    const QString dat = c.archivo("cambiado.dat");
    hacerZip(dat, {{miembro, leer(mdb)}});
    QFile::remove(mdb);
    return dat;
}

QVariant primero(const QString& sql) {
    store::Consulta q;
    q.abrir(sql);
    return q.filas().isEmpty() ? QVariant() : q.filas().first().value(0);
}

} // namespace

class TestImportacion : public QObject {
    Q_OBJECT

private slots:
    void regionesEntregadasReemplazanLasSeis() {
        CarpetaPrograma carpeta;
        // The shipped database holds the same regions as the shipped file.
        const auto fuente = volcadoRegiones();
        QVERIFY(fuente[2].size() > 100);
        store::ejecutar("DELETE FROM Curvas WHERE CurvaID % 2 = 0");
        store::ejecutar("UPDATE Nucleos SET NucleoNombre = 'cambiado', NucleoRangoSuperior = NULL");
        store::ejecutar("INSERT INTO UnidadesCartograficas (ID, Simbolo) VALUES (99999, 'sobra')");
        // A stale database of an older version lying in the program folder is never used.
        QFile::copy(carpeta.archivo("zeagron2.mdb"), carpeta.archivo("nucleos.mdb"));
        const QByteArray dat = leer(regionesEntregadas(carpeta));

        QList<int> pasos;
        importarNucleos(regionesEntregadas(carpeta), [&](int p) { pasos << p; });
        QCOMPARE(pasos, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        const auto despues = volcadoRegiones();
        for (int t = 0; t < fuente.size(); ++t)
            QCOMPARE(comoTexto(despues[t]), comoTexto(fuente[t]));
        // The file was read as it is: not renamed, nothing beside it.
        QCOMPARE(leer(regionesEntregadas(carpeta)), dat);
        QVERIFY(!QFile::exists(carpeta.archivo("data/nucleos.zip")));
    }

    void fallasNoCambianNada_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no es zip") << "no es zip"
                                   << "no es un archivo zip";
        QTest::newRow("sin nucleos.mdb") << "sin nucleos.mdb"
                                         << "falta el miembro \"nucleos.mdb\"";
        QTest::newRow("no es base de datos") << "no es base de datos"
                                             << "nucleos.mdb no es una base de datos";
        QTest::newRow("falta una tabla") << "falta una tabla"
                                         << "falta la tabla Toposecuencias en nucleos.mdb";
        QTest::newRow("falta una columna") << "falta una columna"
                                           << "falta la columna SerieMO de la tabla Series";
        QTest::newRow("valor no numérico") << "valor no numérico"
                                           << "la tabla Curvas de nucleos.mdb tiene en la fila 1 un valor no válido "
                                              "en CurvaValorA: \"mucho\"";
        QTest::newRow("falla en la sexta tabla") << "falla en la sexta tabla"
                                                 << "la fila 2 de la tabla UnidadesCartograficas no se pudo copiar";
        QTest::newRow("rango de 300") << "rango de 300"
                                      << "de la tabla Nucleos no se pudo copiar";
    }
    void fallasNoCambianNada() {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        CarpetaPrograma carpeta;
        QString dat;
        if (caso == "no es zip") {
            dat = carpeta.archivo("x.dat");
            QFile f(dat);
            f.open(QIODevice::WriteOnly);
            f.write("nada");
        } else if (caso == "sin nucleos.mdb") {
            dat = carpeta.archivo("x.dat");
            hacerZip(dat, {{"otro.mdb", leer(carpeta.archivo("zeagron2.mdb"))}});
            QFile::copy(carpeta.archivo("zeagron2.mdb"), carpeta.archivo("nucleos.mdb"));
        } else if (caso == "no es base de datos") {
            dat = carpeta.archivo("x.dat");
            hacerZip(dat, {{"nucleos.mdb", QByteArray(5000, 'z')}});
        } else if (caso == "falta una tabla") {
            dat = regionesCambiadas(carpeta, {"DROP TABLE Toposecuencias"});
        } else if (caso == "falta una columna") {
            dat = regionesCambiadas(carpeta, {"ALTER TABLE Series DROP COLUMN SerieMO"});
        } else if (caso == "valor no numérico") {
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
        const auto antes = volcadoRegiones();
        QList<int> pasos;
        QString error;
        try {
            importarNucleos(dat, [&](int p) { pasos << p; });
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        QVERIFY2(error.contains(mensaje), qPrintable(error));
        const auto despues = volcadoRegiones();
        for (int t = 0; t < antes.size(); ++t)
            QCOMPARE(comoTexto(despues[t]), comoTexto(antes[t]));
        QVERIFY(!QSqlDatabase::contains(store::importacion::kConexionNucleos));
        // A failure found while checking comes before the first step.
        if (!caso.contains("sexta") && !caso.contains("300"))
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
        QCOMPARE(primero("SELECT count(*) FROM Series WHERE SerieArena = 0 AND SerieHorizonte = '' AND SerieOrden = 0")
                     .toInt(),
                 primero("SELECT count(*) FROM Series").toInt());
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
        QFile::setPermissions(ro + "/zona.dat", QFileDevice::ReadOwner);
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        store::ejecutar("DELETE FROM Curvas");
        importarNucleos(ro + "/zona.dat");
        QVERIFY(primero("SELECT count(*) FROM Curvas").toInt() > 100);
        QCOMPARE(QDir(ro).entryList(QDir::Files), QStringList{"zona.dat"});
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TestImportacion)
#include "test_importacion.moc"
