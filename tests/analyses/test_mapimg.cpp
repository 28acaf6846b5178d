// The map picture: region files, the hit test of each shape, descriptions,
// line edits, areas, the cursor and the cached index of a pointer move.

#include "mapasdeprueba.h"
#include "mapimg.h"

#include <QApplication>
#include <QBitmap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using mapimg::kNoNumero;

class TestMapImg : public QObject {
    Q_OBJECT

private slots:
    // Each slot whose name ends in _data builds the table of rows for the slot of the same name
    // without it, and Qt Test runs that slot once per row, reading the row's values through
    // QFETCH.
    void convertirEntero_data();
    void convertirEntero();
    void nextintCortaCampos();

    void lineasDelArchivo_data();
    void lineasDelArchivo();
    void archivoFaltante();

    void aciertos_data();
    void aciertos();
    void poligonoYaElipseComoRegiones();
    void poligonoDeMasDe500Puntos();
    void lineasMalformadasNoFallan();

    void descripciones_data();
    void descripciones();
    void cambiarDescripcion_data();
    void cambiarDescripcion();
    void desplazar_data();
    void desplazar();
    void indicesFueraDeLaLista();
    void regionVisibleDeUnaLinea();
    void listaModificadaSeReleee();

    void imagenASuTamano();
    void cursorSobreRegiones();
    void indiceGuardadoDuranteUnMovimiento();
    void cursorMano();
};

// Rows show the rules: leading spaces and a sign are accepted, "$" and "0x" both mean hexadecimal,
// and a sign may come before the prefix. A trailing space, a lone sign or prefix, a word and a
// decimal all fail.
void TestMapImg::convertirEntero_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("convierte");
    QTest::addColumn<int>("valor");
    QTest::newRow("digitos") << "120" << true << 120;
    QTest::newRow("espacios delante") << "  12" << true << 12;
    QTest::newRow("mas") << "+7" << true << 7;
    QTest::newRow("menos") << "-35" << true << -35;
    QTest::newRow("hex con $") << "$1F" << true << 31;
    QTest::newRow("hex con 0x") << "0x10" << true << 16;
    QTest::newRow("hex negativo") << "-$10" << true << -16;
    QTest::newRow("maximo") << "2147483647" << true << 2147483647;
    // The minimum is written as -2147483647 - 1 because 2147483648 does not fit in int, so the
    // literal -2147483648 would be the negation of a wider type.
    QTest::newRow("minimo") << "-2147483648" << true << int(-2147483647 - 1);
    // One past the int maximum must be reported as a failure rather than wrap around.
    QTest::newRow("fuera de rango") << "2147483648" << false << 0;
    QTest::newRow("espacio detras") << "12 " << false << 0;
    QTest::newRow("vacio") << "" << false << 0;
    QTest::newRow("solo signo") << "-" << false << 0;
    QTest::newRow("solo prefijo") << "$" << false << 0;
    QTest::newRow("palabra") << "Sur" << false << 0;
    QTest::newRow("decimal") << "1.5" << false << 0;
}

void TestMapImg::convertirEntero() {
    QFETCH(QString, texto);
    QFETCH(bool, convierte);
    QFETCH(int, valor);
    const auto r = mapimg::convertirEntero(texto);
    // The value is compared only when a conversion is expected, since dereferencing an empty
    // optional is undefined.
    QCOMPARE(r.has_value(), convierte);
    if (convierte)
        QCOMPARE(*r, valor);
}

// nextint reads the text up to the next comma and removes that field and its comma from resto. A
// field that is not a number gives kNoNumero. Trace: "10,,abc,-4, 7" gives 10, then the empty
// field, "abc", -4 and " 7" (a leading space is allowed), and finally the empty rest.
void TestMapImg::nextintCortaCampos() {
    QString resto = QStringLiteral("10,,abc,-4, 7");
    QCOMPARE(mapimg::nextint(resto), 10);
    QCOMPARE(resto, QStringLiteral(",abc,-4, 7"));
    QCOMPARE(mapimg::nextint(resto), kNoNumero); // empty field
    QCOMPARE(mapimg::nextint(resto), kNoNumero); // a word
    QCOMPARE(mapimg::nextint(resto), -4);
    QCOMPARE(mapimg::nextint(resto), 7); // the last field, without a comma
    QVERIFY(resto.isEmpty());
    QCOMPARE(mapimg::nextint(resto), kNoNumero); // used up
}

