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
    QStringList n;
    QDirIterator it(carpeta, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        n << it.next();
    n.sort();
    return n;
}

} // namespace

class TestRespaldo : public QObject {
    Q_OBJECT

    QByteArray archivoAntiguo(const CarpetaPrograma& carpeta) {
        const QByteArray a = lineaAntigua(analisisAntiguo("1", "Análisis 1")) + lineaAntigua(analisisAntiguo("2", "B"));
        const QByteArray e = lineaAntigua(escenarioAntiguo("7", "1")) + lineaAntigua(escenarioAntiguo("8", "2"));
        const QByteArray s = lineaAntigua({"2", "180.5", "3"});
        hacerZip(carpeta.archivo("antiguo.zip"), {{"analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", s}});
        return leer(carpeta.archivo("antiguo.zip"));
    }

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("es_AR"))); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void reemplazarDevuelveCadaColumna() {
        CarpetaPrograma carpeta;
        cargarEjemplo();
        const auto antes = volcadoUsuario();
        const QString archivo = carpeta.archivo("copia.zip");
        guardarRespaldo(archivo);
        QCOMPARE(nombresZip(archivo), (QStringList{"analisis.txt", "escenario.txt", "estado.txt"}));

        // Other data meanwhile, which the restore must replace whole.
        vaciarUsuario();
        store::ejecutar("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (40, 'otro')");
        store::ejecutar("INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre) VALUES (40, 'x')");
        store::ejecutar("UPDATE Estado SET AnalisisId = 40, PrecioTrigo = 1, RegionId = 1");

        reemplazarDatos(archivo);
        const auto despues = volcadoUsuario();
        for (int t = 0; t < antes.size(); ++t)
            QCOMPARE(comoTexto(despues[t]), comoTexto(antes[t]));
    }

    void agregarDaIdsNuevos() {
        CarpetaPrograma carpeta;
        cargarEjemplo();
        const auto origenAnalisis = volcado("Analisis");
        const auto origenEscenarios = volcado("Escenarios");
        const QString archivo = carpeta.archivo("copia.zip");
        guardarRespaldo(archivo);

        // The database the archive is added to: its highest analysis id is 7.
        vaciarUsuario();
        store::ejecutar("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (2, 'dos'), (7, 'siete')");
        store::ejecutar(
            "INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre) VALUES (30, 7, 's')");
        const auto previos = volcado("Analisis");
        agregarDatos(archivo);

        const auto analisis = volcado("Analisis");
        QCOMPARE(analisis.size(), 4);
        QCOMPARE(analisis.mid(0, 2), previos);
        QCOMPARE(analisis[2][0].toInt(), 8); // was 3
        QCOMPARE(analisis[3][0].toInt(), 9); // was 5
        QCOMPARE(comoTexto({sinId(analisis[2])}), comoTexto({sinId(origenAnalisis[0])}));
        QCOMPARE(comoTexto({sinId(analisis[3])}), comoTexto({sinId(origenAnalisis[1])}));

        const auto escenarios = volcado("Escenarios");
        QCOMPARE(escenarios.size(), 4);
        const QList<int> analisisNuevo{8, 9, 8};
        for (int i = 0; i < 3; ++i) {
            QVariantList esperado = sinId(origenEscenarios[i]);
            esperado[0] = analisisNuevo[i];
            QVERIFY(escenarios[i + 1][0].toInt() > 30);
            QCOMPARE(comoTexto({sinId(escenarios[i + 1])}).replace("qlonglong:", "int:"),
                     comoTexto({esperado}).replace("qlonglong:", "int:"));
        }
        // The state names the restored analysis it named in the archive.
        QCOMPARE(volcado("Estado"), (QList<QVariantList>{{9, 180.5, 2}}));
        QVERIFY(volcado("analisistemporal").isEmpty());
    }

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
        QCOMPARE(volcado("Escenarios").size(), 1);
        QCOMPARE(volcado("Estado"), (QList<QVariantList>{{0, 200.0, 1}}));
    }

    void archivoAntiguoSeRecupera() {
        CarpetaPrograma carpeta;
        archivoAntiguo(carpeta);
        reemplazarDatos(carpeta.archivo("antiguo.zip"));
        store::Consulta q;
        q.abrir("SELECT * FROM Analisis ORDER BY AnalisisID");
        QCOMPARE(q.cantidad(), 2);
        QCOMPARE(q.texto("AnalisisNombre"), QStringLiteral("Análisis 1"));
        QVERIFY(q.valor("AnalisisFertilizanteID").isNull());
        QVERIFY(q.valor("AnalisisCostoFertTn").isNull());
        QCOMPARE(q.numero("AnalisisNDispRef"), 0.333333333333333);
        QCOMPARE(q.numero("AnalisisNDispRefNitratos0020"), 1.5e-5);
        QCOMPARE(q.entero("AnalisisGraficoMaximoEjeX"), 10);
        QCOMPARE(q.entero("AnalisisColor"), 16777215);
        QCOMPARE(q.entero("AnalisisMinimoGrano"), 0);
        q.abrir("SELECT * FROM Escenarios ORDER BY EscenarioID");
        QCOMPARE(q.cantidad(), 2);
        QCOMPARE(q.entero("EscenarioID"), 7);
        QCOMPARE(q.texto("EscenarioNombre"), QStringLiteral("Escenario ñandú"));
        QCOMPARE(q.entero("EscenarioP80"), 1);
        QCOMPARE(q.entero("EscenarioProm"), 0);
        QCOMPARE(q.numero("EscenarioP20Valorc"), 123.456789012345);
        QCOMPARE(q.numero("EscenarioPorcentajeCarbono"), 1.8);
        QVERIFY(q.valor("EscenarioFechaSiembra").isNull());
        // Shown on the phenology chart, as a scenario made in the program is.
        QCOMPARE(q.entero("EscenarioFenologia"), 1);
        QCOMPARE(volcado("Estado"), (QList<QVariantList>{{2, 180.5, 3}}));
    }

    void precioConComaSeEscribeConPunto() {
        CarpetaPrograma carpeta;
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 180.5");
        const auto miembros = miembrosDelRespaldo();
        QCOMPARE(miembros[2].first, kMiembroEstado);
        QVERIFY(miembros[2].second.contains("\";\"180.5\";\""));
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    }

    void baseVaciaDaTresMiembros() {
        CarpetaPrograma carpeta;
        vaciarUsuario();
        const auto miembros = miembrosDelRespaldo();
        QCOMPARE(miembros.size(), 3);
        QCOMPARE(miembros[0].second, QByteArray("\xEF\xBB\xBF"));
        QCOMPARE(miembros[1].second, QByteArray("\xEF\xBB\xBF"));
        QCOMPARE(partirLineas(decodificar(miembros[2].second)).size(), 1);
    }

    void miembroDemasiadoGrande() {
        const QByteArray grande(4096, 'x');
        CarpetaPrograma carpeta;
        hacerZip(carpeta.archivo("g.zip"), {{"analisis.txt", grande}});
        QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo,
                                 store::leerMiembros(carpeta.archivo("g.zip"), {"analisis.txt"}, 1000));
        try {
            store::leerMiembrosDe(leer(carpeta.archivo("g.zip")), {"analisis.txt"}, 1000);
            QFAIL("leído");
        } catch (const store::ErrorArchivo& e) {
            QVERIFY(e.mensaje().contains("demasiado grande"));
        }
        QCOMPARE(store::leerMiembros(carpeta.archivo("g.zip"), {"analisis.txt"}, 4096).value("analisis.txt"), grande);
    }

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
        const QString padre = QFileInfo(carpeta.ruta()).dir().absolutePath();
        const QStringList antes = archivosBajo(carpeta.ruta());
        // Beside the program folder other programs (and other tests) come and
        // go: look only for what these members would have written there.
        const QString arriba = padre + QStringLiteral("/../");
        const QStringList fuera{arriba + "zeagron2.mdb", arriba + "abs.txt", arriba + "x"};
        QList<bool> existian;
        for (const QString& f : fuera)
            existian.append(QFileInfo::exists(f));
        reemplazarDatos(archivo);
        QCOMPARE(archivosBajo(carpeta.ruta()), antes);
        for (qsizetype i = 0; i < fuera.size(); ++i)
            QCOMPARE(QFileInfo::exists(fuera[i]), existian[i]);
        QVERIFY(!QFile::exists("/abs.txt"));
        // "x/ANALISIS.TXT" was found for analisis.txt.
        QCOMPARE(volcado("Analisis").size(), 1);
        QCOMPARE(volcado("Analisis")[0][1].toString(), QStringLiteral("A"));

        // A duplicate by base name is refused before anything changes.
        hacerZip(archivo, {{"analisis.txt", a}, {"x/analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", s}});
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        store::BDGranolex().abrir(carpeta.archivo("zeagron2.mdb"));
        const QByteArray bytes = leer(carpeta.archivo("zeagron2.mdb"));
        QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo, reemplazarDatos(archivo));
        store::BDGranolex().cerrar();
        QCOMPARE(leer(carpeta.archivo("zeagron2.mdb")), bytes);
        store::BDGranolex().abrir(carpeta.archivo("zeagron2.mdb"));
        tabEstado().abrir();
    }

    void carpetaQueNoSePuedeEscribir() {
        CarpetaPrograma carpeta;
        const QString noExiste = carpeta.archivo("no/existe/copia.zip");
        QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo, guardarRespaldo(noExiste));
        QVERIFY(!QFile::exists(noExiste));

        QDir().mkpath(carpeta.archivo("ro"));
        {
            SoloLectura ro(carpeta.archivo("ro"));
            QVERIFY2(ro.hecha(), qPrintable(ro.falla()));
            QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo, guardarRespaldo(carpeta.archivo("ro/copia.zip")));
        }
        QVERIFY(QDir(carpeta.archivo("ro")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRespaldo)
#include "test_respaldo.moc"
