#pragma once
// Helpers of the backup tests: archives of the older format line by line,
// the sample data of the user's tables, and the restores by name.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

QByteArray leer(const QString& archivo);
void escribir(const QString& archivo, const QByteArray& datos);

// A zip archive with its members stored, not deflated: a byte changed in it
// is a changed byte of the text.
void hacerZipGuardado(const QString& destino, const QList<QPair<QString, QByteArray>>& miembros);

// The replacing or the appending restore of the archive.
void restaurar(const QString& archivo, bool agregar);

void vaciarUsuario();
// Analyses 3 and 5 with three scenarios: NULL numerics (a new analysis has
// no fertilizer or cost yet), observations of several lines, quotes, ";",
// trailing blanks, an empty text beside a NULL text, awkward numbers, a
// sowing date, phenology on and slider settings.
void cargarEjemplo();

// A row of Analisis or Escenarios without its id.
QVariantList sinId(QVariantList fila);

// A line of an older archive: every value quoted, nothing escaped, in
// Windows-1252.
QByteArray lineaAntigua(const QStringList& campos);
// The 43 fields of an analysis and the 33 of a scenario of an older archive.
QStringList analisisAntiguo(const QString& id, const QString& nombre);
QStringList escenarioAntiguo(const QString& id, const QString& analisis);