// Each row pairs a file's raw bytes with its expected lines. CR LF, a lone LF and a lone CR each
// end a line, and empty lines between them are kept. A final break adds no empty line ("CR LF"
// gives two lines), yet input that is nothing but one break gives one empty line.
void TestMapImg::lineasDelArchivo_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lineas");
    QTest::newRow("CR LF") << QByteArray("r,0,0,1,1,A\r\nr,1,1,2,2,B\r\n") << QStringList{"r,0,0,1,1,A", "r,1,1,2,2,B"};
    QTest::newRow("LF y CR mezclados") << QByteArray("a\nb\rc\r\nd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("lineas vacias conservadas") << QByteArray("a\r\n\r\n\nb") << QStringList{"a", "", "", "b"};
    QTest::newRow("vacio") << QByteArray() << QStringList{};
    QTest::newRow("un salto") << QByteArray("\r\n") << QStringList{""};
    // With no byte-order mark, the bytes are read as Windows-1252, as the row's expected text
    // shows.
    QTest::newRow("Windows-1252") << QByteArray("r,0,0,1,1,Ca\xF1\x61\x64\x61 \x80\x93")
                                  << QStringList{QStringLiteral("r,0,0,1,1,Cañada €“")};
    QTest::newRow("UTF-8 con marca") << QByteArray("\xEF\xBB\xBFr,0,0,1,1,Jun\xC3\xADn\r\n")
                                     << QStringList{QStringLiteral("r,0,0,1,1,Junín")};
    // The length is passed explicitly because the literal contains NUL bytes, where QByteArray
    // would otherwise stop. The mark is dropped, and line breaks are found in the 16-bit text in
    // either byte order.
    QTest::newRow("UTF-16 LE con marca") << QByteArray("\xFF\xFE"
                                                       "a\0\xED\0\n\0b\0",
                                                       10)
                                         << QStringList{QStringLiteral("aí"), QStringLiteral("b")};
    QTest::newRow("UTF-16 BE con marca") << QByteArray("\xFE\xFF\0a\0\xED\0\r\0b", 10)
                                         << QStringList{QStringLiteral("aí"), QStringLiteral("b")};
}

void TestMapImg::lineasDelArchivo() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lineas);
    QCOMPARE(mapimg::decodificarLineas(bytes), lineas);
}

void TestMapImg::archivoFaltante() {
    TMapImage mapa;
    mapa.SetMap({QStringLiteral("r,0,0,5,5")});
    // A missing map file throws ErrorArchivo, and the list already loaded stays as it was. A
    // missing picture also throws.
    QVERIFY_THROWS_EXCEPTION(mapimg::ErrorArchivo, mapa.CargarMapa(QStringLiteral("/no/existe/mapa.map")));
    QCOMPARE(mapa.Map().size(), 1); // left as it was
    QVERIFY_THROWS_EXCEPTION(mapimg::ErrorArchivo, mapa.CargarImagen(QStringLiteral("/no/existe/mapa.png")));

    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("x.map"));
    // The empty middle line survives the round trip through the file, so line indices still match
    // the file's lines.
    pruebamapas::escribirMapa(archivo, {QStringLiteral("r,0,0,10,10,A"), QString(), QStringLiteral("c,0,0,4")});
    mapa.CargarMapa(archivo);
    QCOMPARE(mapa.Map(), (QStringList{QStringLiteral("r,0,0,10,10,A"), QString(), QStringLiteral("c,0,0,4")}));
}

