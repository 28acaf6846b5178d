#include "informes.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextOption>

#include <cmath>

namespace informes {
namespace {

// The printable area of an A4 page with margins of 10 mm.
constexpr double kAnchoVertical = 190;
constexpr double kAltoVertical = 277;
constexpr double kAnchoApaisado = 277;

void prepararPagina(QPrinter& impresora, QPageLayout::Orientation orientacion) {
    impresora.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), orientacion, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    impresora.setFullPage(false);
    impresora.setCreator(QStringLiteral("Zeagron"));
}

// A painter on a printer page that takes millimetres from the top left of
// the printable area and fonts in points.
class Lienzo {
public:
    Lienzo(QPainter& pintor, const QPrinter& impresora) : p(pintor), k(impresora.resolution() / 25.4) {}

    QPainter& p;
    const double k; // device units per millimetre

    QRectF rect(double x, double y, double ancho, double alto) const { return {x * k, y * k, ancho * k, alto * k}; }

    void fuente(double puntos, bool negrita) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(puntos);
        f.setBold(negrita);
        p.setFont(f);
    }
    // The height of one line of the current font, mm.
    double linea() const { return p.fontMetrics().height() / k; }

    // A text wrapped inside a column (at word boundaries where it can,
    // anywhere else); its height in mm, at least one line.
    double alto(double ancho, const QString& texto) const {
        const QRectF r = p.boundingRect(QRectF(0, 0, ancho * k, 1e7), texto, opcion(Qt::AlignLeft));
        return std::max(r.height() / k, linea());
    }
    double texto(double x, double y, double ancho, const QString& t, Qt::Alignment alineacion = Qt::AlignLeft) {
        const double h = alto(ancho, t);
        p.drawText(rect(x, y, ancho, h), t, opcion(alineacion));
        return h;
    }
    // One line ending at the right edge `derecha`, centred in a box of
    // the given width or, when wider, as wide as the text, so that it is
    // never pushed past the printable area.
    void lineaHasta(double derecha, double y, double ancho, const QString& t) {
        const double necesario = p.fontMetrics().horizontalAdvance(t) / k;
        const double caja = std::max(ancho, necesario);
        linea(derecha - caja, y, caja, t, Qt::AlignHCenter);
    }
    // One line, not wrapped: a caption in a box of its own.
    void linea(double x, double y, double ancho, const QString& t, Qt::Alignment alineacion = Qt::AlignLeft) {
        p.drawText(rect(x, y, ancho, linea()), int(alineacion | Qt::AlignTop | Qt::TextDontClip), t);
    }

private:
    static QTextOption opcion(Qt::Alignment alineacion) {
        QTextOption o(alineacion | Qt::AlignTop);
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return o;
    }
};

// The date in Spanish whatever the system's language, with the month's
// short name, so that no reader takes the day for the month.
QString textoFecha(const QDate& fecha) {
    return QLocale(QLocale::Spanish, QLocale::Argentina).toString(fecha, QStringLiteral("d MMM yyyy"));
}

void dibujarGrafico(Lienzo& l, const Dibujo& dibujo, const QRectF& cajaMm, const QSize& tamano) {
    if (!dibujo || tamano.isEmpty())
        return;
    const QRectF destino = ajustar(QSizeF(tamano), l.rect(cajaMm.x(), cajaMm.y(), cajaMm.width(), cajaMm.height()));
    l.p.save();
    // Hatched bands would print as a flat tint at the printer's resolution.
    l.p.setRenderHint(QPainter::NonCosmeticBrushPatterns);
    dibujo(l.p, destino, tamano);
    l.p.restore();
}

// ---------------------------------------------------------- charts report

