// The backup archive and the two restores, without windows: lossless round
// trips, older archives, member names that must reach no file.

#include "archivosrespaldo.h"
#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "estado.h"
#include "lineasrespaldo.h"
#include "respaldo.h"
#include "sololectura.h"
#include "volcado.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QTest>

using namespace store::respaldo;

namespace {

// Everything under a folder, with sizes left out (the database changes).
QStringList archivosBajo(const QString& carpeta) {
    // Collects every file and folder path under carpeta, recursively; only paths are kept, so a
    // database whose size changes between two calls still compares equal.
    QStringList n;
    // Folders and hidden entries are listed too, so an extracted member, a stray journal or a
    // temporary file left beside the database changes the list.
    QDirIterator it(carpeta, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        n << it.next();
    // QDirIterator gives no fixed order, and sorting lets two listings be compared with QCOMPARE.
    n.sort();
    return n;
}

} // namespace

// Drives the backup and both restores directly, with no window. guardarRespaldo writes the
// archive, reemplazarDatos replaces the user tables with its contents, and agregarDatos appends
// them under fresh ids. The tests compare snapshots taken before and after.
class TestRespaldo : public QObject {
    Q_OBJECT

    QByteArray archivoAntiguo(const CarpetaPrograma& carpeta) {
        // Builds an archive in the older line layout: analyses 1 and 2, scenario 7 of analysis 1
        // and scenario 8 of analysis 2, and a state row naming analysis 2 with price 180.5 and 3
        // as its last value.
        const QByteArray a = lineaAntigua(analisisAntiguo("1", "Análisis 1")) + lineaAntigua(analisisAntiguo("2", "B"));
        const QByteArray e = lineaAntigua(escenarioAntiguo("7", "1")) + lineaAntigua(escenarioAntiguo("8", "2"));
        const QByteArray s = lineaAntigua({"2", "180.5", "3"});
        hacerZip(carpeta.archivo("antiguo.zip"), {{"analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", s}});
        // The bytes of the written archive; archivoAntiguoSeRecupera needs only the file and
        // ignores them.
        return leer(carpeta.archivo("antiguo.zip"));
    }

private slots:
    // QLocale::setDefault is process-wide. Every test runs under es_AR, whose decimal separator is
    // a comma, so a number written through the locale would show up. cleanup puts back C for
    // whatever runs next.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("es_AR"))); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // A full backup followed by a replace must give back every user table unchanged, column by
    // column.
    void reemplazarDevuelveCadaColumna() {
        CarpetaPrograma carpeta;
        cargarEjemplo();
        // A snapshot of the user tables before the backup, the reference the restore is checked
        // against.
        const auto antes = volcadoUsuario();
        const QString archivo = carpeta.archivo("copia.zip");
        guardarRespaldo(archivo);
        // Exactly three members, in this order; other tests index them by position as 0, 1 and 2.
        QCOMPARE(nombresZip(archivo), (QStringList{"analisis.txt", "escenario.txt", "estado.txt"}));

        // Other data meanwhile, which the restore must replace whole.
        vaciarUsuario();
        // Analysis 40 is in neither the example nor the archive, so the comparison below fails if
        // it survives the replace.
        store::ejecutar("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (40, 'otro')");
        store::ejecutar("INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre) VALUES (40, 'x')");
        store::ejecutar("UPDATE Estado SET AnalisisId = 40, PrecioTrigo = 1, RegionId = 1");

        reemplazarDatos(archivo);
        const auto despues = volcadoUsuario();
        // Table by table. comoTexto gives a text form that carries value types (agregarDaIdsNuevos
        // shows the qlonglong label), so a column that comes back as another type also fails.
        for (int t = 0; t < antes.size(); ++t)
            QCOMPARE(comoTexto(despues[t]), comoTexto(antes[t]));
    }

