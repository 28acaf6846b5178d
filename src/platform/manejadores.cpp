#include "manejadores.h"

#include "dialogos.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

#include <exception>

namespace platform {

bool protegido(const std::function<void()>& trabajo) {
    try {
        trabajo();
        return true;
    } catch (const std::exception& e) {
        error(QString::fromUtf8(e.what()));
    } catch (...) {
        error(QStringLiteral("Se produjo un error inesperado."));
    }
    return false;
}

bool protegidoSinInterrumpir(const std::function<void()>& trabajo) {
    MensajesAlTerminar retener;
    return protegido(trabajo);
}

bool entregarEdicion(QAbstractItemView* vista) {
    const QModelIndex actual = vista->currentIndex();
    QWidget* editor = actual.isValid() ? vista->indexWidget(actual) : nullptr;
    QAbstractItemDelegate* delegado = actual.isValid() ? vista->itemDelegateForIndex(actual) : nullptr;
    if (!editor || !delegado)
        return false;
    // The delegate's own signal, as its editor sends it on Enter: the view
    // writes the text into the model and the editor stays where it is.
    emit delegado->commitData(editor);
    return true;
}

} // namespace platform
