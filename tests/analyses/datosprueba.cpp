/*
 * Builds the analyses tests' data in the temporary database and drives the scenario dialog as a
 * user would. cargarReferencia empties the reference, scenario and analysis tables, then inserts
 * núcleos, series horizons, curves, a toposequence with one cartographic unit, hybrids and
 * modifier descriptions. For each pictured núcleo and for the toposequence, it also writes a 40×40
 * picture and a region file under data/. carpetaConReferencia starts a test and
 * comprobarSinSorpresas ends it, both around the shared fallos counter. Scenario rows are made
 * either through the dialog (completarYAceptar, aceptar) or inserted directly (crearAnalisis,
 * crearEscenario).
 */
#include "datosprueba.h"

#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "escenarionucleo.h"
#include "escenariopaisaje.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace prueba {
namespace {

// A file that cannot be opened ends the run with qFatal, so no test goes on with part of its data
// missing.
void escribir(const QString& archivo, const QByteArray& texto) {
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("No se pudo escribir %s", qPrintable(archivo));
    f.write(texto);
}

void imagen(const QString& archivo) {
    // The picture only has to exist and load; its content is a single colour.
    QImage i(40, 40, QImage::Format_RGB32);
    i.fill(Qt::darkGreen);
    if (!i.save(archivo))
        qFatal("No se pudo guardar %s", qPrintable(archivo));
}

// Every curve shares hybrid, water condition, curve name and coefficients. Between rows only the
// núcleo name, series, soil code, sowing date and carbon vary.
void curva(const QString& nucleo, const QString& serie, double carbono, const QString& codigo, const QString& fecha) {
    store::ejecutar(QStringLiteral("INSERT INTO Curvas (CurvaNucleo, CurvaSerie, CurvaCultivar, CurvaCondicionHidrica, "
                                   "CurvaCurva, CurvaValorA, CurvaValorB, CurvaValorC, CURVACONDICIONSUELO, "
                                   "CURVAFECHASIEMBRA, curvaporcentajecarbono) "
                                   "VALUES (?, ?, 'Corto', 'CC', 'P80', 3000, 40, -0.1, ?, ?, ?)"),
                    {nucleo, serie, codigo, fecha, carbono});
}

} // namespace

