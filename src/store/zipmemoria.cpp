/*
 * Reads zip archives by member base name and writes new ones, calling libzip through a table of
 * functions looked up at run time instead of linked directly. The first lz() call loads that table
 * and every later call goes through it. ArchivoZip opens an archive from a file or from bytes, and
 * ubicar/buscar map each wanted name to an entry index once. abrir then checks a member's stated
 * size against the cap and returns a Miembro, whose leer counts bytes and checks at the end that
 * the count matches. leerTodos drains members for the whole-member readers, and escribirZip builds
 * an archive from buffers and commits it in zip_close.
 */
#include "zipmemoria.h"

#include "bibliotecadinamica.h"
#include "causas.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <zip.h>

namespace store {

namespace {

// libzip's functions, opened on first use (see bibliotecadinamica.h).
struct FuncionesZip {
    decltype(&::zip_close) zip_close;
    decltype(&::zip_discard) zip_discard;
    decltype(&::zip_error_code_system) zip_error_code_system;
    decltype(&::zip_error_code_zip) zip_error_code_zip;
    decltype(&::zip_error_fini) zip_error_fini;
    decltype(&::zip_error_init) zip_error_init;
    decltype(&::zip_error_init_with_code) zip_error_init_with_code;
    decltype(&::zip_error_strerror) zip_error_strerror;
    decltype(&::zip_error_system_type) zip_error_system_type;
    decltype(&::zip_fclose) zip_fclose;
    decltype(&::zip_file_add) zip_file_add;
    decltype(&::zip_file_get_error) zip_file_get_error;
    decltype(&::zip_fopen_index) zip_fopen_index;
    decltype(&::zip_fread) zip_fread;
    decltype(&::zip_get_error) zip_get_error;
    decltype(&::zip_get_name) zip_get_name;
    decltype(&::zip_get_num_entries) zip_get_num_entries;
    decltype(&::zip_open) zip_open;
    decltype(&::zip_open_from_source) zip_open_from_source;
    decltype(&::zip_set_file_compression) zip_set_file_compression;
    decltype(&::zip_source_buffer) zip_source_buffer;
    decltype(&::zip_source_buffer_create) zip_source_buffer_create;
    decltype(&::zip_source_free) zip_source_free;
    decltype(&::zip_stat_index) zip_stat_index;
    decltype(&::zip_stat_init) zip_stat_init;
};

// Resolves each pointer by its exported name. A library that cannot be opened or lacks a symbol
// raises ErrorBiblioteca, which is rethrown as ErrorArchivo so callers of this file catch a single
// type.
FuncionesZip cargarZip() {
    try {
        const BibliotecaDinamica b(ZEAGRON_SONAME_LIBZIP, QStringLiteral("archivos zip"));
        FuncionesZip f;
        b.resolver(f.zip_close, "zip_close");
        b.resolver(f.zip_discard, "zip_discard");
        b.resolver(f.zip_error_code_system, "zip_error_code_system");
        b.resolver(f.zip_error_code_zip, "zip_error_code_zip");
        b.resolver(f.zip_error_fini, "zip_error_fini");
        b.resolver(f.zip_error_init, "zip_error_init");
        b.resolver(f.zip_error_init_with_code, "zip_error_init_with_code");
        b.resolver(f.zip_error_strerror, "zip_error_strerror");
        b.resolver(f.zip_error_system_type, "zip_error_system_type");
        b.resolver(f.zip_fclose, "zip_fclose");
        b.resolver(f.zip_file_add, "zip_file_add");
        b.resolver(f.zip_file_get_error, "zip_file_get_error");
        b.resolver(f.zip_fopen_index, "zip_fopen_index");
        b.resolver(f.zip_fread, "zip_fread");
        b.resolver(f.zip_get_error, "zip_get_error");
        b.resolver(f.zip_get_name, "zip_get_name");
        b.resolver(f.zip_get_num_entries, "zip_get_num_entries");
        b.resolver(f.zip_open, "zip_open");
        b.resolver(f.zip_open_from_source, "zip_open_from_source");
        b.resolver(f.zip_set_file_compression, "zip_set_file_compression");
        b.resolver(f.zip_source_buffer, "zip_source_buffer");
        b.resolver(f.zip_source_buffer_create, "zip_source_buffer_create");
        b.resolver(f.zip_source_free, "zip_source_free");
        b.resolver(f.zip_stat_index, "zip_stat_index");
        b.resolver(f.zip_stat_init, "zip_stat_init");
        return f;
    } catch (const ErrorBiblioteca& e) {
        throw ErrorArchivo(e.mensaje());
    }
}

// A failed load is tried again at the next use.
const FuncionesZip& lz() {
    // The language guards this static's initialization, so threads calling lz() at the same time
    // still load the table once.
    static const FuncionesZip f = cargarZip();
    return f;
}

QString textoError(zip_error_t* e) {
    return QString::fromUtf8(lz().zip_error_strerror(e));
}

// Builds a throwaway zip_error_t from a bare code only to get libzip's text for it. The text is
// copied into a QString before zip_error_fini releases the error.
QString textoError(int codigo) {
    zip_error_t e;
    lz().zip_error_init_with_code(&e, codigo);
    const QString t = textoError(&e);
    lz().zip_error_fini(&e);
    return t;
}

// A failed zip_open, which gives its code alone: the errno of the failed
// call to the system is taken at once, before anything else can change it.
QString explicarApertura(int codigo, int sistema) {
    zip_error_t e;
    lz().zip_error_init_with_code(&e, codigo);
    // Only an error whose system part is an errno keeps the captured value. For example, a file
    // that is not a zip gives ZIP_ER_NOZIP, whose type is not ZIP_ET_SYS, so sistema becomes 0 and
    // no system text is appended even if errno happened to be set.
    if (lz().zip_error_system_type(&e) != ZIP_ET_SYS)
        sistema = 0;
    lz().zip_error_fini(&e);
    QString detalle = textoError(codigo);
    if (sistema != 0)
        detalle += QStringLiteral(": ") + qt_error_string(sistema);
    return explicarZip(codigo, sistema, detalle);
}

// The Spanish cause, then libzip's own words as detail.
QString explicar(zip_error_t* e) {
    // The system code is passed only when libzip says it is an errno; otherwise 0, as in
    // explicarApertura.
    return explicarZip(lz().zip_error_code_zip(e),
                       lz().zip_error_system_type(e) == ZIP_ET_SYS ? lz().zip_error_code_system(e) : 0, textoError(e));
}

// The header holds the handle as void* and does not include zip.h; this casts it back.
zip_t* comoZip(void* z) {
    return static_cast<zip_t*>(z);
}

} // namespace

ArchivoZip::ArchivoZip(const QString& archivo, const QStringList& buscados) {
    int codigo = 0;
    // Cleared first so that an errno left by an earlier call is not reported as the cause of this
    // open.
    errno = 0;
    zip_ = lz().zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &codigo);
    const int sistema = errno;
    if (!zip_)
        throw ErrorArchivo(QStringLiteral("\"%1\" no se puede abrir: %2")
                               .arg(QDir::toNativeSeparators(archivo), explicarApertura(codigo, sistema)));
    ubicar(buscados);
}

