/*
 * Reads a region file into its lines and the area each line covers, so tests can ask which line's
 * shape lies on top at a point. A leading UTF-8 byte-order mark is stripped and noted, and line
 * splitting records whether every break was CR LF. Shapes are rectangles ('r'), ellipses ('c') and
 * polygons ('p'); later lines lie above earlier ones.
 */
#include "archivoregiones.h"

#include <QFile>
#include <QPolygon>
#include <QRegion>
#include <QVector>

#include <climits>

namespace {

// A field of a line: the text up to the next comma, INT_MAX unless it is a whole number.
int siguienteNumero(QString& resto) {
    const qsizetype coma = resto.indexOf(QLatin1Char(','));
    const QString campo = coma < 0 ? resto : resto.left(coma);
    // With no comma left, the rest becomes empty, so each later call gets an empty field and
    // returns INT_MAX.
    resto = coma < 0 ? QString() : resto.mid(coma + 1);
    bool ok = false;
    const int v = campo.toInt(&ok);
    return ok ? v : INT_MAX;
}

// The area of a line, by the rules of the map picture.
QRegion forma(const QString& linea) {
    if (linea.size() < 2)
        return QRegion();
    const QChar letra = linea[0];
    // Skips the letter and the character after it.
    QString resto = linea.mid(2);
    if (letra == QLatin1Char('r')) {
        const int x1 = siguienteNumero(resto), y1 = siguienteNumero(resto), x2 = siguienteNumero(resto),
                  y2 = siguienteNumero(resto);
        // For example, "r,10,20,30,50" is a 20 × 30 rectangle at (10,20); a missing, zero or
        // negative size gives an empty region.
        if (x2 <= x1 || y2 <= y1 || x2 == INT_MAX || y2 == INT_MAX)
            return QRegion();
        return QRegion(QRect(QPoint(x1, y1), QSize(x2 - x1, y2 - y1)));
    }
    if (letra == QLatin1Char('c')) {
        const int l = siguienteNumero(resto), t = siguienteNumero(resto), r = siguienteNumero(resto);
        int b = siguienteNumero(resto);
        // A missing fourth value makes a circle: "c,0,0,40" gives b = 40, a 40 × 40 ellipse.
        if (b == INT_MAX)
            b = t + (r - l);
        return QRegion(QRect(QPoint(l, t), QSize(r - l, b - t)), QRegion::Ellipse);
    }
    if (letra == QLatin1Char('p')) {
        QPolygon poligono;
        while (true) {
            const int x = siguienteNumero(resto);
            // The first field that is not a number ends the point list.
            if (x >= INT_MAX - 1)
                break;
            poligono << QPoint(x, siguienteNumero(resto));
        }
        return QRegion(poligono, Qt::WindingFill);
    }
    return QRegion();
}

} // namespace

ArchivoRegiones ArchivoRegiones::leer(const QString& ruta) {
    ArchivoRegiones a;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return a;
    QByteArray datos = f.readAll();
    // Set only once the file opens, so an unreadable path gives an empty reader with leido false.
    a.leido = true;
    a.conBom = datos.startsWith("\xEF\xBB\xBF");
    if (a.conBom)
        datos = datos.mid(3);
    const QString texto = QString::fromUtf8(datos);
    QString actual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            const bool crlf = c == QLatin1Char('\r') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n');
            // One lone CR or LF is enough to clear soloCrLf for good.
            if (!crlf)
                a.soloCrLf = false;
            a.lineas << actual;
            actual.clear();
            // Steps over the LF of a CR LF pair, so the pair ends a single line.
            if (crlf)
                ++i;
        } else {
            actual += c;
        }
    }
    // An unterminated last line is kept only when it has text; empty lines between breaks are
    // kept.
    if (!actual.isEmpty())
        a.lineas << actual;
    // formas stays parallel to lineas: index i is the shape of line i.
    for (const QString& l : a.lineas)
        a.formas << forma(l);
    return a;
}

QString ArchivoRegiones::descripcion(const QString& linea) {
    const qsizetype coma = linea.lastIndexOf(QLatin1Char(','));
    if (coma < 0)
        return QString();
    const QString d = linea.mid(coma + 1);
    bool numero = false;
    // "r,1,2,3,4" ends in a number and gives nothing; "r,1,2,3,4,Norte" gives "Norte".
    d.toInt(&numero);
    return numero ? QString() : d;
}

int ArchivoRegiones::regionEn(QPoint p) const {
    // The scan runs from the end, so a later line wins where shapes overlap.
    for (int i = int(lineas.size()) - 1; i >= 0; --i)
        if (formas[i].contains(p))
            return i;
    return -1;
}

QSet<int> ArchivoRegiones::alcanzables(QSize tamano) const {
    QSet<int> r;
    // Samples every second pixel in each direction, so one pixel in four is tested.
    for (int y = 0; y < tamano.height(); y += 2)
        for (int x = 0; x < tamano.width(); x += 2) {
            const int i = regionEn(QPoint(x, y));
            if (i >= 0)
                r.insert(i);
        }
    return r;
}
