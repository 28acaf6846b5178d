// Start-up, the main window, the manual window and the about box.

#include "acercade.h"
#include "areaclic.h"
#include "arte.h"
#include "basedatos.h"
#include "calculadora.h"
#include "carpetaprograma.h"
#include "estado.h"
#include "graficoampliado.h"
#include "inicio.h"
#include "lamina.h"
#include "manual.h"
#include "principal.h"
#include "revision.h"
#include "sololectura.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPdfView>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/time.h>

// Qt Test runs each private slot as a test, feeding every row of a matching _data slot to it, and
// calls cleanup after each. Each test builds its own CarpetaPrograma, whose dialogos records the
// messages shown and the files opened, so the checks read those lists rather than real dialogs.
class TestPrincipal : public QObject {
    Q_OBJECT

    // Makes the windows of the run with the main window reading `carpeta`.
    static void iniciar(const QString& carpeta) {
        // All the windows are made at once here, unlike the deferred start tested below. The
        // database is not opened yet: tests that need it call FMain->show() afterwards.
        CrearVentanasDeInicio();
        FMain->fijarCarpetaPrograma(carpeta);
    }

private slots:
    // Destroying the windows after every test and every data row keeps the windows of one test
    // from reaching the next; the deferred-start tests rely on this when they check that the
    // secondary windows do not exist yet.
    void cleanup() { DestruirVentanasDeInicio(); }

    void ordenDeInicio() {
        CarpetaPrograma carpeta(false);
        // CrearVentanasDeInicio returns the names in the order it made them, so the comparison
        // checks the order as well as the set.
        const QStringList orden = CrearVentanasDeInicio();
        QCOMPARE(orden, (QStringList{"FMain", "frmGraficoAmpliado", "frmGraficoAnalisis", "frmAcercade",
                                     "FrmCalculadora", "FManual"}));
        QVERIFY(FMain && frmGraficoAmpliado && frmGraficoAnalisis && frmAcercade && FrmCalculadora && FManual);
    }

    // As the program starts: the main window is shown (and opens the
    // database) before the other windows exist; they are made, in the same
    // order, once it has painted, and only once.
    void ventanasSecundariasTrasElPrimerCuadro() {
        CarpetaPrograma carpeta(false);
        // Only the main window is made here; the other pointers stay null until
        // CrearVentanasTrasPrimerCuadro's deferred work runs.
        CrearVentanaPrincipal();
        FMain->fijarCarpetaPrograma(carpeta.ruta());
        FMain->show();
        // This call only schedules: the check two lines down proves it returns with no secondary
        // window made.
        CrearVentanasTrasPrimerCuadro();
        QVERIFY(store::BDGranolex().abierta());
        QVERIFY(!frmGraficoAmpliado && !frmGraficoAnalisis && !frmAcercade && !FrmCalculadora && !FManual);
        // Waiting for exposure lets the first paint happen. QTRY_VERIFY then polls with its
        // default timeout until the deferred creation has run.
        QVERIFY(QTest::qWaitForWindowExposed(FMain));
        QTRY_VERIFY(FManual != nullptr);
        QVERIFY(frmGraficoAmpliado && frmGraficoAnalisis && frmAcercade && FrmCalculadora);
        QCOMPARE(frmAcercade->parent(), FMain);
        // The pointer is kept to compare identity later: a second creation would replace the
        // window that FManual points to.
        TFManual* const manual = FManual;
        FMain->repaint();
        // Neither a later paint nor the fallback timer makes them again: no
        // event tells of a thing not done, so the wait runs past the
        // fallback's time (a late timer is delivered within the wait all the
        // same, as it falls due before the wait ends).
        QTest::qWait(kEsperaVentanasSecundarias + 100);
        QCOMPARE(FManual, manual);
    }

    // A main window that never paints (covered at start) gets them after a
    // while all the same.
    void ventanasSecundariasSinPrimerCuadro() {
        CarpetaPrograma carpeta(false);
        // The main window is never shown, so it never paints, and only the fallback timer can make
        // the other windows.
        CrearVentanaPrincipal();
        QElapsedTimer reloj;
        reloj.start();
        CrearVentanasTrasPrimerCuadro();
        QVERIFY(!FManual);
        // Five times the fallback wait leaves room for a loaded machine before the test gives up.
        QTRY_VERIFY_WITH_TIMEOUT(FManual != nullptr, 5 * kEsperaVentanasSecundarias);
        // Not before their time: a busy machine can only make them later.
        QVERIFY2(reloj.elapsed() >= kEsperaVentanasSecundarias / 2, qPrintable(QString::number(reloj.elapsed())));
        QVERIFY(frmGraficoAmpliado && frmGraficoAnalisis && frmAcercade && FrmCalculadora);
    }

