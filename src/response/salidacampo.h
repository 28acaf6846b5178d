#pragma once
// Exit checks of a window's edits. A check runs when the user leaves an edit
// (Tab, a click elsewhere, a shortcut, or the program moving the focus), not
// when the window itself loses the focus to a message box or another window.
// A refused value puts the focus back after the event is over (a single-shot
// timer), and while that is pending no other exit is checked, so that two
// edits that both refuse their value cannot bounce messages between them.
// Closing the window (Esc, its close box) leaves the edit that has the focus
// as a click elsewhere would, check included.

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QLineEdit;

class SalidasCampos : public QObject {
public:
    using QObject::QObject;

    // alSalir runs when the user leaves campo, alEnter on Enter (which goes
    // no further). soloNumeros lets only digits and decimal separators be
    // typed (a pasted text still reaches the exit check).
    void vigilar(QLineEdit* campo, std::function<void()> alSalir, std::function<void()> alEnter = {},
                 bool soloNumeros = false);
    // After the current event: the focus back on campo with its text
    // selected. No exit is checked until then. retieneVentana: the value was
    // refused, and the window must not close over it; a field left blank,
    // which holds nothing to keep, lets it close.
    void devolverFoco(QLineEdit* campo, bool retieneVentana = true);
    // An exit check runs, or the focus is on its way back.
    bool ocupado() const { return enCurso_ || devolviendo_; }
    // The window is closing with the focus on foco: a watched edit is left
    // as the user leaving it would. False when the window must stay open: a
    // check refused its value (now, or on the way to the button that
    // closes).
    bool alCerrar(QWidget* foco);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Runs a field's check or Enter. A write the database refuses is said
    // once per text: the same text refused again (Enter, then leaving or
    // closing) is tried quietly. enEvento: run inside a focus change or a
    // closing, where the refusal waits for the event to end.
    void ejecutar(QObject* campo, const std::function<void()>& trabajo, bool enEvento);

    struct Vigilado {
        std::function<void()> alSalir;
        std::function<void()> alEnter;
        bool soloNumeros = false;
    };
    QHash<QObject*, Vigilado> vigilados_;
    QHash<QObject*, QString> rechazados_; // the text whose write was refused
    bool enCurso_ = false;
    bool devolviendo_ = false;
    bool retiene_ = false;
};
