// The printed reports and the chart copies of the analysis window: the
// reports printed to PDF through their preview and read back (pages, page
// size, texts), the scenario report's page flow, its values, long texts that
// must appear whole, and the chart pictures put on the clipboard.

#include "basedatos.h"
#include "baseventana.h"
#include "combobusqueda.h"
#include "consulta.h"
#include "discolleno.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "informes.h"
#include "referencia.h"
#include "vistaprevia.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace referencia;

namespace {

// What a PDF read back holds: its page count, each page's size in points and text in page order,
// and the document's Subject field; all stay empty or zero when the file could not be loaded.
struct Pdf {
    int paginas = 0;
    QList<QSizeF> tamanos;
    QStringList textos;
    QString asunto;
    // Every text of the document, without blanks or line breaks (a wrapped
    // text comes back in pieces).
    QString junto() const { return QString(textos.join(QString())).remove(QRegularExpression(QStringLiteral("\\s"))); }
};

// Loads the file with QPdfDocument; on any load error it returns the empty Pdf, so a caller's
// page-count comparison fails before any page text is indexed.
Pdf leerPdf(const QString& ruta) {
    QPdfDocument doc;
    Pdf pdf;
    if (doc.load(ruta) != QPdfDocument::Error::None)
        return pdf;
    pdf.paginas = doc.pageCount();
    pdf.asunto = doc.metaData(QPdfDocument::MetaDataField::Subject).toString();
    // Sizes and texts are appended in step, so index p of either list is page p + 1.
    for (int p = 0; p < pdf.paginas; ++p) {
        pdf.tamanos.append(doc.pagePointSize(p));
        pdf.textos.append(doc.getAllText(p).text());
    }
    return pdf;
}

// The whole file, or an empty array when it cannot be opened, so a file that is missing both
// before and after an action compares as unchanged.
QByteArray contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A date as the reports print it: in Spanish, with the month's short name,
// whatever the system's language.
QString fechaImpresa(const QDate& d) {
    // Indexed by month - 1, since QDate months run 1 to 12; September prints as "sept", four
    // letters, unlike the other eleven.
    static const char* const meses[12] = {"ene", "feb", "mar",  "abr", "may", "jun",
                                          "jul", "ago", "sept", "oct", "nov", "dic"};
    return QStringLiteral("%1 %2 %3").arg(d.day()).arg(QLatin1String(meses[d.month() - 1])).arg(d.year());
}

// Drops every space and line break, so a text can be matched against Pdf::junto even when the
// report wrapped it over several lines.
QString sinBlancos(QString t) {
    return t.remove(QRegularExpression(QStringLiteral("\\s")));
}

// A stand-in for a chart: a framed rectangle.
void marco(QPainter& p, const QRectF& destino, const QSize&) {
    // The size argument is ignored; only the destination rectangle is drawn, so page breaks depend
    // on the text blocks alone.
    p.drawRect(destino);
}

// A scenario block with short fields and only the first of its three functions filled. Its name
// "Escenario n" reads "Escenarion" once blanks are removed, which is how paginasDelInforme finds
// each block.
informes::Escenario escenarioCorto(int n) {
    informes::Escenario e;
    e.nombre = QStringLiteral("Escenario %1").arg(n);
    e.nucleo = QStringLiteral("Núcleo");
    e.hibrido = QStringLiteral("Híbrido");
    e.serie = QStringLiteral("Serie");
    e.condicionHidrica = QStringLiteral("Seco");
    e.modificadores = QStringLiteral("P 0, S 0");
    e.funciones = {QStringLiteral("Y = 1 * (1 + 1 * X + -1 * X²)"), QString(), QString()};
    return e;
}

// Prints the scenario report straight to a PDF, with no window or preview, and reads it back; an
// empty Pdf comes back when imprimirEscenarios reports failure.
Pdf informePlano(const informes::InformeEscenarios& d, const QString& ruta) {
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(ruta);
    if (!informes::imprimirEscenarios(pdf, d))
        return {};
    // Only when ZEAGRON_CAPTURAS names a folder: each page is rendered at 1.5 times its point size
    // to a PNG named after the file and the page index, for looking at; nothing is checked on
    // these images.
    const QByteArray capturas = qgetenv("ZEAGRON_CAPTURAS");
    if (!capturas.isEmpty()) {
        QPdfDocument doc;
        doc.load(ruta);
        for (int p = 0; p < doc.pageCount(); ++p)
            doc.render(p, (doc.pagePointSize(p) * 1.5).toSize())
                .save(QString::fromLocal8Bit(capturas) + "/" + QFileInfo(ruta).baseName() + QString::number(p) +
                      ".png");
    }
    return leerPdf(ruta);
}

// The analysis of the report checks: urea at a window cost, grain price
// 180 and Nref 80, a scenario shown and one with no level shown.
int analisisInforme(std::optional<double> porcentaje) {
    Sitio s;
    insertarSitio(s);
    insertarCurvas(s);
    const int an = insertarAnalisis(QStringLiteral("Informe de prueba"));
    // A window fertilizer cost of 120 per tonne and a reference available N of 80, the values the
    // report's summary is checked against.
    store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisCostoFertTn = 120, AnalisisNDispRef = 80 "
                                   "WHERE AnalisisID = ?"),
                    {an});
    // With a percentage, a fertilizer with that nitrogen share and cost 300 is added and linked to
    // the analysis; ultimoId is read right after the insert, before any other statement runs.
    if (porcentaje) {
        store::ejecutar(QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) VALUES "
                                       "('Urea de prueba', ?, 300)"),
                        {*porcentaje});
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisFertilizanteID = ? WHERE AnalisisID = ?"),
                        {store::ultimoId(), an});
    }
    insertarEscenario(an, s, QStringLiteral("Visible"));
    // All three level flags off, so this scenario has nothing shown and the report must leave its
    // block out.
    Banderas ninguno;
    ninguno.p80 = ninguno.prom = ninguno.p20 = false;
    insertarEscenario(an, s, QStringLiteral("Oculto"), ninguno);
    // The grain price of 180 and the current analysis go into the state table between editar and
    // publicar, as the window reads them when it opens.
    tabEstado().editar();
    tabEstado().asignar(QStringLiteral("PrecioTrigo"), 180);
    tabEstado().asignar(QStringLiteral("AnalisisId"), an);
    tabEstado().publicar();
    return an;
}

