// The fertilizer list: browse, add, modify and delete the rows of
// Fertilizantes. A new or modified row waits in the three edits until
// "Confirmar cambios" stores it; a refused value keeps it waiting with the
// focus on the value, so nothing the user typed is lost.

#include "fertilizantes.h"

#include "basedatos.h"
#include "dialogos.h"
#include "grilla.h"
#include "manejadores.h"
#include "numeros.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TfrmFertilizante* frmFertilizante = nullptr;

namespace {

// The list is reopened from this query whenever rows may have changed (on show, after storing,
// after deleting), so the grid always follows the names' order under the ESPANOL collation.
const QString kSqlFertilizantes = QStringLiteral("SELECT * FROM Fertilizantes ORDER BY Nombre COLLATE ESPANOL");
const QString kPorcentajeFuera = QStringLiteral("El porcentaje no puede ser menor a 0 ni mayor a 100");
const QString kPorcentajeNoNumero = QStringLiteral("El porcentaje de nitrógeno debe ser un número.");
const QString kCostoNoValido = QStringLiteral("El costo debe ser un número mayor o igual a 0.");
const QString kNombreVacio = QStringLiteral("El nombre del fertilizante no puede estar vacio");
const QString kEliminar = QStringLiteral("Se eliminar el fertilizante seleccionado. ¿Está seguro?");

// Each of the three field captions gets its object name and a bold font.
QLabel* negrita(const QString& texto, QWidget* padre, const char* nombre) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Null or invalid values give an empty text rather than 0, so a missing percentage or cost shows
// as a blank cell and a blank edit.
QString numero(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QString() : platform::textoNumero(v.toDouble());
}

// An edit's number for the table: null when empty.
QVariant valorDe(const QLineEdit* e) {
    const std::optional<double> v = platform::leerNumero(e->text());
    // A null variant that still carries the Double type, so an empty edit is written to the table
    // as NULL.
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}

} // namespace

TfrmFertilizante::TfrmFertilizante(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFertilizante"));
    setWindowTitle(QStringLiteral("Fertilizantes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    frmFertilizante = this;

    SMDBGrid1 = new GrillaConsulta(this);
    SMDBGrid1->setObjectName(QStringLiteral("SMDBGrid1"));
    // Builds, for one column, the per-row text function the model calls: it reads the field of
    // that row in tabFertilizante and formats it with numero().
    const auto num = [this](const char* campo) {
        return [this, campo](int fila) { return numero(tabFertilizante.valor(fila, QLatin1String(campo))); };
    };
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    // Four columns over tabFertilizante: ID aligned left, the name, and the two numeric columns
    // formatted by num() and aligned right.
    dtsFertilizantes = new ModeloConsulta(
        tabFertilizante,
        {ColumnaGrilla(QStringLiteral("ID"), QStringLiteral("ID"), {}, Qt::AlignLeft | Qt::AlignVCenter, false),
         ColumnaGrilla(QStringLiteral("Nombre"), QStringLiteral("Descripción ")),
         ColumnaGrilla(QStringLiteral("PorcentajeNitrogeno"), QStringLiteral("Porcentaje Nitrógeno"),
                       num("PorcentajeNitrogeno"), derecha),
         ColumnaGrilla(QStringLiteral("Costo"), QStringLiteral("Costo"), num("Costo"), derecha)},
        this);
    dtsFertilizantes->setObjectName(QStringLiteral("dtsFertilizantes"));
    // The model asks this window for each row's background, which SMDBGrid1GetCellParams takes
    // from colorFila.
    dtsFertilizantes->asignarFondo([this](int fila) { return SMDBGrid1GetCellParams(fila); });
    SMDBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    SMDBGrid1->setMinimumSize(420, 220);

    Label1 = negrita(QStringLiteral("Nombre"), this, "Label1");
    Label2 = negrita(QStringLiteral("Porcentaje nitrógeno"), this, "Label2");
    Label3 = negrita(QStringLiteral("Costo"), this, "Label3");
    dbeDescripcion = new QLineEdit(this);
    dbeDescripcion->setObjectName(QStringLiteral("dbeDescripcion"));
    dbeDescripcion->setMaxLength(100);
    dbePorcentaje = new QLineEdit(this);
    dbePorcentaje->setObjectName(QStringLiteral("dbePorcentaje"));
    dbeCosto = new QLineEdit(this);
    dbeCosto->setObjectName(QStringLiteral("dbeCosto"));
    for (QLineEdit* e : {dbePorcentaje, dbeCosto})
        e->setAlignment(Qt::AlignRight);

    // With autoDefault off, no button becomes the dialog's default, so Enter in an edit does not
    // click one.
    auto boton = [this](const QString& texto, const char* nombre) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        return b;
    };
    btnAceptar = boton(QStringLiteral("Confirmar cambios"), "btnAceptar");
    btnNuevo = boton(QStringLiteral("Nuevo"), "btnNuevo");
    btnModificar = boton(QStringLiteral("Modificar"), "btnModificar");
    btnEliminar = boton(QStringLiteral("Eliminar"), "btnEliminar");
    btnSalir = boton(QStringLiteral("Salir"), "btnSalir");

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(SMDBGrid1, 1);
    auto* campos = new QGridLayout;
    campos->addWidget(Label1, 0, 0);
    campos->addWidget(dbeDescripcion, 0, 1, 1, 3);
    campos->addWidget(Label2, 1, 0);
    campos->addWidget(dbePorcentaje, 1, 1);
    campos->addWidget(Label3, 1, 2, Qt::AlignRight);
    campos->addWidget(dbeCosto, 1, 3);
    campos->setColumnStretch(1, 1);
    campos->setColumnStretch(3, 1);
    todo->addLayout(campos);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {btnNuevo, btnModificar, btnEliminar, btnAceptar})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(btnSalir);
    todo->addLayout(botones);

    platform::conectar(btnNuevo, &QPushButton::clicked, this, &TfrmFertilizante::btnNuevoClick);
    platform::conectar(btnModificar, &QPushButton::clicked, this, &TfrmFertilizante::btnModificarClick);
    platform::conectar(btnAceptar, &QPushButton::clicked, this, &TfrmFertilizante::btnAceptarClick);
    platform::conectar(btnEliminar, &QPushButton::clicked, this, &TfrmFertilizante::btnEliminarClick);
    platform::conectar(btnSalir, &QPushButton::clicked, this, &TfrmFertilizante::btnSalirClick);

    // The query is opened and the model set before connecting to the grid's selection model, so
    // the connection goes to the selection model that belongs to this model.
    tabFertilizante.abrir(kSqlFertilizantes);
    SMDBGrid1->asignarModelo(dtsFertilizantes);
    SMDBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    SMDBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // A new current row in the grid refills the edits; while a row is pending, mostrarFila returns
    // at once, so what was typed is kept.
    platform::conectar(SMDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                       [this](const QModelIndex&, const QModelIndex&) { mostrarFila(); });
    // The window starts in browse mode, with the edits disabled and showing the first current row,
    // if any.
    terminarEdicion();
    resize(560, 380);
}

