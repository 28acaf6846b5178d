// The analysis window on a database opened only for reading (a program
// folder the program cannot write): "Gráfico" opens it from the list and
// from the editor with every scenario's curves drawn from the stored rows;
// what it would store (the state, the rebuild's coefficients, the user's
// inputs) serves the window, the cause said once; what it cannot keep is
// refused with its cause and never with a statement; it closes, and the
// database file keeps its bytes.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "estado.h"
#include "fgrafico.h"
#include "grafico.h"
#include "grilla.h"
#include "guionmodal.h"
#include "listaanalisis.h"
#include "nuevoanalisis.h"
#include "referencia.h"
#include "sololectura.h"
#include "visibilidad.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

QVariant guardado(const QString& sql, const QVariantList& valores = {}) {
    store::Consulta q;
    q.abrir(sql, valores);
    return q.valor(0, q.campos().first());
}

// An SQL statement, or a piece of one, in a message.
bool conSql(const QString& texto) {
    static const QRegularExpression sql(QStringLiteral(R"(\b(UPDATE|DELETE|INSERT|SELECT|FROM|WHERE|SET)\b|= \?)"),
                                        QRegularExpression::CaseInsensitiveOption);
    return texto.contains(sql);
}

// The levels drawn with points on the yield chart, over every scenario.
int nivelesDibujados(const TFGrafico& g) {
    int dibujados = 0;
    for (int k = 0; k < g.qryGrilla.cantidad(); ++k) {
        const int base = g.qryGrilla.valor(k, QStringLiteral("ESCENARIOINDICE")).toInt();
        for (int nivel : {0, 2, 4})
            if (base >= 0 && base + nivel < g.Grafico->cantidadSeries() &&
                g.Grafico->serie(base + nivel)->cantidadPuntos() > 0)
                ++dibujados;
    }
    return dibujados;
}

} // namespace

