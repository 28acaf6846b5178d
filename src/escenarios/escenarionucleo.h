#pragma once
// TFEscenarioNucleo: the región map on which the user picks the núcleo of a
// scenario. The región is chosen in a combo bound to RegionId of Estado (and
// remembered there for the next opening); hovering over the map shows each
// núcleo's name and thumbnail, a click chooses it. The scenario dialog creates
// the window, shows it modally and reads NucleoID (0: nothing chosen).

#include "consulta.h"
#include "mapimg.h"

#include <QComboBox>
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;

// A combo that tells when its drop-down closes, whether or not an item was
// picked (the moment the región map follows the combo).
class ComboDesplegable : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void hidePopup() override;
    // The drop-down has closed and CloseUp is still to come.
    bool cierrePendiente() const { return cierrePendiente_; }

signals:
    void CloseUp();

private:
    bool cierrePendiente_ = false;
};

class TFEscenarioNucleo : public QDialog {
    Q_OBJECT
public:
    explicit TFEscenarioNucleo(QWidget* parent = nullptr);

    // The núcleo chosen; 0 for none.
    int NucleoID = 0;

    ComboDesplegable* cboRegion;
    QLabel* Label1;
    QScrollArea* scrMapa;
    TMapImage* imgMapa;
    QGroupBox* panNucleo;
    QLabel* imgNucleo;
    QLabel* lblNucleo;
    QPushButton* Button1;

    store::Consulta tabNucleos;
    store::Consulta tabRegiones;

public slots:
    void FormShow();
    void cboRegionClick();
    void imgMapaMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void imgMapaClick();
    void AdvSmoothButton1Click();
    // Runs at every closing; the window closes whatever it meets (true).
    bool FormCloseQuery();
    void MostrarNucleo(const QString& nombre);

public:
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cargarMapaRegion();
    void mostrarRegionEnCombo();
    void regionElegida(int indice);
    int regionCargada_ = -1;
    // The región the state row held pending, unstored, when the window
    // opened.
    QVariant pendienteAlAbrir_;
};
