#pragma once
// The main window: the home picture with its four click areas (new analysis,
// previous analyses, regions import, system menu) and the system menu. When
// first shown it opens the database of the program folder.

#include <QWidget>

class AreaClic;
class Lamina;
class QAction;
class QMenu;
class TFProgreso;

class TFMain : public QWidget {
    Q_OBJECT
public:
    // Offsets of the click areas from the picture's top-left corner: they sit
    // over the buttons drawn on the picture.
    static constexpr QPoint kPosNuevo{56, 372};
    static constexpr QPoint kPosAnterior{297, 373};
    static constexpr QPoint kPosImportar{580, 372};
    static constexpr QPoint kPosSistema{852, 373};

    explicit TFMain(QWidget* parent = nullptr);

    // The folder the database is opened from when the window is first shown;
    // the executable's folder unless set otherwise (tests use their own).
    void fijarCarpetaPrograma(const QString& carpeta) { carpetaPrograma_ = carpeta; }

    Lamina* Image;
    AreaClic* imgNuevo;
    AreaClic* imgAnterior;
    AreaClic* imgImportar;
    AreaClic* imgSistema;
    QMenu* menuSistema;
    QAction* Compactardatos1;
    QAction* Guardardatos1;
    QMenu* Recuperardatos1;
    QAction* Agregaraexistentes1;
    QAction* Reemplazartodoslosexistentes1;
    QAction* Vermanual1;
    QAction* Acercade1;
    // The progress window of the regions import, made at its first use.
    TFProgreso* FProgreso = nullptr;

public slots:
    void FormCreate();
    void FormShow();
    void FormResize();
    void imgNuevoClick();
    void imgAnteriorClick();
    void imgSistemaClick();
    void Vermanual1Click();
    void Acercade1Click();
    // Backup, restores, regions import and compaction (principal_datos.cpp).
    void Guardardatos1Click();
    void Reemplazartodoslosexistentes1Click();
    void Agregaraexistentes1Click();
    void imgImportarClick();
    void Compactardatos1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

public:
    // Where the system menu pops up: on the screen, just below the drawn button.
    QPoint puntoMenuSistema() const;

private:
    QString carpetaPrograma_;
    bool mostrada_ = false;
};

extern TFMain* FMain;

// The folder of the executable, with a trailing "/".
QString CarpetaDelEjecutable();
