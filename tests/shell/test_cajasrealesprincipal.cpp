// The shell's windows closed with the desktop's own message boxes (each runs
// its event loop, answered from inside it as a click would), in a read-only
// session and with the database held by another program: none of them
// writes as it closes, so each closes by every way it has without a box,
// and the program lives on.

#include "acercade.h"
#include "basedatos.h"
#include "cajasreales.h"
#include "carpetaprograma.h"
#include "inicio.h"
#include "manual.h"
#include "principal.h"
#include "progreso.h"
#include "sololectura.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

class TestCajasRealesPrincipal : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CarpetaPrograma> carpeta_;
    std::unique_ptr<EscrituraImpedida> impedida_;

    // The database made unwritable in the way the row names; false when it
    // could not be.
    bool impedirEscritura(const QString& causa) {
        impedida_ = std::make_unique<EscrituraImpedida>(carpeta_->ruta(), causa);
        return !impedida_->causa().isEmpty();
    }

private slots:
    void init() {
        carpeta_ = std::make_unique<CarpetaPrograma>();
        CrearVentanasDeInicio();
        FMain->fijarCarpetaPrograma(carpeta_->ruta());
    }
    void cleanup() {
        DestruirVentanasDeInicio();
        impedida_.reset();
        carpeta_.reset();
    }

    void cierres_data() {
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("como");
        for (const char* causa : {"solo lectura", "retenida por otro programa"})
            for (const char* como : {"principal, cuadro de cierre", "acerca de, Esc", "acerca de, clic",
                                     "manual, cuadro de cierre", "progreso, Esc"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(causa, como))) << causa << como;
    }
    void cierres() {
        QFETCH(QString, causa);
        QFETCH(QString, como);
        // The main window opens the database of its folder as it is first
        // shown; the write is made impossible after that.
        FMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FMain));
        QVERIFY(store::BDGranolex().abierta());
        QVERIFY2(impedirEscritura(causa), "no se pudo impedir la escritura");
        CajasReales cajas;

        if (como.startsWith("principal")) {
            FMain->close();
            QVERIFY(!FMain->isVisible());
        } else if (como.startsWith("acerca de")) {
            QTimer::singleShot(0, frmAcercade, [&] {
                if (como.endsWith("Esc"))
                    QTest::keyClick(frmAcercade, Qt::Key_Escape);
                else
                    QTest::mouseClick(frmAcercade->Image1, Qt::LeftButton);
            });
            QTimer guardia;
            guardia.setSingleShot(true);
            connect(&guardia, &QTimer::timeout, frmAcercade, [] { frmAcercade->QDialog::done(QDialog::Rejected); });
            guardia.start(20000);
            frmAcercade->exec();
            QVERIFY2(guardia.isActive(), "la ventana no se cerró");
        } else if (como.startsWith("manual")) {
            FMain->Vermanual1->trigger();
            QVERIFY(QTest::qWaitForWindowExposed(FManual));
            FManual->close();
            QVERIFY(!FManual->isVisible());
        } else {
            // Esc cancels the work the window shows; its owner closes it.
            TFProgreso p(FMain);
            p.show();
            QVERIFY(QTest::qWaitForWindowExposed(&p));
            QVERIFY(p.latir());
            QTest::keyClick(&p, Qt::Key_Escape);
            QVERIFY(p.cancelado());
            QVERIFY(p.isVisible());
            QVERIFY(!p.latir());
        }
        QVERIFY(cajas.calma());
        QCOMPARE(cajas.textos, QStringList());
    }
};

QTEST_MAIN(TestCajasRealesPrincipal)
#include "test_cajasrealesprincipal.moc"
