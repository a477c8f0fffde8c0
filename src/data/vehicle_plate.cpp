/*
 * Splits a typed or stored plate into its parts and writes it back in one form. PlacaGravada and
 * PlacaExibida both parse first and fall back to the trimmed text, so a half-typed plate is kept
 * instead of lost.
 */
#include "data/vehicle_plate.h"

#include "fiscal/codes/states.h"

#include <QRegularExpression>

std::optional<TPlacaVeiculo> PlacaVeiculo(const QString &texto)
{
    // The second place of the last four takes a digit or a letter, so "1234" and "1D23" both
    // match. The separator is optional even before a state: "ABC1234SP" reads as "ABC1234" and
    // "SP".
    static const QRegularExpression forma(
        QStringLiteral("^([A-Z]{3})-?([0-9][A-Z0-9][0-9]{2})(?:\\s*/\\s*|\\s+)?([A-Z]{2})?$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed().toUpper());
    if (!m.hasMatch())
        return std::nullopt;
    const QString uf = m.captured(3);
    if (!uf.isEmpty() && pcnConversao::UFtoCUF(uf) < 0)
        return std::nullopt;
    return TPlacaVeiculo{m.captured(1) + m.captured(2), uf};
}

bool PlacaEmBranco(const QString &texto)
{
    for (const QChar c : texto)
        if (c.isLetterOrNumber())
            return false;
    return true;
}

QString TextoPlacaCadastro(const TPlacaVeiculo &p)
{
    const QString placa = p.placa.left(3) + u'-' + p.placa.mid(3);
    return p.UF.isEmpty() ? placa : placa + u'/' + p.UF;
}

QString PlacaGravada(const QString &digitado)
{
    if (PlacaEmBranco(digitado))
        return QString();
    const std::optional<TPlacaVeiculo> placa = PlacaVeiculo(digitado);
    return placa ? TextoPlacaCadastro(*placa) : digitado.trimmed();
}

QString PlacaExibida(const QString &guardada)
{
    const std::optional<TPlacaVeiculo> placa = PlacaVeiculo(guardada);
    return placa ? TextoPlacaCadastro(*placa) : guardada.trimmed();
}
