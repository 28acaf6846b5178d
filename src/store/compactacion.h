#pragma once
// Compaction of the program's database. SQLite's VACUUM rewrites the file in
// place and atomically: a failure or a crash leaves the old file as it was,
// so no copy is ever swapped in. It runs on a private connection after an
// integrity check, beside the shared connection and the state row, which
// stay open whatever happens.

#include <QString>

namespace store {

// The file an older compaction worked through; a leftover is removed.
inline const QString kArchivoTemporalCompactacion = QStringLiteral("zeagron2temp.mdb");

// Compacts the database of the shared connection (in the folder carpeta).
// Throws ErrorBaseDatos with the reason when the file is damaged, in use
// elsewhere, or cannot be written; the file is then unchanged.
void compactarBaseDatos(const QString& carpeta);

} // namespace store
