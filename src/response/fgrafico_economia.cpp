// The economic inputs of the analysis window: the fertilizer's cost, the
// grain price, the reference nitrogen, and the nitrogen-cost line.

#include "fgrafico.h"

#include "basedatos.h"
#include "consulta.h"
#include "curvas.h"
#include "dialogos.h"
#include "estado.h"
#include "fertilizantes.h"
#include "fgrafico_interno.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "manejadores.h"
#include "ndispreferencia.h"
#include "numeros.h"
#include "salidacampo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using fgrafico::leerNoNegativo;

namespace {

const QString kTituloCostoN = QStringLiteral("Costo del N");
const QString kMinimoNDisp = QStringLiteral("El N disponible de referencia debe tener un valor mínimo de 50 kg/ha.");
const QString kNDispNoNumero = QStringLiteral("El N disponible de referencia debe ser un número, en kg/ha.");
const QString kCostoNoValido =
    QStringLiteral("El costo del fertilizante debe ser un número mayor o igual a 0, en u$s por tonelada.");
const QString kPrecioNoValido =
    QStringLiteral("El precio del grano debe ser un número mayor o igual a 0, en u$s por tonelada.");
const QString kSinCostoN = QStringLiteral(
    "El fertilizante elegido no tiene nitrógeno: sin costo del kg de N no se grafican el margen ni la banda de costo.");
constexpr double kMinimoNDispRef = 50;

// The reference nitrogen's ceiling is the one the calculator sets for the
// nitrogen it reaches: a larger figure is no field's (a slip such as twenty
// nines), and the field refuses it as the calculator does.
double maximoNDispRef() {
    return ndisp::maximo(ndisp::NDisp);
}

QString textoMaximoNDisp() {
    return QStringLiteral("El N disponible de referencia debe tener un valor máximo de %1 kg/ha.")
        .arg(platform::textoNumero(maximoNDispRef()));
}

// A reference nitrogen the field takes (within its minimum and its ceiling).
bool nDispAceptable(double n) {
    return n >= kMinimoNDispRef && n <= maximoNDispRef();
}

// Why a number is not taken as the reference nitrogen.
QString rechazoNDisp(double n) {
    return n < kMinimoNDispRef ? kMinimoNDisp : textoMaximoNDisp();
}

void avisar(QWidget* padre, const QString& texto) {
    platform::dialogos().mensaje(padre, texto, platform::kAtencion, platform::Icono::Informacion);
}

} // namespace

class TFGrafico::SalidasEconomia : public SalidasCampos {
public:
    using SalidasCampos::SalidasCampos;
};

void TFGrafico::conectarEconomia() {
    ECostoFert->setAlignment(Qt::AlignRight);
    ENDispRef->setAlignment(Qt::AlignRight);
    ENDispRef->setToolTip(QStringLiteral("Nivel de N según restricción \no manejo típico del productor o grupo\n"
                                         "(N para referencia)"));
    lblGuiaNDispRef->setText(QStringLiteral("Nivel de N según restricción o manejo típico del productor o grupo"));
    lblSinCostoN->setText(kSinCostoN);
    lblSinCostoN->hide();
    platform::conectar(ENDispRef, &QLineEdit::textChanged, this,
                       [this](const QString& texto) { lblGuiaNDispRef->setVisible(texto.isEmpty()); });

    platform::conectar(CBFertilizantes, &QComboBox::activated, this, [this] {
        CBFertilizantesClick();
        CBFertilizantesChange();
    });
    platform::conectar(ECostoFert, &QLineEdit::textChanged, this, &TFGrafico::ECostoFertChange);
    platform::conectar(EPrecio, &QLineEdit::textChanged, this, &TFGrafico::EPrecioChange);
    platform::conectar(Button2, &QPushButton::clicked, this, &TFGrafico::Button2Click);

    salidasEconomia = new SalidasEconomia(this);
    salidasEconomia->vigilar(
        ECostoFert, [this] { ECostoFertExit(); }, [this] { ECostoFertKeyPress(); }, true);
    salidasEconomia->vigilar(EPrecio, [this] { EPrecioExit(); });
    salidasEconomia->vigilar(
        ENDispRef,
        [this] {
            // "Calcular" is the way to fill the reference nitrogen: going
            // there from an empty field or one out of range is no mistake to
            // stop, and the click must open the calculator. A valid value
            // typed on the way is still stored, and an empty field shows
            // the stored one again.
            if (QApplication::focusWidget() == Button2 && !ENDispRef->text().trimmed().isEmpty()) {
                const std::optional<double> n = platform::leerNumero(ENDispRef->text());
                if (!n || !nDispAceptable(*n))
                    return;
            }
            EdtMargenExit();
        },
        [this] { ENDispRefKeyPress(); }, true);
}

