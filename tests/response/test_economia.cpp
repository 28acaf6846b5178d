// The economic inputs of the analysis window: the nitrogen-cost line, the
// fertilizer list of the side panel, the typed cost, price and reference
// nitrogen under a comma and a point locale, the exit checks, "Calcular"
// and "Modificar Fertilizantes".

#include "basedatos.h"
#include "baseventana.h"
#include "combobusqueda.h"
#include "consulta.h"
#include "curvas.h"
#include "estado.h"
#include "fertilizantes.h"
#include "fgrafico.h"
#include "fijoeconomia.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "guionmodal.h"
#include "ndispreferencia.h"
#include "numeros.h"
#include "referencia.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace referencia;

using namespace economia;

class TestEconomia : public BaseVentana {
    Q_OBJECT

private slots:
    void lineaDeCosto() {
        const Fijo f = preparar();
        auto v = abrir(f.analisis);
        QCOMPARE(v->Grafico->cantidadSeries(), 6);
        for (platform::Grafico* g : economicos(*v)) {
            QCOMPARE(g->cantidadSeries(), 7);
            platform::Serie* s = linea(*v, g);
            QVERIFY(s);
            QCOMPARE(s->title(), QStringLiteral("Costo del N"));
            QCOMPARE(s->tag(), 0);
            QCOMPARE(s->penWidth(), 3);
            QCOMPARE(s->color(), QColor(Qt::black));
            QCOMPARE(s->eje(), platform::EjeVertical::Izquierdo);
            QCOMPARE(s->cantidadPuntos(), 251);
            for (int n = 0; n <= 250; ++n)
                QCOMPARE(s->puntos()[n], QPointF(n, 1.0));
        }
    }

    // No fertilizer, an empty cost or a fertilizer without nitrogen: no
    // line, and the former one is gone.
    void sinLineaDeCosto_data() {
        QTest::addColumn<QString>("caso");
        QTest::newRow("sin fertilizante") << QStringLiteral("sin fertilizante");
        QTest::newRow("costo vacío") << QStringLiteral("costo vacío");
        QTest::newRow("0 % de nitrógeno") << QStringLiteral("0 %");
        QTest::newRow("porcentaje vacío") << QStringLiteral("vacío %");
    }
    void sinLineaDeCosto() {
        QFETCH(QString, caso);
        const Fijo f = preparar();
        auto v = abrir(f.analisis);
        QVERIFY(linea(*v, v->Grafico2));
        if (caso == QStringLiteral("sin fertilizante")) {
            v->CBFertilizantes->setCurrentIndex(-1);
            v->GraficarCostoN();
        } else if (caso == QStringLiteral("costo vacío")) {
            v->ECostoFert->clear();
            v->GraficarCostoN();
        } else {
            const qint64 id =
                fertilizante(QStringLiteral("Agua"), caso == QLatin1String("0 %") ? QVariant(0) : QVariant(), 100);
            v->tabAnalisis.asignar(QStringLiteral("AnalisisFertilizanteID"), id);
            v->tabAnalisis.publicar();
            v->FormShow();
            // The cost figure stays the product cost; no margin is drawn
            // with it (fertilizanteSinNitrogeno).
            QCOMPARE(v->CostoMargen(), 460.0);
        }
        for (platform::Grafico* g : economicos(*v)) {
            QCOMPARE(g->cantidadSeries(), 6);
            QVERIFY(!v->lineasCostoN.contains(g));
        }
    }

    // A scenario titled like the line keeps its six series through every redraw.
    void escenarioLlamadoComoLaLinea() {
        const Fijo f = preparar(QStringLiteral("Costo del N"));
        auto v = abrir(f.analisis);
        const QList<platform::Serie*> antes = v->seriesEscenario(v->Grafico2, 0);
        QCOMPARE(antes.size(), 6);
        for (int i = 0; i < 3; ++i)
            v->GraficarCostoN();
        v->ECostoFert->clear();
        v->GraficarCostoN();
        QCOMPARE(v->Grafico2->cantidadSeries(), 6);
        QCOMPARE(v->seriesEscenario(v->Grafico2, 0), antes);
        v->ECostoFert->setText(QStringLiteral("920"));
        v->GraficarCostoN();
        QCOMPARE(v->Grafico2->cantidadSeries(), 7);
        QCOMPARE(v->seriesEscenario(v->Grafico2, 0), antes);
        QCOMPARE(linea(*v, v->Grafico2)->puntos().first().y(), 2.0);
    }

