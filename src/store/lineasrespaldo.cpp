/*
 * Converts between a backup's bytes and QString, and reads and writes its number fields.
 * decodificar picks the encoding from a byte-order mark, then strict UTF-8, then Windows-1252, so
 * any bytes decode; codificar always writes UTF-8 with a mark. The number readers take only plain
 * ASCII decimals and refuse infinities, NaN and trailing text. textoReal writes the shortest
 * round-tripping digits, fixed or with an E exponent. agregarLinea appends one line of
 * semicolon-separated quoted fields.
 */
#include "lineasrespaldo.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace store::respaldo {

namespace {

// Characters 0x80..0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr char16_t kCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The two mark bytes are skipped and an odd trailing byte is dropped: 7 bytes give (7 - 2) / 2 = 2
// units. Each unit is copied as is, surrogates included.
QString desdeUtf16(const QByteArray& bytes, bool littleEndian) {
    const qsizetype n = (bytes.size() - 2) / 2;
    QString s(n, Qt::Uninitialized);
    QChar* d = s.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + 2;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned a = p[2 * i], b = p[2 * i + 1];
        d[i] = QChar(char16_t(littleEndian ? (a | (b << 8)) : ((a << 8) | b)));
    }
    return s;
}

// The ASCII text of a number field; nothing when it holds anything else.
std::optional<std::string> ascii(QStringView t) {
    // One character above 0x7F refuses the whole field, so full-width digits or a no-break space
    // never reach the parser.
    std::string s;
    s.reserve(size_t(t.size()));
    for (QChar c : t) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        s.push_back(char(c.unicode()));
    }
    return s;
}

bool digito(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Both +0 and -0 compare equal to 0 and give "0". For 1234.5, to_chars gives "1.2345e+03": digits
// "12345", exponent 3, four integer digits, so "1234.5".
QString textoReal(double x) {
    if (x == 0)
        return QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    const std::string s(buf, r.ptr);
    // d.ddddde±x: the digits and the exponent of the first one.
    const size_t e = s.find('e');
    std::string digitos;
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            digitos.push_back(s[i]);
    while (digitos.size() > 1 && digitos.back() == '0')
        digitos.pop_back();
    const int exponente = std::stoi(s.substr(e + 1));
    std::string t = x < 0 ? "-" : "";
    // From exponent -4 to 14 the number is written in fixed form; beyond it, 1e15 gives "1E15" and
    // 1.5e-5 gives "1.5E-5", with no plus sign or padding.
    if (exponente >= -4 && exponente <= 14) {
        if (exponente >= 0) {
            const size_t enteros = size_t(exponente) + 1;
            // 1200: digits "12", exponent 3, padded with two zeros to "1200".
            if (digitos.size() <= enteros) {
                t += digitos + std::string(enteros - digitos.size(), '0');
            } else {
                t += digitos.substr(0, enteros) + "." + digitos.substr(enteros);
            }
        } else {
            // 0.00012: digits "12", exponent -4, three zeros after the point, so "0.00012".
            t += "0." + std::string(size_t(-exponente - 1), '0') + digitos;
        }
    } else {
        t += digitos.substr(0, 1);
        // GCC 12 at -O3 warns that the copy operator+ makes of the literal
        // into the new string may overlap it: the literal and the string are
        // distinct objects, a false positive of -Wrestrict inside
        // std::char_traits.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        if (digitos.size() > 1)
            t += "." + digitos.substr(1);
        t += "E" + std::to_string(exponente);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    }
    return QString::fromLatin1(t.data(), qsizetype(t.size()));
}

namespace {

// The grammar by hand: from_chars alone would also take "inf" and "nan".
std::optional<double> realDe(std::string_view t) {
    // Accepted: an optional sign, digits with an optional fraction and at least one digit in all
    // (".5" and "5." pass, "." and "-" do not), and an optional exponent with at least one digit.
    if (t.empty())
        return std::nullopt;
    size_t i = 0;
    if (t[i] == '+' || t[i] == '-')
        ++i;
    size_t cifras = 0;
    while (i < t.size() && digito(t[i]))
        ++i, ++cifras;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && digito(t[i]))
            ++i, ++cifras;
    }
    if (cifras == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t exp = 0;
        while (i < t.size() && digito(t[i]))
            ++i, ++exp;
        if (exp == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    // from_chars refuses a leading '+', so it is skipped; a '-' is passed on.
    const size_t desde = t[0] == '+' ? 1 : 0;
    double x = 0;
    const auto r = std::from_chars(t.data() + desde, t.data() + t.size(), x);
    // A value past the double range, such as 1e999, is refused.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(x))
        return std::nullopt;
    return x;
}

std::optional<qint64> enteroDe(std::string_view t) {
    if (t.empty())
        return std::nullopt;
    const size_t desde = t[0] == '+' ? 1 : 0;
    // A lone "+" or "-" is refused before from_chars sees it.
    if (desde == t.size() || (t[desde] == '-' && desde + 1 == t.size()))
        return std::nullopt;
    for (size_t i = desde + (t[desde] == '-' ? 1 : 0); i < t.size(); ++i)
        if (!digito(t[i]))
            return std::nullopt;
    qint64 n = 0;
    const auto r = std::from_chars(t.data() + desde, t.data() + t.size(), n);
    // A value past the qint64 range makes from_chars report an error, so it is refused rather than
    // wrapped.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return std::nullopt;
    return n;
}

std::string_view vista(QByteArrayView b) {
    return std::string_view(b.data(), size_t(b.size()));
}

} // namespace

std::optional<double> leerReal(QStringView texto) {
    const auto s = ascii(texto);
    return s ? realDe(*s) : std::nullopt;
}

// No ASCII step: a byte at or above 0x80 already fails the digit checks.
std::optional<double> leerReal(QByteArrayView texto) {
    return realDe(vista(texto));
}

std::optional<qint64> leerEntero(QStringView texto) {
    const auto s = ascii(texto);
    return s ? enteroDe(*s) : std::nullopt;
}

std::optional<qint64> leerEntero(QByteArrayView texto) {
    return enteroDe(vista(texto));
}

// "-1" and "1" both read as true; anything else, empty text included, gives nothing.
std::optional<bool> leerLogico(QStringView texto) {
    if (texto.compare(u"True", Qt::CaseInsensitive) == 0 || texto == u"-1" || texto == u"1")
        return true;
    if (texto.compare(u"False", Qt::CaseInsensitive) == 0 || texto == u"0")
        return false;
    return std::nullopt;
}

// faltan continuation bytes are due, the next in [bajo, alto]: the narrow
// ranges refuse overlong forms, surrogates and values past U+10FFFF.
bool validarUtf8(const char* datos, qsizetype n, int& faltan, unsigned char& bajo, unsigned char& alto) {
    // The state carries over between calls, so input can be checked in pieces. esUtf8 demands
    // faltan be 0 at the end, so a cut-off sequence fails.
    const auto* p = reinterpret_cast<const unsigned char*>(datos);
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (faltan > 0) {
            if (c < bajo || c > alto)
                return false;
            // Only the first continuation byte has a narrowed range: E0 80 is refused because
            // after E0 the next byte must be at least A0.
            bajo = 0x80;
            alto = 0xBF;
            --faltan;
        } else if (c < 0x80) {
            continue;
        } else if (c < 0xC2) {
            return false;
        } else if (c < 0xE0) {
            faltan = 1;
        } else if (c < 0xF0) {
            faltan = 2;
            if (c == 0xE0)
                bajo = 0xA0;
            else if (c == 0xED)
                alto = 0x9F;
        } else if (c < 0xF5) {
            faltan = 3;
            if (c == 0xF0)
                bajo = 0x90;
            else if (c == 0xF4)
                alto = 0x8F;
        } else {
            return false;
        }
    }
    return true;
}

