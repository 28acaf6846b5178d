#include "diario.h"

#include "basedatos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QtEndian>

#include <optional>

#include <sqlite3.h>

namespace store::diario {

namespace {

// Where the engine keeps the header's "user version", free for the
// program's own use: the session's mark.
constexpr qint64 kPosicionMarca = 60;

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

// The mark the database bore when the journal's transaction began, read
// from the first page's former image, which the journal keeps once that
// page has changed (as it does when the file grows and at every commit).
// Empty when the journal holds no such image. The layout is the engine's
// documented journal format: headers, each as long as a disk sector, each
// followed by its count of records (page number, page, checksum).
std::optional<quint32> marcaDelDiario(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 largo = f.size();
    qint64 cabecera = 0;
    while (cabecera + 28 <= largo) {
        if (!f.seek(cabecera))
            return std::nullopt;
        const QByteArray h = f.read(28);
        if (h.size() != 28 || !h.startsWith(kMagia))
            return std::nullopt;
        const quint32 sector = entero32(h, 20);
        const quint32 pagina = entero32(h, 24);
        const auto potencia = [](quint32 n) { return n != 0 && (n & (n - 1)) == 0; };
        if (!potencia(sector) || sector < 32 || sector > 65536 || !potencia(pagina) || pagina < 512 || pagina > 65536)
            return std::nullopt;
        const qint64 registro = qint64(pagina) + 8;
        qint64 desde = cabecera + sector;
        qint64 cuantos = entero32(h, 8);
        // A journal written without syncs counts its records to its end.
        if (cuantos == 0xffffffff)
            cuantos = (largo - desde) / registro;
        for (qint64 i = 0; i < cuantos && desde + registro <= largo; ++i, desde += registro) {
            if (!f.seek(desde))
                return std::nullopt;
            const QByteArray r = f.read(4 + kPosicionMarca + 4);
            if (r.size() != 4 + kPosicionMarca + 4)
                return std::nullopt;
            if (entero32(r, 0) == 1)
                return entero32(r, 4 + kPosicionMarca);
        }
        // The next header starts on the next sector boundary.
        cabecera = (desde + sector - 1) / sector * sector;
    }
    return std::nullopt;
}

QList<quint32> marcasGuardadas(const QString& baseDatos) {
    QFile f(archivoMarca(baseDatos));
    QList<quint32> marcas;
    if (!f.open(QIODevice::ReadOnly))
        return marcas;
    // A few numbers at most; anything longer is no mark of ours.
    for (const QByteArray& linea : f.read(64).split('\n')) {
        bool ok = false;
        const quint32 m = linea.trimmed().toUInt(&ok);
        if (ok)
            marcas << m;
    }
    return marcas;
}

bool guardarMarcas(const QString& baseDatos, const QList<quint32>& marcas) {
    QSaveFile f(archivoMarca(baseDatos));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (quint32 m : marcas)
        f.write(QByteArray::number(m) + '\n');
    return f.commit();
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
    QStringList restos;
    if (diarioVivo(baseDatos + kDiario))
        restos << baseDatos + kDiario;
    if (registroVivo(baseDatos + kRegistro))
        restos << baseDatos + kRegistro;
    if (restos.isEmpty())
        return {};

    ArchivoCrudo archivo(baseDatos, true);
    // In use elsewhere: the journal is that connection's own, live.
    if (!archivo.bloquear())
        return {};
    const QByteArray marca = archivo.leer(kPosicionMarca, 4);
    const QList<quint32> marcas = marcasGuardadas(baseDatos);
    // The file and the mark beside it may have been put back together from
    // an older copy of the folder: a journal that tells which mark it was
    // made under must bear one of this session's too.
    const std::optional<quint32> delDiario =
        restos.contains(baseDatos + kDiario) ? marcaDelDiario(baseDatos + kDiario) : std::nullopt;
    if (marca.size() == 4 && marcas.contains(qFromBigEndian<quint32>(marca.constData())) &&
        (!delDiario || marcas.contains(*delDiario)))
        return {};

    QStringList antes, despues;
    for (const QString& resto : restos) {
        const QString apartado = nombreApartado(resto);
        if (!QFile::rename(resto, apartado))
            throw ErrorBaseDatos(
                QStringLiteral("No se pudo apartar el registro de cambios \"%1\", que no pertenece a la base de datos; "
                               "muévalo a otra carpeta y vuelva a abrir el programa.")
                    .arg(QDir::toNativeSeparators(resto)));
        antes << QFileInfo(resto).fileName();
        despues << QFileInfo(apartado).fileName();
    }
    return restos.size() == 1
               ? QStringLiteral("Junto a la base de datos había un registro de cambios (%1) que no le pertenece: no se "
                                "aplicó y quedó guardado aparte como %2.")
                     .arg(entreComillas(antes), entreComillas(despues))
               : QStringLiteral("Junto a la base de datos había registros de cambios (%1) que no le pertenecen: no "
                                "se aplicaron y quedaron guardados aparte como %2.")
                     .arg(entreComillas(antes), entreComillas(despues));
}

void marcarSesion(const QSqlDatabase& bd, const QString& baseDatos) {
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return;
    const auto anterior = quint32(q.value(0).toInt());
    q.finish();
    quint32 nueva = 0;
    while (nueva == 0 || nueva == anterior)
        nueva = QRandomGenerator::system()->generate() & 0x7fffffffu;
    // Both marks stand beside the file while the new one goes into it: a
    // crash in between leaves a journal whose file bears one or the other.
    // Without a mark beside it the file keeps its former one.
    if (!guardarMarcas(baseDatos, {anterior, nueva}))
        return;
    // A pragma takes no bound value; the number is the program's own.
    if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(nueva)))
        return;
    guardarMarcas(baseDatos, {nueva});
}

bool registroPrevioSinRestos(const QString& baseDatos) {
    // The header's read and write versions: 2 for a write-ahead log.
    const QByteArray versiones = ArchivoCrudo(baseDatos, false).leer(18, 2);
    return versiones == QByteArray::fromHex("0202") && QFileInfo(baseDatos + kRegistro).size() == 0;
}

} // namespace store::diario
