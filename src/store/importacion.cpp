#include "importacion.h"

#include "importacion_fuente.h"

#include "basedatos.h"
#include "lote.h"
#include "zipmemoria.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantList>

#include <cerrno>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace store::importacion {

namespace {

using namespace detalle;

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

// Copies one table of the source into ours, row by row.
void copiarTabla(const Origen& o, QSqlDatabase& fuente, QSqlDatabase& destino, Vigilancia& v) {
    QStringList marcas(o.columnas.size(), QStringLiteral("?"));
    QSqlQuery ins(destino);
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(o.tabla->nombre, o.columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    if (!ins.prepare(sql)) {
        const QSqlError e = ins.lastError();
        anotarSentencia(sql, e.text());
        throw ErrorBaseDatos(explicar(e));
    }
    QSqlQuery q(fuente);
    q.setForwardOnly(true);
    v.empezar();
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(o.columnas.join(QStringLiteral(", ")), o.tabla->nombre)))
        fallaLectura(v, q.lastError(), o.tabla->nombre);
    const int n = int(o.columnas.size());
    qint64 fila = 0;
    while (q.next()) {
        if (++fila > v.topeFilas)
            throw ErrorArchivo(QStringLiteral("la tabla %1 de nucleos.mdb tiene más de %2 filas")
                                   .arg(o.tabla->nombre)
                                   .arg(v.topeFilas));
        for (int i = 0; i < n; ++i) {
            bool ok = true;
            ins.bindValue(i, convertir(q.value(i), o.tipos[i], o.opcionales[i], ok));
            if (!ok)
                throw ErrorArchivo(QStringLiteral("la tabla %1 de nucleos.mdb tiene en la fila %2 un valor no válido "
                                                  "en %3: \"%4\"")
                                       .arg(o.tabla->nombre)
                                       .arg(fila)
                                       .arg(o.columnas[i], q.value(i).toString().left(40)));
        }
        if (!ins.exec()) {
            const QSqlError e = ins.lastError();
            v.revisar();
            throw ErrorBaseDatos(QStringLiteral("la fila %1 de la tabla %2 no se pudo copiar: %3")
                                     .arg(fila)
                                     .arg(o.tabla->nombre, explicar(e)));
        }
        if (fila % 256 == 0 && v.latido && !v.latido()) {
            v.cancelado = true;
            v.revisar();
        }
    }
    if (q.lastError().isValid())
        fallaLectura(v, q.lastError(), o.tabla->nombre);
}

// The system's temporary folder. One named by the environment (TMPDIR) that
// does not exist gives an empty path, which would put the import's folder
// at the root of the disk.
QString carpetaDelSistema() {
    const QString base = QDir::tempPath();
    if (!base.isEmpty() && QFileInfo(base).isDir())
        return base;
    const QString nombrada = qEnvironmentVariable("TMPDIR");
    throw ErrorArchivo(QStringLiteral("no se pudo crear una carpeta temporal en \"%1\": la carpeta no existe")
                           .arg(QDir::toNativeSeparators(nombrada.isEmpty() ? base : nombrada)));
}

// The temporary folder of one import, with its lock held while it lives.
class CarpetaTemporal {
public:
    CarpetaTemporal()
        : carpeta_(carpetaDelSistema() + QStringLiteral("/") + kPrefijoCarpeta + QStringLiteral("XXXXXX")),
          candado_(carpeta_.filePath(kCandadoCarpeta)) {
        if (!carpeta_.isValid()) {
            // The failed call to make it left its cause in errno.
            const int numero = errno;
            throw ErrorArchivo(QStringLiteral("no se pudo crear una carpeta temporal en \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(QDir::tempPath()),
                                        conDetalle(causaSistema(numero), carpeta_.errorString())));
        }
        // Held for the whole import, however long: never taken as stale by age.
        candado_.setStaleLockTime(0);
        errno = 0;
        if (!candado_.tryLock(0)) {
            const int numero = errno;
            throw ErrorArchivo(
                QStringLiteral("no se pudo reservar la carpeta temporal \"%1\": %2")
                    .arg(QDir::toNativeSeparators(carpeta_.path()),
                         candado_.error() == QLockFile::LockFailedError
                             ? QStringLiteral("otra importación la está usando")
                             : conDetalle(causaSistema(numero), numero != 0 ? qt_error_string(numero) : QString())));
        }
    }
    QString archivo(const QString& nombre) const { return carpeta_.filePath(nombre); }

private:
    QTemporaryDir carpeta_; // removed after the lock is let go
    QLockFile candado_;
};

} // namespace

const QList<TablaCopia>& tablasRegionales() {
    static const QList<TablaCopia> t = hacerTablas();
    return t;
}

void importarNucleos(const QString& archivoDat, const std::function<void(int)>& progreso) {
    Avance avance;
    avance.paso = progreso;
    importarNucleos(archivoDat, avance);
}

