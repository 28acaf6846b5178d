/*
 * Builds a group box of radio buttons stacked vertically. Each button's id in the QButtonGroup
 * equals its item position, so itemIndex and setItemIndex work by position.
 */
#include "grupoopciones.h"

#include <QRadioButton>
#include <QVBoxLayout>

GrupoOpciones::GrupoOpciones(const QString& titulo, const QStringList& items, QWidget* parent)
    : QGroupBox(titulo, parent) {
    auto* capa = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        botones_.addButton(b, i);
        capa->addWidget(b);
    }
}

void GrupoOpciones::setItemIndex(int indice) {
    // A group with no items ignores every index.
    if (cantidad() == 0)
        return;
    if (indice < 0) {
        // An exclusive group does not let its checked button be cleared, so exclusivity is turned
        // off while all buttons are unchecked.
        botones_.setExclusive(false);
        for (auto* b : botones_.buttons())
            b->setChecked(false);
        botones_.setExclusive(true);
        return;
    }
    // With 3 items, index 7 checks item 2.
    boton(qMin(indice, cantidad() - 1))->setChecked(true);
}

QRadioButton* GrupoOpciones::boton(int indice) const {
    return qobject_cast<QRadioButton*>(botones_.button(indice));
}
