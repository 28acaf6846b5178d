// Scenario management in the analysis window: adding, modifying and
// deleting scenarios, and the scenario and chart colours.

#include "fgrafico.h"

#include <QPushButton>

void TFGrafico::conectarEscenarios() {
    for (QPushButton* b : {Button3, Button4, Button5, Button6, Button8})
        b->setEnabled(false);
}
