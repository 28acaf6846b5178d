// The spreadsheet export of the analysis window: one sheet per scenario of
// the grid, with the numbers the charts are drawn from.

#include "fgrafico.h"

#include "curvas.h"
#include "dialogos.h"
#include "estado.h"
#include "hojacalculo.h"
#include "manejadores.h"
#include "numeros.h"
#include "salidas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include <cmath>

namespace {

// The coefficient columns of a scenario row, in the sheet's level order
// (P80, Promedio, P20).
const char* const kColumnas[3][3] = {
    {"ESCENARIOP80VALORA", "ESCENARIOP80VALORB", "ESCENARIOP80VALORC"},
    {"ESCENARIOPROMVALORA", "ESCENARIOPROMVALORB", "ESCENARIOPROMVALORC"},
    {"ESCENARIOP20VALORA", "ESCENARIOP20VALORB", "ESCENARIOP20VALORC"},
};

// Puts the cursor back however the export ends.
struct CursorEspera {
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

} // namespace

void TFGrafico::conectarExportar() {
    platform::conectar(Button7, &QPushButton::clicked, this, &TFGrafico::Button7Click);
}

void TFGrafico::Button7Click() {
    ExportarXL(qryGrilla);
}

void TFGrafico::ExportarXL(ConsultaEditable& qry) {
    // Everything is read and checked before the user is asked for a file, so
    // that a refusal writes nothing. The sheet takes the cost of the window,
    // as the charts do, so that its margins equal the chart's.
    const std::optional<double> costoN = costoToneladaN();
    if (!nitrogenoPorTonelada()) {
        platform::atencion(QStringLiteral("Para exportar elija un fertilizante con un contenido de nitrógeno mayor "
                                          "que 0: sin él no se conoce el costo del nitrógeno."),
                           this);
        return;
    }
    if (!costoN || !std::isfinite(*costoN)) {
        platform::atencion(QStringLiteral("Para exportar ingrese el costo del fertilizante como un número válido."),
                           this);
        ECostoFert->setFocus();
        return;
    }
    const double precio = tabEstado().valor(QStringLiteral("PrecioTrigo")).toDouble();
    const double nRef = tabAnalisis.valor(QStringLiteral("AnalisisNDispRef")).toDouble();

    QList<hojacalculo::Hoja> hojas;
    const int antes = qry.posicion();
    QString rechazo;
    for (qry.primero(); !qry.eof() && rechazo.isEmpty(); qry.siguiente()) {
        hojacalculo::Hoja h;
        h.nombre = qry.texto(QStringLiteral("ESCENARIONOMBRE"));
        // A level the last rebuild found no curve for has its coefficients
        // cleared: its cells stay empty, the other levels are written.
        bool algunaCurva = false;
        for (int n = 0; n < 3; ++n) {
            h.conCurva[n] = true;
            for (const char* c : kColumnas[n])
                h.conCurva[n] = h.conCurva[n] && !qry.valor(QLatin1String(c)).isNull();
            algunaCurva = algunaCurva || h.conCurva[n];
            h.coeficientes[n] = {qry.numero(QLatin1String(kColumnas[n][0])), qry.numero(QLatin1String(kColumnas[n][1])),
                                 qry.numero(QLatin1String(kColumnas[n][2]))};
        }
        if (qry.entero(QStringLiteral("ESCENARIOINDICE")) < 0 || !algunaCurva) {
            rechazo = QStringLiteral("El escenario \"%1\" no tiene curvas para su configuración: no se puede "
                                     "exportar el análisis.")
                          .arg(h.nombre);
            break;
        }
        double fosforo = 0, azufre = 0;
        ObtenerModificadores(fosforo, azufre);
        h.modificador = fosforo * azufre;
        h.precio = precio;
        h.costoN = *costoN;
        h.nRef = nRef;
        rechazo = hojacalculo::problema(h);
        hojas.append(h);
    }
    qry.irA(antes);
    if (!rechazo.isEmpty()) {
        platform::atencion(rechazo, this);
        return;
    }

    // The proposed name is the analysis's, without the characters that a
    // file name cannot hold.
    QString propuesto = tabAnalisis.valor(QStringLiteral("AnalisisNombre")).toString();
    propuesto.replace(u'/', u'_').replace(u'\\', u'_');
    const QString elegido = platform::dialogos().guardarArchivoSinConfirmar(
        this, QString(), QStringLiteral("Archivo de Excel (*.xlsx)"), propuesto);
    if (elegido.isEmpty())
        return;
    QString ruta = elegido;
    if (!ruta.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        ruta += QStringLiteral(".xlsx");
    if (const QString rechazo = store::rechazoSalida({elegido, ruta}); !rechazo.isEmpty()) {
        platform::error(rechazo, this);
        return;
    }
    const QFileInfo archivo(ruta);
    if (archivo.exists() && !platform::preguntar(QStringLiteral("El archivo ") + archivo.fileName() +
                                                     QStringLiteral(" ya existe, desea reemplazarlo?"),
                                                 this))
        return;

    QString falla;
    {
        QApplication::processEvents();
        const CursorEspera espera;
        falla = hojacalculo::guardarLibro(ruta, hojas);
    }
    if (!falla.isEmpty()) {
        platform::error(
            QStringLiteral("No se pudo guardar el archivo %1: %2.").arg(QDir::toNativeSeparators(ruta), falla), this);
        return;
    }
    if (platform::preguntar(QStringLiteral("Exportación finalizada, desea abrir el archivo ahora?"), this)) {
        // The answer comes once the spreadsheet program is started; the
        // window may be gone by then. The file is saved either way.
        const QString nativo = QDir::toNativeSeparators(archivo.absoluteFilePath());
        platform::dialogos().abrirExterno(QUrl::fromLocalFile(archivo.absoluteFilePath()),
                                          [nativo, ventana = QPointer<QWidget>(this)] {
                                              platform::error(QStringLiteral("El archivo %1 quedó guardado, pero no "
                                                                             "se pudo abrir.")
                                                                  .arg(nativo),
                                                              ventana.data());
                                          });
    }
}
