/*
 * Adds editing on top of the snapshot: asignar keeps pending values by column index, valor shows
 * them over the current row while editing, and publicar writes them with one UPDATE keyed on
 * clave_ and then copies them into the snapshot. When the database is open only for reading,
 * publicar keeps the edits in sinGuardar_ under the row's key instead, and despuesDeLeer lays them
 * over the rows after every later open or refresh.
 */
#include "consultaeditable.h"

#include "basedatos.h"

#include <QStringList>

void ConsultaEditable::cerrar() {
    pendientes_.clear();
    enEdicion_ = false;
    Consulta::cerrar();
}

QVariant ConsultaEditable::valor(const QString& campo) const {
    const int i = indiceCampo(campo);
    // Pending values show only on the current row and only while editing.
    if (enEdicion_ && !eof() && pendientes_.contains(i))
        return pendientes_.value(i);
    return Consulta::valor(campo);
}

QVariant ConsultaEditable::valor(int fila, const QString& campo) const {
    const int i = indiceCampo(campo);
    if (enEdicion_ && fila == posicion() && pendientes_.contains(i))
        return pendientes_.value(i);
    return Consulta::valor(fila, campo);
}

void ConsultaEditable::editar() {
    if (eof())
        throw store::ErrorBaseDatos(QStringLiteral("No hay una fila para editar en %1.").arg(tabla_));
    enEdicion_ = true;
}

void ConsultaEditable::asignar(const QString& campo, const QVariant& valor) {
    const int i = indiceCampo(campo);
    // The field is checked before editing starts, and editar throws at eof, so nothing is assigned
    // without a current row.
    editar();
    pendientes_.insert(i, valor);
}

void ConsultaEditable::publicar(Aviso aviso) {
    if (!enEdicion_)
        return;
    // With a read-only database, the edit is kept under the row's key as text and under column
    // names, so despuesDeLeer can find it in another selection; later edits of the same row merge
    // into the same entry.
    if (!pendientes_.isEmpty() && !eof() && !store::BDGranolex().causaSoloLectura().isEmpty()) {
        QHash<QString, QVariant>& fila = sinGuardar_[filas_[fila_].value(indiceCampo(clave_)).toString()];
        for (auto it = pendientes_.cbegin(); it != pendientes_.cend(); ++it) {
            fila.insert(columnas_.fieldName(it.key()), it.value());
            filas_[fila_].setValue(it.key(), it.value());
        }
        pendientes_.clear();
        enEdicion_ = false;
        // Only Aviso::Decir calls the callback, and only when one is set.
        if (aviso == Aviso::Decir && avisoSinGuardar_)
            avisoSinGuardar_();
        return;
    }
    if (!pendientes_.isEmpty() && !eof()) {
        // The column names are the table's own, fixed in the program; the
        // values and the key go in bound.
        QStringList asignaciones;
        QVariantList valores;
        for (auto it = pendientes_.cbegin(); it != pendientes_.cend(); ++it) {
            asignaciones.append(columnas_.fieldName(it.key()) + QStringLiteral(" = ?"));
            valores.append(it.value());
        }
        // The key's value comes from the snapshot row and is bound last, matching the WHERE
        // placeholder.
        valores.append(filas_[fila_].value(indiceCampo(clave_)));
        store::ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(tabla_, asignaciones.join(QStringLiteral(", ")), clave_),
                        valores);
        // The snapshot changes only after ejecutar returns; if it throws, the pending values stay
        // and editing remains on.
        for (auto it = pendientes_.cbegin(); it != pendientes_.cend(); ++it)
            filas_[fila_].setValue(it.key(), it.value());
    }
    // Also reached with nothing pending or at eof, where publishing only ends the edit.
    pendientes_.clear();
    enEdicion_ = false;
}

void ConsultaEditable::cancelar() {
    pendientes_.clear();
    enEdicion_ = false;
}

void ConsultaEditable::despuesDeLeer() {
    if (sinGuardar_.isEmpty())
        return;
    const int clave = indiceCampo(clave_);
    for (QSqlRecord& fila : filas_) {
        // Rows are matched by their key as text, the same form publicar stored.
        const auto guardada = sinGuardar_.constFind(fila.value(clave).toString());
        if (guardada == sinGuardar_.cend())
            continue;
        for (auto it = guardada->cbegin(); it != guardada->cend(); ++it)
            if (const int i = fila.indexOf(it.key()); i >= 0)
                fila.setValue(i, it.value());
    }
}
