// The reference data that ships with the program: every map region and every
// path a user can click leads to rows of the database, every curve the lists
// offer exists at its three levels, and the example regions file carries the
// same six tables.

#include "archivoregiones.h"
#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "fuentes.h"
#include "mapas.h"
#include "reglasescenario.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <cmath>

namespace {

// Runs the query with the values bound in order to its placeholders and returns the first column
// of each row as text, in result order. A query with no rows gives an empty list. Grouped counts
// come back as strings, such as "1" or "3", and callers compare them that way.
QStringList columna(const QString& sql, const QVariantList& valores = {}) {
    store::Consulta q;
    q.abrir(sql, valores);
    QStringList r;
    for (; !q.eof(); q.siguiente())
        r << q.valor(q.campos().first()).toString();
    return r;
}

// Returns the first column of the first row as an int, or 0 when the query has no rows. Most
// callers pass count(*), which always yields one row. A few pass a plain value instead, and then
// the result is that value read through toInt.
int contar(const QString& sql, const QVariantList& valores = {}) {
    store::Consulta q;
    q.abrir(sql, valores);
    return q.vacia() ? 0 : q.valor(q.campos().first()).toInt();
}

// A site a user can pick: núcleo, landscape unit, position and series.
struct Sitio {
    // Curves are matched by nucleoNombre and serieNombre, while CalculadorH and the rules are
    // looked up by these numeric ids.
    int nucleo;
    QString nucleoNombre;
    int topo;
    int posicion;
    int serie;
    QString serieNombre;
};

// Walks núcleo to landscape unit to series position and returns one Sitio per row of
// SeriesXToposecuencia, ordered by núcleo, unit and position. The same núcleo and series pair can
// recur when a series sits at several positions or in several units, so callers drop repeats with
// a set.
QVector<Sitio> sitios() {
    store::Consulta q;
    // Series holds several rows per code, as suelos checks with 3 to 6 horizons each. DISTINCT
    // collapses them to the one name that clavesResuelven requires per code.
    q.abrir(QStringLiteral("SELECT n.NucleoID, n.NucleoNombre, t.ToposecuenciaID, x.OrdenEnToposec, x.SerieCodigo, "
                           "(SELECT DISTINCT SerieNombre FROM Series WHERE SerieCodigo = x.SerieCodigo) AS nombre "
                           "FROM Nucleos n JOIN Toposecuencias t ON t.ToposecuenciaNucleoID = n.NucleoID "
                           "JOIN SeriesXToposecuencia x ON x.ToposecuenciaID = t.ToposecuenciaID "
                           "ORDER BY n.NucleoID, t.ToposecuenciaID, x.OrdenEnToposec"));
    QVector<Sitio> r;
    for (; !q.eof(); q.siguiente())
        r.append({q.entero("NucleoID"), q.texto("NucleoNombre"), q.entero("ToposecuenciaID"),
                  q.entero("OrdenEnToposec"), q.entero("SerieCodigo"), q.texto("nombre")});
    return r;
}

// The hybrids (names) that the scenario dialog leaves in its list for a
// núcleo and a sowing date.
QStringList hibridosOfrecidos(int nucleo, const QString& fecha) {
    // Starts from every cultivar in name order and removes entries by index. This assumes exactly
    // two cultivars, which tablasBasicas checks. For núcleo 28 the first name goes, leaving the
    // long hybrid. For núcleo 25 with "10-Dic" the second goes, leaving only the first. Any other
    // núcleo or date keeps both.
    QStringList nombres = columna(QStringLiteral("SELECT CultivarNombre FROM Cultivares ORDER BY CultivarNombre"));
    // The three spellings of the late dates are matched as exact strings, so "1-Dic" and "01-Dic"
    // are separate entries.
    const QStringList tardias{QStringLiteral("01-Dic"), QStringLiteral("10-Dic"), QStringLiteral("1-Dic")};
    if (nucleo == 28)
        nombres.removeFirst();
    else if (QList<int>{21, 25, 26, 27}.contains(nucleo) && tardias.contains(fecha))
        nombres.removeAt(1);
    return nombres;
}

// Dose at the vertex of the curve a + bN + cN², where the slope b + 2cN is zero. For example, b =
// 30 and c = -0.1 give 150.
double optimo(double b, double c) {
    return -b / (2 * c);
}

} // namespace

// Each private slot runs as one Qt Test case against the program's database. A failed QVERIFY or
// QCOMPARE returns from the slot at once, so the steps after a check only run on data that passed
// it.
class TestDatos : public QObject {
    Q_OBJECT

private slots:
    void tablasBasicas() {
        // Each slot builds a CarpetaPrograma before its first query and keeps it for the whole
        // slot; the slots that read files resolve their paths under data/ through it.
        CarpetaPrograma carpeta;
        QVERIFY(contar(QStringLiteral("SELECT count(*) FROM Regiones")) >= 2);
        QVERIFY(contar(QStringLiteral("SELECT count(*) FROM Nucleos")) >= 8);
        for (int id : {2, 21, 25, 26, 27, 28})
            QVERIFY2(contar(QStringLiteral("SELECT count(*) FROM Nucleos WHERE NucleoID = ?"), {id}) == 1,
                     qPrintable(QString::number(id)));
        // Each núcleo's range must lie within 0 to 255 with the lower bound strictly below the
        // upper, and its 350-pixel image name must be present. curvasDeCadaCamino later walks
        // every integer dose in this range.
        QCOMPARE(contar(QStringLiteral("SELECT count(*) FROM Nucleos WHERE NucleoRangoInferior < 0 OR "
                                       "NucleoRangoSuperior > 255 OR NucleoRangoInferior >= NucleoRangoSuperior "
                                       "OR NucleoImg350 IS NULL OR NucleoImg350 = ''")),
                 0);
        // Exactly one region has a matching Estado row.
        QCOMPARE(contar(QStringLiteral("SELECT count(*) FROM Regiones r JOIN Estado e ON e.RegionId = r.REGIONID")), 1);

        // Two hybrids in name order: a shorter cycle, then the long one the dialog names.
        const QStringList desc =
            columna(QStringLiteral("SELECT CultivarDescripcion FROM Cultivares ORDER BY CultivarNombre"));
        QCOMPARE(desc.size(), 2);
        QCOMPARE(desc[1], QStringLiteral("Largo de Alto Potencial"));
        QVERIFY(!desc[0].contains(QStringLiteral("Largo")));

        // Fertilizers are matched by substring of the name together with the exact nitrogen
        // percentage, so a product only needs to contain the word, for example "Urea".
        const QList<QPair<QString, double>> esperados{
            {QStringLiteral("Urea"), 46},      {QStringLiteral("UAN"), 32},
            {QStringLiteral("calcáreo"), 27},  {QStringLiteral("Sulfato de amonio"), 21},
            {QStringLiteral("diamónico"), 18}, {QStringLiteral("monoamónico"), 11}};
        store::Consulta f;
        f.abrir(QStringLiteral("SELECT Nombre, PorcentajeNitrogeno, Costo FROM Fertilizantes"));
        // For each expected product the same result is rewound with primero and scanned in full. A
        // match needs the name, the nitrogen value and a positive cost all in the same row.
        for (const auto& [nombre, n] : esperados) {
            bool hallado = false;
            for (f.primero(); !f.eof(); f.siguiente())
                if (f.texto("Nombre").contains(nombre) && f.numero("PorcentajeNitrogeno") == n && f.numero("Costo") > 0)
                    hallado = true;
            QVERIFY2(hallado, qPrintable(nombre));
        }
    }

