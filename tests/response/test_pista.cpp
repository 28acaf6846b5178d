// The hover hint over the curves and the enlarged charts opened by a click.

#include "basedatos.h"
#include "baseventana.h"
#include "combobusqueda.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "pista.h"
#include "referencia.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

using namespace referencia;
using platform::Eje;

namespace {

// A window with one scenario ("Lote" unless named otherwise), on screen at
// the size of a laptop.
std::unique_ptr<TFGrafico> abrirEnPantalla(const QString& escenario = QStringLiteral("Lote")) {
    Sitio s;
    insertarSitio(s);
    insertarCurvas(s);
    const int an = insertarAnalisis(QStringLiteral("Campaña"));
    insertarEscenario(an, s, escenario);
    auto v = abrir(an);
    // Clears any maximized or full-screen state first, so that the fixed 1366 x 720 size below is
    // the one the window actually gets and the hint geometry is measured at a laptop's size.
    v->setWindowState(Qt::WindowNoState);
    v->resize(1366, 720);
    v->show();
    // Returns null when the window never gets exposed; every caller checks the pointer with
    // QVERIFY, so the test fails there instead of measuring a window that was not shown.
    if (!QTest::qWaitForWindowExposed(v.get()))
        return nullptr;
    return v;
}

// Blank lines of the hint come out as empty entries, so in a five-line hint indices 0, 2 and 4
// hold the title, the N line and the value line.
QStringList lineasDe(const QPlainTextEdit* caja) {
    return caja->toPlainText().split(QLatin1Char('\n'));
}

// The rectangle a chart is drawn in, in its window: the view keeps a
// margin around the chart, the view's colour, outside it.
QRect rectanguloDibujado(platform::Grafico* g) {
    // Starts from the chart's own rectangle in scene coordinates and removes its layout's contents
    // margins, which leaves the area the chart paints with its background colour.
    QChart* c = g->chart();
    QRectF r = c->mapRectToScene(c->rect());
    qreal izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
    // Without a layout the margins stay at zero and the whole chart rectangle is kept.
    if (c->layout())
        c->layout()->getContentsMargins(&izquierda, &arriba, &derecha, &abajo);
    r.adjust(izquierda, arriba, -derecha, -abajo);
    // mapFromScene gives viewport coordinates; the scene size is reused unchanged as the size in
    // the view, which holds only while the view does not scale the scene.
    const QRect enVista(g->mapFromScene(r.topLeft()), r.size().toSize());
    return {g->viewport()->mapTo(g->window(), enVista.topLeft()), enVista.size()};
}

// What keeps a hint box from showing whole over the chart under the
// pointer: the box reaching past the chart as drawn, or a line longer than
// the box.
QStringList pistaCortada(const QPlainTextEdit* caja, platform::Grafico* grafico) {
    // The box's position is in its parent's coordinates, so it is mapped to the chart's window
    // first; both rectangles are then in window coordinates and contains() asks for the whole box
    // to lie inside.
    QStringList p;
    const QRect enGrafico(caja->parentWidget()->mapTo(grafico->window(), caja->pos()), caja->size());
    const QRect graficoEnVentana = rectanguloDibujado(grafico);
    if (!graficoEnVentana.contains(enGrafico))
        p << QStringLiteral("la caja (%1, %2) %3 x %4 sale del gráfico (%5, %6) %7 x %8")
                 .arg(enGrafico.x())
                 .arg(enGrafico.y())
                 .arg(enGrafico.width())
                 .arg(enGrafico.height())
                 .arg(graficoEnVentana.x())
                 .arg(graficoEnVentana.y())
                 .arg(graficoEnVentana.width())
                 .arg(graficoEnVentana.height());
    // The width a line can use is the viewport minus the document margin on both sides; each line
    // is then measured with the box's own font against it.
    const int lugar = caja->viewport()->width() - 2 * int(caja->document()->documentMargin());
    for (const QString& l : lineasDe(caja))
        if (caja->fontMetrics().horizontalAdvance(l) > lugar)
            p << QStringLiteral("«%1» no cabe en %2 px").arg(l).arg(lugar);
    return p;
}

} // namespace

// Checks the hint's pure helpers through data-driven rows (texts, number formats, longest line,
// placement), then the live behaviour in windows opened with abrirEnPantalla, and the enlarged
// charts that a click opens through modal.
class TestPista : public BaseVentana {
    Q_OBJECT

private slots:
    // ---------------------------------------------------- texts and place

