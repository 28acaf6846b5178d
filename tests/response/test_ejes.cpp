// The axis dialog and the title dialog of the analysis window: what they
// refuse, what they apply to both charts and store, and what a rebuild
// applies from the analysis.

#include "basedatos.h"
#include "baseventana.h"
#include "cambiotitulo.h"
#include "combobusqueda.h"
#include "consulta.h"
#include "ejes.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "pintura.h"
#include "referencia.h"

#include <QChart>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QValueAxis>

#include <cmath>

using namespace referencia;
using platform::Eje;

namespace {

// Expected text whenever a minimum is not below its maximum; the rows for fields 0, 3, 13 and 8 in
// valoresRechazados all expect it, under the caption "Atención".
const QString kMinimoMayor = QStringLiteral("Los valores mínimos deben ser menores que los valores máximos");

// Opens the analysis row by its id through a parameter rather than string building, and returns
// the query so the caller can read columns from it.
store::Consulta analisis(int id) {
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT * FROM Analisis WHERE AnalisisID = ?"), {id});
    return c;
}

// The eighteen stored axis values, in the dialog's order.
QList<qint64> guardados(int id) {
    // Reads the row once, then takes each axis's minimum, maximum and limit in that order, so
    // index i is axis i / 3 and column i % 3. This is the same layout escribir, textos and
    // kDistintos use; index 15, for example, is the minimum of the economic chart's right axis.
    const store::Consulta a = analisis(id);
    QList<qint64> r;
    for (const ejes::Columnas& c : ejes::columnas())
        for (const char* col : {c.minimo, c.maximo, c.limite})
            r.append(a.valor(QLatin1String(col)).toLongLong());
    return r;
}

// Sets the dialog's eighteen texts (the disabled minimum included).
void escribir(TfrmEjes& d, const QStringList& textos) {
    // Row i / 3 is the axis and column i % 3 is minimum, maximum or limit. For example, i = 15
    // lands on row 5, column 0, the disabled minimum. The list must hold at least eighteen texts.
    const auto e = d.edits();
    for (int i = 0; i < 18; ++i)
        e[i / 3][i % 3]->setText(textos[i]);
}

// Flattens the edits row by row in the order escribir fills them, so writing textos(d) back with
// escribir leaves the dialog unchanged.
QStringList textos(const TfrmEjes& d) {
    QStringList t;
    for (const auto& fila : d.edits())
        for (QLineEdit* e : fila)
            t.append(e->text());
    return t;
}

// The ranges of both charts' six axes.
QList<double> rangos(TFGrafico& v) {
    // Four numbers per axis (minimum, maximum, increment, and the automatic flag as 0 or 1), first
    // for Grafico and then for Grafico2, each in the order bottom, left, right. mid(4 * k, 4) is
    // therefore axis k in the dialog's order.
    QList<double> r;
    for (platform::Grafico* g : {v.Grafico, v.Grafico2})
        for (Eje e : {Eje::Inferior, Eje::Izquierdo, Eje::Derecho})
            r << g->minimo(e) << g->maximo(e) << g->incremento(e) << double(g->automatico(e));
    return r;
}

// What a chart writes around its plot (axis labels and titles), as drawn.
QStringList textosDibujados(platform::Grafico* g) {
    // Only visible text items count. Sorting makes two captures comparable whatever order the
    // scene returns its items in.
    QStringList t;
    for (QGraphicsItem* item : g->scene()->items())
        if (auto* texto = dynamic_cast<QGraphicsTextItem*>(item); texto && texto->isVisible())
            t.append(texto->toPlainText());
    t.sort();
    return t;
}

// An analysis of four scenarios with the increment and the margin shown,
// and intervals stored for every axis.
int analisisConIntervalos() {
    // One site with its curves feeds all four scenarios, and every scenario has the same flags.
    Sitio s;
    insertarSitio(s);
    insertarCurvas(s);
    const int an = insertarAnalisis(QStringLiteral("A"));
    Banderas b;
    b.incremento = true;
    b.margen = true;
    for (int i = 1; i <= 4; ++i)
        insertarEscenario(an, s, QStringLiteral("Escenario %1").arg(i), b);
    // Both right axes get full triples (-20 to 60 by 5, and -600 to 1200 by 50), so
    // comprobarEtiquetas checks them instead of skipping them as automatic. The yield chart's left
    // axis starts at 2000.
    store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisGraficoMinimoEjeY = 2000, "
                                   "AnalisisGraficoMinimoEjeY3 = -20, AnalisisGraficoMaximoEjeY3 = 60, "
                                   "AnalisisGraficoLimiteEjeY3 = 5, AnalisisGraficoMinimoEjeY4 = -600, "
                                   "AnalisisGraficoMaximoEjeY4 = 1200, AnalisisGraficoLimiteEjeY4 = 50 "
                                   "WHERE AnalisisID = ?"),
                    {an});
    return an;
}

