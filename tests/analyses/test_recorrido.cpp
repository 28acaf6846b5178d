// The main road on the shipped data: a new analysis from the main window's
// opener, two scenarios whose núcleo, landscape unit, position and series are
// clicked on the maps, and the analysis window showing their curves.

#include "escenario.h"
#include "escenarionucleo.h"
#include "escenariopaisaje.h"
#include "nuevoanalisis.h"
#include "analisis_abrir.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "datosprueba.h"
#include "fgrafico.h"
#include "grafico.h"
#include "mapasdeprueba.h"
#include "mapimg.h"
#include "reglasescenario.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace prueba;

namespace {

// A point of the picture inside the region of a line (-1 when none).
QPoint puntoDe(TMapImage* mapa, int linea) {
    // Checks only odd coordinates, two pixels apart on each axis, and returns the first hit row by
    // row. A region narrower than two pixels in either direction can be missed.
    for (int y = 1; y < mapa->height(); y += 2)
        for (int x = 1; x < mapa->width(); x += 2)
            if (mapa->getmap(x, y) == linea)
                return {x, y};
    return {-1, -1};
}

// Matches the whole description exactly; with duplicate descriptions the first line wins.
int lineaDe(TMapImage* mapa, const QString& descripcion) {
    for (int i = 0; i < mapa->Map().size(); ++i)
        if (mapa->GetDescription(i) == descripcion)
            return i;
    return -1;
}

// What one scenario is chosen as.
struct Eleccion {
    Eleccion(QString n, QString nu, QString u, QString c)
        : nombre(std::move(n)), nucleo(std::move(nu)), unidad(std::move(u)), cultivar(std::move(c)) {}
    QString nombre, nucleo, unidad, cultivar; // cultivar: CultivarNombre of the curves
    // Seen on the way.
    int nucleoId = 0, serieCodigo = 0;
    QString serie;
    // Set only when the scenario dialog ends with result 1.
    bool hecho = false;
};

// The núcleo picker: hover the núcleo on the region map and click it.
void elegirNucleoEnMapa(TFEscenarioNucleo& v, Eleccion& e) {
    // A núcleo name missing from the map leaves p at (-1, -1), and the picker closes with code 2
    // without a click.
    const QPoint p = puntoDe(v.imgMapa, lineaDe(v.imgMapa, e.nucleo));
    if (p.x() < 0) {
        v.done(2);
        return;
    }
    pruebamapas::clic(v.imgMapa, p);
    // A click on a núcleo region is expected to close the picker; if it is still open, done(2)
    // ends its modal loop with nothing chosen, so the scenario dialog goes on.
    if (v.isVisible())
        v.done(2);
}

// The landscape picker: press the unit, then the first position that holds
// series, and confirm.
void elegirSerieEnMapa(TFEscenarioPaisaje& v, Eleccion& e) {
    // If the unit is not on the map, no press is made and the profile is searched as it stands.
    const QPoint unidad = puntoDe(v.mapa, lineaDe(v.mapa, e.unidad));
    if (unidad.x() >= 0)
        pruebamapas::presionar(v.mapa, unidad);
    // Positions are pressed in map order until the series list fills. For example, if position 0
    // has no series, count() is still 0, so position 1 is pressed next.
    for (int i = 0; i < v.mapaPerfil->Map().size() && v.CBSerieSuelos->count() == 0; ++i) {
        const QPoint p = puntoDe(v.mapaPerfil, i);
        if (p.x() >= 0)
            pruebamapas::presionar(v.mapaPerfil, p);
    }
    v.Button2->click();
}

// Picks the hybrid, water condition, carbon and date of a curve the table
// holds for the chosen núcleo and series, then accepts.
void completarDesdeCurvas(TFEscenario& d, Eleccion& e) {
    // Curvas is keyed by series name and cultivar name; the first curve by CurvaID supplies every
    // value used below.
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT * FROM Curvas WHERE CurvaNucleo = ? AND CurvaSerie = ? AND CurvaCultivar = ? "
                           "ORDER BY CurvaID"),
            {e.nucleo, e.serie, e.cultivar});
    store::Consulta h;
    h.abrir(QStringLiteral("SELECT CultivarDescripcion FROM Cultivares WHERE CultivarNombre = ?"), {e.cultivar});
    // With no curve or no cultivar description the dialog closes with code 2, and hecho stays
    // false.
    if (c.vacia() || h.vacia()) {
        d.done(2);
        return;
    }
    // A stored water code maps to the combo index by its place in this list. A code not in it
    // gives -1, which leaves the combo with no current item.
    const QStringList agua{"CC", "MH", "SC", "NP"};
    const QString carbono = reglas::textoCarbono(c.numero(QStringLiteral("curvaporcentajecarbono")));
    const QString codigo = c.texto(QStringLiteral("CURVACONDICIONSUELO"));

    d.ENombreEscenario->setText(e.nombre);
    d.CBCultivares->setCurrentIndex(d.CBCultivares->findText(h.texto(QStringLiteral("CultivarDescripcion"))));
    // setCurrentIndex never emits activated, so each pick is followed by the signal. This lets the
    // dialog's handlers run as they would for a user choice.
    emit d.CBCultivares->activated(d.CBCultivares->currentIndex());
    d.CBCondHidrica->setCurrentIndex(agua.indexOf(c.texto(QStringLiteral("CurvaCondicionHidrica"))));
    emit d.CBCondHidrica->activated(d.CBCondHidrica->currentIndex());
    // The soil condition must match both the carbon text and the code at the same index. The last
    // match wins, and with no match the current index stays.
    for (int i = 0; i < d.cbCondSuelo->count(); ++i)
        if (d.cbCondSuelo->itemText(i) == carbono && d.CodigosCondicionSuelo->value(i) == codigo)
            d.cbCondSuelo->setCurrentIndex(i);
    emit d.cbCondSuelo->activated(d.cbCondSuelo->currentIndex());
    d.cbFecha->setCurrentIndex(d.cbFecha->findText(c.texto(QStringLiteral("CURVAFECHASIEMBRA"))));
    emit d.cbFecha->activated(d.cbFecha->currentIndex());
    aceptar(d);
    e.hecho = d.result() == 1;
}

