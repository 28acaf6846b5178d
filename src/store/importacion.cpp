#include "importacion.h"

#include "basedatos.h"
#include "zipmemoria.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantList>

#include <cmath>

namespace store::importacion {

namespace {

using Filas = QList<QVariantList>;

QString describir(const QSqlError& e) {
    return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
}

QList<TablaCopia> hacerTablas() {
    const Tipo E = Tipo::Entero, R = Tipo::Real, T = Tipo::Texto;
    return {
        {QStringLiteral("Nucleos"),
         {{"NucleoID", E},
          {"NucleoNombre", T},
          {"NucleoImg350", T},
          {"NucleoRangoInferior", E, true},
          {"NucleoRangoSuperior", E, true},
          {"NucleoCalculador", T, true}}},
        {QStringLiteral("Series"),
         {{"SerieID", E},
          {"SerieCodigo", E},
          {"SerieNombre", T},
          {"SerieClasificacion", T},
          {"SerieOrden", E},
          {"SerieHorizonte", T},
          {"SerieProfundidad", R},
          {"SerieArena", R},
          {"SerieArcilla", R},
          {"SerieLimo", R},
          {"SeriePh", R},
          {"SerieMO", R}}},
        {QStringLiteral("Curvas"),
         {{"CurvaID", E},
          {"CurvaNucleo", T},
          {"CurvaCultivar", T},
          {"CurvaCondicionHidrica", T},
          {"CurvaSerie", T},
          {"CurvaCurva", T},
          {"CurvaValorA", R},
          {"CurvaValorB", R},
          {"CurvaValorC", R},
          {"CURVACONDICIONSUELO", T, true},
          {"CURVAFECHASIEMBRA", T, true},
          {"curvaporcentajecarbono", R, true}}},
        {QStringLiteral("SeriesXToposecuencia"),
         {{"ID", E}, {"ToposecuenciaID", E}, {"OrdenEnToposec", E}, {"SerieCodigo", E}}},
        {QStringLiteral("Toposecuencias"),
         {{"ToposecuenciaID", E}, {"ToposecuenciaNucleoID", E}, {"ToposecuenciaNombre", T}, {"ToposecuenciaImg", T}}},
        {QStringLiteral("UnidadesCartograficas"),
         {{"ID", E},
          {"ToposecuenciaID", E},
          {"Simbolo", T},
          {"Paisaje", T},
          {"Suelo", T},
          {"Porcentaje", R},
          {"Posicion", T},
          {"Limitantes", T}}},
    };
}

// What one table of the source gives: the columns it has, and its rows.
struct Origen {
    const TablaCopia* tabla = nullptr;
    QStringList columnas;
    QList<Tipo> tipos;
    QList<bool> opcionales;
    Filas filas;
};

// Every value arrives with its column's type; an empty one as 0 or the
// empty text, the way the program reads an empty column anyway. The later
// columns (ranges, calculator, soil condition, sowing date, carbon) keep an
// empty value empty, as the source has it.
QVariant convertir(const QVariant& v, Tipo tipo, bool opcional, bool& ok) {
    ok = true;
    if (v.isNull() && opcional)
        return QVariant(QMetaType(tipo == Tipo::Texto  ? QMetaType::QString
                                  : tipo == Tipo::Real ? QMetaType::Double
                                                       : QMetaType::LongLong));
    switch (tipo) {
    case Tipo::Texto:
        return v.isNull() ? QStringLiteral("") : v.toString();
    case Tipo::Entero: {
        if (v.isNull())
            return qint64(0);
        const qint64 n = v.toLongLong(&ok);
        if (ok)
            return n;
        const double x = v.toDouble(&ok);
        ok = ok && x == double(qint64(x));
        return qint64(x);
    }
    case Tipo::Real: {
        if (v.isNull())
            return 0.0;
        const double x = v.toDouble(&ok);
        ok = ok && std::isfinite(x);
        return x;
    }
    }
    return v;
}

Origen leerOrigen(QSqlDatabase& bd, const TablaCopia& t) {
    Origen o;
    o.tabla = &t;
    QSet<QString> presentes;
    {
        QSqlQuery q(bd);
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        q.addBindValue(t.nombre);
        if (!q.exec())
            throw ErrorArchivo(QStringLiteral("nucleos.mdb no se puede leer: %1").arg(describir(q.lastError())));
        while (q.next())
            presentes.insert(q.value(0).toString().toLower());
    }
    if (presentes.isEmpty())
        throw ErrorArchivo(QStringLiteral("falta la tabla %1 en nucleos.mdb").arg(t.nombre));
    for (const ColumnaCopia& c : t.columnas) {
        if (presentes.contains(c.nombre.toLower())) {
            o.columnas << c.nombre;
            o.tipos << c.tipo;
            o.opcionales << c.opcional;
        } else if (!c.opcional) {
            throw ErrorArchivo(
                QStringLiteral("falta la columna %1 de la tabla %2 en nucleos.mdb").arg(c.nombre, t.nombre));
        }
    }
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    // Names of our own column list, never taken from the file.
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(o.columnas.join(QStringLiteral(", ")), t.nombre)))
        throw ErrorArchivo(
            QStringLiteral("no se pudo leer la tabla %1 de nucleos.mdb: %2").arg(t.nombre, describir(q.lastError())));
    const int n = int(o.columnas.size());
    while (q.next()) {
        QVariantList fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i) {
            bool ok = true;
            fila.append(convertir(q.value(i), o.tipos[i], o.opcionales[i], ok));
            if (!ok)
                throw ErrorArchivo(QStringLiteral("la tabla %1 de nucleos.mdb tiene en la fila %2 un valor no válido "
                                                  "en %3: \"%4\"")
                                       .arg(t.nombre)
                                       .arg(o.filas.size() + 1)
                                       .arg(o.columnas[i], q.value(i).toString().left(40)));
        }
        o.filas.append(fila);
    }
    if (q.lastError().isValid())
        throw ErrorArchivo(
            QStringLiteral("no se pudo leer la tabla %1 de nucleos.mdb: %2").arg(t.nombre, describir(q.lastError())));
    return o;
}

