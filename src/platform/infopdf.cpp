/*
 * Reads and extends a PDF file's cross-reference structure as plain bytes, using only
 * white-space-separated words and a few regular expressions. pdfCompleto starts at the last
 * startxref and follows each trailer's /Prev back through the tables, checking that every in-use
 * entry points at its object's header. agregarInfoPdf reads the numbers in the last trailer and
 * copies the current information object's dictionary with new entries. It then appends the new
 * object, a one-entry xref section and a trailer whose /Prev points to the previous table.
 * Palabras keeps a reference to the array, so the array must outlive it.
 */
#include "infopdf.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cctype>

namespace platform {
namespace {

// A text string of the document information, in UTF-16 with its byte
// order mark, so that accents survive every reader.
QByteArray textoPdf(const QString& texto) {
    // Each UTF-16 code unit becomes four upper-case hex digits after the FEFF mark: "é" gives
    // <FEFF00E9>, and a character outside the BMP gives its two surrogates.
    QByteArray b("<FEFF");
    for (const QChar c : texto)
        b += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return b + '>';
}

// The words of a PDF file, one after another from a position: runs of
// anything but white space.
class Palabras {
public:
    Palabras(const QByteArray& pdf, qsizetype desde) : pdf_(pdf), pos_(desde) {}
    QByteArray siguiente() {
        while (pos_ < pdf_.size() && std::isspace(static_cast<unsigned char>(pdf_[pos_])))
            ++pos_;
        const qsizetype inicio = pos_;
        while (pos_ < pdf_.size() && !std::isspace(static_cast<unsigned char>(pdf_[pos_])))
            ++pos_;
        // At the end of the array this returns an empty word, which callers treat as no number or
        // no match.
        return pdf_.mid(inicio, pos_ - inicio);
    }
    qsizetype posicion() const { return pos_; }

private:
    const QByteArray& pdf_;
    qsizetype pos_;
};

} // namespace

bool pdfCompleto(const QByteArray& pdf) {
    if (!pdf.trimmed().endsWith("%%EOF"))
        return false;
    const qsizetype inicioXref = pdf.lastIndexOf("startxref");
    if (inicioXref < 0)
        return false;
    bool ok = false;
    // 9 is the length of "startxref", so the word read is the offset that follows it.
    qint64 xref = Palabras(pdf, inicioXref + 9).siguiente().toLongLong(&ok);
    if (!ok)
        return false;
    QSet<qint64> vistas;
    // The last table first, then each one its trailer names as the previous.
    while (xref > 0) {
        // An offset already visited ends the walk with false, so a /Prev loop cannot run forever;
        // an offset past the end also fails.
        if (xref >= pdf.size() || vistas.contains(xref))
            return false;
        vistas.insert(xref);
        Palabras p(pdf, xref);
        if (p.siguiente() != "xref")
            return false;
        // Subsection headers "first count" repeat until the word trailer. At the end of the file
        // the empty word fails toLongLong, so a table with no trailer returns false.
        for (QByteArray t = p.siguiente(); t != "trailer"; t = p.siguiente()) {
            bool ok1 = false, ok2 = false;
            const qint64 primero = t.toLongLong(&ok1);
            const qint64 cantidad = p.siguiente().toLongLong(&ok2);
            if (!ok1 || !ok2 || cantidad < 0 || cantidad > pdf.size())
                return false;
            for (qint64 i = 0; i < cantidad; ++i) {
                const qint64 posicion = p.siguiente().toLongLong(&ok1);
                const int generacion = p.siguiente().toInt(&ok2);
                const QByteArray tipo = p.siguiente();
                if (!ok1 || !ok2)
                    return false;
                if (tipo == "f")
                    continue;
                // In subsection "10 3", entry i = 2 with generation 0 must find "12 0 obj" at its
                // offset.
                const QByteArray cabeza =
                    QByteArray::number(primero + i) + ' ' + QByteArray::number(generacion) + " obj";
                if (tipo != "n" || posicion < 0 || pdf.mid(posicion, cabeza.size()) != cabeza)
                    return false;
            }
        }
        const qsizetype finTrailer = pdf.indexOf("startxref", p.posicion());
        if (finTrailer < 0)
            return false;
        // /Prev is searched for only between this table's end and the next startxref, that is, in
        // this trailer; without it xref becomes 0 and the walk ends.
        const QRegularExpressionMatch previa =
            QRegularExpression(QStringLiteral("/Prev\\s+(\\d+)"))
                .match(QString::fromLatin1(pdf.mid(p.posicion(), finTrailer - p.posicion())));
        xref = previa.hasMatch() ? previa.captured(1).toLongLong() : 0;
    }
    return true;
}

bool agregarInfoPdf(const QString& ruta, const QList<QPair<QByteArray, QString>>& entradas) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = archivo.readAll();
    archivo.close();

