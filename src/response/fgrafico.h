#pragma once
// The analysis window: one analysis with its scenarios in a grid, the yield
// and economic charts with every scenario's curves, the economic inputs and
// the sensitivity block. Opening it (see MostrarGrafico): write the analysis
// id into AnalisisId of the state row, make the window into FGrafico, set the
// key of dbComboAnalisis to the id and show it modally.

#include "bandas.h"
#include "consulta.h"
#include "consultaeditable.h"
#include "visibilidad.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPlainTextEdit;
class PistaGrafico;
class QPushButton;
class QSlider;
class QTableView;
class TFFenologia;
namespace platform {
class ComboBusqueda;
class Grafico;
class Serie;
} // namespace platform

// The scenario grid's view of qryGrilla: 36 columns, some hidden.
class ModeloGrilla : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Columna {
        const char* campo; // nullptr: a column without a field
        const char* titulo;
        bool visible;
        bool casilla; // a yes/no field drawn as a check box
    };
    static const std::array<Columna, 36>& columnas();

    explicit ModeloGrilla(ConsultaEditable& consulta, QObject* parent = nullptr)
        : QAbstractTableModel(parent), consulta_(consulta) {}
    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    // The grid stops following the query during a rebuild, and follows it
    // again (re-reading every row) afterwards.
    void desconectar() { beginResetModel(); }
    void reconectar() { endResetModel(); }
    // A row was written: its cells are read again.
    void filaCambiada(int fila);
    // The current row moved: the rows whose background changes are painted
    // again.
    void filaActualCambiada(int anterior, int actual);

private:
    ConsultaEditable& consulta_;
};

class TFGrafico : public QDialog {
    Q_OBJECT
public:
    explicit TFGrafico(QWidget* parent = nullptr);
    ~TFGrafico() override;

    // Toolbar.
    QLabel* Label1;
    platform::ComboBusqueda* dbComboAnalisis;
    QPushButton* btnCamibarTitulo;
    QPushButton* btnAjustesEjes;
    QPushButton* btnInforme;
    QPushButton* btnImprimirGrafico;
    QPushButton* btnCopiarGrafico;
    QMenu* menuCopia;
    QPushButton* btnCalculadora;
    QPushButton* Button7;
    QPushButton* btnUsoGrafico;

    // Chart area.
    QWidget* Panel5;
    platform::Grafico* Grafico;
    QWidget* Panel6;
    platform::Grafico* Grafico2;
    QPlainTextEdit* labHint;

    // Side panel: economic inputs and the sensitivity block.
    QWidget* sPanel5;
    QComboBox* CBFertilizantes;
    QLineEdit* ECostoFert;
    QLineEdit* EPrecio;
    QLineEdit* ENDispRef;
    QLabel* lblGuiaNDispRef; // ENDispRef's cue, under it while it is empty
    QLabel* lblSinCostoN;    // why there is no margin, under CBFertilizantes
    QPushButton* Button2;
    QFrame* Shape1;
    QLineEdit* edtMax1;
    QSlider* rxSMax1;
    QLineEdit* edtMed1;
    QSlider* rxSMin1;
    QLineEdit* edtMin1;
    QLineEdit* edtMax2;
    QSlider* rxSMax2;
    QLineEdit* edtMed2;
    QSlider* rxSMin2;
    QLineEdit* edtMin2;
    QCheckBox* chkarea;

    // Scenario band.
    QLabel* Label5;
    QTableView* grilla;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button8;
    QPushButton* Button1;

    // Data sets.
    ConsultaEditable qryGrilla{QStringLiteral("Escenarios"), QStringLiteral("EscenarioID")};
    ConsultaEditable tabAnalisis{QStringLiteral("Analisis"), QStringLiteral("AnalisisID")};
    store::Consulta qryAux;
    store::Consulta qryAux2;
    store::Consulta qryFertilizantes;
    ModeloGrilla* dtsGrilla;

    // Window-level values.
    TFFenologia* FFenologia = nullptr;
    std::array<qint64, 11> PaletaColores{}; // entries 1 to 10
    bool PrimeraVez = false;

    // ---- The rebuild and closing (fgrafico.cpp).
    void FormShow();

