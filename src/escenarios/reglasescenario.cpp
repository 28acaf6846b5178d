/*
 * Decides from plain values what the scenario dialog lets the user pick and accept: readiness from
 * the texts of its lists, which hybrid positions drop out for a núcleo and date, and how
 * soil-condition codes map to carbon items and back.
 */
#include "reglasescenario.h"

#include "grilla.h"

namespace reglas {

bool listoAlMostrar(const EstadoEleccion& e) {
    return !e.cultivar.isEmpty() && !e.condHidrica.isEmpty() && !e.carbono.isEmpty() && e.haySerie;
}

bool listoCompleto(const EstadoEleccion& e) {
    return listoAlMostrar(e) && !e.fecha.isEmpty();
}

bool quitarPrimero(int nucleoId) {
    return nucleoId == 28;
}

bool quitarSegundoAlMostrar(int nucleoId, const QString& fecha) {
    const bool nucleo = nucleoId == 21 || nucleoId == 25 || nucleoId == 26;
    // Dates are compared as exact text, so any other spelling keeps the second hybrid.
    return nucleo && (fecha == QLatin1String("01-Dic") || fecha == QLatin1String("10-Dic"));
}

bool quitarSegundoAlElegir(int nucleoId, const QString& fecha) {
    const bool nucleo = nucleoId == 21 || nucleoId == 25 || nucleoId == 26 || nucleoId == 27;
    return nucleo &&
           (fecha == QLatin1String("01-Dic") || fecha == QLatin1String("10-Dic") || fecha == QLatin1String("1-Dic"));
}

// Positions refer to base, not to the result: with A, B, C and both flags set only C remains; with
// a single item sinSegundo changes nothing.
QStringList cultivaresVisibles(const QStringList& base, bool sinPrimero, bool sinSegundo) {
    QStringList visibles;
    for (int i = 0; i < base.size(); ++i) {
        if ((i == 0 && sinPrimero) || (i == 1 && sinSegundo))
            continue;
        visibles.append(base[i]);
    }
    return visibles;
}

int indiceCarbono(const QStringList& codigos, int condiSuelo) {
    const QString buscado = QStringLiteral("C") + QString::number(condiSuelo);
    int elegido = -1;
    // The loop never stops at a match, so codes C1, C2, C2 with condition 2 give 2.
    for (int i = 0; i < codigos.size(); ++i)
        if (codigos[i] == buscado)
            elegido = i;
    return elegido;
}

std::optional<quint8> condicionSueloDeCodigo(const QString& codigo) {
    if (codigo == QLatin1String("C1"))
        return 1;
    if (codigo == QLatin1String("C2"))
        return 2;
    if (codigo == QLatin1String("C3"))
        return 3;
    if (codigo == QLatin1String("C4"))
        return 4;
    return std::nullopt;
}

QString textoCarbono(double valor) {
    return formato::local().toString(valor, 'f', 2);
}

bool sinNapa(int nucleoId, int serieCodigo) {
    return nucleoId == 2 && serieCodigo == 6;
}

} // namespace reglas
