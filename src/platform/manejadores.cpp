#include "manejadores.h"

#include "dialogos.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QTimer>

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

namespace {
constexpr int kPaso = 20;         // ms between tries while a button is down
constexpr int kEsperaBoton = 250; // tries: 5 s
} // namespace

TrasElEvento::TrasElEvento(QObject* padre, std::function<void()> trabajo)
    : QObject(padre), trabajo_(std::move(trabajo)), reloj_(new QTimer(this)) {
    reloj_->setSingleShot(true);
    connect(reloj_, &QTimer::timeout, this, &TrasElEvento::intentar);
}

void TrasElEvento::pedir() {
    esperas_ = 0;
    reloj_->start(QGuiApplication::mouseButtons() == Qt::NoButton ? 0 : kPaso);
}

void TrasElEvento::cancelar() {
    reloj_->stop();
}

bool TrasElEvento::pendiente() const {
    return reloj_->isActive();
}

void TrasElEvento::intentar() {
    const bool boton = QGuiApplication::mouseButtons() != Qt::NoButton && esperas_ < kEsperaBoton;
    if (retieneMensajes() || boton) {
        if (boton)
            ++esperas_;
        reloj_->start(kPaso);
        return;
    }
    protegido(trabajo_);
}

} // namespace platform
