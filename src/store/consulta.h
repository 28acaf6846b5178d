#pragma once
// A selection read from the database, kept as a static snapshot with a
// current row (the way the program's data sets behave): open it with a
// statement and its values, walk it, read fields by name. Reading an empty
// numeric field gives 0, an empty text field the empty text.

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {

class Consulta {
public:
    Consulta() = default;
    virtual ~Consulta() = default;

    void abrir(const QString& sql, const QVariantList& valores = {});
    virtual void cerrar();
    // Opens again with the same statement and values, keeping the current
    // row's position where the row count allows.
    void refrescar();

    bool activa() const { return activa_; }
    QString sql() const { return sql_; }
    int cantidad() const { return int(filas_.size()); }
    bool vacia() const { return filas_.isEmpty(); }

    // Navigation; eof() is true past the last row (and on an empty result).
    bool eof() const { return fila_ >= filas_.size(); }
    void primero() { irA(0); }
    void siguiente() { irA(int(fila_) + 1); }
    void anterior() { irA(int(fila_) - 1); }
    void ultimo() { irA(filas_.isEmpty() ? 0 : int(filas_.size()) - 1); }
    int posicion() const { return int(fila_); }
    void irA(int fila) {
        antesDeMover();
        fila_ = qBound(qsizetype(0), qsizetype(fila), filas_.size());
    }
    // Moves to the first row whose field equals the value; false (and the
    // position unchanged) when no row does.
    bool localizar(const QString& campo, const QVariant& valor);

    // Fields of the current row (an unknown field name is an error).
    virtual QVariant valor(const QString& campo) const;
    QString texto(const QString& campo) const { return valor(campo).toString(); }
    double numero(const QString& campo) const { return valor(campo).toDouble(); }
    int entero(const QString& campo) const { return valor(campo).toInt(); }
    // Ids are whole numbers of 64 bits: read through entero() an id past
    // 2^31 - 1 would name another row.
    qint64 id(const QString& campo) const { return valor(campo).toLongLong(); }
    bool logico(const QString& campo) const { return valor(campo).toBool(); }

    QStringList campos() const;
    bool tieneCampo(const QString& campo) const { return columnas_.indexOf(campo) >= 0; }
    const QVector<QSqlRecord>& filas() const { return filas_; }
    virtual QVariant valor(int fila, const QString& campo) const;

protected:
    // Runs before the current row changes (an editable selection posts its
    // pending edit there).
    virtual void antesDeMover() {}
    // Runs once the rows are read, on the first row.
    virtual void despuesDeLeer() {}
    int indiceCampo(const QString& campo) const;

    QString sql_;
    QVariantList valores_;
    QSqlRecord columnas_;
    // Field names already looked up in columnas_, as the callers spell them:
    // a row is read field by field, many times per selection.
    mutable QHash<QString, int> indices_;
    QVector<QSqlRecord> filas_;
    qsizetype fila_ = 0;
    bool activa_ = false;
};

} // namespace store

// Closes the query, gives it the statement and opens it on its first row.
void AbrirConsulta(store::Consulta& consulta, const QString& sql, const QVariantList& valores = {});

// The main window's scratch query.
store::Consulta& qryAux();

// Runs one statement without result through qryAux: a selection a caller
// left open on qryAux is closed by the call.
void EjecutarConsulta(const QString& sql, const QVariantList& valores = {});

// The first line of a text ("" when there is none). A line ends at CR, LF or
// CR LF.
QString PrimeraLinea(const QString& texto);
