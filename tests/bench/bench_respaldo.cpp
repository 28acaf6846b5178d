// How long the data operations take on a full database, and what they cost
// in memory. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_respaldo [respaldo [analyses...]|tope|bombas|otros]
// respaldo: the backup of 1,000 and 5,000 analyses (or those given) with 10
//   scenarios each, and its two restores, beside the limit of the same work:
//   reading the archive's members plus a prepared INSERT of the same rows,
//   bound by position, in one transaction (the rows converted beforehand).
//   Each job runs 7 times: min, median and p90; the peak memory of a restore
//   is measured above what the process held before it; last, how restores
//   and limits grow from the first size to the last.
// crecimiento [A B VECES]: the growth of both restores and of their limits
//   from A analyses (1,000) to B (5,000), the two sizes taken in turn VECES
//   times (15) in one process, so that a slow spell of the machine falls on
//   both alike: min, median and p90 of each, and the growth of each figure.
// perfil [N VECES [agregar]]: only the restore of N analyses, for a profiler.
// tope: the largest archive the restores accept, its members just under their
//   caps (36,000 analyses whose observations fill analisis.txt, with 10
//   scenarios each), restored once each way: the peak memory each adds to
//   what the process held before it.
// bombas: hostile archives (members that expand to tens of MB) checked.
// otros: the regions import of 20,000 curve rows and the compaction
//   of a 4 MB database.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "compactacion.h"
#include "importacion.h"
#include "lineasrespaldo.h"
#include "medicion.h"
#include "regionesgrandes.h"
#include "respaldo.h"
#include "zipmemoria.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTextStream>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <variant>

