// The database file itself: its journal, another program holding it, and
// work killed part way. A process killed in the middle of an import, a
// restore, a backup or a compaction leaves a database that opens, passes the
// engine's integrity check and holds all of that work or none of it. A log
// left by a crash is applied only to the file it belongs to; a folder or
// file the program cannot write opens for reading, and says why.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "compactacion.h"
#include "consulta.h"
#include "estado.h"
#include "hijocortado.h"
#include "importacion.h"
#include "respaldo.h"
#include "sololectura.h"
#include "volcado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <functional>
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

// Commits one row, then is killed inside the commit of a transaction whose
// pages have already reached the database file (before the journal goes):
// the crash that leaves a journal behind. With registroPrevio the file is
// written as versions that kept a write-ahead log wrote it, and it stops
// inside the transaction, its first row in the log; with creciendo the
// transaction first grows the file.
int cortarEscritura(const QString& carpeta, bool registroPrevio, bool creciendo) {
    const QString archivo = carpeta + kArchivoBaseDatos;
    QSqlDatabase bd;
    if (registroPrevio) {
        bd = QSqlDatabase::addDatabase("QSQLITE", "previa");
        bd.setDatabaseName(archivo);
        if (!bd.open() || !QSqlQuery(bd).exec("PRAGMA journal_mode = WAL"))
            return 2;
    } else {
        store::BDGranolex().abrir(archivo);
        bd = store::BDGranolex().bd();
    }
    QSqlQuery q(bd);
    bool hecho = q.exec("INSERT INTO Analisis (AnalisisNombre) VALUES ('Hecho antes del corte')");
    HijoCortado::armar("matar unlink -journal 1");
    hecho = hecho && q.exec("BEGIN") &&
            (!creciendo || q.exec("INSERT INTO Analisis (AnalisisNombre, AnalisisObservaciones) "
                                  "VALUES ('Creciendo', hex(zeroblob(200000)))")) &&
            q.exec("UPDATE Curvas SET CurvaValorA = CurvaValorA + 1") &&
            q.exec("INSERT INTO Analisis (AnalisisNombre) VALUES ('A medias')") && (registroPrevio || q.exec("COMMIT"));
    if (!hecho) {
        std::printf("falla: %s\n", qPrintable(q.lastError().text()));
        return 2;
    }
    detenerse();
}

int correrHijo(const QStringList& args) {
    // args: operacion carpeta parada [archivo]
    const QString operacion = args.value(0);
    const QString carpeta = args.value(1);
    gParada = args.value(2).toLong();
    const QString archivo = args.value(3);
    if (operacion.startsWith("cortar"))
        return cortarEscritura(carpeta, operacion == "cortarPrevia", operacion == "cortarCreciendo");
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

// Starts the child, waits until it has stopped part way and kills it.
void matarAMedias(const QStringList& args) {
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(), QStringList{"--hijo"} + args);
    QVERIFY(hijo.waitForStarted());
    QByteArray salida;
    while (!salida.contains('\n') && hijo.waitForReadyRead(60000))
        salida += hijo.readAllStandardOutput();
    QCOMPARE(salida, QByteArray("a medias\n"));
    ::kill(pid_t(hijo.processId()), SIGKILL);
    QVERIFY(hijo.waitForFinished(30000));
    QCOMPARE(hijo.exitStatus(), QProcess::CrashExit);
}

