#pragma once
// The regions import: a regions file (".dat", a zip holding "nucleos.mdb", an
// SQLite database) replaces the six reference tables of the regions. Only
// "nucleos.mdb" is taken out of the file, into a temporary folder of its own,
// and opened read only as the connection "BDNucleos". The file is somebody
// else's: only real tables are read (never views), their rows are counted
// against a cap before anything changes, and every statement on it runs
// under a budget. Its rows are then copied, one at a time, in one
// transaction, so a failure or a cancel leaves all six tables as they were.
// The transaction keeps 64 MiB of the pages it changes in memory and writes
// the rest to the file before the commit (lote.h): an import at the row cap
// (5 million curve rows) peaks about 85 MiB above what the program held
// before, against some 960 MiB when every page waited for the commit. The
// commit writes what is left and syncs it all without serving the window
// (0.3 s for 2 million rows, 0.7 s at the cap, on a developer's machine), so
// the caller is told before it.

#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace store::importacion {

// The prefix of the temporary folders of the import, in the system's
// temporary folder. Each holds a lock file while its import runs.
inline const QString kPrefijoCarpeta = QStringLiteral("zeagron-nucleos-");
inline const QString kCandadoCarpeta = QStringLiteral("en-uso.lock");

// The most rows a table of a regions file may hold: the shipped file has a
// few thousand; the largest real ones, about two million curves. Memory does
// not grow with them.
inline constexpr qint64 kTopeFilas = 5'000'000;
// The largest "nucleos.mdb" taken out of a regions file, in bytes: the
// largest real ones, about two million curves, take about 300 MB. It is
// written to disk a piece at a time, never held whole in memory.
inline constexpr qint64 kTopeNucleos = 1024LL * 1024 * 1024;
// The longest value (text or blob) a regions file may hold, in bytes.
inline constexpr int kTopeValor = 64 * 1024;
// What one statement on the regions file may cost, in the engine's steps
// (counting the rows of the largest accepted table costs a small share).
inline constexpr qint64 kTopePasosLectura = 2'000'000'000;

// The user stopped the import; nothing changed.
class ImportacionCancelada : public std::runtime_error {
public:
    ImportacionCancelada() : std::runtime_error("Se canceló la importación.") {}
};

inline const QString kMiembroNucleos = QStringLiteral("nucleos.mdb");
inline const QString kConexionNucleos = QStringLiteral("BDNucleos");

enum class Tipo { Entero, Real, Texto };

struct ColumnaCopia {
    QString nombre;
    Tipo tipo;
    // Copied only when the source has it (older regions files lack it).
    bool opcional = false;
};

struct TablaCopia {
    QString nombre;
    QList<ColumnaCopia> columnas;
};

// The six tables in the order they are copied.
const QList<TablaCopia>& tablasRegionales();

// Steps of the import: each table is emptied, then filled.
inline constexpr int kPasos = 12;

struct Avance {
    // After each step, paso 1 to kPasos.
    std::function<void(int paso)> paso;
    // Called often while the file is read and written (every few thousand
    // engine steps and every few hundred rows), to keep the window painted;
    // returns false to cancel.
    std::function<bool()> latido;
    // Called once every row is copied, before the commit, which can no
    // longer be cancelled and serves no window for a while (most of a second
    // for the largest files, longer on a slow disk): to say that it saves.
    std::function<void()> guardando;
    // The most rows a table may hold (lower only to try the cap on small files).
    qint64 topeFilas = kTopeFilas;
};

// Imports the regions file. A fault throws ErrorArchivo or ErrorBaseDatos, a
// cancel ImportacionCancelada, and changes nothing.
void importarNucleos(const QString& archivoDat, const Avance& avance);
void importarNucleos(const QString& archivoDat, const std::function<void(int)>& progreso = {});

// Removes the temporary folders of imports that ended without cleaning up
// (the program was killed): those with our prefix in `carpeta` whose lock no
// running import holds. Returns how many it removed.
int borrarCarpetasAbandonadas(const QString& carpeta);

} // namespace store::importacion
