/* Preloaded into a test's child process (LD_PRELOAD), this stops the child
 * at a chosen file operation in one folder, the way a crash or a power cut
 * would: killed before the n-th write, sync, truncation, unlink or rename,
 * or held there until the test lets it go. It also writes each such
 * operation, in order, to a trace the test reads afterwards.
 *
 * Set up by the environment:
 *   ZG_CORTES_CARPETA  the folder watched (absolute, with its trailing "/")
 *   ZG_CORTES_TRAZA    a file, outside that folder, the trace is appended to
 *   ZG_CORTES_REGLA    optional, a rule (below) in force from the start
 *   ZG_CORTES_SEGUIR   the file whose appearance lets a held child go on
 * and from the child itself, found with dlsym(RTLD_DEFAULT, ...):
 *   zg_cortes_armar(regla)  puts a rule in force, counting from zero
 *   zg_cortes_cuenta()      operations seen since the rule was put in force
 *   zg_cortes_nota(texto)   a line of the child's own in the trace
 *
 * A rule is "action kind suffix n": action "matar" or "pausar"; kind one of
 * write, sync, truncate, unlink, rename or "*"; suffix the end of the file's
 * name, or "*"; n counts the operations that match, from 1. "matar * * 37"
 * kills before the 37th operation of any kind in the folder. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

enum { NINGUNA, MATAR, PAUSAR };

static struct {
    int accion;
    char tipo[16];
    char sufijo[256];
    long n;
    long vistas;
} regla;

static long cuenta;
static char carpeta[4096];
static size_t largoCarpeta;
static char traza[4096];
static char seguir[4096];
static int listo;

/* Writes straight through the kernel: never back into this file. */
static void escribirTodo(int fd, const char* texto, size_t largo) {
    while (largo > 0) {
        long n = syscall(SYS_write, fd, texto, largo);
        if (n <= 0)
            return;
        texto += n;
        largo -= (size_t)n;
    }
}