// Returns null when the window is never exposed; every caller checks the pointer with QVERIFY
// before using it.
std::unique_ptr<TFGrafico> abrirEnPantalla(int analisis) {
    auto v = std::make_unique<TFGrafico>();
    // The analysis is chosen before the window is shown, so it opens on that analysis.
    v->dbComboAnalisis->setKeyValue(analisis);
    // A fixed window size keeps the on-screen charts, and so the charts drawn into the reports,
    // the same size from run to run.
    v->resize(1280, 700);
    // Shown, as the user sees it when he prints: the reports draw the charts
    // as they are on screen.
    v->show();
    if (!QTest::qWaitForWindowExposed(v.get()))
        return nullptr;
    return v;
}

} // namespace

// The temporary folder lives as long as the test object, so a file written by one data row is
// still there for the next.
class TestInformes : public BaseVentana {
    Q_OBJECT

    QTemporaryDir salida;

    // Runs a report's button and prints its preview to a PDF file.
    Pdf imprimir(QPushButton* boton, const QString& nombre, int paginasVistas) {
        // modal clicks the button and hands each modal widget to the lambda; a QCOMPARE failing
        // inside the lambda only leaves the lambda, so exportado stays false and an empty Pdf
        // comes back.
        const QString ruta = salida.filePath(nombre);
        bool exportado = false;
        const bool visto =
            modal([boton] { boton->click(); },
                  [&](QWidget* w) {
                      // Modal widgets other than the print preview are passed over.
                      auto* vista = qobject_cast<platform::VistaPrevia*>(w);
                      if (!vista)
                          return;
                      QCOMPARE(vista->vista->pageCount(), paginasVistas);
                      const QByteArray capturas = qgetenv("ZEAGRON_CAPTURAS");
                      if (!capturas.isEmpty()) {
                          // Two screenshots, at a wide size and at a small one, so the preview's
                          // layout can be looked at in both.
                          vista->resize(1346, 680);
                          QApplication::processEvents();
                          vista->grab().save(QString::fromLocal8Bit(capturas) + "/" + nombre + ".png");
                          vista->resize(780, 600);
                          QApplication::processEvents();
                          vista->grab().save(QString::fromLocal8Bit(capturas) + "/" + nombre + "-pequena.png");
                      }
                      // The preview writes the document it shows to the PDF file.
                      exportado = vista->exportarPdf(ruta);
                  });
        // An empty Pdf when the preview never appeared or its export failed, which the caller's
        // page-count comparison then catches.
        if (!visto || !exportado)
            return {};
        const QByteArray capturas = qgetenv("ZEAGRON_CAPTURAS");
        if (!capturas.isEmpty()) {
            QPdfDocument doc;
            doc.load(ruta);
            for (int p = 0; p < doc.pageCount(); ++p)
                doc.render(p, (doc.pagePointSize(p) * 1.5).toSize())
                    .save(QString::fromLocal8Bit(capturas) + "/" + nombre + QString::number(p) + ".png");
        }
        return leerPdf(ruta);
    }

