#pragma once
// The small window that shows how far the regions import has gone: a caption,
// a bar and a button to cancel, no frame of its own, centred on the screen.
// It blocks the other windows while it is shown, so nothing else runs against
// the tables being replaced.

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

class TFProgreso : public QDialog {
    Q_OBJECT
public:
    explicit TFProgreso(QWidget* parent = nullptr);

    QLabel* Label1;
    QProgressBar* barra;
    QPushButton* btnCancelar;

    // Sets the bar to paso and lets the window repaint (user input waits).
    void avanzar(int paso);
    // Called often while the import runs: now and then lets the window
    // repaint and move and the button be pressed; false once it was pressed.
    bool latir();
    // Says the import saves what it copied: the commit that follows can no
    // longer be cancelled and lets the window wait (most of a second for the
    // largest regions files, longer on a slow disk), so the window shows it
    // before it starts.
    void guardar();
    // Ready for a new import: not cancelled, the button enabled, the caption
    // of the import.
    void reiniciar();
    bool cancelado() const { return cancelado_; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // Escape cancels, like the button; the window never closes by itself.
    void reject() override;

private:
    void cancelar();

    bool cancelado_ = false;
    QElapsedTimer ultimo_;
};

// Installed at start-up: while the database waits for a file another program
// holds, a small notice says so (it hides itself once the waiting stops).
void instalarAvisoEspera();
