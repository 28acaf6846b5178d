// The sensitivity bands: their geometry as plain functions, the block's
// sliders and edits, and the bands painted on the economic charts.

#include "bandas.h"
#include "basedatos.h"
#include "baseventana.h"
#include "combobusqueda.h"
#include "consulta.h"
#include "curvas.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "referencia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QSqlDriver>
#include <QTest>

#include <dlfcn.h>

using namespace referencia;
using bandas::Cuadrilatero;

namespace {

// Colour of the cost band; the pixel checks count exact matches of it.
const QColor kPlata(0xC0, 0xC0, 0xC0);

// An analysis with grain price 200, a fertilizer of 46 % nitrogen at 460 and
// the given stored percentages (grain min, max, fertilizer min, max).
int analisisConInsumos(const QString& nombre, const QVariantList& porcentajes, double nitrogeno = 46) {
    store::ejecutar(QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) VALUES (?, ?, 460)"),
                    {nombre, nitrogeno});
    const int an = insertarAnalisis(nombre);
    // Bound in placeholder order: the name for the fertilizer lookup, the four percentages as
    // given, then the analysis id.
    store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisFertilizanteID = (SELECT ID FROM Fertilizantes "
                                   "WHERE Nombre = ?), AnalisisCostoFertTn = 460, AnalisisMinimoGrano = ?, "
                                   "AnalisisMaximoGrano = ?, AnalisisMinimoFert = ?, AnalisisMaximoFert = ? "
                                   "WHERE AnalisisID = ?"),
                    QVariantList{nombre} + porcentajes + QVariantList{an});
    // Sets PrecioTrigo to 200 by edit, assign and publish in that order; the band checks take it
    // as the mid price, e.g. 20 % below gives 160.
    tabEstado().editar();
    tabEstado().asignar(QStringLiteral("PrecioTrigo"), 200.0);
    tabEstado().publicar();
    return an;
}

QVariantList porcentajesGuardados(int analisis) {
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT AnalisisMinimoGrano, AnalisisMaximoGrano, AnalisisMinimoFert, AnalisisMaximoFert "
                           "FROM Analisis WHERE AnalisisID = ?"),
            {analisis});
    // Read back as integers in the order analisisConInsumos takes them, so tests compare the two
    // lists directly.
    return {c.entero("AnalisisMinimoGrano"), c.entero("AnalisisMaximoGrano"), c.entero("AnalisisMinimoFert"),
            c.entero("AnalisisMaximoFert")};
}

// Counts the statements the database runs while it lives.
class ContadorSql {
public:
    ContadorSql() {
        using Rastreo = int (*)(void*, unsigned, int (*)(unsigned, void*, void*, void*), void*);
        // RTLD_NOLOAD finds libsqlite3 only if the process already has it loaded; otherwise
        // biblioteca is null and the counter stays inactive.
        void* biblioteca = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        rastreo_ = biblioteca ? reinterpret_cast<Rastreo>(dlsym(biblioteca, "sqlite3_trace_v2")) : nullptr;
        // The driver handle's QVariant holds the connection pointer; its bytes are read as a
        // void*.
        const QVariant h = store::BDGranolex().bd().driver()->handle();
        conexion_ = h.isValid() ? *static_cast<void* const*>(h.constData()) : nullptr;
        // Registers contar with cuenta's address as context, so the object must not move while
        // tracing is on.
        if (rastreo_ && conexion_)
            rastreo_(conexion_, 0x01 /* statements */, &ContadorSql::contar, &cuenta);
    }
    ~ContadorSql() {
        // A mask of 0 and a null callback turn tracing off, so nothing touches cuenta after the
        // object is gone.
        if (rastreo_ && conexion_)
            rastreo_(conexion_, 0, nullptr, nullptr);
    }
    bool activo() const { return rastreo_ && conexion_; }
    int cuenta = 0;

private:
    // Runs once per traced statement: adds one to the int the context points at and returns 0.
    static int contar(unsigned, void* contexto, void*, void*) {
        ++*static_cast<int*>(contexto);
        return 0;
    }
    int (*rastreo_)(void*, unsigned, int (*)(unsigned, void*, void*, void*), void*) = nullptr;
    void* conexion_ = nullptr;
};

