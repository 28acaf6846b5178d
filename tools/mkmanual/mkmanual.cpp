// mkmanual: renders the user manual (HTML) into the PDF the manual window
// shows.
//
//   mkmanual ENTRADA.html SALIDA.pdf
//
// Pictures referenced by the HTML are looked up beside it. Runs offscreen.
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <QFile>
#include <QRegularExpression>
#include <cstdio>

// Replaces every <!--#incluir NAME--> by the file NAME beside the manual, so
// that each chapter can live in a file of its own. A missing chapter is left
// out.
static QString incluir(const QString& html, const QString& carpeta) {
    static const QRegularExpression marca(QStringLiteral("<!--#incluir\\s+([^\\s>]+)\\s*-->"));
    QString salida;
    qsizetype desde = 0;
    for (auto it = marca.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        salida += html.mid(desde, m.capturedStart() - desde);
        QFile capitulo(carpeta + QStringLiteral("/") + m.captured(1));
        if (capitulo.open(QIODevice::ReadOnly))
            salida += QString::fromUtf8(capitulo.readAll());
        desde = m.capturedEnd();
    }
    return salida + html.mid(desde);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: mkmanual ENTRADA.html SALIDA.pdf\n");
        return 2;
    }
    QFile entrada(QString::fromLocal8Bit(argv[1]));
    if (!entrada.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mkmanual: no se pudo leer %s\n", argv[1]);
        return 1;
    }
    QTextDocument doc;
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(entrada).absolutePath() + QStringLiteral("/")));
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPointSizeF(10);
    doc.setDefaultFont(letra);
    doc.setHtml(incluir(QString::fromUtf8(entrada.readAll()), QFileInfo(entrada).absolutePath()));

    const QString salida = QString::fromLocal8Bit(argv[2]);
    const QString temporal = salida + QStringLiteral(".tmp");
    {
        QPdfWriter pdf(temporal);
        pdf.setTitle(QStringLiteral("Zeagron 2 - Manual de uso"));
        pdf.setCreator(QStringLiteral("Zeagron"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                      QPageLayout::Millimeter));
        doc.print(&pdf); // adds page numbers at the foot of each page
    }
    QFile::remove(salida);
    if (!QFile::rename(temporal, salida)) {
        std::fprintf(stderr, "mkmanual: no se pudo escribir %s\n", argv[2]);
        return 1;
    }
    return 0;
}
