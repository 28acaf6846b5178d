// The spreadsheet export of the analysis window: the workbook read back from
// the file (cells, formulas, stored values, captions, merged ranges), the
// tab names, the path and the question about an existing file, the refusals
// that write nothing, a failed save that keeps the old file, and the
// formulas recomputed by a real spreadsheet program.

#include "basedatos.h"
#include "baseventana.h"
#include "combobusqueda.h"
#include "consulta.h"
#include "discolleno.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "hojacalculo.h"
#include "libroleido.h"
#include "referencia.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cmath>
#include <csignal>
#include <sys/resource.h>

using namespace referencia;

namespace {

// Exercises the analysis window's spreadsheet export end to end. Each test fills the store with a
// site, its curves, an analysis and scenarios, and opens the window. It then queues the file path
// and answers on `dialogos()` before clicking `Button7`, so the export runs without a real dialog.
// The workbook is read back with `LibroLeido`, and the test checks the questions asked, the
// messages shown and what is left on disk. `kFinal` is the question asked after a successful save;
// a test that expects no final question checks that the save failed or was refused.
const QString kFinal = QStringLiteral("Exportación finalizada, desea abrir el archivo ahora?");

// The reference of the checks: m = 1, a = 3000, b = 40, c = -0.1 at every
// level, grain price 200, urea 46 % at a window cost of 460 (a tonne of N
// costs 1000) and a reference nitrogen of 60.
const Curva kCurva{3000, 40, -0.1};

// Both modifiers are set to 1, which becomes E3 in the sheet and multiplies every yield formula,
// so the formulas reduce to the bare curve.
Sitio sitioReferencia() {
    Sitio s;
    s.modFosforo = 1;
    s.modAzufre = 1;
    return s;
}

// The curve is stored under the three level names the window reads, so every level block of the
// sheet gets the same numbers. Passing a different `k` lets a test feed values such as 1e308
// through all three levels.
void insertarSitioReferencia(const Sitio& s, const Curva& k = kCurva) {
    insertarSitio(s);
    for (const char* nivel : {"P20", "P80", "Prom."})
        insertarCurva(s, QString::fromLatin1(nivel), k);
}

// An analysis with the urea (or a fertilizer of the given nitrogen
// content), a window cost of 460 and Nref 60; the grain price is 200.
int analisisReferencia(const QString& nombre, std::optional<double> porcentaje = 46) {
    // Cost 460 and Nref 60 are the values the expected cells G3 and H3 derive from. With 46 %
    // nitrogen, 460 / 0.46 gives the 1000 seen in G3.
    const int an = insertarAnalisis(nombre);
    store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisCostoFertTn = 460, AnalisisNDispRef = 60 "
                                   "WHERE AnalisisID = ?"),
                    {an});
    // `std::nullopt` leaves the analysis with no fertilizer, and 0 gives one without nitrogen;
    // both cases are used by the refusal tests.
    if (porcentaje) {
        store::ejecutar(
            QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) VALUES (?, ?, 300)"),
            {QStringLiteral("Fertilizante %1").arg(an), *porcentaje});
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisFertilizanteID = ? WHERE AnalisisID = ?"),
                        {store::ultimoId(), an});
    }
    // The grain price is set through an edit and publish on `tabEstado()`, so the window sees 200
    // (F3) when it opens.
    tabEstado().editar();
    tabEstado().asignar(QStringLiteral("PrecioTrigo"), 200);
    tabEstado().publicar();
    return an;
}

