#include "fgrafico.h"

#include "ayuda.h"
#include "basedatos.h"
#include "codigos.h"
#include "combobusqueda.h"
#include "curvas.h"
#include "dialogos.h"
#include "estado.h"
#include "fenologia.h"
#include "grafico.h"
#include "graficoampliado.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

TFGrafico* FGrafico = nullptr;

using platform::Eje;
using platform::EjeVertical;
using platform::Estilo;

namespace {

const QString kSinDatos = QStringLiteral("No hay datos para la configuración de escenario seleccionada");
const QString kModificarFertilizantes = QStringLiteral("Modificar Fertilizantes");
constexpr int kAnchoPanelLateral = 183;

// The scenarios of an analysis with their region, hybrid, soil series and
// limitation codes. The joins are inner: a scenario whose region, hybrid or
// limitation codes have no row is not listed.
const QString kSqlGrilla = QStringLiteral(
    "SELECT ES.ESCENARIOID, ES.ESCENARIONOMBRE, ES.ESCENARIOP80, ES.ESCENARIOPROM, ES.ESCENARIOP20, "
    "ES.ESCENARIOFENOLOGIA, ES.ESCENARIOINCREMENTO, ES.ESCENARIOMARGEN, ES.ESCENARIOINDICEFENOLOGIA, "
    "ES.ESCENARIOINDICE, ES.ESCENARIONUCLEOID, ES.ESCENARIOCULTIVARID, ES.ESCENARIOSERIECODIGO, "
    "ES.ESCENARIOTOPOSECUENCIAID, ES.ESCENARIOPOSICIONENTOPO, ES.ESCENARIOMODENFERMEDAD, ES.ESCENARIOMODFOSFORO, "
    "ES.ESCENARIOMODAZUFRE, ES.ESCENARIOCONDICIONHIDRICA, ES.ESCENARIOCONDICIONSUELO, ES.ESCENARIOFECHASIEMBRA, "
    "NU.NUCLEONOMBRE, NU.NUCLEORANGOINFERIOR, NU.NUCLEORANGOSUPERIOR, CUL.CULTIVARNOMBRE, CUL.CULTIVARDESCRIPCION, "
    "ES.ESCENARIOPORCENTAJECARBONO, "
    "(SELECT DISTINCT(SERIENOMBRE) FROM SERIES WHERE SERIECODIGO = ES.ESCENARIOSERIECODIGO) AS NOMBRESERIE, "
    "IIF(ES.ESCENARIOCONDICIONHIDRICA = 1, 'Capacidad de campo', IIF(ES.ESCENARIOCONDICIONHIDRICA = 2, "
    "'Moderadamente Húmedo', IIF(ES.ESCENARIOCONDICIONHIDRICA = 3, 'Seco', 'Napa'))) AS CONDICIONHIDRICA, "
    "ESCENARIOP80VALORA, ESCENARIOP80VALORB, ESCENARIOP80VALORC, ESCENARIOPROMVALORA, ESCENARIOPROMVALORB, "
    "ESCENARIOPROMVALORC, ESCENARIOP20VALORA, ESCENARIOP20VALORB, ESCENARIOP20VALORC, ESCENARIOP80FUNCION, "
    "ESCENARIOPROMFUNCION, ESCENARIOP20FUNCION, DM.DESCRIPCION "
    "FROM ESCENARIOS ES, NUCLEOS NU, CULTIVARES CUL, ANALISIS ANA, DETALLEMODIFICADORES DM "
    "WHERE ES.ESCENARIONUCLEOID = NU.NUCLEOID AND ES.ESCENARIOCULTIVARID = CUL.CULTIVARID "
    "AND ES.ESCENARIOANALISISID = ANA.ANALISISID AND ES.ESCENARIOMODFOSFORO = DM.CODIGOFOSFORO "
    "AND ES.ESCENARIOMODAZUFRE = DM.CODIGOAZUFRE AND ANA.ANALISISID = ? ORDER BY ESCENARIOID");

// The distinct curves of one configuration of region, hybrid, soil series,
// sowing date, soil and water condition, in level order. A level stored
// twice with different coefficients comes in the order its rows were stored,
// so that the same one (the first) is drawn at every rebuild.
const QString kSqlCurvas =
    QStringLiteral("SELECT CURVACURVA, CURVAVALORA, CURVAVALORB, CURVAVALORC FROM CURVAS WHERE CURVANUCLEO = ? "
                   "AND CURVACULTIVAR = ? AND CURVASERIE = ? AND CURVAFECHASIEMBRA = ? AND CURVACONDICIONSUELO = ? "
                   "AND CURVACONDICIONHIDRICA = ? GROUP BY CURVACURVA, CURVAVALORA, CURVAVALORB, CURVAVALORC "
                   "ORDER BY CURVACURVA, MIN(CURVAID)");

const QString kSqlModificadores = QStringLiteral(
    "SELECT F.NUCLEOFOSFOROMODIFICADOR AS MFOSFORO, A.NUCLEOAZUFREMODIFICADOR AS MAZUFRE "
    "FROM NUCLEOFOSFORO F, NUCLEOAZUFRE A, ESCENARIOS ES WHERE ES.ESCENARIOID = ? "
    "AND ES.ESCENARIOMODFOSFORO = F.NUCLEOFOSFOROCODIGO AND ES.ESCENARIOMODAZUFRE = A.NUCLEOAZUFRECODIGO "
    "AND F.NUCLEOFOSFORO = ? AND A.NUCLEOAZUFRE = ?");

const QString kSqlFenologia = QStringLiteral("SELECT * FROM FENOLOGIA WHERE FENOLOGIANUCLEOID = ? "
                                             "AND FENOLOGIACULTIVARID = ? AND FENOLOGIAFECHA = ?");

QLabel* etiqueta(const QString& texto, QWidget* padre, bool negrita = false) {
    auto* l = new QLabel(texto, padre);
    if (negrita) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

template <typename T> T* nombrado(T* w, const char* nombre) {
    w->setObjectName(QLatin1String(nombre));
    return w;
}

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

TFGrafico::TFGrafico(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FGrafico"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    platform::instalarAyuda(this, 190);
    construirVentana();

    connect(dbComboAnalisis, &platform::ComboBusqueda::claveCambiada, this, [this](const QVariant& id) {
        if (tabAnalisis.activa())
            posicionarAnalisis(id);
    });
    connect(dbComboAnalisis, &platform::ComboBusqueda::claveElegida, this, [this](const QVariant& id) {
        // The state row keeps the choice; it is posted when the window closes.
        tabEstado().asignar(QStringLiteral("AnalisisId"), id);
        dbComboAnalisisClick();
    });
    connect(&tabEstado(), &store::TablaEstado::cambiado, this, [this] {
        if (!tabEstado().activa())
            return;
        EPrecio->setText(curvas::textoNumero(tabEstado().valor(QStringLiteral("PrecioTrigo"))));
        // The combo shows the state's analysis, as a control bound to it.
        const QVariant id = tabEstado().valor(QStringLiteral("AnalisisId"));
        if (dbComboAnalisis->keyValue().isValid() && id.toString() != dbComboAnalisis->keyValue().toString())
            dbComboAnalisis->setKeyValue(id);
    });
    connect(Button1, &QPushButton::clicked, this, &TFGrafico::Button1Click);

    FormCreate();
}

TFGrafico::~TFGrafico() {
    if (FGrafico == this)
        FGrafico = nullptr;
}

void TFGrafico::construirVentana() {
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);

    // Toolbar.
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(6, 4, 6, 4);
    Label1 = nombrado(etiqueta(QStringLiteral("Análisis"), this, true), "Label1");
    dbComboAnalisis = nombrado(new platform::ComboBusqueda(this), "dbComboAnalisis");
    dbComboAnalisis->setMinimumWidth(260);
    btnCamibarTitulo = nombrado(new QPushButton(QStringLiteral("Cambiar títulos"), this), "btnCamibarTitulo");
    btnAjustesEjes = nombrado(new QPushButton(QStringLiteral("Ajustar ejes"), this), "btnAjustesEjes");
    btnInforme = nombrado(new QPushButton(QStringLiteral("Informe"), this), "btnInforme");
    btnImprimirGrafico = nombrado(new QPushButton(QStringLiteral("Imprimir gráficos"), this), "btnImprimirGrafico");
    btnCopiarGrafico = nombrado(new QPushButton(QStringLiteral("Copiar gráfico"), this), "btnCopiarGrafico");
    menuCopia = nombrado(new QMenu(this), "menuCopia");
    menuCopia->addAction(QStringLiteral("Rendimiento"));
    menuCopia->addAction(QStringLiteral("Económico"));
    btnCopiarGrafico->setMenu(menuCopia);
    btnCalculadora = nombrado(new QPushButton(QStringLiteral("Calculadora"), this), "btnCalculadora");
    Button7 = nombrado(new QPushButton(QStringLiteral("Exportar Excel"), this), "Button7");
    btnUsoGrafico = nombrado(new QPushButton(QStringLiteral("Fenología"), this), "btnUsoGrafico");
    barra->addWidget(Label1);
    barra->addWidget(dbComboAnalisis);
    for (QPushButton* b : {btnCamibarTitulo, btnAjustesEjes, btnInforme, btnImprimirGrafico, btnCopiarGrafico,
                           btnCalculadora, Button7, btnUsoGrafico}) {
        b->setAutoDefault(false);
        b->setEnabled(false); // their behaviour comes with their own parts of the window
        barra->addWidget(b);
    }
    barra->addStretch();
    todo->addLayout(barra);

    // Chart area: the yield chart, then the economic chart with the side panel.
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("areaGraficos"));
    auto* filaGraficos = new QHBoxLayout(area);
    filaGraficos->setContentsMargins(0, 0, 0, 0);
    filaGraficos->setSpacing(0);
    Panel5 = nombrado(new QWidget(area), "Panel5");
    auto* l5 = new QVBoxLayout(Panel5);
    l5->setContentsMargins(0, 0, 0, 0);
    Grafico = nombrado(new platform::Grafico(Panel5), "Grafico");
    l5->addWidget(Grafico);
    Panel6 = nombrado(new QWidget(area), "Panel6");
    auto* l6 = new QHBoxLayout(Panel6);
    l6->setContentsMargins(0, 0, 0, 0);
    l6->setSpacing(0);
    Grafico2 = nombrado(new platform::Grafico(Panel6), "Grafico2");
    l6->addWidget(Grafico2, 1);
    sPanel5 = nombrado(new QWidget(Panel6), "sPanel5");
    sPanel5->setFixedWidth(kAnchoPanelLateral);
    l6->addWidget(sPanel5);
    filaGraficos->addWidget(Panel5);
    filaGraficos->addWidget(Panel6, 1);
    todo->addWidget(area, 1);