static void anotar(const char* linea) {
    if (!traza[0])
        return;
    int fd = (int)syscall(SYS_openat, AT_FDCWD, traza, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    escribirTodo(fd, linea, strlen(linea));
    escribirTodo(fd, "\n", 1);
    syscall(SYS_close, fd);
}

static void leerRegla(const char* texto) {
    char accion[16] = "";
    regla.accion = NINGUNA;
    regla.vistas = 0;
    cuenta = 0;
    if (!texto || sscanf(texto, "%15s %15s %255s %ld", accion, regla.tipo, regla.sufijo, &regla.n) != 4)
        return;
    regla.accion = strcmp(accion, "matar") == 0 ? MATAR : strcmp(accion, "pausar") == 0 ? PAUSAR : NINGUNA;
}

static void preparar(void) {
    if (listo)
        return;
    listo = 1;
    const char* c = getenv("ZG_CORTES_CARPETA");
    const char* t = getenv("ZG_CORTES_TRAZA");
    const char* s = getenv("ZG_CORTES_SEGUIR");
    if (c && strlen(c) < sizeof carpeta) {
        strcpy(carpeta, c);
        largoCarpeta = strlen(carpeta);
    }
    if (t && strlen(t) < sizeof traza)
        strcpy(traza, t);
    if (s && strlen(s) < sizeof seguir)
        strcpy(seguir, s);
    leerRegla(getenv("ZG_CORTES_REGLA"));
}

void zg_cortes_armar(const char* texto) {
    preparar();
    leerRegla(texto);
}

long zg_cortes_cuenta(void) {
    return cuenta;
}

void zg_cortes_nota(const char* texto) {
    preparar();
    anotar(texto);
}

/* The path of an open file, as the kernel names it. */
static int rutaDeFd(int fd, char* ruta, size_t largo) {
    char enlace[64];
    snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
    long n = syscall(SYS_readlinkat, AT_FDCWD, enlace, ruta, largo - 1);
    if (n <= 0)
        return 0;
    ruta[n] = '\0';
    return 1;
}

static int rutaEn(int dirfd, const char* nombre, char* ruta, size_t largo) {
    if (!nombre)
        return 0;
    if (nombre[0] == '/' || dirfd == AT_FDCWD) {
        if (nombre[0] == '/') {
            const int n = snprintf(ruta, largo, "%s", nombre);
            return n > 0 && (size_t)n < largo;
        }
        char actual[4096];
        if (!getcwd(actual, sizeof actual))
            return 0;
        const int n = snprintf(ruta, largo, "%s/%s", actual, nombre);
        return n > 0 && (size_t)n < largo;
    }
    char base[4096];
    if (!rutaDeFd(dirfd, base, sizeof base))
        return 0;
    const int n = snprintf(ruta, largo, "%s/%s", base, nombre);
    return n > 0 && (size_t)n < largo;
}

/* Whether the path lies in the watched folder: the folder itself (its
 * sync), or a file in it. */
static int enCarpeta(const char* ruta) {
    if (!largoCarpeta)
        return 0;
    if (strncmp(ruta, carpeta, largoCarpeta) == 0)
        return 1;
    return strlen(ruta) + 1 == largoCarpeta && strncmp(ruta, carpeta, largoCarpeta - 1) == 0;
}

static const char* nombreEn(const char* ruta) {
    return strlen(ruta) >= largoCarpeta ? ruta + largoCarpeta : ".";
}

static int terminaEn(const char* nombre, const char* sufijo) {
    if (strcmp(sufijo, "*") == 0)
        return 1;
    size_t a = strlen(nombre), b = strlen(sufijo);
    return a >= b && strcmp(nombre + a - b, sufijo) == 0;
}

/* Called before each operation on a path: counts it, writes it to the
 * trace and, when the rule says so, kills or holds the process here. */
static void antes(const char* tipo, const char* ruta) {
    preparar();
    if (!enCarpeta(ruta))
        return;
    const char* nombre = nombreEn(ruta);
    char linea[4400];
    ++cuenta;
    int toca = 0;
    if (regla.accion != NINGUNA && (strcmp(regla.tipo, "*") == 0 || strcmp(regla.tipo, tipo) == 0) &&
        terminaEn(nombre, regla.sufijo))
        toca = ++regla.vistas == regla.n;
    if (toca && regla.accion == MATAR) {
        snprintf(linea, sizeof linea, "matado antes de %s %s", tipo, nombre);
        anotar(linea);
        kill(getpid(), SIGKILL);
    }
    snprintf(linea, sizeof linea, "%s %s", tipo, nombre);
    anotar(linea);
    if (toca && regla.accion == PAUSAR) {
        escribirTodo(1, "pausado\n", 8);
        struct stat st;
        const struct timespec paso = {0, 5 * 1000 * 1000};
        while (!seguir[0] || syscall(SYS_newfstatat, AT_FDCWD, seguir, &st, 0) != 0)
            nanosleep(&paso, NULL);
    }
}

static void antesFd(const char* tipo, int fd) {
    char ruta[4096];
    preparar();
    if (largoCarpeta && rutaDeFd(fd, ruta, sizeof ruta))
        antes(tipo, ruta);
}

static void antesEn(const char* tipo, int dirfd, const char* nombre) {
    char ruta[4096];
    preparar();
    if (largoCarpeta && rutaEn(dirfd, nombre, ruta, sizeof ruta))
        antes(tipo, ruta);
}

/* A lock on a file in the folder: a rule of kind "lock" or "busy" kills or
 * holds the process here, with no count and no trace. */
static void enCerrojo(const char* tipo, int fd) {
    char ruta[4096];
    preparar();
    if (regla.accion == NINGUNA || strcmp(regla.tipo, tipo) != 0 || !largoCarpeta || !rutaDeFd(fd, ruta, sizeof ruta) ||
        !enCarpeta(ruta) || !terminaEn(nombreEn(ruta), regla.sufijo) || ++regla.vistas != regla.n)
        return;
    if (regla.accion == MATAR)
        kill(getpid(), SIGKILL);
    escribirTodo(1, "pausado\n", 8);
    struct stat st;
    const struct timespec paso = {0, 1000 * 1000};
    while (!seguir[0] || syscall(SYS_newfstatat, AT_FDCWD, seguir, &st, 0) != 0)
        nanosleep(&paso, NULL);
}

#define SIGUIENTE(nombre, devuelve, argumentos)                                                                        \
    static devuelve(*real) argumentos = NULL;                                                                          \
    if (!real)                                                                                                         \
        real = (devuelve(*) argumentos)dlsym(RTLD_NEXT, nombre);

ssize_t write(int fd, const void* b, size_t n) {
    SIGUIENTE("write", ssize_t, (int, const void*, size_t));
    if (fd > 2)
        antesFd("write", fd);
    return real(fd, b, n);
}

ssize_t pwrite(int fd, const void* b, size_t n, off_t o) {
    SIGUIENTE("pwrite", ssize_t, (int, const void*, size_t, off_t));
    antesFd("write", fd);
    return real(fd, b, n, o);
}

ssize_t pwrite64(int fd, const void* b, size_t n, off_t o) {
    SIGUIENTE("pwrite64", ssize_t, (int, const void*, size_t, off_t));
    antesFd("write", fd);
    return real(fd, b, n, o);
}

ssize_t writev(int fd, const struct iovec* v, int n) {
    SIGUIENTE("writev", ssize_t, (int, const struct iovec*, int));
    if (fd > 2)
        antesFd("write", fd);
    return real(fd, v, n);
}

ssize_t pwritev(int fd, const struct iovec* v, int n, off_t o) {
    SIGUIENTE("pwritev", ssize_t, (int, const struct iovec*, int, off_t));
    antesFd("write", fd);
    return real(fd, v, n, o);
}

int fsync(int fd) {
    SIGUIENTE("fsync", int, (int));
    antesFd("sync", fd);
    return real(fd);
}

int fdatasync(int fd) {
    SIGUIENTE("fdatasync", int, (int));
    antesFd("sync", fd);
    return real(fd);
}

int ftruncate(int fd, off_t largo) {
    SIGUIENTE("ftruncate", int, (int, off_t));
    antesFd("truncate", fd);
    return real(fd, largo);
}

int ftruncate64(int fd, off_t largo) {
    SIGUIENTE("ftruncate64", int, (int, off_t));
    antesFd("truncate", fd);
    return real(fd, largo);
}

int unlink(const char* ruta) {
    SIGUIENTE("unlink", int, (const char*));
    antesEn("unlink", AT_FDCWD, ruta);
    return real(ruta);
}

int unlinkat(int dirfd, const char* ruta, int flags) {
    SIGUIENTE("unlinkat", int, (int, const char*, int));
    antesEn("unlink", dirfd, ruta);
    return real(dirfd, ruta, flags);
}

int remove(const char* ruta) {
    SIGUIENTE("remove", int, (const char*));
    antesEn("unlink", AT_FDCWD, ruta);
    return real(ruta);
}

/* A rename counts in the folder when either name lies in it. */
static void antesDeRenombrar(int dirViejo, const char* viejo, int dirNuevo, const char* nuevo) {
    char a[4096], b[4096];
    preparar();
    if (!largoCarpeta)
        return;
    const int enA = rutaEn(dirViejo, viejo, a, sizeof a) && enCarpeta(a);
    const int enB = rutaEn(dirNuevo, nuevo, b, sizeof b) && enCarpeta(b);
    if (enB)
        antes("rename", b);
    else if (enA)
        antes("rename", a);
}

int rename(const char* viejo, const char* nuevo) {
    SIGUIENTE("rename", int, (const char*, const char*));
    antesDeRenombrar(AT_FDCWD, viejo, AT_FDCWD, nuevo);
    return real(viejo, nuevo);
}

int renameat(int dv, const char* viejo, int dn, const char* nuevo) {
    SIGUIENTE("renameat", int, (int, const char*, int, const char*));
    antesDeRenombrar(dv, viejo, dn, nuevo);
    return real(dv, viejo, dn, nuevo);
}

int renameat2(int dv, const char* viejo, int dn, const char* nuevo, unsigned int flags) {
    SIGUIENTE("renameat2", int, (int, const char*, int, const char*, unsigned int));
    antesDeRenombrar(dv, viejo, dn, nuevo);
    return real(dv, viejo, dn, nuevo, flags);
}

int link(const char* viejo, const char* nuevo) {
    SIGUIENTE("link", int, (const char*, const char*));
    antesDeRenombrar(AT_FDCWD, viejo, AT_FDCWD, nuevo);
    return real(viejo, nuevo);
}

int linkat(int dv, const char* viejo, int dn, const char* nuevo, int flags) {
    SIGUIENTE("linkat", int, (int, const char*, int, const char*, int));
    antesDeRenombrar(dv, viejo, dn, nuevo);
    return real(dv, viejo, dn, nuevo, flags);
}

/* The engine's locks are fcntl record locks: F_SETLK, asked without waiting. */
static int cerrojo(int (*real)(int, int, ...), int fd, int cmd, void* arg) {
    const int pide = cmd == F_SETLK || cmd == F_SETLKW || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW;
    const struct flock* l = (const struct flock*)arg;
    if (pide && l && l->l_type == F_WRLCK)
        enCerrojo("lock", fd);
    const int r = real(fd, cmd, arg);
    if (pide && r != 0 && (errno == EAGAIN || errno == EACCES) && l && l->l_type != F_UNLCK) {
        const int e = errno;
        enCerrojo("busy", fd);
        errno = e;
    }
    return r;
}

int fcntl(int fd, int cmd, ...) {
    SIGUIENTE("fcntl", int, (int, int, ...));
    va_list a;
    va_start(a, cmd);
    void* arg = va_arg(a, void*);
    va_end(a);
    return cerrojo(real, fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...) {
    SIGUIENTE("fcntl64", int, (int, int, ...));
    va_list a;
    va_start(a, cmd);
    void* arg = va_arg(a, void*);
    va_end(a);
    return cerrojo(real, fd, cmd, arg);
}
