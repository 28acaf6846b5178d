// The exported formulas recomputed by a real spreadsheet program: the
// workbook is written through the analysis window, every stored formula
// value is overwritten with a sentinel, LibreOffice recalculates it into CSV
// and every cell must equal the program's own numbers. Without LibreOffice
// it skips, except under continuous integration, which installs it.

#include "basedatos.h"
#include "baseventana.h"
#include "combobusqueda.h"
#include "consulta.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "hojacalculo.h"
#include "libroleido.h"
#include "referencia.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace referencia;

namespace {

// Written over every stored formula result before LibreOffice opens the workbook, so any cell
// still holding it afterwards was never recalculated.
constexpr double kCentinela = -987654321;

// A private profile: recalculate workbooks on load, numbers in en-US.
const char* const kPerfil =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop oor:name=\"OOXMLRecalcMode\" "
    "oor:op=\"fuse\"><value>0</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" "
    "oor:op=\"fuse\"><value>en-US</value></prop></item>\n"
    "</oor:items>\n";

// Returns an empty list when the file cannot be opened, which makes the row-count check in the
// test fail. A final newline yields a last row holding one empty cell.
QList<QStringList> leerCsv(const QString& ruta) {
    QFile f(ruta);
    QList<QStringList> filas;
    if (!f.open(QIODevice::ReadOnly))
        return filas;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        // trimmed() also drops a trailing carriage return, so CRLF output parses the same. Cells
        // are split on every comma.
        QStringList celdas = QString::fromUtf8(linea).trimmed().split(u',');
        // A cell wrapped in double quotes loses just the outer pair, so "12.5" becomes 12.5.
        for (QString& c : celdas)
            if (c.startsWith(u'"') && c.endsWith(u'"'))
                c = c.mid(1, c.size() - 2);
        filas.append(celdas);
    }
    return filas;
}

// Matches x exactly and returns the first such point's y. With no match it returns NaN, and any
// difference taken with NaN then fails the tolerance check.
double puntoEn(const QList<QPointF>& puntos, double x) {
    for (const QPointF& p : puntos)
        if (p.x() == x)
            return p.y();
    return qQNaN();
}

} // namespace

