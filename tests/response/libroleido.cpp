/*
 * Reads an .xlsx archive with libzip and parses its XML members with QXmlStreamReader. The
 * constructor reads the shared strings first, because text cells keep only an index into that
 * list. It then reads the tab names from the workbook, then each sheet's cells, merged ranges and
 * widths. leerMiembro reads each member whole, and its flag stops the reading and marks the book
 * invalid. reemplazarValoresFormulas opens the archive for writing and rewrites every sheet member
 * in place.
 */
#include "libroleido.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

// Returns an empty array if the member is missing or cannot be opened. *hay, when given, is
// overwritten rather than combined: it is false in those cases, and also when fewer bytes arrive
// than the stat size. A short read still returns the full-size buffer with a zero-filled tail.
QByteArray leerMiembro(zip_t* z, const char* nombre, bool* hay = nullptr) {
    zip_stat_t st;
    if (zip_stat(z, nombre, 0, &st) != 0) {
        if (hay)
            *hay = false;
        return {};
    }
    zip_file_t* f = zip_fopen(z, nombre, 0);
    if (!f) {
        if (hay)
            *hay = false;
        return {};
    }
    QByteArray datos(qsizetype(st.size), '\0');
    const zip_int64_t leidos = zip_fread(f, datos.data(), st.size);
    zip_fclose(f);
    if (hay)
        *hay = leidos == zip_int64_t(st.size);
    return datos;
}

// Index n of the list is the nth si entry in document order. All t elements inside one si are
// joined, so runs <t>Ho</t> and <t>la</t> give "Hola".
QStringList cadenasCompartidas(const QByteArray& xml) {
    QStringList cadenas;
    QXmlStreamReader r(xml);
    QString actual;
    bool enSi = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"si") {
            enSi = true;
            actual.clear();
        } else if (r.isStartElement() && r.name() == u"t" && enSi) {
            actual += r.readElementText();
        } else if (r.isEndElement() && r.name() == u"si") {
            cadenas.append(actual);
            enSi = false;
        }
    }
    return cadenas;
}

} // namespace

LibroLeido::LibroLeido(const QString& ruta) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &err);
    if (!z)
        return;
    bool hay = true;
    // A missing sharedStrings member just yields an empty list; only the workbook and sheet reads
    // feed hay.
    const QStringList cadenas = cadenasCompartidas(leerMiembro(z, "xl/sharedStrings.xml"));
    QXmlStreamReader libro(leerMiembro(z, "xl/workbook.xml", &hay));
    QStringList nombres;
    while (!libro.atEnd()) {
        libro.readNext();
        if (libro.isStartElement() && libro.name() == u"sheet")
            nombres.append(libro.attributes().value(QStringLiteral("name")).toString());
    }
    // Tab i is read from sheetN.xml with N = i + 1, so the second tab comes from sheet2.xml.
    // Reading stops after a member that is missing, short or malformed, though that sheet is still
    // appended.
    for (qsizetype i = 0; i < nombres.size() && hay; ++i) {
        HojaLeida hoja;
        hoja.nombre = nombres[i];
        const QByteArray nombre = "xl/worksheets/sheet" + QByteArray::number(i + 1) + ".xml";
        QXmlStreamReader r(leerMiembro(z, nombre.constData(), &hay));
        QString ref;
        CeldaLeida celda;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                if (r.name() == u"c") {
                    ref = r.attributes().value(QStringLiteral("r")).toString();
                    celda = {};
                    // t="s" marks a shared-string cell: its v holds an index, which is replaced
                    // below by the text. QList::value gives an empty string for an out-of-range
                    // index.
                    celda.esTexto = r.attributes().value(QStringLiteral("t")) == u"s";
                } else if (r.name() == u"f") {
                    celda.formula = r.readElementText();
                } else if (r.name() == u"v") {
                    celda.valor = r.readElementText();
                    if (celda.esTexto)
                        celda.valor = cadenas.value(celda.valor.toInt());
                } else if (r.name() == u"mergeCell") {
                    hoja.combinadas.append(r.attributes().value(QStringLiteral("ref")).toString());
                } else if (r.name() == u"col") {
                    const int desde = r.attributes().value(QStringLiteral("min")).toInt();
                    const int hasta = r.attributes().value(QStringLiteral("max")).toInt();
                    // min 2, max 4, width 12 sets columns 2, 3 and 4 to 12.
                    for (int c = desde; c <= hasta; ++c)
                        hoja.anchos[c] = r.attributes().value(QStringLiteral("width")).toDouble();
                }
            } else if (r.isEndElement() && r.name() == u"c") {
                // Stored at the closing tag, after the f and v children have been read; celda was
                // reset at the opening tag.
                hoja.celdas.insert(ref, celda);
            }
        }
        hay = hay && !r.hasError();
        hojas.append(hoja);
    }
    zip_discard(z);
    valido_ = hay && !nombres.isEmpty();
}

bool LibroLeido::reemplazarValoresFormulas(const QString& ruta, double centinela) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), 0, &err);
    if (!z)
        return false;
    // Matches only a v that directly follows a formula's closing f tag, so value cells without a
    // formula keep their values.
    static const QRegularExpression valorFormula(QStringLiteral("(</f>)<v>[^<]*</v>"));
    // 17 significant digits in 'g' format write the double so it reads back exactly, e.g. 12345 is
    // written as <v>12345</v>.
    const QString reemplazo = QStringLiteral("\\1<v>") + QString::number(centinela, 'g', 17) + QStringLiteral("</v>");
    QList<QByteArray> guardados; // the buffers live until zip_close
    bool bien = true;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0) && bien; ++i) {
        const QString nombre = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        if (!nombre.startsWith(QStringLiteral("xl/worksheets/sheet")))
            continue;
        QString xml = QString::fromUtf8(leerMiembro(z, zip_get_name(z, zip_uint64_t(i), 0)));
        xml.replace(valorFormula, reemplazo);
        // Growing the list moves only QByteArray handles, not the bytes each source points at.
        guardados.append(xml.toUtf8());
        zip_source_t* fuente =
            zip_source_buffer(z, guardados.last().constData(), zip_uint64_t(guardados.last().size()), 0);
        bien = fuente && zip_file_replace(z, zip_uint64_t(i), fuente, 0) == 0;
    }
    // On failure the archive is discarded and the file on disk stays as it was; only zip_close
    // writes the replacements.
    if (!bien) {
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}
