#pragma once
// Exit checks of a window's edits. A check runs when the user leaves an edit
// (Tab, a click elsewhere, a shortcut, or the program moving the focus), not
// when the window itself loses the focus to a message box or another window.
// A refused value puts the focus back after the event is over (a single-shot
// timer), and while that is pending no other exit is checked, so that two
// edits that both refuse their value cannot bounce messages between them.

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
    // selected. No exit is checked until then.
    void devolverFoco(QLineEdit* campo);
    // An exit check runs, or the focus is on its way back.
    bool ocupado() const { return enCurso_ || devolviendo_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Vigilado {
        std::function<void()> alSalir;
        std::function<void()> alEnter;
        bool soloNumeros = false;
    };
    QHash<QObject*, Vigilado> vigilados_;
    bool enCurso_ = false;
    bool devolviendo_ = false;
};
