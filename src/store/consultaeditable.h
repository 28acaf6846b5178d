#pragma once
// A selection whose rows can be edited and written back to one table: the
// data sets that the user (or a rebuild) changes in place, such as the
// scenarios of an analysis or the analyses themselves. It reads like
// store::Consulta (a snapshot with a current row); an edit of the current row
// is kept pending until it is posted, which updates the table's row by its
// key and the snapshot alike. Moving to another row posts it first.
//
// Where the database was opened only for reading, a post changes the
// snapshot alone, and the selection keeps what was posted over the rows it
// reads again, for as long as it lives: the window that owns it goes on
// with the values the user gave it, and nothing reaches the file.

#include "consulta.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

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
    // Whether a post kept in memory for want of a writable database is told
    // (see alQuedarSinGuardar): what the user changed is, what the program
    // works out anew at every rebuild is not.
    enum class Aviso { Decir, Callar };
    // Writes the pending edit to the table and to the snapshot.
    void publicar(Aviso aviso = Aviso::Decir);
    void cancelar();
    // Called after a post that changed the snapshot alone because the
    // database was opened only for reading.
    void alQuedarSinGuardar(std::function<void()> aviso) { avisoSinGuardar_ = std::move(aviso); }

protected:
    void antesDeMover() override {
        if (enEdicion_)
            publicar();
    }
    void despuesDeLeer() override;

private:
    QString tabla_;
    QString clave_;
    bool enEdicion_ = false;
    QHash<int, QVariant> pendientes_;
    // Posted without being written, by the key of the row (as text), then
    // by column name.
    QHash<QString, QHash<QString, QVariant>> sinGuardar_;
    std::function<void()> avisoSinGuardar_;
};
