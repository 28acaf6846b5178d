#include "dialogos.h"

#include "manejadores.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>

namespace platform {
namespace {

// Room the desktop's title bar takes above a box.
constexpr int kBarraTitulo = 40;
// The longest run of characters without a blank shown whole: a longer one
// (a pasted value, a path) keeps its start and end around "…". A box too
// narrow for a run that long, in wide letters, takes a shorter one.
constexpr qsizetype kPalabraMaxima = 120;
constexpr qsizetype kPalabraMinima = 8;

// A text cut down to `largo` characters: its start, "…" and its end, never
// splitting a character written as two code units.
QString elidido(QStringView texto, qsizetype largo) {
    qsizetype inicio = largo * 2 / 3;
    if (inicio > 0 && texto[inicio].isLowSurrogate())
        --inicio;
    qsizetype fin = texto.size() - (largo - largo * 2 / 3 - 1);
    if (fin < texto.size() && texto[fin].isLowSurrogate())
        ++fin;
    return texto.left(inicio).toString() + QChar(0x2026) + texto.mid(fin).toString();
}

QString palabrasAcotadas(const QString& texto, qsizetype palabraMaxima) {
    const QRegularExpression larga(QStringLiteral("\\S{%1,}").arg(palabraMaxima + 1));
    QString acotado;
    qsizetype desde = 0;
    for (const QRegularExpressionMatch& m : larga.globalMatch(texto)) {
        acotado += QStringView(texto).mid(desde, m.capturedStart() - desde);
        acotado += elidido(m.capturedView(), palabraMaxima);
        desde = m.capturedEnd();
    }
    if (desde == 0)
        return texto;
    acotado += QStringView(texto).mid(desde);
    return acotado;
}

// A window manager cuts a caption wider than its box ("Atenció…"): the box
// is made wide enough for its caption, the title bar's buttons and margins.
void anchoParaTitulo(QMessageBox& caja) {
    QFont letra = caja.font();
    letra.setBold(true);
    const int ancho = QFontMetrics(letra).horizontalAdvance(caja.windowTitle()) + kMargenTitulo;
    if (auto* capa = qobject_cast<QGridLayout*>(caja.layout()))
        capa->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), capa->rowCount(), 0, 1,
                      capa->columnCount());
}

// A message box whose text may hold a user's words (a name, an archive
// value, a path): shown as written, never as markup, which would load
// pictures and links and size the box to them; and never taller than the
// free screen, so that its buttons stay within reach. A text too long for
// it keeps its start and its end, where a message says what failed and
// what became of the data, around "…".
class CajaMensaje final : public QMessageBox {
public:
    CajaMensaje(QWidget* padre, const QString& texto, const QString& titulo)
        : QMessageBox(padre), original_(texto), completo_(palabrasAcotadas(texto, kPalabraMaxima)) {
        setWindowTitle(titulo);
        setTextFormat(Qt::PlainText);
        setText(completo_);
    }

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e); // sizes the box to its text
        caber();
    }

private:
    // The text's lines all within the box, and the box within the free
    // screen's width: a word wider than the box runs past its edge, where
    // its end and its "…" are lost.
    bool cabeAncho(const QRect& libre) {
        layout()->activate();
        const auto* etiqueta = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        return frameGeometry().width() <= libre.width() &&
               (!etiqueta || (contentsRect().contains(etiqueta->geometry()) &&
                              etiqueta->minimumSizeHint().width() <= etiqueta->width()));
    }

    void caber() {
        const QRect libre = screen()->availableGeometry();
        if (!cabeAncho(libre)) {
            // The longest words that fit; the box sizes itself anew with
            // each text.
            qsizetype cabe = kPalabraMinima, sobra = kPalabraMaxima;
            while (cabe + 1 < sobra) {
                const qsizetype medio = (cabe + sobra) / 2;
                setText(palabrasAcotadas(original_, medio));
                (cabeAncho(libre) ? cabe : sobra) = medio;
            }
            completo_ = palabrasAcotadas(original_, cabe);
            setText(completo_);
        }
        const int alto = libre.height() - kBarraTitulo;
        if (height() > alto) {
            // The most of the text that fits; the box sizes itself anew
            // with each text.
            qsizetype cabe = 1, sobra = completo_.size();
            while (cabe + 1 < sobra) {
                const qsizetype medio = (cabe + sobra) / 2;
                setText(elidido(completo_, medio));
                (height() <= alto ? cabe : sobra) = medio;
            }
            setText(elidido(completo_, cabe));
        }
        move(qBound(libre.left(), x(), std::max(libre.left(), libre.right() + 1 - width())),
             qBound(libre.top() + kBarraTitulo, y(),
                    std::max(libre.top() + kBarraTitulo, libre.bottom() + 1 - height())));
    }

    const QString original_;
    QString completo_;
};

// The desktop's own opener on an address, run beside the program so that
// its windows keep painting: it ends once the browser or the file's program
// is started, and tells by its exit status whether it found one (0) or not
// (3: no program for it, 4: the program failed). Starting it says nothing of
// that, so failure is known only when it ends.
void abrirConEscritorio(const QUrl& direccion, std::function<void()> siFalla) {
    auto* abridor = new QProcess(QCoreApplication::instance());
    // Its messages go where the program's own go; the browser it starts
    // inherits no pipe of ours that could fill up or close under it.
    abridor->setProcessChannelMode(QProcess::ForwardedChannels);
    abridor->setStandardInputFile(QProcess::nullDevice());
    const auto terminar = [abridor, siFalla = std::move(siFalla)](bool abierto) {
        abridor->disconnect();
        abridor->deleteLater();
        if (!abierto && siFalla)
            protegido(siFalla);
    };
    QObject::connect(abridor, &QProcess::finished, abridor, [terminar](int salida, QProcess::ExitStatus estado) {
        terminar(estado == QProcess::NormalExit && salida == 0);
    });
    QObject::connect(abridor, &QProcess::errorOccurred, abridor, [terminar](QProcess::ProcessError falla) {
        if (falla == QProcess::FailedToStart)
            terminar(false);
    });
    abridor->start(QStringLiteral("xdg-open"),
                   {direccion.isLocalFile() ? direccion.toLocalFile() : direccion.toString(QUrl::FullyEncoded)});
}

