// The región picker and the landscape picker, driven through their handlers
// on small maps of our own (mapasdeprueba.h).

#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "escenarionucleo.h"
#include "escenariopaisaje.h"
#include "estado.h"
#include "grillaconsulta.h"
#include "mapasdeprueba.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace pruebamapas;

namespace {

int regionGuardada() {
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT RegionId FROM Estado"));
    return c.entero(QStringLiteral("RegionId"));
}

void fijarRegion(int id) {
    store::ejecutar(QStringLiteral("UPDATE Estado SET RegionId = ?"), {id});
    tabEstado().refrescar();
}

// A landscape picker prepared the way the scenario dialog prepares it.
void prepararPaisaje(TFEscenarioPaisaje& p) {
    p.NucleoID = kPergamino;
    const QString base = RutaPrograma + QStringLiteral("data/prueba_pergamino");
    p.mapa->CargarImagen(base + QStringLiteral(".png"));
    p.mapa->CargarMapa(base + QStringLiteral(".map"));
    p.panNucleo->setTitle(QStringLiteral("Pergamino"));
}

} // namespace

class TestSelectores : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Región picker.
    void pasarYCerrarDevuelveElUltimoNucleo();
    void salirYEscDevuelvenCero();
    void clicElige();
    void miniaturaFaltanteEsSilenciosa();
    void disposicionFijaAlPasar();
    void regionRecordadaEnEstado();
    void mapaDeRegionFaltante();

    // Landscape picker.
    void notaFlotante();
    void notaNoSeElige();
    void unidadElegida();
    void unidadConApostrofoYSinPerfil();
    void posicionesYSeries();
    void posicionFueraDelPerfil();
    void seriesDelMismoNombre();
    void serieSinTextoLibre();
    void nombresComoSeEscribieron();
    void seleccionConfirmada_data();
    void seleccionConfirmada();
    void preparadoPorElEscenario();
    void salirDelMapaBorraEtiquetas();

    void formatosDeLaGrilla_data();
    void formatosDeLaGrilla();

private:
    std::unique_ptr<CarpetaPrograma> carpeta_;
};

void TestSelectores::init() {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    carpeta_.reset(); // a skipped test leaves its folder: close it before the next opens
    carpeta_ = std::make_unique<CarpetaPrograma>();
    instalar();
}

void TestSelectores::cleanup() {
    QVERIFY2(carpeta_->dialogos.inesperados.isEmpty(), qPrintable(carpeta_->dialogos.inesperados.join("; ")));
    carpeta_.reset();
}

void TestSelectores::pasarYCerrarDevuelveElUltimoNucleo() {
    fijarRegion(kRegionNorte);
    TFEscenarioNucleo v;
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QCOMPARE(v.imgMapa->Map().size(), 4);
    QCOMPARE(v.NucleoID, 0);

    mover(v.imgMapa, QPoint(20, 20));
    QCOMPARE(v.NucleoID, kPergamino);
    QVERIFY(v.lblNucleo->isVisible());
    QCOMPARE(v.lblNucleo->text(), QStringLiteral("Prueba Pergamino"));
    QCOMPARE(v.panNucleo->title(), QStringLiteral("Prueba Pergamino"));
    QVERIFY(v.panNucleo->isVisible());

    // Off every region: the name goes, the núcleo stays.
    mover(v.imgMapa, QPoint(250, 150));
    QVERIFY(!v.lblNucleo->isVisible());
    QVERIFY(v.lblNucleo->text().isEmpty());
    QVERIFY(!v.panNucleo->isVisible());
    QCOMPARE(v.NucleoID, kPergamino);

    // Over a region whose name is no núcleo: nothing is chosen.
    mover(v.imgMapa, QPoint(50, 150));
    QCOMPARE(v.lblNucleo->text(), QStringLiteral("Lago sin núcleo"));
    QCOMPARE(v.NucleoID, 0);

    mover(v.imgMapa, QPoint(20, 20));
    mover(v.imgMapa, QPoint(250, 150));
    v.close(); // the title bar's close box
    QVERIFY(!v.isVisible());
    QCOMPARE(v.NucleoID, kPergamino);
    QVERIFY(carpeta_->dialogos.mensajes.isEmpty());
}

