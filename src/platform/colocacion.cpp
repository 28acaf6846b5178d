#include "colocacion.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {
namespace {
// The frame's border on the sides and below the client area.
constexpr int kBorde = 4;
} // namespace

QRect geometriaRestaurada(const QRect& libre, const QSize& deseado) {
    const QSize lugar(libre.width() - 2 * kBorde, libre.height() - kAltoBarraTitulo - kBorde);
    const QSize tam = deseado.boundedTo(lugar).expandedTo(QSize(1, 1));
    const int x = libre.left() + std::max(0, (libre.width() - tam.width()) / 2);
    const int y = libre.top() + kAltoBarraTitulo + std::max(0, (lugar.height() - tam.height()) / 2);
    return {QPoint(x, y), tam};
}

void colocarRestaurada(QWidget* ventana, const QSize& deseado) {
    const QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) {
        ventana->resize(deseado);
        return;
    }
    // The geometry of a window is that of its client area: the desktop puts
    // the title bar above it, within the room kept for it.
    ventana->setGeometry(geometriaRestaurada(pantalla->availableGeometry(), deseado));
}

} // namespace platform
