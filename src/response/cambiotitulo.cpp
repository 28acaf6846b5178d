/*
 * Edits the eight titles of the analysis's two charts. The dialog loads them from
 * grafico_.tabAnalisis on each programmatic show. On Aceptar it writes all eight back, publishes
 * them, has the chart reapply its titles and closes. columnas() pairs each edit with its column,
 * and both loading and storing walk that list. Cancelar closes without touching the stored titles.
 */
#include "cambiotitulo.h"

#include "basedatos.h"
#include "fgrafico.h"
#include "manejadores.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace {

QLineEdit* edit(QWidget* padre, const char* nombre, int largo) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    // As long as its column holds: a longer title could not be stored.
    e->setMaxLength(largo);
    // Each edit is at least 420 pixels wide, and the dialog is later fixed at the size this gives.
    e->setMinimumWidth(420);
    return e;
}

// The eight edits with their columns, in the order they are stored.
QList<std::pair<QLineEdit*, const char*>> columnas(const TfrmCambioTitulo& d) {
    // Reads the edit pointers as they stand, so it may only be called once the constructor has set
    // them.
    return {{d.edtGrafico, "AnalisisTituloGrafico"},   {d.edtEjey, "AnalisisTituloEjeY"},
            {d.edtEjex, "AnalisisTituloEjeX"},         {d.edtEjeYSecundario, "AnalisisTituloEjeYSecundario"},
            {d.edtGrafico2, "AnalisisTituloGrafico2"}, {d.edtEjey2, "AnalisisTituloEjeY2"},
            {d.edtEjex2, "AnalisisTituloEjeX2"},       {d.edtEjeY2Secundario, "AnalisisTituloEjeY2Secundario"}};
}

} // namespace

TfrmCambioTitulo::TfrmCambioTitulo(TFGrafico& grafico, QWidget* parent) : QDialog(parent), grafico_(grafico) {
    setObjectName(QStringLiteral("frmCambioTitulo"));
    setWindowTitle(QStringLiteral("Cambio de títulos de ejes y del gráfico"));
    auto* capa = new QVBoxLayout(this);
    // Group 0 builds the yield chart's edits and group 1 the economic chart's; the conditional
    // assignments below store each edit in that group's member.
    for (int grupo = 0; grupo < 2; ++grupo) {
        auto* caja = new QGroupBox(
            grupo == 0 ? QStringLiteral("Gráfico rendimiento") : QStringLiteral("Gráfico económico"), this);
        auto* formulario = new QFormLayout(caja);
        QLineEdit* g = edit(caja, grupo == 0 ? "edtGrafico" : "edtGrafico2", 100);
        QLineEdit* x = edit(caja, grupo == 0 ? "edtEjex" : "edtEjex2", 100);
        QLineEdit* y = edit(caja, grupo == 0 ? "edtEjey" : "edtEjey2", 100);
        QLineEdit* s = edit(caja, grupo == 0 ? "edtEjeYSecundario" : "edtEjeY2Secundario", 50);
        formulario->addRow(QStringLiteral("Título del gráfico"), g);
        formulario->addRow(QStringLiteral("Título eje X"), x);
        formulario->addRow(QStringLiteral("Título eje Y"), y);
        formulario->addRow(QStringLiteral("Título eje Y secundario"), s);
        (grupo == 0 ? edtGrafico : edtGrafico2) = g;
        (grupo == 0 ? edtEjex : edtEjex2) = x;
        (grupo == 0 ? edtEjey : edtEjey2) = y;
        (grupo == 0 ? edtEjeYSecundario : edtEjeY2Secundario) = s;
        capa->addWidget(caja);
    }
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    // Aceptar is the default button, so Enter in any edit accepts; Cancelar is kept from becoming
    // the default.
    btnAceptar->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Cancelar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(btnAceptar);
    botones->addWidget(Button1);
    capa->addLayout(botones);
    setFixedSize(sizeHint());
    platform::conectar(btnAceptar, &QPushButton::clicked, this, &TfrmCambioTitulo::btnAceptarClick);
    platform::conectar(Button1, &QPushButton::clicked, this, &TfrmCambioTitulo::Button1Click);
}

void TfrmCambioTitulo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Only a show the program asks for reloads the titles, so restoring a minimized dialog keeps
    // what was typed.
    if (!evento->spontaneous())
        platform::protegido([this] { FormShow(); });
}

// Each opening refills every edit from the stored row, dropping any text typed in an earlier
// opening that was cancelled.
void TfrmCambioTitulo::FormShow() {
    for (const auto& [e, columna] : columnas(*this))
        e->setText(grafico_.tabAnalisis.texto(QLatin1String(columna)));
}

void TfrmCambioTitulo::btnAceptarClick() {
    ConsultaEditable& tab = grafico_.tabAnalisis;
    // All eight columns are assigned before one publicar, so they are stored together.
    for (const auto& [e, columna] : columnas(*this))
        tab.asignar(QLatin1String(columna), e->text());
    // A failed store is tried once more; failing again, nothing is kept
    // pending and the charts keep their titles.
    try {
        tab.publicar();
    } catch (const store::ErrorBaseDatos&) {
        try {
            tab.publicar();
        } catch (...) {
            tab.cancelar();
            // Rethrown, so accept() is not reached and the dialog is not closed here; the typed
            // titles stay in the edits.
            throw;
        }
    }
    // An empty title shows the chart's built-in one.
    grafico_.SetearTitulos();
    accept();
}

void TfrmCambioTitulo::Button1Click() {
    reject();
}
