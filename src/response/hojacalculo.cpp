#include "hojacalculo.h"

#include "hojacalculo_biblioteca.h"

#include "archivoprovisorio.h"
#include "basedatos.h"
#include "bibliotecadinamica.h"
#include "salidas.h"

#include <QFile>
#include <QHash>
#include <QLocale>

#include <xlsxwriter.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <locale.h>

namespace hojacalculo {
namespace {

constexpr int kFilaPrimeraDosis = 9;
// The longest text a cell holds, in characters.
constexpr int kTextoMaximo = 32767;
constexpr int kFilaUltimaDosis = 24;
constexpr int kDosisInicial = 40;
constexpr int kPasoDosis = 10;

// Colours as the library takes them (0xRRGGBB).
constexpr lxw_color_t kAmarillo = 0xFFFF00;
constexpr lxw_color_t kVerde = 0x008000;
constexpr lxw_color_t kBlanco = 0xFFFFFF;

const char* const kNiveles[3] = {"P80", "Promedio", "P20"};

// The parameter captions of row 2, columns B to J.
const char* const kParametros[9] = {"Parámetro A",
                                    "Parámetro B",
                                    "Parámetro C",
                                    "Modificador",
                                    "Precio maiz U$S/Ton",
                                    "Costo N U$S/Ton",
                                    "N disponible referencia Kg/Ha",
                                    "Rendimiento situación referencia",
                                    "Margen (situación referencia)"};

// Caption (row 7) and unit (row 8) of the six columns of each group. Both
// the marginal income and the income by the derivative are u$s per kg of N.
struct Titulo {
    const char* titulo;
    const char* unidad;
};
const Titulo kTitulos[6] = {
    {"Rendimiento", "Kg/Ha."},
    {"Respuesta Física", "Kg. Incremento Rinde/Kg. N agredado"},
    {"Ingreso marginal", "U$$/kg de N"},
    {"Costo marginal", "U$$/kg de N"},
    {"Margen respecto situación referencia", "U$$/ha."},
    {"Ingreso/costo marginal", "U$$/kg de N"},
};

// The first column of a level's group: B, I and P.
int columnaGrupo(int nivel) {
    return 2 + 7 * nivel;
}

QString letra(int columna) {
    QString l;
    for (int c = columna; c > 0; c = (c - 1) / 26)
        l.prepend(QChar(u'A' + (c - 1) % 26));
    return l;
}

// The dose table's formulas of one level in one row, in the order they are
// written (yield, response, income, cost, derivative income, margin), each
// with its column.
QList<Celda> celdasDosis(const Hoja& h, int nivel, int fila, double n, double margenRef) {
    const curvas::Coeficientes& k = h.coeficientes[nivel];
    const QString r = QString::number(fila);
    const QString kf = QString::number(3 + nivel); // the level's coefficient row
    const int c0 = columnaGrupo(nivel);
    const QString y = letra(c0);
    const QString resp = letra(c0 + 1);

    const double rend = ValorFuncion(h.modificador, k.a, k.b, k.c, n);
    const double respuesta = rend - ValorFuncion(h.modificador, k.a, k.b, k.c, n - 1);
    const double margen =
        n > h.nRef ? ValorMargen(h.modificador, k.a, k.b, k.c, n, h.precio, h.costoN) - margenRef : 0.0;

    // The yield and response texts of the three groups differ in small ways
    // of their own; the cells compute the same thing.
    QString fRend, fResp;
    if (nivel == 0) {
        fRend = "=$E$3*($B$3 + $C$3 * $A$" + r + " + $D$3 * $A$" + r + "^2)";
        fResp = "=B" + r + "-$E$3 * ($B$3+$C$3*(A" + r + "-1)+$D$3*(A" + r + "-1)^2)";
    } else {
        fRend = "=$E$3*($B$" + kf + " + $C$" + kf + " * A" + r + " + $D$" + kf + " * A" + r + "^2)";
        fResp = "=" + y + r + (nivel == 1 ? "- " : "-") + "$E$3 * ($B$" + kf + "+$C$" + kf + "*(A" + r + "-1)+$D$" +
                kf + "*(A" + r + "-1)^2)";
    }
    return {
        {fila, c0, fRend, rend},
        {fila, c0 + 1, fResp, respuesta},
        {fila, c0 + 2, "=+(" + resp + r + "*$F$3/1000)", respuesta * h.precio / 1000.0},
        {fila, c0 + 3, QStringLiteral("=($G$3/1000)"), h.costoN / 1000.0},
        {fila, c0 + 5, "=$E$3*(2*$D$" + kf + "*A" + r + "+$C$" + kf + ")*($F$3/1000)",
         ValorFuncionDerivada(h.modificador, k.b, k.c, n) * h.precio / 1000.0},
        {fila, c0 + 4, "=IF(A" + r + ">$H$3,(((" + y + r + "*$F$3)/1000)-((A" + r + "*$G$3)/1000))-$J$" + kf + ",0)",
         margen},
    };
}

// The C library's numbers, for as long as the library writes: it formats
// every number with the thread's numeric locale, which under a comma locale
// would write "4435,2" and a corrupt file.
class NumerosC {
public:
    NumerosC() : c_(newlocale(LC_NUMERIC_MASK, "C", locale_t(0))) {
        if (c_)
            antes_ = uselocale(c_);
    }
    ~NumerosC() {
        if (c_) {
            uselocale(antes_);
            freelocale(c_);
        }
    }
    NumerosC(const NumerosC&) = delete;
    NumerosC& operator=(const NumerosC&) = delete;

private:
    locale_t c_;
    locale_t antes_ = locale_t(0);
};

struct Formatos {
    lxw_format* tituloAmarillo; // A1:J1
    lxw_format* amarillo;       // the groups' level rows
    lxw_format* verdeNegrita;   // row 2 and the captions of row 7
    lxw_format* verde;          // the units of row 8
    lxw_format* negrita;        // A3:A5
    lxw_format* blancoNegrita;  // H7, O7
    lxw_format* blanco;         // H8, O8

