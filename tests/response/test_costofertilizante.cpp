// The chosen fertilizer brings its cost and keeps it: chosen in the combo or
// coming back from "Modificar Fertilizantes", its cost is stored with it, so
// that the cost field, the stored column, the cost line, the margin curves
// and a window opened again all show the one cost of that fertilizer. A cost
// the user typed stays until another fertilizer, or another listed cost of
// the same one, comes back from the list.

#include "baseventana.h"
#include "curvas.h"
#include "estado.h"
#include "fertilizantes.h"
#include "fgrafico.h"
#include "fijoeconomia.h"
#include "grafico.h"
#include "guionmodal.h"
#include "numeros.h"
#include "referencia.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace referencia;
using namespace economia;

namespace {

void elegir(TFGrafico& v, int indice) {
    v.CBFertilizantes->setCurrentIndex(indice);
    emit v.CBFertilizantes->activated(indice);
}

// Field, stored column, cost line and margin curve agree on a cost (u$s per
// tonne of a fertilizer with porcentaje % of nitrogen).
void comprobarCosto(TFGrafico& v, int analisis, double costo, double porcentaje) {
    QCOMPARE(platform::leerNumero(v.ECostoFert->text()).value_or(-1), costo);
    QCOMPARE(columna(analisis, QStringLiteral("AnalisisCostoFertTn")).toDouble(), costo);
    for (platform::Grafico* g : economicos(v)) {
        platform::Serie* s = linea(v, g);
        QVERIFY(s);
        QCOMPARE(s->puntos().first().y(), costo / (10 * porcentaje));
    }
    // The margin (slot 5, Prom.) is drawn with the same cost.
    const double precio = tabEstado().valor(QStringLiteral("PrecioTrigo")).toDouble();
    const double nRef = columna(analisis, QStringLiteral("AnalisisNDispRef")).toDouble();
    const auto esperado = curvas::calcularPuntos(0.9, {kProm.a, kProm.b, kProm.c}, 0, 250, nRef, precio,
                                                 curvas::costoMargen(costo, porcentaje))
                              .margen;
    const auto puntos = v.Grafico2->serie(5)->puntos();
    QCOMPARE(puntos.size(), esperado.size());
    for (int i = 0; i < puntos.size(); ++i)
        QVERIFY(qAbs(puntos[i].y() - esperado[i].y()) < 1e-9);
}

} // namespace

class TestCostoFertilizante : public BaseVentana {
    Q_OBJECT

private slots:
    // Another fertilizer chosen on an analysis that stored urea's cost;
    // then the price is left (a rebuild) and the window opened again.
    void elegidoEnLaLista_data() {
        QTest::addColumn<bool>("conCostoGuardado");
        QTest::newRow("análisis con el costo de la urea") << true;
        QTest::newRow("análisis nuevo, sin fertilizante ni costo") << false;
    }
    void elegidoEnLaLista() {
        QFETCH(bool, conCostoGuardado);
        const Fijo f = preparar();
        if (!conCostoGuardado) {
            fijar(f.analisis, QStringLiteral("AnalisisFertilizanteID"), QVariant());
            fijar(f.analisis, QStringLiteral("AnalisisCostoFertTn"), QVariant());
        }
        const qint64 nitrato = fertilizante(QStringLiteral("Nitrato de prueba"), 25, 300);
        auto v = abrir(f.analisis);
        QCOMPARE(linea(*v, v->Grafico2) != nullptr, conCostoGuardado);
        elegir(*v, v->CBFertilizantes->findData(nitrato));
        comprobarCosto(*v, f.analisis, 300, 25);

        v->EPrecio->setText(QStringLiteral("180"));
        v->EPrecioExit();
        QCOMPARE(v->CBFertilizantes->currentData().toLongLong(), nitrato);
        comprobarCosto(*v, f.analisis, 300, 25);

        v->close();
        v = abrir(f.analisis);
        QCOMPARE(v->CBFertilizantes->currentData().toLongLong(), nitrato);
        comprobarCosto(*v, f.analisis, 300, 25);
    }

