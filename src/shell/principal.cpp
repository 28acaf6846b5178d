/*
 * Builds the main window: a fixed-size home picture kept centred, four click areas placed over the
 * buttons drawn on it, and the system menu with its actions. Construction only sets the help
 * folder. The first show sets RutaPrograma, which the manual window also uses for its file path,
 * and opens the database from the program folder. Each resize recentres the picture and then moves
 * the click areas by the offsets the picture's buttons were drawn at.
 */
#include "principal.h"

#include "acercade.h"
#include "analisis_abrir.h"
#include "areaclic.h"
#include "arte.h"
#include "ayuda.h"
#include "basedatos.h"
#include "colocacion.h"
#include "dialogos.h"
#include "estado.h"
#include "lamina.h"
#include "manejadores.h"
#include "manual.h"

#include <QCoreApplication>
#include <QMenu>

TFMain* FMain = nullptr;

// The trailing slash lets file names be appended directly, as in carpetaPrograma_ +
// kArchivoPortada.
QString CarpetaDelEjecutable() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/");
}

// carpetaPrograma_ starts as the executable's folder. fijarCarpetaPrograma must run before the
// first show to take effect, because FormShow reads the folder then; the home picture, however, is
// loaded in this constructor from the starting folder.
TFMain::TFMain(QWidget* parent) : QWidget(parent), carpetaPrograma_(CarpetaDelEjecutable()) {
    setObjectName(QStringLiteral("FMain"));
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSize(8);
    setFont(letra);
    setMinimumSize(640, 400);
    // Shown maximized; restored by the user, it keeps its title bar on a
    // laptop screen.
    platform::colocarRestaurada(this, QSize(1024, 640));

    Image = new Lamina(arte::portadaDeCarpeta(carpetaPrograma_), this);
    Image->setObjectName(QStringLiteral("Image"));
    // This is the same size the Lamina already fixes from its image: a drawn picture always has
    // kTamanoPortada, and portadaDeCarpeta only returns a saved picture of that size.
    Image->setFixedSize(arte::kTamanoPortada);

    // These sizes equal those of the matching rectangles in arte::botonesPortada.
    imgNuevo = new AreaClic(QStringLiteral("imgNuevo"), {177, 33}, this);
    imgAnterior = new AreaClic(QStringLiteral("imgAnterior"), {217, 33}, this);
    imgImportar = new AreaClic(QStringLiteral("imgImportar"), {201, 33}, this);
    imgSistema = new AreaClic(QStringLiteral("imgSistema"), {108, 33}, this);

    menuSistema = new QMenu(this);
    menuSistema->setObjectName(QStringLiteral("menuSistema"));
    Compactardatos1 = menuSistema->addAction(QStringLiteral("Compactar datos"));
    Compactardatos1->setObjectName(QStringLiteral("Compactardatos1"));
    Guardardatos1 = menuSistema->addAction(QStringLiteral("Guardar datos"));
    Guardardatos1->setObjectName(QStringLiteral("Guardardatos1"));
    Recuperardatos1 = menuSistema->addMenu(QStringLiteral("Recuperar datos"));
    Recuperardatos1->setObjectName(QStringLiteral("Recuperardatos1"));
    Agregaraexistentes1 = Recuperardatos1->addAction(QStringLiteral("Agregar a existentes"));
    Agregaraexistentes1->setObjectName(QStringLiteral("Agregaraexistentes1"));
    Reemplazartodoslosexistentes1 = Recuperardatos1->addAction(QStringLiteral("Reemplazar todos los existentes"));
    Reemplazartodoslosexistentes1->setObjectName(QStringLiteral("Reemplazartodoslosexistentes1"));
    menuSistema->addSeparator();
    Vermanual1 = menuSistema->addAction(QStringLiteral("Ver manual"));
    Vermanual1->setObjectName(QStringLiteral("Vermanual1"));
    Acercade1 = menuSistema->addAction(QStringLiteral("Acerca de"));
    Acercade1->setObjectName(QStringLiteral("Acercade1"));

    platform::conectar(imgNuevo, &AreaClic::clic, this, &TFMain::imgNuevoClick);
    platform::conectar(imgAnterior, &AreaClic::clic, this, &TFMain::imgAnteriorClick);
    platform::conectar(imgSistema, &AreaClic::clic, this, &TFMain::imgSistemaClick);
    // A right click on the system area opens the same menu at the point the signal gives.
    platform::conectar(imgSistema, &AreaClic::menuContextual, this, [this](const QPoint& p) { menuSistema->popup(p); });
    platform::conectar(Vermanual1, &QAction::triggered, this, &TFMain::Vermanual1Click);
    platform::conectar(Acercade1, &QAction::triggered, this, &TFMain::Acercade1Click);
    platform::conectar(imgImportar, &AreaClic::clic, this, &TFMain::imgImportarClick);
    platform::conectar(Guardardatos1, &QAction::triggered, this, &TFMain::Guardardatos1Click);
    platform::conectar(Reemplazartodoslosexistentes1, &QAction::triggered, this,
                       &TFMain::Reemplazartodoslosexistentes1Click);
    platform::conectar(Agregaraexistentes1, &QAction::triggered, this, &TFMain::Agregaraexistentes1Click);
    platform::conectar(Compactardatos1, &QAction::triggered, this, &TFMain::Compactardatos1Click);

    platform::instalarAyuda(this, 30);
    FormCreate();
}