// getmap returns the index of the last line whose shape holds the point, or -1. Each row names the
// lines, a point and the expected index.
void TestMapImg::aciertos_data() {
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QPoint>("punto");
    QTest::addColumn<int>("indice");

    const QStringList superpuestos{"r,0,0,20,20", "r,10,10,30,30"};
    // (15, 15) lies in both rectangles, and the later line wins because it lies on top.
    QTest::newRow("superpuestos: en ambos gana el ultimo") << superpuestos << QPoint(15, 15) << 1;
    QTest::newRow("superpuestos: solo el primero") << superpuestos << QPoint(5, 5) << 0;
    QTest::newRow("superpuestos: fuera") << superpuestos << QPoint(35, 5) << -1;

    const QStringList r{"r,0,0,10,10"};
    // A rectangle is r,left,top,right,bottom with the right and bottom edges left out, so
    // r,0,0,10,10 covers x and y from 0 to 9.
    QTest::newRow("rectangulo: esquina superior izquierda") << r << QPoint(0, 0) << 0;
    QTest::newRow("rectangulo: esquina inferior derecha") << r << QPoint(9, 9) << 0;
    QTest::newRow("rectangulo: borde derecho fuera") << r << QPoint(10, 5) << -1;
    QTest::newRow("rectangulo: borde inferior fuera") << r << QPoint(5, 10) << -1;
    QTest::newRow("rectangulo: a la izquierda") << r << QPoint(-1, 5) << -1;
    // Corners given in reverse are not swapped: the rectangle is empty.
    QTest::newRow("rectangulo con esquinas invertidas") << QStringList{"r,10,10,0,0"} << QPoint(5, 5) << -1;
    // Fields may be written in hexadecimal with either prefix, so $A and 10 are both ten.
    QTest::newRow("rectangulo en hexadecimal") << QStringList{"r,$0,0x0,$A,10"} << QPoint(9, 9) << 0;
    // With the right and bottom fields missing, the rectangle has no right or bottom limit.
    QTest::newRow("rectangulo sin esquina: llega al infinito") << QStringList{"r,0,0"} << QPoint(5000, 5000) << 0;

    // c,left,top,right,bottom is the ellipse inscribed in that box. With only three numbers the
    // shape is a circle; here its box spans 0 to 20 on both axes.
    const QStringList circulo{"c,0,0,20"};
    QTest::newRow("circulo: centro") << circulo << QPoint(10, 10) << 0;
    QTest::newRow("circulo: borde izquierdo dentro") << circulo << QPoint(0, 10) << 0;
    QTest::newRow("circulo: ultima columna") << circulo << QPoint(19, 10) << 0;
    QTest::newRow("circulo: borde derecho fuera") << circulo << QPoint(20, 10) << -1;
    QTest::newRow("circulo: borde superior dentro") << circulo << QPoint(10, 0) << 0;
    QTest::newRow("circulo: ultima fila") << circulo << QPoint(10, 19) << 0;
    QTest::newRow("circulo: borde inferior fuera") << circulo << QPoint(10, 20) << -1;
    // (1, 1) is inside the box but outside the round outline.
    QTest::newRow("circulo: esquina de la caja fuera") << circulo << QPoint(1, 1) << -1;
    // "Lago" is not a number, so it becomes the description and the circle keeps its three-number
    // form.
    QTest::newRow("circulo con descripcion") << QStringList{"c,0,0,20,Lago"} << QPoint(10, 19) << 0;
    QTest::newRow("circulo con descripcion: fuera") << QStringList{"c,0,0,20,Lago"} << QPoint(10, 20) << -1;
    const QStringList elipse{"c,0,0,20,10"};
    QTest::newRow("elipse: dentro") << elipse << QPoint(10, 9) << 0;
    // (10, 15) would be inside the circle c,0,0,20, but this ellipse's box ends at y = 10.
    QTest::newRow("elipse: debajo, donde el circulo llegaria") << elipse << QPoint(10, 15) << -1;
    QTest::newRow("elipse: extremo izquierdo") << elipse << QPoint(0, 5) << 0;
    QTest::newRow("elipse: extremo derecho") << elipse << QPoint(19, 5) << 0;

    const QStringList indices{"r,0,0,50,50", "", "R,0,0,50,50", "r,0,0,5,5"};
    QTest::newRow("vacia y letra mayuscula no tapan") << indices << QPoint(20, 20) << 0;
    QTest::newRow("la cuarta linea conserva su indice") << indices << QPoint(2, 2) << 3;
    QTest::newRow("C y P mayusculas nunca aciertan")
        << QStringList{"C,0,0,20", "P,0,0,10,0,10,10,0,10"} << QPoint(5, 5) << -1;
    QTest::newRow("letra desconocida") << QStringList{"x,0,0,10,10"} << QPoint(5, 5) << -1;
    QTest::newRow("lista vacia") << QStringList{} << QPoint(0, 0) << -1;

    // A polygon is p followed by x,y pairs, and a trailing field that is not a number is its
    // description. The fill follows Qt's region rule: the top-left vertex (10, 10) is in, while
    // the right end (60, 10) and the bottom vertex (35, 50) are out.
    const QStringList triangulo{"p,10,10,60,10,35,50,Norte"};
    QTest::newRow("triangulo: interior") << triangulo << QPoint(35, 20) << 0;
    QTest::newRow("triangulo: vertice superior izquierdo") << triangulo << QPoint(10, 10) << 0;
    QTest::newRow("triangulo: ultima columna de la fila superior") << triangulo << QPoint(59, 10) << 0;
    QTest::newRow("triangulo: vertice derecho fuera") << triangulo << QPoint(60, 10) << -1;
    QTest::newRow("triangulo: vertice inferior fuera") << triangulo << QPoint(35, 50) << -1;
    QTest::newRow("triangulo: encima") << triangulo << QPoint(35, 9) << -1;
    // A five-pointed star drawn in one stroke: its centre is wound twice, so
    // the winding rule fills it (alternate filling would leave it empty).
    const QStringList estrella{"p,50,0,79,90,2,35,97,35,21,90"};
    QTest::newRow("estrella: centro relleno") << estrella << QPoint(50, 50) << 0;
    QTest::newRow("estrella: punta") << estrella << QPoint(50, 10) << 0;
    QTest::newRow("estrella: entre puntas") << estrella << QPoint(20, 70) << -1;
    // The description ends the point list, and the polygon closes from its last point back to the
    // first.
    QTest::newRow("poligono cerrado por la descripcion")
        << QStringList{"p,0,0,10,0,10,10,0,10,Campo"} << QPoint(9, 9) << 0;
}

