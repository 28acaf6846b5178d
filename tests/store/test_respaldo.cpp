// The backup archive and the two restores, without windows: lossless round
// trips, older archives, and failures that must change nothing.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "estado.h"
#include "lineasrespaldo.h"
#include "respaldo.h"
#include "volcado.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <unistd.h>

using namespace store::respaldo;

namespace {

QByteArray leer(const QString& archivo) {
    QFile f(archivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void escribir(const QString& archivo, const QByteArray& datos) {
    QFile f(archivo);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(datos);
}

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

void vaciarUsuario() {
    store::ejecutar("DELETE FROM Escenarios");
    store::ejecutar("DELETE FROM Analisis");
}

// Analyses 3 and 5 with three scenarios: NULL numerics (a new analysis has
// no fertilizer or cost yet), observations of several lines, quotes, ";",
// trailing blanks, an empty text beside a NULL text, awkward numbers, a
// sowing date, phenology on and slider settings.
void cargarEjemplo() {
    vaciarUsuario();
    store::ejecutar("INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones, AnalisisTituloGrafico, "
                    "AnalisisTituloEjeX, AnalisisNDispRef, AnalisisNDispRefNitratos0020, AnalisisColor, "
                    "AnalisisMinimoGrano, AnalisisMaximoGrano, AnalisisMinimoFert, AnalisisMaximoFert) "
                    "VALUES (3, ?, ?, '', ?, ?, ?, 12632256, 10, 90, 20, 80)",
                    {QStringLiteral("Lote \"Norte\""), QStringLiteral("línea 1\r\nlínea 2\nlínea 3\r"),
                     QStringLiteral("Dosis; kg/ha  "), 0.1 + 0.2, 1.0 / 3.0});
    store::ejecutar("INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisCostoFertTn, AnalisisNDispRefFert1Kg, "
                    "AnalisisNDispRefNitratos2040, AnalisisFertilizanteID) VALUES (5, ?, ?, ?, ?, 2)",
                    {QStringLiteral("≥ Año"), 1e15, 1.5e-5, -0.12});
    store::ejecutar(
        "INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, "
        "EscenarioCultivarID, EscenarioToposecuenciaID, EscenarioPosicionEnTopo, EscenarioSerieCodigo, "
        "EscenarioCondicionHidrica, EscenarioModEnfermedad, EscenarioModFosforo, EscenarioModAzufre, EscenarioP80, "
        "EscenarioProm, EscenarioP20, EscenarioIncremento, EscenarioMargen, EscenarioIndice, EscenarioP80ValorA, "
        "EscenarioP80ValorB, EscenarioP80ValorC, EscenarioP80Funcion, EscenarioCondicionSuelo, EscenarioColor, "
        "EscenarioPorcentajeCarbono, EscenarioFechaSiembra, EscenarioFenologia, ESCENARIOINDICEFENOLOGIA) "
        "VALUES (10, 3, ?, 1, 2, 3, 1, 4, 2, 1, 0, 1, 1, 0, 1, 1, 0, 6, ?, ?, ?, ?, 2, 255, 1.8, '01-Dic', 1, 2)",
        {QStringLiteral("Esc \"1\"; alto"), 4500.25, 1.0 / 7.0, -0.000123, QStringLiteral("y = 4500 + 1/7x")});
    store::ejecutar(
        "INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre) VALUES (11, 5, 'solo')");
    store::ejecutar("INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioFechaSiembra, "
                    "EscenarioPorcentajeCarbono) VALUES (14, 3, '', '15-oct', 2.5e-7)");
    store::ejecutar("UPDATE Estado SET AnalisisId = 5, PrecioTrigo = 180.5, RegionId = 2");
}

// A row of Analisis or Escenarios without its id (and, for a scenario, with
// its analysis id left to the caller).
QVariantList sinId(QVariantList fila) {
    fila.removeFirst();
    return fila;
}

// A line of an older archive: every value quoted, nothing escaped.
QByteArray lineaAntigua(const QStringList& campos) {
    QByteArray l;
    for (int i = 0; i < campos.size(); ++i)
        l += (i ? ";\"" : "\"") + campos[i].toLatin1() + "\"";
    return l + "\r\n";
}

QStringList analisisAntiguo(const QString& id, const QString& nombre) {
    QStringList c{id, nombre, "observación"};
    while (c.size() < 11)
        c << "Título";
    for (int i = 0; i < 18; ++i)
        c << QString::number(i * 10);
    c << ""                  // no fertilizer yet
      << ""                  // no cost yet
      << "0.333333333333333" // 15 digits
      << "1.5E-5";
    while (c.size() < 42)
        c << "";
    c << "16777215";
    return c;
}

QStringList escenarioAntiguo(const QString& id, const QString& analisis) {
    QStringList c{id,  analisis, "Escenario ñandú", "1",    "2",     "3",    "1", "4", "2", "0", "1",
                  "0", "True",   "False",           "True", "False", "True", "0"};
    for (int i = 0; i < 9; ++i)
        c << "123.456789012345";
    c << "y = a"
      << "y = b"
      << "y = c"
      << "2"
      << "0"
      << "1.8";
    return c;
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

        reemplazarDatos(leerRespaldo(archivo));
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
        agregarDatos(leerRespaldo(archivo));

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
        agregarDatos(leerRespaldo(carpeta.archivo("copia.zip")));
        const auto analisis = volcado("Analisis");
        QCOMPARE(analisis.size(), 2);
        QCOMPARE(analisis[0][0].toInt(), 1);
        QCOMPARE(analisis[1][0].toInt(), 2);
    }

    void agregarSaltaEscenariosSinAnalisis() {
        CarpetaPrograma carpeta;
        vaciarUsuario();
        const QByteArray a = lineaAntigua(analisisAntiguo("1", "A"));
        const QByteArray e = lineaAntigua(escenarioAntiguo("7", "1")) + lineaAntigua(escenarioAntiguo("8", "99"));
        // The state names an analysis the archive does not hold: the current one stays.
        store::ejecutar("UPDATE Estado SET AnalisisId = 0");
        hacerZip(carpeta.archivo("a.zip"),
                 {{"analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", lineaAntigua({"99", "200", "1"})}});
        agregarDatos(leerRespaldo(carpeta.archivo("a.zip")));
        QCOMPARE(volcado("Escenarios").size(), 1);
        QCOMPARE(volcado("Estado"), (QList<QVariantList>{{0, 200.0, 1}}));
    }

    void archivoAntiguoSeRecupera() {
        CarpetaPrograma carpeta;
        archivoAntiguo(carpeta);
        reemplazarDatos(leerRespaldo(carpeta.archivo("antiguo.zip")));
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
        QCOMPARE(q.entero("EscenarioFenologia"), 0);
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

    void fallasNoCambianNada_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("agregar");
        QTest::addColumn<QString>("mensaje");
        const QList<QPair<const char*, const char*>> casos{
            {"falta un miembro", "falta el miembro \"estado.txt\""},
            {"pocos campos en la línea 500", "analisis.txt, línea 500: tiene 10 campos y se esperaban 43"},
            {"id repetido", "analisis.txt, línea 3: el id 1 está repetido"},
            {"no es zip", "no es un archivo zip"},
            {"estado vacío", "estado.txt: no tiene la fila de estado"},
            {"número con coma", "escenario.txt, línea 2: el campo EscenarioP80ValorA no es un número: \"180,5\""},
            {"miembro repetido", "más de un miembro \"analisis.txt\""},
            {"la base rechaza una fila", "escenario.txt, línea 2: rechazado"},
        };
        for (const auto& [caso, mensaje] : casos) {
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
        const QByteArray a = lineaAntigua(analisisAntiguo("1", "A")) + lineaAntigua(analisisAntiguo("2", "B"));
        const QByteArray e = lineaAntigua(escenarioAntiguo("7", "1")) + lineaAntigua(escenarioAntiguo("8", "2"));
        const QByteArray s = lineaAntigua({"1", "180.5", "3"});
        const QString archivo = carpeta.archivo("malo.zip");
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
            malo[18] = "180,5";
            hacerZip(archivo, {{"analisis.txt", a},
                               {"escenario.txt", lineaAntigua(escenarioAntiguo("7", "1")) + lineaAntigua(malo)},
                               {"estado.txt", s}});
        } else if (caso == "miembro repetido") {
            hacerZip(archivo, {{"analisis.txt", a}, {"=analisis.txt", a}, {"escenario.txt", e}, {"estado.txt", s}});
        } else if (caso == "la base rechaza una fila") {
            store::ejecutar("CREATE TRIGGER rechazo BEFORE INSERT ON Escenarios WHEN NEW.EscenarioNombre = 'boom' "
                            "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
            QStringList boom = escenarioAntiguo("8", "2");
            boom[2] = "boom";
            hacerZip(archivo, {{"analisis.txt", a},
                               {"escenario.txt", lineaAntigua(escenarioAntiguo("7", "1")) + lineaAntigua(boom)},
                               {"estado.txt", s}});
        }
        const auto antes = volcadoUsuario();
        QString error;
        try {
            const Contenido c = leerRespaldo(archivo);
            agregar ? agregarDatos(c) : reemplazarDatos(c);
        } catch (const std::exception& ex) {
            error = QString::fromUtf8(ex.what());
        }
        QVERIFY2(error.contains(mensaje), qPrintable(error));
        const auto despues = volcadoUsuario();
        for (int t = 0; t < antes.size(); ++t)
            QCOMPARE(comoTexto(despues[t]), comoTexto(antes[t]));
        // Nothing was extracted into the program folder.
        QVERIFY(!QFile::exists(carpeta.archivo("analisis.txt")));
        QVERIFY(!QFile::exists(carpeta.archivo("escenario.txt")));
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
        reemplazarDatos(leerRespaldo(archivo));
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
        const QByteArray bytes = leer(carpeta.archivo("zeagron2.mdb"));
        store::BDGranolex().abrir(carpeta.archivo("zeagron2.mdb"));
        QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo, reemplazarDatos(leerRespaldo(archivo)));
        store::BDGranolex().cerrar();
        QCOMPARE(leer(carpeta.archivo("zeagron2.mdb")), bytes);
        store::BDGranolex().abrir(carpeta.archivo("zeagron2.mdb"));
        tabEstado().abrir();
    }

    void copiaExistenteSeReemplazaEntera() {
        CarpetaPrograma carpeta;
        cargarEjemplo();
        const QString archivo = carpeta.archivo("copia.zip");
        hacerZip(archivo, {{"otro.txt", "sobra"}, {"analisis.txt", "viejo"}});
        guardarRespaldo(archivo);
        QCOMPARE(nombresZip(archivo), (QStringList{"analisis.txt", "escenario.txt", "estado.txt"}));
        QVERIFY(leerRespaldo(archivo).analisis.size() == 2);
    }

    void carpetaQueNoSePuedeEscribir() {
        CarpetaPrograma carpeta;
        const QString noExiste = carpeta.archivo("no/existe/copia.zip");
        QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo, guardarRespaldo(noExiste));
        QVERIFY(!QFile::exists(noExiste));

        if (geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        QDir().mkpath(carpeta.archivo("ro"));
        QFile::setPermissions(carpeta.archivo("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo, guardarRespaldo(carpeta.archivo("ro/copia.zip")));
        QFile::setPermissions(carpeta.archivo("ro"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(QDir(carpeta.archivo("ro")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRespaldo)
#include "test_respaldo.moc"
