// One series of the chart adapter: its flags, look and points.
#include "grafico.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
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
    xy_->setName(QString());
    // A reused series may still hold its former points: they go before it
    // is seen.
    pendiente_ = xy_->count() > 0;
    volcar();
    aplicarVisibilidad();
    aplicarLapiz();
}

Serie::~Serie() {
    grafico_->devolver(this);
}

void Serie::setActive(bool activa) {
    activa_ = activa;
    volcar();
    aplicarVisibilidad();
    grafico_->marcarEscalas();
    grafico_->leyendaCambiada();
}

void Serie::setShowInLegend(bool mostrar) {
    enLeyenda_ = mostrar;
    aplicarVisibilidad();
    grafico_->leyendaCambiada();
}

void Serie::aplicarVisibilidad(bool siempre) {
    if (!siempre && !grafico_->isVisible()) {
        visibilidadPendiente_ = true;
        return;
    }
    visibilidadPendiente_ = false;
    xy_->setVisible(activa_);
    aplicarMarcador();
}

void Serie::aplicarMarcador() {
    // Showing a series brings its legend entry back: the entry follows both
    // flags, set again after every change of either.
    const auto marcadores = grafico_->chart()->legend()->markers(xy_);
    if (!marcadores.isEmpty())
        marcadores.first()->setVisible(activa_ && enLeyenda_);
}

QString Serie::title() const {
    return titulo_;
}

void Serie::setTitle(const QString& titulo) {
    titulo_ = titulo;
    xy_->setName(textoPlano(titulo));
    grafico_->leyendaCambiada();
}

QColor Serie::color() const {
    return xy_->color();
}

void Serie::setColor(const QColor& color) {
    xy_->setColor(color);
    if (estilo_ != Estilo::Linea)
        static_cast<QScatterSeries*>(xy_)->setBorderColor(color);
    aplicarLapiz();
    grafico_->leyendaCambiada();
}

void Serie::setPenWidth(int ancho) {
    anchoLinea_ = ancho;
    aplicarLapiz();
}

void Serie::aplicarLapiz() {
    if (estilo_ != Estilo::Linea)
        return;
    QPen lapiz = xy_->pen();
    lapiz.setWidth(anchoLinea_);
    xy_->setPen(lapiz);
}

void Serie::reemplazar(const QList<QPointF>& puntos) {
    puntos_ = puntos;
    pendiente_ = true;
    volcar();
    grafico_->marcarEscalas();
}

void Serie::volcar(bool siempre) {
    if (!pendiente_ || !(siempre || (activa_ && grafico_->isVisible())))
        return;
    pendiente_ = false;
    if (estilo_ != Estilo::Linea || puntos_.size() <= 2 * kPasoTrazo) {
        xy_->replace(puntos_);
        return;
    }
    // A smooth curve drawn through every kPasoTrazo-th point (and its last
    // one) looks the same at any size a window gives it, and laying out a
    // line is the dear part of a chart. The series keeps every point.
    QList<QPointF> trazo;
    trazo.reserve(puntos_.size() / kPasoTrazo + 2);
    for (qsizetype i = 0; i < puntos_.size(); i += kPasoTrazo)
        trazo.append(puntos_[i]);
    if ((puntos_.size() - 1) % kPasoTrazo != 0)
        trazo.append(puntos_.last());
    xy_->replace(trazo);
}

} // namespace platform