    // Appending keeps the rows already there, gives the archived analyses and scenarios ids above
    // the highest in use, and remaps every reference to them.
    void agregarDaIdsNuevos() {
        CarpetaPrograma carpeta;
        cargarEjemplo();
        const auto origenAnalisis = volcado("Analisis");
        const auto origenEscenarios = volcado("Escenarios");
        const QString archivo = carpeta.archivo("copia.zip");
        guardarRespaldo(archivo);

        // The database the archive is added to: its highest analysis id is 7.
        vaciarUsuario();
        // With a highest analysis id of 7 and a scenario 30, the two archived analyses must come
        // in as 8 and 9, and the three archived scenarios above 30.
        store::ejecutar("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (2, 'dos'), (7, 'siete')");
        store::ejecutar(
            "INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre) VALUES (30, 7, 's')");
        const auto previos = volcado("Analisis");
        agregarDatos(archivo);

        const auto analisis = volcado("Analisis");
        QCOMPARE(analisis.size(), 4);
        // The two rows that were there come first and are unchanged.
        QCOMPARE(analisis.mid(0, 2), previos);
        QCOMPARE(analisis[2][0].toInt(), 8); // was 3
        QCOMPARE(analisis[3][0].toInt(), 9); // was 5
        // sinId drops the id column, so everything else must match the archived rows.
        QCOMPARE(comoTexto({sinId(analisis[2])}), comoTexto({sinId(origenAnalisis[0])}));
        QCOMPARE(comoTexto({sinId(analisis[3])}), comoTexto({sinId(origenAnalisis[1])}));

        const auto escenarios = volcado("Escenarios");
        QCOMPARE(escenarios.size(), 4);
        // The archived scenarios belonged to analyses 3, 5 and 3, in that order; after the
        // remapping 3 becomes 8 and 5 becomes 9.
        const QList<int> analisisNuevo{8, 9, 8};
        for (int i = 0; i < 3; ++i) {
            QVariantList esperado = sinId(origenEscenarios[i]);
            esperado[0] = analisisNuevo[i];
            // Row 0 is the existing scenario 30, so the added ones start at index 1.
            QVERIFY(escenarios[i + 1][0].toInt() > 30);
            // esperado holds a plain int for the remapped analysis id while the database returns a
            // qlonglong; the type labels are unified so that only the values are compared.
            QCOMPARE(comoTexto({sinId(escenarios[i + 1])}).replace("qlonglong:", "int:"),
                     comoTexto({esperado}).replace("qlonglong:", "int:"));
        }
        // The state names the restored analysis it named in the archive.
        QCOMPARE(volcado("Estado"), (QList<QVariantList>{{9, 180.5, 2}}));
        // The table analisistemporal is left with no rows once the add is done.
        QVERIFY(volcado("analisistemporal").isEmpty());
    }

    // On a database with no analyses the fresh ids start at 1, so archived 3 and 5 become 1 and 2.
    void agregarEnBaseVaciaEmpiezaEnUno() {
        CarpetaPrograma carpeta;
        cargarEjemplo();
        guardarRespaldo(carpeta.archivo("copia.zip"));
        vaciarUsuario();
        agregarDatos(carpeta.archivo("copia.zip"));
        const auto analisis = volcado("Analisis");
        QCOMPARE(analisis.size(), 2);
        QCOMPARE(analisis[0][0].toInt(), 1);
        QCOMPARE(analisis[1][0].toInt(), 2);
    }

    // The archive's state row names analysis 99, which the archive does not hold. The add keeps
    // the current analysis 0 but still takes the price 200 and the last value 1 from the archive.
    void agregarConservaElAnalisisActualSiElEstadoNombraOtro() {
        CarpetaPrograma carpeta;
        vaciarUsuario();
        const QByteArray a = lineaAntigua(analisisAntiguo("1", "A"));
        const QByteArray e = lineaAntigua(escenarioAntiguo("7", "1"));
        // The state names an analysis the archive does not hold: the current one stays.
        store::ejecutar("UPDATE Estado SET AnalisisId = 0");
        hacerZip(carpeta.archivo("a.zip"),
                 {{"analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", lineaAntigua({"99", "200", "1"})}});
        agregarDatos(carpeta.archivo("a.zip"));
        // The one archived scenario, which belongs to archived analysis 1, is added.
        QCOMPARE(volcado("Escenarios").size(), 1);
        QCOMPARE(volcado("Estado"), (QList<QVariantList>{{0, 200.0, 1}}));
    }

