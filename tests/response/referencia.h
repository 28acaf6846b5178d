#pragma once
// Reference rows for the tests of the analysis window: a region with its
// range, a hybrid, a soil series, limitation multipliers and the curves of
// one configuration, plus analyses and scenarios that use them. Each test
// inserts what it needs into its own temporary database.

#include <QString>

#include <memory>

class TfrmGraficoAmpliado;
class TfrmGraficoAnalisis;

namespace referencia {

struct Curva {
    double a, b, c;
};

struct Sitio {
    // Ids and names that the shipped reference data does not use.
    int nucleoId = 901;
    QString nucleo = QStringLiteral("Núcleo de prueba");
    int desde = 0;
    int hasta = 250;
    int cultivarId = 901;
    QString cultivar = QStringLiteral("Híbrido de prueba");
    QString descripcion = QStringLiteral("HP 901");
    int serieCodigo = 9001;
    QString serie = QStringLiteral("Serie de prueba");
    QString fecha = QStringLiteral("15/09");
    int suelo = 1;   // "C1"
    int hidrica = 1; // "CC"
    int codigoFosforo = 0;
    int codigoAzufre = 0;
    double modFosforo = 0.9;
    double modAzufre = 1.0;
};

// The usual curves of the tests, one per level.
inline const Curva kP20{3000, 40, -0.12};
inline const Curva kP80{5000, 50, -0.1};
inline const Curva kProm{4000, 45, -0.11};

// Region, hybrid, series, multipliers and the description of the codes.
void insertarSitio(const Sitio& s);
void insertarCurva(const Sitio& s, const QString& nivel, const Curva& k);
// The three levels with the usual curves.
void insertarCurvas(const Sitio& s);
void insertarFenologia(const Sitio& s, const QString& r1, const QString& r6, double frecuencia);

int insertarAnalisis(const QString& nombre);
struct Banderas {
    bool p80 = true, prom = true, p20 = true, incremento = false, margen = false, fenologia = false;
};
int insertarEscenario(int analisis, const Sitio& s, const QString& nombre, const Banderas& b = {}, qint64 color = 0);

// The enlarged chart windows that the program makes at start-up.
class VentanasAmpliadas {
public:
    VentanasAmpliadas();
    ~VentanasAmpliadas();
};

} // namespace referencia
