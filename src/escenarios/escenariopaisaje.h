#pragma once
// TFEscenarioPaisaje: the landscape map of a núcleo and the profile of the
// chosen landscape unit (toposequence), on which the user picks, in this
// order, the unit, the position along the slope and the soil series found
// there. It shows the unit's cartographic data and the series' horizons.
//
// The scenario dialog prepares it before showing it modally: it sets the four
// public fields, loads mapa (picture and Map) and panNucleo's caption, and,
// when the scenario already has a unit, loads mapaPerfil, sets
// lblUnidadSeleccionada, opens qryUC, calls RefrescarCBySeries, selects the
// series in CBSerieSuelos and calls RefrescarSeries. On "Aceptar" (result 1)
// it reads SerieCodigo, ToposecuenciaID, PosicionEnTopo and
// lblUnidadSeleccionada. "Aceptar" is offered only while the three belong
// together (a series found at the chosen position of the chosen unit): a
// press on another unit chooses no position and no series until the user
// picks them there.

#include "consulta.h"
#include "mapimg.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

class TFEscenarioPaisaje : public QDialog {
    Q_OBJECT
public:
    explicit TFEscenarioPaisaje(QWidget* parent = nullptr);

    int NucleoID = 0;
    int SerieCodigo = 0;
    int ToposecuenciaID = 0;
    int PosicionEnTopo = 0;

    QGroupBox* panNucleo;
    TMapImage* mapa;
    QLabel* lblUnidadTemp;
    QPlainTextEdit* labhint;
    QLabel* Label2;
    QLabel* lblUnidadSeleccionada;
    QLabel* Label3;
    QLabel* lblPosicionSeleccionada;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    TMapImage* mapaPerfil;
    QLabel* lblPosicionTemp;
    QTableWidget* dbgEscenarios; // cartographic units (qryUC)
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QComboBox* CBSerieSuelos;
    QTableWidget* dbgSeries; // horizons (qrySeries)
    QPushButton* Button2;    // "Aceptar"
    QPushButton* Button1;    // "Cancelar"

    store::Consulta qrySeries;
    store::Consulta qrySeriesXTopo; // fields SerieCodigo, SerieNombre
    store::Consulta qryUC;
    store::Consulta qryAux;

public slots:
    void FormShow();
    void mapaMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void mapaMouseLeave();
    void mapaMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void mapaPerfilMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void mapaPerfilMouseLeave();
    void mapaPerfilMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Fills the series list with the series at a position of the profile.
    void RefrescarCBySeries(int pos);
    // Shows the horizons of the series named in the list.
    void RefrescarSeries();
    void CBSerieSuelosChange();

    // Shows qryUC and qrySeries in their grids again (after a caller reopened
    // them).
    void RefrescarGrillas();

    // "Aceptar": closes only on a complete selection.
    void accept() override;

public:
    // A unit, a position of it and a series found there, chosen together.
    bool seleccionCompleta() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void actualizarAceptar();

    // The unit and position whose series qrySeriesXTopo lists.
    int listaTopo_ = 0;
    int listaPosicion_ = -1;
};