void paginaGrafico(Lienzo& l, const QString& titulo, const QString& fecha, const QString& nombre, double arribaNombre,
                   bool punteada, double arribaImagen, const Dibujo& dibujo) {
    l.fuente(8, true);
    l.linea(2, 1, kAnchoApaisado - 22, titulo);
    l.fuente(10, true);
    l.lineaHasta(kAnchoApaisado, 1, 18, fecha);
    if (punteada) {
        QPen lapiz(Qt::black, 0.2 * l.k, Qt::DotLine);
        l.p.setPen(lapiz);
        l.p.drawLine(QPointF(0, 6 * l.k), QPointF(276 * l.k, 6 * l.k));
        l.p.setPen(Qt::black);
    }
    l.linea(0, arribaNombre, kAnchoApaisado, nombre, Qt::AlignHCenter);
    // The chart is laid out at the picture's own size (277 x 166 mm at 96
    // pixels per inch), so it fills the box.
    dibujarGrafico(l, dibujo, QRectF(0, arribaImagen, kAnchoApaisado, 166), QSize(1047, 627));
}

// -------------------------------------------------------- scenario report

// The page header of every page; its height, grown by a long analysis name.
double cabecera(Lienzo& l, const InformeEscenarios& d) {
    l.fuente(9, true);
    l.linea(0, 0, 160, kTitulo);
    l.lineaHasta(169 + 20, 0, 20, textoFecha(d.fecha));
    l.fuente(10, true);
    l.linea(0, 5, kAnchoVertical, QStringLiteral("Informe de rendimiento en función del N disponible"),
            Qt::AlignHCenter);
    l.fuente(9, true);
    l.linea(0, 11.8, 17, QStringLiteral("Análisis:"));
    l.fuente(9, false);
    const double extra = std::max(0.0, l.texto(17, 11.8, kAnchoVertical - 17, d.analisis) - l.linea());
    l.p.setPen(QPen(Qt::black, 0.2 * l.k));
    l.p.drawLine(QPointF(0, (17.3 + extra) * l.k), QPointF(188 * l.k, (17.3 + extra) * l.k));
    l.p.setPen(Qt::black);
    return 19 + extra;
}

struct Columna {
    double x, ancho;
};
const Columna kCuatro[4] = {{2, 40}, {43.6, 48.4}, {92.7, 43.7}, {138.1, 51}};
const Columna kTres[3] = {{2.2, 61}, {65.2, 61}, {128.2, 61}};

// The block of one scenario at y, or only its height when dibujar is false.
double bloque(Lienzo& l, const Escenario& e, double y, bool dibujar) {
    // A row gives each of its columns one text: both counts are held equal
    // where the row is written, so no text can fall past the last column.
    auto fila = [&]<size_t N>(double arriba, const Columna(&columnas)[N], const QString(&textos)[N]) {
        double mayor = 0;
        for (size_t c = 0; c < N; ++c) {
            const double h = dibujar ? l.texto(columnas[c].x, y + arriba, columnas[c].ancho, textos[c])
                                     : l.alto(columnas[c].ancho, textos[c]);
            mayor = std::max(mayor, h - l.linea());
        }
        return mayor;
    };
    l.fuente(9, false);
    const double e1 = std::max(0.0, l.alto(168, e.nombre) - l.linea());
    if (dibujar) {
        l.p.fillRect(l.rect(0, y + 1, 187, 5 + e1), QColor(0xF0, 0xF0, 0xF0));
        l.fuente(9, true);
        l.linea(1, y + 1.3, 18, QStringLiteral("Escenario:"));
        l.fuente(9, false);
        l.texto(21, y + 1.3, 168, e.nombre);
    }
    double extra = e1;
    l.fuente(8, true);
    if (dibujar)
        fila(6.4 + extra, kCuatro,
             {QStringLiteral("Núcleo"), QStringLiteral("Híbrido"), QStringLiteral("Serie"),
              QStringLiteral("Condición Hídrica")});
    l.fuente(8, false);
    extra += fila(10.3 + extra, kCuatro, {e.nucleo, e.hibrido, e.serie, e.condicionHidrica});
    l.fuente(8, true);
    if (dibujar)
        l.linea(2, y + 14.4 + extra, 20.8, QStringLiteral("Modificadores"));
    l.fuente(8, false);
    extra += dibujar ? std::max(0.0, l.texto(23.2, y + 14.4 + extra, 165.8, e.modificadores) - l.linea())
                     : std::max(0.0, l.alto(165.8, e.modificadores) - l.linea());
    l.fuente(8, true);
    if (dibujar)
        fila(18.8 + extra, kTres,
             {QStringLiteral("Función 80%"), QStringLiteral("Función promedio"), QStringLiteral("Función 20%")});
    l.fuente(7, false);
    extra += fila(22.8 + extra, kTres, {e.funciones[0], e.funciones[1], e.funciones[2]});
    return 27.7 + extra;
}

} // namespace

