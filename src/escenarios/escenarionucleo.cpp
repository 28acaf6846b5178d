#include "escenarionucleo.h"

#include "basedatos.h"
#include "dialogos.h"
#include "estado.h"
#include "manejadores.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kLadoMiniatura = 200;

// The región whose store was refused and said so. A window that opens with
// it still pending in the state row tries it again quietly as it closes
// (another program may have let the file go by then), until another región
// is chosen.
QVariant regionRechazada;

// The picture the thumbnail box shows until the first hover replaces it.
QPixmap miniaturaInicial() {
    QPixmap p(kLadoMiniatura, kLadoMiniatura);
    p.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter pintor(&p);
    pintor.setPen(QColor(0x80, 0x80, 0x80));
    pintor.drawRect(0, 0, kLadoMiniatura - 1, kLadoMiniatura - 1);
    pintor.drawText(p.rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                    QStringLiteral("Pase el puntero sobre un núcleo del mapa"));
    return p;
}

} // namespace

void ComboDesplegable::hidePopup() {
    // The combo also calls this whenever it is hidden (the window closing):
    // only a drop-down that was open closes up.
    const bool abierta = view() && view()->isVisible();
    QComboBox::hidePopup();
    // Told once the pick is made: with the keyboard the list closes before
    // the combo takes the item.
    if (abierta) {
        cierrePendiente_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                cierrePendiente_ = false;
                emit CloseUp();
            },
            Qt::QueuedConnection);
    }
}

