// The analysis window's layout: toolbar, the two charts with the side panel,
// and the scenario band; and the charts' own settings.

#include "fgrafico.h"

#include "combobusqueda.h"
#include "dialogos.h"
#include "fgrafico_interno.h"
#include "grafico.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QVBoxLayout>

using fgrafico::etiqueta;
using fgrafico::nombrado;
using platform::Eje;

namespace {
// The side panel: wide enough for the longest shipped fertilizer name in
// its list and for the sensitivity block's two columns.
constexpr int kAnchoPanelLateral = 250;
// Scenarios the grid shows without scrolling.
constexpr int kFilasVisibles = 5;
// Below this a chart has no room for its axes, legend and plot.
constexpr QSize kMinimoGrafico(240, 200);
// The sensitivity sliders' travel, in pixels: one pixel per percent, so that
// a drag can stop on any whole percentage, every multiple of 10 included.
constexpr int kRecorridoDeslizador = 100;
} // namespace

void TFGrafico::construirVentana() {
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);

    // Toolbar.
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(6, 4, 6, 4);
    Label1 = nombrado(etiqueta(QStringLiteral("Análisis"), this, true), "Label1");
    dbComboAnalisis = nombrado(new platform::ComboBusqueda(this), "dbComboAnalisis");
    dbComboAnalisis->setMinimumWidth(180);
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
    barra->addWidget(dbComboAnalisis, 1);
    for (QPushButton* b : {btnCamibarTitulo, btnAjustesEjes, btnInforme, btnImprimirGrafico, btnCopiarGrafico,
                           btnCalculadora, Button7, btnUsoGrafico}) {
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    todo->addLayout(barra);

    // Below the toolbar: the charts over the scenario band, and the side
    // panel beside both, down to the window's bottom edge, so that the
    // sensitivity sliders get the height to be dragged to a chosen value.
    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(0, 0, 0, 0);
    cuerpo->setSpacing(0);
    auto* izquierda = new QVBoxLayout;
    izquierda->setContentsMargins(0, 0, 0, 0);
    izquierda->setSpacing(0);
    cuerpo->addLayout(izquierda, 1);
    todo->addLayout(cuerpo, 1);

    // Chart area: the yield chart, then the economic chart.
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
    for (platform::Grafico* g : {Grafico, Grafico2})
        g->setMinimumSize(kMinimoGrafico);
    // The yield chart's panel takes the room up to its width (see
    // FormResize), the economic one the rest.
    filaGraficos->addWidget(Panel5, 1000);
    filaGraficos->addWidget(Panel6, 1);
    izquierda->addWidget(area, 1);

    labHint = nombrado(new QPlainTextEdit(area), "labHint");
    labHint->setReadOnly(true);
    labHint->setStyleSheet(QStringLiteral("background: #FFFBF0;")); // cream
    labHint->hide();

    // Side panel: it scrolls where the window is too low for it; its
    // content then narrows by the scroll bar, which the panel's width allows.
    auto* lateralDesplazable = new QScrollArea(this);
    sPanel5 = nombrado(lateralDesplazable, "sPanel5");
    lateralDesplazable->setFrameShape(QFrame::NoFrame);
    lateralDesplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lateralDesplazable->setWidgetResizable(true);
    lateralDesplazable->setFixedWidth(kAnchoPanelLateral);
    cuerpo->addWidget(lateralDesplazable);
    construirPanelLateral();

    // Scenario band.
    auto* banda = new QVBoxLayout;
    banda->setContentsMargins(6, 4, 6, 6);
    banda->setSpacing(3);
    Label5 = nombrado(etiqueta(QStringLiteral("Escenarios"), this, true), "Label5");
    banda->addWidget(Label5);
    grilla = nombrado(new QTableView(this), "grilla");
    dtsGrilla = new ModeloGrilla(qryGrilla, this);
    dtsGrilla->setObjectName(QStringLiteral("dtsGrilla"));
    grilla->setModel(dtsGrilla);
    grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    grilla->verticalHeader()->hide();
    grilla->verticalHeader()->setDefaultSectionSize(grilla->fontMetrics().height() + 6);
    for (int c = 0; c < int(ModeloGrilla::columnas().size()); ++c)
        grilla->setColumnHidden(c, !ModeloGrilla::columnas()[c].visible);
    // Room for the heading, five scenarios and a horizontal scroll bar.
    grilla->setMinimumHeight(grilla->horizontalHeader()->sizeHint().height() +
                             kFilasVisibles * grilla->verticalHeader()->defaultSectionSize() +
                             style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) +
                             2 * grilla->frameWidth());
    grilla->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grilla->setFixedHeight(grilla->minimumHeight());
    banda->addWidget(grilla);
    auto* botones = new QHBoxLayout;
    Button3 = nombrado(new QPushButton(QStringLiteral("Agregar Escenario"), this), "Button3");
    Button4 = nombrado(new QPushButton(QStringLiteral("Modificar Escenario"), this), "Button4");
    Button5 = nombrado(new QPushButton(QStringLiteral("Borrar Escenario"), this), "Button5");
    Button6 = nombrado(new QPushButton(QStringLiteral("Cambiar color escenario"), this), "Button6");
    Button8 = nombrado(new QPushButton(QStringLiteral("Cambiar color gráfico"), this), "Button8");
    for (QPushButton* b : {Button3, Button4, Button5, Button6, Button8}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    botones->addStretch();
    Button1 = nombrado(new QPushButton(QStringLiteral("Salir"), this), "Button1");
    Button1->setAutoDefault(false);
    botones->addWidget(Button1);
    banda->addLayout(botones);
    izquierda->addLayout(banda);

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
    Grafico->setTituloEje(Eje::Derecho, fgrafico::kTituloDerechoRendimiento);
    Grafico2->setRango(Eje::Izquierdo, 0, 14);
    Grafico2->setIncremento(Eje::Izquierdo, 2);
    Grafico2->setIncremento(Eje::Derecho, 10);
    Grafico2->setTituloEje(Eje::Derecho, fgrafico::kTituloDerechoEconomico);
    Grafico2->setDesplazable(true);
    // Side by side, the two plots line up whatever each legend holds.
    Grafico->alinearCon(Grafico2);
}

