#pragma once
// The document information of a PDF file (title, subject, ...) beyond what
// Qt's PDF writer offers: Qt writes only the title, the creator and the
// producer. The entries are added to a written file by an incremental update
// (a new information object, an xref section and a trailer appended at the
// end), which every reader applies over the original.

#include <QList>
#include <QPair>
#include <QString>

namespace platform {

// Adds or replaces entries ("Subject", "Author", ...) of the file's document
// information. False, and the file as it was, when the file cannot be read
// as a PDF file with a cross-reference table or cannot be written.
bool agregarInfoPdf(const QString& ruta, const QList<QPair<QByteArray, QString>>& entradas);

// Whether a written PDF file is whole: it ends with its end-of-file mark and
// every object its cross-reference tables list (the updates' too) stands
// where they say. A writer that lost part of its output (a full disk) leaves
// a file that fails this, though the writer reported nothing.
bool pdfCompleto(const QByteArray& pdf);

} // namespace platform
