// The main window's data actions through their menu items and click area:
// backup, both restores, the regions import with its progress window, and
// the compaction, with their questions and messages.

#include "areaclic.h"
#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "discolleno.h"
#include "estado.h"
#include "principal.h"
#include "progreso.h"
#include "respaldo.h"
#include "sololectura.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

namespace {

// Row count of a table in the program's database, read from column n of a count(*) query.
int cantidad(const QString& tabla) {
    store::Consulta q;
    q.abrir(QStringLiteral("SELECT count(*) AS n FROM %1").arg(tabla));
    return q.entero("n");
}

// Each painting of the progress window's caption: its text, whether the
// import could still be cancelled, and whether the database was inside the
// import's transaction.
struct Pintura {
    QString texto;
    bool cancelable;
    bool enTransaccion;
};

// Records each paint of a progress window's caption while the object lives. It filters every event
// of the application, and destroying it removes the filter.
class PinturasDelProgreso : public QObject {
public:
    PinturasDelProgreso() { qApp->installEventFilter(this); }
    QList<Pintura> pinturas;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Only a widget whose parent is a TFProgreso can be that window's caption.
        auto* progreso = o->parent() ? qobject_cast<TFProgreso*>(o->parent()) : nullptr;
        // enTransaccion is true when sqlite3_get_autocommit returns zero on the program's
        // connection, which SQLite does while a transaction is open.
        if (e->type() == QEvent::Paint && progreso && o == progreso->Label1)
            pinturas.append({progreso->Label1->text(), progreso->btnCancelar->isEnabled(),
                             !sqlite3_get_autocommit(store::manejador(store::BDGranolex().bd()))});
        // Returns false so that the paint still reaches the label.
        return false;
    }
};

} // namespace

// init gives every test a fresh folder and a shown main window; cleanup destroys both.
class TestMenuDatos : public QObject {
    Q_OBJECT

    std::unique_ptr<CarpetaPrograma> carpeta;
    std::unique_ptr<TFMain> ventana;

    // The scripted dialogs belong to the folder. Tests queue file choices and answers before an
    // action, then read back the messages, questions and dialog titles it produced.
    platform::DialogosGuionados& dialogos() { return carpeta->dialogos; }

private slots:
    void init() {
        // The window is reset first in cleanup, and the folder after it.
        carpeta = std::make_unique<CarpetaPrograma>(false);
        ventana = std::make_unique<TFMain>();
        ventana->fijarCarpetaPrograma(carpeta->ruta());
        ventana->show();
        // Showing the window opens the folder's database.
        QVERIFY(store::BDGranolex().abierta());
        // One analysis (ID 4) with a scenario, and the state row pointing at it with price 190.25.
        // Later tests expect these values: one analysis in a backup, 190.25 after a restore, 4 or
        // 5 as AnalisisId.
        store::ejecutar("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (4, 'Lote 4')");
        store::ejecutar("INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre) VALUES (4, 'E')");
        store::ejecutar("UPDATE Estado SET AnalisisId = 4, PrecioTrigo = 190.25");
    }
    void cleanup() {
        ventana.reset();
        carpeta.reset();
    }

    void guardarEscribeUnSoloZip_data() {
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<QString>("archivo");
        // The chosen name and the file expected. ".zip" is added only when the name lacks it, and
        // an existing ".ZIP" is kept as typed.
        QTest::newRow("sin extensión") << "copia"
                                       << "copia.zip";
        QTest::newRow("con .zip") << "copia.zip"
                                  << "copia.zip";
        QTest::newRow("con .ZIP") << "copia.ZIP"
                                  << "copia.ZIP";
    }
    void guardarEscribeUnSoloZip() {
        QFETCH(QString, elegido);
        QFETCH(QString, archivo);
        dialogos().archivos.enqueue(carpeta->archivo(elegido));
        ventana->Guardardatos1->trigger();
        QVERIFY(QFile::exists(carpeta->archivo(archivo)));
        // No doubled extension is written.
        QVERIFY(!QFile::exists(carpeta->archivo(archivo + ".zip")));
        // The backup holds one analysis, the one that init added.
        QCOMPARE(store::respaldo::revisarRespaldo(carpeta->archivo(archivo)).analisis, 1);
        QVERIFY(dialogos().mensajes.isEmpty());  // no message after a backup
        QVERIFY(dialogos().preguntas.isEmpty()); // nothing to replace
        QVERIFY(dialogos().inesperados.isEmpty());
    }