class TestRecalculo : public BaseVentana {
    Q_OBJECT

private slots:
    // A missing soffice on the executable search path fails the test at once.
    void formulasSeRecalculan() {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QFAIL("LibreOffice no está instalado (libreoffice-calc-nogui, que instala .ci/dependencias --pruebas)");

        // Both modifiers at 1 give a product of 1, and all three levels share curve k, so the
        // reference sheet's numbers come from k alone.
        Sitio ref;
        ref.modFosforo = 1;
        ref.modAzufre = 1;
        insertarSitio(ref);
        const Curva k{3000, 40, -0.1};
        for (const char* nivel : {"P20", "P80", "Prom."})
            insertarCurva(ref, QString::fromLatin1(nivel), k);
        Sitio otro;
        otro.nucleoId = 902;
        otro.nucleo = QStringLiteral("Otro núcleo");
        insertarSitio(otro);
        insertarCurvas(otro); // m = 0.9, a curve per level
        const int an = insertarAnalisis(QStringLiteral("Recálculo"));
        store::ejecutar(QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) VALUES "
                                       "('Urea de prueba', 46, 300)"));
        // With 46 % nitrogen, a cost of 460 per tonne becomes 460 / 0.46 = 1000 per unit of N,
        // which is the costoN expected below.
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisFertilizanteID = ?, AnalisisCostoFertTn = 460, "
                                       "AnalisisNDispRef = 60 WHERE AnalisisID = ?"),
                        {store::ultimoId(), an});
        insertarEscenario(an, ref, QStringLiteral("Referencia"));
        insertarEscenario(an, otro, QStringLiteral("Otro"));
        // Price and analysis are published before the window is built, so FormShow reads them.
        tabEstado().editar();
        tabEstado().asignar(QStringLiteral("PrecioTrigo"), 200);
        tabEstado().asignar(QStringLiteral("AnalisisId"), an);
        tabEstado().publicar();
        TFGrafico v;
        v.dbComboAnalisis->setKeyValue(an);
        v.FormShow();

        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("recalculo.xlsx"));
        // The queued path answers the save dialog and the queued false answers the single
        // question. The final check expects exactly that one question.
        dialogos().archivos.enqueue(ruta);
        dialogos().respuestas.enqueue(false);
        v.Button7->click();
        // F12 is a formula cell, so finding the sentinel there shows the overwrite took effect.
        QVERIFY(LibroLeido::reemplazarValoresFormulas(ruta, kCentinela));
        QVERIFY(LibroLeido(ruta).hojas[0].celdas.value("F12").valor.toDouble() == kCentinela);

        // A private user installation keeps LibreOffice from using or changing the machine's own
        // profile. It is passed as a file URL, as the -env option expects.
        QVERIFY(QDir(carpeta.path()).mkpath(QStringLiteral("perfil/user")));
        QFile perfil(carpeta.filePath(QStringLiteral("perfil/user/registrymodifications.xcu")));
        QVERIFY(perfil.open(QIODevice::WriteOnly));
        perfil.write(kPerfil);
        perfil.close();
        QProcess lo;
        lo.start(soffice,
                 {"-env:UserInstallation=" + QUrl::fromLocalFile(carpeta.filePath("perfil")).toString(), "--headless",
                  "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false,false,false,-1",
                  "--outdir", carpeta.filePath("csv"), ruta});
        // Waits up to 180000 ms, which is three minutes; on a timeout waitForFinished returns
        // false and the test fails.
        QVERIFY(lo.waitForFinished(180000));

        hojacalculo::Hoja h1;
        h1.nombre = QStringLiteral("Referencia");
        h1.coeficientes = {{{k.a, k.b, k.c}, {k.a, k.b, k.c}, {k.a, k.b, k.c}}};
        h1.modificador = 1;
        h1.precio = 200;
        h1.costoN = 460 / 0.46;
        h1.nRef = 60;
        hojacalculo::Hoja h2 = h1;
        h2.nombre = QStringLiteral("Otro");
        h2.coeficientes = {{{kP80.a, kP80.b, kP80.c}, {kProm.a, kProm.b, kProm.c}, {kP20.a, kP20.b, kP20.c}}};
        h2.modificador = 0.9;
        for (const hojacalculo::Hoja& h : {h1, h2}) {
            // One CSV is read per sheet, named after the sheet.
            const QList<QStringList> csv = leerCsv(carpeta.filePath("csv/recalculo-" + h.nombre + ".csv"));
            QVERIFY2(csv.size() >= 24, qPrintable(h.nombre));
            for (const QStringList& fila : csv)
                QVERIFY(!fila.contains(QString::number(kCentinela, 'f', 0)));
            for (const hojacalculo::Celda& c : hojacalculo::celdasNumericas(h)) {
                bool ok = false;
                const double leido = csv[c.fila - 1].value(c.columna - 1).toDouble(&ok);
                QVERIFY2(ok && std::abs(leido - c.valor) < 1e-9,
                         qPrintable(h.nombre + " " + hojacalculo::referencia(c.fila, c.columna) + ": " +
                                    csv[c.fila - 1].value(c.columna - 1) + " / " + QString::number(c.valor, 'g', 17)));
            }
        }
        // The sheet's margin and marginal income at N 70 are the chart's.
        const QList<QStringList> csv = leerCsv(carpeta.filePath("csv/recalculo-Referencia.csv"));
        // csv[11][5] is cell F12 and csv[11][6] is G12. Series 3 and 2 of scenario 0 on Grafico2
        // supply the matching points at N 70.
        const QList<platform::Serie*> series = v.seriesEscenario(v.Grafico2, 0);
        QVERIFY(std::abs(csv[11][5].toDouble() - puntoEn(series[3]->puntos(), 70)) < 1e-9);
        QVERIFY(std::abs(csv[11][6].toDouble() - puntoEn(series[2]->puntos(), 70)) < 1e-9);
        QCOMPARE(dialogos().preguntas.size(), 1);
    }
};

QTEST_MAIN(TestRecalculo)
#include "test_recalculo.moc"
