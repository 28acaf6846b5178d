#pragma once
// The manual window: the user manual (a PDF in the "Ayuda" folder of the
// program folder) with first, previous, next and last page buttons and a page
// label. Shown modeless; each time it is shown again it reloads the manual
// from its first page.

#include <QWidget>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;

class TFManual : public QWidget {
    Q_OBJECT
public:
    explicit TFManual(QWidget* parent = nullptr);

    // The manual's file in the program folder.
    static QString archivoManual();

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QLabel* lblPagina;
    QPdfView* gtViewer;

    int paginaActual() const; // counted from 1; 0 with no document
    int cantidadPaginas() const;

public slots:
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void gtViewerCurrentPageChanged(int pagina);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void irAPagina(int indice);
    QPdfDocument* documento_;
};

extern TFManual* FManual;
