/*
 * Turns region-file bytes into lines and each line into a Forma that answers hit tests and builds
 * its QRegion. decodificarLineas picks the text encoding and splits lines. leerForma walks a
 * line's fields with Lector, which converts each through convertirEntero and reads anything else
 * as kNoNumero. contiene and region follow the same edge rules, with ellipse rows from filaElipse
 * and polygon crossings from cruceTecho. IndiceRegiones keeps one parsed Forma per line, while
 * descripcion, conDescripcion and desplazada edit the line text without building a shape.
 */
#include "regionesmapa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace mapimg {

namespace {

// Regions hold coordinates within 27 bits; a shape beyond that cannot be made
// into an area and never hits.
constexpr qint64 kLimite = (qint64(1) << 27) - 1;

// Checked on each ellipse and polygon coordinate when read, and on rectangles only when their area
// is built.
bool dentroDelLimite(qint64 v) {
    return v >= -kLimite && v <= kLimite;
}

// Reads fields from a line without copying it: the cursor moves past each
// field and its comma.
class Lector {
public:
    explicit Lector(QStringView texto) : texto_(texto) {}

    // Yields kNoNumero once the text is used up, for an empty field such as the middle one of
    // "1,,2", and for any field convertirEntero refuses. After "1," the cursor sits at the end, so
    // the call after the 1 also yields kNoNumero.
    int siguiente() {
        if (pos_ >= texto_.size())
            return kNoNumero;
        qsizetype coma = texto_.indexOf(u',', pos_);
        QStringView campo;
        if (coma < 0) {
            campo = texto_.mid(pos_);
            pos_ = texto_.size();
        } else {
            campo = texto_.mid(pos_, coma - pos_);
            pos_ = coma + 1;
        }
        return convertirEntero(campo).value_or(kNoNumero);
    }

private:
    QStringView texto_;
    qsizetype pos_ = 0;
};

// Returns 0 to 15 for a digit in either case and -1 otherwise, which convertirEntero takes as a
// failed conversion.
int valorHex(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Characters 0x80..0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr char16_t kCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One character per byte, so the length equals the byte count: bytes 0x80 to 0x9F go through
// kCp1252, every other byte to the code point of the same value.
QString desdeCp1252(const QByteArray& bytes) {
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* d = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252[b - 0x80] : char16_t(b));
    }
    return s;
}

// Each pair of bytes after the first desde makes one UTF-16 unit, low byte first when
// littleEndian; an odd last byte is dropped by the halving.
QString desdeUtf16(const QByteArray& bytes, qsizetype desde, bool littleEndian) {
    const qsizetype n = (bytes.size() - desde) / 2;
    QString s(n, Qt::Uninitialized);
    QChar* d = s.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + desde;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned a = p[2 * i], b = p[2 * i + 1];
        d[i] = QChar(char16_t(littleEndian ? (a | (b << 8)) : ((a << 8) | b)));
    }
    return s;
}

// The crossing of the polygon edge a-b with the scan line Y, as the smallest
// pixel column at or right of the exact crossing (a column whose sample point
// lies on the edge is inside to the edge's right).
qint64 cruceTecho(const QPoint& a, const QPoint& b, qint64 y) {
    const qint64 num = (y - a.y()) * qint64(b.x() - a.x());
    const qint64 den = b.y() - a.y(); // never 0 for an edge that crosses
    // ceil(a.x + num / den)
    qint64 q = num / den;
    const qint64 r = num % den;
    // Integer division truncates toward zero, so the quotient is raised only when the remainder
    // has the divisor's sign, i.e. the exact quotient is positive and fractional. For a=(0,0),
    // b=(3,2), y=1: 3/2 gives q 1, r 1, raised to 2. For a=(3,0), b=(0,2): -3/2 gives q -1, r -1,
    // kept, and 3 - 1 = 2. Both exact crossings lie at 1.5.
    if (r != 0 && ((r > 0) == (den > 0)))
        ++q;
    return a.x() + q;
}

