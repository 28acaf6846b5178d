// Every window and dialog of the program, opened the way the program opens
// it on the shipped reference data, must fit a laptop screen with a desktop
// panel (1366 x 720 free, title bar included), also at its minimum size, and
// show each of its captions whole. The test runs on such a screen: 1366 x
// 768 with a panel of 48 pixels along its top edge, so that a window placed
// over the panel or above the screen's top edge is seen as such.

#include "acercade.h"
#include "basedatos.h"
#include "calculadora.h"
#include "calculadorh.h"
#include "carpetaprograma.h"
#include "combobusqueda.h"
#include "escenario.h"
#include "estado.h"
#include "fenologia.h"
#include "fertilizantes.h"
#include "fgrafico.h"
#include "graficoampliado.h"
#include "inicio.h"
#include "listaanalisis.h"
#include "manual.h"
#include "nuevoanalisis.h"
#include "principal.h"
#include "progreso.h"
#include "revision.h"
#include "vistaprevia.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

enum class Ventana {
    Principal,
    Manual,
    AcercaDe,
    ListaAnalisis,
    EditorAnalisis,
    Escenario,
    SelectorNucleo,
    SelectorPaisaje,
    CalculadorAgua,
    Analisis,
    AmpliadoRendimiento,
    AmpliadoEconomico,
    Ejes,
    Titulos,
    NDispReferencia,
    Fertilizantes,
    Calculadora,
    Fenologia,
    VistaPrevia,
    Progreso,
};

const QString kAnalisis = QStringLiteral("Campaña 2026 - lotes del norte");
// Scenario names as users write them, up to 30 characters.
const QStringList kEscenarios{"Loma Pergamino", "Bajo Venado Tuerto", "Costo del fertilizante alto",
                              "Media loma moderadamente seca", "Siembra temprana en bajo"};

// An analysis of five scenarios on a shipped site: Pergamino, its own soil
// series on the third landscape unit, "Híbrido Intermedio", moderately
// humid, sown on 15-Sep.
int analisisDePrueba() {
    store::ejecutar(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES (?)"), {kAnalisis});
    const int analisis = int(store::ultimoId());
    // The shipped fertilizer of the longest name.
    store::ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisFertilizanteID = (SELECT ID FROM Fertilizantes WHERE "
                                   "Nombre = 'Nitrato de amonio calcáreo (CAN)') WHERE AnalisisID = ?"),
                    {analisis});
    for (const QString& nombre : kEscenarios)
        store::ejecutar(
            QStringLiteral(
                "INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, "
                "EscenarioCultivarID, EscenarioSerieCodigo, EscenarioToposecuenciaID, EscenarioPosicionEnTopo, "
                "EscenarioCondicionHidrica, EscenarioCondicionSuelo, EscenarioModFosforo, EscenarioModAzufre, "
                "EscenarioModEnfermedad, EscenarioFechaSiembra, EscenarioP80, EscenarioProm, EscenarioP20, "
                "EscenarioIncremento, EscenarioMargen, EscenarioFenologia, EscenarioColor, "
                "EscenarioPorcentajeCarbono, EscenarioIndice, ESCENARIOINDICEFENOLOGIA) "
                "VALUES (?, ?, 3, 1, 1, 3, 1, 2, 1, 0, 0, 0, '15-Sep', TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, 0, "
                "2.16, 0, 0)"),
            {analisis, nombre});
    tabEstado().editar();
    tabEstado().asignar(QStringLiteral("AnalisisId"), analisis);
    tabEstado().publicar();
    return analisis;
}

// The free screen the test runs on.
QRect pantallaLibre() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Where a window stands, title bar included: the program places the client
// area, and the desktop puts its title bar above it.
QStringList marcoEnPantalla(const QWidget* ventana, const QString& cuando) {
    const QRect cliente = ventana->geometry();
    const QRect marco = cliente.adjusted(0, -revision::kBarraTitulo, 0, 0);
    if (pantallaLibre().contains(marco))
        return {};
    return {QStringLiteral("%1: el marco queda en (%2, %3) %4 x %5, fuera de la pantalla libre")
                .arg(cuando)
                .arg(marco.x())
                .arg(marco.y())
                .arg(marco.width())
                .arg(marco.height())};
}

