/*
 * Draws the program's home and about pictures with QPainter, and saves or loads a picture as raw
 * pixels. portada and acercaDe share the same helpers: cielo paints the sky above a horizon, campo
 * paints the ground and maize rows below it, and logo paints the cob beside the name. portada also
 * paints the buttons listed by botonesPortada, whose rectangles must match the click areas the
 * main window places over them. guardarPixeles writes an image as a 12-byte header followed by raw
 * rows. leerPixeles maps such a file into an image without copying it, and portadaDeCarpeta tries
 * that file before it falls back to drawing.
 */
#include "arte.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cstring>

namespace arte {
namespace {

const QColor kVerdeOscuro(0x1f, 0x4d, 0x1a);
const QColor kVerde(0x3f, 0x7f, 0x2a);
const QColor kDorado(0xe8, 0xb9, 0x2f);

// Fills from the top of r down to the horizon with a three-stop blue gradient, then adds three
// clouds. Each cloud centre is a fraction of the width and of 2.2 times the sky height, so a
// centre y of 0.12 on a 250-pixel sky lands at y 66.
void cielo(QPainter& p, const QRect& r, int horizonte) {
    QLinearGradient g(0, r.top(), 0, horizonte);
    g.setColorAt(0, QColor(0x3a, 0x7b, 0xc8));
    g.setColorAt(0.7, QColor(0x9c, 0xc9, 0xef));
    g.setColorAt(1, QColor(0xe9, 0xf1, 0xf2));
    p.fillRect(QRect(r.left(), r.top(), r.width(), horizonte - r.top()), g);
    // A few soft clouds.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    const int w = r.width();
    for (const QPointF c : {QPointF(0.18, 0.12), QPointF(0.55, 0.08), QPointF(0.8, 0.18)}) {
        const QPointF o(r.left() + c.x() * w, r.top() + c.y() * (horizonte - r.top()) * 2.2);
        // Each cloud is four overlapping translucent ellipses, each stepped right by 2.5% of the
        // width; the odd ones are lifted 6 pixels to give the cloud a bumpy top.
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(o + QPointF(i * w * 0.025, (i % 2) * -6.0), w * 0.035, w * 0.018);
    }
}

// Rows of maize plants drawn in perspective from the horizon to the bottom.
void campo(QPainter& p, const QRect& r, int horizonte, quint32 semilla) {
    QLinearGradient suelo(0, horizonte, 0, r.bottom());
    suelo.setColorAt(0, QColor(0x7d, 0x9a, 0x44));
    suelo.setColorAt(1, QColor(0x4a, 0x5e, 0x22));
    // The height r.bottom() - horizonte + 1 covers every row from the horizon through the last row
    // of r, because QRect::bottom() is one less than top plus height.
    p.fillRect(QRect(r.left(), horizonte, r.width(), r.bottom() - horizonte + 1), suelo);

    // The generator is seeded, so the same seed always gives the same plant heights and a picture
    // drawn twice comes out identical.
    QRandomGenerator azar(semilla);
    const double fuga = r.left() + r.width() * 0.62;
    for (int fila = 0; fila < 14; ++fila) {
        // There are fourteen rows, with t running from 1/14 to 1; squaring t crowds the far rows
        // near the horizon. In the home picture (bottom 539, horizon 250), the first row sits near
        // y 251.5 with scale 0.16 and a spacing of about 4 pixels. The last row sits at y 539 with
        // scale 1.75 and a spacing of 45.5.
        const double t = (fila + 1) / 14.0;
        const double y = horizonte + (r.bottom() - horizonte) * t * t;
        const double escala = 0.15 + 1.6 * t * t;
        const double paso = 26 * escala;
        for (double x = r.left() - paso; x < r.right() + paso; x += paso) {
            // Columns spread out from the vanishing x (62% of the width) by a factor of 0.3 + t.
            // Far rows huddle toward that x, and near rows reach past both edges; the loop starts
            // and ends one step outside r so the edges stay filled.
            const double xx = fuga + (x - fuga) * (0.3 + t);
            // bounded(30) returns 0 to 29, so each plant is 0.85 to 1.14 times the row's base
            // height of 30 × scale.
            const double alto = 30 * escala * (0.85 + azar.bounded(30) / 100.0);
            QPen tallo(kVerdeOscuro, qMax(1.0, 2.2 * escala));
            p.setPen(tallo);
            p.drawLine(QPointF(xx, y), QPointF(xx, y - alto));
            p.setPen(QPen(kVerde, qMax(1.0, 1.6 * escala), Qt::SolidLine, Qt::RoundCap));
            // Three leaves sit at a quarter, half and three quarters of the stem height and
            // alternate right, left, right. Each leaf is an open quadratic curve, stroked with no
            // fill.
            for (int h = 1; h <= 3; ++h) {
                const double hy = y - alto * h / 4.0;
                const double largo = 9 * escala;
                const int lado = (h % 2) ? 1 : -1;
                QPainterPath hoja(QPointF(xx, hy));
                hoja.quadTo(QPointF(xx + lado * largo, hy - largo * 0.8), QPointF(xx + lado * largo * 1.4, hy + 2));
                p.setBrush(Qt::NoBrush);
                p.drawPath(hoja);
            }
            // t exceeds 0.35 from the fifth row on (5/14 ≈ 0.357), so ten of the fourteen rows get
            // a two-stroke tassel at the top of each stem.
            if (t > 0.35) { // tassels on the nearer rows
                p.setPen(QPen(kDorado, qMax(1.0, escala)));
                p.drawLine(QPointF(xx, y - alto), QPointF(xx - 2 * escala, y - alto - 5 * escala));
                p.drawLine(QPointF(xx, y - alto), QPointF(xx + 2 * escala, y - alto - 5 * escala));
            }
        }
    }
}

// The logo: a maize cob with a leaf beside the name.
void logo(QPainter& p, QPointF o, double tam, const QColor& texto) {
    // Drawing happens in coordinates relative to o, and save/restore leaves the caller's
    // transform, pen, brush and font as they were. Every size scales with tam: the cob is 0.42 tam
    // wide and tam tall, with five kernel lines at sixths of its height and one line down the
    // middle.
    p.save();
    p.translate(o);
    p.setPen(Qt::NoPen);
    p.setBrush(kDorado);
    p.drawEllipse(QRectF(0, 0, tam * 0.42, tam));
    p.setPen(QPen(QColor(0xb3, 0x84, 0x12), tam * 0.02));
    for (int i = 1; i < 6; ++i)
        p.drawLine(QPointF(tam * 0.05, tam * i / 6.0), QPointF(tam * 0.37, tam * i / 6.0));
    p.drawLine(QPointF(tam * 0.21, tam * 0.03), QPointF(tam * 0.21, tam * 0.97));
    p.setPen(Qt::NoPen);
    p.setBrush(kVerde);
    // The leaf is a closed shape made of two cubic curves that start and end at the cob's base; it
    // bulges into negative x, to the left of o.
    QPainterPath hoja(QPointF(tam * 0.2, tam * 1.05));
    hoja.cubicTo(QPointF(-tam * 0.35, tam * 0.7), QPointF(-tam * 0.2, tam * 0.25), QPointF(-tam * 0.05, tam * 0.1));
    hoja.cubicTo(QPointF(-tam * 0.05, tam * 0.5), QPointF(tam * 0.05, tam * 0.8), QPointF(tam * 0.2, tam * 1.05));
    p.drawPath(hoja);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The name's pixel size is 0.7 tam, truncated: 64 for the home picture's tam of 92.
    f.setPixelSize(int(tam * 0.7));
    p.setFont(f);
    p.setPen(texto);
    p.drawText(QPointF(tam * 0.6, tam * 0.78), QStringLiteral("Zeagron"));
    p.restore();
}

void boton(QPainter& p, const BotonDibujado& b) {
    QLinearGradient g(b.rect.topLeft(), b.rect.bottomLeft());
    g.setColorAt(0, QColor(0x4f, 0x9a, 0x35));
    g.setColorAt(1, QColor(0x2a, 0x66, 0x1f));
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
    p.setBrush(g);
    // The rectangle is inset by half of the 1.5-pixel pen, so the outline stays inside b.rect.
    p.drawRoundedRect(QRectF(b.rect).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(b.rect, Qt::AlignCenter, b.texto);
}

} // namespace

// These rectangles must stay equal to TFMain's click-area offsets and sizes (for example 56,372
// with 177×33), or clicks will miss the drawn buttons.
QList<BotonDibujado> botonesPortada() {
    return {{QRect(56, 372, 177, 33), QStringLiteral("Nuevo análisis")},
            {QRect(297, 373, 217, 33), QStringLiteral("Análisis anteriores")},
            {QRect(580, 372, 201, 33), QStringLiteral("Importar núcleos")},
            {QRect(852, 373, 108, 33), QStringLiteral("Sistema")}};
}

QImage portada() {
    // The image starts uninitialised; between them, the sky (rows 0–249), the field (250–539) and
    // the tagline strip (540–599) paint every row.
    QImage img(kTamanoPortada, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r(QPoint(0, 0), kTamanoPortada);
    const int horizonte = 250;
    cielo(p, r, horizonte);
    // The sun, low over the field.
    QRadialGradient sol(QPointF(820, 150), 70);
    sol.setColorAt(0, QColor(255, 246, 200));
    sol.setColorAt(1, QColor(255, 246, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sol);
    p.drawEllipse(QPointF(820, 150), 70, 70);
    // The field rectangle ends at y 540, where the tagline strip begins.
    campo(p, QRect(0, 0, 1024, 540), horizonte, 7);

    // A translucent band under the logo and one under the buttons.
    p.fillRect(QRect(0, 40, 1024, 120), QColor(255, 255, 255, 150));
    logo(p, QPointF(60, 52), 92, kVerdeOscuro);
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(20);
    p.setFont(sub);
    p.setPen(kVerdeOscuro);
    p.drawText(QRect(440, 70, 560, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Fertilización nitrogenada del maíz"));

    // This dark band, y 355 to 421, sits behind the button row at y 372–406.
    p.fillRect(QRect(0, 355, 1024, 67), QColor(0, 0, 0, 90));
    for (const BotonDibujado& b : botonesPortada())
        boton(p, b);

    // Tagline strip.
    p.fillRect(QRect(0, 540, 1024, 60), QColor(0x1b, 0x3a, 0x16));
    QFont lema(QStringLiteral("DejaVu Sans"));
    lema.setPixelSize(16);
    lema.setItalic(true);
    p.setFont(lema);
    p.setPen(QColor(0xf1, 0xe7, 0xc3));
    p.drawText(QRect(24, 540, 700, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("La dosis justa de nitrógeno para cada ambiente"));
    QFont marca(QStringLiteral("DejaVu Sans"));
    marca.setPixelSize(13);
    marca.setBold(true);
    p.setFont(marca);
    p.drawText(QRect(700, 540, 300, 60), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Zeagron 2"));
    return img;
}

QImage acercaDe() {
    QImage img(kTamanoAcercaDe, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r(QPoint(0, 0), kTamanoAcercaDe);
    cielo(p, r, 230);
    // A different seed from the home picture's gives a different field; the white panel and its
    // outline are then drawn over it at the same rectangle.
    campo(p, QRect(0, 0, 500, 500), 230, 11);
    p.fillRect(QRect(30, 40, 440, 290), QColor(255, 255, 255, 215));
    p.setPen(QPen(kVerde, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(30, 40, 440, 290));
    logo(p, QPointF(70, 60), 80, kVerdeOscuro);

    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(QColor(0x22, 0x22, 0x22));
    p.drawText(QRect(50, 160, 400, 160), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Zeagron 2\n"
                              "Planificación de la fertilización nitrogenada del maíz\n\n"
                              "Curvas de respuesta al nitrógeno disponible, análisis económico "
                              "y sensibilidad por ambiente."));
    p.fillRect(QRect(0, 440, 500, 60), QColor(0x1b, 0x3a, 0x16));
    QFont pie(QStringLiteral("DejaVu Sans"));
    pie.setPixelSize(12);
    p.setFont(pie);
    p.setPen(QColor(0xf1, 0xe7, 0xc3));
    p.drawText(QRect(0, 440, 500, 60), Qt::AlignCenter,
               QStringLiteral("Pulse Esc o haga clic en la imagen para cerrar"));
    return img;
}

namespace {

// "ZGRP", width, height, then width x height pixels of 32 bits (0xffRRGGBB),
// row after row, in the byte order of the machine that wrote them.
constexpr char kFirma[4] = {'Z', 'G', 'R', 'P'};

} // namespace

bool guardarPixeles(const QImage& imagen, const QString& archivo) {
    // Converting to RGB32 makes every pixel four bytes, so each row written is width × 4 bytes. A
    // 1024×600 picture gives a file of 12 + 2,457,600 bytes.
    const QImage i = imagen.convertToFormat(QImage::Format_RGB32);
    // QSaveFile writes to a temporary file and replaces archivo only on commit, so a failure
    // leaves any earlier file in place. The results of the single writes are not checked; commit
    // returns false if any of them failed.
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const quint32 medidas[2] = {quint32(i.width()), quint32(i.height())};
    f.write(kFirma, sizeof kFirma);
    f.write(reinterpret_cast<const char*>(medidas), sizeof medidas);
    for (int y = 0; y < i.height(); ++y)
        f.write(reinterpret_cast<const char*>(i.constScanLine(y)), qint64(i.width()) * 4);
    return f.commit();
}

QImage leerPixeles(const QString& archivo) {
    // The file is mapped, not read: the picture's pages are only brought in
    // when it is drawn, and a few at a time.
    auto* f = new QFile(archivo);
    // Deleting the QFile also closes it and removes its mapping. The same lambda serves every
    // failure path and also acts as the image's cleanup function, which receives f as its
    // argument.
    const auto descartar = [](void* p) { delete static_cast<QFile*>(p); };
    if (!f->open(QIODevice::ReadOnly)) {
        descartar(f);
        return {};
    }
    char firma[4];
    quint32 medidas[2];
    // The file is rejected unless the signature matches, both sizes are 1 to 8192, and the length
    // is exactly the 12-byte header plus width × height × 4. The mapping below is then exactly one
    // picture, and 8192 × 8192 × 4 still fits in a qint64.
    if (f->read(firma, sizeof firma) != sizeof firma || memcmp(firma, kFirma, sizeof firma) != 0 ||
        f->read(reinterpret_cast<char*>(medidas), sizeof medidas) != sizeof medidas ||
        medidas[0] == 0 || medidas[1] == 0 || medidas[0] > 8192 || medidas[1] > 8192 ||
        f->size() != qint64(sizeof firma + sizeof medidas) + qint64(medidas[0]) * medidas[1] * 4) {
        descartar(f);
        return {};
    }
    const qint64 inicio = sizeof firma + sizeof medidas;
    // Only the pixel rows are mapped, starting after the header at byte 12.
    uchar* datos = f->map(inicio, f->size() - inicio);
    if (!datos) {
        descartar(f);
        return {};
    }
    // The mapping lives as long as the picture: the file is closed (and
    // unmapped) when the last copy of the image goes.
    return QImage(datos, static_cast<int>(medidas[0]), static_cast<int>(medidas[1]),
                  static_cast<qsizetype>(medidas[0]) * 4, QImage::Format_RGB32, descartar, f);
}

QImage portadaDeCarpeta(const QString& carpetaPrograma) {
    // A missing or rejected file gives a null image, whose 0×0 size never equals kTamanoPortada,
    // so drawing takes over. A valid file of another size is also drawn anew.
    const QImage guardada = leerPixeles(carpetaPrograma + kArchivoPortada);
    if (guardada.size() == kTamanoPortada)
        return guardada;
    return portada();
}

} // namespace arte