TfrmFertilizante::~TfrmFertilizante() {
    // Cleared only when the global still names this window, so a list made later is not forgotten.
    if (frmFertilizante == this)
        frmFertilizante = nullptr;
}

void TfrmFertilizante::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Only shows the program asks for run FormShow; shows the window system sends on its own do
    // not reopen the list.
    if (!evento->spontaneous())
        platform::protegido([this] { FormShow(); });
}

void TfrmFertilizante::FormShow() {
    // Rows changed elsewhere since the window was made are seen; the current
    // fertilizer stays current.
    reabrir(idActual());
    // A list that comes into focus takes its first row as current: without
    // a current fertilizer the focus starts on "Nuevo" instead.
    if (tabFertilizante.eof())
        btnNuevo->setFocus();
    else
        SMDBGrid1->setFocus();
}

void TfrmFertilizante::reabrir(const QVariant& id) {
    tabFertilizante.abrir(kSqlFertilizantes);
    posicionar(id);
}

void TfrmFertilizante::posicionar(const QVariant& id) {
    // A null id or one not found moves past the last row: with 5 rows, irA(5) leaves the table at
    // eof, and the grid loses its current index below.
    if (id.isNull() || !id.isValid() || !tabFertilizante.localizar(QStringLiteral("ID"), id))
        tabFertilizante.irA(tabFertilizante.cantidad());
    SMDBGrid1->recargar();
    if (tabFertilizante.eof())
        SMDBGrid1->selectionModel()->clearCurrentIndex();
    mostrarFila();
}

QVariant TfrmFertilizante::idActual() const {
    if (!tabFertilizante.activa() || tabFertilizante.eof())
        return {};
    return tabFertilizante.valor(QStringLiteral("ID"));
}

QString TfrmFertilizante::nombreActual() const {
    if (!tabFertilizante.activa() || tabFertilizante.eof())
        return {};
    return tabFertilizante.texto(QStringLiteral("Nombre"));
}

QColor TfrmFertilizante::SMDBGrid1GetCellParams(int fila) const {
    return colorFila(tabFertilizante, fila);
}

void TfrmFertilizante::mostrarFila() {
    // While a row is pending, the edits hold the user's values and must not be overwritten by the
    // table's row.
    if (pendiente())
        return;
    const bool hay = tabFertilizante.activa() && !tabFertilizante.eof();
    dbeDescripcion->setText(hay ? tabFertilizante.texto(QStringLiteral("Nombre")) : QString());
    dbePorcentaje->setText(hay ? numero(tabFertilizante.valor(QStringLiteral("PorcentajeNitrogeno"))) : QString());
    dbeCosto->setText(hay ? numero(tabFertilizante.valor(QStringLiteral("Costo"))) : QString());
}

void TfrmFertilizante::editar(Modo modo) {
    modo_ = modo;
    for (QLineEdit* e : {dbeDescripcion, dbePorcentaje, dbeCosto})
        e->setEnabled(true);
    // The list stays on the row being edited until it is stored or dropped.
    SMDBGrid1->setEnabled(false);
    dbeDescripcion->setFocus();
}