    // Every query counts offending rows, and each must be zero. The first group checks that keys
    // resolve between tables. Toposecuencias is then checked both ways, so every unit has a
    // cartographic unit and at least one series. The curve codes are limited to fixed sets, and
    // the last three queries reject a series code with more than one name, repeated núcleo names,
    // and repeated unit names within a núcleo.
    void clavesResuelven() {
        CarpetaPrograma carpeta;
        const QStringList huerfanos{
            "SELECT count(*) FROM Toposecuencias WHERE ToposecuenciaNucleoID NOT IN (SELECT NucleoID FROM Nucleos)",
            "SELECT count(*) FROM SeriesXToposecuencia WHERE ToposecuenciaID NOT IN "
            "(SELECT ToposecuenciaID FROM Toposecuencias)",
            "SELECT count(*) FROM SeriesXToposecuencia WHERE SerieCodigo NOT IN (SELECT SerieCodigo FROM Series)",
            "SELECT count(*) FROM UnidadesCartograficas WHERE ToposecuenciaID NOT IN "
            "(SELECT ToposecuenciaID FROM Toposecuencias)",
            "SELECT count(*) FROM Toposecuencias WHERE ToposecuenciaID NOT IN "
            "(SELECT ToposecuenciaID FROM UnidadesCartograficas)",
            "SELECT count(*) FROM Toposecuencias WHERE ToposecuenciaID NOT IN "
            "(SELECT ToposecuenciaID FROM SeriesXToposecuencia)",
            "SELECT count(*) FROM Curvas WHERE CurvaNucleo NOT IN (SELECT NucleoNombre FROM Nucleos)",
            "SELECT count(*) FROM Curvas WHERE CurvaCultivar NOT IN (SELECT CultivarNombre FROM Cultivares)",
            "SELECT count(*) FROM Curvas WHERE CurvaSerie NOT IN (SELECT SerieNombre FROM Series)",
            "SELECT count(*) FROM Curvas WHERE CurvaCurva NOT IN ('P80', 'Prom.', 'P20') OR CurvaCondicionHidrica "
            "NOT IN ('CC', 'MH', 'SC', 'NP') OR CURVACONDICIONSUELO NOT IN ('C1', 'C2', 'C3', 'C4')",
            "SELECT count(*) FROM FENOLOGIA WHERE FENOLOGIANUCLEOID NOT IN (SELECT NucleoID FROM Nucleos) OR "
            "FENOLOGIACULTIVARID NOT IN (SELECT CultivarID FROM Cultivares)",
            "SELECT count(*) FROM CalculadorH WHERE CalculadorHNucleoId NOT IN (SELECT NucleoID FROM Nucleos) OR "
            "CalculadorHSerieCodigo NOT IN (SELECT SerieCodigo FROM Series)",
            "SELECT count(*) FROM (SELECT SerieCodigo FROM Series GROUP BY SerieCodigo "
            "HAVING count(DISTINCT SerieNombre) <> 1)",
            "SELECT count(*) FROM (SELECT NucleoNombre FROM Nucleos GROUP BY NucleoNombre HAVING count(*) > 1)",
            "SELECT count(*) FROM (SELECT ToposecuenciaNucleoID, ToposecuenciaNombre FROM Toposecuencias "
            "GROUP BY 1, 2 HAVING count(*) > 1)",
        };
        // The SQL text doubles as the failure message, so a failure names the rule that broke.
        for (const QString& sql : huerfanos)
            QVERIFY2(contar(sql) == 0, qPrintable(sql));
    }

