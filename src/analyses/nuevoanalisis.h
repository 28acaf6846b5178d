#pragma once
// TFNuevoAnalisis: the editor of one analysis: its name and observations and
// its scenarios, added, modified and deleted through the scenario dialog, and
// the way into the analysis window. A new analysis (AnalisisID 0) is stored
// only together with its first scenario.

#include "consulta.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QVector>

class GrillaConsulta;
namespace platform {
class TrasElEvento;
}
class ModeloConsulta;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFEscenario;

class TFNuevoAnalisis : public QDialog {
    Q_OBJECT
public:
    explicit TFNuevoAnalisis(QWidget* parent = nullptr);
    ~TFNuevoAnalisis() override;

    // The analysis edited; 0 while it is not stored.
    qint64 AnalisisID = 0;
    // Opened by the list on a stored analysis, or a new one once its first
    // scenario stored it: name and observations are saved as the user
    // leaves their fields.
    bool Edicion = false;

    QLineEdit* ENombreAnalisis;
    QPlainTextEdit* MObservaciones;
    GrillaConsulta* dbgEscenarios;
    QPushButton* BAgregar;
    QPushButton* BModificar;
    QPushButton* BBorrar;
    QPushButton* BGrafico;
    QPushButton* btnLixiviacion;
    QPushButton* btnEmisiones;
    QPushButton* BCancelar;

    store::Consulta qryEscenarios;
    store::Consulta qryCultivares;
    store::Consulta qryAux;
    // The analyses through which name and observations are saved: the
    // editor's own unless the list hands over its own.
    store::Consulta* qryAnalisis;

    // Calculated fields of one row of qryEscenarios.
    struct Calculados {
        QString NombreNucleo, NombreUnidadPaisaje, NombreSerie, NombreCultivar, NombreCondicionHidrica,
            NombreModEnfermedad, NombreModFosforo, NombreModAzufre, DetalleModificadores;
    };
    const Calculados& calculados(int fila) const { return calculados_[fila]; }

public slots:
    void FormShow();
    void ENombreAnalisisChange();
    void ENombreAnalisisExit();
    void MObservacionesExit();
    void AdvSmoothButton4Click(); // "Agregar Escenario"
    void AdvSmoothButton5Click(); // "Modificar Escenario"
    void AdvSmoothButton6Click(); // "Borrar Escenario"
    void BGraficoClick();
    void btnLixiviacionClick();
    void btnEmisionesClick();
    void BCancelarClick();
    // Background of a row's cells: the current row's colour.
    QColor dbgEscenariosGetCellParams(int fila) const;

public:
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    Calculados qryEscenariosCalcFields(int fila);
    // Opens qryEscenarios on the analysis's scenarios (and recalculates).
    void abrirEscenarios();
    TFEscenario* nuevoDialogo();
    void seleccionarCultivar(TFEscenario& dialogo, const QVariant& cultivarId);
    // Shows the dialog until it is cancelled or its scenario is saved.
    void mostrarHastaGuardar(TFEscenario& dialogo, qint64 escenarioId);
    void guardarEnAnalisis(const QString& campo, const QString& valor);

    // The fields left and not saved yet: the save waits for the event that
    // left them to be over (a refusal opens a box).
    enum Campo { kNombre = 1, kObservaciones = 2 };
    Q_DECLARE_FLAGS(Campos, Campo)
    void dejarCampo(Campo campo);
    void guardarDejados();
    Campos dejados_;
    platform::TrasElEvento* guardado_ = nullptr;
    // By column, the text whose refusal was said.
    QHash<QString, QString> rechazados_;

    store::Consulta qryAnalisisPropio_;
    ModeloConsulta* modelo_ = nullptr;
    QVector<Calculados> calculados_;
};
