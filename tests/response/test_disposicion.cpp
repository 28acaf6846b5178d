// The analysis window's room: it fits a laptop screen with its panel and
// stays usable on a smaller one, its scenario grid shows five scenarios and
// every text whole, the sensitivity block is labelled and its sliders can be
// dragged to a chosen percentage, the chosen fertilizer reads whole, and the
// enlarged charts carry the window's axis titles.

#include "basedatos.h"
#include "baseventana.h"
#include "consulta.h"
#include "fgrafico.h"
#include "grafico.h"
#include "graficoampliado.h"
#include "grilla.h"
#include "pintura.h"
#include "referencia.h"

#include <QAbstractButton>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>

using namespace referencia;
using platform::Eje;

namespace {

// The client area a maximized window gets on a 1366 x 768 screen with a
// desktop panel (1366 x 720 free) and on a 1024 x 600 one, its title bar
// taken off.
constexpr int kBarraTitulo = 30;
const QSize kPortatil(1366, 720 - kBarraTitulo);
const QSize kPequena(1024, 600 - kBarraTitulo);

// An analysis with the given number of scenarios, the shipped water
// condition "Moderadamente Húmedo" and names of 30 characters.
int analisisCon(int escenarios) {
    Sitio s;
    s.hidrica = 2;
    s.serie = QStringLiteral("Serie de prueba de nombre largo");
    insertarSitio(s);
    insertarCurvas(s);
    const int an = insertarAnalisis(QStringLiteral("Campaña"));
    for (int i = 1; i <= escenarios; ++i)
        insertarEscenario(an, s, QStringLiteral("Lote La Esperanza - Ensayo %1").arg(i, 3, 10, QLatin1Char('0')));
    return an;
}

std::unique_ptr<TFGrafico> enPantalla(int analisis, const QSize& tamano) {
    auto v = abrir(analisis);
    v->setWindowState(Qt::WindowNoState);
    v->resize(tamano);
    v->show();
    if (!QTest::qWaitForWindowExposed(v.get()) || !esperarPintura(v.get()))
        return nullptr;
    return v;
}

QRect enVentana(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// The slider's travel: the pixels of its groove the handle's top can take.
int recorrido(QSlider* s, QRect* surco = nullptr) {
    QStyleOptionSlider o;
    o.initFrom(s);
    o.orientation = s->orientation();
    o.minimum = s->minimum();
    o.maximum = s->maximum();
    o.sliderPosition = s->sliderPosition();
    o.sliderValue = s->value();
    o.upsideDown = s->orientation() == Qt::Vertical ? !s->invertedAppearance() : s->invertedAppearance();
    const QRect g = s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderGroove, s);
    const QRect h = s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s);
    if (surco)
        *surco = g;
    return g.height() - h.height();
}

} // namespace

