#pragma once
// An .xlsx workbook read back for the tests: its tab names and, per sheet,
// each cell's formula and stored value (texts of shared strings resolved),
// the merged ranges and the column widths. Also rewrites the stored values
// of every formula, to check that a spreadsheet program recomputes them.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct CeldaLeida {
    QString formula; // without "="
    QString valor;   // as stored (numbers as written in the file)
    bool esTexto = false;
};

struct HojaLeida {
    QString nombre;
    QHash<QString, CeldaLeida> celdas; // by reference, "A1"
    QStringList combinadas;            // "A1:J1"
    QMap<int, double> anchos;          // column (from 1) -> width
};

class LibroLeido {
public:
    explicit LibroLeido(const QString& ruta);
    bool valido() const { return valido_; }
    QList<HojaLeida> hojas;

    // Replaces the stored value of every formula cell of the file with
    // centinela; false when the file could not be rewritten.
    static bool reemplazarValoresFormulas(const QString& ruta, double centinela);

private:
    bool valido_ = false;
};
