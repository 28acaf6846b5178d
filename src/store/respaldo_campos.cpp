#include "respaldo_campos.h"

#include "basedatos.h"

#include <optional>

namespace store::respaldo {

namespace {

Valor porDefecto(const Columna& c) {
    const QVariant& v = c.porDefecto;
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::Bool)
        return Valor::deEntero(v.toBool() ? 1 : 0);
    return Valor::deEntero(v.toLongLong());
}

std::optional<bool> logico(QByteArrayView b) {
    if (b.compare("True", Qt::CaseInsensitive) == 0 || b == "-1" || b == "1")
        return true;
    if (b.compare("False", Qt::CaseInsensitive) == 0 || b == "0")
        return false;
    return std::nullopt;
}

// How many characters (UTF-16 units, as the program's fields count them)
// a UTF-8 text holds.
qsizetype caracteres(QByteArrayView utf8) {
    qsizetype n = 0;
    for (const char b : utf8) {
        const auto u = static_cast<unsigned char>(b);
        if ((u & 0xC0) != 0x80)
            n += u >= 0xF0 ? 2 : 1;
    }
    return n;
}

Valor valorCampo(const Tabla& t, const Columna& c, int largo, LectorFilas& l, int i) {
    auto falla = [&](const QString& que) {
        return ErrorArchivo(QStringLiteral("%1: el campo %2 no es %3: \"%4\"")
                                .arg(donde(t, l.numero()), c.nombre, que, l.texto(i).left(40)));
    };
    // Numbers and yes/no are ASCII in any encoding: read from the bytes.
    const QByteArrayView b = l.bytes(i);
    switch (c.tipo) {
    case Tipo::Id: {
        if (b.isEmpty())
            return {};
        // A fraction or a number past 64 bits would name no row, or another.
        const auto n = leerEntero(b);
        if (!n)
            throw falla(QStringLiteral("un id válido"));
        return Valor::deEntero(*n);
    }
    case Tipo::Texto: {
        // A quoted empty value is the empty text, never NULL.
        if (l.vacioDesnudo(i))
            return {};
        const QByteArrayView texto = l.utf8(i);
        // A text longer than its column is a malformed value like any other.
        if (largo > 0 && texto.size() > largo && caracteres(texto) > largo)
            throw ErrorArchivo(QStringLiteral("%1: el campo %2 tiene %3 caracteres, más de los %4 que admite")
                                   .arg(donde(t, l.numero()), c.nombre)
                                   .arg(caracteres(texto))
                                   .arg(largo));
        return Valor::deTexto(texto);
    }
    case Tipo::Logico: {
        const auto v = logico(b);
        if (!v)
            throw falla(QStringLiteral("un valor lógico (True o False)"));
        return Valor::deEntero(*v ? 1 : 0);
    }
    case Tipo::Real: {
        if (b.isEmpty())
            return {};
        const auto x = leerReal(b);
        if (!x)
            throw falla(QStringLiteral("un número"));
        return Valor::deReal(*x);
    }
    case Tipo::Entero: {
        if (b.isEmpty())
            return {};
        if (const auto n = leerEntero(b))
            return Valor::deEntero(*n);
        // A fraction in a whole-number column is kept as it came.
        if (const auto x = leerReal(b))
            return Valor::deReal(*x);
        throw falla(QStringLiteral("un número entero"));
    }
    }
    return {};
}

} // namespace

QString donde(const Tabla& t, int linea) {
    return QStringLiteral("%1, línea %2").arg(t.miembro).arg(linea);
}

void leerFila(const Tabla& t, const QList<int>& largos, LectorFilas& l, std::vector<Valor>& v) {
    if (l.cantidad() < t.minimos)
        throw ErrorArchivo(QStringLiteral("%1: tiene %2 campos y se esperaban %3")
                               .arg(donde(t, l.numero()))
                               .arg(l.cantidad())
                               .arg(t.minimos));
    const int n = int(t.columnas.size());
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = i < l.cantidad() ? valorCampo(t, t.columnas[i], largos[i], l, i) : porDefecto(t.columnas[i]);
}

} // namespace store::respaldo
