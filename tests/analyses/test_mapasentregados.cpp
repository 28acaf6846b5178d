// The two pickers driven through their handlers on the maps and rows that
// ship with the program. The tests find what they need in the shipped data
// (a región with núcleos, a note, a unit, a position with one series). The
// build draws the maps into the program folder: a folder without them is a
// broken build, and fails.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "escenarionucleo.h"
#include "escenariopaisaje.h"
#include "estado.h"
#include "mapasdeprueba.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include <optional>

using namespace pruebamapas;

namespace {

QString data(const QString& nombre) {
    return RutaPrograma + QStringLiteral("data/") + nombre;
}

bool hayMapas(const QString& nombre, const QString& imagen) {
    return !nombre.isEmpty() && QFileInfo::exists(data(nombre + imagen)) &&
           QFileInfo::exists(data(nombre + QStringLiteral(".map")));
}

// A pixel where line i is the topmost region, if the line shows anywhere.
std::optional<QPoint> puntoDe(const TMapImage* mapa, int i) {
    const QRegion r = mapa->createregion(i);
    if (r.isEmpty())
        return std::nullopt;
    // The middle of its largest piece, when it belongs to the line.
    QRect mayor;
    for (const QRect& pedazo : r)
        if (pedazo.width() * pedazo.height() > mayor.width() * mayor.height())
            mayor = pedazo;
    return r.contains(mayor.center()) ? mayor.center() : mayor.topLeft();
}

// A pixel of the picture that lies in no region.
std::optional<QPoint> puntoLibre(TMapImage* mapa) {
    const QSize t = mapa->imagen().size();
    for (int y = 0; y < t.height(); y += 3)
        for (int x = 0; x < t.width(); x += 3)
            if (mapa->getmap(x, y) < 0)
                return QPoint(x, y);
    return std::nullopt;
}

void fijarRegion(const QVariant& id) {
    store::ejecutar(QStringLiteral("UPDATE Estado SET RegionId = ?"), {id});
    tabEstado().refrescar();
}

struct NucleoEnMapa {
    int linea = -1;
    int id = 0;
};

// The lines of a región map that name a núcleo.
QList<NucleoEnMapa> nucleosDelMapa(const TMapImage* mapa) {
    store::Consulta nucleos;
    nucleos.abrir(QStringLiteral("SELECT NucleoID, NucleoNombre FROM Nucleos"));
    QList<NucleoEnMapa> r;
    for (int i = 0; i < mapa->Map().size(); ++i)
        if (nucleos.localizar(QStringLiteral("NucleoNombre"), mapa->GetDescription(i)))
            r.append({i, nucleos.entero(QStringLiteral("NucleoID"))});
    return r;
}

} // namespace

class TestMapasEntregados : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void regionElegidaYRecordada();
    void pasarCerrarYEsc();
    void paisajeNotaUnidadYPosiciones();
    void paisajeDeTamanoFijoConColumnasEnteras();

private:
    std::unique_ptr<CarpetaPrograma> carpeta_;
    store::Consulta regiones_;
};

void TestMapasEntregados::init() {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    carpeta_.reset(); // a test stopped here leaves its folder: close it before the next opens
    carpeta_ = std::make_unique<CarpetaPrograma>();
    regiones_.abrir(QStringLiteral("SELECT * FROM Regiones ORDER BY REGIONID"));
    QVERIFY2(!regiones_.vacia() && hayMapas(regiones_.texto(QStringLiteral("REGIONIMAGEN")), QStringLiteral(".png")),
             "El programa no trae mapas de regiones en data/.");
}

void TestMapasEntregados::cleanup() {
    if (carpeta_)
        QVERIFY2(carpeta_->dialogos.inesperados.isEmpty(), qPrintable(carpeta_->dialogos.inesperados.join("; ")));
    carpeta_.reset();
}

