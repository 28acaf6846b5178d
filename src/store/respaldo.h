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
// either restores all of the archive or changes nothing. Of the archive only
// the row being read and the ids met so far are held in memory, and each
// member has a cap that fits what the program itself writes, so a hostile
// archive is refused early and small. The transaction keeps 64 MiB of the
// pages it writes in memory and the rest goes to the file before the commit
// (lote.h): the largest archive accepted (members at their caps) peaks about
// 71 MiB above what the program held before, replacing or adding, against
// some 160 MiB when every page waited for the commit.

#include "lineasrespaldo.h"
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

// The caps of the members. The state member holds one short line. The
// others leave room for tens of thousands of analyses and scenarios (5,000
// analyses of 10 scenarios each write about 3 and 25 MB).
inline constexpr qint64 kTopeAnalisis = 64LL * 1024 * 1024;
inline constexpr qint64 kTopeEscenarios = 128LL * 1024 * 1024;
inline constexpr qint64 kTopeEstado = 4 * 1024;

// What a restore reads at most: each member (its bytes, byte-order mark
// included) and each row (its bytes with its line break). The backup
// refuses, before it writes anything, data that would pass them: every
// archive the program writes is one it can restore.
struct Topes {
    qint64 analisis = kTopeAnalisis;
    qint64 escenarios = kTopeEscenarios;
    qint64 estado = kTopeEstado;
    qsizetype fila = kTopeFila;
};

struct Tabla {
    QString tabla;
    QString miembro;
    QList<Columna> columnas;
    // How many of the columns the older archives carried: a line must hold
    // at least these.
    int minimos;
    // The cap of its member.
    qint64 Topes::*tope;
};

const Tabla& tablaAnalisis();
const Tabla& tablaEscenarios();
const Tabla& tablaEstado();

// What a checked archive holds.
struct Resumen {
    qsizetype analisis = 0;
    qsizetype escenarios = 0;
};

// The longest text each column of t may hold, as the open database
// declares it ("TEXT(150)"), in the order of t.columnas; 0 where the column
// declares no length. Both the backup and the restores hold texts to these.
QList<int> largosDeclarados(const Tabla& t);

// The three members of a backup of the open database, in archive order. A
// row that a restore would refuse (a text longer than its column, a row or
// a member past the caps) throws ErrorArchivo naming the analysis or
// scenario and the limit.
QList<QPair<QString, QByteArray>> miembrosDelRespaldo(const Topes& topes = {});
// Writes the backup of the open database to the file destino; a refused
// backup writes nothing, and an older archive there stays as it was.
void guardarRespaldo(const QString& destino, const Topes& topes = {});

// Reads and checks the whole archive, in the file or in bytes, without
// changing anything. Every fault throws ErrorArchivo naming the member and,
// where there is one, the line: "escenario.txt, línea 12: ...". Texts are
// held to the lengths of the open database's columns when one is open.
Resumen revisarRespaldo(const QString& archivo, const Topes& topes = {});
Resumen revisarRespaldoDe(const QByteArray& datos, const Topes& topes = {});

// Replaces all analyses, scenarios and the state row by those of the
// archive in the file, keeping their ids. One transaction.
void reemplazarDatos(const QString& archivo);
// Adds the archive's analyses under new ids (one above the highest existing
// id, in file order) with their scenarios, and takes its state row with the
// analysis id mapped the same way. One transaction.
void agregarDatos(const QString& archivo);
// Both refuse, changing nothing, an archive with a fault that revisarRespaldo
// finds (a text longer than its column among them), ids that would pass the
// largest whole number, or a row the database refuses (ErrorBaseDatos, the
// cause in Spanish).

} // namespace store::respaldo
