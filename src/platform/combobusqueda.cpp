#include "combobusqueda.h"

namespace platform {
namespace {
// Keys come from the database as whole numbers of various widths and from
// callers as plain ints: compare what they say, not their types.
bool mismaClave(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}
} // namespace

ComboBusqueda::ComboBusqueda(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this](int indice) {
        const QVariant elegida = itemData(indice);
        if (!mismaClave(elegida, clave_)) {
            clave_ = elegida;
            emit claveCambiada(clave_);
        }
        emit claveElegida(clave_);
    });
}

void ComboBusqueda::fijarLista(const QList<QPair<QVariant, QString>>& filas) {
    const QSignalBlocker bloqueo(this);
    clear();
    for (const auto& [clave, texto] : filas)
        addItem(texto, clave);
    mostrarClave();
}

void ComboBusqueda::setKeyValue(const QVariant& clave) {
    const bool cambia = !mismaClave(clave, clave_);
    clave_ = clave;
    mostrarClave();
    if (cambia)
        emit claveCambiada(clave_);
}

void ComboBusqueda::mostrarClave() {
    const QSignalBlocker bloqueo(this);
    int indice = -1;
    for (int i = 0; i < count(); ++i) {
        if (mismaClave(itemData(i), clave_)) {
            indice = i;
            break;
        }
    }
    setCurrentIndex(indice);
}

} // namespace platform
