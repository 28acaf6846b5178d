/*
 * A fixed-size widget that paints no background, emits clic on a left release inside its bounds
 * and menuContextual with the global position on a context-menu request, and swaps its pointer
 * between hand and arrow with its enabled state.
 */
#include "areaclic.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

AreaClic::AreaClic(const QString& nombre, QSize tamano, QWidget* parent) : QWidget(parent) {
    setObjectName(nombre);
    setFixedSize(tamano);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::PointingHandCursor);
}

void AreaClic::mouseReleaseEvent(QMouseEvent* e) {
    // A press dragged off the area and released outside it is no click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clic();
    QWidget::mouseReleaseEvent(e);
}

void AreaClic::contextMenuEvent(QContextMenuEvent* e) {
    emit menuContextual(e->globalPos());
    e->accept();
}

void AreaClic::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::changeEvent(e);
}
