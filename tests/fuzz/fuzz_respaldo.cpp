// Fuzz target: the backup archive reader. The bytes are read as a zip
// archive (members found by base name, duplicates and sizes checked), and
// also as the text of a member: decoded, split into lines and checked the
// way a restore checks its three members. No database is touched.

#include "lineasrespaldo.h"
#include "respaldo.h"
#include "zipmemoria.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QByteArray bytes(reinterpret_cast<const char*>(datos), qsizetype(tamano));
    using namespace store::respaldo;
    try {
        const auto miembros =
            store::leerMiembrosDe(bytes, {kMiembroAnalisis, kMiembroEscenarios, kMiembroEstado}, 1 << 20);
        interpretar(miembros);
    } catch (const store::ErrorArchivo&) {
    }
    const QString texto = decodificar(bytes);
    const QList<Linea> lineas = partirLineas(texto);
    for (const Linea& l : lineas)
        for (const Campo& c : l.campos) {
            (void)leerReal(c.texto);
            (void)leerEntero(c.texto);
            (void)leerLogico(c.texto);
        }
    try {
        interpretar({{kMiembroAnalisis, bytes}, {kMiembroEscenarios, bytes}, {kMiembroEstado, bytes}});
    } catch (const store::ErrorArchivo&) {
    }
    // What we write from the fields reads back to the same fields.
    QString salida;
    for (const Linea& l : lineas) {
        QList<std::optional<QString>> valores;
        for (const Campo& c : l.campos)
            valores.append(c.vacioDesnudo() ? std::nullopt : std::optional<QString>(c.texto));
        agregarLinea(salida, valores);
    }
    // (Compared as text: random UTF-16 holds lone surrogates, which no encoding
    // carries and no database column holds.)
    const QList<Linea> otra = partirLineas(salida);
    if (otra.size() != lineas.size())
        __builtin_trap();
    for (qsizetype i = 0; i < otra.size(); ++i) {
        if (otra[i].campos.size() != lineas[i].campos.size())
            __builtin_trap();
        for (qsizetype k = 0; k < otra[i].campos.size(); ++k)
            if (otra[i].campos[k].texto != lineas[i].campos[k].texto ||
                otra[i].campos[k].vacioDesnudo() != lineas[i].campos[k].vacioDesnudo())
                __builtin_trap();
    }
    return 0;
}
