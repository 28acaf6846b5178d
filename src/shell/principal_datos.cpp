// The main window's data handlers: backup, the two restores, the regions
// import and the compaction. The work itself lies in the store library; here
// the dialogs, the questions, the cursor and the messages.

#include "principal.h"

#include "basedatos.h"
#include "compactacion.h"
#include "dialogos.h"
#include "estado.h"
#include "importacion.h"
#include "progreso.h"
#include "respaldo.h"
#include "salidas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressBar>

#include <exception>

namespace {

// The hourglass for the length of a scope.
class CursorEspera {
public:
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

// The reason of a failure, without a closing point (the message adds its own).
QString motivo(const std::exception& e) {
    QString t = QString::fromUtf8(e.what()).trimmed();
    while (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

// The archive the user chooses for a restore, once confirmed; empty when
// the user cancels or says no. The dialog's caption says what the restore
// does to the data.
QString elegirRespaldo(QWidget* padre, const QString& titulo, const QString& pregunta) {
    const QString archivo =
        platform::dialogos().abrirArchivo(padre, titulo, QStringLiteral("Archivos backups (*.zip)"), QString());
    if (archivo.isEmpty() || !QFileInfo::exists(archivo))
        return {};
    if (!platform::preguntar(pregunta))
        return {};
    return archivo;
}

void restaurar(QWidget* padre, const QString& titulo, const QString& pregunta, void (*escribir)(const QString&)) {
    // A database opened only for reading takes no restore, whatever the
    // archive holds: said before one is chosen, and said alone, since the
    // engine's refusal of the first row would name that row's member and
    // line, as for a damaged archive.
    if (!store::BDGranolex().causaSoloLectura().isEmpty()) {
        platform::error(QStringLiteral("No se pudieron recuperar los datos: %1. No se modificó ningún dato.")
                            .arg(store::causaEscrituraRechazada()));
        return;
    }
    const QString archivo = elegirRespaldo(padre, titulo, pregunta);
    if (archivo.isEmpty())
        return;
    try {
        CursorEspera espera;
        escribir(archivo);
    } catch (const std::exception& e) {
        platform::error(
            QStringLiteral("No se pudieron recuperar los datos: %1. No se modificó ningún dato.").arg(motivo(e)));
        return;
    }
    // The state row changed underneath its open view.
    tabEstado().refrescar();
    platform::informacion(QStringLiteral("Se han recuperado los datos"));
}

} // namespace

// The file a backup chosen as `elegido` is written to: the name with ".zip"
// after it, unless it already ends so ("copia.zip" stays "copia.zip").
static QString archivoDeRespaldo(const QString& elegido) {
    return elegido.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) ? elegido : elegido + QStringLiteral(".zip");
}

void TFMain::Guardardatos1Click() {
    // The dialog does not ask about an existing file: it would ask about the
    // name typed, not about the file really written.
    const QString elegido = platform::dialogos().guardarArchivoSinConfirmar(
        this, QStringLiteral("Guardar datos"), QStringLiteral("backups datos (*.zip)"), QString());
    if (elegido.isEmpty())
        return;
    const QString archivo = archivoDeRespaldo(elegido);
    if (const QString rechazo = store::rechazoSalida({elegido, archivo}); !rechazo.isEmpty()) {
        platform::error(rechazo, this);
        return;
    }
    if (QFileInfo::exists(archivo) &&
        !platform::preguntar(
            QStringLiteral("El archivo %1 ya existe. ¿Desea reemplazarlo?").arg(QDir::toNativeSeparators(archivo)),
            this))
        return;
    try {
        CursorEspera espera;
        store::respaldo::guardarRespaldo(archivo);
    } catch (const std::exception& e) {
        platform::error(QStringLiteral("No se pudieron guardar los datos: %1.").arg(motivo(e)));
    }
}

void TFMain::Reemplazartodoslosexistentes1Click() {
    restaurar(this, QStringLiteral("Reemplazando datos"),
              QStringLiteral("Esta operación borrará los datos antiguos. ¿Está seguro?"),
              &store::respaldo::reemplazarDatos);
}

void TFMain::Agregaraexistentes1Click() {
    restaurar(this, QStringLiteral("Agregando datos"),
              QStringLiteral("Esta operación agregara nuevos datos a los existentes. ¿Está seguro?"),
              &store::respaldo::agregarDatos);
}

void TFMain::imgImportarClick() {
    const QString archivo =
        platform::dialogos().abrirArchivo(this, QStringLiteral("Importar Núcleos"),
                                          QStringLiteral("Base de datos de Núcleos (*.dat)"), QStringLiteral("dat"));
    if (archivo.isEmpty() || !QFileInfo::exists(archivo))
        return;
    if (!FProgreso)
        FProgreso = new TFProgreso(this);
    FProgreso->barra->setRange(0, store::importacion::kPasos);
    FProgreso->barra->setValue(0);
    FProgreso->reiniciar();
    QString falla;
    bool cancelada = false;
    {
        CursorEspera espera;
        FProgreso->show();
        FProgreso->avanzar(0);
        store::importacion::Avance avance;
        avance.paso = [this](int paso) { FProgreso->avanzar(paso); };
        avance.latido = [this] { return FProgreso->latir(); };
        avance.guardando = [this] { FProgreso->guardar(); };
        try {
            store::importacion::importarNucleos(archivo, avance);
        } catch (const store::importacion::ImportacionCancelada&) {
            cancelada = true;
        } catch (const std::exception& e) {
            falla = motivo(e);
        }
        FProgreso->hide();
    }
    if (cancelada) {
        platform::informacion(QStringLiteral("Se canceló la importación de núcleos. No se modificó ningún dato."));
        return;
    }
    if (!falla.isEmpty()) {
        platform::error(QStringLiteral("No se pudieron importar los núcleos de %1: %2. No se modificó ningún dato.")
                            .arg(archivo, falla));
        return;
    }
    platform::informacion(QStringLiteral("Se han recuperado los datos de núcleos del archivo ") + archivo);
}

void TFMain::Compactardatos1Click() {
    try {
        CursorEspera espera;
        store::compactarBaseDatos(RutaPrograma);
    } catch (const std::exception& e) {
        platform::error(QStringLiteral("No se pudo compactar la base de datos: %1. La base de datos no se modificó.")
                            .arg(motivo(e)));
        return;
    }
    platform::dialogos().mensaje(nullptr,
                                 QStringLiteral("La base de datos ha sido exitosamente reparada y compactada."),
                                 platform::kAtencion, platform::Icono::Informacion);
}