void TestMapImg::aciertos() {
    QFETCH(QStringList, lineas);
    QFETCH(QPoint, punto);
    QFETCH(int, indice);
    TMapImage mapa;
    mapa.SetMap(lineas);
    // getmap goes through the list and may use a cached index, while the loop below asks ptinline
    // line by line and keeps the last hit. Both paths must give the same index.
    QCOMPARE(mapa.getmap(punto.x(), punto.y()), indice);
    // The same line by line, without the list's cache.
    int ultima = -1;
    for (int i = 0; i < lineas.size(); ++i)
        if (mapimg::ptinline(lineas[i], punto.x(), punto.y()))
            ultima = i;
    QCOMPARE(ultima, indice);
}

// Polygons and ellipses are filled the way the platform's regions fill them:
// the hit test, the area of a line and Qt's own winding-fill region agree on
// every pixel of many random shapes.
void TestMapImg::poligonoYaElipseComoRegiones() {
    // A fixed seed gives the same shapes on every run, so a failing line can be reproduced.
    QRandomGenerator azar(20261213);
    for (int caso = 0; caso < 300; ++caso) {
        // bounded(8) gives 0 to 7, so each polygon has 3 to 10 points. bounded(41) - 5 puts each
        // coordinate between -5 and 35.
        const int n = 3 + int(azar.bounded(8));
        QPolygon poligono;
        QStringList campos{QStringLiteral("p")};
        for (int k = 0; k < n; ++k) {
            const QPoint p(int(azar.bounded(41)) - 5, int(azar.bounded(41)) - 5);
            poligono << p;
            campos << QString::number(p.x()) << QString::number(p.y());
        }
        const QString linea = campos.join(u',');
        // The reference is Qt's own region built from the same points with the winding rule.
        const QRegion qt(poligono, Qt::WindingFill);
        const QRegion nuestra = mapimg::lineregion(linea);
        // An empty symmetric difference means lineregion covers exactly the pixels of Qt's region.
        QVERIFY2((nuestra ^ qt).isEmpty(), qPrintable(linea));
        // The scan reaches one pixel past the lowest coordinate and two past the highest, so hits
        // just outside the shape are checked as well.
        for (int y = -6; y <= 37; ++y)
            for (int x = -6; x <= 37; ++x)
                QVERIFY2(mapimg::ptinline(linea, x, y) == qt.contains(QPoint(x, y)),
                         qPrintable(QStringLiteral("%1 en (%2, %3)").arg(linea).arg(x).arg(y)));
    }
    // Ellipses: the hit test and the area agree, and both are symmetric about
    // the box's centre (left and top edges in, right and bottom out).
    for (int caso = 0; caso < 100; ++caso) {
        const int l = int(azar.bounded(10)), t = int(azar.bounded(10));
        // Right and bottom are at least one more than left and top, so every box is at least one
        // pixel wide and tall.
        const int r = l + 1 + int(azar.bounded(30)), b = t + 1 + int(azar.bounded(30));
        const QString linea = QStringLiteral("c,%1,%2,%3,%4").arg(l).arg(t).arg(r).arg(b);
        const QRegion area = mapimg::lineregion(linea);
        // The scan runs from one pixel before the left and top edges up to the right and bottom
        // edges, which are the first excluded column and row.
        for (int y = t - 1; y <= b; ++y)
            for (int x = l - 1; x <= r; ++x) {
                const bool dentro = mapimg::ptinline(linea, x, y);
                QCOMPARE(area.contains(QPoint(x, y)), dentro);
                // x and l + r - 1 - x are mirror columns because the right edge is excluded. With
                // l = 0 and r = 20, column 0 pairs with 19.
                QCOMPARE(mapimg::ptinline(linea, l + r - 1 - x, y), dentro);
                QCOMPARE(mapimg::ptinline(linea, x, t + b - 1 - y), dentro);
            }
        // The area may be empty only when the box is narrower than two pixels on some axis.
        QVERIFY(!area.isEmpty() || r - l < 2 || b - t < 2);
    }
}

