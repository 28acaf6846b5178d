/*
 * Backs the analysis and scenario grids with a table model over a store::Consulta and a read-only
 * view whose current row drives the query's current record. ModeloConsulta reads every cell live
 * from the query: a column's text function or the field's value for the text, and the window's
 * colour function for the background. GrillaConsulta installs the model and hides the columns
 * marked not visible. On each change of current row it moves the query with irA and has the model
 * repaint the old and new rows. After the query is reopened, recargar must be called so the model
 * resets and the view returns to the query's position.
 */
#include "grilla.h"

#include "grillaconsulta.h"
#include "manejadores.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>

ModeloConsulta::ModeloConsulta(store::Consulta& consulta, QList<ColumnaGrilla> columnas, QObject* parent)
    : QAbstractTableModel(parent), consulta_(consulta), columnas_(std::move(columnas)) {}

int ModeloConsulta::rowCount(const QModelIndex& parent) const {
    // An inactive query shows no rows, and no cell has child rows, so any valid parent gets zero.
    return parent.isValid() || !consulta_.activa() ? 0 : consulta_.cantidad();
}

int ModeloConsulta::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnas_.size();
}

// Matches the field name without regard to case, returning the first matching column's position or
// -1 when none matches.
int ModeloConsulta::columna(const QString& campo) const {
    for (int i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ModeloConsulta::data(const QModelIndex& index, int role) const {
    // Rejects indices past the query's current row count, for example a view still holding rows
    // from before the query shrank.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnas_.size())
        return {};
    const ColumnaGrilla& c = columnas_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // A calculated column receives only the row number and builds its own text; the query's
        // current record is not moved to that row.
        return c.texto ? c.texto(index.row()) : consulta_.valor(index.row(), c.campo).toString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alineacion);
    case Qt::BackgroundRole:
        // An invalid colour, or no colour function at all, returns no value, so the view paints
        // its own background.
        if (fondo_) {
            const QColor color = fondo_(index.row());
            if (color.isValid())
                return color;
        }
        return {};
    default:
        return {};
    }
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnas_.size())
        return columnas_[section].titulo;
    return QAbstractTableModel::headerData(section, orientation, role);
}

QColor colorFila(const store::Consulta& consulta, int fila) {
    // Only the query's current position gets kColorFilaActual, so a window that installs this
    // through asignarFondo sees the highlight follow irA once filaActualCambiada repaints the
    // rows.
    return fila == consulta.posicion() ? kColorFilaActual : QColor();
}

// The empty reset pair makes attached views ask again for the row count and every cell, which is
// needed because nothing is cached here and the reopened query may hold different rows.
void ModeloConsulta::recargar() {
    beginResetModel();
    endResetModel();
}

// Only the background role of the two rows is announced. A row outside the query, such as -1, is
// skipped, and with no columns no index can be built.
void ModeloConsulta::filaActualCambiada(int anterior, int actual) {
    const int ultima = columnCount() - 1;
    if (ultima < 0)
        return;
    for (int fila : {anterior, actual})
        if (fila >= 0 && fila < rowCount())
            emit dataChanged(index(fila, 0), index(fila, ultima), {Qt::BackgroundRole});
}

GrillaConsulta::GrillaConsulta(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAlternatingRowColors(false);
    verticalHeader()->setVisible(false);
    // Row height is the font's line height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
}

void GrillaConsulta::asignarModelo(ModeloConsulta* modelo) {
    modelo_ = modelo;
    setModel(modelo);
    // Hides columns by position, so the order of columnas() is the order of the view's columns.
    for (int i = 0; i < modelo->columnas().size(); ++i)
        setColumnHidden(i, !modelo->columnas()[i].visible);
    // The old position is read before irA so that its row can be repainted. A move to another cell
    // of the same row changes nothing.
    platform::conectar(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                       [this](const QModelIndex& actual, const QModelIndex&) {
                           if (!modelo_ || !actual.isValid())
                               return;
                           const int anterior = modelo_->consulta().posicion();
                           if (anterior == actual.row())
                               return;
                           modelo_->consulta().irA(actual.row());
                           modelo_->filaActualCambiada(anterior, actual.row());
                       });
    // Places the view on the query's current row from the start.
    recargar();
}

void GrillaConsulta::recargar() {
    if (!modelo_)
        return;
    modelo_->recargar();
    const store::Consulta& c = modelo_->consulta();
    // An inactive or empty query gets no current cell.
    if (c.activa() && !c.vacia()) {
        int columna = 0;
        // The current cell goes on the first visible column. Setting it fires currentRowChanged,
        // but the handler finds the query already on that row and returns.
        while (columna < modelo_->columnCount() && isColumnHidden(columna))
            ++columna;
        selectionModel()->setCurrentIndex(modelo_->index(c.posicion(), columna), QItemSelectionModel::ClearAndSelect);
    }
}

namespace formato {

QLocale local() {
    QLocale l;
    // Without the group separator 1234.5 shows as "1234.5" and not in grouped form.
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l;
}

// The same display formats as the pickers' grids; an empty value shows as a
// blank like a zero.
QString unDecimalOpcional(const QVariant& v) {
    // mostrar already gives a blank for zero; an empty text comes only from a null or invalid
    // value, and it is turned into a blank as well.
    const QString t = grillas::mostrar(v, grillas::Formato::UnDecimal);
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

QString unDecimal(const QVariant& v) {
    const QString t = grillas::mostrar(v, grillas::Formato::FijoDecimal);
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

// Formats with two decimals, then drops the zero before the separator: 0.5 gives "0.50" and then
// ".50", and -0.25 gives "-.25", while 12.3 stays "12.30".
QString dosDecimalesSinCero(const QVariant& v) {
    // An empty value stays an empty text here, not a blank.
    if (v.isNull() || !v.isValid())
        return {};
    QString t = local().toString(v.toDouble(), 'f', 2);
    // "#.00" writes no digit before the separator when the whole part is 0.
    const QString cero = QStringLiteral("0") + QLocale().decimalPoint();
    if (t.startsWith(cero))
        t.remove(0, 1);
    else if (t.startsWith(QStringLiteral("-") + cero))
        t.remove(1, 1);
    return t;
}
} // namespace formato
