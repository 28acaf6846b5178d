// The journal a crash leaves beside the database: it is rolled back when it
// is the file's own, whatever other instances did meanwhile, whatever the
// disk's room at start, and set aside (never played) onto a copy the user put
// back. Every commit reported done is in the file at the next start, power
// cut included: the folder is synced once the journal is gone, before the
// commit is reported. Each case holds a child process at a chosen file
// operation, or kills it there, and opens the folder as the program does.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "compactacion.h"
#include "consulta.h"
#include "discolleno.h"
#include "estado.h"
#include "hijocortado.h"
#include "importacion.h"
#include "respaldo.h"
#include "volcado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// ---- The child. ------------------------------------------------------------

void abrirComoElPrograma(const QString& carpeta) {
    RutaPrograma = carpeta;
    store::BDGranolex().abrir(carpeta + kArchivoBaseDatos);
    tabEstado().abrir();
}

// Every yield curve changed in one transaction: far more pages than one.
void actualizarCurvas() {
    store::Transaccion t;
    store::ejecutar(QStringLiteral("UPDATE Curvas SET CurvaValorA = CurvaValorA + 1"));
    t.confirmar();
}

void escribirFila(int i) {
    store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES (?)"),
                    {QStringLiteral("Confirmada %1").arg(i)});
}

// args: operacion carpeta [regla] [mas]
int correrHijo(const QStringList& args) {
    const QString operacion = args.value(0);
    const QString carpeta = args.value(1);
    const QString regla = args.value(2);
    const QString mas = args.value(3);
    try {
        if (operacion == QStringLiteral("leer")) {
            // Another program reading the database, with its own connection.
            QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lector"));
            bd.setDatabaseName(carpeta + kArchivoBaseDatos);
            if (!bd.open())
                return 2;
            QSqlQuery q(bd);
            if (!q.exec(QStringLiteral("BEGIN")) || !q.exec(QStringLiteral("SELECT count(*) FROM Curvas")) || !q.next())
                return 2;
            HijoCortado::decir(QStringLiteral("leyendo"));
            HijoCortado::esperarPermiso(QStringLiteral("fin"));
            return 0;
        }
        abrirComoElPrograma(carpeta);
        HijoCortado::decir(QStringLiteral("abierta"));
        if (operacion == QStringLiteral("abrir"))
            return 0;
        if (operacion == QStringLiteral("actualizar")) {
            HijoCortado::esperarPermiso(QStringLiteral("actualizar"));
            HijoCortado::armar(regla);
            actualizarCurvas();
            HijoCortado::decir(QStringLiteral("confirmado"));
            return 0;
        }
        if (operacion == QStringLiteral("escribir")) {
            // Small commits, each said once done; a refusal is said too.
            // With a rule "mas", the last ones wait for the parent's word.
            const int desde = regla == QStringLiteral("mas") ? 10 : 1;
            for (int i = desde; i <= desde + 5; ++i) {
                if (i == desde + 3 && regla == QStringLiteral("mas"))
                    HijoCortado::esperarPermiso(QStringLiteral("mas"));
                try {
                    escribirFila(i);
                    HijoCortado::decir(QStringLiteral("confirmado %1").arg(i));
                } catch (const std::exception& e) {
                    HijoCortado::decir(QStringLiteral("rechazado ") + QString::fromUtf8(e.what()).simplified());
                }
            }
            HijoCortado::esperarPermiso(QStringLiteral("fin"));
            return 0;
        }
        if (operacion == QStringLiteral("traza")) {
            HijoCortado::armar(QString());
            if (regla == QStringLiteral("escritura"))
                escribirFila(1);
            else if (regla == QStringLiteral("reemplazar"))
                store::respaldo::reemplazarDatos(mas);
            else if (regla == QStringLiteral("importar"))
                store::importacion::importarNucleos(mas);
            else if (regla == QStringLiteral("compactar"))
                store::compactarBaseDatos(carpeta);
            HijoCortado::nota(QStringLiteral("confirmado"));
            return 0;
        }
        if (operacion == QStringLiteral("copia")) {
            // Commits 1 to 4, a copy taken after the one the parent names,
            // then the fifth, killed by the rule.
            const int copiaTras = args.value(4).toInt();
            for (int i = 1; i <= 4; ++i) {
                escribirFila(i);
                HijoCortado::decir(QStringLiteral("confirmado %1").arg(i));
                if (i == copiaTras)
                    HijoCortado::esperarPermiso(QStringLiteral("copia"));
            }
            HijoCortado::armar(regla);
            if (mas == QStringLiteral("reemplazar"))
                store::respaldo::reemplazarDatos(carpeta + QStringLiteral("r.zip"));
            else
                escribirFila(5);
            HijoCortado::decir(QStringLiteral("confirmado 5"));
            return 0;
        }
    } catch (const std::exception& e) {
        HijoCortado::decir(QStringLiteral("falla ") + QString::fromUtf8(e.what()).simplified());
        return 2;
    }
    return 3;
}

