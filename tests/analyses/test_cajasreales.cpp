// A write refused while the user leaves a field or closes a window, with the
// desktop's own message boxes (each runs its event loop, answered from
// inside it as a click would): the refusal is said once, after the event
// that caused it, the window closes and the program lives on. Two causes: a
// database opened only for reading, and one another program holds. Windows
// that write nothing as they close close all the same, without a box.

#include "basedatos.h"
#include "cajasreales.h"
#include "calculadorh.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "datosprueba.h"
#include "escenarionucleo.h"
#include "escenariopaisaje.h"
#include "estado.h"
#include "listaanalisis.h"
#include "mapasdeprueba.h"
#include "nuevoanalisis.h"
#include "perfilhidrico.h"
#include "sololectura.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using namespace perfilhidrico;
using Col = ModeloCalculadorH::Columna;

namespace {

// Notes, for each message box that comes up, whether the window watched was
// still on the screen: a refusal said after a closing comes once the window
// has gone.
class Testigo : public QObject {
public:
    explicit Testigo(QWidget* ventana) : ventana_(ventana) { qApp->installEventFilter(this); }
    ~Testigo() override { qApp->removeEventFilter(this); }
    QList<bool> conVentana;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show && qobject_cast<QMessageBox*>(objeto))
            conVentana.append(ventana_ && ventana_->isVisible());
        return false;
    }

private:
    QPointer<QWidget> ventana_;
};

// Shows the window modally and runs accion once it is up and active. A
// window that has not closed 20 s later is closed here: false.
bool mostrarModal(QDialog& d, const std::function<void()>& accion) {
    QTimer::singleShot(0, &d, [&] {
        d.activateWindow();
        if (!QTest::qWaitForWindowActive(&d)) {
            d.QDialog::done(QDialog::Rejected);
            return;
        }
        accion();
    });
    QTimer guardia;
    guardia.setSingleShot(true);
    QObject::connect(&guardia, &QTimer::timeout, &d, [&] { d.QDialog::done(QDialog::Rejected); });
    guardia.start(20000);
    d.exec();
    return guardia.isActive();
}

} // namespace

class TestCajasReales : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CarpetaPrograma> carpeta_;
    std::unique_ptr<EscrituraImpedida> impedida_;

    // The database made unwritable in the way the row names; the cause
    // every refusal must begin with.
    QString impedirEscritura(const QString& causa) {
        impedida_ = std::make_unique<EscrituraImpedida>(carpeta_->ruta(), causa);
        return impedida_->causa();
    }