    // For each region picture, the .png must load and the .map beside it, sharing the same base
    // path, must read with at least one line. Every line must name exactly one núcleo and be among
    // the reachable lines. A count per name then shows that each núcleo is placed exactly once
    // across all maps.
    void mapasDeRegion() {
        CarpetaPrograma carpeta;
        QMap<QString, int> apariciones;
        store::Consulta r;
        r.abrir(QStringLiteral("SELECT REGIONIMAGEN FROM Regiones"));
        for (; !r.eof(); r.siguiente()) {
            const QString base = carpeta.archivo(QStringLiteral("data/") + r.texto("REGIONIMAGEN"));
            const QImage img(base + QStringLiteral(".png"));
            QVERIFY2(!img.isNull(), qPrintable(base));
            const ArchivoRegiones mapa = ArchivoRegiones::leer(base + QStringLiteral(".map"));
            QVERIFY2(mapa.leido && !mapa.lineas.isEmpty(), qPrintable(base));
            // alcanzables is computed for the picture's own size, and every map line index must be
            // in that set.
            const QSet<int> alcanzables = mapa.alcanzables(img.size());
            // The picker shows its thumbnail over the map's upper-left corner:
            // a núcleo there could not be clicked.
            for (int y = 0; y < 250; y += 5)
                for (int x = 0; x < 240; x += 5)
                    QVERIFY2(mapa.regionEn(QPoint(x, y)) < 0, qPrintable(base));
            // A line's index in mapa.lineas is the id that regionEn returns for it, so alcanzables
            // and regionEn are both checked against the same index.
            for (int i = 0; i < mapa.lineas.size(); ++i) {
                const QString d = ArchivoRegiones::descripcion(mapa.lineas[i]);
                QVERIFY2(contar(QStringLiteral("SELECT count(*) FROM Nucleos WHERE NucleoNombre = ?"), {d}) == 1,
                         qPrintable(base + ": " + d));
                QVERIFY2(alcanzables.contains(i), qPrintable(base + ": " + d));
                ++apariciones[d];
            }
        }
        // Every núcleo lies on one region map, once.
        for (const QString& n : columna(QStringLiteral("SELECT NucleoNombre FROM Nucleos")))
            QVERIFY2(apariciones.value(n) == 1, qPrintable(n));
    }

    // Each núcleo's name lies inside its own region of the shipped region
    // file (pointing at the word picks that núcleo), and no text of a region
    // map hides under the picker's thumbnail or under another text.
    void rotulosDeLosMapasDeRegion() {
        CarpetaPrograma carpeta;
        // The same 240 by 250 corner that mapasDeRegion samples point by point, here tested as a
        // whole rectangle against each label box.
        const QRect esquina(0, 0, 240, 250);
        int nombres = 0;
        for (const fuentes::Region& r : fuentes::regiones()) {
            const mapas::Mapa m = mapas::mapaRegion(r);
            const ArchivoRegiones mapa =
                ArchivoRegiones::leer(carpeta.archivo(QStringLiteral("data/") + r.imagen + QStringLiteral(".map")));
            QVERIFY2(mapa.leido, qPrintable(r.imagen));
            // The inner loop starts at i + 1, so each pair of labels is tested for overlap once. A
            // label with nucleo 0 is still checked for overlap but is not counted as a name.
            for (int i = 0; i < m.etiquetas.size(); ++i) {
                const mapas::Etiqueta& e = m.etiquetas[i];
                const QString que = r.imagen + QStringLiteral(": ") + e.texto;
                QVERIFY2(!e.caja.intersects(esquina), qPrintable(que));
                for (int j = i + 1; j < m.etiquetas.size(); ++j)
                    QVERIFY2(!e.caja.intersects(m.etiquetas[j].caja), qPrintable(que + " / " + m.etiquetas[j].texto));
                if (e.nucleo == 0)
                    continue;
                ++nombres;
                const QString nombre =
                    columna(QStringLiteral("SELECT NucleoNombre FROM Nucleos WHERE NucleoID = ?"), {e.nucleo}).value(0);
                QCOMPARE(e.texto, nombre);
                const QRectF c = e.caja;
                // The centre and the four corners of the box, each rounded by toPoint, must all
                // fall in the region whose description equals the núcleo's name. A name hanging
                // over a border fails at the corner that is outside.
                for (const QPointF p : {c.center(), c.topLeft(), c.topRight(), c.bottomLeft(), c.bottomRight()}) {
                    const int en = mapa.regionEn(p.toPoint());
                    QVERIFY2(en >= 0 && ArchivoRegiones::descripcion(mapa.lineas[en]) == nombre,
                             qPrintable(que + QStringLiteral(" en (%1, %2)").arg(p.x()).arg(p.y())));
                }
            }
        }
        // The number of labels tied to a núcleo must equal the number of núcleos.
        QCOMPARE(nombres, contar(QStringLiteral("SELECT count(*) FROM Nucleos")));
    }

    // For each núcleo, the landscape picture must be 350 by 350 and every line of its map must be
    // reachable. A line starting with '*' is a note and must have 2 to 60 characters. Any other
    // line must name exactly one unit of that same núcleo. Every map needs at least one note, and
    // the final loop checks the reverse direction, so that each unit in the database also appears
    // on the map.
    void mapasDePaisaje() {
        CarpetaPrograma carpeta;
        store::Consulta n;
        n.abrir(QStringLiteral("SELECT NucleoID, NucleoNombre, NucleoImg350 FROM Nucleos"));
        for (; !n.eof(); n.siguiente()) {
            const QString base = carpeta.archivo(QStringLiteral("data/") + n.texto("NucleoImg350"));
            const QImage img(base + QStringLiteral(".png"));
            QVERIFY2(!img.isNull(), qPrintable(base));
            QCOMPARE(img.size(), QSize(350, 350));
            const ArchivoRegiones mapa = ArchivoRegiones::leer(base + QStringLiteral(".map"));
            QVERIFY2(mapa.leido, qPrintable(base));
            const QSet<int> alcanzables = mapa.alcanzables(img.size());
            QSet<QString> unidadesEnMapa;
            int notas = 0;
            for (int i = 0; i < mapa.lineas.size(); ++i) {
                const QString d = ArchivoRegiones::descripcion(mapa.lineas[i]);
                QVERIFY2(alcanzables.contains(i), qPrintable(base + ": " + d));
                if (d.startsWith(QLatin1Char('*'))) {
                    ++notas;
                    // The picker shows at most 100 characters, 7 pixels each.
                    QVERIFY2(d.size() > 1 && d.size() <= 60, qPrintable(d));
                    continue;
                }
                QVERIFY2(contar(QStringLiteral("SELECT count(*) FROM Toposecuencias WHERE ToposecuenciaNombre = ? "
                                               "AND ToposecuenciaNucleoID = ?"),
                                {d, n.entero("NucleoID")}) == 1,
                         qPrintable(base + ": " + d));
                unidadesEnMapa.insert(d);
            }
            QVERIFY2(notas >= 1, qPrintable(base));
            for (const QString& t : columna(QStringLiteral("SELECT ToposecuenciaNombre FROM Toposecuencias WHERE "
                                                           "ToposecuenciaNucleoID = ?"),
                                            {n.entero("NucleoID")}))
                QVERIFY2(unidadesEnMapa.contains(t), qPrintable(base + ": " + t));
        }
    }

