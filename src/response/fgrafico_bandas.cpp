// The sensitivity block of the analysis window and the bands it paints on
// the economic charts.

#include "fgrafico.h"

#include "bandas.h"
#include "curvas.h"
#include "fgrafico_interno.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "manejadores.h"
#include "numeros.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>

#include <cmath>

namespace {

// The four sliders: the edit each one writes, the column it is stored in, and
// whether it runs upside down (a lower percentage).
struct Deslizador {
    QSlider* TFGrafico::*deslizador;
    QLineEdit* TFGrafico::*edit;
    const char* columna;
    bool inferior;
    void (TFGrafico::*cambio)();
};
constexpr Deslizador kDeslizadores[] = {
    {&TFGrafico::rxSMax1, &TFGrafico::edtMax1, "AnalisisMaximoGrano", false, &TFGrafico::rxSMax1Change},
    {&TFGrafico::rxSMin1, &TFGrafico::edtMin1, "AnalisisMinimoGrano", true, &TFGrafico::rxSMin1Change},
    {&TFGrafico::rxSMax2, &TFGrafico::edtMax2, "AnalisisMaximoFert", false, &TFGrafico::rxSMax2Change},
    {&TFGrafico::rxSMin2, &TFGrafico::edtMin2, "AnalisisMinimoFert", true, &TFGrafico::rxSMin2Change},
};

const Deslizador* descripcion(const TFGrafico* v, const QSlider* s) {
    for (const Deslizador& d : kDeslizadores)
        if (v->*d.deslizador == s)
            return &d;
    return nullptr;
}

const QColor kPlata(0xC0, 0xC0, 0xC0);
// The cost band in vertical lines, the income bands in lines falling from
// the upper left to the lower right.
constexpr Qt::BrushStyle kTramaCosto = Qt::VerPattern;
constexpr Qt::BrushStyle kTramaIngreso = Qt::FDiagPattern;

QString textoOCero(const QString& texto) {
    return texto.trimmed().isEmpty() ? QStringLiteral("0") : texto;
}

} // namespace

void TFGrafico::conectarBandas() {
    for (const Deslizador& d : kDeslizadores) {
        QSlider* s = this->*d.deslizador;
        s->setSingleStep(10);
        s->setPageStep(10);
        s->setEnabled(false);
        platform::conectar(s, &QSlider::valueChanged, this, d.cambio);
        // A drag is stored once, where the thumb is let go.
        platform::conectar(s, &QSlider::sliderReleased, this,
                           [this, &d] { GuardarCampoDesdeEdit(tabAnalisis, this->*d.edit, QLatin1String(d.columna)); });
    }
    // The edits only show what the sliders and the inputs say.
    for (QLineEdit* e : {edtMax1, edtMed1, edtMin1, edtMax2, edtMed2, edtMin2}) {
        e->setAlignment(Qt::AlignCenter);
        e->setEnabled(false);
    }
    // Setting the tick from code must repaint as a click does: the economic
    // inputs refresh the bands by unticking and ticking the box.
    platform::conectar(chkarea, &QCheckBox::toggled, this, &TFGrafico::chkAreaClick);
    chkarea->setChecked(false);

    Grafico2->setAlDibujar([this](QPainter& p) { pintarBandas(*Grafico2, p); });
    if (frmGraficoAnalisis)
        frmGraficoAnalisis->setVentanaAnalisis(this);
}

void TFGrafico::chkAreaClick() {
    const bool graficar = chkarea->isChecked();
    for (const Deslizador& d : kDeslizadores)
        (this->*d.deslizador)->setEnabled(graficar);
    refrescarBandas();
}

void TFGrafico::rxSMax1Change() {
    deslizadorMovido(rxSMax1);
}

void TFGrafico::rxSMin1Change() {
    deslizadorMovido(rxSMin1);
}

void TFGrafico::rxSMax2Change() {
    deslizadorMovido(rxSMax2);
}

void TFGrafico::rxSMin2Change() {
    deslizadorMovido(rxSMin2);
}

void TFGrafico::deslizadorMovido(QSlider* deslizador) {
    const Deslizador* d = descripcion(this, deslizador);
    if (!d)
        return;
    const int valor = deslizador->value();
    QLineEdit* edit = this->*d->edit;
    edit->setText(QString::number(d->inferior ? bandas::porcentajeMinimo(valor) : valor));
    refrescarBandas();
    // While the thumb is dragged every step repaints; the store waits for
    // the release. A keyboard or wheel step is stored at once.
    if (!deslizador->isSliderDown())
        GuardarCampoDesdeEdit(tabAnalisis, edit, QLatin1String(d->columna));
}

