// The reference available-nitrogen calculator window: its layout, the
// fertilizer lists and the wiring of every field to the calculation.

#include "ndispreferencia.h"

#include "dialogos.h"
#include "fertilizantes.h"
#include "manejadores.h"
#include "numeros.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace ndisp;

namespace {

// The last entry of both lists: choosing it opens the fertilizer window instead of naming a
// fertilizer, and idFertilizante never returns its data.
const QString kNuevoFertilizante = QStringLiteral("Nuevo Fertilizante");
// Both lists are filled in this row order; each row's ID becomes the item data that ties a list
// entry to its percentage in porcentajesDeListas.
const QString kSqlFertilizantes = QStringLiteral("select * from Fertilizantes ORDER BY Nombre COLLATE ESPANOL");

QLabel* etiqueta(const QString& texto, QWidget* padre, Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(texto, padre);
    l->setAlignment(alineacion);
    return l;
}

// What each field is called on screen, for the message about a text that
// is not a number.
const char* const kNombres[kCantidadCampos] = {
    "Nitratos 0-20 cm",   "Nitratos 20-40 cm", "Nitratos 40-60 cm", "N mineral 0-20 cm", "N mineral 20-40 cm",
    "N mineral 40-60 cm", "Densidad 0-20 cm",  "Densidad 20-40 cm", "Densidad 40-60 cm", "N mineral en suelo",
    "Kg Agregados 1",     "Kg Agregados 2",    "N en fertilizante", "N alcanzado"};

// The unit of each field, for the message about a number out of its range.
const char* const kUnidades[kCantidadCampos] = {"ppm NO3", "ppm NO3", "ppm NO3", "ppm N", "ppm N", "ppm N", "kg/m3",
                                                "kg/m3",   "kg/m3",   "kg/ha",   "kg/ha", "kg/ha", "kg/ha", "kg/ha"};

// Why a field's text is refused: not a number, or a number out of range.
QString noEsNumero(const QString& texto, int campo) {
    const QString nombre = QLatin1String(kNombres[campo]);
    // A text that reads as a number can only have been refused for its range, so the second
    // message quotes the field's maximum and unit, taken with the same index as the name.
    if (!platform::leerNumero(texto))
        return QStringLiteral("«%1» no es un número válido en %2.").arg(texto, nombre);
    return QStringLiteral("«%1» no es un valor posible en %2: debe estar entre 0 y %3 %4.")
        .arg(texto, nombre, platform::textoNumero(ndisp::maximo(static_cast<ndisp::Campo>(campo))),
             QLatin1String(kUnidades[campo]));
}

// A field whose text is not a number stands out until it is mended.
const QString kEstiloNoEsNumero = QStringLiteral("QLineEdit { background-color: #FFD6D6; }");
// Shown in an empty field that has no result for that reason (empty alone
// reads as 0).
const QString kSinResultado = QStringLiteral("sin resultado");

} // namespace

