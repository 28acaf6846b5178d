/*
 * Draws the three kinds of clickable pictures made from the source tables and writes their region
 * files. mapaRegion splits a region's zone among its núcleos by nearest centre, mapaPaisaje lays a
 * núcleo's toposequences out as bands along a meandering stream, and perfil draws a toposequence's
 * cross-section with one column per position. Each returns a Mapa holding the image, its region
 * lines (a shape letter, pixel numbers, then a description) and, for the region map, the boxes of
 * its labels. On the region map every label is placed through a Colocador before any painting, and
 * the later drawing loops rely on walking the tables in the same order. The region lines of any
 * map go to disk through escribirRegiones.
 */
#include "mapas.h"

#include "rotulado.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>

namespace mapas {

using namespace fuentes;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Font family used by letra() for every text on the maps.
const QString kLetra = QStringLiteral("DejaVu Sans");

// ------------------------------------------------------------- geometry

// Keeps the part of a polygon where a·x + b·y <= c (Sutherland-Hodgman
// against one half-plane; the subject may be concave).
QVector<QPointF> recortar(const QVector<QPointF>& p, double a, double b, double c) {
    // Walks each edge s→e of the closed polygon, keeping s when it lies on the kept side and
    // adding the crossing point when the edge changes side. With the square
    // (0,0),(2,0),(2,2),(0,2) and x <= 1 this yields (0,0),(1,0),(1,2),(0,2). Empty input gives
    // empty output.
    QVector<QPointF> r;
    const int n = int(p.size());
    for (int i = 0; i < n; ++i) {
        const QPointF& s = p[i];
        const QPointF& e = p[(i + 1) % n];
        const double ds = a * s.x() + b * s.y() - c;
        const double de = a * e.x() + b * e.y() - c;
        if (ds <= 0)
            r.append(s);
        // Only a strict change of sign adds a crossing, so a vertex lying exactly on the line is
        // kept once and not duplicated.
        if ((ds < 0 && de > 0) || (ds > 0 && de < 0)) {
            // ds and de have opposite signs here, so t lies strictly between 0 and 1.
            const double t = ds / (ds - de);
            r.append(s + t * (e - s));
        }
    }
    return r;
}

// Four half-planes in turn: x >= 0, x <= ancho, y >= 0 and y <= alto, so the result lies within
// the picture.
QVector<QPointF> recortarRect(QVector<QPointF> p, double ancho, double alto) {
    p = recortar(p, -1, 0, 0);
    p = recortar(p, 1, 0, ancho);
    p = recortar(p, 0, -1, 0);
    return recortar(p, 0, 1, alto);
}

// Whole pixels, without repeated or collinear points.
QPolygon entero(const QVector<QPointF>& p) {
    QPolygon q;
    for (const QPointF& x : p) {
        const QPoint e = x.toPoint();
        // Rounding can merge neighbouring points; a repeat of the last kept pixel adds nothing.
        if (!q.isEmpty() && q.last() == e)
            continue;
        if (q.size() >= 2) {
            const QPoint a = q[q.size() - 2], b = q.last();
            // A zero cross product means a, b and e lie on one line, so the middle point b is
            // replaced by e. The products are widened to 64 bits so that large coordinates cannot
            // overflow int.
            if (qint64(b.x() - a.x()) * (e.y() - a.y()) == qint64(b.y() - a.y()) * (e.x() - a.x())) {
                q.last() = e;
                continue;
            }
        }
        q.append(e);
    }
    // Drops trailing points that repeat the first, since the polygon closes on its own.
    while (q.size() > 1 && q.first() == q.last())
        q.removeLast();
    return q;
}

// Shoelace formula; the absolute value makes orientation irrelevant. For the square
// (0,0),(10,0),(10,10),(0,10) the sum is 200, giving 100.
double area(const QPolygon& p) {
    double s = 0;
    for (int i = 0; i < p.size(); ++i) {
        const QPoint a = p[i], b = p[(i + 1) % p.size()];
        s += double(a.x()) * b.y() - double(b.x()) * a.y();
    }
    return std::abs(s) / 2;
}

// Region line of a polygon: "p", then x and y of every point, then the description, all joined by
// commas, e.g. "p,0,0,5,0,0,5,X" for a triangle.
QString lineaPoligono(const QPolygon& p, const QString& descripcion) {
    QStringList c{QStringLiteral("p")};
    for (const QPoint& x : p)
        c << QString::number(x.x()) << QString::number(x.y());
    c << descripcion;
    return c.join(QLatin1Char(','));
}

// ------------------------------------------------------------- drawing

QRectF texto(QPainter& g, const QRectF& caja, const QString& t, const QFont& f, const QColor& color,
             int alineacion = Qt::AlignCenter, double halo = 2.5) {
    // Builds the outline of the text in the box with caminoTexto and paints it with dibujarCamino,
    // passing colour and halo through; callers pass a halo of 0 where text sits on a box.
    return dibujarCamino(g, caminoTexto(caja, t, f, alineacion), color, halo);
}

QFont letra(double puntos, bool negrita = false, bool cursiva = false) {
    QFont f(kLetra);
    // Converts points to pixels at 4/3, the ratio of 96 to 72: 7.5 pt becomes 10 px and 8 pt
    // rounds from 10.67 to 11 px.
    f.setPixelSize(int(std::lround(puntos * 4.0 / 3.0)));
    f.setBold(negrita);
    f.setItalic(cursiva);
    return f;
}

void norte(QPainter& g, QPointF c) {
    // save and restore keep the arrow's pen, brush and antialiasing from leaking into later
    // drawing.
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    // Tip 14 px above c, base corners 6 px to each side and 6 px below, with a notch 2 px below c.
    QPolygonF flecha{c + QPointF(0, -14), c + QPointF(6, 6), c + QPointF(0, 2), c + QPointF(-6, 6)};
    g.setPen(QPen(QColor(60, 60, 60), 1));
    g.setBrush(QColor(60, 60, 60));
    g.drawPolygon(flecha);
    g.restore();
    // The "N" sits in a 20×14 box starting 6 px below c; the region map reserves a 24×40 box
    // around both.
    texto(g, QRectF(c.x() - 10, c.y() + 6, 20, 14), QStringLiteral("N"), letra(8, true), QColor(60, 60, 60));
}

// Fill colour of a landscape unit by its toposequence type letter; any other letter falls back to
// light grey.
QColor colorUnidad(char tipo) {
    switch (tipo) {
    case 'L':
        return QColor(0xe6, 0xd3, 0x9e);
    case 'P':
        return QColor(0xcf, 0xe2, 0xa6);
    case 'B':
        return QColor(0xa9, 0xd6, 0xc6);
    case 'M':
        return QColor(0xf3, 0xe3, 0xb0);
    case 'A':
        return QColor(0xb8, 0xdc, 0xb6);
    }
    return Qt::lightGray;
}

// Keeps the table order, which mapaPaisaje relies on: the first unit found takes the band holding
// the stream.
QVector<const Toposecuencia*> unidadesDe(int nucleo) {
    QVector<const Toposecuencia*> r;
    for (const Toposecuencia& t : toposecuencias())
        if (t.nucleo == nucleo)
            r.append(&t);
    return r;
}

} // namespace