    // ---- Curves (fgrafico_curvas.cpp): the curve model of the current
    // scenario row of qryGrilla, and the charts it draws on.
    void GenerarCurvasEscenario(int k);
    void ObtenerModificadores(double& fosforo, double& azufre);
    double ValorFuncionDerivada(double modificador, double valorB, double valorC, double valorX) const;
    void LimpiarGraficos();
    // The cost figure of the margin curves, from ECostoFert and the chosen
    // fertilizer.
    double CostoMargen() const;
    // The yield charts (Grafico and the enlarged one) and the economic charts
    // (Grafico2 and the enlarged one), as far as they exist.
    QList<platform::Grafico*> graficosRendimiento() const;
    QList<platform::Grafico*> graficosEconomicos() const;
    // The six series of a scenario on a chart, from its first slot (its
    // EscenarioIndice); empty when the index names no six series of a
    // scenario there (-1 for a scenario without curves, beyond the chart's
    // series, or reaching the nitrogen-cost line). Every use of a scenario's
    // slots goes through it.
    QList<platform::Serie*> seriesEscenario(platform::Grafico* g, int indice) const;
    // The phenology pair of a scenario (R1, R6), empty as above.
    QList<platform::Serie*> seriesFenologia(int indice) const;

    // ---- Grid (fgrafico_grilla.cpp).
    // Inverts the clicked flag of the current scenario (columns 2 to 7),
    // stores the flags and the equation texts in one post, then shows its
    // series as the flags say. MFosforo and MAzufre give the equation text
    // of a level shown.
    void MostrarOcultarSeries(int Columna, double MFosforo, double MAzufre);
    // Shows a scenario's six series on the four curve charts as its flags
    // say (through the slot guard: an index that names no scenario's series
    // changes nothing).
    void aplicarVisibilidad(int indice, const visibilidad::Banderas& banderas);

    // ---- Axes and titles (fgrafico_ejes.cpp).
    void SetearTitulos();
    void SetearEjes();
    void SetearEjesYSecundarios();

    // ---- Scenario management (fgrafico_escenarios.cpp).
    // Gives the current scenario's six series on one chart a colour (through
    // the slot guard: a scenario without series there changes nothing).
    void CambiarColorSeries(platform::Grafico* grafico, const QColor& color);
    // The hybrids the scenario dialog lists; opened by the first add or
    // modify and left open.
    store::Consulta qryCultivares;
    // The colour the colour dialog opens on: the one last chosen with either
    // colour button.
    QColor dialogoColor = Qt::white;

    // ---- Economic inputs (fgrafico_economia.cpp).
    void CargarFertilizantes();
    // Draws the nitrogen-cost line on both economic charts.
    void GraficarCostoN();
    // Kilograms of nitrogen in a tonne of the fertilizer chosen in
    // CBFertilizantes (10 x its PorcentajeNitrogeno): the divisor of the cost
    // line and of the cost band. Empty when no fertilizer is chosen or its
    // nitrogen content is not above 0.
    std::optional<double> nitrogenoPorTonelada() const;
    // A fertilizer is chosen and holds no nitrogen (0 % or none stated):
    // there is no finite cost of a kilogram of nitrogen, so the margin
    // curves, the cost line and the cost band are not drawn.
    bool fertilizanteSinNitrogeno() const;
    // The nitrogen-cost line of each economic chart (none until drawn).
    QHash<platform::Grafico*, platform::Serie*> lineasCostoN;
    // The margin series of every scenario from the current cost, without a
    // rebuild (the rest of the curves do not depend on the cost).
    void refrescarMargenes();

    // ---- Sensitivity bands (fgrafico_bandas.cpp).
    // Repaints the bands after their inputs changed.
    void refrescarBandas();
    // Paints the bands on an economic chart (Grafico2 or the enlarged one)
    // while "Graficar" is ticked: the cost band, then the income band of
    // every shown level of every drawn scenario. Reads only the edits and
    // what the rebuild kept: no database, no message, and the current row of
    // qryGrilla stays where it is.
    void pintarBandas(platform::Grafico& grafico, QPainter& pintor) const;
    // The bands pintarBandas paints on a chart, in order (none while
    // "Graficar" is unticked).
    struct BandaPintada {
        bandas::Cuadrilatero esquinas;
        QColor color;
        Qt::BrushStyle trama;
    };
    QList<BandaPintada> bandasDe(platform::Grafico& grafico) const;
    // Stores the whole number of an edit in a column of the data set's
    // current row (nothing when there is no row or no number).
    void GuardarCampoDesdeEdit(ConsultaEditable& datos, QLineEdit* edit, const QString& campo);

