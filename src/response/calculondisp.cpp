#include "calculondisp.h"

#include "numeros.h"

#include <cmath>

namespace ndisp {

namespace {

// Field soils hold tens of ppm of nitrate, a few hundred after heavy
// manuring; no sample reaches 1000.
constexpr double kMaximoNitratos = 1000;
// No soil is denser than its mineral grains (quartz, 2650 kg/m3). A layer
// left out weighs 0 and contributes nothing.
constexpr double kMaximoDensidad = 2650;
// Ten tonnes of product per hectare: many times the heaviest dose of any
// nitrogen fertilizer.
constexpr double kMaximoKg = 10000;
// Nitrogen in kg/ha, as typed or derived.
constexpr double kMaximoNitrogeno = 25000;
// The three layers at their ceilings plus both fertilizers at 100 % nitrogen.
static_assert(3 * kMaximoNitratos * kFactorNitratos * kMaximoDensidad * 20 / 10000 + 2 * kMaximoKg <= kMaximoNitrogeno);

} // namespace

double maximo(Campo campo) {
    switch (campo) {
    case Nitratos0020:
    case Nitratos2040:
    case Nitratos4060:
        return kMaximoNitratos;
    case N0020:
    case N2040:
    case N4060:
        return kMaximoNitratos * kFactorNitratos;
    case Densidad0020:
    case Densidad2040:
    case Densidad4060:
        return kMaximoDensidad;
    case KgAgregados1:
    case KgAgregados2:
        return kMaximoKg;
    case NEnSuelo:
    case NEnFert:
    case NDisp:
    case kCantidadCampos:
        break;
    }
    return kMaximoNitrogeno;
}

double redondear2(double valor) {
    // Fifteen significant digits first, so that binary noise (3.37499999...)
    // does not decide a half.
    const double centesimos = QString::number(valor * 100.0, 'g', 15).toDouble();
    return std::round(centesimos) / 100.0;
}

QString textoCampo(double valor, const QLocale& local) {
    const double r = redondear2(valor);
    if (r == 0)
        return {};
    QLocale l = local;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString t = l.toString(r, 'f', 2);
    // "#.##": no trailing zeros, no separator without decimals.
    const QString coma = l.decimalPoint();
    while (t.endsWith(QLatin1Char('0')) && t.contains(coma))
        t.chop(1);
    if (t.endsWith(coma))
        t.chop(coma.size());
    return t;
}

Calculo::Calculo(const QLocale& local) : local_(local) {
    for (Campo c : {Densidad0020, Densidad2040, Densidad4060})
        textos_[c] = textoCampo(kDensidadPorDefecto, local_);
}

std::optional<double> Calculo::leido(Campo campo) const {
    const std::optional<double> v = platform::leerNumero(textos_[campo], local_);
    if (v && *v >= 0 && *v <= maximo(campo))
        return v;
    return std::nullopt;
}

double Calculo::valor(Campo campo) const {
    return leido(campo).value_or(0);
}

bool Calculo::valido(Campo campo) const {
    return textos_[campo].trimmed().isEmpty() || leido(campo).has_value();
}

std::optional<double> Calculo::numero(Campo campo) const {
    if (sinResultado_[campo])
        return std::nullopt;
    if (textos_[campo].trimmed().isEmpty())
        return 0.0;
    return leido(campo);
}

void Calculo::escribir(Campo campo, const QString& texto) {
    textos_[campo] = texto;
    sinResultado_[campo] = false;
    alCambiar(campo);
}

void Calculo::anular(Campo campo) {
    textos_[campo].clear();
    sinResultado_[campo] = true;
    alCambiar(campo);
}

void Calculo::escribirValor(Campo campo, double v) {
    escribir(campo, textoCampo(v, local_));
}

void Calculo::fijarFertilizante(int lista, std::optional<double> porcentajeNitrogeno) {
    if (lista == 0 || lista == 1)
        porcentajes_[lista] = porcentajeNitrogeno;
}

void Calculo::calcularNFertilizantes() {
    double suma = 0;
    const Campo kg[] = {KgAgregados1, KgAgregados2};
    for (int i = 0; i < 2; ++i) {
        const std::optional<double> v = numero(kg[i]);
        if (!v) {
            anular(NEnFert);
            return;
        }
        if (porcentajes_[i])
            suma += *v * *porcentajes_[i] / 100.0;
    }
    escribirValor(NEnFert, suma);
}

void Calculo::alCambiar(Campo campo) {
    switch (campo) {
    case Nitratos0020:
        cascadaCapa(Nitratos0020, Nitratos2040, N0020);
        break;
    case Nitratos2040:
        cascadaCapa(Nitratos2040, Nitratos4060, N2040);
        break;
    case Nitratos4060:
        cascadaCapa(Nitratos4060, kCantidadCampos, N4060);
        break;
    case N0020:
    case N2040:
    case N4060:
    case Densidad0020:
    case Densidad2040:
    case Densidad4060:
        nitrogenoSuelo();
        break;
    case NEnSuelo:
    case NEnFert: {
        const std::optional<double> suelo = numero(NEnSuelo);
        const std::optional<double> fertilizante = numero(NEnFert);
        if (suelo && fertilizante)
            escribirValor(NDisp, *suelo + *fertilizante);
        else
            anular(NDisp);
        break;
    }
    case KgAgregados1:
    case KgAgregados2:
        calcularNFertilizantes();
        break;
    case NDisp:
    case kCantidadCampos:
        break;
    }
}

// A layer's nitrate proposes half of it for the layer below (the bottom
// layer has none) and gives the layer's mineral nitrogen.
void Calculo::cascadaCapa(Campo nitratos, Campo debajo, Campo nitrogeno) {
    if (textos_[nitratos].trimmed().isEmpty()) {
        if (debajo != kCantidadCampos)
            escribir(debajo, QString());
        escribir(nitrogeno, QString());
        return;
    }
    // A text that is not a number in range proposes nothing: the layer
    // below keeps what it holds.
    const std::optional<double> v = numero(nitratos);
    if (!v) {
        anular(nitrogeno);
        return;
    }
    if (debajo != kCantidadCampos)
        escribirValor(debajo, *v / 2);
    escribirValor(nitrogeno, *v * kFactorNitratos);
}

// Each layer's nitrogen in kg/ha: ppm x bulk density (kg/m3) x 20 cm / 10000.
void Calculo::nitrogenoSuelo() {
    double suelo = 0;
    const Campo capas[][2] = {{N0020, Densidad0020}, {N2040, Densidad2040}, {N4060, Densidad4060}};
    for (const auto& capa : capas) {
        const std::optional<double> n = numero(capa[0]);
        const std::optional<double> densidad = numero(capa[1]);
        if (!n || !densidad) {
            anular(NEnSuelo);
            return;
        }
        suelo += *n * *densidad * 20 / 10000;
    }
    escribirValor(NEnSuelo, suelo);
}

} // namespace ndisp
