#include "respaldo.h"

#include "basedatos.h"
#include "lineasrespaldo.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cmath>

namespace store::respaldo {

namespace {

QList<Columna> columnas(Tipo tipo, std::initializer_list<const char*> nombres) {
    QList<Columna> c;
    for (const char* n : nombres)
        c.append({QString::fromLatin1(n), tipo});
    return c;
}

Tabla hacerAnalisis() {
    Tabla t{QStringLiteral("Analisis"), kMiembroAnalisis, {}, 43, &Topes::analisis};
    t.columnas << Columna{QStringLiteral("AnalisisID"), Tipo::Id}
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
                            "AnalisisGraficoMinimoEjeY4", "AnalisisGraficoMaximoEjeY4", "AnalisisGraficoLimiteEjeY4"})
               << Columna{QStringLiteral("AnalisisFertilizanteID"), Tipo::Id}
               << columnas(Tipo::Real, {"AnalisisCostoFertTn", "AnalisisNDispRef", "AnalisisNDispRefNitratos0020",
                                        "AnalisisNDispRefNitratos2040", "AnalisisNDispRefNitratos4060",
                                        "AnalisisNDispRefDensidad0020", "AnalisisNDispRefDensidad2040",
                                        "AnalisisNDispRefDensidad4060"})
               << columnas(Tipo::Id, {"AnalisisNDispRefFert1ID", "AnalisisNDispRefFert2ID"})
               << columnas(Tipo::Real, {"AnalisisNDispRefFert1Kg", "AnalisisNDispRefFert2Kg"})
               << Columna{QStringLiteral("AnalisisColor"), Tipo::Entero};
    for (const char* n : {"AnalisisMinimoGrano", "AnalisisMaximoGrano", "AnalisisMinimoFert", "AnalisisMaximoFert"})
        t.columnas << Columna{QString::fromLatin1(n), Tipo::Entero, 0};
    return t;
}

Tabla hacerEscenarios() {
    Tabla t{QStringLiteral("Escenarios"), kMiembroEscenarios, {}, 33, &Topes::escenarios};
    t.columnas << columnas(Tipo::Id, {"EscenarioID", "EscenarioAnalisisID"})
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
                 {{QStringLiteral("AnalisisId"), Tipo::Id},
                  {QStringLiteral("PrecioTrigo"), Tipo::Real},
                  {QStringLiteral("RegionId"), Tipo::Entero}},
                 3,
                 &Topes::estado};
}

QString nombresColumnas(const Tabla& t, int desde = 0) {
    QStringList n;
    for (int i = desde; i < t.columnas.size(); ++i)
        n << t.columnas[i].nombre;
    return n.join(QStringLiteral(", "));
}

// --- writing

std::optional<QString> textoColumna(const Tabla& t, const Columna& c, const QVariant& v, const QVariant& id) {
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
    const int tipo = v.metaType().id();
    const bool esReal = tipo == QMetaType::Double || tipo == QMetaType::Float;
    const bool esTexto = tipo == QMetaType::QString || tipo == QMetaType::QByteArray;
    switch (c.tipo) {
    case Tipo::Id: {
        // Written only as the restore takes it back: a whole number.
        std::optional<qint64> n;
        if (esReal) {
            const double x = v.toDouble();
            if (std::floor(x) == x && x >= -0x1p63 && x < 0x1p63)
                n = qint64(x);
        } else if (esTexto) {
            n = leerEntero(v.toString());
        } else {
            bool ok = false;
            n = v.toLongLong(&ok);
            if (!ok)
                n.reset();
        }
        if (!n)
            throw falla(QStringLiteral("\"%1\" no es un id válido").arg(v.toString()));
        return QString::number(*n);
    }
    case Tipo::Texto:
        return v.toString();
    case Tipo::Logico:
        return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Tipo::Real:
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
            if (leerEntero(v.toString()))
                return v.toString();
            const auto x = leerReal(v.toString());
            if (!x)
                throw falla(QStringLiteral("\"%1\" no es un número").arg(v.toString()));
            return real(*x);
        }
        return QString::number(v.toLongLong());
    }
    return v.toString();
}

// A name of the user's as a message quotes it: a name of thousands of
// characters would fill the screen.
QString citar(const QString& nombre) {
    constexpr qsizetype kLargo = 60;
    return QStringLiteral("\"%1\"").arg(nombre.size() > kLargo ? nombre.left(kLargo - 1) + u'…' : nombre);
}

// The row the query stands on, as the user knows it.
QString nombreFila(const Tabla& t, const QSqlQuery& q) {
    if (t.tabla == QLatin1String("Analisis"))
        return QStringLiteral("el análisis %1 (id %2)").arg(citar(q.value(1).toString()), q.value(0).toString());
    if (t.tabla == QLatin1String("Escenarios")) {
        QString analisis;
        QSqlQuery a(BDGranolex().bd());
        a.prepare(QStringLiteral("SELECT AnalisisNombre FROM Analisis WHERE AnalisisID = ?"));
        a.addBindValue(q.value(1));
        if (a.exec() && a.next())
            analisis = QStringLiteral(" del análisis %1").arg(citar(a.value(0).toString()));
        return QStringLiteral("el escenario %1 (id %2)%3")
            .arg(citar(q.value(2).toString()), q.value(0).toString(), analisis);
    }
    return QStringLiteral("la fila de estado");
}

