/*
 * Counts, over a note's items, the longest run of decimals in a quantity and in a unit price, and
 * hands both counts to the receipt as its print format. Quantities are counted on exact integer
 * units, prices on their text at ten places.
 */
#include "issuing/send/print_decimals.h"

#include "nfe/model/nfe.h"
#include "receipt/base/fis_dfe_report.h"

#include <algorithm>

namespace {

constexpr int kMinimo = 2, kMaxQuantidade = 4, kMaxUnitario = 10;

// The decimals of `texto` ("0.4370") that are not trailing zeros.
int Significativas(const QString &texto)
{
    const qsizetype ponto = texto.indexOf(u'.');
    if (ponto < 0)
        return 0;
    qsizetype fim = texto.size();
    while (fim > ponto + 1 && texto[fim - 1] == u'0')
        --fim;
    return int(fim - ponto - 1);
}

// The decimals of a quantity that are not trailing zeros, from its exact units.
int CasasDaQuantidade(Currency q)
{
    static_assert(Currency::Scale == 10000, "a quantity holds four places");
    // Raw counts ten-thousandths: 0.437 is 4370, one division by ten leaves 437, so 4 - 1 = 3.
    // Zero must leave first, since the loop below would never end on it.
    int64_t resto = q.Raw() % Currency::Scale;
    if (resto == 0)
        return 0;
    int casas = kMaxQuantidade;
    for (; resto % 10 == 0; resto /= 10)
        --casas;
    return casas;
}

} // namespace

TCasasImpressao CasasDoDocumento(const TNFe &nfe)
{
    // Both counts start at the struct's 2, and std::max can only raise them.
    TCasasImpressao casas;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TProd &p = nfe.Det[i].Prod;
        casas.qCom = std::max(casas.qCom, CasasDaQuantidade(p.qCom));
        casas.vUnCom = std::max(casas.vUnCom, Significativas(QString::number(p.vUnCom, 'f', kMaxUnitario)));
    }
    casas.qCom = std::max(casas.qCom, kMinimo);
    return casas;
}

void AplicaCasasDoDocumento(TFisDFeReport &recibo, const TNFe &nfe)
{
    const TCasasImpressao casas = CasasDoDocumento(nfe);
    TCasasDecimais &c = recibo.CasasDecimais();
    c.Formato = tdetInteger;
    c.SetqCom(casas.qCom);
    c.SetvUnCom(casas.vUnCom);
}