    void lineas_data() {
        QTest::addColumn<QString>("titulo");
        // The tag selects the level's suffix and, with descripcion, which kind of text follows: in
        // these rows descripcion 1 gives yield or increment and 2 gives marginal income or margin.
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("descripcion");
        QTest::addColumn<QPointF>("nValor"); // N, left-axis value
        // Used only by the increment and margin texts; the rows that show a left-axis value pass
        // 0.
        QTest::addColumn<double>("derecho");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("rendimiento P80") << "Lote" << 1 << 1 << QPointF(120, 9350) << 0.0
                                         << QStringList{"Lote - P80", "", "N disponible: 120 kg/ha", "",
                                                        "Rendimiento: 9350 kg/ha"};
        // The increment comes from derecho, not from the point: 12.46 is shown with one decimal
        // and a comma, 12,5.
        QTest::newRow("incremento P20") << "Lote" << 33 << 1 << QPointF(120, 9350) << 12.46
                                        << QStringList{"Lote - P20", "", "Incremento de rendimiento ",
                                                       "por kg de N agregado : 12,5 kg/ha"};
        QTest::newRow("margen Prom.") << "Lote" << 22 << 2 << QPointF(120, 3) << 35.0
                                      << QStringList{"Lote - Prom.", "", "Margen respecto ",
                                                     "de la situacion de referencia: ", "35 u$s/ha"};
        // Marginal income and the cost line meet where a cent counts: two
        // decimals, in the curve's unit.
        QTest::newRow("costo del N") << "Costo del N" << 0 << 2 << QPointF(80, 1.41) << 0.0
                                     << QStringList{"Costo del N", "", "N disponible: 80 kg/ha", "",
                                                    "Ing. Costo Marginal: 1,41 u$s/kg N"};
        // Marginal income is rounded to two decimals: 0.876 becomes 0,88.
        QTest::newRow("ingreso marginal P80")
            << "Lote" << 1 << 2 << QPointF(120, 0.876) << 0.0
            << QStringList{"Lote - P80", "", "N disponible: 120 kg/ha", "", "Ing. Costo Marginal: 0,88 u$s/kg N"};
        // A small negative value rounds to 0,00 with no minus sign.
        QTest::newRow("ingreso marginal negativo")
            << "Lote" << 3 << 2 << QPointF(240, -0.004) << 0.0
            << QStringList{"Lote - P20", "", "N disponible: 240 kg/ha", "", "Ing. Costo Marginal: 0,00 u$s/kg N"};
        // N 0.3 rounds to 0, and a zero yield still prints as 0.
        QTest::newRow("ceros") << "Lote" << 2 << 1 << QPointF(0.3, 0) << 0.0
                               << QStringList{"Lote - Prom.", "", "N disponible: 0 kg/ha", "", "Rendimiento: 0 kg/ha"};
        // 12345.4 prints as 12345, with no grouping of the thousands.
        QTest::newRow("sin separador de miles")
            << "Lote" << 3 << 1 << QPointF(120, 12345.4) << 0.0
            << QStringList{"Lote - P20", "", "N disponible: 120 kg/ha", "", "Rendimiento: 12345 kg/ha"};
    }

    void lineas() {
        QFETCH(QString, titulo);
        QFETCH(int, tag);
        QFETCH(int, descripcion);
        QFETCH(QPointF, nValor);
        QFETCH(double, derecho);
        QFETCH(QStringList, esperado);
        // textoHint joins the series title and the tag into the string lineas splits; the whole
        // list of lines is compared, blank lines included.
        const QString cadena = pista::textoHint(titulo, tag);
        QCOMPARE(pista::lineas(cadena, descripcion, nValor.x(), nValor.y(), derecho), esperado);
    }

    // The C locale gives a point, the default locale used by these tests a comma; a value under
    // one loses its leading zero (0.46 gives .5 or ,5), and -0.4 rounds to 0 without a sign.
    void decimalesConPunto() {
        const QLocale c = QLocale::c();
        QCOMPARE(pista::numeroDecimal(12.46, c), QStringLiteral("12.5"));
        QCOMPARE(pista::numeroDecimal(0.46, c), QStringLiteral(".5"));
        QCOMPARE(pista::numeroDecimal(0.46), QStringLiteral(",5"));
        QCOMPARE(pista::numeroEntero(-0.4), QStringLiteral("0"));
        // Two decimals with no thousands separator: 1234.567 gives 1234.57.
        QCOMPARE(pista::numeroDosDecimales(1234.567, c), QStringLiteral("1234.57"));
        QCOMPARE(pista::numeroDosDecimales(1234.567), QStringLiteral("1234,57"));
    }