    // An archive in the older layout restores by replacement; columns that the older lines do not
    // carry come back null or with the values checked below.
    void archivoAntiguoSeRecupera() {
        CarpetaPrograma carpeta;
        archivoAntiguo(carpeta);
        reemplazarDatos(carpeta.archivo("antiguo.zip"));
        store::Consulta q;
        q.abrir("SELECT * FROM Analisis ORDER BY AnalisisID");
        QCOMPARE(q.cantidad(), 2);
        QCOMPARE(q.texto("AnalisisNombre"), QStringLiteral("Análisis 1"));
        // Fertilizer columns absent from the older lines stay null rather than taking zero.
        QVERIFY(q.valor("AnalisisFertilizanteID").isNull());
        QVERIFY(q.valor("AnalisisCostoFertTn").isNull());
        QCOMPARE(q.numero("AnalisisNDispRef"), 0.333333333333333);
        QCOMPARE(q.numero("AnalisisNDispRefNitratos0020"), 1.5e-5);
        QCOMPARE(q.entero("AnalisisGraficoMaximoEjeX"), 10);
        QCOMPARE(q.entero("AnalisisColor"), 16777215);
        QCOMPARE(q.entero("AnalisisMinimoGrano"), 0);
        q.abrir("SELECT * FROM Escenarios ORDER BY EscenarioID");
        QCOMPARE(q.cantidad(), 2);
        // Replacement keeps the archived ids: scenario 7 stays 7.
        QCOMPARE(q.entero("EscenarioID"), 7);
        QCOMPARE(q.texto("EscenarioNombre"), QStringLiteral("Escenario ñandú"));
        QCOMPARE(q.entero("EscenarioP80"), 1);
        QCOMPARE(q.entero("EscenarioProm"), 0);
        QCOMPARE(q.numero("EscenarioP20Valorc"), 123.456789012345);
        QCOMPARE(q.numero("EscenarioPorcentajeCarbono"), 1.8);
        QVERIFY(q.valor("EscenarioFechaSiembra").isNull());
        // Shown on the phenology chart, as a scenario made in the program is.
        QCOMPARE(q.entero("EscenarioFenologia"), 1);
        // The state row as archived: analysis 2, price 180.5 and 3.
        QCOMPARE(volcado("Estado"), (QList<QVariantList>{{2, 180.5, 3}}));
    }

    // Under es_AR a backup still writes the price with a point, quoted and between semicolons like
    // the other fields.
    void precioConComaSeEscribeConPunto() {
        CarpetaPrograma carpeta;
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 180.5");
        const auto miembros = miembrosDelRespaldo();
        // Member 2 is the state.
        QCOMPARE(miembros[2].first, kMiembroEstado);
        QVERIFY(miembros[2].second.contains("\";\"180.5\";\""));
        // Confirms that the locale really uses a comma; otherwise the check above would prove
        // nothing.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    }

    // With no user rows, the analysis and scenario members hold only the three bytes of the UTF-8
    // byte-order mark. The state member keeps one line, because Estado still has its row after
    // vaciarUsuario.
    void baseVaciaDaTresMiembros() {
        CarpetaPrograma carpeta;
        vaciarUsuario();
        const auto miembros = miembrosDelRespaldo();
        QCOMPARE(miembros.size(), 3);
        QCOMPARE(miembros[0].second, QByteArray("\xEF\xBB\xBF"));
        QCOMPARE(miembros[1].second, QByteArray("\xEF\xBB\xBF"));
        QCOMPARE(partirLineas(decodificar(miembros[2].second)).size(), 1);
    }

    // A member larger than the cap is refused both from a file and from bytes held in memory, and
    // a cap equal to its size reads it. The limit is inclusive: 4096 bytes pass with a cap of 4096
    // but not with a cap of 1000.
    void miembroDemasiadoGrande() {
        const QByteArray grande(4096, 'x');
        CarpetaPrograma carpeta;
        hacerZip(carpeta.archivo("g.zip"), {{"analisis.txt", grande}});
        QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo,
                                 store::leerMiembros(carpeta.archivo("g.zip"), {"analisis.txt"}, 1000));
        try {
            store::leerMiembrosDe(leer(carpeta.archivo("g.zip")), {"analisis.txt"}, 1000);
            // Reached only if the read did not throw.
            QFAIL("leído");
        } catch (const store::ErrorArchivo& e) {
            QVERIFY(e.mensaje().contains("demasiado grande"));
        }
        QCOMPARE(store::leerMiembros(carpeta.archivo("g.zip"), {"analisis.txt"}, 4096).value("analisis.txt"), grande);
    }