// Returns an empty array when the file cannot be opened, so a missing file never equals the "old
// content" that the tests compare against.
QByteArray contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `QVERIFY` here only returns from this helper, so a failed open does not stop the calling test.
void escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// The C library's numbers with a decimal comma for the length of a test, as
// a user's environment under a Spanish locale gives them. The locale is
// compiled into a folder of the test's own when the system lacks it.
class NumerosConComa {
public:
    // The previous `LC_NUMERIC` name is saved first, so the destructor can restore it even if the
    // Spanish locale was never installed.
    NumerosConComa() {
        antes_ = QByteArray(std::setlocale(LC_NUMERIC, nullptr));
        // If the system has no es_AR definition, `localedef` compiles one into `carpeta_`, and
        // `LOCPATH` points the C library there before the second try.
        if (!std::setlocale(LC_NUMERIC, "es_AR.UTF-8")) {
            const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
            if (!localedef.isEmpty() && carpeta_.isValid() &&
                QProcess::execute(localedef,
                                  {QStringLiteral("-i"), QStringLiteral("es_AR"), QStringLiteral("-f"),
                                   QStringLiteral("UTF-8"), carpeta_.filePath(QStringLiteral("es_AR.UTF-8"))}) == 0) {
                qputenv("LOCPATH", QFile::encodeName(carpeta_.path()));
                std::setlocale(LC_NUMERIC, "es_AR.UTF-8");
            }
        }
        // The decision rests on real output, not on `setlocale`'s return: 1.5 printed as "1,5"
        // proves that a comma decimal is in effect.
        char texto[16];
        std::snprintf(texto, sizeof texto, "%.1f", 1.5);
        activo = QByteArray(texto) == "1,5";
    }
    // `LOCPATH` is cleared so that later locale lookups in the process do not point into the
    // temporary folder, which is removed after this body runs.
    ~NumerosConComa() {
        std::setlocale(LC_NUMERIC, antes_.constData());
        qunsetenv("LOCPATH");
    }
    bool activo = false;

private:
    QByteArray antes_;
    QTemporaryDir carpeta_;
};

} // namespace

class TestExportar : public BaseVentana {
    Q_OBJECT

    QTemporaryDir salida;

