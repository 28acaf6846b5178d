#include "diario.h"

#include "basedatos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QtEndian>

#include <optional>

#include <sqlite3.h>

namespace store::diario {

namespace {

const QString kDiario = QStringLiteral("-journal");
const QString kRegistro = QStringLiteral("-wal");

// The database file as the engine's own file layer sees it, with no
// connection reading it: that would roll a journal back before the journal
// is judged. Its locks are the engine's, so they count against every other
// connection, those of this process included; and it is never opened as a
// plain file, whose closing would drop this process's locks on it.
class ArchivoCrudo {
public:
    ArchivoCrudo(const QString& ruta, bool escritura) {
        const int modo = escritura ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db_, modo, nullptr) == SQLITE_OK)
            sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &f_);
        if (f_ && !f_->pMethods)
            f_ = nullptr;
    }
    ~ArchivoCrudo() {
        if (f_ && bloqueado_)
            f_->pMethods->xUnlock(f_, SQLITE_LOCK_NONE);
        sqlite3_close(db_);
    }
    ArchivoCrudo(const ArchivoCrudo&) = delete;
    ArchivoCrudo& operator=(const ArchivoCrudo&) = delete;

    // The file to itself: no connection anywhere reads or writes it, so
    // what lies beside it was left by one that ended without closing.
    bool bloquear() {
        if (!f_)
            return false;
        bloqueado_ = true;
        return f_->pMethods->xLock(f_, SQLITE_LOCK_SHARED) == SQLITE_OK &&
               f_->pMethods->xLock(f_, SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK;
    }

    QByteArray leer(qint64 desde, int cuantos) const {
        QByteArray b(cuantos, '\0');
        if (!f_ || f_->pMethods->xRead(f_, b.data(), cuantos, desde) != SQLITE_OK)
            return {};
        return b;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_file* f_ = nullptr;
    bool bloqueado_ = false;
};

QByteArray comienzo(const QString& ruta, int cuantos) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.read(cuantos) : QByteArray();
}

// A journal the engine would play back: it begins with the magic number,
// which the engine writes only once the journal is synced and the database
// file about to change (a journal without it is ignored and removed).
const QByteArray kMagia = QByteArray::fromHex("d9d505f920a163d7");

bool diarioVivo(const QString& ruta) {
    return comienzo(ruta, int(kMagia.size())) == kMagia;
}

// A write-ahead log with its header, which the engine would apply.
bool registroVivo(const QString& ruta) {
    const QByteArray c = comienzo(ruta, 4);
    return c == QByteArray::fromHex("377f0682") || c == QByteArray::fromHex("377f0683");
}

quint32 entero32(const QByteArray& b, qsizetype desde) {
    return qFromBigEndian<quint32>(b.constData() + desde);
}

// Offsets in the first page's header: the change counter, which every
// write transaction raises by one when it writes the first page; the
// lineage mark (the engine's "user version", free for the program's own
// use); the number the counter had when the header was last made valid.
constexpr qsizetype kContador = 24;
constexpr qsizetype kMarca = 60;
constexpr qsizetype kValidoPara = 92;

// The first page as it was when the journal's transaction began, which the
// journal keeps once that page is to change (as it always is before the
// journal is made live: every commit raises the counter, and the database
// keeps its transactions off the file until they commit). Empty when the
// journal holds no such image the engine would play back. The layout is the
// engine's documented journal format: headers, each as long as a disk
// sector, each followed by its count of records (page number, page,
// checksum); playback stops at the first record whose checksum fails.
// A first header the engine itself would never have written sets *valido
// false.
QByteArray primeraPaginaDelDiario(const QString& ruta, bool* valido) {
    *valido = true;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qint64 largo = f.size();
    qint64 cabecera = 0;
    while (cabecera + 28 <= largo) {
        if (!f.seek(cabecera))
            return {};
        const QByteArray h = f.read(28);
        if (h.size() != 28 || !h.startsWith(kMagia))
            return {};
        const quint32 inicial = entero32(h, 12);
        const quint32 sector = entero32(h, 20);
        const quint32 pagina = entero32(h, 24);
        const auto potencia = [](quint32 n) { return n != 0 && (n & (n - 1)) == 0; };
        if (!potencia(sector) || sector < 32 || sector > 65536 || !potencia(pagina) || pagina < 512 || pagina > 65536) {
            *valido = cabecera != 0;
            return {};
        }
        const qint64 registro = qint64(pagina) + 8;
        qint64 desde = cabecera + sector;
        qint64 cuantos = entero32(h, 8);
        // A journal written without syncs counts its records to its end.
        if (cuantos == 0xffffffff)
            cuantos = (largo - desde) / registro;
        for (qint64 i = 0; i < cuantos && desde + registro <= largo; ++i, desde += registro) {
            if (!f.seek(desde))
                return {};
            const QByteArray r = f.read(registro);
            if (r.size() != registro)
                return {};
            quint32 suma = inicial;
            for (qint64 j = qint64(pagina) - 200; j > 0; j -= 200)
                suma += quint8(r[4 + j]);
            if (suma != entero32(r, 4 + pagina))
                return {};
            if (entero32(r, 0) == 1)
                return r.mid(4, pagina);
        }
        // The next header starts on the next sector boundary.
        cabecera = (desde + sector - 1) / sector * sector;
    }
    return {};
}

enum class Juicio { Propio, Ajeno, Incierto };

