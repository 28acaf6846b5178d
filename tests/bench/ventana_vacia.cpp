// The start-up benchmark's yardstick: an empty main window shown maximized,
// in a program linked with the same Qt modules as Zeagron, so that loading
// and relocating them is counted on both sides.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.showMaximized();
    return app.exec();
}
