#pragma once
// The rules of the scenario dialog that need no window: when the dialog is
// ready to be accepted, which hybrids the sowing date and the núcleo leave
// out, which carbon item a soil-condition code selects, and the texts of the
// curve lists.

#include <QString>
#include <QStringList>

#include <optional>

namespace reglas {

// What the ready rules look at.
struct EstadoEleccion {
    QString cultivar;      // text of the hybrid list
    QString condHidrica;   // text of the water list
    QString carbono;       // text of the carbon list
    QString fecha;         // text of the date list
    bool haySerie = false; // a series is chosen and its horizons are listed
};

// At the end of every showing: hybrid, water condition, carbon and a series.
// The date is left out on purpose: a scenario opened for modifying may carry
// no date.
bool listoAlMostrar(const EstadoEleccion& e);
// Everything chosen: hybrid, water condition, carbon, date and series. A pick
// in a list makes the dialog ready only then; a núcleo or series choice sets
// the ready state to exactly this, since it may have emptied the lists or the
// series.
bool listoCompleto(const EstadoEleccion& e);

// Hybrid rules. The hybrids are the caller's list in its order; the rules
// leave out the first (núcleo 28 has no curves for it) or the second (a late
// sowing date in núcleos 21, 25, 26 and 27).
bool quitarPrimero(int nucleoId);
// The date rule as a showing applies it (núcleos 21, 25 and 26; "01-Dic" and
// "10-Dic").
bool quitarSegundoAlMostrar(int nucleoId, const QString& fecha);
// The date rule as a pick in the hybrid or date list applies it (núcleos 21,
// 25, 26 and 27; "01-Dic", "10-Dic" and "1-Dic").
bool quitarSegundoAlElegir(int nucleoId, const QString& fecha);
// The caller's list without the items left out.
QStringList cultivaresVisibles(const QStringList& base, bool sinPrimero, bool sinSegundo);

// The carbon item that a soil-condition code selects: the last item whose
// code is "C" followed by the number; -1 when none is.
int indiceCarbono(const QStringList& codigos, int condiSuelo);
// The soil-condition number of a code "C1".."C4"; nothing for any other code.
std::optional<quint8> condicionSueloDeCodigo(const QString& codigo);

// A carbon percentage as the list shows it: two decimals, the user's
// decimal separator.
QString textoCarbono(double valor);

// Water condition at sowing: the item that disappears for núcleo 2 and
// series 6, where no water table curves exist.
inline const QString kNapa = QStringLiteral("Napa");
bool sinNapa(int nucleoId, int serieCodigo);

} // namespace reglas
