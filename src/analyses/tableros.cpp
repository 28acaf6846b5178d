/*
 * Opens external dashboards whose addresses are read from the [Tableros] section of zeagron.ini in
 * the program's folder. A missing or invalid address is reported at once. A failure to open the
 * browser is reported later, with the calling window as parent only if it still exists.
 */
#include "tableros.h"

#include "basedatos.h"
#include "dialogos.h"

#include <QPointer>
#include <QSettings>
#include <QWidget>

namespace tableros {

QUrl direccion(const QString& clave) {
    // The file is read again on every call, so an edited address takes effect without a restart.
    QSettings ajustes(RutaPrograma + QStringLiteral("zeagron.ini"), QSettings::IniFormat);
    const QString texto = ajustes.value(QStringLiteral("Tableros/") + clave).toString().trimmed();
    const QUrl url = QUrl::fromUserInput(texto);
    return texto.isEmpty() || !url.isValid() ? QUrl() : url;
}

void abrir(const QString& clave, const QString& nombre, QWidget* padre) {
    const QUrl url = direccion(clave);
    if (url.isEmpty()) {
        platform::informacion(QStringLiteral("No hay una dirección configurada para el tablero de %1.\n"
                                             "Indíquela en la clave \"%2\" de la sección [Tableros] del archivo "
                                             "\"zeagron.ini\" de la carpeta del programa.")
                                  .arg(nombre, clave),
                              padre);
        return;
    }
    // The answer comes once the browser is started; the window may be gone.
    platform::dialogos().abrirExterno(url, [url, ventana = QPointer<QWidget>(padre)] {
        platform::error(QStringLiteral("No se pudo abrir la dirección %1 en el navegador.").arg(url.toString()),
                        ventana.data());
    });
}

} // namespace tableros
