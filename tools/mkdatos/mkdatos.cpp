// mkdatos: makes the reference data that ships with Zeagron from the source
// tables of fuentes.cpp.
//
//   mkdatos SCHEMA.sql SALIDA.sql CARPETA_DATA
//
// Writes SALIDA.sql (the reference rows, run by mkdb after the schema), the
// map pictures and region files into CARPETA_DATA, and the example regions
// file CARPETA_DATA/nucleos.dat (a zip holding "nucleos.mdb" with the six
// tables that the regions import copies). Runs offscreen.
#include "fuentes.h"
#include "mapas.h"
#include "modelo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>
#include <zip.h>

#include <cstdio>

using namespace fuentes;

namespace {

QString literal(const QString& t) {
    return QLatin1Char('\'') + QString(t).replace("'", "''") + QLatin1Char('\'');
}
QString numero(double x) {
    return QString::number(x, 'g', 12);
}

void fallar(const QString& mensaje) {
    std::fprintf(stderr, "mkdatos: %s\n", qPrintable(mensaje));
    std::exit(1);
}

// One INSERT per row; values already written as SQL literals.
struct Tabla {
    Tabla(const QString& n, const QStringList& c) : nombre(n), columnas(c) {}
    QString nombre;
    QStringList columnas;
    QStringList filas;
    void fila(const QStringList& valores) {
        filas << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                     .arg(nombre, columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
    }
    QString sql() const { return filas.join(QLatin1Char('\n')) + QLatin1Char('\n'); }
};

// The six tables of a regions file, in the order the import copies them.
struct Regionales {
    Tabla nucleos{
        "Nucleos",
        {"NucleoID", "NucleoNombre", "NucleoImg350", "NucleoRangoInferior", "NucleoRangoSuperior", "NucleoCalculador"}};
    Tabla series{"Series",
                 {"SerieID", "SerieCodigo", "SerieNombre", "SerieClasificacion", "SerieOrden", "SerieHorizonte",
                  "SerieProfundidad", "SerieArena", "SerieArcilla", "SerieLimo", "SeriePh", "SerieMO"}};
    Tabla curvas{"Curvas",
                 {"CurvaID", "CurvaNucleo", "CurvaCultivar", "CurvaCondicionHidrica", "CurvaSerie", "CurvaCurva",
                  "CurvaValorA", "CurvaValorB", "CurvaValorC", "CURVACONDICIONSUELO", "CURVAFECHASIEMBRA",
                  "curvaporcentajecarbono"}};
    Tabla seriesXTopo{"SeriesXToposecuencia", {"ID", "ToposecuenciaID", "OrdenEnToposec", "SerieCodigo"}};
    Tabla topos{"Toposecuencias",
                {"ToposecuenciaID", "ToposecuenciaNucleoID", "ToposecuenciaNombre", "ToposecuenciaImg"}};
    Tabla uc{"UnidadesCartograficas",
             {"ID", "ToposecuenciaID", "Simbolo", "Paisaje", "Suelo", "Porcentaje", "Posicion", "Limitantes"}};
    QString sql() const {
        return nucleos.sql() + series.sql() + curvas.sql() + seriesXTopo.sql() + topos.sql() + uc.sql();
    }
};

// Series found along the toposequences of a núcleo, in code order.
QVector<int> seriesDe(int nucleo) {
    QSet<int> s;
    for (const Toposecuencia& t : toposecuencias())
        if (t.nucleo == nucleo)
            for (const Posicion& p : t.posiciones)
                for (int c : p.series)
                    s.insert(c);
    QVector<int> v(s.begin(), s.end());
    std::sort(v.begin(), v.end());
    return v;
}

// Checks that a curve is plausible for maize before it ships.
void revisar(const modelo::Coeficientes& k, const QString& clave) {
    const double optimo = -k.b / (2 * k.c);
    if (k.a < 3000 || k.a > 9000 || optimo < 140 || optimo > 220)
        fallar(QStringLiteral("curva fuera de rango (%1): a=%2 N*=%3").arg(clave).arg(k.a).arg(optimo));
}

Regionales regionales() {
    Regionales r;
    for (const Nucleo& n : nucleos())
        r.nucleos.fila({QString::number(n.id), literal(n.nombre), literal(n.imagen), QString::number(n.rangoInferior),
                        QString::number(n.rangoSuperior), QStringLiteral("NULL")});
    int id = 0;
    for (const Serie& s : series()) {
        const QVector<Horizonte> h = horizontes(s);
        if (h.size() < 3 || h.size() > 6)
            fallar(QStringLiteral("la serie %1 no tiene de 3 a 6 horizontes").arg(s.nombre));
        for (int i = 0; i < h.size(); ++i)
            r.series.fila({QString::number(++id), QString::number(s.codigo), literal(s.nombre),
                           literal(s.clasificacion), QString::number(i + 1), literal(h[i].nombre),
                           numero(h[i].profundidad), numero(h[i].arena), numero(h[i].arcilla),
                           numero(100 - h[i].arena - h[i].arcilla), numero(h[i].ph), numero(h[i].mo)});
    }

    id = 0;
    for (const Nucleo& n : nucleos())
        for (int codigo : seriesDe(n.id)) {
            const Serie& s = *serie(codigo);
            for (const QString& fecha : n.fechas)
                for (int h : modelo::hibridos(n, fecha))
                    for (int agua = 0; agua < 4; ++agua) {
                        if (agua == 3 && !modelo::conNapa(n, s))
                            continue;
                        for (int suelo = 1; suelo <= 4; ++suelo) {
                            modelo::Coeficientes k[3];
                            for (int nivel = 0; nivel < 3; ++nivel) {
                                k[nivel] = modelo::curva(n, s, h, fecha, agua, suelo, nivel);
                                const QString clave =
                                    QStringLiteral("%1/%2/%3/%4").arg(n.nombre, s.nombre, fecha).arg(nivel);
                                revisar(k[nivel], clave);
                                if (nivel > 0)
                                    for (int N = n.rangoInferior; N <= n.rangoSuperior; ++N)
                                        if (k[nivel - 1].a + k[nivel - 1].b * N + k[nivel - 1].c * N * N <=
                                            k[nivel].a + k[nivel].b * N + k[nivel].c * N * N)
                                            fallar(QStringLiteral("niveles cruzados (%1) en N=%2").arg(clave).arg(N));
                            }
                            // Stored in the text order of the level ("P20", "P80",
                            // "Prom."), the order in which a lookup reads them.
                            for (int nivel : {2, 0, 1})
                                r.curvas.fila({QString::number(++id), literal(n.nombre),
                                               literal(cultivares()[h].nombre),
                                               literal(modelo::kCondicionesHidricas[agua]), literal(s.nombre),
                                               literal(modelo::kNiveles[nivel]), numero(k[nivel].a), numero(k[nivel].b),
                                               numero(k[nivel].c), literal(QStringLiteral("C%1").arg(suelo)),
                                               literal(fecha), numero(modelo::carbono(s, suelo))});
                        }
                    }
        }

    int idSxT = 0, idUC = 0;
    for (const Toposecuencia& t : toposecuencias()) {
        r.topos.fila({QString::number(t.id), QString::number(t.nucleo), literal(t.nombre), literal(t.imagen)});
        const QString prefijo = nucleo(t.nucleo)->nombre.left(2) + QString::number(t.id);
        for (int orden = 0; orden < t.posiciones.size(); ++orden) {
            const Posicion& p = t.posiciones[orden];
            QStringList suelo, limit;
            const int parte = 100 / int(p.series.size());
            for (int k = 0; k < p.series.size(); ++k) {
                const Serie& s = *serie(p.series[k]);
                r.seriesXTopo.fila({QString::number(++idSxT), QString::number(t.id), QString::number(orden),
                                    QString::number(s.codigo)});
                const int pct = k == 0 ? 100 - parte * int(p.series.size() - 1) : parte;
                suelo << QStringLiteral("%1 %2%").arg(s.nombre).arg(pct);
                const QString l = limitantes(s.tipo);
                if (!limit.contains(l))
                    limit << l;
            }
            r.uc.fila({QString::number(++idUC), QString::number(t.id),
                       literal(QStringLiteral("%1-%2").arg(prefijo).arg(orden + 1)), literal(t.nombre),
                       literal(suelo.join(QStringLiteral(" - "))),
                       numero(std::round(1000.0 / t.posiciones.size()) / 10), literal(p.etiqueta),
                       literal(limit.join(QStringLiteral("; ")))});
        }
    }
    return r;
}

QString restoDeReferencia() {
    Tabla regs{"Regiones", {"REGIONID", "REGIONNOMBRE", "REGIONIMAGEN"}};
    for (const Region& r : regiones())
        regs.fila({QString::number(r.id), literal(r.nombre), literal(r.imagen)});

    Tabla cult{"Cultivares", {"CultivarID", "CultivarNombre", "CultivarDescripcion"}};
    for (const Cultivar& c : cultivares())
        cult.fila({QString::number(c.id), literal(c.nombre), literal(c.descripcion)});

    Tabla det{"DetalleModificadores", {"CodigoFosforo", "CodigoAzufre", "Descripcion"}};
    const QStringList fosforo{"Fósforo mayor a 15 ppm", "Fósforo entre 10 y 15 ppm", "Fósforo menor a 10 ppm"};
    const QStringList azufre{"azufre sin deterioro", "azufre con deterioro"};
    for (int p = 0; p < 3; ++p)
        for (int a = 0; a < 2; ++a)
            det.fila({QString::number(p), QString::number(a), literal(fosforo[p] + QStringLiteral(" - ") + azufre[a])});

    // Multipliers: sandy western soils are poorer in phosphorus and respond
    // more to its lack; the same holds for sulphur in eroded soils.
    Tabla nf{"NUCLEOFOSFORO", {"NUCLEOFOSFORO", "NUCLEOFOSFOROCODIGO", "NUCLEOFOSFOROMODIFICADOR"}};
    Tabla na{"NUCLEOAZUFRE", {"NUCLEOAZUFRE", "NUCLEOAZUFRECODIGO", "NUCLEOAZUFREMODIFICADOR"}};
    for (const Nucleo& n : nucleos()) {
        const bool oeste = n.region == 2;
        const double f[] = {1.0, oeste ? 0.92 : 0.94, oeste ? 0.84 : 0.87};
        const double a[] = {1.0, oeste ? 0.93 : 0.95};
        for (int c = 0; c < 3; ++c)
            nf.fila({QString::number(n.id), QString::number(c), numero(f[c])});
        for (int c = 0; c < 2; ++c)
            na.fila({QString::number(n.id), QString::number(c), numero(a[c])});
    }
    Tabla fo{"FOSFORO", {"FOSFOROCODIGO", "FOSFOROMODIFICADOR"}};
    fo.fila({"0", "1"});
    fo.fila({"1", "0.93"});
    fo.fila({"2", "0.86"});
    Tabla az{"AZUFRE", {"AZUFRECODIGO", "AZUFREMODIFICADOR"}};
    az.fila({"0", "1"});
    az.fila({"1", "0.94"});

    Tabla fen{"FENOLOGIA",
              {"FENOLOGIANUCLEOID", "FENOLOGIACULTIVARID", "FENOLOGIAFECHA", "FenologiaR1", "FenologiaR6",
               "FenologiaFrecuencia"}};
    const QDate desde(1900, 6, 28), hasta(1901, 6, 23);
    for (const Nucleo& n : nucleos())
        for (const QString& fecha : n.fechas)
            for (int h : modelo::hibridos(n, fecha))
                for (const modelo::Fenologia& f : modelo::fenologia(n, h, fecha)) {
                    if (f.r1 < desde || f.r6 > hasta)
                        fallar(QStringLiteral("fenología fuera del eje (%1 %2)").arg(n.nombre, fecha));
                    fen.fila({QString::number(n.id), QString::number(cultivares()[h].id), literal(fecha),
                              literal(f.r1.toString(Qt::ISODate) + QStringLiteral("T00:00:00")),
                              literal(f.r6.toString(Qt::ISODate) + QStringLiteral("T00:00:00")), numero(f.frecuencia)});
                }

    Tabla ch{"CalculadorH",
             {"CalculadorHId", "CalculadorHNucleoId", "CalculadorHSerieCodigo", "CalculadorHProfundidad",
              "CalculadorHLL", "CalculadorHUL", "CalculadorHDensidadAparente"}};
    Tabla um{"CalculadorHumedadxSerie",
             {"CalculadorHumedadxSerieNucleoId", "CalculadorHumedadxSerieSerieCodigo", "CalculadorHumedadxSerieCC",
              "CalculadorHumedadxSerieMH", "CalculadorHumedadxSerieSC", "CalculadorHumedadxSerieNp"}};
    int id = 0;
    for (const Nucleo& n : nucleos())
        for (int codigo : seriesDe(n.id)) {
            const QVector<modelo::Capa> capas = modelo::capas(*serie(codigo));
            for (const modelo::Capa& c : capas)
                ch.fila({QString::number(++id), QString::number(n.id), QString::number(codigo),
                         QString::number(c.profundidad), numero(c.ll), numero(c.ul), numero(c.densidad)});
            const modelo::Umbrales u = modelo::umbrales(capas);
            um.fila({QString::number(n.id), QString::number(codigo), QString::number(u.cc), QString::number(u.mh),
                     QString::number(u.sc), QString::number(u.np)});
        }

    Tabla fer{"Fertilizantes", {"Nombre", "PorcentajeNitrogeno", "Costo"}};
    for (const Fertilizante& f : fertilizantes())
        fer.fila({literal(f.nombre), numero(f.nitrogeno), numero(f.costo)});

    return regs.sql() + cult.sql() + det.sql() + nf.sql() + na.sql() + fo.sql() + az.sql() + fen.sql() + ch.sql() +
           um.sql() + fer.sql() + QStringLiteral("UPDATE Estado SET RegionId = %1;\n").arg(regiones().first().id);
}

bool escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}

// The statements of the schema that make the six tables of a regions file.
QString esquemaRegional(const QString& esquema) {
    static const QSet<QString> seis{
        "nucleos", "series", "curvas", "seriesxtoposecuencia", "toposecuencias", "unidadescartograficas"};
    QString limpio;
    for (const QString& l : esquema.split(QLatin1Char('\n')))
        if (!l.trimmed().startsWith(QStringLiteral("--")))
            limpio += l + QLatin1Char('\n');
    static const QRegularExpression tabla(QStringLiteral("^CREATE\\s+(?:TABLE|INDEX\\s+\\w+\\s+ON)\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString sql;
    for (const QString& s : limpio.split(QLatin1Char(';'))) {
        const QRegularExpressionMatch m = tabla.match(s.trimmed());
        if (m.hasMatch() && seis.contains(m.captured(1).toLower()))
            sql += s.trimmed() + QStringLiteral(";\n");
    }
    return sql;
}

void hacerBaseRegional(const QString& ruta, const QString& sql) {
    QFile::remove(ruta);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        fallar(QStringLiteral("no se pudo crear ") + ruta);
    char* error = nullptr;
    const QByteArray todo = ("BEGIN;\n" + sql + "COMMIT;\n").toUtf8();
    if (sqlite3_exec(db, todo.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString e = QString::fromUtf8(error ? error : "error");
        sqlite3_free(error);
        sqlite3_close(db);
        fallar(QStringLiteral("nucleos.mdb: ") + e);
    }
    sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void hacerZip(const QString& destino, const QString& miembro, const QByteArray& datos) {
    const QString temporal = destino + QStringLiteral(".tmp");
    QFile::remove(temporal);
    int error = 0;
    zip_t* z = zip_open(temporal.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        fallar(QStringLiteral("no se pudo crear ") + temporal);
    zip_source_t* fuente = zip_source_buffer(z, datos.constData(), zip_uint64_t(datos.size()), 0);
    const zip_int64_t indice = fuente ? zip_file_add(z, miembro.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8) : -1;
    if (indice < 0) {
        zip_source_free(fuente);
        zip_discard(z);
        fallar(QStringLiteral("no se pudo agregar ") + miembro);
    }
    zip_set_file_compression(z, zip_uint64_t(indice), ZIP_CM_DEFLATE, 0);
    if (zip_close(z) != 0) {
        zip_discard(z);
        fallar(QStringLiteral("no se pudo escribir ") + temporal);
    }
    QFile::remove(destino);
    if (!QFile::rename(temporal, destino))
        fallar(QStringLiteral("no se pudo escribir ") + destino);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "uso: mkdatos SCHEMA.sql SALIDA.sql CARPETA_DATA\n");
        return 2;
    }
    const QString esquema = QString::fromLocal8Bit(argv[1]);
    const QString salida = QString::fromLocal8Bit(argv[2]);
    const QString data = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(data);
    QDir().mkpath(QFileInfo(salida).absolutePath());

    const Regionales reg = regionales();
    const QString sql = QStringLiteral("-- Reference data of Zeagron, made by mkdatos: do not edit.\n") + reg.sql() +
                        restoDeReferencia();

    for (const Region& r : regiones()) {
        const mapas::Mapa m = mapas::mapaRegion(r);
        if (!m.imagen.save(data + "/" + r.imagen + ".png", "PNG") ||
            !mapas::escribirRegiones(data + "/" + r.imagen + ".map", m.regiones))
            fallar(QStringLiteral("no se pudo escribir el mapa de ") + r.nombre);
    }
    for (const Nucleo& n : nucleos()) {
        const mapas::Mapa m = mapas::mapaPaisaje(n);
        if (!m.imagen.save(data + "/" + n.imagen + ".png", "PNG") ||
            !mapas::escribirRegiones(data + "/" + n.imagen + ".map", m.regiones))
            fallar(QStringLiteral("no se pudo escribir el paisaje de ") + n.nombre);
    }
    for (const Toposecuencia& t : toposecuencias()) {
        const mapas::Mapa m = mapas::perfil(t);
        if (!m.imagen.save(data + "/" + t.imagen + ".bmp", "BMP") ||
            !mapas::escribirRegiones(data + "/" + t.imagen + ".map", m.regiones))
            fallar(QStringLiteral("no se pudo escribir el perfil de ") + t.nombre);
    }

    QFile fe(esquema);
    if (!fe.open(QIODevice::ReadOnly))
        fallar(QStringLiteral("no se pudo leer ") + esquema);
    const QString mdb = QFileInfo(salida).absolutePath() + QStringLiteral("/nucleos.mdb");
    hacerBaseRegional(mdb, esquemaRegional(QString::fromUtf8(fe.readAll())) + reg.sql());
    QFile fm(mdb);
    if (!fm.open(QIODevice::ReadOnly))
        fallar(QStringLiteral("no se pudo leer ") + mdb);
    hacerZip(data + QStringLiteral("/nucleos.dat"), QStringLiteral("nucleos.mdb"), fm.readAll());

    // The SQL last: it is the output the build waits for.
    if (!escribir(salida + QStringLiteral(".tmp"), sql.toUtf8()))
        fallar(QStringLiteral("no se pudo escribir ") + salida);
    QFile::remove(salida);
    if (!QFile::rename(salida + QStringLiteral(".tmp"), salida))
        fallar(QStringLiteral("no se pudo escribir ") + salida);
    return 0;
}