    void guardarSobreUnaCopiaExistente_data() {
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<bool>("respuesta");
        QTest::newRow("copia, no") << "copia" << false;
        QTest::newRow("copia, sí") << "copia" << true;
        QTest::newRow("copia.zip, no") << "copia.zip" << false;
        QTest::newRow("copia.zip, sí") << "copia.zip" << true;
    }
    void guardarSobreUnaCopiaExistente() {
        QFETCH(QString, elegido);
        QFETCH(bool, respuesta);
        const QString archivo = carpeta->archivo("copia.zip");
        // An existing archive with a member that the program's backup does not write.
        store::escribirZip(archivo, {{"otro.txt", "sobra"}, {"analisis.txt", "viejo"}});
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray viejo = f.readAll();
        f.close();
        dialogos().archivos.enqueue(carpeta->archivo(elegido));
        dialogos().respuestas.enqueue(respuesta);
        ventana->Guardardatos1->trigger();
        // The question names the file that would really be replaced.
        QCOMPARE(dialogos().preguntas, QStringList{QStringLiteral("El archivo %1 ya existe. ¿Desea reemplazarlo?")
                                                       .arg(QDir::toNativeSeparators(archivo))});
        QVERIFY(!QFile::exists(archivo + ".zip"));
        QVERIFY(dialogos().mensajes.isEmpty());
        QVERIFY(f.open(QIODevice::ReadOnly));
        if (!respuesta) {
            // Answering no leaves the old archive byte for byte.
            QCOMPARE(f.readAll(), viejo);
            return;
        }
        // Replaced whole: nothing of the old archive is left in it.
        QVERIFY(f.readAll() != viejo);
        QCOMPARE(store::respaldo::revisarRespaldo(archivo).analisis, 1);
        QCOMPARE(store::leerMiembros(archivo, {"analisis.txt", "escenario.txt", "estado.txt"}).size(), 3);
        // Reading otro.txt throws, because the member is gone from the new archive.
        QVERIFY_THROWS_EXCEPTION(store::ErrorArchivo, store::leerMiembros(archivo, {"otro.txt"}));
    }

