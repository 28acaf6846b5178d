// Start-up: time from launching the program to the map event of its main
// window, as the X server reports it (no polling), against an empty main
// window linked with the same Qt modules (ventana_vacia), launched in turn
// with the program so that both see the same load; beside the time on the
// clock, the processor time each had used by then, which on a busy machine
// varies far less. Run under a virtual
// screen and a session bus, as on a desktop, for instance:
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1366x768x24" build/bench/bench_inicio [program] [runs]
// The program defaults to build/bin/zeagron beside this benchmark. Without a
// session bus, the accessibility bridge has the bus library start one
// (dbus-launch) at every launch, some 5 to 10 ms that no desktop session pays.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Reloj = std::chrono::steady_clock;

// The processor time a process has had so far, all its threads together,
// in milliseconds. On a loaded machine it varies far less than the time on
// the clock, which also counts the waits for a free core.
double tiempoDeCpu(pid_t pid) {
    double ns = 0;
    const QString tareas = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& t : QDir(tareas).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tareas + QLatin1Char('/') + t + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly))
            ns += f.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

struct Arranque {
    double ms = -1;  // from the launch to the first top-level window mapped
    double cpu = -1; // processor time the program had used by then
};

// One launch; ms stays -1 when no window came within the time allowed.
Arranque unArranque(xcb_connection_t* x, const QByteArray& programa) {
    char* argv[] = {const_cast<char*>(programa.constData()), nullptr};
    const auto inicio = Reloj::now();
    pid_t pid = 0;
    Arranque a;
    if (posix_spawn(&pid, programa.constData(), nullptr, nullptr, argv, environ) != 0)
        return a;
    double& ms = a.ms;
    while (ms < 0) {
        xcb_generic_event_t* e = xcb_poll_for_event(x);
        if (!e) {
            if (Reloj::now() - inicio > std::chrono::seconds(20))
                break;
            usleep(200);
            continue;
        }
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            ms = std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count();
            a.cpu = tiempoDeCpu(pid);
        }
        free(e);
    }
    // Let the program settle before ending it, so its ending does not
    // overlap the next launch.
    usleep(300000);
    kill(pid, SIGTERM);
    int estado = 0;
    waitpid(pid, &estado, 0);
    // Drop what the ending left in the queue.
    while (xcb_generic_event_t* e = xcb_poll_for_event(x))
        free(e);
    return a;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString programa = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                      : QDir(QCoreApplication::applicationDirPath()).filePath("../bin/zeagron");
    const int veces = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    if (!QFileInfo(programa).isExecutable()) {
        std::fprintf(stderr, "No se encontró el programa %s\n", qPrintable(programa));
        return 1;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "Sin pantalla X (DISPLAY): use xvfb-run.\n");
        return 1;
    }
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, raiz, XCB_CW_EVENT_MASK, &mascara);
    xcb_flush(x);

    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        std::fprintf(stderr, "Aviso: sin bus de sesión; cada arranque intentará abrir uno (use dbus-run-session).\n");

    const QByteArray ruta = QFileInfo(programa).absoluteFilePath().toLocal8Bit();
    const QByteArray vacia = QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath("ventana_vacia"))
                                 .absoluteFilePath()
                                 .toLocal8Bit();
    const bool conReferencia = QFileInfo(QString::fromLocal8Bit(vacia)).isExecutable();
    unArranque(x, ruta); // warms the disk cache and the font cache
    if (conReferencia)
        unArranque(x, vacia);
    std::vector<double> tiempos, referencia, cpu, cpuReferencia;
    for (int i = 0; i < veces; ++i) {
        const Arranque a = unArranque(x, ruta);
        const Arranque ref = conReferencia ? unArranque(x, vacia) : Arranque{0, 0};
        if (a.ms < 0 || ref.ms < 0) {
            std::fprintf(stderr, "La ventana principal no apareció.\n");
            return 1;
        }
        tiempos.push_back(a.ms);
        referencia.push_back(ref.ms);
        cpu.push_back(a.cpu);
        cpuReferencia.push_back(ref.cpu);
    }
    auto informar = [veces](const char* que, std::vector<double> t) {
        std::sort(t.begin(), t.end());
        std::printf("%s, %d arranques: mínimo %.1f ms, mediana %.1f ms, p90 %.1f ms, máximo %.1f ms\n", que, veces,
                    t.front(), t[t.size() / 2], t[std::min(t.size() - 1, t.size() * 9 / 10)], t.back());
        return t[t.size() / 2];
    };
    const double mediana = informar("Primer mapeo de la ventana principal", tiempos);
    if (conReferencia) {
        const double mr = informar("Ventana principal vacía, mismos módulos", referencia);
        std::printf("Razón de medianas: %.2fx\n", mediana / mr);
    }
    const double medianaCpu = informar("Tiempo de CPU hasta el primer mapeo", cpu);
    if (conReferencia) {
        const double mr = informar("Tiempo de CPU de la ventana vacía", cpuReferencia);
        std::printf("Razón de medianas de CPU: %.2fx\n", medianaCpu / mr);
    }
    xcb_disconnect(x);
    return 0;
}
