/*
 * Converts codes, CEPs, phones and amounts between what is typed, stored and shown, without
 * touching any window. The functions keep no state; ProximoCodigo learns which codes are taken
 * through the callback it is given, and CEPGravado first asks MascaradoGravado whether anything
 * was typed.
 */
#include "registers/register_codes.h"

#include "fiscal/core/number_format.h"

#include <algorithm>
#include <stdexcept>

TCodigoProposto ProximoCodigo(int ultimo, const std::function<bool(const QString &)> &existe,
                              const std::function<QString(qint64)> &codigo)
{
    TCodigoProposto p{ultimo, QString()};
    // At least one step is taken, so the last number handed out is not proposed again even if its
    // row is gone.
    do {
        ++p.numero;
        p.codigo = codigo(p.numero);
    } while (existe(p.codigo));
    return p;
}

QString CEPExibido(const QString &cep)
{
    if (cep.mid(5, 1) == u"-")
        return cep;
    return cep.left(5) + u'-' + cep.mid(5, 3);
}

QString MascaradoGravado(const QString &texto)
{
    for (const QChar c : texto)
        if (c.isLetterOrNumber())
            return texto;
    return QString();
}

QString CEPGravado(const QString &digitado)
{
    if (MascaradoGravado(digitado).isEmpty())
        return QString();
    const QString digitos = QString(digitado).remove(u'-').trimmed();
    // An inner blank survives trimmed(): "0131 -100" becomes "0131 100", which is eight characters
    // long and fails on the digit test instead.
    if (digitos.size() != 8 || !std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        throw std::runtime_error(kCepInvalido.toStdString());
    return digitos.left(5) + u'-' + digitos.mid(5);
}

QString FoneExibido(const QString &fone)
{
    if (fone.startsWith(u'('))
        return fone;
    return u'(' + fone.left(2) + u')' + fone.mid(2, 9);
}

const QStringList &EntradasUF()
{
    static const QStringList ufs = {"",   "AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                    "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI", "RJ",
                                    "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    return ufs;
}

QString NumeroReescrito(const QString &texto, const QString &mascara)
{
    if (texto.trimmed().isEmpty())
        return texto;
    return FormatFloat(mascara, StrToFloat(texto.trimmed()));
}
