// The analysis window and the windows it opens, with the desktop's own
// message boxes (each runs its event loop, answered from inside it as a
// click would): a write refused while the user leaves a field, clicks a
// check box of the grid, confirms a dialog or closes the window is said
// once, after the event that caused it; the window closes and the program
// lives on. Two causes: a database opened only for reading, and one another
// program holds. And an empty reference nitrogen, left or closed, neither
// says anything nor holds the window.

#include "basedatos.h"
#include "cajasreales.h"
#include "cambiotitulo.h"
#include "carpetaprograma.h"
#include "curvas.h"
#include "ejes.h"
#include "estado.h"
#include "fenologia.h"
#include "fertilizantes.h"
#include "fgrafico.h"
#include "fijoeconomia.h"
#include "grafico.h"
#include "ndispreferencia.h"
#include "referencia.h"
#include "sololectura.h"
#include "visibilidad.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Shows the analysis window modally, as the program does, and runs guion on
// it once it is active. A window that does not close is closed after a
// while, so a window held open fails its row instead of hanging the test.
// True when the window closed by itself.
bool mostrar(TFGrafico& v, const std::function<void()>& guion) {
    bool hecho = false;
    QTimer::singleShot(0, &v, [&] {
        // A box left for after the window was shown comes up first, and
        // is answered, as it would be before the user reaches the window.
        QCoreApplication::processEvents();
        v.activateWindow();
        if (!QTest::qWaitForWindowActive(&v)) {
            v.QDialog::done(QDialog::Rejected);
            return;
        }
        guion();
        hecho = true;
    });
    QTimer guardia;
    guardia.setSingleShot(true);
    QObject::connect(&guardia, &QTimer::timeout, &v, [&] { v.QDialog::done(QDialog::Rejected); });
    guardia.start(20000);
    v.exec();
    return hecho && guardia.isActive();
}

// Runs enDialogo on the modal dialog that disparar opens, then closes the
// dialog if it is still open.
template <typename Dialogo>
void enDialogo(const std::function<void()>& disparar, const std::function<void(Dialogo&)>& paso) {
    QTimer::singleShot(0, [paso] {
        QPointer<Dialogo> d = qobject_cast<Dialogo*>(QApplication::activeModalWidget());
        if (!d)
            return;
        paso(*d);
        if (d && d->isVisible())
            d->reject();
    });
    disparar();
}

// The curves drawn on the yield chart, over every scenario and level.
int curvasDibujadas(const TFGrafico& v) {
    int n = 0;
    for (int k = 0; k < v.Grafico->cantidadSeries(); ++k)
        n += v.Grafico->serie(k)->cantidadPuntos() > 0 ? 1 : 0;
    return n;
}

void salirCon(TFGrafico& v, const QString& como) {
    if (como == QStringLiteral("Esc")) {
        // A box answered meanwhile took the activation with it, as a
        // desktop gives it back to the window.
        if (!QApplication::focusWidget()) {
            v.activateWindow();
            (void)QTest::qWaitForWindowActive(&v); // failing that, Esc goes to the window
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v, Qt::Key_Escape);
    } else if (como == QStringLiteral("cuadro de cierre"))
        v.close();
    else
        clicDeMano(v.Button1);
}

} // namespace

