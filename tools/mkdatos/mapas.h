#pragma once
// The map pictures and their region files. Each picture is drawn from the
// same integer geometry that its region file lists, so that a region and
// what the picture shows never drift apart.

#include "fuentes.h"

#include <QImage>
#include <QRectF>
#include <QStringList>
#include <QVector>

namespace mapas {

// Sizes in pixels: the region map scrolls in its window; the landscape map
// also serves as the núcleo's thumbnail; the profile fits its page.
inline constexpr int kAnchoRegion = 700, kAltoRegion = 450;
// The region picker shows the hovered núcleo's thumbnail over the map's
// upper-left corner: no núcleo lies under it.
inline constexpr int kLibreAncho = 240, kLibreAlto = 250;
inline constexpr int kLadoPaisaje = 350;
inline constexpr int kAnchoPerfil = 400, kAltoPerfil = 160;

// A text drawn on a map and the box it covers; nucleo is the id of the
// núcleo it names, 0 for any other text.
struct Etiqueta {
    QString texto;
    QRectF caja;
    int nucleo = 0;
};

struct Mapa {
    QImage imagen;
    QStringList regiones;        // the lines of the region file
    QVector<Etiqueta> etiquetas; // region maps: where their texts lie
};

Mapa mapaRegion(const fuentes::Region& r);
Mapa mapaPaisaje(const fuentes::Nucleo& n);
Mapa perfil(const fuentes::Toposecuencia& t);

// Writes a region file: UTF-8 with a byte-order mark, CR LF line ends.
bool escribirRegiones(const QString& ruta, const QStringList& lineas);

} // namespace mapas
