/*
 * Opens a shared library with dlopen, binding all its symbols at load time and keeping them local
 * to it, then looks up functions by name; either failure throws ErrorBiblioteca naming the use,
 * the soname and the cause.
 */
#include "bibliotecadinamica.h"

#include <dlfcn.h>

namespace store {

BibliotecaDinamica::BibliotecaDinamica(const char* soname, const QString& uso)
    : soname_(QString::fromLatin1(soname)), uso_(uso) {
    manejador_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!manejador_) {
        const char* causa = dlerror();
        throw ErrorBiblioteca(QStringLiteral("No se pudo cargar la biblioteca de %1 (%2): %3. Reinstale el programa.")
                                  .arg(uso_, soname_, QString::fromLocal8Bit(causa ? causa : "causa desconocida")));
    }
}

void* BibliotecaDinamica::direccion(const char* nombre) const {
    // Clears any error left by an earlier loader call before this lookup.
    dlerror();
    void* p = dlsym(manejador_, nombre);
    if (!p)
        throw ErrorBiblioteca(QStringLiteral("La biblioteca de %1 (%2) no tiene la función %3. Reinstale el programa.")
                                  .arg(uso_, soname_, QString::fromLatin1(nombre)));
    return p;
}

} // namespace store
