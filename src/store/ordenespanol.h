#pragma once
// Names in the order a Spanish reader expects: letters before case and
// accents ("álamo" beside "Alamo", before "Bajo"), "ñ" after "n", and
// numbers by value ("Análisis 2" before "Análisis 10"). SQLite orders text
// by its bytes (upper case first, accented letters last); statements that
// list names for the user order them with COLLATE ESPANOL.

#include <QString>

class QSqlDatabase;

namespace store {

// The collation's name in statements.
inline const QString kOrdenEspanol = QStringLiteral("ESPANOL");

// Less than zero, zero or more than zero, as a comes before, with or after b.
int compararEspanol(const QString& a, const QString& b);

// Makes COLLATE ESPANOL known to an open connection.
void registrarOrdenEspanol(const QSqlDatabase& bd);

} // namespace store