// The whole scenario dialog: núcleo and series on the maps, then the lists.
void escenarioEnMapas(TFEscenario& d, Eleccion& e) {
    // The handler is registered before the click that opens the núcleo picker modally. After it
    // closes, NucleoID holds what was clicked.
    enModal<TFEscenarioNucleo>([&e](TFEscenarioNucleo& v) { elegirNucleoEnMapa(v, e); });
    d.Button3->click();
    e.nucleoId = d.NucleoID;
    enModal<TFEscenarioPaisaje>([&e](TFEscenarioPaisaje& v) { elegirSerieEnMapa(v, e); });
    d.BSeleccionarSerie->click();
    e.serieCodigo = d.SerieCodigo;
    store::Consulta s;
    // The series code from the picker is turned into its name, because completarDesdeCurvas
    // filters Curvas by name.
    s.abrir(QStringLiteral("SELECT SerieNombre FROM Series WHERE SerieCodigo = ?"), {d.SerieCodigo});
    e.serie = s.texto(QStringLiteral("SerieNombre"));
    completarDesdeCurvas(d, e);
}

} // namespace

class TestRecorrido : public QObject {
    Q_OBJECT

private slots:
    void nuevoAnalisisDosEscenariosYSuGrafico() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        CarpetaPrograma carpeta;
        fallos = 0;
        Eleccion primero{QStringLiteral("Loma"), QStringLiteral("Pergamino"),
                         QStringLiteral("Lomas de la Pampa Ondulada"), QStringLiteral("Híbrido Intermedio")};
        Eleccion segundo{QStringLiteral("Bajo"), QStringLiteral("Pergamino"), QStringLiteral("Pendientes al arroyo"),
                         QStringLiteral("Híbrido Largo")};
        // Filled inside the graph handler while TFGrafico is still open; checked after every
        // dialog has closed.
        struct {
            int escenarios = 0, series = 0, conPuntos = 0, analisis = 0;
        } grafico;

