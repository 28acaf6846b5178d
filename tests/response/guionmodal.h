#pragma once
// Answers the modal windows a test opens, one step per window that comes
// up (nested ones included), in order. A window still open after its step
// is closed, and a window that comes up after the last step is closed and
// counted, so a failed check never leaves a test waiting on a modal loop.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class GuionModal : public QObject {
public:
    using Paso = std::function<void(QWidget*)>;
    explicit GuionModal(QList<Paso> pasos);

    int vistos() const { return vistos_; }
    int sobrantes() const { return sobrantes_; }
    bool terminado() const { return pasos_.isEmpty(); }

private:
    void revisar();

    QList<Paso> pasos_;
    QTimer reloj_;
    QList<QPointer<QWidget>> enCurso_;
    int vistos_ = 0;
    int sobrantes_ = 0;
};