void TFGrafico::construirPanelLateral() {
    auto* desplazable = static_cast<QScrollArea*>(sPanel5);
    auto* contenido = new QWidget(desplazable);
    contenido->setObjectName(QStringLiteral("contenidoPanelLateral"));
    desplazable->setWidget(contenido);
    auto* lateral = new QVBoxLayout(contenido);
    lateral->setContentsMargins(6, 6, 6, 6);
    lateral->setSpacing(4);
    CBFertilizantes = nombrado(new QComboBox(contenido), "CBFertilizantes");
    // A name longer than the panel still reads whole in the open list and in
    // the tooltip.
    CBFertilizantes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBFertilizantes->setMinimumContentsLength(10);
    connect(CBFertilizantes, &QComboBox::currentTextChanged, CBFertilizantes,
            [c = CBFertilizantes](const QString& nombre) { c->setToolTip(platform::textoDePista(nombre)); });
    ECostoFert = nombrado(new QLineEdit(contenido), "ECostoFert");
    EPrecio = nombrado(new QLineEdit(contenido), "EPrecio");
    ENDispRef = nombrado(new QLineEdit(contenido), "ENDispRef");
    Button2 = nombrado(new QPushButton(QStringLiteral("Calcular"), contenido), "Button2");
    Button2->setAutoDefault(false);
    lateral->addWidget(etiqueta(QStringLiteral("Fertilizantes"), contenido));
    lateral->addWidget(CBFertilizantes);
    lblSinCostoN = nombrado(etiqueta(QString(), contenido), "lblSinCostoN");
    lblSinCostoN->setWordWrap(true);
    lateral->addWidget(lblSinCostoN);
    // Each input beside its label.
    auto* entradas = new QGridLayout;
    entradas->setContentsMargins(0, 0, 0, 0);
    entradas->setHorizontalSpacing(4);
    entradas->setVerticalSpacing(4);
    const std::pair<const char*, QLineEdit*> filas[] = {{"Costo fertilizante u$s/tn", ECostoFert},
                                                        {"Precio neto del grano u$s/tn", EPrecio},
                                                        {"N disp. de referencia kg/ha", ENDispRef}};
    int f = 0;
    for (const auto& [texto, edit] : filas) {
        QLabel* l = etiqueta(QString::fromUtf8(texto), contenido);
        l->setWordWrap(true);
        entradas->addWidget(l, f, 0);
        edit->setFixedWidth(58);
        entradas->addWidget(edit, f, 1);
        ++f;
    }
    // The reference nitrogen's cue is longer than any field the panel can
    // hold: it goes under the field, in as many lines as it needs.
    lblGuiaNDispRef = nombrado(new QLabel(contenido), "lblGuiaNDispRef");
    lblGuiaNDispRef->setTextFormat(Qt::PlainText);
    lblGuiaNDispRef->setWordWrap(true);
    lblGuiaNDispRef->setForegroundRole(QPalette::PlaceholderText);
    entradas->addWidget(lblGuiaNDispRef, f, 0, 1, 2);
    entradas->setColumnStretch(0, 1);
    lateral->addLayout(entradas);
    lateral->addWidget(Button2, 0, Qt::AlignRight);
    // The separator runs across the panel.
    Shape1 = nombrado(new QFrame(contenido), "Shape1");
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lateral->addWidget(Shape1);
    lateral->addWidget(etiqueta(QStringLiteral("Análisis de sensibilidad"), contenido, true));

    // Two columns, "Grano" and "Fertilizante": the upper percentage with its
    // slider, the value the range is taken around, the lower slider and
    // percentage.
    auto* sens = new QGridLayout;
    sens->setContentsMargins(0, 0, 0, 0);
    sens->setHorizontalSpacing(2);
    sens->setVerticalSpacing(3);
    auto edit = [contenido](const char* nombre) {
        auto* e = nombrado(new QLineEdit(contenido), nombre);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(48);
        return e;
    };
    auto deslizador = [contenido](const char* nombre) {
        auto* s = nombrado(new QSlider(Qt::Vertical, contenido), nombre);
        s->setRange(0, 100);
        s->setSingleStep(10);
        s->setPageStep(10);
        // The travel is the slider's height less its handle's.
        QStyleOptionSlider opcion;
        opcion.initFrom(s);
        opcion.orientation = Qt::Vertical;
        s->setMinimumHeight(kRecorridoDeslizador + s->style()->pixelMetric(QStyle::PM_SliderLength, &opcion, s) + 2);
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
    struct Columna {
        const char* titulo;
        QLineEdit* max;
        QSlider* sMax;
        QLineEdit* med;
        QSlider* sMin;
        QLineEdit* min;
    };
    const Columna columnas[] = {{"Grano", edtMax1, rxSMax1, edtMed1, rxSMin1, edtMin1},
                                {"Fertilizante", edtMax2, rxSMax2, edtMed2, rxSMin2, edtMin2}};
    int base = 0;
    for (const Columna& c : columnas) {
        // Label, edit, "%" in three grid columns per block, with a blank
        // column between the blocks.
        sens->addWidget(etiqueta(QString::fromUtf8(c.titulo), contenido), 0, base, 1, 3, Qt::AlignHCenter);
        sens->addWidget(etiqueta(QStringLiteral("Max"), contenido), 1, base, Qt::AlignRight);
        sens->addWidget(c.max, 1, base + 1, Qt::AlignHCenter);
        sens->addWidget(etiqueta(QStringLiteral("%"), contenido), 1, base + 2, Qt::AlignLeft);
        sens->addWidget(c.sMax, 2, base + 1, Qt::AlignHCenter);
        sens->addWidget(c.med, 3, base + 1, Qt::AlignHCenter);
        sens->addWidget(c.sMin, 4, base + 1, Qt::AlignHCenter);
        sens->addWidget(etiqueta(QStringLiteral("Min"), contenido), 5, base, Qt::AlignRight);
        sens->addWidget(c.min, 5, base + 1, Qt::AlignHCenter);
        sens->addWidget(etiqueta(QStringLiteral("%"), contenido), 5, base + 2, Qt::AlignLeft);
        base += 4;
    }
    sens->setColumnMinimumWidth(3, 6);
    lateral->addLayout(sens);
    chkarea = nombrado(new QCheckBox(QStringLiteral("Graficar"), contenido), "chkarea");
    lateral->addWidget(chkarea);
    lateral->addStretch();
}
