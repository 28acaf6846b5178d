#pragma once
// A framed group of radio buttons read and set by item index, as the
// scenario dialog's phosphorus and sulphur choices are.

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QRadioButton;

class GrupoOpciones : public QGroupBox {
    Q_OBJECT
public:
    GrupoOpciones(const QString& titulo, const QStringList& items, QWidget* parent = nullptr);

    int cantidad() const { return botones_.buttons().size(); }
    // The chosen item, -1 for none.
    int itemIndex() const { return botones_.checkedId(); }
    // An index past the last item chooses the last one; a negative index
    // leaves none chosen.
    void setItemIndex(int indice);
    QRadioButton* boton(int indice) const;

private:
    QButtonGroup botones_;
};
