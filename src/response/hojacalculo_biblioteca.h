#pragma once
// libxlsxwriter as the workbook export uses it: its functions, opened on
// first use instead of at start-up (see bibliotecadinamica.h).

#include <xlsxwriter.h>

namespace hojacalculo {

// libxlsxwriter's functions, opened on first use (see bibliotecadinamica.h).
struct FuncionesLibro {
    decltype(&::format_set_bg_color) format_set_bg_color;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_font_color) format_set_font_color;
    decltype(&::format_set_font_size) format_set_font_size;
    decltype(&::lxw_strerror) lxw_strerror;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_close) workbook_close;
    decltype(&::workbook_new) workbook_new;
    decltype(&::worksheet_merge_range) worksheet_merge_range;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_write_blank) worksheet_write_blank;
    decltype(&::worksheet_write_formula_num) worksheet_write_formula_num;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_string) worksheet_write_string;
};

// The functions, loaded at the first call. A failed load throws
// store::ErrorBiblioteca, and is tried again at the next use.
const FuncionesLibro& lx();

} // namespace hojacalculo
