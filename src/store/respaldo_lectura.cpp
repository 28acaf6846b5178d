// The two restores and the check of an archive. Each member is read a row
// at a time; each row is checked and, in a restore, bound by position to a
// prepared insert and written at once, inside one transaction that rolls
// back on the first fault.

#include "basedatos.h"
#include "lineasrespaldo.h"
#include "lote.h"
#include "respaldo.h"
#include "respaldo_campos.h"

#include <QHash>
#include <QSet>
#include <QSqlDriver>

#include <sqlite3.h>

#include <limits>
#include <optional>
#include <vector>

namespace store::respaldo {

namespace {

// The SQLite connection under the shared one, for statements run by the
// hundred thousand: bound by position through the C interface, with the
// error code at hand for a message in Spanish. Everything runs in one bulk
// transaction (lote.h), rolled back unless confirmed, whose pages beyond a
// fixed share of memory go to the file before the commit.
class Escritor {
public:
    Escritor() {
        const QSqlDatabase bd = BDGranolex().bd();
        const QVariant h = bd.driver() ? bd.driver()->handle() : QVariant();
        if (!bd.isOpen() || !h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
            throw ErrorBaseDatos(QStringLiteral("La base de datos no está abierta."));
        db_ = *static_cast<sqlite3* const*>(h.data());
        lote_.emplace();
    }
    ~Escritor() {
        // The statements go before the transaction rolls back.
        for (sqlite3_stmt* s : sentencias_)
            sqlite3_finalize(s);
    }
    Escritor(const Escritor&) = delete;
    Escritor& operator=(const Escritor&) = delete;

    void ejecutar(const char* sql, const QString& lugar = QString()) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw falla(lugar);
    }

    sqlite3_stmt* preparar(const QString& sql) {
        sqlite3_stmt* s = nullptr;
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &s, nullptr) != SQLITE_OK)
            throw falla(QString());
        sentencias_.push_back(s);
        return s;
    }

    // Binds v[desde..] to s by position and runs it once. The place (member
    // and line) is put into words only when the row fails: building it for
    // every row cost more than binding the row.
    void correr(sqlite3_stmt* s, const std::vector<Valor>& v, size_t desde, const Tabla& t, int linea) {
        for (size_t k = desde; k < v.size(); ++k) {
            const int p = int(k - desde + 1);
            const Valor& x = v[k];
            switch (x.clase) {
            case Valor::Nulo:
                sqlite3_bind_null(s, p);
                break;
            case Valor::Entero:
                sqlite3_bind_int64(s, p, x.entero);
                break;
            case Valor::Real:
                sqlite3_bind_double(s, p, x.real);
                break;
            case Valor::Texto:
                // An empty view may have no address, which SQLite takes for NULL.
                sqlite3_bind_text(s, p, x.texto.isEmpty() ? "" : x.texto.data(), int(x.texto.size()), SQLITE_STATIC);
                break;
            }
        }
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            throw falla(donde(t, linea));
    }

    // The one whole number a selection gives; nothing when it is NULL.
    std::optional<qint64> entero(const char* sql) {
        sqlite3_stmt* s = preparar(QString::fromLatin1(sql));
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw falla(QString());
        std::optional<qint64> n;
        if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
            n = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        return n;
    }

    int cambios() const { return sqlite3_changes(db_); }
    qint64 ultimoId() const { return sqlite3_last_insert_rowid(db_); }

    void confirmar() { lote_->confirmar(); }

private:
    ErrorBaseDatos falla(const QString& lugar) const {
        const QString causa = explicar(db_);
        return ErrorBaseDatos(lugar.isEmpty() ? causa : lugar + QStringLiteral(": ") + causa);
    }

    sqlite3* db_ = nullptr;
    std::optional<TransaccionLote> lote_;
    std::vector<sqlite3_stmt*> sentencias_;
};

