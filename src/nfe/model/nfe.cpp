/*
 * Supplies the layout version, as a number and as a complete versao attribute, and a new
 * document's defaults.
 */
#include "nfe/model/nfe.h"

#include <cmath>

namespace {

constexpr double kVersaoPadrao = 2.00;

} // namespace

double TInfNFe::GetVersao() const
{
    // Zero, negative and NaN versions all fall back here, so VersaoStr gets no sign to format.
    return Versao > 0 ? Versao : kVersaoPadrao;
}

QString TInfNFe::VersaoStr() const
{
    // Two decimals with "." whatever the locale: 4 -> "4.00", 3.1 -> "3.10".
    const long long centesimos = std::llround(GetVersao() * 100);
    // 3.1 gives 310, split into 3 and 10; rounding beforehand stops an inexact product losing a
    // hundredth.
    const long long inteiro = centesimos / 100;
    const int fracao = int(centesimos % 100);
    QString s = QStringLiteral("versao=\"");
    s += QString::number(inteiro);
    s += QLatin1Char('.');
    s += QLatin1Char(char('0' + fracao / 10));
    s += QLatin1Char(char('0' + fracao % 10));
    s += QLatin1Char('"');
    return s;
}

TNFe::TNFe()
{
    Emit.EnderEmit.cPais = kCodigoBrasil;
    Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    Dest.EnderDest.cPais = kCodigoBrasil;
    Dest.EnderDest.xPais = QStringLiteral("BRASIL");
}
