#pragma once
// The axes of an analysis's two charts: the eighteen axis columns of
// Analisis, the checks of the axis dialog as plain code, the ranges a chart
// falls back to; and the axis dialog TfrmEjes, opened by "Ajustar ejes",
// which shows the stored values, applies them to both charts and stores them.

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class QLineEdit;
class QPushButton;
class TFGrafico;

namespace ejes {

// The six axes, in the dialog's order of its edits.
enum Eje { X = 0, Y, Y3, X2, Y2, Y4 };
inline constexpr int kEjes = 6;

struct Columnas {
    const char* minimo;
    const char* maximo;
    const char* limite; // the increment between labels
};
const std::array<Columnas, kEjes>& columnas();

// Minimum, maximum and increment of one axis.
using Valores = std::array<qint64, 3>;

// A right axis whose three values are 0 scales itself.
inline bool esDerecho(int eje) {
    return eje == Y3 || eje == Y4;
}
inline bool automatico(const Valores& v) {
    return v[0] == 0 && v[1] == 0 && v[2] == 0;
}

// What "Aceptar" does with the values of the six axes.
enum class Decision {
    Aplicar,
    NadaQueHacer,  // the bottom and left axes are all 0: nothing happens
    MinimoNoMenor, // a fixed axis whose minimum is not below its maximum
};
Decision decidir(const std::array<Valores, kEjes>& valores);

// The range a chart falls back to when the stored one is not a range (a
// minimum not below its maximum): the values a new analysis starts with.
// Right axes have none: they scale themselves.
std::optional<Valores> rangoPorDefecto(int eje);

} // namespace ejes

class TfrmEjes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEjes(TFGrafico& grafico, QWidget* parent = nullptr);

    QLineEdit* edtMinimoEjeX;
    QLineEdit* edtMaximoEjeX;
    QLineEdit* edtLimiteX;
    QLineEdit* edtMinimoEjeY;
    QLineEdit* edtMaximoEjeY;
    QLineEdit* edtLimiteY;
    QLineEdit* edtMinimoEjeY3;
    QLineEdit* edtmaximoEjeY3;
    QLineEdit* edtLimiteEjeY3;
    QLineEdit* edtMinimoEjeX2;
    QLineEdit* edtMaximoEjeX2;
    QLineEdit* edtLimiteX2;
    QLineEdit* edtMinimoEjeY2;
    QLineEdit* edtMaximoEjeY2;
    QLineEdit* edtLimiteY2;
    QLineEdit* edtminimoEjeY4;
    QLineEdit* edtmaximoEjeY4;
    QLineEdit* edtLimiteEjeY4;
    QPushButton* btnCambiarX; // "Aceptar"
    QPushButton* Button1;     // "Cancelar"

    // The edits of each axis (minimum, maximum, increment), in ejes::Eje order.
    std::array<std::array<QLineEdit*, 3>, ejes::kEjes> edits() const;

    // Whether a text is a number in the user's locale.
    static bool EsNumero(const QString& texto);

public slots:
    void FormShow();
    void btnCambiarXClick();
    void Button1Click();
    // Exit checks of the vertical axes' minimum and maximum: a text that is
    // not a number keeps the focus, selected, without a message.
    void edtMinimoEjeYExit();
    void edtMaximoEjeYExit();
    void edtMinimoEjeY3Exit();
    void edtmaximoEjeY3Exit();
    void edtMinimoEjeY2Exit();
    void edtMaximoEjeY2Exit();
    void edtminimoEjeY4Exit();
    void edtmaximoEjeY4Exit();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    void comprobarNumero(QLineEdit* edit);
    // The name of an edit's field for a message ("«Mínimo Y» del gráfico de
    // rendimiento").
    QString nombreCampo(int eje, int cual) const;

    TFGrafico& grafico_;
};