    // Queues the path for the save dialog and the answer to the final "open it?" question, then
    // presses the export button. No overwrite answer is queued, so callers must pass a path that
    // does not exist yet.
    QString exportar(TFGrafico& v, const QString& ruta, bool abrirAlFinal = false) {
        dialogos().archivos.enqueue(ruta);
        dialogos().respuestas.enqueue(abrirAlFinal);
        v.Button7->click();
        return ruta;
    }

private slots:
    void hojaLeidaDelArchivo() {
        const Sitio s = sitioReferencia();
        insertarSitioReferencia(s);
        const int an = analisisReferencia(QStringLiteral("Campaña"));
        insertarEscenario(an, s, QStringLiteral("Lote 1"));
        auto v = abrir(an);
        // The window shows the analysis's own cost before exporting; G3 later holds the cost per
        // tonne of N derived from it.
        QCOMPARE(v->ECostoFert->text(), QStringLiteral("460"));

        // The locale is switched only after the window is open, so only the writing of the
        // workbook runs under the comma.
        const NumerosConComa coma;
        // The test is of numbers written under a decimal comma: without one
        // it would prove nothing.
        if (!coma.activo)
            QFAIL("no hay un locale con coma decimal (el paquete locales trae su definición)");
        const QString ruta = exportar(*v, salida.filePath(QStringLiteral("campaña.xlsx")));
        // Exactly one question is asked (the final one), and answering No opens nothing. The name
        // offered in the save dialog is the analysis name.
        QCOMPARE(dialogos().preguntas, QStringList{kFinal});
        QVERIFY(dialogos().abiertos.isEmpty());
        QCOMPARE(dialogos().nombresPropuestos, QStringList{QStringLiteral("Campaña")});

        const LibroLeido libro(ruta);
        QVERIFY(libro.valido());
        QCOMPARE(libro.hojas.size(), 1);
        const HojaLeida& h = libro.hojas[0];
        QCOMPARE(h.nombre, QStringLiteral("Lote 1"));
        QCOMPARE(h.celdas.value("A1").valor, QStringLiteral("Lote 1"));

        struct Esperada {
            const char* ref;
            const char* formula;
            double valor;
        };
        // Worked values for the header row: I3 = 1*(3000 + 40*60 - 0.1*60²) = 3000 + 2400 - 360 =
        // 5040. J3 = 5040*200/1000 - 60*1000/1000 = 1008 - 60 = 948. J5 is the same because all
        // levels share one curve.
        const Esperada esperadas[] = {
            {"B3", "", 3000},
            {"D5", "", -0.1},
            {"E3", "", 1},
            {"F3", "", 200},
            {"G3", "", 1000},
            {"H3", "", 60},
            {"I3", "$E$3*($B$3+$C$3*$H$3+$D$3*$H$3^2)", 5040},
            {"J3", "($I$3*$F$3/1000) - ($H$3*$G$3/1000)", 948},
            {"J5", "($I$5*$F$3/1000) - ($H$3*$G$3/1000)", 948},
            {"A9", "", 40},
            {"B9", "$E$3*($B$3 + $C$3 * $A$9 + $D$3 * $A$9^2)", 4440},
            {"C9", "B9-$E$3 * ($B$3+$C$3*(A9-1)+$D$3*(A9-1)^2)", 32.1},
            {"D9", "+(C9*$F$3/1000)", 6.42},
            {"E9", "($G$3/1000)", 1},
            {"G9", "$E$3*(2*$D$3*A9+$C$3)*($F$3/1000)", 6.4},
            {"F9", "IF(A9>$H$3,(((B9*$F$3)/1000)-((A9*$G$3)/1000))-$J$3,0)", 0},
            {"F11", "IF(A11>$H$3,(((B11*$F$3)/1000)-((A11*$G$3)/1000))-$J$3,0)", 0},
            {"F12", "IF(A12>$H$3,(((B12*$F$3)/1000)-((A12*$G$3)/1000))-$J$3,0)", 44},
            {"G12", "$E$3*(2*$D$3*A12+$C$3)*($F$3/1000)", 5.2},
            {"I12", "$E$3*($B$4 + $C$4 * A12 + $D$4 * A12^2)", 5310},
            {"J12", "I12- $E$3 * ($B$4+$C$4*(A12-1)+$D$4*(A12-1)^2)", 26.1},
            {"M12", "IF(A12>$H$3,(((I12*$F$3)/1000)-((A12*$G$3)/1000))-$J$4,0)", 44},
            {"Q12", "P12-$E$3 * ($B$5+$C$5*(A12-1)+$D$5*(A12-1)^2)", 26.1},
            {"T12", "IF(A12>$H$3,(((P12*$F$3)/1000)-((A12*$G$3)/1000))-$J$5,0)", 44},
            {"L20", "($G$3/1000)", 1},
            {"A24", "", 190},
            {"B24", "$E$3*($B$3 + $C$3 * $A$24 + $D$3 * $A$24^2)", 6990},
            {"C24", "B24-$E$3 * ($B$3+$C$3*(A24-1)+$D$3*(A24-1)^2)", 2.1},
            {"F24", "IF(A24>$H$3,(((B24*$F$3)/1000)-((A24*$G$3)/1000))-$J$3,0)", 260},
            {"G24", "$E$3*(2*$D$3*A24+$C$3)*($F$3/1000)", 0.4},
        };
        for (const Esperada& e : esperadas) {
            const CeldaLeida c = h.celdas.value(QLatin1String(e.ref));
            QVERIFY2(c.formula == QLatin1String(e.formula), e.ref);
            bool ok = false;
            const double valor = c.valor.toDouble(&ok);
            QVERIFY2(ok && std::abs(valor - e.valor) < 1e-9, qPrintable(QLatin1String(e.ref) + " = " + c.valor));
        }
        // Every stored number has a point decimal, whatever the locale.
        int numeros = 0;
        // Every non-text cell is checked, not only the listed ones, so a number written with the
        // comma anywhere in the sheet fails here.
        for (auto it = h.celdas.cbegin(); it != h.celdas.cend(); ++it) {
            if (it->esTexto || it->valor.isEmpty())
                continue;
            bool ok = false;
            it->valor.toDouble(&ok);
            QVERIFY2(ok, qPrintable(it.key() + " = " + it->valor));
            ++numeros;
        }
        // 19 header numbers (B:D of rows 3–5, E3:H3, I3:I5, J3:J5) plus 16 nitrogen rows (40 to
        // 190) of 19 numbers each, matching the 7 + 6 + 6 columns of the merged level blocks
        // A6:G6, I6:N6 and P6:U6.
        QCOMPARE(numeros, 19 + 16 * 19);

        const QHash<QString, QString> textos{
            {"B2", "Parámetro A"},
            {"J2", "Margen (situación referencia)"},
            {"A3", "P80"},
            {"A4", "Promedio"},
            {"A5", "P20"},
            {"A6", "P80"},
            {"I6", "Promedio"},
            {"P6", "P20"},
            {"A7", "Nitrógeno"},
            {"A8", "Kg/Ha."},
            {"C7", "Respuesta Física"},
            {"C8", "Kg. Incremento Rinde/Kg. N agredado"},
            {"D8", "U$$/kg de N"},
            {"E8", "U$$/kg de N"},
            {"G7", "Ingreso/costo marginal"},
            {"G8", "U$$/kg de N"},
            {"M7", "Margen respecto situación referencia"},
            {"U8", "U$$/kg de N"},
        };
        // Captions are compared as text, so accents and the stored spelling must match exactly.
        for (auto it = textos.cbegin(); it != textos.cend(); ++it)
            QCOMPARE(h.celdas.value(it.key()).valor, it.value());
        for (const char* rango : {"A1:J1", "A6:G6", "I6:N6", "P6:U6"})
            QVERIFY2(h.combinadas.contains(QLatin1String(rango)), rango);
        // Widths follow the captions: the response's unit is the widest.
        QVERIFY(h.anchos.value(3) > h.anchos.value(2));
        // Width keys are the reader's column numbers; the checks say that key 3 is set wider than
        // key 2 and at least 35, and that key 15 has no width set.
        QVERIFY(h.anchos.value(3) >= 35);
        QVERIFY(!h.anchos.contains(15));
    }