    // Runs a report's button and, in its preview, "Exportar a PDF", which
    // takes its answers from the scripted dialogs.
    bool exportarDesdeLaVista(QPushButton* boton) {
        // The file name and any overwrite answer are taken from the dialogos() queues, so callers
        // fill them before calling.
        return modal([boton] { boton->click(); },
                     [](QWidget* w) {
                         if (auto* vista = qobject_cast<platform::VistaPrevia*>(w))
                             vista->accPdf->trigger();
                     });
    }

private slots:
    // The charts report: one landscape A4 page for each chart, every page with the title and the
    // date of printing.
    void informeDeGraficos() {
        auto v = abrirEnPantalla(analisisInforme(46));
        QVERIFY(v);
        const Pdf pdf = imprimir(v->btnImprimirGrafico, QStringLiteral("graficos.pdf"), 2);
        QCOMPARE(pdf.paginas, 2);
        QCOMPARE(pdf.asunto, QStringLiteral("Zeagron Exportación PDF"));
        for (const QSizeF& t : pdf.tamanos) {
            QCOMPARE(qRound(t.width()), 842); // A4 landscape, in points
            QCOMPARE(qRound(t.height()), 595);
        }
        const QString fecha = fechaImpresa(QDate::currentDate());
        for (const QString& t : pdf.textos) {
            QVERIFY(t.contains(informes::kTitulo));
            QVERIFY(t.contains(fecha));
        }
        QVERIFY(pdf.textos[0].contains(QStringLiteral("Gráfico de rendimiento en función del N disponible")));
        QVERIFY(pdf.textos[1].contains(QStringLiteral("Gráfico económico")));
        // The yield chart's page carries no economic chart.
        QVERIFY(!pdf.textos[0].contains(QStringLiteral("Gráfico económico")));
    }

    void valoresDelInforme_data() {
        QTest::addColumn<double>("porcentaje"); // 0: no fertilizer
        QTest::addColumn<QString>("costo");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("local"); // "": the comma locale of the tests
        // The expected nitrogen cost is the window cost over the nitrogen share: 120 / 0.46 =
        // 260.87, and 120.5 / 0.46 = 261.96.
        QTest::newRow("urea") << 46.0 << QStringLiteral("120") << QStringLiteral("260,87") << QString();
        QTest::newRow("costo con decimales")
            << 46.0 << QStringLiteral("120,5") << QStringLiteral("261,96") << QString();
        QTest::newRow("sin fertilizante") << 0.0 << QStringLiteral("120") << QString() << QString();
        // A negative percentage becomes 0 through std::max, so a fertilizer with no nitrogen is
        // linked; the empty expectation means no cost value is printed before the unit.
        QTest::newRow("sin nitrógeno") << -1.0 << QStringLiteral("120") << QString() << QString();
        QTest::newRow("punto decimal") << 46.0 << QStringLiteral("120.5") << QStringLiteral("261.96")
                                       << QStringLiteral("en_US");
    }
    void valoresDelInforme() {
        QFETCH(double, porcentaje);
        QFETCH(QString, costo);
        QFETCH(QString, esperado);
        QFETCH(QString, local);
        // Puts back the default locale on every way out of the test, including a failed check.
        struct Local {
            QLocale antes = QLocale();
            ~Local() { QLocale::setDefault(antes); }
        } guarda;
        if (!local.isEmpty())
            QLocale::setDefault(QLocale(local));
        // The grain price with two decimals in the current locale, "180,00" under the comma locale
        // and "180.00" under en_US, followed by the unit.
        const QString dos = [](double x) { return QLocale().toString(x, 'f', 2); }(180) + QStringLiteral("u$s/tn");
        auto v =
            abrirEnPantalla(analisisInforme(porcentaje == 0 ? std::nullopt : std::optional(std::max(porcentaje, 0.0))));
        QVERIFY(v);
        // The typed cost, never confirmed with an exit of the field, is what the summary's
        // nitrogen cost is checked against.
        v->ECostoFert->setText(costo);
        v->ENDispRef->setText(QStringLiteral("30")); // refused; the curves keep 80
        const Pdf pdf = imprimir(v->btnInforme, QStringLiteral("informe.pdf"), 2);
        QCOMPARE(pdf.paginas, 2);
        QCOMPARE(qRound(pdf.tamanos[0].width()), 595); // A4 portrait
        const QString junto = pdf.junto();
        QVERIFY(junto.contains(QStringLiteral("Escenario:Visible")));
        QVERIFY(!junto.contains(QStringLiteral("Oculto")));
        QVERIFY(junto.contains(QStringLiteral("Análisis:Informedeprueba")));
        // The summary values sit on the last page, so they are looked for there only.
        const QString ultima = sinBlancos(pdf.textos.last());
        QVERIFY2(ultima.contains(QStringLiteral("Precionetodelgrano:") + dos), qPrintable(ultima));
        QVERIFY2(ultima.contains("Costodelnitrógeno:" + esperado + "u$s/tn"), qPrintable(ultima));
        QVERIFY(ultima.contains(QStringLiteral("Ndisp.dereferencia:") + QLocale().toString(80.0, 'f', 2) + "Kg/Ha"));
    }

