#pragma once
// The regions import's side of the regions file: its connection, the checks
// of its tables, and the watch on every statement that runs on it (the
// engine's progress handler keeps the window painted, lets the user cancel
// and stops a statement past its budget). Used only by importacion.cpp.

#include "importacion.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>
#include <optional>

class QSqlError;
struct sqlite3;

namespace store::importacion::detalle {

// The engine calls the handler every kCada steps of a statement.
inline constexpr int kCada = 10'000;

// What the handler knows: whom to tell, how far the statement has gone, and
// why it stopped one.
struct Vigilancia {
    std::function<bool()> latido;
    qint64 veces = 0; // calls in the current statement
    qint64 tope = 0;  // calls allowed; 0: no budget
    qint64 topeFilas = kTopeFilas;
    bool cancelado = false;
    bool excedido = false;

    void empezar() { veces = 0; }
    // Throws ImportacionCancelada once the user has cancelled.
    void revisar() const {
        if (cancelado)
            throw ImportacionCancelada();
    }
};

// Installs the handler on a connection for the length of a scope.
class Vigilada {
public:
    Vigilada(const QSqlDatabase& bd, Vigilancia& v);
    ~Vigilada();
    Vigilada(const Vigilada&) = delete;
    Vigilada& operator=(const Vigilada&) = delete;

private:
    sqlite3* h_;
};

// What one table of the source gives: the columns it has and how many rows.
struct Origen {
    const TablaCopia* tabla = nullptr;
    QStringList columnas;
    QList<Tipo> tipos;
    QList<bool> opcionales;
    qint64 filas = 0;
};

// The engine's own text of a failure.
QString describir(const QSqlError& e);

// A failed statement on the regions file: cancelled, past its budget, or
// refused by the engine.
[[noreturn]] void fallaLectura(const Vigilancia& v, const QSqlError& e, const QString& tabla);

// Checks one table of the source: a real table, with our columns, and no more
// rows than a regions file holds.
Origen leerOrigen(QSqlDatabase& bd, Vigilancia& v, const TablaCopia& t);

// What the first bytes of nucleos.mdb say it is: only an SQLite database is
// read. Regions files of older versions hold a Microsoft Access (Jet)
// database, which this version does not read.
void revisarFormato(const QByteArray& mdb);

// The connection "BDNucleos" to the extracted file, read only, with tight
// limits (no real value of a regions file is long) and the watch installed;
// removed again however the import ends.
class Fuente {
public:
    Fuente(const QString& archivoMdb, Vigilancia& v);
    ~Fuente();
    Fuente(const Fuente&) = delete;
    Fuente& operator=(const Fuente&) = delete;

    QSqlDatabase bd() const;

private:
    void abrir(const QString& archivoMdb, Vigilancia& v);
    void cerrar();

    std::optional<Vigilada> vigilada_;
};

} // namespace store::importacion::detalle