QString desdeUtf8(QByteArrayView b) {
    // With ConvertInitialBom a leading mark stays as a character; decodificar removes the mark's
    // bytes itself before calling.
    QStringDecoder d(QStringDecoder::Utf8,
                     QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return d.decode(b);
}

bool esUtf8(QByteArrayView b) {
    int faltan = 0;
    unsigned char bajo = 0x80, alto = 0xBF;
    return validarUtf8(b.data(), b.size(), faltan, bajo, alto) && faltan == 0;
}

QString desde1252(QByteArrayView bytes) {
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* d = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        // Only 0x80 to 0x9F go through the table; every other byte keeps its own code point.
        d[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252[b - 0x80] : char16_t(b));
    }
    return s;
}

// The marks are tested before UTF-8. Empty input passes esUtf8 and gives an empty string.
QString decodificar(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return desdeUtf8(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return desdeUtf16(bytes, true);
    if (bytes.startsWith("\xFE\xFF"))
        return desdeUtf16(bytes, false);
    if (esUtf8(bytes))
        return desdeUtf8(bytes);
    return desde1252(bytes);
}

// The mark always comes first, so decodificar takes its first branch when it reads this back.
QByteArray codificar(const QString& texto) {
    return QByteArrayLiteral("\xEF\xBB\xBF") + texto.toUtf8();
}
// An absent value leaves nothing between semicolons, unlike an empty one, which writes "". Values
// a"b, absent and empty give "a""b";;"" followed by CRLF.
void agregarLinea(QString& salida, const QList<std::optional<QString>>& valores) {
    for (qsizetype k = 0; k < valores.size(); ++k) {
        if (k > 0)
            salida += u';';
        if (!valores[k])
            continue;
        salida += u'"';
        // Copied because replace changes the string it is called on.
        QString v = *valores[k];
        salida += v.replace(u'"', QStringLiteral("\"\""));
        salida += u'"';
    }
    salida += QStringLiteral("\r\n");
}

} // namespace store::respaldo
