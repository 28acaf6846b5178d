// The chart adapter: series flags and the legend, removing series, axes,
// value-to-pixel mapping, the after-draw hook, hover and pictures.

#include "grafico.h"
#include "pintura.h"

#include <QAbstractAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QValueAxis>
#include <cmath>

using platform::Eje;
using platform::EjeVertical;
using platform::Estilo;
using platform::Grafico;
using platform::Serie;

namespace {
// Whether the series has an entry in the legend the chart draws (laid out
// anew when asked for after a change).
bool marcadorVisible(Grafico& g, Serie* s) {
    for (const Grafico::EntradaLeyenda& e : g.leyenda().entradas)
        if (e.serie == s)
            return true;
    return false;
}
QStringList textosLeyenda(Grafico& g) {
    QStringList t;
    for (const Grafico::EntradaLeyenda& e : g.leyenda().entradas)
        t.append(e.texto);
    return t;
}
// A scenario name of 30 characters, different for each number.
QString nombreLargo(int i) {
    return QStringLiteral("Lote La Esperanza - Ensayo %1").arg(i, 3, 10, QLatin1Char('0'));
}
// The lines of an axis title as QtCharts was given them (rich text).
QStringList lineasTitulo(const QAbstractAxis* eje) {
    QStringList lineas;
    for (QString l : eje->titleText().split(QStringLiteral("<br>"))) {
        l.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        QTextDocument d;
        d.setHtml(l);
        lineas.append(d.toPlainText());
    }
    return lineas;
}
QList<QPointF> recta(int desde, int hasta, double pendiente) {
    QList<QPointF> p;
    for (int x = desde; x <= hasta; ++x)
        p.append({double(x), pendiente * x});
    return p;
}
} // namespace

// What a series that takes a removed one's place is given.
enum class Puntos { Otros, Ninguno, LosMismos };

class TestGrafico : public QObject {
    Q_OBJECT

private slots:
    void leyendaSigueActivaYListada() {
        Grafico g;
        // A legend entry reports itself visible only on a chart on screen.
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        Serie* s = g.agregarSerie();
        s->setTitle(QStringLiteral("Uno"));
        QVERIFY(marcadorVisible(g, s));
        s->setShowInLegend(false);
        QVERIFY(!marcadorVisible(g, s));
        // Showing the series must not bring back an entry it should not have.
        s->setActive(false);
        s->setActive(true);
        QVERIFY(!marcadorVisible(g, s));
        QVERIFY(s->xy()->isVisible());
        s->setShowInLegend(true);
        QVERIFY(marcadorVisible(g, s));
        s->setActive(false);
        QVERIFY(!marcadorVisible(g, s));
        QVERIFY(!s->xy()->isVisible());
    }

    void propiedadesDeLaSerie() {
        Grafico g;
        Serie* s = g.agregarSerie(Estilo::Linea, EjeVertical::Derecho);
        s->setColor(Qt::red);
        s->setPenWidth(3);
        s->setTag(22);
        QCOMPARE(s->xy()->pen().width(), 3);
        QCOMPARE(s->xy()->pen().color(), QColor(Qt::red));
        QCOMPARE(s->tag(), 22);
        QCOMPARE(s->eje(), EjeVertical::Derecho);
        Serie* p = g.agregarSerie(Estilo::Rectangulo);
        p->setColor(Qt::blue);
        QCOMPARE(p->color(), QColor(Qt::blue));
        s->reemplazar(recta(0, 9, 1));
        QCOMPARE(s->cantidadPuntos(), 10);
    }

    void quitarSeries() {
        Grafico g;
        Serie* a = g.agregarSerie();
        g.agregarSerie();
        QCOMPARE(g.cantidadSeries(), 2);
        g.quitarUltimaSerie();
        QCOMPARE(g.cantidadSeries(), 1);
        QCOMPARE(g.serie(0), a);
        QCOMPARE(g.serie(1), nullptr);
        // Only our series go; the chart keeps working afterwards.
        g.quitarSeries();
        QCOMPARE(g.cantidadSeries(), 0);
        g.quitarUltimaSerie();
        QCOMPARE(g.agregarSerie()->grafico(), &g);
    }