    // A typed cost: stored and drawn, or refused with a message and nothing
    // stored; 0 is a cost, negatives are not.
    void costoEscrito_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<double>("valor");
        for (const char* local : {"es_AR", "en_US"}) {
            const bool coma = QLatin1String(local) == QLatin1String("es_AR");
            // GCC 12 at -O3 warns that local may be null: both locales of the
            // list are literals, a false positive of -Wformat-overflow.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-overflow"
#endif
            auto fila = [&](const char* nombre, const char* texto, bool aceptado, double valor) {
                QTest::addRow("%s %s", local, nombre)
                    << QString::fromLatin1(local) << QString::fromUtf8(texto) << aceptado << valor;
            };
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
            fila("460,5", "460,5", coma, 460.5);
            fila("460.5", "460.5", !coma, 460.5);
            fila("1.805", "1.805", !coma, 1.805);
            fila("1,805", "1,805", coma, 1.805);
            fila("cero", "0", true, 0);
            fila("nan", "nan", false, 0);
            fila("inf", "inf", false, 0);
            fila("texto", "caro", false, 0);
            fila("negativo", "-5", false, 0);
        }
    }
    void costoEscrito() {
        QFETCH(QString, local);
        QFETCH(QString, texto);
        QFETCH(bool, aceptado);
        QFETCH(double, valor);
        Local l(local);
        const Fijo f = preparar();
        auto v = abrir(f.analisis);
        v->ECostoFert->setText(texto);
        QCOMPARE(v->edtMed2->text(), texto);
        v->ECostoFertExit();
        if (aceptado) {
            QVERIFY(tomarMensajes().isEmpty());
            QCOMPARE(columna(f.analisis, QStringLiteral("AnalisisCostoFertTn")).toDouble(), valor);
            QCOMPARE(linea(*v, v->Grafico2)->puntos().first().y(), valor / 460);
            QVERIFY(v->chkarea->isChecked());
        } else {
            QCOMPARE(tomarMensajes(),
                     QStringList{QStringLiteral(
                         "El costo del fertilizante debe ser un número mayor o igual a 0, en u$s por tonelada.")});
            QCOMPARE(columna(f.analisis, QStringLiteral("AnalisisCostoFertTn")).toDouble(), 460.0);
            QVERIFY(!v->chkarea->isChecked());
        }
    }

    // A blank cost only takes the focus back: nothing stored, no message.
    void costoEnBlanco() {
        const Fijo f = preparar();
        auto v = abrir(f.analisis);
        v->ECostoFert->setText(QStringLiteral("  "));
        v->ECostoFertExit();
        QCOMPARE(columna(f.analisis, QStringLiteral("AnalisisCostoFertTn")).toDouble(), 460.0);
        QVERIFY(!v->chkarea->isChecked());
    }

    // The margin curves follow a new cost or fertilizer at once, without a
    // rebuild (no repeated messages about scenarios without curves).
    void margenSigueAlCosto() {
        const Fijo f = preparar();
        Sitio otro;
        otro.fecha = QStringLiteral("01/12"); // no curves for it
        insertarEscenario(f.analisis, otro, QStringLiteral("Sin curvas"));
        auto v = abrir(f.analisis);
        QCOMPARE(tomarMensajes().size(), 1);
        const double precio = tabEstado().valor(QStringLiteral("PrecioTrigo")).toDouble();
        const double m = 0.9;
        auto comprobar = [&](double k) {
            const auto esperado = curvas::calcularPuntos(m, {kProm.a, kProm.b, kProm.c}, 0, 250, 40, precio, k).margen;
            for (platform::Grafico* g : economicos(*v)) {
                const auto puntos = g->serie(5)->puntos();
                QCOMPARE(puntos.size(), esperado.size());
                for (int i = 0; i < puntos.size(); ++i)
                    QVERIFY(qAbs(puntos[i].y() - esperado[i].y()) < 1e-9);
            }
        };
        comprobar(1000);
        v->ECostoFert->setText(QStringLiteral("920"));
        v->ECostoFertExit();
        comprobar(2000);
        // Another fertilizer: its cost in the edit and stored with it, its
        // nitrogen in the figure.
        const qint64 nitrato = fertilizante(QStringLiteral("Nitrato de prueba"), 25, 300);
        v->CargarFertilizantes();
        const int i = v->CBFertilizantes->findData(nitrato);
        v->CBFertilizantes->setCurrentIndex(i);
        emit v->CBFertilizantes->activated(i);
        QCOMPARE(v->ECostoFert->text(), QStringLiteral("300"));
        QCOMPARE(v->edtMed2->text(), QStringLiteral("300"));
        QCOMPARE(columna(f.analisis, QStringLiteral("AnalisisFertilizanteID")).toLongLong(), nitrato);
        QCOMPARE(columna(f.analisis, QStringLiteral("AnalisisCostoFertTn")).toDouble(), 300.0);
        QCOMPARE(linea(*v, v->Grafico2)->puntos().first().y(), 300.0 / 250);
        comprobar(1200);
        QVERIFY(tomarMensajes().isEmpty());
    }

    // Entries carry their fertilizer: a fertilizer named like the command is
    // a fertilizer, and of two equal names each stores its own id.
    void entradasPorId() {
        const Fijo f = preparar();
        const qint64 comoComando = fertilizante(QStringLiteral("Modificar Fertilizantes"), 20, 200);
        fertilizante(QStringLiteral("Gemelo"), 10, 100);
        const qint64 gemelo2 = fertilizante(QStringLiteral("Gemelo"), 40, 100);
        auto v = abrir(f.analisis);
        GuionModal guion({});
        for (qint64 id : {comoComando, gemelo2}) {
            const int i = v->CBFertilizantes->findData(id);
            QVERIFY(i >= 0 && i < v->CBFertilizantes->count() - 1);
            v->CBFertilizantes->setCurrentIndex(i);
            emit v->CBFertilizantes->activated(i);
            QCOMPARE(columna(f.analisis, QStringLiteral("AnalisisFertilizanteID")).toLongLong(), id);
        }
        QCOMPARE(guion.vistos(), 0);
        QCOMPARE(linea(*v, v->Grafico2)->puntos().first().y(), 100.0 / 400);
        v->FormShow();
        QCOMPARE(v->CBFertilizantes->currentData().toLongLong(), gemelo2);
    }

    // Reference nitrogen typed: 50 or more stored and rebuilt; below 50 the
    // message; not a number refused; every exit but a refused or empty text ticks
    // "Graficar".
    void nDispEscrito_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<double>("valor");
        const QString noNumero = QStringLiteral("El N disponible de referencia debe ser un número, en kg/ha.");
        for (const char* local : {"es_AR", "en_US"}) {
            const bool coma = QLatin1String(local) == QLatin1String("es_AR");
            auto fila = [&](const char* nombre, const char* texto, const QString& mensaje, double valor) {
                QTest::addRow("%s %s", local, nombre)
                    << QString::fromLatin1(local) << QString::fromLatin1(texto) << mensaje << valor;
            };
            fila("50", "50", QString(), 50);
            fila("49", "49", kMinimo, 0);
            fila("1.805", "1.805", coma ? noNumero : kMinimo, 0);
            fila("180.5", "180.5", coma ? noNumero : QString(), 180.5);
            fila("nan", "nan", noNumero, 0);
            fila("vacío", "", QString(), 40); // nothing to keep: the stored value stays
        }
    }
    void nDispEscrito() {
        QFETCH(QString, local);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        QFETCH(double, valor);
        Local l(local);
        const Fijo f = preparar();
        auto v = abrir(f.analisis);
        v->ENDispRef->setText(texto);
        v->EdtMargenExit();
        QCOMPARE(tomarMensajes(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        const double guardado = columna(f.analisis, QStringLiteral("AnalisisNDispRef")).toDouble();
        if (mensaje.isEmpty()) {
            QCOMPARE(guardado, valor);
            // Rebuilt: the margin starts at the new reference.
            QCOMPARE(v->Grafico2->serie(5)->puntos().first().x(), std::ceil(valor));
        } else {
            QCOMPARE(guardado, 40.0);
        }
        QCOMPARE(v->chkarea->isChecked(),
                 !texto.isEmpty() &&
                     mensaje != QStringLiteral("El N disponible de referencia debe ser un número, en kg/ha."));
    }

    // Above the calculator's nitrogen ceiling the reference nitrogen is
    // refused as below its minimum, typed and left or confirmed with Enter;
    // the ceiling itself is taken.
    void nDispSobreElTecho_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("conEnter");
        QTest::addColumn<bool>("aceptado");
        for (const bool enter : {false, true}) {
            const char* como = enter ? "Enter" : "salida";
            QTest::addRow("%s 30000", como) << QStringLiteral("30000") << enter << false;
            QTest::addRow("%s veinte nueves", como) << QStringLiteral("99999999999999999999") << enter << false;
            QTest::addRow("%s 25000,5", como) << QStringLiteral("25000,5") << enter << false;
            QTest::addRow("%s 25000", como) << QStringLiteral("25000") << enter << true;
        }
    }
    void nDispSobreElTecho() {
        QFETCH(QString, texto);
        QFETCH(bool, conEnter);
        QFETCH(bool, aceptado);
        const Fijo f = preparar();
        auto v = abrir(f.analisis);
        v->ENDispRef->setText(texto);
        if (conEnter)
            v->ENDispRefKeyPress();
        else
            v->EdtMargenExit();
        const double guardado = columna(f.analisis, QStringLiteral("AnalisisNDispRef")).toDouble();
        if (aceptado) {
            QVERIFY(tomarMensajes().isEmpty());
            QCOMPARE(guardado, texto.toDouble());
        } else {
            QCOMPARE(tomarMensajes(), QStringList{kMaximo});
            QCOMPARE(guardado, 40.0);
            QCOMPARE(v->ENDispRef->text(), texto);
        }
    }

    // A stored reference nitrogen above the ceiling (from a restore) is shown
    // as it stands and refused as the window reads it; one within it is not.
    void nDispGuardadoSobreElTecho_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("rechazado");
        QTest::newRow("30000") << 30000.0 << QStringLiteral("30000") << true;
        QTest::newRow("1e20") << 1e20 << QStringLiteral("1E+20") << true;
        QTest::newRow("25000") << 25000.0 << QStringLiteral("25000") << false;
    }
    void nDispGuardadoSobreElTecho() {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QFETCH(bool, rechazado);
        const Fijo f = preparar();
        fijar(f.analisis, QStringLiteral("AnalisisNDispRef"), valor);
        auto v = abrir(f.analisis);
        QCOMPARE(v->ENDispRef->text(), texto);
        QCOMPARE(tomarMensajes(), rechazado ? QStringList{kMaximo} : QStringList());
        QCOMPARE(columna(f.analisis, QStringLiteral("AnalisisNDispRef")).toDouble(), valor);
        // Read again by a rebuild: refused again, the user has not mended it.
        v->FormShow();
        QCOMPARE(tomarMensajes(), rechazado ? QStringList{kMaximo} : QStringList());
    }

    // A fertilizer without nitrogen gives no cost of a kilogram of nitrogen:
    // no margin curves, no cost line and no cost band, and one line of the
    // panel says why; the yield and marginal-income curves stay. Another
    // fertilizer brings it all back.
    void fertilizanteSinNitrogeno_data() {
        QTest::addColumn<QVariant>("porcentaje");
        QTest::addColumn<bool>("enElCombo");
        for (const bool combo : {false, true}) {
            const char* como = combo ? "elegido" : "guardado";
            QTest::addRow("%s 0 %%", como) << QVariant(0) << combo;
            QTest::addRow("%s sin porcentaje", como) << QVariant() << combo;
        }
    }
    void fertilizanteSinNitrogeno() {
        QFETCH(QVariant, porcentaje);
        QFETCH(bool, enElCombo);
        const Fijo f = preparar();
        const qint64 agua = fertilizante(QStringLiteral("Agua"), porcentaje, 100);
        if (!enElCombo)
            fijar(f.analisis, QStringLiteral("AnalisisFertilizanteID"), agua);
        auto v = abrir(f.analisis);
        v->chkarea->setChecked(true);
        auto elegir = [&](qint64 id) {
            const int i = v->CBFertilizantes->findData(id);
            v->CBFertilizantes->setCurrentIndex(i);
            emit v->CBFertilizantes->activated(i);
        };
        if (enElCombo)
            elegir(agua);
        auto bandaDeCosto = [&] {
            for (const TFGrafico::BandaPintada& b : v->bandasDe(*v->Grafico2))
                if (b.trama == Qt::VerPattern)
                    return true;
            return false;
        };
        for (platform::Grafico* g : economicos(*v)) {
            QCOMPARE(g->cantidadSeries(), 6);
            for (int n = 0; n < 3; ++n) {
                QVERIFY(g->serie(2 * n)->cantidadPuntos() > 0);     // marginal income
                QCOMPARE(g->serie(2 * n + 1)->cantidadPuntos(), 0); // margin
            }
        }
        QVERIFY(!bandaDeCosto());
        const QLabel* porQue = v->findChild<QLabel*>(QStringLiteral("lblSinCostoN"));
        QVERIFY(porQue);
        QVERIFY(!porQue->isHidden());
        QCOMPARE(porQue->text(),
                 QStringLiteral("El fertilizante elegido no tiene nitrógeno: sin costo del kg de N no se grafican "
                                "el margen ni la banda de costo."));

        elegir(f.urea);
        QVERIFY(porQue->isHidden());
        for (platform::Grafico* g : economicos(*v)) {
            QCOMPARE(g->cantidadSeries(), 7);
            for (int n = 0; n < 3; ++n)
                QVERIFY(g->serie(2 * n + 1)->cantidadPuntos() > 0);
        }
        QVERIFY(bandaDeCosto());
    }

    // Leaving the reference nitrogen at 49 for an empty cost: one message,
    // and the focus back on the reference nitrogen (no bouncing between two
    // refused edits).
    void dosSalidasRechazadasUnSoloMensaje() {
        const Fijo f = preparar();
        auto v = abrir(f.analisis);
        v->setWindowState(Qt::WindowNoState);
        v->resize(1300, 700);
        v->show();
        QApplication::setActiveWindow(v.get());
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        v->ENDispRef->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), v->ENDispRef);
        v->ECostoFert->clear();
        v->ENDispRef->setText(QStringLiteral("49"));
        v->ECostoFert->setFocus(Qt::MouseFocusReason);
        // The refused value gets the focus back, selected, once the event is
        // over; a bounce would come as another queued call: those run too
        // before the focus is looked at again.
        QTRY_COMPARE(QApplication::focusWidget(), v->ENDispRef);
        QTRY_COMPARE(v->ENDispRef->selectedText(), QStringLiteral("49"));
        QCoreApplication::processEvents();
        QCOMPARE(tomarMensajes(), QStringList{kMinimo});
        QCOMPARE(QApplication::focusWidget(), v->ENDispRef);
        QCOMPARE(v->ENDispRef->selectedText(), QStringLiteral("49"));
        // Closing would refuse the 49 once more and keep the window open.
        v->done(QDialog::Rejected);
    }

    // Enter in the cost stores it, moves to the price and the exit runs too.
    void enterEnElCosto() {
        const Fijo f = preparar();
        auto v = abrir(f.analisis);
        v->setWindowState(Qt::WindowNoState);
        v->show();
        QApplication::setActiveWindow(v.get());
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        v->ECostoFert->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), v->ECostoFert);
        v->ECostoFert->clear();
        QTest::keyClicks(v->ECostoFert, QStringLiteral("5x0,5"));
        QCOMPARE(v->ECostoFert->text(), QStringLiteral("50,5")); // only digits and separators are typed
        QTest::keyClick(v->ECostoFert, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), v->EPrecio);
        QCOMPARE(columna(f.analisis, QStringLiteral("AnalisisCostoFertTn")).toDouble(), 50.5);
        QVERIFY(v->chkarea->isChecked());
        v->close();
    }

    // The grain price: fed by the state row, written back to it, rebuilt.
    void precioEscrito_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<double>("valor");
        QTest::newRow("es_AR 180,5") << "es_AR"
                                     << "180,5" << true << 180.5;
        QTest::newRow("es_AR 180.5") << "es_AR"
                                     << "180.5" << false << 0.0;
        QTest::newRow("en_US 180.5") << "en_US"
                                     << "180.5" << true << 180.5;
        QTest::newRow("en_US 1,805") << "en_US"
                                     << "1,805" << false << 0.0;
        QTest::newRow("es_AR 0") << "es_AR"
                                 << "0" << true << 0.0;
        QTest::newRow("es_AR inf") << "es_AR"
                                   << "inf" << false << 0.0;
        QTest::newRow("en_US -1") << "en_US"
                                  << "-1" << false << 0.0;
    }
    void precioEscrito() {
        QFETCH(QString, local);
        QFETCH(QString, texto);
        QFETCH(bool, aceptado);
        QFETCH(double, valor);
        Local l(local);
        const Fijo f = preparar();
        const double antes = tabEstado().valor(QStringLiteral("PrecioTrigo")).toDouble();
        auto v = abrir(f.analisis);
        QCOMPARE(v->EPrecio->text(), platform::textoNumero(antes));
        v->EPrecio->setText(texto);
        QCOMPARE(v->edtMed1->text(), texto);
        v->EPrecioExit();
        const double precio = tabEstado().valor(QStringLiteral("PrecioTrigo")).toDouble();
        if (aceptado) {
            QVERIFY(tomarMensajes().isEmpty());
            QCOMPARE(precio, valor);
            const double ingreso = ValorFuncionDerivada(0.9, kProm.b, kProm.c, 100) * valor / 1000;
            QCOMPARE(v->Grafico2->serie(4)->puntos()[100].y(), ingreso);
            QVERIFY(v->chkarea->isChecked());
        } else {
            QCOMPARE(tomarMensajes().size(), 1);
            QCOMPARE(precio, antes);
        }
    }
};

QTEST_MAIN(TestEconomia)
#include "test_economia.moc"
