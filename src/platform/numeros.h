#pragma once
// The one reader of numbers typed by the user. Numbers follow the user's
// locale: its decimal separator only, no group separators ("1.805" is not
// 1805 under a comma locale, and "180.5" is refused there), finite values
// only ("nan" and "inf" are refused). A refused text gives no number, never
// a 0 the user did not type.

#include <QLocale>
#include <QString>

#include <optional>

namespace platform {

// The number in texto (surrounding blanks ignored); nothing when the text is
// empty or not a number.
std::optional<double> leerNumero(const QString& texto, const QLocale& local = QLocale());

// A whole number in texto; nothing when the text is empty, not a number or
// has decimals.
std::optional<qint64> leerEntero(const QString& texto, const QLocale& local = QLocale());

// A number as the user's locale writes it: up to 15 significant digits, no
// group separators. Empty for a null value.
QString textoNumero(double valor, const QLocale& local = QLocale());

} // namespace platform
