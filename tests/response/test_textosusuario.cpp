// A user's words where the analysis window shows them outside the charts:
// the scenario grid's tooltips, the fertilizer list's tooltip, the hover
// hint and the typed value quoted by the reference-nitrogen calculator. Each
// reads as written, never as markup.

#include "basedatos.h"
#include "baseventana.h"
#include "fgrafico.h"
#include "grafico.h"
#include "ndispreferencia.h"
#include "referencia.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

using namespace referencia;

namespace {

const QString kMarcado = QStringLiteral("<h1 style=\"color:red\">BORRADO</h1><img src=\"lote.png\" width=900 "
                                        "height=600><a href=\"https://ejemplo.invalid/\">clic</a> &amp; fin");

// What a tooltip shows of its text: the text itself, or what its markup
// draws when the tooltip takes it for markup.
QString comoSeVe(const QString& pista) {
    if (!Qt::mightBeRichText(pista))
        return pista;
    QTextDocument d;
    d.setHtml(pista);
    return d.toPlainText();
}

} // namespace

class TestTextosUsuario : public BaseVentana {
    Q_OBJECT

private slots:
    void enLaVentanaDeAnalisis() {
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        store::ejecutar(
            QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) VALUES (?, 46, 460)"),
            {kMarcado});
        const int an = insertarAnalisis(QStringLiteral("Campaña"));
        insertarEscenario(an, s, kMarcado);
        auto v = abrir(an);
        v->setWindowState(Qt::WindowNoState);
        v->resize(1366, 720);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));

        // The scenario's name in the grid.
        const QAbstractItemModel* m = v->grilla->model();
        int columna = -1;
        for (int c = 0; c < m->columnCount() && columna < 0; ++c)
            if (m->index(0, c).data().toString() == kMarcado)
                columna = c;
        QVERIFY(columna >= 0);
        QCOMPARE(comoSeVe(m->index(0, columna).data(Qt::ToolTipRole).toString()), kMarcado);

        // The fertilizer's name.
        const int fertilizante = v->CBFertilizantes->findText(kMarcado);
        QVERIFY(fertilizante >= 0);
        v->CBFertilizantes->setCurrentIndex(fertilizante);
        QCOMPARE(comoSeVe(v->CBFertilizantes->toolTip()), kMarcado);

        // The hover hint over one of its curves.
        const QPoint pixel = v->Grafico->valorAPixel(v->Grafico->serie(2)->puntos()[120]).toPoint();
        QTest::mouseMove(v->Grafico->viewport(), pixel);
        QTRY_VERIFY(v->labHint->isVisible());
        // Wider than the chart, it keeps its start and its end around "…",
        // each written as typed.
        const QString titulo = v->labHint->toPlainText().section(QLatin1Char('\n'), 0, 0);
        const qsizetype corte = titulo.indexOf(QChar(0x2026));
        QVERIFY2(corte > 0, qPrintable(titulo));
        QVERIFY2(kMarcado.startsWith(titulo.left(corte)), qPrintable(titulo));
        QVERIFY2((kMarcado + QStringLiteral(" - P80")).endsWith(titulo.mid(corte + 1)), qPrintable(titulo));
        QVERIFY2(titulo.startsWith(QStringLiteral("<h1 style=\"color:red\">")), qPrintable(titulo));
        QVERIFY2(titulo.endsWith(QStringLiteral("&amp; fin - P80")), qPrintable(titulo));
        v->close();
    }

    void valorEscritoCitado() {
        TFNDispReferencia v;
        const QString escrito = QStringLiteral("<b>1.805</b>");
        v.Densidad0020->setText(escrito);
        QVERIFY2(comoSeVe(v.Densidad0020->toolTip()).startsWith(QStringLiteral("«<b>1.805</b>» no es un número")),
                 qPrintable(v.Densidad0020->toolTip()));
    }
};

QTEST_MAIN(TestTextosUsuario)
#include "test_textosusuario.moc"