    void dosEscenariosEnOrdenDeLaGrilla() {
        const Sitio s = sitioReferencia();
        insertarSitioReferencia(s);
        const int an = analisisReferencia(QStringLiteral("Campaña"));
        Banderas ninguno;
        // All level flags are off for the second scenario, yet its sheet still holds F12 = 44, so
        // the export ignores which levels the grid shows.
        ninguno.p80 = ninguno.prom = ninguno.p20 = false;
        insertarEscenario(an, s, QStringLiteral("Primero"));
        insertarEscenario(an, s, QStringLiteral("Segundo"), ninguno); // no level shown: still exported
        auto v = abrir(an);
        // The grid is moved to the second row before export; the last check proves that walking
        // the scenarios puts the cursor back.
        v->qryGrilla.irA(1);

        const LibroLeido libro(exportar(*v, salida.filePath(QStringLiteral("dos.xlsx"))));
        QCOMPARE(libro.hojas.size(), 2);
        QCOMPARE(libro.hojas[0].nombre, QStringLiteral("Primero"));
        QCOMPARE(libro.hojas[1].nombre, QStringLiteral("Segundo"));
        QCOMPARE(libro.hojas[1].celdas.value("A1").valor, QStringLiteral("Segundo"));
        QCOMPARE(libro.hojas[1].celdas.value("F12").valor.toDouble(), 44.0);
        QCOMPARE(v->qryGrilla.posicion(), 1); // the grid's current row is kept
    }

