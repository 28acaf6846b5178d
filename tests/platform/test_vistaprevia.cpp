// The print preview: where it opens, the page label and page buttons
// following the page shown however the user got there, and the check that
// tells a whole PDF file from one that lost part of its output.

#include "dialogosguionados.h"
#include "infopdf.h"
#include "vistaprevia.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// A report of three portrait pages, each with its number.
bool tresPaginas(QPrinter& impresora) {
    QPainter p;
    if (!p.begin(&impresora))
        return false;
    for (int i = 1; i <= 3; ++i) {
        if (i > 1)
            impresora.newPage();
        p.drawText(QRect(0, 0, 2000, 400), QStringLiteral("Página %1").arg(i));
    }
    return p.end();
}

std::unique_ptr<platform::VistaPrevia> abrir(bool ajustarAncho) {
    auto v = std::make_unique<platform::VistaPrevia>(QStringLiteral("Informe"), tresPaginas, ajustarAncho);
    v->show();
    v->activateWindow();
    if (!QTest::qWaitForWindowActive(v.get()))
        return nullptr;
    // Showing puts the first page at the top by a queued call, which runs
    // before the test moves anything.
    QCoreApplication::processEvents();
    if (!QTest::qWaitFor([&] { return v->etiquetaPagina->text() == QStringLiteral("Página 1 de 3"); }))
        return nullptr;
    return v;
}

QScrollBar* barraVertical(platform::VistaPrevia& v) {
    return v.vista->findChild<QGraphicsView*>()->verticalScrollBar();
}

} // namespace

using Recorrido = std::function<void(platform::VistaPrevia&)>;
Q_DECLARE_METATYPE(Recorrido)
using Dano = std::function<QByteArray(const QByteArray&)>;
Q_DECLARE_METATYPE(Dano)

class TestVistaPrevia : public QObject {
    Q_OBJECT

private slots:
    // The frame, with room for the desktop's title bar and borders, lies
    // wholly on the free part of the screen, whatever its size and wherever
    // the panel is.
    void marcoDentroDeLaPantalla_data() {
        QTest::addColumn<QRect>("libre");
        QTest::newRow("1366 x 768 con panel abajo") << QRect(0, 0, 1366, 720);
        QTest::newRow("1366 x 768 con panel arriba") << QRect(0, 48, 1366, 720);
        QTest::newRow("1024 x 600") << QRect(0, 0, 1024, 560);
        QTest::newRow("segunda pantalla") << QRect(1920, 0, 1920, 1050);
    }
    void marcoDentroDeLaPantalla() {
        QFETCH(QRect, libre);
        const QRect marco = platform::VistaPrevia::marcoInicial(libre);
        QVERIFY(libre.contains(marco));
        QVERIFY(marco.height() >= libre.height() * 3 / 4 || marco.height() >= 700);
        QVERIFY(marco.width() <= 1100);
    }

    // The first page shows from its top when the preview opens, also after
    // the desktop gives the window another size, in both zooms.
    void abreArribaDeLaPrimeraPagina_data() {
        QTest::addColumn<bool>("ajustarAncho");
        QTest::addColumn<QSize>("tamano"); // given after showing; empty: none
        QTest::newRow("ancho de página") << true << QSize();
        QTest::newRow("ancho de página, agrandada") << true << QSize(1346, 670);
        QTest::newRow("ancho de página, achicada") << true << QSize(700, 500);
        QTest::newRow("al 100 %, agrandada") << false << QSize(1346, 670);
    }
    void abreArribaDeLaPrimeraPagina() {
        QFETCH(bool, ajustarAncho);
        QFETCH(QSize, tamano);
        auto v = abrir(ajustarAncho);
        QVERIFY(v);
        if (tamano.isValid()) {
            v->resize(tamano);
            QTRY_COMPARE(v->size(), tamano);
        }
        QScrollBar* barra = barraVertical(*v);
        QVERIFY(barra->maximum() > barra->minimum());
        QTRY_COMPARE(barra->value(), barra->minimum());
        QCOMPARE(v->vista->currentPage(), 1);
        QCOMPARE(v->etiquetaPagina->text(), QStringLiteral("Página 1 de 3"));
    }

    // Once the user moves through the pages, a new size keeps the page.
    void recorridaNoVuelveArriba() {
        auto v = abrir(true);
        QVERIFY(v);
        v->accSiguiente->trigger();
        QTRY_COMPARE(v->vista->currentPage(), 2);
        const QSize mayor = v->size() + QSize(100, 0);
        v->resize(mayor);
        QTRY_COMPARE(v->size(), mayor);
        // What the new size queues has run: the page stays.
        QCoreApplication::processEvents();
        QCOMPARE(v->vista->currentPage(), 2);
    }

