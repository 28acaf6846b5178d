#pragma once
// A selection whose rows can be edited and written back to one table: the
// window's data sets that the user (or a rebuild) changes in place, such as
// the scenarios of an analysis or the analyses themselves. It reads like
// store::Consulta (a snapshot with a current row); an edit of the current row
// is kept pending until it is posted, which updates the table's row by its
// key and the snapshot alike.

#include "consulta.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

class ConsultaEditable {
public:
    // The table the rows belong to and its key column (which the selection
    // must hold).
    ConsultaEditable(const QString& tabla, const QString& clave) : tabla_(tabla), clave_(clave) {}

    void abrir(const QString& sql, const QVariantList& valores = {});
    void cerrar();
    // Opens again with the same statement, keeping the position when possible.
    void refrescar();
    bool activa() const { return activa_; }
    QString sql() const { return sql_; }

    int cantidad() const { return int(filas_.size()); }
    bool vacia() const { return filas_.isEmpty(); }
    bool eof() const { return fila_ >= filas_.size(); }
    int posicion() const { return int(fila_); }
    // Moving posts a pending edit first, as a data set does.
    void primero() { irA(0); }
    void siguiente() { irA(int(fila_) + 1); }
    void irA(int fila);
    bool localizar(const QString& campo, const QVariant& valor);

    QVariant valor(const QString& campo) const;
    QString texto(const QString& campo) const { return valor(campo).toString(); }
    double numero(const QString& campo) const { return valor(campo).toDouble(); }
    int entero(const QString& campo) const { return valor(campo).toInt(); }
    bool logico(const QString& campo) const { return valor(campo).toBool(); }
    QVariant valor(int fila, const QString& campo) const;
    bool tieneCampo(const QString& campo) const { return columnas_.indexOf(campo) >= 0; }
    QStringList campos() const;

    bool enEdicion() const { return enEdicion_; }
    void editar();
    // Assigns a column of the table on the current row (puts it in edit).
    void asignar(const QString& campo, const QVariant& valor);
    // Writes the pending edit to the table and to the snapshot.
    void publicar();
    void cancelar();

private:
    int indice(const QString& campo) const;

    QString tabla_;
    QString clave_;
    QString sql_;
    QVariantList valores_;
    QSqlRecord columnas_;
    QVector<QSqlRecord> filas_;
    qsizetype fila_ = 0;
    bool activa_ = false;
    bool enEdicion_ = false;
    QHash<int, QVariant> pendientes_;
};