QByteArray leer(const QString& archivo) {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The names in a folder, hidden ones too.
QStringList nombresEn(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

int cuantos(const QString& nombre) {
    return primerValor(QStringLiteral("SELECT count(*) FROM Analisis WHERE AnalisisNombre = '%1'").arg(nombre)).toInt();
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
    void diarioDeReversion() {
        CarpetaPrograma carpeta;
        // Every commit is in the database file itself once reported done.
        QCOMPARE(primerValor("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
        QCOMPARE(primerValor("PRAGMA synchronous").toInt(), 3); // EXTRA: the folder too
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 201.5");
        QVERIFY(!QFile::exists(carpeta.archivo("zeagron2.mdb-journal")));
        QVERIFY(!QFile::exists(carpeta.archivo("zeagron2.mdb-wal")));
        // The file alone, taken while the program has it open, holds the work.
        QVERIFY(QDir().mkpath(carpeta.archivo("abierta")));
        QVERIFY(QFile::copy(carpeta.archivo("zeagron2.mdb"), carpeta.archivo("abierta/zeagron2.mdb")));
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        // Closed, the folder holds the database alone.
        QDir dir(carpeta.ruta());
        QCOMPARE(dir.entryList({"zeagron2*"}, QDir::Files | QDir::Hidden), QStringList{"zeagron2.mdb"});
        for (const char* copia : {"abierta/zeagron2.mdb", "cerrada.mdb"}) {
            QFile::copy(carpeta.archivo("zeagron2.mdb"), carpeta.archivo("cerrada.mdb"));
            store::BDGranolex().abrir(carpeta.archivo(copia));
            QCOMPARE(primerValor("SELECT PrecioTrigo FROM Estado").toDouble(), 201.5);
            store::BDGranolex().cerrar();
        }
    }

    // Killed inside a transaction after a committed write: the same file
    // at the next start holds the write and not the half of the
    // transaction; a healthy older copy put in its place opens as that
    // copy, and the log the crash left is set aside, whole, under a dated
    // name, and the user is told.
    void corteYCopiaPuestaDespues_data() {
        QTest::addColumn<QString>("corte");
        QTest::addColumn<bool>("copia");
        QTest::newRow("misma base") << QStringLiteral("cortar") << false;
        QTest::newRow("misma base, el archivo creciendo") << QStringLiteral("cortarCreciendo") << false;
        QTest::newRow("copia puesta despues") << QStringLiteral("cortar") << true;
        QTest::newRow("copia puesta, el archivo creciendo") << QStringLiteral("cortarCreciendo") << true;
        QTest::newRow("copia sobre registro de version anterior") << QStringLiteral("cortarPrevia") << true;
    }
    void corteYCopiaPuestaDespues() {
        QFETCH(QString, corte);
        QFETCH(bool, copia);
        CarpetaPrograma carpeta;
        const QString archivo = carpeta.archivo(kArchivoBaseDatos);
        store::ejecutar("INSERT INTO Analisis (AnalisisNombre) VALUES ('Solo en la copia')");
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        // The user's older copy, kept elsewhere; read on a copy of its own.
        const QString copiaSana = carpeta.archivo("copia-sana.mdb");
        QVERIFY(QFile::copy(archivo, copiaSana));
        QVERIFY(QFile::copy(archivo, carpeta.archivo("leida.mdb")));
        store::BDGranolex().abrir(carpeta.archivo("leida.mdb"));
        const QString enLaCopia = todoComoTexto();
        store::BDGranolex().cerrar();

        {
            HijoCortado hijo(carpeta.ruta());
            QVERIFY(hijo.iniciar({corte, carpeta.ruta(), "0"}));
            if (corte == "cortarPrevia") {
                QCOMPARE(hijo.esperar({"a medias"}), QStringLiteral("a medias"));
                hijo.matar();
            } else {
                QVERIFY2(hijo.terminar(), qPrintable(hijo.lineas().join(u'\n')));
            }
        }
        QStringList restos;
        for (const char* resto : {"zeagron2.mdb-journal", "zeagron2.mdb-wal"})
            if (QFileInfo(carpeta.archivo(resto)).size() > 0)
                restos << resto;
        QVERIFY(!restos.isEmpty());
        QList<QByteArray> bytesRestos;
        for (const QString& r : restos)
            bytesRestos << leer(carpeta.archivo(r));
        if (copia) {
            QVERIFY(QFile::remove(archivo));
            QVERIFY(QFile::copy(copiaSana, archivo));
        }

        store::BDGranolex().abrir(archivo);
        tabEstado().abrir();
        QCOMPARE(primerValor("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        if (!copia) {
            QCOMPARE(cuantos("Hecho antes del corte"), 1);
            QCOMPARE(cuantos("A medias"), 0);
            QCOMPARE(store::BDGranolex().avisos(), QStringList());
            for (const QString& nombre : nombresEn(carpeta.ruta()))
                QVERIFY2(!nombre.contains(QRegularExpression("\\.\\d{4}-\\d\\d-\\d\\d_")), qPrintable(nombre));
            return;
        }
        QCOMPARE(todoComoTexto(), enLaCopia);
        QCOMPARE(QFileInfo(archivo).size(), QFileInfo(copiaSana).size());
        const QStringList despues = nombresEn(carpeta.ruta());
        QStringList apartados;
        for (qsizetype i = 0; i < restos.size(); ++i) {
            QVERIFY(!despues.contains(restos[i]));
            const QStringList conFecha = despues.filter(QRegularExpression(
                "^" + QRegularExpression::escape(restos[i]) + "\\.\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d$"));
            QCOMPARE(conFecha.size(), 1);
            QCOMPARE(leer(carpeta.archivo(conFecha[0])), bytesRestos[i]);
            apartados << conFecha[0];
        }
        // One sentence that names what was set aside and where it went.
        const QStringList avisos = store::BDGranolex().avisos();
        QCOMPARE(avisos.size(), 1);
        for (qsizetype i = 0; i < restos.size(); ++i) {
            QVERIFY2(avisos[0].contains(restos[i]), qPrintable(avisos[0]));
            QVERIFY2(avisos[0].contains(apartados[i]), qPrintable(avisos[0]));
        }
        // And the program goes on working with it.
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 77.5");
        QCOMPARE(primerValor("SELECT PrecioTrigo FROM Estado").toDouble(), 77.5);
    }

    // A program folder (or database file) the user cannot write: the
    // database opens for reading, the user is told once why nothing can be
    // saved, every write is refused with that cause, and the file stays as
    // it was. A database last closed by a version that kept a write-ahead
    // log opens too.
    void sinPermisoDeEscritura_data() {
        QTest::addColumn<bool>("carpetaEntera");
        QTest::addColumn<bool>("registroPrevio");
        QTest::newRow("carpeta") << true << false;
        QTest::newRow("carpeta, base de version anterior") << true << true;
        QTest::newRow("archivo") << false << false;
    }
    void sinPermisoDeEscritura() {
        QFETCH(bool, carpetaEntera);
        QFETCH(bool, registroPrevio);
        CarpetaPrograma carpeta;
        const QString archivo = carpeta.archivo(kArchivoBaseDatos);
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 123.25");
        QTemporaryDir otraCarpeta;
        const QString respaldo = otraCarpeta.filePath("r.zip");
        store::respaldo::guardarRespaldo(respaldo);
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        if (registroPrevio) {
            QSqlDatabase previa = QSqlDatabase::addDatabase("QSQLITE", "previa");
            previa.setDatabaseName(archivo);
            QVERIFY(previa.open());
            QCOMPARE(QSqlQuery("PRAGMA journal_mode = WAL", previa).next(), true);
            previa.close();
        }
        QSqlDatabase::removeDatabase("previa");
        const QByteArray bytes = leer(archivo);
        const QStringList nombres = nombresEn(carpeta.ruta());
        const QString sinEscritura = carpetaEntera ? carpeta.ruta().chopped(1) : archivo;
        const QString causa =
            QStringLiteral("%1 \"%2\" no permite escribir")
                .arg(carpetaEntera ? "la carpeta" : "el archivo", QDir::toNativeSeparators(sinEscritura));
        {
            SoloLectura ro(sinEscritura);
            QVERIFY2(ro.hecha(), qPrintable(ro.falla()));
            try {
                store::BDGranolex().abrir(archivo);
                tabEstado().abrir();
            } catch (const store::ErrorBaseDatos& e) {
                QFAIL(qPrintable(e.mensaje()));
            }
            QCOMPARE(store::BDGranolex().avisos(),
                     QStringList(QStringLiteral("La base de datos se abrió solo para consulta: no se podrán guardar "
                                                "cambios porque %1.")
                                     .arg(causa)));
            QCOMPARE(tabEstado().valor("PrecioTrigo").toDouble(), 123.25);
            QVERIFY(primerValor("SELECT count(*) FROM Curvas").toInt() > 0);
            // The state row takes what is posted for the session, and keeps
            // it when read again; the file does not.
            tabEstado().asignar("PrecioTrigo", 2.5);
            tabEstado().publicar();
            tabEstado().refrescar();
            QCOMPARE(tabEstado().valor("PrecioTrigo").toDouble(), 2.5);
            QCOMPARE(primerValor("SELECT PrecioTrigo FROM Estado").toDouble(), 123.25);
            // Every other way the program writes its database is refused
            // with that cause.
            const QList<std::pair<const char*, std::function<void()>>> escrituras{
                {"una fila", [] { store::ejecutar("UPDATE Estado SET PrecioTrigo = 1"); }},
                {"reemplazar", [&] { store::respaldo::reemplazarDatos(respaldo); }},
                {"agregar", [&] { store::respaldo::agregarDatos(respaldo); }},
                {"importar", [&] { store::importacion::importarNucleos(carpeta.archivo("data/nucleos.dat")); }},
                {"compactar", [&] { store::compactarBaseDatos(carpeta.ruta()); }},
            };
            for (const auto& [que, escribir] : escrituras) {
                QString rechazo;
                try {
                    escribir();
                } catch (const std::exception& e) {
                    rechazo = QString::fromUtf8(e.what());
                }
                QVERIFY2(rechazo.contains(QStringLiteral("no se pueden guardar cambios porque %1").arg(causa)),
                         qPrintable(QStringLiteral("%1: %2").arg(que, rechazo)));
            }
            tabEstado().cancelar();
            tabEstado().cerrar();
            store::BDGranolex().cerrar();
        }
        QCOMPARE(nombresEn(carpeta.ruta()), nombres);
        QVERIFY(leer(archivo) == bytes);
    }

    // Another program writing: in use, said so; its journal is its own,
    // live, and stays where it is even once its pages reach the file (a
    // journal that then looks like one a crash left).
    void enUsoAlAbrirSeDiceAsi_data() {
        QTest::addColumn<bool>("paginasEnElArchivo");
        QTest::newRow("cambio en memoria") << false;
        QTest::newRow("paginas ya en el archivo") << true;
    }
    void enUsoAlAbrirSeDiceAsi() {
        QFETCH(bool, paginasEnElArchivo);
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
            QVERIFY(q.exec("PRAGMA cache_size = 8"));
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            QVERIFY(q.exec("UPDATE Estado SET PrecioTrigo = 1"));
            if (paginasEnElArchivo)
                QVERIFY(q.exec("UPDATE Curvas SET CurvaValorA = CurvaValorA + 1"));
            const QByteArray diario = leer(archivo + "-journal");
            QCOMPARE(diario.startsWith(QByteArray::fromHex("d9d505f920a163d7")), paginasEnElArchivo);
            try {
                store::BDGranolex().abrir(archivo);
            } catch (const store::ErrorBaseDatos& e) {
                error = e.mensaje();
            }
            QCOMPARE(leer(archivo + "-journal"), diario);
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
        QCOMPARE(store::BDGranolex().avisos(), QStringList());
        QCOMPARE(primerValor("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    // A restore is in the database file itself, synced, once reported
    // done: a power cut after it cannot take it back.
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
        correrAqui(operacion, carpeta.ruta(), archivo);
        const QString despues = todoComoTexto();

        // The database file alone, taken while the program still has it open.
        const QString copia = carpeta.archivo("copia/");
        QVERIFY(QDir().mkpath(copia));
        QVERIFY(QFile::copy(carpeta.archivo("zeagron2.mdb"), copia + "zeagron2.mdb"));
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        store::BDGranolex().abrir(copia + "zeagron2.mdb");
        QCOMPARE(todoComoTexto(), despues);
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
        const QString antes = todoComoTexto();
        tabEstado().cerrar();
        store::BDGranolex().cerrar();

        // What the whole of the work gives, on a copy.
        const QString referencia = carpeta.archivo("referencia/");
        QVERIFY(QDir().mkpath(referencia));
        QVERIFY(QFile::copy(carpeta.archivo("zeagron2.mdb"), referencia + "zeagron2.mdb"));
        store::BDGranolex().abrir(referencia + "zeagron2.mdb");
        tabEstado().abrir();
        correrAqui(operacion, referencia, operacion == "guardar" ? referencia + "nuevo.zip" : archivo);
        const QString despuesDelTodo = todoComoTexto();
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        if (operacion != "compactar" && operacion != "guardar")
            QVERIFY(despuesDelTodo != antes);

        matarAMedias({operacion, carpeta.ruta(), QString::number(parada), archivo});
        if (QTest::currentTestFailed())
            return;

        store::BDGranolex().abrir(carpeta.archivo("zeagron2.mdb"));
        tabEstado().abrir();
        QCOMPARE(primerValor("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        const QString despues = todoComoTexto();
        QVERIFY2(despues == antes || despues == despuesDelTodo, qPrintable(operacion));
        if (operacion == "guardar" && QFile::exists(archivo))
            store::respaldo::revisarRespaldo(archivo); // whole, or not there at all
        // And the program goes on working with it.
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 77.5");
        QCOMPARE(primerValor("SELECT PrecioTrigo FROM Estado").toDouble(), 77.5);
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
