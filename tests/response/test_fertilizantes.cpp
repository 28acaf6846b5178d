// The fertilizer list: adding, modifying and deleting fertilizers, and the
// checks of "Confirmar cambios" under a comma and a point locale, and the
// list opened from the analysis window by "Modificar Fertilizantes".

#include "basedatos.h"
#include "baseventana.h"
#include "consulta.h"
#include "fertilizantes.h"
#include "fijoeconomia.h"
#include "grafico.h"
#include "grilla.h"
#include "guionmodal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Tests the fertilizer list window `TfrmFertilizante` on its own and as the modal opened from the
// analysis window. New or modified rows are typed into the edits and confirmed with `btnAceptar`;
// the tests check the stored rows through `cantidad` and the messages taken from `dialogos()`. A
// refused row stays pending with what was typed, and confirming it again after a correction stores
// it. `Local` switches Qt's default locale for a test and restores the Spanish one afterwards. The
// last test walks the analysis window's last fertilizer combo entry into the list and back,
// including ids above 32 bits.
const QString kFuera = QStringLiteral("El porcentaje no puede ser menor a 0 ni mayor a 100");
const QString kNoNumero = QStringLiteral("El porcentaje de nitrógeno debe ser un número.");
const QString kNombreVacio = QStringLiteral("El nombre del fertilizante no puede estar vacio");

// An empty name counts every fertilizer; otherwise it counts rows with exactly that name, which is
// how tests find a row they added.
int cantidad(const QString& nombre = {}) {
    store::Consulta c;
    if (nombre.isEmpty())
        c.abrir(QStringLiteral("SELECT COUNT(*) AS n FROM Fertilizantes"));
    else
        c.abrir(QStringLiteral("SELECT COUNT(*) AS n FROM Fertilizantes WHERE Nombre = ?"), {nombre});
    return c.entero(QStringLiteral("n"));
}

// Returns the new row's id so that the window can be positioned on it with `posicionar`.
qint64 fertilizante(const QString& nombre, const QVariant& porcentaje, const QVariant& costo) {
    store::ejecutar(QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) VALUES (?, ?, ?)"),
                    {nombre, porcentaje, costo});
    return store::ultimoId();
}

struct Local {
    explicit Local(const QString& nombre) { QLocale::setDefault(QLocale(nombre)); }
    // Restores the Spanish (Argentina) default, which the tests without `Local` rely on for comma
    // input such as "12,5".
    ~Local() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
};

} // namespace

