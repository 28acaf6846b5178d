// The sensitivity block of the analysis window and the bands it paints on
// the economic chart.

#include "fgrafico.h"

#include "grafico.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>

void TFGrafico::conectarBandas() {
    for (QWidget* w : std::initializer_list<QWidget*>{rxSMax1, rxSMin1, rxSMax2, rxSMin2, chkarea})
        w->setEnabled(false);
}

void TFGrafico::refrescarBandas() {
    Grafico2->repintar();
}

void TFGrafico::cargarSensibilidad() {
    // The percentages are whole numbers.
    auto bloque = [](QLineEdit* min, QLineEdit* max, QSlider* sMin, QSlider* sMax, const QVariant& vMin,
                     const QVariant& vMax) {
        min->setText(QString::number(vMin.toInt()));
        max->setText(QString::number(vMax.toInt()));
        sMin->setValue(min->text() == QLatin1String("0") ? 100 : sMin->maximum() - min->text().toInt());
        sMax->setValue(max->text().toInt());
    };
    bloque(edtMin1, edtMax1, rxSMin1, rxSMax1, tabAnalisis.valor(QStringLiteral("AnalisisMinimoGrano")),
           tabAnalisis.valor(QStringLiteral("AnalisisMaximoGrano")));
    edtMed1->setText(EPrecio->text());
    bloque(edtMin2, edtMax2, rxSMin2, rxSMax2, tabAnalisis.valor(QStringLiteral("AnalisisMinimoFert")),
           tabAnalisis.valor(QStringLiteral("AnalisisMaximoFert")));
    edtMed2->setText(ECostoFert->text());
}
