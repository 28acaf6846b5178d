// Speed of the workbook export at 10, 40 and 100 sheets against the library
// alone writing the same cells (texts, formats, numbers and formulas already
// made, only the library's calls timed), and the memory of a whole run:
// the analysis window with 40 scenarios on screen, rebuilt, and workbooks of
// 100 sheets written, with the peak and the final resident size.
// Run by hand, alternating the allocator settings:
//   build/bench/bench_libro            the allocator as the program sets it
//   build/bench/bench_libro sin        glibc's defaults
//   build/bench/bench_libro umbral=N   a trim threshold of N MB

#include "basedatos.h"
#include "carpetaprograma.h"
#include "combobusqueda.h"
#include "fgrafico.h"
#include "graficoampliado.h"
#include "hojacalculo.h"
#include "medicion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <cstring>
#include <locale.h>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

using namespace medicion;

// Builds `cantidad` sheets named "Escenario 1", "Escenario 2" and so on. Only the first
// coefficient changes with the index, so sheet 3 gets 5002.0 there; every other field is the same
// on every sheet.
QList<hojacalculo::Hoja> hojas(int cantidad) {
    QList<hojacalculo::Hoja> lista;
    for (int i = 0; i < cantidad; ++i) {
        hojacalculo::Hoja h;
        h.nombre = QStringLiteral("Escenario %1").arg(i + 1);
        h.coeficientes = {{{5000.0 + i, 50, -0.1}, {4000, 45, -0.11}, {3000, 40, -0.12}}};
        h.modificador = 0.9;
        h.precio = 180;
        h.costoN = 1000;
        h.nRef = 60;
        lista.append(h);
    }
    return lista;
}

// What the library is given for one sheet, made before the clock starts.
struct Texto {
    // Row and column are the zero-based numbers the library takes. `formato` indexes the seven
    // formats made in escribirSolo; preparar uses only 2, 3 and 4.
    int fila, columna, formato;
    std::string texto;
};
struct Numero {
    int fila, columna;
    // An empty formula means the cell is written as a plain number. Otherwise the formula is
    // written with `valor` as its stored result.
    std::string formula;
    double valor;
};
struct HojaLista {
    std::string pestana, titulo;
    std::vector<Texto> textos;
    std::vector<Numero> numeros;
    // Pairs of column and width, one per column that has a unit text.
    std::vector<std::pair<int, double>> anchos;
};

// Turns each sheet into the texts, numbers and widths that escribirSolo writes, so the timed run
// only calls the library.
std::vector<HojaLista> preparar(const QList<hojacalculo::Hoja>& lista) {
    static const char* const parametros[9] = {"Parámetro A",
                                              "Parámetro B",
                                              "Parámetro C",
                                              "Modificador",
                                              "Precio maiz U$S/Ton",
                                              "Costo N U$S/Ton",
                                              "N disponible referencia Kg/Ha",
                                              "Rendimiento situación referencia",
                                              "Margen (situación referencia)"};
    static const char* const titulos[6][2] = {{"Rendimiento", "Kg/Ha."},
                                              {"Respuesta Física", "Kg. Incremento Rinde/Kg. N agredado"},
                                              {"Ingreso marginal", "U$$/kg de N"},
                                              {"Costo marginal", "U$$/kg de N"},
                                              {"Margen respecto situación referencia", "U$$/ha."},
                                              {"Ingreso/costo marginal", "U$$/kg de N"}};
    static const char* const niveles[3] = {"P80", "Promedio", "P20"};
    std::vector<HojaLista> salida;
    for (const hojacalculo::Hoja& h : lista) {
        HojaLista s;
        s.pestana = s.titulo = h.nombre.toStdString();
        QHash<int, int> largos;
        for (int c = 0; c < 9; ++c)
            s.textos.push_back({1, 1 + c, 2, parametros[c]});
        // Each level fills six columns starting at 1+7n: level 0 takes 1..6, level 1 takes 8..13
        // and level 2 takes 15..20. Columns 7 and 14 are left as gaps.
        for (int n = 0; n < 3; ++n) {
            s.textos.push_back({2 + n, 0, 4, niveles[n]});
            for (int j = 0; j < 6; ++j) {
                s.textos.push_back({6, 1 + 7 * n + j, 2, titulos[j][0]});
                s.textos.push_back({7, 1 + 7 * n + j, 3, titulos[j][1]});
                // The same title goes to the same column offset in every block, so the hash ends
                // with 18 columns. The width is the byte length of the unit text times 1.1 plus 2.
                // For example, "U$$/kg de N" has 11 bytes and gives 14.1.
                largos[1 + 7 * n + j] = int(std::strlen(titulos[j][1]));
            }
        }
        s.textos.push_back({6, 0, 2, "Nitrógeno"});
        s.textos.push_back({7, 0, 3, "Kg/Ha."});
        for (auto it = largos.cbegin(); it != largos.cend(); ++it)
            s.anchos.push_back({it.key(), it.value() * 1.1 + 2});
        // Row and column are each reduced by one before being handed to the library, which counts
        // from zero.
        for (const hojacalculo::Celda& c : hojacalculo::celdasNumericas(h))
            s.numeros.push_back({c.fila - 1, c.columna - 1, c.formula.toStdString(), c.valor});
        salida.push_back(std::move(s));
    }
    return salida;
}