ArchivoZip::ArchivoZip(const QByteArray& datos, const QStringList& buscados) {
    zip_error_t e;
    lz().zip_error_init(&e);
    // freep is 0, so the source reads datos in place and never frees it; this is why the bytes
    // must outlive the ArchivoZip.
    zip_source_t* fuente = lz().zip_source_buffer_create(datos.constData(), zip_uint64_t(datos.size()), 0, &e);
    if (fuente)
        zip_ = lz().zip_open_from_source(fuente, ZIP_RDONLY, &e);
    if (!zip_) {
        // After a failed open the source has not been taken over by an archive, so it is freed
        // here.
        lz().zip_source_free(fuente);
        const QString t = explicar(&e);
        lz().zip_error_fini(&e);
        throw ErrorArchivo(QStringLiteral("el archivo no se puede abrir: %1").arg(t));
    }
    // On success the source belongs to the archive and goes with it in zip_discard.
    lz().zip_error_fini(&e);
    ubicar(buscados);
}

ArchivoZip::~ArchivoZip() {
    if (zip_)
        lz().zip_discard(comoZip(zip_));
}

void ArchivoZip::ubicar(const QStringList& buscados) {
    // A constructor that throws runs no destructor: the archive is closed here.
    try {
        buscar(buscados);
    } catch (...) {
        lz().zip_discard(comoZip(zip_));
        zip_ = nullptr;
        throw;
    }
}

