// Every list of fertilizer names a user picks from reads in the order of a
// Spanish dictionary, as the list of analyses does: letters before case and
// accents, so "amoníaco anhidro" comes first and "Urea" last (the database
// alone would put every capital first and accented names out of place).

#include "baseventana.h"
#include "fertilizantes.h"
#include "fijoeconomia.h"
#include "ndispreferencia.h"

#include <QComboBox>
#include <QTest>

namespace {

// Marked, so that they stand apart from the shipped fertilizers.
const QStringList kEnOrden{
    QStringLiteral("amoníaco anhidro (prueba)"),           QStringLiteral("Fosfato diamónico (prueba)"),
    QStringLiteral("nitrato de amonio calcáreo (prueba)"), QStringLiteral("Ñandú (prueba)"),
    QStringLiteral("Sulfato de amonio (prueba)"),          QStringLiteral("Urea (prueba)")};

// The fixture's names among a list, in the list's order.
QStringList deLaPrueba(const QStringList& nombres) {
    QStringList r;
    for (const QString& n : nombres)
        if (kEnOrden.contains(n))
            r << n;
    return r;
}

QStringList textos(const QComboBox* lista) {
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->itemText(i);
    return r;
}

} // namespace

class TestOrdenFertilizantes : public BaseVentana {
    Q_OBJECT

private slots:
    void listas_data() {
        QTest::addColumn<QString>("lista");
        QTest::newRow("ventana de análisis") << "CBFertilizantes";
        QTest::newRow("calculador de N, fertilizante 1") << "CBFertilizante1";
        QTest::newRow("calculador de N, fertilizante 2") << "CBFertilizante2";
        QTest::newRow("lista de fertilizantes") << "SMDBGrid1";
    }

    void listas() {
        QFETCH(QString, lista);
        const economia::Fijo f = economia::preparar();
        // Inserted out of order, so that the order comes from the list.
        for (const QString& n : {kEnOrden[5], kEnOrden[3], kEnOrden[0], kEnOrden[4], kEnOrden[2], kEnOrden[1]})
            economia::fertilizante(n, 20, 300);

        QStringList nombres;
        if (lista == QLatin1String("CBFertilizantes")) {
            auto v = abrir(f.analisis);
            nombres = textos(v->CBFertilizantes);
        } else if (lista.startsWith(QLatin1String("CBFertilizante"))) {
            TFNDispReferencia v;
            v.CargarCombosFertilizantes();
            nombres = textos(v.findChild<QComboBox*>(lista));
            QCOMPARE(nombres.last(), QStringLiteral("Nuevo Fertilizante"));
        } else {
            TfrmFertilizante v;
            v.show();
            for (int i = 0; i < v.tabFertilizante.cantidad(); ++i)
                nombres << v.tabFertilizante.valor(i, QStringLiteral("Nombre")).toString();
        }
        QCOMPARE(deLaPrueba(nombres), kEnOrden);
    }
};

QTEST_MAIN(TestOrdenFertilizantes)
#include "test_ordenfertilizantes.moc"