// A window the program maximizes, restored by the user: it takes its
// normal size and place back, where its title bar must still be on the
// screen to drag it by.
QStringList restaurar(QWidget* ventana) {
    ventana->setWindowState(ventana->windowState() & ~Qt::WindowMaximized);
    QCoreApplication::processEvents();
    QStringList p;
    if (ventana->height() + revision::kBarraTitulo > revision::kPantalla.height() ||
        ventana->width() > revision::kPantalla.width())
        p << QStringLiteral("restaurada mide %1 x %2 más la barra de título")
                 .arg(ventana->width())
                 .arg(ventana->height());
    return p + marcoEnPantalla(ventana, QStringLiteral("restaurada"));
}

// A window as the user gets it: laid out, and a window the program
// maximizes given the whole free screen.
QStringList revisar(QWidget* ventana) {
    // Where it opens: wholly on the free screen, maximized or not.
    QStringList abierta;
    if (!pantallaLibre().contains(ventana->frameGeometry()))
        abierta << QStringLiteral("al abrirse el marco queda en (%1, %2) %3 x %4, fuera de la pantalla libre")
                       .arg(ventana->frameGeometry().x())
                       .arg(ventana->frameGeometry().y())
                       .arg(ventana->frameGeometry().width())
                       .arg(ventana->frameGeometry().height());
    // The print preview takes its size from the screen it opens on: the one
    // it would take on the laptop's.
    if (qobject_cast<platform::VistaPrevia*>(ventana))
        ventana->resize(platform::VistaPrevia::marcoInicial(QRect(QPoint(0, 0), revision::kPantalla)).size() -
                        QSize(0, platform::VistaPrevia::kDecoracion));
    QStringList restaurada;
    if (ventana->windowState() & Qt::WindowMaximized) {
        restaurada = restaurar(ventana);
        ventana->setGeometry(
            QRect(pantallaLibre().topLeft() + QPoint(0, revision::kBarraTitulo), revision::kMaximizada));
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // To look at what the check saw: ZEAGRON_CAPTURAS=folder.
    const QString capturas = qEnvironmentVariable("ZEAGRON_CAPTURAS");
    if (!capturas.isEmpty())
        ventana->grab().save(QDir(capturas).filePath(QString::fromUtf8(QTest::currentDataTag()) + ".png"));
    const QSize minimo = ventana->minimumSize().expandedTo(ventana->minimumSizeHint());
    qInfo().noquote() << QStringLiteral("%1 x %2, mínimo %3 x %4")
                             .arg(ventana->width())
                             .arg(ventana->height())
                             .arg(minimo.width())
                             .arg(minimo.height());
    return abierta + restaurada + revision::tamano(ventana) + revision::textosCortados(ventana);
}

// Runs disparar, which opens a modal window, and hands that window to
// enVentana while it is shown; the window is closed afterwards. The window
// is looked for until it comes up (disparar may first build and fill what
// it opens it over, running events meanwhile).
QStringList enModal(const std::function<void()>& disparar,
                    const std::function<QStringList(QWidget*)>& enVentana = revisar) {
    QStringList problemas{QStringLiteral("no se abrió ninguna ventana")};
    QPointer<QWidget> antes = QApplication::activeModalWidget();
    QTimer reloj;
    reloj.setInterval(10);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        if (!w || w == antes)
            return;
        reloj.stop();
        problemas = enVentana(w);
        if (w)
            w->close();
    });
    reloj.start();
    disparar();
    return problemas;
}

template <class T> QStringList mostrarYRevisar(T& ventana) {
    ventana.show();
    return revisar(&ventana);
}

} // namespace

Q_DECLARE_METATYPE(Ventana)