void cargarReferencia(const CarpetaPrograma& carpeta) {
    // Escenarios and Analisis are emptied with the reference tables, so each test starts with no
    // analyses left by another.
    for (const char* t : {"Nucleos", "Series", "Curvas", "Toposecuencias", "SeriesXToposecuencia",
                          "UnidadesCartograficas", "Cultivares", "DetalleModificadores", "Escenarios", "Analisis"})
        store::ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(t));

    // The path ends in "/", so names are appended directly, e.g. data/ + "pergamino" + ".png".
    const QString data = carpeta.archivo(QStringLiteral("data/"));
    QDir().mkpath(data);
    struct Nucleo {
        int id;
        const char* nombre;
        const char* img;
    };
    const Nucleo nucleos[] = {{kPergamino, "Pergamino", "pergamino"},
                              {kNorte, "Norte", "norte"},
                              {21, "N21", "n21"},
                              {25, "N25", "n25"},
                              {26, "N26", "n26"},
                              {27, "N27", "n27"},
                              {28, "N28", "n28"},
                              {kSinImagen, "Sin imagen", ""}};
    for (const Nucleo& n : nucleos) {
        store::ejecutar(
            QStringLiteral("INSERT INTO Nucleos (NucleoID, NucleoNombre, NucleoImg350, NucleoRangoInferior, "
                           "NucleoRangoSuperior) VALUES (?, ?, ?, 0, 250)"),
            {n.id, QString::fromUtf8(n.nombre), QString::fromUtf8(n.img)});
        // Tests the first character: kSinImagen's empty name writes no files, so that núcleo has a
        // row but nothing on disk.
        if (*n.img) {
            imagen(data + QLatin1String(n.img) + QStringLiteral(".png"));
            escribir(data + QLatin1String(n.img) + QStringLiteral(".map"), "r,0,0,40,40,Loma\r\n");
        }
    }

    struct Horizonte {
        int codigo;
        const char* nombre;
        int orden;
        const char* horizonte;
        double profundidad, arena, arcilla, limo, ph, mo;
    };
    // Rojas's horizons are inserted with orden 2 before orden 1.
    const Horizonte horizontes[] = {{kRojas, "Rojas", 2, "Bt", 60, 8, 35.5, 56.5, 6.4, 0},
                                    {kRojas, "Rojas", 1, "Ap", 20, 10.5, 22, 67.5, 5.8, 3.2},
                                    {kArroyoDulce, "Arroyo Dulce", 1, "A", 25, 30, 18, 52, 6, 2.5},
                                    {kSinCurvas, "Sin curvas", 1, "A", 30, 40, 10, 50, 6.5, 2}};
    for (const Horizonte& h : horizontes)
        store::ejecutar(
            QStringLiteral("INSERT INTO Series (SerieCodigo, SerieNombre, SerieClasificacion, SerieOrden, "
                           "SerieHorizonte, SerieProfundidad, SerieArena, SerieArcilla, SerieLimo, SeriePh, "
                           "SerieMO) VALUES (?, ?, 'Argiudol típico', ?, ?, ?, ?, ?, ?, ?, ?)"),
            {h.codigo, QString::fromUtf8(h.nombre), h.orden, QString::fromUtf8(h.horizonte), h.profundidad, h.arena,
             h.arcilla, h.limo, h.ph, h.mo});

    // Pergamino / Rojas: the carbon values 2.5 (C2) and 1.8 (C3).
    curva(QStringLiteral("Pergamino"), QStringLiteral("Rojas"), 2.5, QStringLiteral("C2"), QStringLiteral("15-Oct"));
    curva(QStringLiteral("Pergamino"), QStringLiteral("Rojas"), 1.8, QStringLiteral("C3"), QStringLiteral("01-Dic"));
    // Repeats Rojas's 2.5/C2 pair at a second date, so that pair appears in two curves.
    curva(QStringLiteral("Pergamino"), QStringLiteral("Rojas"), 2.5, QStringLiteral("C2"), QStringLiteral("01-Dic"));
    // Pergamino / Arroyo Dulce: 2.0 under two codes, and two values with C2.
    curva(QStringLiteral("Pergamino"), QStringLiteral("Arroyo Dulce"), 2.0, QStringLiteral("C1"),
          QStringLiteral("10-Nov"));
    curva(QStringLiteral("Pergamino"), QStringLiteral("Arroyo Dulce"), 2.0, QStringLiteral("C4"),
          QStringLiteral("10-Nov"));
    curva(QStringLiteral("Pergamino"), QStringLiteral("Arroyo Dulce"), 1.2, QStringLiteral("C2"),
          QStringLiteral("10-Nov"));
    curva(QStringLiteral("Pergamino"), QStringLiteral("Arroyo Dulce"), 0.9, QStringLiteral("C2"),
          QStringLiteral("10-Nov"));
    // Norte / Rojas: a carbon value without a soil code.
    curva(QStringLiteral("Norte"), QStringLiteral("Rojas"), 3.1, QString(), QStringLiteral("20-Oct"));
    // The late-sowing núcleos.
    for (const char* n : {"N21", "N25", "N26", "N27", "N28"})
        for (const char* f : {"01-Dic", "10-Dic", "1-Dic", "15-Oct"})
            curva(QLatin1String(n), QStringLiteral("Rojas"), 2.5, QStringLiteral("C2"), QLatin1String(f));

    // The toposequence belongs to kPergamino, so only that núcleo offers a landscape unit.
    store::ejecutar(QStringLiteral("INSERT INTO Toposecuencias (ToposecuenciaID, ToposecuenciaNucleoID, "
                                   "ToposecuenciaNombre, ToposecuenciaImg) VALUES (?, ?, 'Loma', 'loma')"),
                    {kLoma, kPergamino});
    // Written as .bmp, unlike the núcleos' .png pictures.
    imagen(data + QStringLiteral("loma.bmp"));
    escribir(data + QStringLiteral("loma.map"), "r,0,0,20,40,Alto\r\nr,20,0,40,40,Bajo\r\n");
    // Rojas takes position 0 in the toposequence and Arroyo Dulce position 1.
    store::ejecutar(QStringLiteral("INSERT INTO SeriesXToposecuencia (ToposecuenciaID, OrdenEnToposec, SerieCodigo) "
                                   "VALUES (?, 0, ?), (?, 1, ?)"),
                    {kLoma, kRojas, kLoma, kArroyoDulce});
    store::ejecutar(
        QStringLiteral("INSERT INTO UnidadesCartograficas (ToposecuenciaID, Simbolo, Paisaje, Suelo, "
                       "Porcentaje, Posicion, Limitantes) VALUES (?, 'Ro1', 'Loma', 'Rojas', 70, 'Alta', '')"),
        {kLoma});

    // Ids 1 to 3 carry the descriptions in the order cultivares() lists them.
    store::ejecutar(
        QStringLiteral("INSERT INTO Cultivares (CultivarID, CultivarNombre, CultivarDescripcion) VALUES "
                       "(1, 'A', 'Ciclo corto'), (2, 'B', 'Largo de Alto Potencial'), (3, 'C', 'Ciclo medio')"));
    // One row for each of the four combinations of the phosphorus and sulfur codes.
    store::ejecutar(QStringLiteral("INSERT INTO DetalleModificadores (CodigoFosforo, CodigoAzufre, Descripcion) VALUES "
                                   "(0, 0, 'Sin limitaciones'), (1, 0, 'Limitado por fósforo'), "
                                   "(0, 1, 'Limitado por azufre'), (1, 1, 'Limitado por fósforo y azufre')"));
}

