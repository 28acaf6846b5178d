// The compaction of the database: in place, atomic, and always with the
// shared connection and the state row open again afterwards.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "compactacion.h"
#include "estado.h"
#include "volcado.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray leer(const QString& archivo) {
    QFile f(archivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Every table of the database, for comparing before and after.
QList<QList<QVariantList>> volcadoTotal() {
    QList<QList<QVariantList>> t = volcadoUsuario() + volcadoRegiones();
    for (const char* n : {"Regiones", "Cultivares", "FENOLOGIA", "Fertilizantes", "CalculadorH"})
        t << volcado(QString::fromLatin1(n));
    return t;
}

} // namespace

class TestCompactacion : public QObject {
    Q_OBJECT

private slots:
    void filasBorradasAchicanElArchivo() {
        CarpetaPrograma carpeta;
        {
            store::Transaccion t;
            for (int i = 0; i < 3000; ++i)
                store::ejecutar("INSERT INTO Analisis (AnalisisNombre, AnalisisObservaciones) VALUES (?, ?)",
                                {QStringLiteral("A%1").arg(i), QString(400, u'x')});
            t.confirmar();
        }
        store::ejecutar("DELETE FROM Analisis WHERE AnalisisID % 3 <> 0");
        store::ejecutar("DELETE FROM Curvas WHERE CurvaID % 2 = 0");
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 222.5");
        const auto antes = volcadoTotal();
        const qint64 tamano = QFileInfo(carpeta.archivo("zeagron2.mdb")).size();
        // A leftover of an older compaction is removed.
        QFile::copy(carpeta.archivo("zeagron2.mdb"), carpeta.archivo("zeagron2temp.mdb"));

        store::compactarBaseDatos(carpeta.ruta());
        QVERIFY(QFileInfo(carpeta.archivo("zeagron2.mdb")).size() < tamano * 2 / 3);
        QVERIFY(!QFile::exists(carpeta.archivo("zeagron2temp.mdb")));
        QVERIFY(store::BDGranolex().abierta());
        QVERIFY(tabEstado().activa());
        QCOMPARE(tabEstado().valor("PrecioTrigo").toDouble(), 222.5);
        const auto despues = volcadoTotal();
        for (int i = 0; i < antes.size(); ++i)
            QCOMPARE(comoTexto(despues[i]), comoTexto(antes[i]));
    }

    // Another program reading or writing the file keeps the compaction
    // out (it rewrites the whole file, which needs it to itself), and is
    // named as such. The program keeps its database, and nothing changes.
    void otroProgramaConElArchivo_data() {
        QTest::addColumn<QString>("otro");
        QTest::addColumn<QString>("error");
        QTest::newRow("leyendo") << "SELECT * FROM Curvas"
                                 << "la base de datos está en uso por otro programa (detalle: database is locked)";
        QTest::newRow("escribiendo") << "BEGIN EXCLUSIVE"
                                     << "la base de datos está en uso por otro programa (detalle: database is locked)";
    }
    void otroProgramaConElArchivo() {
        QFETCH(QString, otro);
        QFETCH(QString, error);
        CarpetaPrograma carpeta;
        store::ejecutar("DELETE FROM Curvas WHERE CurvaID % 2 = 0");
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 211.5");
        tabEstado().refrescar();
        const QString archivo = carpeta.archivo("zeagron2.mdb");
        const auto antes = volcadoTotal();
        int avisos = 0;
        store::fijarAvisoEspera([&](int) {
            ++avisos;
            return true;
        });
        QString obtenido;
        {
            QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", "otra");
            otra.setDatabaseName(archivo);
            QVERIFY(otra.open());
            QSqlQuery q(otra);
            QVERIFY(q.exec(otro));
            q.next();
            try {
                store::compactarBaseDatos(carpeta.ruta());
            } catch (const store::ErrorBaseDatos& e) {
                obtenido = e.mensaje();
            }
            // The program keeps its database and state row; beside a reader
            // it reads meanwhile (a writer holding the file to itself keeps
            // every read out until it ends).
            QVERIFY(store::BDGranolex().abierta());
            QVERIFY(tabEstado().activa());
            QCOMPARE(tabEstado().valor("PrecioTrigo").toDouble(), 211.5);
            if (!otro.startsWith("BEGIN"))
                QCOMPARE(comoTexto(volcado("Estado")), comoTexto(antes[2]));
            q.finish();
            if (otro.startsWith("BEGIN"))
                QVERIFY(q.exec("ROLLBACK"));
            otra.close();
        }
        QSqlDatabase::removeDatabase("otra");
        store::fijarAvisoEspera({});
        QCOMPARE(obtenido, error);
        // The wait for the other program was shown.
        QCOMPARE(avisos > 0, !error.isEmpty());
        const auto despues = volcadoTotal();
        for (int i = 0; i < antes.size(); ++i)
            QCOMPARE(comoTexto(despues[i]), comoTexto(antes[i]));
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 99.5");
        tabEstado().refrescar();
        QCOMPARE(tabEstado().valor("PrecioTrigo").toDouble(), 99.5);
    }

    // A damaged file is said so in one Spanish sentence, with the engine's
    // list (one line per page it finds wrong) shortened after it.
    void archivoDanadoNoSeToca_data() {
        QTest::addColumn<QString>("dano");
        QTest::newRow("una página rota") << "pagina";
        // Free pages the file no longer lists: the engine says "Page N is
        // never used" for each of them, dozens of lines.
        QTest::newRow("páginas libres perdidas") << "libres";
    }
    void archivoDanadoNoSeToca() {
        QFETCH(QString, dano);
        CarpetaPrograma carpeta;
        const QString archivo = carpeta.archivo("zeagron2.mdb");
        if (dano == "libres") {
            store::ejecutar("PRAGMA auto_vacuum = NONE");
            store::ejecutar("DELETE FROM Curvas");
        }
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        QByteArray bytes = leer(archivo);
        if (dano == "pagina") {
            // Break one page far from the first ones: the file still opens.
            const qsizetype medio = bytes.size() / 2;
            for (qsizetype i = medio; i < medio + 4096 && i < bytes.size(); ++i)
                bytes[i] = char(0x5A);
        } else {
            // The header's first free page and count of free pages.
            QVERIFY(qFromBigEndian<quint32>(bytes.constData() + 36) > 40);
            for (int i = 32; i < 40; ++i)
                bytes[i] = 0;
        }
        {
            QFile f(archivo);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(bytes);
        }
        store::BDGranolex().abrir(archivo);
        tabEstado().abrir();
        bytes = leer(archivo); // as opened: the session's mark is in its header
        QString error;
        try {
            store::compactarBaseDatos(carpeta.ruta());
        } catch (const store::ErrorBaseDatos& e) {
            error = e.mensaje();
        }
        // One sentence saying what is wrong, the engine's list shortened after it.
        QVERIFY2(error.startsWith("la base de datos está dañada (detalle: "), qPrintable(error));
        QVERIFY2(error.size() < 220 && !error.contains('\n'), qPrintable(error));
        QCOMPARE(leer(archivo), bytes);
        QVERIFY(store::BDGranolex().abierta());
        QVERIFY(tabEstado().activa());
        QCOMPARE(volcado("Estado").size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCompactacion)
#include "test_compactacion.moc"
