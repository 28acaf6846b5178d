#pragma once
// Real message boxes for a test. While it lives, the program's dialogs are
// the desktop's own, not the scripted stand-in: every box runs its own event
// loop, as it does for a user, and a timer answers it from inside that loop,
// as a click on its button would. A scripted answer returns at once without
// running any loop, and so hides the faults of a box opened in the middle of
// an event (a focus change, a closing). Also a second connection that holds
// the database for writing, as another program would.

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace platform {
class Dialogos;
}
class QMessageBox;
class BaseSoloLectura;

class CajasReales : public QObject {
public:
    CajasReales();
    ~CajasReales() override;
    CajasReales(const CajasReales&) = delete;
    CajasReales& operator=(const CajasReales&) = delete;

    // The texts of the boxes answered so far, in order.
    QStringList textos;
    // Questions are answered "Sí" while this is true, else "No".
    bool responderSi = false;

    // Waits until every box held for after an event has come up and been
    // answered, then a short while more, in which no box must come. That
    // while is a fixed wait on purpose: a box that must not come has no
    // event to wait for. False when a box was still up or held at the end.
    bool calma();

private:
    void revisar();

    platform::Dialogos* antes_;
    QTimer reloj_;
    QPointer<QMessageBox> respondiendo_;
};

// A click as a hand gives it, through the window as the desktop delivers
// it: the button goes down, the program runs what the press set going, and
// the button comes up. A box that comes up meanwhile is on the screen when
// the hand lets go, and the window under it never gets the release: the
// click is lost, as it is for a user. (QTest::mouseClick sends the release
// after whatever the press started has returned, and so never loses it.)
void clicDeMano(QWidget* boton);

// Another connection on the program's database, holding it for writing
// (BEGIN IMMEDIATE) as another program would, until it is destroyed. The
// program's own connection waits only esperaMs for it, so that each refused
// write costs a test that much.
class BaseRetenida {
public:
    explicit BaseRetenida(int esperaMs = 200);
    ~BaseRetenida();
    BaseRetenida(const BaseRetenida&) = delete;
    BaseRetenida& operator=(const BaseRetenida&) = delete;
    // Empty when the database is held.
    QString falla() const { return falla_; }

private:
    QString nombre_;
    QString falla_;
};

// The program's database made unwritable in one of the two ways the
// real-box tests try, by the name their rows give it: "solo lectura" (the
// folder's database opened again for reading only) or "retenida por otro
// programa" (held by another connection). causa() is what every refusal
// then begins with; empty when it could not be made.
class EscrituraImpedida {
public:
    EscrituraImpedida(const QString& carpeta, const QString& como);
    ~EscrituraImpedida();
    EscrituraImpedida(const EscrituraImpedida&) = delete;
    EscrituraImpedida& operator=(const EscrituraImpedida&) = delete;
    QString causa() const { return causa_; }

private:
    std::unique_ptr<BaseSoloLectura> ro_;
    std::unique_ptr<BaseRetenida> retenida_;
    QString causa_;
};

// A refused write said as the program says it: the cause first.
bool esRechazo(const QString& texto, const QString& causa);
