#pragma once
// The print preview of the program's reports: the pages as they will print,
// with printing on the default printer, zoom, page navigation and the export
// to a PDF file. The report draws itself on whatever printer it is given (the
// preview's, the real printer's, a PDF file's), every time anew.

#include <QDialog>
#include <QRect>

#include <functional>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;

namespace platform {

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

    // Writes the report into a PDF file (an existing file is replaced); false
    // when the file could not be written.
    bool exportarPdf(const QString& ruta);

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

    Dibujo dibujo_;
    QPrinter* impresora_;
};

} // namespace platform
