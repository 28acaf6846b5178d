// The chart adapter's mouse signals (move, click, leave) and the painting of
// hatched quadrilaterals for the bands.

#include "grafico.h"

#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using platform::Eje;
using platform::Grafico;

namespace {

// A shown chart with fixed axes, 0..100 both ways.
struct GraficoEnPantalla {
    Grafico g;
    GraficoEnPantalla() {
        g.resize(500, 400);
        g.setRango(Eje::Inferior, 0, 100);
        g.setRango(Eje::Izquierdo, 0, 100);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
    }
};

// The coloured pixels of each row of a zone, as x positions.
QList<QList<int>> filas(const QImage& img, const QRect& zona, const QColor& color) {
    QList<QList<int>> r;
    for (int y = zona.top(); y <= zona.bottom(); ++y) {
        QList<int> xs;
        for (int x = zona.left(); x <= zona.right(); ++x)
            if (img.pixelColor(x, y).rgb() == color.rgb())
                xs.append(x);
        r.append(xs);
    }
    return r;
}

} // namespace

class TestGraficoRaton : public QObject {
    Q_OBJECT

private slots:
    void movimientoEnPixeles() {
        GraficoEnPantalla p;
        QSignalSpy movidos(&p.g, &Grafico::ratonMovido);
        QTest::mouseMove(p.g.viewport(), QPoint(120, 90));
        QVERIFY(!movidos.isEmpty());
        QCOMPARE(movidos.last().at(0).toPoint(), QPoint(120, 90));
    }

    void clicYArrastre_data() {
        QTest::addColumn<bool>("desplazable");
        QTest::addColumn<QPoint>("hasta");
        QTest::addColumn<bool>("esClic");
        QTest::newRow("quieto") << false << QPoint(200, 150) << true;
        QTest::newRow("4 px") << true << QPoint(203, 151) << true;
        QTest::newRow("arrastre") << true << QPoint(240, 170) << false;
        QTest::newRow("arrastre sin desplazar") << false << QPoint(200, 190) << false;
    }

    void clicYArrastre() {
        QFETCH(bool, desplazable);
        QFETCH(QPoint, hasta);
        QFETCH(bool, esClic);
        GraficoEnPantalla p;
        p.g.setDesplazable(desplazable);
        QSignalSpy clics(&p.g, &Grafico::clic);
        const QPoint desde(200, 150);
        QTest::mousePress(p.g.viewport(), Qt::LeftButton, {}, desde);
        QTest::mouseMove(p.g.viewport(), (desde + hasta) / 2);
        QTest::mouseMove(p.g.viewport(), hasta);
        QTest::mouseRelease(p.g.viewport(), Qt::LeftButton, {}, hasta);
        QCOMPARE(clics.size(), esClic ? 1 : 0);
        // The drag moved the axes of a chart that pans.
        if (desplazable && !esClic)
            QVERIFY(p.g.minimo(Eje::Inferior) != 0);
    }

    void salida() {
        GraficoEnPantalla p;
        QSignalSpy salidas(&p.g, &Grafico::ratonSalio);
        QEvent sale(QEvent::Leave);
        QApplication::sendEvent(&p.g, &sale);
        QCOMPARE(salidas.size(), 1);
    }

    void cuadrilateroRayado_data() {
        QTest::addColumn<int>("trama");
        QTest::newRow("vertical") << int(Qt::VerPattern);
        QTest::newRow("diagonal") << int(Qt::FDiagPattern);
    }