// The library alone: the same sheets, formats, texts, numbers and formulas.
void escribirSolo(const std::string& ruta, const std::vector<HojaLista>& lista) {
    // Switches only this thread to the C numeric locale while the workbook is built and written.
    // The process locale stays untouched, and the old locale is put back and the new one freed
    // once the file is closed.
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    locale_t antes = uselocale(c);
    lxw_workbook* libro = workbook_new(ruta.c_str());
    // The seven formats, by index: 0 for the merged title, 1 for the level merges on row 5, 2 for
    // the headings on row 6, 3 for the units on row 7, and 4 for the level labels in column 0.
    // Formats 5 and 6 are for the blank gap cells on rows 6 and 7.
    lxw_format* f[7];
    for (lxw_format*& x : f)
        x = workbook_add_format(libro);
    format_set_bg_color(f[0], 0xFFFF00);
    format_set_bold(f[0]);
    format_set_font_size(f[0], 10);
    format_set_bg_color(f[1], 0xFFFF00);
    format_set_bg_color(f[2], 0x008000);
    format_set_font_color(f[2], 0xFFFFFF);
    format_set_bold(f[2]);
    format_set_font_size(f[2], 10);
    format_set_bg_color(f[3], 0x008000);
    format_set_font_color(f[3], 0xFFFFFF);
    format_set_bold(f[4]);
    format_set_font_size(f[4], 10);
    format_set_font_color(f[5], 0xFFFFFF);
    format_set_bold(f[5]);
    format_set_font_color(f[6], 0xFFFFFF);
    for (const HojaLista& s : lista) {
        lxw_worksheet* hoja = workbook_add_worksheet(libro, s.pestana.c_str());
        // Row 0, columns 0 to 9, merged under the sheet's title.
        worksheet_merge_range(hoja, 0, 0, 0, 9, s.titulo.c_str(), f[0]);
        worksheet_write_blank(hoja, 1, 0, f[2]);
        // The first level's merge starts one column early, at 0, so the ranges are 0..6, 8..13 and
        // 15..20.
        for (int n = 0; n < 3; ++n)
            worksheet_merge_range(hoja, 5, lxw_col_t(1 + 7 * n - (n == 0 ? 1 : 0)), 5, lxw_col_t(6 + 7 * n),
                                  n == 0   ? "P80"
                                  : n == 1 ? "Promedio"
                                           : "P20",
                                  f[1]);
        for (const Texto& t : s.textos)
            worksheet_write_string(hoja, lxw_row_t(t.fila), lxw_col_t(t.columna), t.texto.c_str(), f[t.formato]);
        // The gap columns between the level blocks get formatted blanks on the heading and unit
        // rows.
        for (int col : {7, 14}) {
            worksheet_write_blank(hoja, 6, lxw_col_t(col), f[5]);
            worksheet_write_blank(hoja, 7, lxw_col_t(col), f[6]);
        }
        for (const auto& [col, ancho] : s.anchos)
            worksheet_set_column(hoja, lxw_col_t(col), lxw_col_t(col), ancho, nullptr);
        for (const Numero& n : s.numeros) {
            if (n.formula.empty())
                worksheet_write_number(hoja, lxw_row_t(n.fila), lxw_col_t(n.columna), n.valor, nullptr);
            else
                worksheet_write_formula_num(hoja, lxw_row_t(n.fila), lxw_col_t(n.columna), n.formula.c_str(), nullptr,
                                            n.valor);
        }
    }
    // Closing writes the whole file and frees the workbook along with its formats and sheets.
    workbook_close(libro);
    uselocale(antes);
    freelocale(c);
}

