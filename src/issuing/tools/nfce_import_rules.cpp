/*
 * Pure functions that turn codes of an imported document into the values the database columns
 * store. Each works only from its arguments and constant tables, so they can be called in any
 * order. Unlisted codes don't stop the import: they end in a fallback text or, for the payment
 * type, in no value.
 */
#include "issuing/tools/nfce_import_rules.h"

#include <utility>

std::optional<int> fTipoPagamento(const QStringList &codigos)
{
    static const QStringList prazo = {QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("05"),
                                      QStringLiteral("14"), QStringLiteral("15")};
    static const QStringList vista = {QStringLiteral("01"), QStringLiteral("04"), QStringLiteral("10"),
                                      QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")};
    std::optional<int> outro;
    bool aVista = false;
    // A term code ends the search at once, but a cash code is only remembered, because a later
    // term code still outranks it: 01 then 03 gives 1. For 90 and 99 the last one seen stays, and
    // counts only if no cash code appeared.
    for (const QString &c : codigos) {
        if (prazo.contains(c))
            return 1;
        aVista = aVista || vista.contains(c);
        if (c == u"90")
            outro = 4;
        else if (c == u"99")
            outro = 2;
    }
    if (aVista)
        return 0;
    return outro;
}

QString fDescFormaPagamento(int codigo)
{
    static const std::pair<int, const char16_t *> descricoes[] = {
        {1, u"DINHEIRO"},          {2, u"CHEQUE"},           {3, u"CATAO DE CREDITO"},
        {4, u"CARTÃO DE DEBITO"},  {5, u"CREDITO LOJA"},     {10, u"VALE ALIMENTAÇÃO"},
        {11, u"VALE REFEIÇÃO"},    {12, u"VALE PRESENTE"},   {13, u"VALE COMBUSTIVEL"},
        {14, u"DUPLICATA MERCANTIL"}, {15, u"BOLETO BANCARIO"}, {90, u"SEM PAGAMENTO"},
        {99, u"OUTROS"},
    };
    for (const auto &[c, d] : descricoes)
        if (c == codigo)
            return QString::fromUtf16(d);
    return QStringLiteral("OUTROS");
}

QString fCstGravado(const QString &csosn, const QString &orig, const QString &cst)
{
    // Here "0" counts as no CSOSN, so origin "0" with CST "60" is stored as "060".
    return !csosn.isEmpty() && csosn != u"0" ? csosn : orig + cst;
}

// Must list the same codes as the cases of fStatusNF.
bool fStatusConhecido(int cStat) { return cStat == 100 || cStat == 101 || cStat == 0; }

QString fStatusNF(int cStat)
{
    switch (cStat) {
    case 100: return QStringLiteral("AUTORIZADA");
    case 101: return QStringLiteral("CANCELADA");
    case 0: return QStringLiteral("GERADA");
    default: return QStringLiteral("DESCONHECIDO");
    }
}

// Without a "/" lastIndexOf gives -1, so the cut starts at 0 and the whole text is returned.
QString fObterNomeXML(const QString &caminho) { return caminho.mid(caminho.lastIndexOf(u'/') + 1); }

QString fCamXML(const QString &pasta, const QString &arquivo)
{
    return (pasta.endsWith(u'/') ? pasta : pasta + u'/') + fObterNomeXML(arquivo);
}
