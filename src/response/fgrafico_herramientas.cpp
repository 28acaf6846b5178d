// The pocket calculator and the phenology window, opened from the analysis
// window's toolbar.

#include "calculadora.h"
#include "fenologia.h"
#include "fgrafico.h"
#include "manejadores.h"

#include <QPushButton>

void TFGrafico::conectarHerramientas() {
    platform::conectar(btnCalculadora, &QPushButton::clicked, this, &TFGrafico::btnCalculadoraClick);
    platform::conectar(btnUsoGrafico, &QPushButton::clicked, this, &TFGrafico::btnUsoGraficoClick);
}

void TFGrafico::btnCalculadoraClick() {
    if (FrmCalculadora)
        FrmCalculadora->exec();
}

void TFGrafico::btnUsoGraficoClick() {
    if (FFenologia)
        FFenologia->mostrar();
}