void TestSelectores::salirYEscDevuelvenCero() {
    fijarRegion(kRegionNorte);
    {
        TFEscenarioNucleo v;
        v.show();
        mover(v.imgMapa, QPoint(20, 20));
        QCOMPARE(v.NucleoID, kPergamino);
        // Esc in the región list only closes the list.
        v.cboRegion->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(v.cboRegion->view()->window()));
        QTest::keyClick(v.cboRegion->view(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!v.cboRegion->view()->isVisible());
        QVERIFY(v.isVisible());
        QCOMPARE(v.NucleoID, kPergamino);
        QCOMPARE(v.imgMapa->Map().size(), 4);
        QTest::keyClick(&v, Qt::Key_Escape);
        QVERIFY(!v.isVisible());
        QCOMPARE(v.NucleoID, 0);
        QCOMPARE(v.result(), int(QDialog::Rejected));
    }
    {
        TFEscenarioNucleo v;
        v.show();
        mover(v.imgMapa, QPoint(20, 20));
        QCOMPARE(v.Button1->text(), QStringLiteral("Salir"));
        v.Button1->click();
        QVERIFY(!v.isVisible());
        QCOMPARE(v.NucleoID, 0);
    }
    // Shown modally, as the scenario dialog shows it.
    TFEscenarioNucleo v;
    QTimer::singleShot(0, &v, [&] {
        mover(v.imgMapa, QPoint(20, 20));
        QTest::keyClick(&v, Qt::Key_Escape);
    });
    v.exec();
    QCOMPARE(v.NucleoID, 0);
}

void TestSelectores::clicElige() {
    fijarRegion(kRegionNorte);
    {
        // Outside every region a click does nothing.
        TFEscenarioNucleo v;
        v.show();
        clic(v.imgMapa, QPoint(250, 150));
        QVERIFY(v.isVisible());
        clic(v.imgMapa, QPoint(20, 20));
        QVERIFY(!v.isVisible());
        QCOMPARE(v.NucleoID, kPergamino);
    }
    // A region that names no núcleo closes the window with nothing chosen.
    TFEscenarioNucleo v;
    v.show();
    mover(v.imgMapa, QPoint(20, 20));
    clic(v.imgMapa, QPoint(50, 150));
    QVERIFY(!v.isVisible());
    QCOMPARE(v.NucleoID, 0);
}

void TestSelectores::miniaturaFaltanteEsSilenciosa() {
    fijarRegion(kRegionNorte);
    TFEscenarioNucleo v;
    v.show();
    mover(v.imgMapa, QPoint(20, 20));
    QVERIFY(!v.imgNucleo->pixmap().isNull());
    // Junín has no thumbnail file: the box names it over an empty picture,
    // without a message, and Junín is the núcleo under the pointer.
    mover(v.imgMapa, QPoint(150, 20));
    QCOMPARE(v.lblNucleo->text(), QStringLiteral("Prueba Junín"));
    QCOMPARE(v.NucleoID, kJunin);
    QCOMPARE(v.panNucleo->title(), QStringLiteral("Prueba Junín"));
    QVERIFY(v.panNucleo->isVisible());
    QVERIFY(v.imgNucleo->pixmap().isNull());
    QVERIFY(carpeta_->dialogos.mensajes.isEmpty());
    mover(v.imgMapa, QPoint(20, 20));
    QVERIFY(!v.imgNucleo->pixmap().isNull());
    clic(v.imgMapa, QPoint(150, 20));
    QCOMPARE(v.NucleoID, kJunin);
}

void TestSelectores::disposicionFijaAlPasar() {
    fijarRegion(kRegionNorte);
    TFEscenarioNucleo v;
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    const QRect lista = v.cboRegion->geometry();
    const QRect mapa = v.scrMapa->geometry();
    // The longest name of the fixture, another, then off every region.
    for (const QPoint p : {QPoint(150, 20), QPoint(20, 20), QPoint(250, 150)}) {
        mover(v.imgMapa, p);
        QCoreApplication::processEvents();
        QCOMPARE(v.cboRegion->geometry(), lista);
        QCOMPARE(v.scrMapa->geometry(), mapa);
    }
}

void TestSelectores::regionRecordadaEnEstado() {
    fijarRegion(kRegionNorte);
    {
        TFEscenarioNucleo v;
        v.show();
        QCOMPARE(v.cboRegion->currentText(), QStringLiteral("Prueba Norte"));
        // The user drops the list down and picks Sur.
        const int sur = v.cboRegion->findData(kRegionSur);
        QVERIFY(sur >= 0);
        elegirEnLista(v.cboRegion, sur);
        QCOMPARE(v.imgMapa->Map(), QStringList{QStringLiteral("r,0,0,100,100,Prueba Rojas")});
        QCOMPARE(v.imgMapa->size(), QSize(200, 200));
        QCOMPARE(tabEstado().valor(QStringLiteral("RegionId")).toInt(), kRegionSur);
        mover(v.imgMapa, QPoint(20, 20));
        QCOMPARE(v.NucleoID, kRojas);
        v.close();
    }
    QCOMPARE(regionGuardada(), kRegionSur);
    QCOMPARE(tabEstado().valor(QStringLiteral("RegionId")).toInt(), kRegionSur);
    {
        // The next opening shows Sur. A choice by keyboard, without the
        // drop-down, changes the map too.
        TFEscenarioNucleo v;
        v.show();
        QCOMPARE(v.cboRegion->currentText(), QStringLiteral("Prueba Sur"));
        QCOMPARE(v.imgMapa->Map().size(), 1);
        const int norte = v.cboRegion->findData(kRegionNorte);
        QCOMPARE(norte, v.cboRegion->currentIndex() - 1);
        QTest::keyClick(v.cboRegion, Qt::Key_Up);
        QCOMPARE(v.cboRegion->currentIndex(), norte);
        QCOMPARE(v.imgMapa->Map().size(), 4);
        QTest::keyClick(&v, Qt::Key_Escape); // leaving with "Salir" keeps the región too
    }
    QCOMPARE(regionGuardada(), kRegionNorte);
}

