#pragma once
// Region files of the map pictures (".map"): one clickable region per text
// line, in picture pixels. This is the part of the map picture that needs no
// widget: reading the files, the numbers of a line, the hit test of one line,
// its area, its description, and the edits of a line.
//
// Line grammar: a shape letter ("r" rectangle, "c" ellipse or circle, "p"
// polygon, lower case only), one separator character, then comma-separated
// numbers and optionally a description as the last field. Examples:
//   r,40,10,120,60,Centro     c,200,50,260     p,10,10,60,10,35,50,Norte
// A line that is empty or has another letter keeps its index but never hits.
// Malformed numbers never fail: they read as kNoNumero.

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <stdexcept>

namespace mapimg {

// What a field that is not a number reads as.
inline constexpr int kNoNumero = 2147483647;
// A polygon line uses at most this many points; further points are ignored.
inline constexpr int kMaxPuntos = 500;

// A file that cannot be opened or read (region file or picture).
class ErrorArchivo : public std::runtime_error {
public:
    explicit ErrorArchivo(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
    QString mensaje() const { return QString::fromUtf8(what()); }
};

// An index outside the region list.
class ErrorIndice : public std::out_of_range {
public:
    explicit ErrorIndice(qsizetype indice)
        : std::out_of_range(QStringLiteral("Índice de la lista fuera de rango (%1).").arg(indice).toStdString()) {}
};

// The integer conversion the files were written for: optional leading spaces,
// a sign, then decimal digits, or hexadecimal digits after "$" or "0x". The
// whole text must convert and fit in 32 bits.
std::optional<int> convertirEntero(QStringView texto);

// Cuts the next field (up to the next comma, or all that is left) off the
// front of resto, together with that comma, and converts it; kNoNumero when it
// does not convert or nothing is left.
int nextint(QString& resto);

// The text of a region file: a Unicode byte-order mark selects UTF-8 or
// UTF-16, otherwise the bytes are Windows-1252. Lines end with CR LF, LF or
// CR; a break after the last line adds no line; empty lines are kept.
QStringList decodificarLineas(const QByteArray& bytes);
// Reads a region file; ErrorArchivo when it cannot be opened.
QStringList leerArchivoRegiones(const QString& archivo);

// The description of a line: the text after its last comma, empty when the
// line has no comma or when that text is a number.
QString descripcion(const QString& linea);
// The line with its description replaced (an empty value removes it). An
// empty line comes back unchanged.
QString conDescripcion(const QString& linea, const QString& valor);
// The line with its shape moved by dx, dy.
QString desplazada(const QString& linea, int dx, int dy);

// One line read into a shape, ready for repeated hit tests.
struct Forma {
    enum Tipo { Ninguna, Rectangulo, Elipse, Poligono };
    Tipo tipo = Ninguna;
    // Rectangle or ellipse box: left, top, right, bottom (as read, not reordered).
    qint64 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QVector<QPoint> puntos;
    // Pixels that may hit (empty when none can): a quick refusal.
    QRect limites;
    // The area cannot be made (coordinates beyond what a region holds, or too
    // few points): it never hits and yields no area.
    bool valida = false;

    bool contiene(int x, int y) const;
    QRegion region() const;
};

Forma leerForma(const QString& linea);
// Hit test of one line at the pixel x, y.
bool ptinline(const QString& linea, int x, int y);
// The area of one line; empty when it has none.
QRegion lineregion(const QString& linea);

// The hit test over a whole region list: the last line that holds the point
// wins. It keeps the shapes it has read and reads a line again only when the
// line's text has changed, so a pointer move costs no parsing.
class IndiceRegiones {
public:
    // Index of the topmost line holding x, y; -1 for none.
    int buscar(const QStringList& lineas, int x, int y);
    // Reads every changed line now, so that the next hit test costs no parsing.
    void preparar(const QStringList& lineas);

private:
    struct Entrada {
        QString texto; // shares the line's data: unchanged text keeps the same data
        Forma forma;
    };
    const Forma& forma(const QStringList& lineas, qsizetype i);
    QVector<Entrada> entradas_;
};

} // namespace mapimg
