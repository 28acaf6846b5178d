#pragma once
// A scripted stand-in for the dialogs, for tests: it shows nothing, records
// every message and question, and answers from queues the test fills. A
// question, file or colour dialog with no answer queued is recorded as
// unexpected (see inesperados), so a test notices a dialog it did not plan.

#include "dialogos.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace platform {

struct MensajeVisto {
    QString texto;
    QString titulo;
    Icono icono = Icono::Ninguno;
};

class DialogosGuionados final : public Dialogos {
public:
    DialogosGuionados() { instalarDialogos(this); }
    ~DialogosGuionados() override { instalarDialogos(nullptr); }
    DialogosGuionados(const DialogosGuionados&) = delete;
    DialogosGuionados& operator=(const DialogosGuionados&) = delete;

    // Answers for the next questions and dialogs, in order.
    QQueue<bool> respuestas;
    QQueue<QString> archivos;
    QQueue<std::optional<QColor>> colores;

    // What was shown.
    QList<MensajeVisto> mensajes;
    QStringList preguntas;
    QList<QUrl> abiertos;
    QStringList inesperados;
    QStringList nombresPropuestos;  // file names proposed by save dialogs
    QList<QColor> coloresOfrecidos; // the colour each colour dialog opened on
    QStringList titulosArchivo;     // captions of the file dialogs, in order
    bool abrirExternoResponde = true;

    void mensaje(QWidget*, const QString& texto, const QString& titulo, Icono icono) override {
        mensajes.append({texto, titulo, icono});
    }
    bool preguntar(QWidget*, const QString& texto, const QString&) override {
        preguntas.append(texto);
        if (respuestas.isEmpty()) {
            inesperados.append(QStringLiteral("pregunta: ") + texto);
            return false;
        }
        return respuestas.dequeue();
    }
    QString abrirArchivo(QWidget*, const QString& titulo, const QString&, const QString&) override {
        return siguienteArchivo(titulo);
    }
    QString guardarArchivo(QWidget*, const QString& titulo, const QString&, const QString&) override {
        return siguienteArchivo(titulo);
    }
    QString guardarArchivoSinConfirmar(QWidget*, const QString& titulo, const QString&,
                                       const QString& nombrePropuesto) override {
        nombresPropuestos.append(nombrePropuesto);
        return siguienteArchivo(titulo);
    }
    std::optional<QColor> elegirColor(QWidget*, const QColor& inicial) override {
        coloresOfrecidos.append(inicial);
        if (colores.isEmpty()) {
            inesperados.append(QStringLiteral("color"));
            return std::nullopt;
        }
        return colores.dequeue();
    }
    void abrirExterno(const QUrl& direccion, std::function<void()> siFalla) override {
        abiertos.append(direccion);
        if (!abrirExternoResponde && siFalla)
            siFalla();
    }

    // The texts of the messages shown so far.
    QStringList textos() const {
        QStringList t;
        for (const auto& m : mensajes)
            t.append(m.texto);
        return t;
    }

private:
    QString siguienteArchivo(const QString& titulo) {
        titulosArchivo.append(titulo);
        if (archivos.isEmpty()) {
            inesperados.append(QStringLiteral("archivo: ") + titulo);
            return {};
        }
        return archivos.dequeue();
    }
};

} // namespace platform
