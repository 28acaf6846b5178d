#pragma once
// Laying the texts of a map: the outline of a text in a box, drawn with a
// white halo, and a placer that moves each text to the nearest free place,
// so that no two texts of a picture overlap and none falls where the picker
// covers the picture.

#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class QFont;
class QColor;
class QPainter;

namespace mapas {

// The outline of a text laid in a box (word-wrapped to its width).
QPainterPath caminoTexto(const QRectF& caja, const QString& t, const QFont& f, int alineacion);
// Draws an outline with its halo; returns the box it covers, halo included.
QRectF dibujarCamino(QPainter& g, const QPainterPath& camino, const QColor& color, double halo);
// The box an outline covers with its halo.
QRectF cajaDe(const QPainterPath& camino, double halo);

class Colocador {
public:
    explicit Colocador(const QRectF& marco) : marco_(marco) {}

    // A place no text may take (the thumbnail's corner, the key, a dot).
    void reservar(const QRectF& caja) { ocupadas_.append(caja); }
    bool libre(const QRectF& caja) const;

    // The nearest shift, within `alcance` pixels across and `alcance` / 2
    // up or down, that puts the box on a free place where `valida` holds.
    // The place found is taken.
    std::optional<QPointF> buscar(const QRectF& caja, double alcance,
                                  const std::function<bool(const QRectF&)>& valida = {});

private:
    QRectF marco_;
    QVector<QRectF> ocupadas_;
};

} // namespace mapas
