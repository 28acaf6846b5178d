#pragma once
// Value codes shared by the windows: water condition, soil condition,
// limitations and curve levels, with the texts the program shows for them.

#include <QString>
#include <QStringList>

namespace codigos {

// Water condition at sowing: 1..4 in a scenario, "CC".."NP" in the curves.
inline QString condicionHidrica(int codigo) {
    static const QStringList t{QStringLiteral("Capacidad de campo"), QStringLiteral("Moderadamente húmedo"),
                               QStringLiteral("Seco"), QStringLiteral("Napa")};
    return codigo >= 1 && codigo <= 4 ? t[codigo - 1] : QString();
}
inline QString condicionHidricaCurva(int codigo) {
    static const QStringList t{QStringLiteral("CC"), QStringLiteral("MH"), QStringLiteral("SC"), QStringLiteral("NP")};
    return codigo >= 1 && codigo <= 4 ? t[codigo - 1] : QString();
}

// Soil condition 1..4, "C1".."C4" in the curves; any other code names none.
inline QString condicionSueloCurva(int codigo) {
    return codigo >= 1 && codigo <= 4 ? QStringLiteral("C%1").arg(codigo) : QString();
}

inline QString enfermedad(int codigo) {
    static const QStringList t{QStringLiteral("Sin enfermedades"), QStringLiteral("Ataques leves"),
                               QStringLiteral("Ataques medios"), QStringLiteral("Ataques severos")};
    return codigo >= 0 && codigo <= 3 ? t[codigo] : QString();
}
inline QString fosforo(int codigo) {
    static const QStringList t{QStringLiteral("mayor a 15 ppm"), QStringLiteral("entre 10 y 15 ppm"),
                               QStringLiteral("menor a 10 ppm")};
    return codigo >= 0 && codigo <= 2 ? t[codigo] : QString();
}
inline QString azufre(int codigo) {
    static const QStringList t{QStringLiteral("Sin deterioro"), QStringLiteral("Con deterioro")};
    return codigo >= 0 && codigo <= 1 ? t[codigo] : QString();
}

// Curve levels, in the order the program processes them, with their numbers.
inline const QStringList kNiveles{QStringLiteral("P20"), QStringLiteral("P80"), QStringLiteral("Prom.")};
inline int numeroNivel(const QString& nivel) {
    return nivel == QLatin1String("P20") ? 20 : nivel == QLatin1String("P80") ? 80 : 50;
}

// Colours are stored with red in the lowest byte, then green, then blue.
inline unsigned colorAEntero(int r, int g, int b) {
    return unsigned(r) | (unsigned(g) << 8) | (unsigned(b) << 16);
}

} // namespace codigos
