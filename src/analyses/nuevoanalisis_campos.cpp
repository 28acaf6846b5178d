// The analysis editor's name and observations: saved as the user leaves
// them, once the event that left them is over, and said once when the
// database refuses them.

#include "nuevoanalisis.h"

#include "basedatos.h"
#include "manejadores.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

void TFNuevoAnalisis::ENombreAnalisisChange() {
    const bool hayNombre = !ENombreAnalisis->text().isEmpty();
    for (auto* b : {BAgregar, BModificar, BBorrar, BGrafico})
        b->setEnabled(hayNombre);
}

bool TFNuevoAnalisis::eventFilter(QObject* objeto, QEvent* evento) {
    // Leaving a field is the focus going to another control of this window;
    // the window losing the focus to another one, or a context menu opening,
    // leaves the field where it was.
    const auto saliendo = [evento] {
        if (evento->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        return razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason;
    };
    if (saliendo() && (objeto == ENombreAnalisis || objeto == MObservaciones))
        dejarCampo(objeto == ENombreAnalisis ? kNombre : kObservaciones);
    return QDialog::eventFilter(objeto, evento);
}

void TFNuevoAnalisis::dejarCampo(Campo campo) {
    dejados_ |= campo;
    guardado_->pedir();
}

void TFNuevoAnalisis::guardarDejados() {
    const Campos dejados = std::exchange(dejados_, Campos());
    if (dejados & kNombre)
        platform::protegido([this] { ENombreAnalisisExit(); });
    if (dejados & kObservaciones)
        platform::protegido([this] { MObservacionesExit(); });
}

void TFNuevoAnalisis::ENombreAnalisisExit() {
    if (Edicion && !ENombreAnalisis->text().isEmpty())
        guardarEnAnalisis(QStringLiteral("AnalisisNombre"), ENombreAnalisis->text());
}

void TFNuevoAnalisis::MObservacionesExit() {
    if (Edicion && !MObservaciones->toPlainText().isEmpty())
        guardarEnAnalisis(QStringLiteral("AnalisisObservaciones"), MObservaciones->toPlainText());
}

void TFNuevoAnalisis::guardarEnAnalisis(const QString& campo, const QString& valor) {
    AbrirConsulta(qryAux,
                  QStringLiteral("SELECT AnalisisNombre, AnalisisObservaciones FROM Analisis WHERE AnalisisID = ?"),
                  {AnalisisID});
    if (qryAux.vacia() || qryAux.texto(campo) == valor)
        return;
    // A text refused once is not refused again: where nothing can be
    // written it is not tried again; where another program holds the file it
    // is tried again, quietly, until the user types another.
    const bool dicho = rechazados_.value(campo) == valor;
    if (dicho && !store::BDGranolex().causaSoloLectura().isEmpty())
        return;
    try {
        // campo is one of this window's two column names, never a user's text.
        store::ejecutar(QStringLiteral("UPDATE Analisis SET %1 = ? WHERE AnalisisID = ?").arg(campo),
                        {valor, AnalisisID});
    } catch (const std::exception&) {
        if (dicho)
            return;
        rechazados_.insert(campo, valor);
        throw;
    }
    rechazados_.remove(campo);
    // The list that opened the editor shows the change.
    if (qryAnalisis && qryAnalisis->activa()) {
        qryAnalisis->refrescar();
        qryAnalisis->localizar(QStringLiteral("AnalisisID"), AnalisisID);
    }
}
