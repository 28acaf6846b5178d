// Fuzz target: the region-file line parser of the map pictures. The bytes
// are decoded as a region file; every line is read into a shape, hit-tested,
// given an area, and its description read, replaced and moved.

#include "regionesmapa.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QByteArray bytes(reinterpret_cast<const char*>(datos), qsizetype(tamano));
    const QStringList lineas = mapimg::decodificarLineas(bytes);
    mapimg::IndiceRegiones indice;
    for (const QString& l : lineas) {
        const mapimg::Forma f = mapimg::leerForma(l);
        (void)f.contiene(10, 10);
        (void)f.contiene(-5, 300);
        (void)mapimg::ptinline(l, 50, 50);
        // (The box may span the whole int range: its sides are taken in 64
        // bits, and their product compared by division, which cannot overflow.)
        const qint64 ancho = qint64(f.limites.right()) - f.limites.left() + 1;
        const qint64 alto = qint64(f.limites.bottom()) - f.limites.top() + 1;
        constexpr qint64 kTope = 250'000;
        if (f.valida && ancho > 0 && alto > 0 && ancho <= kTope / alto)
            (void)f.region();
        (void)mapimg::descripcion(l);
        (void)mapimg::conDescripcion(l, QStringLiteral("Nuevo"));
        (void)mapimg::desplazada(l, 3, -7);
        QString resto = l;
        for (int i = 0; i < 8; ++i)
            (void)mapimg::nextint(resto);
        (void)mapimg::convertirEntero(l);
    }
    (void)indice.buscar(lineas, 20, 20);
    return 0;
}