    void lineaMasLarga() {
        // The result is an index, not a length: for lengths 4, 0, 4, 2 it is 2, so of two equally
        // long lines the later one is returned.
        QCOMPARE(pista::ObtenerLargoLinea({"abc"}), 0);
        QCOMPARE(pista::ObtenerLargoLinea({"abcd", "", "abcd", "ab"}), 2);
    }

    // Worked cases with a 150 x 86 box: the box goes 20 px right of the pointer; at x 700 it would
    // end at 870 > 800, so it flips to 700 - 20 - 150 = 530; at y 480 it would end at 566 > 500,
    // so it rises to 500 - 86 = 414.
    void lugar_data() {
        QTest::addColumn<QPoint>("puntero");
        QTest::addColumn<QPoint>("esperado");
        // A box of 150 x 86 in a panel of 800 x 500.
        QTest::newRow("a la derecha") << QPoint(100, 200) << QPoint(120, 200);
        QTest::newRow("borde derecho: a la izquierda") << QPoint(700, 200) << QPoint(530, 200);
        QTest::newRow("borde inferior") << QPoint(100, 480) << QPoint(120, 414);
        // In a panel 160 wide neither side fits: the left place, 100 - 20 - 150 = -30, is clamped
        // to 0.
        QTest::newRow("panel angosto") << QPoint(100, 10) << QPoint(0, 10);
    }

    void lugar() {
        QFETCH(QPoint, puntero);
        QFETCH(QPoint, esperado);
        // Only the narrow-panel row uses the 160-wide panel; the row is told apart by its data
        // tag.
        const QSize panel = QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("panel angosto")
                                ? QSize(160, 500)
                                : QSize(800, 500);
        QCOMPARE(pista::lugar(puntero, QSize(150, 86), panel), esperado);
    }

    // ------------------------------------------------------- in the window

    void pistaSobreUnaCurva() {
        auto v = abrirEnPantalla();
        QVERIFY(v);
        // The pointer on the P80 yield curve at N 120.
        platform::Serie* p80 = v->Grafico->serie(2);
        const QPointF punto = p80->puntos()[120];
        const QPoint pixel = v->Grafico->valorAPixel(punto).toPoint();
        QTest::mouseMove(v->Grafico->viewport(), pixel);
        // The hover state changes only once the move event has been delivered, so QTRY_VERIFY
        // keeps polling instead of checking once.
        QTRY_VERIFY(v->pista->SobreSerie);
        QVERIFY(v->labHint->isVisible());
        QStringList l = lineasDe(v->labHint);
        QCOMPARE(l.size(), 5);
        QCOMPARE(l[0], QStringLiteral("Lote - P80"));
        QCOMPARE(l[2], QStringLiteral("N disponible: 120 kg/ha"));
        QVERIFY(l[4].startsWith(QStringLiteral("Rendimiento: ")));
        // Beside the pointer, inside the panel of both charts.
        const QPoint enPanel = v->Grafico->viewport()->mapTo(v->labHint->parentWidget(), pixel);
        // On the right side the box's top-left is 20 px right of the pointer, in the coordinates
        // of the panel shared by both charts.
        QCOMPARE(v->labHint->pos(), enPanel + QPoint(20, 0));
        QVERIFY(v->labHint->parentWidget()->rect().contains(v->labHint->geometry()));

        // Leaving the chart takes it away.
        QEvent sale(QEvent::Leave);
        // sendEvent delivers the leave at once, so the state can be checked on the next line
        // without waiting.
        QApplication::sendEvent(v->Grafico, &sale);
        QVERIFY(!v->pista->SobreSerie);
        QVERIFY(!v->labHint->isVisible());

        // On the economic chart's right edge it flips to the left and stays
        // in the panel.
        v->ManejadorEntraSerieGrafico2(v->Grafico2->serie(4));
        const QPoint borde(v->Grafico2->viewport()->width() - 5, 100);
        v->Grafico2MouseMove(borde);
        const QPoint enPanel2 = v->Grafico2->viewport()->mapTo(v->labHint->parentWidget(), borde);
        QVERIFY(v->labHint->isVisible());
        QCOMPARE(lineasDe(v->labHint)[0], QStringLiteral("Lote - Prom."));
        QVERIFY(lineasDe(v->labHint)[4].startsWith(QStringLiteral("Ing. Costo Marginal: ")));
        // Flipped to the left, the box's right edge sits 20 px left of the pointer, mirroring the
        // right-side offset.
        QCOMPARE(v->labHint->x() + v->labHint->width(), enPanel2.x() - 20);

        // A rebuild removes the series: hint and state go.
        v->FormShow();
        QVERIFY(!v->pista->SobreSerie);
        QVERIFY(!v->labHint->isVisible());
        v->close();
    }

