// Chart titles and axis ranges of the analysis window, from the analysis;
// and the buttons that open the axis and title dialogs.

#include "fgrafico.h"

#include "cambiotitulo.h"
#include "ejes.h"
#include "grafico.h"
#include "manejadores.h"

#include <QPushButton>

using platform::Eje;

void TFGrafico::conectarEjes() {
    platform::conectar(btnAjustesEjes, &QPushButton::clicked, this, &TFGrafico::btnAjustesEjesClick);
    platform::conectar(btnCamibarTitulo, &QPushButton::clicked, this, &TFGrafico::btnCamibarTituloClick);
}

void TFGrafico::btnAjustesEjesClick() {
    if (!tabAnalisis.activa() || tabAnalisis.eof())
        return;
    TfrmEjes dialogo(*this, this);
    dialogo.exec();
}

void TFGrafico::btnCamibarTituloClick() {
    if (!tabAnalisis.activa() || tabAnalisis.eof())
        return;
    TfrmCambioTitulo dialogo(*this, this);
    dialogo.exec();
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

namespace {
// The stored minimum, maximum and increment of an axis (empty reads 0).
ejes::Valores guardados(const ConsultaEditable& tab, int eje) {
    const ejes::Columnas& c = ejes::columnas()[eje];
    return {tab.valor(QLatin1String(c.minimo)).toLongLong(), tab.valor(QLatin1String(c.maximo)).toLongLong(),
            tab.valor(QLatin1String(c.limite)).toLongLong()};
}
} // namespace

void TFGrafico::SetearEjes() {
    auto aplicar = [this](platform::Grafico* g, Eje eje, int cual) {
        ejes::Valores v = guardados(tabAnalisis, cual);
        // A stored pair that is no range (from a restore, say) would leave
        // the former analysis's axis: the chart takes its usual one.
        if (v[0] >= v[1])
            v = *ejes::rangoPorDefecto(cual);
        g->setRango(eje, double(v[0]), double(v[1]));
        g->setIncremento(eje, double(v[2]));
    };
    aplicar(Grafico, Eje::Inferior, ejes::X);
    aplicar(Grafico, Eje::Izquierdo, ejes::Y);
    aplicar(Grafico2, Eje::Inferior, ejes::X2);
    aplicar(Grafico2, Eje::Izquierdo, ejes::Y2);
    Grafico->repintar();
}

void TFGrafico::SetearEjesYSecundarios() {
    auto aplicar = [this](platform::Grafico* g, int cual) {
        const ejes::Valores v = guardados(tabAnalisis, cual);
        // All three 0, or no range: the axis scales itself.
        if (ejes::automatico(v) || v[0] >= v[1]) {
            g->setAutomatico(Eje::Derecho, true);
            return;
        }
        g->setRango(Eje::Derecho, double(v[0]), double(v[1]));
        g->setIncremento(Eje::Derecho, double(v[2]));
    };
    aplicar(Grafico, ejes::Y3);
    aplicar(Grafico2, ejes::Y4);
}
