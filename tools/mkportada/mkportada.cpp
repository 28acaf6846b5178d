// Draws the home picture of the main window into the program folder at build
// time, so that the program reads it instead of drawing it at every start.
// Usage: mkportada <file>

#include "arte.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Uso: mkportada <archivo>\n");
        return 2;
    }
    if (!arte::guardarPixeles(arte::portada(), QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "No se pudo escribir %s\n", argv[1]);
        return 1;
    }
    return 0;
}
