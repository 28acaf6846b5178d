#include "lineasrespaldo.h"

#include <charconv>
#include <cmath>
#include <string>

namespace store::respaldo {

namespace {

// Characters 0x80..0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr char16_t kCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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

inline bool blanco(QChar c) {
    // Codes 1 to 32 other than the line breaks, which end a row.
    const char16_t u = c.unicode();
    return u >= 1 && u <= 32 && u != u'\r' && u != u'\n';
}

inline bool salto(QChar c) {
    return c == u'\r' || c == u'\n';
}

} // namespace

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
    if (exponente >= -4 && exponente <= 14) {
        if (exponente >= 0) {
            const size_t enteros = size_t(exponente) + 1;
            if (digitos.size() <= enteros) {
                t += digitos + std::string(enteros - digitos.size(), '0');
            } else {
                t += digitos.substr(0, enteros) + "." + digitos.substr(enteros);
            }
        } else {
            t += "0." + std::string(size_t(-exponente - 1), '0') + digitos;
        }
    } else {
        t += digitos.substr(0, 1);
        if (digitos.size() > 1)
            t += "." + digitos.substr(1);
        t += "E" + std::to_string(exponente);
    }
    return QString::fromLatin1(t.data(), qsizetype(t.size()));
}

std::optional<double> leerReal(QStringView texto) {
    const auto s = ascii(texto);
    if (!s || s->empty())
        return std::nullopt;
    // The grammar by hand: from_chars alone would also take "inf" and "nan".
    size_t i = 0;
    const std::string& t = *s;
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
    const size_t desde = t[0] == '+' ? 1 : 0;
    double x = 0;
    const auto r = std::from_chars(t.data() + desde, t.data() + t.size(), x);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(x))
        return std::nullopt;
    return x;
}

std::optional<qint64> leerEntero(QStringView texto) {
    const auto s = ascii(texto);
    if (!s || s->empty())
        return std::nullopt;
    const std::string& t = *s;
    const size_t desde = t[0] == '+' ? 1 : 0;
    if (desde == t.size() || (t[desde] == '-' && desde + 1 == t.size()))
        return std::nullopt;
    for (size_t i = desde + (t[desde] == '-' ? 1 : 0); i < t.size(); ++i)
        if (!digito(t[i]))
            return std::nullopt;
    qint64 n = 0;
    const auto r = std::from_chars(t.data() + desde, t.data() + t.size(), n);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return std::nullopt;
    return n;
}

std::optional<bool> leerLogico(QStringView texto) {
    if (texto.compare(u"True", Qt::CaseInsensitive) == 0 || texto == u"-1" || texto == u"1")
        return true;
    if (texto.compare(u"False", Qt::CaseInsensitive) == 0 || texto == u"0")
        return false;
    return std::nullopt;
}

QString decodificar(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE"))
        return desdeUtf16(bytes, true);
    if (bytes.startsWith("\xFE\xFF"))
        return desdeUtf16(bytes, false);
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* d = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252[b - 0x80] : char16_t(b));
    }
    return s;
}

QByteArray codificar(const QString& texto) {
    return QByteArrayLiteral("\xEF\xBB\xBF") + texto.toUtf8();
}

QList<Linea> partirLineas(QStringView t) {
    QList<Linea> filas;
    const qsizetype n = t.size();
    qsizetype i = 0;
    int linea = 1;
    // Passes one line break (CR LF counts as one).
    auto pasarSalto = [&] {
        if (i < n && t[i] == u'\r') {
            ++i;
            if (i < n && t[i] == u'\n')
                ++i;
            ++linea;
        } else if (i < n && t[i] == u'\n') {
            ++i;
            ++linea;
        }
    };
    auto pasarBlancos = [&] {
        while (i < n && blanco(t[i]))
            ++i;
    };

    while (i < n) {
        Linea fila;
        fila.numero = linea;
        pasarBlancos();
        if (i >= n || salto(t[i])) { // a blank line
            pasarSalto();
            continue;
        }
        for (;;) {
            Campo campo;
            if (t[i] == u'"') {
                campo.comillas = true;
                qsizetype j = i + 1;
                int saltos = 0;
                bool cerrado = false;
                bool dobladas = false;
                while (j < n) {
                    const QChar c = t[j];
                    if (c == u'"') {
                        if (j + 1 < n && t[j + 1] == u'"') {
                            dobladas = true;
                            j += 2;
                            continue;
                        }
                        cerrado = true;
                        break;
                    }
                    if (c == u'\n' || (c == u'\r' && !(j + 1 < n && t[j + 1] == u'\n')))
                        ++saltos;
                    ++j;
                }
                if (!cerrado) {
                    // No closing quote anywhere: the value ends with its line.
                    saltos = 0;
                    j = i + 1;
                    while (j < n && !salto(t[j]))
                        ++j;
                }
                QString valor = t.mid(i + 1, j - i - 1).toString();
                if (dobladas)
                    valor.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                if (cerrado)
                    ++j; // the closing quote
                campo.texto = valor;
                linea += saltos;
                i = j;
            } else {
                qsizetype j = i;
                while (j < n && t[j] != u';' && !(t[j].unicode() >= 1 && t[j].unicode() <= 32))
                    ++j;
                campo.texto = t.mid(i, j - i).toString();
                i = j;
            }
            fila.campos.append(campo);
            pasarBlancos();
            if (i >= n || salto(t[i]))
                break;
            if (t[i] == u';') {
                ++i;
                pasarBlancos();
                if (i >= n || salto(t[i])) {
                    fila.campos.append(Campo{});
                    break;
                }
            }
        }
        pasarSalto();
        filas.append(fila);
    }
    return filas;
}

void agregarLinea(QString& salida, const QList<std::optional<QString>>& valores) {
    for (qsizetype k = 0; k < valores.size(); ++k) {
        if (k > 0)
            salida += u';';
        if (!valores[k])
            continue;
        salida += u'"';
        QString v = *valores[k];
        salida += v.replace(u'"', QStringLiteral("\"\""));
        salida += u'"';
    }
    salida += QStringLiteral("\r\n");
}

} // namespace store::respaldo