private slots:
    void init() { carpeta_ = prueba::carpetaConReferencia(); }
    void cleanup() {
        impedida_.reset();
        prueba::comprobarSinSorpresas(*carpeta_);
        carpeta_.reset();
    }

    // The water calculator, shown modally as the scenario dialog shows it:
    // a weight typed into a layer, then Tab and "Salir" (a click), "Salir"
    // straight away with the cell editor still open (the press takes the
    // focus from the grid, and the click must still close the window), or
    // Enter and Esc. The refusal comes once the window has closed.
    void calculadorHidrico_data() {
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("como");
        for (const char* causa : {"solo lectura", "retenida por otro programa"})
            for (const char* como : {"Tab y Salir", "Salir", "Enter y Esc", "Enter y cuadro de cierre"})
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
        Testigo testigo(&c);
        bool hecho = false;
        const bool cerrada = mostrarModal(c, [&] {
            QTableView* g = c.dbgCalculador;
            g->setFocus();
            const QModelIndex i = g->model()->index(0, Col::PesoHumedo);
            g->setCurrentIndex(i);
            g->edit(i);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!editor)
                return;
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("140"));
            if (como == "Tab y Salir") {
                QTest::keyClick(editor, Qt::Key_Tab);
                QCoreApplication::processEvents();
                clicDeMano(c.Button1);
            } else if (como == "Salir") {
                clicDeMano(c.Button1);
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
        QVERIFY(hecho);
        QVERIFY2(cerrada, "la ventana no se cerró");
        QVERIFY(!c.isVisible());
        // What the user typed is still what the window shows.
        QCOMPARE(celda(c, 0, Col::PesoHumedo), QStringLiteral("140"));
        // A box left for after the event shows once the loop runs again.
        QTRY_VERIFY(!cajas.textos.isEmpty());
        QVERIFY(cajas.calma());
        QCOMPARE(cajas.textos.size(), 1);
        QVERIFY2(esRechazo(cajas.textos.first(), esperado), qPrintable(cajas.textos.first()));
        QCOMPARE(testigo.conVentana, QList<bool>{false});
    }

    // The analysis editor of a stored analysis saves its name and its
    // observations as the user leaves them: a new text, then Tab and a click
    // on "Salir"; a click on "Salir" straight away (the press takes the
    // focus); Esc or the close box with the focus still in the field; Tab,
    // back into the field, and Esc.
    void editorDeAnalisis_data() {
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("como");
        for (const char* causa : {"solo lectura", "retenida por otro programa"})
            for (const char* campo : {"nombre", "observaciones"})
                for (const char* como : {"Tab y Salir", "Salir", "Esc", "cuadro de cierre", "Tab, vuelta y Esc"})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(causa, campo, como)))
                        << causa << campo << como;
    }
    void editorDeAnalisis() {
        QFETCH(QString, causa);
        QFETCH(QString, campo);
        QFETCH(QString, como);
        const qint64 a = prueba::crearAnalisis(QStringLiteral("Campo"), QStringLiteral("Notas"));
        const QString esperado = impedirEscritura(causa);
        QVERIFY2(!esperado.isEmpty(), "no se pudo impedir la escritura");
        CajasReales cajas;

        TFNuevoAnalisis e;
        e.AnalisisID = a;
        e.Edicion = true;
        e.ENombreAnalisis->setText(QStringLiteral("Campo"));
        e.MObservaciones->setPlainText(QStringLiteral("Notas"));
        const bool nombre = campo == "nombre";
        QWidget* control = nombre ? static_cast<QWidget*>(e.ENombreAnalisis) : e.MObservaciones;
        const QString escrito = nombre ? QStringLiteral("Campo norte") : QStringLiteral("Notas del lote");
        const auto mostrado = [&] { return nombre ? e.ENombreAnalisis->text() : e.MObservaciones->toPlainText(); };
        Testigo testigo(&e);
        bool hecho = false;
        const bool cerrada = mostrarModal(e, [&] {
            control->setFocus();
            if (nombre)
                e.ENombreAnalisis->selectAll();
            else
                e.MObservaciones->selectAll();
            QTest::keyClicks(control, escrito);
            if (como.startsWith("Tab")) {
                QTest::keyClick(control, Qt::Key_Tab);
                if (!QTest::qWaitFor([&] { return !cajas.textos.isEmpty(); }))
                    return;
            }
            if (como.endsWith("Salir")) {
                clicDeMano(e.BCancelar);
            } else if (como == "cuadro de cierre") {
                e.close();
            } else {
                if (como.contains("vuelta"))
                    QTest::mouseClick(control, Qt::LeftButton);
                QTest::keyClick(e.focusWidget() ? e.focusWidget() : &e, Qt::Key_Escape);
            }
            hecho = true;
        });
        QVERIFY(hecho);
        QVERIFY2(cerrada, "la ventana no se cerró");
        QVERIFY(!e.isVisible());
        QCOMPARE(mostrado(), escrito);
        QTRY_VERIFY(!cajas.textos.isEmpty());
        QVERIFY(cajas.calma());
        QCOMPARE(cajas.textos.size(), 1);
        QVERIFY2(esRechazo(cajas.textos.first(), esperado), qPrintable(cajas.textos.first()));
        // Left by closing, the field's refusal is said once the window is gone.
        if (!como.startsWith("Tab"))
            QCOMPARE(testigo.conVentana, QList<bool>{false});
    }

    // The núcleo picker stores the región shown as it closes: with a región
    // chosen and the pointer over a núcleo, each way of closing it. A read-only
    // session keeps the región for itself without a word; a database held by
    // another program refuses it once, after the window has gone, and a
    // second closing with nothing chosen says nothing more.
    void selectorDeNucleo_data() {
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("como");
        for (const char* causa : {"solo lectura", "retenida por otro programa"})
            for (const char* como : {"clic en un núcleo", "Salir", "Esc", "cuadro de cierre", "Esc y otra vez Esc"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(causa, como))) << causa << como;
    }
    void selectorDeNucleo() {
        QFETCH(QString, causa);
        QFETCH(QString, como);
        using namespace pruebamapas;
        instalar();
        store::ejecutar(QStringLiteral("UPDATE Estado SET RegionId = ?"), {kRegionNorte});
        tabEstado().refrescar();
        const QString esperado = impedirEscritura(causa);
        QVERIFY2(!esperado.isEmpty(), "no se pudo impedir la escritura");
        CajasReales cajas;

        int elegido = -1;
        {
            TFEscenarioNucleo v;
            Testigo testigo(&v);
            bool hecho = false;
            const bool cerrada = mostrarModal(v, [&] {
                elegirEnLista(v.cboRegion, v.cboRegion->findData(kRegionSur));
                mover(v.imgMapa, QPoint(20, 20));
                if (como == "clic en un núcleo")
                    clic(v.imgMapa, QPoint(20, 20));
                else if (como == "Salir")
                    clicDeMano(v.Button1);
                else if (como.startsWith("Esc"))
                    QTest::keyClick(&v, Qt::Key_Escape);
                else
                    v.close();
                hecho = true;
            });
            QVERIFY(hecho);
            QVERIFY2(cerrada, "la ventana no se cerró");
            elegido = v.NucleoID;
            if (causa == "solo lectura") {
                QVERIFY(cajas.calma());
                QCOMPARE(cajas.textos, QStringList());
            } else {
                QTRY_VERIFY(!cajas.textos.isEmpty());
                QVERIFY2(esRechazo(cajas.textos.first(), esperado), qPrintable(cajas.textos.first()));
                QCOMPARE(testigo.conVentana, QList<bool>{false});
            }
        }
        QCOMPARE(elegido, como == "clic en un núcleo" || como == "cuadro de cierre" ? int(kRojas) : 0);
        if (como.contains("otra vez")) {
            TFEscenarioNucleo otra;
            QVERIFY(mostrarModal(otra, [&] { QTest::keyClick(&otra, Qt::Key_Escape); }));
            QCOMPARE(otra.cboRegion->currentText(), QStringLiteral("Prueba Sur"));
        }
        QVERIFY(cajas.calma());
        QCOMPARE(cajas.textos.size(), causa == "solo lectura" ? 0 : 1);
    }

    // The scenario dialog as a user meets it: a núcleo chosen on the región
    // map, whose closing may be refused; the dialog stays with the núcleo,
    // then closes by Esc.
    void escenarioConSelectorDeNucleo_data() {
        QTest::addColumn<QString>("causa");
        QTest::newRow("solo lectura") << "solo lectura";
        QTest::newRow("retenida por otro programa") << "retenida por otro programa";
    }
    void escenarioConSelectorDeNucleo() {
        QFETCH(QString, causa);
        using namespace pruebamapas;
        instalar();
        const QString esperado = impedirEscritura(causa);
        QVERIFY2(!esperado.isEmpty(), "no se pudo impedir la escritura");
        CajasReales cajas;

        TFEscenario d;
        bool elegido = false;
        const bool cerrada = mostrarModal(d, [&] {
            QPointer<QDialog> selector;
            QTimer::singleShot(0, &d, [&] {
                selector = qobject_cast<TFEscenarioNucleo*>(QApplication::activeModalWidget());
                if (!selector)
                    return;
                auto* v = static_cast<TFEscenarioNucleo*>(selector.data());
                elegirEnLista(v->cboRegion, v->cboRegion->findData(kRegionSur));
                clic(v->imgMapa, QPoint(20, 20));
            });
            d.Button3->click();
            if (selector && selector->isVisible())
                selector->QDialog::done(QDialog::Rejected); // never left waiting
            elegido = d.NucleoID == kRojas && d.panNucleo->title() == QStringLiteral("Prueba Rojas");
            if (causa != "solo lectura" && !QTest::qWaitFor([&] { return !cajas.textos.isEmpty(); }))
                return;
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QVERIFY(elegido);
        QVERIFY2(cerrada, "la ventana no se cerró");
        QVERIFY(cajas.calma());
        QCOMPARE(cajas.textos.size(), causa == "solo lectura" ? 0 : 1);
        if (!cajas.textos.isEmpty())
            QVERIFY2(esRechazo(cajas.textos.first(), esperado), qPrintable(cajas.textos.first()));
    }

    // Windows that write nothing as they close: each way of closing them
    // closes them, and no box comes.
    void ventanasSinEscritura_data() {
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("como");
        for (const char* causa : {"solo lectura", "retenida por otro programa"})
            for (const char* ventana : {"lista de análisis", "escenario", "selector de paisaje"})
                for (const char* como : {"botón", "Esc", "cuadro de cierre"})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(causa, ventana, como)))
                        << causa << ventana << como;
    }
    void ventanasSinEscritura() {
        QFETCH(QString, causa);
        QFETCH(QString, ventana);
        QFETCH(QString, como);
        prueba::crearEscenario(prueba::crearAnalisis(QStringLiteral("Campo"), QStringLiteral("Notas")),
                               QStringLiteral("Uno"));
        const QString esperado = impedirEscritura(causa);
        QVERIFY2(!esperado.isEmpty(), "no se pudo impedir la escritura");
        CajasReales cajas;

        std::unique_ptr<QDialog> d;
        QPushButton* salir = nullptr;
        if (ventana == "lista de análisis") {
            auto* l = new TFABMAnalisis;
            salir = l->Button1;
            d.reset(l);
        } else if (ventana == "escenario") {
            auto* s = new TFEscenario;
            s->NucleoID = prueba::kPergamino;
            s->SerieCodigo = prueba::kRojas;
            salir = s->Button1;
            d.reset(s);
        } else {
            auto* p = new TFEscenarioPaisaje;
            salir = p->Button1;
            d.reset(p);
        }
        const bool cerrada = mostrarModal(*d, [&] {
            if (como == "botón")
                clicDeMano(salir);
            else if (como == "Esc")
                QTest::keyClick(d.get(), Qt::Key_Escape);
            else
                d->close();
        });
        QVERIFY2(cerrada, "la ventana no se cerró");
        QVERIFY(cajas.calma());
        QCOMPARE(cajas.textos, QStringList());
    }
};

QTEST_MAIN(TestCajasReales)
#include "test_cajasreales.moc"
