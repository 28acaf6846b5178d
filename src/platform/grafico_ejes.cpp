// The chart's axes: ranges set in one operation, label steps that stay
// readable, and automatic axes that follow their shown series.

#include "grafico.h"

#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
// More labels than this make an axis unreadable: the axis then places its
// labels itself.
constexpr double kMaximoMarcas = 60;
} // namespace

void rangoLegible(double& minimo, double& maximo, int& marcas) {
    // Heckbert's loose labelling ("Graphics Gems", 1990), the rule QtCharts
    // applies for "nice numbers": a range of 1, 2 or 5 times a power of ten,
    // split into steps of the same kind.
    auto redondo = [](double x, bool techo) {
        const double z = std::pow(10.0, std::floor(std::log10(x)));
        const double q = x / z;
        if (techo)
            return (q <= 1.0 ? 1.0 : q <= 2.0 ? 2.0 : q <= 5.0 ? 5.0 : 10.0) * z;
        return (q < 1.5 ? 1.0 : q < 3.0 ? 2.0 : q < 7.0 ? 5.0 : 10.0) * z;
    };
    const double rango = redondo(maximo - minimo, true);
    const double paso = redondo(rango / (std::max(marcas, 2) - 1), false);
    const double desde = std::floor(minimo / paso);
    const double hasta = std::ceil(maximo / paso);
    marcas = int(hasta - desde) + 1;
    minimo = desde * paso;
    maximo = hasta * paso;
}

void Grafico::setRango(Eje eje, double minimo, double maximo) {
    DatosEje& d = datos(eje);
    d.automatico = false;
    if (auto* fechas = qobject_cast<QDateTimeAxis*>(d.eje)) {
        fechas->setRange(QDateTime::fromMSecsSinceEpoch(qint64(minimo)),
                         QDateTime::fromMSecsSinceEpoch(qint64(maximo)));
        aplicarIncremento(eje);
        return;
    }
    ponerRango(eje, minimo, maximo);
}

void Grafico::setIncremento(Eje eje, double incremento) {
    datos(eje).incremento = incremento;
    aplicarIncremento(eje);
}

double Grafico::incremento(Eje eje) const {
    return datos(eje).incremento;
}

void Grafico::aplicarIncremento(Eje eje) {
    DatosEje& d = datos(eje);
    // The axis as it stands: an automatic axis is not scaled here.
    const double desde = limite(eje, false);
    const double hasta = limite(eje, true);
    if (auto* fechas = qobject_cast<QDateTimeAxis*>(d.eje)) {
        // A date axis places a fixed number of labels.
        const double marcas = d.incremento > 0 ? (hasta - desde) / d.incremento : 0;
        fechas->setTickCount(marcas >= 1 && marcas <= kMaximoMarcas ? int(std::lround(marcas)) + 1 : 7);
        return;
    }
    ponerRango(eje, desde, hasta);
}

double Grafico::pasoPara(Eje eje, double desde, double hasta) const {
    const double incremento = datos(eje).incremento;
    const double marcas = incremento > 0 ? (hasta - desde) / incremento : 0;
    if (!(marcas >= 1 && marcas <= kMaximoMarcas))
        return 0;
    return pasoLegible(eje, incremento, desde, hasta);
}

