#include "pista.h"

#include "grafico.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace pista {

QString textoHint(const QString& titulo, int tag) {
    switch (tag) {
    case 1:
        return titulo + QStringLiteral(" - P80");
    case 2:
        return titulo + QStringLiteral(" - Prom.");
    case 3:
        return titulo + QStringLiteral(" - P20");
    case 11:
        return titulo + QStringLiteral(" - P80X");
    case 22:
        return titulo + QStringLiteral(" - Prom.X");
    case 33:
        return titulo + QStringLiteral(" - P20X");
    default:
        return titulo;
    }
}

namespace {
QLocale sinGrupos(const QLocale& local) {
    QLocale l = local;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}
} // namespace

QString numeroEntero(double valor, const QLocale& local) {
    if (!std::isfinite(valor))
        return {};
    // A zero is written, not left out ("N disponible: 0 kg/ha").
    return sinGrupos(local).toString(qint64(std::llround(valor)));
}

QString numeroDecimal(double valor, const QLocale& local) {
    if (!std::isfinite(valor))
        return {};
    const double redondeado = std::round(valor * 10) / 10;
    const QLocale l = sinGrupos(local);
    QString texto = l.toString(std::abs(redondeado), 'f', 1);
    if (std::abs(redondeado) < 1 && texto.startsWith(QLatin1Char('0')))
        texto.remove(0, 1);
    return redondeado < 0 ? l.negativeSign() + texto : texto;
}

QString numeroDosDecimales(double valor, const QLocale& local) {
    if (!std::isfinite(valor))
        return {};
    const double redondeado = std::round(valor * 100) / 100;
    // -0,004 reads 0,00, not -0,00.
    return sinGrupos(local).toString(redondeado == 0 ? 0.0 : redondeado, 'f', 2);
}

QStringList lineas(const QString& cadena, int descripcion, double nitrogeno, double izquierdo, double derecho,
                   const QLocale& local) {
    const bool secundaria = cadena.endsWith(QLatin1Char('X'), Qt::CaseInsensitive);
    const QString titulo = secundaria ? cadena.chopped(1) : cadena;
    if (!secundaria) {
        const QString n = QStringLiteral("N disponible: ") + numeroEntero(nitrogeno, local) + QStringLiteral(" kg/ha");
        const QString valor =
            descripcion == kRendimiento
                ? QStringLiteral("Rendimiento: ") + numeroEntero(izquierdo, local) + QStringLiteral(" kg/ha")
                : QStringLiteral("Ing. Costo Marginal: ") + numeroDosDecimales(izquierdo, local) +
                      QStringLiteral(" u$s/kg N");
        return {titulo, QString(), n, QString(), valor};
    }
    if (descripcion == kRendimiento)
        return {titulo, QString(), QStringLiteral("Incremento de rendimiento "),
                QStringLiteral("por kg de N agregado : ") + numeroDecimal(derecho, local) + QStringLiteral(" kg/ha")};
    return {titulo, QString(), QStringLiteral("Margen respecto "), QStringLiteral("de la situacion de referencia: "),
            numeroEntero(derecho, local) + QStringLiteral(" u$s/ha")};
}

int ObtenerLargoLinea(const QStringList& lineas) {
    int mayor = 0;
    for (int i = 0; i < lineas.size(); ++i)
        if (lineas[i].size() >= lineas[mayor].size())
            mayor = i;
    return mayor;
}

QString tituloQueCabe(const QString& titulo, const QFontMetrics& metricas, int ancho) {
    if (metricas.horizontalAdvance(titulo) <= ancho)
        return titulo;
    // The suffix follows the name's last " - "; the cost line has none.
    const qsizetype corte = titulo.lastIndexOf(QStringLiteral(" - "));
    const QString nombre = corte > 0 ? titulo.left(corte) : titulo;
    const QString sufijo = corte > 0 ? titulo.mid(corte) : QString();
    const int lugar = std::max(0, ancho - metricas.horizontalAdvance(sufijo));
    QString corto = metricas.elidedText(nombre, Qt::ElideMiddle, lugar);
    // Nothing of the name fits: "…" still tells that there is one.
    if (corto.isEmpty())
        corto = QString(QChar(0x2026));
    return corto + sufijo;
}