void TestMapImg::poligonoDeMasDe500Puntos() {
    // 500 points trace the square 0..100; the points after them would reach
    // out to x = 300.
    QStringList campos{QStringLiteral("p"), "0", "0", "100", "0", "100", "100"};
    // The loop adds 497 copies of (0, 100), bringing the polygon to exactly 500 points. The two
    // points after them are ignored: (250, 100) would only fall inside if they counted. The
    // description after them is still found.
    for (int k = 3; k < 500; ++k)
        campos << "0"
               << "100";
    campos << "300"
           << "300"
           << "300"
           << "0";
    const QString linea = campos.join(u',') + QStringLiteral(",Largo");
    QVERIFY(mapimg::ptinline(linea, 50, 50));
    QVERIFY(!mapimg::ptinline(linea, 250, 100));
    QCOMPARE(mapimg::descripcion(linea), QStringLiteral("Largo"));
}

void TestMapImg::lineasMalformadasNoFallan() {
    // None of these lines may crash or throw anywhere below. They include missing and non-numeric
    // fields, an unpaired polygon coordinate, boxes reaching the limits of int, extra fields and a
    // run of 20000 empty fields.
    const QStringList malas{"r",
                            "c",
                            "p",
                            "r,",
                            "c,",
                            "p,",
                            ",,,,",
                            "r,a,b,c,d",
                            "c,a,b,c",
                            "p,1",
                            "p,0,0,10,0,10",
                            "c,0,0,2147483647",
                            "c,-2147483648,0,2147483647,2147483647",
                            "p,0,0,2147483645,0,0,2147483645",
                            "r,1,2,3,4,5,6,7,8",
                            QStringLiteral("p,%1").arg(QString(20000, u','))};
    TMapImage mapa;
    mapa.SetMap(malas);
    // The samples taken every four pixels include negative coordinates.
    for (int y = -3; y < 20; y += 4)
        for (int x = -3; x < 20; x += 4)
            mapa.getmap(x, y);
    for (int i = 0; i < malas.size(); ++i) {
        mapa.GetDescription(i);
        (void)mapa.createregion(i);
        mapimg::desplazada(malas[i], 3, 3);
        mapimg::conDescripcion(malas[i], QStringLiteral("X"));
    }
    // Coordinates that no region can hold never hit.
    QVERIFY(!mapimg::ptinline(QStringLiteral("p,0,0,10,0,10"), 5, 1));
    QVERIFY(!mapimg::ptinline(QStringLiteral("c,0,0,2147483647"), 5, 5));
}

// The text after the last comma is the description only when it is not a number, whether decimal
// or hexadecimal. Leading spaces and a leading "*" are kept, and a line with no comma has none.
void TestMapImg::descripciones_data() {
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("descripcion");
    QTest::newRow("sin descripcion") << "r,0,0,10,10"
                                     << "";
    QTest::newRow("con espacio delante") << "r,0,0,10,10, Sur"
                                         << " Sur";
    QTest::newRow("sin coma") << "Sur"
                              << "";
    QTest::newRow("circulo de tres numeros") << "c,0,0,20,Lago"
                                             << "Lago";
    QTest::newRow("ultimo campo numerico") << "c,0,0,20,10"
                                           << "";
    QTest::newRow("ultimo campo hexadecimal") << "r,0,0,10,$A"
                                              << "";
    QTest::newRow("coma final") << "r,0,0,10,10,"
                                << "";
    QTest::newRow("nota") << "r,0,0,1,1,*Zona urbana"
                          << "*Zona urbana";
    QTest::newRow("linea vacia") << ""
                                 << "";
}

