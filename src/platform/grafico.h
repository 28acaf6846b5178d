#pragma once
// The program's chart: a QtCharts view with what the analysis windows ask of
// a chart and nothing more. Series carry the flags the windows work with
// (active, listed in the legend, a tag, a title, colour, pen width, the
// vertical axis they belong to); the chart keeps its series in the order they
// were added, so a position names a series; axes take a range in one
// operation and a label increment; a hook paints over the plot in axis
// coordinates; values map to pixels and back; the chart draws itself into an
// image or onto a printer page of a given size.

#include <QChartView>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QTransform>
#include <QXYSeries>

#include <array>
#include <functional>
#include <optional>

class QAbstractAxis;
class QValueAxis;
class QDateTimeAxis;

namespace platform {

class Grafico;

// A user's text (a scenario's name, a title) as the chart must be given it:
// QtCharts draws titles and legend entries as rich text, where "Lote <A>"
// would lose "<A>" and "&" would start an entity.
QString textoPlano(const QString& texto);

// The range an automatic axis takes around [minimo, maximo] and its number of
// labels (given: the labels wanted), in round numbers.
void rangoLegible(double& minimo, double& maximo, int& marcas);

// Which vertical axis a series is drawn against.
enum class EjeVertical { Izquierdo, Derecho };
// An axis of the chart.
enum class Eje { Inferior, Izquierdo, Derecho };
// The look of a series: a line, or points drawn as circles or squares.
enum class Estilo { Linea, Circulo, Rectangulo };

class Serie : public QObject {
    Q_OBJECT
public:
    ~Serie() override;

    Grafico* grafico() const { return grafico_; }
    // The QtCharts series, with the points given so far handed over.
    QXYSeries* xy() const;
    Estilo estilo() const { return estilo_; }
    EjeVertical eje() const { return eje_; }

    bool active() const { return activa_; }
    void setActive(bool activa);
    bool showInLegend() const { return enLeyenda_; }
    void setShowInLegend(bool mostrar);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    QString title() const;
    void setTitle(const QString& titulo);
    QColor color() const;
    void setColor(const QColor& color);
    int penWidth() const { return anchoLinea_; }
    void setPenWidth(int ancho);

    // Replaces every point in one call. Laying out a line's points is the
    // dear part of a chart: a series that is not shown (inactive, or on a
    // chart not on screen) keeps them until it is.
    void reemplazar(const QList<QPointF>& puntos);
    int cantidadPuntos() const { return int(puntos_.size()); }
    const QList<QPointF>& puntos() const { return puntos_; }

private:
    friend class Grafico;
    Serie(Grafico* grafico, Estilo estilo, EjeVertical eje, QXYSeries* xy);
    // Shows or hides the series as its active flag says. On a chart not on
    // screen this waits until it is (or is drawn into a picture): every
    // change there lays the chart out again.
    void aplicarVisibilidad(bool siempre = false);
    void aplicarLapiz();
    void aplicarNombre();
    // Hands pending points to the chart when the series is shown (or always);
    // points the chart already holds are not handed again.
    void volcar(bool siempre = false);

    Grafico* grafico_;
    QXYSeries* xy_;
    Estilo estilo_;
    EjeVertical eje_;
    bool activa_ = true;
    bool enLeyenda_ = true;
    int tag_ = 0;
    int anchoLinea_ = 1;
    QList<QPointF> puntos_;
    bool pendiente_ = false;
    bool visibilidadPendiente_ = false;
    bool nombrePendiente_ = false;
    bool lapizPendiente_ = false;
    QString titulo_; // as given: the chart draws it escaped
};

class Grafico : public QChartView {
    Q_OBJECT
public:
    // A chart whose bottom axis holds numbers, or dates (x values are then
    // milliseconds since the epoch, see msDeFecha).
    explicit Grafico(QWidget* parent = nullptr, bool ejeFechas = false);
    ~Grafico() override;

    // Series, in the order they were added.
    Serie* agregarSerie(Estilo estilo = Estilo::Linea, EjeVertical eje = EjeVertical::Izquierdo);
    int cantidadSeries() const { return int(series_.size()); }
    Serie* serie(int indice) const;
    const QList<Serie*>& series() const { return series_; }
    void quitarUltimaSerie();
    void quitarSeries();

    // Title and axis titles ("" removes them).
    QString titulo() const;
    void setTitulo(const QString& titulo);
    QString tituloEje(Eje eje) const;
    void setTituloEje(Eje eje, const QString& titulo);
    void setTituloNegrita(bool negrita);

    // Axes. A range set in one operation turns the axis's automatic scaling
    // off; an automatic axis follows the active series drawn against it.
    void setRango(Eje eje, double minimo, double maximo);
    void setIncremento(Eje eje, double incremento);
    double incremento(Eje eje) const;
    void setAutomatico(Eje eje, bool automatico);
    bool automatico(Eje eje) const;
    // Room, in pixels, kept between the ends of the plot and the extreme
    // values of an automatic axis, so that points drawn there show whole.
    void setDesplazamiento(Eje eje, int pixeles);
    double minimo(Eje eje) const;
    double maximo(Eje eje) const;
    void setRejilla(Eje eje, bool visible);
    void setLineaEjeVisible(Eje eje, bool visible);
    void setFormatoFechas(const QString& formato);
    QString formatoFechas() const;