    // Member names that would reach outside the program folder, or that name its database file,
    // must write nothing. Members are matched by base name, so one in a subfolder still counts.
    void nombresPeligrososNoEscribenNada() {
        CarpetaPrograma carpeta;
        cargarEjemplo();
        const QByteArray a = lineaAntigua(analisisAntiguo("1", "A"));
        const QByteArray e = lineaAntigua(escenarioAntiguo("7", "1"));
        const QByteArray s = lineaAntigua({"1", "180.5", "3"});
        const QString archivo = carpeta.archivo("peligroso.zip");
        hacerZip(archivo, {{"../zeagron2.mdb", "roto"},
                           {"/abs.txt", "absoluto"},
                           {"zeagron2.mdb", "roto"},
                           {"x/ANALISIS.TXT", a},
                           {"escenario.txt", e},
                           {"estado.txt", s}});
        // The parent folder of the program folder.
        const QString padre = QFileInfo(carpeta.ruta()).dir().absolutePath();
        const QStringList antes = archivosBajo(carpeta.ruta());
        // Beside the program folder other programs (and other tests) come and
        // go: look only for what these members would have written there.
        const QString arriba = padre + QStringLiteral("/../");
        // The files these members would create two levels above the program folder.
        const QStringList fuera{arriba + "zeagron2.mdb", arriba + "abs.txt", arriba + "x"};
        // Existence is recorded before and compared after, rather than asserted false, because
        // other programs and tests may have such files there.
        QList<bool> existian;
        for (const QString& f : fuera)
            existian.append(QFileInfo::exists(f));
        reemplazarDatos(archivo);
        // No path was added to or removed from the program folder.
        QCOMPARE(archivosBajo(carpeta.ruta()), antes);
        for (qsizetype i = 0; i < fuera.size(); ++i)
            QCOMPARE(QFileInfo::exists(fuera[i]), existian[i]);
        // The absolute member did not reach the filesystem root.
        QVERIFY(!QFile::exists("/abs.txt"));
        // "x/ANALISIS.TXT" was found for analisis.txt.
        QCOMPARE(volcado("Analisis").size(), 1);
        // Its single analysis, named A, replaced all of the example's analyses.
        QCOMPARE(volcado("Analisis")[0][1].toString(), QStringLiteral("A"));

        // A duplicate by base name is refused before anything changes.
        hacerZip(archivo, {{"analisis.txt", a}, {"x/analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", s}});
        // The database is closed and reopened before its bytes are taken. tabEstado is closed
        // first and reopened last, the same order the other tests keep.
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        store::BDGranolex().abrir(carpeta.archivo("zeagron2.mdb"));
        const QByteArray bytes = leer(carpeta.archivo("zeagron2.mdb"));
        QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo, reemplazarDatos(archivo));
        // Closed again before the bytes are compared, so the file is read with no connection on
        // it.
        store::BDGranolex().cerrar();
        QCOMPARE(leer(carpeta.archivo("zeagron2.mdb")), bytes);
        // Left open as the test found it.
        store::BDGranolex().abrir(carpeta.archivo("zeagron2.mdb"));
        tabEstado().abrir();
    }

