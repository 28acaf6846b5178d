#include "vistaprevia.h"

#include "dialogos.h"
#include "infopdf.h"
#include "manejadores.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>

namespace platform {

VistaPrevia::VistaPrevia(const QString& titulo, Dibujo dibujo, bool ajustarAncho, QWidget* parent)
    : QDialog(parent), dibujo_(std::move(dibujo)), impresora_(new QPrinter(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("VistaPrevia"));
    setWindowTitle(titulo);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    vista = new QPrintPreviewWidget(impresora_, this);
    vista->setObjectName(QStringLiteral("vista"));
    barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto accion = [this](const QString& texto, const char* nombre, const QKeySequence& atajo = {}) {
        QAction* a = barra->addAction(texto);
        a->setObjectName(QLatin1String(nombre));
        a->setShortcut(atajo);
        return a;
    };
    accImprimir = accion(QStringLiteral("Imprimir"), "accImprimir", QKeySequence::Print);
    barra->addSeparator();
    accAlejar = accion(QStringLiteral("−"), "accAlejar", QKeySequence::ZoomOut);
    accAlejar->setToolTip(QStringLiteral("Alejar"));
    accAcercar = accion(QStringLiteral("+"), "accAcercar", QKeySequence::ZoomIn);
    accAcercar->setToolTip(QStringLiteral("Acercar"));
    accAncho = accion(QStringLiteral("Ancho de página"), "accAncho");
    accPaginaEntera = accion(QStringLiteral("Página entera"), "accPaginaEntera");
    barra->addSeparator();
    // The page buttons show arrows, to leave room for the rest on a small
    // screen.
    auto flecha = [this, &accion](const QString& texto, const char* nombre, QStyle::StandardPixmap icono,
                                  const QKeySequence& atajo) {
        QAction* a = accion(texto, nombre, atajo);
        a->setIcon(style()->standardIcon(icono));
        a->setToolTip(texto);
        if (auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(a)))
            boton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return a;
    };
    accPrimera = flecha(QStringLiteral("Primera página"), "accPrimera", QStyle::SP_MediaSkipBackward, Qt::Key_Home);
    accAnterior =
        flecha(QStringLiteral("Página anterior"), "accAnterior", QStyle::SP_MediaSeekBackward, Qt::Key_PageUp);
    etiquetaPagina = new QLabel(barra);
    etiquetaPagina->setObjectName(QStringLiteral("etiquetaPagina"));
    etiquetaPagina->setContentsMargins(8, 0, 8, 0);
    barra->addWidget(etiquetaPagina);
    accSiguiente =
        flecha(QStringLiteral("Página siguiente"), "accSiguiente", QStyle::SP_MediaSeekForward, Qt::Key_PageDown);
    accUltima = flecha(QStringLiteral("Última página"), "accUltima", QStyle::SP_MediaSkipForward, Qt::Key_End);
    barra->addSeparator();
    accPdf = accion(QStringLiteral("Exportar a PDF"), "accPdf");
    barra->addSeparator();
    accCerrar = accion(QStringLiteral("Cerrar"), "accCerrar");

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(barra);
    capa->addWidget(vista, 1);

