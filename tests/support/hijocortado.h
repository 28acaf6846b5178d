#pragma once
// A child process of a test, run with the file-operation stops preloaded
// (support/cortes.c): killed before a chosen write, sync, truncation,
// unlink or rename in one folder, or held there, with a trace of every such
// operation in order; or held at a lock on one of its files. The child is the test's own executable, started with
// "--hijo" and the arguments the test gives; it talks to the parent in lines
// on its standard output.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class HijoCortado {
public:
    // carpeta: the folder whose file operations are watched.
    explicit HijoCortado(const QString& carpeta);
    ~HijoCortado();
    HijoCortado(const HijoCortado&) = delete;
    HijoCortado& operator=(const HijoCortado&) = delete;

    // Starts the child with a rule in force from its first operation
    // ("matar * * 12", "pausar lock zeagron2.mdb 1"; empty for none).
    bool iniciar(const QStringList& argumentos, const QString& regla = {});
    // Waits for one of these lines (the first that comes); empty when the
    // child ended or the wait ran out first. Every line read is kept.
    QString esperar(const QStringList& lineas, int ms = 60000);
    // Lets a child held by its rule, or waiting in esperarPermiso(), go on.
    void permitir(const QString& nombre = QStringLiteral("seguir"));
    // Waits for the child's end; true when it was killed by its rule (or
    // by matar()).
    bool terminar(int ms = 60000);
    void matar();
    // Lines the child printed so far; its trace of operations.
    QStringList lineas() const { return lineas_; }
    QStringList traza() const;
    QString errores() const { return errores_; }

    // ---- In the child. ----
    // Puts a rule in force now, counting from zero (no-op without the stops).
    static void armar(const QString& regla);
    // Operations seen since the rule in force was put.
    static long cuenta();
    // A line in the trace, between the operations around it.
    static void nota(const QString& texto);
    // Prints a line for the parent.
    static void decir(const QString& linea);
    // Prints "espera <nombre>" and waits until the parent permits it.
    static void esperarPermiso(const QString& nombre);

private:
    QString carpeta_;
    QTemporaryDir control_;
    QProcess proceso_;
    QStringList lineas_;
    QString errores_;
    QByteArray resto_;
};
