// The scenario grid of the analysis window: its model over qryGrilla, the
// centred check boxes, Enter moving to the next shown cell.

#include "fgrafico.h"

#include "curvas.h"
#include "manejadores.h"

#include <QApplication>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Draws the yes/no cells of the scenario grid as a check box in the middle of
// the cell (the view's own drawing puts it at the left edge).
class CasillaCentrada : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
        const QVariant marca = indice.data(Qt::CheckStateRole);
        if (!marca.isValid()) {
            QStyledItemDelegate::paint(pintor, opcion, indice);
            return;
        }
        QStyleOptionViewItem celda = opcion;
        initStyleOption(&celda, indice);
        const QWidget* vista = opcion.widget;
        QStyle* estilo = vista ? vista->style() : QApplication::style();
        const QRect lugar = estilo->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &celda, vista);
        celda.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        estilo->drawControl(QStyle::CE_ItemViewItem, &celda, pintor, vista);
        QStyleOptionViewItem casilla = celda;
        casilla.rect = QStyle::alignedRect(opcion.direction, Qt::AlignCenter, lugar.size(), opcion.rect);
        casilla.state &= ~QStyle::State_HasFocus;
        casilla.state |= marca.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        estilo->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &casilla, pintor, vista);
    }
};

// Enter in the scenario grid moves to the next shown cell of the row, and
// from the last one to the first shown cell of the next row.
void siguienteCelda(QTableView* grilla) {
    const QAbstractItemModel* modelo = grilla->model();
    const QModelIndex actual = grilla->currentIndex();
    if (!actual.isValid())
        return;
    auto primeraVisible = [&](int desde) {
        for (int c = desde; c < modelo->columnCount(); ++c)
            if (!grilla->isColumnHidden(c))
                return c;
        return -1;
    };
    int fila = actual.row();
    int columna = primeraVisible(actual.column() + 1);
    if (columna < 0 && fila + 1 < modelo->rowCount()) {
        ++fila;
        columna = primeraVisible(0);
    }
    if (columna >= 0)
        grilla->setCurrentIndex(modelo->index(fila, columna));
}

} // namespace

// ------------------------------------------------------------ ModeloGrilla

const std::array<ModeloGrilla::Columna, 36>& ModeloGrilla::columnas() {
    static const std::array<Columna, 36> c{{
        {"ESCENARIOID", "", false, false},
        {"ESCENARIONOMBRE", "Nombre", true, false},
        {"ESCENARIOP80", "P80", true, true},
        {"ESCENARIOPROM", "Promedio", true, true},
        {"ESCENARIOP20", "P20", true, true},
        {"ESCENARIOINCREMENTO", "Incremento", true, true},
        {"ESCENARIOMARGEN", "Margen", true, true},
        {"ESCENARIOFENOLOGIA", "Fenología", true, true},
        {nullptr, "", false, false},
        {nullptr, "", false, false},
        {nullptr, "", false, false},
        {"ESCENARIONUCLEOID", "", false, false},
        {"ESCENARIOCULTIVARID", "", false, false},
        {"ESCENARIOSERIECODIGO", "", false, false},
        {"ESCENARIOCONDICIONHIDRICA", "", false, false},
        {"ESCENARIOFECHASIEMBRA", "Fecha Siembra", true, false},
        {"NUCLEONOMBRE", "Núcleo", false, false},
        {"CULTIVARDESCRIPCION", "Híbrido", true, false},
        {"ESCENARIOPORCENTAJECARBONO", "% Carbono", true, false},
        {"CULTIVARNOMBRE", "Híbrido", false, false},
        {"NOMBRESERIE", "Serie", true, false},
        {nullptr, "", false, false},
        {"CONDICIONHIDRICA", "Condición Hídrica", true, false},
        {"ESCENARIOP80VALORA", "", false, false},
        {"ESCENARIOP80VALORB", "", false, false},
        {"ESCENARIOP80VALORC", "", false, false},
        {"ESCENARIOPROMVALORA", "", false, false},
        {"ESCENARIOPROMVALORB", "", false, false},
        {"ESCENARIOPROMVALORC", "", false, false},
        {"ESCENARIOP20VALORA", "", false, false},
        {"ESCENARIOP20VALORB", "", false, false},
        {"ESCENARIOP20VALORC", "", false, false},
        {"DESCRIPCION", "Modificadores", true, false},
        {"ESCENARIOP80FUNCION", "Función P80", true, false},
        {"ESCENARIOPROMFUNCION", "Función Prom", true, false},
        {"ESCENARIOP20FUNCION", "Funcion P20", true, false},
    }};
    return c;
}

int ModeloGrilla::rowCount(const QModelIndex& padre) const {
    return padre.isValid() || !consulta_.activa() ? 0 : consulta_.cantidad();
}

int ModeloGrilla::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : int(columnas().size());
}

QVariant ModeloGrilla::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || !consulta_.activa())
        return {};
    const Columna& col = columnas()[indice.column()];
    if (!col.campo)
        return {};
    const QVariant v = consulta_.valor(indice.row(), QLatin1String(col.campo));
    if (col.casilla) {
        if (rol == Qt::CheckStateRole)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        if (rol == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    if (rol == Qt::DisplayRole) {
        if (v.typeId() == QMetaType::Double)
            return curvas::textoNumero(v);
        return v;
    }
    return {};
}

QVariant ModeloGrilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < int(columnas().size()))
        return QString::fromUtf8(columnas()[seccion].titulo);
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

Qt::ItemFlags ModeloGrilla::flags(const QModelIndex& indice) const {
    if (!indice.isValid())
        return Qt::NoItemFlags;
    // The check boxes change through clicks handled by the window, not by
    // the view's own editing.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// --------------------------------------------------------------- TFGrafico

void TFGrafico::conectarGrilla() {
    grilla->setItemDelegate(new CasillaCentrada(grilla));
    for (const QKeySequence& tecla : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* enter = new QShortcut(tecla, grilla);
        enter->setContext(Qt::WidgetShortcut);
        platform::conectar(enter, &QShortcut::activated, grilla, [this] { siguienteCelda(grilla); });
    }
}
