// What the user reads of a statement that failed or that a read-only
// database refused: the cause in Spanish with the engine's words as its
// detail, never the statement. The statement goes to the debug log, for
// whoever looks into the failure.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "estado.h"
#include "importacion.h"
#include "sololectura.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

// Runs a statement that must fail; its message.
QString falla(const std::function<void()>& trabajo) {
    try {
        trabajo();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(no falló)");
}

// The log line that carries a statement.
void esperarEnElRegistro(const QString& sql) {
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QRegularExpression::escape(sql)));
}

QByteArray leer(const QString& archivo) {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestMensajesBd : public QObject {
    Q_OBJECT

private slots:
    void init() { QLoggingCategory::setFilterRules(QStringLiteral("zeagron.sql.debug=true")); }

    void fallasSinLaSentencia() {
        CarpetaPrograma carpeta;
        const QString insertar = QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (?, ?)");
        store::ejecutar(insertar, {701, QStringLiteral("uno")});
        const QString sinTabla = QStringLiteral("SELECT AnalisisNombre FROM NoExiste WHERE AnalisisID = ?");
        const struct {
            const char* que;
            QString sql;
            std::function<void()> correr;
            QString esperado;
        } casos[] = {
            {"clave repetida", insertar,
             [&] {
                 store::ejecutar(insertar, {701, QStringLiteral("otro")});
             },
             QStringLiteral("se repite una clave que debe ser única (detalle: UNIQUE constraint failed: "
                            "Analisis.AnalisisID)")},
            {"valores de menos", insertar, [&] { store::ejecutar(insertar, {702}); },
             QStringLiteral("La sentencia espera 2 valores y recibió 1.")},
            {"tabla que no existe", sinTabla,
             [&] {
                 store::Consulta q;
                 q.abrir(sinTabla, {1});
             },
             QStringLiteral("la base de datos informó un error (detalle: no such table: NoExiste)")},
        };
        for (const auto& c : casos) {
            esperarEnElRegistro(c.sql);
            const QString mensaje = falla(c.correr);
            QVERIFY2(mensaje == c.esperado, qPrintable(QStringLiteral("%1: %2").arg(c.que, mensaje)));
        }
    }

    // Every way a write reaches a database opened only for reading is
    // refused in the same words: the cause, the engine's text, and nothing
    // of the statement.
    void rechazadasEnSoloLectura() {
        CarpetaPrograma carpeta;
        const QString archivo = carpeta.archivo(kArchivoBaseDatos);
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        const QByteArray bytes = leer(archivo);
        {
            SoloLectura ro(carpeta.ruta());
            QVERIFY2(ro.hecha(), qPrintable(ro.falla()));
            store::BDGranolex().abrir(archivo);
            QVERIFY(!store::BDGranolex().causaSoloLectura().isEmpty());
            const QString esperado =
                store::causaEscrituraRechazada() + QStringLiteral(" (detalle: attempt to write a readonly database)");
            const QString cambiar = QStringLiteral("UPDATE Analisis SET AnalisisNombre = ? WHERE AnalisisID = ?");
            const QString borrar = QStringLiteral("DELETE FROM Escenarios WHERE EscenarioID = ?");
            const struct {
                const char* que;
                QString sql;
                std::function<void()> correr;
            } casos[] = {
                {"una fila", cambiar,
                 [&] {
                     store::ejecutar(cambiar, {QStringLiteral("x"), 1});
                 }},
                {"por qryAux", borrar, [&] { EjecutarConsulta(borrar, {1}); }},
                {"en una transacción", borrar,
                 [&] {
                     store::Transaccion t;
                     store::ejecutar(borrar, {2});
                     t.confirmar();
                 }},
                // Refused at its first write, before any row.
                {"importar núcleos", QStringLiteral("PRAGMA user_version"),
                 [&] { store::importacion::importarNucleos(carpeta.archivo("data/nucleos.dat")); }},
            };
            for (const auto& c : casos) {
                esperarEnElRegistro(c.sql);
                const QString mensaje = falla(c.correr);
                QVERIFY2(mensaje == esperado, qPrintable(QStringLiteral("%1: %2").arg(c.que, mensaje)));
            }
            store::BDGranolex().cerrar();
        }
        QVERIFY(leer(archivo) == bytes);
    }
};

QTEST_GUILESS_MAIN(TestMensajesBd)
#include "test_mensajesbd.moc"