        // Nested handlers run in order once AbrirNuevoAnalisis opens the new-analysis dialog: two
        // scenarios are added, then the graph is opened.
        enModal<TFNuevoAnalisis>([&](TFNuevoAnalisis& e) {
            e.ENombreAnalisis->setText(QStringLiteral("Campo de prueba"));
            enModal<TFEscenario>([&](TFEscenario& d) { escenarioEnMapas(d, primero); });
            e.BAgregar->click();
            enModal<TFEscenario>([&](TFEscenario& d) { escenarioEnMapas(d, segundo); });
            e.BAgregar->click();
            enModal<TFGrafico>([&](TFGrafico& g) {
                grafico.analisis = g.tabAnalisis.entero(QStringLiteral("AnalisisID"));
                grafico.escenarios = g.qryGrilla.cantidad();
                grafico.series = g.Grafico->cantidadSeries();
                // The yield of each level of each scenario is drawn.
                for (int k = 0; k < g.qryGrilla.cantidad(); ++k) {
                    // The base series index of each scenario is offset by levels 0, 2 and 4. With
                    // two scenarios that makes six series that must have points.
                    const int base = g.qryGrilla.valor(k, QStringLiteral("ESCENARIOINDICE")).toInt();
                    for (int nivel : {0, 2, 4})
                        if (base + nivel < g.Grafico->cantidadSeries() &&
                            g.Grafico->serie(base + nivel)->cantidadPuntos() > 0)
                            ++grafico.conPuntos;
                }
                // Closing the graph lets the BGrafico click return, so the next step can run.
                g.Button1->click();
            });
            e.BGrafico->click();
            // The analysis is cancelled out of the dialog, yet one Analisis row and two Escenarios
            // rows are still expected below.
            e.BCancelar->click();
        });
        AbrirNuevoAnalisis(nullptr);

        QCOMPARE(fallos, 0);
        QVERIFY2(carpeta.dialogos.mensajes.isEmpty(), qPrintable(carpeta.dialogos.textos().join("; ")));
        // Both scenarios were picked on the same núcleo by name, so both must hold the same id.
        QCOMPARE(primero.nucleoId, 3);
        QCOMPARE(segundo.nucleoId, 3);
        QVERIFY(primero.serieCodigo != 0);
        QVERIFY(segundo.serieCodigo != 0);
        QVERIFY(primero.hecho);
        QVERIFY(segundo.hecho);

        store::Consulta a;
        a.abrir(QStringLiteral("SELECT * FROM Analisis"));
        QCOMPARE(a.cantidad(), 1);
        QCOMPARE(a.texto(QStringLiteral("AnalisisNombre")), QStringLiteral("Campo de prueba"));
        store::Consulta s;
        s.abrir(QStringLiteral("SELECT * FROM Escenarios ORDER BY EscenarioID"));
        QCOMPARE(s.cantidad(), 2);
        QCOMPARE(s.texto(QStringLiteral("EscenarioNombre")), QStringLiteral("Loma"));
        QCOMPARE(s.entero(QStringLiteral("EscenarioSerieCodigo")), primero.serieCodigo);

        QCOMPARE(grafico.analisis, a.entero(QStringLiteral("AnalisisID")));
        QCOMPARE(grafico.escenarios, 2);
        QVERIFY(grafico.series >= 12);
        // Three levels for each of two scenarios; a level whose index is past cantidadSeries() is
        // not counted.
        QCOMPARE(grafico.conPuntos, 6);
    }
};

QTEST_MAIN(TestRecorrido)
#include "test_recorrido.moc"
