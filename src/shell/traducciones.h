#pragma once
// Qt's own texts in Spanish: the file and colour dialogs, the standard
// buttons of message boxes, the context menu of text fields. Qt draws them in
// English unless its catalogues are loaded, and the program is in Spanish
// whatever the desktop's language.

#include <QString>
#include <QStringList>

// The catalogues of the Qt modules the program uses, loaded from `carpeta`
// (Qt's own translations folder when empty) and installed on the application.
// Call it before the first window is made: a widget takes its texts when it
// is built. Returns the names of the catalogues it installed; an empty list
// means Qt's texts stay in English (the translations are not installed).
QStringList CargarTraduccionesQt(const QString& carpeta = QString());

// The same catalogues taken off the application again (tests).
void QuitarTraduccionesQt();
