// Killed at any file operation, the database survives: each operation that
// writes the database (opening it, a small write, a large update, a
// replacing restore, the regions import, the compaction) runs in a child
// that is killed before its n-th write, sync, truncation, unlink or rename
// in the program folder, for every n near those that matter and a dense
// sample of the rest. The folder then opens as the program opens it: the
// file passes the engine's check, holds the work whole or not at all (and
// whole once the child reported it done), and nothing was set aside.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "compactacion.h"
#include "consulta.h"
#include "estado.h"
#include "hijocortado.h"
#include "importacion.h"
#include "respaldo.h"
#include "volcado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// ---- The child: opens the folder as the program does and runs one
// operation, saying when its work is reported done. --------------------------

int correrHijo(const QStringList& args) {
    const QString operacion = args.value(0);
    const QString carpeta = args.value(1);
    const QString archivo = args.value(2);
    try {
        RutaPrograma = carpeta;
        store::BDGranolex().abrir(carpeta + kArchivoBaseDatos);
        tabEstado().abrir();
        if (operacion == QStringLiteral("escritura")) {
            tabEstado().asignar(QStringLiteral("PrecioTrigo"), 321.5);
            tabEstado().publicar();
        } else if (operacion == QStringLiteral("actualizacion")) {
            store::Transaccion t;
            store::ejecutar(QStringLiteral("UPDATE Curvas SET CurvaValorA = CurvaValorA + 1"));
            store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisObservaciones = AnalisisNombre"));
            t.confirmar();
        } else if (operacion == QStringLiteral("reemplazar")) {
            store::respaldo::reemplazarDatos(archivo);
        } else if (operacion == QStringLiteral("importar")) {
            store::importacion::importarNucleos(archivo);
        } else if (operacion == QStringLiteral("compactar")) {
            store::compactarBaseDatos(carpeta);
        }
        HijoCortado::decir(QStringLiteral("confirmado"));
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
    } catch (const std::exception& e) {
        HijoCortado::decir(QStringLiteral("falla ") + QString::fromUtf8(e.what()).simplified());
        return 2;
    }
    HijoCortado::decir(QStringLiteral("cuenta %1").arg(HijoCortado::cuenta()));
    return 0;
}

// ---- The parent. -------------------------------------------------------------

// The name of a file set aside: its own, then the date and time it was set
// aside, then a number when two were set aside in the same second.
const QRegularExpression apartado(QStringLiteral("\\.\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(-\\d+)?$"));

void cerrar() {
    tabEstado().cerrar();
    store::BDGranolex().cerrar();
}

// The database's files in the folder back to the bytes they had.
bool restablecer(const QString& carpeta, const QByteArray& base) {
    for (const QString& n : QDir(carpeta).entryList({QStringLiteral("zeagron2*")}, QDir::Files | QDir::Hidden))
        if (!QFile::remove(carpeta + n))
            return false;
    QFile f(carpeta + kArchivoBaseDatos);
    return f.open(QIODevice::WriteOnly) && f.write(base) == base.size();
}

// Which operations to kill before: every one up to the first few dozen,
// each sync, truncation, unlink or rename and the one after it, the last,
// and an even sample of the writes between.
QList<int> puntos(const QStringList& traza) {
    QSet<int> n;
    const int total = int(traza.size());
    for (int i = 1; i <= std::min(total, 20); ++i)
        n << i;
    for (int i = 1; i <= total; ++i)
        if (!traza[i - 1].startsWith(QStringLiteral("write "))) {
            n << i;
            if (i < total)
                n << i + 1;
        }
    const int paso = std::max(1, total / 30);
    for (int i = 1; i <= total; i += paso)
        n << i;
    n << total;
    QList<int> lista(n.begin(), n.end());
    std::sort(lista.begin(), lista.end());
    return lista;
}

} // namespace

