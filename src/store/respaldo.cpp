#include "respaldo.h"

#include "basedatos.h"
#include "lineasrespaldo.h"

#include <QSet>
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
    Tabla t{QStringLiteral("Analisis"), kMiembroAnalisis, {}, 43};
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
    Tabla t{QStringLiteral("Escenarios"), kMiembroEscenarios, {}, 33};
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
               << Columna{QStringLiteral("EscenarioFenologia"), Tipo::Logico, false}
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
                 3};
}

QString nombresColumnas(const Tabla& t, int desde = 0) {
    QStringList n;
    for (int i = desde; i < t.columnas.size(); ++i)
        n << t.columnas[i].nombre;
    return n.join(QStringLiteral(", "));
}

QString describir(const QSqlQuery& q) {
    const QSqlError e = q.lastError();
    return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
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

QByteArray volcar(const Tabla& t, const QString& extra) {
    QSqlQuery q(BDGranolex().bd());
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3").arg(nombresColumnas(t), t.tabla, extra);
    if (!q.exec(sql))
        throw ErrorBaseDatos(describir(q) + QStringLiteral("\n") + sql);
    QString texto;
    QList<std::optional<QString>> valores;
    const int n = int(t.columnas.size());
    while (q.next()) {
        valores.clear();
        const QVariant id = q.value(0);
        for (int i = 0; i < n; ++i)
            valores.append(textoColumna(t, t.columnas[i], q.value(i), id));
        agregarLinea(texto, valores);
    }
    if (q.lastError().isValid())
        throw ErrorBaseDatos(describir(q) + QStringLiteral("\n") + sql);
    return codificar(texto);
}

// --- reading

QVariant valorCampo(const Columna& c, const Campo& campo, const QString& donde) {
    auto falla = [&](const QString& que) {
        return ErrorArchivo(
            QStringLiteral("%1: el campo %2 no es %3: \"%4\"").arg(donde, c.nombre, que, campo.texto.left(40)));
    };
    switch (c.tipo) {
    case Tipo::Texto:
        // A quoted empty value is the empty text, never NULL (a null QString
        // would bind as NULL).
        if (campo.vacioDesnudo())
            return QVariant(QMetaType(QMetaType::QString));
        return campo.texto.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(campo.texto);
    case Tipo::Logico: {
        const auto b = leerLogico(campo.texto);
        if (!b)
            throw falla(QStringLiteral("un valor lógico (True o False)"));
        return *b;
    }
    case Tipo::Real: {
        if (campo.texto.isEmpty())
            return QVariant(QMetaType(QMetaType::Double));
        const auto x = leerReal(campo.texto);
        if (!x)
            throw falla(QStringLiteral("un número"));
        return *x;
    }
    case Tipo::Entero: {
        if (campo.texto.isEmpty())
            return QVariant(QMetaType(QMetaType::LongLong));
        if (const auto n = leerEntero(campo.texto))
            return *n;
        if (const auto x = leerReal(campo.texto))
            return *x;
        throw falla(QStringLiteral("un número entero"));
    }
    }
    return {};
}

QList<Fila> leerTabla(const Tabla& t, const QByteArray& bytes) {
    QList<Fila> filas;
    const QList<Linea> lineas = partirLineas(decodificar(bytes));
    filas.reserve(lineas.size());
    for (const Linea& l : lineas) {
        const QString donde = QStringLiteral("%1, línea %2").arg(t.miembro).arg(l.numero);
        if (l.campos.size() < t.minimos)
            throw ErrorArchivo(
                QStringLiteral("%1: tiene %2 campos y se esperaban %3").arg(donde).arg(l.campos.size()).arg(t.minimos));
        Fila f;
        f.linea = l.numero;
        f.valores.reserve(t.columnas.size());
        for (int i = 0; i < t.columnas.size(); ++i)
            f.valores.append(i < l.campos.size() ? valorCampo(t.columnas[i], l.campos[i], donde)
                                                 : t.columnas[i].porDefecto);
        filas.append(f);
    }
    return filas;
}

// Ids that the restores rely on: present and not repeated.
void verificarIds(const Tabla& t, const QList<Fila>& filas) {
    QSet<qint64> vistos;
    for (const Fila& f : filas) {
        const QString donde = QStringLiteral("%1, línea %2").arg(t.miembro).arg(f.linea);
        const QVariant id = f.valores[0];
        if (id.isNull() || id.metaType().id() != QMetaType::LongLong)
            throw ErrorArchivo(QStringLiteral("%1: falta el id (%2)").arg(donde, t.columnas[0].nombre));
        if (vistos.contains(id.toLongLong()))
            throw ErrorArchivo(QStringLiteral("%1: el id %2 está repetido").arg(donde).arg(id.toLongLong()));
        vistos.insert(id.toLongLong());
    }
}

// A prepared insert run once per row.
class Insercion {
public:
    Insercion(const Tabla& t, int desde) : q_(BDGranolex().bd()), t_(t) {
        QStringList marcas;
        for (int i = desde; i < t.columnas.size(); ++i)
            marcas << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(t.tabla, nombresColumnas(t, desde), marcas.join(QStringLiteral(", ")));
        if (!q_.prepare(sql))
            throw ErrorBaseDatos(describir(q_) + QStringLiteral("\n") + sql);
    }
    void ejecutar(const Fila& f, const QVariantList& valores) {
        for (int i = 0; i < valores.size(); ++i)
            q_.bindValue(i, valores[i]);
        if (!q_.exec())
            throw ErrorArchivo(QStringLiteral("%1, línea %2: %3").arg(t_.miembro).arg(f.linea).arg(describir(q_)));
    }

private:
    QSqlQuery q_;
    const Tabla& t_;
};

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

QList<QPair<QString, QByteArray>> miembrosDelRespaldo() {
    const QByteArray estado = volcar(tablaEstado(), QStringLiteral(" LIMIT 1"));
    if (estado.size() <= 3) // the byte-order mark alone
        throw ErrorArchivo(QStringLiteral("la tabla Estado no tiene su fila"));
    return {{kMiembroAnalisis, volcar(tablaAnalisis(), QStringLiteral(" ORDER BY AnalisisID"))},
            {kMiembroEscenarios, volcar(tablaEscenarios(), QStringLiteral(" ORDER BY EscenarioID"))},
            {kMiembroEstado, estado}};
}

void guardarRespaldo(const QString& destino) {
    escribirZip(destino, miembrosDelRespaldo());
}

Contenido interpretar(const QHash<QString, QByteArray>& miembros) {
    Contenido c;
    c.analisis = leerTabla(tablaAnalisis(), miembros.value(kMiembroAnalisis));
    verificarIds(tablaAnalisis(), c.analisis);
    c.escenarios = leerTabla(tablaEscenarios(), miembros.value(kMiembroEscenarios));
    verificarIds(tablaEscenarios(), c.escenarios);
    const QList<Fila> estado = leerTabla(tablaEstado(), miembros.value(kMiembroEstado));
    if (estado.isEmpty())
        throw ErrorArchivo(QStringLiteral("%1: no tiene la fila de estado").arg(kMiembroEstado));
    if (estado.size() > 1)
        throw ErrorArchivo(
            QStringLiteral("%1, línea %2: hay más de una fila de estado").arg(kMiembroEstado).arg(estado[1].linea));
    c.estado = estado.first();
    return c;
}

Contenido leerRespaldo(const QString& archivo) {
    return interpretar(leerMiembros(archivo, {kMiembroAnalisis, kMiembroEscenarios, kMiembroEstado}));
}

void reemplazarDatos(const Contenido& contenido) {
    Transaccion t;
    ejecutar(QStringLiteral("DELETE FROM Analisis"));
    ejecutar(QStringLiteral("DELETE FROM Escenarios"));
    ejecutar(QStringLiteral("DELETE FROM Estado"));
    Insercion analisis(tablaAnalisis(), 0);
    for (const Fila& f : contenido.analisis)
        analisis.ejecutar(f, f.valores);
    Insercion escenarios(tablaEscenarios(), 0);
    for (const Fila& f : contenido.escenarios)
        escenarios.ejecutar(f, f.valores);
    Insercion estado(tablaEstado(), 0);
    estado.ejecutar(contenido.estado, contenido.estado.valores);
    t.confirmar();
}

void agregarDatos(const Contenido& contenido) {
    Transaccion t;
    QSqlQuery q(BDGranolex().bd());
    if (!q.exec(QStringLiteral("SELECT max(AnalisisID) FROM Analisis")) || !q.next())
        throw ErrorBaseDatos(describir(q));
    qint64 siguiente = q.value(0).isNull() ? 1 : q.value(0).toLongLong() + 1;
    q.finish();

    QHash<qint64, qint64> nuevos;
    Insercion analisis(tablaAnalisis(), 0);
    for (const Fila& f : contenido.analisis) {
        nuevos.insert(f.valores[0].toLongLong(), siguiente);
        QVariantList v = f.valores;
        v[0] = siguiente++;
        analisis.ejecutar(f, v);
    }
    // The database gives each scenario a new id.
    Insercion escenarios(tablaEscenarios(), 1);
    for (const Fila& f : contenido.escenarios) {
        const QVariant anterior = f.valores[1];
        if (anterior.isNull() || !nuevos.contains(anterior.toLongLong()))
            continue;
        QVariantList v = f.valores.mid(1);
        v[0] = nuevos.value(anterior.toLongLong());
        escenarios.ejecutar(f, v);
    }
    // The state row: the analysis shown is the restored one it named; one
    // the archive does not hold would name an unrelated analysis here, so
    // the current one stays.
    QVariantList e = contenido.estado.valores;
    const QVariant analisisId = e[0];
    const bool mapeado = !analisisId.isNull() && nuevos.contains(analisisId.toLongLong());
    const QString sql = mapeado ? QStringLiteral("UPDATE Estado SET AnalisisId = ?, PrecioTrigo = ?, RegionId = ?")
                                : QStringLiteral("UPDATE Estado SET PrecioTrigo = ?, RegionId = ?");
    QVariantList valores;
    if (mapeado)
        valores << nuevos.value(analisisId.toLongLong());
    valores << e[1] << e[2];
    if (ejecutar(sql, valores) == 0) {
        Insercion estado(tablaEstado(), 0);
        if (mapeado)
            e[0] = nuevos.value(analisisId.toLongLong());
        estado.ejecutar(contenido.estado, e);
    }
    t.confirmar();
}

} // namespace store::respaldo