// Resident sizes of the process in MB: the peak and now.
std::pair<double, double> memoria() {
    // Reads the kB figures after VmHWM (peak resident) and VmRSS (current resident), then divides
    // by 1024. For example, "VmHWM: 204800 kB" gives 200 MB. If the file cannot be read, both stay
    // 0.
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    double pico = 0, ahora = 0;
    for (const QByteArray& l : f.readAll().split('\n')) {
        if (l.startsWith("VmHWM:"))
            pico = l.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        else if (l.startsWith("VmRSS:"))
            ahora = l.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return {pico, ahora};
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray modo = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // "umbral=64" sets a 64 MB trim threshold. Only "sin" keeps glibc's defaults; no argument, or
    // any other one, sets 16 MB.
    if (modo.startsWith("umbral="))
        mallopt(M_TRIM_THRESHOLD, modo.mid(7).toInt() * 1024 * 1024);
    else if (modo != "sin")
        mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024); // as the program's main() sets it
    // Set before the QApplication is made, so the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    salida() << "Asignador: " << (modo.isEmpty() ? QByteArray("como el programa") : modo) << "\n";
    // The temporary folder and both workbooks in it are removed when main returns.
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("libro.xlsx"));
    const std::string rutaSola = carpeta.filePath(QStringLiteral("solo.xlsx")).toStdString();

    for (int cantidad : {10, 40, 100}) {
        // The sheets and their prepared cells are made once per size, outside the timed loop.
        const QList<hojacalculo::Hoja> lista = hojas(cantidad);
        const std::vector<HojaLista> preparadas = preparar(lista);
        // Alternated, so that both see the same load of the machine.
        QList<double> programa, sola;
        // Fifteen rounds, each running the program's export and then the library alone. Both
        // overwrite their own file every time.
        for (int i = 0; i < 15; ++i) {
            QElapsedTimer t;
            t.start();
            hojacalculo::guardarLibro(ruta, lista);
            programa.append(t.nsecsElapsed() / 1e6);
            t.restart();
            escribirSolo(rutaSola, preparadas);
            sola.append(t.nsecsElapsed() / 1e6);
        }
        // The ratio is of the medians: a program median of 30 ms against 12 ms for the library
        // alone prints "2.50x".
        const Cifras p = cifras(programa), s = cifras(sola);
        informar(QStringLiteral("Libro de %1 hojas").arg(cantidad), p,
                 QStringLiteral(" (%1x la biblioteca sola)").arg(p.mediana / s.mediana, 0, 'f', 2));
        informar(QStringLiteral("  la biblioteca sola, las mismas celdas"), s);
    }

    // A whole run: the analysis window with 40 scenarios on screen, rebuilt
    // and exported as a user would, then closed.
    {
        CarpetaPrograma programa;
        // These globals exist before the window is built and are deleted only after the inner
        // block has destroyed it.
        frmGraficoAmpliado = new TfrmGraficoAmpliado;
        frmGraficoAnalisis = new TfrmGraficoAnalisis;
        insertarReferencia();
        store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES ('Memoria')"));
        // The id of the analysis just inserted, under which the 40 scenarios are added.
        const int id = int(store::ultimoId());
        insertarEscenarios(id, 40, true);
        {
            TFGrafico v;
            // A normal state and a fixed 1366x720 size, so every run lays out the same window. The
            // analysis is chosen before it is shown.
            v.setWindowState(Qt::WindowNoState);
            v.resize(1366, 720);
            v.dbComboAnalisis->setKeyValue(id);
            v.show();
            QApplication::processEvents();
            // Rebuilds the window five times, letting events run after each, before memory is
            // read.
            for (int i = 0; i < 5; ++i) {
                v.FormShow();
                QApplication::processEvents();
            }
            // VmHWM is the peak since the process started, so this figure also covers the timed
            // exports above.
            const auto [picoVentana, ahoraVentana] = memoria();
            salida() << QStringLiteral("Ventana de análisis con 40 escenarios: pico %1 MB, ahora %2 MB\n")
                            .arg(picoVentana, 0, 'f', 1)
                            .arg(ahoraVentana, 0, 'f', 1);
            const QList<hojacalculo::Hoja> lista = hojas(100);
            // Five exports of 100 sheets with the window still open, each overwriting the same
            // file.
            for (int i = 0; i < 5; ++i)
                hojacalculo::guardarLibro(ruta, lista);
            v.close();
        }
        delete frmGraficoAmpliado;
        delete frmGraficoAnalisis;
        // Lets pending events run before the final memory is read.
        QApplication::processEvents();
    }
    const auto [pico, ahora] = memoria();
    // fordblks counts the free bytes malloc still holds in its heap, shown here in MB.
    const struct mallinfo2 m = mallinfo2();
    salida() << QStringLiteral("Tras exportar y cerrar: pico %1 MB, ahora %2 MB, montículo libre retenido %3 MB\n")
                    .arg(pico, 0, 'f', 1)
                    .arg(ahora, 0, 'f', 1)
                    .arg(double(m.fordblks) / (1024 * 1024), 0, 'f', 1);
    return 0;
}