QList<Origen> leerFuente(const QString& archivoMdb) {
    QList<Origen> origenes;
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConexionNucleos);
        bd.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        bd.setDatabaseName(QUrl::fromLocalFile(archivoMdb).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro"));
        try {
            if (!bd.open())
                throw ErrorArchivo(QStringLiteral("no se pudo abrir nucleos.mdb: %1").arg(describir(bd.lastError())));
            {
                QSqlQuery prueba(bd);
                if (!prueba.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                    throw ErrorArchivo(QStringLiteral("nucleos.mdb no es una base de datos que se pueda leer (%1)")
                                           .arg(describir(prueba.lastError())));
            }
            for (const TablaCopia& t : tablasRegionales())
                origenes.append(leerOrigen(bd, t));
        } catch (...) {
            bd.close();
            bd = QSqlDatabase();
            QSqlDatabase::removeDatabase(kConexionNucleos);
            throw;
        }
        bd.close();
    }
    QSqlDatabase::removeDatabase(kConexionNucleos);
    return origenes;
}

} // namespace

const QList<TablaCopia>& tablasRegionales() {
    static const QList<TablaCopia> t = hacerTablas();
    return t;
}

void importarNucleos(const QString& archivoDat, const std::function<void(int)>& progreso) {
    auto avanzar = [&](int paso) {
        if (progreso)
            progreso(paso);
    };
    const QByteArray mdb = leerMiembros(archivoDat, {kMiembroNucleos}).value(kMiembroNucleos);

    QTemporaryDir carpeta;
    if (!carpeta.isValid())
        throw ErrorArchivo(QStringLiteral("no se pudo crear una carpeta temporal: %1").arg(carpeta.errorString()));
    const QString archivoMdb = carpeta.filePath(kMiembroNucleos);
    {
        QFile f(archivoMdb);
        if (!f.open(QIODevice::WriteOnly) || f.write(mdb) != mdb.size() || !f.flush())
            throw ErrorArchivo(QStringLiteral("no se pudo escribir \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(archivoMdb), f.errorString()));
    }
    const QList<Origen> origenes = leerFuente(archivoMdb);

    Transaccion transaccion;
    QSqlDatabase bd = BDGranolex().bd();
    int paso = 0;
    for (const Origen& o : origenes) {
        ejecutar(QStringLiteral("DELETE FROM ") + o.tabla->nombre);
        avanzar(++paso);
        QStringList marcas(o.columnas.size(), QStringLiteral("?"));
        QSqlQuery q(bd);
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(o.tabla->nombre, o.columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        if (!q.prepare(sql))
            throw ErrorBaseDatos(describir(q.lastError()) + QStringLiteral("\n") + sql);
        for (qsizetype f = 0; f < o.filas.size(); ++f) {
            const QVariantList& fila = o.filas[f];
            for (int i = 0; i < fila.size(); ++i)
                q.bindValue(i, fila[i]);
            if (!q.exec())
                throw ErrorBaseDatos(QStringLiteral("la fila %1 de la tabla %2 no se pudo copiar: %3")
                                         .arg(f + 1)
                                         .arg(o.tabla->nombre, describir(q.lastError())));
        }
        avanzar(++paso);
    }
    transaccion.confirmar();
}

} // namespace store::importacion