    // For each unit's profile, the .bmp must load and its .map must read. The test then checks the
    // colour key and checks that the series positions match the map lines one to one.
    void perfiles() {
        CarpetaPrograma carpeta;
        store::Consulta t;
        t.abrir(QStringLiteral("SELECT ToposecuenciaID, ToposecuenciaImg FROM Toposecuencias"));
        for (; !t.eof(); t.siguiente()) {
            const QString base = carpeta.archivo(QStringLiteral("data/") + t.texto("ToposecuenciaImg"));
            const QImage img(base + QStringLiteral(".bmp"));
            QVERIFY2(!img.isNull(), qPrintable(base));
            const ArchivoRegiones mapa = ArchivoRegiones::leer(base + QStringLiteral(".map"));
            QVERIFY2(mapa.leido, qPrintable(base));
            // The picker shows the profile transparent (the bottom-left pixel's
            // colour lets the window through): that colour must stay on the
            // picture's edge, or soil and labels would turn see-through.
            const QRgb clave = img.pixel(0, img.height() - 1);
            int transparentesDentro = 0;
            // The loops skip the one-pixel outer frame, where the key colour is allowed. Any
            // interior pixel equal to the key is counted as a failure.
            for (int y = 1; y < img.height() - 1; ++y)
                for (int x = 1; x < img.width() - 1; ++x)
                    transparentesDentro += img.pixel(x, y) == clave;
            QVERIFY2(transparentesDentro == 0, qPrintable(base + ": " + QString::number(transparentesDentro)));
            const QSet<int> alcanzables = mapa.alcanzables(img.size());
            // Every position on the profile holds a series, and every series
            // position is a reachable line with a label.
            const QStringList ordenes = columna(
                QStringLiteral("SELECT DISTINCT OrdenEnToposec FROM SeriesXToposecuencia WHERE ToposecuenciaID = ?"),
                {t.entero("ToposecuenciaID")});
            // The distinct positions must equal the number of lines, and each position must be a
            // valid index. Together these force the positions to be exactly 0 to n-1. For example,
            // a map with 4 lines needs positions 0, 1, 2 and 3.
            QCOMPARE(ordenes.size(), mapa.lineas.size());
            for (const QString& o : ordenes) {
                const int i = o.toInt();
                QVERIFY2(i >= 0 && i < mapa.lineas.size(), qPrintable(base + ": " + o));
                QVERIFY2(!ArchivoRegiones::descripcion(mapa.lineas[i]).isEmpty(), qPrintable(base + ": " + o));
                QVERIFY2(alcanzables.contains(i), qPrintable(base + ": " + o));
            }
        }
    }

    // Reads every .map file in data. Each file must have the byte-order mark and only CR LF line
    // ends. Every line must be non-empty, start with its shape letter, and have a shape with at
    // least one rectangle.
    void archivosDeRegiones() {
        // UTF-8 with its byte-order mark and CR LF line ends, and the three
        // shapes in use somewhere.
        CarpetaPrograma carpeta;
        QSet<QChar> formas;
        const QDir dir(carpeta.archivo(QStringLiteral("data")));
        const QStringList archivos = dir.entryList({QStringLiteral("*.map")});
        QVERIFY(!archivos.isEmpty());
        for (const QString& a : archivos) {
            const ArchivoRegiones m = ArchivoRegiones::leer(dir.filePath(a));
            QVERIFY2(m.conBom && m.soloCrLf, qPrintable(a));
            for (const QString& l : m.lineas) {
                QVERIFY2(!l.isEmpty(), qPrintable(a));
                formas.insert(l[0]);
                QVERIFY2(m.formas[m.lineas.indexOf(l)].rectCount() > 0, qPrintable(a + ": " + l.left(40)));
            }
        }
        // Across all files together, the first characters must be exactly r, c and p: none may be
        // missing and no other letter may appear.
        QCOMPARE(formas, (QSet<QChar>{QLatin1Char('r'), QLatin1Char('c'), QLatin1Char('p')}));
    }

    // For each series code, the horizons are read in SerieOrden. There must be 3 to 6 of them,
    // their depths must rise strictly up to 250, and each horizon's texture, pH and organic matter
    // must lie within the stated bounds.
    void suelos() {
        CarpetaPrograma carpeta;
        for (const QString& codigo : columna(QStringLiteral("SELECT DISTINCT SerieCodigo FROM Series"))) {
            store::Consulta h;
            h.abrir(QStringLiteral("SELECT * FROM Series WHERE SerieCodigo = ? ORDER BY SerieOrden"), {codigo});
            QVERIFY2(h.cantidad() >= 3 && h.cantidad() <= 6, qPrintable(codigo));
            // arriba starts at 0, so the first horizon must already have a positive depth.
            double arriba = 0;
            for (; !h.eof(); h.siguiente()) {
                const double prof = h.numero("SerieProfundidad");
                QVERIFY(prof > arriba && prof <= 250);
                arriba = prof;
                // QCOMPARE on doubles allows a fuzzy match, so sand, clay and silt must total 100
                // within rounding.
                QCOMPARE(h.numero("SerieArena") + h.numero("SerieArcilla") + h.numero("SerieLimo"), 100.0);
                QVERIFY(h.numero("SerieArena") > 0 && h.numero("SerieArcilla") > 0 && h.numero("SerieLimo") > 0);
                QVERIFY(h.numero("SeriePh") >= 4.5 && h.numero("SeriePh") <= 9.5);
                QVERIFY(h.numero("SerieMO") > 0 && h.numero("SerieMO") <= 6);
            }
        }
        // Series 6 lies in núcleo 2; positions hold one series or two or three.
        QVERIFY(contar(QStringLiteral("SELECT count(*) FROM SeriesXToposecuencia x JOIN Toposecuencias t ON "
                                      "t.ToposecuenciaID = x.ToposecuenciaID WHERE t.ToposecuenciaNucleoID = 2 AND "
                                      "x.SerieCodigo = 6")) > 0);
        // One count per unit and position, which is the number of series at that spot. Each count
        // must be between 1 and 3, and each of the values 1, 2 and 3 must occur somewhere.
        const QStringList porPosicion = columna(
            QStringLiteral("SELECT count(*) FROM SeriesXToposecuencia GROUP BY ToposecuenciaID, OrdenEnToposec"));
        QVERIFY(porPosicion.contains(QStringLiteral("1")));
        QVERIFY(porPosicion.contains(QStringLiteral("2")));
        QVERIFY(porPosicion.contains(QStringLiteral("3")));
        for (const QString& n : porPosicion)
            QVERIFY(n.toInt() >= 1 && n.toInt() <= 3);
    }

