// Bulk transactions (the restores, the regions import) that change more
// pages than the engine may keep in memory: their pages go out to the file
// before the commit, and a crash at that point leaves a journal that the
// next start takes for the file's own and rolls back, telling nothing. The
// ordinary transactions that follow keep their pages in memory again.

#include "archivosrespaldo.h"
#include "basedatos.h"
#include "carpetaprograma.h"
#include "estado.h"
#include "importacion.h"
#include "respaldo.h"
#include "volcado.h"
#include "zipmemoria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What a crash would leave while a transaction sends pages to the file
// ahead of its commit: through the engine's hook for its calls to the
// system, the database file and its journal are copied to another folder
// right before the n-th write of a page other than the first, while the
// first page has not been written (a commit writes it first of all).
class ImagenDeCorte {
public:
    ImagenDeCorte(const QString& base, const QString& destino, int enEscritura) {
        estado() = {QFileInfo(base).canonicalFilePath().toLocal8Bit(), destino, enEscritura};
        vfs_ = sqlite3_vfs_find(nullptr);
        struct Llamada {
            const char* nombre;
            sqlite3_syscall_ptr propia;
            sqlite3_syscall_ptr* real;
        };
        const Llamada llamadas[] = {
            {"write", reinterpret_cast<sqlite3_syscall_ptr>(&escribir), &estado().write},
            {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&escribirEn), &estado().pwrite},
            {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&escribirEn64), &estado().pwrite64},
        };
        for (const Llamada& l : llamadas) {
            *l.real = vfs_->xGetSystemCall(vfs_, l.nombre);
            if (*l.real && vfs_->xSetSystemCall(vfs_, l.nombre, l.propia) == SQLITE_OK)
                cambiadas_ << l.nombre;
        }
    }
    ~ImagenDeCorte() {
        for (const QByteArray& llamada : cambiadas_)
            vfs_->xSetSystemCall(vfs_, llamada.constData(), nullptr);
        estado() = {};
    }
    ImagenDeCorte(const ImagenDeCorte&) = delete;
    ImagenDeCorte& operator=(const ImagenDeCorte&) = delete;

    bool activa() const { return !cambiadas_.isEmpty(); }
    bool tomada() const { return estado().tomada; }
    // Pages written to the file before its first page.
    int adelantadas() const { return estado().adelantadas; }

private:
    struct Estado {
        QByteArray base;
        QString destino;
        int enEscritura = 0;
        int adelantadas = 0;
        bool primeraEscrita = false;
        bool tomada = false;
        sqlite3_syscall_ptr write = nullptr, pwrite = nullptr, pwrite64 = nullptr;
    };
    static Estado& estado() {
        static Estado e;
        return e;
    }

    static void antesDeEscribir(int fd, off_t desde) {
        Estado& e = estado();
        char enlace[64];
        std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
        char ruta[4096];
        const ssize_t n = readlink(enlace, ruta, sizeof ruta);
        if (n <= 0 || QByteArrayView(ruta, n) != e.base)
            return;
        if (desde == 0)
            e.primeraEscrita = true;
        if (e.primeraEscrita || e.tomada || ++e.adelantadas < e.enEscritura)
            return;
        e.tomada = true;
        const QString base = QString::fromLocal8Bit(e.base);
        for (const QString& sufijo : {QString(), QStringLiteral("-journal")}) {
            QFile desdeArchivo(base + sufijo);
            QFile hacia(e.destino + QStringLiteral("/") + kArchivoBaseDatos + sufijo);
            if (desdeArchivo.open(QIODevice::ReadOnly) && hacia.open(QIODevice::WriteOnly))
                hacia.write(desdeArchivo.readAll());
        }
    }
    static ssize_t escribir(int fd, const void* datos, size_t n) {
        antesDeEscribir(fd, lseek(fd, 0, SEEK_CUR));
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(estado().write)(fd, datos, n);
    }
    static ssize_t escribirEn(int fd, const void* datos, size_t n, off_t desde) {
        antesDeEscribir(fd, desde);
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(estado().pwrite)(fd, datos, n, desde);
    }
    static ssize_t escribirEn64(int fd, const void* datos, size_t n, off_t desde) {
        antesDeEscribir(fd, desde);
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(estado().pwrite64)(fd, datos, n, desde);
    }

    sqlite3_vfs* vfs_ = nullptr;
    QList<QByteArray> cambiadas_;
};