    // A fertilizer added through "Modificar Fertilizantes" comes back
    // chosen with its cost.
    void agregadoEnModificarFertilizantes() {
        const Fijo f = preparar();
        auto v = abrir(f.analisis);
        GuionModal guion({[&](QWidget* w) {
            auto* lista = qobject_cast<TfrmFertilizante*>(w);
            QVERIFY(lista);
            lista->btnNuevo->click();
            lista->dbeDescripcion->setText(QStringLiteral("Amonio nuevo"));
            lista->dbePorcentaje->setText(QStringLiteral("20"));
            lista->dbeCosto->setText(QStringLiteral("350"));
            lista->btnAceptar->click();
            lista->btnSalir->click();
        }});
        elegir(*v, v->CBFertilizantes->count() - 1);
        QVERIFY(guion.terminado());
        QCOMPARE(v->CBFertilizantes->currentText(), QStringLiteral("Amonio nuevo"));
        comprobarCosto(*v, f.analisis, 350, 20);
        v->FormShow();
        QCOMPARE(v->CBFertilizantes->currentText(), QStringLiteral("Amonio nuevo"));
        comprobarCosto(*v, f.analisis, 350, 20);
    }

    // A cost typed over urea's listed 460, then "Modificar Fertilizantes":
    // the typed cost survives a list that leaves urea chosen at its listed
    // cost; another fertilizer, or urea's listed cost changed, brings the
    // listed cost.
    void costoEscritoYLista_data() {
        QTest::addColumn<QString>("enLaLista");
        QTest::addColumn<bool>("otroFertilizante");
        QTest::addColumn<double>("costo");
        QTest::addColumn<double>("porcentaje");
        QTest::newRow("cerrada sin cambios") << QString() << false << 500.0 << 46.0;
        QTest::newRow("urea con otro porcentaje") << QStringLiteral("porcentaje") << false << 500.0 << 40.0;
        QTest::newRow("otro costo de la urea") << QStringLiteral("costo") << false << 480.0 << 46.0;
        QTest::newRow("otro fertilizante") << QString() << true << 300.0 << 25.0;
    }
    void costoEscritoYLista() {
        QFETCH(QString, enLaLista);
        QFETCH(bool, otroFertilizante);
        QFETCH(double, costo);
        QFETCH(double, porcentaje);
        const Fijo f = preparar();
        const qint64 nitrato = fertilizante(QStringLiteral("Nitrato de prueba"), 25, 300);
        auto v = abrir(f.analisis);
        v->ECostoFert->setText(QStringLiteral("500"));
        v->ECostoFertExit();
        comprobarCosto(*v, f.analisis, 500, 46);

        GuionModal guion({[&](QWidget* w) {
            auto* lista = qobject_cast<TfrmFertilizante*>(w);
            QVERIFY(lista);
            if (otroFertilizante)
                lista->posicionar(nitrato);
            if (!enLaLista.isEmpty()) {
                lista->btnModificar->click();
                QLineEdit* campo = enLaLista == QLatin1String("costo") ? lista->dbeCosto : lista->dbePorcentaje;
                campo->setText(enLaLista == QLatin1String("costo") ? QStringLiteral("480") : QStringLiteral("40"));
                lista->btnAceptar->click();
            }
            lista->btnSalir->click();
        }});
        elegir(*v, v->CBFertilizantes->count() - 1);
        QVERIFY(guion.terminado());
        QCOMPARE(v->CBFertilizantes->currentData().toLongLong(), otroFertilizante ? nitrato : f.urea);
        comprobarCosto(*v, f.analisis, costo, porcentaje);
        v->FormShow();
        comprobarCosto(*v, f.analisis, costo, porcentaje);
    }
};

QTEST_MAIN(TestCostoFertilizante)
#include "test_costofertilizante.moc"