bool TFGrafico::dejarCampoAlCerrar() {
    return salidasEconomia->alCerrar(focusWidget());
}

// -------------------------------------------------------------- cost line

void TFGrafico::GraficarCostoN() {
    const std::optional<double> kgN = nitrogenoPorTonelada();
    const std::optional<double> costo = platform::leerNumero(ECostoFert->text());
    // Without a fertilizer that holds nitrogen, or without a cost, there is
    // no cost of a kilogram of nitrogen to draw.
    const bool dibujar = kgN && costo;
    // The line is redrawn whenever the fertilizer changes: the panel says
    // here why the margin is missing.
    lblSinCostoN->setVisible(fertilizanteSinNitrogeno());
    QList<QPointF> puntos;
    if (dibujar) {
        const double c = *costo / *kgN;
        puntos.reserve(251);
        for (int n = 0; n <= 250; ++n)
            puntos.append({double(n), c});
    }
    QHash<platform::Grafico*, platform::Serie*> anteriores;
    std::swap(anteriores, lineasCostoN);
    for (platform::Grafico* g : graficosEconomicos()) {
        platform::Serie* linea = anteriores.value(g);
        // The line is always the chart's last series. A line that stays only
        // takes its new points: removing and appending it would lay the
        // legend and every curve of the chart out again.
        const bool ultima = linea && g->cantidadSeries() > 0 && g->serie(g->cantidadSeries() - 1) == linea;
        if (ultima && !dibujar)
            g->quitarUltimaSerie();
        if (!dibujar)
            continue;
        platform::Serie* s =
            ultima ? linea : g->agregarSerie(platform::Estilo::Linea, platform::EjeVertical::Izquierdo);
        s->setTitle(kTituloCostoN);
        s->setColor(Qt::black);
        s->setPenWidth(3);
        s->setTag(0);
        s->setActive(true);
        s->reemplazar(puntos);
        lineasCostoN.insert(g, s);
    }
}

void TFGrafico::refrescarMargenes() {
    if (!qryGrilla.activa() || qryGrilla.vacia() || !tabAnalisis.activa() || tabAnalisis.eof())
        return;
    // The values the last rebuild drew with, but the new cost.
    const double nRef = tabAnalisis.valor(QStringLiteral("AnalisisNDispRef")).toDouble();
    const double precio = tabEstado().valor(QStringLiteral("PrecioTrigo")).toDouble();
    const double costo = CostoMargen();
    const bool sinCostoN = fertilizanteSinNitrogeno();
    const int actual = qryGrilla.posicion();
    for (int f = 0; f < qryGrilla.cantidad(); ++f) {
        const int indice = qryGrilla.valor(f, QStringLiteral("ESCENARIOINDICE")).toInt();
        if (seriesEscenario(Grafico2, indice).isEmpty())
            continue;
        qryGrilla.irA(f);
        double fosforo = 0, azufre = 0;
        ObtenerModificadores(fosforo, azufre);
        const int desde = qryGrilla.entero(QStringLiteral("NUCLEORANGOINFERIOR"));
        const int hasta = qryGrilla.entero(QStringLiteral("NUCLEORANGOSUPERIOR"));
        for (int n = 0; n < 3; ++n) {
            const curvas::DefinicionNivel& nivel = curvas::niveles()[n];
            const curvas::Coeficientes k{qryGrilla.numero(QLatin1String(nivel.columnaA)),
                                         qryGrilla.numero(QLatin1String(nivel.columnaB)),
                                         qryGrilla.numero(QLatin1String(nivel.columnaC))};
            const QList<QPointF> margen =
                sinCostoN ? QList<QPointF>()
                          : curvas::calcularPuntos(fosforo * azufre, k, desde, hasta, nRef, precio, costo).margen;
            for (platform::Grafico* g : graficosEconomicos()) {
                const QList<platform::Serie*> s = seriesEscenario(g, indice);
                // A level without a curve row drew nothing, and still does.
                if (!s.isEmpty() && s[2 * n]->cantidadPuntos() > 0)
                    s[2 * n + 1]->reemplazar(margen);
            }
        }
    }
    qryGrilla.irA(actual);
}

