// The scenario dialog's controls and their layout.
#include "escenario.h"

#include "grilla.h"
#include "grupoopciones.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A drop-down list whose text is the picked item or empty. Qt picks the first
// item by itself when items go into an empty combo unless a placeholder is
// set; the lists of this dialog start with nothing chosen.
QComboBox* nuevaLista(QWidget* padre, const QString& nombre) {
    // Builds a combo with no item chosen; the blank placeholder is what it shows while the index
    // stays at -1.
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setEditable(false);
    c->setPlaceholderText(QStringLiteral(" "));
    c->setCurrentIndex(-1);
    return c;
}

// Wraps a control in a titled frame. The control gets stretch factor 1, so an optional second
// widget, such as a button, keeps its own size beside it and the control takes any extra width.
QGroupBox* marco(const QString& titulo, QWidget* contenido, QWidget* extra = nullptr) {
    auto* g = new QGroupBox(titulo);
    auto* capa = new QHBoxLayout(g);
    capa->addWidget(contenido, 1);
    if (extra)
        capa->addWidget(extra);
    return g;
}

} // namespace

// Creates every control and layout of the dialog and gives each its object name. It must run
// before a caller touches any of the public control pointers.
void TFEscenario::construir() {
    ENombreEscenario = new QLineEdit(this);
    ENombreEscenario->setObjectName(QStringLiteral("ENombreEscenario"));
    // Typed names are capped at 150 characters.
    ENombreEscenario->setMaxLength(150);

    Button3 = new QPushButton(QStringLiteral("Seleccionar Núcleo"), this);
    Button3->setObjectName(QStringLiteral("Button3"));

    panNucleo = new QGroupBox(QStringLiteral("Núcleo"), this);
    panNucleo->setObjectName(QStringLiteral("panNucleo"));
    imgNucleo = new QLabel(panNucleo);
    imgNucleo->setObjectName(QStringLiteral("imgNucleo"));
    // The thumbnail label is a fixed 200 by 200 square, and any picture set on it is stretched to
    // fill that square whatever its proportions.
    imgNucleo->setScaledContents(true);
    imgNucleo->setFixedSize(200, 200);
    auto* capaNucleo = new QVBoxLayout(panNucleo);
    capaNucleo->addWidget(imgNucleo, 0, Qt::AlignCenter);

    lblUnidad = new QLabel(QStringLiteral("Unidad de paisaje:"), this);
    lblUnidad->setObjectName(QStringLiteral("lblUnidad"));
    // A unit's name from the database, shown as written, never as markup.
    lblUnidad->setTextFormat(Qt::PlainText);
    lblUnidad->setWordWrap(true);

    BSeleccionarSerie = new QPushButton(QStringLiteral("Seleccionar Serie"), this);
    BSeleccionarSerie->setObjectName(QStringLiteral("BSeleccionarSerie"));
    // The series button starts disabled. No line in this method enables it.
    BSeleccionarSerie->setEnabled(false);

    panSerie = new QGroupBox(QStringLiteral("Serie"), this);
    panSerie->setObjectName(QStringLiteral("panSerie"));
    dbgSeries = new GrillaConsulta(panSerie);
    dbgSeries->setObjectName(QStringLiteral("dbgSeries"));
    const auto centro = Qt::AlignCenter;
    // Makes a per-row formatter for a column. It captures this and the field name, so each call
    // reads the current row value from qrySeries at display time and passes it to f. For example,
    // the "Prof. cm" cell of row 2 shows formato::unDecimalOpcional applied to SerieProfundidad of
    // row 2.
    auto numero = [this](const QString& campo, QString (*f)(const QVariant&)) {
        return [this, campo, f](int fila) { return f(qrySeries.valor(fila, campo)); };
    };
    // Each entry gives the field, the header, a formatter and the alignment. The horizon column
    // has an empty formatter. The model is parented to the dialog, which owns and deletes it.
    modeloSeries_ =
        new ModeloConsulta(qrySeries,
                           {
                               {QStringLiteral("SerieHorizonte"), QStringLiteral("Horizonte"), {}, centro},
                               {QStringLiteral("SerieProfundidad"), QStringLiteral("Prof. cm"),
                                numero(QStringLiteral("SerieProfundidad"), formato::unDecimalOpcional), centro},
                               {QStringLiteral("SerieArena"), QStringLiteral("Arena %"),
                                numero(QStringLiteral("SerieArena"), formato::unDecimalOpcional), centro},
                               {QStringLiteral("SerieArcilla"), QStringLiteral("Arcilla%"),
                                numero(QStringLiteral("SerieArcilla"), formato::unDecimalOpcional), centro},
                               {QStringLiteral("SerieLimo"), QStringLiteral("Limo %"),
                                numero(QStringLiteral("SerieLimo"), formato::unDecimalOpcional), centro},
                               {QStringLiteral("SeriePh"), QStringLiteral("pH"),
                                numero(QStringLiteral("SeriePh"), formato::unDecimal), centro},
                               {QStringLiteral("SerieMO"), QStringLiteral("M.O. %"),
                                numero(QStringLiteral("SerieMO"), formato::unDecimal), centro},
                           },
                           this);
    dbgSeries->asignarModelo(modeloSeries_);
    // Columns share the grid width evenly, so the seven horizon columns fill the series frame
    // without a scroll bar for width.
    dbgSeries->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* capaSerie = new QVBoxLayout(panSerie);
    capaSerie->addWidget(dbgSeries);

    CBCultivares = nuevaLista(this, QStringLiteral("CBCultivares"));
    CBCondHidrica = nuevaLista(this, QStringLiteral("CBCondHidrica"));
    CBCondHidrica->addItems({QStringLiteral("Capacidad de campo"), QStringLiteral("Moderadamente húmedo"),
                             QStringLiteral("Seco"), reglas::kNapa});
    // Keeps the water list showing no choice after its four fixed items go in.
    CBCondHidrica->setCurrentIndex(-1);
    bCHidrica = new QPushButton(QStringLiteral("C.H."), this);
    bCHidrica->setObjectName(QStringLiteral("bCHidrica"));
    // "C.H." shares its row with the water list: the button takes no more
    // room than its caption, and the list no less than its longest item,
    // so that "Moderadamente húmedo" reads whole.
    bCHidrica->setMaximumWidth(bCHidrica->fontMetrics().horizontalAdvance(bCHidrica->text()) + 28);
    // This has to follow addItems: the size hint is taken from the items present, so set earlier
    // it would not cover "Moderadamente húmedo".
    CBCondHidrica->setMinimumWidth(CBCondHidrica->minimumSizeHint().width());
    cbCondSuelo = nuevaLista(this, QStringLiteral("cbCondSuelo"));
    cbFecha = nuevaLista(this, QStringLiteral("cbFecha"));

    RgFosforo = new GrupoOpciones(
        QStringLiteral("Limitación de fósforo"),
        {QStringLiteral("Sin limitación de fósforo"), QStringLiteral("Con limitación de fósforo")}, this);
    RgFosforo->setObjectName(QStringLiteral("RgFosforo"));
    // Index 0 is the "Sin limitación" option, so a new scenario starts with no phosphorus
    // limitation.
    RgFosforo->setItemIndex(0);
    RgAzufre = new GrupoOpciones(
        QStringLiteral("Limitación de azufre"),
        {QStringLiteral("Sin limitación de azufre"), QStringLiteral("Con limitación de azufre")}, this);
    RgAzufre->setObjectName(QStringLiteral("RgAzufre"));
    // Likewise, the sulphur group starts on "Sin limitación".
    RgAzufre->setItemIndex(0);
    auto* modificadores = new QGroupBox(QStringLiteral("Modificadores"), this);
    auto* capaMod = new QHBoxLayout(modificadores);
    capaMod->addWidget(RgFosforo);
    capaMod->addWidget(RgAzufre);

    Button2 = new QPushButton(QStringLiteral("Aceptar"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("Cancelar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    // Left: name and site; right: series, hybrid, conditions and modifiers.
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(new QLabel(QStringLiteral("Nombre del escenario"), this));
    izquierda->addWidget(ENombreEscenario);
    izquierda->addWidget(Button3);
    izquierda->addWidget(panNucleo);
    izquierda->addWidget(lblUnidad);
    izquierda->addWidget(BSeleccionarSerie);
    izquierda->addStretch(1);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(panSerie, 1);
    auto* filaListas = new QGridLayout;
    // The four lists form a 2 by 2 grid: hybrid and water condition on top, carbon and date below.
    filaListas->addWidget(marco(QStringLiteral("Híbrido"), CBCultivares), 0, 0);
    filaListas->addWidget(marco(QStringLiteral("Condición hídrica"), CBCondHidrica, bCHidrica), 0, 1);
    filaListas->addWidget(marco(QStringLiteral("Condición de suelo - Porcentaje de carbono"), cbCondSuelo), 1, 0);
    filaListas->addWidget(marco(QStringLiteral("Fecha"), cbFecha), 1, 1);
    derecha->addLayout(filaListas);
    derecha->addWidget(modificadores);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Button2);
    botones->addWidget(Button1);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(izquierda);
    // Only the right column takes the extra width. The left one stays at the size its widest
    // control needs.
    cuerpo->addLayout(derecha, 1);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(cuerpo, 1);
    capa->addLayout(botones);
    // No button is the default one: Enter in the name or a list presses
    // nothing.
    for (auto* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // The dialog cannot be resized. The fixed 820 by 560 size must hold both columns and the
    // button row.
    setFixedSize(820, 560);
}
