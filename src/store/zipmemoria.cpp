#include "zipmemoria.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <memory>

namespace store {

namespace {

QString textoError(zip_error_t* e) {
    return QString::fromUtf8(zip_error_strerror(e));
}

QString textoError(int codigo) {
    zip_error_t e;
    zip_error_init_with_code(&e, codigo);
    const QString t = textoError(&e);
    zip_error_fini(&e);
    return t;
}

struct CerrarZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, CerrarZip>;

QByteArray leerMiembro(zip_t* z, zip_uint64_t indice, const QString& nombre, qint64 tope) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, indice, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw ErrorArchivo(QStringLiteral("no se pudo leer el miembro \"%1\" del archivo").arg(nombre));
    if (st.size > zip_uint64_t(tope))
        throw ErrorArchivo(QStringLiteral("el miembro \"%1\" es demasiado grande (%2 bytes; a lo sumo %3)")
                               .arg(nombre)
                               .arg(st.size)
                               .arg(tope));
    zip_file_t* f = zip_fopen_index(z, indice, 0);
    if (!f)
        throw ErrorArchivo(
            QStringLiteral("no se pudo abrir el miembro \"%1\": %2").arg(nombre, QString::fromUtf8(zip_strerror(z))));
    QByteArray datos(qsizetype(st.size), Qt::Uninitialized);
    qint64 leidos = 0;
    while (leidos < qint64(st.size)) {
        const zip_int64_t n = zip_fread(f, datos.data() + leidos, st.size - zip_uint64_t(leidos));
        if (n <= 0)
            break;
        leidos += n;
    }
    // One byte more than announced means the stored size lied: refuse it
    // rather than cut the member short.
    char sobra = 0;
    const bool demas = leidos == qint64(st.size) && zip_fread(f, &sobra, 1) > 0;
    const QString motivo = QString::fromUtf8(zip_file_strerror(f));
    zip_fclose(f);
    if (leidos != qint64(st.size) || demas)
        throw ErrorArchivo(QStringLiteral("no se pudo leer el miembro \"%1\": %2").arg(nombre, motivo));
    return datos;
}

QHash<QString, QByteArray> leerDe(zip_t* z, const QStringList& buscados, qint64 tope) {
    const zip_int64_t cantidad = zip_get_num_entries(z, 0);
    QHash<QString, zip_uint64_t> hallados;
    for (zip_int64_t i = 0; i < cantidad; ++i) {
        const char* crudo = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!crudo)
            continue;
        const QString base = nombreBase(QString::fromUtf8(crudo));
        for (const QString& b : buscados) {
            if (base.compare(b, Qt::CaseInsensitive) != 0)
                continue;
            if (hallados.contains(b))
                throw ErrorArchivo(QStringLiteral("el archivo tiene más de un miembro \"%1\"").arg(b));
            hallados.insert(b, zip_uint64_t(i));
        }
    }
    QHash<QString, QByteArray> miembros;
    for (const QString& b : buscados) {
        if (!hallados.contains(b))
            throw ErrorArchivo(QStringLiteral("falta el miembro \"%1\" en el archivo").arg(b));
        miembros.insert(b, leerMiembro(z, hallados.value(b), b, tope));
    }
    return miembros;
}

} // namespace

QString nombreBase(const QString& nombreGuardado) {
    const qsizetype corte = qMax(nombreGuardado.lastIndexOf(u'/'), nombreGuardado.lastIndexOf(u'\\'));
    return nombreGuardado.mid(corte + 1);
}

QHash<QString, QByteArray> leerMiembros(const QString& archivo, const QStringList& buscados, qint64 tope) {
    int codigo = 0;
    Zip z(zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &codigo));
    if (!z)
        throw ErrorArchivo(QStringLiteral("\"%1\" no es un archivo zip que se pueda leer (%2)")
                               .arg(QDir::toNativeSeparators(archivo), textoError(codigo)));
    return leerDe(z.get(), buscados, tope);
}

QHash<QString, QByteArray> leerMiembrosDe(const QByteArray& datos, const QStringList& buscados, qint64 tope) {
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* fuente = zip_source_buffer_create(datos.constData(), zip_uint64_t(datos.size()), 0, &e);
    if (!fuente) {
        const QString t = textoError(&e);
        zip_error_fini(&e);
        throw ErrorArchivo(QStringLiteral("no se pudo leer el archivo zip (%1)").arg(t));
    }
    Zip z(zip_open_from_source(fuente, ZIP_RDONLY, &e));
    if (!z) {
        zip_source_free(fuente);
        const QString t = textoError(&e);
        zip_error_fini(&e);
        throw ErrorArchivo(QStringLiteral("no es un archivo zip que se pueda leer (%1)").arg(t));
    }
    zip_error_fini(&e);
    return leerDe(z.get(), buscados, tope);
}

void escribirZip(const QString& destino, const QList<QPair<QString, QByteArray>>& miembros) {
    const QString nativo = QDir::toNativeSeparators(destino);
    int codigo = 0;
    // libzip writes into a temporary file beside the target and renames it
    // over the target in zip_close: nothing of the old file is touched before.
    Zip z(zip_open(QFile::encodeName(destino).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo));
    if (!z)
        throw ErrorArchivo(QStringLiteral("no se pudo crear \"%1\" (%2)").arg(nativo, textoError(codigo)));
    for (const auto& [nombre, datos] : miembros) {
        zip_source_t* fuente = zip_source_buffer(z.get(), datos.constData(), zip_uint64_t(datos.size()), 0);
        const zip_int64_t i =
            fuente ? zip_file_add(z.get(), nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                   : -1;
        if (i < 0) {
            zip_source_free(fuente);
            throw ErrorArchivo(QStringLiteral("no se pudo agregar \"%1\" a \"%2\" (%3)")
                                   .arg(nombre, nativo, QString::fromUtf8(zip_strerror(z.get()))));
        }
        zip_set_file_compression(z.get(), zip_uint64_t(i), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(z.get()) != 0)
        throw ErrorArchivo(
            QStringLiteral("no se pudo escribir \"%1\" (%2)").arg(nativo, QString::fromUtf8(zip_strerror(z.get()))));
    (void)z.release(); // closed: nothing left to discard
}

} // namespace store