void TestSelectores::mapaDeRegionFaltante() {
    fijarRegion(kRegionSinMapa);
    TFEscenarioNucleo v;
    v.show();
    QCOMPARE(carpeta_->dialogos.mensajes.size(), 1);
    const auto& m = carpeta_->dialogos.mensajes.first();
    QVERIFY2(m.texto.contains(QStringLiteral("No se pudo abrir el mapa de la región \"Prueba sin mapa\"")),
             qPrintable(m.texto));
    QVERIFY(m.texto.contains(QStringLiteral("prueba_no_existe.png")));
    QVERIFY(v.isVisible());
    QVERIFY(v.imgMapa->Map().isEmpty());
    // The picker stays usable: another región, a hover, a choice.
    const int norte = v.cboRegion->findData(kRegionNorte);
    elegirEnLista(v.cboRegion, norte);
    clic(v.imgMapa, QPoint(20, 20));
    QCOMPARE(v.NucleoID, kPergamino);
    QCOMPARE(carpeta_->dialogos.mensajes.size(), 1);
    // Picking the región without a map again tells it once more, once.
    elegirEnLista(v.cboRegion, v.cboRegion->findData(kRegionSinMapa));
    QCOMPARE(carpeta_->dialogos.mensajes.size(), 2);
    QVERIFY(v.imgMapa->Map().isEmpty());
    elegirEnLista(v.cboRegion, norte);
    QCOMPARE(carpeta_->dialogos.mensajes.size(), 2);
    QCOMPARE(v.imgMapa->Map().size(), 4);
    v.close();
    QCOMPARE(regionGuardada(), kRegionNorte);
}

void TestSelectores::notaFlotante() {
    TFEscenarioPaisaje p;
    prepararPaisaje(p);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QVERIFY(p.labhint->isHidden());

    mover(p.mapa, QPoint(20, 20));
    QCOMPARE(p.lblUnidadTemp->text(), QStringLiteral("Loma alta"));
    QVERIFY(p.labhint->isHidden());

    const QString nota = QStringLiteral("*Zona urbana: no se cultiva");
    mover(p.mapa, QPoint(50, 150));
    QVERIFY(p.labhint->isVisible());
    QCOMPARE(p.labhint->toPlainText(), nota.mid(1));
    QCOMPARE(p.labhint->pos(), QPoint(90, 170));
    QCOMPARE(p.labhint->width(), 7 * int(nota.size()) + 7);
    QCOMPARE(p.lblUnidadTemp->text(), QStringLiteral("Loma alta")); // notes leave the unit label

    // Straight onto another note: the first keeps its text and place.
    mover(p.mapa, QPoint(150, 150));
    QCOMPARE(p.labhint->toPlainText(), nota.mid(1));
    QCOMPARE(p.labhint->pos(), QPoint(90, 170));
    // Off every region: still shown; onto a unit: hidden.
    mover(p.mapa, QPoint(250, 150));
    QVERIFY(p.labhint->isVisible());
    QVERIFY(p.lblUnidadTemp->text().isEmpty());
    mover(p.mapa, QPoint(150, 20));
    QVERIFY(p.labhint->isHidden());
    QCOMPARE(p.lblUnidadTemp->text(), QStringLiteral("Bajo d'Arroyo"));
    // The next note starts where it is met.
    mover(p.mapa, QPoint(120, 130));
    QCOMPARE(p.labhint->toPlainText(), QStringLiteral("Laguna"));
    QCOMPARE(p.labhint->pos(), QPoint(160, 150));
}

