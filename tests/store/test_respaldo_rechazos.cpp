// Archives a restore must refuse, whole and with a message that names the
// member, the line and the cause in Spanish, changing nothing and leaving
// the connection usable; and members without byte-order mark.

#include "archivosrespaldo.h"
#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "estado.h"
#include "lineasrespaldo.h"
#include "respaldo.h"
#include "volcado.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <tuple>

using namespace store::respaldo;

// Each case builds an archive or a database condition that a restore must refuse, in both replace
// and add mode. The test then checks that the user tables are as before, that nothing was
// extracted, that the connection is outside any transaction and that a sound archive still
// restores.
class TestRespaldoRechazos : public QObject {
    Q_OBJECT

private slots:
    // The same es_AR default as the other restore tests, so a comma used as the decimal separator
    // is refused even in a locale that uses one.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("es_AR"))); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void fallasNoCambianNada_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("agregar");
        QTest::addColumn<QString>("mensaje");
        // Only adding assigns fresh ids, as agregarDaIdsNuevos shows, so the id-exhaustion cases
        // have no replace row.
        enum Modos { Ambos, SoloAgregar };
        const QList<std::tuple<const char*, const char*, Modos>> casos{
            {"falta un miembro", "falta el miembro \"estado.txt\"", Ambos},
            {"pocos campos en la línea 500", "analisis.txt, línea 500: tiene 10 campos y se esperaban 43", Ambos},
            {"id repetido", "analisis.txt, línea 3: el id 1 está repetido", Ambos},
            {"no es zip", "no se puede abrir: no es un archivo zip (", Ambos},
            {"estado vacío", "estado.txt: no tiene la fila de estado", Ambos},
            {"número con coma", "escenario.txt, línea 2: el campo EscenarioP80ValorA no es un número: \"180,5\"",
             Ambos},
            {"miembro repetido", "más de un miembro \"analisis.txt\"", Ambos},
            {"la base rechaza una fila",
             "escenario.txt, línea 2: la base de datos rechazó la fila (detalle: rechazado)", Ambos},
            {"clave repetida",
             "escenario.txt, línea 2: se repite una clave que debe ser única (detalle: UNIQUE constraint failed",
             Ambos},
            // Texts longer than their columns: no window could show them whole.
            {"nombre de 151 caracteres",
             "analisis.txt, línea 2: el campo AnalisisNombre tiene 151 caracteres, más de los 150 que admite", Ambos},
            {"nombre de 100.000 caracteres",
             "analisis.txt, línea 1: el campo AnalisisNombre tiene 100000 caracteres, más de los 150 que admite",
             Ambos},
            {"título de 101 caracteres",
             "analisis.txt, línea 2: el campo AnalisisTituloEjeX tiene 101 caracteres, más de los 100 que admite",
             Ambos},
            {"escenario de 151 eñes",
             "escenario.txt, línea 2: el campo EscenarioNombre tiene 151 caracteres, más de los 150 que admite", Ambos},
            {"fecha de siembra de 16 caracteres",
             "escenario.txt, línea 1: el campo EscenarioFechaSiembra tiene 16 caracteres, más de los 15 que admite",
             Ambos},
            {"miembro dañado", "no se pudo leer el miembro \"analisis.txt\": el archivo zip está dañado (", Ambos},
            {"bomba en estado.txt", "el miembro \"estado.txt\" es demasiado grande", Ambos},
            {"escenario huérfano",
             "escenario.txt, línea 2: el escenario 8 es de un análisis que no está en el archivo (99)", Ambos},
            {"base en uso por otro programa", "la base de datos está en uso por otro programa (", Ambos},
            {"ids de análisis agotados",
             "analisis.txt, línea 1: no quedan ids de análisis libres después de 9223372036854775807", SoloAgregar},
            {"ids de escenario agotados",
             "escenario.txt, línea 1: no quedan ids de escenario libres después de 9223372036854775807", SoloAgregar},
        };
        // One row per mode, "reemplazar" with agregar false and "agregar" with true; SoloAgregar
        // cases yield only the second.
        for (const auto& [caso, mensaje, modos] : casos) {
            if (modos == Ambos)
                QTest::newRow(qPrintable(QStringLiteral("%1, reemplazar").arg(caso))) << caso << false << mensaje;
            QTest::newRow(qPrintable(QStringLiteral("%1, agregar").arg(caso))) << caso << true << mensaje;
        }
    }
    void fallasNoCambianNada() {
        QFETCH(QString, caso);
        QFETCH(bool, agregar);
        QFETCH(QString, mensaje);
        CarpetaPrograma carpeta;
        cargarEjemplo();
        // A sound base archive of analyses 1 and 2, scenario 7 of analysis 1, scenario 8 of
        // analysis 2, and a state row; each case breaks one part of it.
        const QByteArray a = lineaAntigua(analisisAntiguo("1", "A")) + lineaAntigua(analisisAntiguo("2", "B"));
        const QByteArray e = lineaAntigua(escenarioAntiguo("7", "1")) + lineaAntigua(escenarioAntiguo("8", "2"));
        const QByteArray s = lineaAntigua({"1", "180.5", "3"});
        const QString archivo = carpeta.archivo("malo.zip");
        // Stays invalid unless the locking case opens it; isOpen below decides the cleanup.
        QSqlDatabase otra; // another program holding the database
        if (caso == "falta un miembro") {
            // A stale member left in the program folder by an older version
            // must not stand in for the missing one.
            escribir(carpeta.archivo("estado.txt"), s);
            hacerZip(archivo, {{"analisis.txt", a}, {"escenario.txt", e}});
        } else if (caso == "pocos campos en la línea 500") {
            QByteArray muchas;
            for (int i = 1; i < 500; ++i)
                muchas += lineaAntigua(analisisAntiguo(QString::number(i), "A"));
            muchas += lineaAntigua(analisisAntiguo("500", "A").mid(0, 10));
            hacerZip(archivo, {{"analisis.txt", muchas}, {"escenario.txt", e}, {"estado.txt", s}});
        } else if (caso == "id repetido") {
            hacerZip(archivo, {{"analisis.txt", a + lineaAntigua(analisisAntiguo("1", "C"))},
                               {"escenario.txt", e},
                               {"estado.txt", s}});
        } else if (caso == "no es zip") {
            escribir(archivo, "esto no es un zip");
        } else if (caso == "estado vacío") {
            hacerZip(archivo, {{"analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", ""}});
        } else if (caso == "número con coma") {
            QStringList malo = escenarioAntiguo("8", "2");
            // Field 18 of a scenario line is EscenarioP80ValorA, the name the message uses; a
            // comma decimal is refused even though es_AR uses one.
            malo[18] = "180,5";
            hacerZip(archivo, {{"analisis.txt", a},
                               {"escenario.txt", lineaAntigua(escenarioAntiguo("7", "1")) + lineaAntigua(malo)},
                               {"estado.txt", s}});
        } else if (caso == "miembro repetido") {
            // A member named "=analisis.txt" counts as a second analisis.txt, as the expected
            // message shows.
            hacerZip(archivo, {{"analisis.txt", a}, {"=analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", s}});
        } else if (caso == "la base rechaza una fila") {
            // The trigger aborts any insert of a scenario named boom, and its text "rechazado"
            // becomes the detail of the message.
            store::ejecutar("CREATE TRIGGER rechazo BEFORE INSERT ON Escenarios WHEN NEW.EscenarioNombre = 'boom' "
                            "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
            QStringList boom = escenarioAntiguo("8", "2");
            boom[2] = "boom";
            hacerZip(archivo, {{"analisis.txt", a},
                               {"escenario.txt", lineaAntigua(escenarioAntiguo("7", "1")) + lineaAntigua(boom)},
                               {"estado.txt", s}});
        } else if (caso == "nombre de 151 caracteres") {
            // The second analysis line carries the 151-character name.
            hacerZip(archivo, {{"analisis.txt", lineaAntigua(analisisAntiguo("1", "A")) +
                                                    lineaAntigua(analisisAntiguo("2", QString(151, u'x')))},
                               {"escenario.txt", e},
                               {"estado.txt", s}});
        } else if (caso == "nombre de 100.000 caracteres") {
            // A 100000-character name on the first line.
            hacerZip(archivo, {{"analisis.txt", lineaAntigua(analisisAntiguo("1", QString(100'000, u'x'))) +
                                                    lineaAntigua(analisisAntiguo("2", "B"))},
                               {"escenario.txt", e},
                               {"estado.txt", s}});
        } else if (caso == "título de 101 caracteres") {
            QStringList largo = analisisAntiguo("2", "B");
            // Field 4 of an analysis line is AnalisisTituloEjeX, which admits 100 characters.
            largo[4] = QString(101, u'x');
            hacerZip(archivo, {{"analisis.txt", lineaAntigua(analisisAntiguo("1", "A")) + lineaAntigua(largo)},
                               {"escenario.txt", e},
                               {"estado.txt", s}});
        } else if (caso == "escenario de 151 eñes") {
            // Counted in characters, not in the bytes of the member.
            QStringList largo = escenarioAntiguo("8", "2");
            largo[2] = QString(151, u'ñ');
            hacerZip(archivo, {{"analisis.txt", a},
                               {"escenario.txt", lineaAntigua(escenarioAntiguo("7", "1")) + lineaAntigua(largo)},
                               {"estado.txt", s}});
        } else if (caso == "fecha de siembra de 16 caracteres") {
            // A column that newer archives carry after the older ones.
            hacerZip(archivo, {{"analisis.txt", a},
                               {"escenario.txt", lineaAntigua(escenarioAntiguo("7", "1") << "2024-10-15 00:00")},
                               {"estado.txt", s}});
        } else if (caso == "clave repetida") {
            // Both archived scenarios have the same name.
            store::ejecutar("CREATE UNIQUE INDEX nombreUnico ON Escenarios (EscenarioNombre)");
            hacerZip(archivo, {{"analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", s}});
        } else if (caso == "miembro dañado") {
            // One byte of the stored analyses changed: the lines still read,
            // one value shifted; only the CRC tells.
            hacerZipGuardado(archivo, {{"analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", s}});
            // The member text is readable in the raw archive bytes, which the search below relies
            // on.
            QByteArray bytes = leer(archivo);
            // The search uses the Latin-1 bytes of the title and must find them, so the member
            // holds the text in that single-byte form.
            const qsizetype i = bytes.indexOf(QStringLiteral("\"Título\";\"Título\"").toLatin1());
            QVERIFY(i > 0);
            // Changing one byte in place keeps the archive's size and layout, so only the member's
            // checksum disagrees.
            bytes[i + 9] = ' ';
            escribir(archivo, bytes);
        } else if (caso == "bomba en estado.txt") {
            // A few KB that expand to 4 MB of state rows.
            QByteArray bomba;
            // About 4 MB of identical 13-byte state rows, which compress to very little.
            while (bomba.size() < 4 * 1024 * 1024)
                bomba += "\"1\";\"1\";\"1\"\r\n";
            hacerZip(archivo, {{"analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", bomba}});
            // The archive stays under 64 KB, so it is the expanded size that the restore refuses.
            QVERIFY(QFileInfo(archivo).size() < 64 * 1024);
        } else if (caso == "escenario huérfano") {
            // Scenario 8 names analysis 99, which the archive does not hold.
            hacerZip(archivo, {{"analisis.txt", a},
                               {"escenario.txt",
                                lineaAntigua(escenarioAntiguo("7", "1")) + lineaAntigua(escenarioAntiguo("8", "99"))},
                               {"estado.txt", s}});
        } else if (caso == "base en uso por otro programa") {
            hacerZip(archivo, {{"analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", s}});
        } else if (caso == "ids de análisis agotados") {
            // Analysis 5 of the example takes the largest 64-bit id and its scenarios follow it,
            // so an add has no id left above the current highest.
            store::ejecutar("UPDATE Analisis SET AnalisisID = 9223372036854775807 WHERE AnalisisID = 5");
            store::ejecutar(
                "UPDATE Escenarios SET EscenarioAnalisisID = 9223372036854775807 WHERE EscenarioAnalisisID = 5");
            hacerZip(archivo, {{"analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", s}});
        } else if (caso == "ids de escenario agotados") {
            // Scenario 14 takes the largest 64-bit id.
            store::ejecutar("UPDATE Escenarios SET EscenarioID = 9223372036854775807 WHERE EscenarioID = 14");
            hacerZip(archivo, {{"analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", s}});
        }
        // Taken after each case's setup, including triggers, indexes and id changes, so that only
        // the restore's own effect is compared.
        const auto antes = volcadoUsuario();
        if (caso == "base en uso por otro programa") {
            // A second connection to the same file, under its own name, holds an exclusive
            // transaction as another program would.
            otra = QSqlDatabase::addDatabase("QSQLITE", "otra");
            otra.setDatabaseName(carpeta.archivo("zeagron2.mdb"));
            QVERIFY(otra.open());
            QVERIFY(QSqlQuery(otra).exec("BEGIN EXCLUSIVE"));
            // Not the usual seconds of waiting for the lock.
            QVERIFY(QSqlQuery(store::BDGranolex().bd()).exec("PRAGMA busy_timeout = 50"));
        }
        QString error;
        try {
            // Any std::exception is caught, so its text is checked whatever type the restore
            // throws.
            restaurar(archivo, agregar);
        } catch (const std::exception& ex) {
            error = QString::fromUtf8(ex.what());
        }
        QVERIFY2(error.contains(mensaje), qPrintable(error));
        // otra is reset to an empty QSqlDatabase before removeDatabase, or Qt warns that the
        // connection is still in use. The usual busy timeout of 5000 ms is then put back.
        if (otra.isOpen()) {
            QSqlQuery(otra).exec("ROLLBACK");
            otra.close();
            otra = QSqlDatabase();
            QSqlDatabase::removeDatabase("otra");
            QVERIFY(QSqlQuery(store::BDGranolex().bd()).exec("PRAGMA busy_timeout = 5000"));
        }
        // Every user table must be as it was before the refused restore.
        const auto despues = volcadoUsuario();
        for (int t = 0; t < antes.size(); ++t)
            QCOMPARE(comoTexto(despues[t]), comoTexto(antes[t]));
        // Nothing was extracted into the program folder.
        QVERIFY(!QFile::exists(carpeta.archivo("analisis.txt")));
        QVERIFY(!QFile::exists(carpeta.archivo("escenario.txt")));
        // The connection is still usable, outside any transaction.
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 200");
        // transaction() succeeds only when no transaction is already open, so this shows the
        // refusal closed its own.
        QVERIFY(store::BDGranolex().bd().transaction());
        QVERIFY(store::BDGranolex().bd().rollback());
        // The write made before the rolled-back transaction stays.
        QCOMPARE(volcado("Estado")[0][1].toDouble(), 200.0);
        // And a sound archive restores after the refusal.
        guardarRespaldo(carpeta.archivo("bueno.zip"));
        restaurar(carpeta.archivo("bueno.zip"), false);
    }

    // Texts as long as their columns allow come back whole, however many
    // bytes their characters take.
    void textosEnElLargoDeSuColumna() {
        // Texts at exactly their column limits: 150 ñ in the name (300 bytes in UTF-8), a
        // 100-character title, 150 é in the scenario name, and a 15-character sowing date, one
        // below the 16 refused above.
        CarpetaPrograma carpeta;
        QStringList analisis = analisisAntiguo("1", QString(150, u'ñ'));
        analisis[4] = QString(100, u'x');
        QStringList escenario = escenarioAntiguo("7", "1");
        escenario[2] = QString(150, u'é');
        hacerZip(carpeta.archivo("a.zip"), {{"analisis.txt", lineaAntigua(analisis)},
                                            {"escenario.txt", lineaAntigua(escenario << "2024-10-15 00:0")},
                                            {"estado.txt", lineaAntigua({"1", "180.5", "3"})}});
        reemplazarDatos(carpeta.archivo("a.zip"));
        QCOMPARE(volcado("Analisis")[0][1].toString(), QString(150, u'ñ'));
        QCOMPARE(volcado("Analisis")[0][4].toString(), QString(100, u'x'));
        QCOMPARE(volcado("Escenarios")[0][2].toString(), QString(150, u'é'));
        // Index 33 of a scenario row is where the appended date column comes back.
        QCOMPARE(volcado("Escenarios")[0][33].toString(), QStringLiteral("2024-10-15 00:0"));
    }

    void textoSinMarca_data() {
        QTest::addColumn<QByteArray>("primero");
        QTest::addColumn<QByteArray>("ultimo");
        QTest::addColumn<QString>("nombre");
        // The same name as UTF-8 bytes and as single-byte Windows-1252 bytes; both read as ñandú
        // when the whole member is in one encoding.
        const QByteArray utf8 = "\xC3\xB1"
                                "and\xC3\xBA",
                         ansi = "\xF1"
                                "and\xFA";
        QTest::newRow("UTF-8") << utf8 << utf8 << QStringLiteral("ñandú");
        QTest::newRow("Windows-1252") << ansi << ansi << QStringLiteral("ñandú");
        // UTF-8 for its first few hundred KB (more than one piece read), then
        // a byte that is not: the whole member is Windows-1252, the rows read
        // before included.
        QTest::newRow("deja de ser UTF-8 al final") << utf8 << ansi << QStringLiteral("Ã±andÃº");
    }
    void textoSinMarca() {
        QFETCH(QByteArray, primero);
        QFETCH(QByteArray, ultimo);
        QFETCH(QString, nombre);
        CarpetaPrograma carpeta;
        // 1200 lines take the member past 256 KB, so more than one piece is read before the last
        // line.
        const int cantidad = 1200;
        QByteArray e;
        for (int i = 1; i <= cantidad; ++i) {
            QByteArray l = lineaAntigua(escenarioAntiguo(QString::number(i), "1"));
            // Replaces the name in each line: every line gets primero, and the last one gets
            // ultimo.
            l.replace("Escenario \xF1"
                      "and\xFA",
                      i == cantidad ? ultimo : primero);
            e += l;
        }
        // Confirms that the member passes 256 KB, so the last line is read in a later piece than
        // the first.
        QVERIFY(e.size() > 256 * 1024);
        hacerZip(carpeta.archivo("a.zip"), {{"analisis.txt", lineaAntigua(analisisAntiguo("1", "A"))},
                                            {"escenario.txt", e},
                                            {"estado.txt", lineaAntigua({"1", "180.5", "3"})}});
        reemplazarDatos(carpeta.archivo("a.zip"));
        const auto escenarios = volcado("Escenarios");
        QCOMPARE(escenarios.size(), cantidad);
        // The first row, read long before the last line, is still decoded by the encoding of the
        // member as a whole.
        QCOMPARE(escenarios.first()[2].toString(), nombre);
    }
};

QTEST_GUILESS_MAIN(TestRespaldoRechazos)
#include "test_respaldo_rechazos.moc"
