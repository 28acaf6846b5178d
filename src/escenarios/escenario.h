#pragma once
// TFEscenario: the dialog in which the user describes one scenario (núcleo,
// landscape unit and soil series chosen on the maps, hybrid, water condition,
// carbon percentage and sowing date among those the curve table holds, and
// the phosphorus and sulphur limitations). It never touches the Escenarios
// table: the analysis editor and the analysis window fill its controls and
// public fields, show it modally, read it back and write the row themselves.
//
// Result of the modal showing: 1 through "Aceptar" when the dialog is ready,
// 2 through "Cancelar", Esc or the close box.

#include "consulta.h"
#include "reglasescenario.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class GrillaConsulta;
class GrupoOpciones;
class ModeloConsulta;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFEscenario : public QDialog {
    Q_OBJECT
public:
    explicit TFEscenario(QWidget* parent = nullptr);
    ~TFEscenario() override;

    // Public fields, read and written by the callers.
    int NucleoID = 0;        // 0: none chosen
    int SerieCodigo = 0;     // 0: none chosen
    int ToposecuenciaID = 0; // 0: none
    int PosicionEnTopo = 0;
    quint8 condiSuelo = 0;     // in: soil condition the carbon list preselects
    QString fecha;             // in: sowing date the date list preselects
    quint8 condicionSuelo = 0; // out: soil condition of the chosen carbon item, set on closing

    // Controls that callers fill and read.
    QLineEdit* ENombreEscenario;
    QPushButton* Button3; // "Seleccionar Núcleo"
    QGroupBox* panNucleo;
    QLabel* imgNucleo;
    QGroupBox* panSerie;
    GrillaConsulta* dbgSeries;
    QLabel* lblUnidad;
    QPushButton* BSeleccionarSerie;
    QComboBox* CBCultivares;
    QComboBox* CBCondHidrica;
    QPushButton* bCHidrica;
    QComboBox* cbCondSuelo;
    QComboBox* cbFecha;
    GrupoOpciones* RgFosforo;
    GrupoOpciones* RgAzufre;
    QPushButton* Button2; // "Aceptar"
    QPushButton* Button1; // "Cancelar"

    store::Consulta qrySeries;  // horizons of the chosen series
    store::Consulta tabNucleos; // its current row is the núcleo the curve lists use
    store::Consulta qryAux;

    // Soil-condition codes parallel to the carbon items; exists from the
    // first filling of the carbon list until the dialog closes.
    std::optional<QStringList> CodigosCondicionSuelo;

    // The modal result "Aceptar" gives now: 1 ready, 0 not ready.
    int estadoListo() const { return listo_; }

    // Before showing the same instance again (a caller refused the name): the
    // next showing preselects the date and the carbon item the user picked,
    // instead of the ones the caller first set, which the user may have
    // changed.
    void conservarEleccion();

public slots:
    void FormShow();
    void AdvSmoothButton4Click(); // "Seleccionar Núcleo"
    void BSeleccionarSerieClick();
    void CBCultivaresClick(); // a pick in the hybrid or the date list
    void CBCondHidricaClick();
    void bCHidricaClick(); // "C.H.": the water calculator
    void cbCondSueloChange();
    void Button2Click();
    void FormClose();

public:
    void done(int resultado) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    // Shows a picker modally and returns its result. Tests replace it to
    // script the user's choice on the maps.
    virtual int mostrarSelector(QDialog& selector);

private:
    void construir();
    QString nombreNucleoActual() const;
    void cargarMiniatura(const QString& imagen);
    void abrirSerie(int codigo);
    void vaciarSerie();
    void llenarListaCarbono();
    void llenarListaFechas();
    reglas::EstadoEleccion estadoEleccion() const;
    // Sets the ready state to the full rule (after a núcleo or series choice).
    void reevaluarListo();
    void aplicarCultivares();

    int listo_ = 1;
    // The carbon item to preselect at the next showing (conservarEleccion).
    int carbonoConservado_ = -1;
    QString textoCarbonoConservado_;
    ModeloConsulta* modeloSeries_ = nullptr;
    // The hybrid list as the caller filled it, and what the rules left of it.
    QStringList cultivaresBase_;
    QStringList cultivaresMostrados_;
    bool sinPrimero_ = false;
    bool sinSegundo_ = false;
};
