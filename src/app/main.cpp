// Zeagron: nitrogen fertilization of maize.
#include "basedatos.h"
#include "inicio.h"
#include "principal.h"
#include "traducciones.h"

int main(int argc, char** argv) {
    Aplicacion app(argc, argv);
    CargarTraduccionesQt();
    CrearVentanaPrincipal();
    FMain->showMaximized();
    CrearVentanasTrasPrimerCuadro();
    const int resultado = app.exec();
    DestruirVentanasDeInicio();
    RutaPrograma.clear();
    return resultado;
}
