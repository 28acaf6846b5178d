#pragma once
// What a window must give a user on a laptop screen of 1366 x 768 with a
// desktop panel (1366 x 720 free): its frame, title bar included, fits, also
// at its minimum size; and every caption it shows (labels, buttons, check
// boxes, radio buttons, group box titles, the chosen item of a list) reads
// whole in the room it has.

#include <QSize>
#include <QStringList>

class QWidget;

namespace revision {

inline constexpr QSize kPantalla{1366, 720};
// The title bar the desktop adds above a window.
inline constexpr int kBarraTitulo = 30;
// The window's client area when maximized on that screen.
inline constexpr QSize kMaximizada{kPantalla.width(), kPantalla.height() - kBarraTitulo};

// The faults found, one text each naming the window and the control; empty
// when it fits and reads whole.
QStringList tamano(const QWidget* ventana);
QStringList textosCortados(const QWidget* ventana);

} // namespace revision
