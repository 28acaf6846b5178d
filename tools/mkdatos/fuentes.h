#pragma once
// The source tables of the reference data that ships with Zeagron: regions,
// núcleos, soil series, toposequences, hybrids, sowing dates, fertilizers and
// the map geometry. Everything else (curves, phenology, water thresholds,
// pictures and region files) is derived from these by mkdatos.
//
// The figures are illustrative: plausible maize agronomy for the Argentine
// pampas, not measured trials. Real data for the regions comes in through the
// regions import of the program.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace fuentes {

// A line drawn on a region map (river, road, border), in degrees.
struct Trazo {
    enum Tipo { Rio, Ruta, Limite };
    Tipo tipo;
    QString nombre;
    QVector<QPointF> puntos; // (longitude, latitude)
    int tramo = -1;          // segment that carries the name; -1 the middle one
};

// A text or a lagoon placed on a region map.
struct Rotulo {
    QString texto;
    QPointF lugar; // (longitude, latitude)
    bool laguna = false;
};

struct Region {
    int id;
    QString nombre;
    QString imagen;
    QVector<QPointF> contorno; // the zone the núcleos share
    QVector<Trazo> trazos;
    QVector<Rotulo> rotulos;
};

struct Nucleo {
    int id;
    QString nombre;
    QString imagen;
    int region;
    QPointF ciudad;  // the town, (longitude, latitude)
    QPointF semilla; // centre of its zone on the region map
    int rangoInferior, rangoSuperior;
    double rindeBase;     // yield without nitrogen, kg/ha (average level, best series)
    double respuestaBase; // yield gained at the optimum dose, kg/ha
    double optimoBase;    // dose of the maximum yield, kg N/ha
    bool zonaNapa;        // a shallow water table is common
    QStringList fechas;   // sowing dates, as the curve table writes them
    // Landscape map: a stream crossing the núcleo.
    double anguloArroyo; // degrees
    double amplitudArroyo;
    double desplazamiento; // of the stream from the centre, pixels
    QString arroyo;        // its name on the map
};

struct Horizonte {
    QString nombre;
    double profundidad; // bottom of the horizon, cm
    double arena, arcilla, ph, mo;
};

struct Serie {
    int codigo;
    QString nombre;
    QString clasificacion;
    char tipo; // horizon template, see horizontes()
    double dArena, dArcilla, fMO;
    double productividad; // relative to the best soil of the núcleo
};

struct Posicion {
    QString etiqueta;
    double altura; // relative height on the profile, 0 (lowest) to 1
    QVector<int> series;
};

struct Toposecuencia {
    int id;
    int nucleo;
    QString nombre;
    QString imagen;
    char tipo; // 'L' lomas, 'P' planicie, 'B' bajos, 'M' médanos, 'A' aluvial
    QVector<Posicion> posiciones;
};

struct Cultivar {
    int id;
    QString nombre;
    QString descripcion;
};

struct Fertilizante {
    QString nombre;
    double nitrogeno; // percent of the product's weight
    double costo;     // u$s per tonne of product
};

const QVector<Region>& regiones();
const QVector<Nucleo>& nucleos();
const QVector<Serie>& series();
// Toposequences of every núcleo; within a núcleo, the first lies along the
// stream and the others follow outwards (landscape map bands).
const QVector<Toposecuencia>& toposecuencias();
const QVector<Cultivar>& cultivares();
const QVector<Fertilizante>& fertilizantes();
QVector<Horizonte> horizontes(const Serie& s);
QString limitantes(char tipo);

const Nucleo* nucleo(int id);
const Serie* serie(int codigo);
const Region* region(int id);

} // namespace fuentes
