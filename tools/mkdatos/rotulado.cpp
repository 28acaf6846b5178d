/*
 * Wraps text into outline paths, draws them with a translucent white halo under a solid fill, and
 * places label boxes so they don't overlap. The boxes from cajaDe and dibujarCamino include the
 * halo, so they can be passed straight to the Colocador. Colocador keeps a frame and a list of
 * taken boxes. buscar takes the first shifted box, nearest first, that lies inside the frame,
 * meets no taken box and passes the optional check. Reservations must come before searches,
 * because buscar checks only boxes already in the list.
 */
#include "rotulado.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace mapas {

QPainterPath caminoTexto(const QRectF& caja, const QString& t, const QFont& f, int alineacion) {
    QPainterPath camino;
    QFontMetricsF m(f);
    // Word-wrap by hand so the halo follows the same lines.
    QStringList partidas;
    for (const QString& l : m.elidedText(t, Qt::ElideNone, 1e6).split(QLatin1Char('\n'))) {
        QString actual;
        for (const QString& palabra : l.split(QLatin1Char(' '))) {
            const QString prueba = actual.isEmpty() ? palabra : actual + QLatin1Char(' ') + palabra;
            // A word wider than the box is never split: it goes on a line of its own and overflows
            // the box.
            if (!actual.isEmpty() && m.horizontalAdvance(prueba) > caja.width()) {
                partidas << actual;
                actual = palabra;
            } else {
                actual = prueba;
            }
        }
        partidas << actual;
    }
    const double alto = m.height() * partidas.size();
    double y = caja.top();
    if (alineacion & Qt::AlignVCenter)
        y = caja.center().y() - alto / 2;
    for (const QString& l : partidas) {
        double x = caja.left();
        if (alineacion & Qt::AlignHCenter)
            x = caja.center().x() - m.horizontalAdvance(l) / 2;
        // addText expects a baseline, so the ascent is added to each line's top.
        camino.addText(QPointF(x, y + m.ascent()), f, l);
        y += m.height();
    }
    return camino;
}

QRectF cajaDe(const QPainterPath& camino, double halo) {
    // The halo is a pen stroke centred on the outline, so half of it lies outside: a halo of 4
    // widens each side by 2.
    return camino.boundingRect().adjusted(-halo / 2, -halo / 2, halo / 2, halo / 2);
}

QRectF dibujarCamino(QPainter& g, const QPainterPath& camino, const QColor& color, double halo) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    if (halo > 0) {
        // The halo is drawn first so that the fill then covers its inner half.
        g.setPen(QPen(QColor(255, 255, 255, 215), halo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.setBrush(Qt::NoBrush);
        g.drawPath(camino);
    }
    g.setPen(Qt::NoPen);
    g.setBrush(color);
    g.drawPath(camino);
    g.restore();
    return cajaDe(camino, halo);
}

bool Colocador::libre(const QRectF& caja) const {
    if (!marco_.contains(caja))
        return false;
    return std::none_of(ocupadas_.begin(), ocupadas_.end(), [&](const QRectF& o) { return o.intersects(caja); });
}

std::optional<QPointF> Colocador::buscar(const QRectF& caja, double alcance,
                                         const std::function<bool(const QRectF&)>& valida) {
    // Shifts in steps of 2 pixels, nearest first; sideways moves count half.
    static const QVector<QPoint> pasos = [] {
        QVector<QPoint> p;
        for (int dy = -100; dy <= 100; dy += 2)
            for (int dx = -200; dx <= 200; dx += 2)
                p.append(QPoint(dx, dy));
        // Cost is dx² + 4·dy², so a shift of 4 sideways ties with 2 vertically at 16. The stable
        // sort keeps generation order on ties, so upward and leftward shifts win.
        std::stable_sort(p.begin(), p.end(), [](QPoint a, QPoint b) {
            return a.x() * a.x() + 4 * a.y() * a.y() < b.x() * b.x() + 4 * b.y() * b.y();
        });
        return p;
    }();
    for (const QPoint& d : pasos) {
        // The table reaches only 200 across and 100 vertically, so an alcance above 200 widens
        // nothing.
        if (std::abs(d.x()) > alcance || std::abs(d.y()) > alcance / 2)
            continue;
        const QRectF c = caja.translated(d);
        if (libre(c) && (!valida || valida(c))) {
            ocupadas_.append(c);
            return QPointF(d);
        }
    }
    return std::nullopt;
}

} // namespace mapas
