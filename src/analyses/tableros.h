#pragma once
// Addresses of the published online dashboards (nitrate leaching and
// emissions). They are read from "zeagron.ini" in the program folder,
// section [Tableros], keys "Lixiviacion" and "Emisiones".

#include <QString>
#include <QUrl>

class QWidget;

namespace tableros {

inline const QString kLixiviacion = QStringLiteral("Lixiviacion");
inline const QString kEmisiones = QStringLiteral("Emisiones");

// The address set for a dashboard; empty when none is set.
QUrl direccion(const QString& clave);

// Opens the dashboard in the browser, or tells the user that no address is
// set (or that it could not be opened).
void abrir(const QString& clave, const QString& nombre, QWidget* padre = nullptr);

} // namespace tableros
