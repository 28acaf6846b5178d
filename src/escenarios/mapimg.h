#pragma once
// TMapImage: a picture with clickable regions. It shows its picture at the
// picture's own size (never stretched, so region coordinates are picture
// pixels) and keeps beside it the region list Map, one region per line (see
// regionesmapa.h for the line format). It tells which region lies under a
// point (later lines lie on top), gives and edits descriptions, and shows the
// hand cursor while the pointer is over a region.
//
// The control knows nothing of the database: what a description or a line
// index means is the business of the window that uses it.

#include "regionesmapa.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

// Screen-wide cursor numbers, shared by every map picture: a window asks for a
// cursor by number and the program registers the picture behind a number.
namespace cursores {

inline constexpr qint16 crDefault = 0; // the default pointer
inline constexpr qint16 crArrow = -2;  // the arrow
inline constexpr qint16 crMano = 39;   // the hand over a map region ("HANDCUR")

// Registers a cursor under a number, replacing what was there.
void registrar(qint16 numero, const QCursor& cursor);
// The cursor registered under a number (the arrow for an unknown number).
QCursor cursor(qint16 numero);
// The program's hand cursor "HANDCUR": a monochrome 32 x 32 hand pointing to
// the upper left, hot spot on its top-left pixel.
QCursor handcur();

} // namespace cursores

namespace mapimg {
// Reads a picture file; ErrorArchivo when it is missing or not a picture.
QImage leerImagen(const QString& archivo);
} // namespace mapimg

class TMapImage : public QWidget {
    Q_OBJECT
public:
    explicit TMapImage(QWidget* owner = nullptr);
    ~TMapImage() override;

    // The picture. Loading replaces it and, with AutoSize, resizes the control
    // to it; a file that cannot be read raises mapimg::ErrorArchivo and leaves
    // the picture as it was.
    void CargarImagen(const QString& archivo);
    void setImagen(const QPixmap& imagen);
    QPixmap imagen() const { return imagen_; }
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool valor);
    // A transparent picture lets the window show through where the picture
    // has the colour of its bottom-left pixel.
    bool Transparent() const { return transparente_; }
    void setTransparent(bool valor);
    // Always false: the picture is never stretched.
    bool Stretch() const { return fstretch; }

    // The region list. Callers may change it directly or load it from a file.
    QStringList& Map() { return fmap; }
    const QStringList& Map() const { return fmap; }
    void SetMap(const QStringList& lineas);
    // Loads a region file into Map; raises mapimg::ErrorArchivo when the file
    // cannot be opened (Map is then left as it was).
    void CargarMapa(const QString& archivo);

    qint16 MapCursor() const { return fmapcursor; }
    void setMapCursor(qint16 valor) { SetMapCursors(0, valor); }
    qint16 NoMapCursor() const { return fcursor; }
    void setNoMapCursor(qint16 valor) { SetMapCursors(1, valor); }
    void SetMapCursors(int index, qint16 valor);
    // The control's own cursor number (what it shows now).
    qint16 Cursor() const { return cursorActual_; }
    void setCursorNumero(qint16 numero);

    // Index of the topmost region holding the point (client pixels); -1 for
    // none. During a mouse move the first call answers from the move's own
    // hit test.
    int getmap(int X, int Y);
    // getmap at the pointer's current position.
    int GetMapAtCursorPos();
    // Description of line Index; raises mapimg::ErrorIndice outside the list.
    QString GetDescription(int Index) const;
    void SetDescription(int Index, const QString& Value);
    // The area of line Index that no later line covers; empty when Index is
    // past the list.
    QRegion createregion(int Index) const;
    void OffsetMap(int Index, int dx, int dy);

    QSize sizeHint() const override;

signals:
    // The mouse events of the control, in client pixels.
    void OnMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnClick();
    void OnMouseLeave();

protected:
    // The hit test of a pointer move: sets the cursor and keeps the index for
    // the OnMouseMove handler, then runs it.
    virtual void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);

    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void ajustarTamano();
    void prepararDibujo();

    bool fstretch = false;
    QStringList fmap;
    qint16 fmapcursor = cursores::crMano;
    qint16 fcursor = cursores::crDefault;
    int factmap = -1;
    bool finmove = false;

    mapimg::IndiceRegiones indice_;
    QPixmap imagen_;
    QPixmap dibujo_; // the picture as drawn (with its transparency applied)
    bool autoSize_ = true;
    bool transparente_ = false;
    qint16 cursorActual_ = cursores::crDefault;
    bool presionado_ = false;
};
