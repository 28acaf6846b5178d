/*
 * Loads libxlsxwriter at run time. cargarLibro opens the library by its configured name and
 * resolves every function the export calls into one FuncionesLibro table. lx keeps that table in a
 * function-local static.
 */
#include "hojacalculo_biblioteca.h"

#include "bibliotecadinamica.h"

namespace hojacalculo {
namespace {

FuncionesLibro cargarLibro() {
    const store::BibliotecaDinamica b(ZEAGRON_SONAME_XLSXWRITER, QStringLiteral("hojas de cálculo"));
    FuncionesLibro f;
    b.resolver(f.format_set_bg_color, "format_set_bg_color");
    b.resolver(f.format_set_bold, "format_set_bold");
    b.resolver(f.format_set_font_color, "format_set_font_color");
    b.resolver(f.format_set_font_size, "format_set_font_size");
    b.resolver(f.lxw_strerror, "lxw_strerror");
    b.resolver(f.workbook_add_format, "workbook_add_format");
    b.resolver(f.workbook_add_worksheet, "workbook_add_worksheet");
    b.resolver(f.workbook_close, "workbook_close");
    b.resolver(f.workbook_new, "workbook_new");
    b.resolver(f.worksheet_merge_range, "worksheet_merge_range");
    b.resolver(f.worksheet_set_column, "worksheet_set_column");
    b.resolver(f.worksheet_write_blank, "worksheet_write_blank");
    b.resolver(f.worksheet_write_formula_num, "worksheet_write_formula_num");
    b.resolver(f.worksheet_write_number, "worksheet_write_number");
    b.resolver(f.worksheet_write_string, "worksheet_write_string");
    return f;
}

} // namespace

const FuncionesLibro& lx() {
    // C++ runs this initializer once and makes concurrent first calls wait for it; a throw leaves
    // the static uninitialized.
    static const FuncionesLibro f = cargarLibro();
    return f;
}

} // namespace hojacalculo
