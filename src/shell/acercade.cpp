/*
 * Shows the about picture in a frameless dialog of fixed size that closes only through reject():
 * on Escape, by way of keyPressEvent and FormKeyDown, and on a left-button release over the
 * picture, which the dialog catches by filtering its label's events. The picture is built once, on
 * the first show, and centrarSobre places the dialog over another window's frame.
 */
#include "acercade.h"

#include "arte.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QMouseEvent>

TfrmAcercade* frmAcercade = nullptr;

TfrmAcercade::TfrmAcercade(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAcercade"));
    setWindowTitle(QStringLiteral("Acerca de Zeagron"));
    setFixedSize(arte::kTamanoAcercaDe);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(QPoint(0, 0), arte::kTamanoAcercaDe));
    Image1->setScaledContents(true);
    Image1->installEventFilter(this);
}

void TfrmAcercade::showEvent(QShowEvent* e) {
    // Drawn when the box is first shown, not at start-up: the main window
    // comes up sooner.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(QPixmap::fromImage(arte::acercaDe()));
    QDialog::showEvent(e);
}

void TfrmAcercade::centrarSobre(QWidget* ventana) {
    if (!ventana)
        return;
    const QRect marco = ventana->frameGeometry();
    // Example: a frame centred at (600, 400) and a 500 x 500 box give a top left of (350, 150).
    move(marco.center() - QPoint(width() / 2, height() / 2));
}

void TfrmAcercade::keyPressEvent(QKeyEvent* e) {
    // Only Escape closes the box: no Enter default button, no other key.
    FormKeyDown(e);
}

void TfrmAcercade::FormKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        reject();
}

bool TfrmAcercade::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == Image1 && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Image1Click();
        // Consumed, so the label gets no release of its own once the dialog is closing.
        return true;
    }
    return QDialog::eventFilter(objeto, e);
}

void TfrmAcercade::Image1Click() {
    reject();
}
