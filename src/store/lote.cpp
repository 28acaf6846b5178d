#include "lote.h"

#include "basedatos.h"

#include <sqlite3.h>

namespace store {

TransaccionLote::TransaccionLote() : db_(manejador(BDGranolex().bd())) {
    if (!db_)
        throw ErrorBaseDatos(QStringLiteral("La base de datos no está abierta."));
    try {
        cacheAntes_ = entero("PRAGMA cache_size");
        // A large cache all the same: pages written out were read back again
        // and again while an index took its rows.
        ejecutar("PRAGMA cache_size = -" + QByteArray::number(kMemoriaLote / 1024));
        // The engine hands this setting to the pages only between
        // transactions.
        derrame_ = true;
        ejecutar("PRAGMA cache_spill = ON");
        // Held for writing now: another program holding the file is found
        // before anything is read.
        ejecutar("BEGIN IMMEDIATE");
        activa_ = true;
        // The first page into the journal before any other: the lineage
        // mark written again as it is. The engine holds that page while a
        // transaction lasts, so it never goes out early; it reaches the file
        // with the commit, bearing the counter plus one.
        ejecutar("PRAGMA user_version = " + QByteArray::number(entero("PRAGMA user_version")));
    } catch (...) {
        terminar();
        throw;
    }
}

TransaccionLote::~TransaccionLote() {
    terminar();
}

void TransaccionLote::terminar() {
    // A connection closed meanwhile took the transaction with it.
    if (!BDGranolex().abierta() || manejador(BDGranolex().bd()) != db_)
        return;
    if (activa_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    activa_ = false;
    if (derrame_) {
        // Inside a transaction the setting would not reach the pages, and a
        // later transaction could send pages out before the first one.
        if (!sqlite3_get_autocommit(db_))
            qWarning("La transacción por lotes no terminó: sus páginas pueden ir al archivo antes de confirmar.");
        if (sqlite3_exec(db_, "PRAGMA cache_spill = OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
            qWarning("No se pudo volver a guardar las transacciones en memoria: %s", sqlite3_errmsg(db_));
        derrame_ = false;
    }
    const QByteArray cache = "PRAGMA cache_size = " + QByteArray::number(cacheAntes_);
    sqlite3_exec(db_, cache.constData(), nullptr, nullptr, nullptr);
}

void TransaccionLote::confirmar() {
    if (!activa_)
        return;
    ejecutar("COMMIT");
    activa_ = false;
}

void TransaccionLote::ejecutar(const QByteArray& sql) {
    if (sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const ErrorBaseDatos falla(explicar(db_));
        anotarSentencia(QString::fromUtf8(sql), QString::fromUtf8(sqlite3_errmsg(db_)));
        throw falla;
    }
}

qint64 TransaccionLote::entero(const char* pragma) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, pragma, -1, &s, nullptr) != SQLITE_OK || sqlite3_step(s) != SQLITE_ROW) {
        const ErrorBaseDatos falla(explicar(db_));
        sqlite3_finalize(s);
        throw falla;
    }
    const qint64 n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

} // namespace store