void ArchivoZip::buscar(const QStringList& buscados) {
    // With flags 0 the count includes every entry of the archive as stored, so indices 0 to
    // cantidad-1 are all valid to query.
    const zip_int64_t cantidad = lz().zip_get_num_entries(comoZip(zip_), 0);
    for (zip_int64_t i = 0; i < cantidad; ++i) {
        // ZIP_FL_ENC_GUESS makes libzip return the name converted to UTF-8 when it is not already,
        // so fromUtf8 always gets UTF-8. Entries without a name are skipped.
        const char* crudo = lz().zip_get_name(comoZip(zip_), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!crudo)
            continue;
        const QString base = nombreBase(QString::fromUtf8(crudo));
        for (const QString& b : buscados) {
            if (base.compare(b, Qt::CaseInsensitive) != 0)
                continue;
            // For example, with "datos.xml" wanted, entries "a/DATOS.XML" and "b/datos.xml" both
            // match it, so the second one throws here.
            if (indices_.contains(b))
                throw ErrorArchivo(QStringLiteral("el archivo tiene más de un miembro \"%1\"").arg(b));
            indices_.insert(b, quint64(i));
        }
    }
    // Checked only after every entry is scanned, so a repeated name is reported before a missing
    // one.
    for (const QString& b : buscados)
        if (!indices_.contains(b))
            throw ErrorArchivo(QStringLiteral("falta el miembro \"%1\" en el archivo").arg(b));
}

