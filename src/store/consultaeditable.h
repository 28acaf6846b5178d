#pragma once
// A selection whose rows can be edited and written back to one table: the
// data sets that the user (or a rebuild) changes in place, such as the
// scenarios of an analysis or the analyses themselves. It reads like
// store::Consulta (a snapshot with a current row); an edit of the current row
// is kept pending until it is posted, which updates the table's row by its
// key and the snapshot alike. Moving to another row posts it first.

#include "consulta.h"

#include <QHash>
#include <QString>
#include <QVariant>

class ConsultaEditable : public store::Consulta {
public:
    // The table the rows belong to and its key column (which the selection
    // must hold).
    ConsultaEditable(const QString& tabla, const QString& clave) : tabla_(tabla), clave_(clave) {}

    void cerrar() override;

    QVariant valor(const QString& campo) const override;
    QVariant valor(int fila, const QString& campo) const override;

    bool enEdicion() const { return enEdicion_; }
    void editar();
    // Assigns a column of the table on the current row (puts it in edit).
    void asignar(const QString& campo, const QVariant& valor);
    // Writes the pending edit to the table and to the snapshot.
    void publicar();
    void cancelar();

protected:
    void antesDeMover() override {
        if (enEdicion_)
            publicar();
    }

private:
    QString tabla_;
    QString clave_;
    bool enEdicion_ = false;
    QHash<int, QVariant> pendientes_;
};