void TestMapasEntregados::regionElegidaYRecordada() {
    QVERIFY2(regiones_.cantidad() >= 2, "Se esperan al menos dos regiones.");
    fijarRegion(QVariant()); // nothing remembered: the first región
    const QVariant segunda = regiones_.valor(1, QStringLiteral("REGIONID"));
    const QString mapaSegunda = regiones_.valor(1, QStringLiteral("REGIONIMAGEN")).toString();
    {
        TFEscenarioNucleo v;
        v.show();
        QVERIFY(carpeta_->dialogos.mensajes.isEmpty());
        QVERIFY(!v.imgMapa->Map().isEmpty());
        QCOMPARE(v.imgMapa->size(), v.imgMapa->imagen().size());
        const int i = v.cboRegion->findData(segunda);
        elegirEnLista(v.cboRegion, i);
        QCOMPARE(v.imgMapa->Map(), mapimg::leerArchivoRegiones(data(mapaSegunda + QStringLiteral(".map"))));
        v.close();
    }
    QCOMPARE(tabEstado().valor(QStringLiteral("RegionId")), segunda);
    TFEscenarioNucleo v;
    v.show();
    QCOMPARE(v.cboRegion->currentData(), segunda);
    QCOMPARE(v.imgMapa->Map(), mapimg::leerArchivoRegiones(data(mapaSegunda + QStringLiteral(".map"))));
    QVERIFY(carpeta_->dialogos.mensajes.isEmpty());
}

void TestMapasEntregados::pasarCerrarYEsc() {
    for (int f = 0; f < regiones_.cantidad(); ++f) {
        fijarRegion(regiones_.valor(f, QStringLiteral("REGIONID")));
        TFEscenarioNucleo v;
        v.show();
        QVERIFY(carpeta_->dialogos.mensajes.isEmpty());
        // The window and its title bar fit a 1366 x 768 screen with a panel.
        QVERIFY2(v.width() <= 1366 && v.height() <= 690,
                 qPrintable(QStringLiteral("%1 x %2").arg(v.width()).arg(v.height())));
        const QList<NucleoEnMapa> nucleos = nucleosDelMapa(v.imgMapa);
        QVERIFY2(!nucleos.isEmpty(), "Un mapa de región sin núcleos.");
        // Every núcleo on the map answers to the hover.
        for (const NucleoEnMapa& n : nucleos) {
            const auto p = puntoDe(v.imgMapa, n.linea);
            QVERIFY2(p, "Un núcleo tapado por completo.");
            mover(v.imgMapa, *p);
            QCOMPARE(v.NucleoID, n.id);
            QVERIFY(v.lblNucleo->isVisible());
            QCOMPARE(v.panNucleo->title(), v.lblNucleo->text());
        }
        // Off the map's regions and closed: the last one hovered.
        if (const auto libre = puntoLibre(v.imgMapa)) {
            mover(v.imgMapa, *libre);
            QVERIFY(!v.lblNucleo->isVisible());
        }
        v.close();
        QCOMPARE(v.NucleoID, nucleos.last().id);

        TFEscenarioNucleo w;
        w.show();
        mover(w.imgMapa, *puntoDe(w.imgMapa, nucleos.first().linea));
        QCOMPARE(w.NucleoID, nucleos.first().id);
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(w.NucleoID, 0);
        QVERIFY(carpeta_->dialogos.mensajes.isEmpty());
    }
}

