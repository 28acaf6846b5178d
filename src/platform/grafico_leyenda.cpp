// What the chart writes around its plot: the legend, drawn by the chart
// itself so that every entry and every name shows, and the axis titles,
// broken into two lines or set smaller where they would not fit along their
// axis (QtCharts elides both to the room it has).

#include "grafico.h"

#include <QAbstractAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLegend>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {
// Smallest font of the legend and of an axis title, in points: still read
// without effort on a laptop screen and on paper.
constexpr double kPuntosMinimos = 7.0;
// Where even that takes most of a small chart: the last resort, for a chart
// of many scenarios in a window made small.
constexpr double kPuntosUltimos = 5.5;
// The share of the chart's height the legend may take before its font gets
// smaller; and the height the title, the axes and a plot still worth
// reading need, which the legend never takes.
constexpr double kParteLeyenda = 0.3;
constexpr double kAltoResto = 190;
// Blank between two columns of the legend, between a marker and its name,
// and around the legend, in pixels of the chart.
constexpr double kEntreColumnas = 14;
constexpr double kTrasMarcador = 4;
constexpr double kBorde = 6;
// What the chart keeps around a title's text, in pixels.
constexpr double kHolguraTitulo = 12;

// A title broken into two lines at the blank nearest its middle; one line
// when it has no blank.
QStringList enDosLineas(const QString& titulo) {
    const int medio = int(titulo.size()) / 2;
    int mejor = -1;
    for (int i = 0; i < titulo.size(); ++i)
        if (titulo[i] == QLatin1Char(' ') && (mejor < 0 || std::abs(i - medio) < std::abs(mejor - medio)))
            mejor = i;
    if (mejor < 0)
        return {titulo};
    return {titulo.left(mejor), titulo.mid(mejor + 1)};
}

double anchoMayor(const QFont& fuente, const QStringList& lineas) {
    const QFontMetricsF fm(fuente);
    double mayor = 0;
    for (const QString& l : lineas)
        mayor = std::max(mayor, fm.horizontalAdvance(l));
    return mayor;
}
} // namespace

void Grafico::setLeyendaVisible(bool visible) {
    leyendaVisible_ = visible;
    leyendaCambiada();
}

void Grafico::leyendaCambiada() {
    leyendaPendiente_ = true;
    viewport()->update();
}

const Grafico::Leyenda& Grafico::leyenda() {
    if (leyendaPendiente_)
        disponerLeyenda();
    return leyenda_;
}

Grafico::TituloDibujado Grafico::tituloDibujado(Eje eje) const {
    return datos(eje).dibujado;
}

void Grafico::resizeEvent(QResizeEvent* evento) {
    // QtCharts raises the view's minimum size to the chart's own, which
    // grows with the room kept for the legend: the window that holds the
    // view decides its minimum, and the legend adapts to the size it gets.
    const QSize minimo = minimumSize();
    QChartView::resizeEvent(evento);
    setMinimumSize(minimo);
    // The legend's columns and the titles' lines follow the width.
    leyendaPendiente_ = true;
    disponerRotulos();
    // Room kept in pixels beyond an axis's values is another span of values
    // at another size.
    for (const DatosEje& d : ejes_)
        if (d.automatico && d.desplazamiento > 0)
            marcarEscalas();
}

void Grafico::disponerRotulos() {
    if (leyendaPendiente_ || tamanoLeyenda_ != chart()->size())
        disponerLeyenda();
    ajustarTitulosEjes();
}