void Grafico::ponerRango(Eje eje, double desde, double hasta, int marcasFijas, double relleno) {
    auto* valores = static_cast<QValueAxis*>(datos(eje).eje);
    // A range the axis would refuse leaves it where it is, with its labels
    // placed for that.
    if (!(std::isfinite(desde) && std::isfinite(hasta) && desde < hasta)) {
        desde = valores->min();
        hasta = valores->max();
    }
    double paso = pasoPara(eje, desde, hasta);
    // Every increment labelled: from the axis's minimum, as asked. Fewer
    // labels: on round values, multiples of the wider step.
    const double inicio = paso > datos(eje).incremento ? 0 : desde;
    if (relleno > 0) {
        // The labels a fixed count would place over [desde, hasta], kept
        // there by a step from desde over the wider range.
        if (paso <= 0 && marcasFijas > 1)
            paso = (hasta - desde) / (marcasFijas - 1);
        desde -= relleno;
        hasta += relleno;
        marcasFijas = 0;
    }
    // QtCharts lays a shown axis's labels out at once, at every change of
    // its range or of its ticks, with the step it holds at that moment: the
    // old step of 20 over a new range of 0 to 10^10 asks for 500 million
    // labels (minutes and gigabytes). So no state on the way may have many
    // labels: the new step goes in before the range where the old range
    // takes it well, else the axis counts its labels on the way.
    if (valores->tickType() == QValueAxis::TicksDynamic) {
        const double actual = valores->max() - valores->min();
        if (paso > 0 && actual / paso <= kMaximoMarcas) {
            valores->setTickAnchor(inicio);
            valores->setTickInterval(paso);
        } else {
            valores->setTickType(QValueAxis::TicksFixed);
        }
    }
    if (marcasFijas > 0)
        valores->setTickCount(marcasFijas);
    if (valores->min() != desde || valores->max() != hasta)
        valores->setRange(desde, hasta);
    if (paso > 0) {
        valores->setTickAnchor(inicio);
        valores->setTickInterval(paso);
        valores->setTickType(QValueAxis::TicksDynamic);
    } else {
        valores->setTickType(QValueAxis::TicksFixed);
    }
}

double Grafico::pasoLegible(Eje eje, double incremento, double desde, double hasta) const {
    // The increment is the finest step of the labels: where the plot is too
    // small for a label at every step, labels go every 2, 5, 10, 20, ... steps
    // instead of overlapping (QtCharts would draw them all, elided to "...").
    const double rango = std::abs(hasta - desde);
    const QRectF area = chart()->plotArea();
    const QFontMetricsF metricas(datos(eje).eje->labelsFont());
    double espacio;
    double etiqueta;
    if (eje == Eje::Inferior) {
        espacio = area.width() > 0 ? area.width() : width() * 0.7;
        const double mayor = std::max(std::abs(hasta), std::abs(desde));
        etiqueta = metricas.horizontalAdvance(QLocale().toString(-mayor, 'g', 6)) + metricas.averageCharWidth() * 2;
    } else {
        espacio = area.height() > 0 ? area.height() : height() * 0.6;
        etiqueta = metricas.height() * 1.4;
    }
    if (rango <= 0 || espacio <= 0 || etiqueta <= 0)
        return incremento;
    const double caben = std::max(1.0, espacio / etiqueta);
    static const double factores[] = {1, 2, 5};
    for (double escala = 1; escala < 1e9; escala *= 10)
        for (double f : factores)
            if (rango / (incremento * f * escala) <= caben)
                return incremento * f * escala;
    return incremento;
}

void Grafico::reajustarPasos() {
    // How many labels an axis takes depends on the room the layout gave its
    // plot: a step chosen before the chart was laid out at its size (a
    // window being opened, a chart drawn at a page's size) is chosen again.
    if (ajustandoPasos_)
        return;
    ajustandoPasos_ = true;
    for (Eje eje : {Eje::Inferior, Eje::Izquierdo, Eje::Derecho}) {
        const DatosEje& d = datos(eje);
        auto* valores = qobject_cast<QValueAxis*>(d.eje);
        if (!valores || d.incremento <= 0)
            continue;
        if (d.automatico) {
            marcarEscalas();
            continue;
        }
        const double paso = pasoPara(eje, valores->min(), valores->max());
        const bool igual = paso > 0 ? valores->tickType() == QValueAxis::TicksDynamic && valores->tickInterval() == paso
                                    : valores->tickType() == QValueAxis::TicksFixed;
        if (!igual)
            ponerRango(eje, valores->min(), valores->max());
    }
    ajustandoPasos_ = false;
}

void Grafico::setAutomatico(Eje eje, bool automatico) {
    datos(eje).automatico = automatico;
    if (automatico)
        marcarEscalas();
}

void Grafico::setDesplazamiento(Eje eje, int pixeles) {
    datos(eje).desplazamiento = std::max(0, pixeles);
    marcarEscalas();
}

bool Grafico::automatico(Eje eje) const {
    return datos(eje).automatico;
}

