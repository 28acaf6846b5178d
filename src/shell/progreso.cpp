#include "progreso.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

TFProgreso::TFProgreso(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FProgreso"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(425, 76);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSize(8);
    setFont(letra);

    Label1 = new QLabel(QStringLiteral("Importando Núcleos ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(28, 14, 369, 18);

    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setGeometry(28, 40, 369, 16);
    barra->setTextVisible(false);
    barra->setRange(0, 12);
    barra->setValue(0);
}

void TFProgreso::avanzar(int paso) {
    barra->setValue(paso);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFProgreso::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TFProgreso::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    // Without a window frame a thin line keeps it apart from what lies behind.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
