#pragma once
// The backup archive of the user's data and its two restores.
//
// The archive is a zip holding "analisis.txt", "escenario.txt" and
// "estado.txt", one line per row of Analisis, Escenarios and Estado (see
// lineasrespaldo.h for the line format). Each line carries first the columns
// that older archives carried (43, 33 and 3 of them) and then the columns
// they left out (the analysis's slider settings; the scenario's sowing date,
// phenology flag and index), which older readers ignore. Lines without the
// later columns restore with their defaults.
//
// A restore reads the members a row at a time, checks each row (its fields,
// its id, its analysis) and writes it at once, all in one transaction: it
// either restores all of the archive or changes nothing. Nothing but the
// row being read is held in memory, and each member has a cap that fits
// what the program itself writes, so a hostile archive is refused early and
// small.

#include "zipmemoria.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace store::respaldo {

inline const QString kMiembroAnalisis = QStringLiteral("analisis.txt");
inline const QString kMiembroEscenarios = QStringLiteral("escenario.txt");
inline const QString kMiembroEstado = QStringLiteral("estado.txt");

// Id: the id of an analysis, a scenario or a fertilizer, a whole number of
// 64 bits and nothing else (no fraction kept, no real beyond its range).
enum class Tipo { Id, Entero, Real, Texto, Logico };

struct Columna {
    QString nombre;
    Tipo tipo;
    // The value of a column that the line does not carry (the later columns
    // only).
    QVariant porDefecto = {};
};

struct Tabla {
    QString tabla;
    QString miembro;
    QList<Columna> columnas;
    // How many of the columns the older archives carried: a line must hold
    // at least these.
    int minimos;
    // The largest member read.
    qint64 tope;
};

// The caps of the members. The state member holds one short line. The
// others leave room for tens of thousands of analyses and scenarios (5,000
// analyses of 10 scenarios each write about 3 and 25 MB).
inline constexpr qint64 kTopeAnalisis = 64LL * 1024 * 1024;
inline constexpr qint64 kTopeEscenarios = 128LL * 1024 * 1024;
inline constexpr qint64 kTopeEstado = 4 * 1024;

// The cause of an SQLite error code (extended or not) in Spanish: "una clave
// repetida", "la base de datos está en uso por otro programa", ...
QString causaSqlite(int codigo);

const Tabla& tablaAnalisis();
const Tabla& tablaEscenarios();
const Tabla& tablaEstado();

// What a checked archive holds.
struct Resumen {
    qsizetype analisis = 0;
    qsizetype escenarios = 0;
};

// The three members of a backup of the open database, in archive order.
QList<QPair<QString, QByteArray>> miembrosDelRespaldo();
// Writes the backup of the open database to the file destino.
void guardarRespaldo(const QString& destino);

// Reads and checks the whole archive, in the file or in bytes, without
// changing anything. Every fault throws ErrorArchivo naming the member and,
// where there is one, the line: "escenario.txt, línea 12: ...".
Resumen revisarRespaldo(const QString& archivo);
Resumen revisarRespaldoDe(const QByteArray& datos);

// Replaces all analyses, scenarios and the state row by those of the
// archive in the file, keeping their ids. One transaction.
void reemplazarDatos(const QString& archivo);
// Adds the archive's analyses under new ids (one above the highest existing
// id, in file order) with their scenarios, and takes its state row with the
// analysis id mapped the same way. One transaction.
void agregarDatos(const QString& archivo);
// Both refuse, changing nothing, an archive with a fault that revisarRespaldo
// finds, ids that would pass the largest whole number, or a row the database
// refuses (ErrorBaseDatos, the cause in Spanish).

} // namespace store::respaldo
