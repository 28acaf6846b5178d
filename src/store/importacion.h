#pragma once
// The regions import: a regions file (".dat", a zip holding "nucleos.mdb")
// replaces the six reference tables of the regions. Only "nucleos.mdb" is
// taken out of the file, into a temporary folder of its own, and opened read
// only as the connection "BDNucleos". Its tables and columns are checked and
// its rows read before anything changes; the six tables are then replaced in
// one transaction, so a failure leaves all of them as they were.

#include <QList>
#include <QString>

#include <functional>

namespace store::importacion {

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

// Imports the regions file. progreso(paso) is called after each step, paso
// 1 to kPasos. A fault throws ErrorArchivo or ErrorBaseDatos and changes
// nothing.
void importarNucleos(const QString& archivoDat, const std::function<void(int)>& progreso = {});

} // namespace store::importacion
