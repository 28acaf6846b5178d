// A program folder the program cannot write (a read-only mount, a folder of
// another user): the database opens for reading, and still the núcleo
// picker, the list of analyses and the editor do their work and close. The
// state row lives in memory for the session, a write that is refused says
// why without any statement, and the database file keeps its bytes. (The
// analysis window: test_graficosololectura.)

#include "basedatos.h"
#include "calculadorh.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "datosprueba.h"
#include "escenarionucleo.h"
#include "estado.h"
#include "listaanalisis.h"
#include "manejadores.h"
#include "mapasdeprueba.h"
#include "nuevoanalisis.h"
#include "perfilhidrico.h"
#include "sololectura.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

QVariant guardado(const QString& sql, const QVariantList& valores = {}) {
    store::Consulta q;
    q.abrir(sql, valores);
    return q.valor(0, q.campos().first());
}

} // namespace

class TestSoloLectura : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CarpetaPrograma> carpeta_;
    std::unique_ptr<BaseSoloLectura> ro_;

    // Opens the database of the folder again, now that nothing in the
    // folder may be written. Empty when it did; else what went wrong.
    QString abrirSoloLectura() {
        ro_ = std::make_unique<BaseSoloLectura>(carpeta_->ruta());
        return ro_->falla();
    }

    // What a refused write says: the cause, the engine's words after it.
    static QString rechazo() {
        return store::causaEscrituraRechazada() + QStringLiteral(" (detalle: attempt to write a readonly database)");
    }

    // An analysis of the fixture with two scenarios.
    static qint64 analisisConDosEscenarios() {
        const qint64 a = prueba::crearAnalisis(QStringLiteral("Campo"));
        prueba::crearEscenario(a, QStringLiteral("Uno"));
        prueba::crearEscenario(a, QStringLiteral("Dos"));
        return a;
    }