    labHint = nombrado(new QPlainTextEdit(area), "labHint");
    labHint->setReadOnly(true);
    labHint->setStyleSheet(QStringLiteral("background: #FFFBF0;")); // cream
    labHint->hide();

    // Side panel.
    auto* lateral = new QVBoxLayout(sPanel5);
    lateral->setContentsMargins(6, 6, 6, 6);
    CBFertilizantes = nombrado(new QComboBox(sPanel5), "CBFertilizantes");
    ECostoFert = nombrado(new QLineEdit(sPanel5), "ECostoFert");
    EPrecio = nombrado(new QLineEdit(sPanel5), "EPrecio");
    ENDispRef = nombrado(new QLineEdit(sPanel5), "ENDispRef");
    Button2 = nombrado(new QPushButton(QStringLiteral("Calcular"), sPanel5), "Button2");
    Button2->setAutoDefault(false);
    lateral->addWidget(etiqueta(QStringLiteral("Fertilizantes"), sPanel5));
    lateral->addWidget(CBFertilizantes);
    lateral->addWidget(etiqueta(QStringLiteral("Costo fertilizante u$s/tn"), sPanel5));
    lateral->addWidget(ECostoFert);
    lateral->addWidget(etiqueta(QStringLiteral("Precio neto del grano u$s/tn"), sPanel5));
    lateral->addWidget(EPrecio);
    lateral->addWidget(etiqueta(QStringLiteral("N disp. de referencia kg/ha"), sPanel5));
    lateral->addWidget(ENDispRef);
    lateral->addWidget(Button2);
    Shape1 = nombrado(new QFrame(sPanel5), "Shape1");
    Shape1->setFrameShape(QFrame::HLine);
    lateral->addWidget(Shape1);
    lateral->addWidget(etiqueta(QStringLiteral("Análisis de sensibilidad"), sPanel5, true));
    auto* sens = new QGridLayout;
    sens->addWidget(etiqueta(QStringLiteral("Grano"), sPanel5), 0, 0, Qt::AlignHCenter);
    sens->addWidget(etiqueta(QStringLiteral("Fertilizante"), sPanel5), 0, 1, Qt::AlignHCenter);
    auto edit = [this](const char* nombre) {
        auto* e = nombrado(new QLineEdit(sPanel5), nombre);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    auto deslizador = [this](const char* nombre) {
        auto* s = nombrado(new QSlider(Qt::Vertical, sPanel5), nombre);
        s->setRange(0, 100);
        return s;
    };
    edtMax1 = edit("edtMax1");
    rxSMax1 = deslizador("rxSMax1");
    edtMed1 = edit("edtMed1");
    rxSMin1 = deslizador("rxSMin1");
    edtMin1 = edit("edtMin1");
    edtMax2 = edit("edtMax2");
    rxSMax2 = deslizador("rxSMax2");
    edtMed2 = edit("edtMed2");
    rxSMin2 = deslizador("rxSMin2");
    edtMin2 = edit("edtMin2");
    QWidget* const columna1[] = {edtMax1, rxSMax1, edtMed1, rxSMin1, edtMin1};
    QWidget* const columna2[] = {edtMax2, rxSMax2, edtMed2, rxSMin2, edtMin2};
    for (int f = 0; f < 5; ++f) {
        sens->addWidget(columna1[f], f + 1, 0, Qt::AlignHCenter);
        sens->addWidget(columna2[f], f + 1, 1, Qt::AlignHCenter);
    }
    lateral->addLayout(sens);
    chkarea = nombrado(new QCheckBox(QStringLiteral("Graficar"), sPanel5), "chkarea");
    lateral->addWidget(chkarea);
    lateral->addStretch();
    // The inputs and the sensitivity block work with their own parts of the
    // window; until then they only show the analysis's values.
    for (QWidget* w : std::initializer_list<QWidget*>{CBFertilizantes, ECostoFert, EPrecio, ENDispRef, Button2, rxSMax1,
                                                      rxSMin1, rxSMax2, rxSMin2, chkarea})
        w->setEnabled(false);

    // Scenario band.
    auto* banda = new QVBoxLayout;
    banda->setContentsMargins(6, 4, 6, 6);
    Label5 = nombrado(etiqueta(QStringLiteral("Escenarios"), this, true), "Label5");
    banda->addWidget(Label5);
    grilla = nombrado(new QTableView(this), "grilla");
    dtsGrilla = new ModeloGrilla(qryGrilla, this);
    dtsGrilla->setObjectName(QStringLiteral("dtsGrilla"));
    grilla->setModel(dtsGrilla);
    grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    grilla->verticalHeader()->hide();
    grilla->setMinimumHeight(150);
    for (int c = 0; c < int(ModeloGrilla::columnas().size()); ++c)
        grilla->setColumnHidden(c, !ModeloGrilla::columnas()[c].visible);
    grilla->setItemDelegate(new CasillaCentrada(grilla));
    for (const QKeySequence& tecla : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* enter = new QShortcut(tecla, grilla);
        enter->setContext(Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, grilla, [this] { siguienteCelda(grilla); });
    }
    banda->addWidget(grilla);
    auto* botones = new QHBoxLayout;
    Button3 = nombrado(new QPushButton(QStringLiteral("Agregar Escenario"), this), "Button3");
    Button4 = nombrado(new QPushButton(QStringLiteral("Modificar Escenario"), this), "Button4");
    Button5 = nombrado(new QPushButton(QStringLiteral("Borrar Escenario"), this), "Button5");
    Button6 = nombrado(new QPushButton(QStringLiteral("Cambiar color escenario"), this), "Button6");
    Button8 = nombrado(new QPushButton(QStringLiteral("Cambiar color gráfico"), this), "Button8");
    for (QPushButton* b : {Button3, Button4, Button5, Button6, Button8}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
        botones->addWidget(b);
    }
    botones->addStretch();
    Button1 = nombrado(new QPushButton(QStringLiteral("Salir"), this), "Button1");
    Button1->setAutoDefault(false);
    botones->addWidget(Button1);
    banda->addLayout(botones);
    todo->addLayout(banda);

    // The charts' own settings; the rebuild applies each analysis's titles
    // and axes over them.
    for (platform::Grafico* g : {Grafico, Grafico2}) {
        g->setColorFondo(Qt::white);
        g->setRango(Eje::Inferior, 0, 250);
        g->setIncremento(Eje::Inferior, 50);
        g->setRejilla(Eje::Derecho, false);
    }
    Grafico->setRango(Eje::Izquierdo, 0, 9000);
    Grafico->setIncremento(Eje::Izquierdo, 1000);
    Grafico->setLineaEjeVisible(Eje::Izquierdo, false);
    Grafico->setIncremento(Eje::Derecho, 5);
    Grafico->setAutomatico(Eje::Derecho, true);
    Grafico->setTituloEje(Eje::Derecho, QStringLiteral("Incremento del rendimiento por kg de N agregado (kg/ha)"));
    Grafico2->setRango(Eje::Izquierdo, 0, 14);
    Grafico2->setIncremento(Eje::Izquierdo, 2);
    Grafico2->setIncremento(Eje::Derecho, 10);
    Grafico2->setTituloEje(Eje::Derecho, QStringLiteral("Margen respecto de la situación de referencia (u$s/ha)"));
    Grafico2->setDesplazable(true);
}

void TFGrafico::FormCreate() {
    for (int k = 1; k <= 10; ++k)
        PaletaColores[k] = curvas::paleta()[k - 1];
    PrimeraVez = true;
    FFenologia = new TFFenologia(this);
}

// ---------------------------------------------------------------- rebuild

void TFGrafico::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFGrafico::FormShow() {
    setWindowTitle(QStringLiteral("Agrel - Nitrovant :: Zeagron 2"));
    AbrirConsulta(qryFertilizantes, QStringLiteral("select * from Fertilizantes ORDER BY Nombre"));
    LimpiarGraficos();

    if (!tabEstado().activa())
        tabEstado().abrir();
    EPrecio->setText(curvas::textoNumero(tabEstado().valor(QStringLiteral("PrecioTrigo"))));
    if (!tabAnalisis.activa()) {
        tabAnalisis.abrir(QStringLiteral("SELECT * FROM Analisis ORDER BY AnalisisID"));
        cargarListaAnalisis();
    }
    posicionarAnalisis(dbComboAnalisis->keyValue());

    CargarFertilizantes();
    seleccionarFertilizanteDelAnalisis();
    ECostoFert->setText(curvas::textoNumero(tabAnalisis.valor(QStringLiteral("AnalisisCostoFertTn"))));
    ENDispRef->setText(curvas::textoNumero(tabAnalisis.valor(QStringLiteral("AnalisisNDispRef"))));

    dtsGrilla->desconectar();
    qryGrilla.abrir(kSqlGrilla, {dbComboAnalisis->keyValue().toLongLong()});
    int k = 0;
    for (qryGrilla.primero(); !qryGrilla.eof(); qryGrilla.siguiente()) {
        k = curvas::siguienteContador(k);
        GenerarCurvasEscenario(k);
    }
    dtsGrilla->reconectar();
    SetearTitulos();
    SetearEjes();
    qryGrilla.primero();
    if (!qryGrilla.vacia())
        grilla->setCurrentIndex(dtsGrilla->index(0, 1));
    SetearEjesYSecundarios();

    const QColor fondo = curvas::colorDeEntero(tabAnalisis.valor(QStringLiteral("AnalisisColor")).toLongLong());
    Grafico->setColorFondo(fondo);
    Grafico2->setColorFondo(fondo);

    // Sensitivity block: the percentages are whole numbers.
    auto bloque = [](QLineEdit* min, QLineEdit* max, QSlider* sMin, QSlider* sMax, const QVariant& vMin,
                     const QVariant& vMax) {
        min->setText(QString::number(vMin.toInt()));
        max->setText(QString::number(vMax.toInt()));
        sMin->setValue(min->text() == QLatin1String("0") ? 100 : sMin->maximum() - min->text().toInt());
        sMax->setValue(max->text().toInt());
    };
    bloque(edtMin1, edtMax1, rxSMin1, rxSMax1, tabAnalisis.valor(QStringLiteral("AnalisisMinimoGrano")),
           tabAnalisis.valor(QStringLiteral("AnalisisMaximoGrano")));
    edtMed1->setText(EPrecio->text());
    bloque(edtMin2, edtMax2, rxSMin2, rxSMax2, tabAnalisis.valor(QStringLiteral("AnalisisMinimoFert")),
           tabAnalisis.valor(QStringLiteral("AnalisisMaximoFert")));
    edtMed2->setText(ECostoFert->text());

    Shape1->setFixedWidth(sPanel5->width());
}

void TFGrafico::LimpiarGraficos() {
    for (platform::Grafico* g : {Grafico, Grafico2})
        g->quitarSeries();
    if (frmGraficoAmpliado)
        frmGraficoAmpliado->graficoRendimiento->quitarSeries();
    if (frmGraficoAnalisis)
        frmGraficoAnalisis->graficoAnalisis->quitarSeries();
    if (FFenologia)
        FFenologia->Grafico3->quitarSeries();
}

double TFGrafico::ValorFuncionDerivada(double modificador, double valorB, double valorC, double valorX) const {
    return ::ValorFuncionDerivada(modificador, valorB, valorC, valorX);
}

void TFGrafico::ObtenerModificadores(double& fosforo, double& azufre) {
    const QVariant nucleo = qryGrilla.valor(QStringLiteral("ESCENARIONUCLEOID"));
    AbrirConsulta(qryAux2, kSqlModificadores, {qryGrilla.valor(QStringLiteral("ESCENARIOID")), nucleo, nucleo});
    fosforo = qryAux2.vacia() ? 0 : qryAux2.numero(QStringLiteral("MFOSFORO"));
    azufre = qryAux2.vacia() ? 0 : qryAux2.numero(QStringLiteral("MAZUFRE"));
    qryAux2.cerrar();
}

double TFGrafico::CostoMargen() const {
    std::optional<double> porcentaje;
    const QString nombre = CBFertilizantes->currentIndex() >= 0 ? CBFertilizantes->currentText() : QString();
    if (!nombre.isEmpty() && nombre != kModificarFertilizantes && qryFertilizantes.activa()) {
        for (int f = 0; f < qryFertilizantes.cantidad(); ++f) {
            if (qryFertilizantes.valor(f, QStringLiteral("Nombre")).toString() == nombre) {
                porcentaje = qryFertilizantes.valor(f, QStringLiteral("PorcentajeNitrogeno")).toDouble();
                break;
            }
        }
    }
    return curvas::costoMargen(curvas::leerNumero(ECostoFert->text()), porcentaje);
}

void TFGrafico::GenerarCurvasEscenario(int k) {
    const double nRef = curvas::leerNumero(ENDispRef->text());
    const double costo = CostoMargen();
    const double precio = tabEstado().valor(QStringLiteral("PrecioTrigo")).toDouble();

    AbrirConsulta(qryAux, kSqlCurvas,
                  {qryGrilla.valor(QStringLiteral("NUCLEONOMBRE")), qryGrilla.valor(QStringLiteral("CULTIVARNOMBRE")),
                   qryGrilla.valor(QStringLiteral("NOMBRESERIE")),
                   qryGrilla.valor(QStringLiteral("ESCENARIOFECHASIEMBRA")),
                   codigos::condicionSueloCurva(qryGrilla.entero(QStringLiteral("ESCENARIOCONDICIONSUELO"))),
                   codigos::condicionHidricaCurva(qryGrilla.entero(QStringLiteral("ESCENARIOCONDICIONHIDRICA")))});
    if (qryAux.vacia()) {
        qryAux.cerrar();
        platform::dialogos().mensaje(this, kSinDatos, platform::kAtencion, platform::Icono::Informacion);
        // An index that names no series: later changes of visibility or
        // colour leave this scenario alone instead of reaching another's.
        qryGrilla.asignar(QStringLiteral("EscenarioIndice"), -1);
        qryGrilla.asignar(QStringLiteral("ESCENARIOINDICEFENOLOGIA"), -1);
        qryGrilla.publicar();
        return;
    }
    QList<curvas::FilaCurva> filas;
    for (; !qryAux.eof(); qryAux.siguiente())
        filas.append({qryAux.texto(QStringLiteral("CURVACURVA")),
                      {qryAux.numero(QStringLiteral("CURVAVALORA")), qryAux.numero(QStringLiteral("CURVAVALORB")),
                       qryAux.numero(QStringLiteral("CURVAVALORC"))}});
    const auto curvasNivel = curvas::elegirCurvas(filas);

    double fosforo = 0, azufre = 0;
    ObtenerModificadores(fosforo, azufre);
    const double m = fosforo * azufre;

    const int i = Grafico->cantidadSeries();

    AbrirConsulta(qryAux2, QStringLiteral("SELECT ESCENARIOCOLOR FROM ESCENARIOS WHERE ESCENARIOID = ?"),
                  {qryGrilla.valor(QStringLiteral("ESCENARIOID"))});
    const qint64 guardado = qryAux2.vacia() ? 0 : qryAux2.valor(QStringLiteral("ESCENARIOCOLOR")).toLongLong();
    qryAux2.cerrar();
    const QColor color = curvas::colorDeEntero(guardado == 0 ? PaletaColores[k] : guardado);

    const QString nombre = qryGrilla.texto(QStringLiteral("ESCENARIONOMBRE"));
    const int desde = qryGrilla.entero(QStringLiteral("NUCLEORANGOINFERIOR"));
    const int hasta = qryGrilla.entero(QStringLiteral("NUCLEORANGOSUPERIOR"));
    const bool incremento = qryGrilla.logico(QStringLiteral("ESCENARIOINCREMENTO"));
    const bool margen = qryGrilla.logico(QStringLiteral("ESCENARIOMARGEN"));

    QList<platform::Grafico*> rendimiento{Grafico};
    if (frmGraficoAmpliado)
        rendimiento.append(frmGraficoAmpliado->graficoRendimiento);
    QList<platform::Grafico*> economicos{Grafico2};
    if (frmGraficoAnalisis)
        economicos.append(frmGraficoAnalisis->graficoAnalisis);

    for (int n = 0; n < 3; ++n) {
        const curvas::DefinicionNivel& nivel = curvas::niveles()[n];
        const auto& coef = curvasNivel[n];
        // A level without a curve row still takes its two slots, empty, so
        // that the scenario owns exactly six series on each chart.
        const curvas::PuntosNivel puntos =
            coef ? curvas::calcularPuntos(m, *coef, desde, hasta, nRef, precio, costo) : curvas::PuntosNivel{};
        const bool mostrado = qryGrilla.logico(QLatin1String(nivel.bandera));
        const bool ultimo = n == 2; // the average level carries the legend entry

        auto agregarPar = [&](platform::Grafico* g, const QList<QPointF>& principal, const QList<QPointF>& secundaria,
                              bool secundariaActiva) {
            platform::Serie* s1 = g->agregarSerie(Estilo::Linea, EjeVertical::Izquierdo);
            platform::Serie* s2 = g->agregarSerie(Estilo::Linea, EjeVertical::Derecho);
            for (platform::Serie* s : {s1, s2}) {
                s->setColor(color);
                s->setPenWidth(nivel.anchoLinea);
                s->setTitle(nombre);
            }
            s1->setTag(nivel.tagPrincipal);
            s2->setTag(nivel.tagSecundario);
            s1->reemplazar(principal);
            s2->reemplazar(secundaria);
            s1->setShowInLegend(ultimo);
            s2->setShowInLegend(false);
            s1->setActive(mostrado);
            s2->setActive(mostrado && secundariaActiva);
        };
        for (platform::Grafico* g : rendimiento)
            agregarPar(g, puntos.rendimiento, puntos.incremento, incremento);
        for (platform::Grafico* g : economicos)
            agregarPar(g, puntos.ingresoMarginal, puntos.margen, margen);

        if (coef) {
            qryGrilla.asignar(QLatin1String(nivel.columnaA), coef->a);
            qryGrilla.asignar(QLatin1String(nivel.columnaB), coef->b);
            qryGrilla.asignar(QLatin1String(nivel.columnaC), coef->c);
        }
        qryGrilla.asignar(QLatin1String(nivel.columnaFuncion),
                          mostrado && coef ? curvas::textoEcuacion(m, *coef) : QString());
    }
    qryGrilla.asignar(QStringLiteral("EscenarioIndice"), i);
    qryAux.cerrar();

    // Phenology: the flowering and maturity points of the scenario.
    platform::Grafico* fen = FFenologia->Grafico3;
    fen->setFormatoFechas(QStringLiteral("dd/MM"));
    platform::Serie* r1 = fen->agregarSerie(Estilo::Circulo);
    platform::Serie* r6 = fen->agregarSerie(Estilo::Rectangulo);
    r1->setColor(color);
    r6->setColor(color);
    r1->setShowInLegend(false);
    r6->setShowInLegend(false);
    qryGrilla.asignar(QStringLiteral("ESCENARIOINDICEFENOLOGIA"), fen->cantidadSeries() - 2);
    AbrirConsulta(qryAux, kSqlFenologia,
                  {qryGrilla.valor(QStringLiteral("ESCENARIONUCLEOID")),
                   qryGrilla.valor(QStringLiteral("ESCENARIOCULTIVARID")),
                   qryGrilla.valor(QStringLiteral("ESCENARIOFECHASIEMBRA"))});
    QList<QPointF> puntosR1, puntosR6;
    for (; !qryAux.eof(); qryAux.siguiente()) {
        const double y = qryAux.numero(QStringLiteral("FenologiaFrecuencia")) * 100;
        const QDateTime dR1 = QDateTime::fromString(qryAux.texto(QStringLiteral("FenologiaR1")), Qt::ISODate);
        const QDateTime dR6 = QDateTime::fromString(qryAux.texto(QStringLiteral("FenologiaR6")), Qt::ISODate);
        puntosR1.append({double(platform::Grafico::msDeFecha(dR1)), y});
        puntosR6.append({double(platform::Grafico::msDeFecha(dR6)), y});
    }
    qryAux.cerrar();
    r1->reemplazar(puntosR1);
    r6->reemplazar(puntosR6);
    qryGrilla.publicar();
}

void TFGrafico::CargarFertilizantes() {
    const QSignalBlocker bloqueo(CBFertilizantes);
    CBFertilizantes->clear();
    for (int f = 0; f < qryFertilizantes.cantidad(); ++f)
        CBFertilizantes->addItem(qryFertilizantes.valor(f, QStringLiteral("Nombre")).toString());
    CBFertilizantes->addItem(kModificarFertilizantes);
    // No fertilizer is chosen until the analysis names one.
    CBFertilizantes->setCurrentIndex(-1);
}

void TFGrafico::seleccionarFertilizanteDelAnalisis() {
    const QVariant id = tabAnalisis.valor(QStringLiteral("AnalisisFertilizanteID"));
    if (id.isNull() || !qryFertilizantes.activa())
        return;
    for (int f = 0; f < qryFertilizantes.cantidad(); ++f) {
        if (qryFertilizantes.valor(f, QStringLiteral("ID")).toLongLong() == id.toLongLong()) {
            const QSignalBlocker bloqueo(CBFertilizantes);
            CBFertilizantes->setCurrentIndex(
                CBFertilizantes->findText(qryFertilizantes.valor(f, QStringLiteral("Nombre")).toString()));
            return;
        }
    }
}

void TFGrafico::SetearTitulos() {
    auto titulo = [this](const char* columna, const QString& defecto) {
        const QString t = tabAnalisis.texto(QLatin1String(columna));
        return t.isEmpty() ? defecto : t;
    };
    const QString ejeN = QStringLiteral("Nitrógeno Disponible (Kg/ha)");
    Grafico->setTitulo(
        titulo("AnalisisTituloGrafico", QStringLiteral("Rendimiento de maíz en función del N disponible")));
    Grafico->setTituloEje(Eje::Izquierdo, titulo("AnalisisTituloEjeY", QStringLiteral("Rendimiento (Kg/ha) 14 % HR")));
    Grafico->setTituloEje(Eje::Inferior, titulo("AnalisisTituloEjeX", ejeN));
    Grafico2->setTitulo(titulo("AnalisisTituloGrafico2", QStringLiteral("Óptimo económico para la fertilización")));
    Grafico2->setTituloEje(Eje::Izquierdo,
                           titulo("AnalisisTituloEjeY2", QStringLiteral("Ingreso costo marginal (U$$/ha)")));
    Grafico2->setTituloEje(Eje::Inferior, titulo("AnalisisTituloEjeX2", ejeN));
}

void TFGrafico::SetearEjes() {
    auto aplicar = [this](platform::Grafico* g, Eje eje, const char* minimo, const char* maximo, const char* limite) {
        g->setRango(eje, tabAnalisis.numero(QLatin1String(minimo)), tabAnalisis.numero(QLatin1String(maximo)));
        g->setIncremento(eje, tabAnalisis.numero(QLatin1String(limite)));
    };
    aplicar(Grafico, Eje::Inferior, "AnalisisGraficoMinimoEjeX", "AnalisisGraficoMaximoEjeX",
            "AnalisisGraficoLimiteEjeX");
    aplicar(Grafico, Eje::Izquierdo, "AnalisisGraficoMinimoEjeY", "AnalisisGraficoMaximoEjeY",
            "AnalisisGraficoLimiteEjeY");
    aplicar(Grafico2, Eje::Inferior, "AnalisisGraficoMinimoEjeX2", "AnalisisGraficoMaximoEjeX2",
            "AnalisisGraficoLimiteEjeX2");
    aplicar(Grafico2, Eje::Izquierdo, "AnalisisGraficoMinimoEjeY2", "AnalisisGraficoMaximoEjeY2",
            "AnalisisGraficoLimiteEjeY2");
    Grafico->repintar();
}

void TFGrafico::SetearEjesYSecundarios() {
    auto aplicar = [this](platform::Grafico* g, const char* minimo, const char* maximo, const char* limite) {
        const int mi = tabAnalisis.entero(QLatin1String(minimo));
        const int ma = tabAnalisis.entero(QLatin1String(maximo));
        const int li = tabAnalisis.entero(QLatin1String(limite));
        if (mi == 0 && ma == 0 && li == 0) {
            g->setAutomatico(Eje::Derecho, true);
            return;
        }
        g->setRango(Eje::Derecho, mi, ma);
        g->setIncremento(Eje::Derecho, li);
    };
    aplicar(Grafico, "AnalisisGraficoMinimoEjeY3", "AnalisisGraficoMaximoEjeY3", "AnalisisGraficoLimiteEjeY3");
    aplicar(Grafico2, "AnalisisGraficoMinimoEjeY4", "AnalisisGraficoMaximoEjeY4", "AnalisisGraficoLimiteEjeY4");
}

// ------------------------------------------------- window and data events

void TFGrafico::FormActivate() {
    Grafico2->repintar();
}

void TFGrafico::changeEvent(QEvent* evento) {
    QDialog::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFGrafico::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    FormResize();
}

void TFGrafico::FormResize() {
    // Both charts get the same width: the yield chart half of what the side
    // panel leaves, the economic chart the rest.
    Panel5->setFixedWidth(qRound((width() - sPanel5->width()) / 2.0));
    Shape1->setFixedWidth(sPanel5->width());
}

void TFGrafico::cargarListaAnalisis() {
    QList<QPair<QVariant, QString>> lista;
    for (int f = 0; f < tabAnalisis.cantidad(); ++f)
        lista.append({tabAnalisis.valor(f, QStringLiteral("AnalisisID")),
                      tabAnalisis.valor(f, QStringLiteral("AnalisisNombre")).toString()});
    dbComboAnalisis->fijarLista(lista);
}

void TFGrafico::posicionarAnalisis(const QVariant& id) {
    if (!tabAnalisis.eof() && tabAnalisis.valor(QStringLiteral("AnalisisID")).toLongLong() == id.toLongLong())
        return;
    tabAnalisisBeforeScroll();
    if (!tabAnalisis.localizar(QStringLiteral("AnalisisID"), id))
        tabAnalisis.irA(tabAnalisis.cantidad()); // no such analysis: no current row
    tabAnalisisAfterScroll();
}

void TFGrafico::tabAnalisisBeforeScroll() {
    if (qryGrilla.enEdicion())
        qryGrilla.publicar();
}

void TFGrafico::tabAnalisisAfterScroll() {
    seleccionarFertilizanteDelAnalisis();
    ECostoFert->setText(curvas::textoNumero(tabAnalisis.valor(QStringLiteral("AnalisisCostoFertTn"))));
}

void TFGrafico::dbComboAnalisisClick() {
    FormShow();
}

void TFGrafico::Button1Click() {
    close();
}

void TFGrafico::done(int resultado) {
    FormClose();
    QDialog::done(resultado);
}

void TFGrafico::FormClose() {
    if (qryGrilla.enEdicion())
        qryGrilla.publicar();
    if (tabEstado().activa() && tabEstado().enEdicion())
        tabEstado().publicar();
    qryGrilla.cerrar();
    qryAux.cerrar();
    tabAnalisis.cerrar();
    if (frmGraficoAmpliado)
        frmGraficoAmpliado->graficoRendimiento->quitarSeries();
    if (frmGraficoAnalisis)
        frmGraficoAnalisis->graficoAnalisis->quitarSeries();
    if (FFenologia)
        FFenologia->close();
}

void MostrarGrafico(int analisisId) {
    tabEstado().editar();
    tabEstado().asignar(QStringLiteral("AnalisisId"), analisisId);
    tabEstado().publicar();
    // The window shown before is closed by now; other windows reach the
    // analysis window only through FGrafico, which moves to the new one.
    delete FGrafico;
    FGrafico = new TFGrafico;
    FGrafico->dbComboAnalisis->setKeyValue(analisisId);
    FGrafico->exec();
}