void TestMapasEntregados::paisajeNotaUnidadYPosiciones() {
    store::Consulta nucleos;
    nucleos.abrir(QStringLiteral("SELECT * FROM Nucleos ORDER BY NucleoID"));
    store::Consulta unidades;
    bool nota = false, unaSerie = false, fueraDelPerfil = false;
    for (int f = 0; f < nucleos.cantidad(); ++f) {
        const QString img = nucleos.valor(f, QStringLiteral("NucleoImg350")).toString();
        QVERIFY2(hayMapas(img, QStringLiteral(".png")),
                 qPrintable(QStringLiteral("El programa no trae el mapa de paisaje %1.").arg(img)));
        TFEscenarioPaisaje p;
        p.NucleoID = nucleos.valor(f, QStringLiteral("NucleoID")).toInt();
        p.mapa->CargarImagen(data(img + QStringLiteral(".png")));
        p.mapa->CargarMapa(data(img + QStringLiteral(".map")));
        p.show();
        unidades.abrir(QStringLiteral("SELECT * FROM Toposecuencias WHERE ToposecuenciaNucleoID = ?"), {p.NucleoID});
        for (int i = 0; i < p.mapa->Map().size(); ++i) {
            const auto punto = puntoDe(p.mapa, i);
            if (!punto)
                continue;
            const QString d = p.mapa->GetDescription(i);
            if (d.startsWith(u'*')) {
                // A note shows and cannot be chosen: a press on it leaves
                // the choice as it was.
                p.labhint->hide();
                mover(p.mapa, *punto);
                QVERIFY(p.labhint->isVisible());
                QCOMPARE(p.labhint->toPlainText(), d.mid(1).left(100));
                p.ToposecuenciaID = 1;
                presionar(p.mapa, *punto);
                QCOMPARE(p.ToposecuenciaID, 1);
                nota = true;
                continue;
            }
            if (!unidades.localizar(QStringLiteral("ToposecuenciaNombre"), d))
                continue;
            presionar(p.mapa, *punto);
            QCOMPARE(p.ToposecuenciaID, unidades.entero(QStringLiteral("ToposecuenciaID")));
            // With its profile loaded the window and its title bar still fit
            // a 1366 x 768 screen with a panel.
            QCoreApplication::processEvents();
            QVERIFY2(p.width() <= 1366 && p.height() <= 690,
                     qPrintable(QStringLiteral("%1 x %2").arg(p.width()).arg(p.height())));
            QCOMPARE(p.lblUnidadSeleccionada->text(), d);
            QVERIFY(!p.mapaPerfil->Map().isEmpty());
            QVERIFY(carpeta_->dialogos.mensajes.isEmpty());
            // Every position with series fills the list; one series shows in
            // a disabled list.
            store::Consulta posiciones;
            posiciones.abrir(QStringLiteral("SELECT OrdenEnToposec, COUNT(DISTINCT SerieCodigo) AS n, "
                                            "MIN(SerieCodigo) AS codigo FROM SeriesXToposecuencia "
                                            "WHERE ToposecuenciaID = ? GROUP BY OrdenEnToposec"),
                             {p.ToposecuenciaID});
            for (int k = 0; k < posiciones.cantidad(); ++k) {
                const int pos = posiciones.valor(k, QStringLiteral("OrdenEnToposec")).toInt();
                const auto enPerfil = puntoDe(p.mapaPerfil, pos);
                QVERIFY2(enPerfil, "Una posición sin lugar en el perfil.");
                presionar(p.mapaPerfil, *enPerfil);
                QCOMPARE(p.PosicionEnTopo, pos);
                const int n = posiciones.valor(k, QStringLiteral("n")).toInt();
                QCOMPARE(p.CBSerieSuelos->count(), n);
                QCOMPARE(p.CBSerieSuelos->isEnabled(), n >= 2);
                QVERIFY(p.dbgSeries->rowCount() > 0);
                if (n == 1) {
                    QCOMPARE(p.SerieCodigo, posiciones.valor(k, QStringLiteral("codigo")).toInt());
                    unaSerie = true;
                }
            }
            // A press on the profile outside every position (profiles that
            // cover their whole picture: just past its corner) keeps the
            // choice.
            const int serie = p.SerieCodigo;
            const int posicion = p.PosicionEnTopo;
            const QSize t = p.mapaPerfil->imagen().size();
            presionar(p.mapaPerfil, puntoLibre(p.mapaPerfil).value_or(QPoint(t.width(), t.height())));
            QCOMPARE(p.PosicionEnTopo, posicion);
            QCOMPARE(p.SerieCodigo, serie);
            fueraDelPerfil = true;
        }
    }
    QVERIFY2(nota, "Ningún mapa de paisaje trae una nota \"*\".");
    QVERIFY2(unaSerie, "Ninguna posición tiene una sola serie.");
    QVERIFY2(fueraDelPerfil, "Ninguna unidad del paisaje tiene perfil.");
}

