#pragma once
// The hover hint of the curve charts: while the mouse is over a curve, a
// small pale yellow box beside the pointer names the scenario and level of
// the curve and shows the nitrogen and the value under the pointer. The texts
// and the box's place are plain functions; PistaGrafico is the box of one
// window with its hover state, shared by the analysis window and the two
// enlarged charts.

#include <QLocale>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QPlainTextEdit;
namespace platform {
class Grafico;
class Serie;
} // namespace platform

namespace pista {

// Which chart the hint describes: the values it names differ.
enum Descripcion { kRendimiento = 1, kEconomico = 2 };

// The hint's title for a series: its title, the level's suffix by its tag
// (" - P80", " - Prom.", " - P20"), and an "X" after it for a secondary series
// (yield increment or margin), which is never shown. Other tags (the cost
// line's 0) add nothing.
QString textoHint(const QString& titulo, int tag);

// A whole number without group separators ("0" for zero).
QString numeroEntero(double valor, const QLocale& local = QLocale());
// One decimal in the user's format, without a digit before the separator
// below 1 (",5").
QString numeroDecimal(double valor, const QLocale& local = QLocale());

// Two decimals in the user's format, without group separators: the marginal
// income and the cost of a kilogram of nitrogen are met where a cent counts.
QString numeroDosDecimales(double valor, const QLocale& local = QLocale());

// The lines of the box for a hint title (as textoHint makes it) over a chart,
// from the values of the axes under the pointer: N on the bottom axis, the
// left axis (main series) and the right axis (secondary series).
QStringList lineas(const QString& cadena, int descripcion, double nitrogeno, double izquierdo, double derecho,
                   const QLocale& local = QLocale());

// The index of the longest line by characters; ties go to the later line.
int ObtenerLargoLinea(const QStringList& lineas);

// The title line of a hint (a scenario's name and the level's suffix) within
// `ancho` pixels: a name too long for it keeps its start and its end around
// "…", and the suffix, which tells the curve, stays whole.
QString tituloQueCabe(const QString& titulo, const QFontMetrics& metricas, int ancho);

// The top left of the box in its panel: 20 pixels right of the pointer with
// its top at the pointer's height; at the right edge it flips to the left of
// the pointer, and it never leaves the panel where the panel can hold it.
QPoint lugar(const QPoint& puntero, const QSize& caja, const QSize& panel);

} // namespace pista

// The hint box of one window and its hover state: which curve the mouse is
// over (SobreSerie) and the title of that curve (TextoHint).
class PistaGrafico : public QObject {
    Q_OBJECT
public:
    // Gives the box its look (no border, pale yellow, bold, no wrapping) and
    // its height; the box is hidden until a curve is entered.
    PistaGrafico(QPlainTextEdit* caja, int alto, QObject* parent = nullptr);

    QPlainTextEdit* caja() const { return caja_; }

    bool SobreSerie = false;
    QString TextoHint;

    void entra(platform::Serie* serie);
    void sale(platform::Serie* serie);
    // While over a curve: fills the box from the axes of the chart under the
    // pointer and places it inside that chart (pixel in the chart's view).
    void mover(platform::Grafico* grafico, const QPoint& pixel, int descripcion);
    // Hides the box and forgets the curve: on a click, when the mouse leaves
    // the chart, and when the curves are removed.
    void ocultar();

    // Fills and places a hint box for a title; what mover() does.
    static void llenar(QPlainTextEdit* caja, platform::Grafico* grafico, const QPoint& pixel, int descripcion,
                       const QString& cadena);

private:
    QPlainTextEdit* caja_;
    QPointer<platform::Serie> serie_;
};
