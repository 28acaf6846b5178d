#include "fenologia.h"

#include "grafico.h"

#include "manejadores.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// A small key mark drawn like the points of a series.
QLabel* marca(QWidget* padre, bool circulo) {
    auto* l = new QLabel(padre);
    l->setFixedSize(12, 12);
    l->setStyleSheet(circulo ? QStringLiteral("background: white; border: 1px solid black; border-radius: 6px;")
                             : QStringLiteral("background: white; border: 1px solid black;"));
    return l;
}
} // namespace

TFFenologia::TFFenologia(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FFenologia"));
    setWindowTitle(QStringLiteral("Fenología"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    setModal(false);
    resize(700, 500);

    Grafico3 = new platform::Grafico(this, true);
    Grafico3->setObjectName(QStringLiteral("Grafico3"));
    Grafico3->setTitulo(QStringLiteral("Fenología"));
    Grafico3->setTituloEje(platform::Eje::Inferior, QStringLiteral("Fecha"));
    Grafico3->setTituloEje(platform::Eje::Izquierdo, QStringLiteral("Probabilidad acumulada"));
    Grafico3->setTituloNegrita(true);
    Grafico3->setLeyendaVisible(false);
    Grafico3->setColorFondo(Qt::white);
    const QDateTime origen(QDate(1899, 12, 30), QTime(0, 0));
    Grafico3->setRango(platform::Eje::Inferior, double(platform::Grafico::msDeFecha(origen.addDays(kPrimerDia))),
                       double(platform::Grafico::msDeFecha(origen.addDays(kUltimoDia))));
    Grafico3->setIncremento(platform::Eje::Inferior, 5.0 * 24 * 3600 * 1000);
    // Day and month only: the axis spans one season, and its years (1900
    // and 1901) are the day count's, not the user's.
    Grafico3->setFormatoFechas(QStringLiteral("dd/MM"));
    Grafico3->setAutomatico(platform::Eje::Izquierdo, true);
    Grafico3->setIncremento(platform::Eje::Izquierdo, 1);
    // Points at 0 % and 100 % show whole, not cut by the plot's edges.
    Grafico3->setDesplazamiento(platform::Eje::Izquierdo, 10);
    Grafico3->setLineaEjeVisible(platform::Eje::Izquierdo, false);
    Grafico3->setRejilla(platform::Eje::Derecho, false);
    Grafico3->setIncremento(platform::Eje::Derecho, 5);
    // Every point is drawn against the left axis: the right one would only
    // show an empty scale and take room from the plot.
    for (QAbstractAxis* eje : Grafico3->chart()->axes(Qt::Vertical))
        if (eje->alignment() == Qt::AlignRight)
            eje->setVisible(false);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* clave = new QHBoxLayout(Panel1);
    Shape1 = marca(Panel1, true);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Label1 = new QLabel(QStringLiteral("<b>R1</b>"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Shape2 = marca(Panel1, false);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Label2 = new QLabel(QStringLiteral("<b>R6</b>"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    clave->addStretch();
    clave->addWidget(Shape1);
    clave->addWidget(Label1);
    clave->addSpacing(24);
    clave->addWidget(Shape2);
    clave->addWidget(Label2);
    clave->addStretch();

    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addWidget(Grafico3, 1);
    todo->addWidget(Panel1);
}

void TFFenologia::mostrar() {
    if (!isVisible()) {
        centrar();
        show();
    }
    raise();
    activateWindow();
}

void TFFenologia::centrar() {
    // The main window is the program's window named "FMain"; without it
    // (tests), the window that owns this one, else the screen.
    QWidget* sobre = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FMain") && w->isVisible())
            sobre = w;
    if (!sobre && parentWidget())
        sobre = parentWidget()->window();
    const QRect marco =
        sobre ? sobre->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect(QPoint(0, 0), size()));
    move(marco.center() - QPoint(width() / 2, height() / 2));
}

void TFFenologia::FormKeyPress(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        close();
}

void TFFenologia::keyPressEvent(QKeyEvent* e) {
    // Escape is this window's own; it never reaches the analysis window.
    if (e->key() == Qt::Key_Escape) {
        platform::protegido([&] { FormKeyPress(e); });
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
