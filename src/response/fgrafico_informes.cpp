// The printed reports and the chart copies of the analysis window.

#include "fgrafico.h"

#include <QPushButton>

void TFGrafico::conectarInformes() {
    for (QPushButton* b : {btnInforme, btnImprimirGrafico, btnCopiarGrafico})
        b->setEnabled(false);
}
