// Qt's own dialogs and menus read in Spanish once the program has loaded
// Qt's catalogues: the buttons of the file and colour dialogs and the
// context menu of a text field, built after the catalogues are in place.

#include "traducciones.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString sinAtajo(QString t) {
    return t.remove(u'&');
}

// The texts a user reads on the buttons of a dialog's button box, shown as
// the program shows it (Qt's own widgets, not the desktop's).
QStringList botones(QDialog& d) {
    d.show();
    QStringList r;
    for (auto* caja : d.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* b : caja->buttons())
            if (b->isVisible())
                r << sinAtajo(b->text());
    d.hide();
    return r;
}

QStringList textosDe(const QString& ventana) {
    if (ventana == QLatin1String("abrir") || ventana == QLatin1String("guardar")) {
        QFileDialog d;
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setAcceptMode(ventana == QLatin1String("abrir") ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        return botones(d);
    }
    if (ventana == QLatin1String("color")) {
        QColorDialog d;
        d.setOption(QColorDialog::DontUseNativeDialog);
        return botones(d);
    }
    QLineEdit campo(QStringLiteral("texto"));
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList r;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            r << sinAtajo(a->text()).section(u'\t', 0, 0);
    return r;
}

} // namespace

class TestTraducciones : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
    void cleanup() { QuitarTraduccionesQt(); }

    void textosDeQt_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QStringList>("espanol");
        QTest::addColumn<QStringList>("ingles");
        QTest::newRow("abrir archivo") << "abrir" << QStringList{"Abrir", "Cancelar"} << QStringList{"Open", "Cancel"};
        QTest::newRow("guardar archivo") << "guardar" << QStringList{"Guardar", "Cancelar"}
                                         << QStringList{"Save", "Cancel"};
        QTest::newRow("color") << "color" << QStringList{"Aceptar", "Cancelar"} << QStringList{"OK", "Cancel"};
        QTest::newRow("menu de un campo")
            << "menu" << QStringList{"Deshacer", "Rehacer", "Cortar", "Copiar", "Pegar", "Borrar", "Seleccionar todo"}
            << QStringList{"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    }

    // Loaded from Qt's own folder (where the Debian package puts them).
    void textosDeQt() {
        QFETCH(QString, ventana);
        QFETCH(QStringList, espanol);
        QVERIFY2(CargarTraduccionesQt().contains(QStringLiteral("qtbase")),
                 "qtbase_es.qm is missing from Qt's translations folder (package qt6-translations-l10n)");
        QCOMPARE(textosDe(ventana), espanol);
    }

    // Without the catalogues the same windows speak English: what the user
    // saw before, and what the program falls back to on a machine without
    // the translations.
    void sinCatalogos_data() { textosDeQt_data(); }
    void sinCatalogos() {
        QFETCH(QString, ventana);
        QFETCH(QStringList, ingles);
        QTemporaryDir vacia;
        QVERIFY(CargarTraduccionesQt(vacia.path()).isEmpty());
        QCOMPARE(textosDe(ventana), ingles);
    }
};

QTEST_MAIN(TestTraducciones)
#include "test_traducciones.moc"
