#pragma once
// The scenario dialog shown until the name typed in it can be stored: the
// loop that the analysis editor and the analysis window both run around
// TFEscenario, and the name check they share.

#include <QString>

#include <functional>

class QWidget;
class TFEscenario;

namespace escenarios {

inline const QString kNombreRepetido = QStringLiteral("El nombre del escenario no puede estar vacío o repetido.");

// Whether a name may be stored for a scenario of a stored analysis: not
// empty, and borne by no other of its scenarios (compared exactly, ignoring
// letter case, accented capitals included; see nombreLibre). excluirId is
// the scenario being modified, whose own name does not count (0: none).
bool nombreAceptable(qint64 analisisId, const QString& nombre, qint64 excluirId = 0);

// Shows the dialog modally until the user cancels or confirms a name that
// aceptable() takes. A refused name shows kNombreRepetido and the dialog
// again, with the sowing date and carbon the user picked still chosen.
// True when confirmed with an accepted name; nothing is written here.
bool pedirHastaNombreValido(TFEscenario& dialogo, const std::function<bool(const QString&)>& aceptable, QWidget* padre);

} // namespace escenarios