void TfrmFertilizante::terminarEdicion() {
    modo_ = Modo::Navegando;
    for (QLineEdit* e : {dbeDescripcion, dbePorcentaje, dbeCosto})
        e->setEnabled(false);
    SMDBGrid1->setEnabled(true);
    mostrarFila();
}

void TfrmFertilizante::volverA(QLineEdit* campo) {
    // A zero-delay timer sets the focus after the current event (a message box closing, a button
    // click) is over, so that event cannot take the focus back; with the edit as context, the call
    // is dropped if the edit is gone.
    QTimer::singleShot(0, campo, [campo] {
        campo->setFocus();
        campo->selectAll();
    });
}

void TfrmFertilizante::btnNuevoClick() {
    if (pendiente()) {
        // A row already waits: keep it rather than lose what was typed.
        volverA(dbeDescripcion);
        return;
    }
    // Entering edit mode does not call mostrarFila, so the edits must be emptied here for the new
    // row.
    editar(Modo::Agregando);
    for (QLineEdit* e : {dbeDescripcion, dbePorcentaje, dbeCosto})
        e->clear();
}

void TfrmFertilizante::btnModificarClick() {
    if (pendiente()) {
        volverA(dbeDescripcion);
        return;
    }
    if (tabFertilizante.eof())
        return; // nothing to modify
    editar(Modo::Modificando);
}

void TfrmFertilizante::btnAceptarClick() {
    // The percentage: from 0 to 100, or empty.
    if (!dbePorcentaje->text().trimmed().isEmpty()) {
        const std::optional<double> p = platform::leerNumero(dbePorcentaje->text());
        if (!p || *p < 0 || *p > 100) {
            platform::dialogos().mensaje(this, p ? kPorcentajeFuera : kPorcentajeNoNumero, platform::kAtencion,
                                         platform::Icono::Informacion);
            if (pendiente())
                volverA(dbePorcentaje);
            return;
        }
    }
    // Outside Agregando or Modificando there is nothing to store.
    if (!pendiente())
        return;
    if (!dbeCosto->text().trimmed().isEmpty()) {
        const std::optional<double> c = platform::leerNumero(dbeCosto->text());
        // A cost of 0 passes; -1 or unreadable text is refused, and the row stays pending with the
        // focus on the cost.
        if (!c || *c < 0) {
            platform::dialogos().mensaje(this, kCostoNoValido, platform::kAtencion, platform::Icono::Informacion);
            volverA(dbeCosto);
            return;
        }
    }
    // The name is stored trimmed, and a name of only spaces counts as empty.
    const QString nombre = dbeDescripcion->text().trimmed();
    if (nombre.isEmpty()) {
        platform::dialogos().mensaje(this, kNombreVacio, platform::kAtencion, platform::Icono::Informacion);
        volverA(dbeDescripcion);
        return;
    }
    QVariant id;
    // A new row takes its id from ultimoId right after the INSERT; a modified row uses the current
    // row's id, which cannot have moved because the grid is disabled while editing.
    if (modo_ == Modo::Agregando) {
        store::ejecutar(
            QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) VALUES (?, ?, ?)"),
            {nombre, valorDe(dbePorcentaje), valorDe(dbeCosto)});
        id = store::ultimoId();
    } else {
        id = idActual();
        store::ejecutar(
            QStringLiteral("UPDATE Fertilizantes SET Nombre = ?, PorcentajeNitrogeno = ?, Costo = ? WHERE ID = ?"),
            {nombre, valorDe(dbePorcentaje), valorDe(dbeCosto), id});
    }
    // The mode goes back to browsing before reopening, so mostrarFila inside posicionar fills the
    // edits from the stored row instead of returning.
    modo_ = Modo::Navegando;
    reabrir(id);
    terminarEdicion();
}

void TfrmFertilizante::btnEliminarClick() {
    // Delete also drops a pending new row. In Modificando mode it deletes the stored row being
    // edited.
    const bool agregando = modo_ == Modo::Agregando;
    if (!agregando && tabFertilizante.eof())
        return; // an empty list, or no row chosen
    if (!platform::dialogos().preguntar(this, kEliminar, platform::kAtencion))
        return;
    if (agregando) {
        // The new row was never stored: dropping it is all there is to do.
        terminarEdicion();
        return;
    }
    // The deleted row's position is kept so that the list stays near it: with 3 rows and the last
    // (position 2) deleted, 2 rows remain and qMin(2, 1) puts the list on position 1.
    const int fila = tabFertilizante.posicion();
    store::ejecutar(QStringLiteral("DELETE FROM Fertilizantes WHERE ID = ?"), {idActual()});
    modo_ = Modo::Navegando;
    tabFertilizante.abrir(kSqlFertilizantes);
    tabFertilizante.irA(qMin(fila, qMax(0, tabFertilizante.cantidad() - 1)));
    // Reads the id of the row reached and positions on it, so the grid's current index and the
    // edits follow the table.
    posicionar(idActual());
    terminarEdicion();
}

void TfrmFertilizante::btnSalirClick() {
    // Closes with a rejected result; callers read idActual() after this.
    reject();
}
