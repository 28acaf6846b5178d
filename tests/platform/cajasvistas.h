#pragma once
// Watches the real message boxes a test makes the program show: each one is
// recorded as the user sees it once it is up (text, format, size, the free
// screen it stands on), then closed with its last button ("Aceptar", or
// "No" for a question). Lets a test go through the real box, which the
// scripted dialogs never show.

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

struct CajaVista {
    QString texto;
    QString titulo;
    Qt::TextFormat formatoCaja = Qt::AutoText;
    Qt::TextFormat formatoEtiqueta = Qt::AutoText;
    QRect geometria;
    QRect pantalla;           // free part of its screen
    bool textoDentro = false; // the text's label lies wholly inside the box
};

class CajasVistas : public QObject {
public:
    CajasVistas();

    QList<CajaVista> vistas;

private:
    void revisar();
    QTimer reloj_;
};