void TestMapImg::descripciones() {
    QFETCH(QString, linea);
    QFETCH(QString, descripcion);
    TMapImage mapa;
    // The line under test is placed second, so GetDescription is checked at an index other than 0.
    mapa.SetMap({QStringLiteral("r,0,0,1,1,Otra"), linea});
    QCOMPARE(mapa.GetDescription(1), descripcion);
}

// SetDescription replaces, adds or removes the trailing text field. An empty value removes the
// comma as well, and an empty line stays empty.
void TestMapImg::cambiarDescripcion_data() {
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("resultado");
    QTest::newRow("quitar") << "r,0,0,10,10,Sur"
                            << ""
                            << "r,0,0,10,10";
    QTest::newRow("agregar") << "r,0,0,10,10"
                             << "Este"
                             << "r,0,0,10,10,Este";
    QTest::newRow("reemplazar") << "r,0,0,10,10,Sur"
                                << "Norte"
                                << "r,0,0,10,10,Norte";
    QTest::newRow("coma final") << "r,0,0,10,10,"
                                << "Oeste"
                                << "r,0,0,10,10,Oeste";
    QTest::newRow("circulo de tres numeros") << "c,0,0,20,Lago"
                                             << "Bañado"
                                             << "c,0,0,20,Bañado";
    QTest::newRow("linea vacia intacta") << ""
                                         << "Este"
                                         << "";
}

void TestMapImg::cambiarDescripcion() {
    QFETCH(QString, linea);
    QFETCH(QString, valor);
    QFETCH(QString, resultado);
    TMapImage mapa;
    mapa.SetMap({linea});
    mapa.SetDescription(0, valor);
    QCOMPARE(mapa.Map().at(0), resultado);
}

// OffsetMap adds dx to each x field and dy to each y field and leaves the description alone. In
// the three-number circle, 20 is shifted by dx and becomes 23. A line starting with a comma, or
// with no comma, is left unchanged.
void TestMapImg::desplazar_data() {
    QTest::addColumn<QString>("linea");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("resultado");
    QTest::newRow("rectangulo") << "r,0,0,10,10,Sur" << 5 << -5 << "r,5,-5,15,5,Sur";
    QTest::newRow("poligono") << "p,0,0,10,0,5,5" << 1 << 2 << "p,1,2,11,2,6,7";
    QTest::newRow("circulo de tres numeros") << "c,0,0,20,Lago" << 3 << 4 << "c,3,4,23,Lago";
    QTest::newRow("coma al principio") << ",1,2" << 1 << 1 << ",1,2";
    QTest::newRow("sin coma") << "Sur" << 1 << 1 << "Sur";
}

void TestMapImg::desplazar() {
    QFETCH(QString, linea);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QString, resultado);
    TMapImage mapa;
    mapa.SetMap({linea});
    mapa.OffsetMap(0, dx, dy);
    QCOMPARE(mapa.Map().at(0), resultado);
}

void TestMapImg::indicesFueraDeLaLista() {
    TMapImage mapa;
    mapa.SetMap({QStringLiteral("r,0,0,10,10,A")});
    QVERIFY_THROWS_EXCEPTION(mapimg::ErrorIndice, mapa.GetDescription(1));
    QVERIFY_THROWS_EXCEPTION(mapimg::ErrorIndice, mapa.GetDescription(-1));
    QVERIFY_THROWS_EXCEPTION(mapimg::ErrorIndice, mapa.SetDescription(1, QStringLiteral("B")));
    QVERIFY_THROWS_EXCEPTION(mapimg::ErrorIndice, mapa.OffsetMap(2, 1, 1));
    // createregion throws for -1, but for the index one past the end it returns an empty region.
    QVERIFY_THROWS_EXCEPTION(mapimg::ErrorIndice, (void)mapa.createregion(-1));
    QVERIFY(mapa.createregion(1).isEmpty());
}

