// Chart titles and axis ranges of the analysis window, from the analysis.

#include "fgrafico.h"

#include "grafico.h"

#include <QPushButton>

using platform::Eje;

void TFGrafico::conectarEjes() {
    btnCamibarTitulo->setEnabled(false);
    btnAjustesEjes->setEnabled(false);
}

void TFGrafico::SetearTitulos() {
    auto titulo = [this](const char* columna, const QString& defecto) {
        const QString t = tabAnalisis.texto(QLatin1String(columna));
        return t.isEmpty() ? defecto : t;
    };
    const QString ejeN = QStringLiteral("Nitrógeno Disponible (Kg/ha)");
    Grafico->setTitulo(
        titulo("AnalisisTituloGrafico", QStringLiteral("Rendimiento de maíz en función del N disponible")));
    Grafico->setTituloEje(Eje::Izquierdo, titulo("AnalisisTituloEjeY", QStringLiteral("Rendimiento (Kg/ha) 14 % HR")));
    Grafico->setTituloEje(Eje::Inferior, titulo("AnalisisTituloEjeX", ejeN));
    Grafico2->setTitulo(titulo("AnalisisTituloGrafico2", QStringLiteral("Óptimo económico para la fertilización")));
    Grafico2->setTituloEje(Eje::Izquierdo,
                           titulo("AnalisisTituloEjeY2", QStringLiteral("Ingreso costo marginal (U$$/ha)")));
    Grafico2->setTituloEje(Eje::Inferior, titulo("AnalisisTituloEjeX2", ejeN));
}

void TFGrafico::SetearEjes() {
    auto aplicar = [this](platform::Grafico* g, Eje eje, const char* minimo, const char* maximo, const char* limite) {
        g->setRango(eje, tabAnalisis.numero(QLatin1String(minimo)), tabAnalisis.numero(QLatin1String(maximo)));
        g->setIncremento(eje, tabAnalisis.numero(QLatin1String(limite)));
    };
    aplicar(Grafico, Eje::Inferior, "AnalisisGraficoMinimoEjeX", "AnalisisGraficoMaximoEjeX",
            "AnalisisGraficoLimiteEjeX");
    aplicar(Grafico, Eje::Izquierdo, "AnalisisGraficoMinimoEjeY", "AnalisisGraficoMaximoEjeY",
            "AnalisisGraficoLimiteEjeY");
    aplicar(Grafico2, Eje::Inferior, "AnalisisGraficoMinimoEjeX2", "AnalisisGraficoMaximoEjeX2",
            "AnalisisGraficoLimiteEjeX2");
    aplicar(Grafico2, Eje::Izquierdo, "AnalisisGraficoMinimoEjeY2", "AnalisisGraficoMaximoEjeY2",
            "AnalisisGraficoLimiteEjeY2");
    Grafico->repintar();
}

void TFGrafico::SetearEjesYSecundarios() {
    auto aplicar = [this](platform::Grafico* g, const char* minimo, const char* maximo, const char* limite) {
        const int mi = tabAnalisis.entero(QLatin1String(minimo));
        const int ma = tabAnalisis.entero(QLatin1String(maximo));
        const int li = tabAnalisis.entero(QLatin1String(limite));
        if (mi == 0 && ma == 0 && li == 0) {
            g->setAutomatico(Eje::Derecho, true);
            return;
        }
        g->setRango(Eje::Derecho, mi, ma);
        g->setIncremento(Eje::Derecho, li);
    };
    aplicar(Grafico, "AnalisisGraficoMinimoEjeY3", "AnalisisGraficoMaximoEjeY3", "AnalisisGraficoLimiteEjeY3");
    aplicar(Grafico2, "AnalisisGraficoMinimoEjeY4", "AnalisisGraficoMaximoEjeY4", "AnalisisGraficoLimiteEjeY4");
}
