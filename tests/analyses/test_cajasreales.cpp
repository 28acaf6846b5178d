// A write refused while the user leaves a field or closes a window, with the
// desktop's own message boxes (each runs its event loop, answered from
// inside it as a click would): the refusal is said once, after the event
// that caused it, the window closes and the program lives on. Two causes: a
// database opened only for reading, and one another program holds.

#include "basedatos.h"
#include "cajasreales.h"
#include "calculadorh.h"
#include "carpetaprograma.h"
#include "datosprueba.h"
#include "perfilhidrico.h"
#include "sololectura.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace perfilhidrico;
using Col = ModeloCalculadorH::Columna;

namespace {

// A refused write said as the program says it: the cause first.
bool esRechazo(const QString& texto, const QString& causa) {
    return texto.startsWith(causa, Qt::CaseInsensitive);
}

} // namespace

class TestCajasReales : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CarpetaPrograma> carpeta_;
    std::unique_ptr<BaseSoloLectura> ro_;
    std::unique_ptr<BaseRetenida> retenida_;

    // The database made unwritable in the way the row names; the cause
    // every refusal must begin with.
    QString impedirEscritura(const QString& causa) {
        if (causa == "solo lectura") {
            ro_ = std::make_unique<BaseSoloLectura>(carpeta_->ruta());
            if (!ro_->falla().isEmpty())
                return {};
            return store::causaEscrituraRechazada();
        }
        retenida_ = std::make_unique<BaseRetenida>();
        if (!retenida_->falla().isEmpty())
            return {};
        return QStringLiteral("la base de datos está en uso por otro programa");
    }

private slots:
    void init() { carpeta_ = prueba::carpetaConReferencia(); }
    void cleanup() {
        retenida_.reset();
        ro_.reset();
        prueba::comprobarSinSorpresas(*carpeta_);
        carpeta_.reset();
    }

    // The water calculator, shown modally as the scenario dialog shows it:
    // a weight typed into a layer, then Tab and "Salir" (a click), or Enter
    // and Esc.
    void calculadorHidrico_data() {
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("como");
        for (const char* causa : {"solo lectura", "retenida por otro programa"})
            for (const char* como : {"Tab y Salir", "Enter y Esc", "Enter y cuadro de cierre"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(causa, como))) << causa << como;
    }
    void calculadorHidrico() {
        QFETCH(QString, causa);
        QFETCH(QString, como);
        perfil({200, 400});
        const QString esperado = impedirEscritura(causa);
        QVERIFY2(!esperado.isEmpty(), "no se pudo impedir la escritura");
        QLocale::setDefault(kComa);
        CajasReales cajas;

        TFCalculadorH c;
        c.idNucleo = kNucleo;
        c.idSerie = kSerie;
        bool hecho = false;
        QTimer::singleShot(0, &c, [&] {
            QTableView* g = c.dbgCalculador;
            c.activateWindow();
            if (!QTest::qWaitForWindowActive(&c)) {
                c.QDialog::done(QDialog::Rejected);
                return;
            }
            g->setFocus();
            const QModelIndex i = g->model()->index(0, Col::PesoHumedo);
            g->setCurrentIndex(i);
            g->edit(i);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!editor) {
                c.QDialog::done(QDialog::Rejected);
                return;
            }
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("140"));
            if (como == "Tab y Salir") {
                QTest::keyClick(editor, Qt::Key_Tab);
                QCoreApplication::processEvents();
                QTest::mouseClick(c.Button1, Qt::LeftButton);
            } else {
                QTest::keyClick(editor, Qt::Key_Return);
                QCoreApplication::processEvents();
                if (como == "Enter y Esc")
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                else
                    c.close();
            }
            hecho = true;
        });
        // Never left waiting: a window that does not close is closed here,
        // and the row fails below.
        QTimer guardia;
        guardia.setSingleShot(true);
        connect(&guardia, &QTimer::timeout, &c, [&] { c.QDialog::done(QDialog::Rejected); });
        guardia.start(20000);
        const bool cerrada = [&] {
            c.exec();
            return guardia.isActive();
        }();
        QVERIFY(hecho);
        QVERIFY2(cerrada, "la ventana no se cerró");
        QVERIFY(!c.isVisible());
        // What the user typed is still what the window shows.
        QCOMPARE(celda(c, 0, Col::PesoHumedo), QStringLiteral("140"));
        // A box left for after the event shows once the loop runs again.
        QTRY_VERIFY(!cajas.textos.isEmpty());
        QTest::qWait(200); // a second box would come now; nothing to wait on
        QCOMPARE(cajas.textos.size(), 1);
        QVERIFY2(esRechazo(cajas.textos.first(), esperado), qPrintable(cajas.textos.first()));
    }
};

QTEST_MAIN(TestCajasReales)
#include "test_cajasreales.moc"