    void cuadrilateroRayado() {
        QFETCH(int, trama);
        Grafico g;
        g.setRango(Eje::Inferior, 0, 100);
        g.setRango(Eje::Izquierdo, 0, 100);
        g.setRejilla(Eje::Inferior, false);
        g.setRejilla(Eje::Izquierdo, false);
        g.setRejilla(Eje::Derecho, false);
        const QColor color(0, 0, 160);
        g.setAlDibujar([&](QPainter& pintor) {
            g.pintarCuadrilatero(pintor, {QPointF(20, 20), QPointF(80, 20), QPointF(80, 80), QPointF(20, 80)}, color,
                                 Qt::BrushStyle(trama));
        });
        const QSize tamano(500, 400);
        g.resize(tamano);
        g.grab();
        const QImage img = g.imagen(tamano);
        const QRect zona = QRectF(g.valorAPixel(QPointF(30, 70)), g.valorAPixel(QPointF(70, 30))).toRect().normalized();
        // Without smoothing: inside the band only the colour and the white
        // between the lines.
        int color_ = 0;
        for (int y = zona.top(); y <= zona.bottom(); ++y)
            for (int x = zona.left(); x <= zona.right(); ++x) {
                const QRgb p = img.pixel(x, y);
                QVERIFY2(p == color.rgb() || p == QColor(Qt::white).rgb(),
                         qPrintable(QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(p, 8, 16)));
                color_ += p == color.rgb();
            }
        QVERIFY(color_ > zona.width()); // lines, not a few stray pixels
        const auto lineas = filas(img, zona, color);
        QVERIFY(!lineas[0].isEmpty() && !lineas[1].isEmpty());
        if (trama == Qt::VerPattern) {
            QCOMPARE(lineas[1].first(), lineas[0].first());
        } else {
            // Lines falling from the upper left to the lower right: one row
            // down, one pixel to the right.
            QVERIFY(lineas[1].contains(lineas[0].first() + 1));
        }
        // The outline: one pixel in the colour at the band's edge.
        const QPoint esquina = g.valorAPixel(QPointF(20, 50)).toPoint();
        int enBorde = 0;
        for (int dx = -1; dx <= 1; ++dx)
            enBorde += img.pixel(esquina + QPoint(dx, 0)) == color.rgb();
        QCOMPARE(enBorde, 1);
    }

    void rayadoQueSeImprime() {
        // Drawn four times larger (a printer page), the hatch grows with the
        // page: its lines are several device pixels wide and far apart.
        Grafico g;
        g.setRango(Eje::Inferior, 0, 100);
        g.setRango(Eje::Izquierdo, 0, 100);
        const QColor color(0, 0, 160);
        g.setAlDibujar([&](QPainter& pintor) {
            g.pintarCuadrilatero(pintor, {QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(0, 100)}, color,
                                 Qt::VerPattern);
        });
        const QSize tamano(400, 300);
        QImage grande(tamano * 4, QImage::Format_ARGB32_Premultiplied);
        grande.fill(Qt::white);
        {
            QPainter pintor(&grande);
            g.dibujar(pintor, QRectF(QPointF(0, 0), QSizeF(tamano * 4)), tamano);
        }
        g.resize(tamano);
        g.grab();
        const QPoint centro = g.valorAPixel(QPointF(50, 50)).toPoint() * 4;
        const auto fila = filas(grande, QRect(centro.x() - 100, centro.y(), 200, 1), color).first();
        QVERIFY(!fila.isEmpty());
        int masAncha = 0, ancho = 0;
        for (int i = 0; i < fila.size(); ++i) {
            ancho = i > 0 && fila[i] == fila[i - 1] + 1 ? ancho + 1 : 1;
            masAncha = std::max(masAncha, ancho);
        }
        QVERIFY2(masAncha >= 3, qPrintable(QString::number(masAncha)));
    }

    void cajaMovidaSobreElGrafico() {
        // A box moved over the chart (the hover hint) has the parts it
        // uncovers painted again; after the curves and the bands change, what
        // it uncovers is the chart as it is now, pixel for pixel the same as
        // a full painting.
        GraficoEnPantalla p;
        platform::Serie* s = p.g.agregarSerie();
        QList<QPointF> puntos;
        for (int n = 0; n <= 100; ++n)
            puntos.append({double(n), 10 + 0.008 * n * n});
        s->reemplazar(puntos);
        s->setColor(Qt::blue);
        s->setPenWidth(2);
        double alto = 60;
        p.g.setAlDibujar([&](QPainter& pintor) {
            p.g.pintarCuadrilateros(pintor, {{{QPointF(10, 20), QPointF(90, 20), QPointF(90, alto), QPointF(10, alto)},
                                              Qt::darkGreen,
                                              Qt::FDiagPattern}});
        });
        QWidget caja(p.g.viewport());
        caja.setAutoFillBackground(true);
        caja.setPalette(QPalette(Qt::yellow));
        caja.resize(70, 40);
        caja.show();
        auto pantalla = [&] {
            QApplication::processEvents();
            return p.g.screen()->grabWindow(p.g.winId()).toImage();
        };
        auto recorrer = [&] {
            for (int x = 40; x <= 400; x += 45) {
                caja.move(x, x / 2);
                pantalla();
            }
        };
        recorrer();
        s->setColor(Qt::red);
        alto = 80;
        p.g.repintar();
        recorrer();
        caja.hide();
        const QImage descubierta = pantalla();
        p.g.viewport()->repaint();
        const QImage completa = pantalla();
        QCOMPARE(descubierta, completa);
    }
};

QTEST_MAIN(TestGraficoRaton)
#include "test_grafico_raton.moc"
