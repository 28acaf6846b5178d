/*
 * Builds the manual window: a bar of four page buttons and a page label above a single-page PDF
 * view fitted to width. Each non-spontaneous show reloads the manual file from RutaPrograma and
 * jumps to the first page. Every button goes through irAPagina, which clamps the index, and the
 * navigator's page-changed signal keeps the label in step.
 */
#include "manual.h"

#include "basedatos.h"
#include "colocacion.h"
#include "dialogos.h"
#include "manejadores.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

TFManual* FManual = nullptr;

TFManual::TFManual(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FManual"));
    setWindowTitle(QStringLiteral("Agrel - Nitrovant :: Zeagron 2 :: Manual de uso"));
    // Restored by the user, it keeps its title bar on a laptop screen.
    platform::colocarRestaurada(this, QSize(900, 660));
    setWindowState(Qt::WindowMaximized);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(41);
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(8, 4, 8, 4);
    Button1 = new QPushButton(QStringLiteral("Primera"), panel);
    Button2 = new QPushButton(QStringLiteral("Anterior"), panel);
    Button3 = new QPushButton(QStringLiteral("Siguiente"), panel);
    Button4 = new QPushButton(QStringLiteral("Ultima"), panel);
    lblPagina = new QLabel(panel);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4->setObjectName(QStringLiteral("Button4"));
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    for (QWidget* w : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button3),
                       static_cast<QWidget*>(Button4), static_cast<QWidget*>(lblPagina)})
        fila->addWidget(w);
    fila->addStretch();

    documento_ = new QPdfDocument(this);
    gtViewer = new QPdfView(this);
    gtViewer->setObjectName(QStringLiteral("gtViewer"));
    gtViewer->setPageMode(QPdfView::PageMode::SinglePage);
    gtViewer->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    gtViewer->setDocument(documento_);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(panel);
    columna->addWidget(gtViewer, 1);

    platform::conectar(Button1, &QPushButton::clicked, this, &TFManual::Button1Click);
    platform::conectar(Button2, &QPushButton::clicked, this, &TFManual::Button2Click);
    platform::conectar(Button3, &QPushButton::clicked, this, &TFManual::Button3Click);
    platform::conectar(Button4, &QPushButton::clicked, this, &TFManual::Button4Click);
    platform::conectar(gtViewer->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
                       &TFManual::gtViewerCurrentPageChanged);
}

QString TFManual::archivoManual() {
    return RutaPrograma + QStringLiteral("Ayuda/MANUAL ZEAGRON.pdf");
}

void TFManual::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only a show() from the program triggers the reload; a show sent by the window system, such
    // as restoring from minimised, keeps the current page.
    if (!e->spontaneous())
        platform::protegido([this] { FormShow(); });
}

void TFManual::FormShow() {
    const QString archivo = archivoManual();
    // A missing file and a file that fails to load get separate messages. Either way, the old
    // document is closed and the label cleared, so no stale pages remain.
    if (!QFileInfo(archivo).isFile()) {
        documento_->close();
        lblPagina->clear();
        platform::error(QStringLiteral("Hay un error de instalación, no se encontró el archivo del manual de uso"));
        return;
    }
    if (documento_->load(archivo) != QPdfDocument::Error::None) {
        documento_->close();
        lblPagina->clear();
        platform::error(QStringLiteral("No se pudo abrir el archivo del manual de uso"));
        return;
    }
    // The label is set here as well, because the page-changed handler only runs when the navigator
    // signals a change.
    irAPagina(0);
    lblPagina->setText(QStringLiteral("1 / %1").arg(documento_->pageCount()));
}

int TFManual::paginaActual() const {
    // Navigator pages count from 0; this returns them counted from 1.
    return documento_->pageCount() > 0 ? gtViewer->pageNavigator()->currentPage() + 1 : 0;
}

int TFManual::cantidadPaginas() const {
    return documento_->pageCount();
}

// Every page button passes a raw index here. For example, Siguiente on the last page of a 10-page
// manual asks for 10, which is clamped to 9; Anterior on the first page asks for -1, which is
// clamped to 0. Passing the current zoom factor keeps the fit-to-width zoom across jumps.
void TFManual::irAPagina(int indice) {
    const int n = documento_->pageCount();
    if (n <= 0)
        return;
    // The viewer does not clamp: keep the page inside the document.
    gtViewer->pageNavigator()->jump(qBound(0, indice, n - 1), QPointF(), gtViewer->zoomFactor());
    // Nor does it scroll when the page stays the same (the first page, or
    // the manual shown again): a page is always shown from its top.
    gtViewer->verticalScrollBar()->setValue(0);
}

void TFManual::Button1Click() {
    irAPagina(0);
}

void TFManual::Button2Click() {
    irAPagina(gtViewer->pageNavigator()->currentPage() - 1);
}

void TFManual::Button3Click() {
    irAPagina(gtViewer->pageNavigator()->currentPage() + 1);
}

void TFManual::Button4Click() {
    // With no document, pageCount is 0, so this asks for -1 and irAPagina returns at once.
    irAPagina(documento_->pageCount() - 1);
}

void TFManual::gtViewerCurrentPageChanged(int pagina) {
    // Signals are ignored while no document is loaded, so a cleared label stays empty.
    if (documento_->pageCount() > 0)
        lblPagina->setText(QStringLiteral("%1 / %2").arg(pagina + 1).arg(documento_->pageCount()));
}