class TestFertilizantes : public BaseVentana {
    Q_OBJECT

private slots:
    void ventana() {
        TfrmFertilizante v;
        // The global `frmFertilizante` points at the window while it is alive.
        QCOMPARE(frmFertilizante, &v);
        QCOMPARE(v.windowTitle(), QStringLiteral("Fertilizantes"));
        QCOMPARE(v.tabFertilizante.cantidad(), cantidad());
        // Column 0 is hidden in the grid; the edits stay disabled until "Nuevo" or "Modificar"
        // opens a row.
        QVERIFY(v.SMDBGrid1->isColumnHidden(0));
        QCOMPARE(v.dtsFertilizantes->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción "));
        QCOMPARE(v.dtsFertilizantes->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Porcentaje Nitrógeno"));
        for (QLineEdit* e : {v.dbeDescripcion, v.dbePorcentaje, v.dbeCosto})
            QVERIFY(!e->isEnabled());
    }

    // A new fertilizer with a percentage typed in the user's locale: stored,
    // or refused with the row kept and the focus on the percentage.
    void porcentaje_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<double>("valor");
        // The same texts are run under a comma locale and a point locale. A separator that is not
        // the locale's decimal gives "not a number", so "100,5" in es_AR reads as 100.5 and is
        // refused only as out of range.
        for (const char* local : {"es_AR", "en_US"}) {
            const bool coma = QLatin1String(local) == QLatin1String("es_AR");
            auto fila = [&](const char* texto, const QString& mensaje, double valor) {
                QTest::addRow("%s %s", local, texto)
                    << QString::fromLatin1(local) << QString::fromLatin1(texto) << mensaje << valor;
            };
            fila("0", QString(), 0);
            fila("100", QString(), 100);
            fila("-1", kFuera, 0);
            fila("100.5", coma ? kNoNumero : kFuera, 0);
            fila("100,5", coma ? kFuera : kNoNumero, 0);
            fila("46,5", coma ? QString() : kNoNumero, 46.5);
            fila("46.5", coma ? kNoNumero : QString(), 46.5);
            // "nan" is refused as not a number in both locales rather than passed to the range
            // check.
            fila("nan", kNoNumero, 0);
        }
    }
    void porcentaje() {
        QFETCH(QString, local);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        QFETCH(double, valor);
        Local l(local);
        const int antes = cantidad();
        TfrmFertilizante v;
        // The window is shown and made active so that the focus check below can see the percentage
        // edit take focus.
        v.show();
        QApplication::setActiveWindow(&v);
        QVERIFY(QTest::qWaitForWindowActive(&v));
        v.btnNuevo->click();
        QVERIFY(v.pendiente());
        v.dbeDescripcion->setText(QStringLiteral("Nuevo de prueba"));
        v.dbePorcentaje->setText(texto);
        v.dbeCosto->setText(QStringLiteral("300"));
        v.btnAceptar->click();
        if (mensaje.isEmpty()) {
            QVERIFY(tomarMensajes().isEmpty());
            QVERIFY(!v.pendiente());
            QCOMPARE(cantidad(), antes + 1);
            QCOMPARE(v.nombreActual(), QStringLiteral("Nuevo de prueba"));
            QCOMPARE(v.tabFertilizante.numero(QStringLiteral("PorcentajeNitrogeno")), valor);
            QCOMPARE(v.tabFertilizante.numero(QStringLiteral("Costo")), 300.0);
        } else {
            QCOMPARE(tomarMensajes(), QStringList{mensaje});
            QCOMPARE(cantidad(), antes);
            // The row waits with what the user typed.
            QVERIFY(v.pendiente());
            QCOMPARE(v.dbeDescripcion->text(), QStringLiteral("Nuevo de prueba"));
            QCOMPARE(v.dbePorcentaje->text(), texto);
            // `QTRY_COMPARE` waits because the focus may move only after events are processed.
            QTRY_COMPARE(QApplication::focusWidget(), v.dbePorcentaje);
            // Corrected, it is stored.
            v.dbePorcentaje->setText(QStringLiteral("46"));
            v.btnAceptar->click();
            QCOMPARE(cantidad(), antes + 1);
            QVERIFY(!v.pendiente());
        }
        v.close();
    }

    void nombreVacio() {
        const int antes = cantidad();
        TfrmFertilizante v;
        v.btnNuevo->click();
        v.dbePorcentaje->setText(QStringLiteral("20"));
        v.btnAceptar->click();
        // Only the empty name is reported, although no cost was typed.
        QCOMPARE(tomarMensajes(), QStringList{kNombreVacio});
        QCOMPARE(cantidad(), antes);
        QVERIFY(v.pendiente());
        // Leaving the window drops the row.
        v.btnSalir->click();
        QCOMPARE(cantidad(), antes);
    }

    // Modify keeps the id; a stored percentage of 150 is reported when
    // nothing is pending, and nothing else changes.
    void modificarYConfirmarSinCambios() {
        // The stored percentage of 150 is out of range; the table allows it, and only the window's
        // check reports it.
        const qint64 id = fertilizante(QStringLiteral("Viejo"), 150, 10);
        TfrmFertilizante v;
        v.posicionar(id);
        QCOMPARE(v.idActual().toLongLong(), id);
        QCOMPARE(v.dbeDescripcion->text(), QStringLiteral("Viejo"));
        // The grid's current row is painted with the current-row color once the window is
        // positioned on the id.
        QCOMPARE(v.SMDBGrid1GetCellParams(v.tabFertilizante.posicion()), kColorFilaActual);
        // With nothing pending, "Aceptar" still checks the shown row and reports the bad stored
        // value, but leaves no row open.
        v.btnAceptar->click();
        QCOMPARE(tomarMensajes(), QStringList{kFuera});
        QVERIFY(!v.pendiente());
        v.btnModificar->click();
        v.dbeDescripcion->setText(QStringLiteral("Renovado"));
        // "12,5" is parsed under the default Spanish locale and stored as 12.5 on the same id.
        v.dbePorcentaje->setText(QStringLiteral("12,5"));
        v.btnAceptar->click();
        QVERIFY(tomarMensajes().isEmpty());
        QCOMPARE(v.idActual().toLongLong(), id);
        QCOMPARE(cantidad(QStringLiteral("Renovado")), 1);
        QCOMPARE(v.tabFertilizante.numero(QStringLiteral("PorcentajeNitrogeno")), 12.5);
    }

    void costoNoValido() {
        TfrmFertilizante v;
        v.btnNuevo->click();
        v.dbeDescripcion->setText(QStringLiteral("Caro"));
        v.dbeCosto->setText(QStringLiteral("-3"));
        v.btnAceptar->click();
        QCOMPARE(tomarMensajes(), QStringList{QStringLiteral("El costo debe ser un número mayor o igual a 0.")});
        QVERIFY(v.pendiente());
        QCOMPARE(cantidad(QStringLiteral("Caro")), 0);
    }

    void eliminar() {
        const qint64 id = fertilizante(QStringLiteral("Para borrar"), 10, 10);
        TfrmFertilizante v;
        v.posicionar(id);
        // The first No keeps the row; the second Yes deletes it after the confirmation text is
        // checked.
        dialogos().respuestas.enqueue(false);
        v.btnEliminar->click();
        QCOMPARE(cantidad(QStringLiteral("Para borrar")), 1);
        dialogos().respuestas.enqueue(true);
        v.btnEliminar->click();
        QCOMPARE(dialogos().preguntas.last(),
                 QStringLiteral("Se eliminar el fertilizante seleccionado. ¿Está seguro?"));
        QCOMPARE(cantidad(QStringLiteral("Para borrar")), 0);
    }

    // An empty table: "Eliminar" asks nothing and does nothing.
    void eliminarEnTablaVacia() {
        store::ejecutar(QStringLiteral("DELETE FROM Fertilizantes"));
        TfrmFertilizante v;
        v.btnEliminar->click();
        QVERIFY(dialogos().preguntas.isEmpty());
        // With no rows the window has no current id.
        QVERIFY(v.idActual().isNull());
    }
    // "Modificar Fertilizantes": the list opens on the analysis's fertilizer;
    // a new one is chosen and stored; closing unchanged changes nothing.
    // Also with ids past 32 bits, where the urea's id cut to 32 bits names
    // another fertilizer.
    void modificarFertilizantes_data() {
        QTest::addColumn<bool>("agregar");
        QTest::addColumn<bool>("conFertilizante");
        QTest::addColumn<bool>("idsGrandes");
        QTest::newRow("agrega uno") << true << true << false;
        QTest::newRow("cierra sin cambios") << false << true << false;
        QTest::newRow("cierra sin cambios, sin fertilizante") << false << false << false;
        QTest::newRow("agrega uno, ids grandes") << true << true << true;
        QTest::newRow("cierra sin cambios, ids grandes") << false << true << true;
    }
    void modificarFertilizantes() {
        QFETCH(bool, agregar);
        QFETCH(bool, conFertilizante);
        QFETCH(bool, idsGrandes);
        economia::Fijo f = economia::preparar();
        if (idsGrandes) {
            // Adding 2^32 to every id and inserting "Urea cortada" at the urea's old id means that
            // an id cut to 32 bits would land on that other fertilizer, so a truncated id shows up
            // as a wrong row.
            constexpr qint64 k2a32 = Q_INT64_C(4294967296);
            store::ejecutar(QStringLiteral("UPDATE Fertilizantes SET ID = ID + ?"), {k2a32});
            store::ejecutar(QStringLiteral("INSERT INTO Fertilizantes (ID, Nombre, PorcentajeNitrogeno, Costo) "
                                           "VALUES (?, 'Urea cortada', 30, 999)"),
                            {f.urea});
            f.urea += k2a32;
            economia::fijar(f.analisis, QStringLiteral("AnalisisFertilizanteID"), f.urea);
        }
        if (!conFertilizante)
            economia::fijar(f.analisis, QStringLiteral("AnalisisFertilizanteID"), QVariant());
        auto v = abrir(f.analisis);
        // The marker "-" can only change if the script runs, so an unchanged value shows that the
        // list never opened.
        QVariant abiertoEn = QStringLiteral("-");
        // `GuionModal` runs this script on the modal list window; it must end with `btnSalir` so
        // that control goes back to the analysis window.
        GuionModal guion({[&](QWidget* w) {
            auto* lista = qobject_cast<TfrmFertilizante*>(w);
            QVERIFY(lista);
            abiertoEn = lista->idActual();
            if (agregar) {
                lista->btnNuevo->click();
                lista->dbeDescripcion->setText(QStringLiteral("Amonio nuevo"));
                lista->dbePorcentaje->setText(QStringLiteral("20"));
                lista->dbeCosto->setText(QStringLiteral("350"));
                lista->btnAceptar->click();
            }
            lista->btnSalir->click();
        }});
        // The last combo entry is the command that opens the list; it is selected and `activated`
        // is emitted as if the user picked it.
        const int comando = v->CBFertilizantes->count() - 1;
        v->CBFertilizantes->setCurrentIndex(comando);
        emit v->CBFertilizantes->activated(comando);
        QVERIFY(guion.terminado());
        // The list opens on the analysis's fertilizer id, at its full 64-bit value, or on no row
        // when the analysis has none.
        QCOMPARE(abiertoEn, conFertilizante ? QVariant(f.urea) : QVariant());
        // The fertilizer chosen on the way back brings its listed cost.
        QCOMPARE(v->ECostoFert->text(), agregar ? QStringLiteral("350") : QStringLiteral("460"));
        const QVariant guardado = economia::columna(f.analisis, QStringLiteral("AnalisisFertilizanteID"));
        if (agregar) {
            QCOMPARE(v->CBFertilizantes->currentText(), QStringLiteral("Amonio nuevo"));
            QCOMPARE(guardado, v->CBFertilizantes->currentData());
            // The first point of the chart line is cost over grain price: 350 / 200 = 1.75.
            QCOMPARE(economia::linea(*v, v->Grafico2)->puntos().first().y(), 350.0 / 200);
        } else if (conFertilizante) {
            QCOMPARE(v->CBFertilizantes->currentData().toLongLong(), f.urea);
            QCOMPARE(guardado.toLongLong(), f.urea);
        } else {
            // Without a fertilizer, closing unchanged selects nothing, stores nothing and draws no
            // line.
            QCOMPARE(v->CBFertilizantes->currentIndex(), -1);
            QVERIFY(guardado.isNull());
            QVERIFY(!economia::linea(*v, v->Grafico2));
        }
    }
};

QTEST_MAIN(TestFertilizantes)
#include "test_fertilizantes.moc"