// createregion gives the part of a line's shape that no later line covers. An empty line gives
// nothing, and the last line gives its whole shape.
void TestMapImg::regionVisibleDeUnaLinea() {
    TMapImage mapa;
    mapa.SetMap({QStringLiteral("r,0,0,20,20,Abajo"), QStringLiteral("r,10,10,30,30,Arriba"), QString(),
                 QStringLiteral("c,0,0,20")});
    const QRegion abajo = mapa.createregion(0);
    QVERIFY(!abajo.contains(QPoint(5, 5)));   // under the circle
    QVERIFY(abajo.contains(QPoint(0, 19)));   // outside the circle, only the first rectangle
    QVERIFY(!abajo.contains(QPoint(15, 15))); // under the second rectangle
    const QRegion arriba = mapa.createregion(1);
    QVERIFY(arriba.contains(QPoint(29, 29)));
    QVERIFY(!arriba.contains(QPoint(30, 29)));
    QVERIFY(mapa.createregion(2).isEmpty());
    QCOMPARE(mapa.createregion(3), mapimg::lineregion(QStringLiteral("c,0,0,20")));
    QCOMPARE(mapimg::lineregion(QStringLiteral("r,0,0,10,5")), QRegion(0, 0, 10, 5));
}

// getmap must see edits made through the reference returned by Map(), and not only those made
// through SetMap. That covers a changed line, a prepended line (which moves the old one to index
// 1) and a cleared list.
void TestMapImg::listaModificadaSeReleee() {
    TMapImage mapa;
    mapa.SetMap({QStringLiteral("r,0,0,10,10,A")});
    QCOMPARE(mapa.getmap(5, 5), 0);
    mapa.Map()[0] = QStringLiteral("r,20,20,30,30,A");
    QCOMPARE(mapa.getmap(5, 5), -1);
    QCOMPARE(mapa.getmap(25, 25), 0);
    mapa.OffsetMap(0, -20, -20);
    QCOMPARE(mapa.getmap(5, 5), 0);
    mapa.Map().prepend(QStringLiteral("r,0,0,100,100,Fondo"));
    QCOMPARE(mapa.getmap(5, 5), 1);
    QCOMPARE(mapa.getmap(50, 50), 0);
    mapa.Map().clear();
    QCOMPARE(mapa.getmap(5, 5), -1);
}

void TestMapImg::imagenASuTamano() {
    TMapImage mapa;
    // By default the picture is not stretched and the widget takes the picture's size.
    QVERIFY(!mapa.Stretch());
    QVERIFY(mapa.AutoSize());
    QPixmap imagen(123, 45);
    imagen.fill(Qt::red);
    mapa.setImagen(imagen);
    QCOMPARE(mapa.size(), QSize(123, 45));
    // Loading a region list leaves the picture alone and the reverse.
    mapa.SetMap({QStringLiteral("r,0,0,1,1")});
    QCOMPARE(mapa.imagen().size(), QSize(123, 45));
    mapa.setImagen(QPixmap(10, 10));
    QCOMPARE(mapa.Map().size(), 1);
    // The picture is drawn at its own size, at the top-left.
    QPixmap grande(50, 40);
    grande.fill(Qt::blue);
    mapa.setImagen(grande);
    // The bottom-right pixel of the 50 x 40 grab is blue, so the picture is drawn unscaled from
    // the top-left.
    const QImage pintado = mapa.grab().toImage();
    QCOMPARE(pintado.size(), QSize(50, 40));
    QCOMPARE(pintado.pixelColor(49, 39), QColor(Qt::blue));
}

void TestMapImg::cursorSobreRegiones() {
    QWidget ventana;
    // The map sits in a shown, exposed window so that synthetic pointer moves reach it.
    auto* mapa = new TMapImage(&ventana);
    QPixmap imagen(100, 100);
    imagen.fill(Qt::white);
    mapa->setImagen(imagen);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QCOMPARE(mapa->MapCursor(), cursores::crMano);
    QCOMPARE(mapa->NoMapCursor(), cursores::crDefault);

    // An empty list: every hit test gives -1 and the cursor is NoMapCursor.
    pruebamapas::mover(mapa, QPoint(5, 5));
    QCOMPARE(mapa->GetMapAtCursorPos(), -1);
    QCOMPARE(mapa->Cursor(), cursores::crDefault);

    mapa->SetMap({QStringLiteral("r,0,0,50,50,A")});
    pruebamapas::mover(mapa, QPoint(5, 5));
    QCOMPARE(mapa->Cursor(), cursores::crMano);
    // The hand appears as a bitmap cursor.
    QCOMPARE(mapa->cursor().shape(), Qt::BitmapCursor);
    pruebamapas::mover(mapa, QPoint(60, 60));
    QCOMPARE(mapa->Cursor(), cursores::crDefault);

    // A new cursor shows at once, where the pointer is.
    mapa->setNoMapCursor(cursores::crArrow);
    QCOMPARE(mapa->Cursor(), cursores::crArrow);
    // The pointer is placed inside the region before the map cursor is changed, so the new map
    // cursor is the one in effect.
    QCursor::setPos(mapa->mapToGlobal(QPoint(10, 10)));
    mapa->setMapCursor(cursores::crArrow);
    QCOMPARE(mapa->Cursor(), cursores::crArrow);
    QCOMPARE(mapa->MapCursor(), cursores::crArrow);
}

