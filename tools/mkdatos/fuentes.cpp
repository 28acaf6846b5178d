/*
 * Holds the fixed source tables: two regions with an outline, traced lines and labels; nine
 * núcleos, each tied to a region; sixteen soil series; twenty-seven toposequences whose positions
 * list series codes; two cultivars; and six fertilizers. Each table is a function-local static
 * built on the first call and returned by const reference, so pointers into it stay valid until
 * the process ends. The tables refer to one another by number (núcleo to region id, toposequence
 * to núcleo id and series codes), and nucleo(), serie() and region() resolve those numbers;
 * nothing here checks that a link resolves. horizontes() builds a series' layers from a template
 * picked by its type letter.
 */
#include "fuentes.h"

#include <cmath>

namespace fuentes {

using P = QPointF;

const QVector<Region>& regiones() {
    // Region ids are 1 and 2, the only values the núcleos use as their region. Each entry has an
    // id, a display name, a key string, an outline as a closed list of x, y points, its traced
    // lines and its labels. A traced line has a kind, a name (empty for Limite lines), its points
    // and, on rivers only, a trailing integer that the Ruta and Limite entries leave at its
    // default. Traced points can lie outside the outline: RN 8 reaches x -64.80 while the
    // outline's smallest x is -62.95. The third label field is set to true only on the three
    // lagoons of region 2.
    static const QVector<Region> r = {
        {1,
         QStringLiteral("Pampa Ondulada"),
         QStringLiteral("region_pampa_ondulada"),
         {P(-62.85, -32.40), P(-61.30, -32.40), P(-61.10, -33.10), P(-60.35, -33.45), P(-59.90, -33.75),
          P(-59.95, -34.50), P(-61.20, -34.60), P(-62.80, -34.45), P(-62.95, -33.40)},
         {{Trazo::Rio,
           QStringLiteral("Río Paraná"),
           {P(-60.70, -32.10), P(-60.64, -32.95), P(-60.22, -33.33), P(-59.66, -33.68), P(-59.10, -34.05)},
           1},
          {Trazo::Rio,
           QStringLiteral("Río Arrecifes"),
           {P(-60.75, -33.95), P(-60.40, -34.00), P(-60.10, -34.07), P(-59.70, -34.02)},
           1},
          {Trazo::Rio,
           QStringLiteral("Río Carcarañá"),
           {P(-62.90, -32.85), P(-62.30, -32.75), P(-61.70, -32.80), P(-61.20, -32.82), P(-60.72, -32.78)},
           3},
          {Trazo::Ruta,
           QStringLiteral("RN 8"),
           {P(-59.30, -34.45), P(-60.57, -33.89), P(-61.30, -33.80), P(-61.97, -33.75), P(-63.40, -33.30),
            P(-64.80, -32.85)}},
          {Trazo::Ruta,
           QStringLiteral("RN 33"),
           {P(-60.64, -32.95), P(-61.97, -33.75), P(-62.70, -34.27), P(-63.60, -34.90)}},
          {Trazo::Ruta,
           QStringLiteral("RN 9"),
           {P(-60.64, -32.95), P(-62.10, -32.70), P(-63.40, -32.45), P(-64.80, -32.20)}},
          {Trazo::Ruta, QStringLiteral("RN 188"), {P(-60.57, -33.89), P(-60.73, -34.20), P(-61.30, -34.60)}},
          {Trazo::Limite, QString(), {P(-61.68, -32.00), P(-62.25, -34.40), P(-62.30, -35.00)}},
          {Trazo::Limite, QString(), {P(-60.10, -33.25), P(-61.00, -33.95), P(-62.25, -34.40)}}},
         {{QStringLiteral("SANTA FE"), P(-61.20, -32.25)},
          {QStringLiteral("CÓRDOBA"), P(-62.80, -34.62)},
          {QStringLiteral("BUENOS AIRES"), P(-61.35, -34.68)},
          {QStringLiteral("Rosario"), P(-60.64, -32.95)}}},
        {2,
         QStringLiteral("Oeste de Buenos Aires"),
         QStringLiteral("region_oeste"),
         {P(-63.39, -34.45), P(-60.40, -34.45), P(-60.35, -35.90), P(-61.20, -36.45), P(-63.39, -36.45)},
         {{Trazo::Ruta,
           QStringLiteral("RN 5"),
           {P(-59.80, -35.15), P(-60.88, -35.44), P(-61.90, -35.81), P(-62.73, -35.97), P(-64.10, -36.20),
            P(-65.30, -36.40)}},
          {Trazo::Ruta,
           QStringLiteral("RN 188"),
           {P(-59.80, -34.60), P(-61.53, -34.87), P(-63.01, -35.03), P(-64.10, -35.10), P(-65.30, -35.20)}},
          {Trazo::Ruta, QStringLiteral("RN 226"), {P(-60.88, -35.44), P(-61.40, -36.10), P(-61.80, -36.80)}},
          {Trazo::Limite, QString(), {P(-63.39, -34.00), P(-63.39, -37.00)}}},
         {{QStringLiteral("LA PAMPA"), P(-64.29, -36.70)},
          {QStringLiteral("BUENOS AIRES"), P(-61.80, -36.62)},
          {QStringLiteral("Laguna Hinojo"), P(-62.55, -36.12), true},
          {QStringLiteral("Laguna Mar Chiquita"), P(-61.05, -34.62), true},
          {QStringLiteral("Lagunas Encadenadas"), P(-62.25, -36.30), true}}},
    };
    return r;
}

const QVector<Nucleo>& nucleos() {
    // This local is built on every call, but it is read only by the first call, while the static
    // below is being initialised. Later calls build it and throw it away. The first five entries
    // share it, and the other four spell out their own lists.
    const QStringList temprana{QStringLiteral("15-Sep"), QStringLiteral("01-Oct")};
    // Each entry starts with its id (3, 5, 7, 28, 2, 21, 25, 26, 27: neither contiguous nor
    // sorted, so look entries up with nucleo(), not by index), then the name, the key string, the
    // region id and two points, followed by numeric fields. The boolean after those is false for
    // the four region-1 entries and true for the five region-2 ones. It is followed by a list of
    // date strings, three signed integers and the name of a stream.
    static const QVector<Nucleo> n = {
        {3, QStringLiteral("Pergamino"), QStringLiteral("nucleo_pergamino"), 1, P(-60.57, -33.89), P(-60.45, -33.55), 0,
         250, 6400, 4300, 182, false, temprana, 25, 38, -20, QStringLiteral("Arroyo Pergamino")},
        {5, QStringLiteral("Rojas"), QStringLiteral("nucleo_rojas"), 1, P(-60.73, -34.20), P(-60.85, -34.28), 0, 250,
         6200, 4200, 180, false, temprana, -30, 30, 25, QStringLiteral("Río Rojas")},
        {7, QStringLiteral("Venado Tuerto"), QStringLiteral("nucleo_venado_tuerto"), 1, P(-61.97, -33.75),
         P(-61.75, -33.90), 0, 250, 6100, 4100, 178, false, temprana, 60, 26, 10, QStringLiteral("Cañada del Medio")},
        {28, QStringLiteral("Marcos Juárez"), QStringLiteral("nucleo_marcos_juarez"), 1, P(-62.10, -32.70),
         P(-62.15, -32.95), 0, 250, 6300, 4400, 184, false, temprana, -10, 34, -30, QStringLiteral("Arroyo Tortugas")},
        {2, QStringLiteral("Lincoln"), QStringLiteral("nucleo_lincoln"), 2, P(-61.53, -34.87), P(-61.55, -34.85), 0,
         250, 5900, 3900, 176, true, temprana, 40, 30, 0, QStringLiteral("Cañada Las Toscas")},
        {21,
         QStringLiteral("Pehuajó"),
         QStringLiteral("nucleo_pehuajo"),
         2,
         P(-61.90, -35.81),
         P(-61.95, -35.70),
         0,
         250,
         5700,
         3800,
         175,
         true,
         {QStringLiteral("01-Oct"), QStringLiteral("1-Dic")},
         -40,
         28,
         15,
         QStringLiteral("Canal Pehuajó")},
        {25,
         QStringLiteral("Trenque Lauquen"),
         QStringLiteral("nucleo_trenque_lauquen"),
         2,
         P(-62.73, -35.97),
         P(-62.80, -35.90),
         0,
         250,
         5500,
         3600,
         172,
         true,
         {QStringLiteral("01-Oct"), QStringLiteral("01-Dic")},
         15,
         24,
         -15,
         QStringLiteral("Cañada del Hinojo")},
        {26,
         QStringLiteral("General Villegas"),
         QStringLiteral("nucleo_general_villegas"),
         2,
         P(-63.01, -35.03),
         P(-62.90, -35.05),
         0,
         250,
         5600,
         3700,
         174,
         true,
         {QStringLiteral("01-Oct"), QStringLiteral("10-Dic")},
         70,
         32,
         20,
         QStringLiteral("Cañada Villegas")},
        {27,
         QStringLiteral("Nueve de Julio"),
         QStringLiteral("nucleo_nueve_de_julio"),
         2,
         P(-60.88, -35.44),
         P(-60.85, -35.55),
         0,
         250,
         5800,
         3850,
         176,
         true,
         {QStringLiteral("15-Sep"), QStringLiteral("01-Oct"), QStringLiteral("01-Dic")},
         -15,
         36,
         -10,
         QStringLiteral("Arroyo Salado Chico")},
    };
    return n;
}

const QVector<Serie>& series() {
    // The codes run 1 to 16 in order. These codes are what the toposequence positions list. The
    // type letter is one of A, V, N, C, H, E, T and M, each handled by both horizontes() and
    // limitantes().
    static const QVector<Serie> s = {
        {1, QStringLiteral("Pergamino"), QStringLiteral("Argiudol típico"), 'A', 0, 0, 0, 1.00},
        {2, QStringLiteral("Rojas"), QStringLiteral("Argiudol típico"), 'A', 4, -2, -0.05, 0.98},
        {3, QStringLiteral("Ramallo"), QStringLiteral("Argiudol vértico"), 'V', 0, 0, 0, 0.93},
        {4, QStringLiteral("Gahan"), QStringLiteral("Natracualf típico"), 'N', 0, 0, 0, 0.84},
        {5, QStringLiteral("Hughes"), QStringLiteral("Argiudol típico"), 'A', 8, -3, -0.08, 0.96},
        {6, QStringLiteral("Norumbega"), QStringLiteral("Hapludol éntico"), 'E', 0, 0, 0, 0.86},
        {7, QStringLiteral("Lincoln"), QStringLiteral("Hapludol típico"), 'H', 0, 0, 0, 0.95},
        {8, QStringLiteral("Ortiz de Rosas"), QStringLiteral("Hapludol thapto-árgico"), 'T', 0, 0, 0, 0.93},
        {9, QStringLiteral("Piedritas"), QStringLiteral("Natracuol típico"), 'M', 0, 0, 0, 0.83},
        {10, QStringLiteral("Trenque Lauquen"), QStringLiteral("Hapludol típico"), 'H', 6, -2, -0.1, 0.92},
        {11, QStringLiteral("América"), QStringLiteral("Hapludol éntico"), 'E', 3, -1, -0.1, 0.85},
        {12, QStringLiteral("Villegas"), QStringLiteral("Hapludol típico"), 'H', -4, 2, 0.05, 0.94},
        {13, QStringLiteral("Marcos Juárez"), QStringLiteral("Argiudol típico"), 'A', 2, -1, 0.03, 1.00},
        {14, QStringLiteral("Venado Tuerto"), QStringLiteral("Hapludol típico"), 'H', -10, 5, 0.1, 0.97},
        {15, QStringLiteral("Monte Buey"), QStringLiteral("Argiudol típico"), 'A', -2, 1, 0.05, 1.00},
        {16, QStringLiteral("Manantiales"), QStringLiteral("Argiudol ácuico"), 'C', 0, 0, 0, 0.92},
    };
    return s;
}

// Returns a fresh copy each call. The layers are listed from the top down, with bottom depths
// rising, for example 18, 30, 65, 100, 135 and 180 cm for type 'A'. A letter with no case leaves h
// empty, and the loop below then does nothing.
QVector<Horizonte> horizontes(const Serie& s) {
    // Templates by soil type: name, bottom (cm), sand, clay, pH, organic matter.
    QVector<Horizonte> h;
    switch (s.tipo) {
    case 'A':
        h = {{"Ap", 18, 12, 25, 5.8, 3.1},  {"BA", 30, 11, 29, 6.0, 2.0},  {"Bt1", 65, 8, 44, 6.3, 1.1},
             {"Bt2", 100, 9, 37, 6.7, 0.6}, {"BC", 135, 11, 29, 7.1, 0.3}, {"C", 180, 13, 23, 7.5, 0.2}};
        break;
    case 'V':
        h = {{"Ap", 16, 7, 30, 6.0, 3.3},
             {"Bt1", 60, 5, 52, 6.4, 1.3},
             {"Bt2", 100, 6, 46, 6.9, 0.7},
             {"BCk", 140, 8, 36, 7.8, 0.3},
             {"Ck", 180, 10, 28, 8.1, 0.2}};
        break;
    case 'N':
        h = {{"A", 12, 14, 22, 6.8, 2.4},
             {"E", 20, 16, 18, 7.4, 1.0},
             {"Btn", 55, 10, 45, 8.6, 0.8},
             {"BCn", 95, 13, 34, 9.0, 0.4},
             {"Cn", 140, 15, 28, 9.1, 0.2}};
        break;
    case 'C':
        h = {{"Ap", 20, 12, 26, 6.0, 3.4},
             {"BA", 32, 11, 31, 6.2, 2.1},
             {"Btg", 75, 8, 45, 6.8, 1.0},
             {"BCg", 120, 11, 32, 7.5, 0.4},
             {"Cg", 160, 13, 26, 7.9, 0.2}};
        break;
    case 'H':
        h = {{"Ap", 22, 52, 15, 6.1, 2.3},
             {"AC", 45, 54, 14, 6.3, 1.2},
             {"C1", 90, 58, 12, 6.8, 0.5},
             {"C2", 150, 62, 10, 7.2, 0.2}};
        break;
    case 'E':
        h = {{"A", 25, 70, 8, 6.3, 1.5}, {"AC", 55, 73, 7, 6.5, 0.7}, {"C", 150, 78, 6, 6.9, 0.2}};
        break;
    case 'T':
        h = {{"Ap", 20, 45, 17, 6.0, 2.5},
             {"AC", 50, 48, 16, 6.3, 1.1},
             {"2Btb", 85, 30, 32, 6.8, 0.6},
             {"2BCb", 130, 36, 24, 7.3, 0.3},
             {"2C", 170, 40, 20, 7.6, 0.2}};
        break;
    case 'M':
        h = {{"A", 18, 40, 18, 7.6, 2.8},
             {"Btn", 50, 32, 34, 8.8, 1.0},
             {"BCkn", 90, 38, 26, 9.2, 0.4},
             {"Ck", 130, 45, 18, 9.3, 0.2}};
        break;
    }
    // Every layer of the template gets the same sand and clay shift, added with no bounds: dArena
    // = 4 turns the 'A' Ap sand of 12 into 16.
    for (Horizonte& x : h) {
        x.arena += s.dArena;
        x.arcilla += s.dArcilla;
        // Organic matter is scaled by 1 + fMO and rounded to one decimal. With fMO = -0.05, an Ap
        // value of 3.1 gives round(3.1 × 0.95 × 10) / 10 = round(29.45) / 10 = 2.9. With fMO = 0
        // it stays 3.1.
        x.mo = std::round(x.mo * (1 + s.fMO) * 10) / 10;
    }
    return h;
}

// Keyed by the same letters as the templates in horizontes(), so every series type has both a
// template and a text.
QString limitantes(char tipo) {
    switch (tipo) {
    case 'A':
        return QStringLiteral("Erosión hídrica ligera");
    case 'V':
        return QStringLiteral("Drenaje lento; erosión hídrica");
    case 'N':
        return QStringLiteral("Alcalinidad sódica; anegamiento");
    case 'C':
        return QStringLiteral("Drenaje imperfecto");
    case 'H':
        return QStringLiteral("Erosión eólica; baja retención de agua");
    case 'E':
        return QStringLiteral("Erosión eólica severa; muy baja retención de agua");
    case 'T':
        return QStringLiteral("Erosión eólica ligera");
    case 'M':
        return QStringLiteral("Sodicidad y salinidad; anegamiento");
    }
    // Any other letter gets an empty string, not an error.
    return QString();
}

// Twenty-seven entries with ids 1 to 27, three for each núcleo, grouped in the order of nucleos().
// The second field is the núcleo id. The letter is an entry field of its own among A, P, L, B and
// M, separate from a series' type. Each position has a name, a number and one to three series
// codes, all within 1 to 16. Within every entry the numbers fall strictly from the first position
// to the last, for example 1.0, 0.75, 0.45 and 0.15 for entry 3, and stay in the range 0.1 to 1.0.
const QVector<Toposecuencia>& toposecuencias() {
    using Q = QVector<int>;
    static const QVector<Toposecuencia> t = {
        // Pergamino
        {1,
         3,
         QStringLiteral("Planicie aluvial del arroyo"),
         QStringLiteral("perfil_pergamino_1"),
         'A',
         {{QStringLiteral("Terraza"), 0.45, Q{16, 2}}, {QStringLiteral("Bajo"), 0.1, Q{4}}}},
        {2,
         3,
         QStringLiteral("Pendientes al arroyo"),
         QStringLiteral("perfil_pergamino_2"),
         'P',
         {{QStringLiteral("Loma"), 0.9, Q{1}},
          {QStringLiteral("Pendiente"), 0.6, Q{3, 2}},
          {QStringLiteral("Bajo"), 0.15, Q{4, 16}}}},
        {3,
         3,
         QStringLiteral("Lomas de la Pampa Ondulada"),
         QStringLiteral("perfil_pergamino_3"),
         'L',
         {{QStringLiteral("Loma"), 1.0, Q{1}},
          {QStringLiteral("Media loma"), 0.75, Q{1, 2}},
          {QStringLiteral("Pie de loma"), 0.45, Q{2, 16}},
          {QStringLiteral("Bajo"), 0.15, Q{4}}}},
        // Rojas
        {4,
         5,
         QStringLiteral("Valle del Río Rojas"),
         QStringLiteral("perfil_rojas_1"),
         'A',
         {{QStringLiteral("Terraza"), 0.5, Q{16}}, {QStringLiteral("Bajo"), 0.1, Q{4, 16}}}},
        {5,
         5,
         QStringLiteral("Pendientes al río"),
         QStringLiteral("perfil_rojas_2"),
         'P',
         {{QStringLiteral("Loma"), 0.9, Q{2}},
          {QStringLiteral("Pendiente"), 0.55, Q{3}},
          {QStringLiteral("Bajo"), 0.15, Q{16, 4}}}},
        {6,
         5,
         QStringLiteral("Lomas de Rojas"),
         QStringLiteral("perfil_rojas_3"),
         'L',
         {{QStringLiteral("Loma"), 1.0, Q{2, 1, 13}},
          {QStringLiteral("Media loma"), 0.7, Q{2, 1}},
          {QStringLiteral("Bajo"), 0.2, Q{4}}}},
        // Venado Tuerto
        {7,
         7,
         QStringLiteral("Bajos de la cañada"),
         QStringLiteral("perfil_venado_tuerto_1"),
         'B',
         {{QStringLiteral("Borde de cañada"), 0.5, Q{16}}, {QStringLiteral("Bajo"), 0.1, Q{4}}}},
        {8,
         7,
         QStringLiteral("Planicie con lagunas"),
         QStringLiteral("perfil_venado_tuerto_2"),
         'P',
         {{QStringLiteral("Loma baja"), 0.8, Q{5}},
          {QStringLiteral("Plano"), 0.55, Q{5, 14}},
          {QStringLiteral("Borde de laguna"), 0.2, Q{16, 4}}}},
        {9,
         7,
         QStringLiteral("Lomas de Venado Tuerto"),
         QStringLiteral("perfil_venado_tuerto_3"),
         'L',
         {{QStringLiteral("Loma"), 1.0, Q{14}},
          {QStringLiteral("Media loma"), 0.7, Q{14, 5}},
          {QStringLiteral("Bajo"), 0.2, Q{4}}}},
        // Marcos Juárez
        {10,
         28,
         QStringLiteral("Bajos del arroyo"),
         QStringLiteral("perfil_marcos_juarez_1"),
         'B',
         {{QStringLiteral("Albardón"), 0.55, Q{16}}, {QStringLiteral("Bajo"), 0.1, Q{4, 16}}}},
        {11,
         28,
         QStringLiteral("Pendientes suaves"),
         QStringLiteral("perfil_marcos_juarez_2"),
         'P',
         {{QStringLiteral("Loma"), 0.9, Q{15}},
          {QStringLiteral("Pendiente"), 0.6, Q{15, 13, 5}},
          {QStringLiteral("Bajo"), 0.15, Q{16}}}},
        {12,
         28,
         QStringLiteral("Planicie alta de Monte Buey"),
         QStringLiteral("perfil_marcos_juarez_3"),
         'L',
         {{QStringLiteral("Plano alto"), 1.0, Q{13, 15}}, {QStringLiteral("Depresión"), 0.4, Q{16}}}},
        // Lincoln
        {13,
         2,
         QStringLiteral("Bajos y lagunas"),
         QStringLiteral("perfil_lincoln_1"),
         'B',
         {{QStringLiteral("Borde"), 0.55, Q{8}}, {QStringLiteral("Bajo"), 0.1, Q{9, 4}}}},
        {14,
         2,
         QStringLiteral("Planicie arenosa"),
         QStringLiteral("perfil_lincoln_2"),
         'P',
         {{QStringLiteral("Loma"), 0.85, Q{7}},
          {QStringLiteral("Media loma"), 0.6, Q{7, 8}},
          {QStringLiteral("Bajo"), 0.2, Q{9}}}},
        {15,
         2,
         QStringLiteral("Médanos"),
         QStringLiteral("perfil_lincoln_3"),
         'M',
         {{QStringLiteral("Cresta"), 1.0, Q{6}},
          {QStringLiteral("Flanco"), 0.65, Q{6, 11}},
          {QStringLiteral("Intermédano"), 0.3, Q{7}}}},
        // Pehuajó
        {16,
         21,
         QStringLiteral("Planicie con lagunas"),
         QStringLiteral("perfil_pehuajo_1"),
         'B',
         {{QStringLiteral("Plano"), 0.6, Q{7}}, {QStringLiteral("Borde de laguna"), 0.15, Q{9}}}},
        {17,
         21,
         QStringLiteral("Lomas arenosas"),
         QStringLiteral("perfil_pehuajo_2"),
         'P',
         {{QStringLiteral("Loma"), 0.85, Q{10}},
          {QStringLiteral("Media loma"), 0.55, Q{10, 8}},
          {QStringLiteral("Bajo"), 0.15, Q{9}}}},
        {18,
         21,
         QStringLiteral("Médanos longitudinales"),
         QStringLiteral("perfil_pehuajo_3"),
         'M',
         {{QStringLiteral("Cresta"), 1.0, Q{11}},
          {QStringLiteral("Flanco"), 0.65, Q{11, 7}},
          {QStringLiteral("Intermédano"), 0.3, Q{8}}}},
        // Trenque Lauquen
        {19,
         25,
         QStringLiteral("Bajos salinos"),
         QStringLiteral("perfil_trenque_lauquen_1"),
         'B',
         {{QStringLiteral("Borde"), 0.55, Q{8, 9}}, {QStringLiteral("Bajo"), 0.1, Q{9}}}},
        {20,
         25,
         QStringLiteral("Planicie arenosa"),
         QStringLiteral("perfil_trenque_lauquen_2"),
         'P',
         {{QStringLiteral("Loma"), 0.8, Q{10}}, {QStringLiteral("Bajo tendido"), 0.3, Q{10, 8}}}},
        {21,
         25,
         QStringLiteral("Médanos de Trenque Lauquen"),
         QStringLiteral("perfil_trenque_lauquen_3"),
         'M',
         {{QStringLiteral("Cresta"), 1.0, Q{11}},
          {QStringLiteral("Flanco"), 0.65, Q{10}},
          {QStringLiteral("Intermédano"), 0.3, Q{10, 8}}}},
        // General Villegas
        {22,
         26,
         QStringLiteral("Planicie anegable"),
         QStringLiteral("perfil_general_villegas_1"),
         'B',
         {{QStringLiteral("Plano"), 0.55, Q{8}}, {QStringLiteral("Bajo"), 0.1, Q{9, 4}}}},
        {23,
         26,
         QStringLiteral("Lomas de Villegas"),
         QStringLiteral("perfil_general_villegas_2"),
         'L',
         {{QStringLiteral("Loma"), 0.9, Q{12}},
          {QStringLiteral("Media loma"), 0.6, Q{12, 8}},
          {QStringLiteral("Bajo"), 0.15, Q{9}}}},
        {24,
         26,
         QStringLiteral("Médanos"),
         QStringLiteral("perfil_general_villegas_3"),
         'M',
         {{QStringLiteral("Cresta"), 1.0, Q{11}}, {QStringLiteral("Intermédano"), 0.35, Q{12, 7}}}},
        // Nueve de Julio
        {25,
         27,
         QStringLiteral("Planicie anegable del Salado"),
         QStringLiteral("perfil_nueve_de_julio_1"),
         'B',
         {{QStringLiteral("Plano alto"), 0.6, Q{8}}, {QStringLiteral("Plano bajo"), 0.15, Q{4, 9}}}},
        {26,
         27,
         QStringLiteral("Lomas de Nueve de Julio"),
         QStringLiteral("perfil_nueve_de_julio_2"),
         'L',
         {{QStringLiteral("Loma"), 0.9, Q{7}},
          {QStringLiteral("Media loma"), 0.6, Q{7, 8}},
          {QStringLiteral("Bajo"), 0.15, Q{4}}}},
        {27,
         27,
         QStringLiteral("Médanos"),
         QStringLiteral("perfil_nueve_de_julio_3"),
         'M',
         {{QStringLiteral("Cresta"), 1.0, Q{6}}, {QStringLiteral("Intermédano"), 0.35, Q{7, 6}}}},
    };
    return t;
}

const QVector<Cultivar>& cultivares() {
    // Listed by name: the shorter cycle first, the long high-potential
    // hybrid second (the scenario dialog names it by its description).
    static const QVector<Cultivar> c = {
        {1, QStringLiteral("Híbrido Intermedio"), QStringLiteral("Intermedio de Alto Potencial")},
        {2, QStringLiteral("Híbrido Largo"), QStringLiteral("Largo de Alto Potencial")},
    };
    return c;
}

const QVector<Fertilizante>& fertilizantes() {
    // The entries carry no id, so callers can reach them only by position or by name. The listed
    // order is the order returned.
    static const QVector<Fertilizante> f = {
        {QStringLiteral("Urea"), 46, 650},
        {QStringLiteral("UAN (solución nitrogenada)"), 32, 480},
        {QStringLiteral("Nitrato de amonio calcáreo (CAN)"), 27, 520},
        {QStringLiteral("Sulfato de amonio"), 21, 390},
        {QStringLiteral("Fosfato diamónico (DAP)"), 18, 780},
        {QStringLiteral("Fosfato monoamónico (MAP)"), 11, 800},
    };
    return f;
}

// A linear search that returns the first entry with this id, or nullptr. For example, nucleo(4) is
// nullptr because no núcleo has id 4. The pointer points into the static table and never dangles.
const Nucleo* nucleo(int id) {
    for (const Nucleo& n : nucleos())
        if (n.id == id)
            return &n;
    return nullptr;
}

// The codes run 1 to 16, so serie(0) or serie(17) returns nullptr. The pointer stays valid for the
// whole run.
const Serie* serie(int codigo) {
    for (const Serie& s : series())
        if (s.codigo == codigo)
            return &s;
    return nullptr;
}

// Only ids 1 and 2 resolve; any other id returns nullptr.
const Region* region(int id) {
    for (const Region& r : regiones())
        if (r.id == id)
            return &r;
    return nullptr;
}

} // namespace fuentes
