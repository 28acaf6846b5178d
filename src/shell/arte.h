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

// The home picture as the build drew it into the program folder
// (kArchivoPortada): reading it is much faster than drawing it, whose first
// text loads the fonts. Without the file, or with one that is not a picture
// of its size, it is drawn here.
inline const QString kArchivoPortada = QStringLiteral("data/portada.rgb");
QImage portadaDeCarpeta(const QString& carpetaPrograma);

// The file holds the pixels as they are in memory, behind a short header:
// read without decoding, and without the image plugins, whose first use
// alone costs more than the drawing saves.
bool guardarPixeles(const QImage& imagen, const QString& archivo);
QImage leerPixeles(const QString& archivo);

} // namespace arte
