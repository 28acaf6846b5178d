#include "grafico.h"

#include <QChart>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {

namespace {
// A press and release farther apart than this are a drag, not a click.
constexpr int kToleranciaClic = 4;
} // namespace

// ---------------------------------------------------------------- Grafico

Grafico::Grafico(QWidget* parent, bool ejeFechas) : QChartView(new QChart, parent) {
    setRenderHint(QPainter::Antialiasing);
    // Anything painted over the plot must go when the axes move.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    // With a receiver of its changed() signal the scene gathers the changes
    // of its items and hands them to the view once, from the event loop,
    // instead of asking the view to repaint at each change: what a rebuild
    // lays out after the first painting then joins it (see eventFilter).
    connect(scene(), &QGraphicsScene::changed, this, [] {});
    QChart* c = chart();
    c->legend()->setAlignment(Qt::AlignBottom);
    c->legend()->setBackgroundVisible(false);
    // The chart draws its own legend (see grafico_leyenda.cpp), below the
    // axes in the room its margins keep.
    c->legend()->setVisible(false);
    // Detached, QtCharts' hidden legend no longer lays the whole chart out
    // again (every axis label measured anew) each time a series is shown
    // or hidden.
    c->legend()->detachFromChart();
    margenesBase_ = c->margins();
    connect(c, &QChart::plotAreaChanged, this, [this] {
        reajustarPasos();
        alinear();
    });
    c->setBackgroundRoundness(0);

    if (ejeFechas) {
        auto* fechas = new QDateTimeAxis;
        fechas->setFormat(QStringLiteral("dd/MM/yyyy"));
        ejes_[int(Eje::Inferior)].eje = fechas;
    } else {
        ejes_[int(Eje::Inferior)].eje = new QValueAxis;
    }
    ejes_[int(Eje::Izquierdo)].eje = new QValueAxis;
    ejes_[int(Eje::Derecho)].eje = new QValueAxis;
    // Labels in the user's number format, without needless decimals.
    c->setLocalizeNumbers(true);
    c->setLocale(QLocale());
    for (const DatosEje& d : ejes_)
        if (auto* valores = qobject_cast<QValueAxis*>(d.eje))
            valores->setLabelFormat(QStringLiteral("%.6g"));
    c->addAxis(ejes_[int(Eje::Inferior)].eje, Qt::AlignBottom);
    c->addAxis(ejes_[int(Eje::Izquierdo)].eje, Qt::AlignLeft);
    c->addAxis(ejes_[int(Eje::Derecho)].eje, Qt::AlignRight);

    // One empty series per vertical axis, out of the legend: values map to
    // pixels only through a series, also on a chart with none of its own.
    anclaIzq_ = new QLineSeries;
    anclaDer_ = new QLineSeries;
    for (QXYSeries* ancla : {anclaIzq_, anclaDer_}) {
        c->addSeries(ancla);
        ancla->attachAxis(ejes_[int(Eje::Inferior)].eje);
        ancla->attachAxis(ancla == anclaIzq_ ? ejes_[int(Eje::Izquierdo)].eje : ejes_[int(Eje::Derecho)].eje);
        for (QLegendMarker* m : c->legend()->markers(ancla))
            m->setVisible(false);
    }
}

Grafico::~Grafico() {
    // The series go before the chart that draws them (and owns their
    // QtCharts series).
    qDeleteAll(series_);
    series_.clear();
    // Nothing reaches this chart's members while QtCharts takes its series
    // down.
    for (auto i = orden_.cbegin(); i != orden_.cend(); ++i)
        disconnect(i.key(), nullptr, this, nullptr);
}

