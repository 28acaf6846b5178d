#pragma once
// The one door through which windows ask the user something or hand a file or
// an address to the desktop: message boxes, Yes/No questions, open, save and
// colour dialogs, and the shell's "open". Windows never call QMessageBox,
// QFileDialog, QColorDialog or QDesktopServices themselves, so that tests can
// answer every question without a modal loop (see DialogosGuionados).

#include <QColor>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

enum class Icono { Ninguno, Informacion, Atencion, Error, Pregunta };

// Room a title bar takes beside its caption (icon, buttons, margins): a
// message box is at least this much wider than its caption.
inline constexpr int kMargenTitulo = 150;

class Dialogos {
public:
    virtual ~Dialogos() = default;

    // A modal message box with one "Aceptar" button.
    virtual void mensaje(QWidget* padre, const QString& texto, const QString& titulo, Icono icono) = 0;
    // A Yes/No question with the question icon; true only on "Sí".
    virtual bool preguntar(QWidget* padre, const QString& texto, const QString& titulo) = 0;
    // File dialogs: the chosen path, or an empty text when cancelled.
    // The filter uses Qt's form: "Descripción (*.zip)".
    virtual QString abrirArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                                 const QString& extension) = 0;
    virtual QString guardarArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                                   const QString& extension) = 0;
    // A save dialog that proposes a file name and leaves the question about
    // an existing file to the caller (who may still add an extension).
    virtual QString guardarArchivoSinConfirmar(QWidget* padre, const QString& titulo, const QString& filtro,
                                               const QString& nombrePropuesto) {
        Q_UNUSED(nombrePropuesto);
        return guardarArchivo(padre, titulo, filtro, QString());
    }
    // The colour dialog: the chosen colour, or nothing when cancelled.
    virtual std::optional<QColor> elegirColor(QWidget* padre, const QColor& inicial) = 0;
    // The shell's "open": a web address in the browser, a file in its
    // program. Whether it opened is known only once the desktop's opener
    // has answered, after this returns: siFalla runs then if it could not.
    virtual void abrirExterno(const QUrl& direccion, std::function<void()> siFalla = {}) = 0;
};

// The dialogs in force; the real ones unless a test installed its own.
Dialogos& dialogos();
// Installs another implementation (not owned); nullptr puts the real one back.
void instalarDialogos(Dialogos* otros);

// The usual captions.
inline const QString kAtencion = QStringLiteral("Atención");
inline const QString kInformacion = QStringLiteral("Información");
inline const QString kError = QStringLiteral("Error");

// A text that may hold a user's words (a name, a typed value) as a tooltip
// must be given it: a tooltip whose first line holds a tag is taken for
// markup. Other texts come back unchanged.
QString textoDePista(const QString& texto);

// While one of these lives, the desktop's message boxes wait for the event
// in progress to end. A box runs an event loop of its own: one opened in the
// middle of a focus change, a field's exit check or a window's closing lets
// Qt go on with widgets that are gone by the time it returns (a grid's cell
// editor, for one). The boxes held are shown in order as soon as the event
// loop runs again outside any such event, over the window that asked while
// it stands. Questions, which need their answer at once, are never held.
class MensajesAlTerminar {
public:
    MensajesAlTerminar();
    ~MensajesAlTerminar();
    MensajesAlTerminar(const MensajesAlTerminar&) = delete;
    MensajesAlTerminar& operator=(const MensajesAlTerminar&) = delete;
};
// True while a MensajesAlTerminar lives: work left for after an event (a
// save on leaving a grid) waits too when it finds itself run inside one
// (a wait for the database that lets timers through).
bool retieneMensajes();
// How many boxes wait for the event that held them to end.
int mensajesRetenidos();

// Short forms for the program's message boxes.
void informacion(const QString& texto, QWidget* padre = nullptr);
void atencion(const QString& texto, QWidget* padre = nullptr);
void error(const QString& texto, QWidget* padre = nullptr);
bool preguntar(const QString& texto, QWidget* padre = nullptr, const QString& titulo = kAtencion);

} // namespace platform
