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
#include <QThread>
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

    enum class Cerrojo { Tomado, Ocupado, Imposible };

    // The file to itself, taken as the engine takes it to play a journal
    // back: no connection anywhere reads or writes it, so what lies beside
    // it was left by one that ended without closing. Refused, it lets go of
    // all it took before it waits (as the engine does), so that two starts
    // never hold each other; esperar(veces) waits a little and says whether
    // to try again. Without esperar it tries once.
    Cerrojo bloquear(const std::function<bool(int veces)>& esperar) {
        if (!f_)
            return Cerrojo::Imposible;
        for (int veces = 0;; ++veces) {
            bloqueado_ = true;
            int r = f_->pMethods->xLock(f_, SQLITE_LOCK_SHARED);
            if (r == SQLITE_OK)
                r = f_->pMethods->xLock(f_, SQLITE_LOCK_EXCLUSIVE);
            if (r == SQLITE_OK)
                return Cerrojo::Tomado;
            f_->pMethods->xUnlock(f_, SQLITE_LOCK_NONE);
            if ((r & 0xFF) != SQLITE_BUSY)
                return Cerrojo::Imposible;
            if (!esperar || !esperar(veces))
                return Cerrojo::Ocupado;
            // Two starts that let go and tried again in step would meet again.
            QThread::usleep(QRandomGenerator::global()->bounded(2000u));
        }
    }

    QByteArray leer(qint64 desde, int cuantos) const {
        QByteArray b(cuantos, '\0');
        if (!f_ || f_->pMethods->xRead(f_, b.data(), cuantos, desde) != SQLITE_OK)
            return {};
        return b;
    }

    qint64 largo() const {
        sqlite3_int64 n = -1;
        if (!f_ || f_->pMethods->xFileSize(f_, &n) != SQLITE_OK)
            return -1;
        return n;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_file* f_ = nullptr;
    bool bloqueado_ = false;
};

// Where the engine keeps the journal: beside the file a symbolic link leads
// to, every link on the way resolved, as its unix file layer does.
QString rutaReal(const QString& baseDatos) {
    const QString real = QFileInfo(baseDatos).canonicalFilePath();
    return real.isEmpty() ? baseDatos : real;
}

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
// use); the number the counter had when the header was last made valid;
// the engine's version that wrote it, written with the counter.
constexpr qsizetype kContador = 24;
constexpr qsizetype kMarca = 60;
constexpr qsizetype kValidoPara = 92;
constexpr qsizetype kVersion = 96;

// What a journal holds that the engine would play back, read by the
// engine's documented journal format: headers, each as long as a disk
// sector, each followed by its count of records (page number, page,
// checksum); playback stops at the first record whose checksum fails.
struct Diario {
    // False for a first header the engine itself would never have written.
    bool valido = true;
    // The page size and the file's length in pages when the journal's
    // transaction began, from the first header (0 without one).
    quint32 pagina = 0;
    quint32 paginasAntes = 0;
    // The first page as it was when the transaction began, empty when no
    // such record would be played back; the journal keeps it once that page
    // is to change (as it always is before the journal is made live: every
    // commit raises the counter, and the database keeps its transactions
    // off the file until they commit, or, for bulk work, journals the first
    // page before any other: see lote.h).
    QByteArray primera;
    // Whether records of other pages would be played back.
    bool otras = false;
};

Diario leerDiario(const QString& ruta) {
    Diario d;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return d;
    const qint64 largo = f.size();
    qint64 cabecera = 0;
    while (cabecera + 28 <= largo) {
        if (!f.seek(cabecera))
            return d;
        const QByteArray h = f.read(28);
        if (h.size() != 28 || !h.startsWith(kMagia))
            return d;
        const quint32 inicial = entero32(h, 12);
        const quint32 sector = entero32(h, 20);
        const quint32 pagina = entero32(h, 24);
        const auto potencia = [](quint32 n) { return n != 0 && (n & (n - 1)) == 0; };
        if (!potencia(sector) || sector < 32 || sector > 65536 || !potencia(pagina) || pagina < 512 || pagina > 65536) {
            d.valido = cabecera != 0;
            return d;
        }
        if (cabecera == 0) {
            d.pagina = pagina;
            d.paginasAntes = entero32(h, 16);
        }
        const qint64 registro = qint64(pagina) + 8;
        qint64 desde = cabecera + sector;
        qint64 cuantos = entero32(h, 8);
        // A journal written without syncs counts its records to its end.
        if (cuantos == 0xffffffff)
            cuantos = (largo - desde) / registro;
        for (qint64 i = 0; i < cuantos && desde + registro <= largo; ++i, desde += registro) {
            if (!f.seek(desde))
                return d;
            const QByteArray r = f.read(registro);
            if (r.size() != registro)
                return d;
            quint32 suma = inicial;
            for (qint64 j = qint64(pagina) - 200; j > 0; j -= 200)
                suma += quint8(r[4 + j]);
            if (suma != entero32(r, 4 + pagina))
                return d;
            if (entero32(r, 0) != 1)
                d.otras = true;
            else if (d.primera.isEmpty())
                d.primera = r.mid(4, pagina);
        }
        // The next header starts on the next sector boundary.
        cabecera = (desde + sector - 1) / sector * sector;
    }
    return d;
}

enum class Juicio { Propio, Ajeno, Incierto };

