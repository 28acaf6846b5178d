#pragma once
// Read-only grids over a store::Consulta snapshot, as the windows of analyses
// and scenarios show them: one column per field (or per calculated text),
// hidden columns kept in place, and cells painted by the window's own
// cell-painting handler, if it has one (the data set's current record follows
// the grid's current row).

#include "consulta.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QLocale>
#include <QTableView>

#include <functional>

// Background of the current row in the grids of analyses and scenarios
// ($F0CAA6 as the program stores colours: blue F0, green CA, red A6).
inline const QColor kColorFilaActual{0xA6, 0xCA, 0xF0};
// The colour of a row of those grids: kColorFilaActual on the query's
// current row, none elsewhere.
QColor colorFila(const store::Consulta& consulta, int fila);

struct ColumnaGrilla {
    using Texto = std::function<QString(int fila)>;
    ColumnaGrilla(QString campo_, QString titulo_, Texto texto_ = {},
                  Qt::Alignment alineacion_ = Qt::AlignLeft | Qt::AlignVCenter, bool visible_ = true)
        : campo(std::move(campo_)), titulo(std::move(titulo_)), texto(std::move(texto_)), alineacion(alineacion_),
          visible(visible_) {}

    QString campo;  // field of the query; also the column's name for calculated ones
    QString titulo; // heading
    // Text of a cell; when empty, the field's value as text.
    Texto texto;
    Qt::Alignment alineacion;
    bool visible;
};

class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloConsulta(store::Consulta& consulta, QList<ColumnaGrilla> columnas, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The background of a row's cells; an invalid colour leaves the grid's
    // own. Without one, no cell is painted.
    using Fondo = std::function<QColor(int fila)>;
    void asignarFondo(Fondo fondo) { fondo_ = std::move(fondo); }

    const QList<ColumnaGrilla>& columnas() const { return columnas_; }
    int columna(const QString& campo) const;
    store::Consulta& consulta() const { return consulta_; }

    // The query was opened again: every row may have changed.
    void recargar();
    // Repaints the rows whose current-row colour changes.
    void filaActualCambiada(int anterior, int actual);

private:
    store::Consulta& consulta_;
    QList<ColumnaGrilla> columnas_;
    Fondo fondo_;
};

// The grid: read-only, one current cell, the query's current row following it.
class GrillaConsulta : public QTableView {
    Q_OBJECT
public:
    explicit GrillaConsulta(QWidget* parent = nullptr);

    void asignarModelo(ModeloConsulta* modelo);
    ModeloConsulta* modelo() const { return modelo_; }
    // Re-reads the model after the query was reopened and puts the grid on
    // the query's current row.
    void recargar();

private:
    ModeloConsulta* modelo_ = nullptr;
};

// Texts of numbers as the grids show them, with the user's decimal separator.
namespace formato {
// The user's locale without thousands separators (the program never groups).
QLocale local();
// "0.#;; ": up to one decimal, zero (or empty) shown as a blank.
QString unDecimalOpcional(const QVariant& v);
// "0.0;; ": one decimal, zero (or empty) shown as a blank.
QString unDecimal(const QVariant& v);
// "#.00": two decimals, no leading zero; empty stays empty.
QString dosDecimalesSinCero(const QVariant& v);
} // namespace formato
