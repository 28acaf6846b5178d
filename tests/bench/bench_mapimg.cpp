// How long the map picture's hit test takes over a heavy region file: 50
// polygons of 500 points each, the test point inside every polygon's bounding
// box but in none of them, so every line is tested to the end. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_mapimg

#include "mapimg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTextStream>

#include <cmath>

namespace {

QStringList archivoPesado() {
    QStringList lineas;
    for (int k = 0; k < 50; ++k) {
        // A circle of radius 200 whose centre lies 250 pixels from (500, 500).
        const double a = 2.0 * M_PI * k / 50.0;
        const double cx = 500 + 250 * std::cos(a), cy = 500 + 250 * std::sin(a);
        QStringList campos{QStringLiteral("p")};
        for (int i = 0; i < 500; ++i) {
            const double t = 2.0 * M_PI * i / 500.0;
            campos << QString::number(qRound(cx + 200 * std::cos(t)))
                   << QString::number(qRound(cy + 200 * std::sin(t)));
        }
        campos << QStringLiteral("Unidad %1").arg(k);
        lineas << campos.join(u',');
    }
    return lineas;
}

double microsegundos(qint64 ns, int veces) {
    return double(ns) / 1000.0 / veces;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList lineas = archivoPesado();
    const QPoint punto(500, 500);

    TMapImage mapa;
    QPixmap imagen(1000, 1000);
    imagen.fill(Qt::white);
    mapa.setImagen(imagen);
    mapa.show();

    // Loading the list reads its lines into shapes once.
    QElapsedTimer reloj;
    reloj.start();
    mapa.SetMap(lineas);
    const qint64 carga = reloj.nsecsElapsed();
    reloj.restart();
    int r = mapa.getmap(punto.x(), punto.y());
    const qint64 primera = reloj.nsecsElapsed();

    const int veces = 20000;
    reloj.restart();
    for (int i = 0; i < veces; ++i)
        r += mapa.getmap(punto.x(), punto.y());
    const qint64 cadaUna = reloj.nsecsElapsed();

    // A point inside some polygons: the scan stops at the topmost.
    reloj.restart();
    for (int i = 0; i < veces; ++i)
        r += mapa.getmap(500 + 250, 500);
    const qint64 primeraLinea = reloj.nsecsElapsed();

    // The whole pointer move as the landscape picker handles it over a unit:
    // the move's hit test and cursor, then in the handler the cached index and
    // a second, fresh test for the description (here both full scans).
    QObject::connect(&mapa, &TMapImage::OnMouseMove, &mapa, [&](Qt::KeyboardModifiers, int, int) {
        r += mapa.GetMapAtCursorPos();
        r += mapa.GetMapAtCursorPos();
    });
    QCursor::setPos(mapa.mapToGlobal(punto));
    const int movimientos = 5000;
    reloj.restart();
    for (int i = 0; i < movimientos; ++i) {
        QMouseEvent ev(QEvent::MouseMove, QPointF(punto), QPointF(mapa.mapToGlobal(punto)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(&mapa, &ev);
    }
    const qint64 porMovimiento = reloj.nsecsElapsed();

    // The same test reading every line afresh, as a region-per-call hit test
    // would.
    const int sinIndice = 200;
    reloj.restart();
    for (int i = 0; i < sinIndice; ++i)
        for (qsizetype k = lineas.size() - 1; k >= 0; --k)
            if (mapimg::ptinline(lineas[k], punto.x(), punto.y()))
                break;
    const qint64 releyendo = reloj.nsecsElapsed();

    out << "Region file: 50 polygons x 500 points (" << lineas.join(QString()).size() << " characters)\n";
    out << "loading the list into the map picture (reads the lines): " << microsegundos(carga, 1) << " us\n";
    out << "first hit test after loading: " << microsegundos(primera, 1) << " us\n";
    out << "hit test, no region holds the point (all 50 tested): " << microsegundos(cadaUna, veces) << " us\n";
    out << "hit test, a point inside some polygons (the scan stops at the topmost): "
        << microsegundos(primeraLinea, veces) << " us\n";
    out << "pointer move with the picker's handler (move, cached index, fresh test): "
        << microsegundos(porMovimiento, movimientos) << " us\n";
    out << "hit test reading every line afresh (for comparison): " << microsegundos(releyendo, sinIndice) << " us\n";
    out << "(checksum " << r << ")\n";
    return 0;
}