private slots:
    void init() { prueba::fallos = 0; }

    void cleanup() {
        const QStringList inesperados = carpeta_ ? carpeta_->dialogos.inesperados : QStringList();
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        const bool intacto = !ro_ || ro_->intacta();
        ro_.reset();
        carpeta_.reset();
        QCOMPARE(prueba::fallos, 0);
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.join("; ")));
        QVERIFY2(intacto, "la base de datos cambió");
    }

    // The núcleo picker closes by each of its ways, a núcleo chosen or not;
    // the región chosen in its combo stays for the session, shown at the
    // next opening, and never reaches the file.
    void selectorDeNucleoSeCierra_data() {
        QTest::addColumn<QString>("como");
        QTest::addColumn<int>("nucleo");
        QTest::newRow("clic en un núcleo") << "clic" << int(pruebamapas::kRojas);
        QTest::newRow("Salir") << "Salir" << 0;
        QTest::newRow("Esc") << "Esc" << 0;
        QTest::newRow("cuadro de cierre") << "cierre" << int(pruebamapas::kRojas);
        QTest::newRow("Esc, mostrado modal") << "modal" << 0;
    }
    void selectorDeNucleoSeCierra() {
        QFETCH(QString, como);
        QFETCH(int, nucleo);
        using namespace pruebamapas;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        carpeta_ = std::make_unique<CarpetaPrograma>();
        instalar();
        store::ejecutar(QStringLiteral("UPDATE Estado SET RegionId = ?"), {kRegionNorte});
        const QString falla = abrirSoloLectura();
        QVERIFY2(falla.isEmpty(), qPrintable(falla));
        {
            TFEscenarioNucleo v;
            auto elegir = [&] {
                elegirEnLista(v.cboRegion, v.cboRegion->findData(kRegionSur));
                QCOMPARE(tabEstado().valor(QStringLiteral("RegionId")).toInt(), int(kRegionSur));
                mover(v.imgMapa, QPoint(20, 20));
                QCOMPARE(v.NucleoID, int(kRojas));
            };
            if (como == "modal") {
                QTimer::singleShot(0, &v, [&] {
                    elegir();
                    QTest::keyClick(&v, Qt::Key_Escape);
                    if (v.isVisible()) {
                        QTest::qFail("el selector no se cerró", __FILE__, __LINE__);
                        v.QDialog::done(QDialog::Rejected); // never left waiting
                    }
                });
                v.exec();
            } else {
                v.show();
                QVERIFY(QTest::qWaitForWindowExposed(&v));
                elegir();
                if (como == "clic")
                    clic(v.imgMapa, QPoint(20, 20));
                else if (como == "Salir")
                    v.Button1->click();
                else if (como == "Esc")
                    QTest::keyClick(&v, Qt::Key_Escape);
                else
                    v.close();
                QVERIFY(!v.isVisible());
            }
            QCOMPARE(v.NucleoID, nucleo);
        }
        QVERIFY2(carpeta_->dialogos.mensajes.isEmpty(), qPrintable(carpeta_->dialogos.textos().join("; ")));
        QCOMPARE(tabEstado().valor(QStringLiteral("RegionId")).toInt(), int(kRegionSur));
        QCOMPARE(guardado(QStringLiteral("SELECT RegionId FROM Estado")).toInt(), int(kRegionNorte));
        // The next opening shows the región of the session.
        TFEscenarioNucleo otra;
        otra.show();
        QCOMPARE(otra.cboRegion->currentText(), QStringLiteral("Prueba Sur"));
        QCOMPARE(otra.imgMapa->Map().size(), 1);
        otra.close();
        QVERIFY(!otra.isVisible());
        QVERIFY(carpeta_->dialogos.mensajes.isEmpty());
    }

    // A write the window cannot keep for itself, from the list and from the
    // editor: refused once, naming the cause, never the statement; the
    // window goes on and closes.
    void escriturasRechazadas() {
        carpeta_ = prueba::carpetaConReferencia();
        const qint64 a = analisisConDosEscenarios();
        const QString falla = abrirSoloLectura();
        QVERIFY2(falla.isEmpty(), qPrintable(falla));
        {
            TFNuevoAnalisis e;
            e.AnalisisID = a;
            e.Edicion = true;
            e.ENombreAnalisis->setText(QStringLiteral("Campo"));
            e.FormShow();
            e.MObservaciones->setPlainText(QStringLiteral("Notas"));
            platform::protegido([&] { e.MObservacionesExit(); }); // leaving the field
            carpeta_->dialogos.respuestas.enqueue(true);
            e.BBorrar->click();
            e.BCancelar->click();
            QVERIFY(!e.isVisible());
        }
        {
            TFABMAnalisis l;
            l.FormShow();
            carpeta_->dialogos.respuestas.enqueue(true);
            l.Button5->click();
            QCOMPARE(l.qryAnalisis.cantidad(), 1);
            l.Button1->click();
        }
        QCOMPARE(carpeta_->dialogos.textos(), QStringList(3, rechazo()));
        QCOMPARE(guardado(QStringLiteral("SELECT count(*) FROM Escenarios WHERE EscenarioAnalisisID = ?"), {a}).toInt(),
                 2);
    }

    // The water calculator: a value typed is refused once, whether the
    // grid is left again or the window closed, and the window closes.
    void calculadorHidricoRechazaUnaVez() {
        using namespace perfilhidrico;
        carpeta_ = prueba::carpetaConReferencia();
        perfil({200, 400});
        const QString falla = abrirSoloLectura();
        QVERIFY2(falla.isEmpty(), qPrintable(falla));
        QLocale::setDefault(kComa);
        auto c = abierto();
        QVERIFY(escribir(*c, 0, ModeloCalculadorH::PesoHumedo, QStringLiteral("130")));
        platform::protegido([&] { c->dbgCalculadorExit(); }); // leaving the grid
        platform::protegido([&] { c->dbgCalculadorExit(); }); // and again
        QCOMPARE(celda(*c, 0, ModeloCalculadorH::PesoHumedo), QStringLiteral("130"));
        c->Button1->click();
        QVERIFY(!c->isVisible());
        QCOMPARE(carpeta_->dialogos.textos(), QStringList{rechazo()});
        // Another value is refused in its turn.
        c->show();
        QVERIFY(escribir(*c, 1, ModeloCalculadorH::PesoSeco, QStringLiteral("90")));
        c->Button1->click();
        QVERIFY(!c->isVisible());
        QCOMPARE(carpeta_->dialogos.textos(), QStringList(2, rechazo()));
    }
};

QTEST_MAIN(TestSoloLectura)
#include "test_sololectura.moc"
