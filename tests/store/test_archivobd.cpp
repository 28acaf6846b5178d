// The database file itself: its journal, another program holding it, and
// work killed part way. A process killed in the middle of an import, a
// restore, a backup or a compaction leaves a database that opens, passes the
// engine's integrity check and holds all of that work or none of it.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "compactacion.h"
#include "consulta.h"
#include "estado.h"
#include "importacion.h"
#include "respaldo.h"
#include "volcado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// ---- The child: runs one operation and stops for good part way. ----------

long gLlamadas = 0;
long gParada = 0;

// Says it has stopped part way and waits to be killed.
[[noreturn]] void detenerse() {
    std::fputs("a medias\n", stdout);
    std::fflush(stdout);
    for (;;)
        pause();
}

int contar(void*) {
    if (++gLlamadas == gParada)
        detenerse();
    return 0;
}

// Every connection the child opens counts its engine's steps.
int alAbrir(sqlite3* bd, const char**, const sqlite3_api_routines*) {
    sqlite3_progress_handler(bd, 1000, contar, nullptr);
    return SQLITE_OK;
}

int correrHijo(const QStringList& args) {
    // args: operacion carpeta parada [archivo]
    const QString operacion = args.value(0);
    const QString carpeta = args.value(1);
    gParada = args.value(2).toLong();
    const QString archivo = args.value(3);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(alAbrir));
    RutaPrograma = carpeta;
    try {
        store::BDGranolex().abrir(carpeta + kArchivoBaseDatos);
        tabEstado().abrir();
        if (operacion == "importar") {
            store::importacion::Avance avance;
            // The import watches its connections itself: it counts here.
            avance.latido = [] {
                contar(nullptr);
                return true;
            };
            store::importacion::importarNucleos(archivo, avance);
        } else if (operacion == "reemplazar") {
            store::respaldo::reemplazarDatos(archivo);
        } else if (operacion == "agregar") {
            store::respaldo::agregarDatos(archivo);
        } else if (operacion == "guardar") {
            store::respaldo::guardarRespaldo(archivo);
        } else if (operacion == "compactar") {
            store::compactarBaseDatos(carpeta);
        }
    } catch (const std::exception& e) {
        std::printf("falla: %s\n", e.what());
        return 2;
    }
    std::fputs("terminado\n", stdout);
    return 0;
}

// ---- The parent's helpers. -----------------------------------------------

QVariant primero(const QString& sql) {
    store::Consulta q;
    q.abrir(sql);
    return q.filas().isEmpty() ? QVariant() : q.filas().first().value(0);
}

QString todo() {
    QStringList t;
    for (const auto& tabla : volcadoUsuario() + volcadoRegiones())
        t << comoTexto(tabla);
    return t.join("\n--\n");
}

// Prepares work for the operation: data a restore brings back, regions an
// import changes.
void prepararTrabajo(CarpetaPrograma& c, const QString& operacion, const QString& archivo) {
    store::Transaccion t;
    for (int i = 0; i < 1500; ++i)
        store::ejecutar("INSERT INTO Analisis (AnalisisNombre, AnalisisObservaciones) VALUES (?, ?)",
                        {QStringLiteral("Lote %1").arg(i), QString(200, u'o')});
    t.confirmar();
    if (operacion == "reemplazar" || operacion == "agregar") {
        store::respaldo::guardarRespaldo(archivo);
        store::ejecutar("DELETE FROM Analisis WHERE AnalisisID % 3 = 0");
    } else if (operacion == "importar") {
        store::ejecutar("DELETE FROM Curvas WHERE CurvaID % 2 = 0");
        QFile::copy(c.archivo("data/nucleos.dat"), archivo);
    } else {
        store::ejecutar("DELETE FROM Analisis WHERE AnalisisID % 2 = 0");
    }
}

// Runs the operation in this process, on the open database.
void correrAqui(const QString& operacion, const QString& carpeta, const QString& archivo) {
    if (operacion == "importar")
        store::importacion::importarNucleos(archivo);
    else if (operacion == "reemplazar")
        store::respaldo::reemplazarDatos(archivo);
    else if (operacion == "agregar")
        store::respaldo::agregarDatos(archivo);
    else if (operacion == "guardar")
        store::respaldo::guardarRespaldo(archivo);
    else if (operacion == "compactar")
        store::compactarBaseDatos(carpeta);
}

} // namespace

