#pragma once
// Fixture of the water calculator tests: a small soil profile with its
// thresholds written over the temporary database, and short ways to open the
// calculator on it and to read and type its cells.

#include "calculadorh.h"
#include "datosprueba.h"

#include <QList>
#include <QLocale>
#include <QStringList>

#include <memory>

namespace perfilhidrico {

inline const QLocale kComa(QLocale::Spanish, QLocale::Argentina);
inline const QLocale kPunto(QLocale::English, QLocale::UnitedStates);

// The profile of the tests: two layers of 200 mm (bottoms at 200 and 400 mm),
// LL 0.2, UL 0.4, bulk density 1.3; thresholds CC 100, MH 60, SC 30, Np 10.
// Written for núcleo 2 and series 6 (Pergamino / Rojas of the fixture).
inline constexpr int kNucleo = prueba::kPergamino;
inline constexpr int kSerie = prueba::kRojas;

// Replaces the layers and thresholds of a núcleo and series.
void perfil(const QList<int>& profundidades, double ll = 0.2, double ul = 0.4, int nucleo = kNucleo,
            int serie = kSerie);

// The calculator on a núcleo and series, shown (not modally).
std::unique_ptr<TFCalculadorH> abierto(int nucleo = kNucleo, int serie = kSerie);

// The text of a cell; a text typed into a cell (true when taken).
QString celda(const TFCalculadorH& c, int fila, int columna);
bool escribir(TFCalculadorH& c, int fila, int columna, const QString& texto);
QStringList fila(const TFCalculadorH& c, int f, const QList<int>& columnas);

} // namespace perfilhidrico
