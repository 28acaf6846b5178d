/*
 * Reads a whole result through the shared connection into memory, then serves rows and fields from
 * that snapshot, and refrescar runs the stored statement again. Name-to-column lookups are cached
 * per selection and dropped on each open and close. The free functions at the end work through the
 * shared scratch query qryAux.
 */
#include "consulta.h"

#include "basedatos.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

namespace store {

void Consulta::abrir(const QString& sql, const QVariantList& valores) {
    // cerrar is virtual, so a derived query drops its own edit state here too; if correr then
    // throws, the query stays inactive and empty.
    cerrar();
    QSqlQuery& q = BDGranolex().correr(sql, valores);
    QVector<QSqlRecord> filas;
    while (q.next())
        filas.append(q.record());
    columnas_ = q.record();
    // Read to the end: the statement lets go of the database until it is
    // run again.
    q.finish();
    indices_.clear();
    filas_ = std::move(filas);
    sql_ = sql;
    valores_ = valores;
    fila_ = 0;
    activa_ = true;
    // The position is already on the first row when despuesDeLeer runs, and that hook may rewrite
    // the rows.
    despuesDeLeer();
}

void Consulta::cerrar() {
    filas_.clear();
    columnas_ = QSqlRecord();
    indices_.clear();
    fila_ = 0;
    activa_ = false;
}

void Consulta::refrescar() {
    const qsizetype donde = fila_;
    const QString sql = sql_;
    const QVariantList valores = valores_;
    abrir(sql, valores);
    // Example: on row 7 of 10, a refresh that returns 5 rows lands on row 4, and an empty result
    // lands on 0, which is eof. No call goes through irA, so antesDeMover does not run.
    fila_ = qBound<qsizetype>(0, donde, filas_.isEmpty() ? 0 : filas_.size() - 1);
}

bool Consulta::localizar(const QString& campo, const QVariant& valor) {
    const int i = indiceCampo(campo);
    for (qsizetype f = 0; f < filas_.size(); ++f) {
        const QVariant v = filas_[f].value(i);
        // Beyond equality, two non-null values whose texts match also count, so the integer 5
        // finds a field read back as the text "5".
        if (v == valor || (!valor.isNull() && !v.isNull() && v.toString() == valor.toString())) {
            irA(int(f));
            return true;
        }
    }
    return false;
}

int Consulta::indiceCampo(const QString& campo) const {
    if (const auto visto = indices_.constFind(campo); visto != indices_.cend())
        return *visto;
    const int i = columnas_.indexOf(campo); // case-insensitive, like SQL names
    if (i < 0)
        throw ErrorBaseDatos(QStringLiteral("No se encontró el campo \"%1\".").arg(campo));
    indices_.insert(campo, i);
    return i;
}

QVariant Consulta::valor(const QString& campo) const {
    const int i = indiceCampo(campo);
    // The field is looked up first, so an unknown name throws even at eof; at eof the value is
    // invalid and reads as 0 or empty text.
    if (eof())
        return {};
    return filas_[fila_].value(i);
}

QVariant Consulta::valor(int fila, const QString& campo) const {
    const int i = indiceCampo(campo);
    if (fila < 0 || fila >= filas_.size())
        return {};
    return filas_[fila].value(i);
}

QStringList Consulta::campos() const {
    QStringList nombres;
    for (int i = 0; i < columnas_.count(); ++i)
        nombres.append(columnas_.fieldName(i));
    return nombres;
}

} // namespace store

void AbrirConsulta(store::Consulta& consulta, const QString& sql, const QVariantList& valores) {
    consulta.cerrar();
    consulta.abrir(sql, valores);
}

store::Consulta& qryAux() {
    static store::Consulta aux;
    return aux;
}

void EjecutarConsulta(const QString& sql, const QVariantList& valores) {
    qryAux().cerrar();
    store::ejecutar(sql, valores);
}

QString PrimeraLinea(const QString& texto) {
    // Either CR or LF ends the line, so CR LF stops at the CR; a text with no break is returned
    // whole.
    const qsizetype fin = texto.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return fin < 0 ? texto : texto.left(fin);
}