    void abreLaBaseDeDatosAlMostrarse() {
        CarpetaPrograma carpeta(false);
        iniciar(carpeta.ruta());
        FMain->show();
        QCOMPARE(FMain->windowTitle(), QStringLiteral("Agrel - Nitrovant :: Zeagron 2"));
        // Setting the folder also sets the global RutaPrograma to the same path.
        QCOMPARE(RutaPrograma, carpeta.ruta());
        QVERIFY(store::BDGranolex().abierta());
        QVERIFY(tabEstado().activa());
        // The open file is the one inside the given folder, named by kArchivoBaseDatos, not any
        // other copy.
        QCOMPARE(store::BDGranolex().archivo(), carpeta.archivo(kArchivoBaseDatos));
        QVERIFY(carpeta.dialogos.mensajes.isEmpty());
    }

    void baseDeDatosFaltanteSeInformaYNoSeCrea() {
        CarpetaPrograma carpeta(false);
        // The file is removed before the start, so the opening on show finds nothing.
        QVERIFY(QFile::remove(carpeta.archivo(kArchivoBaseDatos)));
        iniciar(carpeta.ruta());
        FMain->show();
        QCOMPARE(carpeta.dialogos.mensajes.size(), 1);
        QCOMPARE(carpeta.dialogos.mensajes[0].titulo, QStringLiteral("Error"));
        QVERIFY(carpeta.dialogos.mensajes[0].texto.contains(QStringLiteral("zeagron2.mdb")));
        // Opening must neither make an empty database in the missing file's place nor count as
        // open.
        QVERIFY(!QFile::exists(carpeta.archivo(kArchivoBaseDatos)));
        QVERIFY(!store::BDGranolex().abierta());
    }

