#include "cajasreales.h"

#include "basedatos.h"
#include "dialogos.h"
#include "sololectura.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <QWindow>

#include <functional>
#include <utility>

namespace {

// Runs a function when a modal box blocks the window.
class AlBloquearse : public QObject {
public:
    AlBloquearse(QWindow* ventana, std::function<void()> accion) : ventana_(ventana), accion_(std::move(accion)) {
        ventana_->installEventFilter(this);
    }
    ~AlBloquearse() override {
        if (ventana_)
            ventana_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::WindowBlocked)
            accion_();
        return false;
    }

private:
    QPointer<QWindow> ventana_;
    std::function<void()> accion_;
};

// The button comes up where it went down, delivered as the desktop
// delivers it and nothing more: the events this sets going are left to the
// loop that runs then (a box's own, if one is up).
void soltarBoton(QWindow* ventana, QPoint p) {
    QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, false);
    QTest::lastMouseTimestamp += 1;
    qt_handleMouseEvent(ventana, p, ventana->mapToGlobal(QPointF(p)), QTestPrivate::qtestMouseButtons, Qt::LeftButton,
                        QEvent::MouseButtonRelease, {}, QTest::lastMouseTimestamp);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

} // namespace

void clicDeMano(QWidget* boton) {
    QWindow* ventana = boton->window()->windowHandle();
    const QPoint p = boton->mapTo(boton->window(), boton->rect().center());
    bool suelto = false;
    const auto soltar = [&] {
        if (suelto)
            return;
        suelto = true;
        soltarBoton(ventana, p);
    };
    AlBloquearse bloqueo(ventana, soltar);
    QTest::mousePress(ventana, Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
    soltar();
}

CajasReales::CajasReales() : antes_(&platform::dialogos()) {
    platform::instalarDialogos(nullptr);
    reloj_.setInterval(30);
    connect(&reloj_, &QTimer::timeout, this, &CajasReales::revisar);
    reloj_.start();
}

CajasReales::~CajasReales() {
    reloj_.stop();
    platform::instalarDialogos(antes_);
}

namespace {

bool hayCaja() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible())
            return true;
    return false;
}

} // namespace

bool CajasReales::calma() {
    const auto quieto = [] { return platform::mensajesRetenidos() == 0 && !hayCaja(); };
    if (!QTest::qWaitFor(quieto, 5000))
        return false;
    QTest::qWait(200);
    return quieto();
}

void CajasReales::revisar() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        if (!caja || !caja->isVisible())
            continue;
        // Only the box on top is answered: a box under it waits for the
        // nested loop to return, as it would on screen.
        if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != caja)
            continue;
        textos.append(caja->text());
        QAbstractButton* boton = nullptr;
        for (QAbstractButton* b : caja->buttons()) {
            const auto rol = caja->buttonRole(b);
            if (rol == QMessageBox::AcceptRole ||
                (responderSi ? rol == QMessageBox::YesRole : rol == QMessageBox::NoRole))
                boton = b;
        }
        if (!boton && !caja->buttons().isEmpty())
            boton = caja->buttons().first();
        // A click, as the user's: the box closes and its loop returns.
        if (boton)
            boton->click();
        return; // one box a tick, as a user answers them
    }
}

BaseRetenida::BaseRetenida(int esperaMs)
    : nombre_(QStringLiteral("retenida-") + QUuid::createUuid().toString(QUuid::Id128)) {
    store::esperarSiOcupada(store::BDGranolex().bd(), esperaMs);
    QSqlDatabase otra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
    otra.setDatabaseName(store::BDGranolex().archivo());
    if (!otra.open()) {
        falla_ = otra.lastError().text();
        return;
    }
    // Held for writing: the program still reads, and every write of its
    // waits, then fails with "database is locked".
    QSqlQuery q(otra);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        falla_ = q.lastError().text();
}

BaseRetenida::~BaseRetenida() {
    {
        QSqlDatabase otra = QSqlDatabase::database(nombre_, false);
        if (otra.isOpen()) {
            QSqlQuery(otra).exec(QStringLiteral("ROLLBACK"));
            otra.close();
        }
    }
    QSqlDatabase::removeDatabase(nombre_);
}

EscrituraImpedida::EscrituraImpedida(const QString& carpeta, const QString& como) {
    if (como == QStringLiteral("solo lectura")) {
        ro_ = std::make_unique<BaseSoloLectura>(carpeta);
        if (ro_->falla().isEmpty() && !store::BDGranolex().causaSoloLectura().isEmpty())
            causa_ = store::causaEscrituraRechazada();
        return;
    }
    retenida_ = std::make_unique<BaseRetenida>();
    if (retenida_->falla().isEmpty())
        causa_ = QStringLiteral("la base de datos está en uso por otro programa");
}

// The lock goes before the read-only folder gives its write bits back.
EscrituraImpedida::~EscrituraImpedida() {
    retenida_.reset();
    ro_.reset();
}

bool esRechazo(const QString& texto, const QString& causa) {
    return texto.startsWith(causa, Qt::CaseInsensitive);
}