class TestGraficoSoloLectura : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CarpetaPrograma> carpeta_;
    std::unique_ptr<referencia::VentanasAmpliadas> ampliadas_;
    std::unique_ptr<BaseSoloLectura> ro_;
    int analisis_ = 0;

    // Opens the database of the folder again, now that nothing in the
    // folder may be written. Empty when it did; else what went wrong.
    QString abrirSoloLectura() {
        ro_ = std::make_unique<BaseSoloLectura>(carpeta_->ruta());
        return ro_->falla();
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        carpeta_ = std::make_unique<CarpetaPrograma>();
        ampliadas_ = std::make_unique<referencia::VentanasAmpliadas>();
        // An analysis with two scenarios, each with curves at its three
        // levels, all shown.
        const referencia::Sitio sitio;
        referencia::insertarSitio(sitio);
        referencia::insertarCurvas(sitio);
        analisis_ = referencia::insertarAnalisis(QStringLiteral("Campo"));
        referencia::insertarEscenario(analisis_, sitio, QStringLiteral("Uno"));
        referencia::insertarEscenario(analisis_, sitio, QStringLiteral("Dos"));
        const QString falla = abrirSoloLectura();
        QVERIFY2(falla.isEmpty(), qPrintable(falla));
    }

    void cleanup() {
        const QStringList inesperados = carpeta_->dialogos.inesperados;
        delete FGrafico;
        tabEstado().cerrar();
        store::BDGranolex().cerrar();
        const bool intacto = ro_->intacta();
        ro_.reset();
        ampliadas_.reset();
        carpeta_.reset();
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.join("; ")));
        QVERIFY2(intacto, "la base de datos cambió");
    }

    void graficoSeAbre_data() {
        QTest::addColumn<bool>("desdeLaLista");
        QTest::newRow("lista") << true;
        QTest::newRow("editor") << false;
    }
    void graficoSeAbre() {
        QFETCH(bool, desdeLaLista);
        struct {
            bool abierta = false;
            int escenarios = 0, dibujados = 0;
            qint64 enEstado = 0;
        } visto;
        GuionModal guion({[&](QWidget* w) {
            auto* g = qobject_cast<TFGrafico*>(w);
            if (!g)
                return;
            visto.abierta = true;
            visto.escenarios = g->qryGrilla.cantidad();
            visto.dibujados = nivelesDibujados(*g);
            visto.enEstado = tabEstado().valor(QStringLiteral("AnalisisId")).toLongLong();
            g->Button1->click();
        }});
        if (desdeLaLista) {
            TFABMAnalisis l;
            l.FormShow();
            l.btnGrafico->click();
        } else {
            TFNuevoAnalisis e;
            e.AnalisisID = analisis_;
            e.Edicion = true;
            e.ENombreAnalisis->setText(QStringLiteral("Campo"));
            e.FormShow();
            e.BGrafico->click();
            e.BCancelar->click();
        }
        QVERIFY2(visto.abierta, qPrintable(carpeta_->dialogos.textos().join("; ")));
        QCOMPARE(guion.sobrantes(), 0);
        QVERIFY2(carpeta_->dialogos.mensajes.isEmpty(), qPrintable(carpeta_->dialogos.textos().join("; ")));
        QCOMPARE(visto.escenarios, 2);
        QCOMPARE(visto.dibujados, 6);
        QCOMPARE(visto.enEstado, analisis_);
        QCOMPARE(tabEstado().valor(QStringLiteral("AnalisisId")).toLongLong(), analisis_);
    }

    // An input, a flag of the grid and the grain price serve the window
    // (the flag outlives the rebuild the price runs), the cause said once;
    // a scenario's colour, which the window cannot keep, is refused with its
    // cause; the window goes on and closes.
    void cambiosEnLaVentana() {
        const double precioGuardado = guardado(QStringLiteral("SELECT PrecioTrigo FROM Estado")).toDouble();
        carpeta_->dialogos.colores.enqueue(QColor(10, 120, 30));
        struct {
            bool abierta = false, cerrada = false;
            double costo = 0;
            bool p80Antes = false, p80Despues = true, serieVisible = true;
            int dibujados = 0;
        } visto;
        GuionModal guion({[&](QWidget* w) {
            auto* g = qobject_cast<TFGrafico*>(w);
            if (!g)
                return;
            visto.abierta = true;
            g->ECostoFert->setText(QStringLiteral("512"));
            g->ECostoFertExit();
            visto.costo = g->tabAnalisis.numero(QStringLiteral("AnalisisCostoFertTn"));

            g->grilla->setCurrentIndex(g->dtsGrilla->index(0, 1));
            visto.p80Antes = g->qryGrilla.logico(QStringLiteral("ESCENARIOP80"));
            g->grillaCellClick(visibilidad::ColumnaP80);

            g->EPrecio->setText(QStringLiteral("251,5"));
            g->EPrecioExit(); // rebuilds
            g->qryGrilla.primero();
            visto.p80Despues = g->qryGrilla.logico(QStringLiteral("ESCENARIOP80"));
            const int base = g->qryGrilla.entero(QStringLiteral("ESCENARIOINDICE"));
            visto.serieVisible = g->Grafico->serie(base + 2)->active();
            visto.dibujados = nivelesDibujados(*g);

            g->grilla->setCurrentIndex(g->dtsGrilla->index(1, 1));
            g->Button6->click(); // the scenario's colour
            g->Button1->click();
            visto.cerrada = !g->isVisible();
        }});
        MostrarGrafico(analisis_);

        QVERIFY(visto.abierta);
        QVERIFY(visto.cerrada);
        QCOMPARE(guion.sobrantes(), 0);
        QCOMPARE(visto.costo, 512.0);
        QVERIFY(visto.p80Antes);
        QVERIFY(!visto.p80Despues);
        QVERIFY(!visto.serieVisible);
        QCOMPARE(visto.dibujados, 6); // drawn, one of them hidden
        QCOMPARE(tabEstado().valor(QStringLiteral("PrecioTrigo")).toDouble(), 251.5);
        QCOMPARE(guardado(QStringLiteral("SELECT PrecioTrigo FROM Estado")).toDouble(), precioGuardado);

        const QList<platform::MensajeVisto>& m = carpeta_->dialogos.mensajes;
        QCOMPARE(m.size(), 2);
        QString causa = store::causaEscrituraRechazada();
        causa[0] = causa[0].toUpper();
        QCOMPARE(m[0].texto,
                 causa + QStringLiteral(": los cambios que haga en esta ventana valen mientras esté abierta."));
        QCOMPARE(m[0].titulo, QStringLiteral("Atención"));
        QCOMPARE(m[1].texto,
                 store::causaEscrituraRechazada() + QStringLiteral(" (detalle: attempt to write a readonly database)"));
        QCOMPARE(m[1].titulo, QStringLiteral("Error"));
        for (const auto& mensaje : m)
            QVERIFY2(!conSql(mensaje.texto), qPrintable(mensaje.texto));
    }
};

QTEST_MAIN(TestGraficoSoloLectura)
#include "test_graficosololectura.moc"
