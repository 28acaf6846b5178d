/*
 * Maps the six chart axes to their Analisis columns, decides whether the axis dialog's values may
 * be applied, and builds and runs that dialog. On show, FormShow fills the eighteen edits from the
 * current analysis row. Focus-out checks on the vertical minimum and maximum edits send the focus
 * back to a text that is not a number. Aceptar reads the values as integers, asks ejes::decidir,
 * sets both charts and then stores the values through tabAnalisis. The economic chart's right-axis
 * minimum is never read from its edit nor written back.
 */
#include "ejes.h"

#include "consultaeditable.h"
#include "curvas.h"
#include "dialogos.h"
#include "fgrafico.h"
#include "grafico.h"
#include "manejadores.h"
#include "numeros.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace ejes {

const std::array<Columnas, kEjes>& columnas() {
    // Rows follow ejes::Eje (X, Y, Y3, X2, Y2, Y4), the same order as edits() and kEtiquetas.
    static const std::array<Columnas, kEjes> c{{
        {"AnalisisGraficoMinimoEjeX", "AnalisisGraficoMaximoEjeX", "AnalisisGraficoLimiteEjeX"},
        {"AnalisisGraficoMinimoEjeY", "AnalisisGraficoMaximoEjeY", "AnalisisGraficoLimiteEjeY"},
        {"AnalisisGraficoMinimoEjeY3", "AnalisisGraficoMaximoEjeY3", "AnalisisGraficoLimiteEjeY3"},
        {"AnalisisGraficoMinimoEjeX2", "AnalisisGraficoMaximoEjeX2", "AnalisisGraficoLimiteEjeX2"},
        {"AnalisisGraficoMinimoEjeY2", "AnalisisGraficoMaximoEjeY2", "AnalisisGraficoLimiteEjeY2"},
        {"AnalisisGraficoMinimoEjeY4", "AnalisisGraficoMaximoEjeY4", "AnalisisGraficoLimiteEjeY4"},
    }};
    return c;
}

Decision decidir(const std::array<Valores, kEjes>& valores) {
    bool todoCero = true;
    // Only the bottom and left axes decide whether anything changes; the right axes are left out
    // of this test.
    for (int e : {X, Y, X2, Y2})
        todoCero = todoCero && automatico(valores[e]);
    if (todoCero)
        return Decision::NadaQueHacer;
    for (int e = 0; e < kEjes; ++e) {
        // An automatic right axis is skipped. A left or bottom axis at 0, 0, 0 fails the check
        // below, since 0 is not below 0. Example: Y3 = {0, 0, 0} passes, while Y3 = {5, 5, 1}
        // gives MinimoNoMenor. The increment is never checked.
        if (esDerecho(e) && automatico(valores[e]))
            continue;
        // An equal pair is no range: the chart would keep its former one.
        if (valores[e][0] >= valores[e][1])
            return Decision::MinimoNoMenor;
    }
    return Decision::Aplicar;
}

std::optional<Valores> rangoPorDefecto(int eje) {
    switch (eje) {
    case X:
    case X2:
        return Valores{0, 250, 50};
    case Y:
        return Valores{0, 16000, 2000};
    case Y2:
        return Valores{0, 14, 2};
    default:
        return std::nullopt;
    }
}

} // namespace ejes