// Pixels of exactly this colour inside a rectangle of an image.
int pixeles(const QImage& img, const QRect& zona, const QColor& color) {
    int n = 0;
    // Clipped to the image first, so a zone partly outside counts only the part inside; QRect's
    // bottom and right are inclusive.
    const QRect r = zona.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y).rgb() == color.rgb())
                ++n;
    return n;
}

} // namespace

class TestBandas : public BaseVentana {
    Q_OBJECT

private slots:
    // ------------------------------------------------ geometry, no window

    void rangoDePrecio() {
        // 200 less 20 % is 160 and 200 plus 10 % is 220; a 100 % drop reaches 0.
        const bandas::Rango r = bandas::rango(200, 20, 10);
        QCOMPARE(r.bajo, 160.0);
        QCOMPARE(r.alto, 220.0);
        QCOMPARE(bandas::rango(200, 100, 0).bajo, 0.0);
    }

    void bandaDeCosto_data() {
        QTest::addColumn<QVariant>("costo");
        QTest::addColumn<QVariant>("kg");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<double>("bajo");
        QTest::addColumn<double>("alto");
        // Every row that has a band follows bajo = 1.0 × (1 − minimo/100) and alto = 1.0 × (1 +
        // maximo/100). So 0 / 50 gives 1.0 to 1.5, and 100 / 0 gives 0 to 1.
        QTest::newRow("460 a 46 %, 0 / 50") << QVariant(460.0) << QVariant(460.0) << 0.0 << 50.0 << true << 1.0 << 1.5;
        QTest::newRow("mínimo 100") << QVariant(460.0) << QVariant(460.0) << 100.0 << 0.0 << true << 0.0 << 1.0;
        QTest::newRow("0 / 0 sobre la línea") << QVariant(460.0) << QVariant(460.0) << 0.0 << 0.0 << true << 1.0 << 1.0;
        // A missing kg, a kg of 0 or a missing costo each give no band.
        QTest::newRow("sin fertilizante") << QVariant(460.0) << QVariant() << 0.0 << 50.0 << false << 0.0 << 0.0;
        QTest::newRow("0 % de nitrógeno") << QVariant(460.0) << QVariant(0.0) << 0.0 << 50.0 << false << 0.0 << 0.0;
        QTest::newRow("sin costo") << QVariant() << QVariant(460.0) << 0.0 << 50.0 << false << 0.0 << 0.0;
    }

