#include "escenariopaisaje.h"

#include "basedatos.h"
#include "dialogos.h"
#include "grillaconsulta.h"
#include "manejadores.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kSeriesVacia = QStringLiteral("select * from Series where SerieCodigo = -1");
const QString kUCVacia = QStringLiteral("select * from UnidadesCartograficas where ToposecuenciaID = -1");

const QList<grillas::Columna>& columnasUC() {
    using grillas::Formato;
    static const QList<grillas::Columna> c{
        {QStringLiteral("Simbolo"), QStringLiteral("Símbolo"), Formato::Texto},
        {QStringLiteral("Paisaje"), QString(), Formato::Texto},
        {QStringLiteral("Suelo"), QString(), Formato::Texto},
        {QStringLiteral("Porcentaje"), QString(), Formato::General},
        {QStringLiteral("Posicion"), QStringLiteral("Posición"), Formato::Texto},
        {QStringLiteral("Limitantes"), QString(), Formato::Texto},
    };
    return c;
}

const QList<grillas::Columna>& columnasSeries() {
    using grillas::Formato;
    static const QList<grillas::Columna> c{
        {QStringLiteral("SerieHorizonte"), QStringLiteral("Horizonte"), Formato::Texto},
        {QStringLiteral("SerieProfundidad"), QStringLiteral("Prof. cm"), Formato::UnDecimal},
        {QStringLiteral("SerieArena"), QStringLiteral("Arena %"), Formato::UnDecimal},
        {QStringLiteral("SerieArcilla"), QStringLiteral("Arcilla%"), Formato::UnDecimal},
        {QStringLiteral("SerieLimo"), QStringLiteral("Limo %"), Formato::UnDecimal},
        {QStringLiteral("SeriePh"), QStringLiteral("pH"), Formato::FijoDecimal},
        {QStringLiteral("SerieMO"), QStringLiteral("M.O. %"), Formato::FijoDecimal},
    };
    return c;
}

// The width the horizons grid needs to show every column whole: each
// heading, or a long horizon's name (wider than any of the figures),
// whichever is wider, plus the vertical scroll bar and the frame.
int anchoHorizontes(QTableWidget* grilla) {
    const QHeaderView* encabezado = grilla->horizontalHeader();
    const int holgura = 2 * grilla->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, encabezado) + 8;
    const int cifra = grilla->fontMetrics().horizontalAdvance(QStringLiteral("2Btk1"));
    int ancho = 0;
    for (int c = 0; c < grilla->columnCount(); ++c) {
        const int titulo = encabezado->fontMetrics().horizontalAdvance(grilla->horizontalHeaderItem(c)->text());
        ancho += std::max(titulo, cifra) + holgura;
    }
    return ancho + grilla->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grilla) + 2 * grilla->frameWidth();
}

// A label for a name from the region files or the database: shown as
// written, never as markup.
QLabel* etiquetaDeNombre(QWidget* padre, const QString& nombre) {
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLabel* etiquetaElegida(QWidget* padre, const QString& nombre) {
    auto* l = etiquetaDeNombre(padre, nombre);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: blue;"));
    // Room for a name of two lines from the start, so that the window keeps
    // its size whatever is chosen.
    l->setMinimumHeight(l->fontMetrics().height() * 2);
    return l;
}

QScrollArea* marcoDeMapa(TMapImage* mapa, const QSize& tamano) {
    auto* s = new QScrollArea;
    s->setWidgetResizable(false);
    s->setWidget(mapa);
    s->setFixedSize(tamano);
    s->setAlignment(Qt::AlignCenter);
    return s;
}

// A failure that the window reports and survives.
void avisar(QWidget* ventana, const std::exception& e) {
    platform::error(QString::fromUtf8(e.what()), ventana);
}

} // namespace