// Little memory for the engine: its caches give pages back before they
// grow past about a megabyte more than they hold now, as a transaction
// larger than its share of memory finds them.
class PocaMemoria {
public:
    PocaMemoria() : antes_(sqlite3_soft_heap_limit64(sqlite3_memory_used() + 1024 * 1024)) {}
    ~PocaMemoria() { sqlite3_soft_heap_limit64(antes_); }
    PocaMemoria(const PocaMemoria&) = delete;
    PocaMemoria& operator=(const PocaMemoria&) = delete;

private:
    sqlite3_int64 antes_;
};

// The page of the journal's first record (the engine's documented format:
// a header as long as a sector, then records of page number, page and
// checksum); 0 when the journal holds none.
quint32 primeraPaginaDelDiario(const QString& diario) {
    const QByteArray d = leer(diario);
    if (d.size() < 28 || !d.startsWith(QByteArray::fromHex("d9d505f920a163d7")))
        return 0;
    const quint32 sector = qFromBigEndian<quint32>(d.constData() + 20);
    if (d.size() < qsizetype(sector) + 4)
        return 0;
    return qFromBigEndian<quint32>(d.constData() + sector);
}

void cerrar() {
    tabEstado().cerrar();
    store::BDGranolex().cerrar();
}

void abrir(const QString& archivo) {
    store::BDGranolex().abrir(archivo);
    tabEstado().abrir();
}

// 5,000 analyses of ten scenarios each, some megabytes of pages.
void llenarUsuario() {
    store::Transaccion t;
    store::ejecutar("DELETE FROM Escenarios");
    store::ejecutar("DELETE FROM Analisis");
    store::ejecutar("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 5000) "
                    "INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones) "
                    "SELECT n, 'Lote ' || n, 'Observaciones del lote ' || n FROM k");
    store::ejecutar("INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre, EscenarioP80ValorA, "
                    "EscenarioP80Funcion) SELECT AnalisisID, 'Escenario ' || e.n, AnalisisID * 1.5 + e.n, "
                    "'y = a + bx + cx2' FROM Analisis, (WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                    "FROM k WHERE n < 10) SELECT n FROM k) AS e");
    t.confirmar();
}

// The shipped regions file with its curves repeated ten times.
QString regionesGrandes(const CarpetaPrograma& c) {
    const QString mdb = c.archivo("fuente.mdb");
    escribir(mdb, store::leerMiembros(c.archivo("data/nucleos.dat"), {"nucleos.mdb"}).value("nucleos.mdb"));
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase("QSQLITE", "fuente");
        bd.setDatabaseName(mdb);
        if (!bd.open())
            qFatal("fuente");
        QSqlQuery q(bd);
        if (!q.exec("INSERT INTO Curvas (CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, CurvaCurva, "
                    "CurvaValorA, CurvaValorB, CurvaValorC) SELECT CurvaNucleo, CurvaCultivar, "
                    "CurvaCondicionHidrica, CurvaSerie, CurvaCurva || r.n, CurvaValorA, CurvaValorB, CurvaValorC "
                    "FROM Curvas, (WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 9) "
                    "SELECT n FROM r) AS r"))
            qFatal("%s", qPrintable(q.lastError().text()));
        q.finish();
        bd.close();
    }
    QSqlDatabase::removeDatabase("fuente");
    const QString dat = c.archivo("grande.dat");
    hacerZip(dat, {{"nucleos.mdb", leer(mdb)}});
    QFile::remove(mdb);
    return dat;
}

// The operation of the row on the program folder: its file (a regions file
// or an archive), the data made different from what it brings.
QString preparar(const CarpetaPrograma& carpeta, const QString& operacion) {
    if (operacion == QLatin1String("importar")) {
        const QString dat = regionesGrandes(carpeta);
        store::ejecutar("DELETE FROM Curvas WHERE CurvaID % 2 = 0");
        return dat;
    }
    llenarUsuario();
    const QString archivo = carpeta.archivo("copia.zip");
    store::respaldo::guardarRespaldo(archivo);
    store::ejecutar("DELETE FROM Analisis WHERE AnalisisID % 3 = 0");
    store::ejecutar("UPDATE Escenarios SET EscenarioNombre = 'cambiado' WHERE EscenarioID % 7 = 0");
    return archivo;
}

void correr(const QString& operacion, const QString& archivo) {
    if (operacion == QLatin1String("importar"))
        store::importacion::importarNucleos(archivo);
    else
        restaurar(archivo, operacion == QLatin1String("agregar"));
}

} // namespace

