// mkdb: makes a new SQLite database file from SQL script files.
//
//   mkdb OUTPUT SCRIPT [SCRIPT...]
//
// The output is written to OUTPUT.tmp first and renamed at the end, so a
// failed build never leaves a half-made database behind.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

static bool leer(const char* ruta, std::string& texto) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f)
        return false;
    std::ostringstream s;
    s << f.rdbuf();
    texto = s.str();
    return true;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: mkdb SALIDA SCRIPT [SCRIPT...]\n");
        return 2;
    }
    const std::string salida = argv[1];
    const std::string temporal = salida + ".tmp";
    std::remove(temporal.c_str());

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temporal.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: no se pudo crear %s\n", temporal.c_str());
        return 1;
    }
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = 2; ok && i < argc; ++i) {
        std::string sql;
        if (!leer(argv[i], sql)) {
            std::fprintf(stderr, "mkdb: no se pudo leer %s\n", argv[i]);
            ok = false;
            break;
        }
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "mkdb: %s: %s\n", argv[i], error ? error : "error");
            sqlite3_free(error);
            ok = false;
        }
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok || std::rename(temporal.c_str(), salida.c_str()) != 0) {
        std::remove(temporal.c_str());
        return 1;
    }
    return 0;
}
