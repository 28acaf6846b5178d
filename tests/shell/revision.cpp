/*
 * Checks a window against a fixed screen and lists the captions its controls cannot show whole.
 * tamano compares the window's current size and its minimum size with kPantalla, allowing
 * kBarraTitulo above the window. textosCortados runs five scans in a fixed order: labels, buttons,
 * group box titles, non-editable combo boxes, then table headings. Each scan appends one Spanish
 * text per fault to the same list. Each scan skips controls the window would not show, measures
 * the text with the control's font or style, and compares it with the room left after aLaVista
 * cuts the control by its containers. An empty list means nothing was found.
 */
#include "revision.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextDocument>

namespace revision {
namespace {

// Names a control in messages: its class name from the meta-object, then its object name in
// guillemets. An unnamed control gets empty guillemets.
QString nombre(const QWidget* w) {
    const QString n = w->objectName();
    return QStringLiteral("%1 «%2»").arg(QString::fromLatin1(w->metaObject()->className()), n);
}

// The width and height of a control that the window shows: its rectangle
// cut by every container up to the window. What lies in a scroll area is
// reached by scrolling, so the clipping stops there.
QSize aLaVista(const QWidget* w, const QWidget* ventana) {
    // r starts in w's own coordinates. Each pass moves it into the parent's coordinates by the
    // child's position, then intersects it with the parent's rectangle. For example, a 200 px
    // label at x = 150 in a 300 px frame becomes 150..349 and is cut to 150..299, so 150 px wide.
    QRect r = w->rect();
    const QWidget* hijo = w;
    // hijo trails p by one level. The loop ends once hijo is the window itself, so a window passed
    // as w is never cut.
    for (const QWidget* p = w->parentWidget(); p && hijo != ventana; hijo = p, p = p->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        if (area && area->viewport() == p)
            break;
        r.translate(hijo->pos());
        r &= p->rect();
    }
    // Containers that do not overlap leave an invalid rectangle, which is reported as 0 x 0 rather
    // than as a negative size.
    return r.isValid() ? r.size() : QSize(0, 0);
}

// findChildren also returns controls of dialogs parented under the window. The window() test keeps
// only controls that belong to this window itself.
bool mostrado(const QWidget* w, const QWidget* ventana) {
    return w->isVisibleTo(ventana) && w->window() == ventana;
}

// Removes mnemonic markers before measuring. Each "&&" is first parked as \x01 so that it survives
// as a single "&". For example, "Guardar && &salir" becomes "Guardar & salir".
QString sinAtajo(QString t) {
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(u'\x01', u'&');
    return t;
}

// The width of each line a label shows, as it lays it out: rich text
// through a document, plain text line by line.
int anchoTexto(const QLabel* l) {
    // AutoText counts as rich text only when Qt::mightBeRichText finds markup, which is the same
    // test QLabel applies.
    const bool rico =
        l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (rico) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        // The margin is set to zero because the label's own margin and indent are subtracted from
        // the room separately.
        doc.setDocumentMargin(0);
        doc.setHtml(l->text());
        // idealWidth is fractional. It is rounded up so that a partly needed pixel still counts.
        return qCeil(doc.idealWidth());
    }
    int ancho = 0;
    for (const QString& linea : l->text().split(u'\n'))
        ancho = std::max(ancho, l->fontMetrics().horizontalAdvance(linea));
    return ancho;
}

void etiquetas(const QWidget* ventana, QStringList& p) {
    for (const QLabel* l : ventana->findChildren<QLabel*>()) {
        // Hidden labels, blank captions and labels that show a pixmap are not checked.
        if (!mostrado(l, ventana) || l->text().trimmed().isEmpty() || !l->pixmap().isNull())
            continue;
        const QSize vista = aLaVista(l, ventana);
        // The part of the label's width that its containers hide. A 200 px label of which 150 px
        // are seen gives 50.
        const int recorte = l->width() - vista.width();
        // A negative indent is treated as no indent.
        const int sangria = l->indent() > 0 ? l->indent() : 0;
        // For example, a contents width of 200, margin 2, no indent and recorte 50 leave 200 − 4 −
        // 0 − 50 = 146 px.
        const int lugar = l->contentsRect().width() - 2 * l->margin() - sangria - recorte;
        // A caption that already carries an ellipsis is reported as shortened, whatever its
        // measured width.
        if (l->text().contains(u'…'))
            p << nombre(l) + QStringLiteral(" muestra «%1» abreviado").arg(l->text());
        else if (l->wordWrap()) {
            // Wrapped text is checked downwards: the height it needs at the visible width against
            // the visible height.
            const int alto = l->heightForWidth(l->width() - recorte);
            if (alto > vista.height())
                p << nombre(l) + QStringLiteral(" «%1» necesita %2 px de alto y tiene %3")
                                     .arg(l->text())
                                     .arg(alto)
                                     .arg(vista.height());
        } else if (anchoTexto(l) > lugar) {
            p << nombre(l) +
                     QStringLiteral(" «%1» necesita %2 px y tiene %3").arg(l->text()).arg(anchoTexto(l)).arg(lugar);
        }
    }
}

void botones(const QWidget* ventana, QStringList& p) {
    for (const QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) {
        // Buttons without text have nothing to cut.
        if (!mostrado(b, ventana) || b->text().isEmpty())
            continue;
        // The style sub-element that holds the caption for this kind of button. Any other kind of
        // button is skipped.
        QStyle::SubElement contenido;
        if (qobject_cast<const QPushButton*>(b))
            contenido = QStyle::SE_PushButtonContents;
        else if (qobject_cast<const QCheckBox*>(b))
            contenido = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(b))
            contenido = QStyle::SE_RadioButtonContents;
        else
            continue; // tool buttons: a tool bar that lacks room offers them in its menu
        // The option is filled with the button's text, icon and icon size, so the style lays out
        // the contents rectangle for these.
        QStyleOptionButton opcion;
        opcion.initFrom(b);
        opcion.text = b->text();
        opcion.icon = b->icon();
        opcion.iconSize = b->iconSize();
        const int recorte = b->width() - aLaVista(b, ventana).width();
        const int lugar = b->style()->subElementRect(contenido, &opcion, b).width() - recorte;
        // Measured without mnemonic markers, and the same text is printed in the message.
        int necesita = b->fontMetrics().horizontalAdvance(sinAtajo(b->text()));
        // An icon adds its width plus a fixed 4 px.
        if (!b->icon().isNull())
            necesita += b->iconSize().width() + 4;
        if (necesita > lugar)
            p << nombre(b) + QStringLiteral(" «%1» necesita %2 px y tiene %3")
                                 .arg(sinAtajo(b->text()))
                                 .arg(necesita)
                                 .arg(lugar);
    }
}

