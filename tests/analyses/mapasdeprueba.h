#pragma once
// Small región, landscape and profile maps for the picker tests: pictures and
// region files written into a test's program folder, and the rows that tie
// them to the database. Ids and names are far from any shipped row.

#include <QPoint>
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;
class TMapImage;

namespace pruebamapas {

// A plain picture of the given size ("png" or "bmp" by the file's extension).
void escribirImagen(const QString& archivo, int ancho, int alto);
// A region file in UTF-8 with a byte-order mark, lines ended by CR LF.
void escribirMapa(const QString& archivo, const QStringList& lineas);

// The fixture's ids.
inline constexpr int kRegionNorte = 9101, kRegionSur = 9102, kRegionSinMapa = 9103;
inline constexpr int kPergamino = 9201, kJunin = 9202, kRojas = 9203, kOtroNucleo = 9204;
inline constexpr int kTopoLoma = 9301, kTopoBajo = 9302, kTopoSinPerfil = 9303, kTopoOtra = 9304;
inline constexpr int kSeriePergamino = 9401, kSerieRojas = 9402, kSerieArroyo = 9403, kSeriePeyrano = 9404,
                     kSerieRamalloA = 9405, kSerieRamalloB = 9406;

// Writes every fixture file into RutaPrograma's data/ and inserts the rows:
//  región Norte: "Prueba Pergamino" (0, 0)-(100, 100), "Prueba Junín"
//    (100, 0)-(200, 100, no thumbnail file), a lake that names no núcleo
//    around (50, 150);
//  región Sur: "Prueba Rojas" (0, 0)-(100, 100); a third región whose map is
//    missing;
//  Pergamino's landscape: "Loma alta" (0, 0)-(100, 100), "Bajo d'Arroyo"
//    (100, 0)-(200, 100), note "*Zona urbana: no se cultiva" (circle around
//    (50, 150)), note "*Laguna" (100, 100)-(200, 200), "Sin perfil"
//    (200, 0)-(300, 100) whose profile is missing;
//  profile of Loma alta: positions 0 "Loma" (one series), 1 "Media loma" (two
//    series), 2 "Bajo" (none), each 50 x 50 from x = 0, 50, 100; position 5
//    holds a series but has no line;
//  profile of Bajo d'Arroyo: 0 "Alto" (Peyrano), 1 "Bajo" (two series both
//    named Ramallo).
void instalar();

// Pointer events on a map picture, with the pointer placed where they happen.
void mover(TMapImage* mapa, QPoint p);
void presionar(TMapImage* mapa, QPoint p, Qt::MouseButton boton = Qt::LeftButton);
void clic(TMapImage* mapa, QPoint p);
void salir(TMapImage* mapa);

// Drops the combo's list down and picks an item with the keyboard, as a user
// does.
void elegirEnLista(QComboBox* combo, int indice);

} // namespace pruebamapas
