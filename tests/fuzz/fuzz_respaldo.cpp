// Fuzz target: the backup archive reader, with the caps a restore uses. An
// input is taken one of two ways, by its first byte:
//  - as an archive, whole (the first byte dropped);
//  - as the text of the three members, cut at the bytes 0x01, each repeated
//    a few times, or with bits 3 to 5 of the first byte set as many times as
//    two bytes ask (the state member past its 4 KB cap, the others up to
//    1 MB), zipped here, stored or deflated, and then, when asked, one byte
//    of the zipped data changed (damaged deflate streams and CRC errors).
// Each archive is checked the way both restores check it (no database is
// touched); every line of the texts is also split, read as numbers and
// written back, which must give the same fields.

#include "lineasrespaldo.h"
#include "respaldo.h"
#include "zipmemoria.h"

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using namespace store::respaldo;

QByteArray zipear(const QList<QByteArray>& textos, bool guardado) {
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* fuente = zip_source_buffer_create(nullptr, 0, 0, &e);
    zip_t* z = zip_open_from_source(fuente, ZIP_TRUNCATE, &e);
    zip_error_fini(&e);
    if (!z) {
        zip_source_free(fuente);
        return {};
    }
    zip_source_keep(fuente);
    const char* nombres[] = {"analisis.txt", "escenario.txt", "estado.txt"};
    for (int i = 0; i < 3; ++i) {
        zip_source_t* s = zip_source_buffer(z, textos[i].constData(), zip_uint64_t(textos[i].size()), 0);
        const zip_int64_t k = zip_file_add(z, nombres[i], s, ZIP_FL_ENC_UTF_8);
        if (k < 0)
            zip_source_free(s);
        else
            zip_set_file_compression(z, zip_uint64_t(k), guardado ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        zip_source_free(fuente);
        return {};
    }
    QByteArray bytes;
    if (zip_source_open(fuente) == 0) {
        zip_source_seek(fuente, 0, SEEK_END);
        const zip_int64_t n = zip_source_tell(fuente);
        zip_source_seek(fuente, 0, SEEK_SET);
        bytes.resize(qsizetype(n));
        bytes.resize(qsizetype(qMax<zip_int64_t>(0, zip_source_read(fuente, bytes.data(), zip_uint64_t(n)))));
        zip_source_close(fuente);
    }
    zip_source_free(fuente);
    return bytes;
}

void revisar(const QByteArray& archivo) {
    try {
        (void)revisarRespaldoDe(archivo);
    } catch (const store::ErrorArchivo&) {
    }
}

void idaYVuelta(const QByteArray& bytes) {
    const QString texto = decodificar(bytes);
    const QList<Linea> lineas = partirLineas(texto);
    for (const Linea& l : lineas)
        for (const Campo& c : l.campos) {
            (void)leerReal(c.texto);
            (void)leerEntero(c.texto);
            (void)leerLogico(c.texto);
        }
    // What we write from the fields reads back to the same fields.
    QString salida;
    for (const Linea& l : lineas) {
        QList<std::optional<QString>> valores;
        for (const Campo& c : l.campos)
            valores.append(c.vacioDesnudo() ? std::nullopt : std::optional<QString>(c.texto));
        agregarLinea(salida, valores);
    }
    const QList<Linea> otra = partirLineas(salida);
    if (otra.size() != lineas.size())
        __builtin_trap();
    for (qsizetype i = 0; i < otra.size(); ++i) {
        if (otra[i].campos.size() != lineas[i].campos.size())
            __builtin_trap();
        for (qsizetype k = 0; k < otra[i].campos.size(); ++k)
            if (otra[i].campos[k].texto != lineas[i].campos[k].texto ||
                otra[i].campos[k].vacioDesnudo() != lineas[i].campos[k].vacioDesnudo())
                __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano < 1)
        return 0;
    const uint8_t modo = datos[0];
    const QByteArray resto(reinterpret_cast<const char*>(datos) + 1, qsizetype(tamano - 1));
    if ((modo & 1) == 0) {
        revisar(resto);
        if (resto.size() < 4096)
            idaYVuelta(resto);
        return 0;
    }
    // Members: repetition (2 bytes), where to change a byte (4 bytes) and to
    // what (1 byte), then the three texts.
    if (resto.size() < 7)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(resto.constData());
    // Large members only when asked (bits 3 to 5 all set): most runs stay
    // small and fast.
    const int veces = (modo & 0x38) == 0x38 ? 1 + int(p[0] | (p[1] << 8)) * 64 : 1 + (p[0] & 3);
    const quint32 donde = quint32(p[2]) | (quint32(p[3]) << 8) | (quint32(p[4]) << 16) | (quint32(p[5]) << 24);
    const char nuevo = char(p[6]);
    QList<QByteArray> textos = resto.mid(7).split('\x01');
    while (textos.size() < 3)
        textos.append(QByteArray());
    // The state member up to a little past its cap; the other two up to 1 MB
    // (at their caps, 64 and 128 MB, a run takes minutes under the
    // sanitizers on a busy machine).
    const qint64 topes[] = {qMin<qint64>(kTopeAnalisis, 1 << 20), qMin<qint64>(kTopeEscenarios, 1 << 20), kTopeEstado};
    for (int i = 0; i < 3; ++i) {
        if (textos[i].isEmpty())
            continue;
        // Up to a little past the cap, no further: the bytes are real memory here.
        const qint64 n = qMin<qint64>(veces, (topes[i] + 1024) / textos[i].size() + 1);
        textos[i] = textos[i].repeated(qsizetype(n));
        idaYVuelta(textos[i].left(4096));
    }
    QByteArray archivo = zipear(textos, modo & 2);
    if ((modo & 4) && !archivo.isEmpty())
        archivo[qsizetype(donde % quint32(archivo.size()))] = nuevo;
    revisar(archivo);
    return 0;
}
