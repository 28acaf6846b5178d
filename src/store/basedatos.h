#pragma once
// The program's one database connection ("BDGranolex") and the routines that
// every window uses to run SQL. All values from outside go in as bound
// parameters ("?" in the statement, values in order); statements are never
// built from values.
//
// Failures throw ErrorBaseDatos, which the application's handler shows as a
// message box (and which makes a test fail unless the test expects it).

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <stdexcept>

// The program folder, with a trailing "/": the folder of the executable. The
// database, data/, Ayuda/ and the help pages lie in it.
extern QString RutaPrograma;

// The name of the database file in the program folder.
inline const QString kArchivoBaseDatos = QStringLiteral("zeagron2.mdb");

namespace store {

class ErrorBaseDatos : public std::runtime_error {
public:
    explicit ErrorBaseDatos(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
    QString mensaje() const { return QString::fromStdString(what()); }
};

// The shared connection. Opening never creates a database: a missing file, or
// a file that is not a Zeagron database, is an error.
class Conexion {
public:
    static inline const QString kNombre = QStringLiteral("BDGranolex");

    void abrir(const QString& archivo);
    void cerrar();
    bool abierta() const;
    QString archivo() const { return archivo_; }
    QSqlDatabase bd() const;

    // Runs a statement with its values bound by position, prepared on the
    // open connection the first time and kept until the connection closes:
    // the program runs the same few statements over and over, and preparing
    // is the dear part of a small one. The caller reads what it needs and
    // calls finish() before anything else runs the same statement. A failed
    // run throws, and leaves the statement usable.
    QSqlQuery& correr(const QString& sql, const QVariantList& valores);

private:
    QSqlQuery& preparada(const QString& sql);

    QString archivo_;
    QHash<QString, QSqlQuery> preparadas_;
};

// The connection of the program (the main window's "BDGranolex").
Conexion& BDGranolex();

// Runs one statement that returns no rows; returns the rows it changed.
int ejecutar(const QString& sql, const QVariantList& valores = {});
// The id the last insert on the connection received.
qint64 ultimoId();

// A transaction on the shared connection that rolls back unless confirmed.
class Transaccion {
public:
    Transaccion();
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    void confirmar();

private:
    bool activa_ = false;
};

} // namespace store