    // A name of 150 characters, without a blank (as the scenario dialog
    // takes it) or in words, over a chart narrower than it, the pointer at
    // either edge of the chart: the box stays inside the chart as drawn, its
    // title shortened in the middle, the level's suffix kept.
    void nombreLargoEntero_data() {
        QTest::addColumn<int>("grafico"); // 1 yield, 2 economic, 3 the enlarged economic, 4 the enlarged yield
        QTest::addColumn<int>("lado");    // pointer near the chart's left (-1) or right (1) edge, or in it (0)
        QTest::addColumn<QString>("nombre");
        // 4 + 140 + 6 characters, 150 in all.
        const QString sinBlancos = QStringLiteral("Lote") + QString(140, u'W') + QStringLiteral("Fin123");
        QString palabras = QStringLiteral("Lote La Esperanza, ensayo de fertilización con urea en el sur de Córdoba");
        // Whole " y más" pieces are added until there are at least 144 characters, the text is cut
        // to exactly 144, and "Fin123" brings it to 150, so both names end alike for the suffix
        // check.
        while (palabras.size() < 144)
            palabras += QStringLiteral(" y más");
        palabras = palabras.left(144) + QStringLiteral("Fin123");
        const char* graficos[] = {"rendimiento", "económico", "económico ampliado", "rendimiento ampliado"};
        // 4 charts x 3 pointer places x 2 names give 24 rows.
        for (int g = 1; g <= 4; ++g)
            for (int lado : {-1, 0, 1})
                for (const QString& nombre : {sinBlancos, palabras})
                    QTest::addRow("%s, %s, %s", graficos[g - 1],
                                  lado < 0   ? "borde izquierdo"
                                  : lado > 0 ? "borde derecho"
                                             : "adentro",
                                  nombre == sinBlancos ? "sin blancos" : "en palabras")
                        << g << lado << nombre;
    }
    void nombreLargoEntero() {
        QFETCH(int, grafico);
        QFETCH(int, lado);
        QFETCH(QString, nombre);
        // Guards the length the row names promise, since both names are built by hand.
        QCOMPARE(nombre.size(), 150);
        auto v = abrirEnPantalla(nombre);
        QVERIFY(v);
        // Charts 1 and 2 live in the main window; for 3 and 4 the chart and the box are swapped
        // below for the enlarged window's own.
        platform::Grafico* g = grafico == 1 ? v->Grafico : v->Grafico2;
        QPlainTextEdit* caja = v->labHint;
        VentanaAmpliada* ampliada = grafico == 3   ? static_cast<VentanaAmpliada*>(frmGraficoAnalisis)
                                    : grafico == 4 ? static_cast<VentanaAmpliada*>(frmGraficoAmpliado)
                                                   : nullptr;
        if (ampliada) {
            ampliada->resize(1366, 690);
            ampliada->show();
            QVERIFY(QTest::qWaitForWindowExposed(ampliada));
            g = grafico == 3 ? frmGraficoAnalisis->graficoAnalisis : frmGraficoAmpliado->graficoRendimiento;
            caja = ampliada->labhint;
        }
        // Yield charts use series 2 and economic ones series 0; the suffix check below reads this
        // series' tag, so it holds whatever level the series is.
        platform::Serie* p80 = g->serie(grafico == 1 || grafico == 4 ? 2 : 0);
        QVERIFY(p80);
        // Converted back from window to viewport coordinates, so it can index the viewport's grab.
        const QRect dibujado(g->viewport()->mapFrom(g->window(), rectanguloDibujado(g).topLeft()),
                             rectanguloDibujado(g).size());
        // The rectangle is the chart's, as the screen shows it: its
        // background inside, the view's margin just outside.
        const QImage antes = g->viewport()->grab().toImage();
        const int medio = dibujado.center().y();
        // QRect::right() is the last pixel inside, so each edge is checked as background inside
        // and a different colour one pixel out; this proves the rectangle matches what is drawn.
        QCOMPARE(antes.pixelColor(dibujado.left(), medio), g->colorFondo());
        QVERIFY(antes.pixelColor(dibujado.left() - 1, medio) != g->colorFondo());
        QCOMPARE(antes.pixelColor(dibujado.right(), medio), g->colorFondo());
        QVERIFY(antes.pixelColor(dibujado.right() + 1, medio) != g->colorFondo());
        // Five pixels in from either drawn edge, or 60 px from the left, always at height 120.
        const QPoint pixel(lado < 0   ? dibujado.left() + 5
                           : lado > 0 ? dibujado.right() - 5
                                      : dibujado.left() + 60,
                           120);
        // Each chart's owner gets its own entry and move handlers, called directly as in the hover
        // test.
        if (grafico == 3) {
            frmGraficoAnalisis->ManejadorEntraSerie2(p80);
            frmGraficoAnalisis->graficoAnalisisMouseMove(pixel);
        } else if (grafico == 4) {
            frmGraficoAmpliado->ManejadorEntraSerie(p80);
            frmGraficoAmpliado->graficoRendimientoMouseMove(pixel);
        } else {
            v->ManejadorEntraSerie(p80);
            grafico == 1 ? v->GraficoMouseMove(pixel) : v->Grafico2MouseMove(pixel);
        }
        QVERIFY(caja->isVisible());
        // To look at it: ZEAGRON_CAPTURAS=folder.
        if (const QString capturas = qEnvironmentVariable("ZEAGRON_CAPTURAS"); !capturas.isEmpty())
            g->window()->grab().save(capturas + u'/' + QString::fromUtf8(QTest::currentDataTag()) + ".png");
        // Any reason the box is cut is reported, all of them joined into the failure message.
        const QStringList cortes = pistaCortada(caja, g);
        QVERIFY2(cortes.isEmpty(), qPrintable(cortes.join(QStringLiteral("; "))));
        const QString titulo = lineasDe(caja)[0];
        // The title keeps the name's start and its end with the level's suffix (textoHint with an
        // empty title gives that suffix alone), and an ellipsis (U+2026) marks where the middle
        // was cut.
        QVERIFY2(titulo.startsWith(nombre.left(7)), qPrintable(titulo));
        QVERIFY2(titulo.endsWith(QStringLiteral("Fin123") + pista::textoHint(QString(), p80->tag())),
                 qPrintable(titulo));
        QVERIFY2(titulo.contains(QChar(0x2026)), qPrintable(titulo));
        // The enlarged windows are shared by every row, so this one is hidden before the next row
        // starts.
        if (ampliada)
            ampliada->hide();
        v->close();
    }