// The page size a file's header gives (1 stands for 65536); 0 when the
// header cannot be read.
quint32 tamanoDePagina(const ArchivoCrudo& archivo) {
    const QByteArray b = archivo.leer(16, 2);
    if (b.size() != 2)
        return 0;
    const quint32 n = qFromBigEndian<quint16>(b.constData());
    return n == 1 ? 65536 : n;
}

// The first page with the bytes a lineage mark's transaction changes (the
// counter, the number it was valid for, the engine's version, the mark)
// blanked out.
QByteArray sinMarca(QByteArray pagina) {
    for (const qsizetype desde : {kContador, kMarca, kValidoPara, kVersion})
        pagina.replace(desde, 4, QByteArray(4, '\0'));
    return pagina;
}

// Whether a live journal was made from this very file. The first page in
// the journal is the file's at the transaction's start. If the transaction
// has not written the first page yet the file still bears it, byte for
// byte; once it has, the file bears that page's counter plus one (in both
// of its places), the same page size, and the same lineage mark. A journal
// of a file that had no mark is taken with a marked file only when it is
// the transaction that gave the mark: the first page its only record, and
// nothing else on it changed. A copy taken at any other moment, or another
// database, fails these; so does a journal whose header the engine never
// wrote. What they cannot tell apart: two files with equal marks (or both
// unmarked) whose counters meet, a copy of the same file among them.
//
// A journal with no first page to play (the engine's rule then is to play
// it) is the file's own only if the file is as long as it was when the
// transaction began (nothing shortens a file before its first page is in
// the journal) and its pages are as long as the journal's; past that it
// cannot be told, and it is left to the engine.
Juicio juzgar(const QString& diario, const ArchivoCrudo& archivo) {
    const Diario d = leerDiario(diario);
    if (!d.valido)
        return Juicio::Ajeno;
    if (d.primera.isEmpty()) {
        if (d.pagina == 0)
            return Juicio::Incierto;
        const quint32 pagina = tamanoDePagina(archivo);
        const qint64 largo = archivo.largo();
        if ((pagina != 0 && pagina != d.pagina) || (largo >= 0 && largo < qint64(d.paginasAntes) * d.pagina))
            return Juicio::Ajeno;
        return Juicio::Incierto;
    }
    const QByteArray& antes = d.primera;
    const QByteArray ahora = archivo.leer(0, int(antes.size()));
    if (ahora.size() != antes.size())
        return Juicio::Ajeno;
    if (ahora == antes)
        return Juicio::Propio;
    const quint32 contador = entero32(antes, kContador);
    const quint32 marca = entero32(antes, kMarca);
    const quint32 marcaAhora = entero32(ahora, kMarca);
    const bool siguiente = entero32(ahora, kContador) == contador + 1 && entero32(ahora, kValidoPara) == contador + 1 &&
                           ahora.mid(16, 2) == antes.mid(16, 2);
    const bool mismoLinaje = marcaAhora == marca || (marca == 0 && !d.otras && sinMarca(ahora) == sinMarca(antes));
    return siguiente && mismoLinaje ? Juicio::Propio : Juicio::Ajeno;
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

QString apartarAjeno(const QString& baseDatos, const std::function<bool(int veces)>& esperar) {
    const QString real = rutaReal(baseDatos);
    const QString diario = real + kDiario;
    const QString registro = real + kRegistro;
    if (!diarioVivo(diario) && !registroVivo(registro))
        return {};

    ArchivoCrudo archivo(baseDatos, true);
    // A journal the engine would play once the file is free: waited for as
    // the engine waits, and judged then, or nothing is opened. A log of a
    // version that kept one, while another connection holds the file, is
    // that connection's own, live.
    const bool conDiario = diarioVivo(diario);
    switch (archivo.bloquear(conDiario ? esperar : std::function<bool(int)>())) {
    case ArchivoCrudo::Cerrojo::Tomado:
        break;
    case ArchivoCrudo::Cerrojo::Ocupado:
        if (conDiario)
            throw Ocupada(QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)));
        return {};
    case ArchivoCrudo::Cerrojo::Imposible:
        // The engine cannot take it either, and plays nothing.
        return {};
    }
    // While the file was waited for, the connection that held it may have
    // ended its transaction, or another start judged what lay beside it.
    QStringList restos;
    if (diarioVivo(diario) && juzgar(diario, archivo) == Juicio::Ajeno)
        restos << diario;
    // A write-ahead log left by a version that kept one: the program writes
    // no such log itself, and nothing in it names the file it was made for.
    if (registroVivo(registro))
        restos << registro;
    if (restos.isEmpty())
        return {};

    // Named by its file alone when it lies beside the database; with its
    // folder when the database is a link to a file elsewhere.
    const bool aqui = QFileInfo(real).absolutePath() == QFileInfo(baseDatos).absolutePath();
    const auto nombre = [aqui](const QString& ruta) {
        return aqui ? QFileInfo(ruta).fileName() : QDir::toNativeSeparators(ruta);
    };
    QStringList antes, despues;
    for (const QString& resto : restos) {
        const QString apartado = nombreApartado(resto);
        if (!QFile::rename(resto, apartado))
            throw ErrorBaseDatos(
                QStringLiteral("No se pudo apartar el registro de cambios \"%1\", que no se puede aplicar a la base de "
                               "datos; muévalo a otra carpeta y vuelva a abrir el programa.")
                    .arg(QDir::toNativeSeparators(resto)));
        antes << nombre(resto);
        despues << nombre(apartado);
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
    return versiones == QByteArray::fromHex("0202") && QFileInfo(rutaReal(baseDatos) + kRegistro).size() == 0;
}

} // namespace store::diario
