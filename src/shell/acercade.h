#pragma once
// The about box: a borderless 500 x 500 picture. It closes on Escape and on a
// click on the picture, and on nothing else.

#include <QDialog>

class QLabel;

class TfrmAcercade : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAcercade(QWidget* parent = nullptr);

    void centrarSobre(QWidget* ventana);

    QLabel* Image1;

public slots:
    void FormKeyDown(QKeyEvent* e);
    void Image1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
};

extern TfrmAcercade* frmAcercade;
