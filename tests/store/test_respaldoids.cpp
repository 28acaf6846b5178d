// The id fields of the backup archive (analysis, scenario, fertilizer and
// the state's analysis): whole numbers of 64 bits, read and written whole,
// and anything else refused with the member, the line and the field.

#include "archivosrespaldo.h"
#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "respaldo.h"
#include "volcado.h"

#include <QLocale>
#include <QTest>

using namespace store::respaldo;

// Checks that 64-bit ids in backup archives are read and written exactly, and that bad ids are
// refused. campoId builds a three-member older-format zip with one id field edited, then restores
// it once replacing and once appending. It either expects an error naming member, line and field
// with every user table unchanged, or reads the newest row back and requires SQLite's integer
// type. escribirId puts one value into a sample row's fertilizer id and saves a backup. It then
// expects either a refusal naming table, row and column, or the same integer after restoring that
// backup.
class TestRespaldoIds : public QObject {
    Q_OBJECT

private slots:
    // es_AR writes decimals with a comma and groups digits with periods, so any locale-dependent
    // number handling in backup or restore would show up as a mismatch here.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("es_AR"))); }
    // Puts the C locale back so later tests start from the usual default.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // One id field of an older archive given a value: taken whole, or
    // refused by both restores, which then change nothing.
    void campoId_data() {
        QTest::addColumn<QString>("miembro");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje"); // empty: accepted

        // INT64_MAX, and one past it, which no signed 64-bit integer can hold.
        const QString mayor = QStringLiteral("9223372036854775807");
        const QString pasado = QStringLiteral("9223372036854775808");
        const auto rechazo = [](const char* miembro, const char* campo, const QString& valor) {
            return QStringLiteral("%1, línea 1: el campo %2 no es un id válido: \"%3\"")
                .arg(QLatin1String(miembro), QLatin1String(campo), valor);
        };
        QTest::newRow("análisis, el mayor") << "analisis.txt" << 0 << mayor << QString();
        // INT64_MIN, the other end of the accepted range.
        QTest::newRow("análisis, el menor") << "analisis.txt" << 0 << "-9223372036854775808" << QString();
        QTest::newRow("análisis, pasado el mayor")
            << "analisis.txt" << 0 << pasado << rechazo("analisis.txt", "AnalisisID", pasado);
        // 4294967301.5 is above 32 bits and has a fraction, so an id stored as a real would not
        // reject it by range alone.
        QTest::newRow("análisis, con fracción")
            << "analisis.txt" << 0 << "4294967301.5" << rechazo("analisis.txt", "AnalisisID", "4294967301.5");
        QTest::newRow("fertilizante, el mayor") << "analisis.txt" << 29 << mayor << QString();
        QTest::newRow("fertilizante, pasado el mayor")
            << "analisis.txt" << 29 << pasado << rechazo("analisis.txt", "AnalisisFertilizanteID", pasado);
        // An exponent form is refused even though 1E3 names a whole number.
        QTest::newRow("fertilizante aplicado, con exponente")
            << "analisis.txt" << 39 << "1E3" << rechazo("analisis.txt", "AnalisisNDispRefFert2ID", "1E3");
        QTest::newRow("escenario, pasado el mayor")
            << "escenario.txt" << 0 << pasado << rechazo("escenario.txt", "EscenarioID", pasado);
        QTest::newRow("análisis del escenario, pasado el mayor")
            << "escenario.txt" << 1 << pasado << rechazo("escenario.txt", "EscenarioAnalisisID", pasado);
        QTest::newRow("análisis del estado, el mayor") << "estado.txt" << 0 << mayor << QString();
        QTest::newRow("análisis del estado, pasado el mayor")
            << "estado.txt" << 0 << pasado << rechazo("estado.txt", "AnalisisId", pasado);
    }
    void campoId() {
        QFETCH(QString, miembro);
        QFETCH(int, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        // Each row runs twice: first as a replacing restore (false), then as an appending one
        // (true).
        for (const bool agregar : {false, true}) {
            CarpetaPrograma carpeta;
            cargarEjemplo();
            // Base ids sit above 2^32, so an id cut to 32 bits would not match.
            QStringList a = analisisAntiguo("4294967301", "A");
            QStringList e = escenarioAntiguo("4294967302", "4294967301");
            QStringList s{"4294967301", "180.5", "3"};
            // Picks the member line whose field this row edits; s is the state line.
            QStringList& linea = miembro == "analisis.txt" ? a : miembro == "escenario.txt" ? e : s;
            linea[campo] = valor;
            // The scenario and the state name the analysis as it stands.
            e[1] = a[0];
            if (miembro != "estado.txt")
                s[0] = a[0];
            // Undoes the line-72 copy when the scenario's analysis id is itself the tested field.
            if (miembro == "escenario.txt" && campo == 1)
                e[1] = valor;
            const QString archivo = carpeta.archivo("ids.zip");
            hacerZip(archivo, {{"analisis.txt", lineaAntigua(a)},
                               {"escenario.txt", lineaAntigua(e)},
                               {"estado.txt", lineaAntigua(s)}});
            // Snapshot of the user tables, compared table by table if the restore fails.
            const auto antes = volcadoUsuario();
            QString error;
            try {
                restaurar(archivo, agregar);
            } catch (const std::exception& ex) {
                error = QString::fromUtf8(ex.what());
            }
            if (!mensaje.isEmpty()) {
                QVERIFY2(error.contains(mensaje), qPrintable(error));
                const auto despues = volcadoUsuario();
                for (int t = 0; t < antes.size(); ++t)
                    QCOMPARE(comoTexto(despues[t]), comoTexto(antes[t]));
                continue;
            }
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // Stored as a whole number, never as a real; an appended
            // analysis takes the next id after 5, and the state follows it.
            const bool renumerado = agregar && miembro != "estado.txt" && campo == 0;
            const QString tabla = miembro == "analisis.txt" ? "Analisis" : "Estado";
            const QString columna = miembro == "analisis.txt" && campo == 29 ? "AnalisisFertilizanteID" : "AnalisisID";
            store::Consulta q;
            // Newest row first, so the text read is the row this restore added or wrote last.
            q.abrir(QStringLiteral("SELECT %1, typeof(%1) AS tipo FROM %2 ORDER BY rowid DESC").arg(columna, tabla));
            QCOMPARE(q.texto("tipo"), QStringLiteral("integer"));
            // For an appended state only the type is checked, not the value.
            if (!(agregar && miembro == "estado.txt"))
                QCOMPARE(q.texto(columna), renumerado ? QStringLiteral("6") : valor);
        }
    }

    // The backup writes an id as a whole number, or refuses a value that
    // no restore would take back, naming the table, the row and the column.
    void escribirId_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("escrito"); // empty: refused
        // INT64_MAX must come back unchanged.
        QTest::newRow("entero") << QVariant(Q_INT64_C(9223372036854775807)) << "9223372036854775807";
        // A real with no fraction is written as its integer digits.
        QTest::newRow("real sin fracción") << QVariant(4294967301.0) << "4294967301";
        QTest::newRow("texto de un entero") << QVariant("4294967301") << "4294967301";
        QTest::newRow("real con fracción") << QVariant(2.5) << QString();
        // 1e19 exceeds INT64_MAX (about 9.22e18), so it cannot be written as an id.
        QTest::newRow("real fuera de rango") << QVariant(1e19) << QString();
        QTest::newRow("texto") << QVariant("dos") << QString();
    }
    void escribirId() {
        QFETCH(QVariant, valor);
        QFETCH(QString, escrito);
        CarpetaPrograma carpeta;
        cargarEjemplo();
        // The QVariant is bound as given, so the row may hold a real or text, not only an integer.
        store::ejecutar("UPDATE Analisis SET AnalisisFertilizanteID = ? WHERE AnalisisID = 5", {valor});
        const QString archivo = carpeta.archivo("copia.zip");
        QString error;
        try {
            guardarRespaldo(archivo);
        } catch (const std::exception& ex) {
            error = QString::fromUtf8(ex.what());
        }
        if (escrito.isEmpty()) {
            // Refusal names table Analisis, row 5 and the column, before the detail.
            QVERIFY2(error.startsWith("Analisis, fila 5, AnalisisFertilizanteID: "), qPrintable(error));
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Restores the written archive, so the value checked below is what the backup wrote.
        reemplazarDatos(archivo);
        store::Consulta q;
        q.abrir("SELECT AnalisisFertilizanteID, typeof(AnalisisFertilizanteID) AS tipo FROM Analisis "
                "WHERE AnalisisID = 5");
        QCOMPARE(q.texto("tipo"), QStringLiteral("integer"));
        QCOMPARE(q.texto("AnalisisFertilizanteID"), escrito);
    }
};

QTEST_GUILESS_MAIN(TestRespaldoIds)
#include "test_respaldoids.moc"