    // Removed series are reused: the next series keep the order they are
    // added in, their axis and none of the former flags.
    void seriesQuitadasSeReusan() {
        Grafico g;
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setRango(Eje::Derecho, -100, 100);
        for (EjeVertical e : {EjeVertical::Izquierdo, EjeVertical::Derecho, EjeVertical::Izquierdo}) {
            Serie* s = g.agregarSerie(Estilo::Linea, e);
            s->setTitle(QStringLiteral("viejo"));
            s->reemplazar(recta(0, 10, 1));
        }
        g.quitarSeries();
        QCOMPARE(g.cantidadSeries(), 0);
        QStringList nombres{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
        const EjeVertical ejes[] = {EjeVertical::Derecho, EjeVertical::Izquierdo, EjeVertical::Izquierdo,
                                    EjeVertical::Derecho};
        for (int i = 0; i < 4; ++i) {
            Serie* s = g.agregarSerie(Estilo::Linea, ejes[i]);
            s->setTitle(nombres[i]);
            s->setShowInLegend(i != 2);
            QVERIFY(s->active());
            QCOMPARE(s->tag(), 0);
            QCOMPARE(s->xy()->count(), 0); // nothing of the former points is drawn
        }
        QCOMPARE(g.cantidadSeries(), 4);
        // The chart draws them in that order, on their axes; the legend lists
        // the three that ask for it, in that order too.
        QStringList visibles;
        for (QAbstractSeries* a : g.chart()->series())
            if (a->isVisible() && !a->name().isEmpty())
                visibles.append(a->name());
        QCOMPARE(visibles, nombres);
        for (int i = 0; i < 4; ++i) {
            const auto ejesSerie = g.serie(i)->xy()->attachedAxes();
            bool derecho = false;
            for (QAbstractAxis* e : ejesSerie)
                derecho = derecho || (e->alignment() == Qt::AlignRight);
            QCOMPARE(derecho, ejes[i] == EjeVertical::Derecho);
        }
        QCOMPARE(textosLeyenda(g), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    }

    // A rebuild hands the removed series' places to the new ones and leaves
    // what they had until the next painting: by then a place nobody took is
    // hidden, and a new series that was given no width has the default one,
    // on screen as in a picture. A place taken keeps nothing of its former
    // points: it shows the points it was given, if any.
    void lugaresSinTomarAlPintar_data() {
        QTest::addColumn<bool>("enPantalla");
        QTest::addColumn<int>("nuevas");    // series added after removing two
        QTest::addColumn<Puntos>("puntos"); // what the new series is given
        for (bool enPantalla : {true, false}) {
            const char* donde = enPantalla ? "en pantalla" : "en una imagen";
            QTest::addRow("%s, ninguna", donde) << enPantalla << 0 << Puntos::Otros;
            QTest::addRow("%s, una", donde) << enPantalla << 1 << Puntos::Otros;
            QTest::addRow("%s, una sin puntos", donde) << enPantalla << 1 << Puntos::Ninguno;
            QTest::addRow("%s, una con los mismos puntos", donde) << enPantalla << 1 << Puntos::LosMismos;
        }
    }
    void lugaresSinTomarAlPintar() {
        QFETCH(bool, enPantalla);
        QFETCH(int, nuevas);
        QFETCH(Puntos, puntos);
        Grafico g;
        g.resize(500, 400);
        g.setRango(Eje::Inferior, 0, 100);
        g.setRango(Eje::Izquierdo, 0, 100);
        g.setRejilla(Eje::Inferior, false);
        g.setRejilla(Eje::Izquierdo, false);
        g.setLeyendaVisible(false);
        if (enPantalla) {
            g.show();
            QVERIFY(QTest::qWaitForWindowExposed(&g));
        }
        for (double y : {30.0, 70.0}) {
            Serie* s = g.agregarSerie();
            s->setColor(Qt::red);
            s->setPenWidth(6);
            s->reemplazar({{0, y}, {100, y}});
        }
        auto imagen = [&] {
            if (!enPantalla)
                return g.imagen(QSize(500, 400));
            g.viewport()->repaint();
            return g.viewport()->grab().toImage();
        };
        auto enColumna = [&](const QImage& img, const QColor& color) {
            int cuantos = 0;
            const int x = int(g.valorAPixel(QPointF(50, 0)).x());
            for (int y = 0; y < img.height(); ++y) {
                if (color == QColor(Qt::red)) {
                    cuantos += img.pixelColor(x, y) == color;
                } else {
                    // A line of one pixel is antialiased: any pixel leaning
                    // to the colour counts.
                    const QColor p = img.pixelColor(x, y);
                    cuantos += p.blue() - p.red() > 60 && p.blue() - p.green() > 60;
                }
            }
            return cuantos;
        };
        QVERIFY(enColumna(imagen(), Qt::red) >= 8);
        g.quitarSeries();
        Serie* nueva = nullptr;
        if (nuevas > 0) {
            nueva = g.agregarSerie();
            nueva->setColor(Qt::blue);
            nueva->setActive(true);
            if (puntos == Puntos::Otros)
                nueva->reemplazar({{0, 50}, {100, 50}});
            else if (puntos == Puntos::LosMismos)
                nueva->reemplazar({{0, 30}, {100, 30}});
        }
        const QImage img = imagen();
        QCOMPARE(enColumna(img, Qt::red), 0);
        if (nuevas > 0) {
            if (puntos == Puntos::Ninguno)
                QCOMPARE(enColumna(img, Qt::blue), 0);
            else
                QVERIFY(enColumna(img, Qt::blue) >= 1);
            QCOMPARE(nueva->xy()->count(), puntos == Puntos::Ninguno ? 0 : 2);
            QCOMPARE(nueva->xy()->pen().width(), 1);
        }
    }

    // A chart never shown draws its series into a picture all the same.
    void imagenDeUnGraficoNoMostrado() {
        Grafico g;
        g.setRango(Eje::Inferior, 0, 100);
        g.setRango(Eje::Izquierdo, 0, 100);
        g.setLeyendaVisible(false);
        Serie* s = g.agregarSerie();
        s->setColor(Qt::red);
        s->setPenWidth(6);
        s->reemplazar({{0, 50}, {100, 50}});
        QCOMPARE(s->cantidadPuntos(), 2);
        const QImage img = g.imagen(QSize(500, 400));
        int rojos = 0;
        for (int y = 0; y < img.height(); ++y)
            rojos += img.pixelColor(250, y) == QColor(Qt::red);
        QVERIFY(rojos >= 4);
    }

    // Off screen, showing and hiding waits; once on screen (or drawn into
    // a picture) each series and legend entry is as its flags say.
    void visibilidadFueraDePantalla_data() {
        QTest::addColumn<bool>("enPantalla");
        QTest::newRow("al mostrarse") << true;
        QTest::newRow("en una imagen") << false;
    }
    void visibilidadFueraDePantalla() {
        QFETCH(bool, enPantalla);
        Grafico g;
        g.resize(400, 300);
        Serie* activa = g.agregarSerie();
        Serie* inactiva = g.agregarSerie();
        Serie* sinLeyenda = g.agregarSerie();
        Serie* vuelve = g.agregarSerie();
        for (Serie* s : {activa, inactiva, sinLeyenda, vuelve}) {
            s->setTitle(QStringLiteral("s"));
            s->reemplazar(recta(0, 10, 1));
        }
        inactiva->setActive(false);
        sinLeyenda->setShowInLegend(false);
        vuelve->setActive(false);
        vuelve->setActive(true);
        if (enPantalla) {
            g.show();
            QVERIFY(QTest::qWaitForWindowExposed(&g));
        } else {
            g.imagen(QSize(400, 300));
        }
        QVERIFY(activa->xy()->isVisible() && sinLeyenda->xy()->isVisible() && vuelve->xy()->isVisible());
        QVERIFY(!inactiva->xy()->isVisible());
        const auto entrada = [&](Serie* s) { return marcadorVisible(g, s); };
        QVERIFY(entrada(activa) && entrada(vuelve));
        QVERIFY(!entrada(inactiva) && !entrada(sinLeyenda));
        // On screen, a change shows at once.
        if (enPantalla) {
            activa->setActive(false);
            QVERIFY(!activa->xy()->isVisible());
        }
    }

    // Every series listed is in the legend with its whole name, inside the
    // chart and clear of the plot, at the sizes the charts are drawn at:
    // the analysis window on a 1366 x 720 screen, the enlarged window, the
    // reports' pictures. With many entries the font gets smaller, not
    // unreadable.
    void leyendaCompleta_data() {
        QTest::addColumn<int>("cantidad");
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<double>("puntosMinimos");
        QTest::newRow("10, ventana") << 10 << QSize(555, 420) << 7.0;
        QTest::newRow("40, ventana") << 40 << QSize(555, 420) << 7.0;
        QTest::newRow("40, ampliado") << 40 << QSize(1366, 650) << 7.0;
        QTest::newRow("40, informe") << 40 << QSize(731, 548) << 7.0;
        QTest::newRow("40, informe de gráficos") << 40 << QSize(1047, 627) << 7.0;
        // A window made small keeps every name whole in a smaller font.
        QTest::newRow("20, ventana de 1024") << 20 << QSize(387, 340) << 5.5;
    }
    void leyendaCompleta() {
        QFETCH(int, cantidad);
        QFETCH(QSize, tamano);
        QFETCH(double, puntosMinimos);
        Grafico g;
        g.resize(tamano);
        g.setRango(Eje::Inferior, 0, 250);
        g.setRango(Eje::Izquierdo, 0, 9000);
        QList<QColor> colores;
        for (int i = 0; i < cantidad; ++i) {
            Serie* s = g.agregarSerie();
            s->setTitle(nombreLargo(i));
            colores.append(QColor::fromHsv(i * 360 / cantidad, 255, 100 + (i % 3) * 70).toRgb());
            s->setColor(colores.last());
            s->reemplazar(recta(0, 250, 20 + i));
        }
        const QImage imagen = g.imagen(tamano);
        const Grafico::Leyenda& ley = g.leyenda();
        QCOMPARE(ley.entradas.size(), cantidad);
        QVERIFY2(ley.fuente.pointSizeF() >= puntosMinimos, qPrintable(QString::number(ley.fuente.pointSizeF())));
        const QFontMetricsF fm(ley.fuente);
        const QRectF marco(QPointF(0, 0), QSizeF(tamano));
        for (int i = 0; i < cantidad; ++i) {
            const Grafico::EntradaLeyenda& e = ley.entradas[i];
            QCOMPARE(e.texto, nombreLargo(i));
            QVERIFY(fm.horizontalAdvance(e.texto) <= e.lugar.width());
            QVERIFY(marco.contains(e.lugar));
            QVERIFY(e.lugar.top() >= g.areaDibujo().bottom());
            for (int j = 0; j < i; ++j)
                QVERIFY(!e.lugar.intersects(ley.entradas[j].lugar));
        }
        // And the picture shows every entry's marker, in its series' colour,
        // below the plot.
        for (const QColor& c : colores) {
            int puntos = 0;
            for (int y = int(g.areaDibujo().bottom()) + 2; y < imagen.height(); ++y)
                for (int x = 0; x < imagen.width(); ++x)
                    puntos += imagen.pixel(x, y) == c.rgb();
            QVERIFY2(puntos >= 9, qPrintable(c.name()));
        }
    }

    // A chart too small for all its entries even in the smallest font lists
    // those that fit, whole, and then how many more there are; the plot
    // keeps its room.
    void leyendaQueNoCabe() {
        Grafico g;
        const QSize tamano(387, 330);
        g.resize(tamano);
        for (int i = 0; i < 40; ++i) {
            Serie* s = g.agregarSerie();
            s->setTitle(nombreLargo(i));
            s->reemplazar(recta(0, 250, 20 + i));
        }
        g.imagen(tamano);
        const Grafico::Leyenda& ley = g.leyenda();
        QVERIFY(ley.entradas.size() > 1 && ley.entradas.size() < 40);
        const int mostradas = int(ley.entradas.size()) - 1;
        for (int i = 0; i < mostradas; ++i)
            QCOMPARE(ley.entradas[i].texto, nombreLargo(i));
        QCOMPARE(ley.entradas.last().texto, QStringLiteral("… y %1 más").arg(40 - mostradas));
        QVERIFY(QRectF(QPointF(0, 0), QSizeF(tamano)).contains(ley.lugar));
        QVERIFY(g.areaDibujo().height() >= 60);
    }

    // An axis title too long for its axis is broken into two lines, and set
    // smaller where two are not enough: QtCharts would cut it with "...".
    void titulosDeEjeCompletos_data() {
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<double>("puntosMinimos");
        QTest::newRow("ventana") << QSize(555, 420) << 7.0;
        QTest::newRow("informe") << QSize(731, 548) << 7.0;
        QTest::newRow("informe de gráficos") << QSize(1047, 627) << 7.0;
        QTest::newRow("ventana de 1024") << QSize(387, 330) << 5.5;
    }
    void titulosDeEjeCompletos() {
        QFETCH(QSize, tamano);
        QFETCH(double, puntosMinimos);
        const QString titulos[] = {QStringLiteral("N disponible (suelo 0-60 cm + fertilizante) (kg/ha)"),
                                   QStringLiteral("Rendimiento (Kg/ha) 14 % HR"),
                                   QStringLiteral("Incremento del rendimiento por kg de N agregado (kg/ha)")};
        Grafico g;
        g.resize(tamano);
        g.setTituloNegrita(true);
        for (Eje e : {Eje::Inferior, Eje::Izquierdo, Eje::Derecho})
            g.setTituloEje(e, titulos[int(e)]);
        for (int i = 0; i < 10; ++i) {
            Serie* s = g.agregarSerie(Estilo::Linea, i % 2 ? EjeVertical::Derecho : EjeVertical::Izquierdo);
            s->setTitle(nombreLargo(i));
            s->reemplazar(recta(0, 250, i));
        }
        g.imagen(tamano);
        const QRectF area = g.areaDibujo();
        const QAbstractAxis* ejes[] = {g.chart()->axes(Qt::Horizontal).first(),
                                       g.chart()->axes(Qt::Vertical, nullptr).at(0),
                                       g.chart()->axes(Qt::Vertical, nullptr).at(1)};
        for (Eje e : {Eje::Inferior, Eje::Izquierdo, Eje::Derecho}) {
            const QAbstractAxis* eje = ejes[int(e)];
            const QStringList lineas = lineasTitulo(eje);
            QCOMPARE(lineas.join(QLatin1Char(' ')), titulos[int(e)]);
            QVERIFY(lineas.size() <= 2);
            QVERIFY(eje->titleFont().bold());
            QVERIFY(eje->titleFont().pointSizeF() >= puntosMinimos);
            const double largo = e == Eje::Inferior ? area.width() : area.height();
            for (const QString& l : lineas)
                QVERIFY2(QFontMetricsF(eje->titleFont()).horizontalAdvance(l) <= largo,
                         qPrintable(l + QStringLiteral(" > ") + QString::number(largo)));
        }
    }

    void rangoAutomaticoEIncremento() {
        Grafico g;
        g.setRango(Eje::Izquierdo, 0, 9000);
        g.setIncremento(Eje::Izquierdo, 1000);
        QVERIFY(!g.automatico(Eje::Izquierdo));
        QCOMPARE(g.minimo(Eje::Izquierdo), 0.0);
        QCOMPARE(g.maximo(Eje::Izquierdo), 9000.0);
        // An automatic axis follows the active series drawn against it only.
        g.setAutomatico(Eje::Derecho, true);
        Serie* der = g.agregarSerie(Estilo::Linea, EjeVertical::Derecho);
        der->reemplazar(recta(0, 10, 3)); // 0..30
        Serie* izq = g.agregarSerie();
        izq->reemplazar(recta(0, 10, 100));
        QVERIFY(g.minimo(Eje::Derecho) <= 0 && g.maximo(Eje::Derecho) >= 30 && g.maximo(Eje::Derecho) < 100);
        Serie* oculta = g.agregarSerie(Estilo::Linea, EjeVertical::Derecho);
        oculta->reemplazar(recta(0, 10, 50));
        oculta->setActive(false);
        QVERIFY(g.maximo(Eje::Derecho) < 100);
        // A range set in one operation ends automatic scaling.
        g.setRango(Eje::Derecho, -10, 10);
        QVERIFY(!g.automatico(Eje::Derecho));
        QCOMPARE(g.maximo(Eje::Derecho), 10.0);
        QCOMPARE(g.maximo(Eje::Izquierdo), 9000.0);
    }

    void etiquetasQueNoSeEncimen_data() {
        QTest::addColumn<int>("alto");
        QTest::newRow("bajo") << 260;
        QTest::newRow("alto") << 2400;
    }
    void etiquetasQueNoSeEncimen() {
        QFETCH(int, alto);
        Grafico g;
        g.resize(500, alto);
        g.show();
        g.setRango(Eje::Derecho, -200, 200);
        g.setIncremento(Eje::Derecho, 10);
        QCoreApplication::processEvents();
        auto* eje = qobject_cast<QValueAxis*>(g.chart()->axes(Qt::Vertical).at(1));
        QVERIFY(eje);
        const double paso = eje->tickInterval();
        QCOMPARE(g.incremento(Eje::Derecho), 10.0); // what the analysis keeps
        // Labels go at a multiple of the increment, one every 1, 2 or 5 x 10^k steps ...
        const double veces = paso / 10;
        const double decada = std::pow(10, std::floor(std::log10(veces) + 1e-9));
        QVERIFY2(QList<double>({1, 2, 5}).contains(std::round(veces / decada)), qPrintable(QString::number(paso)));
        // ... and never closer than a line of text.
        const double etiquetas = 400 / paso;
        QVERIFY(g.chart()->plotArea().height() / etiquetas >= QFontMetricsF(eje->labelsFont()).height());
        if (alto > 2000)
            QCOMPARE(paso, 10.0);
        else
            QVERIFY(paso > 10);
    }

    // The label step follows the plot's room: set for a tall chart, then
    // the chart made low (or drawn at a page's size), the labels thin out on
    // round values rather than crowd into "…"; made tall again, every
    // increment is labelled again.
    void pasoSigueAlTamano() {
        Grafico g;
        g.resize(500, 2400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setRango(Eje::Derecho, -190, 210);
        g.setIncremento(Eje::Derecho, 10);
        QCoreApplication::processEvents();
        auto* eje = qobject_cast<QValueAxis*>(g.chart()->axes(Qt::Vertical).at(1));
        QCOMPARE(eje->tickInterval(), 10.0);
        QCOMPARE(eje->tickAnchor(), -190.0);
        // The step is chosen again once the chart is laid out at its new
        // size, which it is as it paints.
        g.resize(500, 260);
        QVERIFY(esperarPintura(&g));
        QVERIFY2(g.chart()->plotArea().height() < 260, qPrintable(QString::number(g.chart()->plotArea().height())));
        const double paso = eje->tickInterval();
        QVERIFY2(g.chart()->plotArea().height() * paso / 400 >= QFontMetricsF(eje->labelsFont()).height(),
                 qPrintable(QString::number(paso)));
        QCOMPARE(std::fmod(eje->tickAnchor(), paso), 0.0);
        QCOMPARE(g.incremento(Eje::Derecho), 10.0);
        g.resize(500, 2400);
        QVERIFY(esperarPintura(&g));
        QVERIFY(g.chart()->plotArea().height() > 2000);
        QCOMPARE(eje->tickInterval(), 10.0);
        QCOMPARE(eje->tickAnchor(), -190.0);
    }

    void valorAPixelYDeVuelta() {
        Grafico g;
        g.resize(600, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // With no series of its own the chart still maps values.
        g.setRango(Eje::Inferior, 0, 250);
        g.setRango(Eje::Izquierdo, 0, 10000);
        g.setRango(Eje::Derecho, -50, 50);
        const QRectF area = g.areaDibujo();
        QVERIFY(area.width() > 100);
        const QPointF abajoIzq = g.valorAEscena({0, 0});
        QVERIFY(qAbs(abajoIzq.x() - area.left()) < 1 && qAbs(abajoIzq.y() - area.bottom()) < 1);
        const QPointF medio = g.valorAEscena({125, 0}, EjeVertical::Derecho);
        QVERIFY(qAbs(medio.x() - area.center().x()) < 1 && qAbs(medio.y() - area.center().y()) < 1);
        const QPointF pixel = g.valorAPixel({100, 4000});
        const QPointF valor = g.pixelAValor(pixel);
        QVERIFY(qAbs(valor.x() - 100) < 1 && qAbs(valor.y() - 4000) < 40);
    }

    void pintarDespuesDeDibujar() {
        Grafico g;
        g.resize(400, 300);
        g.setRango(Eje::Inferior, 0, 100);
        g.setRango(Eje::Izquierdo, 0, 100);
        int llamadas = 0;
        g.setAlDibujar([&](QPainter& p) {
            ++llamadas;
            g.repintar(); // ignored: it would draw forever
            // A band from x 0 to 50 over the whole height, in axis values.
            const QRectF banda(g.valorAEscena({0, 100}), g.valorAEscena({50, 0}));
            p.fillRect(banda, Qt::red);
        });
        const QImage img = g.imagen(QSize(400, 300));
        QVERIFY(llamadas >= 1);
        QCOMPARE(img.size(), QSize(400, 300));
        const QRectF area = g.areaDibujo();
        // Inside the band red, right of it not; the picture's size is the asked one.
        const QPointF dentro = g.valorAEscena({25, 50});
        const QPointF fuera = g.valorAEscena({75, 50});
        QVERIFY(area.contains(dentro));
        QCOMPARE(img.pixelColor(dentro.toPoint()), QColor(Qt::red));
        QVERIFY(img.pixelColor(fuera.toPoint()) != QColor(Qt::red));
        // Drawn at another size, the layout follows that size.
        QCOMPARE(g.imagen(QSize(800, 500)).size(), QSize(800, 500));
    }

    void entraYSaleDeUnaSerie() {
        Grafico g;
        g.resize(600, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setRango(Eje::Inferior, 0, 100);
        g.setRango(Eje::Izquierdo, 0, 100);
        Serie* s = g.agregarSerie();
        s->setPenWidth(3);
        s->reemplazar({{0, 50}, {100, 50}});
        QSignalSpy entra(&g, &Grafico::entraSerie);
        QSignalSpy sale(&g, &Grafico::saleSerie);
        QTest::mouseMove(g.viewport(), g.valorAPixel({30, 90}).toPoint());
        QTest::mouseMove(g.viewport(), g.valorAPixel({50, 50}).toPoint());
        QTRY_COMPARE(entra.count(), 1);
        QCOMPARE(entra.first().first().value<Serie*>(), s);
        QTest::mouseMove(g.viewport(), g.valorAPixel({50, 80}).toPoint());
        QTRY_COMPARE(sale.count(), 1);
    }

    void ejeDeFechas() {
        Grafico g(nullptr, true);
        const QDateTime d0(QDate(1900, 6, 28), QTime(0, 0));
        const QDateTime d1(QDate(1901, 6, 23), QTime(0, 0));
        g.setRango(Eje::Inferior, double(Grafico::msDeFecha(d0)), double(Grafico::msDeFecha(d1)));
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(g.minimo(Eje::Inferior))), d0);
        QCOMPARE(g.formatoFechas(), QStringLiteral("dd/MM/yyyy"));
        g.setFormatoFechas(QStringLiteral("dd/MM"));
        QCOMPARE(g.formatoFechas(), QStringLiteral("dd/MM"));
    }
};

QTEST_MAIN(TestGrafico)
#include "test_grafico.moc"