std::unique_ptr<ArchivoZip::Miembro> ArchivoZip::abrir(const QString& buscado, qint64 tope) const {
    // buscado must be one of the names given to the constructor; value() of any other name yields
    // index 0.
    const zip_uint64_t indice = indices_.value(buscado);
    zip_stat_t st;
    lz().zip_stat_init(&st);
    // A member whose size libzip cannot state is refused, because the cap check below needs that
    // size.
    if (lz().zip_stat_index(comoZip(zip_), indice, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw ErrorArchivo(QStringLiteral("no se pudo leer el miembro \"%1\" del archivo").arg(buscado));
    // For example, with the default cap of 268435456 bytes, a member stated as 300000000 bytes is
    // refused before any byte is inflated.
    if (st.size > zip_uint64_t(tope))
        throw ErrorArchivo(QStringLiteral("el miembro \"%1\" es demasiado grande (%2 bytes; a lo sumo %3)")
                               .arg(buscado)
                               .arg(st.size)
                               .arg(tope));
    zip_file_t* f = lz().zip_fopen_index(comoZip(zip_), indice, 0);
    if (!f) {
        // No zip_file_t exists to hold the error, so it is read from the archive.
        zip_error_t* e = lz().zip_get_error(comoZip(zip_));
        throw ErrorArchivo(QStringLiteral("no se pudo abrir el miembro \"%1\": %2").arg(buscado, explicar(e)));
    }
    // The zip_file_t belongs to the archive, so each Miembro must be destroyed before its
    // ArchivoZip, as leerTodos does by dropping m on every pass.
    return std::unique_ptr<Miembro>(new Miembro(f, buscado, qint64(st.size), tope));
}

ArchivoZip::Miembro::Miembro(void* archivo, const QString& nombre, qint64 tamano, qint64 tope)
    : archivo_(archivo), nombre_(nombre), tamano_(tamano), tope_(tope) {}

ArchivoZip::Miembro::~Miembro() {
    lz().zip_fclose(static_cast<zip_file_t*>(archivo_));
}

qsizetype ArchivoZip::Miembro::leer(char* destino, qsizetype maximo) {
    // After the end, calls return 0 without touching libzip again. A non-positive maximo also
    // returns 0, the same value as the end.
    if (terminado_ || maximo <= 0)
        return 0;
    auto* f = static_cast<zip_file_t*>(archivo_);
    const zip_int64_t n = lz().zip_fread(f, destino, zip_uint64_t(maximo));
    if (n < 0) {
        // Among others the CRC check, which libzip makes on the read that
        // reaches the member's end.
        zip_error_t* e = lz().zip_file_get_error(f);
        throw ErrorArchivo(QStringLiteral("no se pudo leer el miembro \"%1\": %2").arg(nombre_, explicar(e)));
    }
    leidos_ += n;
    // The cap is checked on the counted bytes, before the stated size is checked. With tope 100
    // and a stated 80, a read that brings the total to 120 reports the cap and not the
    // inconsistency.
    if (leidos_ > tope_)
        throw ErrorArchivo(
            QStringLiteral("el miembro \"%1\" es demasiado grande (más de %2 bytes)").arg(nombre_).arg(tope_));
    if (leidos_ > tamano_)
        throw ErrorArchivo(
            QStringLiteral("no se pudo leer el miembro \"%1\": %2")
                .arg(nombre_, explicarZip(ZIP_ER_INCONS, 0,
                                          QStringLiteral("más datos que los %1 bytes anunciados").arg(tamano_))));
    if (n == 0) {
        terminado_ = true;
        // For example, a member stated as 1000 bytes whose reads return 600 and then 0 fails here
        // with "600 bytes de los 1000 anunciados".
        if (leidos_ != tamano_)
            throw ErrorArchivo(
                QStringLiteral("no se pudo leer el miembro \"%1\": %2")
                    .arg(nombre_,
                         explicarZip(ZIP_ER_INCONS, 0,
                                     QStringLiteral("%1 bytes de los %2 anunciados").arg(leidos_).arg(tamano_))));
    }
    return qsizetype(n);
}

QString nombreBase(const QString& nombreGuardado) {
    // lastIndexOf gives -1 when the character is absent, so a name without separators is cut at 0
    // and kept whole. "a\b/c.txt" is cut after index 3 and gives "c.txt"; a name ending in "/"
    // gives "".
    const qsizetype corte = qMax(nombreGuardado.lastIndexOf(u'/'), nombreGuardado.lastIndexOf(u'\\'));
    return nombreGuardado.mid(corte + 1);
}

namespace {

// Reads in 64 KiB pieces: the buffer grows by 65536 bytes, the read fills part of it, and it
// shrinks to the bytes actually read. The loop stops at the 0 that leer returns only after its
// length check, so every stored buffer passed that check.
QHash<QString, QByteArray> leerTodos(const ArchivoZip& zip, const QStringList& buscados, qint64 tope) {
    QHash<QString, QByteArray> miembros;
    for (const QString& b : buscados) {
        auto m = zip.abrir(b, tope);
        QByteArray datos;
        qsizetype n = 0;
        do {
            const qsizetype antes = datos.size();
            datos.resize(antes + (1 << 16));
            n = m->leer(datos.data() + antes, 1 << 16);
            datos.resize(antes + n);
        } while (n > 0);
        miembros.insert(b, datos);
    }
    return miembros;
}

} // namespace

QHash<QString, QByteArray> leerMiembros(const QString& archivo, const QStringList& buscados, qint64 tope) {
    // The temporary ArchivoZip lives until the end of the full expression, so it outlives every
    // Miembro that leerTodos opens.
    return leerTodos(ArchivoZip(archivo, buscados), buscados, tope);
}

QHash<QString, QByteArray> leerMiembrosDe(const QByteArray& datos, const QStringList& buscados, qint64 tope) {
    return leerTodos(ArchivoZip(datos, buscados), buscados, tope);
}

void escribirZip(const QString& destino, const QList<QPair<QString, QByteArray>>& miembros) {
    const QString nativo = QDir::toNativeSeparators(destino);
    int codigo = 0;
    // libzip writes into a temporary file beside the target and renames it
    // over the target in zip_close: nothing of the old file is touched before.
    errno = 0;
    // ZIP_CREATE makes the archive when it is missing, and ZIP_TRUNCATE drops the entries of an
    // existing one, so only the members given here end up in it.
    zip_t* z = lz().zip_open(QFile::encodeName(destino).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    const int sistema = errno;
    if (!z)
        throw ErrorArchivo(
            QStringLiteral("no se pudo crear \"%1\": %2").arg(nativo, explicarApertura(codigo, sistema)));
    // Reads the error text before zip_discard frees z together with its error. The target is left
    // as it was, and the exception is returned for the caller to throw.
    auto fallar = [&](const QString& que) {
        zip_error_t* e = lz().zip_get_error(z);
        const QString t = explicar(e);
        lz().zip_discard(z);
        return ErrorArchivo(que + QStringLiteral(": ") + t);
    };
    for (const auto& [nombre, datos] : miembros) {
        // freep is 0 and the bytes are read only in zip_close, so miembros must stay valid until
        // then, as it does while this call runs.
        zip_source_t* fuente = lz().zip_source_buffer(z, datos.constData(), zip_uint64_t(datos.size()), 0);
        const zip_int64_t i =
            fuente ? lz().zip_file_add(z, nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                   : -1;
        if (i < 0) {
            // A source that zip_file_add did not take is still ours to free.
            lz().zip_source_free(fuente);
            throw fallar(QStringLiteral("no se pudo agregar \"%1\" a \"%2\"").arg(nombre, nativo));
        }
        // A compression flag of 0 asks for deflate at its default level.
        lz().zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 0);
    }
    // Every member is read, compressed and written here. On failure z is still open, so fallar
    // discards it.
    if (lz().zip_close(z) != 0)
        throw fallar(QStringLiteral("no se pudo escribir \"%1\"").arg(nativo));
}

} // namespace store