namespace {

const QString kMinimoMayor = QStringLiteral("Los valores mínimos deben ser menores que los valores máximos");

// Row labels of each axis, as the dialog shows them.
const char* const kEtiquetas[ejes::kEjes][3] = {
    {"Mínimo X", "Máximo X", "Intervalo"},
    {"Mínimo Y", "Máximo y", "Intevalo"},
    {"Mínimo y secundario", "Máximo y secundario", "Intevalo"},
    {"Mínimo X", "Máximo X", "Intervalo"},
    {"Mínimo Y", "Máximo y", "Intevalo"},
    {"Mínimo y secundario", "Máximo y secundario", "Intevalo"},
};

// Each edit starts at "0". With soloDigitos the validator admits digits only, so no sign or
// decimal point can be typed. The other edits take any text and rely on the exit checks and on
// Aceptar.
QLineEdit* edit(QWidget* padre, const char* nombre, bool soloDigitos) {
    auto* e = new QLineEdit(QStringLiteral("0"), padre);
    e->setObjectName(QLatin1String(nombre));
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(80);
    if (soloDigitos)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

} // namespace

TfrmEjes::TfrmEjes(TFGrafico& grafico, QWidget* parent) : QDialog(parent), grafico_(grafico) {
    setObjectName(QStringLiteral("frmEjes"));
    setWindowTitle(QStringLiteral("Cambio de ejes"));
    construir();
    platform::conectar(btnCambiarX, &QPushButton::clicked, this, &TfrmEjes::btnCambiarXClick);
    platform::conectar(Button1, &QPushButton::clicked, this, &TfrmEjes::Button1Click);
    // Only these eight vertical minimum and maximum edits get focus-out checks; the bottom axes
    // and all increments are limited by their validator instead.
    for (QLineEdit* e : {edtMinimoEjeY, edtMaximoEjeY, edtMinimoEjeY3, edtmaximoEjeY3, edtMinimoEjeY2, edtMaximoEjeY2,
                         edtminimoEjeY4, edtmaximoEjeY4})
        e->installEventFilter(this);
}

void TfrmEjes::construir() {
    edtMinimoEjeX = edit(this, "edtMinimoEjeX", true);
    edtMaximoEjeX = edit(this, "edtMaximoEjeX", true);
    edtLimiteX = edit(this, "edtLimiteX", true);
    edtMinimoEjeY = edit(this, "edtMinimoEjeY", false);
    edtMaximoEjeY = edit(this, "edtMaximoEjeY", false);
    edtLimiteY = edit(this, "edtLimiteY", true);
    edtMinimoEjeY3 = edit(this, "edtMinimoEjeY3", false);
    edtmaximoEjeY3 = edit(this, "edtmaximoEjeY3", false);
    edtLimiteEjeY3 = edit(this, "edtLimiteEjeY3", true);
    edtMinimoEjeX2 = edit(this, "edtMinimoEjeX2", true);
    edtMaximoEjeX2 = edit(this, "edtMaximoEjeX2", true);
    edtLimiteX2 = edit(this, "edtLimiteX2", true);
    edtMinimoEjeY2 = edit(this, "edtMinimoEjeY2", false);
    edtMaximoEjeY2 = edit(this, "edtMaximoEjeY2", false);
    edtLimiteY2 = edit(this, "edtLimiteY2", true);
    edtminimoEjeY4 = edit(this, "edtminimoEjeY4", false);
    edtmaximoEjeY4 = edit(this, "edtmaximoEjeY4", false);
    edtLimiteEjeY4 = edit(this, "edtLimiteEjeY4", true);
    // The economic chart's right-axis minimum is shown and stored back as it
    // is.
    edtminimoEjeY4->setEnabled(false);

    auto* capa = new QVBoxLayout(this);
    const auto todos = edits();
    // Group 0 holds axes 0 to 2 (the yield chart) and group 1 holds axes 3 to 5. eje = 3·grupo +
    // fila picks the row, and each of its three values takes label column 2k and edit column 2k +
    // 1.
    for (int grupo = 0; grupo < 2; ++grupo) {
        auto* caja = new QGroupBox(
            grupo == 0 ? QStringLiteral("Gráfico rendimiento") : QStringLiteral("Gráfico económico"), this);
        auto* rejilla = new QGridLayout(caja);
        for (int fila = 0; fila < 3; ++fila) {
            const int eje = 3 * grupo + fila;
            for (int k = 0; k < 3; ++k) {
                auto* etiqueta = new QLabel(QString::fromUtf8(kEtiquetas[eje][k]), caja);
                etiqueta->setTextFormat(Qt::PlainText);
                todos[eje][k]->setParent(caja);
                rejilla->addWidget(etiqueta, fila, 2 * k, Qt::AlignRight);
                rejilla->addWidget(todos[eje][k], fila, 2 * k + 1);
            }
        }
        capa->addWidget(caja);
    }
    btnCambiarX = new QPushButton(QStringLiteral("Aceptar"), this);
    btnCambiarX->setObjectName(QStringLiteral("btnCambiarX"));
    btnCambiarX->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Cancelar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(btnCambiarX);
    botones->addWidget(Button1);
    capa->addLayout(botones);
    // The size is fixed to the layout's hint, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

std::array<std::array<QLineEdit*, 3>, ejes::kEjes> TfrmEjes::edits() const {
    return {{{edtMinimoEjeX, edtMaximoEjeX, edtLimiteX},
             {edtMinimoEjeY, edtMaximoEjeY, edtLimiteY},
             {edtMinimoEjeY3, edtmaximoEjeY3, edtLimiteEjeY3},
             {edtMinimoEjeX2, edtMaximoEjeX2, edtLimiteX2},
             {edtMinimoEjeY2, edtMaximoEjeY2, edtLimiteY2},
             {edtminimoEjeY4, edtmaximoEjeY4, edtLimiteEjeY4}}};
}

bool TfrmEjes::EsNumero(const QString& texto) {
    return platform::leerNumero(texto).has_value();
}

void TfrmEjes::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Only shows the program asks for refill the edits. A spontaneous show from the window system,
    // such as restoring the window, keeps what the user typed.
    if (!evento->spontaneous())
        platform::protegido([this] { FormShow(); });
}

void TfrmEjes::FormShow() {
    const auto todos = edits();
    for (int e = 0; e < ejes::kEjes; ++e) {
        const ejes::Columnas& c = ejes::columnas()[e];
        const char* nombres[] = {c.minimo, c.maximo, c.limite};
        // A null column gives an empty edit through textoNumero.
        for (int k = 0; k < 3; ++k)
            todos[e][k]->setText(curvas::textoNumero(grafico_.tabAnalisis.valor(QLatin1String(nombres[k]))));
    }
}

QString TfrmEjes::nombreCampo(int eje, int cual) const {
    static const char* const cuales[] = {"El mínimo", "El máximo", "El intervalo"};
    static const char* const ejesTexto[] = {"eje X", "eje Y", "eje Y secundario"};
    // eje % 3 picks the axis name and eje < 3 picks the chart: eje 4 with cual 1 reads "El máximo
    // del eje Y del gráfico económico".
    return QStringLiteral("%1 del %2 del %3")
        .arg(QString::fromUtf8(cuales[cual]), QString::fromUtf8(ejesTexto[eje % 3]),
             eje < 3 ? QStringLiteral("gráfico de rendimiento") : QStringLiteral("gráfico económico"));
}

void TfrmEjes::btnCambiarXClick() {
    // Every value is read and checked before anything is applied or stored.
    const auto todos = edits();
    std::array<ejes::Valores, ejes::kEjes> v{};
    for (int e = 0; e < ejes::kEjes; ++e) {
        for (int k = 0; k < 3; ++k) {
            QLineEdit* campo = todos[e][k];
            // This edit is disabled, so its value comes from the stored column and decidir still
            // sees the stored minimum.
            if (campo == edtminimoEjeY4) {
                v[e][k] = grafico_.tabAnalisis.valor(QLatin1String(ejes::columnas()[e].minimo)).toLongLong();
                continue;
            }
            // On the first failure the user is told which field failed, and that edit gets the
            // focus with its text selected.
            const std::optional<qint64> n = platform::leerEntero(campo->text());
            if (!n) {
                platform::informacion(nombreCampo(e, k) + QStringLiteral(" debe ser un número entero."), this);
                campo->setFocus();
                campo->selectAll();
                return;
            }
            v[e][k] = *n;
        }
    }
    // NadaQueHacer returns with no message and leaves the dialog open; MinimoNoMenor warns and
    // also leaves it open.
    switch (ejes::decidir(v)) {
    case ejes::Decision::NadaQueHacer:
        return;
    case ejes::Decision::MinimoNoMenor:
        // A warning in its caption, with the information icon.
        platform::dialogos().mensaje(this, kMinimoMayor, platform::kAtencion, platform::Icono::Informacion);
        return;
    case ejes::Decision::Aplicar:
        break;
    }

    using platform::Eje;
    auto fijo = [&](platform::Grafico* g, Eje eje, const ejes::Valores& x) {
        g->setRango(eje, double(x[0]), double(x[1]));
        g->setIncremento(eje, double(x[2]));
    };
    // A right axis at 0, 0, 0 is handed to the chart's own scaling instead of a fixed range.
    auto derecho = [&](platform::Grafico* g, const ejes::Valores& x) {
        if (ejes::automatico(x))
            g->setAutomatico(Eje::Derecho, true);
        else
            fijo(g, Eje::Derecho, x);
    };
    fijo(grafico_.Grafico, Eje::Inferior, v[ejes::X]);
    fijo(grafico_.Grafico2, Eje::Inferior, v[ejes::X2]);
    derecho(grafico_.Grafico, v[ejes::Y3]);
    derecho(grafico_.Grafico2, v[ejes::Y4]);
    fijo(grafico_.Grafico, Eje::Izquierdo, v[ejes::Y]);
    fijo(grafico_.Grafico2, Eje::Izquierdo, v[ejes::Y2]);

    // By this point the charts already show the new values, before anything is stored.
    ConsultaEditable& tab = grafico_.tabAnalisis;
    for (int e = 0; e < ejes::kEjes; ++e) {
        const ejes::Columnas& c = ejes::columnas()[e];
        const char* nombres[] = {c.minimo, c.maximo, c.limite};
        // asignar puts tabAnalisis in edit mode at its current row. The disabled minimum is
        // skipped, so its column keeps its stored value.
        for (int k = 0; k < 3; ++k)
            if (todos[e][k] != edtminimoEjeY4)
                tab.asignar(QLatin1String(nombres[k]), v[e][k]);
    }
    try {
        tab.publicar();
    } catch (...) {
        // Without cancelar, a failed post would leave the values pending, and the next move of
        // tabAnalisis would post them again. The error still goes up to the caller.
        tab.cancelar();
        throw;
    }
    // The dialog closes only after a successful store.
    accept();
}

void TfrmEjes::Button1Click() {
    reject();
}

bool TfrmEjes::eventFilter(QObject* objeto, QEvent* evento) {
    // Leaving the edit for another control of this dialog; the dialog losing
    // the focus to another window leaves it alone.
    if (evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            // qobject_cast gives null for other objects, which match none of the edits below.
            auto* e = qobject_cast<QLineEdit*>(objeto);
            if (e == edtMinimoEjeY)
                platform::protegido([this] { edtMinimoEjeYExit(); });
            else if (e == edtMaximoEjeY)
                platform::protegido([this] { edtMaximoEjeYExit(); });
            else if (e == edtMinimoEjeY3)
                platform::protegido([this] { edtMinimoEjeY3Exit(); });
            else if (e == edtmaximoEjeY3)
                platform::protegido([this] { edtmaximoEjeY3Exit(); });
            else if (e == edtMinimoEjeY2)
                platform::protegido([this] { edtMinimoEjeY2Exit(); });
            else if (e == edtMaximoEjeY2)
                platform::protegido([this] { edtMaximoEjeY2Exit(); });
            else if (e == edtminimoEjeY4)
                platform::protegido([this] { edtminimoEjeY4Exit(); });
            else if (e == edtmaximoEjeY4)
                platform::protegido([this] { edtmaximoEjeY4Exit(); });
        }
    }
    // The event always goes on to QDialog, so the edit still handles its own focus-out.
    return QDialog::eventFilter(objeto, evento);
}

