// One series of the chart adapter: its flags, look and points.
#include "grafico.h"

#include <QScatterSeries>

namespace platform {

namespace {
// A line is drawn through every this many of its points.
constexpr qsizetype kPasoTrazo = 5;
} // namespace

QString textoPlano(const QString& texto) {
    // Markup escaped, and runs of blanks kept as typed.
    return texto.toHtmlEscaped().replace(QStringLiteral("  "), QStringLiteral(" &nbsp;"));
}

// ------------------------------------------------------------------ Serie

Serie::Serie(Grafico* grafico, Estilo estilo, EjeVertical eje, QXYSeries* xy)
    : QObject(grafico), grafico_(grafico), xy_(xy), estilo_(estilo), eje_(eje) {
    // A reused series keeps its former name until a title is given (or
    // the chart is next painted): renaming a QtCharts series lays out the
    // legend entries of the whole chart again, and a rebuild gives most
    // series the name they had.
    nombrePendiente_ = true;
    // A reused series may still hold its former points: they go before it
    // is seen (by the next painting or picture), unless points are given
    // first. A rebuild usually gives it the same ones, which then need no
    // new layout.
    pendiente_ = xy_->count() > 0;
    // Shown or hidden as the flags say by the chart's next painting (or
    // picture), unless a flag is set before: in a rebuild the series takes
    // the place of the former one at that position and is usually set as it
    // was, so that its QtCharts series, left as it stood, never changes
    // visibility (which costs a pass over every series of the chart).
    visibilidadPendiente_ = true;
    grafico_->visibilidadesPendientes_ = true;
    // The pen's width likewise: a rebuild gives most series the width they
    // had, and every new pen lays the line out again.
    lapizPendiente_ = true;
}

Serie::~Serie() {
    grafico_->devolver(this);
}

void Serie::setActive(bool activa) {
    activa_ = activa;
    // Pending points are handed now; taking a reused series' former points
    // away waits for the painting, as points usually come next.
    if (!puntos_.isEmpty())
        volcar();
    aplicarVisibilidad();
    grafico_->marcarEscalas();
    grafico_->leyendaCambiada();
}

void Serie::setShowInLegend(bool mostrar) {
    // The chart draws its own legend from the flags (QtCharts' legend stays
    // hidden, its entries untouched).
    enLeyenda_ = mostrar;
    grafico_->leyendaCambiada();
}

void Serie::aplicarVisibilidad(bool siempre) {
    if (!siempre && !grafico_->isVisible()) {
        visibilidadPendiente_ = true;
        grafico_->visibilidadesPendientes_ = true;
        return;
    }
    visibilidadPendiente_ = false;
    xy_->setVisible(activa_);
}

QString Serie::title() const {
    return titulo_;
}

void Serie::setTitle(const QString& titulo) {
    titulo_ = titulo;
    aplicarNombre();
    grafico_->leyendaCambiada();
}

void Serie::aplicarNombre() {
    nombrePendiente_ = false;
    const QString nombre = textoPlano(titulo_);
    if (xy_->name() != nombre)
        xy_->setName(nombre);
}

QColor Serie::color() const {
    return xy_->color();
}

void Serie::setColor(const QColor& color) {
    xy_->setColor(color);
    if (estilo_ != Estilo::Linea)
        static_cast<QScatterSeries*>(xy_)->setBorderColor(color);
    // The width waits with the rest of the pen while it is pending.
    if (!lapizPendiente_)
        aplicarLapiz();
    grafico_->leyendaCambiada();
}

void Serie::setPenWidth(int ancho) {
    anchoLinea_ = ancho;
    aplicarLapiz();
}

void Serie::aplicarLapiz() {
    lapizPendiente_ = false;
    if (estilo_ != Estilo::Linea)
        return;
    // A new pen lays the line out again: only a different one is given.
    QPen lapiz = xy_->pen();
    if (lapiz.width() == anchoLinea_)
        return;
    lapiz.setWidth(anchoLinea_);
    xy_->setPen(lapiz);
}

void Serie::reemplazar(const QList<QPointF>& puntos) {
    puntos_ = puntos;
    pendiente_ = true;
    volcar();
    grafico_->marcarEscalas();
}

QXYSeries* Serie::xy() const {
    const_cast<Serie*>(this)->volcar();
    return xy_;
}

void Serie::volcar(bool siempre) {
    if (!pendiente_ || !(siempre || (activa_ && grafico_->isVisible())))
        return;
    pendiente_ = false;
    if (estilo_ != Estilo::Linea || puntos_.size() <= 2 * kPasoTrazo) {
        if (xy_->points() != puntos_)
            xy_->replace(puntos_);
        return;
    }
    // A smooth curve drawn through every kPasoTrazo-th point (and its last
    // one) looks the same at any size a window gives it, and laying out a
    // line is the dear part of a chart. The series keeps every point.
    QList<QPointF> trazo;
    trazo.reserve(puntos_.size() / kPasoTrazo + 2);
    for (qsizetype i = 0; i < puntos_.size(); i += kPasoTrazo)
        trazo.append(puntos_.at(i)); // read only: the points stay shared with the caller's
    if ((puntos_.size() - 1) % kPasoTrazo != 0)
        trazo.append(puntos_.last());
    if (xy_->points() != trazo)
        xy_->replace(trazo);
}

} // namespace platform
