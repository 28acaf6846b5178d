#pragma once
// The program's one database connection ("BDGranolex") and the routines that
// every window uses to run SQL. All values from outside go in as bound
// parameters ("?" in the statement, values in order); statements are never
// built from values.
//
// Failures throw ErrorBaseDatos, which the application's handler shows as a
// message box (and which makes a test fail unless the test expects it).

#include "causas.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <stdexcept>

class QSqlError;
struct sqlite3;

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

// The cause of a write the engine refused as read-only: the folder or file
// that allows no writing when the database was opened only for reading.
QString causaEscrituraRechazada();

// While a connection waits for a file another program holds, this is called
// every few tens of milliseconds with the time waited so far, so that the
// user sees why nothing happens; it returns false to stop waiting. None by
// default (the wait just runs out).
void fijarAvisoEspera(std::function<bool(int ms)> aviso);

// The engine's handle of an open connection, for what QtSql does not offer
// (progress handler, limits, collations); null when there is none.
sqlite3* manejador(const QSqlDatabase& bd);
// Every commit synced with its folder, and transactions kept off the file
// until they commit (bulk work lets its pages out only once the first page
// is journaled: TransaccionLote). For each connection that writes the
// database.
void fijarEscrituraSegura(const QSqlDatabase& bd);
// Waits up to ms for a file another program holds, telling the wait notice.
void esperarSiOcupada(const QSqlDatabase& bd, int ms);

// The shared connection. Opening never creates a database: a missing file, or
// a file that is not a Zeagron database, is an error. The database is kept
// with the rollback journal and synchronous=EXTRA: every commit reported done
// is in the file itself and outlives a crash or a power cut, and the file
// alone is the whole database between transactions. A journal that a crash
// left beside it is judged before the engine could play it, and set aside
// when the file is told not to be its own (diario.h says what cannot be
// told); while another program holds the file, opening waits for it, then
// refuses the file as in use. Where the folder or the file allows no
// writing, or another program holds a file an earlier version left with a
// write-ahead log, the database is opened only for reading, and the engine
// refuses every write.
class Conexion {
public:
    static inline const QString kNombre = QStringLiteral("BDGranolex");

    void abrir(const QString& archivo);
    void cerrar();
    bool abierta() const;
    QString archivo() const { return archivo_; }
    QSqlDatabase bd() const;
    // What the last opening has to tell the user once, one sentence each:
    // the database opened only for reading, a log set aside.
    QStringList avisos() const { return avisos_; }
    // Why nothing can be saved ("la carpeta … no permite escribir"); empty
    // when the database was opened for writing.
    QString causaSoloLectura() const { return causaSoloLectura_; }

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
    QStringList avisos_;
    QString causaSoloLectura_;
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
