// The regions import of a large regions file, as the main window runs it:
// about two million curve rows (the largest real files), with the progress
// window shown. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_importacion [filas] [veces]
// For each run it prints when the progress window first moved (the first
// heartbeat and the first step of the bar), the longest the window went
// without being served (between two heartbeats or steps, or from the
// notice that it saves to the end), how long the final commit took after
// that notice, the whole time, and the peak memory the import added to
// what the process held before.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "importacion.h"
#include "progreso.h"
#include "regionesgrandes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTextStream>

#include <malloc.h>

#include <algorithm>
#include <cstring>

namespace {

using medicion::salida;

// The process's resident memory at its peak since the last reset, KiB.
qint64 pico() {
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

void reiniciarPico() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5"); // the peak starts again from the current size
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CarpetaPrograma carpeta;
    const qint64 filas = argc > 1 ? QByteArray(argv[1]).toLongLong() : 2'000'000;
    const int veces = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    const QString dat = regionesGrandes(carpeta, filas);

    for (int vez = 0; vez < veces; ++vez) {
        TFProgreso progreso;
        progreso.barra->setRange(0, store::importacion::kPasos);
        progreso.reiniciar();
        reiniciarPico();
        const qint64 base = pico();
        QElapsedTimer reloj;
        reloj.start();
        progreso.show();
        progreso.avanzar(0);
        qint64 primerLatido = -1, primerPaso = -1, ultimo = reloj.elapsed(), hueco = 0;
        int pasoActual = 0;
        QString dondeHueco;
        auto marcar = [&] {
            const qint64 ahora = reloj.elapsed();
            if (ahora - ultimo > hueco) {
                hueco = ahora - ultimo;
                dondeHueco = QStringLiteral("tras el paso %1, a los %2 ms").arg(pasoActual).arg(ahora);
            }
            ultimo = ahora;
            return ahora;
        };
        store::importacion::Avance avance;
        avance.paso = [&](int paso) {
            const qint64 t = marcar();
            pasoActual = paso;
            if (primerPaso < 0 && paso > 0)
                primerPaso = t;
            progreso.avanzar(paso);
        };
        avance.latido = [&] {
            const qint64 t = marcar();
            if (primerLatido < 0)
                primerLatido = t;
            return progreso.latir();
        };
        qint64 guardando = -1;
        avance.guardando = [&] {
            guardando = marcar();
            progreso.guardar();
        };
        store::importacion::importarNucleos(dat, avance);
        marcar();
        const qint64 total = reloj.elapsed();
        progreso.hide();
        salida() << QStringLiteral("vez %1: primer latido %2 ms, primer paso %3 ms, mayor hueco %4 ms (%5), "
                                   "guardado %6 ms, total %7 ms, memoria agregada %8 MiB\n")
                        .arg(vez + 1)
                        .arg(primerLatido)
                        .arg(primerPaso)
                        .arg(hueco)
                        .arg(dondeHueco)
                        .arg(guardando < 0 ? -1 : total - guardando)
                        .arg(total)
                        .arg(double(pico() - base) / 1024, 0, 'f', 1);
        salida().flush();
    }
    return 0;
}
