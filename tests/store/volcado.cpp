#include "volcado.h"

#include "consulta.h"

#include <QFile>
#include <QSqlRecord>

#include <zip.h>

QList<QVariantList> volcado(const QString& tabla) {
    store::Consulta q;
    // Ordering by rowid puts two dumps of the same table in the same row order, so they compare
    // equal; the table name goes into the SQL exactly as given.
    q.abrir(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tabla));
    QList<QVariantList> filas;
    for (const QSqlRecord& r : q.filas()) {
        QVariantList f;
        for (int i = 0; i < r.count(); ++i)
            f << r.value(i);
        filas << f;
    }
    return filas;
}

QList<QList<QVariantList>> volcadoUsuario() {
    return {volcado("Analisis"), volcado("Escenarios"), volcado("Estado"), volcado("analisistemporal")};
}

QList<QList<QVariantList>> volcadoRegiones() {
    QList<QList<QVariantList>> t;
    for (const char* n :
         {"Nucleos", "Series", "Curvas", "SeriesXToposecuencia", "Toposecuencias", "UnidadesCartograficas"})
        t << volcado(QString::fromLatin1(n));
    return t;
}

QString comoTexto(const QList<QVariantList>& filas) {
    QStringList t;
    for (const QVariantList& f : filas) {
        QStringList c;
        for (const QVariant& v : f)
            c << (v.isNull() ? QStringLiteral("NULL") : QStringLiteral("%1:%2").arg(v.typeName(), v.toString()));
        t << c.join(u'|');
    }
    return t.join(u'\n');
}

void hacerZip(const QString& destino, const QList<QPair<QString, QByteArray>>& miembros) {
    QFile::remove(destino);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(destino).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        qFatal("zip_open");
    // Duplicates go in under a stand-in name of the same length, patched in
    // the bytes afterwards.
    QList<QPair<QByteArray, QByteArray>> parches;
    for (int i = 0; i < miembros.size(); ++i) {
        QByteArray nombre = miembros[i].first.toUtf8();
        // The name keeps its length: "=a.xml" at index 2 is added as "a.xm2", and after closing
        // every "a.xm2" in the file's bytes becomes "a.xml" again, so no offset in the archive
        // moves.
        if (nombre.startsWith('=')) {
            nombre = nombre.mid(1);
            QByteArray sustituto = nombre;
            sustituto[sustituto.size() - 1] = char('0' + i);
            parches.append({sustituto, nombre});
            nombre = sustituto;
        }
        const QByteArray& datos = miembros[i].second;
        // With freep 0 libzip does not free the buffer, and zip_close reads it, so miembros must
        // outlive the close.
        zip_source_t* s = zip_source_buffer(z, datos.constData(), zip_uint64_t(datos.size()), 0);
        if (zip_file_add(z, nombre.constData(), s, ZIP_FL_ENC_UTF_8) < 0)
            qFatal("zip_file_add %s", nombre.constData());
    }
    if (zip_close(z) != 0)
        qFatal("zip_close");
    if (parches.isEmpty())
        return;
    QFile f(destino);
    f.open(QIODevice::ReadOnly);
    QByteArray bytes = f.readAll();
    f.close();
    for (const auto& [de, a] : parches)
        bytes.replace(de, a);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

QStringList nombresZip(const QString& archivo) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QStringList n;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        n << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_discard(z);
    return n;
}

QVariant primerValor(const QString& sql) {
    store::Consulta q;
    q.abrir(sql);
    return q.filas().isEmpty() ? QVariant() : q.filas().first().value(0);
}

QString todoComoTexto() {
    QStringList t;
    // The user's tables come first, then the six region tables, each separated by a line "--".
    for (const auto& tabla : volcadoUsuario() + volcadoRegiones())
        t << comoTexto(tabla);
    return t.join(QStringLiteral("\n--\n"));
}