    // The last trailer: the previous cross-reference table, the number of
    // objects, the catalogue and the information object.
    const qsizetype inicioXref = pdf.lastIndexOf("startxref");
    const qsizetype trailer = pdf.lastIndexOf("trailer", inicioXref);
    if (inicioXref < 0 || trailer < 0)
        return false;
    const QString cola = QString::fromLatin1(pdf.mid(trailer, pdf.size() - trailer));
    // numero gives -1 for a key missing from the trailer, which the check below turns into false;
    // /Root and /Info match only references with generation 0.
    const auto numero = [&cola](const QString& patron) {
        const QRegularExpressionMatch m = QRegularExpression(patron).match(cola);
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    };
    const qint64 tamano = numero(QStringLiteral("/Size\\s+(\\d+)"));
    const qint64 raiz = numero(QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R"));
    const qint64 info = numero(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R"));
    const qint64 xrefAnterior = numero(QStringLiteral("startxref\\s+(\\d+)"));
    if (tamano <= 0 || raiz <= 0 || info <= 0 || xrefAnterior <= 0)
        return false;

    // The information object as it stands, without the entries replaced.
    const QByteArray cabeza = QByteArray::number(info) + " 0 obj";
    // The leading newline keeps "12 0 obj" from matching inside "112 0 obj". The dictionary runs
    // from the first << after the header to the last >> before endobj.
    const qsizetype objeto = pdf.indexOf("\n" + cabeza);
    const qsizetype abre = objeto < 0 ? -1 : pdf.indexOf("<<", objeto);
    const qsizetype fin = objeto < 0 ? -1 : pdf.indexOf("endobj", objeto);
    const qsizetype cierra = fin < 0 ? -1 : pdf.lastIndexOf(">>", fin);
    if (abre < 0 || cierra < abre)
        return false;
    QByteArray diccionario = pdf.mid(abre + 2, cierra - abre - 2);
    for (const auto& [clave, valor] : entradas) {
        Q_UNUSED(valor);
        if (diccionario.contains("/" + clave + " ") || diccionario.contains("/" + clave + "<") ||
            diccionario.contains("/" + clave + "("))
            return false; // a value of Qt's own is not replaced
    }
    for (const auto& [clave, valor] : entradas)
        diccionario += "\n/" + clave + " " + textoPdf(valor);

    QByteArray anexo;
    if (!pdf.endsWith('\n'))
        anexo += '\n';
    const qint64 posicionObjeto = pdf.size() + anexo.size();
    anexo += cabeza + "\n<<" + diccionario + "\n>>\nendobj\n";
    const qint64 posicionXref = pdf.size() + anexo.size();
    // The section lists only the information object, under its old number, so readers take it over
    // the earlier one; each entry is a 10-digit offset, generation 00000 and n.
    anexo += "xref\n" + QByteArray::number(info) + " 1\n" + QByteArray::number(posicionObjeto).rightJustified(10, '0') +
             " 00000 n \n";
    anexo += "trailer\n<<\n/Size " + QByteArray::number(tamano) + "\n/Root " + QByteArray::number(raiz) +
             " 0 R\n/Info " + QByteArray::number(info) + " 0 R\n/Prev " + QByteArray::number(xrefAnterior) +
             "\n>>\nstartxref\n" + QByteArray::number(posicionXref) + "\n%%EOF\n";

    if (!archivo.open(QIODevice::Append))
        return false;
    // The write only fills QFile's buffer: a full disk tells at the flush.
    const bool escrito = archivo.write(anexo) == anexo.size() && archivo.flush();
    archivo.close();
    if (!escrito)
        archivo.resize(pdf.size());
    return escrito;
}

} // namespace platform