QString textoValor(std::optional<double> valor, const QLocale& local) {
    if (!valor || !std::isfinite(*valor))
        return {};
    QLocale l = local;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(*valor, 'f', 2);
}

QRectF ajustar(const QSizeF& imagen, const QRectF& caja) {
    if (imagen.isEmpty() || caja.isEmpty())
        return {caja.center(), QSizeF(0, 0)};
    const QSizeF tam = imagen.scaled(caja.size(), Qt::KeepAspectRatio);
    return {caja.x() + (caja.width() - tam.width()) / 2, caja.y() + (caja.height() - tam.height()) / 2, tam.width(),
            tam.height()};
}

bool imprimirGraficos(QPrinter& impresora, const InformeGraficos& d) {
    prepararPagina(impresora, QPageLayout::Landscape);
    impresora.setDocName(QStringLiteral("Gráficos"));
    QPainter pintor;
    if (!pintor.begin(&impresora))
        return false;
    Lienzo l(pintor, impresora);
    const QString fecha = textoFecha(d.fecha);
    paginaGrafico(l, kTitulo, fecha, QStringLiteral("Gráfico de rendimiento en función del N disponible"), 7, true, 12,
                  d.rendimiento);
    impresora.newPage();
    paginaGrafico(l, kTitulo, fecha, QStringLiteral("Gráfico económico"), 6, false, 18, d.economico);
    return pintor.end();
}

bool imprimirEscenarios(QPrinter& impresora, const InformeEscenarios& d) {
    prepararPagina(impresora, QPageLayout::Portrait);
    impresora.setDocName(QStringLiteral("Informe"));
    QPainter pintor;
    if (!pintor.begin(&impresora))
        return false;
    Lienzo l(pintor, impresora);
    double y = cabecera(l, d);
    double arriba = y; // where the first band of the page begins
    auto nuevaPagina = [&] {
        impresora.newPage();
        y = arriba = cabecera(l, d);
    };
    for (const Escenario& e : d.escenarios) {
        const double h = bloque(l, e, y, false);
        if (y + h > kAltoVertical && y > arriba)
            nuevaPagina();
        y += bloque(l, e, y, true);
    }
    // The yield chart follows the last block, on a new page when it does not
    // fit below it.
    constexpr double kAltoImagen1 = 145.2;
    if (y + kAltoImagen1 > kAltoVertical && y > arriba)
        nuevaPagina();
    dibujarGrafico(l, d.rendimiento, QRectF(0, y, kAnchoVertical, kAltoImagen1), d.tamanoGraficos);

    // The economic chart and the prices, always on a page of their own.
    nuevaPagina();
    dibujarGrafico(l, d.economico, QRectF(0, y, kAnchoVertical, 145), d.tamanoGraficos);
    const struct {
        const char* titulo;
        QString valor;
        const char* unidad;
    } filas[] = {{"Precio neto del grano:", d.precioGrano, "u$s/tn"},
                 {"Costo del nitrógeno:", d.costoNitrogeno, "u$s/tn"},
                 {"N disp. de referencia:", d.referencia, "Kg/Ha"}};
    double arribaFila = y + 146.8;
    for (const auto& f : filas) {
        l.fuente(8, true);
        l.linea(0, arribaFila, 32, QString::fromUtf8(f.titulo));
        l.fuente(8, false);
        l.linea(34.4, arribaFila, 14, f.valor, Qt::AlignRight);
        l.linea(50.4, arribaFila, 20, QString::fromUtf8(f.unidad));
        arribaFila += 6;
    }
    return pintor.end();
}

} // namespace informes
