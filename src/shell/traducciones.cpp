#include "traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// Widgets, dialogs, printing and SQL errors all live in qtbase; the charts
// and the PDF viewer have catalogues of their own only in some Qt releases.
const QStringList kCatalogos{QStringLiteral("qtbase"), QStringLiteral("qtcharts"), QStringLiteral("qtpdf")};

std::vector<std::unique_ptr<QTranslator>>& instalados() {
    static std::vector<std::unique_ptr<QTranslator>> t;
    return t;
}

} // namespace

QStringList CargarTraduccionesQt(const QString& carpeta) {
    QuitarTraduccionesQt();
    const QString donde = carpeta.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : carpeta;
    const QLocale espanol(QLocale::Spanish, QLocale::Spain);
    QStringList cargados;
    for (const QString& catalogo : kCatalogos) {
        auto traductor = std::make_unique<QTranslator>();
        if (!traductor->load(espanol, catalogo, QStringLiteral("_"), donde))
            continue;
        QCoreApplication::installTranslator(traductor.get());
        instalados().push_back(std::move(traductor));
        cargados << catalogo;
    }
    return cargados;
}

void QuitarTraduccionesQt() {
    for (const auto& t : instalados())
        QCoreApplication::removeTranslator(t.get());
    instalados().clear();
}