// The pixel columns [desde, hasta) of row y inside an ellipse box; false when
// the row holds none. A pixel is inside when its centre lies strictly inside
// the ellipse, so the left and top edge pixels are in, the right and bottom
// ones out.
bool filaElipse(qint64 l, qint64 t, qint64 r, qint64 b, qint64 y, qint64& desde, qint64& hasta) {
    // Doubled coordinates keep the test integral: the centre (x+0.5, y+0.5) is inside when (u/A)^2
    // + (v/B)^2 < 1, that is u^2 B^2 < A^2 B^2 - v^2 A^2. __int128 holds products of four factors
    // of up to 28 bits.
    const qint64 A = r - l, B = b - t;
    const __int128 v = 2 * y + 1 - (t + b);
    const __int128 resto = __int128(A) * A * B * B - v * v * A * A;
    // Box 0,0,4,2, row 0: A 4, B 2, v -1, resto 64 - 16 = 48; u = 2x - 3 needs 4u^2 < 48, so x
    // runs 0 to 3 and the row is [0, 4).
    if (resto <= 0)
        return false;
    // u = 2x + 1 - (l + r) must satisfy u^2 B^2 < resto.
    auto dentro = [&](qint64 x) {
        const __int128 u = 2 * x + 1 - (l + r);
        return u * u * B * B < resto;
    };
    // Since x = centro + u/2, the floating estimate is padded by one column each side, and the
    // integer walks below move x0 and x1 onto the exact edges whatever the rounding of the square
    // root.
    const double umax = std::sqrt(double(resto)) / double(B);
    const double centro = double(l + r - 1) / 2.0;
    qint64 x0 = qint64(std::floor(centro - umax / 2.0)) - 1;
    while (!dentro(x0) && x0 < r)
        ++x0;
    while (dentro(x0 - 1))
        --x0;
    if (!dentro(x0))
        return false;
    qint64 x1 = qint64(std::ceil(centro + umax / 2.0)) + 1;
    // x1 ends one past the last inside column: it moves left until its left neighbour is inside,
    // then right while it is itself inside.
    while (!dentro(x1 - 1) && x1 > x0)
        --x1;
    while (dentro(x1))
        ++x1;
    desde = x0;
    hasta = x1;
    return true;
}

} // namespace