    explicit Formatos(lxw_workbook* libro) {
        tituloAmarillo = lx().workbook_add_format(libro);
        lx().format_set_bg_color(tituloAmarillo, kAmarillo);
        lx().format_set_bold(tituloAmarillo);
        lx().format_set_font_size(tituloAmarillo, 10);
        amarillo = lx().workbook_add_format(libro);
        lx().format_set_bg_color(amarillo, kAmarillo);
        verdeNegrita = lx().workbook_add_format(libro);
        lx().format_set_bg_color(verdeNegrita, kVerde);
        lx().format_set_font_color(verdeNegrita, kBlanco);
        lx().format_set_bold(verdeNegrita);
        lx().format_set_font_size(verdeNegrita, 10);
        verde = lx().workbook_add_format(libro);
        lx().format_set_bg_color(verde, kVerde);
        lx().format_set_font_color(verde, kBlanco);
        negrita = lx().workbook_add_format(libro);
        lx().format_set_bold(negrita);
        lx().format_set_font_size(negrita, 10);
        blancoNegrita = lx().workbook_add_format(libro);
        lx().format_set_font_color(blancoNegrita, kBlanco);
        lx().format_set_bold(blancoNegrita);
        lx().format_set_font_size(blancoNegrita, 10);
        blanco = lx().workbook_add_format(libro);
        lx().format_set_font_color(blanco, kBlanco);
    }
};

// The first write the library refused, and where: the library answers each
// cell on its own, and a workbook with a cell missing must not pass for a
// whole one.
struct Rechazo {
    lxw_error codigo = LXW_NO_ERROR;
    QString hoja;
    QString celda;

    // Notes a cell's answer (row and column from 0).
    void anotar(lxw_error resultado, const QString& pestana, lxw_row_t fila, lxw_col_t columna) {
        if (resultado != LXW_NO_ERROR && codigo == LXW_NO_ERROR) {
            codigo = resultado;
            hoja = pestana;
            celda = referencia(int(fila) + 1, int(columna) + 1);
        }
    }
};

// A sheet being written, with the record of its refusals.
struct HojaEscrita {
    lxw_worksheet* hoja;
    QString pestana;
    Rechazo& rechazo;

