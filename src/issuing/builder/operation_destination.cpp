/*
 * Brings the recipient's state and country and the item's CFOP to the same destination enum, so
 * that a disagreement is a plain comparison. DivergenciaDestino receives the recipient's
 * destination ready made, gets the CFOP's own from DestinoDoCfop and words the fault with the
 * three text helpers, whose default branch stands for the issuer's state.
 */
#include "issuing/builder/operation_destination.h"

#include <algorithm>

using namespace pcnConversao;

namespace {

QString NomeDestino(TpcnDestinoOperacao d)
{
    switch (d) {
    case doInterestadual: return QStringLiteral("OPERAÇÃO INTERESTADUAL");
    case doExterior: return QStringLiteral("OPERAÇÃO COM O EXTERIOR");
    default: return QStringLiteral("OPERAÇÃO INTERNA");
    }
}

QString OndeEstaODestinatario(TpcnDestinoOperacao d)
{
    switch (d) {
    case doInterestadual: return QStringLiteral("DE OUTRA UF");
    case doExterior: return QStringLiteral("DO EXTERIOR");
    default: return QStringLiteral("DA UF DO EMITENTE");
    }
}

// The first digit of the CFOPs of each destination, exits first.
QString DigitosDoDestino(TpcnDestinoOperacao d)
{
    switch (d) {
    case doInterestadual: return QStringLiteral("6 (OU 2)");
    case doExterior: return QStringLiteral("7 (OU 3)");
    default: return QStringLiteral("5 (OU 1)");
    }
}

} // namespace

TpcnDestinoOperacao DestinoDaOperacao(const QString &ufEmitente, const QString &ufDestinatario, int cPaisDestinatario)
{
    const QString uf = ufDestinatario.trimmed().toUpper();
    // Tested before the state comparison, so a foreign country wins even when the states are
    // equal; a country of 0 counts as not given.
    if (uf == u"EX" || (cPaisDestinatario != 0 && cPaisDestinatario != kCodigoPaisBrasil))
        return doExterior;
    if (uf.isEmpty() || uf == ufEmitente.trimmed().toUpper())
        return doInterna;
    return doInterestadual;
}

std::optional<TpcnDestinoOperacao> DestinoDoCfop(const QString &cfop)
{
    const QString c = cfop.trimmed();
    // The length test also protects the read of c[0] from an empty text. "5.102" has five
    // characters and gives nullopt.
    if (c.size() != 4 || !std::all_of(c.begin(), c.end(), [](QChar ch) { return ch.isDigit(); }))
        return std::nullopt;
    switch (c[0].unicode()) {
    case u'1':
    case u'5': return doInterna;
    case u'2':
    case u'6': return doInterestadual;
    case u'3':
    case u'7': return doExterior;
    default: return std::nullopt;
    }
}

QString DivergenciaDestino(int seq, const QString &cfop, TpcnDestinoOperacao destino)
{
    const std::optional<TpcnDestinoOperacao> doCfop = DestinoDoCfop(cfop);
    // A CFOP with no known destination is not reported here; a fault needs two known destinations
    // that differ.
    if (!doCfop || *doCfop == destino)
        return QString();
    return QStringLiteral("ITEM %1: CFOP %2 É DE %3 E O DESTINATÁRIO É %4 (%5): USE UM CFOP INICIADO POR %6")
        .arg(seq)
        .arg(cfop.trimmed(), NomeDestino(*doCfop), OndeEstaODestinatario(destino), NomeDestino(destino),
             DigitosDoDestino(destino));
}
