#include "cajasreales.h"

#include "basedatos.h"
#include "dialogos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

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