    void clicAbreElAmpliado() {
        auto v = abrirEnPantalla();
        QVERIFY(v);
        platform::Grafico* destino = frmGraficoAmpliado->graficoRendimiento;
        // The destination starts with a different range, so that what the click copies can be
        // seen.
        destino->setRango(Eje::Izquierdo, 0, 9000);
        v->Grafico->setRango(Eje::Izquierdo, 20000, 30000);
        v->Grafico->setIncremento(Eje::Izquierdo, 2500);
        v->Grafico->setRango(Eje::Inferior, 50, 200);
        v->Grafico->setTitulo(QStringLiteral("Primera línea\nSegunda"));
        v->Grafico->setTituloEje(Eje::Izquierdo, QStringLiteral("Rinde"));
        v->ManejadorEntraSerie(v->Grafico->serie(2));
        // A hint is shown before the click so the check can confirm that opening the enlarged
        // chart takes it away.
        v->GraficoMouseMove(QPoint(100, 100));
        QVERIFY(v->labHint->isVisible());

        bool revisado = false;
        // modal runs the first action and hands any window it opens to the second; its result is
        // true only when one opened, which the drag test relies on.
        const bool abierto = modal(
            [&] {
                QTest::mouseClick(v->Grafico->viewport(), Qt::LeftButton, {}, {200, 150});
            },
            [&](QWidget* w) {
                QCOMPARE(w, static_cast<QWidget*>(frmGraficoAmpliado));
                QCOMPARE(w->windowTitle(), QStringLiteral("Gráfico Rendimiento - Campaña"));
                QVERIFY(!v->labHint->isVisible());
                QVERIFY(!v->pista->SobreSerie);
                QCOMPARE(destino->minimo(Eje::Izquierdo), 20000.0);
                QCOMPARE(destino->maximo(Eje::Izquierdo), 30000.0);
                QCOMPARE(destino->incremento(Eje::Izquierdo), 2500.0);
                // Only the bottom axis's upper end is copied: the enlarged chart starts at 0
                // although the source starts at 50.
                QCOMPARE(destino->minimo(Eje::Inferior), 0.0);
                QCOMPARE(destino->maximo(Eje::Inferior), 200.0);
                // Of a title of two lines, only the first reaches the enlarged chart.
                QCOMPARE(destino->titulo(), QStringLiteral("Primera línea"));
                QCOMPARE(destino->tituloEje(Eje::Izquierdo), QStringLiteral("Rinde"));
                QCOMPARE(destino->cantidadSeries(), v->Grafico->cantidadSeries());
                revisado = true;
            });
        QVERIFY(abierto);
        QVERIFY(revisado);
        // Escape closes it.
        bool cerrado = false;
        // GraficoClick opens the same window directly; Escape must close it while it is modal, so
        // visibility is read inside the callback.
        modal([&] { v->GraficoClick(); },
              [&](QWidget* w) {
                  QTest::keyClick(w, Qt::Key_Escape);
                  cerrado = !w->isVisible();
              });
        QVERIFY(cerrado);
        v->close();
    }