namespace {

using medicion::Cifras;

// Run times of a job, in milliseconds; preparar runs untimed before each.
Cifras medir(int veces, const std::function<void()>& trabajo, const std::function<void()>& preparar = {}) {
    QList<double> ms;
    for (int i = 0; i < veces; ++i) {
        if (preparar)
            preparar();
        QElapsedTimer t;
        t.start();
        trabajo();
        ms << double(t.nsecsElapsed()) / 1e6;
    }
    return medicion::cifras(ms);
}

QString texto(const Cifras& c) {
    return QStringLiteral("min %1 ms, mediana %2 ms, p90 %3 ms")
        .arg(c.minimo, 0, 'f', 1)
        .arg(c.mediana, 0, 'f', 1)
        .arg(c.p90, 0, 'f', 1);
}

// The process's resident memory now and at its peak since the last reset, KiB.
qint64 memoria(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(qsizetype(strlen(campo))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The peak memory a job adds to what the process held before it, in KiB.
qint64 picoDe(const std::function<void()>& trabajo) {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5"); // resets the peak to the current size
    f.close();
    const qint64 antes = memoria("VmRSS:");
    trabajo();
    return memoria("VmHWM:") - antes;
}

void llenarAnalisis(int cantidad) {
    store::ejecutar("DELETE FROM Escenarios");
    store::ejecutar("DELETE FROM Analisis");
    store::Transaccion t;
    for (int a = 1; a <= cantidad; ++a) {
        store::ejecutar(
            "INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones, AnalisisTituloGrafico, "
            "AnalisisCostoFertTn, AnalisisNDispRef, AnalisisFertilizanteID) VALUES (?, ?, ?, ?, ?, ?, 1)",
            {a, QStringLiteral("Análisis %1").arg(a), QStringLiteral("Lote \"%1\"\r\nsegunda línea").arg(a),
             QStringLiteral("Rendimiento"), 650.5 + a / 3.0, 40.0 + a / 7.0});
        for (int e = 0; e < 10; ++e)
            store::ejecutar(
                "INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, EscenarioCultivarID, "
                "EscenarioToposecuenciaID, EscenarioPosicionEnTopo, EscenarioSerieCodigo, EscenarioCondicionHidrica, "
                "EscenarioModEnfermedad, EscenarioModFosforo, EscenarioModAzufre, EscenarioP80, EscenarioProm, "
                "EscenarioP20, EscenarioIndice, EscenarioP80ValorA, EscenarioP80ValorB, EscenarioP80ValorC, "
                "EscenarioPromValorA, EscenarioPromValorB, EscenarioPromValorc, EscenarioP20ValorA, "
                "EscenarioP20ValorB, "
                "EscenarioP20Valorc, EscenarioP80Funcion, EscenarioPromFuncion, EscenarioP20Funcion, "
                "EscenarioCondicionSuelo, EscenarioColor, EscenarioPorcentajeCarbono, EscenarioFechaSiembra, "
                "EscenarioFenologia, ESCENARIOINDICEFENOLOGIA) VALUES (?, ?, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, 'y = a + bx + cx2', 'y = a + bx + cx2', 'y = a + bx + cx2', 2, 255, 1.8, "
                "'01-Dic', 1, ?)",
                {a, QStringLiteral("Escenario %1").arg(e), e * 6, 4000.0 + e / 3.0, 35.1 / (e + 1), -0.07 / (e + 3),
                 4100.0 + e / 7.0, 33.3 / (e + 1), -0.06 / (e + 3), 3900.0 + e / 9.0, 31.1 / (e + 1), -0.05 / (e + 3),
                 e * 2});
    }
    t.confirmar();
}

sqlite3* conexion() {
    const QVariant h = store::BDGranolex().bd().driver()->handle();
    return *static_cast<sqlite3* const*>(h.data());
}

// The rows of a member converted beforehand, ready to bind.
using Valor = std::variant<std::monostate, qint64, double, QByteArray>;
using Filas = QList<QList<Valor>>;

Filas convertir(const store::respaldo::Tabla& t, const QByteArray& bytes) {
    using namespace store::respaldo;
    Filas filas;
    for (const Linea& l : partirLineas(decodificar(bytes))) {
        QList<Valor> f;
        for (qsizetype i = 0; i < t.columnas.size(); ++i) {
            const Campo c = i < l.campos.size() ? l.campos[i] : Campo{};
            if (c.texto.isEmpty() && t.columnas[i].tipo != Tipo::Texto)
                f << std::monostate{};
            else if (t.columnas[i].tipo == Tipo::Texto)
                f << (c.vacioDesnudo() ? Valor{} : Valor{c.texto.toUtf8()});
            else if (t.columnas[i].tipo == Tipo::Logico)
                f << Valor{qint64(leerLogico(c.texto).value_or(false))};
            else if (const auto n = leerEntero(c.texto))
                f << Valor{*n};
            else
                f << Valor{leerReal(c.texto).value_or(0)};
        }
        filas << f;
    }
    return filas;
}

// The limit: a prepared INSERT per row, bound by position, one transaction.
void insertarCrudo(const store::respaldo::Tabla& t, const Filas& filas, int desde) {
    sqlite3* db = conexion();
    QStringList nombres, marcas;
    for (qsizetype i = desde; i < t.columnas.size(); ++i) {
        nombres << t.columnas[i].nombre;
        marcas << "?";
    }
    const QByteArray sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.tabla, nombres.join(", "), marcas.join(", ")).toUtf8();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    for (const auto& f : filas) {
        for (qsizetype i = desde; i < f.size(); ++i) {
            const int p = int(i - desde + 1);
            const Valor& v = f[i];
            if (const auto* n = std::get_if<qint64>(&v))
                sqlite3_bind_int64(s, p, *n);
            else if (const auto* x = std::get_if<double>(&v))
                sqlite3_bind_double(s, p, *x);
            else if (const auto* b = std::get_if<QByteArray>(&v))
                sqlite3_bind_text(s, p, b->constData(), int(b->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(s, p);
        }
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

// The limit of replacing: the three tables emptied and the rows inserted
// raw, in one transaction.
void reemplazoCrudo(const Filas& analisis, const Filas& escenarios, const Filas& estado) {
    using namespace store::respaldo;
    store::Transaccion t;
    store::ejecutar("DELETE FROM Analisis");
    store::ejecutar("DELETE FROM Escenarios");
    store::ejecutar("DELETE FROM Estado");
    insertarCrudo(tablaAnalisis(), analisis, 0);
    insertarCrudo(tablaEscenarios(), escenarios, 0);
    insertarCrudo(tablaEstado(), estado, 0);
    t.confirmar();
}

// The limit of adding: the analyses under the ids given, the scenarios
// numbered by the database, in one transaction.
void agregadoCrudo(const Filas& analisis, const Filas& escenarios) {
    using namespace store::respaldo;
    store::Transaccion t;
    insertarCrudo(tablaAnalisis(), analisis, 0);
    insertarCrudo(tablaEscenarios(), escenarios, 1);
    t.confirmar();
}

// The analyses given the ids after the first `desde`.
Filas renumeradas(Filas analisis, int desde) {
    for (qsizetype i = 0; i < analisis.size(); ++i)
        analisis[i][0] = qint64(desde + i + 1);
    return analisis;
}

void respaldo(QTextStream& out, const CarpetaPrograma& carpeta, const QList<int>& cantidades) {
    using namespace store::respaldo;
    const QStringList nombres{kMiembroAnalisis, kMiembroEscenarios, kMiembroEstado};
    // Medians of each size, for the growth from the first size to the last.
    struct Medianas {
        double reemplazo, agregado, crudoReemplazo, crudoAgregado;
    };
    QList<Medianas> medianas;
    for (int cantidad : cantidades) {
        llenarAnalisis(cantidad);
        const QString copia = carpeta.archivo(QStringLiteral("copia%1.zip").arg(cantidad));
        const Cifras guardar = medir(5, [&] { guardarRespaldo(copia); });
        const auto miembros = store::leerMiembros(copia, nombres);
        qint64 textoBytes = 0;
        for (const auto& m : miembros)
            textoBytes += m.size();
        out << cantidad << " análisis x 10 escenarios: archivo " << QFileInfo(copia).size() / 1024 << " KiB, texto "
            << textoBytes / 1024 << " KiB\n";
        out << "  respaldo: " << texto(guardar) << "\n";

        // The limit, from rows converted beforehand.
        const Filas analisis = convertir(tablaAnalisis(), miembros.value(kMiembroAnalisis));
        const Filas escenarios = convertir(tablaEscenarios(), miembros.value(kMiembroEscenarios));
        const Filas estado = convertir(tablaEstado(), miembros.value(kMiembroEstado));
        const Cifras lectura = medir(7, [&] { (void)store::leerMiembros(copia, nombres); });
        const Cifras crudoReemplazo = medir(7, [&] { reemplazoCrudo(analisis, escenarios, estado); });
        const Filas nuevos = renumeradas(analisis, cantidad);
        const Cifras crudoAgregado = medir(
            7, [&] { agregadoCrudo(nuevos, escenarios); },
            [&] {
                store::ejecutar("DELETE FROM Escenarios WHERE EscenarioAnalisisID > ?", {cantidad});
                store::ejecutar("DELETE FROM Analisis WHERE AnalisisID > ?", {cantidad});
            });
        out << "  lectura de los miembros: " << texto(lectura) << "\n";
        out << "  límite reemplazando (lectura + inserción cruda): mediana " << lectura.mediana + crudoReemplazo.mediana
            << " ms (inserción " << texto(crudoReemplazo) << ")\n";
        out << "  límite agregando (lectura + inserción cruda): mediana " << lectura.mediana + crudoAgregado.mediana
            << " ms (inserción " << texto(crudoAgregado) << ")\n";

        // Each timed restore starts from the archive's rows: the limit above
        // left twice as many, which the first replace would delete.
        reemplazarDatos(copia);
        const Cifras reemplazar = medir(7, [&] { reemplazarDatos(copia); });
        out << "  recuperación reemplazando: " << texto(reemplazar) << ", "
            << reemplazar.mediana / (lectura.mediana + crudoReemplazo.mediana) << " veces el límite\n";
        const Cifras agregar = medir(
            7, [&] { agregarDatos(copia); }, [&] { reemplazarDatos(copia); });
        out << "  recuperación agregando: " << texto(agregar) << ", "
            << agregar.mediana / (lectura.mediana + crudoAgregado.mediana) << " veces el límite\n";
        const qint64 picoReemplazo = picoDe([&] { reemplazarDatos(copia); });
        const qint64 picoAgregado = picoDe([&] { agregarDatos(copia); });
        out << "  memoria pico sobre la previa: reemplazando " << picoReemplazo << " KiB, agregando " << picoAgregado
            << " KiB (" << double(qMax(picoReemplazo, picoAgregado)) * 1024 / double(textoBytes)
            << " veces el texto del archivo)\n";
        medianas.append({reemplazar.mediana, agregar.mediana, lectura.mediana + crudoReemplazo.mediana,
                         lectura.mediana + crudoAgregado.mediana});
        out.flush();
    }
    if (medianas.size() > 1) {
        const Medianas &a = medianas.first(), &b = medianas.last();
        out << "crecimiento de " << cantidades.first() << " a " << cantidades.last() << " análisis ("
            << double(cantidades.last()) / cantidades.first() << " veces los datos): reemplazando "
            << b.reemplazo / a.reemplazo << " veces (límite " << b.crudoReemplazo / a.crudoReemplazo << "), agregando "
            << b.agregado / a.agregado << " veces (límite " << b.crudoAgregado / a.crudoAgregado << ")\n";
    }
}

// Each size of the growth benchmark: its archive, its rows converted for the
// limit, and the times taken in turn with the other size.
struct Tamano {
    int cantidad = 0;
    QString copia;
    Filas analisis, escenarios, estado, nuevos;
    QList<double> reemplazo, agregado, lectura, crudoReemplazo, crudoAgregado;
};

void crecimiento(QTextStream& out, const CarpetaPrograma& carpeta, int a, int b, int veces) {
    using namespace store::respaldo;
    const QStringList nombres{kMiembroAnalisis, kMiembroEscenarios, kMiembroEstado};
    QList<Tamano> tamanos(2);
    tamanos[0].cantidad = a;
    tamanos[1].cantidad = b;
    for (Tamano& t : tamanos) {
        llenarAnalisis(t.cantidad);
        t.copia = carpeta.archivo(QStringLiteral("crecimiento%1.zip").arg(t.cantidad));
        guardarRespaldo(t.copia);
        const auto miembros = store::leerMiembros(t.copia, nombres);
        t.analisis = convertir(tablaAnalisis(), miembros.value(kMiembroAnalisis));
        t.escenarios = convertir(tablaEscenarios(), miembros.value(kMiembroEscenarios));
        t.estado = convertir(tablaEstado(), miembros.value(kMiembroEstado));
        t.nuevos = renumeradas(t.analisis, t.cantidad);
    }
    auto ms = [](const std::function<void()>& trabajo) {
        QElapsedTimer r;
        r.start();
        trabajo();
        return double(r.nsecsElapsed()) / 1e6;
    };
    for (int i = 0; i < veces; ++i) {
        for (Tamano& t : tamanos) {
            // Every timed job starts from the archive's rows alone.
            reemplazarDatos(t.copia);
            t.reemplazo << ms([&] { reemplazarDatos(t.copia); });
            t.agregado << ms([&] { agregarDatos(t.copia); });
            t.lectura << ms([&] { (void)store::leerMiembros(t.copia, nombres); });
            reemplazarDatos(t.copia);
            t.crudoReemplazo << ms([&] { reemplazoCrudo(t.analisis, t.escenarios, t.estado); });
            t.crudoAgregado << ms([&] { agregadoCrudo(t.nuevos, t.escenarios); });
        }
    }
    struct Serie {
        const char* nombre;
        QList<double> Tamano::*tiempos;
    };
    const Serie series[] = {{"recuperación reemplazando", &Tamano::reemplazo},
                            {"recuperación agregando", &Tamano::agregado},
                            {"lectura de los miembros", &Tamano::lectura},
                            {"inserción cruda reemplazando", &Tamano::crudoReemplazo},
                            {"inserción cruda agregando", &Tamano::crudoAgregado}};
    auto informar = [&](const char* nombre, const Cifras& x, const Cifras& y) {
        out << "  " << nombre << ": " << a << ": " << texto(x) << "; " << b << ": " << texto(y) << "; crece "
            << QString::number(y.minimo / x.minimo, 'f', 2) << " veces en el mínimo, "
            << QString::number(y.mediana / x.mediana, 'f', 2) << " en la mediana\n";
    };
    out << a << " y " << b << " análisis x 10 escenarios, tomados por turno " << veces << " veces:\n";
    for (const Serie& s : series)
        informar(s.nombre, medicion::cifras(tamanos[0].*s.tiempos), medicion::cifras(tamanos[1].*s.tiempos));
    // The limits: reading plus the raw insert, summed run by run.
    for (const auto& [nombre, crudo] : {std::pair{"límite reemplazando", &Tamano::crudoReemplazo},
                                        std::pair{"límite agregando", &Tamano::crudoAgregado}}) {
        Cifras c[2];
        for (int k = 0; k < 2; ++k) {
            QList<double> suma;
            for (int i = 0; i < veces; ++i)
                suma << tamanos[k].lectura[i] + (tamanos[k].*crudo)[i];
            c[k] = medicion::cifras(suma);
        }
        informar(nombre, c[0], c[1]);
    }
    out.flush();
}

void tope(QTextStream& out, const CarpetaPrograma& carpeta) {
    using namespace store::respaldo;
    constexpr int kAnalisis = 36000;
    llenarAnalisis(kAnalisis);
    // The observations lengthened until analisis.txt nearly meets its cap.
    const qint64 analisis = miembrosDelRespaldo().value(0).second.size();
    const qint64 falta = (kTopeAnalisis - 256 * 1024 - analisis) / kAnalisis;
    if (falta > 0)
        store::ejecutar("UPDATE Analisis SET AnalisisObservaciones = AnalisisObservaciones || ?",
                        {QString(int(falta), u'o')});
    const QString copia = carpeta.archivo(QStringLiteral("tope.zip"));
    guardarRespaldo(copia);
    const auto miembros = store::leerMiembros(copia, {kMiembroAnalisis, kMiembroEscenarios, kMiembroEstado});
    out << "archivo de " << QFileInfo(copia).size() / 1024 << " KiB: analisis.txt "
        << miembros.value(kMiembroAnalisis).size() / 1024 << " KiB (tope " << kTopeAnalisis / 1024
        << "), escenario.txt " << miembros.value(kMiembroEscenarios).size() / 1024 << " KiB (tope "
        << kTopeEscenarios / 1024 << ")\n";
    const QString base = carpeta.archivo(QStringLiteral("zeagron2.mdb"));
    out << "base de datos: " << QFileInfo(base).size() / 1024 << " KiB\n";
    out.flush();
    QElapsedTimer t;
    t.start();
    const qint64 reemplazo = picoDe([&] { reemplazarDatos(copia); });
    out << "recuperación reemplazando: " << t.elapsed() << " ms, memoria pico sobre la previa " << reemplazo / 1024
        << " MiB\n";
    out.flush();
    t.start();
    const qint64 agregado = picoDe([&] { agregarDatos(copia); });
    out << "recuperación agregando: " << t.elapsed() << " ms, memoria pico sobre la previa " << agregado / 1024
        << " MiB; base de datos después: " << QFileInfo(base).size() / 1024 << " KiB\n";
}

void bombas(QTextStream& out, const CarpetaPrograma& carpeta) {
    using namespace store::respaldo;
    QByteArray lineas;
    while (lineas.size() < 25 * 1024 * 1024)
        lineas += "\"1\";\"1\";\"1\"\r\n";
    struct Caso {
        const char* nombre;
        QList<QPair<QString, QByteArray>> miembros;
    };
    const QList<Caso> casos{
        {"estado.txt de 25 MB", {{"analisis.txt", ""}, {"escenario.txt", ""}, {"estado.txt", lineas}}},
        {"analisis.txt de 25 MB",
         {{"analisis.txt", lineas}, {"escenario.txt", ""}, {"estado.txt", "\"1\";\"1\";\"1\""}}},
    };
    for (const Caso& c : casos) {
        const QString archivo = carpeta.archivo("bomba.zip");
        store::escribirZip(archivo, c.miembros);
        QString error;
        QElapsedTimer t;
        t.start();
        const qint64 pico = picoDe([&] {
            try {
                (void)revisarRespaldo(archivo);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
        });
        out << c.nombre << " (archivo de " << QFileInfo(archivo).size() / 1024 << " KiB): rechazada en "
            << t.nsecsElapsed() / 1e6 << " ms, memoria pico " << pico << " KiB: " << error << "\n";
    }
}

void otros(QTextStream& out, const CarpetaPrograma& carpeta) {
    const QString dat = regionesGrandes(carpeta, 20000);
    out << "importación de núcleos: " << texto(medir(5, [&] { store::importacion::importarNucleos(dat); })) << "\n";

    // A database of about 4 MB with deleted rows to reclaim.
    llenarAnalisis(1000);
    store::ejecutar("DELETE FROM Escenarios WHERE EscenarioID % 4 = 0");
    out << "tamaño antes de compactar: " << QFileInfo(carpeta.archivo("zeagron2.mdb")).size() / 1024 << " KiB\n";
    const Cifras compactar = medir(5, [&] { store::compactarBaseDatos(carpeta.ruta()); });
    out << "compactación (" << QFileInfo(carpeta.archivo("zeagron2.mdb")).size() / 1024 << " KiB): " << texto(compactar)
        << "\n";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    CarpetaPrograma carpeta;
    const QString que = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (que.isEmpty() || que == "respaldo") {
        QList<int> cantidades;
        for (int i = 2; i < argc; ++i)
            cantidades << QByteArray(argv[i]).toInt();
        respaldo(out, carpeta, cantidades.isEmpty() ? QList<int>{1000, 5000} : cantidades);
    }
    if (que == "crecimiento") {
        auto arg = [&](int i, int porDefecto) { return argc > i ? QByteArray(argv[i]).toInt() : porDefecto; };
        crecimiento(out, carpeta, arg(2, 1000), arg(3, 5000), arg(4, 15));
    }
    if (que == "perfil") {
        // perfil N VECES MODO: only the restore of N analyses, VECES times,
        // replacing or adding (MODO "agregar"), for a profiler.
        const int cantidad = argc > 2 ? QByteArray(argv[2]).toInt() : 5000;
        const int veces = argc > 3 ? QByteArray(argv[3]).toInt() : 20;
        const bool agregando = argc > 4 && QByteArray(argv[4]) == "agregar";
        llenarAnalisis(cantidad);
        const QString copia = carpeta.archivo(QStringLiteral("perfil.zip"));
        store::respaldo::guardarRespaldo(copia);
        auto cpu = [] {
            timespec ts{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
            return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
        };
        QList<double> ms, msCpu;
        for (int i = 0; i < veces; ++i) {
            store::respaldo::reemplazarDatos(copia);
            QElapsedTimer t;
            t.start();
            const double c0 = cpu();
            if (agregando)
                store::respaldo::agregarDatos(copia);
            else
                store::respaldo::reemplazarDatos(copia);
            ms.append(t.nsecsElapsed() / 1e6);
            msCpu.append(cpu() - c0);
        }
        out << cantidad << (agregando ? " agregando: " : " reemplazando: ") << texto(medicion::cifras(ms))
            << "; tiempo de procesador " << texto(medicion::cifras(msCpu)) << "\n";
    }
    if (que == "tope")
        tope(out, carpeta);
    if (que.isEmpty() || que == "bombas")
        bombas(out, carpeta);
    if (que.isEmpty() || que == "otros")
        otros(out, carpeta);
    return 0;
}