QStringList items(const QComboBox* combo) {
    QStringList t;
    for (int i = 0; i < combo->count(); ++i)
        t.append(combo->itemText(i));
    return t;
}

QStringList cultivares() {
    return {QStringLiteral("Ciclo corto"), QStringLiteral("Largo de Alto Potencial"), QStringLiteral("Ciclo medio")};
}

void completarYAceptar(TFEscenario& d, const QString& nombre, int nucleo, int serie, const QString& carbono,
                       const QString& fecha, const QString& hibrido) {
    // The ids are set directly, as the pickers would leave them, before FormShow runs.
    d.ENombreEscenario->setText(nombre);
    d.NucleoID = nucleo;
    d.SerieCodigo = serie;
    d.ToposecuenciaID = kLoma;
    d.PosicionEnTopo = 1;
    d.FormShow();
    // If findText finds no item, it returns -1 and the combo is left with no selection, so the
    // dialog should then refuse to close and aceptar counts it.
    d.CBCultivares->setCurrentIndex(d.CBCultivares->findText(hibrido));
    d.CBCondHidrica->setCurrentIndex(1);
    d.cbCondSuelo->setCurrentIndex(d.cbCondSuelo->findText(carbono));
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted by hand to run what the dialog does on a choice.
    emit d.cbCondSuelo->activated(d.cbCondSuelo->currentIndex());
    d.cbFecha->setCurrentIndex(d.cbFecha->findText(fecha));
    emit d.cbFecha->activated(d.cbFecha->currentIndex());
    aceptar(d);
}

void aceptar(TFEscenario& d) {
    d.Button2->click();
    // Still visible means the dialog refused the data. done(2) closes it so the modal loop ends
    // and the test does not hang.
    if (d.isVisible()) {
        ++fallos;
        d.done(2);
    }
}

qint64 crearAnalisis(const QString& nombre, const QString& observaciones) {
    store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre, AnalisisObservaciones) VALUES (?, ?)"),
                    {nombre, observaciones});
    // The id of the Analisis row just inserted.
    return store::ultimoId();
}

qint64 crearEscenario(qint64 analisisId, const QString& nombre, int nucleo, int serie, int cultivar) {
    // Besides the parameters, every row gets the same fixed position, conditions, carbon,
    // modifiers and sowing date.
    store::ejecutar(QStringLiteral("INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, "
                                   "EscenarioSerieCodigo, EscenarioToposecuenciaID, EscenarioPosicionEnTopo, "
                                   "EscenarioCultivarID, EscenarioCondicionHidrica, EscenarioCondicionSuelo, "
                                   "EscenarioPorcentajeCarbono, EscenarioModFosforo, EscenarioModAzufre, "
                                   "EscenarioModEnfermedad, EscenarioFechaSiembra) "
                                   "VALUES (?, ?, ?, ?, ?, 0, ?, 2, 3, 1.8, 1, 0, 0, '01-Dic')"),
                    {analisisId, nombre, nucleo, serie, kLoma, cultivar});
    return store::ultimoId();
}

std::unique_ptr<CarpetaPrograma> carpetaConReferencia() {
    // Set before the folder and data exist, so the carbon values are written with a comma, as in
    // the "1,20" default of completarYAceptar.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    auto carpeta = std::make_unique<CarpetaPrograma>();
    cargarReferencia(*carpeta);
    // Reset after the data is loaded, so fallos counts only what the test itself does.
    fallos = 0;
    return carpeta;
}

void comprobarSinSorpresas(const CarpetaPrograma& carpeta) {
    // On failure QCOMPARE returns from this function only; the failure is recorded for the test.
    QCOMPARE(fallos, 0);
    QVERIFY2(carpeta.dialogos.inesperados.isEmpty(), qPrintable(carpeta.dialogos.inesperados.join("; ")));
}

} // namespace prueba

std::function<int(QDialog&)> elegirNucleo(int nucleoId) {
    return [nucleoId](QDialog& s) {
        // Any other dialog ends the run, since the script would otherwise set fields on the wrong
        // window.
        auto* selector = qobject_cast<TFEscenarioNucleo*>(&s);
        if (!selector)
            qFatal("Se esperaba el selector de núcleo");
        selector->NucleoID = nucleoId;
        // Reports the picker as accepted, unlike the 2 that EscenarioGuionado returns when it has
        // no script.
        return 1;
    };
}

std::function<int(QDialog&)> elegirSerie(int serieCodigo, int toposecuenciaId, int posicion, const QString& unidad) {
    // Captures by value, so the script still holds its values when the dialog calls it later.
    return [=](QDialog& s) {
        auto* selector = qobject_cast<TFEscenarioPaisaje*>(&s);
        if (!selector)
            qFatal("Se esperaba el selector de paisaje");
        selector->SerieCodigo = serieCodigo;
        selector->ToposecuenciaID = toposecuenciaId;
        selector->PosicionEnTopo = posicion;
        selector->lblUnidadSeleccionada->setText(unidad);
        return 1;
    };
}
