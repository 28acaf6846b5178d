/*
 * Converts between user text and numbers through a copy of the given locale, made by estricto,
 * that refuses group separators when reading and leaves them out when writing.
 */
#include "numeros.h"

#include <cmath>

namespace platform {

namespace {
QLocale estricto(const QLocale& local) {
    QLocale l = local;
    l.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return l;
}
} // namespace

std::optional<double> leerNumero(const QString& texto, const QLocale& local) {
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = estricto(local).toDouble(limpio, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> leerEntero(const QString& texto, const QLocale& local) {
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return std::nullopt;
    bool ok = false;
    // toLongLong fails on decimals and on values out of range, so "3,5" under a comma locale gives
    // nothing.
    const qint64 v = estricto(local).toLongLong(limpio, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString textoNumero(double valor, const QLocale& local) {
    return estricto(local).toString(valor, 'g', 15);
}

} // namespace platform
