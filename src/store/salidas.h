#pragma once
// The rules for the files the program saves for the user (the backup
// archive, the workbook, the PDF reports): where they may not go, and a
// failed write told in Spanish.

#include <QString>
#include <QStringList>

namespace store {

// Why a file may not be saved at any of the paths (the name chosen and the
// name really written, with its extension), ready to show, or "" when it
// may: the program's open database, the files of its log (-journal,
// -wal, -shm) and the session mark earlier versions kept (-sesion) are
// never written over, since an output there would destroy the user's data,
// pair the database with a log that is not its own or part an earlier
// version's database from its mark.
QString rechazoSalida(const QStringList& rutas);

} // namespace store
