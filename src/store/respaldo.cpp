/*
 * Writes the backup: three tables are described as ordered lists of named, typed columns; each is
 * read with one SELECT of those columns, each value turned into text by its column's type and each
 * row into one line, and the text becomes a UTF-8 member with a byte-order mark.
 * miembrosDelRespaldo gathers the three members in memory and guardarRespaldo hands them to
 * escribirZip. causaSqlite puts SQLite result codes into the Spanish causes used in the error
 * messages.
 */
#include "respaldo.h"

#include "basedatos.h"
#include "lineasrespaldo.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cmath>

#include <sqlite3.h>

namespace store::respaldo {

namespace {

QList<Columna> columnas(Tipo tipo, std::initializer_list<const char*> nombres) {
    QList<Columna> c;
    for (const char* n : nombres)
        c.append({QString::fromLatin1(n), tipo});
    return c;
}

Tabla hacerAnalisis() {
    // 47 columns in all: the 43 listed first carry no third value, the last four carry 0.
    Tabla t{QStringLiteral("Analisis"), kMiembroAnalisis, {}, 43, kTopeAnalisis};
    t.columnas << Columna{QStringLiteral("AnalisisID"), Tipo::Entero}
               << columnas(Tipo::Texto,
                           {"AnalisisNombre", "AnalisisObservaciones", "AnalisisTituloGrafico", "AnalisisTituloEjeX",
                            "AnalisisTituloEjeY", "AnalisisTituloEjeYSecundario", "AnalisisTituloGrafico2",
                            "AnalisisTituloEjeX2", "AnalisisTituloEjeY2", "AnalisisTituloEjeY2Secundario"})
               << columnas(Tipo::Entero,
                           {"AnalisisGraficoMinimoEjeX", "AnalisisGraficoMaximoEjeX", "AnalisisGraficoLimiteEjeX",
                            "AnalisisGraficoMinimoEjeY", "AnalisisGraficoMaximoEjeY", "AnalisisGraficoLimiteEjeY",
                            "AnalisisGraficoMinimoEjeX2", "AnalisisGraficoMaximoEjeX2", "AnalisisGraficoLimiteEjeX2",
                            "AnalisisGraficoMinimoEjeY2", "AnalisisGraficoMaximoEjeY2", "AnalisisGraficoLimiteEjeY2",
                            "AnalisisGraficoMinimoEjeY3", "AnalisisGraficoMaximoEjeY3", "AnalisisGraficoLimiteEjeY3",
                            "AnalisisGraficoMinimoEjeY4", "AnalisisGraficoMaximoEjeY4", "AnalisisGraficoLimiteEjeY4",
                            "AnalisisFertilizanteID"})
               << columnas(Tipo::Real, {"AnalisisCostoFertTn", "AnalisisNDispRef", "AnalisisNDispRefNitratos0020",
                                        "AnalisisNDispRefNitratos2040", "AnalisisNDispRefNitratos4060",
                                        "AnalisisNDispRefDensidad0020", "AnalisisNDispRefDensidad2040",
                                        "AnalisisNDispRefDensidad4060"})
               << columnas(Tipo::Entero, {"AnalisisNDispRefFert1ID", "AnalisisNDispRefFert2ID"})
               << columnas(Tipo::Real, {"AnalisisNDispRefFert1Kg", "AnalisisNDispRefFert2Kg"})
               << Columna{QStringLiteral("AnalisisColor"), Tipo::Entero};
    for (const char* n : {"AnalisisMinimoGrano", "AnalisisMaximoGrano", "AnalisisMinimoFert", "AnalisisMaximoFert"})
        t.columnas << Columna{QString::fromLatin1(n), Tipo::Entero, 0};
    return t;
}

Tabla hacerEscenarios() {
    // 36 columns: the first 33 carry no third value; the last three carry a null text, true and a
    // null whole number.
    Tabla t{QStringLiteral("Escenarios"), kMiembroEscenarios, {}, 33, kTopeEscenarios};
    t.columnas << columnas(Tipo::Entero, {"EscenarioID", "EscenarioAnalisisID"})
               << Columna{QStringLiteral("EscenarioNombre"), Tipo::Texto}
               << columnas(Tipo::Entero,
                           {"EscenarioNucleoID", "EscenarioCultivarID", "EscenarioToposecuenciaID",
                            "EscenarioPosicionEnTopo", "EscenarioSerieCodigo", "EscenarioCondicionHidrica",
                            "EscenarioModEnfermedad", "EscenarioModFosforo", "EscenarioModAzufre"})
               << columnas(Tipo::Logico,
                           {"EscenarioP80", "EscenarioProm", "EscenarioP20", "EscenarioIncremento", "EscenarioMargen"})
               << Columna{QStringLiteral("EscenarioIndice"), Tipo::Entero}
               << columnas(Tipo::Real, {"EscenarioP80ValorA", "EscenarioP80ValorB", "EscenarioP80ValorC",
                                        "EscenarioPromValorA", "EscenarioPromValorB", "EscenarioPromValorc",
                                        "EscenarioP20ValorA", "EscenarioP20ValorB", "EscenarioP20Valorc"})
               << columnas(Tipo::Texto, {"EscenarioP80Funcion", "EscenarioPromFuncion", "EscenarioP20Funcion"})
               << columnas(Tipo::Entero, {"EscenarioCondicionSuelo", "EscenarioColor"})
               << Columna{QStringLiteral("EscenarioPorcentajeCarbono"), Tipo::Real}
               << Columna{QStringLiteral("EscenarioFechaSiembra"), Tipo::Texto, QVariant(QMetaType(QMetaType::QString))}
               // Shown on the phenology chart, as a scenario made in the program is.
               << Columna{QStringLiteral("EscenarioFenologia"), Tipo::Logico, true}
               << Columna{QStringLiteral("ESCENARIOINDICEFENOLOGIA"), Tipo::Entero,
                          QVariant(QMetaType(QMetaType::LongLong))};
    return t;
}

Tabla hacerEstado() {
    return Tabla{QStringLiteral("Estado"),
                 kMiembroEstado,
                 {{QStringLiteral("AnalisisId"), Tipo::Entero},
                  {QStringLiteral("PrecioTrigo"), Tipo::Real},
                  {QStringLiteral("RegionId"), Tipo::Entero}},
                 3,
                 kTopeEstado};
}

// Joined in declaration order, which is also the order of the values in every line written.
QString nombresColumnas(const Tabla& t, int desde = 0) {
    QStringList n;
    for (int i = desde; i < t.columnas.size(); ++i)
        n << t.columnas[i].nombre;
    return n.join(QStringLiteral(", "));
}

// The cause in Spanish, SQLite's own words after it.
QString describir(const QSqlQuery& q) {
    const QSqlError e = q.lastError();
    // SQLite's own message when the driver has one, else Qt's.
    const QString detalle = (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
    bool numero = false;
    const int codigo = e.nativeErrorCode().toInt(&numero);
    // A native code that is not a number leaves the message without the Spanish cause.
    return numero ? QStringLiteral("%1 (%2)").arg(causaSqlite(codigo), detalle) : detalle;
}

// --- writing

std::optional<QString> textoColumna(const Tabla& t, const Columna& c, const QVariant& v, const QVariant& id) {
    // A NULL in any column gives no value, which agregarLinea writes bare.
    if (v.isNull())
        return std::nullopt;
    auto falla = [&](const QString& motivo) {
        return ErrorArchivo(QStringLiteral("%1, fila %2, %3: %4").arg(t.tabla, id.toString(), c.nombre, motivo));
    };
    auto real = [&](double x) {
        if (!std::isfinite(x))
            throw falla(QStringLiteral("el valor no es un número finito"));
        return textoReal(x);
    };
    // The stored type, not the column's, decides how a value is read: SQLite can keep text or a
    // fraction in any column.
    const int tipo = v.metaType().id();
    const bool esReal = tipo == QMetaType::Double || tipo == QMetaType::Float;
    const bool esTexto = tipo == QMetaType::QString || tipo == QMetaType::QByteArray;
    switch (c.tipo) {
    case Tipo::Texto:
        return v.toString();
    case Tipo::Logico:
        // Any nonzero whole-number reading writes True, so 1 and -1 both do; 0 writes False.
        return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Tipo::Real:
        // Text in a real column must be a number written with ".": "180.5" gives 180.5, while
        // "180,5" throws an ErrorArchivo naming table, row and column.
        if (esTexto) {
            const auto x = leerReal(v.toString());
            if (!x)
                throw falla(QStringLiteral("\"%1\" no es un número").arg(v.toString()));
            return real(*x);
        }
        return real(v.toDouble());
    case Tipo::Entero:
        // A fraction that found its way into a whole-number column is kept
        // as it is rather than rounded away.
        if (esReal)
            return std::floor(v.toDouble()) == v.toDouble() && std::fabs(v.toDouble()) < 9e15
                       ? QString::number(qint64(v.toDouble()))
                       : real(v.toDouble());
        if (esTexto) {
            // Whole-number text is copied as it was stored, so "+5" stays "+5"; other text must
            // read as a number, and "12abc" throws.
            if (leerEntero(v.toString()))
                return v.toString();
            const auto x = leerReal(v.toString());
            if (!x)
                throw falla(QStringLiteral("\"%1\" no es un número").arg(v.toString()));
            return real(*x);
        }
        // Any other stored type, such as a SQLite integer, goes through toLongLong.
        return QString::number(v.toLongLong());
    }
    // Reached only for a column type outside the switch.
    return v.toString();
}

QByteArray volcar(const Tabla& t, const QString& extra) {
    QSqlQuery q(BDGranolex().bd());
    // Forward-only, so the driver need not keep rows already passed.
    q.setForwardOnly(true);
    // The columns are named in declaration order, so value i is column i; extra appends an ORDER
    // BY or a LIMIT.
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3").arg(nombresColumnas(t), t.tabla, extra);
    if (!q.exec(sql))
        throw ErrorBaseDatos(QStringLiteral("no se pudo leer la tabla %1: %2").arg(t.tabla, describir(q)));
    QString texto;
    QList<std::optional<QString>> valores;
    const int n = int(t.columnas.size());
    while (q.next()) {
        valores.clear();
        // The first column's value names the row in error messages.
        const QVariant id = q.value(0);
        for (int i = 0; i < n; ++i)
            valores.append(textoColumna(t, t.columnas[i], q.value(i), id));
        agregarLinea(texto, valores);
    }
    // next() returns false on an error as well as at the end, so the end is checked for an error.
    if (q.lastError().isValid())
        throw ErrorBaseDatos(QStringLiteral("no se pudo leer la tabla %1: %2").arg(t.tabla, describir(q)));
    return codificar(texto);
}

} // namespace

QString causaSqlite(int codigo) {
    // The low byte is the primary code of an extended one; constraints are then told apart by the
    // full extended code.
    switch (codigo & 0xFF) {
    case SQLITE_CONSTRAINT:
        switch (codigo) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            return QStringLiteral("una clave repetida");
        case SQLITE_CONSTRAINT_NOTNULL:
            return QStringLiteral("falta un valor obligatorio");
        default:
            return QStringLiteral("la base de datos rechazó la fila");
        }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("la base de datos está en uso por otro programa");
    case SQLITE_FULL:
        return QStringLiteral("el disco está lleno");
    case SQLITE_READONLY:
        // A read-only cause recorded by the connection gives its own explanation; without one it
        // falls through to the generic words.
        if (!BDGranolex().causaSoloLectura().isEmpty())
            return causaEscrituraRechazada();
        [[fallthrough]];
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return QStringLiteral("la base de datos no se puede modificar");
    case SQLITE_IOERR:
        return QStringLiteral("falló la lectura o escritura del disco");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("la base de datos está dañada");
    case SQLITE_NOMEM:
        return QStringLiteral("no hay memoria suficiente");
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
        return QStringLiteral("un valor que la base de datos no admite");
    default:
        return QStringLiteral("la base de datos rechazó la operación");
    }
}

const Tabla& tablaAnalisis() {
    // Built once, on first use, then shared by every call.
    static const Tabla t = hacerAnalisis();
    return t;
}
const Tabla& tablaEscenarios() {
    static const Tabla t = hacerEscenarios();
    return t;
}
const Tabla& tablaEstado() {
    static const Tabla t = hacerEstado();
    return t;
}

QList<QPair<QString, QByteArray>> miembrosDelRespaldo() {
    // Estado goes first, with at most one row: when it has none, the larger tables are never read.
    const QByteArray estado = volcar(tablaEstado(), QStringLiteral(" LIMIT 1"));
    if (estado.size() <= 3) // the byte-order mark alone
        throw ErrorArchivo(QStringLiteral("la tabla Estado no tiene su fila"));
    // Ordered by identifier, so the same data always gives the same member text.
    return {{kMiembroAnalisis, volcar(tablaAnalisis(), QStringLiteral(" ORDER BY AnalisisID"))},
            {kMiembroEscenarios, volcar(tablaEscenarios(), QStringLiteral(" ORDER BY EscenarioID"))},
            {kMiembroEstado, estado}};
}

void guardarRespaldo(const QString& destino) {
    // Every member is built in memory first, so a failure while reading the tables throws before
    // escribirZip is called.
    escribirZip(destino, miembrosDelRespaldo());
}

} // namespace store::respaldo
