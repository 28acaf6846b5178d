#include "calculadorh.h"

#include "basedatos.h"
#include "consulta.h"
#include "dialogos.h"
#include "grilla.h"
#include "manejadores.h"
#include "numeros.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Col = ModeloCalculadorH::Columna;

const char* const kTitulos[] = {"Profundidad(mm)",
                                "LL",
                                "UL",
                                "Dens. aparente(gr/cm3)",
                                "Peso Húmedo(grs)",
                                "Peso Seco(grs)",
                                "H. Gravimétrica Ingreso(g/g)",
                                "H. Gravimétrica calculada(g/g)",
                                "H. volumétrica(cm3/cm3)",
                                "Lamina",
                                "Lamina Disponible",
                                "Lamina Disponible Acumulada",
                                "% Agua útil"};

// Cell backgrounds, by column: the profile's data, the user's entries, the
// moisture from the weights and the computed depths.
QColor fondo(int columna) {
    switch (columna) {
    case Col::Profundidad:
    case Col::LL:
    case Col::UL:
    case Col::DensidadAparente:
        return QColor(0xFF, 0x80, 0x00);
    case Col::PesoHumedo:
    case Col::PesoSeco:
    case Col::HumedadIngresada:
        return QColor(0x22, 0xDD, 0xDD);
    case Col::HumedadCalculada:
        return QColor(0x52, 0xBD, 0x42);
    default:
        return QColor(0xD8, 0xED, 0xA5);
    }
}

QString decimales(double v, int cuantos) {
    return formato::local().toString(v, 'f', cuantos);
}

QString decimales(const std::optional<double>& v, int cuantos) {
    return v ? decimales(*v, cuantos) : QString();
}

QString entero(const std::optional<qint64>& v) {
    return v ? formato::local().toString(*v) : QString();
}

bool esEntrada(int columna) {
    return columna == Col::PesoHumedo || columna == Col::PesoSeco || columna == Col::HumedadIngresada;
}

std::optional<qint64> comoEntero(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

std::optional<double> comoNumero(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

QVariant aVariante(const std::optional<qint64>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::LongLong));
}

QVariant aVariante(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}

} // namespace

// ------------------------------------------------------------------ model

ModeloCalculadorH::ModeloCalculadorH(TFCalculadorH& ventana) : QAbstractTableModel(&ventana), v_(ventana) {}

int ModeloCalculadorH::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : int(v_.capas().size());
}

int ModeloCalculadorH::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : kColumnas;
}

QVariant ModeloCalculadorH::data(const QModelIndex& indice, int rol) const {
    const int fila = indice.row();
    if (!indice.isValid() || fila >= v_.capas().size())
        return {};
    const aguautil::Capa& c = v_.capas()[fila];
    switch (rol) {
    case Qt::BackgroundRole:
        return fondo(indice.column());
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::EditRole:
        // The full value, as the user would type it.
        switch (indice.column()) {
        case PesoHumedo:
            return entero(c.pesoHumedo);
        case PesoSeco:
            return entero(c.pesoSeco);
        case HumedadIngresada:
            return c.humedadIngresada ? platform::textoNumero(*c.humedadIngresada, formato::local()) : QString();
        default:
            break;
        }
        [[fallthrough]];
    case Qt::DisplayRole: {
        const bool calculada = fila < v_.resultado().filas.size();
        const aguautil::Fila f = calculada ? v_.resultado().filas[fila] : aguautil::Fila{};
        switch (indice.column()) {
        case Profundidad:
            return formato::local().toString(c.profundidad);
        case LL:
            return decimales(c.ll, 3);
        case UL:
            return decimales(c.ul, 3);
        case DensidadAparente:
            return decimales(c.densidad, 2);
        case PesoHumedo:
            return entero(c.pesoHumedo);
        case PesoSeco:
            return entero(c.pesoSeco);
        case HumedadIngresada:
            return decimales(c.humedadIngresada, 3);
        case HumedadCalculada:
            return decimales(f.humedadCalculada, 3);
        case HumedadVolumetrica:
            return decimales(f.humedadVolumetrica, 3);
        case Lamina:
            return decimales(f.lamina, 1);
        case LaminaDisponible:
            return decimales(f.laminaDisponible, 1);
        case LaminaAcumulada:
            return decimales(f.acumulada, 1);
        case AguaUtil:
            return decimales(f.aguaUtil, 1);
        default:
            return {};
        }
    }
    default:
        return {};
    }
}

QVariant ModeloCalculadorH::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < kColumnas)
        return QString::fromUtf8(kTitulos[seccion]);
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

