#pragma once
// The fields of one archive row, read and checked against their column
// (type, length, default) into values ready to bind: a bad value names its
// member, line and field.

#include "lineasrespaldo.h"
#include "respaldo.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <vector>

namespace store::respaldo {

// A value ready to bind.
struct Valor {
    enum Clase { Nulo, Entero, Real, Texto } clase = Nulo;
    qint64 entero = 0;
    double real = 0;
    QByteArrayView texto;

    static Valor deEntero(qint64 n) {
        Valor v;
        v.clase = Entero;
        v.entero = n;
        return v;
    }
    static Valor deReal(double x) {
        Valor v;
        v.clase = Real;
        v.real = x;
        return v;
    }
    static Valor deTexto(QByteArrayView t) {
        Valor v;
        v.clase = Texto;
        v.texto = t;
        return v;
    }
};

// "member, line N", how every message of a restore places a fault.
QString donde(const Tabla& t, int linea);

// Reads the current row of l into v (one value per column of t; columns
// past the row's end take their default). largos holds each column's
// declared text length, 0 for none. Throws ErrorArchivo on a bad row.
void leerFila(const Tabla& t, const QList<int>& largos, LectorFilas& l, std::vector<Valor>& v);

} // namespace store::respaldo
