/*
 * Seeds the water calculator's tables for one núcleo and series and works with the calculator's
 * grid. perfil deletes that pair's layers and thresholds before inserting, so a second call
 * replaces the first. abierto shows a calculator bound to the pair. celda, escribir and fila read
 * and type cells through the grid's model rather than its view.
 */
#include "perfilhidrico.h"

#include "basedatos.h"

#include <QTableView>

namespace perfilhidrico {

void perfil(const QList<int>& profundidades, double ll, double ul, int nucleo, int serie) {
    store::ejecutar(
        QStringLiteral("DELETE FROM CalculadorH WHERE CalculadorHNucleoId = ? AND CalculadorHSerieCodigo = ?"),
        {nucleo, serie});
    // Layer ids start at 5001 on every call and rise by one per depth, in the order given.
    int id = 5000;
    for (int p : profundidades)
        store::ejecutar(QStringLiteral("INSERT INTO CalculadorH (CalculadorHId, CalculadorHNucleoId, "
                                       "CalculadorHSerieCodigo, CalculadorHProfundidad, CalculadorHLL, CalculadorHUL, "
                                       "CalculadorHDensidadAparente) VALUES (?, ?, ?, ?, ?, ?, 1.3)"),
                        {++id, nucleo, serie, p, ll, ul});
    store::ejecutar(QStringLiteral("DELETE FROM CalculadorHumedadxSerie WHERE CalculadorHumedadxSerieNucleoId = ? "
                                   "AND CalculadorHumedadxSerieSerieCodigo = ?"),
                    {nucleo, serie});
    // A positional insert: núcleo, series, then the four thresholds.
    store::ejecutar(QStringLiteral("INSERT INTO CalculadorHumedadxSerie VALUES (?, ?, 100, 60, 30, 10)"),
                    {nucleo, serie});
}

std::unique_ptr<TFCalculadorH> abierto(int nucleo, int serie) {
    auto c = std::make_unique<TFCalculadorH>();
    c->idNucleo = nucleo;
    c->idSerie = serie;
    c->show();
    return c;
}

QString celda(const TFCalculadorH& c, int fila, int columna) {
    const auto* m = c.dbgCalculador->model();
    return m->data(m->index(fila, columna)).toString();
}

bool escribir(TFCalculadorH& c, int fila, int columna, const QString& texto) {
    auto* m = c.dbgCalculador->model();
    // EditRole mimics a typed entry; setData returns false when the model refuses the text.
    return m->setData(m->index(fila, columna), texto, Qt::EditRole);
}

// Cells are returned in the order the columns are listed.
QStringList fila(const TFCalculadorH& c, int f, const QList<int>& columnas) {
    QStringList t;
    for (int col : columnas)
        t << celda(c, f, col);
    return t;
}

} // namespace perfilhidrico
