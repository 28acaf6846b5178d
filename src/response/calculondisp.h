#pragma once
// The reference available-nitrogen calculation, without any window: the
// nitrogen of the soil down to 60 cm from the nitrate and bulk density of
// three 20 cm layers, plus the nitrogen of up to two fertilizers already
// applied. It holds the texts of the calculator's fields and runs, for each
// change of a field, what the calculator window runs: a value typed in a
// layer proposes half of it for the layer below, and every change recomputes
// the fields that follow from it.
//
// A value written by the calculation is held as its text with at most two
// decimals (0 as an empty field); a text typed by the user is held as typed.
// Reading a field gives the number in its text; an empty field counts as 0.
// A text that is not a number ("1.805" where the decimal mark is a comma)
// gives no number: what follows from it is left without a result (an empty
// text that does not count as 0) until the text is mended, so no total
// pretends to hold a value the user did not write. A number below 0 or above
// its field's ceiling (maximo) is refused the same way.

#include <QLocale>
#include <QString>

#include <array>
#include <optional>

namespace ndisp {

enum Campo {
    Nitratos0020,
    Nitratos2040,
    Nitratos4060,
    N0020,
    N2040,
    N4060,
    Densidad0020,
    Densidad2040,
    Densidad4060,
    NEnSuelo,
    KgAgregados1,
    KgAgregados2,
    NEnFert,
    NDisp,
    kCantidadCampos
};

// ppm of nitrate to ppm of nitrogen (0.225 exactly, as the program has always used).
inline constexpr double kFactorNitratos = 0.225;
// The bulk density a layer takes when none is stored, kg/m3.
inline constexpr double kDensidadPorDefecto = 1300;

// The largest number a field takes; none takes less than 0. The ceilings
// lie beyond any real soil sample or dose, and the nitrogen totals' beyond
// whatever the other fields within theirs can give, so that a total the
// calculation derives is never refused.
double maximo(Campo campo);

// A number rounded to two decimals, halves away from zero.
double redondear2(double valor);
// The text a field holds for a value written by the calculation: at most two
// decimals, no group separators, 0 as an empty text.
QString textoCampo(double valor, const QLocale& local = QLocale());

class Calculo {
public:
    // Densities start at the default, every other field empty.
    explicit Calculo(const QLocale& local = QLocale());

    QString texto(Campo campo) const { return textos_[campo]; }
    // The number in the field's text; 0 when it is empty, not a number or
    // out of the field's range.
    double valor(Campo campo) const;
    // Whether the field holds nothing or a number in its range (anything
    // else must not be taken).
    bool valido(Campo campo) const;
    // Whether the field was left without a result because a field it follows
    // from is not a number.
    bool sinResultado(Campo campo) const { return sinResultado_[campo]; }

    // A text typed by the user, or written by a caller: held as it stands,
    // then the field's change runs.
    void escribir(Campo campo, const QString& texto);
    // A value written by code: held with at most two decimals.
    void escribirValor(Campo campo, double valor);

    // The nitrogen percentage of the fertilizer named in each list (0 and 1);
    // nothing when the list names no fertilizer. Setting it computes nothing:
    // calcularNFertilizantes() does.
    void fijarFertilizante(int lista, std::optional<double> porcentajeNitrogeno);
    void calcularNFertilizantes();

private:
    // The number in the field's text when it is in the field's range.
    std::optional<double> leido(Campo campo) const;
    // The field's number, 0 when empty; nothing when its text is not a
    // number in range or it has no result.
    std::optional<double> numero(Campo campo) const;
    // No result for a field, and for what follows from it.
    void anular(Campo campo);
    void alCambiar(Campo campo);
    void cascadaCapa(Campo nitratos, Campo debajo, Campo nitrogeno);
    void nitrogenoSuelo();

    QLocale local_;
    std::array<QString, kCantidadCampos> textos_;
    std::array<std::optional<double>, 2> porcentajes_;
    std::array<bool, kCantidadCampos> sinResultado_{};
};

} // namespace ndisp