    void setColorFondo(const QColor& color);
    QColor colorFondo() const;

    // The legend, at the bottom of the chart: one entry per active series
    // listed in it, in the chart's order, every name whole. The entries go
    // in as many columns as the width takes; when they would take more than
    // a share of the chart's height the font gets smaller, down to a size
    // still easy to read, and past that the legend takes the room it needs.
    // It is drawn by the chart itself (QtCharts' own legend elides names
    // and drops entries that do not fit), so pictures and pages show it the
    // same way as the screen.
    void setLeyendaVisible(bool visible);
    bool leyendaVisible() const { return leyendaVisible_; }
    struct EntradaLeyenda {
        const Serie* serie = nullptr;
        QString texto; // as shown
        QColor color;
        Estilo estilo = Estilo::Linea;
        QRectF lugar; // of the text, in scene coordinates
    };
    struct Leyenda {
        QList<EntradaLeyenda> entradas;
        QFont fuente;
        QRectF lugar; // the whole legend, in scene coordinates
    };
    // The legend as laid out for the chart's present size.
    const Leyenda& leyenda();
    // An axis title as it is drawn: the lines it was broken into, and its
    // font (smaller than the axis's own where two lines are not enough).
    struct TituloDibujado {
        QStringList lineas;
        QFont fuente;
    };
    TituloDibujado tituloDibujado(Eje eje) const;
    // Dragging the plot with the mouse moves the axes.
    void setDesplazable(bool desplazable) { desplazable_ = desplazable; }
    // Two charts shown side by side keep their plots over the same part of
    // each chart: on every side each takes the room the larger of the two
    // needs for its axis, titles and legend. Pictures of one chart (see
    // imagen, dibujar) are laid out on their own.
    void alinearCon(Grafico* otro);

    // Axis values to points of the chart's scene (what the after-draw hook
    // paints in) and to pixels of the view (what mouse events give), and back.
    QPointF valorAEscena(const QPointF& valor, EjeVertical eje = EjeVertical::Izquierdo) const;
    QPointF escenaAValor(const QPointF& punto, EjeVertical eje = EjeVertical::Izquierdo) const;
    QPointF valorAPixel(const QPointF& valor, EjeVertical eje = EjeVertical::Izquierdo) const;
    QPointF pixelAValor(const QPointF& pixel, EjeVertical eje = EjeVertical::Izquierdo) const;
    // The plot area in scene coordinates.
    QRectF areaDibujo() const;
    // The rectangle the chart paints its background in, in the viewport's
    // pixels: the view keeps a margin of its own colour around it.
    QRect areaGrafico() const;

    // A routine that paints over the plot after each drawing; the painter is
    // in scene coordinates and clipped to the plot area.
    void setAlDibujar(std::function<void(QPainter&)> alDibujar);
    // Asks for a new drawing; ignored while the after-draw routine runs.
    void repintar();
    // For the after-draw routine: a quadrilateral given by its corners in
    // axis values, outlined in one pixel of the colour and hatched in it.
    // Drawn without smoothing (a hatched fill is several times dearer
    // smoothed), and with the hatch scaled with the page, so that it still
    // shows as lines when the chart is drawn onto a printer.
    void pintarCuadrilatero(QPainter& pintor, const std::array<QPointF, 4>& valores, const QColor& color,
                            Qt::BrushStyle trama, EjeVertical eje = EjeVertical::Izquierdo) const;
    // Several such quadrilaterals at once (vertical axis: the left one). On
    // screen they are kept as a picture, drawn again only when they, the
    // axes or the chart's size change: a mouse move that repaints part of
    // the chart then costs a copy, not a new hatching.
    struct Cuadrilatero {
        std::array<QPointF, 4> valores;
        QColor color;
        Qt::BrushStyle trama;
    };
    void pintarCuadrilateros(QPainter& pintor, const QList<Cuadrilatero>& cuadrilateros);

    // The chart drawn at a size of its own, whatever its size on screen.
    QImage imagen(const QSize& tamano);
    // The chart drawn into a rectangle of a painter (a printer page), laid
    // out at the given size in pixels.
    void dibujar(QPainter& pintor, const QRectF& destino, const QSize& tamano);

