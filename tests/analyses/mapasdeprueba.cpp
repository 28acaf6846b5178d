/*
 * Builds the map fixture for the picker tests and drives a map picture the way a user would.
 * instalar writes small one-colour pictures and region files into the data folder under
 * RutaPrograma. It then inserts the regions, núcleos, profiles, series and landscape units, whose
 * image columns name those files by their stem, without extension. Some rows deliberately point at
 * a stem that was never written. Every pointer helper goes through enviar, which moves the real
 * cursor before sending the event, so the cursor position and the event position agree. instalar
 * reads RutaPrograma and writes through store::ejecutar, so the program folder and database must
 * be ready before it runs.
 */
#include "mapasdeprueba.h"

#include "basedatos.h"
#include "mapimg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

namespace pruebamapas {

// QImage::save picks the format from the file's extension. A failed QVERIFY2 returns from this
// helper only, while QTest still records the failure against the running test.
void escribirImagen(const QString& archivo, int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    // One flat colour for the whole picture: only the size matters to the tests.
    img.fill(QColor(0xC8, 0xE6, 0xC9));
    QVERIFY2(img.save(archivo), qPrintable(archivo));
}

void escribirMapa(const QString& archivo, const QStringList& lineas) {
    QFile f(archivo);
    // WriteOnly truncates any earlier file. The file is closed when f goes out of scope at the end
    // of the function.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF");
    // The lines are joined by hand with CR LF and encoded as UTF-8 so accented names survive. The
    // last line gets no line ending.
    f.write(lineas.join(QStringLiteral("\r\n")).toUtf8());
}

void instalar() {
    // RutaPrograma is read when instalar is called, not before. mkpath does no harm when data/
    // already exists.
    const QString data = RutaPrograma + QStringLiteral("data/");
    QDir().mkpath(data);
    escribirImagen(data + "prueba_norte.png", 300, 200);
    // The first two names match núcleo rows inserted below. The empty third line and the circle
    // whose name matches no núcleo are cases for the region-file reader.
    escribirMapa(data + "prueba_norte.map",
                 {QStringLiteral("r,0,0,100,100,Prueba Pergamino"), QStringLiteral("r,100,0,200,100,Prueba Junín"),
                  QString(), QStringLiteral("c,0,100,100,Lago sin núcleo")});
    escribirImagen(data + "prueba_sur.png", 200, 200);
    escribirMapa(data + "prueba_sur.map", {QStringLiteral("r,0,0,100,100,Prueba Rojas")});

    // Names that start with '*' are notes rather than landscape units. "Loma alta", "Bajo
    // d'Arroyo" and "Sin perfil" match profile rows inserted below.
    escribirImagen(data + "prueba_pergamino.png", 300, 200);
    escribirMapa(data + "prueba_pergamino.map",
                 {QStringLiteral("r,0,0,100,100,Loma alta"), QStringLiteral("r,100,0,200,100,Bajo d'Arroyo"),
                  QStringLiteral("c,0,100,100,*Zona urbana: no se cultiva"),
                  QStringLiteral("r,100,100,200,200,*Laguna"), QStringLiteral("r,200,0,300,100,Sin perfil")});
    // Rojas gets a picture but no .map file.
    escribirImagen(data + "prueba_rojas.png", 100, 100);
    // Profile pictures are written as .bmp, and each profile's .map splits its picture into
    // 50-pixel-wide cells.
    escribirImagen(data + "prueba_topo_loma.bmp", 150, 50);
    escribirMapa(data + "prueba_topo_loma.map",
                 {QStringLiteral("r,0,0,50,50,Loma"), QStringLiteral("r,50,0,100,50,Media loma"),
                  QStringLiteral("r,100,0,150,50,Bajo")});
    escribirImagen(data + "prueba_topo_bajo.bmp", 100, 50);
    escribirMapa(data + "prueba_topo_bajo.map",
                 {QStringLiteral("r,0,0,50,50,Alto"), QStringLiteral("r,50,0,100,50,Bajo")});

    // Wraps store::ejecutar so each statement can be written as a UTF-8 literal with positional
    // parameters.
    auto sql = [](const char* s, const QVariantList& v) { store::ejecutar(QString::fromUtf8(s), v); };
    const char* region = "INSERT INTO Regiones (REGIONID, REGIONNOMBRE, REGIONIMAGEN) VALUES (?, ?, ?)";
    sql(region, {kRegionNorte, QStringLiteral("Prueba Norte"), QStringLiteral("prueba_norte")});
    sql(region, {kRegionSur, QStringLiteral("Prueba Sur"), QStringLiteral("prueba_sur")});
    // The image stem names a file that is never written.
    sql(region, {kRegionSinMapa, QStringLiteral("Prueba sin mapa"), QStringLiteral("prueba_no_existe")});
    const char* nucleo = "INSERT INTO Nucleos (NucleoID, NucleoNombre, NucleoImg350) VALUES (?, ?, ?)";
    sql(nucleo, {kPergamino, QStringLiteral("Prueba Pergamino"), QStringLiteral("prueba_pergamino")});
    // No picture is written for Junín's stem.
    sql(nucleo, {kJunin, QStringLiteral("Prueba Junín"), QStringLiteral("prueba_junin_sin_imagen")});
    sql(nucleo, {kRojas, QStringLiteral("Prueba Rojas"), QStringLiteral("prueba_rojas")});
    // This núcleo reuses Rojas's picture; only its id separates it from Rojas.
    sql(nucleo, {kOtroNucleo, QStringLiteral("Prueba otro núcleo"), QStringLiteral("prueba_rojas")});
    const char* topo = "INSERT INTO Toposecuencias (ToposecuenciaID, ToposecuenciaNucleoID, ToposecuenciaNombre, "
                       "ToposecuenciaImg) VALUES (?, ?, ?, ?)";
    sql(topo, {kTopoLoma, kPergamino, QStringLiteral("Loma alta"), QStringLiteral("prueba_topo_loma")});
    sql(topo, {kTopoBajo, kPergamino, QStringLiteral("Bajo d'Arroyo"), QStringLiteral("prueba_topo_bajo")});
    // Named on Pergamino's map, but its profile picture does not exist.
    sql(topo, {kTopoSinPerfil, kPergamino, QStringLiteral("Sin perfil"), QStringLiteral("prueba_no_existe")});
    // The same unit name in another núcleo must not be taken.
    sql(topo, {kTopoOtra, kOtroNucleo, QStringLiteral("Loma alta"), QStringLiteral("prueba_topo_bajo")});
    const char* sxt =
        "INSERT INTO SeriesXToposecuencia (ToposecuenciaID, OrdenEnToposec, SerieCodigo) VALUES (?, ?, ?)";
    // Rows are keyed by profile and position. Position 1 holds two series. Position 5 has a series
    // but no line in prueba_topo_loma.map, which has lines only for positions 0 to 2.
    sql(sxt, {kTopoLoma, 0, kSeriePergamino});
    sql(sxt, {kTopoLoma, 1, kSerieRojas});
    sql(sxt, {kTopoLoma, 1, kSerieArroyo});
    sql(sxt, {kTopoLoma, 5, kSeriePergamino});
    sql(sxt, {kTopoBajo, 0, kSeriePeyrano});
    sql(sxt, {kTopoBajo, 1, kSerieRamalloA});
    // Two rows at the same position whose series both carry the name "Ramallo".
    sql(sxt, {kTopoBajo, 1, kSerieRamalloB});
    const char* serie = "INSERT INTO Series (SerieCodigo, SerieNombre, SerieOrden, SerieHorizonte, SerieProfundidad, "
                        "SerieArena, SerieArcilla, SerieLimo, SeriePh, SerieMO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // A series has one row per horizon, ordered by SerieOrden. Pergamino has three horizons,
    // bottoming at 18, 45 and 120 cm.
    sql(serie,
        {kSeriePergamino, QStringLiteral("Pergamino"), 1, QStringLiteral("Ap"), 18.0, 12.25, 24.0, 63.75, 5.8, 3.1});
    sql(serie,
        {kSeriePergamino, QStringLiteral("Pergamino"), 2, QStringLiteral("Bt1"), 45.0, 8.0, 36.0, 56.0, 6.2, 1.2});
    // The deepest horizon has zero sand, clay, silt and organic matter.
    sql(serie, {kSeriePergamino, QStringLiteral("Pergamino"), 3, QStringLiteral("C"), 120.0, 0.0, 0.0, 0.0, 7.0, 0.0});
    sql(serie, {kSerieRojas, QStringLiteral("Rojas"), 1, QStringLiteral("A"), 20.0, 10.0, 25.0, 65.0, 6.0, 2.5});
    sql(serie,
        {kSerieArroyo, QStringLiteral("Arroyo Dulce"), 1, QStringLiteral("A"), 22.0, 30.0, 20.0, 50.0, 6.1, 2.8});
    sql(serie,
        {kSerieArroyo, QStringLiteral("Arroyo Dulce"), 2, QStringLiteral("B"), 50.0, 25.0, 30.0, 45.0, 6.5, 1.0});
    sql(serie, {kSeriePeyrano, QStringLiteral("Peyrano"), 1, QStringLiteral("A"), 25.0, 9.0, 27.0, 64.0, 5.9, 3.0});
    sql(serie, {kSerieRamalloA, QStringLiteral("Ramallo"), 1, QStringLiteral("A"), 20.0, 5.0, 30.0, 65.0, 6.0, 2.0});
    sql(serie, {kSerieRamalloB, QStringLiteral("Ramallo"), 1, QStringLiteral("A"), 30.0, 6.0, 31.0, 63.0, 6.3, 1.9});
    const char* uc = "INSERT INTO UnidadesCartograficas (ToposecuenciaID, Simbolo, Paisaje, Suelo, Porcentaje, "
                     "Posicion, Limitantes) VALUES (?, ?, ?, ?, ?, ?, ?)";
    // Landscape units of the Loma alta profile, matched by Suelo name to the series above.
    sql(uc, {kTopoLoma, QStringLiteral("Pe1"), QStringLiteral("Loma"), QStringLiteral("Pergamino"), 70.0,
             QStringLiteral("Loma"), QString()});
    sql(uc, {kTopoLoma, QStringLiteral("Pe2"), QStringLiteral("Media loma"), QStringLiteral("Rojas"), 30.5,
             QStringLiteral("Media loma"), QStringLiteral("Erosión")});
}

namespace {

// Maps the widget point to screen coordinates and places the cursor there. sendEvent delivers the
// event synchronously, so the widget's handler has finished when this returns. boton is the button
// that changed; botones are the buttons held after the event.
void enviar(TMapImage* mapa, QEvent::Type tipo, QPoint p, Qt::MouseButton boton, Qt::MouseButtons botones) {
    const QPoint global = mapa->mapToGlobal(p);
    QCursor::setPos(global);
    QMouseEvent ev(tipo, QPointF(p), QPointF(global), boton, botones, Qt::NoModifier);
    QApplication::sendEvent(mapa, &ev);
}

} // namespace

void mover(TMapImage* mapa, QPoint p) {
    // A plain move with no button involved.
    enviar(mapa, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
}

void presionar(TMapImage* mapa, QPoint p, Qt::MouseButton boton) {
    // The pressed button is both the one that changed and the only one held.
    enviar(mapa, QEvent::MouseButtonPress, p, boton, boton);
}

// Moves first so hover state matches the click point. The release always reports the left button,
// whatever the press would accept.
void clic(TMapImage* mapa, QPoint p) {
    mover(mapa, p);
    presionar(mapa, p);
    enviar(mapa, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

// Opens the real popup and waits until it is exposed, so the key reaches a visible list. Return
// then commits the highlighted row the way a keyboard choice does. After checking that the popup
// closed, processEvents lets any queued handlers run before the caller checks.
void elegirEnLista(QComboBox* combo, int indice) {
    combo->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(combo->view()->window()));
    combo->view()->setCurrentIndex(combo->model()->index(indice, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QVERIFY(!combo->view()->isVisible());
    QCoreApplication::processEvents();
}

void salir(TMapImage* mapa) {
    // A bare Leave event; the cursor stays where the last move placed it.
    QEvent ev(QEvent::Leave);
    QApplication::sendEvent(mapa, &ev);
}

} // namespace pruebamapas
