#pragma once
// Storing analyses and their scenarios: the name proposals, the check of a
// scenario's name, the writing of a scenario's row from the scenario dialog,
// the first scenario of a new analysis together with its analysis, and the
// deletion of an analysis with its scenarios.

#include <QString>

#include <optional>

class TFEscenario;
namespace store {
class Consulta;
}

namespace escenarios {

// What the scenario dialog hands back, as the row stores it.
struct DatosEscenario {
    int nucleoId = 0;
    int serieCodigo = 0;
    int toposecuenciaId = 0;
    int posicionEnTopo = 0;
    QString nombre;
    std::optional<int> cultivarId; // none: the column is not written
    int condicionHidrica = 0;
    int condicionSuelo = 0;
    double porcentajeCarbono = 0;
    int modFosforo = 0;
    int modAzufre = 0;
    QString fechaSiembra;
};

// Reads the dialog back. The hybrid is the first row of the hybrids query
// (CultivarID, CultivarDescripcion) whose description equals the dialog's
// text exactly. A carbon text that is not a number with the user's decimal
// separator is an error (ErrorCarbono).
DatosEscenario leerDialogo(const TFEscenario& dialogo, const store::Consulta& cultivares);

class ErrorCarbono : public std::runtime_error {
public:
    explicit ErrorCarbono(const QString& texto);
};

// "Análisis " followed by the number of stored analyses plus one.
QString propuestaNombreAnalisis();
// "Escenario " followed by the number of the analysis's scenarios plus one.
QString propuestaNombreEscenario(qint64 analisisId);

// Whether no other scenario of the analysis bears the name. Letter case does
// not count ("Lote" and "LOTE" are the same name, accents included); every
// other character counts as itself. The scenario excludeId itself is not
// counted (0: none excluded).
bool nombreLibre(qint64 analisisId, const QString& nombre, qint64 excluirId = 0);
// Whether the analysis is stored.
bool analisisGuardado(qint64 analisisId);

// Writes a new scenario of a stored analysis; returns its id.
qint64 insertarEscenario(qint64 analisisId, const DatosEscenario& datos);
// Stores a new analysis together with its first scenario, both or neither;
// returns the analysis's id.
qint64 insertarAnalisisConEscenario(const QString& nombre, const QString& observaciones, const DatosEscenario& datos);
// Rewrites the columns the dialog gives of a stored scenario (the hybrid only
// when one matched).
void modificarEscenario(qint64 escenarioId, const DatosEscenario& datos);

// Deletes the analysis and its scenarios, both or neither.
void borrarAnalisis(qint64 analisisId);

} // namespace escenarios
