#pragma once
// The reference available-nitrogen calculator ("Calculo de N"): soil nitrate
// and bulk density of three 20 cm layers, plus up to two fertilizers already
// applied, give the nitrogen reached (NDisp). The window stores nothing: its
// caller fills the fields, shows it modally and, on "Aceptar", reads them.
// Every change of a field recomputes at once (see ndisp::Calculo).

#include "calculondisp.h"
#include "consulta.h"

#include <QDialog>
#include <QVariant>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

class TFNDispReferencia : public QDialog {
    Q_OBJECT
public:
    explicit TFNDispReferencia(QWidget* parent = nullptr);

    QLineEdit* Nitratos0020;
    QLineEdit* Nitratos2040;
    QLineEdit* Nitratos4060;
    QLineEdit* N0020;
    QLineEdit* N2040;
    QLineEdit* N4060;
    QLineEdit* Densidad0020;
    QLineEdit* Densidad2040;
    QLineEdit* Densidad4060;
    QLineEdit* NEnSuelo;
    QComboBox* CBFertilizante1;
    QComboBox* CBFertilizante2;
    QLineEdit* KgAgregados1;
    QLineEdit* KgAgregados2;
    QLineEdit* NEnFert;
    QLineEdit* NDisp;
    QPushButton* BAceptar;
    QPushButton* BCancelar;

    store::Consulta qryFertilizantes;

    // A value written by code: held with at most two decimals (0 empty);
    // the field's change runs as for a typed value.
    void escribirValor(QLineEdit* campo, double valor);
    // The number a field holds (0 when empty).
    double valorCampo(QLineEdit* campo) const;
    // Selects a fertilizer in a list by its id, running no handler; an id
    // that names none leaves the list without a selection.
    void elegirFertilizante(QComboBox* lista, const QVariant& id);
    // The fertilizer a list names (the selected item, or the first one with
    // the typed name); null for "Nuevo Fertilizante", an unknown or an
    // empty text.
    QVariant idFertilizante(const QComboBox* lista) const;

    // Refills both lists from Fertilizantes, each fertilizer carrying its id,
    // and "Nuevo Fertilizante" last; each list keeps its fertilizer if it is
    // still there.
    void CargarCombosFertilizantes();
    void CalcularNFertilizantes();

    void accept() override;

public slots:
    void Nitratos0020Change();
    void Nitratos2040Change();
    void Nitratos4060Change();
    void N0020Change();
    void NEnSueloChange();
    void KgAgregados1Change();
    void KgAgregados2Change();
    void CBFertilizante1Change(QComboBox* lista, int elegido);

private:
    void FormCreate();
    QLineEdit* campo(ndisp::Campo c) const { return campos_[c]; }
    // A field's text changed: the calculation runs and the fields it changed
    // show their new texts.
    void alCambiar(ndisp::Campo c);
    void mostrarCalculo();
    void NuevoFertilizante(QComboBox* lista);
    // The nitrogen content of the fertilizers the two lists name, for the
    // calculation.
    void porcentajesDeListas();
    int indiceLista(const QComboBox* lista) const { return lista == CBFertilizante1 ? 0 : 1; }

    ndisp::Calculo calculo_;
    std::array<QLineEdit*, ndisp::kCantidadCampos> campos_{};
    // The fertilizer each list named last, for "Nuevo Fertilizante" closed
    // without a choice.
    std::array<QVariant, 2> ultimoElegido_;
    bool mostrando_ = false;
};