    // A PDF file written whole passes, also with its document information
    // added; one cut short, or with a piece lost in the middle (a write a
    // full disk refused while later ones went through), does not.
    void pdfCompleto_data() {
        QTest::addColumn<Dano>("danar");
        QTest::addColumn<bool>("completo");
        QTest::newRow("entero") << Dano([](const QByteArray& b) { return b; }) << true;
        QTest::newRow("cortado al final") << Dano([](const QByteArray& b) { return b.chopped(7); }) << false;
        QTest::newRow("cortado a la mitad") << Dano([](const QByteArray& b) { return b.left(b.size() / 2); }) << false;
        QTest::newRow("vacío") << Dano([](const QByteArray&) { return QByteArray(); }) << false;
        QTest::newRow("un trozo perdido en el medio")
            << Dano([](const QByteArray& b) { return b.left(b.size() / 3) + b.mid(b.size() / 3 + 100); }) << false;
    }
    void pdfCompleto() {
        QFETCH(Dano, danar);
        QFETCH(bool, completo);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("informe.pdf"));
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(ruta);
        QVERIFY(tresPaginas(pdf));
        auto leer = [&ruta] {
            QFile f(ruta);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QVERIFY(leer().size() > 1000);
        QCOMPARE(platform::pdfCompleto(danar(leer())), completo);
        // The same after an update that adds the subject.
        QVERIFY(platform::agregarInfoPdf(ruta, {{"Subject", QStringLiteral("Asunto")}}));
        QCOMPARE(platform::pdfCompleto(danar(leer())), completo);
    }

    // A PDF that was written whole is reported written even when its
    // subject could not be added after it (here the file may not grow past
    // the report itself).
    void pdfEscritoSinAsuntoEsUnExito() {
        QTemporaryDir carpeta;
        platform::VistaPrevia vista(QStringLiteral("Informe"), tresPaginas, false);
        const QString ruta = carpeta.filePath(QStringLiteral("informe.pdf"));
        QVERIFY(vista.exportarPdf(ruta));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray conAsunto = f.readAll();
        f.close();
        // The report as Qt wrote it ends at its first end-of-file mark.
        const qsizetype informe = conAsunto.indexOf("%%EOF") + 6;
        QVERIFY(informe > 6 && informe < conAsunto.size());

        rlimit antes{};
        getrlimit(RLIMIT_FSIZE, &antes);
        const auto senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit corto = antes;
        corto.rlim_cur = rlim_t(informe);
        setrlimit(RLIMIT_FSIZE, &corto);
        platform::FallaEscritura falla;
        const bool escrito = vista.exportarPdf(ruta, &falla);
        setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, senal);

        QVERIFY2(escrito, qPrintable(falla.detalle));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray escritoAhora = f.readAll();
        QCOMPARE(escritoAhora.size(), informe);
        QVERIFY(platform::pdfCompleto(escritoAhora));
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"informe.pdf"});
    }

    // "Exportar a PDF": a name without extension gets ".pdf"; a report that
    // fails while drawing is told once, by its own message, and leaves no
    // file.
    void exportarAPdf_data() {
        QTest::addColumn<bool>("falla");
        QTest::addColumn<QStringList>("archivos");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("sin extensión") << false << QStringList{"informe.pdf"} << QStringList{};
        QTest::newRow("el informe falla")
            << true << QStringList{} << QStringList{QStringLiteral("El informe no se pudo armar.")};
    }
    void exportarAPdf() {
        QFETCH(bool, falla);
        QFETCH(QStringList, archivos);
        QFETCH(QStringList, mensajes);
        platform::DialogosGuionados dialogos;
        QTemporaryDir carpeta;
        // Only the file fails: the preview's own pages draw.
        platform::VistaPrevia vista(
            QStringLiteral("Informe"),
            [falla](QPrinter& p) {
                if (falla && !p.outputFileName().isEmpty())
                    throw std::runtime_error("El informe no se pudo armar.");
                return tresPaginas(p);
            },
            false);
        dialogos.archivos.enqueue(carpeta.filePath(QStringLiteral("informe")));
        vista.accPdf->trigger();
        QCOMPARE(dialogos.textos(), mensajes);
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), archivos);
        QVERIFY(dialogos.inesperados.isEmpty());
    }

    void siguenLaPaginaMostrada_data() {
        QTest::addColumn<Recorrido>("ir");
        QTest::addColumn<int>("pagina");
        using V = platform::VistaPrevia;
        QTest::newRow("última página") << Recorrido([](V& v) { v.accUltima->trigger(); }) << 3;
        QTest::newRow("página siguiente") << Recorrido([](V& v) { v.accSiguiente->trigger(); }) << 2;
        QTest::newRow("primera tras la última") << Recorrido([](V& v) {
            v.accUltima->trigger();
            v.accPrimera->trigger();
        }) << 1;
        QTest::newRow("tecla Fin") << Recorrido([](V& v) { QTest::keyClick(v.vista, Qt::Key_End); }) << 3;
        QTest::newRow("tecla Avanzar página")
            << Recorrido([](V& v) { QTest::keyClick(v.vista, Qt::Key_PageDown); }) << 2;
        QTest::newRow("barra al final") << Recorrido([](V& v) {
            barraVertical(v)->setValue(barraVertical(v)->maximum());
        }) << 3;
    }
    void siguenLaPaginaMostrada() {
        QFETCH(Recorrido, ir);
        QFETCH(int, pagina);
        auto v = abrir(false);
        QVERIFY(v);
        ir(*v);
        QCoreApplication::processEvents();
        QCOMPARE(v->vista->currentPage(), pagina);
        QCOMPARE(v->etiquetaPagina->text(), QStringLiteral("Página %1 de 3").arg(pagina));
        QCOMPARE(v->accPrimera->isEnabled(), pagina > 1);
        QCOMPARE(v->accAnterior->isEnabled(), pagina > 1);
        QCOMPARE(v->accSiguiente->isEnabled(), pagina < 3);
        QCOMPARE(v->accUltima->isEnabled(), pagina < 3);
    }
};

QTEST_MAIN(TestVistaPrevia)
#include "test_vistaprevia.moc"
