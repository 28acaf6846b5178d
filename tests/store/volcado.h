#pragma once
// Helpers of the store tests: whole tables read back for comparing, and zip
// archives made with any member names (duplicates included).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// Every row of a table (all its columns, NULLs kept), in rowid order.
QList<QVariantList> volcado(const QString& tabla);
// The tables of the user's data (Analisis, Escenarios, Estado, analisistemporal).
QList<QList<QVariantList>> volcadoUsuario();
// The six tables of the regions.
QList<QList<QVariantList>> volcadoRegiones();

// The first value of a query's first row; null when it has none.
QVariant primerValor(const QString& sql);
// Every table of the user's data and of the regions, as text, for comparing
// a whole database with another.
QString todoComoTexto();

// The same rows with their NULLs and types spelled out, for a readable diff.
QString comoTexto(const QList<QVariantList>& filas);

// A zip archive with exactly these members. A name that begins with "=" is
// stored under the name without it even when another member has that name
// (a duplicate that libzip itself would refuse to add).
void hacerZip(const QString& destino, const QList<QPair<QString, QByteArray>>& miembros);
// The member names of a zip archive, in order.
QStringList nombresZip(const QString& archivo);
