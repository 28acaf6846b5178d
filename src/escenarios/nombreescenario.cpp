/*
 * Repeats the scenario dialog until its name passes a caller's test, and checks a name by
 * requiring it non-empty and free according to nombreLibre.
 */
#include "nombreescenario.h"

#include "dialogos.h"
#include "escenario.h"
#include "escenarios.h"

#include <QLineEdit>

namespace escenarios {

bool nombreAceptable(qint64 analisisId, const QString& nombre, qint64 excluirId) {
    return !nombre.isEmpty() && nombreLibre(analisisId, nombre, excluirId);
}

bool pedirHastaNombreValido(TFEscenario& d, const std::function<bool(const QString&)>& aceptable, QWidget* padre) {
    int resultado = d.exec();
    // Only a result of 1 is taken as a confirmation to check; any other result ends the loop with
    // false.
    while (resultado == 1) {
        if (aceptable(d.ENombreEscenario->text()))
            return true;
        platform::dialogos().mensaje(padre, kNombreRepetido, platform::kAtencion, platform::Icono::Informacion);
        // The user's date and carbon stay chosen when the dialog comes back.
        d.conservarEleccion();
        resultado = d.exec();
    }
    return false;
}

} // namespace escenarios