QString insercion(const Tabla& t, int desde) {
    QStringList nombres, marcas;
    for (qsizetype i = desde; i < t.columnas.size(); ++i) {
        nombres << t.columnas[i].nombre;
        marcas << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(t.tabla, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

// Reads one member row by row: empezar() before its first row, porFila for
// each. A member without byte-order mark that proves not to be UTF-8 is
// read again from its start as Windows-1252, after what its rows wrote is
// undone. Only such a member writes under a savepoint: the engine keeps a
// copy of every page a savepoint's rows reuse, which made replacing a
// large archive (whose rows reuse the pages just emptied) grow faster than
// the archive, and the program's own archives always carry the mark.
template <typename Empezar, typename PorFila>
void recorrer(const ArchivoZip& zip, const Tabla& t, const Topes& topes, Escritor* e, Empezar empezar,
              PorFila porFila) {
    Codificacion codificacion = Codificacion::Detectar;
    bool punto = false;
    std::vector<Valor> v(size_t(t.columnas.size()));
    // The lengths of the columns the rows go into; a check without an open
    // database has none to hold them to.
    const QList<int> largos = e || BDGranolex().abierta() ? largosDeclarados(t) : QList<int>(t.columnas.size(), 0);
    for (;;) {
        auto miembro = zip.abrir(t.miembro, topes.*t.tope);
        LectorFilas l([&miembro](char* destino, qsizetype maximo) { return miembro->leer(destino, maximo); }, t.miembro,
                      int(t.columnas.size()), codificacion, topes.fila);
        empezar();
        try {
            while (l.siguiente()) {
                if (e && !punto && l.detectando()) {
                    e->ejecutar("SAVEPOINT miembro");
                    punto = true;
                }
                leerFila(t, largos, l, v);
                porFila(l.numero(), v);
            }
            break;
        } catch (const NoEsUtf8&) {
            if (punto)
                e->ejecutar("ROLLBACK TO miembro");
            codificacion = Codificacion::Windows1252;
        }
    }
    if (punto)
        e->ejecutar("RELEASE miembro");
}

qint64 idDe(const Tabla& t, int linea, const Valor& v) {
    if (v.clase != Valor::Entero)
        throw ErrorArchivo(QStringLiteral("%1: falta el id (%2)").arg(donde(t, linea), t.columnas[0].nombre));
    return v.entero;
}

enum class Modo { Revisar, Reemplazar, Agregar };

constexpr qint64 kMayorId = std::numeric_limits<qint64>::max();

Resumen procesar(const ArchivoZip& zip, Modo modo, const Topes& topes = {}) {
    std::optional<Escritor> escritor;
    if (modo != Modo::Revisar)
        escritor.emplace();
    Escritor* w = escritor ? &*escritor : nullptr;
    const Tabla& ta = tablaAnalisis();
    const Tabla& te = tablaEscenarios();
    const Tabla& ts = tablaEstado();
    const bool agregar = modo == Modo::Agregar;

    qint64 baseAnalisis = 0, baseEscenarios = 0;
    if (modo == Modo::Reemplazar) {
        w->ejecutar("DELETE FROM Analisis");
        w->ejecutar("DELETE FROM Escenarios");
        w->ejecutar("DELETE FROM Estado");
    } else if (agregar) {
        baseAnalisis = w->entero("SELECT max(AnalisisID) FROM Analisis").value_or(0);
        // The database numbers the added scenarios after the highest id it
        // ever gave (AUTOINCREMENT), which may be above today's highest.
        baseEscenarios = w->entero("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'Escenarios'), "
                                   "0), coalesce((SELECT max(EscenarioID) FROM Escenarios), 0))")
                             .value_or(0);
    }

    Resumen r;
    QSet<qint64> analisis;
    QHash<qint64, qint64> nuevos;
    qint64 ultimo = baseAnalisis;
    sqlite3_stmt* insAnalisis = w ? w->preparar(insercion(ta, 0)) : nullptr;
    recorrer(
        zip, ta, topes, w,
        [&] {
            analisis.clear();
            nuevos.clear();
            ultimo = baseAnalisis;
            r.analisis = 0;
        },
        [&](int linea, std::vector<Valor>& v) {
            const qint64 id = idDe(ta, linea, v[0]);
            if (analisis.contains(id))
                throw ErrorArchivo(QStringLiteral("%1: el id %2 está repetido").arg(donde(ta, linea)).arg(id));
            analisis.insert(id);
            if (agregar) {
                if (ultimo == kMayorId)
                    throw ErrorArchivo(QStringLiteral("%1: no quedan ids de análisis libres después de %2")
                                           .arg(donde(ta, linea))
                                           .arg(ultimo));
                nuevos.insert(id, ++ultimo);
                v[0].entero = ultimo;
            }
            if (w)
                w->correr(insAnalisis, v, 0, ta, linea);
            ++r.analisis;
        });

    QSet<qint64> escenarios;
    qint64 ultimoEscenario = baseEscenarios;
    // Appended scenarios take new ids from the database.
    sqlite3_stmt* insEscenarios = w ? w->preparar(insercion(te, agregar ? 1 : 0)) : nullptr;
    recorrer(
        zip, te, topes, w,
        [&] {
            escenarios.clear();
            ultimoEscenario = baseEscenarios;
            r.escenarios = 0;
        },
        [&](int linea, std::vector<Valor>& v) {
            const qint64 id = idDe(te, linea, v[0]);
            if (escenarios.contains(id))
                throw ErrorArchivo(QStringLiteral("%1: el id %2 está repetido").arg(donde(te, linea)).arg(id));
            escenarios.insert(id);
            // A scenario belongs to an analysis of the same archive; one that
            // does not is a damaged archive, in either restore.
            if (v[1].clase != Valor::Entero || !analisis.contains(v[1].entero))
                throw ErrorArchivo(
                    QStringLiteral("%1: el escenario %2 es de un análisis que no está en el archivo (%3)")
                        .arg(donde(te, linea))
                        .arg(id)
                        .arg(v[1].clase == Valor::Entero ? QString::number(v[1].entero) : QStringLiteral("sin id")));
            if (agregar) {
                if (ultimoEscenario == kMayorId)
                    throw ErrorArchivo(QStringLiteral("%1: no quedan ids de escenario libres después de %2")
                                           .arg(donde(te, linea))
                                           .arg(ultimoEscenario));
                v[1].entero = nuevos.value(v[1].entero);
                w->correr(insEscenarios, v, 1, te, linea);
                ultimoEscenario = w->ultimoId();
            } else if (w) {
                w->correr(insEscenarios, v, 0, te, linea);
            }
            ++r.escenarios;
        });

    int filasEstado = 0;
    sqlite3_stmt* insEstado = w ? w->preparar(insercion(ts, 0)) : nullptr;
    recorrer(
        zip, ts, topes, w, [&] { filasEstado = 0; },
        [&](int linea, std::vector<Valor>& v) {
            if (++filasEstado > 1)
                throw ErrorArchivo(QStringLiteral("%1: hay más de una fila de estado").arg(donde(ts, linea)));
            if (modo == Modo::Reemplazar) {
                w->correr(insEstado, v, 0, ts, linea);
            } else if (agregar) {
                // The analysis shown is the restored one it named; one the
                // archive does not hold would name an unrelated analysis
                // here, so the current one stays.
                const bool mapeado = v[0].clase == Valor::Entero && nuevos.contains(v[0].entero);
                if (mapeado)
                    v[0].entero = nuevos.value(v[0].entero);
                sqlite3_stmt* s = w->preparar(
                    mapeado ? QStringLiteral("UPDATE Estado SET AnalisisId = ?, PrecioTrigo = ?, RegionId = ?")
                            : QStringLiteral("UPDATE Estado SET PrecioTrigo = ?, RegionId = ?"));
                w->correr(s, v, mapeado ? 0 : 1, ts, linea);
                if (w->cambios() == 0)
                    w->correr(insEstado, v, 0, ts, linea);
            }
        });
    if (filasEstado == 0)
        throw ErrorArchivo(QStringLiteral("%1: no tiene la fila de estado").arg(ts.miembro));
    if (w)
        w->confirmar();
    return r;
}

const QStringList& miembros() {
    static const QStringList m{kMiembroAnalisis, kMiembroEscenarios, kMiembroEstado};
    return m;
}

} // namespace

Resumen revisarRespaldo(const QString& archivo, const Topes& topes) {
    return procesar(ArchivoZip(archivo, miembros()), Modo::Revisar, topes);
}

Resumen revisarRespaldoDe(const QByteArray& datos, const Topes& topes) {
    return procesar(ArchivoZip(datos, miembros()), Modo::Revisar, topes);
}

void reemplazarDatos(const QString& archivo) {
    procesar(ArchivoZip(archivo, miembros()), Modo::Reemplazar);
}

void agregarDatos(const QString& archivo) {
    procesar(ArchivoZip(archivo, miembros()), Modo::Agregar);
}

} // namespace store::respaldo
