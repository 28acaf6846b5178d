// The real message boxes and questions with texts that hold a user's words:
// shown as typed, never as markup, and never larger than the free screen.

#include "cajasvistas.h"
#include "carpetaprograma.h"
#include "dialogos.h"

#include <QTest>

namespace {

// A scenario name, an archive value or a path as hostile as they come.
QString nombreConMarcas() {
    return QStringLiteral("<h1 style=\"color:red\">BORRADO</h1><img src=\"%1\" width=900 height=600>"
                          "<a href=\"https://ejemplo.invalid/\">clic</a>")
        .arg(CarpetaPrograma::carpetaOriginal() + QStringLiteral("data/nucleo_lincoln.png"));
}

QString lineas(int cuantas) {
    QStringList l;
    for (int i = 1; i <= cuantas; ++i)
        l.append(QStringLiteral("Observación número %1 del lote").arg(i));
    return l.join(QLatin1Char('\n'));
}

} // namespace

class TestDialogos : public QObject {
    Q_OBJECT

private slots:
    void init() { platform::instalarDialogos(nullptr); }

    void textoDelUsuarioComoSeEscribio_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("entero"); // short enough to be shown whole
        const QString cola = QStringLiteral(" No se modificó ningún dato.");
        QTest::newRow("nombre con marcas")
            << QStringLiteral("No hay curvas para exportar en el escenario ") + nombreConMarcas() + QStringLiteral(".")
            << true;
        QTest::newRow("valor con una imagen enorme")
            << QStringLiteral("No se pudieron recuperar los datos: analisis.txt, línea 1: el valor "
                              "\"<img width=3000 height=3000>\" no es un número.") +
                   cola
            << true;
        QTest::newRow("entidades y blancos") << QStringLiteral("Lote &amp; <b>A</b>   &nbsp;fin") << true;
        QTest::newRow("palabra interminable")
            << QStringLiteral("El valor ") + QString(6000, u'x') + QStringLiteral(" no es válido.") + cola << false;
        // As long as a scenario's name may be, in the widest letter.
        QTest::newRow("nombre largo sin blancos")
            << QStringLiteral("El escenario \"") + QString(150, u'W') +
                   QStringLiteral("\" no tiene curvas para su configuración: no se puede exportar el análisis.")
            << false;
        QTest::newRow("palabra de caracteres dobles")
            << QStringLiteral("Nombre ") + QStringLiteral("🌽").repeated(301) + QStringLiteral(".") + cola << false;
        QTest::newRow("miles de líneas") << QStringLiteral("Observaciones:\n") + lineas(3000) + QStringLiteral("\n") +
                                                cola
                                         << false;
        QTest::newRow("miles de palabras")
            << QStringLiteral("Inicio ") + QStringLiteral("palabra ").repeated(20000) + QStringLiteral("fin.") + cola
            << false;
        QTest::newRow("imagen enorme entre líneas")
            << QStringLiteral("Valor:\n") + QStringLiteral("<img width=3000 height=3000>\n").repeated(400) + cola
            << false;
    }

    void textoDelUsuarioComoSeEscribio() {
        QFETCH(QString, texto);
        QFETCH(bool, entero);
        CajasVistas cajas;
        platform::dialogos().mensaje(nullptr, texto, platform::kAtencion, platform::Icono::Atencion);
        QVERIFY(!platform::dialogos().preguntar(nullptr, texto, platform::kAtencion));
        QCOMPARE(cajas.vistas.size(), 2);
        for (const CajaVista& v : cajas.vistas) {
            QCOMPARE(v.formatoCaja, Qt::PlainText);
            QCOMPARE(v.formatoEtiqueta, Qt::PlainText);
            // The whole box, its button included, on the free screen of the
            // commonest laptop.
            QVERIFY2(v.pantalla.contains(v.geometria), qPrintable(QStringLiteral("%1 x %2 en %3 x %4")
                                                                      .arg(v.geometria.width())
                                                                      .arg(v.geometria.height())
                                                                      .arg(v.pantalla.width())
                                                                      .arg(v.pantalla.height())));
            QVERIFY(v.geometria.width() <= 1366 && v.geometria.height() <= 768);
            // No line runs past the box's edge.
            QVERIFY(v.textoDentro);
            if (entero) {
                QCOMPARE(v.texto, texto);
                continue;
            }
            // Shortened where it overflowed; what it was about and how it
            // ended are still there.
            QVERIFY(v.texto.size() < texto.size());
            QVERIFY(v.texto.contains(u'…'));
            QVERIFY(v.texto.isValidUtf16());
            QVERIFY(v.texto.startsWith(texto.left(6)));
            QVERIFY(v.texto.endsWith(texto.right(20)));
        }
    }
};

QTEST_MAIN(TestDialogos)
#include "test_dialogos.moc"
