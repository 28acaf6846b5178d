/*
 * Every 5 ms the timer looks at the active modal widget; once it is a visible QMessageBox with
 * buttons, revisar records its text, title, formats, whether the label fits and its frame against
 * the screen's free area, then clicks its last button, which closes it so the test's blocking call
 * returns.
 */
#include "cajasvistas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

CajasVistas::CajasVistas() {
    reloj_.setInterval(5);
    connect(&reloj_, &QTimer::timeout, this, &CajasVistas::revisar);
    reloj_.start();
}

void CajasVistas::revisar() {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A box still without buttons is skipped now and checked again on the next tick.
    if (!caja || !caja->isVisible() || caja->buttons().isEmpty())
        return;
    CajaVista v;
    v.texto = caja->text();
    v.titulo = caja->windowTitle();
    v.formatoCaja = caja->textFormat();
    if (const auto* etiqueta = caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        v.formatoEtiqueta = etiqueta->textFormat();
        // Its widest word too: a longer one runs past the label's edge.
        v.textoDentro = caja->contentsRect().contains(etiqueta->geometry()) &&
                        etiqueta->minimumSizeHint().width() <= etiqueta->width();
    }
    v.geometria = caja->frameGeometry();
    v.pantalla = caja->screen()->availableGeometry();
    vistas.append(v);
    // To look at what the check saw: ZEAGRON_CAPTURAS=folder.
    const QString capturas = qEnvironmentVariable("ZEAGRON_CAPTURAS");
    if (!capturas.isEmpty())
        caja->grab().save(QDir(capturas).filePath(
            QStringLiteral("caja-%1-%2.png").arg(QString::fromUtf8(QTest::currentDataTag())).arg(vistas.size())));
    // Closing it here keeps the same box from being recorded twice.
    caja->buttons().constLast()->click();
}