// ---- The parent's helpers. -------------------------------------------------

double sumaCurvas() {
    return primerValor(QStringLiteral("SELECT total(CurvaValorA) FROM Curvas")).toDouble();
}

QByteArray leer(const QString& archivo) {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList nombresEn(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Files set aside under a dated name.
QStringList apartados(const QString& carpeta) {
    return nombresEn(carpeta).filter(QRegularExpression(QStringLiteral("\\.\\d{4}-\\d\\d-\\d\\d_")));
}

void cerrar() {
    tabEstado().cerrar();
    store::BDGranolex().cerrar();
}

// Opens the folder as the program does; the failure's message, if any.
QString abrir(const QString& carpeta) {
    try {
        abrirComoElPrograma(carpeta);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// The program's own journal was rolled back: the file is whole, the work
// of the killed transaction gone, nothing set aside, no word to the user.
void revertidoSinApartar(const QString& carpeta, double sumaAntes) {
    QCOMPARE(abrir(carpeta), QString());
    QCOMPARE(primerValor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(sumaCurvas(), sumaAntes);
    QCOMPARE(store::BDGranolex().avisos(), QStringList());
    QCOMPARE(apartados(carpeta), QStringList());
}

} // namespace

class TestDiario : public QObject {
    Q_OBJECT

private slots:
    // Other instances start while one is opening: whatever they write at
    // start, the first one's crash inside a commit is rolled back.
    void instanciasALaVez_data() {
        QTest::addColumn<int>("otras");
        QTest::addColumn<QString>("corte");
        QTest::newRow("dos, cortada al final") << 1 << QStringLiteral("matar unlink -journal 1");
        QTest::newRow("dos, cortada escribiendo") << 1 << QStringLiteral("matar write zeagron2.mdb 3");
        QTest::newRow("tres, cortada al final") << 2 << QStringLiteral("matar unlink -journal 1");
    }
    void instanciasALaVez() {
        QFETCH(int, otras);
        QFETCH(QString, corte);
        CarpetaPrograma carpeta;
        const double antes = sumaCurvas();
        cerrar();
        // The first instance is held inside its start, just before it puts
        // the second mark file in place, in a design that kept marks beside
        // the database; with none it goes on to wait for its update.
        HijoCortado primera(carpeta.ruta());
        QVERIFY(primera.iniciar({QStringLiteral("actualizar"), carpeta.ruta(), corte},
                                QStringLiteral("pausar rename -sesion 4")));
        const QString donde = primera.esperar({QStringLiteral("pausado"), QStringLiteral("espera actualizar")});
        QVERIFY2(!donde.isEmpty(), qPrintable(primera.lineas().join(u'\n')));
        for (int i = 0; i < otras; ++i) {
            HijoCortado otra(carpeta.ruta());
            QVERIFY(otra.iniciar({QStringLiteral("abrir"), carpeta.ruta()}));
            QVERIFY(!otra.terminar());
            QVERIFY2(otra.lineas().contains(QStringLiteral("abierta")), qPrintable(otra.lineas().join(u'\n')));
        }
        primera.permitir();
        if (donde != QStringLiteral("espera actualizar"))
            QCOMPARE(primera.esperar({QStringLiteral("espera actualizar")}), QStringLiteral("espera actualizar"));
        primera.permitir(QStringLiteral("actualizar"));
        QVERIFY2(primera.terminar(), qPrintable(primera.lineas().join(u'\n')));
        QVERIFY(!primera.lineas().contains(QStringLiteral("confirmado")));
        revertidoSinApartar(carpeta.ruta(), antes);
    }

    // Started on a full disk, room coming back during the session: its
    // crash inside a commit is rolled back all the same.
    void inicioEnDiscoLleno() {
        CarpetaPrograma carpeta;
        const double antes = sumaCurvas();
        cerrar();
        const qint64 tamano = QFileInfo(carpeta.archivo(kArchivoBaseDatos)).size();
        DiscoLleno disco(tamano + 8 * 1024 * 1024);
        QVERIFY2(disco.montado(), qPrintable(disco.error()));
        const QString ruta = disco.carpeta() + QStringLiteral("/");
        for (const QString& nombre : nombresEn(carpeta.ruta()))
            QVERIFY(QFile::copy(carpeta.archivo(nombre), ruta + nombre));
        QVERIFY(disco.llenar());

        HijoCortado hijo(ruta);
        QVERIFY(hijo.iniciar({QStringLiteral("actualizar"), ruta, QStringLiteral("matar unlink -journal 1")}));
        QCOMPARE(hijo.esperar({QStringLiteral("espera actualizar")}), QStringLiteral("espera actualizar"));
        QVERIFY(QFile::remove(disco.archivo(DiscoLleno::kRelleno)));
        hijo.permitir(QStringLiteral("actualizar"));
        QVERIFY2(hijo.terminar(), qPrintable(hijo.lineas().join(u'\n')));
        revertidoSinApartar(ruta, antes);
        cerrar();
    }

    // A database an earlier version left with a write-ahead log, held by
    // another program or another instance when the program starts: what
    // the program reports done is in the file at the next start (or it
    // is refused, saying why), and a log that cannot be told apart is not
    // said to be foreign.
    void registroPrevioRetenido_data() {
        QTest::addColumn<bool>("otraInstancia");
        QTest::newRow("un lector") << false;
        QTest::newRow("otra instancia") << true;
    }
    void registroPrevioRetenido() {
        QFETCH(bool, otraInstancia);
        // The shipped database, never opened by this version, as an earlier
        // version left it.
        CarpetaPrograma carpeta(false);
        {
            QSqlDatabase previa = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("previa"));
            previa.setDatabaseName(carpeta.archivo(kArchivoBaseDatos));
            QVERIFY(previa.open());
            QSqlQuery q(QStringLiteral("PRAGMA journal_mode = WAL"), previa);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
            q.finish();
            previa.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("previa"));

        // Another program reading it, inside a read transaction.
        HijoCortado lector(carpeta.ruta());
        QVERIFY(lector.iniciar({QStringLiteral("leer"), carpeta.ruta()}));
        QCOMPARE(lector.esperar({QStringLiteral("leyendo")}), QStringLiteral("leyendo"));
        // Another instance, started while the reader held the file, writes
        // some, then more once the instance under test has started.
        HijoCortado otra(carpeta.ruta());
        if (otraInstancia) {
            QVERIFY(otra.iniciar({QStringLiteral("escribir"), carpeta.ruta(), QStringLiteral("mas")}));
            QCOMPARE(otra.esperar({QStringLiteral("espera mas")}), QStringLiteral("espera mas"));
            lector.permitir(QStringLiteral("fin"));
            QVERIFY(!lector.terminar());
        }
        HijoCortado hijo(carpeta.ruta());
        QVERIFY(hijo.iniciar({QStringLiteral("escribir"), carpeta.ruta()}));
        QVERIFY2(hijo.esperar({QStringLiteral("espera fin")}) == QStringLiteral("espera fin"),
                 qPrintable(hijo.lineas().join(u'\n') + hijo.errores()));
        if (otraInstancia) {
            otra.permitir(QStringLiteral("mas"));
            QCOMPARE(otra.esperar({QStringLiteral("espera fin")}), QStringLiteral("espera fin"));
        }
        hijo.matar();
        otra.matar();
        lector.matar();

        QStringList confirmadas, rechazos;
        for (HijoCortado* h : {&hijo, &otra})
            for (const QString& l : h->lineas()) {
                if (l.startsWith(QStringLiteral("confirmado ")))
                    confirmadas << l.mid(11);
                if (l.startsWith(QStringLiteral("rechazado ")))
                    rechazos << l.mid(10);
            }
        for (const QString& r : rechazos)
            QVERIFY2(r.contains(QStringLiteral("otro programa")), qPrintable(r));

        QCOMPARE(abrir(carpeta.ruta()), QString());
        QCOMPARE(primerValor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        for (const QString& i : confirmadas)
            QVERIFY2(primerValor(
                         QStringLiteral("SELECT count(*) FROM Analisis WHERE AnalisisNombre = 'Confirmada %1'").arg(i))
                             .toInt() == 1,
                     qPrintable(QStringLiteral("informada y perdida: ") + i));
        for (const QString& aviso : store::BDGranolex().avisos())
            QVERIFY2(!aviso.contains(QStringLiteral("no le pertenece")), qPrintable(aviso));
    }

    // Every commit is reported done only once it outlives a power cut: the
    // journal's removal is made lasting by syncing the folder, before the
    // program goes on.
    void carpetaSincronizadaAntesDeInformar_data() {
        QTest::addColumn<QString>("operacion");
        for (const char* op : {"escritura", "reemplazar", "importar", "compactar"})
            QTest::newRow(op) << QString::fromLatin1(op);
    }
    void carpetaSincronizadaAntesDeInformar() {
        QFETCH(QString, operacion);
        CarpetaPrograma carpeta;
        QString archivo;
        if (operacion == QStringLiteral("reemplazar")) {
            archivo = carpeta.archivo(QStringLiteral("r.zip"));
            store::respaldo::guardarRespaldo(archivo);
        } else if (operacion == QStringLiteral("importar")) {
            archivo = carpeta.archivo(QStringLiteral("data/nucleos.dat"));
        }
        cerrar();
        HijoCortado hijo(carpeta.ruta());
        QVERIFY(hijo.iniciar({QStringLiteral("traza"), carpeta.ruta(), operacion, archivo}));
        QVERIFY(!hijo.terminar());
        const QStringList traza = hijo.traza();
        const qsizetype informado = traza.indexOf(QStringLiteral("confirmado"));
        QVERIFY2(informado > 0, qPrintable(hijo.lineas().join(u'\n')));
        const qsizetype quitado = traza.lastIndexOf(QStringLiteral("unlink zeagron2.mdb-journal"), informado);
        QVERIFY2(quitado >= 0, qPrintable(traza.join(u'\n')));
        QVERIFY2(traza.mid(quitado, informado - quitado).contains(QStringLiteral("sync .")),
                 qPrintable(traza.mid(quitado).join(u'\n')));
    }

    // A copy of the database taken while the program ran, put back after it
    // was killed inside a later commit: it opens as itself, never as a mix
    // with the crash's journal; or it is refused and left untouched.
    void copiaPuestaTrasElCorte_data() {
        QTest::addColumn<QString>("ultima");
        QTest::addColumn<QString>("corte");
        QTest::addColumn<int>("copiaTras");
        for (const char* ultima : {"fila", "reemplazar"})
            for (const char* corte : {"matar unlink -journal 1", "matar write zeagron2.mdb 2"})
                for (int copiaTras : {2, 4})
                    QTest::addRow("%s, %s, copia tras %d", ultima, corte, copiaTras)
                        << QString::fromLatin1(ultima) << QString::fromLatin1(corte) << copiaTras;
    }
    void copiaPuestaTrasElCorte() {
        QFETCH(QString, ultima);
        QFETCH(QString, corte);
        QFETCH(int, copiaTras);
        CarpetaPrograma carpeta;
        // A backup of many analyses: the restore rewrites much of the file.
        {
            store::Transaccion t;
            for (int i = 0; i < 400; ++i)
                store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre, AnalisisObservaciones) "
                                               "VALUES (?, ?)"),
                                {QStringLiteral("Lote %1").arg(i), QString(300, u'o')});
            t.confirmar();
        }
        store::respaldo::guardarRespaldo(carpeta.archivo(QStringLiteral("r.zip")));
        store::ejecutar(QStringLiteral("DELETE FROM Analisis WHERE AnalisisID % 2 = 0"));
        cerrar();

        const QString archivo = carpeta.archivo(kArchivoBaseDatos);
        const QString copia = carpeta.archivo(QStringLiteral("copia/"));
        QVERIFY(QDir().mkpath(copia));
        HijoCortado hijo(carpeta.ruta());
        QVERIFY(hijo.iniciar({QStringLiteral("copia"), carpeta.ruta(), corte, ultima, QString::number(copiaTras)}));
        QCOMPARE(hijo.esperar({QStringLiteral("espera copia")}), QStringLiteral("espera copia"));
        QVERIFY(QFile::copy(archivo, copia + kArchivoBaseDatos));
        const QByteArray bytesCopia = leer(copia + kArchivoBaseDatos);
        hijo.permitir(QStringLiteral("copia"));
        QVERIFY2(hijo.terminar(), qPrintable(hijo.lineas().join(u'\n')));
        QVERIFY(!hijo.lineas().contains(QStringLiteral("confirmado 5")));

        // What the copy holds, read on a copy of its own.
        const QString lectura = carpeta.archivo(QStringLiteral("lectura/"));
        QVERIFY(QDir().mkpath(lectura));
        QVERIFY(QFile::copy(copia + kArchivoBaseDatos, lectura + kArchivoBaseDatos));
        QCOMPARE(abrir(lectura), QString());
        const QString enLaCopia = todoComoTexto();
        cerrar();

        QVERIFY(QFile::remove(archivo));
        QVERIFY(QFile::copy(copia + kArchivoBaseDatos, archivo));
        const QString error = abrir(carpeta.ruta());
        if (!error.isEmpty()) {
            QVERIFY(leer(archivo) == bytesCopia);
            return;
        }
        QCOMPARE(primerValor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(todoComoTexto(), enLaCopia);
        // A journal not played is kept, and the user told in one sentence.
        const QStringList aparte = apartados(carpeta.ruta());
        if (!aparte.isEmpty()) {
            QCOMPARE(store::BDGranolex().avisos().size(), 1);
            QVERIFY2(store::BDGranolex().avisos()[0].contains(aparte[0]), qPrintable(aparte.join(u' ')));
        } else {
            // Only a copy of the very state the killed commit began from
            // takes the journal without harm.
            QCOMPARE(copiaTras, 4);
        }
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QStringLiteral("--hijo"))
        return correrHijo(args.mid(2));
    TestDiario prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_diario.moc"
