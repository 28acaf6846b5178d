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

} // namespace platform