void TestSelectores::notaNoSeElige() {
    TFEscenarioPaisaje p;
    prepararPaisaje(p);
    p.show();
    presionar(p.mapa, QPoint(20, 20));
    QCOMPARE(p.ToposecuenciaID, kTopoLoma);
    presionar(p.mapaPerfil, QPoint(60, 10));
    QCOMPARE(p.SerieCodigo, kSerieRojas);
    QVERIFY(p.CBSerieSuelos->isEnabled());
    const int horizontes = p.dbgSeries->rowCount();
    QVERIFY(horizontes > 0);
    // A press on a note, off every region, or with another button off every
    // region: the unit, position and series stay as they were.
    const QList<std::pair<QPoint, Qt::MouseButton>> extraviadas{
        {QPoint(50, 150), Qt::LeftButton}, {QPoint(150, 150), Qt::LeftButton}, {QPoint(250, 150), Qt::RightButton}};
    for (const auto& [punto, boton] : extraviadas) {
        presionar(p.mapa, punto, boton);
        QCOMPARE(p.ToposecuenciaID, kTopoLoma);
        QCOMPARE(p.lblUnidadSeleccionada->text(), QStringLiteral("Loma alta"));
        QCOMPARE(p.mapaPerfil->Map().size(), 3);
        QCOMPARE(p.PosicionEnTopo, 1);
        QCOMPARE(p.SerieCodigo, kSerieRojas);
        QCOMPARE(p.CBSerieSuelos->count(), 2);
        QVERIFY(p.CBSerieSuelos->isEnabled());
        QCOMPARE(p.dbgSeries->rowCount(), horizontes);
        QCOMPARE(p.lblPosicionSeleccionada->text(), QStringLiteral("Media loma"));
    }
    QVERIFY(carpeta_->dialogos.mensajes.isEmpty());
}

void TestSelectores::unidadElegida() {
    TFEscenarioPaisaje p;
    prepararPaisaje(p);
    p.SerieCodigo = 77;
    p.PosicionEnTopo = 3;
    p.show();
    QCOMPARE(p.dbgEscenarios->rowCount(), 0);
    QCOMPARE(p.dbgSeries->rowCount(), 0);
    presionar(p.mapa, QPoint(20, 20));
    // The unit of this núcleo, not the one of the same name elsewhere.
    QCOMPARE(p.ToposecuenciaID, kTopoLoma);
    QCOMPARE(p.lblUnidadSeleccionada->text(), QStringLiteral("Loma alta"));
    QCOMPARE(p.mapaPerfil->Map().size(), 3);
    QCOMPARE(p.mapaPerfil->size(), QSize(150, 50));
    QCOMPARE(p.qryUC.cantidad(), 2);
    QCOMPARE(p.dbgEscenarios->rowCount(), 2);
    QCOMPARE(p.dbgEscenarios->item(1, 0)->text(), QStringLiteral("Pe2"));
    QCOMPARE(p.dbgEscenarios->item(1, 3)->text(), QStringLiteral("30,5"));
    QCOMPARE(p.dbgEscenarios->horizontalHeaderItem(0)->text(), QStringLiteral("Símbolo"));
    QCOMPARE(p.CBSerieSuelos->count(), 0);
    QVERIFY(!p.CBSerieSuelos->isEnabled());
    QVERIFY(p.lblPosicionSeleccionada->text().isEmpty());
    // The scenario's position and series were another unit's: none is
    // chosen until the user picks here, and the choice cannot be confirmed.
    QCOMPARE(p.SerieCodigo, 0);
    QCOMPARE(p.PosicionEnTopo, -1);
    QVERIFY(!p.Button2->isEnabled());
}

void TestSelectores::unidadConApostrofoYSinPerfil() {
    TFEscenarioPaisaje p;
    prepararPaisaje(p);
    p.show();
    presionar(p.mapa, QPoint(150, 20));
    QCOMPARE(p.ToposecuenciaID, kTopoBajo);
    QCOMPARE(p.mapaPerfil->Map().size(), 2);
    presionar(p.mapaPerfil, QPoint(10, 10));
    QCOMPARE(p.SerieCodigo, kSeriePeyrano);

    // The profile file is missing: the unit is chosen, and nothing of the
    // previous unit (profile, position, series, horizons) stays.
    presionar(p.mapa, QPoint(250, 20));
    QCOMPARE(p.ToposecuenciaID, kTopoSinPerfil);
    QCOMPARE(p.lblUnidadSeleccionada->text(), QStringLiteral("Sin perfil"));
    QVERIFY(p.mapaPerfil->Map().isEmpty());
    QVERIFY(p.mapaPerfil->imagen().isNull());
    QCOMPARE(p.PosicionEnTopo, -1);
    QCOMPARE(p.SerieCodigo, 0);
    QCOMPARE(p.CBSerieSuelos->count(), 0);
    QVERIFY(!p.CBSerieSuelos->isEnabled());
    QVERIFY(p.lblPosicionSeleccionada->text().isEmpty());
    QCOMPARE(p.dbgSeries->rowCount(), 0);
    QVERIFY(carpeta_->dialogos.mensajes.isEmpty());

    // Back on a unit with its profile, everything works again.
    presionar(p.mapa, QPoint(20, 20));
    QCOMPARE(p.ToposecuenciaID, kTopoLoma);
    QCOMPARE(p.mapaPerfil->Map().size(), 3);
}