    // An import killed part way leaves its folder in the temporary folder;
    // the next start removes it (once the main window is up).
    void carpetasAbandonadasSeBorranAlIniciar() {
        QTemporaryDir temporal;
        const QByteArray antes = qgetenv("TMPDIR");
        // TMPDIR is pointed at a private directory so the start-up sweep looks only there;
        // QTemporaryDir removes that directory when the test ends.
        qputenv("TMPDIR", QFile::encodeName(temporal.path()));
        const QString abandonada = temporal.path() + "/zeagron-nucleos-AbCdEf";
        QVERIFY(QDir().mkpath(abandonada));
        QFile(abandonada + "/nucleos.mdb").open(QIODevice::WriteOnly);
        struct timeval t[2];
        gettimeofday(&t[0], nullptr);
        // Access and modification times are both set 3600 seconds back, making the folder an hour
        // old when the program starts.
        t[0].tv_sec -= 3600;
        t[1] = t[0];
        utimes(QFile::encodeName(abandonada).constData(), t);
        CarpetaPrograma carpeta(false);
        CrearVentanaPrincipal();
        FMain->fijarCarpetaPrograma(carpeta.ruta());
        FMain->show();
        CrearVentanasTrasPrimerCuadro();
        QTRY_VERIFY(FManual != nullptr);
        // QTRY_VERIFY is used because the removal runs after the deferred windows, so it can come
        // later than FManual.
        QTRY_VERIFY(!QFileInfo::exists(abandonada));
        if (antes.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", antes);
    }

    void baseDeDatosEnUsoSeDiceAsi() {
        CarpetaPrograma carpeta(false);
        const QString archivo = carpeta.archivo(kArchivoBaseDatos);
        int avisos = 0;
        // The callback counts its calls: the first returns true, every later one returns false.
        // The test then expects the locked message, with at least one call made during the start.
        store::fijarAvisoEspera([&](int) { return ++avisos < 2; });
        {
            // Another program writing to the file as the program starts.
            QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", "otra");
            otra.setDatabaseName(archivo);
            QVERIFY(otra.open());
            QSqlQuery q(otra);
            QVERIFY(q.exec("PRAGMA journal_mode = DELETE"));
            q.finish();
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            QVERIFY(q.exec("UPDATE Estado SET PrecioTrigo = 1"));
            // The start runs while the exclusive lock is held, so the program's opening meets
            // "database is locked".
            iniciar(carpeta.ruta());
            FMain->show();
            // The rollback leaves the file's contents as they were before the test.
            QVERIFY(q.exec("ROLLBACK"));
            q.finish();
            otra.close();
        }
        // The brace block destroyed the QSqlDatabase handle first; Qt warns when a connection is
        // removed while a handle to it still exists.
        QSqlDatabase::removeDatabase("otra");
        // The callback captures the local avisos by reference, so it must be cleared before the
        // test returns.
        store::fijarAvisoEspera({});
        QVERIFY(avisos > 0);
        QCOMPARE(carpeta.dialogos.mensajes.size(), 1);
        // The message carries the path in native separators and SQLite's own error text in
        // parentheses.
        QCOMPARE(carpeta.dialogos.mensajes[0].texto,
                 QStringLiteral("La base de datos \"%1\" está en uso por otro programa; ciérrelo y vuelva a "
                                "intentarlo (detalle: database is locked)")
                     .arg(QDir::toNativeSeparators(archivo)));
    }

    // What the opening found is said once, as a warning, and the program
    // goes on with its database: a folder it cannot write, a log beside the
    // file that belongs to another.
    void avisoDeLaAperturaUnaVez_data() {
        QTest::addColumn<bool>("carpetaSinEscritura");
        QTest::newRow("carpeta sin escritura") << true;
        QTest::newRow("registro ajeno") << false;
    }
    void avisoDeLaAperturaUnaVez() {
        QFETCH(bool, carpetaSinEscritura);
        CarpetaPrograma carpeta(false);
        QString esperado;
        std::unique_ptr<SoloLectura> ro;
        if (carpetaSinEscritura) {
            // SoloLectura is held in ro until the test ends; its hecha() and falla() report
            // whether it could take away write access.
            ro = std::make_unique<SoloLectura>(carpeta.ruta());
            QVERIFY2(ro->hecha(), qPrintable(ro->falla()));
            // carpeta.ruta() ends in a separator, and chopped(1) drops it so the path matches the
            // one in the message.
            esperado = QStringLiteral("La base de datos se abrió solo para consulta: no se podrán guardar cambios "
                                      "porque la carpeta \"%1\" no permite escribir.")
                           .arg(QDir::toNativeSeparators(carpeta.ruta().chopped(1)));
        } else {
            // A journal header the engine would play back, with no session
            // of this file behind it.
            QFile diario(carpeta.archivo("zeagron2.mdb-journal"));
            QVERIFY(diario.open(QIODevice::WriteOnly));
            // The header is followed by 4088 bytes of 0x01, 4096 bytes in all.
            diario.write(QByteArray::fromHex("d9d505f920a163d7") + QByteArray(4088, '\x01'));
            diario.close();
            esperado =
                QStringLiteral("Junto a la base de datos había un registro de cambios (\"zeagron2.mdb-journal\") "
                               "que no le pertenece: no se aplicó y quedó guardado aparte como "
                               "\"zeagron2.mdb-journal.");
        }
        iniciar(carpeta.ruta());
        FMain->show();
        QVERIFY(store::BDGranolex().abierta());
        QVERIFY(tabEstado().activa());
        QCOMPARE(carpeta.dialogos.mensajes.size(), 1);
        const auto& m = carpeta.dialogos.mensajes[0];
        QCOMPARE(m.titulo, QStringLiteral("Atención"));
        // The folder case is compared whole; the log case only by its start.
        QVERIFY2(carpetaSinEscritura ? m.texto == esperado : m.texto.startsWith(esperado), qPrintable(m.texto));
        // The database is closed here, while ro still holds the folder, instead of being left to
        // cleanup.
        store::BDGranolex().cerrar();
    }

    void areasSobreLosBotonesDibujados_data() {
        QTest::addColumn<QSize>("tamano");
        // The rows are larger than the 1024 x 600 picture, exactly its size, smaller, and wider
        // but barely taller.
        QTest::newRow("grande") << QSize(1400, 900);
        QTest::newRow("justa") << QSize(1024, 600);
        QTest::newRow("chica") << QSize(800, 500);
        QTest::newRow("ancha y baja") << QSize(1600, 620);
    }
    void areasSobreLosBotonesDibujados() {
        QFETCH(QSize, tamano);
        CarpetaPrograma carpeta(false);
        iniciar(carpeta.ruta());
        FMain->show();
        FMain->resize(tamano);
        // Processing events applies the resize and the layout before any position is read.
        QCoreApplication::processEvents();
        const QPoint origen = FMain->Image->pos();
        // The picture keeps 1024 x 600 whatever the window's size, so every area is measured from
        // its top-left corner. For example, imgSistema covers x 852 to 960 and y 373 to 406 of the
        // picture.
        QCOMPARE(FMain->Image->size(), QSize(1024, 600));
        QCOMPARE(FMain->imgNuevo->pos(), origen + QPoint(56, 372));
        QCOMPARE(FMain->imgAnterior->pos(), origen + QPoint(297, 373));
        QCOMPARE(FMain->imgImportar->pos(), origen + QPoint(580, 372));
        QCOMPARE(FMain->imgSistema->pos(), origen + QPoint(852, 373));
        QCOMPARE(FMain->imgNuevo->size(), QSize(177, 33));
        QCOMPARE(FMain->imgAnterior->size(), QSize(217, 33));
        QCOMPARE(FMain->imgImportar->size(), QSize(201, 33));
        QCOMPARE(FMain->imgSistema->size(), QSize(108, 33));
        // Each area lies over the button drawn on the picture.
        const auto botones = arte::botonesPortada();
        const QList<AreaClic*> areas{FMain->imgNuevo, FMain->imgAnterior, FMain->imgImportar, FMain->imgSistema};
        for (int i = 0; i < areas.size(); ++i)
            QCOMPARE(areas[i]->geometry().translated(-origen), botones[i].rect);
    }

    void menuDelSistema() {
        CarpetaPrograma carpeta(false);
        // The window is not shown: the menu is checked only as it was built.
        iniciar(carpeta.ruta());
        QStringList textos;
        for (QAction* a : FMain->menuSistema->actions())
            textos << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(textos,
                 (QStringList{"Compactar datos", "Guardar datos", "Recuperar datos", "-", "Ver manual", "Acerca de"}));
        QStringList sub;
        for (QAction* a : FMain->Recuperardatos1->actions())
            sub << a->text();
        QCOMPARE(sub, (QStringList{"Agregar a existentes", "Reemplazar todos los existentes"}));
        // Every action, and the submenu itself, is enabled from the start, with no state to wait
        // for.
        for (QAction* a : {FMain->Compactardatos1, FMain->Guardardatos1, FMain->Agregaraexistentes1,
                           FMain->Reemplazartodoslosexistentes1, FMain->Vermanual1, FMain->Acercade1})
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        QVERIFY(FMain->Recuperardatos1->isEnabled());
        QVERIFY(FMain->imgImportar->isEnabled());
    }

    void clicEnSistemaAbreElMenu() {
        CarpetaPrograma carpeta(false);
        iniciar(carpeta.ruta());
        FMain->show();
        FMain->resize(1280, 800);
        QCoreApplication::processEvents();
        // The menu may show after the click returns, hence the polling check.
        QTest::mouseClick(FMain->imgSistema, Qt::LeftButton);
        QTRY_VERIFY(FMain->menuSistema->isVisible());
        // On the screen, just below the drawn button, wherever the window lies.
        QCOMPARE(FMain->puntoMenuSistema(), FMain->imgSistema->mapToGlobal(QPoint(0, 33)));
        FMain->menuSistema->hide();
        // After the window moves, the point must follow the button's new place on the screen, not
        // its old one.
        FMain->move(FMain->pos() + QPoint(150, 90));
        QCoreApplication::processEvents();
        QCOMPARE(FMain->puntoMenuSistema(), FMain->imgSistema->mapToGlobal(QPoint(0, 33)));
        FMain->menuSistema->hide();
    }

    void botonesAbrenLosAnalisis_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("ventana");
        QTest::newRow("nuevo") << "imgNuevo"
                               << "TFNuevoAnalisis";
        QTest::newRow("anteriores") << "imgAnterior"
                                    << "TFABMAnalisis";
    }
    void botonesAbrenLosAnalisis() {
        QFETCH(QString, area);
        QFETCH(QString, ventana);
        CarpetaPrograma carpeta(false);
        iniciar(carpeta.ruta());
        FMain->show();
        QString abierta;
        // The zero timer is queued before the click. The click opens a modal window whose own
        // event loop runs the timer, which records the class name and closes it. Without a modal
        // window, abierta stays empty and the comparison fails.
        QTimer::singleShot(0, FMain, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal) {
                abierta = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        // The area is found by its object name, taken from the data row.
        QTest::mouseClick(FMain->findChild<AreaClic*>(area), Qt::LeftButton);
        QCOMPARE(abierta, ventana);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void manualPresente() {
        CarpetaPrograma carpeta(false);
        iniciar(carpeta.ruta());
        FMain->show();
        FMain->Vermanual1->trigger();
        QVERIFY(FManual->isVisible());
        QVERIFY(carpeta.dialogos.mensajes.isEmpty());
        const int n = FManual->cantidadPaginas();
        QVERIFY(n >= 2);
        QCOMPARE(FManual->lblPagina->text(), QStringLiteral("1 / %1").arg(n));
        // Judging by the page labels, Button3 goes forward one page, Button4 to the last, Button2
        // back one and Button1 to the first.
        QTest::mouseClick(FManual->Button3, Qt::LeftButton);
        QTRY_COMPARE(FManual->lblPagina->text(), QStringLiteral("2 / %1").arg(n));
        QTest::mouseClick(FManual->Button4, Qt::LeftButton);
        QTRY_COMPARE(FManual->lblPagina->text(), QStringLiteral("%1 / %1").arg(n));
        // A plain comparison is enough here, since nothing should change on the last page.
        QTest::mouseClick(FManual->Button3, Qt::LeftButton); // already on the last page
        QCOMPARE(FManual->paginaActual(), n);
        QTest::mouseClick(FManual->Button2, Qt::LeftButton);
        QTRY_COMPARE(FManual->paginaActual(), n - 1);
        QTest::mouseClick(FManual->Button1, Qt::LeftButton);
        QTRY_COMPARE(FManual->lblPagina->text(), QStringLiteral("1 / %1").arg(n));
        QTest::mouseClick(FManual->Button2, Qt::LeftButton); // already on the first page
        QCOMPARE(FManual->paginaActual(), 1);

        // Shown again while visible: only brought forward, the page stays.
        QTest::mouseClick(FManual->Button4, Qt::LeftButton);
        FMain->Vermanual1->trigger();
        QCOMPARE(FManual->paginaActual(), n);
        // Closed and shown again: reloaded from the first page.
        FManual->close();
        FMain->Vermanual1->trigger();
        QCOMPARE(FManual->paginaActual(), 1);
        QCOMPARE(FManual->lblPagina->text(), QStringLiteral("1 / %1").arg(n));
    }

    // On a laptop's screen the manual shows the top of its first page, the
    // page as wide as the viewer, when it opens and after "Primera", also
    // when the user had scrolled down the first page.
    void manualArribaYAlAncho() {
        CarpetaPrograma carpeta(false);
        iniciar(carpeta.ruta());
        FMain->show();
        // The window is taken out of any maximized state so that setGeometry applies. The size is
        // the maximized size of revision, placed below its title-bar height.
        FManual->setWindowState(Qt::WindowNoState);
        FManual->setGeometry(QRect(QPoint(0, revision::kBarraTitulo), revision::kMaximizada));
        QPdfView* visor = FManual->gtViewer;
        // The page is at the top when the scroll value is 0 and fills the width when no horizontal
        // scrolling is possible.
        const auto revisarArriba = [&](const char* momento) {
            QCoreApplication::processEvents();
            QCOMPARE(FManual->paginaActual(), 1);
            QVERIFY2(visor->verticalScrollBar()->value() == 0, momento);
            QCOMPARE(visor->horizontalScrollBar()->maximum(), 0);
            // The page (white) reaches from the top margin to the bottom of
            // the viewer and from one side to the other.
            const QImage imagen = visor->viewport()->grab().toImage();
            const int w = imagen.width(), h = imagen.height();
            // The size guard keeps the sample points inside the image and ties the check to the
            // laptop size set above.
            QVERIFY2(w > 1300 && h > 600, qPrintable(QStringLiteral("%1 x %2").arg(w).arg(h)));
            // The points sit 10 pixels in from the top and sides and 2 from the bottom: the top
            // corners, the top centre and both bottom corners.
            for (const QPoint p :
                 {QPoint(10, 10), QPoint(w / 2, 10), QPoint(w - 11, 10), QPoint(10, h - 2), QPoint(w - 11, h - 2)})
                QVERIFY2(imagen.pixelColor(p) == Qt::white, qPrintable(QStringLiteral("%1: %2,%3 es %4")
                                                                           .arg(QLatin1String(momento))
                                                                           .arg(p.x())
                                                                           .arg(p.y())
                                                                           .arg(imagen.pixelColor(p).name())));
        };
        FMain->Vermanual1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(FManual));
        revisarArriba("al abrir");
        // A screenshot is saved only when ZEAGRON_CAPTURAS names a folder.
        const QString capturas = qEnvironmentVariable("ZEAGRON_CAPTURAS");
        if (!capturas.isEmpty()) {
            QTest::qWait(1000); // the page's picture is drawn apart
            FManual->grab().save(QDir(capturas).filePath(QStringLiteral("manual-portatil.png")));
        }
        // Scrolling halfway down the first page before "Primera" shows the button returns to the
        // top even without a page change.
        visor->verticalScrollBar()->setValue(visor->verticalScrollBar()->maximum() / 2);
        QTest::mouseClick(FManual->Button1, Qt::LeftButton);
        revisarArriba("tras Primera");
        // The view is scrolled again before closing, so the reopening must reset it too.
        visor->verticalScrollBar()->setValue(visor->verticalScrollBar()->maximum() / 2);
        FManual->close();
        FMain->Vermanual1->trigger();
        revisarArriba("al abrir de nuevo");
    }

    void manualFaltante() {
        CarpetaPrograma carpeta(false);
        // Only the manual's PDF is removed; the database stays, so the start itself is normal.
        QVERIFY(QFile::remove(carpeta.archivo(QStringLiteral("Ayuda/MANUAL ZEAGRON.pdf"))));
        iniciar(carpeta.ruta());
        FMain->show();
        FMain->Vermanual1->trigger();
        QCOMPARE(carpeta.dialogos.mensajes.size(), 1);
        QCOMPARE(carpeta.dialogos.mensajes[0].texto,
                 QStringLiteral("Hay un error de instalación, no se encontró el archivo del manual de uso"));
        QCOMPARE(carpeta.dialogos.mensajes[0].titulo, QStringLiteral("Error"));
        QCOMPARE(carpeta.dialogos.mensajes[0].icono, platform::Icono::Error);
        // The window still opens, but empty: no pages and a blank page label.
        QVERIFY(FManual->isVisible());
        QCOMPARE(FManual->cantidadPaginas(), 0);
        QVERIFY(FManual->lblPagina->text().isEmpty());
    }

    void acercaDeSoloCierraConEscapeOClic_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("cierra");
        // Only Escape closes the box; Enter, Space and a letter must leave it open.
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << false;
        QTest::newRow("Espacio") << int(Qt::Key_Space) << false;
        QTest::newRow("letra") << int(Qt::Key_A) << false;
    }
    void acercaDeSoloCierraConEscapeOClic() {
        QFETCH(int, tecla);
        QFETCH(bool, cierra);
        CarpetaPrograma carpeta(false);
        iniciar(carpeta.ruta());
        // The box has a fixed 500 x 500 size with no frame, so it offers no title-bar close.
        QCOMPARE(frmAcercade->size(), QSize(500, 500));
        QVERIFY(frmAcercade->windowFlags() & Qt::FramelessWindowHint);
        frmAcercade->show();
        QTest::keyClick(frmAcercade, Qt::Key(tecla));
        QCOMPARE(frmAcercade->isVisible(), !cierra);
        if (!cierra) {
            // A right click on Image1 leaves the box open; only a left click closes it.
            QTest::mouseClick(frmAcercade->Image1, Qt::RightButton);
            QVERIFY(frmAcercade->isVisible());
            QTest::mouseClick(frmAcercade->Image1, Qt::LeftButton);
            QVERIFY(!frmAcercade->isVisible());
        }
    }

