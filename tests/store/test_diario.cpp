// The journal a crash leaves beside the database: it is rolled back when it
// is the file's own, whatever other instances did meanwhile, whatever the
// disk's room at start, and set aside (never played) onto a copy the user put
// back. Every commit reported done is in the file at the next start, power
// cut included: the folder is synced once the journal is gone, before the
// commit is reported. Each case holds a child process at a chosen file
// operation or at the file's lock, or kills it there, and opens the folder
// as the program does.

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
#include <QThread>

#include <memory>
#include <vector>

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
            // Another program reading the database, with its own connection,
            // until the parent lets it go or, with a time, for that long: it
            // then lets go by itself while the parent is busy opening.
            QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lector"));
            bd.setDatabaseName(carpeta + kArchivoBaseDatos);
            if (!bd.open())
                return 2;
            QSqlQuery q(bd);
            if (!q.exec(QStringLiteral("BEGIN")) || !q.exec(QStringLiteral("SELECT count(*) FROM Curvas")) || !q.next())
                return 2;
            HijoCortado::decir(QStringLiteral("leyendo"));
            if (regla.isEmpty()) {
                HijoCortado::esperarPermiso(QStringLiteral("fin"));
                return 0;
            }
            QThread::msleep(regla.toULong());
            q.finish();
            if (!q.exec(QStringLiteral("COMMIT")))
                return 2;
            HijoCortado::decir(QStringLiteral("soltado"));
            return 0;
        }
        if (operacion == QStringLiteral("crudo")) {
            // Another tool writing the database with the engine's defaults,
            // killed inside its commit by the rule; with "derrame", its few
            // pages of memory spill changed pages onto the file long before
            // the commit touches the first page.
            QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crudo"));
            bd.setDatabaseName(carpeta + kArchivoBaseDatos);
            if (!bd.open())
                return 2;
            QSqlQuery q(bd);
            const bool derrame = mas == QStringLiteral("derrame");
            if (derrame && !q.exec(QStringLiteral("PRAGMA cache_size = 5")))
                return 2;
            HijoCortado::armar(regla);
            if (!q.exec(QStringLiteral("BEGIN")) ||
                !q.exec(QStringLiteral("UPDATE Curvas SET CurvaValorA = CurvaValorA + 1")) ||
                !q.exec(QStringLiteral("COMMIT")))
                return 2;
            HijoCortado::decir(QStringLiteral("confirmado"));
            return 0;
        }
        abrirComoElPrograma(carpeta);
        for (const QString& aviso : store::BDGranolex().avisos())
            HijoCortado::decir(QStringLiteral("aviso ") + aviso.simplified());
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

// Files set aside: their own name, then the date and time, then a number
// when two were set aside in the same second.
QStringList apartados(const QString& carpeta) {
    static const QRegularExpression fechado(QStringLiteral("\\.\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(-\\d+)?$"));
    return nombresEn(carpeta).filter(fechado);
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

const QByteArray kMagiaDiario = QByteArray::fromHex("d9d505f920a163d7");

// A journal beside the database a crash left: an instance killed inside a
// commit that changes every curve (the folder's database may be a link to
// archivo). With ajeno, a copy of the file taken two commits before is then
// put in its place: the journal is not its own, and its pages do not fit
// it. Leaves in esperado what the folder must hold once the journal is
// rolled back or set aside, and in diario the journal's bytes. The folder's
// database is open on entry, closed on return.
void dejarDiario(const QString& carpeta, const QString& archivo, bool ajeno, const QString& corte, QString* esperado,
                 QByteArray* diario) {
    *esperado = todoComoTexto();
    const QString vieja = carpeta + QStringLiteral("vieja.mdb");
    if (ajeno) {
        cerrar();
        QVERIFY(QFile::copy(archivo, vieja));
        QCOMPARE(abrir(carpeta), QString());
        // Curves the crash's journal then keeps as they were after this:
        // played onto the copy, they would not match its indexes.
        store::ejecutar(QStringLiteral("DELETE FROM Curvas WHERE CurvaID % 7 = 0"));
        escribirFila(1);
    }
    cerrar();
    HijoCortado hijo(carpeta);
    QVERIFY(hijo.iniciar({QStringLiteral("actualizar"), carpeta, corte}));
    QCOMPARE(hijo.esperar({QStringLiteral("espera actualizar")}), QStringLiteral("espera actualizar"));
    hijo.permitir(QStringLiteral("actualizar"));
    QVERIFY2(hijo.terminar(), qPrintable(hijo.lineas().join(u'\n')));
    *diario = leer(archivo + QStringLiteral("-journal"));
    QVERIFY(diario->startsWith(kMagiaDiario));
    if (ajeno) {
        QVERIFY(QFile::remove(archivo));
        QVERIFY(QFile::rename(vieja, archivo));
    }
}

// Runs statements on a database file with the engine's defaults, as
// another tool would.
bool conOtraHerramienta(const QString& archivo, const QStringList& sentencias) {
    bool hecho = false;
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("herramienta"));
        bd.setDatabaseName(archivo);
        hecho = bd.open();
        QSqlQuery q(bd);
        for (const QString& sql : sentencias)
            hecho = hecho && q.exec(sql);
        q.finish();
        bd.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("herramienta"));
    return hecho;
}