    platform::conectar(vista, &QPrintPreviewWidget::paintRequested, this,
                       [this](QPrinter* p) { protegido([&] { dibujo_(*p); }); });
    platform::conectar(vista, &QPrintPreviewWidget::previewChanged, this, &VistaPrevia::actualizarPagina);
    // The preview tells of no page change: the page shown follows the
    // scrolling of its view, whether by the page buttons, the scroll bar, the
    // wheel or the keys, and the view sets its current page from it before
    // this runs. Input there tells that the user moves through the pages.
    if (auto* paginas = vista->findChild<QGraphicsView*>()) {
        paginas->viewport()->installEventFilter(this);
        paginas->installEventFilter(this);
        for (QScrollBar* barraDesplazamiento : {paginas->verticalScrollBar(), paginas->horizontalScrollBar()}) {
            barraDesplazamiento->installEventFilter(this);
            platform::conectar(barraDesplazamiento, &QScrollBar::valueChanged, this, &VistaPrevia::actualizarPagina);
            platform::conectar(barraDesplazamiento, &QScrollBar::rangeChanged, this, &VistaPrevia::actualizarPagina);
        }
    }
    conectar(accImprimir, &QAction::triggered, this, [this] { imprimir(); });
    conectar(accPdf, &QAction::triggered, this, [this] { pedirPdf(); });
    conectar(accAcercar, &QAction::triggered, this, [this] { vista->zoomIn(); });
    conectar(accAlejar, &QAction::triggered, this, [this] { vista->zoomOut(); });
    conectar(accAncho, &QAction::triggered, this, [this] { vista->fitToWidth(); });
    conectar(accPaginaEntera, &QAction::triggered, this, [this] { vista->fitInView(); });
    conectar(accPrimera, &QAction::triggered, this, [this] { vista->setCurrentPage(1); });
    conectar(accAnterior, &QAction::triggered, this, [this] { vista->setCurrentPage(vista->currentPage() - 1); });
    conectar(accSiguiente, &QAction::triggered, this, [this] { vista->setCurrentPage(vista->currentPage() + 1); });
    conectar(accUltima, &QAction::triggered, this, [this] { vista->setCurrentPage(vista->pageCount()); });
    conectar(accCerrar, &QAction::triggered, this, [this] { close(); });
    for (QAction* a :
         {accPrimera, accAnterior, accSiguiente, accUltima, accAcercar, accAlejar, accAncho, accPaginaEntera})
        conectar(a, &QAction::triggered, this, [this] { sinRecorrer_ = false; });

    // Single pages, one under the other, as the report's pages follow.
    vista->setViewMode(QPrintPreviewWidget::SinglePageView);
    if (ajustarAncho) {
        vista->fitToWidth();
    } else {
        vista->setZoomMode(QPrintPreviewWidget::CustomZoom);
        vista->setZoomFactor(1.0);
    }
    vista->updatePreview();

    colocar(parent);
}

QRect VistaPrevia::marcoInicial(const QRect& libre) {
    // Large enough for a page, small enough for a laptop screen. Qt would
    // centre the window over a maximized analysis window and then pull it
    // up by the frame it guesses, which put the title bar above the screen:
    // the frame is placed here, with room for the desktop's decoration.
    const QSize tam = QSize(1100, 700).boundedTo(libre.size() - QSize(20, kDecoracion + 10));
    const QPoint esquina(libre.left() + (libre.width() - tam.width()) / 2,
                         libre.top() + std::max(0, (libre.height() - tam.height() - kDecoracion) / 2));
    return {esquina, tam + QSize(0, kDecoracion)};
}

void VistaPrevia::colocar(QWidget* padre) {
    const QScreen* pantalla = padre ? padre->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) {
        resize(1100, 700);
        return;
    }
    const QRect marco = marcoInicial(pantalla->availableGeometry());
    resize(marco.width(), marco.height() - kDecoracion);
    // The position of a window is that of its frame.
    move(marco.topLeft());
}

void VistaPrevia::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        QTimer::singleShot(0, this, [this] { alPrincipio(); });
}

void VistaPrevia::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    // Fitted to the width, the pages keep their middle in view when the
    // window changes size, and the desktop sizes a window after showing it:
    // until the user moves through the pages, the first one shows from its
    // top.
    if (sinRecorrer_ && isVisible())
        QTimer::singleShot(0, this, [this] { alPrincipio(); });
}

bool VistaPrevia::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        sinRecorrer_ = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void VistaPrevia::alPrincipio() {
    if (!sinRecorrer_)
        return;
    if (auto* paginas = vista->findChild<QGraphicsView*>()) {
        QScrollBar* v = paginas->verticalScrollBar();
        v->setValue(v->minimum());
    }
    actualizarPagina();
}

VistaPrevia::~VistaPrevia() {
    delete vista;
    delete impresora_;
}

