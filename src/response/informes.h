#pragma once
// The two printed reports of the analysis window, laid out on a printer (a
// real one, the preview's or a PDF file) without any window: the charts
// report (both charts, one per landscape A4 page) and the scenario report
// (a block per shown scenario, the yield chart, then the economic chart with
// the prices on a page of its own, portrait A4). Sizes are millimetres of
// the printed page; texts wrap inside their columns and push what follows
// down, so nothing is cut.

#include <QDate>
#include <QList>
#include <QLocale>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QPainter;
class QPrinter;

namespace informes {

// A chart drawn into a rectangle of the page, laid out at a size in pixels.
using Dibujo = std::function<void(QPainter& pintor, const QRectF& destino, const QSize& tamano)>;

inline const QString kTitulo = QStringLiteral("Agrel - Nitrovant :: Zeagron 2");

struct InformeGraficos {
    Dibujo rendimiento;
    Dibujo economico;
    QDate fecha = QDate::currentDate();
};
// The two landscape pages of the charts report.
// False when the printer could not be painted on.
bool imprimirGraficos(QPrinter& impresora, const InformeGraficos& datos);

// One scenario of the scenario report.
struct Escenario {
    QString nombre;
    QString nucleo;
    QString hibrido;
    QString serie;
    QString condicionHidrica;
    QString modificadores;
    std::array<QString, 3> funciones; // P80, Promedio, P20
};

struct InformeEscenarios {
    QString analisis;
    QList<Escenario> escenarios;
    Dibujo rendimiento;
    Dibujo economico;
    // The pixel size at which both charts are laid out: 548 high, as wide as
    // the yield chart's proportions on screen give.
    QSize tamanoGraficos{731, 548};
    QString precioGrano;
    QString costoNitrogeno;
    QString referencia;
    QDate fecha = QDate::currentDate();
};
// The portrait pages of the scenario report.
// False when the printer could not be painted on.
bool imprimirEscenarios(QPrinter& impresora, const InformeEscenarios& datos);

// A value of the reports: two decimals in the locale's format, without group
// separators; "" for none.
QString textoValor(std::optional<double> valor, const QLocale& local = QLocale());

// The rectangle of a picture of the given size fitted into a box keeping its
// proportions, centred: never wider or taller than the box.
QRectF ajustar(const QSizeF& imagen, const QRectF& caja);

} // namespace informes
