#pragma once
// The text of the backup members: one row per line, each value between
// double quotes, values joined by ";", every line ending in CR LF.
//
// What we write is still readable by the older reader of these archives:
//  - a double quote inside a value is doubled (that reader already reads
//    two double quotes as one);
//  - a line break inside a value stays inside its quotes; our reader carries
//    a quoted value across line breaks;
//  - a column without value (NULL) is written bare, with nothing between its
//    ";": the older reader sees an empty value, ours a NULL, so an empty text
//    and a text never set come back as they were;
//  - numbers take the shortest digits that read back exactly, with "." as
//    the decimal separator whatever the user's locale.
// Members are written in UTF-8 with a byte-order mark; a member without a
// mark is read as Windows-1252, the code page of the older archives.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace store::respaldo {

// --- numbers

// The shortest text that reads back to exactly x: fixed notation when
// 0.0001 <= |x| < 1e15, else mantissa, "E" and exponent (1.5E-5, 1E15), the
// way the older archives wrote small and large numbers.
QString textoReal(double x);
// A number written with "." only: optional sign, digits with an optional
// point, an optional exponent. "180,5", "1,234.5", "nan", "inf", "12abc",
// blanks and values beyond a double are refused.
std::optional<double> leerReal(QStringView texto);
// A whole number of 32 bits: optional sign and digits only.
std::optional<qint64> leerEntero(QStringView texto);
// Yes/no: True, False, -1, 1 or 0 (the words in any case).
std::optional<bool> leerLogico(QStringView texto);

// --- encodings

// The text of a member: a byte-order mark selects UTF-8, UTF-16 LE or BE;
// without one the bytes are Windows-1252.
QString decodificar(const QByteArray& bytes);
// UTF-8 with its byte-order mark.
QByteArray codificar(const QString& texto);

// --- lines

// One field of a line. A field written without quotes and with nothing in
// it is "bare empty": the column had no value.
struct Campo {
    QString texto;
    bool comillas = false;
    bool vacioDesnudo() const { return !comillas && texto.isEmpty(); }
};

// One row read from a member: its fields, and the line on which it began
// (counted from 1; CR LF counts as one break).
struct Linea {
    int numero = 0;
    QList<Campo> campos;
};

// Splits a member's text into rows. Blank lines are skipped. Before a field,
// blanks and control characters are skipped; a field that begins with a
// double quote runs to the next double quote not followed by another one
// ("" stands for one), across line breaks, or to the end of the line when no
// closing quote follows anywhere; any other field runs up to the next ";",
// blank or control character. After a field, blanks are skipped; a ";" is
// passed over with the blanks after it, and a ";" that ends the line adds an
// empty last field; anything else begins the next field at once.
QList<Linea> partirLineas(QStringView texto);

// One line as written: every value quoted (a missing value bare), joined by
// ";", ended by CR LF.
void agregarLinea(QString& salida, const QList<std::optional<QString>>& valores);

} // namespace store::respaldo
