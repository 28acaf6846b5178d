#pragma once
// The main window: the home picture with its four click areas (new analysis,
// previous analyses, regions import, system menu) and the system menu. When
// first shown it opens the database of the program folder.

#include <QWidget>

class AreaClic;
class QAction;
class QLabel;
class QMenu;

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

    QLabel* Image;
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

public slots:
    void FormCreate();
    void FormShow();
    void FormResize();
    void imgNuevoClick();
    void imgAnteriorClick();
    void imgSistemaClick();
    void Vermanual1Click();
    void Acercade1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

public:
    // Where the system menu pops up: just below the drawn button when the
    // window is maximized (the area's place in the window, used as a screen point).
    QPoint puntoMenuSistema() const;

private:
    QString carpetaPrograma_;
    bool mostrada_ = false;
};

extern TFMain* FMain;

// The folder of the executable, with a trailing "/".
QString CarpetaDelEjecutable();