    void paginasDelInforme_data() {
        QTest::addColumn<int>("escenarios");
        QTest::addColumn<int>("paginas");
        // Nine blocks fill a page; four leave room for the yield chart.
        QTest::newRow("ninguno") << 0 << 2;
        // Up to four blocks share a page with the yield chart, so the report keeps its two pages;
        // a fifth block adds a page.
        QTest::newRow("cuatro") << 4 << 2;
        QTest::newRow("cinco") << 5 << 3;
        // Thirteen blocks are nine on a full page and four beside the yield chart, three pages in
        // all; a fourteenth leaves no room beside the chart and a fourth page follows.
        QTest::newRow("trece") << 13 << 3;
        QTest::newRow("catorce") << 14 << 4;
    }
    void paginasDelInforme() {
        QFETCH(int, escenarios);
        QFETCH(int, paginas);
        informes::InformeEscenarios d;
        d.analisis = QStringLiteral("Páginas");
        for (int n = 1; n <= escenarios; ++n)
            d.escenarios.append(escenarioCorto(n));
        // Both charts drawn as plain frames, so the page count depends on the block layout only.
        d.rendimiento = marco;
        d.economico = marco;
        const Pdf pdf = informePlano(d, salida.filePath(QStringLiteral("paginas.pdf")));
        QCOMPARE(pdf.paginas, paginas);
        // The blocks come in order, each whole on one page.
        const QString junto = pdf.junto();
        // Each search starts where the last block was found, so a block out of order, or missing
        // (index -1), fails the check; the "Núcleo" after the number keeps "Escenario1" from
        // matching "Escenario10" to "Escenario13".
        int desde = 0;
        for (int n = 1; n <= escenarios; ++n) {
            const int en = int(junto.indexOf(QStringLiteral("Escenario:Escenario%1Núcleo").arg(n), desde));
            QVERIFY(en >= desde);
            desde = en;
        }
        // However many blocks there are, the summary closes the report.
        QVERIFY(pdf.textos.last().contains(QStringLiteral("Precio neto del grano:")));
    }