// =============================================================== region map

Mapa mapaRegion(const Region& r) {
    // The zone's west edge lies right of the thumbnail's corner, its top a
    // little below the picture's.
    double oeste = 0, norteZona = -90;
    // Starting from 0 and -90, the loop finds the westmost longitude (never above 0) and the
    // northmost latitude, which anchor the pixel (kLibreAncho + 10, 45).
    for (const QPointF& g : r.contorno) {
        oeste = std::min(oeste, g.x());
        norteZona = std::max(norteZona, g.y());
    }
    // 170 pixels per degree of latitude.
    const double sy = 170.0;
    // Degrees of longitude shrink by the cosine of the latitude: with the zone's top at -32°, cos
    // 31° ≈ 0.857 gives about 146 px per degree.
    const double sx = sy * std::cos(std::abs(norteZona + 1) * kPi / 180);
    auto px = [&](QPointF g) {
        // East runs right and north runs up; a point one degree south of the top edge lands at y =
        // 215.
        return QPointF(kLibreAncho + 10 + (g.x() - oeste) * sx, 45 - (g.y() - norteZona) * sy);
    };
    auto pxs = [&](const QVector<QPointF>& v) {
        QVector<QPointF> o;
        for (const QPointF& g : v)
            o.append(px(g));
        return o;
    };

    // Núcleos of this region in table order; index i of ns matches celdas[i] and the order of
    // nombres.
    QVector<const Nucleo*> ns;
    for (const Nucleo& n : nucleos())
        if (n.region == r.id)
            ns.append(&n);

    // Each núcleo takes the part of the zone nearer to its centre than to any
    // other's, like the partidos of a province map.
    Mapa m;
    QVector<QPolygon> celdas;
    const QVector<QPointF> zona = pxs(r.contorno);
    for (const Nucleo* n : ns) {
        // Each cell starts as the whole zone and is cut by one bisector half-plane per other
        // núcleo.
        QVector<QPointF> c = zona;
        const QPointF a = px(n->semilla);
        for (const Nucleo* o : ns) {
            if (o == n)
                continue;
            // With a = (0,0) and b = (10,0) the cut is 10·x <= 50, that is x <= 5, halfway between
            // the two centres.
            const QPointF b = px(o->semilla);
            // nearer to a: (b - a)·p <= (|b|² - |a|²) / 2
            c = recortar(c, b.x() - a.x(), b.y() - a.y(),
                         (b.x() * b.x() + b.y() * b.y() - a.x() * a.x() - a.y() * a.y()) / 2);
        }
        // Clipped to the picture and rounded before it is stored, so the drawn cell and its region
        // line share the same pixels.
        const QPolygon q = entero(recortarRect(c, kAnchoRegion, kAltoRegion));
        celdas.append(q);
        // The region line carries the núcleo's name; cells are written in the order of ns.
        m.regiones.append(lineaPoligono(q, n->nombre));
    }

    // Every text is placed before anything is drawn: clear of the thumbnail's
    // corner, the title, the key, the north arrow, the scale and the dots,
    // and of every text placed before it. A núcleo's name goes first and lies
    // wholly inside its own region, so that pointing at the word picks it.
    Colocador lugar(QRectF(0, 0, kAnchoRegion, kAltoRegion));
    // The thumbnail's corner is reserved first; title, key, arrow, scale and dots follow, each
    // with a small margin.
    lugar.reservar(QRectF(0, 0, kLibreAncho, kLibreAlto));
    const QRectF titulo(10, kLibreAlto + 8, kLibreAncho - 20, 46);
    const QRectF clave(10, titulo.bottom() + 8, 150, 92);
    lugar.reservar(titulo.adjusted(-2, -2, 2, 2));
    lugar.reservar(clave.adjusted(-2, -2, 2, 2));
    // The arrow sits 28 px from the right edge; the reserved box spans from 16 px above it to 24
    // px below, covering the tip and the "N".
    const QPointF flechaNorte(kAnchoRegion - 28, 32);
    lugar.reservar(QRectF(flechaNorte - QPointF(12, 16), QSizeF(24, 40)));
    // A degree of latitude is about 111 km, so 50 km takes 50/111·170 ≈ 77 px. Because sx already
    // holds the cosine, the same length is right along a horizontal line.
    const double km50 = 50.0 / 111.0 * sy;
    const QPointF escala(kAnchoRegion - 20 - km50, kAltoRegion - 22);
    // Covers the bar, its end ticks and the "50 km" text drawn 18 px above it.
    lugar.reservar(QRectF(escala - QPointF(4, 20), QSizeF(km50 + 8, 26)));
    for (const Nucleo* n : ns)
        lugar.reservar(QRectF(px(n->ciudad) - QPointF(6, 6), QSizeF(12, 12)));
    // Lagoons reserve their 22×12 ellipse plus a margin and towns their dot; all-caps texts are
    // province names and reserve nothing here.
    for (const Rotulo& x : r.rotulos) {
        if (x.laguna)
            lugar.reservar(QRectF(px(x.lugar) - QPointF(12, 7), QSizeF(24, 14)));
        else if (x.texto != x.texto.toUpper())
            lugar.reservar(QRectF(px(x.lugar) - QPointF(4, 4), QSizeF(8, 8)));
    }

    // Places an outline; returns it moved to where it goes.
    auto colocar = [&](QPainterPath c, double halo, double alcance, const std::function<bool(const QRectF&)>& valida,
                       const QString& que) {
        // Asks the placer for an offset for the outline's box with its halo, within alcance and
        // passing valida; when none is found, a warning is logged and the outline stays at its
        // starting spot.
        const std::optional<QPointF> d = lugar.buscar(cajaDe(c, halo), alcance, valida);
        if (!d)
            qWarning("mkdatos: sin lugar para \"%s\" en %s", qPrintable(que), qPrintable(r.nombre));
        c.translate(d.value_or(QPointF()));
        return c;
    };

    // A núcleo's placed name, kept with the núcleo so its dot can be drawn under it later.
    struct Puesto {
        QPainterPath camino;
        const Nucleo* nucleo = nullptr;
    };
    QVector<Puesto> nombres;
    for (int i = 0; i < ns.size(); ++i) {
        const QPolygonF celda(celdas[i]);
        // Tests seven points of the box (corners, centre and the middles of top and bottom)
        // against the núcleo's own cell.
        auto dentro = [&](const QRectF& b) {
            for (const QPointF& p : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight(), b.center(),
                                     QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.bottom())})
                if (!celda.containsPoint(p, Qt::OddEvenFill))
                    return false;
            return true;
        };
        const QPointF c = px(ns[i]->ciudad);
        // The name starts centred 7 px under the town's dot, in a 160×18 box; the search may move
        // it up to 200 px.
        const QPainterPath bajo = caminoTexto(QRectF(c + QPointF(-80, 7), QSizeF(160, 18)), ns[i]->nombre,
                                              letra(10.5, true), Qt::AlignHCenter | Qt::AlignTop);
        nombres.append({colocar(bajo, 3.5, 200, dentro, ns[i]->nombre), ns[i]});
        // The reference into nombres is only used before the next append.
        const Puesto& p = nombres.last();
        // Núcleo names carry the núcleo's id; every other label recorded here gets 0.
        m.etiquetas.append({ns[i]->nombre, cajaDe(p.camino, 3.5), ns[i]->id});
    }

    // Records the placed box as a label without a núcleo and passes the outline through unchanged.
    auto anotar = [&](const QPainterPath& c, const QString& t, double halo) {
        m.etiquetas.append({t, cajaDe(c, halo), 0});
        return c;
    };
    QVector<QPainterPath> provincias;
    QFont provincia = letra(11, true);
    provincia.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    // Province names are placed next, then lagoons, towns and rivers, with shrinking reaches of
    // 200, 60 and 30 px and 80 px for rivers; no extra test is passed to these.
    for (const Rotulo& x : r.rotulos)
        if (!x.laguna && x.texto == x.texto.toUpper())
            provincias.append(anotar(colocar(caminoTexto(QRectF(px(x.lugar) - QPointF(90, 10), QSizeF(180, 20)),
                                                         x.texto, provincia, Qt::AlignCenter),
                                             2.5, 200, {}, x.texto),
                                     x.texto, 2.5));
    QVector<QPainterPath> pueblos, lagunas;
    for (const Rotulo& x : r.rotulos) {
        if (x.laguna)
            lagunas.append(anotar(colocar(caminoTexto(QRectF(px(x.lugar) + QPointF(-70, 6), QSizeF(140, 14)), x.texto,
                                                      letra(7, false, true), Qt::AlignCenter),
                                          2.5, 60, {}, x.texto),
                                  x.texto, 2.5));
        else if (x.texto != x.texto.toUpper())
            pueblos.append(anotar(colocar(caminoTexto(QRectF(px(x.lugar) + QPointF(6, -7), QSizeF(120, 14)), x.texto,
                                                      letra(8), Qt::AlignLeft | Qt::AlignVCenter),
                                          2.5, 30, {}, x.texto),
                                  x.texto, 2.5));
    }
    QVector<QPainterPath> rios;
    for (const Trazo& t : r.trazos)
        if (t.tipo == Trazo::Rio) {
            const QPolygonF l(pxs(t.puntos));
            // Without a tramo, the middle segment: 5 points give k = 1 and 6 points give k = 2. A
            // river needs at least two points and tramo must not exceed the last segment's index.
            const int k = t.tramo >= 0 ? t.tramo : int(l.size()) / 2 - 1;
            const QPointF medio = (l[k] + l[k + 1]) / 2;
            rios.append(anotar(colocar(caminoTexto(QRectF(medio + QPointF(-60, 4), QSizeF(120, 14)), t.nombre,
                                                   letra(7.5, false, true), Qt::AlignCenter),
                                       2.5, 80, {}, t.nombre),
                               t.nombre, 2.5));
        }
    // A route's shield sits on the longest free segment whose middle lies
    // inside the picture.
    QVector<QRectF> escudos;
    for (const Trazo& t : r.trazos)
        if (t.tipo == Trazo::Ruta) {
            // Only segments whose midpoint is at least 30 px inside the left, right and bottom
            // edges and 60 px below the top are candidates.
            const QPolygonF l(pxs(t.puntos));
            QVector<std::pair<double, QPointF>> tramos;
            for (int i = 0; i + 1 < l.size(); ++i) {
                const QPointF c = (l[i] + l[i + 1]) / 2;
                const QPointF dl = l[i + 1] - l[i];
                if (c.x() > 30 && c.x() < kAnchoRegion - 30 && c.y() > 60 && c.y() < kAltoRegion - 30)
                    tramos.append({std::hypot(dl.x(), dl.y()), c});
            }
            // Longest first; the stable sort keeps table order among segments of equal length.
            std::stable_sort(tramos.begin(), tramos.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            QRectF escudo;
            for (const auto& [largo, c] : tramos) {
                // Along the segment, nearest its middle first.
                const QRectF e(c.x() - 17, c.y() - 7, 34, 14);
                if (lugar.libre(e)) {
                    escudo = e;
                    break;
                }
            }
            // With no free spot the shield goes on the longest segment anyway, overlapping what
            // lies there; with no candidate segment there is no shield.
            if (escudo.isNull() && !tramos.isEmpty())
                escudo = QRectF(tramos.first().second.x() - 17, tramos.first().second.y() - 7, 34, 14);
            if (!escudo.isNull()) {
                // Reserved so the shields of later routes avoid it.
                lugar.reservar(escudo);
                m.etiquetas.append({t.nombre, escudo, 0});
            }
            // A null rectangle is stored too, so escudos stays aligned with the routes in table
            // order for the drawing loop below.
            escudos.append(escudo);
        }

    QImage img(kAnchoRegion, kAltoRegion, QImage::Format_RGB32);
    img.fill(QColor(0xee, 0xeb, 0xe2));
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);

    // Province borders under everything.
    for (const Trazo& t : r.trazos)
        if (t.tipo == Trazo::Limite) {
            g.setPen(QPen(QColor(0x9a, 0x8f, 0x80), 1.4, Qt::DashDotLine));
            g.drawPolyline(QPolygonF(pxs(t.puntos)));
        }

    // Six fill colours cycled by cell index; a seventh núcleo reuses the first colour.
    static const QColor paleta[] = {QColor(0xf6, 0xdc, 0xa8), QColor(0xcd, 0xe6, 0xb0), QColor(0xf3, 0xc6, 0xa5),
                                    QColor(0xbf, 0xdc, 0xd8), QColor(0xe3, 0xcf, 0xe6), QColor(0xf1, 0xe9, 0x9e)};
    for (int i = 0; i < celdas.size(); ++i) {
        // A white 3 px outline separates neighbouring cells.
        g.setPen(QPen(Qt::white, 3));
        g.setBrush(paleta[i % 6]);
        g.drawPolygon(celdas[i], Qt::WindingFill);
    }
    g.setPen(QPen(QColor(0x7d, 0x70, 0x60), 1.2));
    g.setBrush(Qt::NoBrush);
    g.drawPolygon(QPolygonF(zona));
    // Province names are painted before rivers, routes and towns, which may cover them.
    for (const QPainterPath& c : provincias)
        dibujarCamino(g, c, QColor(0x9a, 0x8e, 0x7e), 2.5);

    for (const Rotulo& x : r.rotulos)
        if (x.laguna) {
            const QPointF c = px(x.lugar);
            g.setPen(QPen(QColor(0x4a, 0x8c, 0xc2), 1));
            g.setBrush(QColor(0x9c, 0xcb, 0xec));
            g.drawEllipse(c, 11, 6);
        }
    int rio = 0;
    for (const Trazo& t : r.trazos)
        if (t.tipo == Trazo::Rio) {
            // A river whose name contains "Paraná" is drawn 7 px wide, every other one 2.2 px.
            const bool grande = t.nombre.contains(QStringLiteral("Paraná"));
            g.setPen(QPen(QColor(0x4a, 0x8c, 0xc2), grande ? 7 : 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            g.drawPolyline(QPolygonF(pxs(t.puntos)));
            // rios was filled by the same walk over the Rio traces, so rio++ picks each river's
            // own label.
            dibujarCamino(g, rios[rio++], QColor(0x2f, 0x6e, 0xa5), 2.5);
        }
    int ruta = 0;
    for (const Trazo& t : r.trazos)
        if (t.tipo == Trazo::Ruta) {
            g.setPen(QPen(QColor(0xb5, 0x4a, 0x3a), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            g.drawPolyline(QPolygonF(pxs(t.puntos)));
            // Same order as the placement loop; a null shield means the route is drawn without
            // one.
            const QRectF escudo = escudos[ruta++];
            if (!escudo.isNull()) {
                g.setPen(QPen(QColor(0xb5, 0x4a, 0x3a), 1));
                g.setBrush(Qt::white);
                g.drawRoundedRect(escudo, 3, 3);
                texto(g, escudo, t.nombre, letra(6.5, true), QColor(0x8a, 0x2e, 0x22), Qt::AlignCenter, 0);
            }
        }
    int pueblo = 0;
    for (const Rotulo& x : r.rotulos)
        if (!x.laguna && x.texto != x.texto.toUpper()) {
            g.setPen(QPen(Qt::white, 1));
            g.setBrush(QColor(0x55, 0x55, 0x55));
            g.drawEllipse(px(x.lugar), 3, 3);
            dibujarCamino(g, pueblos[pueblo++], QColor(0x44, 0x44, 0x44), 2.5);
        }
    for (const QPainterPath& c : lagunas)
        dibujarCamino(g, c, QColor(0x2f, 0x6e, 0xa5), 2.5);
    // Núcleo dots and names are painted last so they lie over everything else on the map.
    for (const Puesto& p : nombres) {
        g.setPen(QPen(Qt::white, 1.5));
        g.setBrush(QColor(0x8b, 0x1e, 0x1e));
        g.drawEllipse(px(p.nucleo->ciudad), 4.5, 4.5);
        dibujarCamino(g, p.camino, QColor(0x33, 0x2a, 0x22), 3.5);
    }

    // Title and key under the thumbnail's corner, north arrow and scale.
    g.setPen(QPen(QColor(0x7d, 0x70, 0x60), 1));
    g.setBrush(QColor(255, 255, 255, 230));
    g.drawRoundedRect(titulo, 5, 5);
    // The region's name on the first line, and from 25 px down the instruction to pick a núcleo.
    texto(g, titulo.adjusted(8, 4, -8, -22), r.nombre, letra(10.5, true), QColor(0x33, 0x2a, 0x22),
          Qt::AlignLeft | Qt::AlignTop, 0);
    texto(g, titulo.adjusted(8, 25, -8, -2), QStringLiteral("Elija un núcleo sobre el mapa"), letra(8, false, true),
          QColor(0x66, 0x5c, 0x50), Qt::AlignLeft | Qt::AlignTop, 0);
    g.setBrush(QColor(255, 255, 255, 200));
    g.drawRoundedRect(clave, 5, 5);
    struct Entrada {
        QPen pluma;
        QString texto;
    };
    // Pens match those used for routes, rivers and borders on the map itself.
    const Entrada entradas[] = {
        {QPen(QColor(0xb5, 0x4a, 0x3a), 1.8), QStringLiteral("Ruta nacional")},
        {QPen(QColor(0x4a, 0x8c, 0xc2), 2.2), QStringLiteral("Río o arroyo")},
        {QPen(QColor(0x9a, 0x8f, 0x80), 1.4, Qt::DashDotLine), QStringLiteral("Límite provincial")},
    };
    // Entries sit 19 px apart from 14 px into the key; after three, y is 71 px down, where the
    // núcleo dot goes inside the 92 px key.
    double y = clave.top() + 14;
    for (const Entrada& e : entradas) {
        g.setPen(e.pluma);
        g.drawLine(QPointF(clave.left() + 10, y), QPointF(clave.left() + 36, y));
        texto(g, QRectF(clave.left() + 44, y - 8, 100, 16), e.texto, letra(7.5), QColor(0x44, 0x44, 0x44),
              Qt::AlignLeft | Qt::AlignVCenter, 0);
        y += 19;
    }
    g.setPen(QPen(Qt::white, 1.5));
    g.setBrush(QColor(0x8b, 0x1e, 0x1e));
    g.drawEllipse(QPointF(clave.left() + 23, y), 4.5, 4.5);
    texto(g, QRectF(clave.left() + 44, y - 8, 100, 16), QStringLiteral("Núcleo"), letra(7.5), QColor(0x44, 0x44, 0x44),
          Qt::AlignLeft | Qt::AlignVCenter, 0);
    norte(g, flechaNorte);
    const QPointF& e = escala;
    g.setPen(QPen(QColor(0x44, 0x44, 0x44), 2));
    g.drawLine(e, e + QPointF(km50, 0));
    g.drawLine(e + QPointF(0, -4), e + QPointF(0, 4));
    g.drawLine(e + QPointF(km50, -4), e + QPointF(km50, 4));
    texto(g, QRectF(e.x(), e.y() - 18, km50, 14), QStringLiteral("50 km"), letra(7.5), QColor(0x44, 0x44, 0x44));
    // Painting ends before the image is handed to the result.
    g.end();
    m.imagen = img;
    return m;
}

// ============================================================ landscape map

Mapa mapaPaisaje(const Nucleo& n) {
    const double L = kLadoPaisaje;
    // d runs along the stream's mean direction and nor perpendicular to it, both as unit vectors.
    const double ang = n.anguloArroyo * kPi / 180;
    const QPointF d(std::cos(ang), std::sin(ang));
    const QPointF nor(-std::sin(ang), std::cos(ang));
    // Centre of the picture, 10 px lower, moved across the stream by desplazamiento.
    const QPointF centro = QPointF(L / 2, L / 2 + 10) + n.desplazamiento * nor;
    // The phase follows the núcleo's id, so meanders differ between núcleos: id 3 gives 2.1 rad.
    const double fase = n.id * 0.7;
    auto eje = [&](double u, double v) {
        // Meander of amplitude amplitudArroyo and wavelength 260 px; eje(u, v) is u px along the
        // stream and v px across it from the meandering line.
        const double f = n.amplitudArroyo * std::sin(2 * kPi * u / 260 + fase);
        return centro + u * d + (f + v) * nor;
    };
    // A band between two offsets from the stream, as a polygon in pixels.
    auto banda = [&](double v1, double v2) {
        // Runs out along offset v1 and back along v2, so the band follows the meanders and closes
        // on itself.
        QVector<QPointF> p;
        for (double u = -330; u <= 330; u += 6)
            p.append(eje(u, v1));
        for (double u = 330; u >= -330; u -= 6)
            p.append(eje(u, v2));
        return entero(recortarRect(p, L, L));
    };

    const QVector<const Toposecuencia*> unidades = unidadesDe(n.id);
    // Offsets from the stream: the first unit fills -34..34 around it, the second 34..104 on both
    // sides, the third 104..700 on both sides. Units past the third get no band.
    static const double bordes[] = {0, 34, 104, 700};
    Mapa m;
    struct Pieza {
        QPolygon poligono;
        const Toposecuencia* unidad;
        double v1, v2;
    };
    QVector<Pieza> piezas;
    // Every unit but the first yields two pieces, one per side of the stream.
    for (int j = 0; j < unidades.size() && j < 3; ++j) {
        if (j == 0) {
            piezas.append({banda(-bordes[1], bordes[1]), unidades[j], -bordes[1], bordes[1]});
        } else {
            piezas.append({banda(bordes[j], bordes[j + 1]), unidades[j], bordes[j], bordes[j + 1]});
            piezas.append({banda(-bordes[j + 1], -bordes[j]), unidades[j], -bordes[j + 1], -bordes[j]});
        }
    }
    // Pieces under 100 px², such as a 10×10 sliver cut by the picture's edge, get no region line
    // but are still painted.
    for (const Pieza& p : piezas)
        if (area(p.poligono) >= 100)
            m.regiones.append(lineaPoligono(p.poligono, p.unidad->nombre));

    QImage img(kLadoPaisaje, kLadoPaisaje, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    for (const Pieza& p : piezas) {
        g.setPen(QPen(QColor(0x8a, 0x7a, 0x5a), 0.8));
        g.setBrush(colorUnidad(p.unidad->tipo));
        g.drawPolygon(p.poligono, Qt::WindingFill);
    }
    // Textures: paddock lines on the uplands, dune crests, marsh tufts.
    for (const Pieza& p : piezas) {
        g.save();
        QPainterPath clip;
        clip.addPolygon(QPolygonF(p.poligono));
        g.setClipPath(clip);
        const char tipo = p.unidad->tipo;
        if (tipo == 'L' || tipo == 'P') {
            g.setPen(QPen(QColor(120, 100, 60, 40), 1));
            // A straight grid 38 px apart, aligned with the stream's mean direction, that does not
            // follow the meanders.
            for (double k = -420; k <= 420; k += 38) {
                g.drawLine(centro + k * d - 420 * nor, centro + k * d + 420 * nor);
                g.drawLine(centro + k * nor - 420 * d, centro + k * nor + 420 * d);
            }
        } else if (tipo == 'M') {
            g.setPen(QPen(QColor(0xb8, 0x98, 0x50), 1.3));
            g.setBrush(Qt::NoBrush);
            for (double u = -330; u <= 330; u += 30)
                for (double v = std::max(p.v1, -420.0) + 10; v < std::min(p.v2, 420.0); v += 22) {
                    const QPointF c = eje(u + (int(v) % 3) * 8, v);
                    // Upper arcs of a 16×8 ellipse from 20° to 160°, in Qt's sixteenths of a
                    // degree.
                    g.drawArc(QRectF(c.x() - 8, c.y() - 4, 16, 8), 20 * 16, 140 * 16);
                }
        } else {
            g.setPen(QPen(QColor(0x3d, 0x85, 0xc6, 110), 1));
            // Short ticks every 22 px along and 14 px across; every other row is offset 11 px.
            for (double u = -330; u <= 330; u += 22)
                for (double v = p.v1 + 7; v < p.v2 - 4; v += 14) {
                    const QPointF c = eje(u + (int(std::abs(v)) % 2) * 11, v);
                    g.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
                }
        }
        g.restore();
    }

    // The stream, a road, the town and, where the water table is shallow, a lagoon.
    QPolygonF arroyo;
    for (double u = -330; u <= 330; u += 4)
        arroyo.append(eje(u, 0));
    g.setPen(QPen(QColor(0x3d, 0x85, 0xc6), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPolyline(arroyo);
    // A straight road 400 px long through the point 60 px upstream of the centre, turned 1.2 rad
    // from the stream.
    const QPointF ruta1 = centro + 200 * QPointF(std::cos(ang + 1.2), std::sin(ang + 1.2)) - 60 * d;
    const QPointF ruta2 = centro - 200 * QPointF(std::cos(ang + 1.2), std::sin(ang + 1.2)) - 60 * d;
    // Grey 4.5 px under white 2.2 px gives a road with edges.
    g.setPen(QPen(QColor(0x80, 0x80, 0x80), 4.5));
    g.drawLine(ruta1, ruta2);
    g.setPen(QPen(Qt::white, 2.2));
    g.drawLine(ruta1, ruta2);

    // Where the town and the lagoon or grain elevator lie; labels keep clear of them.
    auto dentro = [&](QPointF c, double margen) {
        // x keeps margen px from the sides; y stays from 80 px, below the title box, to 30 px
        // above the bottom.
        return QPointF(std::clamp(c.x(), margen, L - margen), std::clamp(c.y(), 80.0, L - 30));
    };
    QPointF ciudad = eje(70, 150);
    // When the town's first spot, 150 px to one side, falls near an edge, it moves to the other
    // side before clamping.
    if (ciudad.x() < 30 || ciudad.x() > L - 30 || ciudad.y() < 70 || ciudad.y() > L - 30)
        ciudad = eje(70, -150);
    ciudad = dentro(ciudad, 60);
    // Lagoon on one side of the stream where the water table is shallow, grain elevator on the
    // other otherwise.
    const QPointF marca = dentro(n.zonaNapa ? eje(-40, -70) : eje(-60, 75), 40);

    // Labels of the units, on the middle of one of their bands (beside the
    // stream for the band that holds it), clear of each other.
    QVector<QRectF> ocupados{QRectF(6, 6, 200, 36), QRectF(eje(-110, -22) - QPointF(45, 7), QSizeF(90, 14)),
                             QRectF(ciudad - QPointF(50, 9), QSizeF(100, 32)),
                             QRectF(marca - QPointF(24, 12), QSizeF(48, 38))};
    for (const Toposecuencia* u : unidades) {
        // The first try needs a box clear of every occupied box; the second drops that test but
        // keeps the margins.
        for (int intento = 0; intento < 2; ++intento) {
            QPointF mejor;
            double puntaje = -1;
            for (const Pieza& p : piezas) {
                if (p.unidad != u)
                    continue;
                double v = (p.v1 + p.v2) / 2;
                // Outer bands get the label 45 px in from their inner edge, the stream's band 18
                // px beside it: band 34..104 gives 69, -700..-104 gives -149.
                if (std::abs(p.v2 - p.v1) > 300)
                    v = p.v1 < 0 ? p.v2 - 45 : p.v1 + 45;
                else if (p.v1 < 0 && p.v2 > 0)
                    v = 18;
                for (double s = -300; s <= 300; s += 5) {
                    const QPointF c = eje(s, v);
                    const double margen = std::min({c.x() - 55, L - 55 - c.x(), c.y() - 20, L - 25 - c.y()});
                    const QPointF dc = c - ciudad, dm = c - marca;
                    // Vertical distance counts 2.5 times, so the label is kept further from the
                    // town and marker above and below than to the sides.
                    const double lejos = std::min(std::hypot(dc.x(), dc.y() * 2.5), std::hypot(dm.x(), dm.y() * 2.5));
                    const QRectF caja(c - QPointF(55, 14), QSizeF(110, 28));
                    const bool libre = std::none_of(ocupados.begin(), ocupados.end(),
                                                    [&](const QRectF& o) { return o.intersects(caja); });
                    // Prefers room from the edges and from town and marker, less 0.05 per px from
                    // the middle: s = 100 costs 5.
                    const double valor = std::min(margen, lejos - 60) - std::abs(s) * 0.05;
                    if (margen > 0 && lejos > 60 && (libre || intento == 1) && valor > puntaje) {
                        puntaje = valor;
                        mejor = c;
                    }
                }
            }
            // A unit whose best score stays below 0 after both tries gets no label.
            if (puntaje >= 0) {
                const QRectF caja(mejor - QPointF(55, 14), QSizeF(110, 28));
                ocupados.append(caja);
                texto(g, caja, u->nombre, letra(7.5, true), QColor(0x3b, 0x34, 0x28), Qt::AlignCenter, 3);
                break;
            }
        }
    }

    // Notes ("*"): the stream, the town, a lagoon or a grain elevator.
    QVector<QPointF> cauce;
    // A strip 8 px wide along the stream, written after the band regions as a note starting with
    // "*".
    for (double u = -330; u <= 330; u += 6)
        cauce.append(eje(u, -4));
    for (double u = 330; u >= -330; u -= 6)
        cauce.append(eje(u, 4));
    m.regiones.append(lineaPoligono(entero(recortarRect(cauce, L, L)),
                                    QStringLiteral("*") + n.arroyo + QStringLiteral(": anegable en años húmedos")));
    // Drawn where ocupados reserved a narrower box for the stream's name.
    texto(g, QRectF(eje(-110, -22) - QPointF(70, 7), QSizeF(140, 14)), n.arroyo, letra(7, false, true),
          QColor(0x1f, 0x5e, 0x9e), Qt::AlignCenter, 2.5);

    // The town dot spans 7 px each side of the rounded centre: a town at (200,300) gives
    // "c,193,293,207".
    const QPoint cc = ciudad.toPoint();
    g.setPen(QPen(Qt::white, 2));
    g.setBrush(QColor(0x8b, 0x1e, 0x1e));
    g.drawEllipse(QRect(cc.x() - 7, cc.y() - 7, 14, 14));
    texto(g, QRectF(ciudad + QPointF(-60, 8), QSizeF(120, 14)), n.nombre, letra(8, true), QColor(0x5a, 0x12, 0x12));
    // A circle by three numbers: left, top, right.
    m.regiones.append(QStringLiteral("c,%1,%2,%3,*Ciudad de %4: cabecera del partido")
                          .arg(cc.x() - 7)
                          .arg(cc.y() - 7)
                          .arg(cc.x() + 7)
                          .arg(n.nombre));

    if (n.zonaNapa) {
        // The lagoon's line lists left, top, right and bottom of its 44×22 ellipse.
        const QRect caja(marca.toPoint() - QPoint(22, 11), QSize(44, 22));
        g.setPen(QPen(QColor(0x3d, 0x85, 0xc6), 1.2));
        g.setBrush(QColor(0x8c, 0xc0, 0xe6));
        g.drawEllipse(caja);
        texto(g, QRectF(caja).adjusted(-20, 22, 20, 36), QStringLiteral("laguna"), letra(7, false, true),
              QColor(0x1f, 0x5e, 0x9e));
        m.regiones.append(QStringLiteral("c,%1,%2,%3,%4,*Laguna: napa cercana a la superficie")
                              .arg(caja.left())
                              .arg(caja.top())
                              .arg(caja.left() + caja.width())
                              .arg(caja.top() + caja.height()));
    } else {
        // The elevator is a 12×12 square with a circle inset 3 px; its "r" line lists left, top,
        // right and bottom.
        const QRect caja(marca.toPoint() - QPoint(6, 6), QSize(12, 12));
        g.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
        g.setBrush(QColor(0xd0, 0xd0, 0xd0));
        // One pixel less so the outline stays inside the 12×12 box.
        g.drawRect(caja.adjusted(0, 0, -1, -1));
        g.drawEllipse(QRectF(caja).adjusted(3, 3, -3, -3));
        texto(g, QRectF(caja).adjusted(-30, 12, 30, 26), QStringLiteral("acopio"), letra(7, false, true),
              QColor(0x44, 0x44, 0x44));
        m.regiones.append(QStringLiteral("r,%1,%2,%3,%4,*Planta de acopio de granos")
                              .arg(caja.left())
                              .arg(caja.top())
                              .arg(caja.left() + caja.width())
                              .arg(caja.top() + caja.height()));
    }

    // Title box and north arrow.
    const QRectF titulo(6, 6, 200, 36);
    g.setPen(QPen(QColor(0x7d, 0x70, 0x60), 1));
    g.setBrush(QColor(255, 255, 255, 225));
    g.drawRoundedRect(titulo, 4, 4);
    texto(g, titulo.adjusted(8, 2, -8, -16), n.nombre, letra(10, true), QColor(0x33, 0x2a, 0x22),
          Qt::AlignLeft | Qt::AlignTop, 0);
    texto(g, titulo.adjusted(8, 19, -8, 0), QStringLiteral("Unidades de paisaje"), letra(7.5, false, true),
          QColor(0x66, 0x5c, 0x50), Qt::AlignLeft | Qt::AlignTop, 0);
    g.setPen(QPen(QColor(0x7d, 0x70, 0x60), 1));
    g.setBrush(Qt::NoBrush);
    // Offset by half a pixel so the 1 px frame falls on whole pixels.
    g.drawRect(QRectF(0.5, 0.5, L - 1, L - 1));
    norte(g, QPointF(L - 20, 24));
    g.end();
    m.imagen = img;
    return m;
}

// ================================================================= profile

// The key colour of the profiles' transparent frame.
const QColor kColorTransparente(0xFE, 0x01, 0xFE);

Mapa perfil(const Toposecuencia& t) {
    // Needs at least one position, since the widths divide by n and alturaEn reads position 0.
    const int n = int(t.posiciones.size());
    // When the núcleo is not found, no water table is drawn.
    const Nucleo* nu = nucleo(t.nucleo);
    const double W = kAnchoPerfil, H = kAltoPerfil;
    // Equal columns rounded to whole pixels: width 600 and three positions give edges 0, 200, 400
    // and 600.
    auto borde = [&](int i) { return int(std::lround(i * W / n)); };
    auto alturaEn = [&](double x) {
        // Smooth steps between the heights of the positions' centres.
        const double paso = W / n;
        // k counts columns from the first column's centre; left of it f is forced to 0, and past
        // the last centre i and j coincide, so both ends stay flat.
        const double k = x / paso - 0.5;
        const int i = std::clamp(int(std::floor(k)), 0, n - 1);
        const int j = std::min(i + 1, n - 1);
        double f = std::clamp(k - i, 0.0, 1.0);
        if (k < 0)
            f = 0;
        // Smoothstep 3f² - 2f³ eases in and out of each centre's height.
        f = f * f * (3 - 2 * f);
        const double h = t.posiciones[i].altura * (1 - f) + t.posiciones[j].altura * f;
        // Height 1 maps to y = 52 and 0 to y = 104. Two columns of heights 1 and 0 at x = 300 of
        // 600 give f = 0.5, h = 0.5 and y = 78.
        return 52 + (1 - h) * 52;
    };

    QImage img(kAnchoPerfil, kAltoPerfil, QImage::Format_RGB32);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient cielo(0, 0, 0, H);
    cielo.setColorAt(0, QColor(0xd6, 0xea, 0xf8));
    cielo.setColorAt(1, QColor(0xf4, 0xfa, 0xff));
    g.fillRect(img.rect(), cielo);

    const bool arenoso = t.tipo == 'M';
    // Fills from desde px below the surface down to hasta px below it, or to the bottom when hasta
    // is negative.
    auto capa = [&](double desde, double hasta, const QColor& color) {
        QPolygonF p;
        for (double x = 0; x <= W; x += 2)
            p.append(QPointF(x, alturaEn(x) + desde));
        for (double x = W; x >= 0; x -= 2)
            p.append(QPointF(x, hasta < 0 ? H : alturaEn(x) + hasta));
        g.setPen(Qt::NoPen);
        g.setBrush(color);
        g.drawPolygon(p);
    };
    // Deepest layer first; the 40 px and 14 px layers paint over it, leaving three bands.
    capa(0, -1, arenoso ? QColor(0xdc, 0xc4, 0x90) : QColor(0xc9, 0xa5, 0x7a));
    capa(0, 40, arenoso ? QColor(0xc8, 0xa8, 0x70) : QColor(0x9c, 0x6b, 0x45));
    capa(0, 14, arenoso ? QColor(0x8f, 0x72, 0x4c) : QColor(0x5e, 0x46, 0x33));

    if (nu && nu->zonaNapa) {
        // A fixed depth, 22 px below the lowest possible surface.
        const double y = 126;
        g.setPen(QPen(QColor(0x2f, 0x7c, 0xd0), 1.6, Qt::DashLine));
        g.drawLine(QPointF(0, y), QPointF(W, y));
        texto(g, QRectF(W - 110, y - 16, 104, 14), QStringLiteral("napa freática"), letra(7, false, true),
              QColor(0x1f, 0x5e, 0x9e), Qt::AlignRight | Qt::AlignTop, 2);
    }
    // Maize on the surface.
    g.setPen(QPen(QColor(0x3f, 0x8a, 0x2e), 1.2));
    // Plants every 9 px, 9 px tall with two leaves, standing on the surface.
    for (double x = 5; x < W; x += 9) {
        const double y = alturaEn(x);
        g.drawLine(QPointF(x, y), QPointF(x, y - 9));
        g.drawLine(QPointF(x, y - 5), QPointF(x - 3, y - 8));
        g.drawLine(QPointF(x, y - 6), QPointF(x + 3, y - 9));
    }
    g.setPen(QPen(QColor(0x3b, 0x2a, 0x1c), 1.4));
    QPolygonF superficie;
    for (double x = 0; x <= W; x += 2)
        superficie.append(QPointF(x, alturaEn(x)));
    g.drawPolyline(superficie);

    Mapa m;
    for (int i = 0; i < n; ++i) {
        const Posicion& p = t.posiciones[i];
        const int x1 = borde(i), x2 = borde(i + 1);
        if (i > 0) {
            g.setPen(QPen(QColor(255, 255, 255, 200), 1, Qt::DashLine));
            g.drawLine(QPointF(x1, 4), QPointF(x1, H - 4));
        }
        QStringList nombres;
        // Every series code of a position must be found by serie(), whose result is used without a
        // check.
        for (int c : p.series)
            nombres << serie(c)->nombre;
        texto(g, QRectF(x1 + 2, 3, x2 - x1 - 4, 16), p.etiqueta, letra(8.5, true), QColor(0x22, 0x33, 0x55),
              Qt::AlignHCenter | Qt::AlignTop, 2.5);
        texto(g, QRectF(x1 + 2, H - 24, x2 - x1 - 4, 22), nombres.join(QStringLiteral(" / ")), letra(7, false, true),
              Qt::white, Qt::AlignHCenter | Qt::AlignVCenter, 0);
        // Each position's region spans its column over the whole height.
        m.regiones.append(QStringLiteral("r,%1,0,%2,%3,%4").arg(x1).arg(x2).arg(kAltoPerfil).arg(p.etiqueta));
    }
    // The picker shows the profile transparent: the colour of the bottom-left
    // pixel lets the window through wherever it appears. A one-pixel frame in
    // a colour used nowhere else keeps the soil and its labels opaque.
    g.setRenderHint(QPainter::Antialiasing, false);
    // Without antialiasing the frame pixels hold exactly the key colour, with no blended edge.
    g.setPen(Qt::NoPen);
    g.setBrush(kColorTransparente);
    g.drawRect(QRect(0, 0, kAnchoPerfil, 1));
    g.drawRect(QRect(0, kAltoPerfil - 1, kAnchoPerfil, 1));
    g.drawRect(QRect(0, 0, 1, kAltoPerfil));
    g.drawRect(QRect(kAnchoPerfil - 1, 0, 1, kAltoPerfil));
    g.end();
    m.imagen = img;
    return m;
}

bool escribirRegiones(const QString& ruta, const QStringList& lineas) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Starts with the UTF-8 byte order mark; every line, the last included, ends with CR LF.
    QByteArray datos("\xEF\xBB\xBF");
    for (const QString& l : lineas)
        datos += l.toUtf8() + "\r\n";
    // False when the file cannot be opened or fewer bytes than prepared are written.
    return f.write(datos) == datos.size();
}

} // namespace mapas
