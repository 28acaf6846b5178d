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

    void otraConexionLeyendoDaErrorYNadaCambia() {
        CarpetaPrograma carpeta;
        store::ejecutar("DELETE FROM Curvas WHERE CurvaID % 2 = 0");
        const QString archivo = carpeta.archivo("zeagron2.mdb");
        QString error;
        QByteArray antes;
        {
            // Another program in the middle of reading the file.
            QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", "otra");
            otra.setDatabaseName(archivo);
            QVERIFY(otra.open());
            QSqlQuery lectura(otra);
            QVERIFY(lectura.exec("SELECT * FROM Curvas"));
            QVERIFY(lectura.next());
            antes = leer(archivo);
            try {
                store::compactarBaseDatos(carpeta.ruta());
            } catch (const store::ErrorBaseDatos& e) {
                error = e.mensaje();
            }
            lectura.finish();
            otra.close();
        }
        QSqlDatabase::removeDatabase("otra");
        QVERIFY2(error.contains("locked"), qPrintable(error));
        QCOMPARE(leer(archivo), antes);
        QVERIFY(store::BDGranolex().abierta());
        QVERIFY(tabEstado().activa());
        QCOMPARE(volcado("Estado").size(), 1);
    }

    void archivoDanadoNoSeToca() {
        CarpetaPrograma carpeta;
        const QString archivo = carpeta.archivo("zeagron2.mdb");
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        // Break one page far from the first ones: the file still opens.
        QByteArray bytes = leer(archivo);
        const qsizetype medio = bytes.size() / 2;
        for (qsizetype i = medio; i < medio + 4096 && i < bytes.size(); ++i)
            bytes[i] = char(0x5A);
        {
            QFile f(archivo);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(bytes);
        }
        store::BDGranolex().abrir(archivo);
        tabEstado().abrir();
        QString error;
        try {
            store::compactarBaseDatos(carpeta.ruta());
        } catch (const store::ErrorBaseDatos& e) {
            error = e.mensaje();
        }
        QVERIFY2(error.contains("dañado"), qPrintable(error));
        QCOMPARE(leer(archivo), bytes);
        QVERIFY(store::BDGranolex().abierta());
        QVERIFY(tabEstado().activa());
    }
};

QTEST_GUILESS_MAIN(TestCompactacion)
#include "test_compactacion.moc"
