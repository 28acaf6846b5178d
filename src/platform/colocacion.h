#pragma once
// Where a window the program maximizes stands once the user restores it.
// The desktop gives such a window back the size and place it had before it
// was maximized; one never placed had its client area at the screen's
// corner, its title bar above the screen's top edge, where it can be neither
// seen nor dragged. These windows are given a place of their own first.

#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Room kept above a window's client area for the desktop's title bar.
inline constexpr int kAltoBarraTitulo = 40;

// The client area of a window of the size wanted on a screen whose free part
// (without the desktop's panels) is `libre`: no larger than the free part
// leaves below a title bar, centred, with its title bar inside it too.
QRect geometriaRestaurada(const QRect& libre, const QSize& deseado);

// Gives a window that is about to be maximized that place on its screen, so
// that restoring it brings it there. Call before the window is first shown.
void colocarRestaurada(QWidget* ventana, const QSize& deseado);

} // namespace platform
