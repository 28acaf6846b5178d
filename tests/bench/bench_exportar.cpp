// Speed of taking an analysis out of the program: the workbook of 10
// scenarios (without opening it), the scenario report of 14 scenarios into
// a PDF file, and the opening of the report's preview.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/bench_exportar

#include "grafico.h"
#include "hojacalculo.h"
#include "informes.h"
#include "vistaprevia.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// The shared output stream on stdout for every result line.
QTextStream salida(stdout);

// Runs the work veces times and returns the fastest run in ms. Because it starts at 1e9, the first
// run always replaces it; with veces of zero the result is 1e9.
template <typename F> double mejorDe(int veces, F trabajo) {
    double mejor = 1e9;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer t;
        t.start();
        trabajo();
        mejor = std::min(mejor, t.nsecsElapsed() / 1e6);
    }
    return mejor;
}

// A chart as full as the analysis window's with 14 scenarios: 84 curves of
// 251 points.
void llenar(platform::Grafico& g) {
    // Each series is a parabola raised 10 above the previous one. For s = 0 it peaks at n = 200
    // with 3000 + 8000 − 4000 = 7000 and ends at n = 250 with 6750.
    for (int s = 0; s < 84; ++s) {
        QList<QPointF> puntos;
        for (int n = 0; n <= 250; ++n)
            puntos.append({double(n), 3000 + s * 10 + 40.0 * n - 0.1 * n * n});
        g.agregarSerie()->reemplazar(puntos);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir carpeta;

    QList<hojacalculo::Hoja> hojas;
    for (int i = 0; i < 10; ++i) {
        hojacalculo::Hoja h;
        h.nombre = QStringLiteral("Escenario %1").arg(i + 1);
        // Each sheet carries three coefficient triples, matching the three functions written per
        // scenario below.
        h.coeficientes = {{{5000, 50, -0.1}, {4000, 45, -0.11}, {3000, 40, -0.12}}};
        h.modificador = 0.9;
        h.precio = 180;
        h.costoN = 1000;
        h.nRef = 60;
        hojas.append(h);
    }
    const double libro = mejorDe(5, [&] { hojacalculo::guardarLibro(carpeta.filePath("libro.xlsx"), hojas); });
    salida << "libro de 10 escenarios: " << libro << " ms (meta 150 ms)\n";

    platform::Grafico rendimiento, economico;
    rendimiento.resize(640, 480);
    economico.resize(640, 480);
    llenar(rendimiento);
    llenar(economico);
    informes::InformeEscenarios d;
    d.analisis = QStringLiteral("Banco de pruebas");
    for (int i = 0; i < 14; ++i) {
        informes::Escenario e;
        e.nombre = QStringLiteral("Escenario %1").arg(i + 1);
        e.nucleo = QStringLiteral("Núcleo");
        e.hibrido = QStringLiteral("Híbrido");
        e.serie = QStringLiteral("Serie");
        e.condicionHidrica = QStringLiteral("Capacidad de campo");
        e.modificadores = QStringLiteral("Fósforo bajo, azufre medio");
        e.funciones = {QStringLiteral("Y = 0,9 * (5000 + 50 * X + -0,1 * X²)"),
                       QStringLiteral("Y = 0,9 * (4000 + 45 * X + -0,11 * X²)"),
                       QStringLiteral("Y = 0,9 * (3000 + 40 * X + -0,12 * X²)")};
        d.escenarios.append(e);
    }
    // The painting callbacks capture both charts by reference, so d is valid only while they live;
    // all three last until main returns.
    d.rendimiento = [&](QPainter& p, const QRectF& r, const QSize& t) { rendimiento.dibujar(p, r, t); };
    d.economico = [&](QPainter& p, const QRectF& r, const QSize& t) { economico.dibujar(p, r, t); };
    // A new printer on each run, so every run writes the PDF file again.
    const double pdf = mejorDe(3, [&] {
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(carpeta.filePath("informe.pdf"));
        informes::imprimirEscenarios(impresora, d);
    });
    salida << "informe de 14 escenarios a PDF: " << pdf << " ms (meta 1000 ms)\n";

    // Each run builds a preview, shows it and serves the pending events once. The preview is
    // destroyed when the lambda ends, so no run reuses another's window.
    const double vista = mejorDe(3, [&] {
        platform::VistaPrevia v(
            QStringLiteral("Informe"), [&](QPrinter& p) { return informes::imprimirEscenarios(p, d); }, false);
        v.show();
        QApplication::processEvents();
    });
    salida << "vista previa del informe abierta: " << vista << " ms (meta 500 ms)\n";
    return 0;
}
