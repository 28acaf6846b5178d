/*
 * Lists the stored analyses in a grid whose model reads qryAnalisis. The query is reopened by
 * abrirAnalisis on each non-spontaneous show and after each add or delete. The name column reads
 * the query directly, the observations column is computed per row by qryAnalisisCalcFields, and
 * row backgrounds come from colorFila. Adding and modifying run TFNuevoAnalisis modally. Modifying
 * hands the editor this dialog's own qryAnalisis, so the editor's saves refresh the same query the
 * grid shows. Deleting calls escenarios::borrarAnalisis and then keeps the cursor near its old
 * position.
 */
#include "listaanalisis.h"

#include "ayuda.h"
#include "dialogos.h"
#include "escenarios.h"
#include "fgrafico.h"
#include "grilla.h"
#include "manejadores.h"
#include "nuevoanalisis.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <memory>

TFABMAnalisis::TFABMAnalisis(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FABMAnalisis"));
    setWindowTitle(QStringLiteral("Análisis"));
    construir();
    platform::instalarAyuda(this, 50);

    // The numbers in the names do not line up: Button3 (add) runs AdvSmoothButton4Click, Button4
    // (modify) runs AdvSmoothButton5Click, and Button5 (delete) runs AdvSmoothButton6Click.
    platform::conectar(Button3, &QPushButton::clicked, this, &TFABMAnalisis::AdvSmoothButton4Click);
    platform::conectar(Button4, &QPushButton::clicked, this, &TFABMAnalisis::AdvSmoothButton5Click);
    platform::conectar(Button5, &QPushButton::clicked, this, &TFABMAnalisis::AdvSmoothButton6Click);
    platform::conectar(btnGrafico, &QPushButton::clicked, this, &TFABMAnalisis::btnGraficoClick);
    platform::conectar(Button1, &QPushButton::clicked, this, &TFABMAnalisis::Button1Click);
}

TFABMAnalisis::~TFABMAnalisis() = default;

void TFABMAnalisis::construir() {
    // With autoDefault off, a button that takes the focus does not become the dialog's default, so
    // Enter does not press it.
    auto boton = [this](const QString& texto, const QString& nombre) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        return b;
    };
    dbgAnalisis = new GrillaConsulta(this);
    dbgAnalisis->setObjectName(QStringLiteral("dbgAnalisis"));
    // The second column is not read from the query. It is computed per row by
    // qryAnalisisCalcFields from AnalisisObservaciones.
    modelo_ = new ModeloConsulta(qryAnalisis,
                                 {
                                     {QStringLiteral("AnalisisNombre"), QStringLiteral("Nombre")},
                                     {QStringLiteral("Observaciones"), QStringLiteral("Observaciones"),
                                      [this](int fila) { return qryAnalisisCalcFields(fila); }},
                                 },
                                 this);
    modelo_->asignarFondo([this](int fila) { return dbgAnalisisGetCellParams(fila); });
    dbgAnalisis->asignarModelo(modelo_);
    dbgAnalisis->horizontalHeader()->setStretchLastSection(true);
    // Column 0 (the name) starts 260 pixels wide, and the last column stretches over the rest.
    dbgAnalisis->setColumnWidth(0, 260);

    Button3 = boton(QStringLiteral("Agregar Análisis"), QStringLiteral("Button3"));
    Button4 = boton(QStringLiteral("Modificar Análisis"), QStringLiteral("Button4"));
    Button5 = boton(QStringLiteral("Borrar Análisis"), QStringLiteral("Button5"));
    btnGrafico = boton(QStringLiteral("Gráfico"), QStringLiteral("btnGrafico"));
    Button1 = boton(QStringLiteral("Salir"), QStringLiteral("Button1"));

    auto* botones = new QHBoxLayout;
    for (auto* b : {Button3, Button4, Button5, btnGrafico})
        botones->addWidget(b);
    botones->addStretch(1);
    botones->addWidget(Button1);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(dbgAnalisis, 1);
    capa->addLayout(botones);
    resize(760, 480);
}

void TFABMAnalisis::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Those do not reopen the list. Only a show caused by the program does.
    if (!evento->spontaneous())
        platform::protegido([this] { FormShow(); });
}

void TFABMAnalisis::FormShow() {
    abrirAnalisis();
}