// What the member of t holds, with its verb.
QString miembroOcupa(const Tabla& t) {
    if (t.tabla == QLatin1String("Analisis"))
        return QStringLiteral("los análisis ocupan");
    if (t.tabla == QLatin1String("Escenarios"))
        return QStringLiteral("los escenarios ocupan");
    return QStringLiteral("el estado ocupa");
}

// A size as the limits are given: "4 MB", "64 KB", else in bytes.
QString tamano(qint64 bytes) {
    constexpr qint64 kKb = 1024, kMb = 1024 * 1024;
    if (bytes >= kMb && bytes % kMb == 0)
        return QStringLiteral("%1 MB").arg(bytes / kMb);
    if (bytes >= kKb && bytes % kKb == 0)
        return QStringLiteral("%1 KB").arg(bytes / kKb);
    return QStringLiteral("%1 bytes").arg(QLocale().toString(bytes));
}

ErrorArchivo noRecuperable(const QString& motivo) {
    return ErrorArchivo(motivo + QStringLiteral("; una copia así no se podría recuperar"));
}

// The member of table t, each row held to what a restore reads.
QByteArray volcar(const Tabla& t, const QString& extra, const Topes& topes) {
    const QList<int> largos = largosDeclarados(t);
    const qint64 tope = topes.*t.tope;
    QSqlQuery q(BDGranolex().bd());
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3").arg(nombresColumnas(t), t.tabla, extra);
    if (!q.exec(sql))
        throw ErrorBaseDatos(QStringLiteral("no se pudo leer la tabla %1: %2").arg(t.tabla, explicar(q.lastError())));
    QByteArray salida = codificar(QString());
    QString linea;
    QList<std::optional<QString>> valores;
    const int n = int(t.columnas.size());
    while (q.next()) {
        valores.clear();
        const QVariant id = q.value(0);
        for (int i = 0; i < n; ++i) {
            valores.append(textoColumna(t, t.columnas[i], q.value(i), id));
            if (largos[i] > 0 && valores.last() && valores.last()->size() > largos[i])
                throw noRecuperable(QStringLiteral("%1 tiene %2 caracteres en %3, más de los %4 que admite la columna")
                                        .arg(nombreFila(t, q), QString::number(valores.last()->size()),
                                             t.columnas[i].nombre, QString::number(largos[i])));
        }
        linea.clear();
        agregarLinea(linea, valores);
        const QByteArray bytes = linea.toUtf8();
        if (bytes.size() > topes.fila)
            throw noRecuperable(QStringLiteral("%1 ocupa %2 bytes en la copia, más de los %3 que la recuperación lee "
                                               "por fila")
                                    .arg(nombreFila(t, q), QLocale().toString(bytes.size()), tamano(topes.fila)));
        if (salida.size() + bytes.size() > tope)
            throw noRecuperable(QStringLiteral("%1 en la copia más de los %2 que la recuperación lee (el límite se "
                                               "pasa en %3)")
                                    .arg(miembroOcupa(t), tamano(tope), nombreFila(t, q)));
        salida += bytes;
    }
    if (q.lastError().isValid())
        throw ErrorBaseDatos(QStringLiteral("no se pudo leer la tabla %1: %2").arg(t.tabla, explicar(q.lastError())));
    return salida;
}

} // namespace

const Tabla& tablaAnalisis() {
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

QList<int> largosDeclarados(const Tabla& t) {
    // SQLite keeps the declared type as written; a text type with a length
    // is the only kind that carries one in our schema.
    static const QRegularExpression largo(QStringLiteral(R"((?:TEXT|CHAR|CLOB).*\(\s*(\d+)\s*\))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QSqlQuery q(BDGranolex().bd());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    q.addBindValue(t.tabla);
    if (!q.exec())
        throw ErrorBaseDatos(QStringLiteral("no se pudo leer la tabla %1: %2").arg(t.tabla, explicar(q.lastError())));
    QHash<QString, int> declarados;
    while (q.next()) {
        const QRegularExpressionMatch m = largo.match(q.value(1).toString());
        if (m.hasMatch())
            declarados.insert(q.value(0).toString().toLower(), m.captured(1).toInt());
    }
    QList<int> largos;
    for (const Columna& c : t.columnas)
        largos.append(c.tipo == Tipo::Texto ? declarados.value(c.nombre.toLower()) : 0);
    return largos;
}

QList<QPair<QString, QByteArray>> miembrosDelRespaldo(const Topes& topes) {
    const QByteArray estado = volcar(tablaEstado(), QStringLiteral(" LIMIT 1"), topes);
    if (estado.size() <= 3) // the byte-order mark alone
        throw ErrorArchivo(QStringLiteral("la tabla Estado no tiene su fila"));
    return {{kMiembroAnalisis, volcar(tablaAnalisis(), QStringLiteral(" ORDER BY AnalisisID"), topes)},
            {kMiembroEscenarios, volcar(tablaEscenarios(), QStringLiteral(" ORDER BY EscenarioID"), topes)},
            {kMiembroEstado, estado}};
}

void guardarRespaldo(const QString& destino, const Topes& topes) {
    escribirZip(destino, miembrosDelRespaldo(topes));
}

} // namespace store::respaldo