void Grafico::disponerLeyenda() {
    leyendaPendiente_ = false;
    QChart* c = chart();
    tamanoLeyenda_ = c->size();
    Leyenda nueva;
    QStringList textos;
    if (leyendaVisible_) {
        for (const Serie* s : std::as_const(series_)) {
            if (!s->active() || !s->showInLegend() || s->title().isEmpty())
                continue;
            EntradaLeyenda e;
            e.serie = s;
            e.texto = s->title();
            e.color = s->color();
            e.estilo = s->estilo();
            nueva.entradas.append(e);
            textos.append(e.texto);
        }
    }
    const QRectF marco = c->geometry();
    double alto = 0;
    if (!nueva.entradas.isEmpty()) {
        const double ancho = std::max(1.0, marco.width() - 2 * kBorde);
        const double altoDeseado = kParteLeyenda * marco.height();
        const double altoMaximo = std::max(altoDeseado, marco.height() - kAltoResto);
        QFont fuente = c->legend()->font();
        const double base = fuente.pointSizeF() > 0 ? fuente.pointSizeF() : 9;
        int columnas = 1, filas = 1;
        double anchoColumna = ancho, altoFila = 0, marcador = 0;
        // From the legend's own size down to the smallest easily read, the
        // first size at which the entries take no more than their share of
        // the height; on a small chart, smaller still until they take no
        // more than most of it.
        for (double puntos = base;; puntos -= 0.5) {
            fuente.setPointSizeF(std::max(puntos, kPuntosUltimos));
            const QFontMetricsF fm(fuente);
            altoFila = std::ceil(fm.height()) + 2;
            marcador = std::round(fm.height() * 0.7);
            const double texto = anchoMayor(fuente, textos);
            anchoColumna = std::min(ancho, marcador + kTrasMarcador + texto + kEntreColumnas);
            columnas = std::max(1, std::min(int(nueva.entradas.size()), int((ancho + kEntreColumnas) / anchoColumna)));
            filas = int((nueva.entradas.size() + columnas - 1) / columnas);
            alto = filas * altoFila + kBorde;
            if (puntos <= kPuntosUltimos || alto <= altoDeseado)
                break;
            if (puntos <= kPuntosMinimos && alto <= altoMaximo)
                break;
        }
        // A chart too small for all of them even so (many scenarios in a
        // window made small) lists those that fit and says how many more
        // there are: the enlarged chart lists them all.
        const int caben = std::max(1, int((altoMaximo - kBorde) / altoFila)) * columnas;
        if (alto > altoMaximo && caben < nueva.entradas.size()) {
            const int mas = int(nueva.entradas.size()) - caben + 1;
            nueva.entradas.resize(caben);
            EntradaLeyenda& ultima = nueva.entradas.last();
            ultima.serie = nullptr;
            ultima.texto = QStringLiteral("… y %1 más").arg(mas);
            ultima.color = QColor();
            filas = int((nueva.entradas.size() + columnas - 1) / columnas);
            alto = filas * altoFila + kBorde;
        }
        nueva.fuente = fuente;
        const double anchoBloque = columnas * anchoColumna - kEntreColumnas;
        const double x0 = marco.left() + std::max(kBorde, (marco.width() - anchoBloque) / 2);
        const double y0 = marco.bottom() - alto;
        nueva.lugar = QRectF(x0, y0, anchoBloque, alto);
        const QFontMetricsF fm(fuente);
        const double anchoTexto = anchoColumna - kEntreColumnas - marcador - kTrasMarcador;
        for (int i = 0; i < nueva.entradas.size(); ++i) {
            EntradaLeyenda& e = nueva.entradas[i];
            const double x = x0 + (i % columnas) * anchoColumna;
            const double y = y0 + (i / columnas) * altoFila;
            e.lugar = QRectF(x + marcador + kTrasMarcador, y, anchoTexto, altoFila);
            // Only a name wider than the whole chart is shortened.
            if (fm.horizontalAdvance(e.texto) > anchoTexto)
                e.texto = fm.elidedText(e.texto, Qt::ElideRight, anchoTexto);
        }
    }
    leyenda_ = nueva;
    altoLeyenda_ = alto;
    aplicarMargenes();
}

void Grafico::aplicarMargenes() {
    // The axes keep clear of the legend.
    QMargins m = margenesBase_ + holgura_;
    m.setBottom(m.bottom() + int(std::ceil(altoLeyenda_)));
    if (chart()->margins() != m)
        chart()->setMargins(m);
}

void Grafico::alinearCon(Grafico* otro) {
    pareja_ = otro;
    if (otro && otro->pareja_ != this)
        otro->alinearCon(this);
}

void Grafico::alinear() {
    Grafico* otro = pareja_;
    if (!otro || alineando_ || enImagen_ || otro->enImagen_)
        return;
    // What each chart's axes, titles and legend take on each side, without
    // the room added to line it up.
    auto propio = [](const Grafico* g) -> std::optional<QMarginsF> {
        const QRectF area = g->chart()->plotArea();
        if (area.isEmpty())
            return std::nullopt;
        const QRectF marco = g->chart()->rect();
        return QMarginsF(area.left() - marco.left() - g->holgura_.left(), area.top() - marco.top() - g->holgura_.top(),
                         marco.right() - area.right() - g->holgura_.right(),
                         marco.bottom() - area.bottom() - g->holgura_.bottom());
    };
    const std::optional<QMarginsF> a = propio(this);
    const std::optional<QMarginsF> b = propio(otro);
    if (!a || !b)
        return;
    const QMarginsF comun(std::max(a->left(), b->left()), std::max(a->top(), b->top()),
                          std::max(a->right(), b->right()), std::max(a->bottom(), b->bottom()));
    alineando_ = true;
    otro->alineando_ = true;
    for (const auto& [g, suyo] : {std::pair{this, *a}, std::pair{otro, *b}}) {
        const QMargins h(int(std::lround(comun.left() - suyo.left())), int(std::lround(comun.top() - suyo.top())),
                         int(std::lround(comun.right() - suyo.right())),
                         int(std::lround(comun.bottom() - suyo.bottom())));
        if (h != g->holgura_) {
            g->holgura_ = h;
            g->aplicarMargenes();
        }
    }
    alineando_ = false;
    otro->alineando_ = false;
}