    // Every site a user can click, with every hybrid, date, water condition
    // and carbon the lists then offer, finds its three curves.
    void curvasDeCadaCamino() {
        // Checks the curves for each distinct núcleo and series pair. Curves are keyed by names,
        // so the same pair in another unit or at another position would only repeat the same
        // checks.
        CarpetaPrograma carpeta;
        QSet<QPair<int, int>> vistos;
        int combinaciones = 0;
        for (const Sitio& s : sitios()) {
            if (vistos.contains({s.nucleo, s.serie}))
                continue;
            vistos.insert({s.nucleo, s.serie});
            const QString donde = s.nucleoNombre + "/" + s.serieNombre;

            store::Consulta carbono;
            // Distinct pairs of carbon value and soil code. A code that showed up twice would mean
            // two carbon values for one code, which the next loop rejects.
            carbono.abrir(QStringLiteral("SELECT DISTINCT curvaporcentajecarbono AS carbono, curvacondicionsuelo "
                                         "FROM Curvas WHERE CurvaSerie = ? AND CurvaNucleo = ? ORDER BY 1 DESC"),
                          {s.serieNombre, s.nucleoNombre});
            QVERIFY2(!carbono.vacia(), qPrintable(donde));
            QSet<QString> codigos;
            for (; !carbono.eof(); carbono.siguiente()) {
                const QString c = carbono.texto("curvacondicionsuelo");
                QVERIFY2(!codigos.contains(c), qPrintable(donde + " " + c)); // one carbon per code
                codigos.insert(c);
                QVERIFY(carbono.numero("carbono") > 0.3 && carbono.numero("carbono") < 4);
            }
            const QStringList fechas =
                columna(QStringLiteral(
                            "SELECT DISTINCT CURVAFECHASIEMBRA FROM Curvas WHERE CurvaSerie = ? AND CurvaNucleo = ?"),
                        {s.serieNombre, s.nucleoNombre});
            QVERIFY2(!fechas.isEmpty(), qPrintable(donde));

            // The water list offers "Napa" at every site but where the dialog
            // takes it away: the curves follow the list, not the other way round.
            QStringList aguas{QStringLiteral("CC"), QStringLiteral("MH"), QStringLiteral("SC")};
            // When reglas::sinNapa holds for the site, no NP curve may exist there at all.
            // Otherwise NP joins the list and must have its curves like the other conditions.
            if (reglas::sinNapa(s.nucleo, s.serie))
                QCOMPARE(contar(QStringLiteral("SELECT count(*) FROM Curvas WHERE CurvaSerie = ? AND "
                                               "CurvaNucleo = ? AND CurvaCondicionHidrica = 'NP'"),
                                {s.serieNombre, s.nucleoNombre}),
                         0);
            else
                aguas << QStringLiteral("NP");

            store::Consulta rango;
            rango.abrir(
                QStringLiteral("SELECT NucleoRangoInferior, NucleoRangoSuperior FROM Nucleos WHERE NucleoID = ?"),
                {s.nucleo});
            const int desde = rango.entero("NucleoRangoInferior"), hasta = rango.entero("NucleoRangoSuperior");

            for (const QString& fecha : fechas)
                for (const QString& hibrido : hibridosOfrecidos(s.nucleo, fecha))
                    for (const QString& codigo : codigos) {
                        // These are reset for each soil code. Their starting values of 1e9 let CC
                        // pass the decrease check, and each condition after it must then fall
                        // strictly below the one before.
                        double rindeAnterior = 1e9, respuestaAnterior = 1e9, respuestaCapacidad = 0;
                        QList<std::tuple<double, double, double>> capacidad; // P20, P80, Prom. at field capacity
                        for (const QString& agua : aguas) {
                            store::Consulta q;
                            q.abrir(QStringLiteral("SELECT DISTINCT CurvaCurva, CurvaValorA, CurvaValorB, CurvaValorC "
                                                   "FROM Curvas WHERE CurvaNucleo = ? AND CurvaCultivar = ? AND "
                                                   "CurvaSerie = ? AND CURVAFECHASIEMBRA = ? AND "
                                                   "CURVACONDICIONSUELO = ? AND CurvaCondicionHidrica = ? "
                                                   "ORDER BY CurvaCurva"),
                                    {s.nucleoNombre, hibrido, s.serieNombre, fecha, codigo, agua});
                            const QString clave = donde + "/" + hibrido + "/" + fecha + "/" + codigo + "/" + agua;
                            // Exactly three distinct curves per combination. If this fails, the
                            // slot returns before the reads that assume three rows.
                            QVERIFY2(q.cantidad() == 3, qPrintable(clave));
                            // Sorting CurvaCurva as text gives P20, P80 and then Prom., because
                            // '2' comes before '8' and '8' before 'r'. The three reads rely on
                            // that order.
                            QCOMPARE(q.texto("CurvaCurva"), QStringLiteral("P20"));
                            const double a20 = q.numero("CurvaValorA"), b20 = q.numero("CurvaValorB"),
                                         c20 = q.numero("CurvaValorC");
                            q.siguiente();
                            QCOMPARE(q.texto("CurvaCurva"), QStringLiteral("P80"));
                            const double a80 = q.numero("CurvaValorA"), b80 = q.numero("CurvaValorB"),
                                         c80 = q.numero("CurvaValorC");
                            q.siguiente();
                            QCOMPARE(q.texto("CurvaCurva"), QStringLiteral("Prom."));
                            const double a = q.numero("CurvaValorA"), b = q.numero("CurvaValorB"),
                                         c = q.numero("CurvaValorC");
                            const QList<std::tuple<double, double, double>> niveles{
                                {a20, b20, c20}, {a80, b80, c80}, {a, b, c}};
                            // For all three levels, the intercept must be in 3000 to 9000 and the
                            // dose at the vertex in 140 to 220. For example, b = 36 and c = -0.2
                            // give 90, which would fail.
                            for (const auto& [ka, kb, kc] : niveles) {
                                QVERIFY2(ka >= 3000 && ka <= 9000, qPrintable(clave));
                                QVERIFY2(optimo(kb, kc) >= 140 && optimo(kb, kc) <= 220, qPrintable(clave));
                            }
                            // At every integer dose in the núcleo's range, P80 must lie strictly
                            // above Prom. and Prom. strictly above P20, so the curves never touch
                            // or cross.
                            for (int N = desde; N <= hasta; ++N) {
                                const double y80 = a80 + b80 * N + c80 * N * N, y = a + b * N + c * N * N,
                                             y20 = a20 + b20 * N + c20 * N * N;
                                QVERIFY2(y80 > y && y > y20, qPrintable(clave + " N=" + QString::number(N)));
                            }
                            // Drier soils yield less and respond less; a water table
                            // within reach yields at least what a profile at field
                            // capacity does, at every dose and level, and responds as much.
                            const double respuesta = -b * b / (4 * c);
                            // Only CC, MH and SC take part in the strict decrease. NP is compared
                            // against CC instead.
                            if (agua != QStringLiteral("NP")) {
                                QVERIFY2(a < rindeAnterior && respuesta < respuestaAnterior, qPrintable(clave));
                                rindeAnterior = a;
                                respuestaAnterior = respuesta;
                            }
                            if (agua == QStringLiteral("CC")) {
                                capacidad = niveles;
                                respuestaCapacidad = respuesta;
                            } else if (agua == QStringLiteral("NP")) {
                                QVERIFY2(respuesta >= respuestaCapacidad, qPrintable(clave));
                                // Index k follows the order of niveles, P20, P80 and Prom., so
                                // each NP level is compared with the same CC level at every dose.
                                for (int k = 0; k < 3; ++k) {
                                    const auto [ka, kb, kc] = niveles[k];
                                    const auto [ca, cb, cc] = capacidad[k];
                                    for (int N = desde; N <= hasta; ++N)
                                        QVERIFY2(ka + kb * N + kc * N * N >= ca + cb * N + cc * N * N,
                                                 qPrintable(clave + " N=" + QString::number(N)));
                                }
                            }
                            // Counts each water condition checked. The floor of 500 below fails
                            // the test if the joins or filters quietly produce few combinations.
                            ++combinaciones;
                        }
                    }
        }
        QVERIFY(combinaciones > 500);
    }