// Every label whole and no closer to the next than its height; labels on
// multiples of the stored interval, from the minimum when every interval
// is labelled, else on multiples of the wider step.
void comprobarEtiquetas(platform::Grafico* g, const QString& nombre) {
    // An ellipsis, either the single character or three points, means the chart elided a label.
    // The failure message names the chart and the text.
    for (const QString& t : textosDibujados(g))
        QVERIFY2(!t.contains(QStringLiteral("…")) && !t.contains(QStringLiteral("...")),
                 qPrintable(nombre + QStringLiteral(": ") + t));
    // The plot area gives the pixel length each axis is drawn over, which the spacing check below
    // needs.
    const QRectF area = g->chart()->plotArea();
    for (Eje e : {Eje::Inferior, Eje::Izquierdo, Eje::Derecho}) {
        // Horizontal axes serve the bottom edge and vertical ones the sides. The right axis is
        // taken as the second vertical axis the chart holds, so the left one must be the first.
        auto* eje = qobject_cast<QValueAxis*>(
            g->chart()->axes(e == Eje::Inferior ? Qt::Horizontal : Qt::Vertical).at(e == Eje::Derecho ? 1 : 0));
        QVERIFY(eje);
        const double incremento = g->incremento(e);
        // An automatic axis, or one stored with no positive interval, has nothing to be a multiple
        // of, so it is not checked.
        if (g->automatico(e) || incremento <= 0)
            continue;
        const QString donde = nombre + QStringLiteral(" eje %1").arg(int(e));
        QCOMPARE(eje->tickType(), QValueAxis::TicksDynamic);
        // The drawn step must be 1, 2 or 5 times a power of ten of the stored interval. For
        // example, interval 50 and step 100 give veces 2, decada 1 and round 2, which passes; step
        // 500 gives veces 10, decada 10 and round 1. The 1e-9 keeps log10 of an exact power such
        // as 1000 from flooring to 2.
        const double paso = eje->tickInterval();
        const double veces = paso / incremento;
        const double decada = std::pow(10, std::floor(std::log10(veces) + 1e-9));
        QVERIFY2(QList<double>({1, 2, 5}).contains(std::round(veces / decada)), qPrintable(donde));
        const double largo = e == Eje::Inferior ? area.width() : area.height();
        // Pixels between two ticks. For example, 400 px over -600 to 1200 with a step of 300 gives
        // 400 * 300 / 1800 ≈ 66.7 px, which must be at least the label's width (bottom axis) or
        // height (side axes).
        const double separacion = largo * paso / (eje->max() - eje->min());
        const QFontMetricsF fm(eje->labelsFont());
        // The widest label is estimated from the end with the larger magnitude, written in the
        // current locale without decimals, so -600 to 1200 measures "1200".
        const QString mayor = QLocale().toString(std::max(std::abs(eje->min()), std::abs(eje->max())), 'f', 0);
        const double etiqueta = e == Eje::Inferior ? fm.horizontalAdvance(mayor) : fm.height();
        QVERIFY2(separacion >= etiqueta, qPrintable(donde + QStringLiteral(": %1 < %2").arg(separacion).arg(etiqueta)));
        // When every interval is labelled, the ticks must fall at the minimum plus whole steps,
        // for example -20, -15, and so on for Y3 by 5. With a wider step they must fall on
        // multiples of that step counted from zero.
        const double desde = paso == incremento ? eje->min() : 0;
        const double k = (eje->tickAnchor() - desde) / paso;
        QVERIFY2(std::abs(k - std::round(k)) < 1e-9, qPrintable(donde));
    }
}