void Grafico::pintarLeyenda(QPainter& pintor) {
    if (leyendaPendiente_ || tamanoLeyenda_ != chart()->size())
        disponerLeyenda();
    if (leyenda_.entradas.isEmpty())
        return;
    pintor.save();
    // The legend is laid out in the chart's own pixels, measured at the
    // screen's resolution. A painter on a printer (1200 dpi, scaled down to
    // the chart's pixels) would take the same point size at its own
    // resolution and draw the names a dozen times too large: size the font
    // for the device so that it covers the same pixels of the chart.
    QFont fuente = leyenda_.fuente;
    if (const QPaintDevice* d = pintor.device(); d && d->logicalDpiY() > 0 && fuente.pointSizeF() > 0) {
        const double dpiPantalla =
            QFontMetricsF(fuente).height() / QFontMetricsF(fuente, d).height() * d->logicalDpiY();
        if (std::abs(dpiPantalla - d->logicalDpiY()) > 0.5)
            fuente.setPointSizeF(fuente.pointSizeF() * dpiPantalla / d->logicalDpiY());
    }
    pintor.setFont(fuente);
    const QFontMetricsF fm(leyenda_.fuente);
    const double marcador = std::round(fm.height() * 0.7);
    const QColor colorTexto = chart()->legend()->labelColor();
    for (const EntradaLeyenda& e : std::as_const(leyenda_.entradas)) {
        const QRectF cuadro(e.lugar.left() - kTrasMarcador - marcador, e.lugar.center().y() - marcador / 2, marcador,
                            marcador);
        if (e.color.isValid()) {
            pintor.setPen(QPen(e.color.darker(130), 0));
            pintor.setBrush(e.color);
            if (e.estilo == Estilo::Circulo)
                pintor.drawEllipse(cuadro);
            else
                pintor.drawRect(cuadro);
        }
        pintor.setPen(colorTexto);
        pintor.drawText(e.lugar, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, e.texto);
    }
    pintor.restore();
}

void Grafico::ajustarTitulosEjes() {
    QChart* c = chart();
    QRectF area = c->plotArea();
    if (area.isEmpty()) // not laid out yet: a guess the next layout corrects
        area = c->geometry().adjusted(80, 40, -80, -80 - (c->margins().bottom() - margenesBase_.bottom()));
    for (Eje eje : {Eje::Inferior, Eje::Izquierdo, Eje::Derecho}) {
        DatosEje& d = datos(eje);
        QFont fuente = d.eje->titleFont();
        if (d.puntosTitulo <= 0)
            d.puntosTitulo = fuente.pointSizeF() > 0 ? fuente.pointSizeF() : 9;
        TituloDibujado nuevo;
        nuevo.fuente = fuente;
        nuevo.fuente.setPointSizeF(d.puntosTitulo);
        if (!d.titulo.isEmpty()) {
            const double largo = (eje == Eje::Inferior ? area.width() : area.height()) - kHolguraTitulo;
            nuevo.lineas = QStringList{d.titulo};
            if (anchoMayor(nuevo.fuente, nuevo.lineas) > largo) {
                // Two lines first, then a smaller font for both.
                nuevo.lineas = enDosLineas(d.titulo);
                for (double p = d.puntosTitulo; p >= kPuntosUltimos; p -= 0.5) {
                    nuevo.fuente.setPointSizeF(p);
                    if (anchoMayor(nuevo.fuente, nuevo.lineas) <= largo)
                        break;
                }
            }
        }
        if (nuevo.lineas == d.dibujado.lineas && nuevo.fuente == d.dibujado.fuente)
            continue;
        d.dibujado = nuevo;
        QStringList html;
        for (const QString& l : std::as_const(nuevo.lineas))
            html.append(textoPlano(l));
        if (d.eje->titleFont() != nuevo.fuente)
            d.eje->setTitleFont(nuevo.fuente);
        d.eje->setTitleText(html.join(QStringLiteral("<br>")));
    }
}

} // namespace platform