TFEscenarioPaisaje::TFEscenarioPaisaje(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FEscenarioPaisaje"));
    setWindowTitle(QStringLiteral("Seleccionar unidad de paisaje y serie"));

    // Landscape map.
    panNucleo = new QGroupBox(this);
    panNucleo->setObjectName(QStringLiteral("panNucleo"));
    mapa = new TMapImage;
    mapa->setObjectName(QStringLiteral("mapa"));
    mapa->setNoMapCursor(cursores::crArrow);
    mapa->setCursorNumero(cursores::crArrow);
    lblUnidadTemp = etiquetaDeNombre(panNucleo, QStringLiteral("lblUnidadTemp"));
    lblUnidadTemp->setWordWrap(true);
    lblUnidadTemp->setMinimumHeight(lblUnidadTemp->fontMetrics().height() * 2);
    auto* capaNucleo = new QVBoxLayout(panNucleo);
    capaNucleo->addWidget(marcoDeMapa(mapa, QSize(380, 380)));
    capaNucleo->addWidget(lblUnidadTemp);

    // The chosen unit and position.
    Label2 = new QLabel(QStringLiteral("Unidad de paisaje"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    lblUnidadSeleccionada = etiquetaElegida(this, QStringLiteral("lblUnidadSeleccionada"));
    Label3 = new QLabel(QStringLiteral("Posición"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    lblPosicionSeleccionada = etiquetaElegida(this, QStringLiteral("lblPosicionSeleccionada"));

    // Profile and cartographic units.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Toposecuencia"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Datos U.C."));
    mapaPerfil = new TMapImage;
    mapaPerfil->setObjectName(QStringLiteral("mapaPerfil"));
    mapaPerfil->setTransparent(true);
    lblPosicionTemp = etiquetaDeNombre(TabSheet1, QStringLiteral("lblPosicionTemp"));
    lblPosicionTemp->setMinimumHeight(lblPosicionTemp->fontMetrics().height());
    auto* capaPerfil = new QVBoxLayout(TabSheet1);
    capaPerfil->addWidget(marcoDeMapa(mapaPerfil, QSize(440, 180)));
    capaPerfil->addWidget(lblPosicionTemp);
    dbgEscenarios = new QTableWidget(TabSheet2);
    dbgEscenarios->setObjectName(QStringLiteral("dbgEscenarios"));
    grillas::preparar(dbgEscenarios, columnasUC());
    auto* capaUC = new QVBoxLayout(TabSheet2);
    capaUC->addWidget(dbgEscenarios);

    // Soil series.
    GroupBox1 = new QGroupBox(QStringLiteral("Serie de suelos"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label1 = new QLabel(QStringLiteral("Serie:"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    CBSerieSuelos = new QComboBox(GroupBox1);
    CBSerieSuelos->setObjectName(QStringLiteral("CBSerieSuelos"));
    // A list to pick from, not a field to type in: a typed name that no
    // series of the position has would show while the previous series
    // stayed chosen.
    CBSerieSuelos->setEditable(false);
    CBSerieSuelos->setEnabled(false);
    CBSerieSuelos->setMinimumWidth(220);
    dbgSeries = new QTableWidget(GroupBox1);
    dbgSeries->setObjectName(QStringLiteral("dbgSeries"));
    // Each column as wide as its heading and its figures, and the grid
    // wide enough for all of them beside its scroll bar: shared out evenly,
    // "Horizonte" and "M.O. %" were cut and the grid scrolled sideways.
    grillas::preparar(dbgSeries, columnasSeries());
    dbgSeries->setMinimumWidth(anchoHorizontes(dbgSeries));
    // The last column stretched over the room the vertical scroll bar then
    // took, and a needless sideways scroll bar appeared.
    dbgSeries->horizontalHeader()->setStretchLastSection(false);
    dbgSeries->setMinimumHeight(140);
    auto* filaSerie = new QHBoxLayout;
    filaSerie->addWidget(Label1);
    filaSerie->addWidget(CBSerieSuelos, 1);
    auto* capaSerie = new QVBoxLayout(GroupBox1);
    capaSerie->addLayout(filaSerie);
    capaSerie->addWidget(dbgSeries);

    Button2 = new QPushButton(QStringLiteral("Aceptar"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("Cancelar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setAutoDefault(false);
    Button1->setAutoDefault(false);

    // The floating note of "*" regions, over everything else.
    labhint = new QPlainTextEdit(this);
    labhint->setObjectName(QStringLiteral("labhint"));
    labhint->setReadOnly(true);
    labhint->setFrameShape(QFrame::NoFrame);
    labhint->setFocusPolicy(Qt::NoFocus);
    labhint->setLineWrapMode(QPlainTextEdit::NoWrap);
    labhint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    labhint->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    labhint->setStyleSheet(QStringLiteral("background-color: #FFFBF0;"));
    labhint->setFixedHeight(labhint->fontMetrics().height() + 8);
    labhint->hide();

    // The landscape map on the left; the choice, the profile and the series
    // beside it, so that the window fits a 1366 x 768 screen with a panel.
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(Label2);
    derecha->addWidget(lblUnidadSeleccionada);
    derecha->addWidget(Label3);
    derecha->addWidget(lblPosicionSeleccionada);
    derecha->addWidget(PageControl1);
    derecha->addWidget(GroupBox1, 1);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(panNucleo, 0, Qt::AlignTop);
    arriba->addLayout(derecha, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Button2);
    botones->addWidget(Button1);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addLayout(botones);
    // The size is fixed once, from the layout: following the layout, the
    // window grew and shrank as names, positions and series came and went.
    setFixedSize(sizeHint());

    platform::conectar(mapa, &TMapImage::OnMouseMove, this, &TFEscenarioPaisaje::mapaMouseMove);
    platform::conectar(mapa, &TMapImage::OnMouseLeave, this, &TFEscenarioPaisaje::mapaMouseLeave);
    platform::conectar(mapa, &TMapImage::OnMouseDown, this, &TFEscenarioPaisaje::mapaMouseDown);
    platform::conectar(mapaPerfil, &TMapImage::OnMouseMove, this, &TFEscenarioPaisaje::mapaPerfilMouseMove);
    platform::conectar(mapaPerfil, &TMapImage::OnMouseLeave, this, &TFEscenarioPaisaje::mapaPerfilMouseLeave);
    platform::conectar(mapaPerfil, &TMapImage::OnMouseDown, this, &TFEscenarioPaisaje::mapaPerfilMouseDown);
    // The user's pick, with the mouse or the keyboard.
    platform::conectar(CBSerieSuelos, &QComboBox::activated, this, &TFEscenarioPaisaje::CBSerieSuelosChange);
    platform::conectar(Button2, &QPushButton::clicked, this, &TFEscenarioPaisaje::accept);
    actualizarAceptar();
    platform::conectar(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFEscenarioPaisaje::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous())
        platform::protegido([this] { FormShow(); });
}

void TFEscenarioPaisaje::FormShow() {
    try {
        if (!qrySeries.activa())
            AbrirConsulta(qrySeries, kSeriesVacia);
        if (!qryUC.activa())
            AbrirConsulta(qryUC, kUCVacia);
    } catch (const std::exception& e) {
        avisar(this, e);
    }
    RefrescarGrillas();
    actualizarAceptar();
}

bool TFEscenarioPaisaje::seleccionCompleta() const {
    if (ToposecuenciaID == 0 || PosicionEnTopo < 0 || SerieCodigo == 0 || ToposecuenciaID != listaTopo_ ||
        PosicionEnTopo != listaPosicion_ || !qrySeriesXTopo.activa())
        return false;
    for (int f = 0; f < qrySeriesXTopo.cantidad(); ++f)
        if (qrySeriesXTopo.valor(f, QStringLiteral("SerieCodigo")).toInt() == SerieCodigo)
            return true;
    return false;
}

void TFEscenarioPaisaje::actualizarAceptar() {
    Button2->setEnabled(seleccionCompleta());
}

void TFEscenarioPaisaje::accept() {
    // The scenario stores what the picker hands back: only a unit, one of its
    // positions and a series found there, together.
    if (seleccionCompleta())
        QDialog::accept();
}

void TFEscenarioPaisaje::RefrescarGrillas() {
    grillas::llenar(dbgEscenarios, qryUC, columnasUC());
    grillas::llenar(dbgSeries, qrySeries, columnasSeries());
}

void TFEscenarioPaisaje::mapaMouseMove(Qt::KeyboardModifiers, int X, int Y) {
    try {
        const int i = mapa->GetMapAtCursorPos();
        if (i < 0) {
            lblUnidadTemp->clear();
            return;
        }
        // The region under the pointer now (a second hit test).
        const QString d = mapa->GetDescription(mapa->GetMapAtCursorPos());
        if (!d.startsWith(u'*')) {
            labhint->hide();
            lblUnidadTemp->setText(d);
            return;
        }
        // A note keeps its place and text while the pointer stays on notes.
        if (!labhint->isHidden())
            return;
        labhint->clear();
        labhint->move(X + 40, Y + 20);
        labhint->setPlainText(d.mid(1).left(100));
        labhint->setFixedWidth(7 * int(d.size()) + 7);
        labhint->show();
        labhint->raise();
    } catch (const std::exception&) {
    }
}

void TFEscenarioPaisaje::mapaMouseLeave() {
    lblUnidadTemp->clear();
    lblPosicionTemp->clear();
}

void TFEscenarioPaisaje::mapaMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    const int i = mapa->GetMapAtCursorPos();
    // Only a press on a unit of this núcleo starts the choice again; a press
    // off every unit, on a note or on a region the database does not know
    // leaves the unit, the profile and the series shown as they were.
    try {
        if (i < 0)
            return;
        const QString d = mapa->GetDescription(i);
        if (d.startsWith(u'*'))
            return;
        AbrirConsulta(qryAux,
                      QStringLiteral("select Toposecuencias.* from Toposecuencias LEFT JOIN Nucleos ON "
                                     "Toposecuencias.ToposecuenciaNucleoID = Nucleos.NucleoID "
                                     "where Toposecuencias.ToposecuenciaNombre = ? and Nucleos.NucleoID = ?"),
                      {d, NucleoID});
        if (qryAux.vacia())
            return;
        ToposecuenciaID = qryAux.entero(QStringLiteral("ToposecuenciaID"));
        // The positions and series of the previous unit are not this unit's:
        // none is chosen until the user presses a position here.
        PosicionEnTopo = -1;
        SerieCodigo = 0;
        CBSerieSuelos->setEnabled(false);
        lblUnidadSeleccionada->setText(d);
        const QString base = RutaPrograma + QStringLiteral("data/") + qryAux.texto(QStringLiteral("ToposecuenciaImg"));
        AbrirConsulta(qryUC, QStringLiteral("select * from UnidadesCartograficas where ToposecuenciaID = ?"),
                      {ToposecuenciaID});
        AbrirConsulta(qrySeries, kSeriesVacia);
        CBSerieSuelos->clear();
        lblPosicionSeleccionada->clear();
        lblPosicionTemp->clear();
        try {
            mapaPerfil->CargarImagen(base + QStringLiteral(".bmp"));
            mapaPerfil->CargarMapa(base + QStringLiteral(".map"));
        } catch (const mapimg::ErrorArchivo&) {
            // Without its profile the unit offers no position and no series:
            // nothing of the previous unit's stays chosen.
            mapaPerfil->setImagen(QPixmap());
            mapaPerfil->Map().clear();
        }
    } catch (const std::exception&) {
    }
    RefrescarGrillas();
    actualizarAceptar();
}

void TFEscenarioPaisaje::mapaPerfilMouseMove(Qt::KeyboardModifiers, int, int) {
    try {
        const int i = mapaPerfil->GetMapAtCursorPos();
        lblPosicionTemp->setText(i >= 0 ? mapaPerfil->GetDescription(i) : QString());
    } catch (const std::exception&) {
        lblPosicionTemp->clear();
    }
}

void TFEscenarioPaisaje::mapaPerfilMouseLeave() {
    lblPosicionTemp->clear();
}

void TFEscenarioPaisaje::mapaPerfilMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    // A press beside every position keeps the position and series chosen.
    const int i = mapaPerfil->GetMapAtCursorPos();
    if (i < 0)
        return;
    try {
        RefrescarCBySeries(i);
    } catch (const std::exception& e) {
        avisar(this, e);
    }
    actualizarAceptar();
}

void TFEscenarioPaisaje::RefrescarCBySeries(int pos) {
    // The list shows this position's series: the position is the one chosen,
    // and until a series of it is chosen, none is.
    PosicionEnTopo = pos;
    SerieCodigo = 0;
    listaTopo_ = 0;
    AbrirConsulta(qrySeries, kSeriesVacia);
    RefrescarGrillas();
    AbrirConsulta(
        qrySeriesXTopo,
        QStringLiteral("select SeriesXToposecuencia.SerieCodigo, Series.SerieNombre from SeriesXToposecuencia "
                       "LEFT JOIN Series ON SeriesXToposecuencia.SerieCodigo = Series.SerieCodigo "
                       "where ToposecuenciaID = ? and OrdenEnToposec = ? "
                       "GROUP BY SeriesXToposecuencia.SerieCodigo, Series.SerieNombre "
                       "ORDER BY SeriesXToposecuencia.SerieCodigo, Series.SerieNombre"),
        {ToposecuenciaID, pos});
    listaTopo_ = ToposecuenciaID;
    listaPosicion_ = pos;
    CBSerieSuelos->clear();
    if (qrySeriesXTopo.vacia()) {
        lblPosicionSeleccionada->clear();
    } else {
        // A position past the profile's lines keeps the label as it was.
        try {
            lblPosicionSeleccionada->setText(mapaPerfil->GetDescription(pos));
        } catch (const std::exception&) {
        }
    }
    for (int f = 0; f < qrySeriesXTopo.cantidad(); ++f)
        CBSerieSuelos->addItem(qrySeriesXTopo.valor(f, QStringLiteral("SerieNombre")).toString());
    // One series is shown but cannot be changed.
    CBSerieSuelos->setEnabled(CBSerieSuelos->count() >= 2);
    if (CBSerieSuelos->count() > 0)
        CBSerieSuelos->setCurrentIndex(0);
    RefrescarSeries();
    actualizarAceptar();
}

void TFEscenarioPaisaje::RefrescarSeries() {
    if (CBSerieSuelos->count() == 0)
        return;
    // When no row has the typed name, the current row stays.
    qrySeriesXTopo.localizar(QStringLiteral("SerieNombre"), CBSerieSuelos->currentText());
    SerieCodigo = qrySeriesXTopo.entero(QStringLiteral("SerieCodigo"));
    AbrirConsulta(qrySeries, QStringLiteral("SELECT * FROM Series WHERE SerieCodigo=? ORDER BY SerieOrden"),
                  {SerieCodigo});
    RefrescarGrillas();
    actualizarAceptar();
}

void TFEscenarioPaisaje::CBSerieSuelosChange() {
    try {
        RefrescarSeries();
    } catch (const std::exception& e) {
        avisar(this, e);
    }
}