    // ---- Hover hint and enlarged charts (fgrafico_pista.cpp).
    // Fills the hint box for the curve titled cadena from the axes of the
    // chart under the mouse (X, Y in the chart's pixels) and places it beside
    // the pointer, inside the box's panel; descripcion 1 for a yield chart,
    // 2 for an economic chart.
    void moverGraficoRendimiento(QPlainTextEdit* rectHint, platform::Grafico* grafico, int X, int Y, int descripcion,
                                 const QString& cadena);
    // The index of the longest line of a hint box (ties to the later line).
    static int ObtenerLargoLinea(QPlainTextEdit* control);
    // Copies the presentation of a chart (legend, axes, titles) onto an
    // enlarged chart and shows its window modally.
    void MostrarAmpliado(QDialog* formuDestino, platform::Grafico* graficoDestino, platform::Grafico* graficoOrigen);
    // Hides the hint of the analysis window and of both enlarged charts and
    // forgets the curve under the mouse.
    void ocultarPistas();
    // The hint box of the analysis window with its hover state (SobreSerie,
    // TextoHint), shared by both charts.
    PistaGrafico* pista = nullptr;

    // ---- Spreadsheet export (fgrafico_exportar.cpp).
    // Writes one sheet per scenario of qry (the grid's query) into a
    // workbook whose path the user chooses.
    void ExportarXL(ConsultaEditable& qry);

    // ---- Reports and chart copies (fgrafico_informes.cpp).
    class QAction* Rendimiento1 = nullptr; // items of menuCopia
    class QAction* Econmico1 = nullptr;
    // The shown scenarios of the scenario report.
    store::Consulta qryGrilla2;

    // ---- Calculator and phenology (fgrafico_herramientas.cpp).
    // "Calculadora": the pocket calculator made at start-up, shown modally.
    void btnCalculadoraClick();
    // "Fenología": the phenology window, shown beside this one.
    void btnUsoGraficoClick();

public slots:
    // The rebuild and closing.
    void FormActivate();
    void FormResize();
    void Button1Click();
    void dbComboAnalisisClick();
    void tabAnalisisBeforeScroll();
    void tabAnalisisAfterScroll();

    // Grid: slots.
    // A click in the scenario grid, with the clicked column's position.
    void grillaCellClick(int Column);

    // Axes and titles: slots.
    void btnAjustesEjesClick();   // the axis dialog
    void btnCamibarTituloClick(); // the title dialog

    // Scenario management: slots.
    void Button3Click(); // add a scenario
    void Button4Click(); // modify the current scenario
    void Button5Click(); // delete the current scenario
    void Button6Click(); // the current scenario's colour
    void Button8Click(); // the charts' background colour

    // Economic inputs: slots.
    void CBFertilizantesClick();
    void CBFertilizantesChange();
    void ECostoFertChange();
    void ECostoFertExit();
    void ECostoFertKeyPress();
    void EPrecioChange();
    void EPrecioExit();
    void EdtMargenExit();
    void ENDispRefKeyPress();
    void Button2Click();

    // Sensitivity bands: slots.
    void chkAreaClick();
    void rxSMax1Change();
    void rxSMin1Change();
    void rxSMax2Change();
    void rxSMin2Change();

    // Hover hint and enlarged charts: slots.
    void ManejadorEntraSerie(platform::Serie* Sender);
    void ManejadorSaleSerie(platform::Serie* Sender);
    void ManejadorEntraSerieGrafico2(platform::Serie* Sender);
    void ManejadorSaleSerieGrafico2(platform::Serie* Sender);
    void GraficoMouseMove(const QPoint& pixel);
    void Grafico2MouseMove(const QPoint& pixel);
    void GraficoClick();
    void Grafico2Click();

    // Spreadsheet export: slots.
    void Button7Click();

    // Reports and chart copies: slots.
    void btnImprimirGraficoClick();
    void btnInformeClick();
    void btnCopiarGraficoClick();
    void Rendimiento1Click();
    void Econmico1Click();

    // Calculator and phenology: slots.

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;

public:
    // Esc, the close box and "Salir" all close through here.
    void reject() override;
    void done(int resultado) override;

private:
    // Each concern enables and connects its own controls.
    void conectarVentana();
    void conectarGrilla();
    void conectarEjes();
    void conectarEscenarios();
    void conectarEconomia();
    void conectarBandas();
    void conectarPista();
    void conectarExportar();
    void conectarInformes();
    void conectarHerramientas();

