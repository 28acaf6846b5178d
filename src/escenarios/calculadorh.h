#pragma once
// TFCalculadorH: the water calculator. For the núcleo and soil series of a
// scenario it lists the layers of the profile; the user enters per layer the
// wet and dry weight of a sample, or its gravimetric moisture, and the window
// shows each layer's moisture and water depths, the profile's available water
// and its water condition. The entered values are saved back to CalculadorH
// when the user leaves the grid or closes the window.
//
// Caller (the scenario dialog's "C.H."): set idNucleo and idSerie, show it
// modally, read condicionHidrica whatever way it was closed.

#include "aguautil.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableView;
class TFCalculadorH;
namespace platform {
class TrasElEvento;
}

// The grid's view of the layers and their computed values.
class ModeloCalculadorH : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna {
        Profundidad,
        LL,
        UL,
        DensidadAparente,
        PesoHumedo,
        PesoSeco,
        HumedadIngresada,
        HumedadCalculada,
        HumedadVolumetrica,
        Lamina,
        LaminaDisponible,
        LaminaAcumulada,
        AguaUtil,
        kColumnas
    };

    explicit ModeloCalculadorH(TFCalculadorH& ventana);
    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override;

    // Every row may have changed.
    void recargar();
    // The computed columns changed.
    void valoresCambiados();

private:
    TFCalculadorH& v_;
};

class TFCalculadorH : public QDialog {
    Q_OBJECT
public:
    explicit TFCalculadorH(QWidget* parent = nullptr);
    ~TFCalculadorH() override;

    int idNucleo = 0;
    int idSerie = 0;
    // The water condition of the profile's total, as the item index of the
    // scenario dialog's list (0 "Capacidad de campo" to 3 "Napa"); -1 when
    // the total fits no condition.
    int condicionHidrica = aguautil::kSinClase;

    QTableView* dbgCalculador;
    QLabel* Label1;
    QLabel* lblCondicionHidrica;
    QPushButton* Button1; // "Salir"

    // The layers as read (with the user's entries) and what they give.
    const QList<aguautil::Capa>& capas() const { return capas_; }
    const aguautil::Resultado& resultado() const { return resultado_; }
    const aguautil::Umbrales& umbrales() const { return umbrales_; }

    // An entry typed in an input column; refused text shows a message and
    // leaves the cell as it was. True when the entry was taken.
    bool ingresar(int fila, int columna, const QString& texto);

public slots:
    // Loads the profile and its thresholds (the first time) and computes.
    void FormActivate();
    // Writes the entered values of the changed layers to CalculadorH.
    void dbgCalculadorExit();
    void Button1Click();

public:
    // Saves, then lets the window close.
    bool FormCloseQuery();
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void cargar();
    void recalcular();
    bool dentroDeLaGrilla(const QWidget* w) const;

    QList<aguautil::Capa> capas_;
    QList<bool> cambiadas_;
    aguautil::Umbrales umbrales_;
    aguautil::Resultado resultado_;
    ModeloCalculadorH* modelo_;
    platform::TrasElEvento* salidaDeLaGrilla_ = nullptr;
    bool cargado_ = false;
    bool avisando_ = false;
    bool destruyendo_ = false;
    bool rechazoDicho_ = false; // the pending values' refusal was said
};