Serie* Grafico::agregarSerie(Estilo estilo, EjeVertical eje) {
    QAbstractAxis* vertical = datos(eje == EjeVertical::Izquierdo ? Eje::Izquierdo : Eje::Derecho).eje;
    QList<QXYSeries*>& libres = libres_[int(estilo)];
    QXYSeries* xy = nullptr;
    if (!libres.isEmpty()) {
        // A spare series of the same look, the first in the chart's order,
        // so that the series keep on the chart the order they are added in.
        xy = libres.takeFirst();
        if (!xy->attachedAxes().contains(vertical)) {
            for (QAbstractAxis* e : xy->attachedAxes())
                if (e->orientation() == Qt::Vertical)
                    xy->detachAxis(e);
            xy->attachAxis(vertical);
        }
    } else {
        if (estilo == Estilo::Linea) {
            xy = new QLineSeries;
        } else {
            auto* puntos = new QScatterSeries;
            puntos->setMarkerShape(estilo == Estilo::Circulo ? QScatterSeries::MarkerShapeCircle
                                                             : QScatterSeries::MarkerShapeRectangle);
            puntos->setMarkerSize(8);
            xy = puntos;
        }
        orden_.insert(xy, siguienteOrden_++);
        chart()->addSeries(xy);
        xy->attachAxis(datos(Eje::Inferior).eje);
        xy->attachAxis(vertical);
        // Connected once for the life of the QtCharts series, whichever of
        // our series holds it (a connection made and broken per rebuild
        // costs more than the lookup).
        connect(xy, &QXYSeries::hovered, this, [this, xy](const QPointF& punto, bool dentro) {
            Serie* s = duenos_.value(xy);
            if (!s)
                return;
            if (dentro)
                emit entraSerie(s, punto);
            else
                emit saleSerie(s, punto);
        });
    }
    auto* s = new Serie(this, estilo, eje, xy);
    duenos_.insert(xy, s);
    series_.append(s);
    marcarEscalas();
    leyendaCambiada();
    return s;
}

void Grafico::devolver(Serie* s) {
    // Making a series costs far more than hiding one: a removed series
    // stays on the chart, out of reach, for the next series of its look. It
    // is hidden only if no series has taken it by the next painting: a
    // rebuild takes it back at once, usually to show it again.
    QXYSeries* xy = s->xy_;
    duenos_.remove(xy);
    visibilidadesPendientes_ = true;
    QList<QXYSeries*>& libres = libres_[int(s->estilo_)];
    const int orden = orden_.value(xy);
    auto donde = std::lower_bound(libres.begin(), libres.end(), orden,
                                  [this](QXYSeries* a, int o) { return orden_.value(a) < o; });
    libres.insert(donde, xy);
}

void Grafico::aplicarVisibilidades(bool siempre) {
    if (!visibilidadesPendientes_ || !(siempre || isVisible()))
        return;
    visibilidadesPendientes_ = false;
    for (Serie* s : std::as_const(series_)) {
        s->volcar();
        if (s->visibilidadPendiente_)
            s->aplicarVisibilidad(true);
        if (s->nombrePendiente_)
            s->aplicarNombre();
        if (s->lapizPendiente_)
            s->aplicarLapiz();
    }
    for (const QList<QXYSeries*>& libres : libres_)
        for (QXYSeries* xy : libres)
            if (xy->isVisible())
                xy->setVisible(false);
}

Serie* Grafico::serie(int indice) const {
    return indice >= 0 && indice < series_.size() ? series_[indice] : nullptr;
}

void Grafico::quitarUltimaSerie() {
    if (series_.isEmpty())
        return;
    delete series_.takeLast();
    marcarEscalas();
    leyendaCambiada();
}

void Grafico::quitarSeries() {
    const QList<Serie*> todas = std::move(series_);
    series_.clear();
    qDeleteAll(todas);
    marcarEscalas();
    leyendaCambiada();
}

QString Grafico::titulo() const {
    return titulo_;
}

void Grafico::setTitulo(const QString& titulo) {
    titulo_ = titulo;
    chart()->setTitle(textoPlano(titulo));
}

void Grafico::setTituloNegrita(bool negrita) {
    QFont f = chart()->titleFont();
    f.setBold(negrita);
    chart()->setTitleFont(f);
    for (const DatosEje& d : ejes_) {
        QFont fe = d.eje->titleFont();
        fe.setBold(negrita);
        d.eje->setTitleFont(fe);
    }
}

