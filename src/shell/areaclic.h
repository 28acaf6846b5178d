#pragma once
// A transparent click area laid over a button drawn on a picture: it paints
// nothing, shows the hand pointer while enabled, and reports left clicks and
// context-menu requests.

#include <QWidget>

class AreaClic : public QWidget {
    Q_OBJECT
public:
    AreaClic(const QString& nombre, QSize tamano, QWidget* parent);

signals:
    void clic();
    void menuContextual(const QPoint& global);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void changeEvent(QEvent* e) override;
};