// Through a whole choice (a unit, a position with its horizons, another
// unit that empties the series list) the landscape picker keeps its size,
// and its horizons grid shows every column whole without scrolling sideways.
void TestMapasEntregados::paisajeDeTamanoFijoConColumnasEnteras() {
    store::Consulta unidades;
    unidades.abrir(QStringLiteral("SELECT T.*, N.NucleoImg350 FROM Toposecuencias T INNER JOIN Nucleos N ON "
                                  "T.ToposecuenciaNucleoID = N.NucleoID INNER JOIN SeriesXToposecuencia S ON "
                                  "S.ToposecuenciaID = T.ToposecuenciaID ORDER BY T.ToposecuenciaID"));
    QVERIFY(!unidades.vacia());
    const int nucleo = unidades.entero(QStringLiteral("ToposecuenciaNucleoID"));
    const QString img = unidades.texto(QStringLiteral("NucleoImg350"));
    QVERIFY2(hayMapas(img, QStringLiteral(".png")), "El programa no trae el mapa de paisaje.");
    TFEscenarioPaisaje p;
    p.NucleoID = nucleo;
    p.mapa->CargarImagen(data(img + QStringLiteral(".png")));
    p.mapa->CargarMapa(data(img + QStringLiteral(".map")));
    p.show();
    QCoreApplication::processEvents();
    const QSize tamano = p.size();
    auto tamanoIgual = [&](const char* cuando) {
        QCoreApplication::processEvents();
        QVERIFY2(p.size() == tamano, qPrintable(QStringLiteral("%1: %2 x %3, antes %4 x %5")
                                                    .arg(QLatin1String(cuando))
                                                    .arg(p.width())
                                                    .arg(p.height())
                                                    .arg(tamano.width())
                                                    .arg(tamano.height())));
    };
    // The units of this núcleo on the map, in the map's order.
    QList<int> lineas;
    for (int i = 0; i < p.mapa->Map().size(); ++i)
        if (unidades.localizar(QStringLiteral("ToposecuenciaNombre"), p.mapa->GetDescription(i)) &&
            unidades.entero(QStringLiteral("ToposecuenciaNucleoID")) == nucleo && puntoDe(p.mapa, i))
            lineas.append(i);
    QVERIFY2(lineas.size() >= 2, "Se esperan dos unidades en el mapa.");
    presionar(p.mapa, *puntoDe(p.mapa, lineas[0]));
    tamanoIgual("con la unidad");
    bool conHorizontes = false;
    for (int pos = 0; pos < p.mapaPerfil->Map().size() && !conHorizontes; ++pos) {
        if (const auto punto = puntoDe(p.mapaPerfil, pos))
            presionar(p.mapaPerfil, *punto);
        conHorizontes = p.dbgSeries->rowCount() > 0;
    }
    QVERIFY2(conHorizontes, "Ninguna posición de la unidad tiene horizontes.");
    tamanoIgual("con los horizontes");
    QCoreApplication::processEvents();
    QVERIFY(!p.dbgSeries->horizontalScrollBar()->isVisible());
    const QHeaderView* encabezado = p.dbgSeries->horizontalHeader();
    const int margen = 2 * encabezado->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, encabezado);
    for (int c = 0; c < p.dbgSeries->columnCount(); ++c) {
        int necesita = encabezado->fontMetrics().horizontalAdvance(p.dbgSeries->horizontalHeaderItem(c)->text());
        for (int f = 0; f < p.dbgSeries->rowCount(); ++f)
            necesita =
                std::max(necesita, p.dbgSeries->fontMetrics().horizontalAdvance(p.dbgSeries->item(f, c)->text()));
        QVERIFY2(p.dbgSeries->columnWidth(c) >= necesita + margen,
                 qPrintable(QStringLiteral("«%1»: %2 px de %3")
                                .arg(p.dbgSeries->horizontalHeaderItem(c)->text())
                                .arg(p.dbgSeries->columnWidth(c))
                                .arg(necesita + margen)));
    }
    QVERIFY(encabezado->sectionPosition(p.dbgSeries->columnCount() - 1) +
                encabezado->sectionSize(p.dbgSeries->columnCount() - 1) <=
            p.dbgSeries->viewport()->width());
    // Another unit empties the series list and the horizons.
    presionar(p.mapa, *puntoDe(p.mapa, lineas[1]));
    QCOMPARE(p.CBSerieSuelos->count(), 0);
    tamanoIgual("sin series");
    QVERIFY(carpeta_->dialogos.mensajes.isEmpty());
}

QTEST_MAIN(TestMapasEntregados)
#include "test_mapasentregados.moc"
