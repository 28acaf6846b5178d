/*
 * Maps a window's help context number to an HTML page in a shared help folder and hands that page
 * to the desktop's opener through the dialogs. instalarAyuda ties F1 in a window to mostrarAyuda
 * for its context. fijarCarpetaAyuda has to run before any help is shown, because every path is
 * built from the folder it stores.
 */
#include "ayuda.h"

#include "dialogos.h"
#include "manejadores.h"

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

namespace platform {
namespace {
// The help folder shared by every call here; it stays empty until fijarCarpetaAyuda sets it.
QString carpeta;
}

void fijarCarpetaAyuda(const QString& c) {
    carpeta = c;
}

QString carpetaAyuda() {
    return carpeta;
}

QString paginaAyuda(int contexto) {
    switch (contexto) {
    case 30:
        return QStringLiteral("principal.html");
    case 40:
        return QStringLiteral("editor-analisis.html");
    case 50:
        return QStringLiteral("lista-analisis.html");
    case 180:
        return QStringLiteral("escenario.html");
    case 190:
        return QStringLiteral("grafico.html");
    default:
        return {};
    }
}

void mostrarAyuda(int contexto, QWidget* padre) {
    const QString pagina = paginaAyuda(contexto);
    // A context with no page, such as 60, falls back to index.html in the same folder.
    const QString ruta = QDir(carpeta).filePath(pagina.isEmpty() ? QStringLiteral("index.html") : pagina);
    if (!QFileInfo::exists(ruta)) {
        error(QStringLiteral("No se encontró la página de ayuda \"%1\".").arg(QDir::toNativeSeparators(ruta)), padre);
        return;
    }
    // The answer comes once the browser is started; the window may be gone.
    dialogos().abrirExterno(QUrl::fromLocalFile(ruta), [ruta, ventana = QPointer<QWidget>(padre)] {
        // If the window that asked has since been destroyed, ventana.data() is null and the error
        // box appears with no parent.
        error(QStringLiteral("No se pudo abrir la ayuda en el navegador. Puede abrirla usted desde el archivo \"%1\".")
                  .arg(QDir::toNativeSeparators(ruta)),
              ventana.data());
    });
}

void instalarAyuda(QWidget* ventana, int contexto) {
    auto* atajo = new QShortcut(QKeySequence(Qt::Key_F1), ventana);
    // The shortcut works wherever the focus is inside the window, not only on the window widget
    // itself.
    atajo->setContext(Qt::WindowShortcut);
    conectar(atajo, &QShortcut::activated, ventana, [ventana, contexto] { mostrarAyuda(contexto, ventana); });
}

} // namespace platform
