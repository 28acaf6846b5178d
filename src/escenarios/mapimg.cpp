/*
 * Implements the map picture widget and the numbered cursor registry it draws on. The registry is
 * a program-wide hash created on first use, holding the default and arrow numbers. handcur builds
 * the hand from a resource picture, and each new TMapImage registers it under crMano. A TMapImage
 * keeps its pixmap, a masked copy used for painting, the region lines and a lookup index over them
 * that SetMap and CargarMapa rebuild. Pointer moves hit-test through getmap, choose the map or
 * no-map cursor and pass on as signals, as do presses, releases, clicks and leaving.
 */
#include "mapimg.h"

#include <QBitmap>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <QDir>

// Q_INIT_RESOURCE has to be used outside any namespace, so it lives in this free function. It
// makes the compiled-in resources, including ":/cursores/HANDCUR", available to QImage.
static void iniciarRecursosMapa() {
    Q_INIT_RESOURCE(mapimg);
}

namespace cursores {

namespace {

// Built on the first call. crDefault and crArrow both start as the arrow.
QHash<qint16, QCursor>& registro() {
    static QHash<qint16, QCursor> cursores{{crDefault, QCursor(Qt::ArrowCursor)}, {crArrow, QCursor(Qt::ArrowCursor)}};
    return cursores;
}

} // namespace

void registrar(qint16 numero, const QCursor& cursor) {
    registro().insert(numero, cursor);
}

QCursor cursor(qint16 numero) {
    return registro().value(numero, QCursor(Qt::ArrowCursor));
}

QCursor handcur() {
    iniciarRecursosMapa();
    // Converted to ARGB32 so that each pixel's alpha and grey level can be read the same way
    // whatever the file's format.
    const QImage dibujo = QImage(QStringLiteral(":/cursores/HANDCUR")).convertToFormat(QImage::Format_ARGB32);
    // Black pixels draw, opaque pixels belong to the cursor: the two planes of
    // a monochrome cursor.
    QImage tinta(dibujo.size(), QImage::Format_MonoLSB);
    QImage mascara(dibujo.size(), QImage::Format_MonoLSB);
    for (QImage* plano : {&tinta, &mascara}) {
        plano->setColor(0, qRgb(255, 255, 255)); // bit 0: white, see-through in the mask
        plano->setColor(1, qRgb(0, 0, 0));       // bit 1: black, opaque in the mask
        plano->fill(0);
    }
    for (int y = 0; y < dibujo.height(); ++y) {
        for (int x = 0; x < dibujo.width(); ++x) {
            const QRgb p = dibujo.pixel(x, y);
            // A mostly transparent pixel stays 0 in both planes and is see-through. An opaque dark
            // pixel is set in both planes and draws black; an opaque light pixel is set only in
            // the mask and draws white.
            if (qAlpha(p) < 128)
                continue;
            mascara.setPixel(x, y, 1);
            if (qGray(p) < 128)
                tinta.setPixel(x, y, 1);
        }
    }
    return QCursor(QBitmap::fromImage(tinta), QBitmap::fromImage(mascara), 0, 0);
}

} // namespace cursores

TMapImage::TMapImage(QWidget* owner) : QWidget(owner) {
    // Every new map picture registers the hand again under its number.
    cursores::registrar(cursores::crMano, cursores::handcur());
    fmapcursor = cursores::crMano;
    fcursor = cursores::crDefault;
    fstretch = false;
    autoSize_ = true;
    finmove = false;
    // Tracking sends moves without a pressed button to mouseMoveEvent, so the cursor changes as
    // soon as the pointer crosses a region.
    setMouseTracking(true);
}

TMapImage::~TMapImage() = default;

QImage mapimg::leerImagen(const QString& archivo) {
    if (!QFileInfo::exists(archivo))
        throw ErrorArchivo(QStringLiteral("No se encuentra el archivo \"%1\".").arg(QDir::toNativeSeparators(archivo)));
    QImageReader lector(archivo);
    QImage img = lector.read();
    if (img.isNull())
        throw ErrorArchivo(QStringLiteral("No se puede leer la imagen \"%1\": %2")
                               .arg(QDir::toNativeSeparators(archivo), lector.errorString()));
    return img;
}

void TMapImage::CargarImagen(const QString& archivo) {
    setImagen(QPixmap::fromImage(mapimg::leerImagen(archivo)));
}

void TMapImage::setImagen(const QPixmap& imagen) {
    imagen_ = imagen;
    // The drawn copy is rebuilt before the repaint, so a new picture is painted with its own
    // transparency mask.
    prepararDibujo();
    ajustarTamano();
    update();
}

void TMapImage::setAutoSize(bool valor) {
    autoSize_ = valor;
    ajustarTamano();
}

void TMapImage::setTransparent(bool valor) {
    transparente_ = valor;
    prepararDibujo();
    update();
}

