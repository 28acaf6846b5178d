#pragma once
// The spreadsheet of an analysis, without any window: one sheet per scenario
// with its coefficients, prices and reference nitrogen in rows 1 to 5 and a
// table of nitrogen doses 40 to 190 kg/ha in rows 9 to 24 whose cells are
// live formulas over the parameter cells. Each formula is stored with its
// value, computed by the same curve functions that draw the charts, so that
// a reader that does not recalculate shows the program's numbers.

#include "curvas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace hojacalculo {

// What one sheet shows. The levels come in the sheet's order: P80 (row 3),
// Promedio (row 4), P20 (row 5).
struct Hoja {
    QString nombre;
    std::array<curvas::Coeficientes, 3> coeficientes;
    // Whether each level has a curve: a level without one keeps its
    // coefficient row (B to D, I and J) and its group of the dose table
    // empty.
    std::array<bool, 3> conCurva{true, true, true};
    double modificador = 0; // m
    double precio = 0;      // grain price, u$s per tonne of grain
    double costoN = 0;      // u$s per tonne of nitrogen
    double nRef = 0;        // reference available nitrogen, kg/ha
};

// A numeric cell of a sheet: row and column from 1, the formula text ("" for
// a plain number) and its value.
struct Celda {
    int fila = 0;
    int columna = 0;
    QString formula;
    double valor = 0;
};

// Every number and formula of a sheet, in the order they are written.
QList<Celda> celdasNumericas(const Hoja& hoja);

// "A1" for row 1, column 1.
QString referencia(int fila, int columna);

// Tab names that a spreadsheet program accepts, one per scenario name, in
// order: at most 31 characters, none of []:*?/\, no apostrophe at either end,
// not empty, not "History", no two equal ignoring case.
QStringList nombresPestanas(const QStringList& nombres);

// Why a sheet cannot be written (a value that is not a finite number), or ""
// when it can.
QString problema(const Hoja& hoja);

// Writes the workbook at ruta. The file is written beside it under a
// temporary name and put in its place only once complete, so a failure
// leaves whatever file was there untouched. Every cell the library refuses
// (a text longer than a cell holds) fails the whole workbook. An empty list
// gives one empty sheet "Hoja1". Returns "" on success, else the cause of
// the failure in words, with the library's text as detail.
QString guardarLibro(const QString& ruta, const QList<Hoja>& hojas);

} // namespace hojacalculo