QString Grafico::tituloEje(Eje eje) const {
    return datos(eje).titulo;
}

void Grafico::setTituloEje(Eje eje, const QString& titulo) {
    DatosEje& d = datos(eje);
    d.titulo = titulo;
    d.eje->setTitleText(textoPlano(titulo));
    d.dibujado = {titulo.isEmpty() ? QStringList() : QStringList{titulo}, d.eje->titleFont()};
    // Broken or made smaller at once if it does not fit the axis as it is.
    ajustarTitulosEjes();
}

QPointF Grafico::valorAEscena(const QPointF& valor, EjeVertical eje) const {
    if (escalasPendientes_)
        escalarAutomaticos();
    return chart()->mapToScene(chart()->mapToPosition(valor, ancla(eje)));
}

QPointF Grafico::escenaAValor(const QPointF& punto, EjeVertical eje) const {
    if (escalasPendientes_)
        escalarAutomaticos();
    return chart()->mapToValue(chart()->mapFromScene(punto), ancla(eje));
}

QPointF Grafico::valorAPixel(const QPointF& valor, EjeVertical eje) const {
    return mapFromScene(valorAEscena(valor, eje));
}

QPointF Grafico::pixelAValor(const QPointF& pixel, EjeVertical eje) const {
    return escenaAValor(mapToScene(pixel.toPoint()), eje);
}

QRectF Grafico::areaDibujo() const {
    return chart()->mapToScene(chart()->plotArea()).boundingRect();
}

QRect Grafico::areaGrafico() const {
    const QChart* c = chart();
    QRectF r = c->mapRectToScene(c->rect());
    // The chart's layout keeps its contents margins clear of the background.
    if (const QGraphicsLayout* capa = c->layout()) {
        qreal izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
        capa->getContentsMargins(&izquierda, &arriba, &derecha, &abajo);
        r.adjust(izquierda, arriba, -derecha, -abajo);
    }
    return QRect(mapFromScene(r.topLeft()), r.size().toSize()) & viewport()->rect();
}

void Grafico::setAlDibujar(std::function<void(QPainter&)> alDibujar) {
    alDibujar_ = std::move(alDibujar);
    repintar();
}

void Grafico::repintar() {
    if (dibujando_)
        return;
    viewport()->update();
}

void Grafico::drawForeground(QPainter* pintor, const QRectF& rect) {
    QChartView::drawForeground(pintor, rect);
    pintarLeyenda(*pintor);
    if (!alDibujar_)
        return;
    dibujando_ = true;
    pintor->save();
    pintor->setClipRect(areaDibujo());
    alDibujar_(*pintor);
    pintor->restore();
    dibujando_ = false;
}

void Grafico::paintEvent(QPaintEvent* evento) {
    aplicarVisibilidades();
    if (escalasPendientes_)
        escalarAutomaticos();
    if (leyendaPendiente_)
        disponerRotulos();
    if (pintarDesdeVista(*evento))
        return;
    QChartView::paintEvent(evento);
    // Whatever made this painting may have changed the chart: the picture
    // of the view is drawn again when next needed.
    if (!llenandoVista_)
        vista_.valida = false;
}

void Grafico::showEvent(QShowEvent* evento) {
    for (Serie* s : std::as_const(series_))
        s->volcar();
    aplicarVisibilidades(true);
    // The window's painting requests are watched: see eventFilter.
    if (window() != ventanaVigilada_) {
        if (ventanaVigilada_)
            ventanaVigilada_->removeEventFilter(this);
        ventanaVigilada_ = window();
        ventanaVigilada_->installEventFilter(this);
    }
    QChartView::showEvent(evento);
}

bool Grafico::eventFilter(QObject* objeto, QEvent* evento) {
    // The window is about to paint what changed: the chart lays itself out
    // first, so that a change (a rebuild, a series shown) is painted once
    // rather than painted, laid out and painted again.
    if (objeto == ventanaVigilada_ && evento->type() == QEvent::UpdateRequest)
        prepararPintura();
    return QChartView::eventFilter(objeto, evento);
}