namespace {

// Takes "nucleos.mdb" out of the regions file into destino, a piece at a
// time, with the window served between pieces: the largest real files take
// a few seconds to inflate. Its first bytes must say it is an SQLite file.
void extraer(const QString& archivoDat, const QString& destino, Vigilancia& v) {
    const ArchivoZip zip(archivoDat, {kMiembroNucleos});
    const std::unique_ptr<ArchivoZip::Miembro> miembro = zip.abrir(kMiembroNucleos, kTopeNucleos);
    QFile f(destino);
    // errno is taken right after each failed call: Qt keeps no cause for a
    // write cut short (a disk that fills up midway), only "Unknown error".
    auto fallar = [&](int numero) {
        return ErrorArchivo(QStringLiteral("no se pudo escribir \"%1\": %2")
                                .arg(QDir::toNativeSeparators(destino), explicarArchivo(f, numero)));
    };
    errno = 0;
    if (!f.open(QIODevice::WriteOnly))
        throw fallar(errno);
    // Enough of the file's start to tell its format.
    constexpr qsizetype kCabeza = 32;
    QByteArray cabeza;
    // Pieces of 1 MB, or the member's stated size when it is smaller (a
    // read past that size throws, so a larger piece would never fill).
    constexpr qint64 kTrozo = qint64(1) << 20;
    QByteArray trozo(qsizetype(std::clamp<qint64>(miembro->tamano() + 1, 4096, kTrozo)), Qt::Uninitialized);
    for (;;) {
        const qsizetype leidos = miembro->leer(trozo.data(), trozo.size());
        if (leidos == 0)
            break;
        if (cabeza.size() < kCabeza) {
            cabeza.append(trozo.constData(), std::min(leidos, kCabeza - cabeza.size()));
            if (cabeza.size() == kCabeza)
                revisarFormato(cabeza);
        }
        // A write cut short is tried again for the rest, which then fails
        // with its cause.
        for (qsizetype hecho = 0; hecho < leidos;) {
            errno = 0;
            const qint64 n = f.write(trozo.constData() + hecho, leidos - hecho);
            if (n <= 0)
                throw fallar(errno);
            hecho += qsizetype(n);
        }
        if (v.latido && !v.latido())
            v.cancelado = true;
        v.revisar();
    }
    if (cabeza.size() < kCabeza)
        revisarFormato(cabeza);
    errno = 0;
    if (!f.flush())
        throw fallar(errno);
}

} // namespace

void importarNucleos(const QString& archivoDat, const Avance& avance) {
    auto avanzar = [&](int paso) {
        if (avance.paso)
            avance.paso(paso);
    };
    Vigilancia vigilancia;
    vigilancia.latido = avance.latido;
    vigilancia.topeFilas = avance.topeFilas;

    CarpetaTemporal carpeta;
    const QString archivoMdb = carpeta.archivo(kMiembroNucleos);
    extraer(archivoDat, archivoMdb, vigilancia);

    Fuente fuente(archivoMdb, vigilancia);
    QSqlDatabase bdFuente = fuente.bd();
    // Everything is checked before anything changes; reads have a budget.
    vigilancia.tope = kTopePasosLectura / kCada;
    QList<Origen> origenes;
    for (const TablaCopia& t : tablasRegionales())
        origenes.append(leerOrigen(bdFuente, vigilancia, t));

    // The shared connection gets no handler: what the heartbeat lets run
    // may use it, which the engine forbids inside its own handler. The
    // heartbeat runs between its rows, and deleting a whole table is quick.
    QSqlDatabase bd = BDGranolex().bd();
    TransaccionLote transaccion;
    int paso = 0;
    for (const Origen& o : origenes) {
        ejecutar(QStringLiteral("DELETE FROM ") + o.tabla->nombre);
        avanzar(++paso);
        vigilancia.revisar();
        copiarTabla(o, bdFuente, bd, vigilancia);
        avanzar(++paso);
    }
    vigilancia.revisar();
    // The commit serves no window: what is left in memory goes to the
    // file, and all of it is synced.
    if (avance.guardando)
        avance.guardando();
    transaccion.confirmar();
}

int borrarCarpetasAbandonadas(const QString& carpeta) {
    // An empty path (a temporary folder named by the environment that does
    // not exist) would be the working folder, which is none of ours.
    if (carpeta.isEmpty())
        return 0;
    int borradas = 0;
    const QFileInfoList carpetas = QDir(carpeta).entryInfoList({kPrefijoCarpeta + QStringLiteral("*")},
                                                               QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& c : carpetas) {
        const QString ruta = c.absoluteFilePath();
        const QString candado = ruta + QStringLiteral("/") + kCandadoCarpeta;
        if (!QFileInfo::exists(candado)) {
            // An import takes its lock right after making its folder: only
            // a folder that has stayed without one for a while is abandoned.
            if (c.lastModified().secsTo(QDateTime::currentDateTime()) < 60)
                continue;
        } else {
            // A lock whose process is gone is taken over; one held by a
            // running import is not.
            QLockFile l(candado);
            l.setStaleLockTime(0);
            if (!l.tryLock(0))
                continue;
            l.unlock();
        }
        if (QDir(ruta).removeRecursively())
            ++borradas;
    }
    return borradas;
}

} // namespace store::importacion
