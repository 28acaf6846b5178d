/*
 * Turns query values into grid text and fills QTableWidget grids from a store::Consulta. preparar
 * sets read-only, whole-row single selection and the headings once. llenar then rebuilds every
 * cell from the query, with mostrar formatting each one, so it must run again each time the query
 * changes.
 */
#include "grillaconsulta.h"

#include "consulta.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

#include <cmath>

namespace grillas {

QString mostrar(const QVariant& valor, Formato formato) {
    // A null or invalid value gives an empty text in every format.
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (formato == Formato::Texto)
        return valor.toString();
    bool ok = false;
    const double v = valor.toDouble(&ok);
    // A value that does not convert to a number is shown as stored, even in a number column.
    if (!ok)
        return valor.toString();
    const QLocale local;
    switch (formato) {
    case Formato::General:
        // Shortest form: 2.50 shows as "2.5", with the user's decimal separator.
        return local.toString(v, 'g', QLocale::FloatingPointShortest);
    case Formato::UnDecimal:
    case Formato::FijoDecimal: {
        // The value is rounded to one decimal before the zero test, so 0.04 rounds to 0.0 and
        // shows as a blank, and 2.34 becomes 2.3.
        const double redondeado = std::round(v * 10.0) / 10.0;
        if (redondeado == 0.0)
            return QStringLiteral(" ");
        QString t = local.toString(redondeado, 'f', 1);
        if (formato == Formato::UnDecimal) {
            // UnDecimal drops a trailing zero decimal: 3.0 gives "3.0" and then "3", while 3.2
            // stays "3.2".
            const QString cero = local.decimalPoint() + local.zeroDigit();
            if (t.endsWith(cero))
                t.chop(cero.size());
        }
        return t;
    }
    case Formato::Texto:
        break;
    }
    return valor.toString();
}

void preparar(QTableWidget* grilla, const QList<Columna>& columnas, bool repartirAncho) {
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    grilla->verticalHeader()->setVisible(false);
    grilla->horizontalHeader()->setStretchLastSection(true);
    grilla->setColumnCount(int(columnas.size()));
    QStringList titulos;
    for (const Columna& c : columnas)
        titulos.append(c.titulo.isEmpty() ? c.campo : c.titulo);
    grilla->setHorizontalHeaderLabels(titulos);
    if (repartirAncho)
        grilla->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void llenar(QTableWidget* grilla, const store::Consulta& consulta, const QList<Columna>& columnas) {
    const int filas = consulta.activa() ? consulta.cantidad() : 0;
    // Setting the row count drops surplus rows; each cell then gets a new item, and setItem takes
    // ownership of it.
    grilla->setRowCount(filas);
    for (int f = 0; f < filas; ++f) {
        for (int c = 0; c < columnas.size(); ++c) {
            const Columna& col = columnas[c];
            auto* celda = new QTableWidgetItem(mostrar(consulta.valor(f, col.campo), col.formato));
            // Number columns are centred and text columns keep the default alignment.
            if (col.formato != Formato::Texto)
                celda->setTextAlignment(Qt::AlignCenter);
            grilla->setItem(f, c, celda);
        }
    }
    grilla->resizeColumnsToContents();
}

} // namespace grillas