// ------------------------------------------------------------------ edits

void TFGrafico::ECostoFertChange() {
    edtMed2->setText(ECostoFert->text().isEmpty() ? QStringLiteral("0") : ECostoFert->text());
}

void TFGrafico::EPrecioChange() {
    edtMed1->setText(EPrecio->text().isEmpty() ? QStringLiteral("0") : EPrecio->text());
}

void TFGrafico::refrescarGraficar() {
    chkarea->setChecked(false);
    chkarea->setChecked(true);
}

void TFGrafico::guardarCosto(double costo) {
    if (tabAnalisis.activa() && !tabAnalisis.eof()) {
        tabAnalisis.asignar(QStringLiteral("AnalisisCostoFertTn"), costo);
        tabAnalisis.publicar();
    }
    GraficarCostoN();
    refrescarMargenes();
}

void TFGrafico::ECostoFertExit() {
    if (ECostoFert->text().trimmed().isEmpty()) {
        salidasEconomia->devolverFoco(ECostoFert, false);
        return;
    }
    const std::optional<double> costo = leerNoNegativo(ECostoFert->text());
    if (!costo) {
        avisar(this, kCostoNoValido);
        salidasEconomia->devolverFoco(ECostoFert);
        return;
    }
    guardarCosto(*costo);
    refrescarGraficar();
}

void TFGrafico::ECostoFertKeyPress() {
    const std::optional<double> costo = leerNoNegativo(ECostoFert->text());
    if (!costo) {
        if (!ECostoFert->text().trimmed().isEmpty())
            avisar(this, kCostoNoValido);
        ECostoFert->selectAll();
        return;
    }
    guardarCosto(*costo);
    // Leaving the cost this way runs its exit as well.
    EPrecio->setFocus(Qt::OtherFocusReason);
    EPrecio->selectAll();
}

void TFGrafico::EPrecioExit() {
    if (EPrecio->text().trimmed().isEmpty()) {
        salidasEconomia->devolverFoco(EPrecio, false);
        return;
    }
    const std::optional<double> precio = leerNoNegativo(EPrecio->text());
    if (!precio) {
        avisar(this, kPrecioNoValido);
        salidasEconomia->devolverFoco(EPrecio);
        return;
    }
    // The state row keeps the price; it is posted when the window closes.
    if (!tabEstado().activa())
        tabEstado().abrir();
    tabEstado().asignar(QStringLiteral("PrecioTrigo"), *precio);
    if (qryGrilla.enEdicion())
        qryGrilla.publicar();
    // The price itself is posted when the window closes; a database that
    // refuses the rebuild's writes now refuses that post too, and the user
    // has been told already.
    try {
        FormShow();
    } catch (...) {
        precioRechazado_ = true;
        throw;
    }
    precioRechazado_ = false;
    refrescarGraficar();
    if (!store::BDGranolex().causaSoloLectura().isEmpty())
        avisarSinGuardar();
}

void TFGrafico::guardarNDispRef(double valor) {
    if (tabAnalisis.activa() && !tabAnalisis.eof()) {
        tabAnalisis.asignar(QStringLiteral("AnalisisNDispRef"), valor);
        tabAnalisis.publicar();
    }
    if (qryGrilla.enEdicion())
        qryGrilla.publicar();
    FormShow();
}

void TFGrafico::EdtMargenExit() {
    // An empty field holds nothing to keep or to refuse (a new analysis
    // opens with it empty): the stored value stays, the field shows it as
    // the next rebuild would, and the user goes on, or the window closes.
    if (ENDispRef->text().trimmed().isEmpty()) {
        if (tabAnalisis.activa() && !tabAnalisis.eof())
            ENDispRef->setText(curvas::textoNumero(tabAnalisis.valor(QStringLiteral("AnalisisNDispRef"))));
        return;
    }
    const std::optional<double> n = platform::leerNumero(ENDispRef->text());
    if (!n) {
        avisar(this, kNDispNoNumero);
        salidasEconomia->devolverFoco(ENDispRef);
        return;
    }
    if (nDispAceptable(*n)) {
        guardarNDispRef(*n);
    } else {
        avisar(this, rechazoNDisp(*n));
        salidasEconomia->devolverFoco(ENDispRef);
    }
    refrescarGraficar();
}

