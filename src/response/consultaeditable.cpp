/*
 * Keeps a query's rows as an in-memory snapshot with a current row, and writes edits of that row
 * back to one table by its key column. Pending values are held in pendientes_ by column index and
 * valor reads them over the snapshot. publicar sends them as one UPDATE and then copies them into
 * the snapshot. irA posts a pending edit before moving, while abrir, refrescar and cancelar drop
 * it.
 */
#include "consultaeditable.h"

#include "basedatos.h"

#include <QSqlField>
#include <QStringList>

void ConsultaEditable::abrir(const QString& sql, const QVariantList& valores) {
    // Drops any pending edit without writing it.
    cerrar();
    store::Consulta c;
    c.abrir(sql, valores);
    filas_ = c.filas();
    columnas_ = QSqlRecord();
    if (!filas_.isEmpty()) {
        columnas_ = filas_.first();
    } else {
        // An empty result still names its columns: keep them for field reads.
        for (const QString& campo : c.campos())
            columnas_.append(QSqlField(campo));
    }
    sql_ = sql;
    valores_ = valores;
    fila_ = 0;
    activa_ = true;
}

void ConsultaEditable::cerrar() {
    filas_.clear();
    columnas_ = QSqlRecord();
    pendientes_.clear();
    enEdicion_ = false;
    fila_ = 0;
    activa_ = false;
}

void ConsultaEditable::refrescar() {
    const qsizetype donde = fila_;
    abrir(QString(sql_), QVariantList(valores_));
    // Clamped to the last row: at row 5 with 3 rows left the cursor lands on 2, and an empty
    // result gives 0, which is eof.
    fila_ = qBound<qsizetype>(0, donde, filas_.isEmpty() ? 0 : filas_.size() - 1);
}

void ConsultaEditable::irA(int fila) {
    if (enEdicion_)
        publicar();
    // The upper bound is size, not size − 1, so siguiente from the last row reaches eof.
    fila_ = qBound(qsizetype(0), qsizetype(fila), filas_.size());
}

bool ConsultaEditable::localizar(const QString& campo, const QVariant& valor) {
    const int i = indice(campo);
    for (qsizetype f = 0; f < filas_.size(); ++f) {
        // A non-null value also matches by its text, so an integer 5 in the snapshot is found with
        // "5"; the first matching row wins.
        if (filas_[f].value(i) == valor || (!valor.isNull() && filas_[f].value(i).toString() == valor.toString())) {
            irA(int(f));
            return true;
        }
    }
    return false;
}

int ConsultaEditable::indice(const QString& campo) const {
    const int i = columnas_.indexOf(campo); // case-insensitive, like SQL names
    if (i < 0)
        throw store::ErrorBaseDatos(QStringLiteral("No se encontró el campo \"%1\".").arg(campo));
    return i;
}

QVariant ConsultaEditable::valor(const QString& campo) const {
    const int i = indice(campo);
    if (eof())
        return {};
    if (enEdicion_ && pendientes_.contains(i))
        return pendientes_.value(i);
    return filas_[fila_].value(i);
}

QVariant ConsultaEditable::valor(int fila, const QString& campo) const {
    const int i = indice(campo);
    if (fila < 0 || fila >= filas_.size())
        return {};
    if (enEdicion_ && fila == fila_ && pendientes_.contains(i))
        return pendientes_.value(i);
    return filas_[fila].value(i);
}

QStringList ConsultaEditable::campos() const {
    QStringList nombres;
    for (int i = 0; i < columnas_.count(); ++i)
        nombres.append(columnas_.fieldName(i));
    return nombres;
}

void ConsultaEditable::editar() {
    if (eof())
        throw store::ErrorBaseDatos(QStringLiteral("No hay una fila para editar en %1.").arg(tabla_));
    enEdicion_ = true;
}

void ConsultaEditable::asignar(const QString& campo, const QVariant& valor) {
    // The name is checked before editar, so a bad name leaves the edit state untouched.
    const int i = indice(campo);
    editar();
    pendientes_.insert(i, valor);
}

void ConsultaEditable::publicar() {
    if (!enEdicion_)
        return;
    if (!pendientes_.isEmpty() && !eof()) {
        // The column names are the table's own, fixed in the program; the
        // values and the key go in bound.
        QStringList asignaciones;
        QVariantList valores;
        for (auto it = pendientes_.cbegin(); it != pendientes_.cend(); ++it) {
            asignaciones.append(columnas_.fieldName(it.key()) + QStringLiteral(" = ?"));
            valores.append(it.value());
        }
        // The key comes from the snapshot before the pending values are copied in, so a pending
        // change of the key itself still finds the row by its old value. Both loops walk
        // pendientes_ in the same order, so placeholders and values line up.
        valores.append(filas_[fila_].value(indice(clave_)));
        store::ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(tabla_, asignaciones.join(QStringLiteral(", ")), clave_),
                        valores);
        for (auto it = pendientes_.cbegin(); it != pendientes_.cend(); ++it)
            filas_[fila_].setValue(it.key(), it.value());
    }
    // If ejecutar throws, this is not reached and the edit stays pending.
    pendientes_.clear();
    enEdicion_ = false;
}

void ConsultaEditable::cancelar() {
    pendientes_.clear();
    enEdicion_ = false;
}
