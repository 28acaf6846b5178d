/*
 * Polls every 5 ms for the active modal window, runs the next step on each new one and closes it
 * afterwards; once no steps are left, it closes and counts each further window.
 */
#include "guionmodal.h"

#include <QApplication>
#include <QWidget>

GuionModal::GuionModal(QList<Paso> pasos) : pasos_(std::move(pasos)) {
    reloj_.setInterval(5);
    connect(&reloj_, &QTimer::timeout, this, &GuionModal::revisar);
    reloj_.start();
}

void GuionModal::revisar() {
    // A QPointer, so w reads null if the step deletes the window, which the check after the step
    // relies on.
    QPointer<QWidget> w = QApplication::activeModalWidget();
    if (!w || !w->isVisible())
        return;
    for (const auto& e : enCurso_)
        if (e == w)
            return; // its step is still running (a nested window is up)
    ++vistos_;
    if (pasos_.isEmpty()) {
        ++sobrantes_;
        w->close();
        return;
    }
    const Paso paso = pasos_.takeFirst();
    enCurso_.append(w);
    paso(w);
    enCurso_.removeAll(w);
    if (w && w->isVisible())
        w->close();
}
