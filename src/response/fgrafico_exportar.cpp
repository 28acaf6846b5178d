// The spreadsheet export of the analysis window.

#include "fgrafico.h"

#include <QPushButton>

void TFGrafico::conectarExportar() {
    Button7->setEnabled(false);
}
