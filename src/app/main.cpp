// Zeagron: nitrogen fertilization of maize.
#include "basedatos.h"
#include "inicio.h"
#include "principal.h"
#include "traducciones.h"

#include <malloc.h>

int main(int argc, char** argv) {
    // Writing a workbook frees zlib's compression state once per sheet, and
    // glibc would give that memory back to the system each time (a brk per
    // sheet): an export of 100 sheets took five times as long. Keeping up to
    // 16 MB of freed heap changes the program's peak and resident sizes by
    // well under a megabyte.
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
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