    // Checks that the curves exist for the branches of hibridosOfrecidos, so those branches are
    // actually exercised by curvasDeCadaCamino.
    void reglasDeHibridosAlcanzables() {
        // Late dates in the núcleos of the hybrid rules, "1-Dic" among them,
        // and curves of the long hybrid in núcleo 28.
        CarpetaPrograma carpeta;
        QVERIFY(contar(QStringLiteral("SELECT count(*) FROM Curvas c JOIN Nucleos n ON n.NucleoNombre = c.CurvaNucleo "
                                      "WHERE n.NucleoID IN (21, 25, 26, 27) AND c.CURVAFECHASIEMBRA = '1-Dic'")) > 0);
        QVERIFY(contar(QStringLiteral("SELECT count(*) FROM Curvas c JOIN Nucleos n ON n.NucleoNombre = c.CurvaNucleo "
                                      "WHERE n.NucleoID IN (21, 25, 26) AND c.CURVAFECHASIEMBRA IN "
                                      "('01-Dic', '10-Dic')")) > 0);
        // Late dates come only with the first hybrid.
        QCOMPARE(contar(QStringLiteral("SELECT count(*) FROM Curvas WHERE CURVAFECHASIEMBRA LIKE '%Dic' AND "
                                       "CurvaCultivar <> (SELECT CultivarNombre FROM Cultivares ORDER BY "
                                       "CultivarNombre LIMIT 1)")),
                 0);
        // Counts curves of any hybrid for núcleo 28. hibridosOfrecidos keeps only the second name
        // there, so its curves are the ones curvasDeCadaCamino then demands.
        QVERIFY(contar(QStringLiteral("SELECT count(*) FROM Curvas c JOIN Nucleos n ON n.NucleoNombre = c.CurvaNucleo "
                                      "WHERE n.NucleoID = 28")) > 0);
    }