class TestCortes : public QObject {
    Q_OBJECT

private slots:
    void cortes_data() {
        QTest::addColumn<QString>("operacion");
        for (const char* op : {"abrir", "escritura", "actualizacion", "reemplazar", "importar", "compactar"})
            QTest::newRow(op) << QString::fromLatin1(op);
    }
    void cortes() {
        QFETCH(QString, operacion);
        QTemporaryDir fuera;
        QString archivo;
        // Opening is tried on the database as it ships, which the first
        // opening gives its lineage mark; the rest on one already in use.
        QByteArray base;
        if (operacion == QStringLiteral("abrir")) {
            QFile f(CarpetaPrograma::carpetaOriginal() + kArchivoBaseDatos);
            QVERIFY(f.open(QIODevice::ReadOnly));
            base = f.readAll();
        }
        CarpetaPrograma carpeta;
        {
            store::Transaccion t;
            for (int i = 0; i < 300; ++i)
                store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre, AnalisisObservaciones) "
                                               "VALUES (?, ?)"),
                                {QStringLiteral("Lote %1").arg(i), QString(200, u'o')});
            t.confirmar();
        }
        if (operacion == QStringLiteral("reemplazar")) {
            archivo = fuera.filePath(QStringLiteral("r.zip"));
            store::respaldo::guardarRespaldo(archivo);
            store::ejecutar(QStringLiteral("DELETE FROM Analisis WHERE AnalisisID % 3 = 0"));
        } else if (operacion == QStringLiteral("importar")) {
            archivo = fuera.filePath(QStringLiteral("regiones.dat"));
            QVERIFY(QFile::copy(carpeta.archivo(QStringLiteral("data/nucleos.dat")), archivo));
            store::ejecutar(QStringLiteral("DELETE FROM Curvas WHERE CurvaID % 2 = 0"));
        } else {
            store::ejecutar(QStringLiteral("DELETE FROM Analisis WHERE AnalisisID % 2 = 0"));
        }
        QString antes = operacion == QStringLiteral("abrir") ? QString() : todoComoTexto();
        cerrar();
        if (operacion == QStringLiteral("abrir")) {
            QVERIFY(restablecer(carpeta.ruta(), base));
            store::BDGranolex().abrir(carpeta.archivo(kArchivoBaseDatos));
            antes = todoComoTexto();
            cerrar();
        } else {
            QFile f(carpeta.archivo(kArchivoBaseDatos));
            QVERIFY(f.open(QIODevice::ReadOnly));
            base = f.readAll();
        }

        // The whole of the work, counted and traced.
        QStringList traza;
        QString despues;
        {
            QVERIFY(restablecer(carpeta.ruta(), base));
            HijoCortado hijo(carpeta.ruta());
            QVERIFY(hijo.iniciar({operacion, carpeta.ruta(), archivo}));
            QVERIFY(!hijo.terminar());
            QVERIFY2(hijo.lineas().contains(QStringLiteral("confirmado")), qPrintable(hijo.lineas().join(u'\n')));
            traza = hijo.traza();
            QVERIFY(!traza.isEmpty());
            store::BDGranolex().abrir(carpeta.archivo(kArchivoBaseDatos));
            despues = todoComoTexto();
            cerrar();
        }
        if (operacion != QStringLiteral("abrir") && operacion != QStringLiteral("compactar"))
            QVERIFY(despues != antes);

        int vistos = 0;
        for (int n : puntos(traza)) {
            QVERIFY(restablecer(carpeta.ruta(), base));
            HijoCortado hijo(carpeta.ruta());
            QVERIFY(hijo.iniciar({operacion, carpeta.ruta(), archivo}, QStringLiteral("matar * * %1").arg(n)));
            const bool matado = hijo.terminar();
            const QString donde =
                QStringLiteral("%1, antes de la operación %2 (%3)").arg(operacion).arg(n).arg(traza.value(n - 1));
            // A run that makes fewer operations than the first ends whole.
            QVERIFY2(matado || hijo.lineas().contains(QStringLiteral("confirmado")),
                     qPrintable(donde + QStringLiteral(": ") + hijo.lineas().join(u'\n')));
            vistos += matado ? 1 : 0;
            try {
                store::BDGranolex().abrir(carpeta.archivo(kArchivoBaseDatos));
                tabEstado().abrir();
            } catch (const std::exception& e) {
                QFAIL(qPrintable(donde + QStringLiteral(": ") + QString::fromUtf8(e.what())));
            }
            QVERIFY2(primerValor(QStringLiteral("PRAGMA integrity_check")).toString() == QStringLiteral("ok"),
                     qPrintable(donde));
            QVERIFY2(store::BDGranolex().avisos().isEmpty(),
                     qPrintable(donde + QStringLiteral(": ") + store::BDGranolex().avisos().join(u'\n')));
            const QString ahora = todoComoTexto();
            if (hijo.lineas().contains(QStringLiteral("confirmado")))
                QVERIFY2(ahora == despues, qPrintable(donde + QStringLiteral(": informado y perdido")));
            else
                QVERIFY2(ahora == antes || ahora == despues, qPrintable(donde + QStringLiteral(": a medias")));
            cerrar();
            for (const QString& n2 : QDir(carpeta.ruta()).entryList(QDir::Files | QDir::Hidden))
                QVERIFY2(!n2.contains(apartado), qPrintable(donde + QStringLiteral(": ") + n2));
        }
        qInfo("%s: %d cortes de %lld operaciones", qPrintable(operacion), vistos, qlonglong(traza.size()));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QStringLiteral("--hijo"))
        return correrHijo(args.mid(2));
    TestCortes prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_cortes.moc"
