// The scenario dialog when a núcleo's thumbnail or a unit's profile is
// missing from data/: the thumbnail is decoration and the dialog works
// without it; a unit without its profile hands back no series.

#include "basedatos.h"
#include "carpetaprograma.h"
#include "consulta.h"
#include "datosprueba.h"
#include "escenario.h"
#include "escenariopaisaje.h"
#include "grilla.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace prueba;

namespace {

std::unique_ptr<EscenarioGuionado> nuevo() {
    auto d = std::make_unique<EscenarioGuionado>();
    d->CBCultivares->addItems(cultivares());
    d->CBCultivares->setCurrentIndex(-1);
    return d;
}

void borrarDeData(const QString& archivo) {
    QVERIFY2(QFile::remove(RutaPrograma + QStringLiteral("data/") + archivo), qPrintable(archivo));
}

} // namespace

class TestArchivosFaltantes : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CarpetaPrograma> carpeta;

private slots:
    void init() { carpeta = carpetaConReferencia(); }
    void cleanup() {
        comprobarSinSorpresas(*carpeta);
        carpeta.reset();
    }

    // A stored scenario of a núcleo whose thumbnail is gone opens with its
    // lists filled, ready, and its series can be chosen again.
    void miniaturaFaltanteAlMostrar() {
        borrarDeData(QStringLiteral("pergamino.png"));
        auto d = nuevo();
        d->NucleoID = kPergamino;
        d->SerieCodigo = kRojas;
        d->ToposecuenciaID = kLoma;
        d->CBCultivares->setCurrentIndex(0);
        d->CBCondHidrica->setCurrentIndex(1);
        d->condiSuelo = 3;
        d->fecha = QStringLiteral("01-Dic");
        d->FormShow();
        QVERIFY(d->imgNucleo->pixmap().isNull());
        QCOMPARE(d->panNucleo->title(), QStringLiteral("Pergamino"));
        QVERIFY(d->BSeleccionarSerie->isEnabled());
        QCOMPARE(d->lblUnidad->text(), QStringLiteral("Loma"));
        QCOMPARE(d->panSerie->title(), QStringLiteral("Serie: Rojas"));
        QCOMPARE(items(d->cbCondSuelo), QStringList({"2,50", "1,80"}));
        QCOMPARE(d->cbCondSuelo->currentText(), QStringLiteral("1,80"));
        QCOMPARE(d->cbFecha->currentText(), QStringLiteral("01-Dic"));
        QCOMPARE(d->estadoListo(), 1);
        QVERIFY(carpeta->dialogos.mensajes.isEmpty());
    }

    // Chosen on the región map, the núcleo takes its place all the same.
    void miniaturaFaltanteAlElegir() {
        auto d = nuevo();
        d->FormShow();
        d->guion = elegirNucleo(kPergamino);
        d->Button3->click();
        QVERIFY(!d->imgNucleo->pixmap().isNull());
        borrarDeData(QStringLiteral("n27.png"));
        d->guion = elegirNucleo(27);
        d->Button3->click();
        QCOMPARE(d->NucleoID, 27);
        QVERIFY(d->imgNucleo->pixmap().isNull());
        QCOMPARE(d->panNucleo->title(), QStringLiteral("N27"));
        QVERIFY(d->BSeleccionarSerie->isEnabled());
        QVERIFY(carpeta->dialogos.mensajes.isEmpty());
    }

    // The stored unit's profile is gone: the picker still opens (empty
    // profile), and a unit chosen there without series empties the series
    // the dialog showed, so that it cannot be accepted with the old one.
    void perfilFaltante() {
        borrarDeData(QStringLiteral("loma.bmp"));
        store::ejecutar(QStringLiteral("INSERT INTO Toposecuencias (ToposecuenciaID, ToposecuenciaNucleoID, "
                                       "ToposecuenciaNombre, ToposecuenciaImg) VALUES (11, ?, 'Bajo', 'bajo')"),
                        {kPergamino});
        auto d = nuevo();
        d->NucleoID = kPergamino;
        d->SerieCodigo = kRojas;
        d->ToposecuenciaID = kLoma;
        d->CBCultivares->setCurrentIndex(0);
        d->CBCondHidrica->setCurrentIndex(1);
        d->condiSuelo = 3;
        d->fecha = QStringLiteral("01-Dic");
        d->FormShow();
        QCOMPARE(d->estadoListo(), 1);
        bool abierto = false;
        int posiciones = -1;
        d->guion = [&](QDialog& s) {
            auto& p = static_cast<TFEscenarioPaisaje&>(s);
            abierto = true;
            posiciones = int(p.mapaPerfil->Map().size());
            // A unit without a profile: no position, no series.
            p.ToposecuenciaID = 11;
            p.SerieCodigo = 0;
            p.PosicionEnTopo = -1;
            p.lblUnidadSeleccionada->setText(QStringLiteral("Bajo"));
            return 1;
        };
        d->BSeleccionarSerie->click();
        QVERIFY(abierto);
        QCOMPARE(posiciones, 0);
        QVERIFY(carpeta->dialogos.mensajes.isEmpty());
        QCOMPARE(d->ToposecuenciaID, 11);
        QCOMPARE(d->SerieCodigo, 0);
        QCOMPARE(d->lblUnidad->text(), QStringLiteral("Bajo"));
        QCOMPARE(d->panSerie->title(), QStringLiteral("Serie"));
        QCOMPARE(d->dbgSeries->model()->rowCount(), 0);
        QCOMPARE(d->cbCondSuelo->count(), 0);
        QCOMPARE(d->cbFecha->count(), 0);
        QCOMPARE(d->estadoListo(), 0);
        d->Button2->click();
        QCOMPARE(carpeta->dialogos.mensajes.size(), 1);
        QCOMPARE(carpeta->dialogos.mensajes.first().texto, QStringLiteral("Faltan completar datos."));
    }
};

QTEST_MAIN(TestArchivosFaltantes)
#include "test_archivosfaltantes.moc"
