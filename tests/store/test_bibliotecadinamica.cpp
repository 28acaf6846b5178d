// Libraries opened on first use: a library or function that is not there is
// a message in Spanish naming it, never a crash at the first call.

#include "bibliotecadinamica.h"

#include <QTest>

#include <cstring>

using store::BibliotecaDinamica;
using store::ErrorBiblioteca;

// Checks that opening a library by soname and resolving a function by name fail with an
// ErrorBiblioteca whose Spanish message names what was missing, and that a resolved function is
// callable. Each fallas row pairs a soname and a function name with the fragments the message must
// hold.
class TestBibliotecaDinamica : public QObject {
    Q_OBJECT

private slots:
    void fallas_data() {
        QTest::addColumn<QByteArray>("soname");
        QTest::addColumn<QByteArray>("funcion");
        QTest::addColumn<QStringList>("mensaje");
        // No library has this soname, so the constructor throws before resolver runs.
        QTest::newRow("biblioteca ausente") << QByteArray("libzeagron-ausente.so.9") << QByteArray("strlen")
                                            << QStringList{"No se pudo cargar la biblioteca de archivos zip",
                                                           "libzeagron-ausente.so.9", "Reinstale el programa"};
        // libc.so.6 loads, so only the resolving fails, which checks the second message.
        QTest::newRow("función ausente")
            << QByteArray("libc.so.6") << QByteArray("zeagron_funcion_ausente")
            << QStringList{"La biblioteca de archivos zip (libc.so.6) no tiene la función zeagron_funcion_ausente",
                           "Reinstale el programa"};
    }
    void fallas() {
        QFETCH(QByteArray, soname);
        QFETCH(QByteArray, funcion);
        QFETCH(QStringList, mensaje);
        QString dicho;
        try {
            const BibliotecaDinamica b(soname.constData(), QStringLiteral("archivos zip"));
            void (*f)() = nullptr;
            b.resolver(f, funcion.constData());
            QFAIL("no falló");
        } catch (const ErrorBiblioteca& e) {
            dicho = e.mensaje();
        }
        // Each fragment is checked on its own, so other wording in the message may change; on
        // failure the whole message is printed.
        for (const QString& parte : mensaje)
            QVERIFY2(dicho.contains(parte), qPrintable(dicho));
    }

    // A function found is the library's own.
    void resuelve() {
        const BibliotecaDinamica b("libc.so.6", QStringLiteral("pruebas"));
        decltype(&std::strlen) f = nullptr;
        b.resolver(f, "strlen");
        QVERIFY(f);
        // Calling through f shows the pointer is strlen itself: "Zeagron" has 7 characters.
        QCOMPARE(f("Zeagron"), size_t(7));
    }
};

QTEST_GUILESS_MAIN(TestBibliotecaDinamica)
#include "test_bibliotecadinamica.moc"
