/*
 * Runs the test's own executable again as a child with "--hijo", the preload library named by
 * ZEAGRON_CORTES and a fresh control folder, then drives it from the parent: esperar() reads its
 * standard output into whole lines, permitir() lets it go on by creating a file in the control
 * folder, and terminar() or matar() end it. The static functions run in the child: they reach the
 * preloaded library through dlsym and print lines to the parent. iniciar() has to come first; the
 * destructor kills a child still running.
 */
#include "hijocortado.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <dlfcn.h>

namespace {

// The control folder of a child, handed to it in the environment.
constexpr const char* kControl = "ZG_CORTES_CONTROL";

// Looks in the global symbol scope, where a preloaded library's functions show up; it gives null
// when the library is not loaded, and armar() and nota() then do nothing while cuenta() returns 0.
template <typename F> F simbolo(const char* nombre) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, nombre));
}

} // namespace

HijoCortado::HijoCortado(const QString& carpeta) : carpeta_(carpeta) {
    // Adds the trailing separator once, so the folder handed over in ZG_CORTES_CARPETA always ends
    // with '/'.
    if (!carpeta_.endsWith(u'/'))
        carpeta_ += u'/';
    proceso_.setProcessChannelMode(QProcess::SeparateChannels);
}

HijoCortado::~HijoCortado() {
    // A QProcess destroyed while its child runs would leave it behind, so the child is killed and
    // waited for, for up to 10 s.
    if (proceso_.state() != QProcess::NotRunning) {
        proceso_.kill();
        proceso_.waitForFinished(10000);
    }
}

bool HijoCortado::iniciar(const QStringList& argumentos, const QString& regla) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZEAGRON_CORTES));
    entorno.insert(QStringLiteral("ZG_CORTES_CARPETA"), carpeta_);
    // The trace and "seguir" files live in control_, a temporary folder of this object's own, so
    // each child gets its own pair.
    entorno.insert(QStringLiteral("ZG_CORTES_TRAZA"), control_.filePath(QStringLiteral("traza")));
    entorno.insert(QStringLiteral("ZG_CORTES_SEGUIR"), control_.filePath(QStringLiteral("seguir")));
    entorno.insert(QString::fromLatin1(kControl), control_.path());
    if (!regla.isEmpty())
        entorno.insert(QStringLiteral("ZG_CORTES_REGLA"), regla);
    proceso_.setProcessEnvironment(entorno);
    // "--hijo" always comes first, ahead of whatever arguments the test gives.
    proceso_.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--hijo")} + argumentos);
    return proceso_.waitForStarted(30000);
}

QString HijoCortado::esperar(const QStringList& buscadas, int ms) {
    QDeadlineTimer plazo(ms);
    for (;;) {
        // Bytes build up in resto_ across calls, so a line split over two reads is kept whole. A
        // matching line returns at once and leaves the lines after it in resto_ for the next call.
        // For example, "a\nb" with {"a"} returns "a" and keeps "b".
        resto_ += proceso_.readAllStandardOutput();
        errores_ += QString::fromUtf8(proceso_.readAllStandardError());
        qsizetype fin;
        while ((fin = resto_.indexOf('\n')) >= 0) {
            const QString linea = QString::fromUtf8(resto_.left(fin));
            resto_.remove(0, fin + 1);
            lineas_ << linea;
            if (buscadas.contains(linea))
                return linea;
        }
        // This is checked only after the buffer is drained, so lines printed just before the child
        // ended are still seen. With ms = 0 the deadline has already passed, so the call makes
        // exactly one pass.
        if (proceso_.state() == QProcess::NotRunning || plazo.hasExpired())
            return {};
        // Each wait lasts at most 200 ms, so the state and the deadline are checked again even
        // when no output comes.
        proceso_.waitForReadyRead(int(qMin<qint64>(plazo.remainingTime(), 200)));
    }
}

// Only the file's existence matters: opening it for writing creates it empty. The default name is
// the "seguir" file whose path iniciar() passes in ZG_CORTES_SEGUIR.
void HijoCortado::permitir(const QString& nombre) {
    QFile f(control_.filePath(nombre));
    f.open(QIODevice::WriteOnly);
}

bool HijoCortado::terminar(int ms) {
    // If the child is still running when ms runs out, it is killed and false is returned. This
    // happens before the exit status is looked at.
    if (proceso_.state() != QProcess::NotRunning && !proceso_.waitForFinished(ms)) {
        proceso_.kill();
        proceso_.waitForFinished(10000);
        return false;
    }
    // A zero wait only drains output already buffered, so lineas() and errores() hold everything
    // the child printed.
    esperar({}, 0);
    return proceso_.exitStatus() == QProcess::CrashExit;
}

void HijoCortado::matar() {
    proceso_.kill();
    proceso_.waitForFinished(10000);
    esperar({}, 0);
}

// Returns empty when the trace file was never written. Blank lines are dropped.
QStringList HijoCortado::traza() const {
    QFile f(control_.filePath(QStringLiteral("traza")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void HijoCortado::armar(const QString& regla) {
    if (auto f = simbolo<void (*)(const char*)>("zg_cortes_armar"))
        f(regla.toUtf8().constData());
}

long HijoCortado::cuenta() {
    auto f = simbolo<long (*)()>("zg_cortes_cuenta");
    return f ? f() : 0;
}

void HijoCortado::nota(const QString& texto) {
    if (auto f = simbolo<void (*)(const char*)>("zg_cortes_nota"))
        f(texto.toUtf8().constData());
}

void HijoCortado::decir(const QString& linea) {
    // Standard output going to a pipe is buffered, so the flush is what lets the parent see the
    // line now.
    std::fputs(linea.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void HijoCortado::esperarPermiso(const QString& nombre) {
    decir(QStringLiteral("espera ") + nombre);
    // The control folder comes from the environment that iniciar() set. Polling every 5 ms has no
    // limit, so the child waits until the parent creates the file or kills it.
    const QString archivo = qEnvironmentVariable(kControl) + QStringLiteral("/") + nombre;
    while (!QFileInfo::exists(archivo))
        QThread::msleep(5);
}