void TestSelectores::posicionesYSeries() {
    TFEscenarioPaisaje p;
    prepararPaisaje(p);
    p.show();
    presionar(p.mapa, QPoint(20, 20));

    // One series: shown, chosen, but the list cannot be changed.
    mover(p.mapaPerfil, QPoint(10, 10));
    QCOMPARE(p.lblPosicionTemp->text(), QStringLiteral("Loma"));
    presionar(p.mapaPerfil, QPoint(10, 10));
    QCOMPARE(p.PosicionEnTopo, 0);
    QCOMPARE(p.CBSerieSuelos->count(), 1);
    QCOMPARE(p.CBSerieSuelos->currentText(), QStringLiteral("Pergamino"));
    QVERIFY(!p.CBSerieSuelos->isEnabled());
    QCOMPARE(p.SerieCodigo, kSeriePergamino);
    QCOMPARE(p.lblPosicionSeleccionada->text(), QStringLiteral("Loma"));
    QCOMPARE(p.dbgSeries->rowCount(), 3);
    QCOMPARE(p.dbgSeries->item(0, 0)->text(), QStringLiteral("Ap"));
    QCOMPARE(p.dbgSeries->item(2, 2)->text(), QStringLiteral(" ")); // a zero shows blank

    // Two series: the first is chosen, the other can be picked.
    presionar(p.mapaPerfil, QPoint(60, 10));
    QCOMPARE(p.PosicionEnTopo, 1);
    QCOMPARE(p.CBSerieSuelos->count(), 2);
    QVERIFY(p.CBSerieSuelos->isEnabled());
    QCOMPARE(p.SerieCodigo, kSerieRojas);
    elegirEnLista(p.CBSerieSuelos, 1);
    QCOMPARE(p.SerieCodigo, kSerieArroyo);
    QCOMPARE(p.dbgSeries->rowCount(), 2);

    QVERIFY(p.Button2->isEnabled());

    // No series: list and horizons empty, and no series of another
    // position stays chosen.
    presionar(p.mapaPerfil, QPoint(110, 10));
    QCOMPARE(p.PosicionEnTopo, 2);
    QCOMPARE(p.CBSerieSuelos->count(), 0);
    QVERIFY(p.CBSerieSuelos->currentText().isEmpty());
    QVERIFY(!p.CBSerieSuelos->isEnabled());
    QCOMPARE(p.dbgSeries->rowCount(), 0);
    QVERIFY(p.lblPosicionSeleccionada->text().isEmpty());
    QCOMPARE(p.SerieCodigo, 0);
    QVERIFY(!p.Button2->isEnabled());
}

void TestSelectores::posicionFueraDelPerfil() {
    TFEscenarioPaisaje p;
    prepararPaisaje(p);
    p.show();
    presionar(p.mapa, QPoint(20, 20));
    presionar(p.mapaPerfil, QPoint(60, 10));
    const int serie = p.SerieCodigo;

    // A press outside every position changes nothing: the position and its
    // series stay chosen.
    p.mapaPerfil->setImagen(QPixmap(200, 50));
    presionar(p.mapaPerfil, QPoint(180, 10));
    QCOMPARE(p.PosicionEnTopo, 1);
    QCOMPARE(p.SerieCodigo, serie);
    QVERIFY(p.Button2->isEnabled());
    QCOMPARE(p.CBSerieSuelos->count(), 2);
    QCOMPARE(p.ToposecuenciaID, kTopoLoma);
    mover(p.mapaPerfil, QPoint(180, 10));
    QVERIFY(p.lblPosicionTemp->text().isEmpty());

    // A position with series but no line on the profile: the label stays.
    p.RefrescarCBySeries(5);
    QCOMPARE(p.lblPosicionSeleccionada->text(), QStringLiteral("Media loma"));
    QCOMPARE(p.CBSerieSuelos->currentText(), QStringLiteral("Pergamino"));
    QCOMPARE(p.SerieCodigo, kSeriePergamino);
    QCOMPARE(p.PosicionEnTopo, 5);
    QVERIFY(carpeta_->dialogos.mensajes.isEmpty());
}

void TestSelectores::seriesDelMismoNombre() {
    TFEscenarioPaisaje p;
    prepararPaisaje(p);
    p.show();
    presionar(p.mapa, QPoint(150, 20));
    presionar(p.mapaPerfil, QPoint(60, 10));
    QCOMPARE(p.CBSerieSuelos->count(), 2);
    QCOMPARE(p.SerieCodigo, kSerieRamalloA);
    elegirEnLista(p.CBSerieSuelos, 1);
    QCOMPARE(p.SerieCodigo, kSerieRamalloA);
    // A text that no series has, set from code, keeps the current one.
    p.CBSerieSuelos->setEditText(QStringLiteral("Otra"));
    p.CBSerieSuelosChange();
    QCOMPARE(p.SerieCodigo, kSerieRamalloA);
}