// Builds the fields, lists and buttons, lays them out and connects them before calling FormCreate,
// so the first mostrarCalculo finds every editor in campos_ with its connection already guarded by
// mostrando_.
TFNDispReferencia::TFNDispReferencia(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FNDispReferencia"));
    setWindowTitle(QStringLiteral("Calculo de N"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Object names in ndisp::Campo order: index c here, in kNombres, kUnidades and campos_ all
    // refer to the field whose Campo value is c.
    const char* const nombres[kCantidadCampos] = {
        "Nitratos0020", "Nitratos2040", "Nitratos4060", "N0020",        "N2040",        "N4060",   "Densidad0020",
        "Densidad2040", "Densidad4060", "NEnSuelo",     "KgAgregados1", "KgAgregados2", "NEnFert", "NDisp"};
    for (int c = 0; c < kCantidadCampos; ++c) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombres[c]));
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
        campos_[c] = e;
    }
    Nitratos0020 = campos_[ndisp::Nitratos0020];
    Nitratos2040 = campos_[ndisp::Nitratos2040];
    Nitratos4060 = campos_[ndisp::Nitratos4060];
    N0020 = campos_[ndisp::N0020];
    N2040 = campos_[ndisp::N2040];
    N4060 = campos_[ndisp::N4060];
    Densidad0020 = campos_[ndisp::Densidad0020];
    Densidad2040 = campos_[ndisp::Densidad2040];
    Densidad4060 = campos_[ndisp::Densidad4060];
    NEnSuelo = campos_[ndisp::NEnSuelo];
    KgAgregados1 = campos_[ndisp::KgAgregados1];
    KgAgregados2 = campos_[ndisp::KgAgregados2];
    NEnFert = campos_[ndisp::NEnFert];
    NDisp = campos_[ndisp::NDisp];
    // The mineral nitrogen of each layer only follows from its nitrate.
    for (QLineEdit* e : {N0020, N2040, N4060})
        e->setEnabled(false);

    CBFertilizante1 = new QComboBox(this);
    CBFertilizante1->setObjectName(QStringLiteral("CBFertilizante1"));
    CBFertilizante2 = new QComboBox(this);
    CBFertilizante2->setObjectName(QStringLiteral("CBFertilizante2"));
    // Editable lists that never add typed text as an item: a typed name counts only when
    // idFertilizante finds an entry with exactly that text.
    for (QComboBox* c : {CBFertilizante1, CBFertilizante2}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(200);
    }
    BAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BAceptar->setObjectName(QStringLiteral("BAceptar"));
    BCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    // Neither button is autoDefault, so pressing Enter in a field does not press Aceptar or
    // Cancelar.
    BAceptar->setAutoDefault(false);
    BCancelar->setAutoDefault(false);

    // Soils: one row per layer.
    auto* suelos = new QGroupBox(QStringLiteral("Suelos"), this);
    auto* gs = new QGridLayout(suelos);
    const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignBottom;
    gs->addWidget(etiqueta(QStringLiteral("Concentración de\nnitratos (ppm NO3)"), suelos, centro), 0, 1);
    gs->addWidget(etiqueta(QStringLiteral("Concentración de\nN mineral (ppm N)"), suelos, centro), 0, 2);
    gs->addWidget(etiqueta(QStringLiteral("Densidad\naparente (kg/m3)"), suelos, centro), 0, 3);
    const char* const capas[] = {"0-20 cm", "20-40 cm", "40-60 cm"};
    // The three layers are consecutive in Campo for each quantity, so adding f to the 0-20 cm
    // field reaches the 20-40 and 40-60 cm ones.
    for (int f = 0; f < 3; ++f) {
        gs->addWidget(etiqueta(QLatin1String(capas[f]), suelos), f + 1, 0);
        gs->addWidget(campos_[ndisp::Nitratos0020 + f], f + 1, 1);
        gs->addWidget(campos_[ndisp::N0020 + f], f + 1, 2);
        gs->addWidget(campos_[ndisp::Densidad0020 + f], f + 1, 3);
    }
    gs->addWidget(etiqueta(QStringLiteral("N mineral en suelo (kg/ha)"), suelos, Qt::AlignRight | Qt::AlignVCenter), 4,
                  0, 1, 3);
    gs->addWidget(NEnSuelo, 4, 3);

    // Fertilizers already applied.
    auto* fertilizantes = new QGroupBox(QStringLiteral("Fertilizantes"), this);
    auto* gf = new QGridLayout(fertilizantes);
    gf->addWidget(etiqueta(QStringLiteral("Kg Agregados"), fertilizantes, centro), 0, 2);
    gf->addWidget(etiqueta(QStringLiteral("Fertilizante 1"), fertilizantes), 1, 0);
    gf->addWidget(CBFertilizante1, 1, 1);
    gf->addWidget(KgAgregados1, 1, 2);
    gf->addWidget(etiqueta(QStringLiteral("Fertilizante 2"), fertilizantes), 2, 0);
    gf->addWidget(CBFertilizante2, 2, 1);
    gf->addWidget(KgAgregados2, 2, 2);
    gf->addWidget(
        etiqueta(QStringLiteral("N en fertilizante (kg/ha)"), fertilizantes, Qt::AlignRight | Qt::AlignVCenter), 3, 0,
        1, 2);
    gf->addWidget(NEnFert, 3, 2);
    gf->setColumnStretch(1, 1);

    auto* resultado = new QHBoxLayout;
    auto* lNDisp = etiqueta(QStringLiteral("N alcanzado (kg/ha)"), this, Qt::AlignRight | Qt::AlignVCenter);
    QFont negrita = lNDisp->font();
    negrita.setBold(true);
    lNDisp->setFont(negrita);
    resultado->addWidget(lNDisp, 1);
    resultado->addWidget(NDisp);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BAceptar);
    botones->addWidget(BCancelar);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(suelos);
    todo->addWidget(fertilizantes);
    todo->addLayout(resultado);
    todo->addLayout(botones);

    // mostrarCalculo sets mostrando_ while it writes the fields; without the check each setText
    // would call alCambiar again and write the shown text back into calculo_.
    for (int c = 0; c < kCantidadCampos; ++c) {
        const auto campo = static_cast<ndisp::Campo>(c);
        platform::conectar(campos_[c], &QLineEdit::textChanged, this, [this, campo] {
            if (!mostrando_)
                alCambiar(campo);
        });
    }
    // activated passes the chosen index, so only picking the last entry opens the fertilizer
    // window; editTextChanged passes -1, so typing the words "Nuevo Fertilizante" does not.
    for (QComboBox* lista : {CBFertilizante1, CBFertilizante2}) {
        platform::conectar(lista, &QComboBox::activated, this,
                           [this, lista](int elegido) { CBFertilizante1Change(lista, elegido); });
        platform::conectar(lista, &QComboBox::editTextChanged, this,
                           [this, lista] { CBFertilizante1Change(lista, -1); });
    }
    // Connected to this class's accept, so Aceptar goes through the field check before the dialog
    // closes.
    platform::conectar(BAceptar, &QPushButton::clicked, this, &TFNDispReferencia::accept);
    platform::conectar(BCancelar, &QPushButton::clicked, this, &TFNDispReferencia::reject);

    FormCreate();
}