    void bandaDeCosto() {
        QFETCH(QVariant, costo);
        QFETCH(QVariant, kg);
        QFETCH(double, minimo);
        QFETCH(double, maximo);
        QFETCH(bool, hay);
        // An invalid QVariant stands for an empty optional, so rows can leave costo or kg unset.
        auto opcional = [](const QVariant& v) { return v.isValid() ? std::optional(v.toDouble()) : std::nullopt; };
        const auto banda = bandas::bandaCosto(opcional(costo), opcional(kg), minimo, maximo);
        QCOMPARE(banda.has_value(), hay);
        if (!hay)
            return;
        QFETCH(double, bajo);
        QFETCH(double, alto);
        // Corners run lower left, lower right, upper right, upper left, with x from 0 to 250. x
        // must match exactly; y gets a 1e-12 tolerance.
        const Cuadrilatero esperado{QPointF(0, bajo), QPointF(250, bajo), QPointF(250, alto), QPointF(0, alto)};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE((*banda)[i].x(), esperado[i].x());
            QVERIFY(qAbs((*banda)[i].y() - esperado[i].y()) < 1e-12);
        }
    }

    void bandaDeIngresoSobreSuCurva() {
        // At 0 % / 0 % the band's edges are the drawn marginal-income line;
        // with 20 / 10 they are that line at 160 and at 220.
        const curvas::Coeficientes k{kP80.a, kP80.b, kP80.c};
        const double m = 0.9;
        const curvas::PuntosNivel drawn = curvas::calcularPuntos(m, k, 30, 210, 0, 200, 1000);
        // Given the same multiplier, coefficients and range 30 to 210 as calcularPuntos, so the
        // band can be compared with the drawn line.
        const bandas::NivelBanda nivel{m, k.b, k.c, 30, 210};
        const Cuadrilatero cero = bandas::bandaIngreso(nivel, bandas::rango(200, 0, 0));
        QCOMPARE(cero[0], drawn.ingresoMarginal.first());
        QCOMPARE(cero[1], drawn.ingresoMarginal.last());
        QCOMPARE(cero[2], drawn.ingresoMarginal.last());
        QCOMPARE(cero[3], drawn.ingresoMarginal.first());
        const Cuadrilatero ancha = bandas::bandaIngreso(nivel, bandas::rango(200, 20, 10));
        // At 20 / 10 the lower edge is the drawn line scaled by 160 / 200 = 0.8, and the upper
        // edge by 220 / 200 = 1.1.
        QVERIFY(qAbs(ancha[0].y() - drawn.ingresoMarginal.first().y() * 160 / 200) < 1e-12);
        QVERIFY(qAbs(ancha[2].y() - drawn.ingresoMarginal.last().y() * 220 / 200) < 1e-12);
        // A 100 % drop puts the lower edge at y 0 at both ends.
        const Cuadrilatero todo = bandas::bandaIngreso(nivel, bandas::rango(200, 100, 0));
        QCOMPARE(todo[0].y(), 0.0);
        QCOMPARE(todo[1].y(), 0.0);
    }

    void porcentajeGuardado_data() {
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<int>("porcentaje");
        QTest::newRow("vacío") << QVariant() << 0;
        QTest::newRow("15") << QVariant(15) << 15;
        // Stored values are clamped to 0..100; a missing or non-numeric value reads as 0.
        QTest::newRow("150") << QVariant(150) << 100;
        QTest::newRow("-20") << QVariant(-20) << 0;
        QTest::newRow("texto") << QVariant(QStringLiteral("x")) << 0;
    }

    void porcentajeGuardado() {
        QFETCH(QVariant, guardado);
        QFETCH(int, porcentaje);
        QCOMPARE(bandas::porcentajeGuardado(guardado), porcentaje);
    }

    // --------------------------------------------- the block in the window

    void laReconstruccionNoGuarda() {
        // A stored lower percentage of 100, an upper one of 150 (old data).
        const int an = analisisConInsumos(QStringLiteral("F"), {100, 10, 20, 150});
        auto v = abrir(an);
        // Lower sliders run inverted, slider = 100 − percentage: stored 20 puts rxSMin2 at 80 and
        // stored 100 puts rxSMin1 at 0. Upper sliders equal the percentage, with 150 clamped to
        // 100.
        QCOMPARE(v->edtMin1->text(), QStringLiteral("100"));
        QCOMPARE(v->rxSMin1->value(), 0);
        QCOMPARE(v->edtMax1->text(), QStringLiteral("10"));
        QCOMPARE(v->rxSMax1->value(), 10);
        QCOMPARE(v->edtMin2->text(), QStringLiteral("20"));
        QCOMPARE(v->rxSMin2->value(), 80);
        QCOMPARE(v->edtMax2->text(), QStringLiteral("100"));
        QCOMPARE(v->rxSMax2->value(), 100);
        // The edits show the grain price 200 and the fertilizer cost 460.
        QCOMPARE(v->edtMed1->text(), QStringLiteral("200"));
        QCOMPARE(v->edtMed2->text(), QStringLiteral("460"));
        // Nothing stored by the rebuild, not even the clamped value.
        QCOMPARE(porcentajesGuardados(an), (QVariantList{100, 10, 20, 150}));
        QVERIFY(!v->chkarea->isChecked());
        for (QSlider* s : {v->rxSMax1, v->rxSMin1, v->rxSMax2, v->rxSMin2})
            QVERIFY(!s->isEnabled());

        // The first move of the lower slider shows 100 − its value and
        // stores it (a keyboard step).
        v->chkarea->setChecked(true);
        QVERIFY(v->rxSMin1->isEnabled());
        QTest::keyClick(v->rxSMin1, Qt::Key_Up);
        // One key step moves the slider from 0 to 10.
        QCOMPARE(v->rxSMin1->value(), 10);
        QCOMPARE(v->edtMin1->text(), QStringLiteral("90"));
        QCOMPARE(porcentajesGuardados(an)[0], QVariant(90));
    }

    void arrastreGuardaAlSoltar() {
        const int an = analisisConInsumos(QStringLiteral("F"), {0, 0, 0, 0});
        auto v = abrir(an);
        v->chkarea->setChecked(true);
        // Holding the slider down makes these changes a drag: the edit follows each step, but
        // nothing is stored until release.
        v->rxSMax2->setSliderDown(true);
        for (int paso = 1; paso <= 30; ++paso)
            v->rxSMax2->setValue(paso);
        QCOMPARE(v->edtMax2->text(), QStringLiteral("30"));
        QCOMPARE(porcentajesGuardados(an)[3], QVariant(0));
        v->rxSMax2->setSliderDown(false);
        QCOMPARE(porcentajesGuardados(an)[3], QVariant(30));
        // A change with the slider not held is stored at once; rxSMin2 at 75 means 100 − 75 = 25.
        v->rxSMin2->setValue(75);
        QCOMPARE(v->edtMin2->text(), QStringLiteral("25"));
        QCOMPARE(porcentajesGuardados(an)[2], QVariant(25));
    }

    // ------------------------------------------------------ bands painted

    void bandasDeLosNivelesMostrados() {
        Sitio s;
        // The income bands must span this x range, 30 to 210.
        s.desde = 30;
        s.hasta = 210;
        insertarSitio(s);
        insertarCurvas(s);
        // Same region and hybrid, with another series that gets no curves, so insertarSitio adds
        // only the new Series row.
        Sitio sinCurvas = s;
        sinCurvas.serie = QStringLiteral("Serie sin curvas");
        sinCurvas.serieCodigo = 9002;
        insertarSitio(sinCurvas);
        const int an = analisisConInsumos(QStringLiteral("F"), {20, 10, 0, 50});
        Banderas b;
        b.p20 = false;
        insertarEscenario(an, s, QStringLiteral("Uno"), b);
        insertarEscenario(an, sinCurvas, QStringLiteral("Sin curvas"));
        insertarEscenario(an, s, QStringLiteral("Dos"));
        auto v = abrir(an);
        // Opening with these three scenarios yields exactly one message.
        QCOMPARE(tomarMensajes().size(), 1);

        QVERIFY(v->bandasDe(*v->Grafico2).isEmpty()); // unticked
        v->chkarea->setChecked(true);
        const auto lista = v->bandasDe(*v->Grafico2);
        // The cost band, two levels of "Uno" (P20 hidden), three of "Dos".
        QCOMPARE(lista.size(), 6);
        // First comes the cost band: silver with a vertical hatch, from 1.0 to 1.5 for the stored
        // fertilizer 0 / 50.
        QCOMPARE(lista[0].color, kPlata);
        QCOMPARE(lista[0].trama, Qt::VerPattern);
        QVERIFY(qAbs(lista[0].esquinas[0].y() - 1.0) < 1e-12);
        QVERIFY(qAbs(lista[0].esquinas[2].y() - 1.5) < 1e-12);
        // Each income band brackets its own drawn curve: at 160 and 220.
        for (int i = 1; i < lista.size(); ++i) {
            QCOMPARE(lista[i].trama, Qt::FDiagPattern);
            bool suya = false;
            for (platform::Serie* se : v->Grafico2->series()) {
                if (se->puntos().isEmpty() || se->color() != lista[i].color || !se->active() ||
                    se->eje() != platform::EjeVertical::Izquierdo)
                    continue;
                const QPointF primero = se->puntos().first();
                if (qAbs(lista[i].esquinas[0].y() - primero.y() * 160 / 200) < 1e-9 &&
                    qAbs(lista[i].esquinas[3].y() - primero.y() * 220 / 200) < 1e-9 &&
                    qAbs(lista[i].esquinas[1].y() - se->puntos().last().y() * 160 / 200) < 1e-9)
                    suya = true;
            }
            QVERIFY2(suya, qPrintable(QString::number(i)));
            // Income bands span the Sitio's range, x 30 to 210.
            QCOMPARE(lista[i].esquinas[0].x(), 30.0);
            QCOMPARE(lista[i].esquinas[1].x(), 210.0);
        }

        // A level hidden since then loses its band; the enlarged chart shows
        // the same bands.
        v->Grafico2->serie(2)->setActive(false);
        QCOMPARE(v->bandasDe(*v->Grafico2).size(), 5);
        QCOMPARE(v->bandasDe(*frmGraficoAnalisis->graficoAnalisis).size(), 6);
    }

    // A scenario's bands are painted P80, Prom., P20: where they overlap,
    // the P20 hatch lies on top. Scenarios keep their grid order.
    void ordenDeLasBandasDeUnEscenario() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = analisisConInsumos(QStringLiteral("F"), {20, 10, 0, 50});
        insertarEscenario(an, s, QStringLiteral("Uno"));
        insertarEscenario(an, s, QStringLiteral("Dos"));
        auto v = abrir(an);
        v->chkarea->setChecked(true);
        const auto lista = v->bandasDe(*v->Grafico2);
        // One cost band plus three levels for each of the two scenarios.
        QCOMPARE(lista.size(), 7);
        // The main series of each band, by slot: P80 +2, Prom. +4, P20 +0.
        const int lugares[] = {2, 4, 0, 8, 10, 6};
        for (int i = 0; i < 6; ++i) {
            const QPointF primero = v->Grafico2->serie(lugares[i])->puntos().first();
            // lista[i + 1] skips the cost band at index 0.
            QVERIFY2(qAbs(lista[i + 1].esquinas[0].y() - primero.y() * 160 / 200) < 1e-9,
                     qPrintable(QString::number(i)));
            QVERIFY2(qAbs(lista[i + 1].esquinas[3].y() - primero.y() * 220 / 200) < 1e-9,
                     qPrintable(QString::number(i)));
        }
    }

    void sinDatosLegiblesNoHayBanda() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        // Fertilizer "Agua" with 0 % nitrogen, all four percentages 10.
        const int an = analisisConInsumos(QStringLiteral("Agua"), {10, 10, 10, 10}, 0);
        insertarEscenario(an, s, QStringLiteral("Uno"));
        auto v = abrir(an);
        v->chkarea->setChecked(true);
        // 0 % nitrogen: no cost band; income bands as usual.
        auto lista = v->bandasDe(*v->Grafico2);
        QCOMPARE(lista.size(), 3);
        // Not silver, so the first band is an income band and no cost band was added.
        QVERIFY(lista[0].color != kPlata);
        // An unreadable price: no income band, and painting says nothing.
        v->EPrecio->setText(QStringLiteral("abc"));
        QVERIFY(v->bandasDe(*v->Grafico2).isEmpty());
        v->Grafico2->imagen(QSize(600, 400));
        // No fertilizer chosen: no cost band either.
        v->EPrecio->setText(QStringLiteral("200"));
        // Index -1 leaves no fertilizer selected.
        v->CBFertilizantes->setCurrentIndex(-1);
        QCOMPARE(v->bandasDe(*v->Grafico2).size(), 3);
    }

    void pintarSinConsultasNiMoverLaFila() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = analisisConInsumos(QStringLiteral("F"), {20, 10, 0, 50});
        insertarEscenario(an, s, QStringLiteral("Uno"));
        insertarEscenario(an, s, QStringLiteral("Dos"));
        auto v = abrir(an);
        v->chkarea->setChecked(true);
        // Moves the grid to position 1; painting must leave it there.
        v->qryGrilla.irA(1);

        platform::Grafico* g = v->Grafico2;
        const QSize tamano(800, 500);
        g->resize(tamano);
        // grab paints the chart once before the counter exists, so any statements it causes fall
        // outside the count.
        g->grab();
        QImage con;
        {
            ContadorSql contador;
            QVERIFY(contador.activo());
            con = g->imagen(tamano);
            QCOMPARE(contador.cuenta, 0);
            store::Consulta prueba; // the counter does see statements
            prueba.abrir(QStringLiteral("SELECT 1"));
            QVERIFY(contador.cuenta > 0);
        }
        QCOMPARE(v->qryGrilla.posicion(), 1);

        // Silver hatch inside the cost band (1.0 to 1.5 u$s per kg of N),
        // none once unticked.
        const QPoint a = g->valorAPixel(QPointF(60, 1.45)).toPoint();
        const QPoint b = g->valorAPixel(QPointF(200, 1.05)).toPoint();
        const QRect dentro(a, b);
        // The zone must be large enough for more than 20 matching pixels to be possible.
        QVERIFY(dentro.width() > 20 && dentro.height() > 5);
        QVERIFY(pixeles(con, dentro, kPlata) > 20);
        v->chkarea->setChecked(false);
        QCOMPARE(pixeles(g->imagen(tamano), dentro, kPlata), 0);
    }

    void enPantallaSigueALosDeslizadores() {
        // On screen the bands are kept as a picture: it must follow the
        // tick and the sliders.
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = analisisConInsumos(QStringLiteral("F"), {0, 0, 0, 0});
        insertarEscenario(an, s, QStringLiteral("Uno"));
        auto v = abrir(an);
        // A normal, fixed-size window is shown, so the grab below captures the chart on screen.
        v->setWindowState(Qt::WindowNoState);
        v->resize(1366, 720);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        platform::Grafico* g = v->Grafico2;
        // repaint paints synchronously, so the grab sees the current state rather than a pending
        // update.
        auto pantalla = [&] {
            g->viewport()->repaint();
            return QGuiApplication::primaryScreen()->grabWindow(v->winId()).toImage();
        };
        // A zone between 1.2 and 1.4 u$s per kg of N, above the cost line at 1.
        const QPoint a = g->viewport()->mapTo(v.get(), g->valorAPixel(QPointF(60, 1.4)).toPoint());
        const QPoint b = g->viewport()->mapTo(v.get(), g->valorAPixel(QPointF(200, 1.2)).toPoint());
        const QRect zona(a, b);
        QVERIFY(zona.height() > 3);
        v->chkarea->setChecked(true);
        QCOMPARE(pixeles(pantalla(), zona, kPlata), 0); // 0 % / 0 %: a line at 1
        // An upper fertilizer percentage of 50 raises the band top to 1.5, covering the 1.2 to 1.4
        // zone.
        v->rxSMax2->setValue(50);
        QVERIFY(pixeles(pantalla(), zona, kPlata) > 20);
        v->chkarea->setChecked(false);
        QCOMPARE(pixeles(pantalla(), zona, kPlata), 0);
        v->close();
    }

    void ampliadoSinVentanaDeAnalisis() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = analisisConInsumos(QStringLiteral("F"), {20, 10, 0, 50});
        insertarEscenario(an, s, QStringLiteral("Uno"));
        auto v = abrir(an);
        platform::Grafico* g = frmGraficoAnalisis->graficoAnalisis;
        const QSize tamano(800, 500);
        // Silver pixels already present without bands; the ticked image must have more than 50
        // beyond these.
        const int sinBandas = pixeles(g->imagen(tamano), QRect(QPoint(0, 0), tamano), kPlata);
        v->chkarea->setChecked(true);
        QVERIFY(pixeles(g->imagen(tamano), QRect(QPoint(0, 0), tamano), kPlata) > sinBandas + 50);
        // The analysis window is made anew at each opening: once it is gone
        // the enlarged chart still draws, without bands.
        v.reset();
        QCOMPARE(frmGraficoAnalisis->ventanaAnalisis(), nullptr);
        g->imagen(tamano);
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test; the moc include is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestBandas)
#include "test_bandas.moc"