// The series field offers the series found at the position and nothing
// else: typing never leaves a name on show that is not the one handed back.
void TestSelectores::serieSinTextoLibre() {
    TFEscenarioPaisaje p;
    prepararPaisaje(p);
    p.show();
    presionar(p.mapa, QPoint(20, 20));
    presionar(p.mapaPerfil, QPoint(60, 10));
    QCOMPARE(p.SerieCodigo, kSerieRojas);
    QTest::keyClicks(p.CBSerieSuelos, QStringLiteral("Gahanx"));
    const QString mostrada = p.CBSerieSuelos->currentText();
    QVERIFY2(mostrada == QStringLiteral("Rojas") || mostrada == QStringLiteral("Arroyo Dulce"), qPrintable(mostrada));
    QCOMPARE(p.SerieCodigo, mostrada == QStringLiteral("Rojas") ? kSerieRojas : kSerieArroyo);
    QCOMPARE(p.CBSerieSuelos->count(), 2);
    QVERIFY(!p.CBSerieSuelos->isEditable());
}

// The names the region files give show as written in every label, never
// as markup: a tag there would draw a heading or load a picture.
void TestSelectores::nombresComoSeEscribieron() {
    const QString marcado =
        QStringLiteral("<h1 style=\"color:red\">Loma</h1><img src=\"lote.png\" width=900 height=600> &amp; fin");
    const QString data = RutaPrograma + QStringLiteral("data/");
    escribirMapa(data + QStringLiteral("prueba_marcas.map"), {QStringLiteral("r,0,0,100,100,") + marcado});
    escribirMapa(data + QStringLiteral("prueba_marcas_perfil.map"),
                 {QStringLiteral("r,0,0,50,50,Loma"), QStringLiteral("r,50,0,100,50,") + marcado});

    store::ejecutar(QStringLiteral("UPDATE Toposecuencias SET ToposecuenciaNombre = ? WHERE ToposecuenciaID = ?"),
                    {marcado, kTopoLoma});

    TFEscenarioPaisaje p;
    prepararPaisaje(p);
    p.show();
    p.mapa->CargarMapa(data + QStringLiteral("prueba_marcas.map"));
    mover(p.mapa, QPoint(20, 20));
    presionar(p.mapa, QPoint(20, 20));
    QCOMPARE(p.ToposecuenciaID, kTopoLoma);
    p.mapaPerfil->CargarMapa(data + QStringLiteral("prueba_marcas_perfil.map"));
    mover(p.mapaPerfil, QPoint(60, 10));
    p.RefrescarCBySeries(1);
    for (const QLabel* l : {p.lblUnidadTemp, p.lblUnidadSeleccionada, p.lblPosicionTemp, p.lblPosicionSeleccionada}) {
        QCOMPARE(l->text(), marcado);
        QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName()));
    }

    fijarRegion(kRegionNorte);
    TFEscenarioNucleo n;
    n.show();
    n.imgMapa->CargarMapa(data + QStringLiteral("prueba_marcas.map"));
    mover(n.imgMapa, QPoint(20, 20));
    QCOMPARE(n.lblNucleo->text(), marcado);
    QCOMPARE(n.lblNucleo->textFormat(), Qt::PlainText);
}

namespace {

// Presses on the picker, written "U x,y" (the landscape map), "P x,y" (the
// profile) and "S i" (the i-th series of the list), separated by ";".
void recorrer(TFEscenarioPaisaje& p, const QString& pasos) {
    for (const QString& paso : pasos.split(u';', Qt::SkipEmptyParts)) {
        const QString t = paso.trimmed();
        const QStringList xy = t.mid(2).split(u',');
        if (t.startsWith(u'U'))
            presionar(p.mapa, QPoint(xy[0].toInt(), xy[1].toInt()));
        else if (t.startsWith(u'P'))
            presionar(p.mapaPerfil, QPoint(xy[0].toInt(), xy[1].toInt()));
        else
            elegirEnLista(p.CBSerieSuelos, t.mid(2).toInt());
    }
}

bool serieEnPosicion(int topo, int posicion, int serie) {
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT COUNT(*) AS n FROM SeriesXToposecuencia WHERE ToposecuenciaID = ? AND "
                           "OrdenEnToposec = ? AND SerieCodigo = ?"),
            {topo, posicion, serie});
    return c.entero(QStringLiteral("n")) > 0;
}

