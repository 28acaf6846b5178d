#pragma once
// A small reader of region files for the data tests: the lines as the map
// picture reads them, and which region lies on top at a point.

#include <QPoint>
#include <QRegion>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

struct ArchivoRegiones {
    bool leido = false;
    bool conBom = false;
    bool soloCrLf = true;
    QStringList lineas;
    QVector<QRegion> formas; // one per line

    static ArchivoRegiones leer(const QString& ruta);

    // Text after the last comma, empty when it is a number or there is none.
    static QString descripcion(const QString& linea);
    // The topmost region at a point, -1 for none.
    int regionEn(QPoint p) const;
    // Regions that lie on top somewhere in a picture of that size.
    QSet<int> alcanzables(QSize tamano) const;
};