    void textosLargosEnteros() {
        informes::InformeEscenarios d;
        d.analisis = QStringLiteral("Campaña 2026 del establecimiento Los Álamos, lotes del norte");
        // The length is checked so the analysis name is known to be 60 characters.
        QCOMPARE(d.analisis.size(), 60);
        informes::Escenario e = escenarioCorto(1);
        e.nombre = QStringLiteral("Loma con napa cercana y un nombre de escenario largo de verdad para ver si cabe");
        // The second function has no blanks at all, so it cannot be wrapped at a space.
        e.funciones = {QStringLiteral("Y = 0,912345678 * (5123,12345 + 50,1234 * X + -0,1"),
                       QStringLiteral("Y=0,912345678*(5123,12345+50,1234*X+-0,1234567*X²"), QString()};
        QCOMPARE(e.funciones[0].size(), 50);
        // The modifiers repeated eight times, a text long enough to need several lines.
        e.modificadores = QString(QStringLiteral("Fósforo bajo, azufre medio; ")).repeated(8);
        d.escenarios = {e, escenarioCorto(2)};
        const Pdf pdf = informePlano(d, salida.filePath(QStringLiteral("largos.pdf")));
        QCOMPARE(pdf.paginas, 2);
        const QString junto = pdf.junto();
        // Compared without blanks, since a wrapped text comes back in pieces.
        for (const QString& t : {d.analisis, e.nombre, e.funciones[0], e.funciones[1], e.modificadores})
            QVERIFY2(junto.contains(sinBlancos(t)), qPrintable(t));
        // What follows a grown block is pushed down, not overlapped.
        QVERIFY(junto.indexOf(sinBlancos(e.funciones[0])) < junto.indexOf(QStringLiteral("Escenario:Escenario2")));
    }

    void imagenQueNoCabeSeAchica_data() {
        QTest::addColumn<QSizeF>("imagen");
        QTest::addColumn<QRectF>("esperado");
        // The box every case is fitted into, its centre at 95 and 72.6.
        const QRectF caja(0, 0, 190, 145.2);
        // Scaled by 190 / 1900 = 0.1 to 190 by 54.8, then centred vertically: y = 72.6 - 27.4 =
        // 45.2.
        QTest::newRow("ancha") << QSizeF(1900, 548) << QRectF(0, 72.6 - 27.4, 190, 54.8);
        // Scaled by 145.2 / 1096 = 0.1325 to 72.6 by 145.2, then centred horizontally: x = 95 -
        // 36.3 = 58.7.
        QTest::newRow("alta") << QSizeF(548, 1096) << QRectF(95 - 36.3, 0, 72.6, 145.2);
        // The same proportions as the box, ten times smaller, so it grows to fill the box exactly.
        QTest::newRow("pequeña se agranda") << QSizeF(19, 14.52) << caja;
    }
    void imagenQueNoCabeSeAchica() {
        QFETCH(QSizeF, imagen);
        QFETCH(QRectF, esperado);
        const QRectF r = informes::ajustar(imagen, QRectF(0, 0, 190, 145.2));
        // Compared within 1e-6, since the scaled values are not exact in floating point.
        QVERIFY(std::abs(r.x() - esperado.x()) < 1e-6 && std::abs(r.y() - esperado.y()) < 1e-6);
        QVERIFY(std::abs(r.width() - esperado.width()) < 1e-6 && std::abs(r.height() - esperado.height()) < 1e-6);
    }

