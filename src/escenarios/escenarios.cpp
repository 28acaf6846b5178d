/*
 * Turns the scenario dialog's fields into a DatosEscenario and writes analyses and scenarios to
 * the database. Callers first read the dialog with leerDialogo, which throws ErrorCarbono on a
 * carbon text that is not a number, then pass the result to insertarEscenario,
 * insertarAnalisisConEscenario or modificarEscenario. The proposed names count the existing rows,
 * and nombreLibre checks a name against one analysis's scenarios before saving. Adding an analysis
 * with its first scenario, and deleting an analysis with its scenarios, each run inside one
 * store::Transaccion.
 */
#include "escenarios.h"

#include "basedatos.h"
#include "consulta.h"
#include "escenario.h"
#include "grilla.h"
#include "grupoopciones.h"

#include <QComboBox>
#include <QLineEdit>

namespace escenarios {

ErrorCarbono::ErrorCarbono(const QString& texto)
    : std::runtime_error(QStringLiteral("\"%1\" no es un porcentaje de carbono válido.").arg(texto).toStdString()) {}

DatosEscenario leerDialogo(const TFEscenario& d, const store::Consulta& cultivares) {
    DatosEscenario e;
    e.nucleoId = d.NucleoID;
    e.serieCodigo = d.SerieCodigo;
    e.toposecuenciaId = d.ToposecuenciaID;
    e.posicionEnTopo = d.PosicionEnTopo;
    e.nombre = d.ENombreEscenario->text();
    // The cultivar is found by matching the shown description against each row's
    // CultivarDescripcion; the first match wins, and with no match cultivarId stays unset.
    const QString hibrido = d.CBCultivares->currentText();
    for (int f = 0; f < cultivares.cantidad(); ++f) {
        if (cultivares.valor(f, QStringLiteral("CultivarDescripcion")).toString() == hibrido) {
            e.cultivarId = cultivares.valor(f, QStringLiteral("CultivarID")).toInt();
            break;
        }
    }
    // The condition is stored 1-based: the first item gives 1; no current item (-1) gives 0.
    e.condicionHidrica = d.CBCondHidrica->currentIndex() + 1;
    e.condicionSuelo = d.condicionSuelo;
    bool ok = false;
    // The carbon text is parsed with the local number format, so the decimal separator follows the
    // locale; on failure nothing is returned.
    e.porcentajeCarbono = formato::local().toDouble(d.cbCondSuelo->currentText(), &ok);
    if (!ok)
        throw ErrorCarbono(d.cbCondSuelo->currentText());
    e.modFosforo = d.RgFosforo->itemIndex();
    e.modAzufre = d.RgAzufre->itemIndex();
    e.fechaSiembra = d.cbFecha->currentText();
    return e;
}

QString propuestaNombreAnalisis() {
    store::Consulta q;
    // The proposal is the row count plus one: with 3 analyses stored, it reads "Análisis 4".
    q.abrir(QStringLiteral("SELECT COUNT(AnalisisID) + 1 AS CANTIDAD FROM Analisis"));
    return QStringLiteral("Análisis ") + QString::number(q.entero(QStringLiteral("CANTIDAD")));
}

QString propuestaNombreEscenario(qint64 analisisId) {
    store::Consulta q;
    q.abrir(QStringLiteral("SELECT COUNT(EscenarioID) + 1 AS cantidad FROM Escenarios WHERE EscenarioAnalisisID = ?"),
            {analisisId});
    return QStringLiteral("Escenario ") + QString::number(q.entero(QStringLiteral("cantidad")));
}

bool nombreLibre(qint64 analisisId, const QString& nombre, qint64 excluirId) {
    // Compared here rather than with SQL's LIKE: LIKE folds only ASCII
    // letters and would take "%" and "_" in a name as wildcards.
    store::Consulta q;
    q.abrir(QStringLiteral("SELECT EscenarioID, EscenarioNombre FROM Escenarios WHERE EscenarioAnalisisID = ?"),
            {analisisId});
    for (q.primero(); !q.eof(); q.siguiente()) {
        // excluirId 0 checks every row; otherwise the scenario being edited is skipped, so it can
        // keep its own name.
        if (excluirId != 0 && q.id(QStringLiteral("EscenarioID")) == excluirId)
            continue;
        // "Escenario 1" and "escenario 1" count as the same name.
        if (q.texto(QStringLiteral("EscenarioNombre")).compare(nombre, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

bool analisisGuardado(qint64 analisisId) {
    store::Consulta q;
    q.abrir(QStringLiteral("SELECT AnalisisID FROM Analisis WHERE AnalisisID = ?"), {analisisId});
    return !q.vacia();
}

namespace {

// Columns the dialog gives, with their values, in one order for both the
// insert and the update.
void columnas(const DatosEscenario& d, QStringList& nombres, QVariantList& valores) {
    // Names and values are matched by position, so each list must keep the same order as the
    // other.
    nombres = {QStringLiteral("EscenarioNucleoID"),        QStringLiteral("EscenarioSerieCodigo"),
               QStringLiteral("EscenarioToposecuenciaID"), QStringLiteral("EscenarioPosicionEnTopo"),
               QStringLiteral("EscenarioNombre"),          QStringLiteral("EscenarioCondicionHidrica"),
               QStringLiteral("EscenarioCondicionSuelo"),  QStringLiteral("EscenarioPorcentajeCarbono"),
               QStringLiteral("EscenarioModFosforo"),      QStringLiteral("EscenarioModAzufre"),
               QStringLiteral("EscenarioFechaSiembra")};
    valores = {d.nucleoId,   d.serieCodigo,      d.toposecuenciaId, d.posicionEnTopo,
               d.nombre,     d.condicionHidrica, d.condicionSuelo,  d.porcentajeCarbono,
               d.modFosforo, d.modAzufre,        d.fechaSiembra};
    // With no cultivar, the column is left out: the insert does not set it and the update leaves
    // the stored value as it was.
    if (d.cultivarId) {
        nombres.append(QStringLiteral("EscenarioCultivarID"));
        valores.append(*d.cultivarId);
    }
}

} // namespace

qint64 insertarEscenario(qint64 analisisId, const DatosEscenario& datos) {
    QStringList nombres;
    QVariantList valores;
    columnas(datos, nombres, valores);
    // The analysis goes last, and one "?" is built for each column, so the placeholders match the
    // values.
    nombres.append(QStringLiteral("EscenarioAnalisisID"));
    valores.append(analisisId);
    QStringList marcas;
    for (int i = 0; i < nombres.size(); ++i)
        marcas.append(QStringLiteral("?"));
    store::ejecutar(QStringLiteral("INSERT INTO Escenarios (%1) VALUES (%2)")
                        .arg(nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                    valores);
    return store::ultimoId();
}

qint64 insertarAnalisisConEscenario(const QString& nombre, const QString& observaciones, const DatosEscenario& datos) {
    store::Transaccion t;
    store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre, AnalisisObservaciones) VALUES (?, ?)"),
                    {nombre, observaciones});
    // The new analysis's id is read right after its insert, before the scenario insert runs.
    const qint64 id = store::ultimoId();
    insertarEscenario(id, datos);
    // The commit is reached only when both inserts have succeeded.
    t.confirmar();
    return id;
}

void modificarEscenario(qint64 escenarioId, const DatosEscenario& datos) {
    QStringList nombres;
    QVariantList valores;
    columnas(datos, nombres, valores);
    for (QString& n : nombres)
        n += QStringLiteral(" = ?");
    // The id goes after every SET value because the WHERE placeholder is the last "?".
    valores.append(escenarioId);
    store::ejecutar(
        QStringLiteral("UPDATE Escenarios SET %1 WHERE EscenarioID = ?").arg(nombres.join(QStringLiteral(", "))),
        valores);
}

void borrarAnalisis(qint64 analisisId) {
    store::Transaccion t;
    // The scenarios are deleted before their analysis, within the same transaction.
    store::ejecutar(QStringLiteral("DELETE FROM Escenarios WHERE EscenarioAnalisisID = ?"), {analisisId});
    store::ejecutar(QStringLiteral("DELETE FROM Analisis WHERE AnalisisID = ?"), {analisisId});
    t.confirmar();
}

} // namespace escenarios