// What a database file holds, read as the program reads it on a copy of
// its own (the file itself left as it is).
QString contenidoDe(const QString& archivo, const QString& carpetaLectura) {
    if (!QDir().mkpath(carpetaLectura) || !QFile::copy(archivo, carpetaLectura + kArchivoBaseDatos) ||
        !abrir(carpetaLectura).isEmpty())
        return QStringLiteral("(no se pudo leer)");
    const QString texto = todoComoTexto();
    cerrar();
    return texto;
}

// The journal was set aside beside archivo under a dated name, whole, and
// the notice names it: the one sentence the opening has to tell.
void apartadoConAviso(const QString& archivo, const QByteArray& diario, const QStringList& avisos) {
    const QString carpeta = QFileInfo(archivo).absolutePath() + QStringLiteral("/");
    const QStringList aparte = apartados(carpeta);
    QCOMPARE(aparte.size(), 1);
    QVERIFY2(aparte[0].startsWith(QFileInfo(archivo).fileName() + QStringLiteral("-journal.")), qPrintable(aparte[0]));
    QVERIFY(leer(carpeta + aparte[0]) == diario);
    QVERIFY(!QFileInfo::exists(archivo + QStringLiteral("-journal")));
    QCOMPARE(avisos.size(), 1);
    QVERIFY2(avisos[0].contains(aparte[0]), qPrintable(avisos[0]));
}

} // namespace