void VistaPrevia::actualizarPagina() {
    const int n = vista->pageCount();
    const int actual = vista->currentPage();
    etiquetaPagina->setText(QStringLiteral("Página %1 de %2").arg(actual).arg(n));
    accPrimera->setEnabled(actual > 1);
    accAnterior->setEnabled(actual > 1);
    accSiguiente->setEnabled(actual < n);
    accUltima->setEnabled(actual < n);
}

void VistaPrevia::imprimir() {
    const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
    if (predeterminada.isNull()) {
        atencion(QStringLiteral("No hay ninguna impresora instalada."), this);
        return;
    }
    QPrinter impresora(predeterminada, QPrinter::HighResolution);
    dibujo_(impresora);
}

void VistaPrevia::pedirPdf() {
    // The dialog does not ask about an existing file: it would ask about the
    // name typed, not about the file really written.
    const QString elegido = dialogos().guardarArchivoSinConfirmar(this, QStringLiteral("Exportar a PDF"),
                                                                  QStringLiteral("Archivo PDF (*.pdf)"), QString());
    if (elegido.isEmpty())
        return;
    QString ruta = elegido;
    if (QFileInfo(ruta).suffix().isEmpty())
        ruta += QStringLiteral(".pdf");
    const QString nativa = QDir::toNativeSeparators(ruta);
    if (const QString rechazo = reglas_.rechazo ? reglas_.rechazo({elegido, ruta}) : QString(); !rechazo.isEmpty()) {
        error(rechazo, this);
        return;
    }
    if (QFileInfo::exists(ruta) &&
        !preguntar(QStringLiteral("El archivo %1 ya existe. ¿Desea reemplazarlo?").arg(nativa), this))
        return;
    FallaEscritura falla;
    if (exportarPdf(ruta, &falla) || falla.mostrada)
        return;
    const QString causa = reglas_.causa ? reglas_.causa(falla) : falla.detalle;
    error(QStringLiteral("No se pudo guardar el archivo ") + nativa +
              (causa.isEmpty() ? QString() : QStringLiteral(": ") + causa) + QStringLiteral("."),
          this);
}

bool VistaPrevia::exportarPdf(const QString& ruta, FallaEscritura* falla) {
    FallaEscritura f;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool escrito = escribirPdf(ruta, f);
    QApplication::restoreOverrideCursor();
    if (!escrito && falla)
        *falla = f;
    return escrito;
}

bool VistaPrevia::escribirPdf(const QString& ruta, FallaEscritura& falla) {
    ArchivoProvisorio archivo(ruta);
    if (!archivo.creado()) {
        falla = archivo.falla();
        return false;
    }
    bool pintado = false;
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(archivo.ruta());
        pdf.setCreator(QStringLiteral("Zeagron"));
        falla.mostrada = !protegido([&] { pintado = dibujo_(pdf); });
    }
    if (falla.mostrada)
        return false;
    if (!pintado) {
        falla.detalle = QStringLiteral("no se pudo abrir el archivo para escribir el informe");
        return false;
    }
    // Qt's PDF writer tells of no failed write: a file that lost part of
    // its output is found by reading it back. With no room left on its disk
    // the cause is known.
    auto entero = [&archivo] {
        QFile f(archivo.ruta());
        return f.open(QIODevice::ReadOnly) && pdfCompleto(f.readAll());
    };
    auto incompleto = [&] {
        QStorageInfo disco(QFileInfo(archivo.ruta()).absolutePath());
        const bool lleno = disco.isValid() && disco.bytesAvailable() < std::max(disco.blockSize(), 1);
        falla.codigo = lleno ? ENOSPC : 0;
        falla.detalle = lleno ? QString() : QStringLiteral("el archivo escrito quedó incompleto");
        return false;
    };
    if (!entero())
        return incompleto();
    // The file is written once the drawing ends; its subject goes in after.
    // Without it the report is still whole.
    agregarInfoPdf(archivo.ruta(), {{"Subject", kAsuntoPdf}});
    if (!entero())
        return incompleto();
    if (!archivo.confirmar()) {
        falla = archivo.falla();
        return false;
    }
    return true;
}

} // namespace platform
