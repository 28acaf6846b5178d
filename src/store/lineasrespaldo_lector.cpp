// LectorFilas: the rows of a backup member read a piece at a time.

#include "lineasrespaldo.h"

#include "zipmemoria.h"

#include <QStringDecoder>

#include <cstring>
#include <limits>
#include <memory>

namespace store::respaldo {

namespace {

// Codes 1 to 32: they end a bare field.
inline bool control(char c) {
    // Unsigned, so bytes of 128 and up, negative as char, never count; code 0 does not count
    // either, so a NUL byte stays inside a bare field.
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

// Codes 1 to 32 other than the line breaks, which end a row.
inline bool blanco(char c) {
    return control(c) && c != '\r' && c != '\n';
}

inline bool salto(char c) {
    return c == '\r' || c == '\n';
}

// The largest piece read at once.
constexpr qsizetype kTrozo = 256 * 1024;

} // namespace

LectorFilas::LectorFilas(Fuente fuente, const QString& miembro, int guardados, Codificacion codificacion,
                         qsizetype topeFila)
    : fuente_(std::move(fuente)), miembro_(miembro), guardados_(guardados), codificacion_(codificacion),
      topeFila_(topeFila) {
    // Capped at 64 because partirLineas passes the largest int to keep every field; the vector
    // then grows only as fields arrive.
    trozos_.reserve(size_t(qMin(guardados_, 64)));
}

void LectorFilas::leerMarca() {
    // The first bytes, without checking them yet.
    while (buf_.size() < 3 && !fin_) {
        // Three bytes tell the UTF-8 mark; the loop stops short only when the source runs dry, so
        // a member of one or two bytes is checked as it is.
        const qsizetype antes = buf_.size();
        buf_.resize(antes + trozo_);
        const qsizetype n = fuente_(buf_.data() + antes, trozo_);
        buf_.resize(antes + n);
        fin_ = n == 0;
    }
    // With a fixed encoding a leading EF BB BF is not skipped and is read as data.
    if (codificacion_ != Codificacion::Detectar)
        return;
    if (buf_.startsWith("\xEF\xBB\xBF")) {
        codificacion_ = Codificacion::Utf8;
        pos_ = 3;
        return;
    }
    const bool le = buf_.startsWith("\xFF\xFE");
    if (le || buf_.startsWith("\xFE\xFF")) {
        // UTF-16 is turned into UTF-8 as it is read; a surrogate pair cut
        // between two pieces waits for its second half.
        codificacion_ = Codificacion::Utf8;
        // The raw source moves into the new one; the decoder, the converted bytes not yet handed
        // out and a held high surrogate live in shared pointers, so every copy std::function makes
        // of the lambdas shares one state.
        auto crudo = std::move(fuente_);
        auto decodificador = std::make_shared<QStringDecoder>(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        auto pendiente = std::make_shared<QByteArray>();
        auto alto = std::make_shared<QString>();
        auto convertir = [decodificador, pendiente, alto](QByteArrayView b, bool ultimo) {
            QString t = *alto + decodificador->decode(b);
            alto->clear();
            // A high surrogate at the end of a piece waits for its low half from the next piece
            // before being encoded; on the last call nothing follows, so it is encoded as it
            // stands.
            if (!ultimo && !t.isEmpty() && t.back().isHighSurrogate()) {
                *alto = t.back();
                t.chop(1);
            }
            *pendiente += t.toUtf8();
        };
        // The bytes after the two-byte mark, already read, are converted first; buf_ then starts
        // empty and only ever holds converted UTF-8.
        convertir(QByteArrayView(buf_.constData() + 2, buf_.size() - 2), fin_);
        buf_.clear();
        fuente_ = [crudo, convertir, pendiente](char* destino, qsizetype maximo) -> qsizetype {
            QByteArray pieza;
            while (pendiente->isEmpty()) {
                // Loops while the conversion yields nothing yet, as a piece may hold only half a
                // character.
                const qsizetype tam = qBound<qsizetype>(16, maximo, kTrozo);
                pieza.resize(tam);
                const qsizetype n = crudo(pieza.data(), tam);
                if (n == 0) {
                    convertir(QByteArrayView(), true);
                    if (pendiente->isEmpty())
                        return 0;
                    break;
                }
                convertir(QByteArrayView(pieza.constData(), n), false);
            }
            const qsizetype k = qMin(maximo, pendiente->size());
            std::memcpy(destino, pendiente->constData(), size_t(k));
            pendiente->remove(0, k);
            return k;
        };
        // The raw end seen while reading the mark no longer means the converted stream is over.
        fin_ = false;
        return;
    }
    // No mark: UTF-8 only if every byte of the member is.
    codificacion_ = Codificacion::Utf8;
    // confiable_ lets utf8() skip checking each field: every byte partir sees has passed validar
    // first, or NoEsUtf8 was thrown.
    detectando_ = confiable_ = true;
    validar(buf_.constData(), buf_.size());
}

void LectorFilas::validar(const char* p, qsizetype n) {
    // A member whose last byte is 0xC3 leaves faltan at 1 and fails here; rellenar sets fin_
    // before calling this so that case is caught.
    if (!validarUtf8(p, n, faltanUtf8_, bajoUtf8_, altoUtf8_) || (fin_ && faltanUtf8_ > 0))
        throw NoEsUtf8{};
}

void LectorFilas::rellenar() {
    // Called only when the row starting at pos_ is unfinished, so the unread bytes are that row;
    // the check runs before reading, so the buffer may hold up to one more piece past the cap.
    if (buf_.size() - pos_ > topeFila_)
        throw ErrorArchivo(QStringLiteral("%1, línea %2: la fila es demasiado larga (más de %3 bytes)")
                               .arg(miembro_)
                               .arg(linea_)
                               .arg(topeFila_));
    // What was read already goes, once it is worth the move.
    if (pos_ > 0 && pos_ >= buf_.size() / 2) {
        buf_.remove(0, pos_);
        pos_ = 0;
    }
    const qsizetype antes = buf_.size();
    buf_.resize(antes + trozo_);
    const qsizetype n = fuente_(buf_.data() + antes, trozo_);
    buf_.resize(antes + n);
    fin_ = n == 0;
    // Small members cost a small buffer; large ones soon read in big pieces.
    trozo_ = qMin(trozo_ * 2, kTrozo);
    if (detectando_)
        validar(buf_.constData() + antes, n);
}

// Slots are overwritten in place, never cleared, so entries past the current row may be stale;
// only the first min(cantidad_, guardados_) belong to this row.
void LectorFilas::guardar(const Trozo& t) {
    if (cantidad_ < guardados_) {
        if (size_t(cantidad_) < trozos_.size())
            trozos_[size_t(cantidad_)] = t;
        else
            trozos_.push_back(t);
    }
    ++cantidad_;
}

// One row from pos_, or Falta when the bytes read so far end before the row
// does (the caller reads more and tries again from the same place).
LectorFilas::Resultado LectorFilas::partir() {
    const char* t = buf_.constData();
    const qsizetype n = buf_.size();
    qsizetype i = pos_;
    // Blank lines go for good as they pass: a member of nothing but blank
    // lines is never held whole.
    for (;;) {
        while (i < n && blanco(t[i]))
            ++i;
        if (i >= n) {
            if (!fin_)
                return Resultado::Falta;
            pos_ = i;
            return Resultado::Fin;
        }
        if (t[i] == '\r') {
            if (i + 1 >= n && !fin_)
                return Resultado::Falta;
            ++i;
            if (i < n && t[i] == '\n')
                ++i;
        } else if (t[i] == '\n') {
            ++i;
        } else {
            break;
        }
        ++linea_;
        pos_ = i;
    }
    // The row's start; linea_ moves only once the whole row is read, so a retry after Falta counts
    // from the same line.
    int linea = linea_;
    cantidad_ = 0;
    for (;;) {
        Trozo tr;
        if (t[i] == '"') {
            tr.comillas = true;
            qsizetype j = i + 1;
            int saltos = 0;
            bool cerrado = false;
            for (;;) {
                if (j >= n) {
                    if (!fin_)
                        return Resultado::Falta;
                    break;
                }
                const char c = t[j];
                if (c == '"') {
                    // A quote as the last byte read may still be the first of a doubled pair.
                    if (j + 1 >= n && !fin_)
                        return Resultado::Falta;
                    if (j + 1 < n && t[j + 1] == '"') {
                        tr.dobladas = true;
                        j += 2;
                        continue;
                    }
                    cerrado = true;
                    break;
                }
                if (c == '\n') {
                    ++saltos;
                } else if (c == '\r') {
                    // CR LF is counted once, at its LF; a lone CR counts by itself.
                    if (j + 1 >= n && !fin_)
                        return Resultado::Falta;
                    if (!(j + 1 < n && t[j + 1] == '\n'))
                        ++saltos;
                }
                ++j;
            }
            if (!cerrado) {
                // No closing quote anywhere: the value ends with its line.
                saltos = 0;
                tr.dobladas = false;
                j = i + 1;
                // Only the rest of the opening line is taken; a doubled quote there still marks
                // the field for undoubling.
                while (j < n && !salto(t[j])) {
                    if (t[j] == '"' && j + 1 < n && t[j + 1] == '"')
                        tr.dobladas = true;
                    ++j;
                }
            }
            // Both quotes stay outside desde..hasta.
            tr.desde = i + 1;
            tr.hasta = j;
            if (cerrado)
                ++j;
            linea += saltos;
            i = j;
        } else {
            qsizetype j = i;
            while (j < n && t[j] != ';' && !control(t[j]))
                ++j;
            if (j >= n && !fin_)
                return Resultado::Falta;
            tr.desde = i;
            tr.hasta = j;
            i = j;
        }
        guardar(tr);
        while (i < n && blanco(t[i]))
            ++i;
        if (i >= n) {
            if (!fin_)
                return Resultado::Falta;
            break;
        }
        if (salto(t[i]))
            break;
        // Tracing 1;;2: the first ";" ends "1", the second begins a bare empty field, then "2":
        // three fields. A line ending in "a"; gets a bare empty last field.
        if (t[i] == ';') {
            ++i;
            while (i < n && blanco(t[i]))
                ++i;
            if (i >= n && !fin_)
                return Resultado::Falta;
            if (i >= n || salto(t[i])) {
                guardar(Trozo{});
                break;
            }
        }
    }
    // The line break that ends the row.
    if (i < n && t[i] == '\r') {
        if (i + 1 >= n && !fin_)
            return Resultado::Falta;
        ++i;
        if (i < n && t[i] == '\n')
            ++i;
        ++linea;
    } else if (i < n && t[i] == '\n') {
        ++i;
        ++linea;
    }
    // numero_ is the line the row began on; linea_ moves past its breaks, those inside quoted
    // values included.
    numero_ = linea_;
    linea_ = linea;
    pos_ = i;
    return Resultado::Fila;
}

bool LectorFilas::siguiente() {
    if (!empezado_) {
        empezado_ = true;
        leerMarca();
    }
    for (;;) {
        switch (partir()) {
        case Resultado::Fila: {
            // Cached conversions of the previous row are flagged stale before any field is read;
            // the vectors only grow.
            const size_t k = size_t(qMin(cantidad_, guardados_));
            if (aparte_.size() < k) {
                aparte_.resize(k);
                enAparte_.resize(k);
            }
            std::fill(enAparte_.begin(), enAparte_.begin() + qsizetype(k), false);
            return true;
        }
        case Resultado::Fin:
            return false;
        case Resultado::Falta:
            // May throw ErrorArchivo for a row over the cap, or NoEsUtf8 when detection fails.
            rellenar();
            break;
        }
    }
}

QByteArrayView LectorFilas::bytes(int i) const {
    const Trozo& t = trozos_[size_t(i)];
    // Points into buf_, which reading the next row may move or reallocate.
    return QByteArrayView(buf_.constData() + t.desde, t.hasta - t.desde);
}

bool LectorFilas::vacioDesnudo(int i) const {
    const Trozo& t = trozos_[size_t(i)];
    return !t.comillas && t.hasta == t.desde;
}

QByteArrayView LectorFilas::utf8(int i) {
    const size_t k = size_t(i);
    if (enAparte_[k])
        return aparte_[k];
    const Trozo& t = trozos_[k];
    QByteArrayView b = bytes(i);
    // With a mark or a fixed UTF-8 nothing was validated ahead, so each field is checked and an
    // invalid one gets U+FFFD.
    const bool convertir = codificacion_ == Codificacion::Windows1252 || (!confiable_ && !esUtf8(b));
    // The common case: a view straight into buf_, no copy.
    if (!t.dobladas && !convertir)
        return b;
    QByteArray& a = aparte_[k];
    if (codificacion_ == Codificacion::Windows1252)
        a = desde1252(b).toUtf8();
    else if (convertir)
        a = desdeUtf8(b).toUtf8(); // invalid sequences become U+FFFD
    else
        a = b.toByteArray();
    // Undoubled after conversion; the quote is ASCII in both encodings, so either result is right.
    if (t.dobladas)
        a.replace("\"\"", "\"");
    enAparte_[k] = true;
    return a;
}

QString LectorFilas::texto(int i) {
    return desdeUtf8(utf8(i));
}

QList<Linea> partirLineas(QStringView t) {
    // Read as UTF-8 with no mark check, every field kept and no row cap, so no member name is ever
    // needed for an error.
    const QByteArray bytes = t.toUtf8();
    qsizetype leido = 0;
    LectorFilas lector(
        [&](char* destino, qsizetype maximo) {
            const qsizetype k = qMin(maximo, bytes.size() - leido);
            std::memcpy(destino, bytes.constData() + leido, size_t(k));
            leido += k;
            return k;
        },
        QString(), std::numeric_limits<int>::max(), Codificacion::Utf8, std::numeric_limits<qsizetype>::max());
    QList<Linea> filas;
    while (lector.siguiente()) {
        Linea fila;
        fila.numero = lector.numero();
        fila.campos.reserve(lector.cantidad());
        for (int k = 0; k < lector.cantidad(); ++k)
            fila.campos.append(Campo{lector.texto(k), lector.comillas(k)});
        filas.append(fila);
    }
    return filas;
}

} // namespace store::respaldo
