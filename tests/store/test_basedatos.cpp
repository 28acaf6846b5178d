// The database layer: shared routines, the schema as shipped, and opening
// files that are missing or not a database.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "estado.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs each private slot as one test case, and a slot named X_data supplies the rows that
// X reads back with QFETCH. Tests that touch the program's database declare a CarpetaPrograma
// first and keep it alive for the whole test. The last two test groups build their own files in a
// QTemporaryDir instead.
class TestBaseDatos : public QObject {
    Q_OBJECT

private:
    // Columns of a table as the database declares them: name, type, not null, default.
    struct Columna {
        // Column name and declared type exactly as written in the schema; the tests compare these
        // with case-sensitive string lists, so spelling and case both matter.
        QString nombre, tipo;
        bool noNulo;
        // The default as SQLite returns it: the text of the default expression, for example "1"
        // for DEFAULT 1.
        QString defecto;
    };
    static QList<Columna> columnas(const QString& tabla) {
        QList<Columna> c;
        store::Consulta q;
        // notnull is quoted because NOTNULL is an SQL keyword, and the bare word would not be read
        // as a column name.
        q.abrir(QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)"), {tabla});
        // Cursor pattern used throughout: eof() is checked before each read, and siguiente()
        // advances to the next row.
        for (; !q.eof(); q.siguiente())
            c.append({q.texto("name"), q.texto("type"), q.logico("notnull"), q.texto("dflt_value")});
        return c;
    }
    // Keeps only the names, in declaration order, so callers can compare whole ordered lists or
    // prefixes with QCOMPARE.
    static QStringList nombres(const QString& tabla) {
        QStringList n;
        for (const auto& c : columnas(tabla))
            n.append(c.nombre);
        return n;
    }

private slots:
    // Edge cases: an empty text stays empty, a text that starts with a break gives an empty first
    // line, and a lone CR counts as a break just like LF or CR LF. A trailing break is dropped,
    // and accented letters pass through unchanged.
    void primeraLinea_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("vacío") << ""
                               << "";
        QTest::newRow("una línea") << "abc"
                                   << "abc";
        QTest::newRow("empieza con salto") << "\r\nabc"
                                           << "";
        QTest::newRow("CR LF") << "abc\r\ndef"
                               << "abc";
        QTest::newRow("CR solo") << "abc\rdef"
                                 << "abc";
        QTest::newRow("LF solo") << "abc\ndef"
                                 << "abc";
        QTest::newRow("termina con salto") << "abc\n"
                                           << "abc";
        QTest::newRow("acentos") << "Año húmedo\nsegunda"
                                 << "Año húmedo";
    }
    void primeraLinea() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(PrimeraLinea(texto), esperado);
    }

    // Estado holds a single row, so the shared auxiliary query sees exactly one record. The test
    // then checks that running a statement through EjecutarConsulta leaves that open selection
    // inactive.
    void ejecutarConsultaCierraSeleccionAbierta() {
        CarpetaPrograma carpeta;
        AbrirConsulta(qryAux(), QStringLiteral("SELECT * FROM Estado"));
        QVERIFY(qryAux().activa());
        QCOMPARE(qryAux().cantidad(), 1);
        // 210.5 is bound as a value, not formatted into the SQL, so it reads back as exactly 210.5
        // with no rounding through text.
        EjecutarConsulta(QStringLiteral("UPDATE Estado SET PrecioTrigo = ?"), {210.5});
        QVERIFY(!qryAux().activa());
        store::Consulta q;
        // The write is read back through a separate Consulta, because qryAux is no longer active
        // at this point.
        AbrirConsulta(q, QStringLiteral("SELECT PrecioTrigo FROM Estado"));
        QCOMPARE(q.numero("PrecioTrigo"), 210.5);
    }

    // The name mixes a single quote, a double quote, a statement separator and a comment marker.
    // Because it is bound, it is stored verbatim, the Analisis table survives, and the exact-match
    // search finds one row.
    void valoresLigadosNoCambianLaSentencia() {
        CarpetaPrograma carpeta;
        const QString nombre = QStringLiteral("O'Higgins\"; DROP TABLE Analisis; --");
        EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES (?)"), {nombre});
        store::Consulta q;
        AbrirConsulta(q, QStringLiteral("SELECT AnalisisNombre FROM Analisis WHERE AnalisisNombre = ?"), {nombre});
        QCOMPARE(q.cantidad(), 1);
        QCOMPARE(q.texto("analisisnombre"), nombre); // field names ignore case
    }

    // Statements are prepared once per connection and run again with other
    // values; a run that fails leaves the statement usable, and a finished
    // selection holds no lock on the file.
    void sentenciasPreparadasSeReusan() {
        // Both statements are reused below with different values, which exercises statements
        // prepared once and run many times.
        CarpetaPrograma carpeta;
        const QString insertar = QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (?, ?)");
        const QString buscar =
            QStringLiteral("SELECT AnalisisID, AnalisisNombre FROM Analisis WHERE AnalisisNombre LIKE ? ORDER BY 1");
        store::ejecutar(insertar, {501, QStringLiteral("uno")});
        store::ejecutar(insertar, {502, QStringLiteral("dos")});
        // 501 is already taken, so the primary key rejects this run and the store reports it as
        // ErrorBaseDatos.
        QVERIFY_THROWS_EXCEPTION(store::ErrorBaseDatos, store::ejecutar(insertar, {501, QStringLiteral("otro")}));
        // Right after the failed run, the same statement inserts again and reports one affected
        // row, so the failure left it usable.
        QCOMPARE(store::ejecutar(insertar, {503, QStringLiteral("tres")}), 1);
        // Too few or too many values: refused, never run with the former ones.
        QVERIFY_THROWS_EXCEPTION(store::ErrorBaseDatos, store::ejecutar(insertar, {505}));
        // Three values for two placeholders. Like the one-value run above, it must throw, and
        // neither may insert 505, which the last check confirms.
        QVERIFY_THROWS_EXCEPTION(store::ErrorBaseDatos, store::ejecutar(insertar, {505, QStringLiteral("x"), 1}));
        store::Consulta q;
        q.abrir(buscar, {QStringLiteral("uno")});
        QCOMPARE(q.cantidad(), 1);
        QCOMPARE(q.entero(QStringLiteral("AnalisisID")), 501);
        // buscar has one placeholder, so opening it with no values is refused instead of reusing
        // the earlier "uno".
        QVERIFY_THROWS_EXCEPTION(store::ErrorBaseDatos, q.abrir(buscar));
        // LIKE 'd%' matches only "dos" among uno, dos and tres.
        q.abrir(buscar, {QStringLiteral("d%")});
        QCOMPARE(q.cantidad(), 1);
        QCOMPARE(q.texto(QStringLiteral("AnalisisNombre")), QStringLiteral("dos"));

        // Another connection can write at once: nothing above still reads.
        {
            // A second, independent connection to the same file, under its own connection name so
            // it does not disturb the store's connection.
            QSqlDatabase otra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otra"));
            // A busy timeout of 0 makes the update fail at once if the store still holds a read
            // lock, instead of waiting and hiding the problem.
            otra.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            otra.setDatabaseName(carpeta.archivo(kArchivoBaseDatos));
            QVERIFY(otra.open());
            QSqlQuery escribir(otra);
            QVERIFY2(escribir.exec(QStringLiteral("UPDATE Analisis SET AnalisisNombre = 'cuatro' WHERE AnalisisID = 503")),
                     qPrintable(escribir.lastError().text()));
            // finish() and close() release the statement and the file before the scope ends.
            escribir.finish();
            otra.close();
        }
        // removeDatabase runs after the block, once both otra and escribir have been destroyed; Qt
        // expects no live handle to a connection it removes.
        QSqlDatabase::removeDatabase(QStringLiteral("otra"));

        // A connection opened again prepares them anew.
        store::BDGranolex().abrir(store::BDGranolex().archivo());
        // 'c%' now matches only "cuatro", the name the other connection gave row 503. This shows
        // the store sees that write after reopening.
        q.abrir(buscar, {QStringLiteral("c%")});
        QCOMPARE(q.cantidad(), 1);
        QCOMPARE(q.entero(QStringLiteral("AnalisisID")), 503);
        // The insert statement also works on the new connection and again reports one affected
        // row.
        QCOMPARE(store::ejecutar(insertar, {504, QStringLiteral("cinco")}), 1);
        // 505 was never stored, which confirms that the runs refused for a wrong value count wrote
        // nothing.
        q.abrir(QStringLiteral("SELECT AnalisisID FROM Analisis WHERE AnalisisID = 505"));
        QVERIFY(q.vacia());
    }

    // The shipped Analisis table is empty, so a fresh selection reports both vacia and eof.
    void consultaVaciaYCamposVacios() {
        CarpetaPrograma carpeta;
        store::Consulta q;
        AbrirConsulta(q, QStringLiteral("SELECT * FROM Analisis"));
        QVERIFY(q.vacia());
        QVERIFY(q.eof());
        EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES ('x')"));
        AbrirConsulta(q, QStringLiteral("SELECT * FROM Analisis"));
        QCOMPARE(q.numero("AnalisisNDispRef"), 0.0); // empty number reads as 0
        // A column left NULL reads as a null QString.
        QCOMPARE(q.texto("AnalisisObservaciones"), QString());
        // Asking for a column the selection does not have throws instead of returning an empty
        // value; a statement on an unknown table throws too.
        QVERIFY_THROWS_EXCEPTION(store::ErrorBaseDatos, q.valor(QStringLiteral("NoExiste")));
        QVERIFY_THROWS_EXCEPTION(store::ErrorBaseDatos, EjecutarConsulta(QStringLiteral("DELETE FROM NoExiste")));
    }

    // Estado's columns must be exactly these three, in this order. analisistemporal is looked up
    // in lower case and its column names are declared in lower case.
    void tablasConOrdenFijo() {
        CarpetaPrograma carpeta;
        QCOMPARE(nombres("Estado"), (QStringList{"AnalisisId", "PrecioTrigo", "RegionId"}));
        QCOMPARE(nombres("analisistemporal"), (QStringList{"analisisanterior", "analisisnuevo"}));
        store::Consulta q;
        AbrirConsulta(q, QStringLiteral("SELECT * FROM Estado"));
        // The shipped Estado row already holds a positive wheat price.
        QCOMPARE(q.cantidad(), 1);
        QVERIFY(q.numero("PrecioTrigo") > 0);
    }

    // The backup format fixes the leading columns of Analisis and Escenarios. Columns added later
    // may follow them but must still exist.
    void columnasDeAnalisisYEscenarios() {
        CarpetaPrograma carpeta;
        // The backup archive carries these columns in this order.
        const QStringList analisis = nombres("Analisis");
        const QStringList enArchivo{"AnalisisID",
                                    "AnalisisNombre",
                                    "AnalisisObservaciones",
                                    "AnalisisTituloGrafico",
                                    "AnalisisTituloEjeX",
                                    "AnalisisTituloEjeY",
                                    "AnalisisTituloEjeYSecundario",
                                    "AnalisisTituloGrafico2",
                                    "AnalisisTituloEjeX2",
                                    "AnalisisTituloEjeY2",
                                    "AnalisisTituloEjeY2Secundario",
                                    "AnalisisGraficoMinimoEjeX",
                                    "AnalisisGraficoMaximoEjeX",
                                    "AnalisisGraficoLimiteEjeX",
                                    "AnalisisGraficoMinimoEjeY",
                                    "AnalisisGraficoMaximoEjeY",
                                    "AnalisisGraficoLimiteEjeY",
                                    "AnalisisGraficoMinimoEjeX2",
                                    "AnalisisGraficoMaximoEjeX2",
                                    "AnalisisGraficoLimiteEjeX2",
                                    "AnalisisGraficoMinimoEjeY2",
                                    "AnalisisGraficoMaximoEjeY2",
                                    "AnalisisGraficoLimiteEjeY2",
                                    "AnalisisGraficoMinimoEjeY3",
                                    "AnalisisGraficoMaximoEjeY3",
                                    "AnalisisGraficoLimiteEjeY3",
                                    "AnalisisGraficoMinimoEjeY4",
                                    "AnalisisGraficoMaximoEjeY4",
                                    "AnalisisGraficoLimiteEjeY4",
                                    "AnalisisFertilizanteID",
                                    "AnalisisCostoFertTn",
                                    "AnalisisNDispRef",
                                    "AnalisisNDispRefNitratos0020",
                                    "AnalisisNDispRefNitratos2040",
                                    "AnalisisNDispRefNitratos4060",
                                    "AnalisisNDispRefDensidad0020",
                                    "AnalisisNDispRefDensidad2040",
                                    "AnalisisNDispRefDensidad4060",
                                    "AnalisisNDispRefFert1ID",
                                    "AnalisisNDispRefFert2ID",
                                    "AnalisisNDispRefFert1Kg",
                                    "AnalisisNDispRefFert2Kg",
                                    "AnalisisColor"};
        // mid(0, n) takes only the first n declared columns, so extra trailing columns do not fail
        // the comparison, while any reordering or renaming does.
        QCOMPARE(analisis.mid(0, enArchivo.size()), enArchivo);
        // These four may sit anywhere after the archived block, but must exist with this exact
        // case.
        for (const char* c : {"AnalisisMinimoGrano", "AnalisisMaximoGrano", "AnalisisMinimoFert", "AnalisisMaximoFert"})
            QVERIFY2(analisis.contains(QString::fromLatin1(c)), c);

        const QStringList escenarios = nombres("Escenarios");
        const QStringList escEnArchivo{"EscenarioID",
                                       "EscenarioAnalisisID",
                                       "EscenarioNombre",
                                       "EscenarioNucleoID",
                                       "EscenarioCultivarID",
                                       "EscenarioToposecuenciaID",
                                       "EscenarioPosicionEnTopo",
                                       "EscenarioSerieCodigo",
                                       "EscenarioCondicionHidrica",
                                       "EscenarioModEnfermedad",
                                       "EscenarioModFosforo",
                                       "EscenarioModAzufre",
                                       "EscenarioP80",
                                       "EscenarioProm",
                                       "EscenarioP20",
                                       "EscenarioIncremento",
                                       "EscenarioMargen",
                                       "EscenarioIndice",
                                       "EscenarioP80ValorA",
                                       "EscenarioP80ValorB",
                                       "EscenarioP80ValorC",
                                       "EscenarioPromValorA",
                                       "EscenarioPromValorB",
                                       "EscenarioPromValorc",
                                       "EscenarioP20ValorA",
                                       "EscenarioP20ValorB",
                                       "EscenarioP20Valorc",
                                       "EscenarioP80Funcion",
                                       "EscenarioPromFuncion",
                                       "EscenarioP20Funcion",
                                       "EscenarioCondicionSuelo",
                                       "EscenarioColor",
                                       "EscenarioPorcentajeCarbono"};
        // Same prefix rule for Escenarios: 33 archived columns first, in this order.
        QCOMPARE(escenarios.mid(0, escEnArchivo.size()), escEnArchivo);
        // contains() is case-sensitive here, so ESCENARIOINDICEFENOLOGIA must be declared in upper
        // case exactly.
        for (const char* c : {"EscenarioFechaSiembra", "EscenarioFenologia", "ESCENARIOINDICEFENOLOGIA"})
            QVERIFY2(escenarios.contains(QString::fromLatin1(c)), c);

        // Yes/no columns are never empty; the three levels and the phenology
        // start shown, the secondary curves hidden.
        const QStringList niveles{"EscenarioP80", "EscenarioProm", "EscenarioP20", "EscenarioFenologia"};
        // Checks every column. Only the six yes/no columns may be NOT NULL. The four in niveles
        // default to "1", while EscenarioIncremento and EscenarioMargen default to "0". Any other
        // column declared NOT NULL fails the check.
        for (const auto& c : columnas("Escenarios")) {
            const bool siNo =
                niveles.contains(c.nombre) || QStringList{"EscenarioIncremento", "EscenarioMargen"}.contains(c.nombre);
            QCOMPARE(c.noNulo, siNo);
            if (siNo)
                QCOMPARE(c.defecto, niveles.contains(c.nombre) ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }

    // Unlike Analisis and Escenarios, each reference table must match its full column list, with
    // nothing extra, in order and with its declared case.
    void tablasDeReferencia_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("cols");
        QTest::newRow("Nucleos") << "Nucleos" << QStringList{"NucleoID",
                                                             "NucleoNombre",
                                                             "NucleoImg350",
                                                             "NucleoRangoInferior",
                                                             "NucleoRangoSuperior",
                                                             "NucleoCalculador"};
        QTest::newRow("Series") << "Series"
                                << QStringList{
                                       "SerieID",      "SerieCodigo",    "SerieNombre",      "SerieClasificacion",
                                       "SerieOrden",   "SerieHorizonte", "SerieProfundidad", "SerieArena",
                                       "SerieArcilla", "SerieLimo",      "SeriePh",          "SerieMO"};
        QTest::newRow("Curvas") << "Curvas" << QStringList{"CurvaID",           "CurvaNucleo",
                                                           "CurvaCultivar",     "CurvaCondicionHidrica",
                                                           "CurvaSerie",        "CurvaCurva",
                                                           "CurvaValorA",       "CurvaValorB",
                                                           "CurvaValorC",       "CURVACONDICIONSUELO",
                                                           "CURVAFECHASIEMBRA", "curvaporcentajecarbono"};
        QTest::newRow("Toposecuencias") << "Toposecuencias"
                                        << QStringList{"ToposecuenciaID", "ToposecuenciaNucleoID",
                                                       "ToposecuenciaNombre", "ToposecuenciaImg"};
        QTest::newRow("SeriesXToposecuencia")
            << "SeriesXToposecuencia" << QStringList{"ID", "ToposecuenciaID", "OrdenEnToposec", "SerieCodigo"};
        QTest::newRow("UnidadesCartograficas")
            << "UnidadesCartograficas" << QStringList{"ID",    "ToposecuenciaID", "Simbolo",  "Paisaje",
                                                      "Suelo", "Porcentaje",      "Posicion", "Limitantes"};
        QTest::newRow("Regiones") << "Regiones" << QStringList{"REGIONID", "REGIONNOMBRE", "REGIONIMAGEN"};
        QTest::newRow("Cultivares") << "Cultivares"
                                    << QStringList{"CultivarID", "CultivarNombre", "CultivarDescripcion"};
        QTest::newRow("DetalleModificadores")
            << "DetalleModificadores" << QStringList{"CodigoFosforo", "CodigoAzufre", "Descripcion"};
        QTest::newRow("NUCLEOFOSFORO") << "NUCLEOFOSFORO"
                                       << QStringList{"NUCLEOFOSFORO", "NUCLEOFOSFOROCODIGO",
                                                      "NUCLEOFOSFOROMODIFICADOR"};
        QTest::newRow("NUCLEOAZUFRE") << "NUCLEOAZUFRE"
                                      << QStringList{"NUCLEOAZUFRE", "NUCLEOAZUFRECODIGO", "NUCLEOAZUFREMODIFICADOR"};
        QTest::newRow("FOSFORO") << "FOSFORO" << QStringList{"FOSFOROCODIGO", "FOSFOROMODIFICADOR"};
        QTest::newRow("AZUFRE") << "AZUFRE" << QStringList{"AZUFRECODIGO", "AZUFREMODIFICADOR"};
        QTest::newRow("FENOLOGIA") << "FENOLOGIA"
                                   << QStringList{"FENOLOGIANUCLEOID", "FENOLOGIACULTIVARID", "FENOLOGIAFECHA",
                                                  "FenologiaR1",       "FenologiaR6",         "FenologiaFrecuencia"};
        QTest::newRow("CalculadorHumedadxSerie")
            << "CalculadorHumedadxSerie"
            << QStringList{"CalculadorHumedadxSerieNucleoId", "CalculadorHumedadxSerieSerieCodigo",
                           "CalculadorHumedadxSerieCC",       "CalculadorHumedadxSerieMH",
                           "CalculadorHumedadxSerieSC",       "CalculadorHumedadxSerieNp"};
        QTest::newRow("Fertilizantes") << "Fertilizantes"
                                       << QStringList{"ID", "Nombre", "PorcentajeNitrogeno", "Costo"};
        QTest::newRow("CalculadorH") << "CalculadorH"
                                     << QStringList{"CalculadorHId",
                                                    "CalculadorHNucleoId",
                                                    "CalculadorHSerieCodigo",
                                                    "CalculadorHProfundidad",
                                                    "CalculadorHLL",
                                                    "CalculadorHUL",
                                                    "CalculadorHDensidadAparente",
                                                    "CalculadorHPesoHumedo",
                                                    "CalculadorHPesoSeco",
                                                    "CalculadorHHumedadGravimetricaIngresada"};
    }
    // Runs once per row of the data slot, each time on its own program folder.
    void tablasDeReferencia() {
        QFETCH(QString, tabla);
        QFETCH(QStringList, cols);
        CarpetaPrograma carpeta;
        QCOMPARE(nombres(tabla), cols);
    }

    // Inserting only a name and empty notes must give a row whose other columns already hold
    // working chart values from the schema defaults.
    void nuevoAnalisisTraeValoresUsables() {
        CarpetaPrograma carpeta;
        EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisNombre, AnalisisObservaciones) VALUES (?, ?)"),
                         {QStringLiteral("Análisis 1"), QString()});
        store::Consulta q;
        AbrirConsulta(q, QStringLiteral("SELECT * FROM Analisis"));
        // 0xFFFFFF is 16777215, read back as an integer.
        QCOMPARE(q.entero("AnalisisColor"), 0xFFFFFF);
        QCOMPARE(q.entero("AnalisisGraficoMaximoEjeX"), 250);
        QCOMPARE(q.entero("AnalisisGraficoLimiteEjeX2"), 50);
        QCOMPARE(q.entero("AnalisisGraficoMaximoEjeY"), 16000);
        QCOMPARE(q.entero("AnalisisGraficoLimiteEjeY"), 2000);
        QCOMPARE(q.entero("AnalisisGraficoMaximoEjeY2"), 14);
        QCOMPARE(q.entero("AnalisisGraficoLimiteEjeY2"), 2);
        // Columns without a useful default still read as 0 through entero rather than failing.
        QCOMPARE(q.entero("AnalisisGraficoMaximoEjeY3"), 0);
        QCOMPARE(q.entero("AnalisisMinimoGrano"), 0);
        QCOMPARE(q.entero("AnalisisMaximoFert"), 0);

        // A new scenario shows its three levels and its phenology; the
        // secondary curves wait for the user.
        EjecutarConsulta(QStringLiteral("INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre) VALUES (?, ?)"),
                         {q.valor(QStringLiteral("AnalisisID")), QStringLiteral("Escenario 1")});
        // The new scenario takes the AnalisisID just read from q, so it belongs to the analysis
        // created above.
        store::Consulta e;
        AbrirConsulta(e, QStringLiteral("SELECT * FROM Escenarios"));
        // Filled in by the defaults "1" and "0" that the column check in
        // columnasDeAnalisisYEscenarios requires.
        for (const char* nivel : {"EscenarioP80", "EscenarioProm", "EscenarioP20", "EscenarioFenologia"})
            QVERIFY(e.logico(QLatin1String(nivel)));
        for (const char* otra : {"EscenarioIncremento", "EscenarioMargen"})
            QVERIFY(!e.logico(QLatin1String(otra)));
    }

    // The schema accepts 255 as the upper range and rejects 256.
    void nucleoRangoHasta255() {
        CarpetaPrograma carpeta;
        // Each insert uses its own ID, so the second one can only fail on the range value, not on
        // a duplicate key.
        EjecutarConsulta(QStringLiteral("INSERT INTO Nucleos (NucleoID, NucleoRangoSuperior) VALUES (9001, 255)"));
        QVERIFY_THROWS_EXCEPTION(
            store::ErrorBaseDatos,
            EjecutarConsulta(QStringLiteral("INSERT INTO Nucleos (NucleoID, NucleoRangoSuperior) VALUES (9002, 256)")));
    }

    // Edits the Estado row through the shared table object and checks that it raises cambiado and
    // writes through to the file.
    void estadoEditarYPublicar() {
        CarpetaPrograma carpeta;
        int avisos = 0;
        // The lambda captures the local counter by reference, which is why the connection is
        // removed before the test returns.
        connect(&tabEstado(), &store::TablaEstado::cambiado, this, [&] { ++avisos; });
        tabEstado().editar();
        tabEstado().asignar(QStringLiteral("AnalisisId"), 7);
        // The field name is given in lower case here and still finds AnalisisId.
        QCOMPARE(tabEstado().valor(QStringLiteral("analisisid")).toInt(), 7);
        tabEstado().publicar();
        QVERIFY(!tabEstado().enEdicion());
        // At least two notices are expected across the edit, the assignment and the publish; the
        // exact count is not fixed.
        QVERIFY(avisos >= 2);
        store::Consulta q;
        AbrirConsulta(q, QStringLiteral("SELECT AnalisisId FROM Estado"));
        QCOMPARE(q.entero("AnalisisId"), 7);
        // A change made after publishing is undone by cancelar, which brings back the published 7.
        tabEstado().asignar(QStringLiteral("AnalisisId"), 9);
        tabEstado().cancelar();
        QCOMPARE(tabEstado().valor(QStringLiteral("AnalisisId")).toInt(), 7);
        // Drops every connection from tabEstado to this test object, so no later signal can reach
        // the dead avisos.
        disconnect(&tabEstado(), nullptr, this, nullptr);
    }

    // A Transaccion that goes out of scope without confirmar rolls its work back. Once confirmar
    // has been called, the work stays.
    void transaccionSinConfirmarVuelveAtras() {
        CarpetaPrograma carpeta;
        {
            store::Transaccion t;
            EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES ('a')"));
        }
        store::Consulta q;
        AbrirConsulta(q, QStringLiteral("SELECT * FROM Analisis"));
        QVERIFY(q.vacia());
        {
            store::Transaccion t;
            EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES ('b')"));
            t.confirmar();
        }
        AbrirConsulta(q, QStringLiteral("SELECT * FROM Analisis"));
        QCOMPARE(q.cantidad(), 1);
    }

    // Opening a path that does not exist must throw and create no file, although SQLite would
    // create a new empty database by default. It must also leave no connection open.
    void archivoFaltanteNoCreaNada() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("zeagron2.mdb"));
        QVERIFY_THROWS_EXCEPTION(store::ErrorBaseDatos, store::BDGranolex().abrir(ruta));
        QVERIFY(!QFile::exists(ruta));
        QVERIFY(!store::BDGranolex().abierta());
    }

    // Three files that are not a program database: plain text, an empty file, and a real SQLite
    // database that lacks one of the program's tables.
    void archivoQueNoEsBaseDeDatos_data() {
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("texto") << QByteArray("esto no es una base de datos\n");
        QTest::newRow("vacío") << QByteArray();
        // Left empty here because the database is built inside the test from the shipped file.
        QTest::newRow("otra base") << QByteArray(); // filled in the test: a database without our tables
    }
    void archivoQueNoEsBaseDeDatos() {
        QFETCH(QByteArray, contenido);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("zeagron2.mdb"));
        // The data tag, not the byte content, selects this case, because "vacío" also carries an
        // empty QByteArray.
        if (QByteArray(QTest::currentDataTag()) == "otra base") {
            // Copies the shipped database, then gives the owner read and write rights so the copy
            // can be opened and altered even if the source is read-only.
            QFile::copy(CarpetaPrograma::carpetaOriginal() + kArchivoBaseDatos, ruta);
            QFile(ruta).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            store::BDGranolex().abrir(ruta);
            // Dropping Estado leaves a valid SQLite file that is missing a table the program
            // needs.
            EjecutarConsulta(QStringLiteral("DROP TABLE Estado"));
            // Closed so that the open below starts from the file alone.
            store::BDGranolex().cerrar();
        } else {
            // For the other two cases the bytes are written and the file is closed when f leaves
            // scope, before the open attempt.
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenido);
        }
        // The size is recorded to prove afterwards that the failed open wrote nothing to the file.
        const qint64 tamano = QFileInfo(ruta).size();
        try {
            store::BDGranolex().abrir(ruta);
            // Reached only if abrir accepted the file.
            QFAIL("abrió un archivo que no es una base de datos de Zeagron");
        } catch (const store::ErrorBaseDatos& e) {
            // The error names the file, so the user can tell which file was rejected.
            QVERIFY(e.mensaje().contains(QStringLiteral("zeagron2.mdb")));
        }
        // A rejected file must not leave a connection open.
        QVERIFY(!store::BDGranolex().abierta());
        QCOMPARE(QFileInfo(ruta).size(), tamano); // nothing written into it
    }
};

// Runs the tests under a non-GUI application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBaseDatos)
#include "test_basedatos.moc"
