/*
 * Watches registered edits through an event filter: vigilar stores each edit's handlers,
 * eventFilter turns a focus loss caused by the user and the Enter key into calls of those
 * handlers, and alCerrar runs the same exit handler when the window closes. Every handler goes
 * through ejecutar, which keeps per edit the last text the database refused. The flags enCurso_
 * and devolviendo_, shared by all watched edits, keep a second exit check from starting while one
 * runs or while the deferred refocus of devolverFoco is pending.
 */
#include "salidacampo.h"

#include "basedatos.h"
#include "dialogos.h"
#include "manejadores.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

void SalidasCampos::vigilar(QLineEdit* campo, std::function<void()> alSalir, std::function<void()> alEnter,
                            bool soloNumeros) {
    vigilados_.insert(campo, {std::move(alSalir), std::move(alEnter), soloNumeros});
    campo->installEventFilter(this);
    // Both maps are keyed by the raw pointer, so the edit is dropped from them when it is
    // destroyed; a later edit at the same address would otherwise find its handlers and refused
    // text.
    connect(campo, &QObject::destroyed, this, [this, campo] {
        vigilados_.remove(campo);
        rechazados_.remove(campo);
    });
}

void SalidasCampos::devolverFoco(QLineEdit* campo, bool retieneVentana) {
    devolviendo_ = true;
    retiene_ = retieneVentana;
    // The edit may be destroyed before the zero-delay timer fires; the QPointer then reads null
    // and only the flag is cleared.
    QPointer<QLineEdit> destino(campo);
    QTimer::singleShot(0, this, [this, destino] {
        if (destino) {
            destino->setFocus(Qt::OtherFocusReason);
            destino->selectAll();
        }
        // Cleared even when the edit is gone, or ocupado() would block every later exit check.
        devolviendo_ = false;
    });
}

void SalidasCampos::ejecutar(QObject* campo, const std::function<void()>& trabajo, bool enEvento) {
    auto* edit = qobject_cast<QLineEdit*>(campo);
    platform::protegido([&] {
        try {
            trabajo();
            // A successful run forgets the refused text, so that text refused again later is
            // reported again.
            rechazados_.remove(campo);
        } catch (const store::ErrorBaseDatos& e) {
            const QString texto = edit ? edit->text() : QString();
            const auto dicho = rechazados_.constFind(campo);
            // The same text already reported: the lambda returns with no message and no rethrow,
            // even for Enter.
            if (dicho != rechazados_.constEnd() && dicho.value() == texto)
                return;
            rechazados_.insert(campo, texto);
            // Outside an event (Enter) the exception leaves the lambda and goes on to
            // platform::protegido.
            if (!enEvento)
                throw;
            // Said once the focus change or the closing is over, and once
            // the button pressed to leave the field is up: a box on the
            // screen then would take its release, and the click ("Salir")
            // would be lost.
            platform::MensajesAlTerminar retener;
            platform::error(e.mensaje());
        }
    });
}

bool SalidasCampos::alCerrar(QWidget* foco) {
    const auto it = vigilados_.constFind(foco);
    if (it != vigilados_.constEnd() && it.value().alSalir && !ocupado()) {
        enCurso_ = true;
        // Copied before it runs, so nothing is read through the iterator after the handler may
        // have changed vigilados_.
        const auto alSalir = it.value().alSalir;
        ejecutar(foco, alSalir, true);
        enCurso_ = false;
    }
    // Example: a check that refused its value and called devolverFoco with the default leaves
    // devolviendo_ and retiene_ set, so this returns false and the window stays open.
    return !enCurso_ && !(devolviendo_ && retiene_);
}

bool SalidasCampos::eventFilter(QObject* objeto, QEvent* evento) {
    const auto it = vigilados_.constFind(objeto);
    if (it == vigilados_.constEnd())
        return false;
    const Vigilado& v = it.value();
    if (evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        // The window losing the focus (a message box, another window, a
        // menu) is not the user leaving the edit.
        const bool salida = razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason ||
                            razon == Qt::MouseFocusReason || razon == Qt::ShortcutFocusReason ||
                            razon == Qt::OtherFocusReason;
        // The setFocus of devolverFoco makes the other edit lose its focus with OtherFocusReason;
        // devolviendo_ is still set then, so that edit's check does not run.
        if (salida && v.alSalir && !ocupado()) {
            enCurso_ = true;
            const auto alSalir = v.alSalir; // the handler may rebuild the window
            ejecutar(objeto, alSalir, true);
            enCurso_ = false;
        }
        // Never consumed: the edit still loses its focus.
        return false;
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && v.alEnter) {
            const auto alEnter = v.alEnter;
            ejecutar(objeto, alEnter, false);
            // Consumed: the edit itself never sees the Return key.
            return true;
        }
        // Only printable keys are screened, so Backspace, arrows and shortcuts pass; 'a' is
        // dropped, while '5', '.' and ',' go through.
        if (v.soloNumeros && !tecla->text().isEmpty() && tecla->text().at(0).isPrint()) {
            const QChar c = tecla->text().at(0);
            return !(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(','));
        }
    }
    return false;
}