void TfrmEjes::comprobarNumero(QLineEdit* edit) {
    if (EsNumero(edit->text()))
        return;
    // Taken back once the focus change under way has ended.
    QTimer::singleShot(0, edit, [this, edit] {
        // The edit is the timer's context, so the call is dropped if the edit is gone. A dialog
        // closed in the meantime, for example by Cancelar, is not refocused.
        if (!isVisible())
            return;
        edit->setFocus();
        edit->selectAll();
    });
}

// Each exit slot checks only its own edit. No message is shown; the focus simply returns until the
// text reads as a number.
void TfrmEjes::edtMinimoEjeYExit() {
    comprobarNumero(edtMinimoEjeY);
}
void TfrmEjes::edtMaximoEjeYExit() {
    comprobarNumero(edtMaximoEjeY);
}
void TfrmEjes::edtMinimoEjeY3Exit() {
    comprobarNumero(edtMinimoEjeY3);
}
void TfrmEjes::edtmaximoEjeY3Exit() {
    comprobarNumero(edtmaximoEjeY3);
}
void TfrmEjes::edtMinimoEjeY2Exit() {
    comprobarNumero(edtMinimoEjeY2);
}
void TfrmEjes::edtMaximoEjeY2Exit() {
    comprobarNumero(edtMaximoEjeY2);
}
void TfrmEjes::edtminimoEjeY4Exit() {
    comprobarNumero(edtminimoEjeY4);
}
void TfrmEjes::edtmaximoEjeY4Exit() {
    comprobarNumero(edtmaximoEjeY4);
}