void grupos(const QWidget* ventana, QStringList& p) {
    for (const QGroupBox* g : ventana->findChildren<QGroupBox*>()) {
        if (!mostrado(g, ventana) || g->title().isEmpty())
            continue;
        // The option is built from the box itself. When the box is checkable, the checkbox
        // sub-control shifts the label rectangle returned by the style.
        QStyleOptionGroupBox opcion;
        opcion.initFrom(g);
        opcion.text = g->title();
        opcion.textAlignment = g->alignment();
        opcion.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable())
            opcion.subControls |= QStyle::SC_GroupBoxCheckBox;
        opcion.lineWidth = 1;
        const QRect titulo = g->style()->subControlRect(QStyle::CC_GroupBox, &opcion, QStyle::SC_GroupBoxLabel, g);
        // The title's rectangle is in the box's own coordinates, so it is compared with the width
        // of the box that is seen.
        const int lugar = aLaVista(g, ventana).width();
        // QRect::right is inclusive, so the reach is printed as right() + 1. A title at x = 8 that
        // is 100 px wide has right() = 107 and is reported as reaching 108.
        if (titulo.right() >= lugar || titulo.left() < 0)
            p << nombre(g) + QStringLiteral(" título «%1» llega a %2 px y el marco tiene %3")
                                 .arg(g->title())
                                 .arg(titulo.right() + 1)
                                 .arg(lugar);
    }
}