class TestDisposicion : public BaseVentana {
    Q_OBJECT

private slots:
    // The window, maximized, fits the screen with every control in reach:
    // on a laptop every control in view, the sliders and the grid's five
    // scenarios included; on a smaller screen the side panel scrolls.
    void cabeEnLaPantalla_data() {
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<bool>("panelEntero");
        QTest::newRow("1366 x 720") << kPortatil << true;
        QTest::newRow("1024 x 600") << kPequena << false;
    }
    void cabeEnLaPantalla() {
        QFETCH(QSize, tamano);
        QFETCH(bool, panelEntero);
        auto v = enPantalla(analisisCon(6), tamano);
        QVERIFY(v);
        QVERIFY2(
            v->minimumSizeHint().width() <= tamano.width() && v->minimumSizeHint().height() <= tamano.height(),
            qPrintable(QStringLiteral("%1 x %2").arg(v->minimumSizeHint().width()).arg(v->minimumSizeHint().height())));
        QCOMPARE(v->size(), tamano);
        const QRect ventana = v->rect();
        auto* lateral = qobject_cast<QScrollArea*>(v->sPanel5);
        QVERIFY(lateral);
        const QRect vistaLateral = enVentana(lateral->viewport());
        for (QWidget* w : v->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(v.get()) ||
                !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                  qobject_cast<QSlider*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QTableView*>(w)))
                continue;
            if (w->parentWidget() && qobject_cast<QAbstractScrollArea*>(w->parentWidget()->parentWidget()) &&
                w->parentWidget()->parentWidget() != lateral)
                continue; // a grid's or a scroll area's own parts
            const QRect r = enVentana(w);
            const bool enLateral = lateral->isAncestorOf(w);
            QVERIFY2(ventana.contains(r) || (enLateral && !panelEntero),
                     qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
            if (enLateral && panelEntero)
                QVERIFY2(vistaLateral.contains(r), qPrintable(w->objectName()));
            // Buttons and one-line labels as wide as their text asks.
            if (qobject_cast<QAbstractButton*>(w) || (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->wordWrap()))
                QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
        }
        // Five scenarios in view in the grid.
        QTableView* g = v->grilla;
        QVERIFY(g->rowViewportPosition(4) + g->rowHeight(4) <= g->viewport()->height());
        v->close();
    }

    // "Max" and "Min" beside their percentage, "%" after it.
    void rotulosDeSensibilidad() {
        auto v = enPantalla(analisisCon(1), kPortatil);
        QVERIFY(v);
        for (QLineEdit* e : {v->edtMax1, v->edtMax2, v->edtMin1, v->edtMin2}) {
            const QString rotulo =
                e->objectName().startsWith(QStringLiteral("edtMax")) ? QStringLiteral("Max") : QStringLiteral("Min");
            const QRect r = enVentana(e);
            bool antes = false, despues = false;
            for (QLabel* l : v->sPanel5->findChildren<QLabel*>()) {
                const QRect rl = enVentana(l);
                if (!l->isVisibleTo(v.get()) || rl.bottom() < r.top() || rl.top() > r.bottom())
                    continue;
                if (l->text() == rotulo && rl.right() < r.left() && r.left() - rl.right() < 20)
                    antes = true;
                if (l->text() == QStringLiteral("%") && rl.left() > r.right() && rl.left() - r.right() < 20)
                    despues = true;
            }
            QVERIFY2(antes && despues, qPrintable(e->objectName()));
        }
        v->close();
    }

    // A drag stops on the percentage under the pointer, any multiple of 10
    // included; the keyboard still moves by 10.
    void deslizadorArrastrado_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("valor");
        // GCC 12 at -O3 warns that n may be null: every name of the list is
        // a literal, a false positive of -Wformat-overflow.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-overflow"
