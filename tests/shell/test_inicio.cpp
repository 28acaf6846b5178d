// Start-up as the program runs it: the application object leaves the
// captions as given, message boxes are wide enough for their captions, the
// home picture comes from the file the build drew (the same pixels), and the
// about picture is drawn when the box is first shown.

#include "acercade.h"
#include "arte.h"
#include "carpetaprograma.h"
#include "dialogos.h"
#include "inicio.h"
#include "principal.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestInicio : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { DestruirVentanasDeInicio(); }

    // The platform appends a display name to every caption; the program
    // sets none, so the captions stay as given.
    void titulosSinElNombreRepetido() {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Zeagron"));
        QCoreApplication::setApplicationName(QStringLiteral("Otro"));
        const QString visible = QGuiApplication::applicationDisplayName();
        QCoreApplication::setApplicationName(QStringLiteral("Zeagron"));
        QCOMPARE(visible, QStringLiteral("Otro"));
    }

    void cajasTanAnchasComoSuTitulo_data() {
        QTest::addColumn<bool>("pregunta");
        QTest::newRow("mensaje") << false;
        QTest::newRow("pregunta") << true;
    }
    void cajasTanAnchasComoSuTitulo() {
        QFETCH(bool, pregunta);
        platform::instalarDialogos(nullptr); // the real boxes
        const QString titulo = QStringLiteral("Atención");
        int ancho = 0, necesario = 0;
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja)
                return;
            QFont letra = caja->font();
            letra.setBold(true);
            necesario = QFontMetrics(letra).horizontalAdvance(caja->windowTitle()) + 120;
            ancho = caja->width();
            caja->reject();
        });
        if (pregunta)
            platform::preguntar(QStringLiteral("¿Sí?"), nullptr, titulo);
        else
            platform::dialogos().mensaje(nullptr, QStringLiteral("Listo."), titulo, platform::Icono::Informacion);
        QVERIFY(necesario > 120);
        QVERIFY2(ancho >= necesario, qPrintable(QStringLiteral("%1 < %2").arg(ancho).arg(necesario)));
    }

    // The build drew the home picture into the program folder: the same
    // pixels the drawing code gives.
    void portadaDeLaCarpetaIgualAlDibujo() {
        const QString original = CarpetaPrograma::carpetaOriginal();
        const QImage archivo = arte::leerPixeles(original + arte::kArchivoPortada);
        QCOMPARE(archivo.size(), arte::kTamanoPortada);
        const QImage dibujo = arte::portada();
        QCOMPARE(archivo, dibujo);
        QCOMPARE(arte::portadaDeCarpeta(original), dibujo);
    }

    // The file is what the main window shows; without it, or with a file of
    // another size, the picture is drawn.
    void portadaLeidaODibujada() {
        QTemporaryDir dir;
        const QString carpeta = dir.path() + QStringLiteral("/");
        QVERIFY(QDir().mkpath(carpeta + QStringLiteral("data")));
        QCOMPARE(arte::portadaDeCarpeta(carpeta), arte::portada());
        QImage otra(arte::kTamanoPortada, QImage::Format_RGB32);
        otra.fill(QColor(0x2a, 0x66, 0x1f));
        otra.setPixel(3, 5, qRgb(1, 2, 3));
        QVERIFY(arte::guardarPixeles(otra, carpeta + arte::kArchivoPortada));
        QCOMPARE(arte::portadaDeCarpeta(carpeta), otra);
        // Another size, a cut file, a file that is not ours: drawn.
        QVERIFY(arte::guardarPixeles(otra.scaled(100, 60), carpeta + arte::kArchivoPortada));
        QCOMPARE(arte::portadaDeCarpeta(carpeta), arte::portada());
        QFile f(carpeta + arte::kArchivoPortada);
        QVERIFY(arte::guardarPixeles(otra, f.fileName()));
        QVERIFY(f.resize(f.size() - 1));
        QCOMPARE(arte::portadaDeCarpeta(carpeta), arte::portada());
        QVERIFY(otra.save(f.fileName(), "BMP"));
        QCOMPARE(arte::portadaDeCarpeta(carpeta), arte::portada());
    }

    void acercaDeSeDibujaAlMostrarse() {
        CarpetaPrograma carpeta(false);
        CrearVentanasDeInicio();
        QVERIFY(frmAcercade->Image1->pixmap().isNull());
        frmAcercade->show();
        QCOMPARE(frmAcercade->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32), arte::acercaDe());
        frmAcercade->hide();
    }
};

int main(int argc, char** argv) {
    Aplicacion app(argc, argv);
    TestInicio prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_inicio.moc"