// Boxes held while an event that must not be interrupted runs (see
// MensajesAlTerminar).
struct MensajeRetenido {
    QPointer<QWidget> padre;
    bool conPadre = false;
    QString texto;
    QString titulo;
    Icono icono = Icono::Ninguno;
};
int retenciones = 0;
QList<MensajeRetenido> retenidos;
bool mostrandoRetenidos = false;

void mostrarRetenidos();

// Shown once the event that held them is over and no mouse button is down.
void programarRetenidos() {
    static auto* trasElEvento = new TrasElEvento(QCoreApplication::instance(), mostrarRetenidos);
    if (!mostrandoRetenidos)
        trasElEvento->pedir();
}

// The real dialogs of the desktop.
class DialogosReales final : public Dialogos {
public:
    void mensaje(QWidget* padre, const QString& texto, const QString& titulo, Icono icono) override {
        if (retenciones > 0) {
            if (retenidos.isEmpty())
                programarRetenidos();
            retenidos.append({padre, padre != nullptr, texto, titulo, icono});
            return;
        }
        mostrar(padre, texto, titulo, icono);
    }

    static void mostrar(QWidget* padre, const QString& texto, const QString& titulo, Icono icono) {
        CajaMensaje caja(padre, texto, titulo);
        switch (icono) {
        case Icono::Informacion:
            caja.setIcon(QMessageBox::Information);
            break;
        case Icono::Atencion:
            caja.setIcon(QMessageBox::Warning);
            break;
        case Icono::Error:
            caja.setIcon(QMessageBox::Critical);
            break;
        case Icono::Pregunta:
            caja.setIcon(QMessageBox::Question);
            break;
        case Icono::Ninguno:
            break;
        }
        caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        anchoParaTitulo(caja);
        caja.exec();
    }

    bool preguntar(QWidget* padre, const QString& texto, const QString& titulo) override {
        CajaMensaje caja(padre, texto, titulo);
        caja.setIcon(QMessageBox::Question);
        QPushButton* si = caja.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
        QPushButton* no = caja.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        caja.setDefaultButton(no);
        caja.setEscapeButton(no);
        anchoParaTitulo(caja);
        caja.exec();
        return caja.clickedButton() == si;
    }

    QString abrirArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                         const QString& extension) override {
        QFileDialog d(padre, titulo, QString(), filtro);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        d.setDefaultSuffix(extension);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    }

    QString guardarArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                           const QString& extension) override {
        QFileDialog d(padre, titulo, QString(), filtro);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(extension);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    }

    QString guardarArchivoSinConfirmar(QWidget* padre, const QString& titulo, const QString& filtro,
                                       const QString& nombrePropuesto) override {
        QFileDialog d(padre, titulo, QString(), filtro);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setOption(QFileDialog::DontConfirmOverwrite);
        d.selectFile(nombrePropuesto);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    }

    std::optional<QColor> elegirColor(QWidget* padre, const QColor& inicial) override {
        const QColor c = QColorDialog::getColor(inicial, padre);
        if (!c.isValid())
            return std::nullopt;
        return c;
    }

    void abrirExterno(const QUrl& direccion, std::function<void()> siFalla) override {
        abrirConEscritorio(direccion, std::move(siFalla));
    }
};

DialogosReales reales;
Dialogos* actuales = &reales;

void mostrarRetenidos() {
    mostrandoRetenidos = true;
    while (!retenidos.isEmpty()) {
        const MensajeRetenido m = retenidos.takeFirst();
        // The window that asked may be gone by now; its box is shown all
        // the same, on its own.
        QWidget* padre = m.conPadre && m.padre ? m.padre.data() : nullptr;
        DialogosReales::mostrar(padre, m.texto, m.titulo, m.icono);
    }
    mostrandoRetenidos = false;
}

} // namespace

Dialogos& dialogos() {
    return *actuales;
}

void instalarDialogos(Dialogos* otros) {
    actuales = otros ? otros : &reales;
}

MensajesAlTerminar::MensajesAlTerminar() {
    ++retenciones;
}

MensajesAlTerminar::~MensajesAlTerminar() {
    --retenciones;
}

bool retieneMensajes() {
    return retenciones > 0;
}

int mensajesRetenidos() {
    return int(retenidos.size());
}

QString textoDePista(const QString& texto) {
    return Qt::mightBeRichText(texto) ? Qt::convertFromPlainText(texto, Qt::WhiteSpaceNormal) : texto;
}

void informacion(const QString& texto, QWidget* padre) {
    dialogos().mensaje(padre, texto, kInformacion, Icono::Informacion);
}

void atencion(const QString& texto, QWidget* padre) {
    dialogos().mensaje(padre, texto, kAtencion, Icono::Atencion);
}

void error(const QString& texto, QWidget* padre) {
    dialogos().mensaje(padre, texto, kError, Icono::Error);
}

bool preguntar(const QString& texto, QWidget* padre, const QString& titulo) {
    return dialogos().preguntar(padre, texto, titulo);
}

} // namespace platform
