// F1 help through the desktop's own opener: a help page the desktop cannot
// open is told to the user, with the page's path, once the opener answers.

#include "ayuda.h"
#include "cajasvistas.h"
#include "dialogos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestAyuda : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QByteArray pathOriginal_;

    QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }

    // An xdg-open of our own, first on the PATH: it notes what it was given
    // and ends with the exit status the test asks for; a slow one first
    // waits for the test's word (and, given none, ends well after a while).
    void opener(int salida, bool lento = false) {
        QDir().mkpath(ruta(QStringLiteral("bin")));
        QFile f(ruta(QStringLiteral("bin/xdg-open")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString espera = QStringLiteral("i=0\nwhile [ ! -e '%1' ]; do\n  [ $i -ge 200 ] && exit 0\n"
                                              "  sleep 0.05; i=$((i+1))\ndone\n")
                                   .arg(ruta(QStringLiteral("sigue")));
        const QString queja = salida == 0 ? QString() : QStringLiteral("echo 'xdg-open: no method available' >&2\n");
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n%3%4exit %2\n")
                    .arg(ruta(QStringLiteral("abiertos.txt")))
                    .arg(salida)
                    .arg(lento ? espera : QString(), queja)
                    .toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(ruta(QStringLiteral("bin"))) + ':' + pathOriginal_);
    }

    QStringList abiertos() const {
        QFile f(ruta(QStringLiteral("abiertos.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        pathOriginal_ = qgetenv("PATH");
        QDir().mkpath(ruta(QStringLiteral("ayuda")));
        QFile pagina(ruta(QStringLiteral("ayuda/principal.html")));
        QVERIFY(pagina.open(QIODevice::WriteOnly));
        pagina.write("<html><body>Ayuda</body></html>");
        pagina.close();
        platform::fijarCarpetaAyuda(ruta(QStringLiteral("ayuda")));
    }
    void init() {
        platform::instalarDialogos(nullptr);
        QFile::remove(ruta(QStringLiteral("abiertos.txt")));
    }
    void cleanup() { qputenv("PATH", pathOriginal_); }

    void navegadorQueNoAbre_data() {
        QTest::addColumn<int>("salida");
        QTest::newRow("abre") << 0;
        QTest::newRow("ninguna herramienta") << 3;
        QTest::newRow("la acción falló") << 4;
    }
    void navegadorQueNoAbre() {
        QFETCH(int, salida);
        opener(salida);
        const QString pagina = ruta(QStringLiteral("ayuda/principal.html"));
        CajasVistas cajas;
        platform::mostrarAyuda(30);
        QTRY_COMPARE(abiertos(), QStringList{pagina});
        if (salida == 0) {
            // Once the opener is done, nothing more comes.
            QTRY_VERIFY(QCoreApplication::instance()->findChildren<QProcess*>().isEmpty());
            QCoreApplication::processEvents();
            QVERIFY(cajas.vistas.isEmpty());
            return;
        }
        QTRY_COMPARE(cajas.vistas.size(), 1);
        QCOMPARE(cajas.vistas[0].titulo, platform::kError);
        QVERIFY2(cajas.vistas[0].texto.startsWith(QStringLiteral("No se pudo abrir la ayuda en el navegador.")),
                 qPrintable(cajas.vistas[0].texto));
        QVERIFY(cajas.vistas[0].texto.contains(QDir::toNativeSeparators(pagina)));
    }

    // The window keeps working while the opener runs: the answer comes
    // when it ends.
    void abridorLento() {
        opener(3, true);
        QFile::remove(ruta(QStringLiteral("sigue")));
        CajasVistas cajas;
        platform::mostrarAyuda(30);
        QTRY_COMPARE(abiertos().size(), 1);
        QCoreApplication::processEvents();
        QVERIFY(cajas.vistas.isEmpty());
        QFile sigue(ruta(QStringLiteral("sigue")));
        QVERIFY(sigue.open(QIODevice::WriteOnly));
        sigue.close();
        QTRY_COMPARE(cajas.vistas.size(), 1);
        QVERIFY(cajas.vistas[0].texto.startsWith(QStringLiteral("No se pudo abrir la ayuda en el navegador.")));
    }

    // With no opener at all on the desktop.
    void sinAbridor() {
        QDir().mkpath(ruta(QStringLiteral("vacia")));
        qputenv("PATH", QFile::encodeName(ruta(QStringLiteral("vacia"))));
        CajasVistas cajas;
        platform::mostrarAyuda(30);
        QTRY_COMPARE(cajas.vistas.size(), 1);
        QVERIFY(cajas.vistas[0].texto.startsWith(QStringLiteral("No se pudo abrir la ayuda en el navegador.")));
    }
};

QTEST_MAIN(TestAyuda)
#include "test_ayuda.moc"