// A picker opened on a stored choice, as the scenario dialog opens it.
void prepararEleccion(TFEscenarioPaisaje& p, int topo, int posicion, int serie) {
    prepararPaisaje(p);
    p.SerieCodigo = serie;
    p.ToposecuenciaID = topo;
    p.PosicionEnTopo = posicion;
    store::Consulta t;
    t.abrir(QStringLiteral("SELECT * FROM Toposecuencias WHERE ToposecuenciaID = ?"), {topo});
    const QString base = RutaPrograma + QStringLiteral("data/") + t.texto(QStringLiteral("ToposecuenciaImg"));
    p.mapaPerfil->CargarImagen(base + QStringLiteral(".bmp"));
    p.mapaPerfil->CargarMapa(base + QStringLiteral(".map"));
    p.lblUnidadSeleccionada->setText(t.texto(QStringLiteral("ToposecuenciaNombre")));
    AbrirConsulta(p.qryUC, QStringLiteral("select * from UnidadesCartograficas where ToposecuenciaID = ?"), {topo});
    p.RefrescarCBySeries(posicion);
    if (p.qrySeriesXTopo.localizar(QStringLiteral("SerieCodigo"), serie))
        p.CBSerieSuelos->setCurrentIndex(
            p.CBSerieSuelos->findText(p.qrySeriesXTopo.texto(QStringLiteral("SerieNombre"))));
    p.RefrescarSeries();
}

} // namespace

// Whatever the user pressed, "Aceptar" hands back a unit, a position of it
// and a series found there, or is not offered: a scenario never stores a
// series of another unit or position. Opened again on what it handed back,
// the picker shows the same choice and confirms it unchanged.
void TestSelectores::seleccionConfirmada_data() {
    QTest::addColumn<QString>("pasos");
    QTest::addColumn<int>("topo"); // 0: nothing can be confirmed
    QTest::addColumn<int>("posicion");
    QTest::addColumn<int>("serie");
    QTest::newRow("unidad y posición") << "U 20,20; P 10,10" << kTopoLoma << 0 << kSeriePergamino;
    QTest::newRow("otra unidad sin elegir posición") << "U 20,20; P 10,10; U 150,20" << 0 << 0 << 0;
    QTest::newRow("otra unidad y su posición")
        << "U 20,20; P 10,10; U 150,20; P 10,10" << kTopoBajo << 0 << kSeriePeyrano;
    QTest::newRow("la misma unidad otra vez") << "U 20,20; P 10,10; U 20,20" << 0 << 0 << 0;
    QTest::newRow("segunda serie de la posición") << "U 20,20; P 60,10; S 1" << kTopoLoma << 1 << kSerieArroyo;
    QTest::newRow("otra posición con series") << "U 20,20; P 60,10; S 1; P 10,10" << kTopoLoma << 0 << kSeriePergamino;
    QTest::newRow("posición sin series") << "U 20,20; P 60,10; P 110,10" << 0 << 0 << 0;
    QTest::newRow("unidad sin perfil") << "U 20,20; P 10,10; U 250,20" << 0 << 0 << 0;
    QTest::newRow("una nota no cambia la elección")
        << "U 150,20; P 60,10; U 50,150" << kTopoBajo << 1 << kSerieRamalloA;
    QTest::newRow("sin tocar nada") << "" << kTopoLoma << 1 << kSerieArroyo;
}

void TestSelectores::seleccionConfirmada() {
    QFETCH(QString, pasos);
    QFETCH(int, topo);
    QFETCH(int, posicion);
    QFETCH(int, serie);
    // The picker opens on a stored choice of another unit.
    TFEscenarioPaisaje p;
    prepararEleccion(p, kTopoLoma, 1, kSerieArroyo);
    p.show();
    QVERIFY(p.Button2->isEnabled());
    recorrer(p, pasos);
    p.Button2->click();
    if (topo == 0) {
        QVERIFY(!p.Button2->isEnabled());
        p.accept();
        QVERIFY(p.isVisible());
        QCOMPARE(p.result(), int(QDialog::Rejected));
        return;
    }
    QVERIFY(!p.isVisible());
    QCOMPARE(p.result(), int(QDialog::Accepted));
    QCOMPARE(p.ToposecuenciaID, topo);
    QCOMPARE(p.PosicionEnTopo, posicion);
    QCOMPARE(p.SerieCodigo, serie);
    QVERIFY(serieEnPosicion(p.ToposecuenciaID, p.PosicionEnTopo, p.SerieCodigo));

    TFEscenarioPaisaje otra;
    prepararEleccion(otra, topo, posicion, serie);
    otra.show();
    otra.Button2->click();
    QCOMPARE(otra.result(), int(QDialog::Accepted));
    QCOMPARE(otra.ToposecuenciaID, topo);
    QCOMPARE(otra.PosicionEnTopo, posicion);
    QCOMPARE(otra.SerieCodigo, serie);

    // With nothing chosen there is nothing to confirm; Esc leaves.
    TFEscenarioPaisaje q;
    prepararPaisaje(q);
    q.show();
    QVERIFY(!q.Button2->isEnabled());
    q.hide();
    QTimer::singleShot(0, &q, [&] { QTest::keyClick(&q, Qt::Key_Escape); });
    QCOMPARE(q.exec(), int(QDialog::Rejected));
}

