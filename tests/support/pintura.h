#pragma once
// Waiting for a window to paint what changed. The charts lay themselves out
// (their plot, axis steps, legend and titles) as the window is about to
// paint, and a window shown or resized paints from the event loop: a test
// that reads what a chart shows waits for that painting, not for a time.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>

// Asks the widget for a painting and waits until it, or a widget inside it
// (a chart's viewport), has painted, at most ms milliseconds; false when
// nothing did.
inline bool esperarPintura(QWidget* widget, int ms = 5000) {
    class ContadorPinturas : public QObject {
    public:
        explicit ContadorPinturas(QWidget* w) : widget_(w) {}
        int pinturas = 0;

    protected:
        bool eventFilter(QObject* objeto, QEvent* evento) override {
            if (evento->type() == QEvent::Paint && objeto->isWidgetType() &&
                (objeto == widget_ || widget_->isAncestorOf(static_cast<QWidget*>(objeto))))
                ++pinturas;
            return QObject::eventFilter(objeto, evento);
        }

    private:
        QWidget* widget_;
    };
    ContadorPinturas contador(widget);
    QCoreApplication::instance()->installEventFilter(&contador);
    widget->update();
    const bool pintado = QTest::qWaitFor([&] { return contador.pinturas > 0; }, ms);
    QCoreApplication::instance()->removeEventFilter(&contador);
    return pintado;
}
