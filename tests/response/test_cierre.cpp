// Closing the analysis window with a value still being typed: "Salir", Esc
// and the close box all leave the field first, with its check, so each of
// them stores the same value, and a refused value keeps the window open
// with its message.

#include "basedatos.h"
#include "baseventana.h"
#include "consulta.h"
#include "fgrafico.h"
#include "fijoeconomia.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace economia;

namespace {

QLineEdit* campoLlamado(TFGrafico& v, const QString& nombre) {
    return v.findChild<QLineEdit*>(nombre);
}

double precioGuardado() {
    store::Consulta estado;
    estado.abrir(QStringLiteral("SELECT PrecioTrigo FROM Estado"));
    return estado.numero(QStringLiteral("PrecioTrigo"));
}

// The stored value a field of the side panel feeds.
double guardado(int analisis, const QString& campo) {
    if (campo == QLatin1String("EPrecio"))
        return precioGuardado();
    return columna(analisis, campo == QLatin1String("ECostoFert") ? QStringLiteral("AnalisisCostoFertTn")
                                                                  : QStringLiteral("AnalisisNDispRef"))
        .toDouble();
}

// The window shown and active, with the focus in a field whose text the
// user has just typed over.
void escribir(TFGrafico& v, QLineEdit* campo, const QString& texto) {
    v.setWindowState(Qt::WindowNoState);
    v.resize(1300, 700);
    v.show();
    QApplication::setActiveWindow(&v);
    QVERIFY(QTest::qWaitForWindowActive(&v));
    campo->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), campo);
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    QTest::keyClicks(campo, texto);
    QCOMPARE(campo->text(), texto);
}

// Closes the window one way: a click on "Salir", Esc in the field, or the
// close box (the window's close event).
void cerrar(TFGrafico& v, const QString& forma) {
    if (forma == QLatin1String("Salir"))
        QTest::mouseClick(v.Button1, Qt::LeftButton);
    else if (forma == QLatin1String("Escape"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        v.close();
}

void formas() {
    QTest::addColumn<QString>("forma");
    for (const char* forma : {"Salir", "Escape", "cierre"})
        QTest::newRow(forma) << QString::fromLatin1(forma);
}

} // namespace

class TestCierre : public BaseVentana {
    Q_OBJECT

private slots:
    // A value typed and not yet left is stored by every way of closing.
    void escritoSeGuarda_data() {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        for (const char* forma : {"Salir", "Escape", "cierre"}) {
            QTest::addRow("%s costo", forma) << QString::fromLatin1(forma) << "ECostoFert"
                                             << "520" << 520.0;
            QTest::addRow("%s precio", forma) << QString::fromLatin1(forma) << "EPrecio"
                                              << "215,5" << 215.5;
            QTest::addRow("%s N de referencia", forma) << QString::fromLatin1(forma) << "ENDispRef"
                                                       << "120" << 120.0;
        }
    }
    void escritoSeGuarda() {
        QFETCH(QString, forma);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(double, valor);
        const Fijo f = preparar();
        auto v = abrir(f.analisis);
        escribir(*v, campoLlamado(*v, campo), texto);
        cerrar(*v, forma);
        QTRY_VERIFY(!v->isVisible());
        QCOMPARE(guardado(f.analisis, campo), valor);
    }

    // A value the field refuses keeps the window open with the field's
    // message and the focus back in it; mended, the same way closes.
    void rechazadoNoCierra_data() { formas(); }
    void rechazadoNoCierra() {
        QFETCH(QString, forma);
        const Fijo f = preparar();
        auto v = abrir(f.analisis);
        escribir(*v, v->ENDispRef, QStringLiteral("30"));
        cerrar(*v, forma);
        QCOMPARE(tomarMensajes(), QStringList{kMinimo});
        // The focus comes back, the value selected, once the event is over.
        QTRY_COMPARE(QApplication::focusWidget(), v->ENDispRef);
        QTRY_COMPARE(v->ENDispRef->selectedText(), QStringLiteral("30"));
        QVERIFY(v->isVisible());
        QCOMPARE(guardado(f.analisis, QStringLiteral("ENDispRef")), 40.0);

        QTest::keyClicks(v->ENDispRef, QStringLiteral("60"));
        cerrar(*v, forma);
        QVERIFY(tomarMensajes().isEmpty());
        QTRY_VERIFY(!v->isVisible());
        QCOMPARE(guardado(f.analisis, QStringLiteral("ENDispRef")), 60.0);
    }

    // An emptied cost or price holds nothing to keep: the window closes
    // without a word and the stored value stays.
    void vacioCierraSinGuardar_data() {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("campo");
        for (const char* forma : {"Salir", "Escape", "cierre"})
            for (const char* campo : {"ECostoFert", "EPrecio"})
                QTest::addRow("%s %s", forma, campo) << QString::fromLatin1(forma) << QString::fromLatin1(campo);
    }
    void vacioCierraSinGuardar() {
        QFETCH(QString, forma);
        QFETCH(QString, campo);
        const Fijo f = preparar();
        const double antes = guardado(f.analisis, campo);
        auto v = abrir(f.analisis);
        escribir(*v, campoLlamado(*v, campo), QString());
        cerrar(*v, forma);
        QTRY_VERIFY(!v->isVisible());
        QCOMPARE(guardado(f.analisis, campo), antes);
    }
};

QTEST_MAIN(TestCierre)
#include "test_cierre.moc"
