#pragma once
// Handlers that catch their own failures. A failed statement or any other
// exception inside a slot must not travel through Qt's signal delivery (Qt
// leaves that undefined): every connection of the program's windows goes
// through conectar(), and event overrides wrap their work in protegido().
// The failure is shown in an "Error" box and the program keeps running.

#include <QObject>

class QAbstractItemView;
class QTimer;

#include <functional>
#include <utility>

namespace platform {

// Runs trabajo; a failure is shown with platform::error. True when trabajo
// finished without one.
bool protegido(const std::function<void()>& trabajo);

// protegido() for work done in the middle of an event that a modal box
// must not interrupt: a focus change (a field's or a grid's exit check), a
// window's closing. The work runs now; its failure, and any message it
// shows, is shown once the event is over (see MensajesAlTerminar).
bool protegidoSinInterrumpir(const std::function<void()>& trabajo);

// Hands in the text of the cell editor open on vista's current cell, as
// leaving the cell would, without moving the current cell or the focus.
// False when no editor was open.
bool entregarEdicion(QAbstractItemView* vista);

// Work left for after the event in progress (a save on leaving a field or
// a grid): it runs once the event loop is back, outside any event that
// holds its boxes (MensajesAlTerminar), and once no mouse button is down: a
// box that came up while the button pressed to leave the field is down
// would take its release, and the click ("Salir") would be lost. A button
// held longer than a few seconds (a drag) waits no more. Asked for again
// while pending, it runs once; guarded by protegido().
class TrasElEvento : public QObject {
public:
    TrasElEvento(QObject* padre, std::function<void()> trabajo);
    void pedir();
    void cancelar();
    bool pendiente() const;

private:
    void intentar();

    std::function<void()> trabajo_;
    QTimer* reloj_;
    int esperas_ = 0;
};

// Connects a signal to a member slot that takes the signal's first
// arguments, guarded by protegido().
template <typename Emisor, typename Senal, typename Receptor, typename Clase, typename... Args>
QMetaObject::Connection conectar(const Emisor* emisor, Senal senal, Receptor* receptor, void (Clase::*slot)(Args...)) {
    return QObject::connect(emisor, senal, receptor,
                            [receptor, slot](Args... args) { protegido([&] { (receptor->*slot)(args...); }); });
}

// Connects a signal to a function object (a lambda) that takes the
// signal's first arguments, guarded by protegido(); contexto ends the
// connection when it is destroyed.
template <typename Emisor, typename Senal, typename Funcion>
QMetaObject::Connection conectar(const Emisor* emisor, Senal senal, const QObject* contexto, Funcion funcion) {
    return QObject::connect(emisor, senal, contexto,
                            [funcion = std::move(funcion)](auto&&... args) -> decltype(funcion(args...), void()) {
                                protegido([&] { funcion(args...); });
                            });
}

} // namespace platform
