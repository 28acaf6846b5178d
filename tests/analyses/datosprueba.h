#pragma once
// Fixture of the analyses tests: a small made-up set of regions (núcleos,
// series, curves, a landscape unit, hybrids) written over the reference
// tables of the temporary database, with the pictures and region files the
// maps load; and a scenario dialog whose map pickers are scripted.

#include "escenario.h"

#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class CarpetaPrograma;

namespace prueba {

// Núcleos of the fixture.
inline constexpr int kPergamino = 2;  // series Rojas (6) and Arroyo Dulce (7), unit Loma (10)
inline constexpr int kNorte = 5;      // series Rojas with a carbon value without a code
inline constexpr int kSinImagen = 40; // no picture name
inline constexpr int kRojas = 6;
inline constexpr int kArroyoDulce = 7;
inline constexpr int kSinCurvas = 8; // a series the curve table does not hold
inline constexpr int kLoma = 10;

// Replaces the reference tables' rows with the fixture's and writes the
// map files into the program folder's data/.
void cargarReferencia(const CarpetaPrograma& carpeta);

// A fresh program folder holding the fixture's reference data, under a comma
// locale, with the modal-window failures counted from zero.
std::unique_ptr<CarpetaPrograma> carpetaConReferencia();
// At the end of a test: every modal window was the one expected and no dialog
// came up unplanned.
void comprobarSinSorpresas(const CarpetaPrograma& carpeta);

// The items of a combo, in order.
QStringList items(const QComboBox* combo);

// The hybrid descriptions in the order the callers list them.
QStringList cultivares();

// Queues what the user does in the next modal window of type T: the action
// runs once the window is shown and must close it. A window of another type
// is closed unanswered and counted in fallos.
inline int fallos = 0;
template <class T> void enModal(std::function<void(T&)> accion) {
    QTimer::singleShot(0, [accion] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* v = qobject_cast<T*>(w)) {
            accion(*v);
            return;
        }
        ++fallos;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(2);
    });
}

// Completes a scenario dialog as a user would (núcleo and series as if chosen
// on the maps, then hybrid, water condition, carbon and date) and accepts
// it. A dialog that does not close is cancelled and counted in fallos.
void completarYAceptar(TFEscenario& d, const QString& nombre, int nucleo = kPergamino, int serie = kArroyoDulce,
                       const QString& carbono = QStringLiteral("1,20"), const QString& fecha = QStringLiteral("10-Nov"),
                       const QString& hibrido = QStringLiteral("Ciclo medio"));
// Accepts the dialog as it stands (or cancels it when it is not ready).
void aceptar(TFEscenario& d);

qint64 crearAnalisis(const QString& nombre, const QString& observaciones = {});
qint64 crearEscenario(qint64 analisisId, const QString& nombre, int nucleo = kPergamino, int serie = kRojas,
                      int cultivar = 1);

} // namespace prueba

// The scenario dialog with its pickers scripted: the script receives the
// picker that the dialog prepared and returns its modal result.
class EscenarioGuionado : public TFEscenario {
public:
    using TFEscenario::TFEscenario;
    std::function<int(QDialog&)> guion;
    int selectoresMostrados = 0;

protected:
    int mostrarSelector(QDialog& selector) override {
        ++selectoresMostrados;
        return guion ? guion(selector) : 2;
    }
};

// Scripts for the two pickers.
std::function<int(QDialog&)> elegirNucleo(int nucleoId);
std::function<int(QDialog&)> elegirSerie(int serieCodigo, int toposecuenciaId = prueba::kLoma, int posicion = 0,
                                         const QString& unidad = QStringLiteral("Loma"));
