// Where the files the program saves for the user may not go: over its open
// database or a file of its own, whatever the spelling that leads there. A
// folder on a stick or a shared Windows folder ignores the case of names, so
// "ZEAGRON2.MDB" there is the database itself; two names of one file (a
// second link to it, the folder reached through another mount) stand in for
// that on this machine's disks.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "montajepropio.h"
#include "salidas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// A second name for a file, as a folder that ignores case gives it.
bool enlazar(const QString& archivo, const QString& otroNombre) {
    return ::link(QFile::encodeName(archivo).constData(), QFile::encodeName(otroNombre).constData()) == 0;
}

// The folder mounted a second time elsewhere, as a network share mounted
// under two names: the same files under another path.
class OtroMontaje {
public:
    explicit OtroMontaje(const QString& carpeta) {
        montajePropio();
        if (::mount(QFile::encodeName(carpeta).constData(), QFile::encodeName(dir_.path()).constData(), nullptr,
                    MS_BIND, nullptr) != 0)
            falla_ = QStringLiteral("no se pudo montar %1 en otro lugar: %2 (hace falta poder montar, como root)")
                         .arg(carpeta, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~OtroMontaje() {
        if (falla_.isEmpty())
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    QString falla() const { return falla_; }
    QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }

private:
    QTemporaryDir dir_;
    QString falla_;
};

} // namespace

class TestSalidas : public QObject {
    Q_OBJECT

private slots:
    void otraGrafiaDeLoPropio_data() {
        QTest::addColumn<QString>("enlace");  // a second name made for a file of the folder ("" none)
        QTest::addColumn<QString>("de");      // the file it names
        QTest::addColumn<QString>("destino"); // the output chosen, in the program folder
        QTest::addColumn<QString>("rechazo"); // what the refusal says ("" accepted)
        const QString base = QStringLiteral("es el archivo de la base de datos");
        const QString marca = QStringLiteral("es la marca de sesión");
        const QString registro = QStringLiteral("es un archivo del registro");
        QTest::newRow("la base en mayúsculas") << "ZEAGRON2.MDB"
                                               << "zeagron2.mdb"
                                               << "ZEAGRON2.MDB" << base;
        QTest::newRow("la base con otra grafía") << "Zeagron2.Mdb"
                                                 << "zeagron2.mdb"
                                                 << "Zeagron2.Mdb" << base;
        QTest::newRow("la marca en mayúsculas") << "ZEAGRON2.MDB-SESION"
                                                << "zeagron2.mdb-sesion"
                                                << "ZEAGRON2.MDB-SESION" << marca;
        QTest::newRow("la base por otro nombre") << "otra/informe.pdf"
                                                 << "zeagron2.mdb"
                                                 << "otra/informe.pdf" << base;
        // Where the folder ignores case, the journal that a write makes
        // beside the database takes any spelling of its name, also while it
        // does not exist.
        QTest::newRow("el diario sin distinguir mayúsculas") << "ZEAGRON2.MDB"
                                                             << "zeagron2.mdb"
                                                             << "Zeagron2.mdb-JOURNAL" << registro;
        QTest::newRow("el registro -wal sin distinguir mayúsculas") << "ZEAGRON2.MDB"
                                                                    << "zeagron2.mdb"
                                                                    << "ZEAGRON2.MDB-WAL" << registro;
        // Where it tells case, those are other files of the user's own.
        QTest::newRow("la base en mayúsculas, otro archivo") << ""
                                                             << ""
                                                             << "ZEAGRON2.MDB"
                                                             << "";
        QTest::newRow("el diario en mayúsculas, otro archivo") << ""
                                                               << ""
                                                               << "ZEAGRON2.MDB-JOURNAL"
                                                               << "";
        QTest::newRow("un archivo del usuario que existe") << ""
                                                           << ""
                                                           << "data/nucleos.dat"
                                                           << "";
    }
    void otraGrafiaDeLoPropio() {
        QFETCH(QString, enlace);
        QFETCH(QString, de);
        QFETCH(QString, destino);
        QFETCH(QString, rechazo);
        CarpetaPrograma carpeta;
        QVERIFY(store::BDGranolex().abierta());
        // The session mark an earlier version left beside the database.
        {
            QFile marca(carpeta.archivo("zeagron2.mdb-sesion"));
            QVERIFY(marca.open(QIODevice::WriteOnly));
            marca.write("12345\n");
        }
        QVERIFY(QDir(carpeta.ruta()).mkpath(QStringLiteral("otra")));
        if (!enlace.isEmpty())
            QVERIFY2(enlazar(carpeta.archivo(de), carpeta.archivo(enlace)), std::strerror(errno));
        const QString texto = store::rechazoSalida({carpeta.archivo(destino)});
        if (rechazo.isEmpty())
            QVERIFY2(texto.isEmpty(), qPrintable(texto));
        else
            QVERIFY2(texto.contains(rechazo), qPrintable(texto));
    }

    // The program folder reached by another path: the files, not their
    // paths, are compared.
    void carpetaPorOtroCamino() {
        CarpetaPrograma carpeta;
        OtroMontaje otro(QDir(carpeta.ruta()).absolutePath());
        QVERIFY2(otro.falla().isEmpty(), qPrintable(otro.falla()));
        QVERIFY(QFile::exists(otro.ruta(QStringLiteral("zeagron2.mdb"))));
        const QString texto = store::rechazoSalida({otro.ruta(QStringLiteral("zeagron2.mdb"))});
        QVERIFY2(texto.contains(QStringLiteral("es el archivo de la base de datos")), qPrintable(texto));
        QVERIFY(store::rechazoSalida({otro.ruta(QStringLiteral("informe.pdf"))}).isEmpty());
    }
};

QTEST_MAIN(TestSalidas)
#include "test_salidas.moc"
