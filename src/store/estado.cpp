/*
 * Keeps one in-memory copy of the single Estado row, which the shared object from tabEstado serves
 * to every caller. valor answers with a pending assignment first and the row read second. publicar
 * either writes the pending fields to the table or, when the database is read-only, keeps them in
 * enMemoria_ so that abrir lays them over the row it reads again. Every change emits cambiado.
 */
#include "estado.h"

#include "basedatos.h"
#include "consulta.h"

#include <QStringList>

namespace store {

void TablaEstado::abrir() {
    Consulta c;
    c.abrir(QStringLiteral("SELECT * FROM Estado"));
    if (c.vacia())
        throw ErrorBaseDatos(QStringLiteral("La tabla Estado no tiene su fila."));
    fila_ = c.filas().first();
    // Values kept from a read-only session are dropped as soon as the database can be written, so
    // they never shadow the stored row.
    if (BDGranolex().causaSoloLectura().isEmpty())
        enMemoria_.clear();
    for (auto it = enMemoria_.cbegin(); it != enMemoria_.cend(); ++it)
        fila_.setValue(it.key(), it.value());
    pendientes_.clear();
    enEdicion_ = false;
    activa_ = true;
    emit cambiado();
}

void TablaEstado::cerrar() {
    activa_ = false;
    enEdicion_ = false;
    pendientes_.clear();
    enMemoria_.clear();
}

void TablaEstado::refrescar() {
    abrir();
}

QVariant TablaEstado::valor(const QString& campo) const {
    if (!activa_)
        throw ErrorBaseDatos(QStringLiteral("La tabla Estado no está abierta."));
    const int i = fila_.indexOf(campo);
    if (i < 0)
        throw ErrorBaseDatos(QStringLiteral("No se encontró el campo \"%1\".").arg(campo));
    const QString nombre = fila_.fieldName(i);
    // Pending edits are keyed by the record's own field name, the same key asignar stores under,
    // so both find the same entry whatever name the caller passed.
    return pendientes_.contains(nombre) ? pendientes_.value(nombre) : fila_.value(i);
}

void TablaEstado::asignar(const QString& campo, const QVariant& valor) {
    if (!activa_)
        throw ErrorBaseDatos(QStringLiteral("La tabla Estado no está abierta."));
    const int i = fila_.indexOf(campo);
    if (i < 0)
        throw ErrorBaseDatos(QStringLiteral("No se encontró el campo \"%1\".").arg(campo));
    enEdicion_ = true;
    pendientes_.insert(fila_.fieldName(i), valor);
    emit cambiado();
}

void TablaEstado::publicar() {
    // A post outside edit does nothing and emits no signal.
    if (!enEdicion_)
        return;
    if (!pendientes_.isEmpty()) {
        if (!BDGranolex().causaSoloLectura().isEmpty()) {
            // Nothing can be written: the session goes on with these values.
            enMemoria_.insert(pendientes_);
        } else {
            // The table holds one row: the update needs no condition.
            QStringList asignaciones;
            QVariantList valores;
            for (auto it = pendientes_.cbegin(); it != pendientes_.cend(); ++it) {
                asignaciones.append(it.key() + QStringLiteral(" = ?")); // a column name of the table itself
                valores.append(it.value());
            }
            ejecutar(QStringLiteral("UPDATE Estado SET ") + asignaciones.join(QStringLiteral(", ")), valores);
        }
        // The record is updated in both branches, so valor still shows the posted values once
        // pendientes_ is cleared.
        for (auto it = pendientes_.cbegin(); it != pendientes_.cend(); ++it)
            fila_.setValue(it.key(), it.value());
    }
    pendientes_.clear();
    enEdicion_ = false;
    emit cambiado();
}

void TablaEstado::cancelar() {
    pendientes_.clear();
    enEdicion_ = false;
    emit cambiado();
}

} // namespace store

store::TablaEstado& tabEstado() {
    static store::TablaEstado estado;
    return estado;
}