void Grafico::prepararPintura() {
    if (!isVisible())
        return;
    aplicarVisibilidades();
    // The ranges first (they need no layout): the chart is then laid out
    // once for both the new ranges and whatever else changed.
    if (escalasPendientes_)
        escalarAutomaticos();
    // The scene's changes reach the view now, within this painting (a
    // change handled may post the next one). The legend lays itself out on
    // its own request, and a legend that changes size moves the plot.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        // The legend and the axis titles take their room (their fit
        // depends on the plot area the last layout gave).
        disponerRotulos();
        QCoreApplication::sendPostedEvents(scene(), QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(chart()->legend(), QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(chart(), QEvent::LayoutRequest);
    }
}

void Grafico::mousePressEvent(QMouseEvent* evento) {
    aplicarVisibilidades();
    if (evento->button() == Qt::LeftButton)
        inicioClic_ = evento->position().toPoint();
    if (desplazable_ && evento->button() == Qt::LeftButton) {
        arrastrando_ = true;
        ultimoArrastre_ = evento->position().toPoint();
    }
    QChartView::mousePressEvent(evento);
}

void Grafico::mouseMoveEvent(QMouseEvent* evento) {
    // Only what is shown is reached by the mouse.
    aplicarVisibilidades();
    if (arrastrando_) {
        const QPoint ahora = evento->position().toPoint();
        const QPoint d = ahora - ultimoArrastre_;
        ultimoArrastre_ = ahora;
        if (!d.isNull()) {
            for (DatosEje& e : ejes_)
                e.automatico = false;
            chart()->scroll(-d.x(), d.y());
        }
    }
    if (inicioClic_ && (evento->position().toPoint() - *inicioClic_).manhattanLength() > kToleranciaClic)
        inicioClic_.reset();
    // After the chart's own handling, so that a curve entered by this move
    // has already said so.
    QChartView::mouseMoveEvent(evento);
    emit ratonMovido(evento->position().toPoint());
}

void Grafico::mouseReleaseEvent(QMouseEvent* evento) {
    std::optional<QPoint> inicio;
    if (evento->button() == Qt::LeftButton) {
        arrastrando_ = false;
        inicio = std::exchange(inicioClic_, std::nullopt);
    }
    QChartView::mouseReleaseEvent(evento);
    const QPoint aqui = evento->position().toPoint();
    if (inicio && (aqui - *inicio).manhattanLength() <= kToleranciaClic)
        emit clic(aqui);
}

void Grafico::leaveEvent(QEvent* evento) {
    QChartView::leaveEvent(evento);
    emit ratonSalio();
}

QImage Grafico::imagen(const QSize& tamano) {
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    dibujar(pintor, QRectF(QPointF(0, 0), QSizeF(tamano)), tamano);
    return imagen;
}

void Grafico::dibujar(QPainter& pintor, const QRectF& destino, const QSize& tamano) {
    // Lay the chart out at the asked size for the drawing, then put it back;
    // the first grab makes a view that was never shown apply its size.
    for (Serie* s : std::as_const(series_))
        s->volcar(true);
    aplicarVisibilidades(true);
    const QSize antes = size();
    // Laid out on its own: the paired chart is not drawn at this size.
    enImagen_ = true;
    const QMargins holgura = std::exchange(holgura_, QMargins());
    aplicarMargenes();
    resize(tamano);
    grab();
    if (escalasPendientes_)
        escalarAutomaticos();
    // The legend and the axis titles laid out for this size, as on screen.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        disponerRotulos();
        QCoreApplication::sendPostedEvents(chart()->legend(), QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(chart(), QEvent::LayoutRequest);
    }
    render(&pintor, destino, viewport()->rect());
    holgura_ = holgura;
    enImagen_ = false;
    resize(antes);
    disponerRotulos();
    aplicarMargenes();
}

} // namespace platform
