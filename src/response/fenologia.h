#pragma once
// The phenology window: for every scenario of the analysis, the cumulative
// probability of the flowering (R1) and maturity (R6) dates, as points on a
// date axis. The analysis window makes it and fills its chart at each rebuild.

#include <QDialog>

class QKeyEvent;
class QLabel;
class QWidget;
namespace platform {
class Grafico;
}

class TFFenologia : public QDialog {
    Q_OBJECT
public:
    explicit TFFenologia(QWidget* parent = nullptr);

    platform::Grafico* Grafico3;
    QWidget* Panel1;
    QLabel* Shape1;
    QLabel* Label1;
    QLabel* Shape2;
    QLabel* Label2;

    // Shows the window beside the analysis window, which stays usable: a
    // hidden window opens centred on the main window, a shown one comes to
    // the front as it is.
    void mostrar();
    // Escape closes this window only.
    void FormKeyPress(QKeyEvent* evento);

    // The first and last day of the bottom axis, in the day count whose day 0
    // is 30/12/1899.
    static constexpr int kPrimerDia = 180;
    static constexpr int kUltimoDia = 540;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void centrar();
};
