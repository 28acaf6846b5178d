#pragma once
// The open view of the single row of "Estado" (the state of the program:
// the analysis shown in the analysis window, the grain price and the region
// last chosen). Windows bind controls to it through its signal; a caller puts
// it in edit, assigns fields and posts.
//
// Where the database was opened only for reading, a post keeps the values
// in memory for the rest of the session instead of writing them: the state
// is how windows hand each other the analysis, the price and the region, and
// none of them may stop working, or refuse to close, for want of a write.

#include <QHash>
#include <QObject>
#include <QSqlRecord>
#include <QVariant>

namespace store {

class TablaEstado : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void abrir();
    void cerrar();
    bool activa() const { return activa_; }
    // Reads the row again, dropping any pending edit.
    void refrescar();

    QVariant valor(const QString& campo) const;

    void editar() { enEdicion_ = true; }
    bool enEdicion() const { return enEdicion_; }
    // Assigns a field (puts the view in edit).
    void asignar(const QString& campo, const QVariant& valor);
    // Writes the pending edit to the row (keeps it in memory when the
    // database was opened only for reading).
    void publicar();
    void cancelar();

signals:
    // A field changed, by assignment, post or re-reading.
    void cambiado();

private:
    QSqlRecord fila_;
    QHash<QString, QVariant> pendientes_;
    // What was posted in a session that cannot write: the row read again
    // still shows it.
    QHash<QString, QVariant> enMemoria_;
    bool activa_ = false;
    bool enEdicion_ = false;
};

} // namespace store

// The state row of the program and its data source (one object).
store::TablaEstado& tabEstado();
inline store::TablaEstado& dtsEstado() {
    return tabEstado();
}