void TFGrafico::GuardarCampoDesdeEdit(ConsultaEditable& datos, QLineEdit* edit, const QString& campo) {
    const std::optional<double> numero = platform::leerNumero(edit->text());
    if (!numero || !datos.activa() || datos.eof())
        return;
    if (datos.enEdicion())
        datos.publicar();
    datos.editar();
    datos.asignar(campo, int(std::lround(*numero)));
    datos.publicar();
}

void TFGrafico::refrescarBandas() {
    for (platform::Grafico* g : graficosEconomicos())
        g->repintar();
}

void TFGrafico::cargarSensibilidad() {
    // The rebuild writes the edits itself and sets the sliders without their
    // handlers: nothing is stored, and edit and slider agree from the start.
    for (const Deslizador& d : kDeslizadores) {
        const int porcentaje = bandas::porcentajeGuardado(tabAnalisis.valor(QLatin1String(d.columna)));
        (this->*d.edit)->setText(QString::number(porcentaje));
        QSlider* s = this->*d.deslizador;
        const QSignalBlocker bloqueo(s);
        s->setValue(d.inferior ? bandas::deslizadorMinimo(porcentaje) : porcentaje);
    }
    edtMed1->setText(textoOCero(EPrecio->text()));
    edtMed2->setText(textoOCero(ECostoFert->text()));
    PrimeraVez = false;
}

void TFGrafico::registrarBandas(const EscenarioLeido& e, int indice) {
    // Painted P80, Prom., P20: where bands overlap, the P20 hatch lies on top.
    for (const int n : {curvas::NivelP80, curvas::NivelProm, curvas::NivelP20}) {
        const curvas::PuntosNivel& puntos = e.puntos[n];
        // A level without a curve draws nothing and gets no band.
        if (!e.coeficientes[n] || puntos.ingresoMarginal.isEmpty())
            continue;
        bandasNiveles.append({indice,
                              n,
                              {e.modificador, e.coeficientes[n]->b, e.coeficientes[n]->c,
                               puntos.ingresoMarginal.first().x(), puntos.ingresoMarginal.last().x()}});
    }
}

void TFGrafico::pintarBandas(platform::Grafico& grafico, QPainter& pintor) const {
    QList<platform::Grafico::Cuadrilatero> cuadrilateros;
    for (const BandaPintada& b : bandasDe(grafico))
        cuadrilateros.append({b.esquinas, b.color, b.trama});
    grafico.pintarCuadrilateros(pintor, cuadrilateros);
}

QList<TFGrafico::BandaPintada> TFGrafico::bandasDe(platform::Grafico& grafico) const {
    QList<BandaPintada> lista;
    if (!chkarea->isChecked())
        return lista;
    const std::optional<double> minFert = platform::leerNumero(edtMin2->text());
    const std::optional<double> maxFert = platform::leerNumero(edtMax2->text());
    if (minFert && maxFert) {
        const auto costo =
            bandas::bandaCosto(platform::leerNumero(ECostoFert->text()), nitrogenoPorTonelada(), *minFert, *maxFert);
        if (costo)
            lista.append({*costo, kPlata, kTramaCosto});
    }

    const std::optional<double> precio = platform::leerNumero(EPrecio->text());
    const std::optional<double> minGrano = platform::leerNumero(edtMin1->text());
    const std::optional<double> maxGrano = platform::leerNumero(edtMax1->text());
    if (!precio || !minGrano || !maxGrano)
        return lista;
    const bandas::Rango rango = bandas::rango(*precio, *minGrano, *maxGrano);
    for (const BandaNivel& b : bandasNiveles) {
        // Only where the level's curve is drawn and shown; its colour is the
        // scenario's as it stands now.
        const QList<platform::Serie*> series = seriesEscenario(&grafico, b.indice);
        if (series.isEmpty())
            continue;
        const platform::Serie* curva = series[2 * b.nivel];
        if (!curva->active())
            continue;
        lista.append({bandas::bandaIngreso(b.figuras, rango), curva->color(), kTramaIngreso});
    }
    return lista;
}