    // For each núcleo there must be one phosphorus modifier per code from 0 to 2, strictly
    // falling, above 0.5, with code 0 exactly 1.0. For example, 1.0, 0.9 and 0.8 pass. There must
    // also be one sulphur modifier per code from 0 to 1, with 1.0 for code 0 and below 1 for code
    // 1.
    void multiplicadores() {
        CarpetaPrograma carpeta;
        for (const QString& n : columna(QStringLiteral("SELECT NucleoID FROM Nucleos"))) {
            // Starting at 2 lets code 0 pass the strict decrease, and its value is then pinned to
            // 1.0 separately.
            double anterior = 2;
            for (int c = 0; c <= 2; ++c) {
                store::Consulta f;
                f.abrir(
                    QStringLiteral("SELECT NUCLEOFOSFOROMODIFICADOR AS m FROM NUCLEOFOSFORO WHERE NUCLEOFOSFORO = ? "
                                   "AND NUCLEOFOSFOROCODIGO = ?"),
                    {n, c});
                QCOMPARE(f.cantidad(), 1);
                QVERIFY(f.numero("m") < anterior && f.numero("m") > 0.5);
                if (c == 0)
                    QCOMPARE(f.numero("m"), 1.0);
                anterior = f.numero("m");
            }
            for (int c = 0; c <= 1; ++c) {
                store::Consulta a;
                a.abrir(QStringLiteral("SELECT NUCLEOAZUFREMODIFICADOR AS m FROM NUCLEOAZUFRE WHERE NUCLEOAZUFRE = ? "
                                       "AND NUCLEOAZUFRECODIGO = ?"),
                        {n, c});
                QCOMPARE(a.cantidad(), 1);
                QVERIFY(c == 0 ? a.numero("m") == 1.0 : a.numero("m") < 1.0);
            }
        }
        // The global tables must hold 3 phosphorus rows and 2 sulphur rows. The two contar calls
        // after this read the code-0 value itself rather than a count.
        QCOMPARE(columna(QStringLiteral("SELECT FOSFOROMODIFICADOR FROM FOSFORO ORDER BY FOSFOROCODIGO")).size(), 3);
        QCOMPARE(columna(QStringLiteral("SELECT AZUFREMODIFICADOR FROM AZUFRE ORDER BY AZUFRECODIGO")).size(), 2);
        QCOMPARE(contar(QStringLiteral("SELECT FOSFOROMODIFICADOR FROM FOSFORO WHERE FOSFOROCODIGO = 0")), 1);
        QCOMPARE(contar(QStringLiteral("SELECT AZUFREMODIFICADOR FROM AZUFRE WHERE AZUFRECODIGO = 0")), 1);
        // Each of the 6 pairs of phosphorus and sulphur codes must have exactly one row with a
        // non-empty description.
        for (int p = 0; p <= 2; ++p)
            for (int s = 0; s <= 1; ++s)
                QCOMPARE(contar(QStringLiteral("SELECT count(*) FROM DetalleModificadores WHERE CodigoFosforo = ? AND "
                                               "CodigoAzufre = ? AND Descripcion <> ''"),
                                {p, s}),
                         1);
    }

    // For each núcleo, cultivar and sowing date that has curves, at least three phenology rows
    // must exist. In order of frequency, R1 must not go backwards and R6 must follow R1 within the
    // season bounds. The frequency must rise strictly, stay at or below 1, and end at exactly 1.
    void fenologia() {
        CarpetaPrograma carpeta;
        store::Consulta combos;
        combos.abrir(
            QStringLiteral("SELECT DISTINCT n.NucleoID, cu.CultivarID, c.CURVAFECHASIEMBRA AS fecha FROM Curvas c "
                           "JOIN Nucleos n ON n.NucleoNombre = c.CurvaNucleo JOIN Cultivares cu ON "
                           "cu.CultivarNombre = c.CurvaCultivar"));
        QVERIFY(!combos.vacia());
        // The bounds of the season, starting in June 1900 and ending in June 1901, that all R1 and
        // R6 dates must fall within.
        const QDateTime desde(QDate(1900, 6, 28), QTime()), hasta(QDate(1901, 6, 23), QTime());
        for (; !combos.eof(); combos.siguiente()) {
            store::Consulta f;
            f.abrir(
                QStringLiteral("SELECT * FROM FENOLOGIA WHERE FENOLOGIANUCLEOID = ? AND FENOLOGIACULTIVARID = ? AND "
                               "FENOLOGIAFECHA = ? ORDER BY FenologiaFrecuencia"),
                {combos.entero("NucleoID"), combos.entero("CultivarID"), combos.texto("fecha")});
            const QString clave =
                combos.texto("NucleoID") + "/" + combos.texto("CultivarID") + "/" + combos.texto("fecha");
            QVERIFY2(f.cantidad() >= 3, qPrintable(clave));
            QDateTime r1Anterior = desde;
            double frecuencia = 0;
            for (; !f.eof(); f.siguiente()) {
                const QDateTime r1 = QDateTime::fromString(f.texto("FenologiaR1"), Qt::ISODate);
                const QDateTime r6 = QDateTime::fromString(f.texto("FenologiaR6"), Qt::ISODate);
                QVERIFY2(r1.isValid() && r6.isValid(), qPrintable(clave));
                // R1 is compared with the previous row's R1, which begins at desde, so equal dates
                // are allowed while earlier ones are not.
                QVERIFY2(r1 >= r1Anterior && r6 > r1 && r6 <= hasta, qPrintable(clave));
                QVERIFY(f.numero("FenologiaFrecuencia") > frecuencia && f.numero("FenologiaFrecuencia") <= 1);
                r1Anterior = r1;
                frecuencia = f.numero("FenologiaFrecuencia");
            }
            QCOMPARE(frecuencia, 1.0);
        }
    }

