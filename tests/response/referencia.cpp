/*
 * Writes the tests' reference rows through store::ejecutar. insertarSitio adds a Sitio's region,
 * hybrid, series, the two multiplier rows and the code description. Each of these is added only
 * when no row with the same key exists, so two Sitio values that share ids can both be inserted.
 * The curve, phenology, analysis and scenario helpers always insert; insertarAnalisis and
 * insertarEscenario return the new row's id. VentanasAmpliadas creates and deletes the two
 * enlarged-chart windows.
 */
#include "referencia.h"

#include "basedatos.h"
#include "consulta.h"
#include "graficoampliado.h"

namespace referencia {
namespace {
// A row exists when the query returns anything; its selected column does not matter.
bool existe(const QString& sql, const QVariantList& valores) {
    store::Consulta c;
    c.abrir(sql, valores);
    return !c.vacia();
}
} // namespace

// A second Sitio that changes only serie and serieCodigo adds just its Series row, because the
// region, hybrid, multiplier and description keys already exist.
void insertarSitio(const Sitio& s) {
    if (!existe(QStringLiteral("SELECT 1 FROM Nucleos WHERE NucleoID = ?"), {s.nucleoId}))
        store::ejecutar(QStringLiteral("INSERT INTO Nucleos (NucleoID, NucleoNombre, NucleoRangoInferior, "
                                       "NucleoRangoSuperior) VALUES (?, ?, ?, ?)"),
                        {s.nucleoId, s.nucleo, s.desde, s.hasta});
    if (!existe(QStringLiteral("SELECT 1 FROM Cultivares WHERE CultivarID = ?"), {s.cultivarId}))
        store::ejecutar(
            QStringLiteral("INSERT INTO Cultivares (CultivarID, CultivarNombre, CultivarDescripcion) VALUES (?, ?, ?)"),
            {s.cultivarId, s.cultivar, s.descripcion});
    if (!existe(QStringLiteral("SELECT 1 FROM Series WHERE SerieCodigo = ?"), {s.serieCodigo}))
        store::ejecutar(QStringLiteral("INSERT INTO Series (SerieCodigo, SerieNombre, SerieOrden) VALUES (?, ?, 1)"),
                        {s.serieCodigo, s.serie});
    if (!existe(QStringLiteral("SELECT 1 FROM NUCLEOFOSFORO WHERE NUCLEOFOSFORO = ? AND NUCLEOFOSFOROCODIGO = ?"),
                {s.nucleoId, s.codigoFosforo}))
        store::ejecutar(QStringLiteral("INSERT INTO NUCLEOFOSFORO VALUES (?, ?, ?)"),
                        {s.nucleoId, s.codigoFosforo, s.modFosforo});
    if (!existe(QStringLiteral("SELECT 1 FROM NUCLEOAZUFRE WHERE NUCLEOAZUFRE = ? AND NUCLEOAZUFRECODIGO = ?"),
                {s.nucleoId, s.codigoAzufre}))
        store::ejecutar(QStringLiteral("INSERT INTO NUCLEOAZUFRE VALUES (?, ?, ?)"),
                        {s.nucleoId, s.codigoAzufre, s.modAzufre});
    // With the default codes 0 and 0 the description reads "P 0, S 0".
    if (!existe(QStringLiteral("SELECT 1 FROM DetalleModificadores WHERE CodigoFosforo = ? AND CodigoAzufre = ?"),
                {s.codigoFosforo, s.codigoAzufre}))
        store::ejecutar(
            QStringLiteral("INSERT INTO DetalleModificadores VALUES (?, ?, ?)"),
            {s.codigoFosforo, s.codigoAzufre, QStringLiteral("P %1, S %2").arg(s.codigoFosforo).arg(s.codigoAzufre)});
}

void insertarCurva(const Sitio& s, const QString& nivel, const Curva& k) {
    // Maps Sitio::hidrica to a stored code by position: 1 gives "CC" and 0 the empty string.
    static const char* const hidricas[] = {"", "CC", "MH", "SC", "NP"};
    // Curves refer to region, hybrid and series by name rather than id, and to the soil as C plus
    // its number, so suelo 1 is stored as "C1".
    store::ejecutar(QStringLiteral("INSERT INTO Curvas (CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, "
                                   "CurvaCurva, CurvaValorA, CurvaValorB, CurvaValorC, CURVACONDICIONSUELO, "
                                   "CURVAFECHASIEMBRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {s.nucleo, s.cultivar, QString::fromLatin1(hidricas[s.hidrica]), s.serie, nivel, k.a, k.b, k.c,
                     QStringLiteral("C%1").arg(s.suelo), s.fecha});
}

void insertarCurvas(const Sitio& s) {
    // Inserted out of level order: the lookup puts them in order itself.
    insertarCurva(s, QStringLiteral("Prom."), kProm);
    insertarCurva(s, QStringLiteral("P80"), kP80);
    insertarCurva(s, QStringLiteral("P20"), kP20);
}

void insertarFenologia(const Sitio& s, const QString& r1, const QString& r6, double frecuencia) {
    store::ejecutar(QStringLiteral("INSERT INTO FENOLOGIA VALUES (?, ?, ?, ?, ?, ?)"),
                    {s.nucleoId, s.cultivarId, s.fecha, r1, r6, frecuencia});
}

int insertarAnalisis(const QString& nombre) {
    store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES (?)"), {nombre});
    // The id store::ultimoId reports after this insert, narrowed to int.
    return int(store::ultimoId());
}

// Nine placeholders, the literal 0 for EscenarioModEnfermedad, eight more, then the fixed 1.5, 99
// and 99: seventeen placeholders for the seventeen list entries, in column order. Unlike curves,
// scenarios store ids, and hidrica and suelo as plain numbers.
int insertarEscenario(int analisis, const Sitio& s, const QString& nombre, const Banderas& b, qint64 color) {
    store::ejecutar(
        QStringLiteral(
            "INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, "
            "EscenarioCultivarID, EscenarioSerieCodigo, EscenarioCondicionHidrica, EscenarioCondicionSuelo, "
            "EscenarioModFosforo, EscenarioModAzufre, EscenarioModEnfermedad, EscenarioFechaSiembra, "
            "EscenarioP80, EscenarioProm, EscenarioP20, EscenarioIncremento, EscenarioMargen, "
            "EscenarioFenologia, EscenarioColor, EscenarioPorcentajeCarbono, EscenarioIndice, "
            "ESCENARIOINDICEFENOLOGIA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 1.5, 99, 99)"),
        {analisis, nombre, s.nucleoId, s.cultivarId, s.serieCodigo, s.hidrica, s.suelo, s.codigoFosforo, s.codigoAzufre,
         s.fecha, b.p80, b.prom, b.p20, b.incremento, b.margen, b.fenologia, color});
    return int(store::ultimoId());
}

// Assigns frmGraficoAmpliado and frmGraficoAnalisis, which are not members of this class, so code
// that reaches the windows through them finds them.
VentanasAmpliadas::VentanasAmpliadas() {
    frmGraficoAmpliado = new TfrmGraficoAmpliado;
    frmGraficoAnalisis = new TfrmGraficoAnalisis;
}

VentanasAmpliadas::~VentanasAmpliadas() {
    delete frmGraficoAmpliado;
    delete frmGraficoAnalisis;
    // Nulled after deletion, so later readers of the pointers see no window rather than a deleted
    // one.
    frmGraficoAmpliado = nullptr;
    frmGraficoAnalisis = nullptr;
}

} // namespace referencia