    void FormCreate();
    void FormClose();
    void construirPanelLateral();
    void construirVentana();
    // Positions tabAnalisis on an analysis, with the scroll handlers.
    void posicionarAnalisis(const QVariant& id);
    void seleccionarFertilizanteDelAnalisis();
    void cargarListaAnalisis();
    // Where the database was opened only for reading, what the user changes
    // here lasts while the window is open: said once, at the first change.
    void avisarSinGuardar();
    bool avisadoSinGuardar_ = false;
    // The last price left was refused (its rebuild could not write): the
    // closing, which posts it, does not say so a second time.
    bool precioRechazado_ = false;

    // A scenario as the rebuild reads it, before anything is drawn.
    struct EscenarioLeido;
    EscenarioLeido leerEscenario(int k);
    void escribirEscenario(const EscenarioLeido& e, int indice, int indiceFenologia);
    void dibujarEscenario(const EscenarioLeido& e);
    // The phenology dates read, as stored (local time) and in chart
    // milliseconds: every scenario of a region, hybrid and sowing date reads
    // the same ten rows, and a local time costs a look at the time zone.
    QHash<QString, qint64> msFenologia_;
    // What each grid column was last sized for (its heading, texts and
    // font): a column whose texts did not change keeps its width.
    QList<std::size_t> firmasColumnas_;
    qint64 msDeFenologia(const QString& texto);

    // ---- Private parts of the concerns, in the same order as above.
    // Grid: private.
    // The flags of the current scenario row.
    visibilidad::Banderas banderasFila() const;
    // The levels each scenario had a curve for at the last rebuild, by
    // EscenarioID: a level without one shows no equation text.
    QHash<qint64, std::array<bool, 3>> nivelesConCurva_;

    // Axes and titles: private.

    // Scenario management: private.
    // The six series of the current scenario row on a chart (see
    // seriesEscenario).
    QList<platform::Serie*> seriesEscenarioActual(platform::Grafico* grafico) const;

    // Economic inputs: private.
    // Stores the fertilizer cost with the analysis and redraws what it moves.
    void guardarCosto(double costo);
    class SalidasEconomia;
    SalidasEconomia* salidasEconomia = nullptr;
    // The window is closing: the economic input being typed in is left as
    // the user leaving it would. False when it refused its value.
    bool dejarCampoAlCerrar();
    // The fertilizer chosen in CBFertilizantes (null for none).
    QVariant fertilizanteElegido() const;
    // Shows the fertilizer list and chooses in the combo the fertilizer it
    // comes back on. True when that choice should bring its listed cost:
    // another fertilizer than before, or the same one listed at another cost.
    bool abrirListaFertilizantes();
    // The cost qryFertilizantes lists for a fertilizer (null when none).
    QVariant costoListado(const QVariant& id) const;
    void guardarNDispRef(double valor);
    // The rebuild read a reference nitrogen beyond the field's ceiling: the
    // field's message, and the focus on it.
    void revisarNDispRefLeido();
    // "Graficar" unticked and ticked again: the bands follow the inputs.
    void refrescarGraficar();

    // Sensitivity bands: private.
    // The sensitivity block from the analysis: edits and sliders set (the
    // sliders without their handlers), nothing stored.
    void cargarSensibilidad();
    // What the income band of one drawn scenario level needs, kept by the
    // rebuild: the scenario's first slot on the economic charts, the level
    // and its curve's own figures.
    struct BandaNivel {
        int indice;
        int nivel; // curvas::Nivel: the main series is at indice + 2 * nivel
        bandas::NivelBanda figuras;
    };
    QList<BandaNivel> bandasNiveles;
    // Keeps the band inputs of a scenario being drawn from its first slot.
    void registrarBandas(const EscenarioLeido& e, int indice);
    // A slider moved: its edit, the bands, and the store unless the thumb is
    // still being dragged.
    void deslizadorMovido(QSlider* deslizador);

    // Hover hint and enlarged charts: private.

    // Spreadsheet export: private.

    // Reports and chart copies: private.
    // The cost of a tonne of nitrogen from the cost edit and the chosen
    // fertilizer; empty when either is missing.
    std::optional<double> costoToneladaN() const;

    // Calculator and phenology: private.
};

// The analysis window made last (null until the first opening).
extern TFGrafico* FGrafico;

// Opens the analysis window on an analysis, modally: AnalisisId of the state
// row is written and posted, a new window is made into FGrafico (the former
// one, closed, is freed), its combo takes the id and it is shown. Returns
// when the user closes it.
void MostrarGrafico(qint64 analisisId);