#endif
        for (const char* n : {"rxSMax1", "rxSMin1", "rxSMax2", "rxSMin2"})
            for (int valor : {10, 60, 90})
                QTest::addRow("%s a %d", n, valor) << QString::fromLatin1(n) << valor;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    }
    void deslizadorArrastrado() {
        QFETCH(QString, nombre);
        QFETCH(int, valor);
        auto v = enPantalla(analisisCon(1), kPortatil);
        QVERIFY(v);
        v->chkarea->setChecked(true);
        auto* s = v->findChild<QSlider*>(nombre);
        QVERIFY(s && s->isEnabled());
        QCOMPARE(s->singleStep(), 10);
        QCOMPARE(s->pageStep(), 10);
        s->setValue(50);
        QRect surco;
        const int largo = recorrido(s, &surco);
        QVERIFY2(largo >= 100, qPrintable(QString::number(largo)));
        // Grab the handle at its middle, move it to where the value lies.
        auto lugar = [&](int x) {
            const int y = QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), x, largo, true);
            return QPoint(s->width() / 2, surco.top() + y + (surco.height() - largo) / 2);
        };
        QTest::mousePress(s, Qt::LeftButton, {}, lugar(50));
        QTest::mouseMove(s, lugar((50 + valor) / 2));
        QTest::mouseMove(s, lugar(valor));
        QTest::mouseRelease(s, Qt::LeftButton, {}, lugar(valor));
        QCOMPARE(s->value(), valor);
        v->close();
    }

    // The chosen fertilizer's whole name fits the list's text field, for
    // every fertilizer shipped.
    void fertilizanteElegidoEntero() {
        auto v = enPantalla(analisisCon(1), kPortatil);
        QVERIFY(v);
        QComboBox* c = v->CBFertilizantes;
        QVERIFY(c->count() > 1);
        for (int i = 0; i < c->count() - 1; ++i) {
            c->setCurrentIndex(i);
            QStyleOptionComboBox o;
            o.initFrom(c);
            o.editable = c->isEditable();
            o.currentText = c->currentText();
            o.frame = c->hasFrame();
            const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
            QVERIFY2(c->fontMetrics().horizontalAdvance(c->currentText()) <= campo.width(),
                     qPrintable(c->currentText() + QStringLiteral(" en %1").arg(campo.width())));
            QCOMPARE(c->toolTip(), c->currentText());
        }
        v->close();
    }

    // The two charts side by side: their plots span the same part of each
    // chart, whatever their legends and axis labels take (four scenarios and
    // the cost line wrap the economic chart's legend alone).
    void graficosAlineados_data() {
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("1366 x 720") << kPortatil;
        QTest::newRow("1024 x 600") << kPequena;
    }
    void graficosAlineados() {
        QFETCH(QSize, tamano);
        const int an = analisisCon(4);
        store::Consulta f;
        f.abrir(QStringLiteral("SELECT ID FROM Fertilizantes ORDER BY Nombre"));
        store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisFertilizanteID = ?, AnalisisCostoFertTn = 460, "
                                       "AnalisisGraficoMaximoEjeY4 = 600, AnalisisGraficoLimiteEjeY4 = 100 "
                                       "WHERE AnalisisID = ?"),
                        {f.valor(QStringLiteral("ID")), an});
        store::ejecutar(QStringLiteral("UPDATE Escenarios SET EscenarioMargen = 1 WHERE EscenarioAnalisisID = ?"),
                        {an});
        auto v = enPantalla(an, tamano);
        QVERIFY(v);
        QCOMPARE(v->Grafico->size(), v->Grafico2->size());
        const QRectF rendimiento = v->Grafico->chart()->plotArea();
        const QRectF economico = v->Grafico2->chart()->plotArea();
        QVERIFY(!rendimiento.isEmpty());
        QVERIFY2(qAbs(rendimiento.left() - economico.left()) < 1 && qAbs(rendimiento.right() - economico.right()) < 1 &&
                     qAbs(rendimiento.top() - economico.top()) < 1 &&
                     qAbs(rendimiento.bottom() - economico.bottom()) < 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4 / %5,%6 %7x%8")
                                .arg(rendimiento.left())
                                .arg(rendimiento.top())
                                .arg(rendimiento.width())
                                .arg(rendimiento.height())
                                .arg(economico.left())
                                .arg(economico.top())
                                .arg(economico.width())
                                .arg(economico.height())));
        // Each legend keeps its own entries, all of them.
        QCOMPARE(v->Grafico->leyenda().entradas.size(), 4);
        QCOMPARE(v->Grafico2->leyenda().entradas.size(), 5);
        const QByteArray capturas = qgetenv("ZEAGRON_CAPTURAS");
        if (!capturas.isEmpty())
            v->grab().save(QString::fromLocal8Bit(capturas) +
                           QStringLiteral("/graficos_alineados_%1.png").arg(tamano.width()));
        v->close();
    }

    // The reference nitrogen's cue reads whole while the field is empty, in
    // the panel's view, and goes once a value is there.
    void guiaDelNDeReferenciaEntera() {
        const QString guia = QStringLiteral("Nivel de N según restricción o manejo típico del productor o grupo");
        auto v = enPantalla(analisisCon(1), kPortatil);
        QVERIFY(v);
        QLineEdit* e = v->ENDispRef;
        QVERIFY(e->text().isEmpty());
        // A cue inside the field must fit it.
        if (!e->placeholderText().isEmpty())
            QVERIFY2(e->fontMetrics().horizontalAdvance(e->placeholderText()) <= e->contentsRect().width() - 8,
                     qPrintable(e->placeholderText()));
        auto* l = v->findChild<QLabel*>(QStringLiteral("lblGuiaNDispRef"));
        QVERIFY(l);
        QCOMPARE(l->text(), guia);
        QVERIFY(l->isVisible());
        QVERIFY(l->wordWrap());
        QVERIFY(l->height() >= l->heightForWidth(l->width()));
        auto* lateral = qobject_cast<QScrollArea*>(v->sPanel5);
        QVERIFY(enVentana(lateral->viewport()).contains(enVentana(l)));
        e->setText(QStringLiteral("60"));
        QVERIFY(!l->isVisible());
        e->clear();
        QVERIFY(l->isVisible());
        v->close();
    }

    // Each shown column as wide as its heading and its texts; a text longer
    // than a column may be, whole in the cell's tooltip.
    void grillaAnchosSegunContenido() {
        auto v = enPantalla(analisisCon(3), kPortatil);
        QVERIFY(v);
        QTableView* g = v->grilla;
        const QAbstractItemModel* m = g->model();
        const int margen = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        for (int c = 0; c < m->columnCount(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            const QString titulo = m->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(g->columnWidth(c) >= g->horizontalHeader()->sectionSizeHint(c), qPrintable(titulo));
            for (int f = 0; f < m->rowCount(); ++f) {
                const QString texto = m->index(f, c).data().toString();
                if (texto.isEmpty())
                    continue;
                const bool entra = g->fontMetrics().horizontalAdvance(texto) + margen <= g->columnWidth(c);
                QVERIFY2(entra || m->index(f, c).data(Qt::ToolTipRole).toString() == texto,
                         qPrintable(titulo + QStringLiteral(": ") + texto));
            }
        }
        v->close();
    }

    // The current scenario's row in $F0CAA6 across every cell, the check
    // boxes' cells too.
    void filaActualEnCadaCelda() {
        auto v = enPantalla(analisisCon(3), kPortatil);
        QVERIFY(v);
        QTableView* g = v->grilla;
        g->setCurrentIndex(g->model()->index(1, 1));
        g->clearSelection();
        g->setFocus();
        QTRY_VERIFY(g->hasFocus());
        const QImage imagen = g->viewport()->grab().toImage();
        int columnas = 0;
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            const QRect celda = g->visualRect(g->model()->index(1, c));
            // The current cell keeps the look of the cell with the focus.
            if (!g->viewport()->rect().contains(celda) || c == g->currentIndex().column())
                continue;
            ++columnas;
            // A corner of the cell, clear of the check box and the text.
            QVERIFY2(imagen.pixelColor(celda.left() + 3, celda.bottom() - 3) == kColorFilaActual,
                     qPrintable(g->model()->headerData(c, Qt::Horizontal).toString()));
        }
        QVERIFY(columnas >= 7);
        v->close();
    }

    // The enlarged charts show the titles of all three axes of the window's
    // chart they enlarge.
    void ampliadosConLosTitulosDeLaVentana_data() {
        QTest::addColumn<bool>("economico");
        QTest::newRow("rendimiento") << false;
        QTest::newRow("económico") << true;
    }
    void ampliadosConLosTitulosDeLaVentana() {
        QFETCH(bool, economico);
        auto v = enPantalla(analisisCon(1), kPortatil);
        QVERIFY(v);
        platform::Grafico* origen = economico ? v->Grafico2 : v->Grafico;
        platform::Grafico* destino =
            economico ? frmGraficoAnalisis->graficoAnalisis : frmGraficoAmpliado->graficoRendimiento;
        bool visto = false;
        modal([&] { economico ? v->Grafico2Click() : v->GraficoClick(); },
              [&](QWidget*) {
                  for (Eje e : {Eje::Inferior, Eje::Izquierdo, Eje::Derecho}) {
                      QVERIFY(!origen->tituloEje(e).isEmpty());
                      QCOMPARE(destino->tituloEje(e), origen->tituloEje(e));
                  }
                  visto = true;
              });
        QVERIFY(visto);
        v->close();
    }
};

QTEST_MAIN(TestDisposicion)
#include "test_disposicion.moc"