    // Under a system language other than Spanish the date is still printed
    // in Spanish, and whole inside the printable area of each page.
    void fechaEnEspanolYEntera_data() {
        QTest::addColumn<bool>("graficos"); // the charts report, else the scenario report
        QTest::newRow("Imprimir gráficos") << true;
        QTest::newRow("Informe") << false;
    }
    void fechaEnEspanolYEntera() {
        QFETCH(bool, graficos);
        struct Local {
            QLocale antes = QLocale();
            ~Local() { QLocale::setDefault(antes); }
        } guarda;
        // The C locale plays a system language other than Spanish.
        QLocale::setDefault(QLocale::c());
        auto v = abrirEnPantalla(analisisInforme(46));
        QVERIFY(v);
        const QString ruta = salida.filePath(QStringLiteral("fecha.pdf"));
        dialogos().archivos.enqueue(ruta);
        // The overwrite question only comes when an earlier row already wrote this file in the
        // shared folder, so its yes is queued only then.
        if (QFileInfo::exists(ruta))
            dialogos().respuestas.enqueue(true);
        QVERIFY(exportarDesdeLaVista(graficos ? v->btnImprimirGrafico : v->btnInforme));
        QPdfDocument doc;
        QCOMPARE(doc.load(ruta), QPdfDocument::Error::None);
        QCOMPARE(doc.pageCount(), 2);
        const QString fecha = fechaImpresa(QDate::currentDate());
        // A margin of 10 mm in points, about 28.35.
        const double margen = 10 / 25.4 * 72; // points
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QString texto = doc.getAllText(p).text();
            const qsizetype en = texto.indexOf(fecha);
            QVERIFY2(en >= 0, qPrintable(QStringLiteral("página %1: %2").arg(p + 1).arg(texto.left(120))));
            // The rectangle covered by the date's own characters on that page.
            const QRectF caja = doc.getSelectionAtIndex(p, int(en), int(fecha.size())).boundingRectangle();
            const QRectF imprimible =
                QRectF(QPointF(0, 0), doc.pagePointSize(p)).adjusted(margen, margen, -margen, -margen);
            // Half a point of slack on each side for rounding in the PDF's text positions.
            QVERIFY2(imprimible.adjusted(-0.5, -0.5, 0.5, 0.5).contains(caja),
                     qPrintable(QStringLiteral("página %1: la fecha ocupa x %2 a %3 de %4")
                                    .arg(p + 1)
                                    .arg(caja.left())
                                    .arg(caja.right())
                                    .arg(imprimible.right())));
        }
    }

    // A PDF whose name has no extension is written with ".pdf" after it; a
    // name with one is kept.
    void pdfConExtension_data() {
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<QString>("escrito");
        QTest::newRow("sin extensión") << "informe"
                                       << "informe.pdf";
        QTest::newRow("con .PDF") << "Informe.PDF"
                                  << "Informe.PDF";
    }
    void pdfConExtension() {
        QFETCH(QString, elegido);
        QFETCH(QString, escrito);
        auto v = abrirEnPantalla(analisisInforme(46));
        QVERIFY(v);
        QTemporaryDir carpeta;
        dialogos().archivos.enqueue(carpeta.filePath(elegido));
        QVERIFY(exportarDesdeLaVista(v->btnInforme));
        // Exactly one file: a name ending in ".PDF" gets no second extension, and no hidden or
        // temporary file remains.
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{escrito});
        QCOMPARE(leerPdf(carpeta.filePath(escrito)).paginas, 2);
    }

    // A PDF that does not fit on the disk leaves the old file as it was and
    // no temporary file, and the message says why.
    void pdfEnDiscoLlenoConservaElAnterior() {
        DiscoLleno disco;
        QVERIFY2(disco.montado(), qPrintable(disco.error()));
        // The old file, 18 bytes repeated 1000 times, 18000 bytes, must come through the failed
        // write unchanged.
        const QByteArray viejo = QByteArray("%PDF-1.4 anterior\n").repeated(1000);
        QVERIFY(disco.escribir(QStringLiteral("informe.pdf"), viejo));
        // The disk is filled only after the old file is written, so the new PDF cannot fit.
        QVERIFY(disco.llenar());
        auto v = abrirEnPantalla(analisisInforme(46));
        QVERIFY(v);
        const QString ruta = disco.archivo(QStringLiteral("informe.pdf"));
        dialogos().archivos.enqueue(ruta);
        // Yes to the question about replacing the existing file.
        dialogos().respuestas.enqueue(true); // replace it
        QVERIFY(exportarDesdeLaVista(v->btnInforme));
        const QStringList vistos = tomarMensajes();
        QCOMPARE(vistos.size(), 1);
        QVERIFY2(vistos[0].startsWith(QStringLiteral("No se pudo guardar el archivo ") +
                                      QDir::toNativeSeparators(ruta) +
                                      QStringLiteral(": el disco está lleno (detalle: No space left on device")),
                 qPrintable(vistos[0]));
        QCOMPARE(contenido(ruta), viejo);
        // Only the old file and the disk's filler remain: nothing temporary was left behind.
        QCOMPARE(QDir(disco.carpeta()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("informe.pdf"), DiscoLleno::kRelleno}));
    }

    // No report or workbook is ever written over the program's database or
    // the files of its log: the choice is refused with a message and they
    // stay as they were.
    void nadaSobreLaBaseDeDatos_data() {
        QTest::addColumn<QString>("salida"); // "pdf" or "libro"
        QTest::addColumn<QString>("sufijo"); // after the database's own name
        QTest::newRow("PDF sobre la base") << "pdf"
                                           << "";
        QTest::newRow("PDF sobre el registro -wal") << "pdf"
                                                    << "-wal";
        QTest::newRow("PDF sobre el diario -journal") << "pdf"
                                                      << "-journal";
        QTest::newRow("PDF sobre -shm") << "pdf"
                                        << "-shm";
        // The session's mark: without it a journal left by a crash would be
        // set aside instead of rolled back.
        QTest::newRow("PDF sobre la marca -sesion") << "pdf"
                                                    << "-sesion";
        QTest::newRow("libro sobre la base") << "libro"
                                             << "";
    }
    void nadaSobreLaBaseDeDatos() {
        QFETCH(QString, salida);
        QFETCH(QString, sufijo);
        auto v = abrirEnPantalla(analisisInforme(46));
        QVERIFY(v);
        // The database file currently open; the choices below are that name with a suffix.
        const QString base = store::BDGranolex().archivo();
        const QString elegido = base + sufijo;
        QHash<QString, QByteArray> antes;
        // The shared-memory index changes with every read: only the others
        // are compared.
        for (const QString& s :
             {QString(), QStringLiteral("-wal"), QStringLiteral("-journal"), QStringLiteral("-sesion")})
            antes.insert(s, contenido(base + s));
        // The file dialog answers with the database's own path or one of its companion files.
        dialogos().archivos.enqueue(elegido);
        if (salida == QStringLiteral("pdf"))
            QVERIFY(exportarDesdeLaVista(v->btnInforme));
        else
            v->Button7->click();
        const QStringList vistos = tomarMensajes();
        QCOMPARE(vistos.size(), 1);
        QVERIFY2(vistos[0].contains(QStringLiteral("base de datos del programa")), qPrintable(vistos[0]));
        // Refused before any overwrite question is asked.
        QVERIFY(dialogos().preguntas.isEmpty());
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            QVERIFY2(contenido(base + it.key()) == it.value(), qPrintable(base + it.key()));
        // Nor is the workbook written under the chosen name with ".xlsx" after it.
        QVERIFY(!QFileInfo::exists(elegido + QStringLiteral(".xlsx")));
    }

    void copiarGrafico_data() {
        QTest::addColumn<int>("item");     // -1: the menu is closed without a choice
        QTest::addColumn<bool>("derecho"); // opened with a right click on the button
        QTest::newRow("Rendimiento") << 0 << false;
        QTest::newRow("Económico") << 1 << false;
        QTest::newRow("cancelado") << -1 << false;
        QTest::newRow("clic derecho") << 1 << true;
    }
    void copiarGrafico() {
        QFETCH(int, item);
        QFETCH(bool, derecho);
        auto v = abrirEnPantalla(analisisInforme(46));
        QVERIFY(v);
        // The narrower panel gives the two charts different sizes, so the copied image's size
        // tells which chart was copied.
        v->Panel5->setFixedWidth(500); // charts of different sizes
        QApplication::processEvents();
        QVERIFY(v->Grafico->size() != v->Grafico2->size());
        // A small magenta image put on the clipboard first: when the menu is closed without a
        // choice it must still be there.
        QImage antes(7, 5, QImage::Format_RGB32);
        antes.fill(Qt::magenta);
        QApplication::clipboard()->setImage(antes);

        QCursor::setPos(300, 200);
        // Read back, since the system may not place the pointer exactly where asked.
        const QPoint puntero = QCursor::pos();
        bool visto = false;
        int arriba = -1;
        // The timer fires once the menu is up, while it waits for a choice; with no popup open it
        // does nothing and visto stays false.
        QTimer::singleShot(0, v.get(), [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            visto = true;
            arriba = menu->geometry().top();
            if (item >= 0)
                menu->actions().at(item)->trigger();
            menu->close();
        });
        if (derecho)
            emit v->btnCopiarGrafico->customContextMenuRequested(QPoint(3, 3));
        else
            v->btnCopiarGrafico->click();
        QVERIFY(visto);
        // The menu opens 10 pixels below the pointer, wherever the button is.
        QCOMPARE(arriba, puntero.y() + 10);
        const QImage copiada = QApplication::clipboard()->image();
        if (item < 0)
            QCOMPARE(copiada.size(), antes.size());
        else
            QCOMPARE(copiada.size(), (item == 0 ? v->Grafico : v->Grafico2)->size());
        v->close();
    }
};

// Builds the program's main function, which runs every private slot of TestInformes.
QTEST_MAIN(TestInformes)
#include "test_informes.moc"