void TestSelectores::preparadoPorElEscenario() {
    TFEscenarioPaisaje p;
    prepararPaisaje(p);
    p.SerieCodigo = kSerieArroyo;
    p.ToposecuenciaID = kTopoLoma;
    p.PosicionEnTopo = 1;
    const QString base = RutaPrograma + QStringLiteral("data/prueba_topo_loma");
    p.mapaPerfil->CargarImagen(base + QStringLiteral(".bmp"));
    p.mapaPerfil->CargarMapa(base + QStringLiteral(".map"));
    p.lblUnidadSeleccionada->setText(QStringLiteral("Loma alta"));
    AbrirConsulta(p.qryUC, QStringLiteral("select * from UnidadesCartograficas where ToposecuenciaID = ?"),
                  {p.ToposecuenciaID});
    p.RefrescarCBySeries(p.PosicionEnTopo);
    // The scenario's own series (the list has just chosen its first one).
    QCOMPARE(p.SerieCodigo, kSerieRojas);
    QVERIFY(p.qrySeriesXTopo.localizar(QStringLiteral("SerieCodigo"), kSerieArroyo));
    p.CBSerieSuelos->setCurrentIndex(p.CBSerieSuelos->findText(p.qrySeriesXTopo.texto(QStringLiteral("SerieNombre"))));
    p.RefrescarSeries();
    p.show();
    QCOMPARE(p.SerieCodigo, kSerieArroyo);
    QCOMPARE(p.CBSerieSuelos->currentText(), QStringLiteral("Arroyo Dulce"));
    QCOMPARE(p.lblPosicionSeleccionada->text(), QStringLiteral("Media loma"));
    QCOMPARE(p.dbgEscenarios->rowCount(), 2);
    QCOMPARE(p.dbgSeries->rowCount(), 2);
}

void TestSelectores::salirDelMapaBorraEtiquetas() {
    TFEscenarioPaisaje p;
    prepararPaisaje(p);
    p.show();
    presionar(p.mapa, QPoint(20, 20));
    mover(p.mapa, QPoint(20, 20));
    mover(p.mapaPerfil, QPoint(10, 10));
    mover(p.mapa, QPoint(50, 150)); // a note
    salir(p.mapaPerfil);
    QVERIFY(p.lblPosicionTemp->text().isEmpty());
    mover(p.mapaPerfil, QPoint(10, 10));
    salir(p.mapa);
    QVERIFY(p.lblUnidadTemp->text().isEmpty());
    QVERIFY(p.lblPosicionTemp->text().isEmpty());
    QVERIFY(!p.labhint->isHidden()); // the note is not touched
}

void TestSelectores::formatosDeLaGrilla_data() {
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("formato");
    QTest::addColumn<QString>("coma");
    QTest::addColumn<QString>("punto");
    using grillas::Formato;
    QTest::newRow("un decimal") << QVariant(12.25) << int(Formato::UnDecimal) << "12,3"
                                << "12.3";
    QTest::newRow("entero sin decimales") << QVariant(20.0) << int(Formato::UnDecimal) << "20"
                                          << "20";
    QTest::newRow("cero en blanco") << QVariant(0.0) << int(Formato::UnDecimal) << " "
                                    << " ";
    QTest::newRow("casi cero en blanco") << QVariant(0.04) << int(Formato::UnDecimal) << " "
                                         << " ";
    QTest::newRow("negativo") << QVariant(-1.25) << int(Formato::UnDecimal) << "-1,3"
                              << "-1.3";
    QTest::newRow("decimal fijo") << QVariant(7.0) << int(Formato::FijoDecimal) << "7,0"
                                  << "7.0";
    QTest::newRow("decimal fijo cero") << QVariant(0.0) << int(Formato::FijoDecimal) << " "
                                       << " ";
    QTest::newRow("vacio") << QVariant() << int(Formato::FijoDecimal) << ""
                           << "";
    QTest::newRow("general") << QVariant(30.5) << int(Formato::General) << "30,5"
                             << "30.5";
    QTest::newRow("texto") << QVariant(QStringLiteral("Bt1")) << int(Formato::Texto) << "Bt1"
                           << "Bt1";
}

void TestSelectores::formatosDeLaGrilla() {
    QFETCH(QVariant, valor);
    QFETCH(int, formato);
    QFETCH(QString, coma);
    QFETCH(QString, punto);
    QCOMPARE(grillas::mostrar(valor, grillas::Formato(formato)), coma);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(grillas::mostrar(valor, grillas::Formato(formato)), punto);
}

QTEST_MAIN(TestSelectores)
#include "test_selectores.moc"
