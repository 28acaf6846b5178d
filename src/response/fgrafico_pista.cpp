// The hover hint over the curves and the enlarged charts opened by a click.

#include "fgrafico.h"

void TFGrafico::conectarPista() {}
