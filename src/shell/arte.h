#pragma once
// The program's own pictures, drawn in code: the home picture of the main
// window (with the four buttons the click areas sit over) and the about box.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace arte {

inline constexpr QSize kTamanoPortada{1024, 600};
inline constexpr QSize kTamanoAcercaDe{500, 500};

// The buttons drawn on the home picture: where they are and what they say.
struct BotonDibujado {
    QRect rect;
    QString texto;
};
QList<BotonDibujado> botonesPortada();

QImage portada();
QImage acercaDe();

} // namespace arte