    // The backup is never written over the program's database or its log,
    // even by a name that only the added ".zip" would keep apart: the
    // choice is refused with a message.
    void guardarSobreLaBaseDeDatos_data() {
        QTest::addColumn<QString>("sufijo");
        QTest::newRow("la base") << "";
        QTest::newRow("el registro -wal") << "-wal";
        QTest::newRow("el diario -journal") << "-journal";
        QTest::newRow("la marca de la sesión -sesion") << "-sesion";
    }
    void guardarSobreLaBaseDeDatos() {
        QFETCH(QString, sufijo);
        const QString base = store::BDGranolex().archivo();
        QFile f(base);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray antes = f.readAll();
        f.close();
        QFile elegido(base + sufijo);
        const QByteArray elegidoAntes = elegido.open(QIODevice::ReadOnly) ? elegido.readAll() : QByteArray();
        elegido.close();
        dialogos().archivos.enqueue(base + sufijo);
        ventana->Guardardatos1->trigger();
        // Exactly one message and no replace question: the choice is refused before anything is
        // written.
        QCOMPARE(dialogos().mensajes.size(), 1);
        QVERIFY2(dialogos().mensajes[0].texto.contains(QStringLiteral("base de datos del programa")),
                 qPrintable(dialogos().mensajes[0].texto));
        QVERIFY(dialogos().preguntas.isEmpty());
        QVERIFY(!QFile::exists(base + sufijo + ".zip"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);
        QCOMPARE(elegido.open(QIODevice::ReadOnly) ? elegido.readAll() : QByteArray(), elegidoAntes);
    }

    // A backup that does not fit on the disk leaves the old archive as it
    // was and no temporary file.
    void guardarEnDiscoLlenoConservaElAnterior() {
        DiscoLleno disco;
        // When the disk cannot be prepared, error() gives the reason that is printed.
        QVERIFY2(disco.montado(), qPrintable(disco.error()));
        const QString archivo = disco.archivo(QStringLiteral("copia.zip"));
        // A 5000-byte member gives the old archive content to compare.
        store::escribirZip(archivo, {{"otro.txt", QByteArray(5000, 'x')}});
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray viejo = f.readAll();
        f.close();
        QVERIFY(disco.llenar());
        dialogos().archivos.enqueue(archivo);
        dialogos().respuestas.enqueue(true); // replace it
        ventana->Guardardatos1->trigger();
        QCOMPARE(dialogos().mensajes.size(), 1);
        // The cause in Spanish, libzip's and the system's words as detail.
        QVERIFY2(dialogos().mensajes[0].texto.startsWith(QStringLiteral("No se pudieron guardar los datos: ")) &&
                     dialogos().mensajes[0].texto.contains(QStringLiteral("el disco está lleno (detalle: ")),
                 qPrintable(dialogos().mensajes[0].texto));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), viejo);
        // Hidden files are listed too, so any leftover temporary file would show up beside the
        // archive and the filler.
        QCOMPARE(QDir(disco.carpeta()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("copia.zip"), DiscoLleno::kRelleno}));
    }

    void guardarCanceladoNoHaceNada() {
        // An empty path stands for a cancelled file dialog.
        dialogos().archivos.enqueue(QString());
        ventana->Guardardatos1->trigger();
        QVERIFY(dialogos().mensajes.isEmpty());
        QVERIFY(!QFile::exists(carpeta->archivo(".zip")));
    }

    void recuperar_data() {
        QTest::addColumn<bool>("reemplazar");
        QTest::addColumn<bool>("respuesta");
        QTest::newRow("reemplazar, sí") << true << true;
        QTest::newRow("reemplazar, no") << true << false;
        QTest::newRow("agregar, sí") << false << true;
        QTest::newRow("agregar, no") << false << false;
    }
    void recuperar() {
        QFETCH(bool, reemplazar);
        QFETCH(bool, respuesta);
        store::respaldo::guardarRespaldo(carpeta->archivo("copia.zip"));
        // The price changes to 10 after the backup. The refresh makes the open state view show 10,
        // so a restore must overwrite it.
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 10");
        tabEstado().refrescar();
        dialogos().archivos.enqueue(carpeta->archivo("copia.zip"));
        dialogos().respuestas.enqueue(respuesta);
        (reemplazar ? ventana->Reemplazartodoslosexistentes1 : ventana->Agregaraexistentes1)->trigger();
        // The file dialog says what is about to happen: adding does not replace.
        QCOMPARE(dialogos().titulosArchivo,
                 QStringList{reemplazar ? QStringLiteral("Reemplazando datos") : QStringLiteral("Agregando datos")});
        QCOMPARE(dialogos().preguntas,
                 QStringList{reemplazar ? "Esta operación borrará los datos antiguos. ¿Está seguro?"
                                        : "Esta operación agregara nuevos datos a los existentes. ¿Está seguro?"});
        if (!respuesta) {
            QVERIFY(dialogos().mensajes.isEmpty());
            // Answering no leaves the view at 10.
            QCOMPARE(tabEstado().valor("PrecioTrigo").toDouble(), 10.0);
            return;
        }
        QCOMPARE(dialogos().mensajes.size(), 1);
        QCOMPARE(dialogos().mensajes[0].texto, QStringLiteral("Se han recuperado los datos"));
        QCOMPARE(dialogos().mensajes[0].titulo, QStringLiteral("Información"));
        // Replacing keeps only the backed-up analysis (1). Adding appends it beside analysis 4
        // (2), and the state row then points at the added one, 5.
        QCOMPARE(cantidad("Analisis"), reemplazar ? 1 : 2);
        // The open view of the state row shows what the restore wrote.
        QCOMPARE(tabEstado().valor("PrecioTrigo").toDouble(), 190.25);
        QCOMPARE(tabEstado().valor("AnalisisId").toInt(), reemplazar ? 4 : 5);
    }

    void recuperarFallidoLoDice() {
        // One line with two fields, against the 43 that the message expects.
        const QByteArray a = "\"1\";\"A\"\r\n";
        QFile f(carpeta->archivo("malo.zip"));
        store::escribirZip(carpeta->archivo("malo.zip"),
                           {{"analisis.txt", a}, {"escenario.txt", ""}, {"estado.txt", "\"1\";\"2\";\"3\"\r\n"}});
        dialogos().archivos.enqueue(carpeta->archivo("malo.zip"));
        dialogos().respuestas.enqueue(true);
        ventana->Reemplazartodoslosexistentes1->trigger();
        QCOMPARE(dialogos().mensajes.size(), 1);
        QCOMPARE(dialogos().mensajes[0].titulo, QStringLiteral("Error"));
        QCOMPARE(dialogos().mensajes[0].texto,
                 QStringLiteral("No se pudieron recuperar los datos: analisis.txt, línea 1: tiene 2 campos y se "
                                "esperaban 43. No se modificó ningún dato."));
        // Still only init's analysis: a failed restore changes nothing.
        QCOMPARE(cantidad("Analisis"), 1);
    }

    // A restore the database cannot take says so first and alone, before
    // the archive is read: a message naming a member or a line reads as a
    // damaged backup. The database keeps every byte.
    void recuperarSinPoderEscribir_data() {
        QTest::addColumn<bool>("reemplazar");
        QTest::addColumn<bool>("soloLectura"); // else held by another program
        for (bool soloLectura : {true, false})
            for (bool reemplazar : {true, false})
                QTest::addRow("%s, %s", soloLectura ? "solo lectura" : "en uso por otro",
                              reemplazar ? "reemplazar" : "agregar")
                    << reemplazar << soloLectura;
    }
    void recuperarSinPoderEscribir() {
        QFETCH(bool, reemplazar);
        QFETCH(bool, soloLectura);
        const QString copia = carpeta->archivo("copia.zip");
        store::respaldo::guardarRespaldo(copia);
        // The read-only case uses BaseSoloLectura and takes its cause from
        // store::causaEscrituraRechazada. The locked case expects SQLite's "database is locked" as
        // the detail.
        std::unique_ptr<BaseSoloLectura> ro;
        QString causa;
        if (soloLectura) {
            ro = std::make_unique<BaseSoloLectura>(carpeta->ruta());
            QVERIFY2(ro->falla().isEmpty(), qPrintable(ro->falla()));
            causa = store::causaEscrituraRechazada();
        } else {
            causa = QStringLiteral("la base de datos está en uso por otro programa (detalle: database is locked)");
        }
        QFile base(carpeta->archivo("zeagron2.mdb"));
        QVERIFY(base.open(QIODevice::ReadOnly));
        const QByteArray antes = base.readAll();
        base.close();
        QAction* accion = reemplazar ? ventana->Reemplazartodoslosexistentes1 : ventana->Agregaraexistentes1;
        if (soloLectura) {
            // Known from the opening: no archive to choose, nothing to confirm.
            accion->trigger();
        } else {
            dialogos().archivos.enqueue(copia);
            dialogos().respuestas.enqueue(true);
            {
                // A second connection holds an exclusive transaction for the whole time the action
                // runs, then rolls it back.
                QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", "otra");
                otra.setDatabaseName(carpeta->archivo("zeagron2.mdb"));
                QVERIFY(otra.open());
                QSqlQuery q(otra);
                QVERIFY(q.exec("BEGIN EXCLUSIVE"));
                accion->trigger();
                QVERIFY(q.exec("ROLLBACK"));
                // The query and the connection go out of scope before removeDatabase, so no
                // QSqlDatabase for "otra" is still alive when it is removed.
                q.finish();
                otra.close();
            }
            QSqlDatabase::removeDatabase("otra");
        }
        QCOMPARE(dialogos().textos(),
                 QStringList{
                     QStringLiteral("No se pudieron recuperar los datos: %1. No se modificó ningún dato.").arg(causa)});
        // A read-only database is refused before any file dialog. A locked one is found only after
        // the archive has been chosen.
        QCOMPARE(dialogos().titulosArchivo.size(), soloLectura ? 0 : 1);
        QVERIFY(dialogos().inesperados.isEmpty());
        QVERIFY(base.open(QIODevice::ReadOnly));
        // Compared byte for byte with the file read before the action.
        QVERIFY(base.readAll() == antes);
        QCOMPARE(cantidad("Analisis"), 1);
    }

    void importarConVentanaDeProgreso() {
        const QString dat = carpeta->archivo("data/nucleos.dat");
        dialogos().archivos.enqueue(dat);
        // With every curve deleted, the count after the import shows what it added.
        store::ejecutar("DELETE FROM Curvas");
        QWidget* modal = nullptr;
        // A zero timer fires once the modal loop is running, and records which widget is modal
        // then.
        QTimer::singleShot(0, ventana.get(), [&] { modal = QApplication::activeModalWidget(); });
        QTest::mouseClick(ventana->imgImportar, Qt::LeftButton);
        QVERIFY(ventana->FProgreso);
        QCOMPARE(modal, ventana->FProgreso);
        QCOMPARE(ventana->FProgreso->windowModality(), Qt::ApplicationModal);
        // The bar is left at 12 once the import ends, and the window is hidden.
        QCOMPARE(ventana->FProgreso->barra->value(), 12);
        QVERIFY(!ventana->FProgreso->isVisible());
        QCOMPARE(dialogos().textos(), QStringList{"Se han recuperado los datos de núcleos del archivo " + dat});
        QVERIFY(cantidad("Curvas") > 100);
    }

    // Once every row is copied the window says that it saves, painted
    // before the commit (which serves no window) with nothing left to
    // cancel; the next import shows its own caption again.
    void importarDiceQueGuarda() {
        const QString dat = carpeta->archivo("data/nucleos.dat");
        store::ejecutar("DELETE FROM Curvas");
        const QString guardando = QStringLiteral("Guardando los núcleos importados ...");
        PinturasDelProgreso progreso;
        dialogos().archivos.enqueue(dat);
        QTest::mouseClick(ventana->imgImportar, Qt::LeftButton);
        QVERIFY(!progreso.pinturas.isEmpty());
        QCOMPARE(progreso.pinturas.first().texto, QStringLiteral("Importando Núcleos ..."));
        // The last paint before the commit shows the saving caption, with cancel disabled and the
        // transaction still open.
        const Pintura ultima = progreso.pinturas.last();
        QCOMPARE(ultima.texto, guardando);
        QVERIFY(!ultima.cancelable);
        QVERIFY(ultima.enTransaccion);
        QVERIFY(cantidad("Curvas") > 100);

        // The second import must paint the import caption again, with cancel enabled.
        progreso.pinturas.clear();
        dialogos().archivos.enqueue(dat);
        QTest::mouseClick(ventana->imgImportar, Qt::LeftButton);
        QVERIFY(!progreso.pinturas.isEmpty());
        QCOMPARE(progreso.pinturas.first().texto, QStringLiteral("Importando Núcleos ..."));
        QVERIFY(progreso.pinturas.first().cancelable);
    }

    void importarFallidoLoDice() {
        const QString dat = carpeta->archivo("x.dat");
        // An archive without the member nucleos.mdb.
        store::escribirZip(dat, {{"otro.txt", "x"}});
        dialogos().archivos.enqueue(dat);
        QTest::mouseClick(ventana->imgImportar, Qt::LeftButton);
        QCOMPARE(dialogos().mensajes.size(), 1);
        QCOMPARE(dialogos().mensajes[0].titulo, QStringLiteral("Error"));
        QCOMPARE(dialogos().mensajes[0].texto,
                 QStringLiteral("No se pudieron importar los núcleos de %1: falta el miembro \"nucleos.mdb\" en el "
                                "archivo. No se modificó ningún dato.")
                     .arg(dat));
        // After a failed import the progress window exists and is hidden.
        QVERIFY(!ventana->FProgreso->isVisible());
    }

    // Cancelled from its window, by the button or Escape, while it runs.
    void importarCancelado_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("botón") << false;
        QTest::newRow("escape") << true;
    }
    void importarCancelado() {
        QFETCH(bool, escape);
        const QString dat = carpeta->archivo("data/nucleos.dat");
        dialogos().archivos.enqueue(dat);
        // Deleting the even IDs leaves some curves, so the count shows both that a cancel keeps
        // them and that a later import adds more.
        store::ejecutar("DELETE FROM Curvas WHERE CurvaID % 2 = 0");
        const int curvas = cantidad("Curvas");
        bool visible = false;
        // Runs inside the import's loop: it notes that the window is shown, then cancels by key or
        // by button.
        QTimer::singleShot(0, ventana.get(), [&] {
            visible = ventana->FProgreso->isVisible();
            if (escape)
                QTest::keyClick(ventana->FProgreso, Qt::Key_Escape);
            else
                QTest::mouseClick(ventana->FProgreso->btnCancelar, Qt::LeftButton);
        });
        QTest::mouseClick(ventana->imgImportar, Qt::LeftButton);
        QVERIFY(visible);
        QVERIFY(!ventana->FProgreso->isVisible());
        QCOMPARE(dialogos().textos(), QStringList{"Se canceló la importación de núcleos. No se modificó ningún dato."});
        // A cancelled import leaves the curve count as it was.
        QCOMPARE(cantidad("Curvas"), curvas);
        // A new import runs whole.
        dialogos().archivos.enqueue(dat);
        QTest::mouseClick(ventana->imgImportar, Qt::LeftButton);
        QVERIFY(cantidad("Curvas") > curvas);
    }

    void compactarConOtroProgramaEscribiendo() {
        store::ejecutar("DELETE FROM Curvas WHERE CurvaID % 2 = 0");
        tabEstado().refrescar();
        const int curvas = cantidad("Curvas");
        {
            // Another connection holds an exclusive lock while the compaction runs.
            QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", "otra");
            otra.setDatabaseName(carpeta->archivo("zeagron2.mdb"));
            QVERIFY(otra.open());
            QSqlQuery q(otra);
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            ventana->Compactardatos1->trigger();
            QVERIFY(q.exec("ROLLBACK"));
            q.finish();
            otra.close();
        }
        QSqlDatabase::removeDatabase("otra");
        QCOMPARE(dialogos().textos(),
                 QStringList{"No se pudo compactar la base de datos: la base de datos está en uso por otro programa "
                             "(detalle: database is locked). La base de datos no se modificó."});
        // The program keeps its database and its state row.
        QVERIFY(tabEstado().activa());
        QCOMPARE(tabEstado().valor("PrecioTrigo").toDouble(), 190.25);
        QCOMPARE(cantidad("Curvas"), curvas);
        // This write shows the database can still be written after the failed compaction.
        store::ejecutar("UPDATE Estado SET PrecioTrigo = 55");
        QCOMPARE(cantidad("Analisis"), 1);
    }

    // While the database waits for another program, a notice says so, and
    // goes once the waiting ends.
    void avisoMientrasEspera() {
        instalarAvisoEspera();
        QWidget* aviso = nullptr;
        // Looked for while the wait lets events run, until it shows.
        QTimer mirar;
        mirar.setInterval(20);
        // Every 20 ms while the compaction waits, the timer looks for a shown top-level widget
        // named AvisoEspera. The first one found is kept, and saved as an image when
        // ZEAGRON_CAPTURAS is set.
        QObject::connect(&mirar, &QTimer::timeout, [&] {
            if (aviso)
                return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "AvisoEspera" && w->isVisible())
                    aviso = w;
            if (aviso && qEnvironmentVariableIsSet("ZEAGRON_CAPTURAS"))
                aviso->grab().save(qEnvironmentVariable("ZEAGRON_CAPTURAS") + "/aviso.png");
        });
        mirar.start();
        {
            QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", "otra");
            otra.setDatabaseName(carpeta->archivo("zeagron2.mdb"));
            QVERIFY(otra.open());
            QSqlQuery q(otra);
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            ventana->Compactardatos1->trigger();
            QVERIFY(q.exec("ROLLBACK"));
            q.finish();
            otra.close();
        }
        mirar.stop();
        QSqlDatabase::removeDatabase("otra");
        store::fijarAvisoEspera({});
        QVERIFY(aviso);
        QCOMPARE(qobject_cast<QLabel*>(aviso)->text(),
                 QStringLiteral("La base de datos está en uso por otro programa. Esperando a que la libere…"));
        // QTRY_VERIFY keeps processing events until the notice hides or the wait times out.
        QTRY_VERIFY(!aviso->isVisible());
    }

    void compactar() {
        ventana->Compactardatos1->trigger();
        QCOMPARE(dialogos().mensajes.size(), 1);
        QCOMPARE(dialogos().mensajes[0].texto,
                 QStringLiteral("La base de datos ha sido exitosamente reparada y compactada."));
        QCOMPARE(dialogos().mensajes[0].titulo, QStringLiteral("Atención"));
        // Success is reported with the title "Atención" and the information icon, and the state
        // row stays readable.
        QCOMPARE(dialogos().mensajes[0].icono, platform::Icono::Informacion);
        QVERIFY(tabEstado().activa());
        QCOMPARE(tabEstado().valor("PrecioTrigo").toDouble(), 190.25);
    }

    void ventanaDeProgreso() {
        TFProgreso p;
        // Fixed sizes: the window 425 x 76, the bar 369 x 16, and no window frame.
        QCOMPARE(p.size(), QSize(425, 76));
        QCOMPARE(p.Label1->text(), QStringLiteral("Importando Núcleos ..."));
        QCOMPARE(p.barra->size(), QSize(369, 16));
        // The button fits beside the caption, inside the window.
        QVERIFY(p.rect().contains(p.btnCancelar->geometry()));
        QVERIFY(!p.btnCancelar->geometry().intersects(p.Label1->geometry()));
        QVERIFY(!p.btnCancelar->geometry().intersects(p.barra->geometry()));
        QVERIFY(p.windowFlags() & Qt::FramelessWindowHint);
        p.show();
        // Advanced to 5 so that a saved capture shows progress.
        p.avanzar(5);
        if (qEnvironmentVariableIsSet("ZEAGRON_CAPTURAS"))
            p.grab().save(qEnvironmentVariable("ZEAGRON_CAPTURAS") + "/progreso.png");
        // The caption while it saves fits where the import's does.
        p.guardar();
        // After guardar the caption changes. Its preferred width must still fit in the label's
        // width.
        QVERIFY(p.Label1->sizeHint().width() <= p.Label1->width());
        if (qEnvironmentVariableIsSet("ZEAGRON_CAPTURAS"))
            p.grab().save(qEnvironmentVariable("ZEAGRON_CAPTURAS") + "/progreso_guardando.png");
    }
};

// QTEST_MAIN creates the application and runs each private slot, with init and cleanup around
// every test.
QTEST_MAIN(TestMenuDatos)
#include "test_menudatos.moc"