    // What a restore would refuse, the backup refuses before it writes
    // anything: a text longer than its column, a row or a member past the
    // restore's caps. The message names the analysis or scenario and the
    // limit, and an older archive of the same name stays as it was.
    void respaldoRechazaLoQueNoSeRecuperaria_data() {
        // caso selects the change made in the test body; mensaje is a fragment that the error must
        // contain.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("nombre de 151 caracteres")
            << "nombre de 151 caracteres"
            << "(id 5) tiene 151 caracteres en AnalisisNombre, más de los 150 que admite la columna";
        // The message quotes only the first 59 characters of a long name, followed by an ellipsis,
        // but still gives the full count of 100000.
        QTest::newRow("nombre de 100.000 caracteres")
            << "nombre de 100.000 caracteres"
            << QStringLiteral("el análisis \"%1…\" (id 3) tiene 100000 caracteres en AnalisisNombre, más de los 150 "
                              "que admite la columna")
                   .arg(QString(59, u'x'));
        // Characters are counted, not bytes: 151 ñ are 151 characters although they take 302 bytes
        // in UTF-8.
        QTest::newRow("nombre de escenario de 151 caracteres")
            << "nombre de escenario de 151 caracteres"
            << "(id 11) del análisis \"≥ Año\" tiene 151 caracteres en EscenarioNombre, más de los 150 que admite la "
               "columna";
        // Names that hold quotes and semicolons are quoted in the message as they are.
        QTest::newRow("ecuación de 51 caracteres")
            << "ecuación de 51 caracteres"
            << "el escenario \"Esc \"1\"; alto\" (id 10) del análisis \"Lote \"Norte\"\" tiene 51 caracteres en "
               "EscenarioP80Funcion, más de los 50 que admite la columna";
        // 4 MB in one row is past the restore's per-row limit of 4 MB, so the row is refused
        // without lowering any cap.
        QTest::newRow("observaciones de 4 MB") << "observaciones de 4 MB"
                                               << "bytes en la copia, más de los 4 MB que la recuperación lee por fila";
        // With a row cap of 300 bytes, a name of 150 ñ takes 300 bytes by itself and pushes the
        // whole scenario row to 384 bytes.
        QTest::newRow("fila de escenario sobre el tope")
            << "fila de escenario sobre el tope"
            << "(id 11) del análisis \"≥ Año\" ocupa 384 bytes en la copia, más de los 300 bytes que la "
               "recuperación lee por fila";
        // With a member cap one byte short, the message names the row at which the running total
        // passes the limit.
        QTest::newRow("análisis sobre el tope del miembro")
            << "análisis sobre el tope del miembro"
            << "que la recuperación lee (el límite se pasa en el análisis \"≥ Año\" (id 5))";
        QTest::newRow("escenarios sobre el tope del miembro")
            << "escenarios sobre el tope del miembro"
            << "que la recuperación lee (el límite se pasa en el escenario \"\" (id 14) del análisis \"Lote "
               "\"Norte\"\")";
        // A state cap of 10 bytes is passed by the single state row alone.
        QTest::newRow("estado sobre el tope del miembro")
            << "estado sobre el tope del miembro"
            << "el estado ocupa en la copia más de los 10 bytes que la recuperación lee (el límite se pasa en la fila "
               "de estado)";
    }
    // A backup is saved first so that an older archive of the same name exists. Then the data or
    // the caps change, and a second backup must throw. That archive must stay byte for byte as it
    // was, and the folder listing unchanged, so no temporary file remains.
    void respaldoRechazaLoQueNoSeRecuperaria() {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        CarpetaPrograma carpeta;
        cargarEjemplo();
        const QString archivo = carpeta.archivo("copia.zip");
        guardarRespaldo(archivo);
        const QByteArray anterior = leer(archivo);
        const QStringList antes = archivosBajo(carpeta.ruta());
        // Default caps, unless a case lowers one.
        Topes topes;
        if (caso == "nombre de 151 caracteres") {
            store::ejecutar("UPDATE Analisis SET AnalisisNombre = ? WHERE AnalisisID = 5", {QString(151, u'x')});
        } else if (caso == "nombre de 100.000 caracteres") {
            store::ejecutar("UPDATE Analisis SET AnalisisNombre = ? WHERE AnalisisID = 3", {QString(100'000, u'x')});
        } else if (caso == "nombre de escenario de 151 caracteres") {
            store::ejecutar("UPDATE Escenarios SET EscenarioNombre = ? WHERE EscenarioID = 11", {QString(151, u'ñ')});
        } else if (caso == "ecuación de 51 caracteres") {
            store::ejecutar("UPDATE Escenarios SET EscenarioP80Funcion = ? WHERE EscenarioID = 10",
                            {QString(51, u'y')});
        } else if (caso == "observaciones de 4 MB") {
            // The restore's own caps.
            store::ejecutar("UPDATE Analisis SET AnalisisObservaciones = ? WHERE AnalisisID = 3",
                            {QString(4 * 1024 * 1024, u'o')});
        } else if (caso == "fila de escenario sobre el tope") {
            // 150 characters of two bytes each.
            topes.fila = 300;
            store::ejecutar("UPDATE Escenarios SET EscenarioNombre = ? WHERE EscenarioID = 11", {QString(150, u'ñ')});
        } else if (caso == "análisis sobre el tope del miembro") {
            // One byte below what the analysis member takes with the default caps, so the member
            // as a whole passes its limit while no single row does.
            topes.analisis = miembrosDelRespaldo()[0].second.size() - 1;
        } else if (caso == "escenarios sobre el tope del miembro") {
            topes.escenarios = miembrosDelRespaldo()[1].second.size() - 1;
        } else if (caso == "estado sobre el tope del miembro") {
            topes.estado = 10;
        }
        // Stays empty if nothing is thrown, which the contains check below then rejects.
        QString error;
        try {
            guardarRespaldo(archivo, topes);
        } catch (const store::ErrorArchivo& e) {
            error = e.mensaje();
        }
        // left(400) keeps the failure output short when the message quotes a long text.
        QVERIFY2(error.contains(mensaje), qPrintable(error.left(400)));
        // Every refusal ends with the same closing clause.
        QVERIFY2(error.endsWith("; una copia así no se podría recuperar"), qPrintable(error.left(400)));
        QCOMPARE(leer(archivo), anterior);
        QCOMPARE(archivosBajo(carpeta.ruta()), antes);
    }

    // The backup and the restore keep to the same caps: data that just fits
    // them is written and read back, and one byte less refuses the backup.
    void respaldoEnSusTopesSeRecupera() {
        CarpetaPrograma carpeta;
        cargarEjemplo();
        const auto m = miembrosDelRespaldo();
        // Member caps equal to the sizes produced under the default caps; the fourth value is
        // replaced by the search below.
        Topes justos{m[0].second.size(), m[1].second.size(), m[2].second.size(), 0};
        // The longest row: the smallest row cap the backup takes.
        qsizetype bajo = 1, alto = kTopeFila;
        // A binary search for the smallest row cap the backup accepts. alto is always a cap known
        // to be accepted, starting from kTopeFila, and every cap below bajo has been refused; the
        // loop stops when the two meet. For example, if the longest row were 180 bytes, both would
        // close in on 180.
        while (bajo < alto) {
            justos.fila = (bajo + alto) / 2;
            try {
                miembrosDelRespaldo(justos);
                alto = justos.fila;
            } catch (const store::ErrorArchivo&) {
                bajo = justos.fila + 1;
            }
        }
        justos.fila = bajo;
        // The longest row is more than 100 bytes, so the search found a real row length and not
        // its lower end.
        QVERIFY(justos.fila > 100);
        const QString archivo = carpeta.archivo("justa.zip");
        guardarRespaldo(archivo, justos);
        // The archive written at the exact caps passes the check and holds the example's 3
        // scenarios.
        QCOMPARE(revisarRespaldo(archivo, justos).escenarios, 3);
        // Takes a pointer to each member cap in turn and lowers it by one byte; both writing and
        // checking must then refuse.
        for (qint64 Topes::*tope : {&Topes::analisis, &Topes::escenarios, &Topes::estado}) {
            Topes menos = justos;
            menos.*tope -= 1;
            QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo, guardarRespaldo(archivo, menos));
            QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo, revisarRespaldo(archivo, menos));
        }
        Topes menos = justos;
        menos.fila -= 1;
        // A row cap one byte short also refuses the backup.
        QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo, guardarRespaldo(archivo, menos));
        // The archive of the caps is still the one written within them.
        reemplazarDatos(archivo);
        // The refused backups left in place the archive written within the caps, so it restores
        // its 3 scenarios.
        QCOMPARE(volcado("Escenarios").size(), 3);
    }

    void carpetaQueNoSePuedeEscribir() {
        CarpetaPrograma carpeta;
        // Two missing folders under the program folder.
        const QString noExiste = carpeta.archivo("no/existe/copia.zip");
        QString error;
        try {
            guardarRespaldo(noExiste);
        } catch (const store::ErrorArchivo& e) {
            error = e.mensaje();
        }
        // The cause in Spanish, libzip's words only as detail.
        QVERIFY2(error.contains("copia.zip\": el archivo o su carpeta no existe (detalle: "), qPrintable(error));
        // The refused backup created no file.
        QVERIFY(!QFile::exists(noExiste));

        QDir().mkpath(carpeta.archivo("ro"));
        {
            SoloLectura ro(carpeta.archivo("ro"));
            QVERIFY2(ro.hecha(), qPrintable(ro.falla()));
            // Writing into the folder while it is held read-only must throw.
            QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo, guardarRespaldo(carpeta.archivo("ro/copia.zip")));
        }
        // After the scope the folder is still empty: the failed backup left no temporary or
        // partial file.
        QVERIFY(QDir(carpeta.archivo("ro")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRespaldo)
#include "test_respaldo.moc"