// Whether a live journal was made from this very file. The first page in
// the journal is the file's at the transaction's start. If the transaction
// has not written the first page yet the file still bears it, byte for
// byte; once it has, the file bears that page's counter plus one (in both
// of its places) and the same lineage mark, or a mark given by that very
// transaction to a file that had none. A copy taken at any other moment,
// or another database, fails both; so does a journal whose header the
// engine never wrote.
Juicio juzgar(const QString& diario, const ArchivoCrudo& archivo) {
    bool valido = true;
    const QByteArray antes = primeraPaginaDelDiario(diario, &valido);
    if (antes.isEmpty())
        return valido ? Juicio::Incierto : Juicio::Ajeno;
    const QByteArray ahora = archivo.leer(0, int(antes.size()));
    if (ahora.size() != antes.size())
        return Juicio::Ajeno;
    if (ahora == antes)
        return Juicio::Propio;
    const quint32 contador = entero32(antes, kContador);
    const quint32 marca = entero32(antes, kMarca);
    const bool siguiente = entero32(ahora, kContador) == contador + 1 && entero32(ahora, kValidoPara) == contador + 1;
    const bool mismoLinaje = entero32(ahora, kMarca) == marca || marca == 0;
    return siguiente && mismoLinaje && ahora.mid(16, 2) == antes.mid(16, 2) ? Juicio::Propio : Juicio::Ajeno;
}

// The name a file set aside takes: its own with the date and time; a
// number after it if two are set aside in the same second.
QString nombreApartado(const QString& ruta) {
    const QString base = ruta + QDateTime::currentDateTime().toString(QStringLiteral(".yyyy-MM-dd_HH-mm-ss"));
    QString nombre = base;
    for (int n = 2; QFileInfo::exists(nombre); ++n)
        nombre = base + QStringLiteral("-%1").arg(n);
    return nombre;
}

QString entreComillas(const QStringList& nombres) {
    QStringList c;
    for (const QString& n : nombres)
        c << QStringLiteral("\"%1\"").arg(n);
    return c.join(QStringLiteral(", "));
}

} // namespace

QString archivoMarca(const QString& baseDatos) {
    return baseDatos + QStringLiteral("-sesion");
}

QString apartarAjeno(const QString& baseDatos) {
    const QString diario = baseDatos + kDiario;
    const QString registro = baseDatos + kRegistro;
    const bool hayDiario = diarioVivo(diario);
    const bool hayRegistro = registroVivo(registro);
    if (!hayDiario && !hayRegistro)
        return {};

    ArchivoCrudo archivo(baseDatos, true);
    // In use elsewhere: the journal is that connection's own, live.
    if (!archivo.bloquear())
        return {};
    QStringList restos;
    if (hayDiario && juzgar(diario, archivo) == Juicio::Ajeno)
        restos << diario;
    // A write-ahead log left by a version that kept one: the program writes
    // no such log itself, and nothing in it names the file it was made for.
    if (hayRegistro)
        restos << registro;
    if (restos.isEmpty())
        return {};

    QStringList antes, despues;
    for (const QString& resto : restos) {
        const QString apartado = nombreApartado(resto);
        if (!QFile::rename(resto, apartado))
            throw ErrorBaseDatos(
                QStringLiteral("No se pudo apartar el registro de cambios \"%1\", que no se puede aplicar a la base de "
                               "datos; muévalo a otra carpeta y vuelva a abrir el programa.")
                    .arg(QDir::toNativeSeparators(resto)));
        antes << QFileInfo(resto).fileName();
        despues << QFileInfo(apartado).fileName();
    }
    if (restos.size() == 2)
        return QStringLiteral(
                   "Junto a la base de datos había registros de cambios (%1), uno que no le pertenece y otro "
                   "de una versión anterior del programa del que no se puede saber si le pertenece: no se "
                   "aplicaron y quedaron guardados aparte como %2.")
            .arg(entreComillas(antes), entreComillas(despues));
    if (restos.contains(registro))
        return QStringLiteral("Junto a la base de datos había un registro de cambios de una versión anterior del "
                              "programa (%1) del que no se puede saber si le pertenece: no se aplicó y quedó guardado "
                              "aparte como %2.")
            .arg(entreComillas(antes), entreComillas(despues));
    return QStringLiteral("Junto a la base de datos había un registro de cambios (%1) que no le pertenece: no se "
                          "aplicó y quedó guardado aparte como %2.")
        .arg(entreComillas(antes), entreComillas(despues));
}

bool marcarLinaje(const QSqlDatabase& bd) {
    QSqlQuery q(bd);
    const auto marca = [&q]() -> std::optional<qint64> {
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
            return std::nullopt;
        const qint64 m = q.value(0).toLongLong();
        q.finish();
        return m;
    };
    const std::optional<qint64> antes = marca();
    if (antes && *antes != 0)
        return true;
    // Held for writing while it is read again: two instances starting at
    // once give the file one mark, the second finding the first's.
    if (!antes || !q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    const std::optional<qint64> ahora = marca();
    quint32 nueva = 0;
    while (nueva == 0)
        nueva = QRandomGenerator::system()->generate() & 0x7fffffffu;
    // A pragma takes no bound value; the number is the program's own.
    const bool hecho = ahora && (*ahora != 0 || q.exec(QStringLiteral("PRAGMA user_version = %1").arg(nueva)));
    q.finish();
    if (hecho && q.exec(QStringLiteral("COMMIT")))
        return true;
    q.exec(QStringLiteral("ROLLBACK"));
    return false;
}

bool registroPrevioSinRestos(const QString& baseDatos) {
    // The header's read and write versions: 2 for a write-ahead log.
    const QByteArray versiones = ArchivoCrudo(baseDatos, false).leer(18, 2);
    return versiones == QByteArray::fromHex("0202") && QFileInfo(baseDatos + kRegistro).size() == 0;
}

} // namespace store::diario
