#pragma once
// A lookup combo box: its items are the rows of a list (a key and the text
// shown), and its value is a key. The program sets the key; the user picks an
// item, which changes the key and tells the window (claveElegida).

#include <QComboBox>
#include <QVariant>

namespace platform {

class ComboBusqueda : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBusqueda(QWidget* parent = nullptr);

    // Replaces the list, keeping the key (shown again if it is in the list).
    void fijarLista(const QList<QPair<QVariant, QString>>& filas);

    QVariant keyValue() const { return clave_; }
    // Sets the key and shows its item (none when the key is not listed);
    // emits claveCambiada when the key differs from the one it held.
    void setKeyValue(const QVariant& clave);

signals:
    // The key changed, by the program or by the user.
    void claveCambiada(const QVariant& clave);
    // The user chose an item in the list (after claveCambiada).
    void claveElegida(const QVariant& clave);

private:
    void mostrarClave();
    QVariant clave_;
};

} // namespace platform