double Grafico::minimo(Eje eje) const {
    if (escalasPendientes_)
        escalarAutomaticos();
    return limite(eje, false);
}

double Grafico::maximo(Eje eje) const {
    if (escalasPendientes_)
        escalarAutomaticos();
    return limite(eje, true);
}

double Grafico::limite(Eje eje, bool maximo) const {
    const QAbstractAxis* e = datos(eje).eje;
    if (auto* fechas = qobject_cast<const QDateTimeAxis*>(e))
        return double((maximo ? fechas->max() : fechas->min()).toMSecsSinceEpoch());
    auto* valores = static_cast<const QValueAxis*>(e);
    return maximo ? valores->max() : valores->min();
}

void Grafico::setRejilla(Eje eje, bool visible) {
    datos(eje).eje->setGridLineVisible(visible);
}

void Grafico::setLineaEjeVisible(Eje eje, bool visible) {
    datos(eje).eje->setLineVisible(visible);
}

void Grafico::setFormatoFechas(const QString& formato) {
    if (auto* fechas = qobject_cast<QDateTimeAxis*>(datos(Eje::Inferior).eje))
        fechas->setFormat(formato);
}

QString Grafico::formatoFechas() const {
    if (auto* fechas = qobject_cast<const QDateTimeAxis*>(datos(Eje::Inferior).eje))
        return fechas->format();
    return {};
}

void Grafico::setColorFondo(const QColor& color) {
    chart()->setBackgroundBrush(color);
    chart()->setPlotAreaBackgroundVisible(false);
}

QColor Grafico::colorFondo() const {
    return chart()->backgroundBrush().color();
}

void Grafico::marcarEscalas() {
    for (const DatosEje& d : ejes_) {
        if (d.automatico) {
            escalasPendientes_ = true;
            viewport()->update();
            return;
        }
    }
}

void Grafico::escalarAutomaticos() const {
    escalasPendientes_ = false;
    auto* yo = const_cast<Grafico*>(this);
    for (int e = 0; e < 3; ++e) {
        const DatosEje& d = ejes_[e];
        if (!d.automatico)
            continue;
        double menor = std::numeric_limits<double>::infinity();
        double mayor = -std::numeric_limits<double>::infinity();
        for (const Serie* s : series_) {
            if (!s->active())
                continue;
            if (Eje(e) == Eje::Izquierdo && s->eje() != EjeVertical::Izquierdo)
                continue;
            if (Eje(e) == Eje::Derecho && s->eje() != EjeVertical::Derecho)
                continue;
            for (const QPointF& p : s->puntos()) {
                const double v = Eje(e) == Eje::Inferior ? p.x() : p.y();
                menor = std::min(menor, v);
                mayor = std::max(mayor, v);
            }
        }
        // Values beyond what a double spans between them (a price of 1e308
        // makes every curve infinite) leave the axis where it is.
        if (!std::isfinite(mayor - menor))
            continue;
        if (menor == mayor) {
            menor -= 1;
            mayor += 1;
        }
        if (auto* fechas = qobject_cast<QDateTimeAxis*>(d.eje)) {
            fechas->setRange(QDateTime::fromMSecsSinceEpoch(qint64(menor)),
                             QDateTime::fromMSecsSinceEpoch(qint64(mayor)));
        } else {
            // The nice range worked out first and set once: every range
            // change lays out every series of the chart again.
            int marcas = static_cast<QValueAxis*>(d.eje)->tickCount();
            rangoLegible(menor, mayor, marcas);
            double relleno = 0;
            if (d.desplazamiento > 0) {
                // The pixels asked for, in values of the plot as it is now
                // laid out (a resize scales again).
                const QRectF area = chart()->plotArea();
                const double largo = Eje(e) == Eje::Inferior ? area.width() : area.height();
                if (largo > 4.0 * d.desplazamiento)
                    relleno = d.desplazamiento * (mayor - menor) / (largo - 2.0 * d.desplazamiento);
            }
            yo->ponerRango(Eje(e), menor, mayor, marcas, relleno);
            continue;
        }
        yo->aplicarIncremento(Eje(e));
    }
}

} // namespace platform
