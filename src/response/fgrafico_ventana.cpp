// The analysis window's layout: toolbar, the two charts with the side panel,
// and the scenario band; and the charts' own settings.

#include "fgrafico.h"

#include "combobusqueda.h"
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
#include <QSlider>
#include <QTableView>
#include <QVBoxLayout>

using fgrafico::etiqueta;
using fgrafico::nombrado;
using platform::Eje;

namespace {
constexpr int kAnchoPanelLateral = 183;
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