// During OnMouseMove, the first hit test returns the index computed for that move, even if the
// pointer has since left.
void TestMapImg::indiceGuardadoDuranteUnMovimiento() {
    QWidget ventana;
    auto* mapa = new TMapImage(&ventana);
    QPixmap imagen(100, 100);
    imagen.fill(Qt::white);
    mapa->setImagen(imagen);
    mapa->SetMap({QStringLiteral("r,0,0,50,50,A"), QStringLiteral("r,50,50,100,100,B")});
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));

    QList<int> vistos;
    bool moverEntreMedio = false;
    connect(mapa, &TMapImage::OnMouseMove, this, [&](Qt::KeyboardModifiers, int, int) {
        vistos << mapa->GetMapAtCursorPos();
        if (moverEntreMedio)
            QCursor::setPos(mapa->mapToGlobal(QPoint(75, 75)));
        vistos << mapa->GetMapAtCursorPos();
    });
    // Twice in one handler: the move's index, then a fresh test; equal while
    // the pointer stays.
    pruebamapas::mover(mapa, QPoint(10, 10));
    QCOMPARE(vistos, (QList<int>{0, 0}));
    // The pointer moved between the two: the first answer is still the
    // move's own, the second sees the new place.
    vistos.clear();
    moverEntreMedio = true;
    pruebamapas::mover(mapa, QPoint(10, 10));
    QCOMPARE(vistos, (QList<int>{0, 1}));
    // The cached index is used once only.
    QCOMPARE(mapa->getmap(10, 10), 0);
    disconnect(mapa, nullptr, this, nullptr);

    // A handler that makes no hit test leaves the index for the next one,
    // wherever it asks.
    pruebamapas::mover(mapa, QPoint(10, 10));
    QCOMPARE(mapa->getmap(75, 75), 0);
    QCOMPARE(mapa->getmap(75, 75), 1);
}

void TestMapImg::cursorMano() {
    // The hand cursor is a 32 x 32 bitmap with a mask. A mask pixel darker than mid-grey is
    // opaque, and a bitmap pixel darker than mid-grey is black.
    const QCursor mano = cursores::handcur();
    QCOMPARE(mano.hotSpot(), QPoint(0, 0));
    const QBitmap tinta = mano.bitmap();
    const QBitmap mascara = mano.mask();
    QCOMPARE(tinta.size(), QSize(32, 32));
    QCOMPARE(mascara.size(), QSize(32, 32));
    const QImage t = tinta.toImage(), m = mascara.toImage();
    // The fingertip is the hot spot: an opaque black pixel.
    QVERIFY(qGray(m.pixel(0, 0)) < 128);
    QVERIFY(qGray(t.pixel(0, 0)) < 128);
    QVERIFY(qGray(m.pixel(31, 31)) >= 128); // the far corner is see-through
    int opacos = 0, negros = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            opacos += qGray(m.pixel(x, y)) < 128 ? 1 : 0;
            negros += qGray(t.pixel(x, y)) < 128 ? 1 : 0;
        }
    // Bounds on the counts: more than 150 and fewer than 724 opaque pixels, and more than 50 black
    // pixels but fewer than the opaque ones.
    QVERIFY(opacos > 150 && opacos < 1024 - 300);
    QVERIFY(negros > 50 && negros < opacos);
    // The map picture registers it under its number.
    TMapImage mapa;
    QCOMPARE(cursores::cursor(cursores::crMano).hotSpot(), QPoint(0, 0));
    QCOMPARE(cursores::cursor(cursores::crMano).shape(), Qt::BitmapCursor);
}

QTEST_MAIN(TestMapImg)
#include "test_mapimg.moc"
