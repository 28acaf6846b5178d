/*
 * Shows an image at its own fixed size; each paint copies only the damaged rectangle, and no
 * background is filled first.
 */
#include "lamina.h"

#include <QPaintEvent>
#include <QPainter>

Lamina::Lamina(QImage imagen, QWidget* parent) : QWidget(parent), imagen_(std::move(imagen)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(imagen_.size());
}

void Lamina::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.drawImage(e->rect(), imagen_, e->rect());
}