// Every axis different, so that a mix-up of columns shows.
const QStringList kDistintos{"10", "240", "30", "100", "15000", "1500", "-5", "40",  "5",
                             "20", "230", "25", "-2",  "16",    "4",    "0",  "300", "60"};

} // namespace

// Opens the axis and title dialogs from the analysis window through modal(), then checks the
// stored columns with guardados or analisis, the charts with rangos, and the messages with
// tomarMensajes.
class TestEjes : public BaseVentana {
    Q_OBJECT

private slots:
    // Every value goes to the charts and into the analysis, and comes back
    // in the dialog and on the charts after opening another analysis and
    // coming back.
    void dieciochoValoresGuardadosYAplicados() {
        // The first analysis stores -50 in the disabled minimum of the economic right axis, so the
        // dialog has a non-zero value there to keep.
        const int a1 = insertarAnalisis(QStringLiteral("Uno"));
        const int a2 = insertarAnalisis(QStringLiteral("Dos"));
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisGraficoMinimoEjeY4 = -50 WHERE AnalisisID = ?"),
                        {a1});
        auto v = abrir(a1);
        QStringList alAbrir;
        // The handler acts on the dialog the click opens. Once btnCambiarX accepts the values the
        // dialog must be hidden.
        QVERIFY(modal([&] { v->btnAjustesEjes->click(); },
                      [&](QWidget* w) {
                          auto* d = qobject_cast<TfrmEjes*>(w);
                          QVERIFY(d);
                          QCOMPARE(d->windowTitle(), QStringLiteral("Cambio de ejes"));
                          alAbrir = textos(*d);
                          QVERIFY(!d->edtminimoEjeY4->isEnabled());
                          QStringList t = kDistintos;
                          t[15] = QStringLiteral("999"); // the disabled minimum is stored back as it was
                          escribir(*d, t);
                          d->btnCambiarX->click();
                          QVERIFY(!d->isVisible());
                      }));
        // These are a new analysis's values as the dialog shows them, plus the stored -50 at index
        // 15; both right axes read 0, 0, 0 apart from that.
        QCOMPARE(alAbrir, (QStringList{"0", "250", "50", "0", "16000", "2000", "0", "0", "0", "0", "250", "50", "0",
                                       "14", "2", "-50", "0", "0"}));
        QList<qint64> esperado;
        for (const QString& t : kDistintos)
            esperado.append(t.toLongLong());
        // The typed 999 is ignored, so the stored value stays -50.
        esperado[15] = -50;
        QCOMPARE(guardados(a1), esperado);
        const QList<double> aplicados = rangos(*v);
        // Each block of four is one axis: minimum, maximum, interval, and 0 for fixed.
        QCOMPARE(aplicados.mid(0, 4), (QList<double>{10, 240, 30, 0}));
        QCOMPARE(aplicados.mid(4, 4), (QList<double>{100, 15000, 1500, 0}));
        QCOMPARE(aplicados.mid(8, 4), (QList<double>{-5, 40, 5, 0}));
        QCOMPARE(aplicados.mid(12, 4), (QList<double>{20, 230, 25, 0}));
        QCOMPARE(aplicados.mid(16, 4), (QList<double>{-2, 16, 4, 0}));
        QCOMPARE(aplicados.mid(20, 4), (QList<double>{-50, 300, 60, 0}));