// Only leading spaces are skipped; a trailing space fails. "$FFFFFFFF" reads as -1, and so does
// "-$1". A sign or prefix with no digits fails.
std::optional<int> convertirEntero(QStringView texto) {
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && texto[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == u'+' || texto[i] == u'-')) {
        negativo = texto[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && texto[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && texto[i] == u'0' && (texto[i + 1] == u'x' || texto[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;
    qint64 valor = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int d = valorHex(texto[i]);
            if (d < 0)
                return std::nullopt;
            valor = valor * 16 + d;
            if (valor > 0xFFFFFFFFLL)
                return std::nullopt;
        }
        // Hexadecimal digits give the 32-bit pattern.
        qint32 patron = qint32(quint32(valor));
        return negativo ? qint32(0u - quint32(patron)) : patron;
    }
    for (; i < n; ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valor = valor * 10 + (c - u'0');
        // Stopping here keeps long digit strings from overflowing; 2147483648 is let through so
        // that "-2147483648" fits, and the positive value is refused below.
        if (valor > 2147483648LL)
            return std::nullopt;
    }
    if (negativo)
        valor = -valor;
    if (valor > 2147483647LL)
        return std::nullopt;
    return int(valor);
}

// Resto "40,10" yields 40 and leaves "10"; the next call yields 10 and leaves an empty string,
// after which each call yields kNoNumero.
int nextint(QString& resto) {
    if (resto.isEmpty())
        return kNoNumero;
    const qsizetype coma = resto.indexOf(u',');
    const QString campo = coma < 0 ? resto : resto.left(coma);
    resto = coma < 0 ? QString() : resto.mid(coma + 1);
    return convertirEntero(campo).value_or(kNoNumero);
}

QStringList decodificarLineas(const QByteArray& bytes) {
    QString texto;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        texto = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    else if (bytes.startsWith("\xFF\xFE"))
        texto = desdeUtf16(bytes, 2, true);
    else if (bytes.startsWith("\xFE\xFF"))
        texto = desdeUtf16(bytes, 2, false);
    else
        texto = desdeCp1252(bytes);

    QStringList lineas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    qsizetype i = 0;
    // CR LF is one break: "a\r\nb\n" gives "a" and "b", "a\n\nb" gives "a", "" and "b". A break at
    // the very end leaves inicio equal to n, so no empty line follows.
    while (i < n) {
        const QChar c = texto[i];
        if (c == u'\r' || c == u'\n') {
            lineas.append(texto.mid(inicio, i - inicio));
            if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
                ++i;
            ++i;
            inicio = i;
        } else {
            ++i;
        }
    }
    if (inicio < n)
        lineas.append(texto.mid(inicio));
    return lineas;
}

QStringList leerArchivoRegiones(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorArchivo(QStringLiteral("No se puede abrir el archivo \"%1\": %2")
                               .arg(QDir::toNativeSeparators(archivo), f.errorString()));
    return decodificarLineas(f.readAll());
}

QString descripcion(const QString& linea) {
    // "r,40,10,120,60,Centro" gives "Centro"; "r,40,10,120,60" gives nothing because "60"
    // converts; a line ending in a comma gives nothing.
    const qsizetype coma = linea.lastIndexOf(u',');
    if (coma < 0)
        return QString();
    const QString d = linea.mid(coma + 1);
    return convertirEntero(d) ? QString() : d;
}

QString conDescripcion(const QString& linea, const QString& valor) {
    if (linea.isEmpty())
        return linea;
    QString s = linea;
    // "r,1,2,3,4,Centro" with "Sur" loses six characters, then its comma, then gains ",Sur". A
    // line ending in a comma loses that comma even when no value is added.
    s.chop(descripcion(linea).size());
    if (s.endsWith(u','))
        s.chop(1);
    if (!valor.isEmpty())
        s += u',' + valor;
    return s;
}

QString desplazada(const QString& linea, int dx, int dy) {
    // The letter and separator up to the first comma are kept as they are; a line whose first
    // comma is missing or at index 0 comes back unchanged.
    const qsizetype coma = linea.indexOf(u',');
    if (coma <= 0)
        return linea;
    const QString d = descripcion(linea);
    QString s = linea.left(coma + 1);
    Lector lector(QStringView(linea).mid(coma + 1));
    QStringList numeros;
    // Fields alternate x and y, so even positions move by dx and odd ones by dy, summed in 64
    // bits. Reading stops at the first field that is not a number. "c,200,50,260" moves as x, y,
    // x, keeping the circle's size.
    for (int k = 0;; ++k) {
        const int v = lector.siguiente();
        if (v == kNoNumero)
            break;
        numeros.append(QString::number(qint64(v) + (k % 2 == 0 ? dx : dy)));
    }
    s += numeros.join(u',');
    if (!d.isEmpty())
        s += u',' + d;
    return s;
}

Forma leerForma(const QString& linea) {
    Forma f;
    if (linea.isEmpty())
        return f;
    const QChar letra = linea[0];
    // The numbers start at index 2, after the letter and one separator, whatever that character
    // is.
    Lector lector(QStringView(linea).mid(qMin<qsizetype>(2, linea.size())));
    if (letra == u'r') {
        f.tipo = Forma::Rectangulo;
        f.x1 = lector.siguiente();
        f.y1 = lector.siguiente();
        f.x2 = lector.siguiente();
        f.y2 = lector.siguiente();
        f.valida = true;
        // Always valid; with corners out of order limites stays empty and contiene's comparison
        // can never succeed, so the rectangle never hits.
        if (f.x2 > f.x1 && f.y2 > f.y1)
            f.limites = QRect(QPoint(int(f.x1), int(f.y1)), QPoint(int(f.x2 - 1), int(f.y2 - 1)));
    } else if (letra == u'c') {
        f.tipo = Forma::Elipse;
        qint64 l = lector.siguiente(), t = lector.siguiente(), r = lector.siguiente(), b = lector.siguiente();
        // With fewer than three numbers r is kNoNumero, beyond kLimite, so the ellipse is invalid.
        // "c,200,50,260" gives b = 50 + 60 = 110, a 60 by 60 box.
        if (b == kNoNumero)
            b = t + (r - l); // three numbers: a circle by the left, top and right of its box
        // An ellipse's box is taken whichever way its corners are given.
        f.x1 = qMin(l, r);
        f.x2 = qMax(l, r);
        f.y1 = qMin(t, b);
        f.y2 = qMax(t, b);
        f.valida = dentroDelLimite(f.x1) && dentroDelLimite(f.x2) && dentroDelLimite(f.y1) && dentroDelLimite(f.y2) &&
                   f.x2 > f.x1 && f.y2 > f.y1;
        if (f.valida)
            f.limites = QRect(QPoint(int(f.x1), int(f.y1)), QPoint(int(f.x2 - 1), int(f.y2 - 1)));
    } else if (letra == u'p') {
        f.tipo = Forma::Poligono;
        bool dentro = true;
        f.puntos.reserve(16);
        // A y that does not read gives kNoNumero, which fails the limit test and invalidates the
        // whole polygon, so an odd count of coordinates yields no shape.
        while (f.puntos.size() < kMaxPuntos) {
            const int x = lector.siguiente();
            if (x >= kNoNumero - 1)
                break;
            const int y = lector.siguiente();
            dentro = dentro && dentroDelLimite(x) && dentroDelLimite(y);
            f.puntos.append(QPoint(x, y));
        }
        f.valida = dentro && f.puntos.size() >= 3;
        if (f.valida) {
            int x0 = f.puntos[0].x(), x1 = x0, y0 = f.puntos[0].y(), y1 = y0;
            for (const QPoint& p : std::as_const(f.puntos)) {
                x0 = qMin(x0, p.x());
                x1 = qMax(x1, p.x());
                y0 = qMin(y0, p.y());
                y1 = qMax(y1, p.y());
            }
            // The box stops one short of the largest x and y: edges exclude their lower row, and
            // at the rightmost column every crossing edge counts, so the directions cancel and it
            // never hits. A flat polygon keeps an empty box and never hits.
            if (x1 > x0 && y1 > y0)
                f.limites = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
        }
    }
    return f;
}

bool Forma::contiene(int x, int y) const {
    switch (tipo) {
    case Rectangulo:
        // Left and top edges inside, right and bottom outside; the corners are
        // not reordered.
        return x1 <= x && x < x2 && y1 <= y && y < y2;
    case Elipse: {
        if (!valida || !limites.contains(x, y))
            return false;
        qint64 desde = 0, hasta = 0;
        return filaElipse(x1, y1, x2, y2, y, desde, hasta) && desde <= x && x < hasta;
    }
    case Poligono: {
        if (!valida || !limites.contains(x, y))
            return false;
        // Winding rule: sum the directions of the edges that cross row y at
        // or left of column x. An edge holds the rows from its upper end
        // down to, but not including, its lower end.
        int vueltas = 0;
        const qsizetype n = puntos.size();
        const QPoint* p = puntos.constData();
        // Square p,0,0,4,0,4,4,0,4 at (1,1): the right edge lies wholly right of column 1 and is
        // skipped, the left edge (0,4)-(0,0) goes up and counts -1, so inside. At (4,1) both
        // vertical edges count, +1 and -1: outside.
        for (qsizetype i = 0; i < n; ++i) {
            const QPoint& a = p[i];
            const QPoint& b = p[i + 1 == n ? 0 : i + 1];
            if (a.y() == b.y())
                continue;
            const bool baja = b.y() > a.y();
            const int arriba = baja ? a.y() : b.y();
            const int abajo = baja ? b.y() : a.y();
            if (y < arriba || y >= abajo)
                continue;
            if (a.x() <= x && b.x() <= x) {
                vueltas += baja ? 1 : -1;
                continue;
            }
            if (a.x() > x && b.x() > x)
                continue;
            if (cruceTecho(a, b, y) <= x)
                vueltas += baja ? 1 : -1;
        }
        return vueltas != 0;
    }
    case Ninguna:
        break;
    }
    return false;
}

QRegion Forma::region() const {
    switch (tipo) {
    case Rectangulo:
        if (!dentroDelLimite(x1) || !dentroDelLimite(y1) || !dentroDelLimite(x2) || !dentroDelLimite(y2))
            return {};
        if (x2 <= x1 || y2 <= y1)
            return {};
        return QRegion(QRect(QPoint(int(x1), int(y1)), QSize(int(x2 - x1), int(y2 - y1))));
    case Elipse: {
        if (!valida)
            return {};
        QVector<QRect> filas;
        for (qint64 y = y1; y < y2; ++y) {
            qint64 desde = 0, hasta = 0;
            if (filaElipse(x1, y1, x2, y2, y, desde, hasta))
                filas.append(QRect(int(desde), int(y), int(hasta - desde), 1));
        }
        QRegion r;
        for (const QRect& f : std::as_const(filas))
            r += f;
        return r;
    }
    case Poligono: {
        if (!valida || limites.isEmpty())
            return {};
        // Spans of each row between the crossings, counted with the winding
        // rule, the same rule as contiene().
        QVector<QRect> filas;
        QVector<std::pair<qint64, int>> cruces;
        const qsizetype n = puntos.size();
        for (int y = limites.top(); y <= limites.bottom(); ++y) {
            cruces.clear();
            for (qsizetype i = 0; i < n; ++i) {
                const QPoint& a = puntos[i];
                const QPoint& b = puntos[i + 1 == n ? 0 : i + 1];
                if (a.y() == b.y())
                    continue;
                const bool baja = b.y() > a.y();
                if (y < qMin(a.y(), b.y()) || y >= qMax(a.y(), b.y()))
                    continue;
                cruces.append({cruceTecho(a, b, y), baja ? 1 : -1});
            }
            // Sorting by column then direction lets the walk pair each rise of the count from zero
            // with its return; a span covers [desde, x), ending before the column where the count
            // returns to zero, as contiene decides.
            std::sort(cruces.begin(), cruces.end());
            int vueltas = 0;
            qint64 desde = 0;
            // Marks this row's first rect, so the merge below never joins a rect from the row
            // above.
            const qsizetype primera = filas.size();
            for (const auto& [x, dir] : std::as_const(cruces)) {
                const int antes = vueltas;
                vueltas += dir;
                if (antes == 0 && vueltas != 0) {
                    desde = x;
                } else if (antes != 0 && vueltas == 0 && x > desde) {
                    // A span that starts where the last one ended continues it.
                    if (filas.size() > primera && filas.last().right() + 1 == desde)
                        filas.last().setRight(int(x - 1));
                    else
                        filas.append(QRect(int(desde), y, int(x - desde), 1));
                }
            }
        }
        // Qt merges equal rows into bands as it adds them.
        QRegion r;
        for (const QRect& f : std::as_const(filas))
            r += f;
        return r;
    }
    case Ninguna:
        break;
    }
    return {};
}

bool ptinline(const QString& linea, int x, int y) {
    return leerForma(linea).contiene(x, y);
}

QRegion lineregion(const QString& linea) {
    return leerForma(linea).region();
}

// Comparing data pointer and size suffices because e.texto holds a reference to the line's data:
// no other string can get that buffer while it does, and an edited line detaches from it. A line
// moved to another index fails the check and is read again.
const Forma& IndiceRegiones::forma(const QStringList& lineas, qsizetype i) {
    Entrada& e = entradas_[i];
    const QString& linea = lineas[i];
    // A line whose text was changed no longer shares our copy's data.
    if (e.texto.constData() != linea.constData() || e.texto.size() != linea.size()) {
        e.texto = linea;
        e.forma = leerForma(linea);
    }
    return e.forma;
}

void IndiceRegiones::preparar(const QStringList& lineas) {
    // Entries at remaining indices are kept; new ones hold no text and a Forma of type Ninguna,
    // what an empty line reads into, so any match they make is correct.
    if (entradas_.size() != lineas.size())
        entradas_.resize(lineas.size());
    for (qsizetype i = 0; i < lineas.size(); ++i)
        forma(lineas, i);
}

int IndiceRegiones::buscar(const QStringList& lineas, int x, int y) {
    if (entradas_.size() != lineas.size())
        entradas_.resize(lineas.size());
    // Stops at the first hit, so earlier lines are neither tested nor read.
    for (qsizetype i = lineas.size() - 1; i >= 0; --i)
        if (forma(lineas, i).contiene(x, y))
            return int(i);
    return -1;
}

} // namespace mapimg
