#pragma once
// The fertilizer list: the small modal window in which the user keeps the
// table Fertilizantes (name, nitrogen percentage, cost per tonne of product).
// The analysis window and the reference-nitrogen calculator open it and,
// after it closes, take the fertilizer of its current row (idActual()), so a
// caller keeps the window until it has read it.

#include "consulta.h"

#include <QDialog>
#include <QVariant>

class GrillaConsulta;
class ModeloConsulta;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmFertilizante : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFertilizante(QWidget* parent = nullptr);
    ~TfrmFertilizante() override;

    store::Consulta tabFertilizante;
    ModeloConsulta* dtsFertilizantes;
    GrillaConsulta* SMDBGrid1;
    QLabel* Label1;
    QLineEdit* dbeDescripcion;
    QLabel* Label2;
    QLineEdit* dbePorcentaje;
    QLabel* Label3;
    QLineEdit* dbeCosto;
    QPushButton* btnAceptar;
    QPushButton* btnNuevo;
    QPushButton* btnModificar;
    QPushButton* btnEliminar;
    QPushButton* btnSalir;

    // Puts the list on a fertilizer; an id that names none (null) leaves it
    // without a current row, so that closing unchanged names no fertilizer.
    void posicionar(const QVariant& id);
    // The fertilizer of the current row; null when there is none.
    QVariant idActual() const;
    QString nombreActual() const;
    // A new or modified row waits for "Confirmar cambios".
    bool pendiente() const { return modo_ != Modo::Navegando; }

    // The background of a grid row: the current row's colour on it.
    QColor SMDBGrid1GetCellParams(int fila) const;

public slots:
    void btnNuevoClick();
    void btnModificarClick();
    void btnAceptarClick();
    void btnEliminarClick();
    void btnSalirClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    enum class Modo { Navegando, Agregando, Modificando };

    void FormShow();
    void reabrir(const QVariant& id);
    void mostrarFila();
    void editar(Modo modo);
    void terminarEdicion();
    // Focus on a field of the pending row, its text selected.
    void volverA(QLineEdit* campo);

    Modo modo_ = Modo::Navegando;
};

// The fertilizer list made last (null when none is open).
extern TfrmFertilizante* frmFertilizante;