void TFMain::FormCreate() {
    platform::fijarCarpetaAyuda(carpetaPrograma_ + QStringLiteral("ayuda/"));
}

void TFMain::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first show opens the database; later shows, such as restoring from minimised, leave
    // it as it is.
    if (!mostrada_) {
        mostrada_ = true;
        platform::protegido([this] { FormShow(); });
    }
}

void TFMain::FormShow() {
    setWindowTitle(QStringLiteral("Agrel - Nitrovant :: Zeagron 2"));
    // The manual window builds its file path from RutaPrograma, so that path follows the folder
    // chosen for this window.
    RutaPrograma = carpetaPrograma_;
    // The help folder is set again here, so a folder changed by fijarCarpetaPrograma after
    // construction also moves the help.
    platform::fijarCarpetaAyuda(RutaPrograma + QStringLiteral("ayuda/"));
    // Any database already open is closed first, so the one opened next always comes from this
    // folder.
    store::BDGranolex().cerrar();
    try {
        // If either this call or tabEstado().abrir() throws ErrorBaseDatos, the error is reported
        // and the warnings are skipped. The warnings are shown one at a time only after both calls
        // succeed.
        store::BDGranolex().abrir(RutaPrograma + kArchivoBaseDatos);
        tabEstado().abrir();
        for (const QString& aviso : store::BDGranolex().avisos())
            platform::atencion(aviso);
    } catch (const store::ErrorBaseDatos& e) {
        platform::error(e.mensaje());
    }
}

void TFMain::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The picture is anchored to no side: it keeps its size and stays centred.
    Image->move(qMax(0, (width() - Image->width()) / 2), qMax(0, (height() - Image->height()) / 2));
    // This runs after the move because FormResize places the click areas from the picture's new
    // position.
    platform::protegido([this] { FormResize(); });
}

void TFMain::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // Closing the main window ends the program, whatever else is open.
    QCoreApplication::quit();
}

void TFMain::FormResize() {
    const QPoint origen = Image->pos();
    imgNuevo->move(origen + kPosNuevo);
    imgAnterior->move(origen + kPosAnterior);
    imgImportar->move(origen + kPosImportar);
    imgSistema->move(origen + kPosSistema);
}

void TFMain::imgNuevoClick() {
    AbrirNuevoAnalisis(this);
}

void TFMain::imgAnteriorClick() {
    AbrirListaAnalisis(this);
}

QPoint TFMain::puntoMenuSistema() const {
    // The area's bottom-left corner is mapped to screen coordinates, so the menu opens just under
    // the drawn button.
    return imgSistema->mapToGlobal(QPoint(0, imgSistema->height()));
}

void TFMain::imgSistemaClick() {
    menuSistema->popup(puntoMenuSistema());
}

void TFMain::Vermanual1Click() {
    // Showing a hidden manual reloads it from page one; raise and activate bring a manual that is
    // already open to the front.
    FManual->show();
    FManual->raise();
    FManual->activateWindow();
}

void TFMain::Acercade1Click() {
    // The about box is centred over the main window and then run as a modal dialog.
    frmAcercade->centrarSobre(this);
    frmAcercade->exec();
}
