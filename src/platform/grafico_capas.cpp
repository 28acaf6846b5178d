// Quadrilaterals painted over the plot by the after-draw routine (the
// analysis window's sensitivity bands): hatched, without smoothing, and on
// screen kept as a picture between changes.

#include "grafico.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

void Grafico::pintarCuadrilateros(QPainter& pintor, const QList<Cuadrilatero>& cuadrilateros) {
    QList<QPolygonF> poligonos;
    QList<QPair<QRgb, int>> apariencia;
    poligonos.reserve(cuadrilateros.size());
    apariencia.reserve(cuadrilateros.size());
    for (const Cuadrilatero& c : cuadrilateros) {
        QPolygonF p;
        for (const QPointF& v : c.valores)
            p << valorAEscena(v, EjeVertical::Izquierdo);
        poligonos.append(p);
        apariencia.append({c.color.rgba(), int(c.trama)});
    }
    auto pintarDirecto = [&](QPainter& destino) {
        for (int i = 0; i < poligonos.size(); ++i) {
            const QColor color = QColor::fromRgba(apariencia[i].first);
            destino.save();
            destino.setRenderHint(QPainter::Antialiasing, false);
            destino.setRenderHint(QPainter::NonCosmeticBrushPatterns, true);
            destino.setPen(QPen(color, 0));
            destino.setBrush(QBrush(color, Qt::BrushStyle(apariencia[i].second)));
            destino.drawPolygon(poligonos[i]);
            destino.restore();
        }
    };
    // A picture of another size (an image, a printer page) is painted
    // directly, so that the hatch follows its scale.
    if (pintor.device() != viewport()) {
        pintarDirecto(pintor);
        return;
    }
    const QSize tamano = viewport()->size();
    const qreal escala = viewport()->devicePixelRatioF();
    const QTransform transformacion = pintor.worldTransform();
    if (capa_.imagen.isNull() || capa_.tamano != tamano || capa_.transformacion != transformacion ||
        capa_.poligonos != poligonos || capa_.apariencia != apariencia) {
        capa_.poligonos = poligonos;
        capa_.apariencia = apariencia;
        capa_.transformacion = transformacion;
        capa_.tamano = tamano;
        if (capa_.imagen.size() != tamano * escala) {
            capa_.imagen = QImage(tamano * escala, QImage::Format_ARGB32_Premultiplied);
            capa_.imagen.setDevicePixelRatio(escala);
        }
        capa_.imagen.fill(Qt::transparent);
        QPainter enCapa(&capa_.imagen);
        enCapa.setClipRect(transformacion.mapRect(areaDibujo()));
        enCapa.setWorldTransform(transformacion);
        pintarDirecto(enCapa);
    }
    pintor.save();
    pintor.resetTransform();
    pintor.drawImage(QPointF(0, 0), capa_.imagen);
    pintor.restore();
}

void Grafico::pintarCuadrilatero(QPainter& pintor, const std::array<QPointF, 4>& valores, const QColor& color,
                                 Qt::BrushStyle trama, EjeVertical eje) const {
    QPolygonF poligono;
    for (const QPointF& v : valores)
        poligono << valorAEscena(v, eje);
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setRenderHint(QPainter::NonCosmeticBrushPatterns, true);
    QPen lapiz(color, 0); // one pixel, whatever the scale
    pintor.setPen(lapiz);
    pintor.setBrush(QBrush(color, trama));
    pintor.drawPolygon(poligono);
    pintor.restore();
}

bool Grafico::pintarDesdeVista(const QPaintEvent& evento) {
    if (llenandoVista_)
        return false;
    const QRect todo = viewport()->rect();
    // A full painting follows a change (the scene's, the bands', the size):
    // it is drawn as usual, and the picture taken before it is stale.
    if (evento.region().boundingRect().contains(todo))
        return false;
    const qreal escala = viewport()->devicePixelRatioF();
    if (!vista_.valida || vista_.imagen.size() != todo.size() * escala) {
        // This painting is done as usual; the picture is taken once the
        // event loop is free, as a painting cannot start another.
        if (!vista_.pedida) {
            vista_.pedida = true;
            QMetaObject::invokeMethod(
                this, [this] { tomarVista(); }, Qt::QueuedConnection);
        }
        return false;
    }
    QPainter pintor(viewport());
    pintor.setClipRegion(evento.region());
    pintor.drawImage(QPointF(0, 0), vista_.imagen);
    return true;
}

void Grafico::tomarVista() {
    vista_.pedida = false;
    if (!isVisible())
        return;
    // Drawn by the view's own painting, redirected, so that the picture
    // holds the very pixels the screen gets.
    const qreal escala = viewport()->devicePixelRatioF();
    const QSize tamano = viewport()->size() * escala;
    if (vista_.imagen.size() != tamano) {
        vista_.imagen = QImage(tamano, QImage::Format_ARGB32_Premultiplied);
        vista_.imagen.setDevicePixelRatio(escala);
    }
    llenandoVista_ = true;
    viewport()->render(&vista_.imagen, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    llenandoVista_ = false;
    vista_.valida = true;
}

} // namespace platform