    void anotar(lxw_error resultado, lxw_row_t fila, lxw_col_t columna) {
        rechazo.anotar(resultado, pestana, fila, columna);
    }
};

void texto(HojaEscrita& h, int fila, int columna, const QString& t, lxw_format* f) {
    const lxw_row_t r = lxw_row_t(fila - 1);
    const lxw_col_t c = lxw_col_t(columna - 1);
    h.anotar(lx().worksheet_write_string(h.hoja, r, c, t.toUtf8().constData(), f), r, c);
}

// Captions, fills and column widths of a sheet (rows 1 to 8).
void formatearHoja(HojaEscrita& h, const Formatos& f, const QString& nombre) {
    lxw_worksheet* const hoja = h.hoja;
    QHash<int, int> largos; // the longest caption of each column
    auto anotar = [&largos](int columna, const QString& t) {
        largos[columna] = std::max(largos.value(columna), int(t.size()));
    };
    // The merge writes its text without telling whether the cell took it:
    // the name goes in by a write of its own, which does tell.
    h.anotar(lx().worksheet_merge_range(hoja, 0, 0, 0, 9, "", f.tituloAmarillo), 0, 0);
    texto(h, 1, 1, nombre, f.tituloAmarillo);
    h.anotar(lx().worksheet_write_blank(hoja, 1, 0, f.verdeNegrita), 1, 0);
    for (int c = 0; c < 9; ++c) {
        texto(h, 2, 2 + c, QString::fromUtf8(kParametros[c]), f.verdeNegrita);
        anotar(2 + c, QString::fromUtf8(kParametros[c]));
    }
    for (int n = 0; n < 3; ++n) {
        texto(h, 3 + n, 1, QString::fromUtf8(kNiveles[n]), f.negrita);
        anotar(1, QString::fromUtf8(kNiveles[n]));
        const int c0 = columnaGrupo(n);
        const lxw_col_t desde = lxw_col_t(c0 - 1 - (n == 0 ? 1 : 0));
        h.anotar(lx().worksheet_merge_range(hoja, 5, desde, 5, lxw_col_t(c0 + 4), kNiveles[n], f.amarillo), 5, desde);
        for (int j = 0; j < 6; ++j) {
            texto(h, 7, c0 + j, QString::fromUtf8(kTitulos[j].titulo), f.verdeNegrita);
            texto(h, 8, c0 + j, QString::fromUtf8(kTitulos[j].unidad), f.verde);
            anotar(c0 + j, QString::fromUtf8(kTitulos[j].titulo));
            anotar(c0 + j, QString::fromUtf8(kTitulos[j].unidad));
        }
    }
    texto(h, 7, 1, QStringLiteral("Nitrógeno"), f.verdeNegrita);
    texto(h, 8, 1, QStringLiteral("Kg/Ha."), f.verde);
    anotar(1, QStringLiteral("Nitrógeno"));
    for (int c : {8, 15}) { // the gaps between the groups
        h.anotar(lx().worksheet_write_blank(hoja, 6, lxw_col_t(c - 1), f.blancoNegrita), 6, lxw_col_t(c - 1));
        h.anotar(lx().worksheet_write_blank(hoja, 7, lxw_col_t(c - 1), f.blanco), 7, lxw_col_t(c - 1));
    }
    // The library cannot fit widths itself: about one unit per character of
    // the longest caption, a little more for the bold ones.
    for (auto it = largos.cbegin(); it != largos.cend(); ++it) {
        const lxw_col_t c = lxw_col_t(it.key() - 1);
        h.anotar(lx().worksheet_set_column(hoja, c, c, it.value() * 1.1 + 2, nullptr), 0, c);
    }
}

// A failure of the library in words: the cell it refused, or the cause of a
// failed file operation (errno as the library left it) with the library's
// and the system's texts as detail.
QString explicarFalla(lxw_error codigo, int sistema, const Rechazo& rechazo) {
    QString detalle = QString::fromUtf8(lx().lxw_strerror(codigo)).trimmed();
    while (detalle.endsWith(u'.')) // the message adds its own
        detalle.chop(1);
    switch (codigo) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return store::explicarEscritura(sistema, detalle);
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return store::conDetalle(QStringLiteral("no hay memoria suficiente"), detalle);
    default:
        break;
    }
    if (rechazo.codigo == LXW_NO_ERROR)
        return store::conDetalle(QStringLiteral("la biblioteca de hojas de cálculo rechazó el libro"), detalle);
    const QString donde = QStringLiteral("la celda %1 de la hoja \"%2\"").arg(rechazo.celda, rechazo.hoja);
    if (codigo == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        return store::conDetalle(
            donde + QStringLiteral(" no admite un texto de más de %1 caracteres").arg(QLocale().toString(kTextoMaximo)),
            detalle);
    return store::conDetalle(donde + QStringLiteral(" no se pudo escribir"), detalle);
}

} // namespace

QString referencia(int fila, int columna) {
    return letra(columna) + QString::number(fila);
}

QList<Celda> celdasNumericas(const Hoja& h) {
    QList<Celda> celdas;
    for (int n = 0; n < 3; ++n) {
        if (!h.conCurva[n])
            continue;
        const curvas::Coeficientes& k = h.coeficientes[n];
        celdas.append({3 + n, 2, {}, k.a});
        celdas.append({3 + n, 3, {}, k.b});
        celdas.append({3 + n, 4, {}, k.c});
    }
    celdas.append({3, 5, {}, h.modificador});
    celdas.append({3, 6, {}, h.precio});
    celdas.append({3, 7, {}, h.costoN});
    celdas.append({3, 8, {}, h.nRef});
    std::array<double, 3> margenRef{};
    for (int n = 0; n < 3; ++n) {
        if (!h.conCurva[n])
            continue;
        const curvas::Coeficientes& k = h.coeficientes[n];
        const QString kf = QString::number(3 + n);
        celdas.append({3 + n, 9, "=$E$3*($B$" + kf + "+$C$" + kf + "*$H$3+$D$" + kf + "*$H$3^2)",
                       ValorFuncion(h.modificador, k.a, k.b, k.c, h.nRef)});
    }
    for (int n = 0; n < 3; ++n) {
        if (!h.conCurva[n])
            continue;
        const curvas::Coeficientes& k = h.coeficientes[n];
        const QString kf = QString::number(3 + n);
        margenRef[n] = ValorMargen(h.modificador, k.a, k.b, k.c, h.nRef, h.precio, h.costoN);
        celdas.append({3 + n, 10, "=($I$" + kf + "*$F$3/1000) - ($H$3*$G$3/1000)", margenRef[n]});
    }
    for (int fila = kFilaPrimeraDosis; fila <= kFilaUltimaDosis; ++fila) {
        const double dosis = kDosisInicial + kPasoDosis * (fila - kFilaPrimeraDosis);
        celdas.append({fila, 1, {}, dosis});
        for (int n = 0; n < 3; ++n)
            if (h.conCurva[n])
                celdas.append(celdasDosis(h, n, fila, dosis, margenRef[n]));
    }
    return celdas;
}

QStringList nombresPestanas(const QStringList& nombres) {
    static const QString prohibidos = QStringLiteral("[]:*?/\\");
    QStringList pestanas;
    auto usado = [&pestanas](const QString& p) {
        if (p.compare(QStringLiteral("History"), Qt::CaseInsensitive) == 0)
            return true;
        for (const QString& otra : pestanas)
            if (otra.compare(p, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // At most a number of characters, never cutting a character in two.
    auto cortar = [](const QString& t, int largo) {
        const QList<uint> cp = t.toUcs4();
        return cp.size() <= largo ? t : QString::fromUcs4(reinterpret_cast<const char32_t*>(cp.constData()), largo);
    };
    for (const QString& nombre : nombres) {
        QString base;
        for (QChar ch : nombre)
            base.append(prohibidos.contains(ch) || ch.category() == QChar::Other_Control ? QChar(u'_') : ch);
        base = cortar(base.trimmed(), 31);
        while (base.startsWith(u'\'') || base.endsWith(u'\''))
            base = base.startsWith(u'\'') ? base.mid(1) : base.chopped(1);
        base = base.trimmed();
        if (base.isEmpty())
            base = QStringLiteral("Hoja");
        QString p = base;
        for (int n = 2; usado(p); ++n) {
            const QString sufijo = QStringLiteral(" (%1)").arg(n);
            p = cortar(base, 31 - int(sufijo.size())).trimmed() + sufijo;
        }
        pestanas.append(p);
    }
    return pestanas;
}

QString problema(const Hoja& h) {
    for (const Celda& c : celdasNumericas(h))
        if (!std::isfinite(c.valor))
            return QStringLiteral("El valor de la celda %1 de la hoja \"%2\" no es un número válido.")
                .arg(referencia(c.fila, c.columna), h.nombre);
    return {};
}

QString guardarLibro(const QString& ruta, const QList<Hoja>& hojas) {
    // The library first: without it not even the temporary file is made.
    try {
        (void)lx();
    } catch (const store::ErrorBiblioteca& e) {
        return e.mensaje();
    }
    platform::ArchivoProvisorio archivo(ruta);
    if (!archivo.creado())
        return store::explicarEscritura(archivo.falla().codigo, archivo.falla().detalle);

    lxw_error resultado = LXW_NO_ERROR;
    Rechazo rechazo;
    int sistema = 0;
    {
        const NumerosC numeros;
        lxw_workbook* libro = lx().workbook_new(QFile::encodeName(archivo.ruta()).constData());
        if (!libro)
            return store::conDetalle(QStringLiteral("no hay memoria suficiente"),
                                     QStringLiteral("no se pudo crear el libro"));
        const Formatos formatos(libro);
        QStringList nombres;
        for (const Hoja& h : hojas)
            nombres.append(h.nombre);
        const QStringList pestanas = nombresPestanas(nombres);
        if (hojas.isEmpty())
            lx().workbook_add_worksheet(libro, "Hoja1");
        for (qsizetype i = 0; i < hojas.size() && rechazo.codigo == LXW_NO_ERROR; ++i) {
            const Hoja& h = hojas[i];
            lxw_worksheet* hoja = lx().workbook_add_worksheet(libro, pestanas[i].toUtf8().constData());
            if (!hoja) {
                rechazo.anotar(LXW_ERROR_SHEETNAME_ALREADY_USED, pestanas[i], 0, 0);
                break;
            }
            HojaEscrita escrita{hoja, pestanas[i], rechazo};
            formatearHoja(escrita, formatos, h.nombre);
            for (const Celda& c : celdasNumericas(h)) {
                const lxw_row_t f = lxw_row_t(c.fila - 1);
                const lxw_col_t col = lxw_col_t(c.columna - 1);
                escrita.anotar(c.formula.isEmpty()
                                   ? lx().worksheet_write_number(hoja, f, col, c.valor, nullptr)
                                   : lx().worksheet_write_formula_num(hoja, f, col, c.formula.toUtf8().constData(),
                                                                      nullptr, c.valor),
                               f, col);
            }
        }
        // The library frees the workbook in its close, whatever happened.
        errno = 0;
        const lxw_error cierre = lx().workbook_close(libro);
        sistema = errno;
        resultado = rechazo.codigo != LXW_NO_ERROR ? rechazo.codigo : cierre;
    }
    if (resultado != LXW_NO_ERROR)
        return explicarFalla(resultado, sistema, rechazo);
    if (!archivo.confirmar())
        return store::explicarEscritura(archivo.falla().codigo, archivo.falla().detalle);
    return {};
}

} // namespace hojacalculo
