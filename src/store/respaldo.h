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
// A restore reads and checks the three members in memory before it changes
// anything, then writes everything in one transaction: it either restores
// all of the archive or changes nothing.

#include "zipmemoria.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace store::respaldo {

inline const QString kMiembroAnalisis = QStringLiteral("analisis.txt");
inline const QString kMiembroEscenarios = QStringLiteral("escenario.txt");
inline const QString kMiembroEstado = QStringLiteral("estado.txt");

enum class Tipo { Entero, Real, Texto, Logico };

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
};

const Tabla& tablaAnalisis();
const Tabla& tablaEscenarios();
const Tabla& tablaEstado();

// One row read from a member: the line it began on and a value per column
// of its table, ready to bind (NULL where the column had no value).
struct Fila {
    int linea = 0;
    QVariantList valores;
};

// The checked contents of an archive.
struct Contenido {
    QList<Fila> analisis;
    QList<Fila> escenarios;
    Fila estado;
};

// The three members of a backup of the open database, in archive order.
QList<QPair<QString, QByteArray>> miembrosDelRespaldo();
// Writes the backup of the open database to the file destino.
void guardarRespaldo(const QString& destino);

// Reads and checks the members (by name, as leerMiembros gives them). A
// fault throws ErrorArchivo naming the member and the line:
// "escenario.txt, línea 12: ...".
Contenido interpretar(const QHash<QString, QByteArray>& miembros);
// Reads and checks the archive in the file.
Contenido leerRespaldo(const QString& archivo);

// Replaces all analyses, scenarios and the state row by those of the
// archive, keeping their ids. One transaction.
void reemplazarDatos(const Contenido& contenido);
// Adds the archive's analyses under new ids (one above the highest existing
// id, in file order) with their scenarios, and takes its state row with the
// analysis id mapped the same way. Scenarios whose analysis is not in the
// archive are skipped. One transaction.
void agregarDatos(const Contenido& contenido);

} // namespace store::respaldo