// The query is opened before the first display, since porcentajesDeListas reads percentages from
// it only while it is active.
void TFNDispReferencia::FormCreate() {
    qryFertilizantes.abrir(kSqlFertilizantes);
    mostrarCalculo();
}

void TFNDispReferencia::alCambiar(ndisp::Campo c) {
    // The kilograms count with the fertilizers the lists name now.
    if (c == ndisp::KgAgregados1 || c == ndisp::KgAgregados2)
        porcentajesDeListas();
    // The text goes to calculo_ as typed; whether it is valid, and what other fields follow from
    // it, is read back in mostrarCalculo.
    calculo_.escribir(c, campos_[c]->text());
    mostrarCalculo();
}

void TFNDispReferencia::mostrarCalculo() {
    mostrando_ = true;
    for (int c = 0; c < kCantidadCampos; ++c) {
        const auto campo = static_cast<ndisp::Campo>(c);
        QLineEdit* e = campos_[c];
        // Only a changed text is written: setText moves the cursor to the end and clears the undo
        // history, which would disturb the field being typed in.
        if (e->text() != calculo_.texto(campo))
            e->setText(calculo_.texto(campo));
        const bool mal = !calculo_.valido(campo);
        const QString estilo = mal ? kEstiloNoEsNumero : QString();
        if (e->styleSheet() != estilo)
            e->setStyleSheet(estilo);
        e->setToolTip(mal ? platform::textoDePista(noEsNumero(e->text(), c)) : QString());
        e->setPlaceholderText(calculo_.sinResultado(campo) ? kSinResultado : QString());
    }
    mostrando_ = false;
}

// Each handler forwards to alCambiar with the field it names, the same call the textChanged
// connections make.
void TFNDispReferencia::Nitratos0020Change() {
    alCambiar(ndisp::Nitratos0020);
}
void TFNDispReferencia::Nitratos2040Change() {
    alCambiar(ndisp::Nitratos2040);
}
void TFNDispReferencia::Nitratos4060Change() {
    alCambiar(ndisp::Nitratos4060);
}
void TFNDispReferencia::N0020Change() {
    alCambiar(ndisp::N0020);
}
void TFNDispReferencia::NEnSueloChange() {
    alCambiar(ndisp::NEnSuelo);
}
void TFNDispReferencia::KgAgregados1Change() {
    alCambiar(ndisp::KgAgregados1);
}
void TFNDispReferencia::KgAgregados2Change() {
    alCambiar(ndisp::KgAgregados2);
}

// When the text changes this emits textChanged, so outside mostrarCalculo it also goes through
// alCambiar into calculo_.
void TFNDispReferencia::escribirValor(QLineEdit* e, double valor) {
    e->setText(ndisp::textoCampo(valor));
}

// Empty or unreadable text counts as 0.
double TFNDispReferencia::valorCampo(QLineEdit* e) const {
    return platform::leerNumero(e->text()).value_or(0);
}

QVariant TFNDispReferencia::idFertilizante(const QComboBox* lista) const {
    const QString texto = lista->currentText();
    // For a list with three fertilizers count() is 4 and comando is 3, so index 3, the command
    // entry, is never matched.
    const int comando = lista->count() - 1; // "Nuevo Fertilizante" is the last entry
    if (texto.isEmpty())
        return {};
    // The current index is tried first; otherwise the first entry with the same text wins, so of
    // two fertilizers sharing a name the earlier row is taken. Text matching no fertilizer gives a
    // null ID.
    const int i = lista->currentIndex();
    if (i >= 0 && i < comando && lista->itemText(i) == texto)
        return lista->itemData(i);
    for (int j = 0; j < comando; ++j)
        if (lista->itemText(j) == texto)
            return lista->itemData(j);
    return {};
}

void TFNDispReferencia::elegirFertilizante(QComboBox* lista, const QVariant& id) {
    // Signals are blocked so setting the index does not reach CBFertilizante1Change and
    // recalculate in the middle of a reload.
    const QSignalBlocker bloqueo(lista);
    const int i = id.isNull() ? -1 : lista->findData(id);
    // A null or unknown ID, or the command entry, leaves no entry current and empties the edit
    // text, so the list shows nothing rather than "Nuevo Fertilizante".
    lista->setCurrentIndex(i >= 0 && i < lista->count() - 1 ? i : -1);
    if (lista->currentIndex() < 0)
        lista->setEditText(QString());
    ultimoElegido_[indiceLista(lista)] = idFertilizante(lista);
}

