// The scenario grid of the analysis window: its model over qryGrilla, the
// centred check boxes, Enter moving to the next shown cell, and the clicks
// on the check boxes that show and hide a scenario's series.

#include "fgrafico.h"

#include "curvas.h"
#include "dialogos.h"
#include "fenologia.h"
#include "grafico.h"
#include "grilla.h"
#include "manejadores.h"

#include <QApplication>
#include <QItemSelectionModel>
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

// The widest a column of the scenario grid gets from its content: a long
// name or description stays in view with the other columns, and reads whole
// in its tooltip.
constexpr int kAnchoMaximoColumna = 320;

// What a column's width follows: its heading, its texts and the font.
std::size_t firmaColumna(const QTableView* grilla, int c) {
    const QAbstractItemModel* m = grilla->model();
    std::size_t firma = qHashMulti(0, m->headerData(c, Qt::Horizontal).toString(), grilla->font().key(), m->rowCount());
    for (int f = 0; f < m->rowCount(); ++f)
        firma = qHashMulti(firma, m->index(f, c).data().toString());
    return firma;
}

// Every shown column as wide as its heading and its texts, up to the limit.
// Measuring texts is the dear part of a rebuild's grid: a column whose
// texts are those it was last sized for keeps its width.
void ajustarColumnas(QTableView* grilla, QList<std::size_t>& firmas) {
    const int columnas = grilla->model()->columnCount();
    firmas.resize(columnas);
    for (int c = 0; c < columnas; ++c) {
        if (grilla->isColumnHidden(c))
            continue;
        const std::size_t firma = firmaColumna(grilla, c);
        if (firma == firmas[c] && grilla->columnWidth(c) > 0)
            continue;
        firmas[c] = firma;
        grilla->resizeColumnToContents(c);
        if (grilla->columnWidth(c) > kAnchoMaximoColumna)
            grilla->setColumnWidth(c, kAnchoMaximoColumna);
    }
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
    if (rol == Qt::BackgroundRole) {
        // The current scenario's row (grillaGetCellParams), check boxes
        // included; a highlighted cell keeps the highlight.
        const QColor fondo = colorFila(consulta_, indice.row());
        return fondo.isValid() ? QVariant(fondo) : QVariant();
    }
    const QVariant v = consulta_.valor(indice.row(), QLatin1String(col.campo));
    if (col.casilla) {
        if (rol == Qt::CheckStateRole)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        if (rol == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    // A column kept narrower than its longest text shows the whole text
    // when the pointer rests on the cell.
    if (rol == Qt::DisplayRole || rol == Qt::ToolTipRole) {
        if (v.typeId() == QMetaType::Double)
            return curvas::textoNumero(v);
        return rol == Qt::ToolTipRole ? QVariant(platform::textoDePista(v.toString())) : v;
    }
    return {};
}

void ModeloGrilla::filaCambiada(int fila) {
    if (fila >= 0 && fila < rowCount())
        emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

void ModeloGrilla::filaActualCambiada(int anterior, int actual) {
    for (int fila : {anterior, actual})
        if (fila >= 0 && fila < rowCount())
            emit dataChanged(index(fila, 0), index(fila, columnCount() - 1), {Qt::BackgroundRole});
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
    // Column widths follow the texts: after each rebuild and each written
    // row (an equation appears or goes with its level).
    platform::conectar(dtsGrilla, &QAbstractItemModel::modelReset, grilla,
                       [this] { ajustarColumnas(grilla, firmasColumnas_); });
    platform::conectar(dtsGrilla, &QAbstractItemModel::dataChanged, grilla,
                       [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                           if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                               ajustarColumnas(grilla, firmasColumnas_);
                       });
    for (const QKeySequence& tecla : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* enter = new QShortcut(tecla, grilla);
        enter->setContext(Qt::WidgetShortcut);
        platform::conectar(enter, &QShortcut::activated, grilla, [this] { siguienteCelda(grilla); });
    }
    // The grid's current row is the current scenario: modify, delete and
    // colour act on the row the user selected.
    platform::conectar(grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                       [this](const QModelIndex& actual, const QModelIndex&) {
                           if (!actual.isValid() || !qryGrilla.activa() || actual.row() == qryGrilla.posicion())
                               return;
                           const int anterior = qryGrilla.posicion();
                           qryGrilla.irA(actual.row());
                           dtsGrilla->filaActualCambiada(anterior, actual.row());
                       });
    platform::conectar(grilla, &QAbstractItemView::clicked, this, [this](const QModelIndex& celda) {
        if (celda.isValid())
            grillaCellClick(celda.column());
    });
}

// ------------------------------------------------------ series visibility

void TFGrafico::grillaCellClick(int Column) {
    // An empty grid has no scenario to look up.
    if (!qryGrilla.activa() || qryGrilla.vacia() || qryGrilla.eof())
        return;
    if (visibilidad::nivelDeColumna(Column)) {
        double MFosforo = 0, MAzufre = 0;
        ObtenerModificadores(MFosforo, MAzufre);
        MostrarOcultarSeries(Column, MFosforo, MAzufre);
    } else if (Column >= visibilidad::ColumnaIncremento && Column <= visibilidad::ColumnaFenologia) {
        MostrarOcultarSeries(Column, 0, 0);
    }
}

visibilidad::Banderas TFGrafico::banderasFila() const {
    visibilidad::Banderas b;
    for (int n = 0; n < 3; ++n)
        b.nivel[n] = qryGrilla.logico(QLatin1String(curvas::niveles()[n].bandera));
    b.incremento = qryGrilla.logico(QStringLiteral("ESCENARIOINCREMENTO"));
    b.margen = qryGrilla.logico(QStringLiteral("ESCENARIOMARGEN"));
    b.fenologia = qryGrilla.logico(QStringLiteral("ESCENARIOFENOLOGIA"));
    return b;
}

void TFGrafico::MostrarOcultarSeries(int Columna, double MFosforo, double MAzufre) {
    const visibilidad::Banderas antes = banderasFila();
    const visibilidad::Banderas despues = visibilidad::alternar(antes, Columna);

    // The flags and the equation texts go in one post, before any chart
    // changes: a failed post leaves both as they were.
    for (int n = 0; n < 3; ++n)
        qryGrilla.asignar(QLatin1String(curvas::niveles()[n].bandera), despues.nivel[n]);
    qryGrilla.asignar(QStringLiteral("ESCENARIOINCREMENTO"), despues.incremento);
    qryGrilla.asignar(QStringLiteral("ESCENARIOMARGEN"), despues.margen);
    qryGrilla.asignar(QStringLiteral("ESCENARIOFENOLOGIA"), despues.fenologia);
    if (const std::optional<curvas::Nivel> n = visibilidad::nivelDeColumna(Columna)) {
        const curvas::DefinicionNivel& nivel = curvas::niveles()[*n];
        const qint64 id = qryGrilla.valor(QStringLiteral("ESCENARIOID")).toLongLong();
        // A level the last rebuild found no curve for has no equation.
        const bool conCurva = nivelesConCurva_.value(id, std::array<bool, 3>{})[*n];
        QString texto;
        if (despues.nivel[*n] && conCurva)
            texto = curvas::textoEcuacion(MFosforo * MAzufre, {qryGrilla.numero(QLatin1String(nivel.columnaA)),
                                                               qryGrilla.numero(QLatin1String(nivel.columnaB)),
                                                               qryGrilla.numero(QLatin1String(nivel.columnaC))});
        qryGrilla.asignar(QLatin1String(nivel.columnaFuncion), texto);
    }
    try {
        qryGrilla.publicar();
    } catch (...) {
        qryGrilla.cancelar();
        throw;
    }
    dtsGrilla->filaCambiada(qryGrilla.posicion());

    if (Columna == visibilidad::ColumnaFenologia) {
        for (platform::Serie* s : seriesFenologia(qryGrilla.entero(QStringLiteral("ESCENARIOINDICEFENOLOGIA"))))
            s->setActive(despues.fenologia);
        return;
    }
    // A scenario without curves (index -1) keeps its flags but has no
    // series to change.
    const QVariant indice = qryGrilla.valor(QStringLiteral("EscenarioIndice"));
    aplicarVisibilidad(indice.isNull() ? -1 : indice.toInt(), despues);
}

void TFGrafico::aplicarVisibilidad(int indice, const visibilidad::Banderas& banderas) {
    auto aplicar = [&](platform::Grafico* g, bool economico) {
        const QList<platform::Serie*> series = seriesEscenario(g, indice);
        if (series.isEmpty())
            return;
        const std::array<visibilidad::EstadoSerie, 6> estado = visibilidad::estadoSeries(banderas, economico);
        for (int j = 0; j < curvas::kSeriesPorEscenario; ++j) {
            platform::Serie* s = series[j];
            // Only what changes: showing a series lays its points out again.
            if (s->showInLegend() != estado[j].enLeyenda)
                s->setShowInLegend(estado[j].enLeyenda);
            if (s->active() != estado[j].activa)
                s->setActive(estado[j].activa);
        }
    };
    for (platform::Grafico* g : graficosRendimiento())
        aplicar(g, false);
    for (platform::Grafico* g : graficosEconomicos())
        aplicar(g, true);
}
