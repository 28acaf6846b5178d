#include "archivosrespaldo.h"

#include "basedatos.h"
#include "respaldo.h"

#include <QFile>
#include <QTest>

#include <zip.h>

using namespace store::respaldo;

QByteArray leer(const QString& archivo) {
    QFile f(archivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void escribir(const QString& archivo, const QByteArray& datos) {
    QFile f(archivo);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(datos);
}

// The same archive with its members stored, not deflated: a byte changed in
// it is a changed byte of the text.
void hacerZipGuardado(const QString& destino, const QList<QPair<QString, QByteArray>>& miembros) {
    QFile::remove(destino);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(destino).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(z);
    for (const auto& [nombre, datos] : miembros) {
        zip_source_t* fuente = zip_source_buffer(z, datos.constData(), zip_uint64_t(datos.size()), 0);
        const zip_int64_t i = zip_file_add(z, nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8);
        QVERIFY(i >= 0);
        QCOMPARE(zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0), 0);
    }
    QCOMPARE(zip_close(z), 0);
}

void restaurar(const QString& archivo, bool agregar) {
    agregar ? agregarDatos(archivo) : reemplazarDatos(archivo);
}

void vaciarUsuario() {
    store::ejecutar("DELETE FROM Escenarios");
    store::ejecutar("DELETE FROM Analisis");
}

// Analyses 3 and 5 with three scenarios: NULL numerics (a new analysis has
// no fertilizer or cost yet), observations of several lines, quotes, ";",
// trailing blanks, an empty text beside a NULL text, awkward numbers, a
// sowing date, phenology on and slider settings.
void cargarEjemplo() {
    vaciarUsuario();
    store::ejecutar("INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones, AnalisisTituloGrafico, "
                    "AnalisisTituloEjeX, AnalisisNDispRef, AnalisisNDispRefNitratos0020, AnalisisColor, "
                    "AnalisisMinimoGrano, AnalisisMaximoGrano, AnalisisMinimoFert, AnalisisMaximoFert) "
                    "VALUES (3, ?, ?, '', ?, ?, ?, 12632256, 10, 90, 20, 80)",
                    {QStringLiteral("Lote \"Norte\""), QStringLiteral("línea 1\r\nlínea 2\nlínea 3\r"),
                     QStringLiteral("Dosis; kg/ha  "), 0.1 + 0.2, 1.0 / 3.0});
    store::ejecutar("INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisCostoFertTn, AnalisisNDispRefFert1Kg, "
                    "AnalisisNDispRefNitratos2040, AnalisisFertilizanteID) VALUES (5, ?, ?, ?, ?, 2)",
                    {QStringLiteral("≥ Año"), 1e15, 1.5e-5, -0.12});
    store::ejecutar(
        "INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, "
        "EscenarioCultivarID, EscenarioToposecuenciaID, EscenarioPosicionEnTopo, EscenarioSerieCodigo, "
        "EscenarioCondicionHidrica, EscenarioModEnfermedad, EscenarioModFosforo, EscenarioModAzufre, EscenarioP80, "
        "EscenarioProm, EscenarioP20, EscenarioIncremento, EscenarioMargen, EscenarioIndice, EscenarioP80ValorA, "
        "EscenarioP80ValorB, EscenarioP80ValorC, EscenarioP80Funcion, EscenarioCondicionSuelo, EscenarioColor, "
        "EscenarioPorcentajeCarbono, EscenarioFechaSiembra, EscenarioFenologia, ESCENARIOINDICEFENOLOGIA) "
        "VALUES (10, 3, ?, 1, 2, 3, 1, 4, 2, 1, 0, 1, 1, 0, 1, 1, 0, 6, ?, ?, ?, ?, 2, 255, 1.8, '01-Dic', 1, 2)",
        {QStringLiteral("Esc \"1\"; alto"), 4500.25, 1.0 / 7.0, -0.000123, QStringLiteral("y = 4500 + 1/7x")});
    store::ejecutar(
        "INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre) VALUES (11, 5, 'solo')");
    store::ejecutar("INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioFechaSiembra, "
                    "EscenarioPorcentajeCarbono) VALUES (14, 3, '', '15-oct', 2.5e-7)");
    store::ejecutar("UPDATE Estado SET AnalisisId = 5, PrecioTrigo = 180.5, RegionId = 2");
}

// A row of Analisis or Escenarios without its id (and, for a scenario, with
// its analysis id left to the caller).
QVariantList sinId(QVariantList fila) {
    fila.removeFirst();
    return fila;
}

// A line of an older archive: every value quoted, nothing escaped.
QByteArray lineaAntigua(const QStringList& campos) {
    QByteArray l;
    for (int i = 0; i < campos.size(); ++i)
        l += (i ? ";\"" : "\"") + campos[i].toLatin1() + "\"";
    return l + "\r\n";
}

QStringList analisisAntiguo(const QString& id, const QString& nombre) {
    QStringList c{id, nombre, "observación"};
    while (c.size() < 11)
        c << "Título";
    for (int i = 0; i < 18; ++i)
        c << QString::number(i * 10);
    c << ""                  // no fertilizer yet
      << ""                  // no cost yet
      << "0.333333333333333" // 15 digits
      << "1.5E-5";
    while (c.size() < 42)
        c << "";
    c << "16777215";
    return c;
}

QStringList escenarioAntiguo(const QString& id, const QString& analisis) {
    QStringList c{id,  analisis, "Escenario ñandú", "1",    "2",     "3",    "1", "4", "2", "0", "1",
                  "0", "True",   "False",           "True", "False", "True", "0"};
    for (int i = 0; i < 9; ++i)
        c << "123.456789012345";
    c << "y = a"
      << "y = b"
      << "y = c"
      << "2"
      << "0"
      << "1.8";
    return c;
}
