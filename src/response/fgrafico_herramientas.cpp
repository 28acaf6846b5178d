// The pocket calculator and the phenology window, opened from the analysis
// window's toolbar.

#include "fgrafico.h"

#include <QPushButton>

void TFGrafico::conectarHerramientas() {
    for (QPushButton* b : {btnCalculadora, btnUsoGrafico})
        b->setEnabled(false);
}