QPoint lugar(const QPoint& puntero, const QSize& caja, const QSize& panel) {
    constexpr int kSeparacion = 20;
    int x = puntero.x() + kSeparacion;
    if (x + caja.width() > panel.width())
        x = puntero.x() - kSeparacion - caja.width();
    x = std::max(0, std::min(x, panel.width() - caja.width()));
    const int y = std::max(0, std::min(puntero.y(), panel.height() - caja.height()));
    return {x, y};
}

} // namespace pista

// ------------------------------------------------------------ PistaGrafico

PistaGrafico::PistaGrafico(QPlainTextEdit* caja, int alto, QObject* parent) : QObject(parent), caja_(caja) {
    caja_->setReadOnly(true);
    caja_->setFrameShape(QFrame::NoFrame);
    caja_->setLineWrapMode(QPlainTextEdit::NoWrap);
    caja_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    caja_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    caja_->setFocusPolicy(Qt::NoFocus);
    // The pointer stays with the chart even when the box passes under it.
    caja_->setAttribute(Qt::WA_TransparentForMouseEvents);
    caja_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #FFFFE1; color: black; border: none; }"));
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setPixelSize(11);
    fuente.setBold(true);
    caja_->setFont(fuente);
    caja_->document()->setDocumentMargin(3);
    caja_->setFixedHeight(alto);
    caja_->hide();
}

void PistaGrafico::entra(platform::Serie* serie) {
    SobreSerie = true;
    serie_ = serie;
    if (serie && serie->estilo() == platform::Estilo::Linea)
        TextoHint = pista::textoHint(serie->title(), serie->tag());
    caja_->raise();
    caja_->show();
}

void PistaGrafico::sale(platform::Serie* serie) {
    // A curve entered since then keeps the box.
    if (serie && serie_ && serie != serie_)
        return;
    SobreSerie = false;
    serie_ = nullptr;
    caja_->hide();
}

void PistaGrafico::mover(platform::Grafico* grafico, const QPoint& pixel, int descripcion) {
    if (SobreSerie)
        llenar(caja_, grafico, pixel, descripcion, TextoHint);
}

void PistaGrafico::ocultar() {
    SobreSerie = false;
    serie_ = nullptr;
    caja_->hide();
}

void PistaGrafico::llenar(QPlainTextEdit* caja, platform::Grafico* grafico, const QPoint& pixel, int descripcion,
                          const QString& cadena) {
    using platform::EjeVertical;
    const QPointF izquierdo = grafico->pixelAValor(pixel, EjeVertical::Izquierdo);
    const double derecho = grafico->pixelAValor(pixel, EjeVertical::Derecho).y();
    QStringList texto = pista::lineas(cadena, descripcion, izquierdo.x(), izquierdo.y(), derecho);
    // The chart under the pointer, as drawn (inside the margin its view
    // keeps), where the box lies whole: on the analysis window the box's
    // panel holds both charts, on an enlarged window the box lies on the
    // chart itself.
    QWidget* panel = caja->parentWidget();
    const QRect dibujado = grafico->areaGrafico();
    const QRect zona = panel ? QRect(grafico->viewport()->mapTo(panel, dibujado.topLeft()), dibujado.size()) : dibujado;
    const QFontMetrics metricas(caja->font());
    constexpr int kHolgura = 20;
    // The title carries the user's name, of any length: shortened to the
    // chart's width rather than cut at its edge with the curve's level.
    texto[0] = pista::tituloQueCabe(texto[0], metricas, zona.width() - kHolgura);
    caja->setPlainText(texto.join(QLatin1Char('\n')));
    // As wide as its widest line: the longest by characters may be the
    // narrower one when the name is written in wide letters.
    int ancho = 0;
    for (const QString& linea : texto)
        ancho = std::max(ancho, metricas.horizontalAdvance(linea));
    ancho += kHolgura;
    caja->setFixedWidth(ancho);
    const QPoint puntero = panel ? grafico->viewport()->mapTo(panel, pixel) : pixel;
    caja->move(zona.topLeft() + pista::lugar(puntero - zona.topLeft(), QSize(ancho, caja->height()), zona.size()));
}
