#pragma once
// The print preview of the program's reports: the pages as they will print,
// with printing on the default printer, zoom, page navigation and the export
// to a PDF file. The report draws itself on whatever printer it is given (the
// preview's, the real printer's, a PDF file's), every time anew.

#include "archivoprovisorio.h"

#include <QDialog>
#include <QRect>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;

namespace platform {

// What the caller, who knows the program's files, says of the PDF files the
// preview writes (the platform knows nothing of the database). Without them
// any path may be written and a failure is told in the system's words.
struct ReglasPdf {
    // Why a file may not be written at any of the paths (the name chosen,
    // the name written), ready to show; "" when it may.
    std::function<QString(const QStringList& rutas)> rechazo;
    // The cause of a failed write in words, with its detail.
    std::function<QString(const FallaEscritura& falla)> causa;
};

class VistaPrevia : public QDialog {
    Q_OBJECT
public:
    // Draws the report on a printer; false when the printer could not be
    // painted on (a file that cannot be written).
    using Dibujo = std::function<bool(QPrinter&)>;

    // ajustarAncho: the pages open fitted to the window's width, else at
    // 100 %.
    VistaPrevia(const QString& titulo, Dibujo dibujo, bool ajustarAncho, QWidget* parent = nullptr);
    ~VistaPrevia() override;

    QPrintPreviewWidget* vista;
    QToolBar* barra;
    QAction* accImprimir;
    QAction* accAcercar;
    QAction* accAlejar;
    QAction* accAncho;
    QAction* accPaginaEntera;
    QAction* accPrimera;
    QAction* accAnterior;
    QAction* accSiguiente;
    QAction* accUltima;
    QAction* accPdf;
    QAction* accCerrar;
    QLabel* etiquetaPagina;

    // Room left for the frame the desktop adds (title bar and borders).
    static constexpr int kDecoracion = 50;
    // Where the preview opens on a screen's free area: its frame, with
    // that room, centred and wholly inside.
    static QRect marcoInicial(const QRect& libre);
    // The subject of the PDF files the preview writes.
    static inline const QString kAsuntoPdf = QStringLiteral("Zeagron Exportación PDF");

    void fijarReglas(ReglasPdf reglas) { reglas_ = std::move(reglas); }

    // Writes the report into a PDF file. The file is written beside the
    // target and put in its place only once whole, so an existing file is
    // either replaced by the complete report or left as it was. False, with
    // the reason in falla, when the file could not be written; the document
    // information (its subject) is a nicety whose failure is not one.
    bool exportarPdf(const QString& ruta, FallaEscritura* falla = nullptr);

public slots:
    void imprimir();
    void pedirPdf();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void actualizarPagina();
    void colocar(QWidget* padre);
    // Shows the top of the first page, while the user has not moved.
    void alPrincipio();
    bool sinRecorrer_ = true;

    bool escribirPdf(const QString& ruta, FallaEscritura& falla);

    Dibujo dibujo_;
    QPrinter* impresora_;
    ReglasPdf reglas_;
};

} // namespace platform
