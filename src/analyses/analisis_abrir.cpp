/*
 * Each opener builds its window on the stack, runs it modally with exec, and destroys it when exec
 * returns.
 */
#include "analisis_abrir.h"

#include "listaanalisis.h"
#include "nuevoanalisis.h"

void AbrirNuevoAnalisis(QWidget* padre) {
    TFNuevoAnalisis editor(padre);
    editor.exec();
}

void AbrirListaAnalisis(QWidget* padre) {
    TFABMAnalisis lista(padre);
    lista.exec();
}
