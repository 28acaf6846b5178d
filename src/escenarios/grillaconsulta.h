#pragma once
// Read-only grids over a query snapshot (store::Consulta), and the display
// formats their number columns use. The pickers show the cartographic units
// and the horizons of a soil series this way.

#include <QList>
#include <QString>
#include <QVariant>

class QTableWidget;

namespace store {
class Consulta;
}

namespace grillas {

enum class Formato {
    Texto,       // as stored
    General,     // a number in its shortest form
    UnDecimal,   // "0.#": at most one decimal; zero shows as a blank
    FijoDecimal, // "0.0": always one decimal; zero shows as a blank
};

struct Columna {
    QString campo;
    QString titulo; // the field's name when empty
    Formato formato = Formato::Texto;
};

// The text a grid shows for a value, with the user's decimal separator. An
// empty value shows as an empty text; a number that rounds to zero in the
// blank-zero formats shows as a blank.
QString mostrar(const QVariant& valor, Formato formato);

// Sets a read-only grid's columns: sized to their contents, or sharing the
// grid's width.
void preparar(QTableWidget* grilla, const QList<Columna>& columnas, bool repartirAncho = false);
// Fills the grid with the query's rows (an inactive query gives no rows).
void llenar(QTableWidget* grilla, const store::Consulta& consulta, const QList<Columna>& columnas);

} // namespace grillas
