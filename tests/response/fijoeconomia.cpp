/*
 * Works straight on the database: a fertilizer row and an analysis are inserted and then tied
 * together by updating single columns. The scenario is added last, with its margin flag set. The
 * two economic charts of a window are the window's own chart and the one held by
 * frmGraficoAnalisis.
 */
#include "fijoeconomia.h"

#include "baseventana.h"

#include "basedatos.h"
#include "combobusqueda.h"
#include "consulta.h"
#include "estado.h"
#include "grafico.h"
#include "graficoampliado.h"

using namespace referencia;

namespace economia {

qint64 fertilizante(const QString& nombre, const QVariant& porcentaje, double costo) {
    store::ejecutar(QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) VALUES (?, ?, ?)"),
                    {nombre, porcentaje, costo});
    return store::ultimoId();
}

QVariant columna(int analisis, const QString& nombre) {
    store::Consulta c;
    c.abrir(QStringLiteral("SELECT * FROM Analisis WHERE AnalisisID = ?"), {analisis});
    return c.valor(nombre);
}

// The column name is spliced into the SQL text because placeholders bind only values. nombre must
// therefore be a real column name.
void fijar(int analisis, const QString& nombre, const QVariant& valor) {
    store::ejecutar(QStringLiteral("UPDATE Analisis SET %1 = ? WHERE AnalisisID = ?").arg(nombre), {valor, analisis});
}

Fijo preparar(const QString& escenario) {
    Sitio s;
    insertarSitio(s);
    insertarCurvas(s);
    Fijo f;
    f.urea = fertilizante(QStringLiteral("Urea de prueba"), 46, 460);
    f.analisis = insertarAnalisis(QStringLiteral("A"));
    fijar(f.analisis, QStringLiteral("AnalisisFertilizanteID"), f.urea);
    fijar(f.analisis, QStringLiteral("AnalisisCostoFertTn"), 460);
    fijar(f.analisis, QStringLiteral("AnalisisNDispRef"), 40);
    Banderas b;
    b.margen = true;
    insertarEscenario(f.analisis, s, escenario, b);
    return f;
}

QList<platform::Grafico*> economicos(TFGrafico& v) {
    return {v.Grafico2, frmGraficoAnalisis->graficoAnalisis};
}

platform::Serie* linea(TFGrafico& v, platform::Grafico* g) {
    platform::Serie* s = v.lineasCostoN.value(g);
    // A cost line that exists but is not the last series yields null, just like a missing one.
    if (s && g->serie(g->cantidadSeries() - 1) != s)
        return nullptr;
    return s;
}

} // namespace economia