Qt::ItemFlags ModeloCalculadorH::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (indice.isValid() && esEntrada(indice.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloCalculadorH::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
    if (!indice.isValid() || rol != Qt::EditRole || !esEntrada(indice.column()))
        return false;
    bool tomado = false;
    // The editor hands its text in while the focus moves (Tab, a click
    // elsewhere): a refusal is said once that is over.
    platform::protegidoSinInterrumpir([&] { tomado = v_.ingresar(indice.row(), indice.column(), valor.toString()); });
    return tomado;
}

void ModeloCalculadorH::recargar() {
    beginResetModel();
    endResetModel();
}

void ModeloCalculadorH::valoresCambiados() {
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnas - 1));
}

// ----------------------------------------------------------------- window

TFCalculadorH::TFCalculadorH(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FCalculadorH"));
    setWindowTitle(QStringLiteral("Calculador Hídrico"));

    modelo_ = new ModeloCalculadorH(*this);
    dbgCalculador = new QTableView(this);
    dbgCalculador->setObjectName(QStringLiteral("dbgCalculador"));
    dbgCalculador->setModel(modelo_);
    dbgCalculador->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCalculador->setEditTriggers(QAbstractItemView::AllEditTriggers);
    dbgCalculador->verticalHeader()->hide();
    // Long titles wrap onto three lines, so the thirteen columns fit the
    // width of a laptop screen.
    auto* cabecera = dbgCalculador->horizontalHeader();
    cabecera->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    cabecera->setMinimumHeight(3 * fontMetrics().height() + 10);
    int ancho = 0;
    for (int i = 0; i < ModeloCalculadorH::kColumnas; ++i) {
        int palabra = 0;
        for (const QString& p : QString::fromUtf8(kTitulos[i]).split(QLatin1Char(' ')))
            palabra = std::max(palabra, cabecera->fontMetrics().horizontalAdvance(p));
        const int columna = std::max(palabra + 16, 70);
        cabecera->resizeSection(i, columna);
        ancho += columna;
    }
    cabecera->setStretchLastSection(true);
    // Leaving the grid is the focus going from the grid or its cell editor
    // to another control; moving from cell to cell is not. It saves once
    // the focus change is over: a refusal opens a box, which must not run
    // its loop in the middle of Qt's focus change. A closing meanwhile has
    // saved for itself.
    salidaDeLaGrilla_ = new platform::TrasElEvento(this, [this] {
        if (cargado_ && !destruyendo_ && isVisible())
            dbgCalculadorExit();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        if (dentroDeLaGrilla(antes) && !dentroDeLaGrilla(ahora) && ahora && ahora->window() == this)
            salidaDeLaGrilla_->pedir();
    });

    Label1 = new QLabel(QStringLiteral("Condición Hídrica Zeagron:   "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblCondicionHidrica = new QLabel(this);
    lblCondicionHidrica->setObjectName(QStringLiteral("lblCondicionHidrica"));
    QFont negrita = lblCondicionHidrica->font();
    negrita.setBold(true);
    lblCondicionHidrica->setFont(negrita);
    Button1 = new QPushButton(QStringLiteral("Salir"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);

    auto* panel = new QHBoxLayout;
    panel->addWidget(Label1);
    panel->addWidget(lblCondicionHidrica, 1);
    panel->addWidget(Button1);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(dbgCalculador, 1);
    capa->addLayout(panel);
    resize(ancho + 40, 420);

    platform::conectar(Button1, &QPushButton::clicked, this, &TFCalculadorH::Button1Click);
}

TFCalculadorH::~TFCalculadorH() {
    // The grid goes first, while the rest of the window still stands: an
    // open cell editor hands its text in as it is destroyed, and the grid
    // loses its focus; neither has anything to do any more.
    destruyendo_ = true;
    delete dbgCalculador;
    dbgCalculador = nullptr;
}

void TFCalculadorH::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        platform::protegido([this] { FormActivate(); });
}

void TFCalculadorH::FormActivate() {
    if (!cargado_)
        cargar();
    recalcular();
}

void TFCalculadorH::cargar() {
    // Thicknesses come from consecutive depths: the layers go from the top
    // down whatever order the table stores them in.
    store::Consulta q;
    AbrirConsulta(
        q,
        QStringLiteral("SELECT * FROM CalculadorH WHERE CalculadorHNucleoId = ? AND CalculadorHSerieCodigo = ? "
                       "ORDER BY CalculadorHProfundidad, CalculadorHId"),
        {idNucleo, idSerie});
    capas_.clear();
    for (; !q.eof(); q.siguiente()) {
        aguautil::Capa c;
        c.id = q.entero(QStringLiteral("CalculadorHId"));
        c.profundidad = q.entero(QStringLiteral("CalculadorHProfundidad"));
        c.ll = q.numero(QStringLiteral("CalculadorHLL"));
        c.ul = q.numero(QStringLiteral("CalculadorHUL"));
        c.densidad = q.numero(QStringLiteral("CalculadorHDensidadAparente"));
        c.pesoHumedo = comoEntero(q.valor(QStringLiteral("CalculadorHPesoHumedo")));
        c.pesoSeco = comoEntero(q.valor(QStringLiteral("CalculadorHPesoSeco")));
        c.humedadIngresada = comoNumero(q.valor(QStringLiteral("CalculadorHHumedadGravimetricaIngresada")));
        capas_.append(c);
    }
    cambiadas_ = QList<bool>(capas_.size(), false);

    // A missing thresholds row reads as four zeros.
    AbrirConsulta(q,
                  QStringLiteral("SELECT * FROM CalculadorHumedadxSerie WHERE CalculadorHumedadxSerieNucleoId = ? "
                                 "AND CalculadorHumedadxSerieSerieCodigo = ?"),
                  {idNucleo, idSerie});
    umbrales_ = {};
    if (!q.eof()) {
        umbrales_.cc = q.entero(QStringLiteral("CalculadorHumedadxSerieCC"));
        umbrales_.mh = q.entero(QStringLiteral("CalculadorHumedadxSerieMH"));
        umbrales_.sc = q.entero(QStringLiteral("CalculadorHumedadxSerieSC"));
        umbrales_.np = q.entero(QStringLiteral("CalculadorHumedadxSerieNp"));
    }
    cargado_ = true;
    modelo_->recargar();
}

void TFCalculadorH::recalcular() {
    resultado_ = aguautil::calcular(capas_, umbrales_);
    // Only the final total is classified: a total that fits no condition
    // leaves the result empty, never a class of an earlier total.
    condicionHidrica = resultado_.clase;
    lblCondicionHidrica->setText(aguautil::nombreClase(resultado_.clase));
    modelo_->valoresCambiados();
}

bool TFCalculadorH::ingresar(int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= capas_.size() || avisando_ || destruyendo_)
        return false;
    using M = ModeloCalculadorH;
    const bool humedad = columna == M::HumedadIngresada;
    const aguautil::Lectura l = humedad ? aguautil::leerHumedad(texto) : aguautil::leerPeso(texto);
    if (!l.aceptada) {
        // The message takes the focus from the cell's editor, which would
        // hand the same text in again meanwhile.
        avisando_ = true;
        platform::atencion(humedad ? QStringLiteral("La humedad gravimétrica debe ser un número, con coma o punto "
                                                    "decimal y sin separador de miles.")
                                   : QStringLiteral("El peso debe ser un número entero de gramos, 0 o mayor."),
                           this);
        avisando_ = false;
        return false;
    }
    aguautil::Capa& c = capas_[fila];
    if (columna == M::PesoHumedo)
        c.pesoHumedo = l.valor ? std::optional<qint64>(qint64(*l.valor)) : std::nullopt;
    else if (columna == M::PesoSeco)
        c.pesoSeco = l.valor ? std::optional<qint64>(qint64(*l.valor)) : std::nullopt;
    else if (humedad)
        c.humedadIngresada = l.valor;
    else
        return false;
    c.editada = true;
    cambiadas_[fila] = true;
    rechazoDicho_ = false;
    recalcular();
    return true;
}

void TFCalculadorH::dbgCalculadorExit() {
    try {
        store::Transaccion t;
        for (int i = 0; i < capas_.size(); ++i) {
            if (!cambiadas_[i])
                continue;
            const aguautil::Capa& c = capas_[i];
            store::ejecutar(QStringLiteral("UPDATE CalculadorH SET CalculadorHPesoHumedo = ?, CalculadorHPesoSeco = ?, "
                                           "CalculadorHHumedadGravimetricaIngresada = ? WHERE CalculadorHId = ?"),
                            {aVariante(c.pesoHumedo), aVariante(c.pesoSeco), aVariante(c.humedadIngresada), c.id});
        }
        t.confirmar();
    } catch (...) {
        // A database opened only for reading refuses a change once: leaving
        // the grid again, or closing, does not tell it a second time.
        if (!store::BDGranolex().causaSoloLectura().isEmpty())
            cambiadas_.fill(false);
        // Any other refusal (another program holding the file) is said
        // once too; the values stay pending and are tried again, quietly,
        // until the user types another.
        if (rechazoDicho_)
            return;
        rechazoDicho_ = true;
        throw;
    }
    cambiadas_.fill(false);
    rechazoDicho_ = false;
}

bool TFCalculadorH::dentroDeLaGrilla(const QWidget* w) const {
    return w && dbgCalculador && (w == dbgCalculador || dbgCalculador->isAncestorOf(w));
}

bool TFCalculadorH::FormCloseQuery() {
    // The text of a cell still being edited counts, as leaving the cell
    // would take it, without moving the current cell or the focus.
    platform::entregarEdicion(dbgCalculador);
    dbgCalculadorExit();
    return true;
}

void TFCalculadorH::Button1Click() {
    close();
}

void TFCalculadorH::done(int resultado) {
    // Esc, "Salir" and the close box all save first; a refusal is said
    // once the window has closed.
    platform::protegidoSinInterrumpir([this] { FormCloseQuery(); });
    QDialog::done(resultado);
}