void TFABMAnalisis::abrirAnalisis() {
    // In the order a Spanish reader expects, not by the names' bytes.
    AbrirConsulta(qryAnalisis, QStringLiteral("SELECT * FROM Analisis ORDER BY AnalisisNombre COLLATE ESPANOL"));
    dbgAnalisis->recargar();
}

QString TFABMAnalisis::qryAnalisisCalcFields(int fila) const {
    // For example, observations "Ensayo norte" followed by a second line give "Ensayo norte". The
    // result is then cut to at most 1000 characters.
    return PrimeraLinea(qryAnalisis.valor(fila, QStringLiteral("AnalisisObservaciones")).toString()).left(1000);
}

QColor TFABMAnalisis::dbgAnalisisGetCellParams(int fila) const {
    return colorFila(qryAnalisis, fila);
}

void TFABMAnalisis::AdvSmoothButton4Click() {
    {
        // The editor lives only in this block and is destroyed before the list reopens. The list
        // is reopened, not just reloaded, because a new analysis adds a row to the sorted list.
        TFNuevoAnalisis editor(this);
        editor.exec();
    }
    abrirAnalisis();
}

void TFABMAnalisis::AdvSmoothButton5Click() {
    // Nothing is modified when the list is empty or the cursor is past its last row.
    if (qryAnalisis.vacia() || qryAnalisis.eof())
        return;
    {
        TFNuevoAnalisis editor(this);
        // These are set before exec because FormShow runs on show. With AnalisisID set it loads
        // this analysis's scenarios, and with Edicion true it keeps the name filled in below
        // instead of proposing a new one.
        editor.AnalisisID = qryAnalisis.id(QStringLiteral("AnalisisID"));
        editor.Edicion = true;
        // The editor saves through this query and then refreshes it and relocates it, so the
        // list's cursor stays on the edited analysis.
        editor.qryAnalisis = &qryAnalisis;
        editor.ENombreAnalisis->setText(qryAnalisis.texto(QStringLiteral("AnalisisNombre")));
        editor.MObservaciones->setPlainText(qryAnalisis.texto(QStringLiteral("AnalisisObservaciones")));
        editor.exec();
    }
    // The editor saved through qryAnalisis; the grid shows what it holds now.
    dbgAnalisis->recargar();
}

void TFABMAnalisis::AdvSmoothButton6Click() {
    if (qryAnalisis.vacia() || qryAnalisis.eof())
        return;
    if (!platform::preguntar(QStringLiteral("¿Realmente desea borrar el análisis seleccionado?"), this))
        return;
    // The analysis is deleted through escenarios::borrarAnalisis by its id, read from the current
    // row.
    escenarios::borrarAnalisis(qryAnalisis.id(QStringLiteral("AnalisisID")));
    // Positions appear to be counted from 0. For example, deleting row 4 of 5 leaves 4 rows, and
    // qMin(4, 3) moves the cursor to the new last row. Deleting row 1 keeps position 1, which is
    // now the next analysis.
    const int donde = qryAnalisis.posicion();
    abrirAnalisis();
    qryAnalisis.irA(qMin(donde, qryAnalisis.cantidad() - 1));
    // The grid is reloaded after the move so the highlighted row follows the cursor.
    dbgAnalisis->recargar();
}

void TFABMAnalisis::btnGraficoClick() {
    // With no analysis listed there is nothing to chart.
    if (qryAnalisis.vacia() || qryAnalisis.eof())
        return;
    // The chart needs at least one stored scenario for the analysis. qryAux is opened here only to
    // check for one.
    const qint64 id = qryAnalisis.id(QStringLiteral("AnalisisID"));
    AbrirConsulta(qryAux, QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioAnalisisID = ?"), {id});
    if (qryAux.vacia()) {
        platform::dialogos().mensaje(this,
                                     QStringLiteral("No hay datos para la configuración de escenario seleccionada"),
                                     platform::kAtencion, platform::Icono::Informacion);
        return;
    }
    // The chart is opened on the whole analysis, by its id.
    MostrarGrafico(id);
}

void TFABMAnalisis::Button1Click() {
    // done(2) ends exec with result 2, which is neither QDialog::Accepted (1) nor
    // QDialog::Rejected (0).
    done(2);
}

void TFABMAnalisis::reject() {
    // Esc and the close box end the dialog the same way as "Salir", with result 2.
    Button1Click();
}