class TestDiario : public QObject {
    Q_OBJECT

private slots:
    // Instances started at once onto a journal a crash left: held where
    // they meet, at the file's lock (the first holding the file to read, the
    // others refused the lock it or another holds), then let go together.
    // One judges the journal, the others wait for it or are refused as the
    // file in use; none plays a journal that is not the file's own, and the
    // file's own is rolled back, never set aside.
    void instanciasALaVez_data() {
        QTest::addColumn<bool>("ajeno");
        QTest::addColumn<QString>("corte");
        QTest::addColumn<int>("otras");
        const QString alFinal = QStringLiteral("matar unlink -journal 1");
        const QString escribiendo = QStringLiteral("matar write zeagron2.mdb 3");
        QTest::newRow("propio, cortada al final, dos") << false << alFinal << 1;
        QTest::newRow("propio, cortada escribiendo, dos") << false << escribiendo << 1;
        QTest::newRow("propio, cortada al final, tres") << false << alFinal << 2;
        QTest::newRow("ajeno, dos") << true << alFinal << 1;
        QTest::newRow("ajeno, tres") << true << alFinal << 2;
    }
    void instanciasALaVez() {
        QFETCH(bool, ajeno);
        QFETCH(QString, corte);
        QFETCH(int, otras);
        CarpetaPrograma carpeta;
        const QString archivo = carpeta.archivo(kArchivoBaseDatos);
        QString esperado;
        QByteArray diario;
        dejarDiario(carpeta.ruta(), archivo, ajeno, corte, &esperado, &diario);
        if (QTest::currentTestFailed())
            return;

        std::vector<std::unique_ptr<HijoCortado>> instancias;
        for (int i = 0; i <= otras; ++i) {
            instancias.push_back(std::make_unique<HijoCortado>(carpeta.ruta()));
            HijoCortado& h = *instancias.back();
            QVERIFY(h.iniciar({QStringLiteral("abrir"), carpeta.ruta()},
                              i == 0 ? QStringLiteral("pausar lock zeagron2.mdb 1")
                                     : QStringLiteral("pausar busy zeagron2.mdb 1")));
            QVERIFY2(h.esperar({QStringLiteral("pausado")}) == QStringLiteral("pausado"),
                     qPrintable(h.lineas().join(u'\n') + h.errores()));
        }
        for (const auto& h : instancias)
            h->permitir();
        int abiertas = 0;
        QStringList avisos;
        for (const auto& h : instancias) {
            QVERIFY(!h->terminar());
            const QString dijo = h->lineas().join(u'\n');
            if (h->lineas().contains(QStringLiteral("abierta")))
                ++abiertas;
            else
                QVERIFY2(dijo.contains(QStringLiteral("está en uso por otro programa")), qPrintable(dijo));
            for (const QString& l : h->lineas())
                if (l.startsWith(QStringLiteral("aviso ")))
                    avisos << l.mid(6);
        }
        QVERIFY(abiertas >= 1);

        QCOMPARE(abrir(carpeta.ruta()), QString());
        QCOMPARE(primerValor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(todoComoTexto(), esperado);
        QCOMPARE(store::BDGranolex().avisos(), QStringList());
        if (ajeno)
            apartadoConAviso(archivo, diario, avisos);
        else
            QCOMPARE(apartados(carpeta.ruta()), QStringList());
    }

    // A journal another database left beside the file while another
    // program reads it: the opening waits for the file as the engine would,
    // and judges the journal once it has the file to itself; a reader that
    // does not let go keeps the file from opening, said so, with the file
    // and the journal left as they were. Never is the journal played.
    void diarioAjenoMientrasOtroLee_data() {
        QTest::addColumn<QString>("lectura");
        QTest::newRow("suelta a los 2 s") << QStringLiteral("2000");
        QTest::newRow("no suelta") << QString();
    }
    void diarioAjenoMientrasOtroLee() {
        QFETCH(QString, lectura);
        CarpetaPrograma carpeta;
        const QString archivo = carpeta.archivo(kArchivoBaseDatos);
        QString esperado;
        QByteArray diario;
        dejarDiario(carpeta.ruta(), archivo, true, QStringLiteral("matar unlink -journal 1"), &esperado, &diario);
        if (QTest::currentTestFailed())
            return;
        // The reader opens the file while no journal lies beside it: the
        // engine would play it itself on opening.
        const QString fuera = carpeta.archivo(QStringLiteral("diario-fuera"));
        QVERIFY(QFile::rename(archivo + QStringLiteral("-journal"), fuera));
        HijoCortado lector(carpeta.ruta());
        QVERIFY(lector.iniciar({QStringLiteral("leer"), carpeta.ruta(), lectura}));
        QCOMPARE(lector.esperar({QStringLiteral("leyendo")}), QStringLiteral("leyendo"));
        QVERIFY(QFile::rename(fuera, archivo + QStringLiteral("-journal")));
        const QByteArray bytes = leer(archivo);

        const QString error = abrir(carpeta.ruta());
        const QStringList avisos = store::BDGranolex().avisos();
        cerrar();
        if (!error.isEmpty()) {
            QVERIFY2(error.contains(QStringLiteral("está en uso por otro programa")), qPrintable(error));
            QVERIFY(leer(archivo) == bytes);
            QVERIFY(leer(archivo + QStringLiteral("-journal")) == diario);
            QCOMPARE(apartados(carpeta.ruta()), QStringList());
            lector.permitir(QStringLiteral("fin"));
        } else {
            QVERIFY2(!lectura.isEmpty(), "abierta con el archivo en uso");
            apartadoConAviso(archivo, diario, avisos);
        }
        QVERIFY(!lector.terminar());
        QCOMPARE(abrir(carpeta.ruta()), QString());
        QCOMPARE(primerValor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(todoComoTexto(), esperado);
    }

    // Another tool's journal beside a database it was not made for, where
    // the counter and the first page alone would take it: made on an
    // unmarked file, beside a marked one whose counter is one above it (a
    // mark taken only from the transaction that gave it: one that holds the
    // first page alone); or with no first page in it, beside a file shorter
    // than the one the journal began from. Set aside, never played.
    void diarioDeOtraBase_data() {
        QTest::addColumn<QString>("caso");
        QTest::newRow("sin marca, contador uno menos") << QStringLiteral("marca");
        QTest::newRow("sin primera pagina, archivo mas corto") << QStringLiteral("derrame");
    }
    void diarioDeOtraBase() {
        QFETCH(QString, caso);
        // The database as it ships: no mark, never opened by the program.
        CarpetaPrograma carpeta(false);
        const QString archivo = carpeta.archivo(kArchivoBaseDatos);
        const QString otra = carpeta.archivo(QStringLiteral("otra.mdb"));
        QVERIFY(QFile::copy(archivo, otra));
        // The other database: one commit that changes the curves the
        // journal keeps and gives a mark.
        QVERIFY(conOtraHerramienta(otra,
                                   {QStringLiteral("BEGIN"), QStringLiteral("DELETE FROM Curvas WHERE CurvaID % 7 = 0"),
                                    QStringLiteral("PRAGMA user_version = 12345"), QStringLiteral("COMMIT")}));
        QString corte = QStringLiteral("matar unlink -journal 1");
        if (caso == QStringLiteral("derrame")) {
            // The journal's database grown well past the other.
            QStringList sentencias{QStringLiteral("BEGIN")};
            for (int i = 0; i < 300; ++i)
                sentencias << QStringLiteral("INSERT INTO Analisis (AnalisisNombre, AnalisisObservaciones) VALUES "
                                             "('Lote %1', lower(hex(randomblob(1000))))")
                                  .arg(i);
            sentencias << QStringLiteral("COMMIT");
            QVERIFY(conOtraHerramienta(archivo, sentencias));
            corte = QStringLiteral("matar write zeagron2.mdb 1");
        }
        const QString esperado = contenidoDe(otra, carpeta.archivo(QStringLiteral("lectura/")));
        {
            HijoCortado hijo(carpeta.ruta());
            QVERIFY(hijo.iniciar({QStringLiteral("crudo"), carpeta.ruta(), corte, caso}));
            QVERIFY2(hijo.terminar(), qPrintable(hijo.lineas().join(u'\n') + hijo.errores()));
        }
        const QByteArray diario = leer(archivo + QStringLiteral("-journal"));
        QVERIFY(diario.startsWith(kMagiaDiario));
        QVERIFY(QFile::remove(archivo));
        QVERIFY(QFile::rename(otra, archivo));

        QCOMPARE(abrir(carpeta.ruta()), QString());
        QCOMPARE(primerValor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(todoComoTexto(), esperado);
        apartadoConAviso(archivo, diario, store::BDGranolex().avisos());
    }

    // The program folder's database a symbolic link to a file elsewhere:
    // the engine keeps the journal beside that file, and there it is
    // judged: the file's own rolled back, another's set aside.
    void baseEnlazada_data() {
        QTest::addColumn<bool>("ajeno");
        QTest::newRow("propio") << false;
        QTest::newRow("ajeno") << true;
    }
    void baseEnlazada() {
        QFETCH(bool, ajeno);
        CarpetaPrograma carpeta;
        cerrar();
        const QString lejos = carpeta.archivo(QStringLiteral("lejos/"));
        QVERIFY(QDir().mkpath(lejos));
        const QString real = lejos + QStringLiteral("base.mdb");
        QVERIFY(QFile::rename(carpeta.archivo(kArchivoBaseDatos), real));
        QVERIFY(QFile::link(real, carpeta.archivo(kArchivoBaseDatos)));
        QCOMPARE(abrir(carpeta.ruta()), QString());
        QString esperado;
        QByteArray diario;
        dejarDiario(carpeta.ruta(), real, ajeno, QStringLiteral("matar unlink -journal 1"), &esperado, &diario);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(abrir(carpeta.ruta()), QString());
        QCOMPARE(primerValor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(todoComoTexto(), esperado);
        QVERIFY(QFileInfo(carpeta.archivo(kArchivoBaseDatos)).isSymLink());
        QCOMPARE(apartados(carpeta.ruta()), QStringList());
        if (ajeno) {
            apartadoConAviso(real, diario, store::BDGranolex().avisos());
        } else {
            QCOMPARE(store::BDGranolex().avisos(), QStringList());
            QCOMPARE(apartados(lejos), QStringList());
            QVERIFY(!QFileInfo::exists(real + QStringLiteral("-journal")));
        }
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
    // with the crash's journal.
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

        const QByteArray diario = leer(archivo + QStringLiteral("-journal"));
        QVERIFY(diario.startsWith(kMagiaDiario));
        QVERIFY(QFile::remove(archivo));
        QVERIFY(QFile::copy(copia + kArchivoBaseDatos, archivo));
        QCOMPARE(abrir(carpeta.ruta()), QString());
        QCOMPARE(primerValor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(todoComoTexto(), enLaCopia);
        if (copiaTras == 4) {
            // A copy of the very state the killed commit began from: the
            // journal is its own, rolled back, and nothing is said.
            QCOMPARE(store::BDGranolex().avisos(), QStringList());
            QCOMPARE(apartados(carpeta.ruta()), QStringList());
            QVERIFY(!QFileInfo::exists(archivo + QStringLiteral("-journal")));
        } else {
            // An older one: the journal is kept apart, the user told.
            apartadoConAviso(archivo, diario, store::BDGranolex().avisos());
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