TFEscenarioNucleo::TFEscenarioNucleo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FEscenarioNucleo"));
    setWindowTitle(QStringLiteral("Selección del núcleo"));

    Label1 = new QLabel(QStringLiteral("Región"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboRegion = new ComboDesplegable(this);
    cboRegion->setObjectName(QStringLiteral("cboRegion"));
    // Fixed widths and heights: the name appearing on hover must not narrow
    // the list or push the map down.
    cboRegion->setFixedWidth(260);
    lblNucleo = new QLabel(this);
    lblNucleo->setObjectName(QStringLiteral("lblNucleo"));
    // A name from the region file, shown as written, never as markup.
    lblNucleo->setTextFormat(Qt::PlainText);
    QFont grande = lblNucleo->font();
    grande.setPointSize(16);
    grande.setBold(true);
    lblNucleo->setFont(grande);
    lblNucleo->setStyleSheet(QStringLiteral("color: red;"));
    QSizePolicy reserva(QSizePolicy::Ignored, QSizePolicy::Fixed);
    reserva.setRetainSizeWhenHidden(true);
    lblNucleo->setSizePolicy(reserva);
    lblNucleo->setFixedHeight(QFontMetrics(grande).height() + 4);
    lblNucleo->hide();

    scrMapa = new QScrollArea(this);
    scrMapa->setObjectName(QStringLiteral("scrMapa"));
    scrMapa->setWidgetResizable(false);
    imgMapa = new TMapImage;
    imgMapa->setObjectName(QStringLiteral("imgMapa"));
    scrMapa->setWidget(imgMapa);

    // The thumbnail box lies over the upper-left corner of the map.
    panNucleo = new QGroupBox(QStringLiteral("Núcleo"), scrMapa->viewport());
    panNucleo->setObjectName(QStringLiteral("panNucleo"));
    panNucleo->setAutoFillBackground(true);
    imgNucleo = new QLabel(panNucleo);
    imgNucleo->setObjectName(QStringLiteral("imgNucleo"));
    imgNucleo->setFixedSize(kLadoMiniatura, kLadoMiniatura);
    imgNucleo->setAlignment(Qt::AlignCenter);
    imgNucleo->setPixmap(miniaturaInicial());
    auto* capaNucleo = new QVBoxLayout(panNucleo);
    capaNucleo->addWidget(imgNucleo);
    panNucleo->adjustSize();
    panNucleo->move(8, 8);

    Button1 = new QPushButton(QStringLiteral("Salir"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Label1);
    arriba->addWidget(cboRegion);
    arriba->addSpacing(24);
    arriba->addWidget(lblNucleo, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(Button1);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addWidget(scrMapa, 1);
    capa->addLayout(abajo);
    resize(960, 640);

    platform::conectar(cboRegion, &ComboDesplegable::CloseUp, this, &TFEscenarioNucleo::cboRegionClick);
    platform::conectar(cboRegion, &QComboBox::activated, this, &TFEscenarioNucleo::regionElegida);
    platform::conectar(imgMapa, &TMapImage::OnMouseMove, this, &TFEscenarioNucleo::imgMapaMouseMove);
    platform::conectar(imgMapa, &TMapImage::OnClick, this, &TFEscenarioNucleo::imgMapaClick);
    platform::conectar(Button1, &QPushButton::clicked, this, &TFEscenarioNucleo::AdvSmoothButton1Click);
    // The combo shows the región of the state row, as a bound control does.
    platform::conectar(&tabEstado(), &store::TablaEstado::cambiado, this, &TFEscenarioNucleo::mostrarRegionEnCombo);
}

void TFEscenarioNucleo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous())
        platform::protegido([this] { FormShow(); });
}

void TFEscenarioNucleo::FormShow() {
    try {
        pendienteAlAbrir_ = tabEstado().activa() && tabEstado().enEdicion()
                                ? tabEstado().valor(QStringLiteral("RegionId"))
                                : QVariant();
        tabNucleos.abrir(QStringLiteral("SELECT * FROM Nucleos ORDER BY NucleoID"));
        tabRegiones.abrir(QStringLiteral("SELECT * FROM Regiones ORDER BY REGIONID"));
        cboRegion->clear();
        for (int f = 0; f < tabRegiones.cantidad(); ++f)
            cboRegion->addItem(tabRegiones.valor(f, QStringLiteral("REGIONNOMBRE")).toString(),
                               tabRegiones.valor(f, QStringLiteral("REGIONID")));
        // The list starts on the región of the state row, or on its first row.
        const QVariant region = tabEstado().valor(QStringLiteral("RegionId"));
        tabRegiones.primero();
        if (!region.isNull())
            tabRegiones.localizar(QStringLiteral("REGIONID"), region.toInt());
        mostrarRegionEnCombo();
        cargarMapaRegion();
    } catch (const std::exception& e) {
        platform::error(QString::fromUtf8(e.what()), this);
    }
}

void TFEscenarioNucleo::mostrarRegionEnCombo() {
    if (!tabEstado().activa())
        return;
    const QVariant region = tabEstado().valor(QStringLiteral("RegionId"));
    cboRegion->setCurrentIndex(region.isNull() ? -1 : cboRegion->findData(region.toInt()));
}

void TFEscenarioNucleo::regionElegida(int indice) {
    if (indice < 0 || indice >= tabRegiones.cantidad())
        return;
    try {
        tabRegiones.irA(indice);
        const QVariant id = tabRegiones.valor(QStringLiteral("REGIONID"));
        // Choosing in the combo edits the state row; the closing stores it.
        if (tabEstado().valor(QStringLiteral("RegionId")) != id)
            tabEstado().asignar(QStringLiteral("RegionId"), id);
        // A pick from the drop-down loads the map when the list closes up; a
        // pick by keyboard with the list closed loads it now.
        if (id.toInt() != regionCargada_ && !cboRegion->cierrePendiente())
            cargarMapaRegion();
    } catch (const std::exception& e) {
        platform::error(QString::fromUtf8(e.what()), this);
    }
}

void TFEscenarioNucleo::cboRegionClick() {
    // The drop-down leaves the list on the región picked (or where it was).
    if (cboRegion->currentIndex() >= 0 && cboRegion->currentIndex() < tabRegiones.cantidad())
        tabRegiones.irA(cboRegion->currentIndex());
    cargarMapaRegion();
}

void TFEscenarioNucleo::cargarMapaRegion() {
    if (tabRegiones.eof()) {
        imgMapa->setImagen(QPixmap());
        imgMapa->Map().clear();
        regionCargada_ = -1;
        return;
    }
    regionCargada_ = tabRegiones.entero(QStringLiteral("REGIONID"));
    const QString nombre = tabRegiones.texto(QStringLiteral("REGIONIMAGEN"));
    const QString base = RutaPrograma + QStringLiteral("data/") + nombre;
    try {
        imgMapa->CargarImagen(base + QStringLiteral(".png"));
        imgMapa->CargarMapa(base + QStringLiteral(".map"));
    } catch (const mapimg::ErrorArchivo& e) {
        // Without its map the región offers nothing to pick; the combo and
        // "Salir" still work.
        imgMapa->setImagen(QPixmap());
        imgMapa->Map().clear();
        platform::error(QStringLiteral("No se pudo abrir el mapa de la región \"%1\".\n%2")
                            .arg(tabRegiones.texto(QStringLiteral("REGIONNOMBRE")), e.mensaje()),
                        this);
    }
}

void TFEscenarioNucleo::imgMapaMouseMove(Qt::KeyboardModifiers, int, int) {
    // A failure here (a missing thumbnail) only ends the hover.
    try {
        const int i = imgMapa->GetMapAtCursorPos();
        if (i == -1) {
            lblNucleo->hide();
            lblNucleo->clear();
            panNucleo->hide();
            return;
        }
        lblNucleo->setText(imgMapa->GetDescription(i));
        lblNucleo->show();
        MostrarNucleo(lblNucleo->text());
    } catch (const std::exception&) {
    }
}

void TFEscenarioNucleo::MostrarNucleo(const QString& nombre) {
    if (!tabNucleos.localizar(QStringLiteral("NucleoNombre"), nombre)) {
        NucleoID = 0;
        return;
    }
    // The thumbnail is decoration: without its file the box shows the name
    // over an empty picture, and the núcleo is chosen all the same.
    try {
        const QImage miniatura =
            mapimg::leerImagen(RutaPrograma + QStringLiteral("data/") +
                               tabNucleos.texto(QStringLiteral("NucleoImg350")) + QStringLiteral(".png"));
        imgNucleo->setPixmap(
            QPixmap::fromImage(miniatura).scaled(imgNucleo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } catch (const mapimg::ErrorArchivo&) {
        imgNucleo->clear();
    }
    NucleoID = tabNucleos.entero(QStringLiteral("NucleoID"));
    panNucleo->setTitle(tabNucleos.texto(QStringLiteral("NucleoNombre")));
    panNucleo->show();
}

void TFEscenarioNucleo::imgMapaClick() {
    if (lblNucleo->text().isEmpty())
        return;
    if (tabNucleos.localizar(QStringLiteral("NucleoNombre"), lblNucleo->text()))
        NucleoID = tabNucleos.entero(QStringLiteral("NucleoID"));
    close();
}

void TFEscenarioNucleo::AdvSmoothButton1Click() {
    NucleoID = 0;
    reject();
}

void TFEscenarioNucleo::keyPressEvent(QKeyEvent* e) {
    // Esc answers as "Salir" does: leave without a choice.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Button1->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TFEscenarioNucleo::FormCloseQuery() {
    // The región shown is remembered for the next opening. A write the
    // database refuses is told, and the window closes all the same: the
    // choice of a núcleo never hangs on it. Where the database was opened
    // only for reading the state row keeps the región for the session.
    QVariant region;
    try {
        if (tabEstado().activa()) {
            // With no región listed there is nothing to remember.
            if (tabRegiones.activa() && !tabRegiones.eof()) {
                region = tabRegiones.valor(QStringLiteral("REGIONID"));
                tabEstado().asignar(QStringLiteral("RegionId"), region);
            }
            if (tabEstado().enEdicion())
                tabEstado().publicar();
        }
        regionRechazada.clear();
    } catch (const std::exception& e) {
        if (!region.isNull() && region == regionRechazada && pendienteAlAbrir_ == regionRechazada)
            return true;
        regionRechazada = region;
        platform::error(QString::fromUtf8(e.what()), this);
    }
    return true;
}

void TFEscenarioNucleo::done(int r) {
    // A refusal is said once the window has closed.
    {
        platform::MensajesAlTerminar retener;
        FormCloseQuery();
    }
    QDialog::done(r);
}