void TFNDispReferencia::CargarCombosFertilizantes() {
    // The choices are kept by ID before the lists are cleared, so after the reload each list finds
    // its fertilizer again even if its name or row position changed.
    const QVariant elegidos[] = {idFertilizante(CBFertilizante1), idFertilizante(CBFertilizante2)};
    qryFertilizantes.abrir(kSqlFertilizantes);
    for (QComboBox* lista : {CBFertilizante1, CBFertilizante2}) {
        const QSignalBlocker bloqueo(lista);
        lista->clear();
        for (int f = 0; f < qryFertilizantes.cantidad(); ++f)
            lista->addItem(qryFertilizantes.valor(f, QStringLiteral("Nombre")).toString(),
                           qryFertilizantes.valor(f, QStringLiteral("ID")));
        // The command entry is added last in each list, which idFertilizante and
        // CBFertilizante1Change rely on.
        lista->addItem(kNuevoFertilizante);
    }
    elegirFertilizante(CBFertilizante1, elegidos[0]);
    elegirFertilizante(CBFertilizante2, elegidos[1]);
}

// Handles both lists. Choosing the last entry opens the window; any other choice is remembered in
// ultimoElegido_ unless the text reads "Nuevo Fertilizante". Either way the fertilizer N is
// recalculated.
void TFNDispReferencia::CBFertilizante1Change(QComboBox* lista, int elegido) {
    if (elegido >= 0 && elegido == lista->count() - 1)
        NuevoFertilizante(lista);
    else if (lista->currentText() != kNuevoFertilizante)
        ultimoElegido_[indiceLista(lista)] = idFertilizante(lista);
    CalcularNFertilizantes();
}

void TFNDispReferencia::NuevoFertilizante(QComboBox* lista) {
    // Read before the window opens, since the list's own text is now the command and
    // idFertilizante would give a null ID.
    const QVariant anterior = ultimoElegido_[indiceLista(lista)];
    TfrmFertilizante ventana;
    ventana.posicionar(anterior);
    ventana.exec();
    // Closed without a fertilizer current, the list keeps the one it had.
    const QVariant id = ventana.idActual().isNull() ? anterior : ventana.idActual();
    // The other list's ID is taken before the reload, and the list being changed is set last;
    // elegirFertilizante also refreshes ultimoElegido_ for each.
    QComboBox* otra = lista == CBFertilizante1 ? CBFertilizante2 : CBFertilizante1;
    const QVariant idOtra = idFertilizante(otra);
    CargarCombosFertilizantes();
    elegirFertilizante(otra, idOtra);
    elegirFertilizante(lista, id);
}

// Percentages are refreshed first, so calculo_ works with the fertilizers the lists show now.
void TFNDispReferencia::CalcularNFertilizantes() {
    porcentajesDeListas();
    calculo_.calcularNFertilizantes();
    mostrarCalculo();
}

void TFNDispReferencia::porcentajesDeListas() {
    QComboBox* const listas[] = {CBFertilizante1, CBFertilizante2};
    for (int i = 0; i < 2; ++i) {
        std::optional<double> porcentaje;
        const QVariant id = idFertilizante(listas[i]);
        // Every row with the list's ID is read, so on duplicate IDs the last row's percentage is
        // used; no ID, a closed query or no matching row passes nullopt. Index i is 0 for
        // CBFertilizante1, 1 for CBFertilizante2.
        if (!id.isNull() && qryFertilizantes.activa())
            for (int f = 0; f < qryFertilizantes.cantidad(); ++f)
                if (qryFertilizantes.valor(f, QStringLiteral("ID")) == id)
                    porcentaje = qryFertilizantes.valor(f, QStringLiteral("PorcentajeNitrogeno")).toDouble();
        calculo_.fijarFertilizante(i, porcentaje);
    }
}

void TFNDispReferencia::accept() {
    // Nothing is taken from a field whose text is not a number.
    for (int c = 0; c < kCantidadCampos; ++c) {
        // The first refused field in Campo order gets the message, the focus and its text
        // selected, and the dialog stays open; the rest are checked on the next Aceptar.
        if (!calculo_.valido(static_cast<ndisp::Campo>(c))) {
            platform::dialogos().mensaje(this, noEsNumero(campos_[c]->text(), c), platform::kAtencion,
                                         platform::Icono::Informacion);
            campos_[c]->setFocus();
            campos_[c]->selectAll();
            return;
        }
    }
    QDialog::accept();
}
