#include "progreso.h"

#include "basedatos.h"
#include "dialogos.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
const QString kImportando = QStringLiteral("Importando Núcleos ...");
} // namespace

TFProgreso::TFProgreso(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FProgreso"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(425, 76);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSize(8);
    setFont(letra);

    Label1 = new QLabel(kImportando, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(28, 14, 270, 18);

    // Beside the caption, so the window keeps its size.
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setGeometry(317, 9, 80, 26);
    btnCancelar->setAutoDefault(false);
    connect(btnCancelar, &QPushButton::clicked, this, &TFProgreso::cancelar);

    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setGeometry(28, 40, 369, 16);
    barra->setTextVisible(false);
    barra->setRange(0, 12);
    barra->setValue(0);
}

void TFProgreso::avanzar(int paso) {
    barra->setValue(paso);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TFProgreso::latir() {
    // Often enough to feel alive, seldom enough to cost nothing.
    constexpr qint64 kIntervalo = 40; // ms
    if (!ultimo_.isValid() || ultimo_.elapsed() >= kIntervalo) {
        ultimo_.start();
        // The window is application modal: input reaches only it (the
        // button, a move), never the windows behind.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return !cancelado_;
}

void TFProgreso::guardar() {
    Label1->setText(QStringLiteral("Guardando los núcleos importados ..."));
    btnCancelar->setEnabled(false);
    // Painted now: nothing is painted until the commit ends.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFProgreso::reiniciar() {
    Label1->setText(kImportando);
    cancelado_ = false;
    btnCancelar->setEnabled(true);
    ultimo_.invalidate();
}

void TFProgreso::cancelar() {
    cancelado_ = true;
    btnCancelar->setEnabled(false);
}

void TFProgreso::reject() {
    cancelar();
}

void TFProgreso::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TFProgreso::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    // Without a window frame a thin line keeps it apart from what lies behind.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace {

// The notice of a wait for the database.
class AvisoEspera : public QLabel {
public:
    AvisoEspera() : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
        setObjectName(QStringLiteral("AvisoEspera"));
        setText(QStringLiteral("La base de datos está en uso por otro programa. Esperando a que la libere…"));
        setMargin(12);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setAutoFillBackground(true);
        adjustSize();
        fin_.setSingleShot(true);
        fin_.setInterval(300);
        QObject::connect(&fin_, &QTimer::timeout, this, &QWidget::hide);
    }

    bool esperando(int ms) {
        // A short wait shows nothing: most end before the eye notices.
        constexpr int kDesde = 300;
        if (ms < kDesde)
            return true;
        fin_.start();
        if (!isVisible()) {
            if (QScreen* s = screen())
                move(s->availableGeometry().center() - rect().center());
            show();
        }
        if (!pintado_.isValid() || pintado_.elapsed() >= 100) {
            pintado_.start();
            // The statement waiting is still running: a box, or work left
            // for after an event, waits until it is over.
            platform::MensajesAlTerminar retener;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        return true;
    }

private:
    QTimer fin_;
    QElapsedTimer pintado_;
};

} // namespace

namespace {
AvisoEspera* aviso = nullptr;
}

void instalarAvisoEspera() {
    store::fijarAvisoEspera([](int ms) {
        if (!aviso)
            aviso = new AvisoEspera;
        return aviso->esperando(ms);
    });
    // Gone with the application, and no wait shows a notice after it.
    qAddPostRoutine([] {
        store::fijarAvisoEspera({});
        delete aviso;
        aviso = nullptr;
    });
}