    void acercaDeModal() {
        CarpetaPrograma carpeta(false);
        iniciar(carpeta.ruta());
        // Acercade1 shows the box modally, so the Escape must be queued beforehand; the zero timer
        // fires inside the box's own event loop.
        QTimer::singleShot(0, frmAcercade, [] { QTest::keyClick(frmAcercade, Qt::Key_Escape); });
        FMain->Acercade1->trigger(); // returns once the box is closed
        QVERIFY(!frmAcercade->isVisible());
    }

    void f1AbreLaAyudaDeLaVentanaPrincipal() {
        CarpetaPrograma carpeta(false);
        iniciar(carpeta.ruta());
        FMain->show();
        // The window must be active for the F1 key to reach it.
        FMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FMain));
        QTest::keyClick(FMain, Qt::Key_F1);
        // F1 opens exactly one URL, the main window's help page, and that page must exist inside
        // the program folder.
        QCOMPARE(carpeta.dialogos.abiertos.size(), 1);
        QCOMPARE(carpeta.dialogos.abiertos[0], QUrl::fromLocalFile(carpeta.archivo("ayuda/principal.html")));
        QVERIFY(QFile::exists(carpeta.archivo("ayuda/principal.html")));
    }
};

// QTEST_MAIN makes the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPrincipal)
#include "test_principal.moc"