void TFGrafico::revisarNDispRefLeido() {
    if (!tabAnalisis.activa() || tabAnalisis.eof())
        return;
    // A value the field would refuse, stored all the same (a restored
    // analysis): shown as it stands and refused as when it is typed.
    const QVariant n = tabAnalisis.valor(QStringLiteral("AnalisisNDispRef"));
    if (!n.isNull() && !(n.toDouble() <= maximoNDispRef())) {
        avisar(this, textoMaximoNDisp());
        salidasEconomia->devolverFoco(ENDispRef);
    }
}

void TFGrafico::ENDispRefKeyPress() {
    const std::optional<double> n = platform::leerNumero(ENDispRef->text());
    if (n && nDispAceptable(*n)) {
        guardarNDispRef(*n);
        return;
    }
    avisar(this, n ? rechazoNDisp(*n) : kNDispNoNumero);
    ENDispRef->selectAll();
}

// ---------------------------------------------------------------- Calcular

void TFGrafico::Button2Click() {
    if (!tabAnalisis.activa() || tabAnalisis.eof())
        return;
    TFNDispReferencia calculo(this);
    auto columna = [this](const char* nombre) {
        return tabAnalisis.valor(QLatin1String("AnalisisNDispRef") + QLatin1String(nombre)).toDouble();
    };
    // In this order: each later write puts back what the layer cascade of
    // an earlier one proposed.
    calculo.escribirValor(calculo.Nitratos0020, columna("Nitratos0020"));
    calculo.escribirValor(calculo.Nitratos2040, columna("Nitratos2040"));
    calculo.escribirValor(calculo.Nitratos4060, columna("Nitratos4060"));
    const std::pair<QLineEdit*, const char*> densidades[] = {{calculo.Densidad0020, "Densidad0020"},
                                                             {calculo.Densidad2040, "Densidad2040"},
                                                             {calculo.Densidad4060, "Densidad4060"}};
    for (const auto& [campo, nombre] : densidades) {
        // No stored density (or 0): the usual bulk density.
        const double d = columna(nombre);
        calculo.escribirValor(campo, d == 0 ? ndisp::kDensidadPorDefecto : d);
    }
    calculo.CargarCombosFertilizantes();
    calculo.elegirFertilizante(calculo.CBFertilizante1, tabAnalisis.valor(QStringLiteral("AnalisisNDispRefFert1ID")));
    calculo.elegirFertilizante(calculo.CBFertilizante2, tabAnalisis.valor(QStringLiteral("AnalisisNDispRefFert2ID")));
    calculo.escribirValor(calculo.KgAgregados1, columna("Fert1Kg"));
    calculo.escribirValor(calculo.KgAgregados2, columna("Fert2Kg"));

    while (calculo.exec() == QDialog::Accepted) {
        const double nDisp = calculo.valorCampo(calculo.NDisp);
        if (nDisp < kMinimoNDispRef) {
            avisar(this, kMinimoNDisp);
            continue; // the same window again, with what the user left in it
        }
        const std::pair<const char*, QLineEdit*> campos[] = {
            {"Nitratos0020", calculo.Nitratos0020}, {"Nitratos2040", calculo.Nitratos2040},
            {"Nitratos4060", calculo.Nitratos4060}, {"Densidad0020", calculo.Densidad0020},
            {"Densidad2040", calculo.Densidad2040}, {"Densidad4060", calculo.Densidad4060},
            {"Fert1Kg", calculo.KgAgregados1},      {"Fert2Kg", calculo.KgAgregados2}};
        for (const auto& [nombre, campo] : campos)
            tabAnalisis.asignar(QLatin1String("AnalisisNDispRef") + QLatin1String(nombre), calculo.valorCampo(campo));
        const QVariant f1 = calculo.idFertilizante(calculo.CBFertilizante1);
        const QVariant f2 = calculo.idFertilizante(calculo.CBFertilizante2);
        tabAnalisis.asignar(QStringLiteral("AnalisisNDispRefFert1ID"), f1.isNull() ? QVariant(0) : f1);
        tabAnalisis.asignar(QStringLiteral("AnalisisNDispRefFert2ID"), f2.isNull() ? QVariant(0) : f2);
        tabAnalisis.asignar(QStringLiteral("AnalisisNDispRef"), nDisp);
        tabAnalisis.publicar();
        ENDispRef->setText(calculo.NDisp->text());
        if (qryGrilla.enEdicion())
            qryGrilla.publicar();
        FormShow();
        break;
    }
}
