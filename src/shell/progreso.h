#pragma once
// The small window that shows how far the regions import has gone: a caption
// and a bar, no frame of its own, centred on the screen. It blocks the other
// windows while it is shown, so nothing else runs against the tables being
// replaced.

#include <QDialog>

class QLabel;
class QProgressBar;

class TFProgreso : public QDialog {
    Q_OBJECT
public:
    explicit TFProgreso(QWidget* parent = nullptr);

    QLabel* Label1;
    QProgressBar* barra;

    // Sets the bar to paso and lets the window repaint (user input waits).
    void avanzar(int paso);

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};
