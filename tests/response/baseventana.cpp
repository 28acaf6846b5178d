/*
 * Sets the comma locale once for the whole run and gives each test a new program folder and new
 * enlarged windows. After each test it checks the scripted dialogs for leftovers and then tears
 * them down. modal arms a zero-delay timer before running the trigger, so the timer fires inside
 * the modal loop that the trigger starts.
 */
#include "baseventana.h"

#include "combobusqueda.h"
#include "estado.h"
#include "fgrafico.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QTimer>

void BaseVentana::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
}

void BaseVentana::init() {
    carpeta_ = std::make_unique<CarpetaPrograma>();
    ampliadas_ = std::make_unique<referencia::VentanasAmpliadas>();
}

// The dialog state is copied before the folder that owns it is destroyed. Teardown runs before the
// checks because a failing QVERIFY returns at once.
void BaseVentana::cleanup() {
    const platform::DialogosGuionados& d = carpeta_->dialogos;
    const QStringList mensajes = d.textos();
    const QStringList inesperados = d.inesperados;
    const bool sobran = !d.respuestas.isEmpty() || !d.archivos.isEmpty() || !d.colores.isEmpty();
    ampliadas_.reset();
    carpeta_.reset();
    QVERIFY2(mensajes.isEmpty(), qPrintable(QStringLiteral("mensajes no previstos: ") + mensajes.join(" | ")));
    QVERIFY2(inesperados.isEmpty(), qPrintable(QStringLiteral("diálogos no previstos: ") + inesperados.join(" | ")));
    QVERIFY2(!sobran, "quedaron respuestas guionadas sin usar");
}

QStringList BaseVentana::tomarMensajes() {
    const QStringList t = carpeta_->dialogos.textos();
    carpeta_->dialogos.mensajes.clear();
    return t;
}

bool BaseVentana::modal(const std::function<void()>& disparar, const std::function<void(QWidget*)>& enVentana) {
    bool visto = false;
    // When contexto is destroyed on return, the pending call is dropped, so it can never touch
    // these locals later.
    QObject contexto;
    QTimer::singleShot(0, &contexto, [&] {
        QPointer<QWidget> ventana = QApplication::activeModalWidget();
        if (!ventana)
            return;
        visto = true;
        enVentana(ventana);
        // The QPointer turns null if enVentana already deleted the window.
        if (ventana)
            ventana->close();
    });
    disparar();
    return visto;
}

std::unique_ptr<TFGrafico> abrir(int analisis) {
    tabEstado().editar();
    tabEstado().asignar(QStringLiteral("AnalisisId"), analisis);
    tabEstado().publicar();
    auto v = std::make_unique<TFGrafico>();
    v->dbComboAnalisis->setKeyValue(analisis);
    v->FormShow();
    return v;
}