// The chosen item of a drop-down list.
void listas(const QWidget* ventana, QStringList& p) {
    for (const QComboBox* c : ventana->findChildren<QComboBox*>()) {
        // Editable combo boxes and those with no chosen text are skipped.
        if (!mostrado(c, ventana) || c->isEditable() || c->currentText().isEmpty())
            continue;
        QStyleOptionComboBox opcion;
        opcion.initFrom(c);
        opcion.editable = false;
        opcion.frame = c->hasFrame();
        opcion.currentText = c->currentText();
        // With every sub-control set, the style returns the edit field apart from the arrow; that
        // field is the text's room.
        opcion.subControls = QStyle::SC_All;
        const int recorte = c->width() - aLaVista(c, ventana).width();
        const int lugar =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, c).width() - recorte;
        const int necesita = c->fontMetrics().horizontalAdvance(c->currentText());
        if (necesita > lugar)
            p << nombre(c) +
                     QStringLiteral(" «%1» necesita %2 px y tiene %3").arg(c->currentText()).arg(necesita).arg(lugar);
    }
}

// The headings of a grid's columns, each in the width of its column (a
// grid of many columns may scroll sideways).
void encabezados(const QWidget* ventana, QStringList& p) {
    for (const QTableView* t : ventana->findChildren<QTableView*>()) {
        // A grid without a model has no heading text to read.
        if (!mostrado(t, ventana) || !t->model())
            continue;
        const QHeaderView* h = t->horizontalHeader();
        if (h->isHidden())
            continue;
        // The header margin is counted on both sides of a section.
        const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString texto = t->model()->headerData(i, Qt::Horizontal).toString();
            // The room is the section's width less both margins. Hidden sections were skipped just
            // above.
            const int lugar = h->sectionSize(i) - margen;
            int necesita = h->fontMetrics().horizontalAdvance(texto);
            // A heading that wraps needs its widest word across and its
            // lines down.
            if (h->defaultAlignment() & Qt::TextWordWrap) {
                // With wrapping, the width needed is that of the widest single word.
                necesita = 0;
                for (const QString& palabra : texto.split(u' ', Qt::SkipEmptyParts))
                    necesita = std::max(necesita, h->fontMetrics().horizontalAdvance(palabra));
                const QRect lineas =
                    h->fontMetrics().boundingRect(QRect(0, 0, std::max(lugar, 1), 10000), int(Qt::TextWordWrap), texto);
                // The height is compared with the header's height less the same margin.
                if (lineas.height() > h->height() - margen)
                    p << nombre(t) + QStringLiteral(" columna «%1» necesita %2 px de alto y tiene %3")
                                         .arg(texto)
                                         .arg(lineas.height())
                                         .arg(h->height() - margen);
            }
            // Empty headings are never reported for width.
            if (!texto.isEmpty() && necesita > lugar)
                p << nombre(t) +
                         QStringLiteral(" columna «%1» necesita %2 px y tiene %3").arg(texto).arg(necesita).arg(lugar);
        }
    }
}

} // namespace

QStringList tamano(const QWidget* v) {
    QStringList p;
    // A size fits when its width is within the screen and its height plus the title bar is too.
    // For example, 1366 x 690 fits (690 + 30 = 720), but 1366 x 691 does not.
    auto cabe = [](const QSize& s) {
        return s.width() <= kPantalla.width() && s.height() + kBarraTitulo <= kPantalla.height();
    };
    if (!cabe(v->size()))
        p << QStringLiteral("%1 mide %2 x %3 más la barra de título").arg(nombre(v)).arg(v->width()).arg(v->height());
    // Taken dimension by dimension from the larger of the set minimum and the layout's hint: the
    // smallest size the window can be shrunk to.
    const QSize minimo = v->minimumSize().expandedTo(v->minimumSizeHint());
    if (!cabe(minimo))
        p << QStringLiteral("%1 no baja de %2 x %3 más la barra de título")
                 .arg(nombre(v))
                 .arg(minimo.width())
                 .arg(minimo.height());
    return p;
}

// The scans share one list, so the faults appear grouped in the order of these calls.
QStringList textosCortados(const QWidget* ventana) {
    QStringList p;
    etiquetas(ventana, p);
    botones(ventana, p);
    grupos(ventana, p);
    listas(ventana, p);
    encabezados(ventana, p);
    return p;
}

} // namespace revision