        // Another analysis, then back.
        v->dbComboAnalisis->setKeyValue(a2);
        v->FormShow();
        QVERIFY(v->Grafico->automatico(Eje::Derecho));
        v->dbComboAnalisis->setKeyValue(a1);
        v->FormShow();
        QCOMPARE(rangos(*v), aplicados);
        QStringList otraVez;
        QVERIFY(modal([&] { v->btnAjustesEjes->click(); },
                      [&](QWidget* w) { otraVez = textos(*qobject_cast<TfrmEjes*>(w)); }));
        // The dialog shows the stored -50 where kDistintos holds "0".
        QStringList t = kDistintos;
        t[15] = QStringLiteral("-50");
        QCOMPARE(otraVez, t);
    }

    // Refused values: nothing applied, nothing stored, the dialog open.
    void valoresRechazados_data() {
        // -1 marks the row that rewrites the twelve left and bottom fields instead of a single
        // field.
        QTest::addColumn<int>("campo"); // 0 to 17, in the dialog's order
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje"); // empty: none
        QTest::addColumn<QString>("titulo");  // its caption
        const QString entero = QStringLiteral(" debe ser un número entero.");
        QTest::newRow("doce ceros") << -1 << ""
                                    << ""
                                    << "";
        QTest::newRow("mínimo X mayor") << 0 << "300" << kMinimoMayor << "Atención";
        QTest::newRow("mínimo Y igual") << 3 << "16000" << kMinimoMayor << "Atención";
        QTest::newRow("máximo Y2 igual al mínimo") << 13 << "0" << kMinimoMayor << "Atención";
        QTest::newRow("secundario fijo con mínimo igual") << 8 << "5" << kMinimoMayor << "Atención";
        QTest::newRow("decimales") << 4 << "12,5"
                                   << "El máximo del eje Y del gráfico de rendimiento" + entero << "Información";
        QTest::newRow("nan") << 16 << "nan"
                             << "El máximo del eje Y secundario del gráfico económico" + entero << "Información";
        QTest::newRow("vacío") << 11 << ""
                               << "El intervalo del eje X del gráfico económico" + entero << "Información";
        QTest::newRow("separador de miles")
            << 1 << "1.250"
            << "El máximo del eje X del gráfico de rendimiento" + entero << "Información";
    }
    void valoresRechazados() {
        QFETCH(int, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        QFETCH(QString, titulo);
        const int an = insertarAnalisis(QStringLiteral("A"));
        auto v = abrir(an);
        const QList<qint64> antes = guardados(an);
        const QList<double> rangosAntes = rangos(*v);
        bool abierto = false;
        QVERIFY(modal([&] { v->btnAjustesEjes->click(); },
                      [&](QWidget* w) {
                          auto* d = qobject_cast<TfrmEjes*>(w);
                          QStringList t = textos(*d);
                          if (campo < 0) {
                              // With indices 0 to 5 and 9 to 14 at zero, the four main axes are
                              // all zero, which reglasDelDialogoDeEjes calls NadaQueHacer. So
                              // whatever the right axes hold, such as the 77 at index 7, the row
                              // expects no message, nothing applied and the dialog left open.
                              for (int i : {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14})
                                  t[i] = QStringLiteral("0");
                              t[7] = QStringLiteral("77"); // whatever the right axes hold
                          } else {
                              t[campo] = texto;
                          }
                          escribir(*d, t);
                          d->btnCambiarX->click();
                          // Read inside the handler, while the dialog still exists.
                          abierto = d->isVisible();
                      }));
        QVERIFY(abierto);
        // Range errors are expected under "Atención" and whole-number errors under "Información".
        // An empty message means no box at all.
        QStringList titulos;
        for (const platform::MensajeVisto& m : dialogos().mensajes)
            titulos.append(m.titulo);
        QCOMPARE(titulos, mensaje.isEmpty() ? QStringList() : QStringList{titulo});
        QCOMPARE(tomarMensajes(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        // A refusal must leave both the stored columns and every chart range exactly as they were.
        QCOMPARE(guardados(an), antes);
        QCOMPARE(rangos(*v), rangosAntes);
    }

    // A right axis scales itself when its three values are 0, however
    // written; any other values fix it, also at the next opening.
    void ejeSecundarioAutomatico_data() {
        QTest::addColumn<QStringList>("y3");
        QTest::addColumn<bool>("automatico");
        QTest::newRow("ceros") << QStringList{"0", "0", "0"} << true;
        QTest::newRow("dobles ceros") << QStringList{"00", "0", "000"} << true;
        QTest::newRow("fijo") << QStringList{"0", "30", "5"} << false;
    }
    void ejeSecundarioAutomatico() {
        QFETCH(QStringList, y3);
        QFETCH(bool, automatico);
        Sitio s;
        insertarSitio(s);
        insertarCurvas(s);
        const int an = insertarAnalisis(QStringLiteral("A"));
        // Y3 maximum 10 with limit 1 starts the yield chart's right axis fixed, so an automatic
        // result can only come from the dialog.
        insertarEscenario(an, s, QStringLiteral("E"), {true, true, true, true, false});
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisGraficoMaximoEjeY3 = 10, "
                                       "AnalisisGraficoLimiteEjeY3 = 1 WHERE AnalisisID = ?"),
                        {an});
        auto v = abrir(an);
        QVERIFY(!v->Grafico->automatico(Eje::Derecho));
        QVERIFY(modal([&] { v->btnAjustesEjes->click(); },
                      [&](QWidget* w) {
                          auto* d = qobject_cast<TfrmEjes*>(w);
                          d->edtMinimoEjeY3->setText(y3[0]);
                          d->edtmaximoEjeY3->setText(y3[1]);
                          d->edtLimiteEjeY3->setText(y3[2]);
                          d->btnCambiarX->click();
                      }));
        // The choice applies at once; the second window then proves it was stored, since that
        // window reads the row afresh.
        QCOMPARE(v->Grafico->automatico(Eje::Derecho), automatico);
        auto otra = abrir(an);
        QCOMPARE(otra->Grafico->automatico(Eje::Derecho), automatico);
        // An automatic maximum comes from the data, so it differs from the stored 10. A fixed one
        // shows the typed 30.
        if (automatico)
            QVERIFY(otra->Grafico->maximo(Eje::Derecho) > 10);
        else
            QCOMPARE(otra->Grafico->maximo(Eje::Derecho), 30.0);
        // Cancel closes without a change.
        QVERIFY(modal([&] { otra->btnAjustesEjes->click(); },
                      [&](QWidget* w) { qobject_cast<TfrmEjes*>(w)->Button1->click(); }));
        QCOMPARE(otra->Grafico->automatico(Eje::Derecho), automatico);
    }

    // A stored pair that is no range (from a restore) gives the usual range,
    // not the former analysis's.
    void rangoGuardadoInvalidoUsaElHabitual() {
        // The good analysis is opened first so its 5000 is on the chart. The bad one has minimum
        // above maximum on Y, equal ends on X2 and minimum above maximum on Y4, and each must fall
        // back to 0 to 16000, 250 and automatic rather than keep the good one's values.
        const int bueno = insertarAnalisis(QStringLiteral("Bueno"));
        const int malo = insertarAnalisis(QStringLiteral("Malo"));
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisGraficoMaximoEjeY = 5000, "
                                       "AnalisisGraficoLimiteEjeY = 500 WHERE AnalisisID = ?"),
                        {bueno});
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisGraficoMinimoEjeY = 9000, "
                                       "AnalisisGraficoMaximoEjeY = 100, AnalisisGraficoMinimoEjeX2 = 50, "
                                       "AnalisisGraficoMaximoEjeX2 = 50, AnalisisGraficoMinimoEjeY4 = 10, "
                                       "AnalisisGraficoMaximoEjeY4 = 5 WHERE AnalisisID = ?"),
                        {malo});
        auto v = abrir(bueno);
        QCOMPARE(v->Grafico->maximo(Eje::Izquierdo), 5000.0);
        v->dbComboAnalisis->setKeyValue(malo);
        v->FormShow();
        QCOMPARE(v->Grafico->minimo(Eje::Izquierdo), 0.0);
        QCOMPARE(v->Grafico->maximo(Eje::Izquierdo), 16000.0);
        QCOMPARE(v->Grafico2->maximo(Eje::Inferior), 250.0);
        QVERIFY(v->Grafico2->automatico(Eje::Derecho));
    }

    // The title dialog: what it shows and stores, the built-in title for an
    // empty one, the right-axis titles stored only, markup drawn as typed.
    void titulos() {
        const int an = insertarAnalisis(QStringLiteral("A"));
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisTituloEjeY2 = 'Ingreso' WHERE AnalisisID = ?"),
                        {an});
        auto v = abrir(an);
        const QString rendimiento = v->Grafico->titulo();
        const QString derecho = v->Grafico->tituloEje(Eje::Derecho);
        // Confirmed unchanged on the built-in titles: the charts keep them.
        QStringList vistos;
        // The dialog shows only stored titles, so the built-in ones appear empty and the only
        // stored one reads "Ingreso".
        QVERIFY(modal([&] { v->btnCamibarTitulo->click(); },
                      [&](QWidget* w) {
                          auto* d = qobject_cast<TfrmCambioTitulo*>(w);
                          QVERIFY(d);
                          for (QLineEdit* e : {d->edtGrafico, d->edtEjex, d->edtEjey, d->edtEjeYSecundario,
                                               d->edtGrafico2, d->edtEjex2, d->edtEjey2, d->edtEjeY2Secundario})
                              vistos.append(e->text());
                          d->btnAceptar->click();
                          QVERIFY(!d->isVisible());
                      }));
        QCOMPARE(vistos, (QStringList{"", "", "", "", "", "", "Ingreso", ""}));
        QCOMPARE(v->Grafico->titulo(), rendimiento);
        QCOMPARE(v->Grafico2->tituloEje(Eje::Izquierdo), QStringLiteral("Ingreso"));

        // The angle brackets and ampersands must be stored and drawn literally, not taken as
        // markup.
        const QString marcado = QStringLiteral("Lote <A> & N < 100");
        QVERIFY(modal([&] { v->btnCamibarTitulo->click(); },
                      [&](QWidget* w) {
                          auto* d = qobject_cast<TfrmCambioTitulo*>(w);
                          d->edtGrafico->setText(marcado);
                          d->edtEjex->setText(QStringLiteral("N (kg/ha)"));
                          d->edtEjey->setText(QStringLiteral("Y"));
                          d->edtEjeYSecundario->setText(QStringLiteral("Secundario 1"));
                          d->edtGrafico2->setText(QStringLiteral("Económico"));
                          d->edtEjex2->setText(QStringLiteral("N2"));
                          // A cleared left title is stored empty, and the chart falls back to its
                          // built-in title, as the checks below show.
                          d->edtEjey2->clear();
                          d->edtEjeY2Secundario->setText(QStringLiteral("Secundario 2"));
                          QCOMPARE(d->edtEjeYSecundario->maxLength(), 50);
                          QCOMPARE(d->edtGrafico->maxLength(), 100);
                          d->btnAceptar->click();
                      }));
        const store::Consulta a = analisis(an);
        QCOMPARE(a.texto("AnalisisTituloGrafico"), marcado);
        QCOMPARE(a.texto("AnalisisTituloEjeYSecundario"), QStringLiteral("Secundario 1"));
        QCOMPARE(a.texto("AnalisisTituloEjeY2Secundario"), QStringLiteral("Secundario 2"));
        QCOMPARE(a.texto("AnalisisTituloEjeY2"), QString());
        QCOMPARE(v->Grafico->titulo(), marcado);
        QCOMPARE(v->Grafico->tituloEje(Eje::Inferior), QStringLiteral("N (kg/ha)"));
        // The right-axis title is stored, but the chart keeps the title it showed before.
        QCOMPARE(v->Grafico->tituloEje(Eje::Derecho), derecho);
        QCOMPARE(v->Grafico2->tituloEje(Eje::Izquierdo), QStringLiteral("Ingreso costo marginal (U$$/ha)"));
        QCOMPARE(v->Grafico2->tituloEje(Eje::Inferior), QStringLiteral("N2"));

        // Drawn as typed.
        v->setWindowState(Qt::WindowNoState);
        v->resize(1280, 700);
        v->show();
        // Text items are laid out only once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QStringList dibujados;
        for (QGraphicsItem* item : v->Grafico->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible())
                dibujados.append(t->toPlainText());
        QVERIFY2(dibujados.contains(marcado), qPrintable(dibujados.join(" | ")));
        v->close();
    }

    // The window opened at its size draws every axis as a rebuild draws
    // it, each label whole.
    void aperturaComoReconstruccion_data() {
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("1366 x 690") << QSize(1366, 690);
        QTest::newRow("1920 x 1000") << QSize(1920, 1000);
    }
    void aperturaComoReconstruccion() {
        QFETCH(QSize, tamano);
        const int an = analisisConIntervalos();
        // The state row names the analysis; the window is then built directly, so its first build
        // happens while it is shown at the requested size rather than through abrir.
        tabEstado().editar();
        tabEstado().asignar(QStringLiteral("AnalisisId"), an);
        tabEstado().publicar();
        // As the analysis editor opens it: the rebuild runs as it is shown.
        TFGrafico v;
        v.dbComboAnalisis->setKeyValue(an);
        v.setWindowState(Qt::WindowNoState);
        v.resize(tamano);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(esperarPintura(&v));
        const QStringList rendimiento = textosDibujados(v.Grafico);
        const QStringList economico = textosDibujados(v.Grafico2);
        comprobarEtiquetas(v.Grafico, QStringLiteral("rendimiento"));
        comprobarEtiquetas(v.Grafico2, QStringLiteral("económico"));
        // A rebuild at the same size must draw the same sorted texts.
        v.FormShow();
        QVERIFY(esperarPintura(&v));
        QCOMPARE(rendimiento, textosDibujados(v.Grafico));
        QCOMPARE(economico, textosDibujados(v.Grafico2));
        v.close();
    }

    // Both enlarged charts, at the size they open at and made smaller or
    // larger: every label whole, as many as fit, on round values.
    void ampliadosLegibles() {
        const int an = analisisConIntervalos();
        auto v = abrir(an);
        v->setWindowState(Qt::WindowNoState);
        v->resize(1366, 690);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        // Each pair holds the action that opens an enlarged chart and the chart that action shows.
        const std::pair<std::function<void()>, platform::Grafico*> ampliados[] = {
            {[&] { v->GraficoClick(); }, frmGraficoAmpliado->graficoRendimiento},
            {[&] { v->Grafico2Click(); }, frmGraficoAnalisis->graficoAnalisis}};
        for (const auto& [abrirAmpliado, g] : ampliados) {
            int vistos = 0;
            // g is copied into the lambda explicitly because a structured binding cannot be
            // captured by name before C++20.
            QVERIFY(modal(abrirAmpliado, [&, g = g](QWidget* w) {
                QVERIFY(QTest::qWaitForWindowExposed(w));
                QVERIFY(esperarPintura(w));
                comprobarEtiquetas(g, w->objectName());
                for (const QSize& tamano : {QSize(1366, 690), QSize(900, 500), QSize(1920, 1000)}) {
                    w->setWindowState(Qt::WindowNoState);
                    w->resize(tamano);
                    // Resizing is asynchronous with the window system, so the loop waits for the
                    // new size before painting.
                    QTRY_COMPARE(w->size(), tamano);
                    QVERIFY(esperarPintura(w));
                    comprobarEtiquetas(g, w->objectName() + QStringLiteral(" %1").arg(tamano.width()));
                }
                ++vistos;
            }));
            // The handler ran once, so the enlarged window really opened and was checked.
            QCOMPARE(vistos, 1);
        }
        v->close();
    }

    void reglasDelDialogoDeEjes() {
        using ejes::Decision;
        // These are the defaults a new analysis shows, the same as alAbrir without the -50.
        std::array<ejes::Valores, ejes::kEjes> v{
            {{0, 250, 50}, {0, 16000, 2000}, {0, 0, 0}, {0, 250, 50}, {0, 14, 2}, {0, 0, 0}}};
        QCOMPARE(ejes::decidir(v), Decision::Aplicar);
        // A right axis that is not all zeros must have a minimum below its maximum, so 0, 0, 5 is
        // refused and -10, 0, 5 is applied.
        v[ejes::Y4] = {0, 0, 5};
        QCOMPARE(ejes::decidir(v), Decision::MinimoNoMenor);
        v[ejes::Y4] = {-10, 0, 5};
        QCOMPARE(ejes::decidir(v), Decision::Aplicar);
        // With the four main axes at zero the decision is NadaQueHacer, even though Y4 still holds
        // -10, 0, 5.
        for (int e : {ejes::X, ejes::Y, ejes::X2, ejes::Y2})
            v[e] = {0, 0, 0};
        QCOMPARE(ejes::decidir(v), Decision::NadaQueHacer);
        // EsNumero accepts "12,5", yet the "decimales" row still expects the whole-number message.
        // It refuses "nan" and empty text.
        QVERIFY(TfrmEjes::EsNumero(QStringLiteral("12,5")));
        QVERIFY(!TfrmEjes::EsNumero(QStringLiteral("nan")));
        QVERIFY(!TfrmEjes::EsNumero(QString()));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every slot. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestEjes)
#include "test_ejes.moc"