    // Tab-name rules as the cases show them: forbidden characters become '_', names are cut to 31
    // characters, outer apostrophes are dropped, blank names become "Hoja", and repeats are
    // compared without case and get " (n)". "History" is suffixed even on its first use.
    void nombresDePestanas_data() {
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QStringList>("pestanas");
        QTest::newRow("tal cual") << QStringList{"Lote 1", "Lote 2"} << QStringList{"Lote 1", "Lote 2"};
        QTest::newRow("prohibidos") << QStringList{"a[b]:c*d?e/f\\g"} << QStringList{"a_b__c_d_e_f_g"};
        QTest::newRow("largo") << QStringList{QString(40, u'x')} << QStringList{QString(31, u'x')};
        QTest::newRow("apóstrofos") << QStringList{"'citado'", "''"} << QStringList{"citado", "Hoja"};
        QTest::newRow("repetidos sin mayúsculas")
            << QStringList{"Lote", "LOTE", "lote"} << QStringList{"Lote", "LOTE (2)", "lote (3)"};
        QTest::newRow("acentos sin mayúsculas") << QStringList{"Año", "AÑO"} << QStringList{"Año", "AÑO (2)"};
        QTest::newRow("reservado") << QStringList{"History", "history"} << QStringList{"History (2)", "history (3)"};
        QTest::newRow("vacío") << QStringList{"", "   "} << QStringList{"Hoja", "Hoja (2)"};
        // The suffix has to fit inside 31 characters: the second name is cut to 27 and " (2)" adds
        // 4, giving 31.
        QTest::newRow("largo repetido") << QStringList{QString(35, u'y'), QString(33, u'y')}
                                        << QStringList{QString(31, u'y'), QString(27, u'y') + " (2)"};
    }
    void nombresDePestanas() {
        QFETCH(QStringList, nombres);
        QFETCH(QStringList, pestanas);
        QCOMPARE(hojacalculo::nombresPestanas(nombres), pestanas);
    }

    void nombresRarosEnElLibro() {
        const Sitio s = sitioReferencia();
        insertarSitioReferencia(s);
        const int an = analisisReferencia(QStringLiteral("Raros"));
        const QStringList nombres{QStringLiteral("Lote: 1/2 [norte]*?"), QStringLiteral("History"),
                                  QStringLiteral("'Loma'"), QStringLiteral("Un nombre de escenario de cuarenta letras"),
                                  QStringLiteral("loma")};
        for (const QString& n : nombres)
            insertarEscenario(an, s, n);
        auto v = abrir(an);
        const LibroLeido libro(exportar(*v, salida.filePath(QStringLiteral("raros.xlsx"))));
        QVERIFY(libro.valido());
        QCOMPARE(libro.hojas.size(), nombres.size());
        for (int i = 0; i < nombres.size(); ++i) {
            // The expected tab names come from the same function that the data-driven test checks,
            // so this test only proves that the export applies it in grid order.
            QCOMPARE(libro.hojas[i].nombre, hojacalculo::nombresPestanas(nombres)[i]);
            QCOMPARE(libro.hojas[i].celdas.value("A1").valor, nombres[i]); // A1 keeps the full name
        }
    }