    static qint64 msDeFecha(const QDateTime& fecha) { return fecha.toMSecsSinceEpoch(); }

signals:
    void entraSerie(platform::Serie* serie, const QPointF& valor);
    void saleSerie(platform::Serie* serie, const QPointF& valor);
    // The mouse moved over the chart, in pixels of the view.
    void ratonMovido(const QPoint& pixel);
    // A click: a press and a release of the left button within a few pixels
    // of each other. Dragging the plot is no click.
    void clic(const QPoint& pixel);
    // The mouse left the chart.
    void ratonSalio();

protected:
    void drawForeground(QPainter* pintor, const QRectF& rect) override;
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Lays out before the window paints what would otherwise come after a
    // first painting and ask for another (see eventFilter).
    void prepararPintura();
    // A painting of part of the view (a box moved over it, such as the
    // hover hint) is copied from a picture of the whole view taken after
    // the last full painting, rather than drawing every curve again under
    // it. Returns whether the painting was done so.
    bool pintarDesdeVista(const QPaintEvent& evento);
    void tomarVista();
    struct Vista {
        QImage imagen;
        bool valida = false;
        bool pedida = false;
    };
    Vista vista_;
    bool llenandoVista_ = false;
    QPointer<QWidget> ventanaVigilada_;
    friend class Serie;
    struct DatosEje {
        QAbstractAxis* eje = nullptr;
        bool automatico = false;
        double incremento = 0;
        int desplazamiento = 0;  // pixels beyond the extreme values
        QString titulo;          // as given: the chart draws it escaped
        double puntosTitulo = 0; // the title's own size; smaller where it must fit
        TituloDibujado dibujado;
    };
    // Lays the legend out for the chart's size and keeps room for it below
    // the axes; breaks or shrinks the axis titles that would not fit along
    // their axes. Both change the chart's layout: run before it is laid out
    // for painting or for a picture.
    void disponerRotulos();
    void disponerLeyenda();
    void ajustarTitulosEjes();
    void leyendaCambiada();
    void pintarLeyenda(QPainter& pintor);
    // The chart's margins: its own, the legend's height below, and the room
    // that lines its plot up with the paired chart's.
    void aplicarMargenes();
    void alinear();
    double altoLeyenda_ = 0;
    QPointer<Grafico> pareja_;
    QMargins holgura_;
    bool alineando_ = false;
    bool enImagen_ = false;
    bool leyendaVisible_ = true;
    bool leyendaPendiente_ = true;
    Leyenda leyenda_;
    QSizeF tamanoLeyenda_;
    QMargins margenesBase_;
    DatosEje& datos(Eje eje) { return ejes_[int(eje)]; }
    const DatosEje& datos(Eje eje) const { return ejes_[int(eje)]; }
    QXYSeries* ancla(EjeVertical eje) const { return eje == EjeVertical::Izquierdo ? anclaIzq_ : anclaDer_; }
    void aplicarIncremento(Eje eje);
    // The label step of a value axis over [desde, hasta]: 0 for a fixed
    // number of labels, where the increment would give too many or none.
    double pasoPara(Eje eje, double desde, double hasta) const;
    double pasoLegible(Eje eje, double incremento, double desde, double hasta) const;
    // Gives a value axis a range with its labels placed for it (every
    // increment, or marcasFijas when given and the increment does not
    // serve), never passing through a state of many labels.
    // With relleno, the axis spans that much more at both ends while its
    // labels stay on [desde, hasta]'s round values.
    void ponerRango(Eje eje, double desde, double hasta, int marcasFijas = 0, double relleno = 0);
    // Chooses again the label step of every axis with an increment, for
    // the plot as it is laid out now.
    void reajustarPasos();
    bool ajustandoPasos_ = false;
    void marcarEscalas();
    void escalarAutomaticos() const;
    double limite(Eje eje, bool maximo) const;
    void devolver(Serie* serie);
    // Series whose visibility waits (see Serie's constructor), and removed
    // series still shown: set before the chart is painted, drawn into a
    // picture or reached by the mouse (on screen, or always).
    void aplicarVisibilidades(bool siempre = false);
    bool visibilidadesPendientes_ = false;

    DatosEje ejes_[3];
    QString titulo_;
    QList<Serie*> series_;
    // Removed series kept hidden on the chart for reuse, per look, in the
    // chart's order (orden_).
    QList<QXYSeries*> libres_[3];
    QHash<QXYSeries*, int> orden_;
    // The series that holds each QtCharts series now.
    QHash<QXYSeries*, Serie*> duenos_;
    int siguienteOrden_ = 0;
    QXYSeries* anclaIzq_ = nullptr;
    QXYSeries* anclaDer_ = nullptr;
    std::function<void(QPainter&)> alDibujar_;
    bool dibujando_ = false;
    mutable bool escalasPendientes_ = false;
    bool desplazable_ = false;
    QPoint ultimoArrastre_;
    bool arrastrando_ = false;
    // Where the left button went down, while it is down and still a click.
    std::optional<QPoint> inicioClic_;
    // The quadrilaterals last painted on screen, as polygons of the scene
    // with their look, the view's transform and size, and their picture.
    struct CapaCuadrilateros {
        QList<QPolygonF> poligonos;
        QList<QPair<QRgb, int>> apariencia;
        QTransform transformacion;
        QSize tamano;
        QImage imagen;
    };
    CapaCuadrilateros capa_;
};

} // namespace platform