void TMapImage::prepararDibujo() {
    dibujo_ = imagen_;
    if (transparente_ && !imagen_.isNull()) {
        // The colour of the bottom-left pixel is the one that lets the window
        // show through.
        const QImage img = imagen_.toImage();
        const QColor fondo = img.pixelColor(0, img.height() - 1);
        // MaskInColor makes every pixel of the bottom-left colour transparent, wherever it appears
        // in the picture.
        dibujo_.setMask(imagen_.createMaskFromColor(fondo, Qt::MaskInColor));
    }
}

void TMapImage::ajustarTamano() {
    if (autoSize_ && !imagen_.isNull())
        setFixedSize(imagen_.size());
    updateGeometry();
}

QSize TMapImage::sizeHint() const {
    return imagen_.isNull() ? QWidget::sizeHint() : imagen_.size();
}

void TMapImage::paintEvent(QPaintEvent*) {
    if (dibujo_.isNull())
        return;
    QPainter p(this);
    // Picture pixels are region pixels: drawn at the top-left, never scaled.
    p.drawPixmap(0, 0, dibujo_);
}

// A new list is read into shapes at once, so that the first pointer move over
// it is as quick as the others.
void TMapImage::SetMap(const QStringList& lineas) {
    fmap = lineas;
    indice_.preparar(fmap);
}

void TMapImage::CargarMapa(const QString& archivo) {
    fmap = mapimg::leerArchivoRegiones(archivo);
    indice_.preparar(fmap);
}

void TMapImage::setCursorNumero(qint16 numero) {
    cursorActual_ = numero;
    // crDefault clears the widget's own cursor, so the parent's cursor shows through.
    if (numero == cursores::crDefault)
        unsetCursor();
    else
        setCursor(cursores::cursor(numero));
}

void TMapImage::SetMapCursors(int index, qint16 valor) {
    if (index == 0)
        fmapcursor = valor;
    else
        fcursor = valor;
    // Index 0 sets the map cursor and any other value sets the no-map cursor; either way the
    // cursor is chosen again at once from a hit test at the pointer.
    setCursorNumero(GetMapAtCursorPos() >= 0 ? fmapcursor : fcursor);
    // Setting the pointer where it is makes the system show the new cursor
    // without waiting for a move.
    QCursor::setPos(QCursor::pos());
}

int TMapImage::getmap(int X, int Y) {
    // MouseMove sets finmove just before emitting OnMouseMove, so the handler's first call returns
    // that move's index without a scan. Clearing the flag makes every later call search again.
    if (finmove) {
        finmove = false;
        return factmap;
    }
    factmap = indice_.buscar(fmap, X, Y);
    finmove = false;
    return factmap;
}

int TMapImage::GetMapAtCursorPos() {
    const QPoint p = mapFromGlobal(QCursor::pos());
    return getmap(p.x(), p.y());
}

QString TMapImage::GetDescription(int Index) const {
    if (Index < 0 || Index >= fmap.size())
        throw mapimg::ErrorIndice(Index);
    return mapimg::descripcion(fmap[Index]);
}

void TMapImage::SetDescription(int Index, const QString& Value) {
    if (Index < 0 || Index >= fmap.size())
        throw mapimg::ErrorIndice(Index);
    fmap[Index] = mapimg::conDescripcion(fmap[Index], Value);
}

QRegion TMapImage::createregion(int Index) const {
    if (Index < 0)
        throw mapimg::ErrorIndice(Index);
    if (Index >= fmap.size())
        return {};
    QRegion r = mapimg::lineregion(fmap[Index]);
    for (qsizetype i = Index + 1; i < fmap.size(); ++i)
        r -= mapimg::lineregion(fmap[i]);
    return r;
}

void TMapImage::OffsetMap(int Index, int dx, int dy) {
    if (Index < 0 || Index >= fmap.size())
        throw mapimg::ErrorIndice(Index);
    fmap[Index] = mapimg::desplazada(fmap[Index], dx, dy);
}

void TMapImage::MouseMove(Qt::KeyboardModifiers Shift, int X, int Y) {
    // Cleared first so that the hit test below searches rather than reuse an earlier result.
    finmove = false;
    const int i = getmap(X, Y);
    setCursorNumero(i == -1 ? fcursor : fmapcursor);
    // The handler's first hit test answers with this index without a scan.
    finmove = true;
    emit OnMouseMove(Shift, X, Y);
}

void TMapImage::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseMove(e->modifiers(), p.x(), p.y());
}

void TMapImage::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Remembers a left press so the release can tell whether it completes a click.
    if (e->button() == Qt::LeftButton)
        presionado_ = true;
    emit OnMouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void TMapImage::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // A click is a left press followed by a left release inside the widget; releasing outside the
    // widget emits no OnClick, but OnMouseUp is still sent.
    const bool click = presionado_ && e->button() == Qt::LeftButton && rect().contains(p);
    if (e->button() == Qt::LeftButton)
        presionado_ = false;
    if (click)
        emit OnClick();
    emit OnMouseUp(e->button(), e->modifiers(), p.x(), p.y());
}

void TMapImage::leaveEvent(QEvent* e) {
    // The base handling runs before OnMouseLeave is emitted.
    QWidget::leaveEvent(e);
    emit OnMouseLeave();
}