    void rutaYArchivoExistente_data() {
        QTest::addColumn<QString>("analisis");
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<bool>("existia");
        QTest::addColumn<QList<bool>>("respuestas");
        QTest::addColumn<QStringList>("preguntas");
        QTest::addColumn<bool>("escrito");
        // Rows give the name chosen in the dialog, the file actually saved, whether an old file
        // was there, the queued answers, the questions expected and whether a workbook was
        // written.
        const QString existe = QStringLiteral(" ya existe, desea reemplazarlo?");
        QTest::newRow("se agrega la extensión")
            << "Análisis 1.2"
            << "Análisis 1.2"
            << "Análisis 1.2.xlsx" << false << QList<bool>{false} << QStringList{kFinal} << true;
        QTest::newRow("extensión en mayúsculas")
            << "Libro"
            << "Libro.XLSX"
            << "Libro.XLSX" << false << QList<bool>{false} << QStringList{kFinal} << true;
        QTest::newRow("existente, No") << "Libro"
                                       << "libro.xlsx"
                                       << "libro.xlsx" << true << QList<bool>{false}
                                       << QStringList{"El archivo libro.xlsx" + existe} << false;
        // Choosing "libro" yields "libro.xlsx", which already exists, so the overwrite question
        // names the completed file. The two Yes answers are for replacing and for opening.
        QTest::newRow("existente sin extensión, Sí y abrir")
            << "Libro"
            << "libro"
            << "libro.xlsx" << true << QList<bool>{true, true} << QStringList{"El archivo libro.xlsx" + existe, kFinal}
            << true;
    }
    void rutaYArchivoExistente() {
        QFETCH(QString, analisis);
        QFETCH(QString, elegido);
        QFETCH(QString, guardado);
        QFETCH(bool, existia);
        QFETCH(QList<bool>, respuestas);
        QFETCH(QStringList, preguntas);
        QFETCH(bool, escrito);
        const Sitio s = sitioReferencia();
        insertarSitioReferencia(s);
        const int an = analisisReferencia(analisis);
        insertarEscenario(an, s, QStringLiteral("Lote"));
        auto v = abrir(an);
        QTemporaryDir carpeta;
        const QString destino = carpeta.filePath(guardado);
        const QByteArray viejo("contenido anterior");
        // A recognizable old content lets the No case prove that the file was left byte for byte.
        if (existia)
            escribir(destino, viejo);

        dialogos().archivos.enqueue(carpeta.filePath(elegido));
        for (bool r : respuestas)
            dialogos().respuestas.enqueue(r);
        v->Button7->click();
        QCOMPARE(dialogos().nombresPropuestos, QStringList{analisis});
        QCOMPARE(dialogos().preguntas, preguntas);
        if (escrito) {
            QVERIFY(LibroLeido(destino).valido());
            // The folder must hold only the saved file, hidden files included, so no temporary
            // file may remain after a successful replace.
            QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{guardado});
        } else {
            QCOMPARE(contenido(destino), viejo);
        }
        // Only rows that queue two answers say Yes to opening, so only they expect the file URL to
        // be passed to the opener.
        const QList<QUrl> abiertos = respuestas.size() == 2 ? QList<QUrl>{QUrl::fromLocalFile(destino)} : QList<QUrl>{};
        QCOMPARE(dialogos().abiertos, abiertos);
    }

    // The workbook is saved before it is opened: when no program opens it,
    // the user is told so, and the file stays.
    void abrirSinProgramaLoDice() {
        const Sitio s = sitioReferencia();
        insertarSitioReferencia(s);
        const int an = analisisReferencia(QStringLiteral("Libro"));
        insertarEscenario(an, s, QStringLiteral("Lote"));
        auto v = abrir(an);
        QTemporaryDir carpeta;
        const QString destino = carpeta.filePath(QStringLiteral("libro.xlsx"));
        dialogos().archivos.enqueue(destino);
        dialogos().respuestas.enqueue(true);
        // The opener is made to fail just for this click and is reset afterwards, so later tests
        // see a working opener again.
        dialogos().abrirExternoResponde = false;
        v->Button7->click();
        dialogos().abrirExternoResponde = true;
        QCOMPARE(dialogos().abiertos, QList<QUrl>{QUrl::fromLocalFile(destino)});
        QVERIFY(LibroLeido(destino).valido());
        QCOMPARE(tomarMensajes(), QStringList{QStringLiteral("El archivo %1 quedó guardado, pero no se pudo abrir.")
                                                  .arg(QDir::toNativeSeparators(destino))});
    }

    void rechazosNoEscribenNada_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sin fertilizante") << "sin fertilizante"
                                          << "elija un fertilizante";
        QTest::newRow("fertilizante sin nitrógeno") << "0 %"
                                                    << "elija un fertilizante";
        QTest::newRow("costo ilegible") << "costo"
                                        << "costo del fertilizante";
        QTest::newRow("escenario sin curvas") << "sin curvas"
                                              << "\"Sin datos\" no tiene curvas";
        QTest::newRow("valor no finito") << "infinito"
                                         << "no es un número válido";
    }
    void rechazosNoEscribenNada() {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        Sitio s = sitioReferencia();
        // A quadratic term of 1e308 overflows to infinity once multiplied by N², which makes the
        // export refuse a value that is not finite.
        insertarSitioReferencia(s, caso == "infinito" ? Curva{3000, 40, 1e308} : kCurva);
        const int an = analisisReferencia(QStringLiteral("Rechazo"), caso == "sin fertilizante" ? std::nullopt
                                                                     : caso == "0 %"            ? std::optional(0.0)
                                                                                                : std::optional(46.0));
        insertarEscenario(an, s, QStringLiteral("Con datos"));
        if (caso == "sin curvas") {
            Sitio otro = s;
            // The second site uses a nucleus id with no curves inserted, so its scenario reaches
            // the export without data.
            otro.nucleoId = 902;
            otro.nucleo = QStringLiteral("Núcleo sin curvas");
            insertarSitio(otro);
            insertarEscenario(an, otro, QStringLiteral("Sin datos"));
        }
        auto v = abrir(an);
        if (caso == "sin curvas")
            QCOMPARE(tomarMensajes().size(), 1); // the rebuild's own message
        if (caso == "costo")
            v->ECostoFert->setText(QStringLiteral("4.60,0"));
        const QString ruta = salida.filePath(QStringLiteral("rechazo.xlsx"));
        // The file is written before the click so that the last checks can prove the refusal never
        // touched it.
        escribir(ruta, "contenido anterior");

        // Nothing is queued on `dialogos()`, so reaching the save dialog or asking any question
        // would show up in the checks.
        v->Button7->click(); // no file dialog: none is scripted
        const QStringList vistos = tomarMensajes();
        QCOMPARE(vistos.size(), 1);
        QVERIFY2(vistos[0].contains(mensaje, Qt::CaseInsensitive), qPrintable(vistos[0]));
        QCOMPARE(contenido(ruta), QByteArray("contenido anterior"));
        QVERIFY(dialogos().preguntas.isEmpty());
    }

    void falloAlGuardarConservaElArchivo() {
        const Sitio s = sitioReferencia();
        insertarSitioReferencia(s);
        const int an = analisisReferencia(QStringLiteral("Campaña"));
        insertarEscenario(an, s, QStringLiteral("Lote"));
        auto v = abrir(an);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("libro.xlsx"));
        const QByteArray viejo(200, 'v');
        escribir(ruta, viejo);

        // A disk that fills up: no file of this process may grow past 1 KB
        // while the workbook is written.
        dialogos().archivos.enqueue(ruta);
        // The only queued answer replaces the existing file; no answer is queued for a final
        // question, and the last check expects none to be asked.
        dialogos().respuestas.enqueue(true); // replace it
        rlimit antes{};
        getrlimit(RLIMIT_FSIZE, &antes);
        // `SIGXFSZ` is ignored so that writing past the limit fails with an error instead of
        // killing the test. The limit and the handler are restored right after the click, before
        // any check can return early.
        const auto senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit corto = antes;
        corto.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &corto);
        v->Button7->click();
        setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, senal);

        // The cause in words, with the system's own after it.
        const QStringList vistos = tomarMensajes();
        QCOMPARE(vistos.size(), 1);
        QVERIFY2(vistos[0].startsWith("No se pudo guardar el archivo " + QDir::toNativeSeparators(ruta) +
                                      ": el archivo es más grande de lo que el disco admite (detalle: "),
                 qPrintable(vistos[0]));
        // The system's text for the file-size error has to appear inside the message after the
        // wording of the cause.
        QVERIFY2(vistos[0].contains("File too large"), qPrintable(vistos[0]));
        QCOMPARE(contenido(ruta), viejo);
        // After the failed replace only the old file is left, with its old bytes, so the workbook
        // was not written directly over the target.
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"libro.xlsx"});
        QCOMPARE(dialogos().preguntas.size(), 1); // no final question
    }

    // A workbook that does not fit on the disk leaves the old file as it
    // was and no temporary file, and the message keeps the system's words.
    void libroEnDiscoLlenoConservaElAnterior() {
        DiscoLleno disco;
        // The test stops here if the small full disk cannot be set up.
        QVERIFY2(disco.montado(), qPrintable(disco.error()));
        const Sitio s = sitioReferencia();
        insertarSitioReferencia(s);
        const int an = analisisReferencia(QStringLiteral("Campaña"));
        insertarEscenario(an, s, QStringLiteral("Lote"));
        auto v = abrir(an);
        const QString ruta = disco.archivo(QStringLiteral("libro.xlsx"));
        const QByteArray viejo(20000, 'v');
        QVERIFY(disco.escribir(QStringLiteral("libro.xlsx"), viejo));
        // The old file is written before the disk is filled, so it exists and the replacement has
        // no room left.
        QVERIFY(disco.llenar());

        dialogos().archivos.enqueue(ruta);
        dialogos().respuestas.enqueue(true); // replace it
        v->Button7->click();
        const QStringList vistos = tomarMensajes();
        QCOMPARE(vistos.size(), 1);
        QVERIFY2(vistos[0].startsWith("No se pudo guardar el archivo " + QDir::toNativeSeparators(ruta) +
                                      ": el disco está lleno (detalle: "),
                 qPrintable(vistos[0]));
        QVERIFY2(vistos[0].contains("No space left on device"), qPrintable(vistos[0]));
        QCOMPARE(contenido(ruta), viejo);
        // The only files allowed are the old workbook and the filler that takes up the free space.
        QCOMPARE(QDir(disco.carpeta()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("libro.xlsx"), DiscoLleno::kRelleno}));
        QCOMPARE(dialogos().preguntas.size(), 1); // no final question
    }

    // A cell the library refuses (a text past the 32,767 characters a cell
    // holds) fails the export: no workbook without its title is reported
    // finished, and no file is left.
    void celdaRechazadaFallaLaExportacion() {
        const Sitio s = sitioReferencia();
        insertarSitioReferencia(s);
        const int an = analisisReferencia(QStringLiteral("Largo"));
        // 11 characters repeated 9091 times gives 100001, cut to 100000. That is far past the cell
        // limit, and the name lands in A1 as the sheet title.
        const QString nombre = QString(QStringLiteral("Lote largo ")).repeated(9091).left(100000);
        insertarEscenario(an, s, nombre);
        auto v = abrir(an);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("largo.xlsx"));
        dialogos().archivos.enqueue(ruta);
        v->Button7->click();
        const QStringList vistos = tomarMensajes();
        QCOMPARE(vistos.size(), 1);
        QVERIFY2(vistos[0].startsWith("No se pudo guardar el archivo " + QDir::toNativeSeparators(ruta) + ": "),
                 qPrintable(vistos[0].left(300)));
        // The message must name the cell and the limit ("32.767") and stay short even though the
        // refused text is 100,000 characters long.
        QVERIFY2(vistos[0].contains("A1") && vistos[0].contains("32.767"), qPrintable(vistos[0].left(300)));
        QVERIFY2(vistos[0].size() < 600, "el mensaje no repite el nombre entero");
        QVERIFY(dialogos().preguntas.isEmpty()); // no final question
        // Even the target path is absent: a refused cell leaves no partial workbook behind.
        QVERIFY(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void analisisSinEscenarios() {
        // No site or scenario is inserted, so the window has an empty grid.
        const int an = analisisReferencia(QStringLiteral("Vacío"));
        auto v = abrir(an);
        const LibroLeido libro(exportar(*v, salida.filePath(QStringLiteral("vacio.xlsx"))));
        QVERIFY(libro.valido());
        QCOMPARE(libro.hojas.size(), 1);
        // With no scenarios the workbook still gets one empty sheet, named "Hoja1".
        QCOMPARE(libro.hojas[0].nombre, QStringLiteral("Hoja1"));
        QVERIFY(libro.hojas[0].celdas.isEmpty());
    }
};

QTEST_MAIN(TestExportar)
#include "test_exportar.moc"