class TestVentanasCaben : public QObject {
    Q_OBJECT

    std::unique_ptr<CarpetaPrograma> carpeta_;

    // The analysis window on the test analysis, shown, as the editor opens it.
    static TFGrafico* ventanaAnalisis() {
        const int analisis = analisisDePrueba();
        FGrafico = new TFGrafico;
        FGrafico->dbComboAnalisis->setKeyValue(analisis);
        FGrafico->show();
        QCoreApplication::processEvents();
        return FGrafico;
    }

    static QStringList abrirYRevisar(Ventana v) {
        switch (v) {
        case Ventana::Principal:
            FMain->showMaximized();
            return revisar(FMain);
        case Ventana::Manual:
            return mostrarYRevisar(*FManual);
        case Ventana::AcercaDe:
            return mostrarYRevisar(*frmAcercade);
        case Ventana::ListaAnalisis: {
            analisisDePrueba();
            TFABMAnalisis lista(FMain);
            return mostrarYRevisar(lista);
        }
        case Ventana::EditorAnalisis:
        case Ventana::Escenario:
        case Ventana::SelectorNucleo:
        case Ventana::SelectorPaisaje:
        case Ventana::CalculadorAgua: {
            TFNuevoAnalisis editor(FMain);
            editor.AnalisisID = analisisDePrueba();
            editor.Edicion = true;
            editor.ENombreAnalisis->setText(kAnalisis);
            if (v == Ventana::EditorAnalisis)
                return mostrarYRevisar(editor);
            editor.show();
            // The scenario dialog on the first scenario, and what it opens.
            return enModal([&] { editor.BModificar->click(); },
                           [v](QWidget* w) {
                               auto* escenario = qobject_cast<TFEscenario*>(w);
                               if (!escenario)
                                   return QStringList{QStringLiteral("no se abrió el diálogo del escenario")};
                               if (v == Ventana::Escenario)
                                   return revisar(w);
                               QPushButton* boton = v == Ventana::SelectorNucleo    ? escenario->Button3
                                                    : v == Ventana::SelectorPaisaje ? escenario->BSeleccionarSerie
                                                                                    : escenario->bCHidrica;
                               return enModal([boton] { boton->click(); });
                           });
        }
        case Ventana::Analisis:
            return revisar(ventanaAnalisis());
        case Ventana::AmpliadoRendimiento:
            return enModal([] { ventanaAnalisis()->GraficoClick(); });
        case Ventana::AmpliadoEconomico:
            return enModal([] { ventanaAnalisis()->Grafico2Click(); });
        case Ventana::Ejes:
            return enModal([] { ventanaAnalisis()->btnAjustesEjes->click(); });
        case Ventana::Titulos:
            return enModal([] { ventanaAnalisis()->btnCamibarTitulo->click(); });
        case Ventana::NDispReferencia:
            return enModal([] { ventanaAnalisis()->Button2Click(); });
        case Ventana::Fertilizantes: {
            TfrmFertilizante lista(ventanaAnalisis());
            return mostrarYRevisar(lista);
        }
        case Ventana::Calculadora:
            return enModal([] { ventanaAnalisis()->btnCalculadora->click(); });
        case Ventana::Fenologia: {
            TFGrafico* analisis = ventanaAnalisis();
            analisis->btnUsoGrafico->click();
            return revisar(analisis->FFenologia);
        }
        case Ventana::VistaPrevia:
            return enModal([] { ventanaAnalisis()->btnImprimirGrafico->click(); });
        case Ventana::Progreso: {
            TFProgreso progreso(FMain);
            return mostrarYRevisar(progreso);
        }
        }
        return {QStringLiteral("ventana sin apertura")};
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    void init() {
        carpeta_ = std::make_unique<CarpetaPrograma>(false);
        CrearVentanasDeInicio();
        FMain->fijarCarpetaPrograma(carpeta_->ruta());
        FMain->show();
        QVERIFY(store::BDGranolex().abierta());
    }

    void cleanup() {
        delete FGrafico;
        FGrafico = nullptr;
        DestruirVentanasDeInicio();
        carpeta_.reset();
    }

    void cabenYSeLeen_data() {
        QTest::addColumn<Ventana>("ventana");
        QTest::newRow("principal") << Ventana::Principal;
        QTest::newRow("manual") << Ventana::Manual;
        QTest::newRow("acerca de") << Ventana::AcercaDe;
        QTest::newRow("lista de análisis") << Ventana::ListaAnalisis;
        QTest::newRow("editor de análisis") << Ventana::EditorAnalisis;
        QTest::newRow("escenario") << Ventana::Escenario;
        QTest::newRow("selector de núcleo") << Ventana::SelectorNucleo;
        QTest::newRow("selector de paisaje") << Ventana::SelectorPaisaje;
        QTest::newRow("calculador de agua") << Ventana::CalculadorAgua;
        QTest::newRow("análisis") << Ventana::Analisis;
        QTest::newRow("gráfico de rendimiento ampliado") << Ventana::AmpliadoRendimiento;
        QTest::newRow("gráfico económico ampliado") << Ventana::AmpliadoEconomico;
        QTest::newRow("ejes") << Ventana::Ejes;
        QTest::newRow("títulos") << Ventana::Titulos;
        QTest::newRow("N disponible de referencia") << Ventana::NDispReferencia;
        QTest::newRow("fertilizantes") << Ventana::Fertilizantes;
        QTest::newRow("calculadora") << Ventana::Calculadora;
        QTest::newRow("fenología") << Ventana::Fenologia;
        QTest::newRow("vista previa") << Ventana::VistaPrevia;
        QTest::newRow("progreso") << Ventana::Progreso;
    }
    void cabenYSeLeen() {
        QFETCH(Ventana, ventana);
        const QStringList problemas = abrirYRevisar(ventana);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QStringLiteral("\n"))));
        QVERIFY2(carpeta_->dialogos.mensajes.isEmpty(), qPrintable(carpeta_->dialogos.textos().join(" | ")));
    }

    // An enlarged chart opens maximized at each click; restored, then closed
    // and opened again, it comes back where the user can still reach its
    // title bar.
    void ampliadosRestauradosOtraVez_data() {
        QTest::addColumn<bool>("economico");
        QTest::newRow("rendimiento") << false;
        QTest::newRow("económico") << true;
    }
    void ampliadosRestauradosOtraVez() {
        QFETCH(bool, economico);
        TFGrafico* analisis = ventanaAnalisis();
        QStringList problemas;
        for (const QString& vez : {QStringLiteral("primera vez"), QStringLiteral("otra vez")}) {
            bool abierta = false;
            enModal([&] { economico ? analisis->Grafico2Click() : analisis->GraficoClick(); },
                    [&](QWidget* w) {
                        abierta = true;
                        if (!(w->windowState() & Qt::WindowMaximized))
                            problemas << vez + QStringLiteral(": no se abrió maximizada");
                        for (const QString& p : restaurar(w))
                            problemas << vez + QStringLiteral(", ") + p;
                        return QStringList();
                    });
            QVERIFY(abierta);
        }
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QStringLiteral("\n"))));
    }
};

int main(int argc, char** argv) {
    // The offscreen platform's one screen, as the free part of the laptop's.
    // Its own two-pixel frame is no desktop's: without it the geometry Qt
    // reports is the client area the program places, and the title bar is
    // reckoned above it.
    QTemporaryFile pantalla(QDir::tempPath() + QStringLiteral("/pantalla-XXXXXX.json"));
    if (!pantalla.open())
        return 1;
    pantalla.write(R"({"windowFrameMargins": false, "screens": [{"name": "portatil", "x": 0, "y": 48,
                       "width": 1366, "height": 720, "logicalDpi": 96}]})");
    pantalla.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(pantalla.fileName()));
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestVentanasCaben prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "test_ventanascaben.moc"