class TestTransaccionLote : public QObject {
    Q_OBJECT

private slots:
    void operaciones_data() {
        QTest::addColumn<QString>("operacion");
        for (const char* op : {"importar", "reemplazar", "agregar"})
            QTest::newRow(op) << QString::fromLatin1(op);
    }

    // Killed once the work has sent some pages to the file: the file opens
    // as it was, the journal rolled back, nothing set aside or told.
    void paginasAntesDeConfirmar_data() { operaciones_data(); }
    void paginasAntesDeConfirmar() {
        QFETCH(QString, operacion);
        CarpetaPrograma carpeta;
        const QString archivo = preparar(carpeta, operacion);
        const QString antes = todoComoTexto();
        QTemporaryDir corte;
        int adelantadas = 0;
        {
            const PocaMemoria poca;
            const ImagenDeCorte imagen(carpeta.archivo(kArchivoBaseDatos), corte.path(), 20);
            QVERIFY(imagen.activa());
            correr(operacion, archivo);
            adelantadas = imagen.adelantadas();
            QVERIFY2(imagen.tomada(),
                     qPrintable(QStringLiteral("%1 páginas fueron al archivo antes de confirmar").arg(adelantadas)));
        }
        const QString despues = todoComoTexto();
        QVERIFY(despues != antes);
        const QString diario = corte.filePath(kArchivoBaseDatos + QStringLiteral("-journal"));
        QCOMPARE(primeraPaginaDelDiario(diario), 1u);

        cerrar();
        abrir(corte.filePath(kArchivoBaseDatos));
        QVERIFY2(store::BDGranolex().avisos().isEmpty(), qPrintable(store::BDGranolex().avisos().join(u'\n')));
        QCOMPARE(primerValor("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QVERIFY(todoComoTexto() == antes);
        QCOMPARE(QDir(corte.path()).entryList(QDir::Files), QStringList{kArchivoBaseDatos});
        cerrar();
        abrir(carpeta.archivo(kArchivoBaseDatos));
        QVERIFY(todoComoTexto() == despues);
    }

    // After the work, whole or failed, an ordinary transaction keeps its
    // pages in memory until its commit again, however little memory there is.
    void despuesVuelveALaMemoria_data() {
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<bool>("falla");
        QTest::newRow("importar") << "importar" << false;
        QTest::newRow("reemplazar") << "reemplazar" << false;
        QTest::newRow("reemplazar con falla") << "reemplazar" << true;
        QTest::newRow("agregar con falla") << "agregar" << true;
    }
    void despuesVuelveALaMemoria() {
        QFETCH(QString, operacion);
        QFETCH(bool, falla);
        CarpetaPrograma carpeta;
        QString archivo = preparar(carpeta, operacion);
        if (falla) {
            // Its last line names an analysis the archive does not hold.
            auto miembros = store::leerMiembros(archivo, {"analisis.txt", "escenario.txt", "estado.txt"});
            QByteArray escenarios = miembros.value("escenario.txt");
            const QByteArray ultima = escenarios.mid(escenarios.lastIndexOf("\r\n", escenarios.size() - 3) + 2);
            QList<QByteArray> campos = ultima.split(';');
            campos[0] = "\"999999\"";
            campos[1] = "\"999999\"";
            escenarios += campos.join(';');
            archivo = carpeta.archivo("fallida.zip");
            hacerZip(archivo, {{"analisis.txt", miembros.value("analisis.txt")},
                               {"escenario.txt", escenarios},
                               {"estado.txt", miembros.value("estado.txt")}});
        }
        const PocaMemoria poca;
        QString error;
        try {
            correr(operacion, archivo);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        QCOMPARE(error.contains("999999"), falla);

        QTemporaryDir corte;
        const ImagenDeCorte imagen(carpeta.archivo(kArchivoBaseDatos), corte.path(), 1);
        QVERIFY(imagen.activa());
        store::Transaccion t;
        store::ejecutar("UPDATE Curvas SET CurvaValorA = CurvaValorA + 1");
        store::ejecutar("UPDATE Escenarios SET EscenarioNombre = EscenarioNombre || ' bis'");
        QCOMPARE(imagen.adelantadas(), 0);
        t.confirmar();
        QCOMPARE(imagen.adelantadas(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTransaccionLote)
#include "test_transaccionlote.moc"