class TestCajasRealesGrafico : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CarpetaPrograma> carpeta_;
    std::unique_ptr<referencia::VentanasAmpliadas> ampliadas_;
    std::unique_ptr<BaseSoloLectura> ro_;
    std::unique_ptr<BaseRetenida> retenida_;

    // The database opened again for reading only, before the window opens.
    // The cause every refusal must begin with; empty when it failed.
    QString abrirSoloLectura() {
        ro_ = std::make_unique<BaseSoloLectura>(carpeta_->ruta());
        return ro_->falla().isEmpty() ? store::causaEscrituraRechazada() : QString();
    }
    // The database held by another program, once the window is drawn (its
    // rebuild writes).
    QString retener() {
        retenida_ = std::make_unique<BaseRetenida>();
        return retenida_->falla().isEmpty() ? QStringLiteral("la base de datos está en uso por otro programa")
                                            : QString();
    }
    // Either, as the row names it: the read-only session now, the lock
    // later (cuando is then called once the window is up).
    QString esperado_;
    void prepararCausa(const QString& causa) {
        esperado_.clear();
        if (causa == QStringLiteral("solo lectura"))
            esperado_ = abrirSoloLectura();
    }
    void causaEnVentana(const QString& causa) {
        if (causa != QStringLiteral("solo lectura"))
            esperado_ = retener();
    }

    // The boxes shown once everything left for later has run: exactly one,
    // saying the cause.
    void unaCaja(CajasReales& cajas) {
        QTRY_VERIFY(!cajas.textos.isEmpty());
        QVERIFY(cajas.calma());
        QVERIFY2(cajas.textos.size() == 1, qPrintable(cajas.textos.join(" | ")));
        QVERIFY2(esRechazo(cajas.textos.first(), esperado_), qPrintable(cajas.textos.first()));
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
    void init() {
        carpeta_ = std::make_unique<CarpetaPrograma>();
        ampliadas_ = std::make_unique<referencia::VentanasAmpliadas>();
    }
    void cleanup() {
        retenida_.reset();
        const QStringList inesperados = carpeta_->dialogos.inesperados;
        bool intacta = true;
        if (ro_) {
            tabEstado().cerrar();
            store::BDGranolex().cerrar();
            intacta = ro_->intacta();
            ro_.reset();
        }
        ampliadas_.reset();
        carpeta_.reset();
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.join("; ")));
        QVERIFY2(intacta, "la base de datos cambió");
    }

    // The reference nitrogen emptied (a new analysis has none; or the
    // user's 40 erased), then left or the window closed: no message, the
    // window closes or the focus goes on, and what is stored stays.
    void nDispVacio_data() {
        QTest::addColumn<bool>("conValor");
        QTest::addColumn<QString>("como");
        for (const bool conValor : {false, true})
            for (const char* como : {"clic en otro campo", "Tab", "Salir", "cuadro de cierre", "Esc"})
                QTest::addRow("%s, %s", conValor ? "con 40" : "sin valor", como) << conValor << QString(como);
    }
    void nDispVacio() {
        QFETCH(bool, conValor);
        QFETCH(QString, como);
        const economia::Fijo f = economia::preparar();
        if (!conValor)
            economia::fijar(f.analisis, QStringLiteral("AnalisisNDispRef"), QVariant(QMetaType(QMetaType::Double)));
        const QVariant antes = economia::columna(f.analisis, QStringLiteral("AnalisisNDispRef"));
        CajasReales cajas;
        auto v = abrir(f.analisis);
        const bool dejar = como == QStringLiteral("clic en otro campo") || como == QStringLiteral("Tab");
        QWidget* foco = nullptr;
        QString texto;
        const bool cerrada = mostrar(*v, [&] {
            QTest::mouseClick(v->ENDispRef, Qt::LeftButton);
            v->ENDispRef->clear();
            if (!dejar) {
                salirCon(*v, como);
                return;
            }
            if (como == QStringLiteral("Tab"))
                QTest::keyClick(v->ENDispRef, Qt::Key_Tab);
            else
                QTest::mouseClick(v->ECostoFert, Qt::LeftButton);
            QCoreApplication::processEvents();
            QTest::qWait(100); // the focus would be sent back now; nothing to wait on
            foco = QApplication::focusWidget();
            texto = v->ENDispRef->text();
            v->QDialog::done(QDialog::Rejected);
        });
        QVERIFY(!v->isVisible());
        if (dejar) {
            QVERIFY(foco && foco != v->ENDispRef);
            // The field shows what is stored, as the next rebuild would.
            QCOMPARE(texto, curvas::textoNumero(antes));
        } else {
            QVERIFY2(cerrada, "la ventana no se cerró");
        }
        QCoreApplication::processEvents();
        QVERIFY2(cajas.textos.isEmpty(), qPrintable(cajas.textos.join(" | ")));
        QCOMPARE(economia::columna(f.analisis, QStringLiteral("AnalisisNDispRef")), antes);
    }

    // A value typed into an economic input, the write refused: left with
    // Tab or a click on the grid and then "Salir", confirmed with Enter and
    // then Esc, or the window closed with the focus still in it.
    void entradaRechazada_data() {
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("como");
        for (const char* causa : {"solo lectura", "retenida por otro programa"})
            for (const char* campo : {"costo", "precio", "N de referencia"})
                for (const char* como :
                     {"Salir", "Tab y Salir", "clic en la grilla y Salir", "Esc", "cuadro de cierre", "Enter y Esc"})
                    QTest::addRow("%s, %s, %s", causa, campo, como)
                        << QString(causa) << QString(campo) << QString(como);
    }
    void entradaRechazada() {
        QFETCH(QString, causa);
        QFETCH(QString, campo);
        QFETCH(QString, como);
        const economia::Fijo f = economia::preparar();
        prepararCausa(causa);
        CajasReales cajas;
        auto v = abrir(f.analisis);
        QLineEdit* e = campo == QStringLiteral("costo")    ? v->ECostoFert
                       : campo == QStringLiteral("precio") ? v->EPrecio
                                                           : v->ENDispRef;
        const QString escrito = campo == QStringLiteral("costo")    ? QStringLiteral("512")
                                : campo == QStringLiteral("precio") ? QStringLiteral("251,5")
                                                                    : QStringLiteral("80");
        const bool cerrada = mostrar(*v, [&] {
            causaEnVentana(causa);
            QTest::mouseClick(e, Qt::LeftButton);
            e->selectAll();
            QTest::keyClicks(e, escrito);
            if (como == QStringLiteral("Tab y Salir")) {
                QTest::keyClick(e, Qt::Key_Tab);
                QCoreApplication::processEvents();
                salirCon(*v, QStringLiteral("Salir"));
            } else if (como == QStringLiteral("clic en la grilla y Salir")) {
                const QRect celda = v->grilla->visualRect(v->dtsGrilla->index(0, 1));
                QTest::mouseClick(v->grilla->viewport(), Qt::LeftButton, {}, celda.center());
                QCoreApplication::processEvents();
                salirCon(*v, QStringLiteral("Salir"));
            } else if (como == QStringLiteral("Enter y Esc")) {
                QTest::keyClick(e, Qt::Key_Return);
                QCoreApplication::processEvents();
                salirCon(*v, QStringLiteral("Esc"));
            } else {
                salirCon(*v, como);
            }
        });
        QVERIFY2(!esperado_.isEmpty(), "no se pudo impedir la escritura");
        QVERIFY2(cerrada, "la ventana no se cerró");
        QVERIFY(!v->isVisible());
        // What the user typed is still what the window shows, and the
        // charts still show the scenario's curves.
        QCOMPARE(e->text(), escrito);
        QCOMPARE(curvasDibujadas(*v), 6);
        unaCaja(cajas);
    }

    // What the window opens that stores nothing (the enlarged charts, the
    // phenology window) says nothing on closing, and the window closes.
    void sinEscritura_data() {
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("que");
        for (const char* causa : {"solo lectura", "retenida por otro programa"})
            for (const char* que : {"rendimiento ampliado", "económico ampliado", "fenología"})
                QTest::addRow("%s, %s", causa, que) << QString(causa) << QString(que);
    }
    void sinEscritura() {
        QFETCH(QString, causa);
        QFETCH(QString, que);
        const economia::Fijo f = economia::preparar();
        prepararCausa(causa);
        CajasReales cajas;
        auto v = abrir(f.analisis);
        bool visto = false;
        const bool cerrada = mostrar(*v, [&] {
            causaEnVentana(causa);
            auto cerrarConEsc = [&](QDialog& d) {
                visto = d.isVisible();
                QTest::keyClick(&d, Qt::Key_Escape);
            };
            if (que == QStringLiteral("rendimiento ampliado")) {
                enDialogo<QDialog>([&] { v->GraficoClick(); }, cerrarConEsc);
            } else if (que == QStringLiteral("económico ampliado")) {
                enDialogo<QDialog>([&] { v->Grafico2Click(); }, cerrarConEsc);
            } else {
                QTest::mouseClick(v->btnUsoGrafico, Qt::LeftButton);
                visto = v->FFenologia->isVisible();
            }
            QCoreApplication::processEvents();
            salirCon(*v, QStringLiteral("Salir"));
        });
        QVERIFY2(!esperado_.isEmpty(), "no se pudo impedir la escritura");
        QVERIFY(visto);
        QVERIFY2(cerrada, "la ventana no se cerró");
        QVERIFY(!v->FFenologia->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(cajas.calma());
        QVERIFY2(cajas.textos.isEmpty(), qPrintable(cajas.textos.join(" | ")));
    }

    // The window opened while another program holds the database: its
    // rebuild cannot store what it works out, says so once, and draws all
    // the same.
    void aperturaRetenida() {
        const economia::Fijo f = economia::preparar();
        CajasReales cajas;
        auto v = abrir(f.analisis); // the list opened it before the lock
        esperado_ = retener();
        QVERIFY2(!esperado_.isEmpty(), "no se pudo impedir la escritura");
        int dibujadas = 0;
        int filas = 0;
        const bool cerrada = mostrar(*v, [&] {
            QCoreApplication::processEvents();
            dibujadas = curvasDibujadas(*v);
            filas = v->grilla->model()->rowCount();
            salirCon(*v, QStringLiteral("Salir"));
        });
        QVERIFY2(cerrada, "la ventana no se cerró");
        QCOMPARE(dibujadas, 6);
        QCOMPARE(filas, 1);
        unaCaja(cajas);
    }

    // The other writes of the window and of the dialogs it opens: a check
    // box of the scenario grid, the titles, the axes, the reference-nitrogen
    // calculator and a new fertilizer in the list; then "Salir".
    void otrasEscrituras_data() {
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("que");
        for (const char* causa : {"solo lectura", "retenida por otro programa"})
            for (const char* que : {"casilla de la grilla", "títulos", "ejes", "Calcular", "lista de fertilizantes"})
                QTest::addRow("%s, %s", causa, que) << QString(causa) << QString(que);
    }
    void otrasEscrituras() {
        QFETCH(QString, causa);
        QFETCH(QString, que);
        const economia::Fijo f = economia::preparar();
        prepararCausa(causa);
        CajasReales cajas;
        auto v = abrir(f.analisis);
        const bool cerrada = mostrar(*v, [&] {
            causaEnVentana(causa);
            if (que == QStringLiteral("casilla de la grilla")) {
                const QRect celda = v->grilla->visualRect(v->dtsGrilla->index(0, visibilidad::ColumnaP80));
                QTest::mouseClick(v->grilla->viewport(), Qt::LeftButton, {}, celda.center());
            } else if (que == QStringLiteral("títulos")) {
                enDialogo<TfrmCambioTitulo>([&] { QTest::mouseClick(v->btnCamibarTitulo, Qt::LeftButton); },
                                            [](TfrmCambioTitulo& d) {
                                                d.edtGrafico->setText(QStringLiteral("Campo norte"));
                                                QTest::mouseClick(d.btnAceptar, Qt::LeftButton);
                                            });
            } else if (que == QStringLiteral("ejes")) {
                enDialogo<TfrmEjes>([&] { QTest::mouseClick(v->btnAjustesEjes, Qt::LeftButton); },
                                    [](TfrmEjes& d) {
                                        d.edtMaximoEjeY->setText(QStringLiteral("12000"));
                                        QTest::mouseClick(d.btnCambiarX, Qt::LeftButton);
                                    });
            } else if (que == QStringLiteral("Calcular")) {
                enDialogo<TFNDispReferencia>([&] { QTest::mouseClick(v->Button2, Qt::LeftButton); },
                                             [](TFNDispReferencia& d) {
                                                 d.NDisp->setText(QStringLiteral("80"));
                                                 QTest::mouseClick(d.BAceptar, Qt::LeftButton);
                                             });
            } else {
                const int modificar = v->CBFertilizantes->count() - 1;
                enDialogo<TfrmFertilizante>(
                    [&] {
                        v->CBFertilizantes->setCurrentIndex(modificar);
                        emit v->CBFertilizantes->activated(modificar);
                    },
                    [](TfrmFertilizante& d) {
                        QTest::mouseClick(d.btnNuevo, Qt::LeftButton);
                        d.dbeDescripcion->setText(QStringLiteral("Nitrato nuevo"));
                        d.dbePorcentaje->setText(QStringLiteral("27"));
                        d.dbeCosto->setText(QStringLiteral("300"));
                        QTest::mouseClick(d.btnAceptar, Qt::LeftButton);
                        QCoreApplication::processEvents();
                        QTest::mouseClick(d.btnSalir, Qt::LeftButton);
                    });
            }
            QCoreApplication::processEvents();
            salirCon(*v, QStringLiteral("Salir"));
        });
        QVERIFY2(!esperado_.isEmpty(), "no se pudo impedir la escritura");
        QVERIFY2(cerrada, "la ventana no se cerró");
        unaCaja(cajas);
    }
};

QTEST_MAIN(TestCajasRealesGrafico)
#include "test_cajasrealesgrafico.moc"
