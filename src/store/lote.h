#pragma once
// A transaction of bulk work on the shared connection: a restore, the
// regions import.

#include <QByteArray>

struct sqlite3;

namespace store {

// The memory a bulk transaction keeps its changed pages in, in bytes; past
// it they go out to the file before the commit.
inline constexpr qint64 kMemoriaLote = 64LL * 1024 * 1024;

// The connection keeps an ordinary transaction's pages in memory until it
// commits, so that a journal a crash leaves always holds the file's first
// page (see diario.h). Bulk work may change far more pages than memory
// should hold: this transaction keeps kMemoriaLote of them and writes the
// rest to the file as it goes. Before any of them it rewrites the file's
// first page as it is, so the journal holds that page first of all, synced
// before any page reaches the file: a crash at any point leaves a journal
// the next start knows for the file's own. The file is held for writing
// from the start, and for reading too once pages go out, until the end.
// Rolls back unless confirmed; the connection then keeps its transactions
// in memory again.
class TransaccionLote {
public:
    TransaccionLote();
    ~TransaccionLote();
    TransaccionLote(const TransaccionLote&) = delete;
    TransaccionLote& operator=(const TransaccionLote&) = delete;
    void confirmar();

private:
    // Rolls back what was not confirmed and gives the connection back its
    // settings.
    void terminar();
    void ejecutar(const QByteArray& sql);
    qint64 entero(const char* pragma);

    sqlite3* db_ = nullptr;
    qint64 cacheAntes_ = 0;
    bool derrame_ = false;
    bool activa_ = false;
};

} // namespace store
