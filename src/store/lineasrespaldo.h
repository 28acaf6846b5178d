#pragma once
// The text of the backup members: one row per line, each value between
// double quotes, values joined by ";", every line ending in CR LF.
//
// What we write is still readable by the older reader of these archives:
//  - a double quote inside a value is doubled (that reader already reads
//    two double quotes as one);
//  - a line break inside a value stays inside its quotes; our reader carries
//    a quoted value across line breaks;
//  - a column without value (NULL) is written bare, with nothing between its
//    ";": the older reader sees an empty value, ours a NULL, so an empty text
//    and a text never set come back as they were;
//  - numbers take the shortest digits that read back exactly, with "." as
//    the decimal separator whatever the user's locale.
// Members are written in UTF-8 with a byte-order mark. A member without a
// mark is read as UTF-8 when all of it is valid UTF-8 (archives made by hand
// or by other tools), else as Windows-1252, the code page of the older
// archives.
//
// A restore reads a member a row at a time (LectorFilas) and never holds
// more than one row: memory stays near one row whatever the member's size.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace store::respaldo {

// --- numbers

// The shortest text that reads back to exactly x: fixed notation when
// 0.0001 <= |x| < 1e15, else mantissa, "E" and exponent (1.5E-5, 1E15), the
// way the older archives wrote small and large numbers.
QString textoReal(double x);
// A number written with "." only: optional sign, digits with an optional
// point, an optional exponent. "180,5", "1,234.5", "nan", "inf", "12abc",
// blanks and values beyond a double are refused.
std::optional<double> leerReal(QStringView texto);
std::optional<double> leerReal(QByteArrayView texto);
// A whole number of 64 bits: optional sign and digits only.
std::optional<qint64> leerEntero(QStringView texto);
std::optional<qint64> leerEntero(QByteArrayView texto);
// Yes/no: True, False, -1, 1 or 0 (the words in any case).
std::optional<bool> leerLogico(QStringView texto);

// --- encodings

// The text of a member: a byte-order mark selects UTF-8, UTF-16 LE or BE;
// without one the bytes are UTF-8 when they all are valid UTF-8, else
// Windows-1252.
QString decodificar(const QByteArray& bytes);
// UTF-8 with its byte-order mark.
QByteArray codificar(const QString& texto);

// Checks bytes against UTF-8 a piece at a time: faltan, bajo and alto carry
// an unfinished sequence to the next piece (start with 0, 0x80, 0xBF; the
// bytes end valid when it returns true and faltan is 0).
bool validarUtf8(const char* datos, qsizetype n, int& faltan, unsigned char& bajo, unsigned char& alto);
bool esUtf8(QByteArrayView bytes);
// UTF-8 to text, keeping a leading U+FEFF (QString::fromUtf8 drops it; in a
// value it is a character, not a mark); invalid sequences become U+FFFD.
QString desdeUtf8(QByteArrayView bytes);
QString desde1252(QByteArrayView bytes);

// --- lines

// One field of a line. A field written without quotes and with nothing in
// it is "bare empty": the column had no value.
struct Campo {
    QString texto;
    bool comillas = false;
    bool vacioDesnudo() const { return !comillas && texto.isEmpty(); }
};

// One row read from a member: its fields, and the line on which it began
// (counted from 1; CR LF counts as one break).
struct Linea {
    int numero = 0;
    QList<Campo> campos;
};

// Splits a member's text into rows. Blank lines are skipped. Before a field,
// blanks and control characters are skipped; a field that begins with a
// double quote runs to the next double quote not followed by another one
// ("" stands for one), across line breaks, or to the end of the line when no
// closing quote follows anywhere; any other field runs up to the next ";",
// blank or control character. After a field, blanks are skipped; a ";" is
// passed over with the blanks after it, and a ";" that ends the line adds an
// empty last field; anything else begins the next field at once.
QList<Linea> partirLineas(QStringView texto);

// --- reading a member a row at a time

// Where a member's bytes come from: fills up to maximo bytes and returns
// how many; 0 once the member is over.
using Fuente = std::function<qsizetype(char* destino, qsizetype maximo)>;

enum class Codificacion {
    Detectar,    // by the byte-order mark, else UTF-8 if all of it is valid
    Utf8,        // UTF-8, no mark looked for
    Windows1252, // Windows-1252, no mark looked for
};

// The longest row read: an analysis with observations of a few pages is far
// below it; without a cap one unclosed quote would make the whole member one
// row held in memory.
inline constexpr qsizetype kTopeFila = 4 * 1024 * 1024;

// Thrown by LectorFilas reading with Codificacion::Detectar a member without
// byte-order mark that turns out not to be UTF-8: the rows handed out so far
// were read as UTF-8 and must be read again as Windows-1252.
struct NoEsUtf8 {};

// The rows of a member, split as partirLineas says, read one at a time from
// a source in pieces. Only the first `guardados` fields of a row are kept
// (the rest are counted): a row of a million ";" costs nothing.
class LectorFilas {
public:
    LectorFilas(Fuente fuente, const QString& miembro, int guardados, Codificacion codificacion,
                qsizetype topeFila = kTopeFila);

    // Reads the next row; false when the member is over. A row longer than
    // the cap throws ErrorArchivo naming the member and the line.
    bool siguiente();
    // The line on which the row began (from 1).
    int numero() const { return numero_; }
    // How many fields the row has, all counted.
    int cantidad() const { return cantidad_; }
    // Field i (i < min(cantidad(), guardados)): its text in UTF-8, valid
    // until the next row is read; quoted or not.
    QByteArrayView utf8(int i);
    // Its bytes as they stand in the member (quotes doubled, the member's
    // encoding): enough for numbers, which are ASCII in any encoding.
    QByteArrayView bytes(int i) const;
    bool comillas(int i) const { return trozos_[size_t(i)].comillas; }
    bool vacioDesnudo(int i) const;
    QString texto(int i);
    // The encoding the member is read in (known once a row was read).
    Codificacion codificacion() const { return codificacion_; }
    // The member has no byte-order mark and is being checked as UTF-8: the
    // rows handed out may yet have to be read again (NoEsUtf8).
    bool detectando() const { return detectando_; }

private:
    struct Trozo {
        qsizetype desde = 0, hasta = 0;
        bool comillas = false, dobladas = false;
    };
    enum class Resultado { Fila, Fin, Falta };
    Resultado partir();
    void rellenar();
    void leerMarca();
    void validar(const char* p, qsizetype n);
    void guardar(const Trozo& t);

    Fuente fuente_;
    QString miembro_;
    int guardados_;
    Codificacion codificacion_;
    qsizetype topeFila_;
    bool empezado_ = false;
    bool detectando_ = false; // no mark: checking that all of it is UTF-8
    bool confiable_ = false;  // every byte already known to be valid UTF-8
    int faltanUtf8_ = 0;      // continuation bytes the check still expects
    unsigned char bajoUtf8_ = 0x80, altoUtf8_ = 0xBF;

    QByteArray buf_;
    qsizetype trozo_ = 4096; // the next piece read
    qsizetype pos_ = 0;
    bool fin_ = false;
    int linea_ = 1;
    int numero_ = 0;
    int cantidad_ = 0;
    std::vector<Trozo> trozos_;
    std::vector<QByteArray> aparte_; // unescaped or converted fields
    std::vector<bool> enAparte_;
};

// One line as written: every value quoted (a missing value bare), joined by
// ";", ended by CR LF.
void agregarLinea(QString& salida, const QList<std::optional<QString>>& valores);

} // namespace store::respaldo
