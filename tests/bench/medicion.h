#pragma once
// What the benchmarks share: the reference rows of a test region (one
// hybrid, one series, a curve per level and, where asked, phenology) in the
// program folder's database, timing a piece of work a number of times from
// the event loop, and printing the figures.

#include "basedatos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <type_traits>

namespace medicion {

inline QTextStream& salida() {
    static QTextStream s(stdout);
    return s;
}

// Region 901 (N 0 to 250), hybrid 901, series 9001, multipliers 0.9 x 1 and
// one curve per level, b = bP20 + pasoB x level (P20, P80, Prom.).
inline void insertarReferencia(double bP20 = 45, double pasoB = 0, bool fenologia = true) {
    store::ejecutar(QStringLiteral("INSERT INTO Nucleos (NucleoID, NucleoNombre, NucleoRangoInferior, "
                                   "NucleoRangoSuperior) VALUES (901, 'Núcleo de prueba', 0, 250)"));
    store::ejecutar(QStringLiteral("INSERT INTO Cultivares VALUES (901, 'Híbrido de prueba', 'HP 901')"));
    store::ejecutar(QStringLiteral(
        "INSERT INTO Series (SerieCodigo, SerieNombre, SerieOrden) VALUES (9001, 'Serie de prueba', 1)"));
    store::ejecutar(QStringLiteral("INSERT INTO NUCLEOFOSFORO VALUES (901, 0, 0.9)"));
    store::ejecutar(QStringLiteral("INSERT INTO NUCLEOAZUFRE VALUES (901, 0, 1)"));
    const char* niveles[] = {"P20", "P80", "Prom."};
    for (int n = 0; n < 3; ++n)
        store::ejecutar(
            QStringLiteral("INSERT INTO Curvas (CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, "
                           "CurvaSerie, CurvaCurva, CurvaValorA, CurvaValorB, CurvaValorC, "
                           "CURVACONDICIONSUELO, CURVAFECHASIEMBRA) VALUES ('Núcleo de prueba', 'Híbrido de prueba', "
                           "'CC', 'Serie de prueba', ?, ?, ?, -0.11, 'C1', '15/09')"),
            {QString::fromLatin1(niveles[n]), 3000 + 1000 * n, bP20 + pasoB * n});
    if (!fenologia)
        return;
    for (int d = 0; d < 10; ++d)
        store::ejecutar(QStringLiteral("INSERT INTO FENOLOGIA VALUES (901, 901, '15/09', ?, ?, ?)"),
                        {QStringLiteral("1900-12-%1T00:00:00").arg(10 + d),
                         QStringLiteral("1901-02-%1T00:00:00").arg(10 + d), 0.1 * (d + 1)});
}

// The scenarios of an analysis, all on the reference rows, with the three
// levels shown and the secondary curves as asked.
inline void insertarEscenarios(int analisis, int escenarios, bool secundarias) {
    for (int e = 0; e < escenarios; ++e)
        store::ejecutar(
            QStringLiteral("INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, "
                           "EscenarioCultivarID, EscenarioSerieCodigo, EscenarioCondicionHidrica, "
                           "EscenarioCondicionSuelo, EscenarioModFosforo, EscenarioModAzufre, EscenarioFechaSiembra, "
                           "EscenarioP80, EscenarioProm, EscenarioP20, EscenarioIncremento, EscenarioMargen) "
                           "VALUES (?, ?, 901, 901, 9001, 1, 1, 0, 0, '15/09', 1, 1, 1, ?, ?)"),
            {analisis, QStringLiteral("Escenario %1").arg(e + 1), secundarias, secundarias});
}

struct Cifras {
    double minimo, mediana, p90, peor;
};

inline Cifras cifras(QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms[ms.size() / 2], ms[std::min<qsizetype>(ms.size() - 1, (ms.size() * 9) / 10)], ms.last()};
}

// Times f, run veces times, each from the event loop with the events of the
// former run handled (the drawing among them). f may take the run's number.
template <typename F> Cifras medir(int veces, F&& f) {
    QList<double> ms;
    for (int i = 0; i < veces; ++i) {
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        if constexpr (std::is_invocable_v<F, int>)
            f(i);
        else
            f();
        ms.append(t.nsecsElapsed() / 1e6);
    }
    return cifras(ms);
}

inline void informar(const QString& que, const Cifras& c, const QString& extra = QString()) {
    salida() << qSetFieldWidth(58) << Qt::left << que << qSetFieldWidth(0)
             << QStringLiteral("min %1 ms, mediana %2 ms, p90 %3 ms, peor %4 ms")
                    .arg(c.minimo, 0, 'f', 2)
                    .arg(c.mediana, 0, 'f', 2)
                    .arg(c.p90, 0, 'f', 2)
                    .arg(c.peor, 0, 'f', 2)
             << extra << "\n";
    salida().flush();
}

} // namespace medicion
