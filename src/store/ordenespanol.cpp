/*
 * Gives SQLite a collation that compares UTF-8 texts with one shared Qt collator for Spanish as
 * used in Argentina, digits compared by value; ties the collator reports are broken by plain
 * UTF-16 comparison, so two different texts never compare equal.
 */
#include "ordenespanol.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace store {
namespace {

const QCollator& collator() {
    static const QCollator c = [] {
        QCollator r(QLocale(QLocale::Spanish, QLocale::Argentina));
        r.setNumericMode(true);
        return r;
    }();
    return c;
}

int comparar(void*, int largoA, const void* a, int largoB, const void* b) {
    return compararEspanol(QString::fromUtf8(static_cast<const char*>(a), largoA),
                           QString::fromUtf8(static_cast<const char*>(b), largoB));
}

} // namespace

int compararEspanol(const QString& a, const QString& b) {
    const int r = collator().compare(a, b);
    // Texts the collation holds equal keep a fixed order between them.
    return r != 0 ? r : QString::compare(a, b);
}

void registrarOrdenEspanol(const QSqlDatabase& bd) {
    const QVariant h = bd.driver() ? bd.driver()->handle() : QVariant();
    // Does nothing unless the driver hands out a raw SQLite handle, so a connection of another
    // driver goes without the collation.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return;
    sqlite3* conexion = *static_cast<sqlite3* const*>(h.data());
    if (conexion)
        sqlite3_create_collation_v2(conexion, "ESPANOL", SQLITE_UTF8, nullptr, comparar, nullptr);
}

} // namespace store
