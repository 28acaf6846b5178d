#pragma once
// The enlarged yield chart and the enlarged economic chart: windows made at
// start-up that show the analysis window's charts at a larger size, opened
// modally by a click on either chart. The analysis window's rebuild fills
// their charts with the same series as its own, slot for slot; each window
// has its own hover hint, and the economic one paints the analysis window's
// sensitivity bands while that window lives.

#include <QDialog>
#include <QPointer>

class QPainter;
class QPlainTextEdit;
class QPushButton;
class PistaGrafico;
class TFGrafico;
namespace platform {
class Grafico;
class Serie;
} // namespace platform

// What both enlarged windows share: the chart filling the window above a
// bottom panel with "Salir", and the hint box on the chart.
class VentanaAmpliada : public QDialog {
    Q_OBJECT
public:
    QWidget* panel1;
    QPushButton* btnSalir;
    QPlainTextEdit* labhint;
    // The hover state of this window (SobreSerie, TextoHint).
    PistaGrafico* pista;

protected:
    VentanaAmpliada(QWidget* parent, const char* nombre, const QString& titulo, const char* nombreGrafico,
                    int altoHint);
    void hideEvent(QHideEvent* evento) override;
    platform::Grafico* grafico_;
};

class TfrmGraficoAmpliado : public VentanaAmpliada {
    Q_OBJECT
public:
    explicit TfrmGraficoAmpliado(QWidget* parent = nullptr);
    platform::Grafico* graficoRendimiento;

public slots:
    void ManejadorEntraSerie(platform::Serie* Sender);
    void ManejadorSaleSerie(platform::Serie* Sender);
    void graficoRendimientoMouseMove(const QPoint& pixel);
    void btnSalirClick();
};

class TfrmGraficoAnalisis : public VentanaAmpliada {
    Q_OBJECT
public:
    explicit TfrmGraficoAnalisis(QWidget* parent = nullptr);
    platform::Grafico* graficoAnalisis;

    // The analysis window whose bands this chart paints; forgotten by itself
    // when that window goes, so that a later drawing paints none.
    void setVentanaAnalisis(TFGrafico* ventana);
    TFGrafico* ventanaAnalisis() const;
    // After each drawing: the bands of the analysis window while its
    // "Graficar" is ticked.
    void graficoAnalisisAfterDraw(QPainter& pintor);

public slots:
    void ManejadorEntraSerie2(platform::Serie* Sender);
    void ManejadorSaleSerie2(platform::Serie* Sender);
    void graficoAnalisisMouseMove(const QPoint& pixel);

private:
    QPointer<QObject> ventanaAnalisis_;
};

extern TfrmGraficoAmpliado* frmGraficoAmpliado;
extern TfrmGraficoAnalisis* frmGraficoAnalisis;
