#pragma once
// A picture drawn as it is, at its own size, with no frame and no text: the
// main window's home picture. The image may be a view of a mapped file; only
// the rows a paint needs are touched.

#include <QImage>
#include <QWidget>

class Lamina : public QWidget {
public:
    explicit Lamina(QImage imagen, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage imagen_;
};