    void arrastreNoAbre() {
        auto v = abrirEnPantalla();
        QVERIFY(v);
        // A press, two moves and a release at another point count as a drag, so no window may
        // open.
        const bool abierto = modal(
            [&] {
                QWidget* vista = v->Grafico2->viewport();
                QTest::mousePress(vista, Qt::LeftButton, {}, {200, 150});
                QTest::mouseMove(vista, {220, 160});
                QTest::mouseMove(vista, {260, 180});
                QTest::mouseRelease(vista, Qt::LeftButton, {}, {260, 180});
            },
            [](QWidget*) {});
        QVERIFY(!abierto);
        // A click there opens the economic one.
        const bool economico = modal(
            [&] {
                QTest::mouseClick(v->Grafico2->viewport(), Qt::LeftButton, {}, {200, 150});
            },
            [&](QWidget* w) { QCOMPARE(w, static_cast<QWidget*>(frmGraficoAnalisis)); });
        QVERIFY(economico);
        v->close();
    }

    void pistaDelAmpliado() {
        auto v = abrirEnPantalla();
        QVERIFY(v);
        TfrmGraficoAnalisis* ampliado = frmGraficoAnalisis;
        ampliado->resize(1366, 720);
        ampliado->show();
        QVERIFY(QTest::qWaitForWindowExposed(ampliado));
        platform::Grafico* g = ampliado->graficoAnalisis;
        // Values come from the enlarged chart's own axes.
        ampliado->ManejadorEntraSerie2(g->serie(0));
        // The pixel comes from the enlarged chart's own axes; a value of 1 at N 100 on its scale
        // has to read back as about 1.
        const QPoint pixel = g->valorAPixel(QPointF(100, 1)).toPoint();
        ampliado->graficoAnalisisMouseMove(pixel);
        QVERIFY(ampliado->labhint->isVisible());
        const QStringList l = lineasDe(ampliado->labhint);
        QCOMPARE(l[0], QStringLiteral("Lote - P20"));
        QCOMPARE(l[2], QStringLiteral("N disponible: 100 kg/ha"));
        QVERIFY2(l[4].startsWith(QStringLiteral("Ing. Costo Marginal: ")) && l[4].endsWith(QStringLiteral(" u$s/kg N")),
                 qPrintable(l[4]));
        // Skips the 21 characters of "Ing. Costo Marginal: " and drops the 9 of " u$s/kg N",
        // leaving the number alone.
        const QString valor = l[4].mid(21).chopped(9);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+,\\d\\d$")).match(valor).hasMatch(), qPrintable(valor));
        // The default locale parses the comma; 0.05 of slack allows for the pointer landing on a
        // whole pixel.
        QVERIFY(qAbs(QLocale().toDouble(valor) - 1) < 0.05);
        QVERIFY(g->rect().contains(ampliado->labhint->geometry()));
        ampliado->hide();
        // Hiding the enlarged window also clears its hover state.
        QVERIFY(!ampliado->pista->SobreSerie);
        v->close();
    }
};

QTEST_MAIN(TestPista)
#include "test_pista.moc"
