#include "dialogos.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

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

// The real dialogs of the desktop.
class DialogosReales final : public Dialogos {
public:
    void mensaje(QWidget* padre, const QString& texto, const QString& titulo, Icono icono) override {
        QMessageBox caja(padre);
        caja.setWindowTitle(titulo);
        caja.setText(texto);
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
        QMessageBox caja(padre);
        caja.setWindowTitle(titulo);
        caja.setText(texto);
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

    bool abrirExterno(const QUrl& direccion) override { return QDesktopServices::openUrl(direccion); }
};

DialogosReales reales;
Dialogos* actuales = &reales;

} // namespace

Dialogos& dialogos() {
    return *actuales;
}

void instalarDialogos(Dialogos* otros) {
    actuales = otros ? otros : &reales;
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