    // For each distinct site, the layers in CalculadorH are optional, and a site without them is
    // skipped. Where layers exist, depths must rise strictly, 0 < LL < UL < 0.6 must hold, and
    // bulk density must lie between 1.0 and 1.7. The site's moisture row must then order CC > MH >
    // SC >= 0, with CC below the summed available water.
    void calculadorHidrico() {
        CarpetaPrograma carpeta;
        QSet<int> nucleosConCapas;
        QSet<QPair<int, int>> vistos;
        for (const Sitio& s : sitios()) {
            if (vistos.contains({s.nucleo, s.serie}))
                continue;
            vistos.insert({s.nucleo, s.serie});
            store::Consulta c;
            c.abrir(QStringLiteral("SELECT * FROM CalculadorH WHERE CalculadorHNucleoId = ? AND "
                                   "CalculadorHSerieCodigo = ?"),
                    {s.nucleo, s.serie});
            if (c.vacia())
                continue;
            nucleosConCapas.insert(s.nucleo);
            int arriba = 0;
            double disponible = 0;
            for (; !c.eof(); c.siguiente()) { // stored order: from the top down
                const int prof = c.entero("CalculadorHProfundidad");
                QVERIFY(prof > arriba);
                QVERIFY(c.numero("CalculadorHLL") > 0 && c.numero("CalculadorHLL") < c.numero("CalculadorHUL") &&
                        c.numero("CalculadorHUL") < 0.6);
                QVERIFY(c.numero("CalculadorHDensidadAparente") > 1.0 && c.numero("CalculadorHDensidadAparente") < 1.7);
                // Adds UL minus LL times the layer's thickness. For example, layers down to 20 and
                // 50 with differences of 0.15 and 0.12 give 0.15 × 20 + 0.12 × 30 = 6.6.
                disponible += (c.numero("CalculadorHUL") - c.numero("CalculadorHLL")) * (prof - arriba);
                arriba = prof;
            }
            store::Consulta u;
            u.abrir(
                QStringLiteral("SELECT * FROM CalculadorHumedadxSerie WHERE CalculadorHumedadxSerieNucleoId = ? AND "
                               "CalculadorHumedadxSerieSerieCodigo = ?"),
                {s.nucleo, s.serie});
            QCOMPARE(u.cantidad(), 1);
            const int cc = u.entero("CalculadorHumedadxSerieCC"), mh = u.entero("CalculadorHumedadxSerieMH"),
                      sc = u.entero("CalculadorHumedadxSerieSC");
            QVERIFY(cc > mh && mh > sc && sc >= 0 && cc < disponible);
        }
        // At least two different núcleos must have layer data, so the loop is not passing just
        // because it found almost nothing.
        QVERIFY(nucleosConCapas.size() >= 2);
    }

    // Extracts the nucleos.mdb entry from the zipped data/nucleos.dat into a temporary file and
    // attaches it as regional. Six tables are then compared with the main database on the columns
    // listed.
    void archivoDeRegionesDeEjemplo() {
        CarpetaPrograma carpeta;
        const QString dat = carpeta.archivo(QStringLiteral("data/nucleos.dat"));
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(dat).constData(), ZIP_RDONLY, &error);
        QVERIFY2(z, qPrintable(dat));
        zip_stat_t st;
        QCOMPARE(zip_stat(z, "nucleos.mdb", 0, &st), 0);
        // The buffer is sized from the entry's stated size, and the read must return exactly that
        // many bytes.
        QByteArray datos(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen(z, "nucleos.mdb", 0);
        QVERIFY(f);
        QCOMPARE(zip_fread(f, datos.data(), st.size), zip_int64_t(st.size));
        // The entry is closed before the archive because the file handle belongs to z, and the
        // bytes are already copied into datos.
        zip_fclose(f);
        zip_close(z);
        // tmp removes its folder when the slot returns, which is after the DETACH below, so the
        // file stays in place while it is attached.
        QTemporaryDir tmp;
        const QString mdb = tmp.filePath(QStringLiteral("nucleos.mdb"));
        QFile salida(mdb);
        QVERIFY(salida.open(QIODevice::WriteOnly));
        salida.write(datos);
        salida.close();

        // The same rows as the shipped database, in every column the import copies.
        store::ejecutar(QStringLiteral("ATTACH DATABASE ? AS regional"), {mdb});
        const QMap<QString, QString> tablas{
            {"Nucleos", "NucleoID, NucleoNombre, NucleoImg350"},
            {"Series", "SerieID, SerieCodigo, SerieNombre, SerieClasificacion, SerieOrden, SerieHorizonte, "
                       "SerieProfundidad, SerieArena, SerieArcilla, SerieLimo, SeriePh, SerieMO"},
            {"Curvas", "CurvaID, CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, CurvaCurva, "
                       "CurvaValorA, CurvaValorB, CurvaValorC"},
            {"SeriesXToposecuencia", "ID, ToposecuenciaID, OrdenEnToposec, SerieCodigo"},
            {"Toposecuencias", "ToposecuenciaID, ToposecuenciaNucleoID, ToposecuenciaNombre, ToposecuenciaImg"},
            {"UnidadesCartograficas", "ID, ToposecuenciaID, Simbolo, Paisaje, Suelo, Porcentaje, Posicion, Limitantes"},
        };
        for (auto it = tablas.cbegin(); it != tablas.cend(); ++it) {
            const QString t = it.key(), c = it.value();
            // Both tables must have the same row count and main must not be empty. EXCEPT then
            // removes every listed column tuple of main found in regional, and nothing may remain.
            QCOMPARE(contar(QStringLiteral("SELECT count(*) FROM regional.%1").arg(t)),
                     contar(QStringLiteral("SELECT count(*) FROM main.%1").arg(t)));
            QVERIFY(contar(QStringLiteral("SELECT count(*) FROM main.%1").arg(t)) > 0);
            // arg(t, c) fills %1 with the table name and %2 with its column list, in both halves
            // of the EXCEPT.
            QCOMPARE(contar(QStringLiteral("SELECT count(*) FROM (SELECT %2 FROM main.%1 EXCEPT SELECT %2 FROM "
                                           "regional.%1)")
                                .arg(t, c)),
                     0);
        }
        // The attached file must hold exactly six user tables, with SQLite's own tables excluded
        // by the LIKE filter.
        QCOMPARE(columna(QStringLiteral("SELECT name FROM regional.sqlite_master WHERE type = 'table' AND name NOT "
                                        "LIKE 'sqlite%'"))
                     .size(),
                 6);
        store::ejecutar(QStringLiteral("DETACH DATABASE regional"));
    }
};

// Generates the main function that runs every private slot of TestDatos. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDatos)
#include "test_datos.moc"
