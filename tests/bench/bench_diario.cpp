// The cost of one commit (a one-row update, as a level toggle stores its
// flag) and of the regions import as the program keeps its database (the
// rollback journal, synchronous=EXTRA, transactions held in memory until
// they commit), against the rollback journal with synchronous=FULL and
// spilling that SQLite uses when nothing is set. The two are alternated
// three times in one run; min / median / p90.
//   build/bench/bench_diario

#include "basedatos.h"
#include "carpetaprograma.h"
#include "importacion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>

namespace {

QString cifras(QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto en = [&](double q) { return ms[qMin(ms.size() - 1, qsizetype(q * ms.size()))]; };
    return QStringLiteral("min %1  mediana %2  p90 %3 ms")
        .arg(ms.first(), 0, 'f', 3)
        .arg(en(0.5), 0, 'f', 3)
        .arg(en(0.9), 0, 'f', 3);
}

void diario(bool comoElPrograma) {
    QSqlQuery q(store::BDGranolex().bd());
    if (comoElPrograma) {
        store::fijarEscrituraSegura(store::BDGranolex().bd());
        return;
    }
    q.exec("PRAGMA synchronous = FULL");
    q.finish();
    q.exec("PRAGMA cache_spill = ON");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    CarpetaPrograma carpeta;
    for (int vuelta = 1; vuelta <= 3; ++vuelta) {
        for (bool comoElPrograma : {true, false}) {
            diario(comoElPrograma);
            QList<double> commits;
            for (int i = 0; i < 200; ++i) {
                QElapsedTimer t;
                t.start();
                store::ejecutar(QStringLiteral("UPDATE Estado SET PrecioTrigo = ?"), {100.0 + i});
                commits << t.nsecsElapsed() / 1e6;
            }
            QList<double> importaciones;
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer t;
                t.start();
                store::importacion::importarNucleos(carpeta.archivo("data/nucleos.dat"));
                importaciones << t.nsecsElapsed() / 1e6;
            }
            out << "vuelta " << vuelta << (comoElPrograma ? "  EXTRA, en memoria  " : "  FULL, derramando   ")
                << "commit: " << cifras(commits) << " | importación: " << cifras(importaciones) << Qt::endl;
        }
    }
    return 0;
}