class TestArchivoBd : public QObject {
    Q_OBJECT

private slots:
    void diarioConRegistroPrevio() {
        CarpetaPrograma carpeta;
        // Commits need no disk sync of their own; the log keeps them safe.
        QCOMPARE(primero("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        QCOMPARE(primero("PRAGMA synchronous").toInt(), 1); // NORMAL
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 201.5");
        QVERIFY(QFile::exists(carpeta.archivo("zeagron2.mdb-wal")));
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        // Closed, the folder holds the database alone, with the work in it.
        QVERIFY(!QFile::exists(carpeta.archivo("zeagron2.mdb-wal")));
        QVERIFY(!QFile::exists(carpeta.archivo("zeagron2.mdb-shm")));
        QDir dir(carpeta.ruta());
        QCOMPARE(dir.entryList({"zeagron2*"}, QDir::Files), QStringList{"zeagron2.mdb"});
        QFile::copy(carpeta.archivo("zeagron2.mdb"), carpeta.archivo("copia.mdb"));
        store::BDGranolex().abrir(carpeta.archivo("copia.mdb"));
        QCOMPARE(primero("SELECT PrecioTrigo FROM Estado").toDouble(), 201.5);
    }

    void enUsoAlAbrirSeDiceAsi() {
        CarpetaPrograma carpeta(false);
        const QString archivo = carpeta.archivo("zeagron2.mdb");
        int avisos = 0;
        store::fijarAvisoEspera([&](int) { return ++avisos < 3; });
        QString error;
        {
            // Another program writing, with the file in the journal it came with.
            QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", "otra");
            otra.setDatabaseName(archivo);
            QVERIFY(otra.open());
            QSqlQuery q(otra);
            QVERIFY(q.exec("PRAGMA journal_mode = DELETE"));
            q.finish();
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            QVERIFY(q.exec("UPDATE Estado SET PrecioTrigo = 1"));
            try {
                store::BDGranolex().abrir(archivo);
            } catch (const store::ErrorBaseDatos& e) {
                error = e.mensaje();
            }
            QVERIFY(q.exec("ROLLBACK"));
            q.finish();
            otra.close();
        }
        QSqlDatabase::removeDatabase("otra");
        store::fijarAvisoEspera({});
        QCOMPARE(error, QStringLiteral("La base de datos \"%1\" está en uso por otro programa; ciérrelo y vuelva a "
                                       "intentarlo (detalle: database is locked)")
                            .arg(QDir::toNativeSeparators(archivo)));
        QVERIFY(avisos >= 3); // the wait was shown, and ended when the notice said so
        QVERIFY(!store::BDGranolex().abierta());
        // Once the other program lets go, it opens as ever.
        store::BDGranolex().abrir(archivo);
        tabEstado().abrir();
        QCOMPARE(volcado("Estado").size(), 1);
    }

    // A restore is copied into the database file before it is reported
    // done: the log is synced only when copied, and a power cut before that
    // would take the restore back.
    void recuperacionQuedaEnLaBase_data() {
        QTest::addColumn<QString>("operacion");
        QTest::newRow("reemplazar") << QStringLiteral("reemplazar");
        QTest::newRow("agregar") << QStringLiteral("agregar");
    }
    void recuperacionQuedaEnLaBase() {
        QFETCH(QString, operacion);
        CarpetaPrograma carpeta;
        const QString archivo = carpeta.archivo("r.zip");
        store::ejecutar("INSERT INTO Analisis (AnalisisNombre) VALUES ('Lote 1'), ('Lote 2'), ('Lote 3')");
        store::respaldo::guardarRespaldo(archivo);
        store::ejecutar("DELETE FROM Analisis WHERE AnalisisID = 2");
        primero("PRAGMA wal_checkpoint(TRUNCATE)");
        correrAqui(operacion, carpeta.ruta(), archivo);
        const QString despues = todo();

        // The database file alone, taken while the program still has it open.
        const QString copia = carpeta.archivo("copia/");
        QVERIFY(QDir().mkpath(copia));
        QVERIFY(QFile::copy(carpeta.archivo("zeagron2.mdb"), copia + "zeagron2.mdb"));
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        store::BDGranolex().abrir(copia + "zeagron2.mdb");
        QCOMPARE(todo(), despues);
    }

    void matadoAMedias_data() {
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<int>("parada");
        for (const char* op : {"importar", "reemplazar", "agregar", "guardar", "compactar"})
            for (int parada : {2, 25})
                QTest::addRow("%s tras %d", op, parada) << QString::fromLatin1(op) << parada;
    }
    void matadoAMedias() {
        QFETCH(QString, operacion);
        QFETCH(int, parada);
        CarpetaPrograma carpeta;
        const QString archivo = carpeta.archivo(operacion == "importar"  ? "regiones.dat"
                                                : operacion == "guardar" ? "nuevo.zip"
                                                                         : "r.zip");
        prepararTrabajo(carpeta, operacion, archivo);
        const QString antes = todo();
        tabEstado().cerrar();
        store::BDGranolex().cerrar();

        // What the whole of the work gives, on a copy.
        const QString referencia = carpeta.archivo("referencia/");
        QVERIFY(QDir().mkpath(referencia));
        QVERIFY(QFile::copy(carpeta.archivo("zeagron2.mdb"), referencia + "zeagron2.mdb"));
        store::BDGranolex().abrir(referencia + "zeagron2.mdb");
        tabEstado().abrir();
        correrAqui(operacion, referencia, operacion == "guardar" ? referencia + "nuevo.zip" : archivo);
        const QString despuesDelTodo = todo();
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        if (operacion != "compactar" && operacion != "guardar")
            QVERIFY(despuesDelTodo != antes);

        QProcess hijo;
        hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {"--hijo", operacion, carpeta.ruta(), QString::number(parada), archivo});
        QVERIFY(hijo.waitForStarted());
        QByteArray salida;
        while (!salida.contains('\n') && hijo.waitForReadyRead(60000))
            salida += hijo.readAllStandardOutput();
        QCOMPARE(salida, QByteArray("a medias\n"));
        ::kill(pid_t(hijo.processId()), SIGKILL);
        QVERIFY(hijo.waitForFinished(30000));
        QCOMPARE(hijo.exitStatus(), QProcess::CrashExit);

        store::BDGranolex().abrir(carpeta.archivo("zeagron2.mdb"));
        tabEstado().abrir();
        QCOMPARE(primero("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        const QString despues = todo();
        QVERIFY2(despues == antes || despues == despuesDelTodo, qPrintable(operacion));
        if (operacion == "guardar" && QFile::exists(archivo))
            store::respaldo::revisarRespaldo(archivo); // whole, or not there at all
        // And the program goes on working with it.
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 77.5");
        QCOMPARE(primero("SELECT PrecioTrigo FROM Estado").toDouble(), 77.5);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QStringLiteral("--hijo"))
        return correrHijo(args.mid(2));
    TestArchivoBd prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_archivobd.moc"
