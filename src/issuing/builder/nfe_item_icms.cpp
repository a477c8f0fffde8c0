/*
 * Does the arithmetic that ties a note's amounts to its items: spreading them, forming the ICMS
 * and ST bases, and summing the note total. The functions keep no state, and results flow from one
 * to the next: shares into the ICMS base, that base with the IPI into the ST.
 */
#include "issuing/builder/nfe_item_icms.h"

#include "fiscal/core/currency_shares.h"
#include "nfe/model/nfe_totals.h"

namespace {

Currency Reduzida(Currency base, Currency percentual)
{
    return (base - base.Percent(percentual, TRounding::HalfEven)).Rounded(2, TRounding::HalfEven);
}

} // namespace

std::vector<TParcelasItemNFe> ParcelasNFe(std::span<const Currency> totais, const TValoresNotaNFe &v)
{
    std::vector<TParcelasItemNFe> p(totais.size());
    // Pairs each note amount with the item field that receives its share. An amount missing from
    // this table would stay zero on the items. Each is spread on its own, so 10.00 over three
    // equal items gives 3.33, 3.33 and 3.34.
    const std::pair<Currency TValoresNotaNFe::*, Currency TParcelasItemNFe::*> valores[] = {
        {&TValoresNotaNFe::isento, &TParcelasItemNFe::isento},   {&TValoresNotaNFe::despesa, &TParcelasItemNFe::despesa},
        {&TValoresNotaNFe::frete, &TParcelasItemNFe::frete},     {&TValoresNotaNFe::seguro, &TParcelasItemNFe::seguro},
        {&TValoresNotaNFe::desconto, &TParcelasItemNFe::desconto}, {&TValoresNotaNFe::outras, &TParcelasItemNFe::outras},
    };
    for (const auto &[nota, item] : valores) {
        const std::vector<Currency> partes = CurrencyShares(v.*nota, totais);
        for (size_t i = 0; i < p.size(); ++i)
            p[i].*item = partes[i];
    }
    return p;
}

Currency BaseIcmsNFe(Currency vProd, const TParcelasItemNFe &p, Currency pRedBC)
{
    return Reduzida(vProd - p.desconto + p.frete + p.seguro + p.Outro(), pRedBC);
}

Currency ValorIcmsItem(Currency base, Currency aliq) { return base.Percent(aliq, TRounding::HalfEven); }

Currency ValorIpiItem(Currency base, Currency aliq) { return base.Percent(aliq); }

TStItemNFe StItemNFe(Currency baseIcms, Currency vIPI, Currency mva, Currency aliqSt, Currency vICMS,
                     Currency pRedBCST)
{
    // With base 100, IPI 10, MVA 40, a 10 percent reduction, rate 18 and own ICMS 18: 110 becomes
    // 154.00, then 138.60; its tax is 24.95, less 18 leaves 6.95.
    const Currency base = baseIcms + vIPI;
    const Currency comMargem = base + base.Percent(mva, TRounding::HalfEven);
    TStItemNFe st;
    st.vBCST = Reduzida(comMargem, pRedBCST);
    st.vICMSST = ValorIcmsItem(st.vBCST, aliqSt) - vICMS;
    return st;
}

Currency ValorTotalNFe(const TTotaisNotaNFe &t)
{
    return t.vProd - t.vDesc + t.vST + t.vFrete + t.vSeg + t.vOutro + t.vII + t.vIPI;
}

Currency ValorTotalNFe(const TICMSTot &tot)
{
    return ValorTotalNFe(TTotaisNotaNFe{.vProd = tot.vProd,
                                        .vDesc = tot.vDesc,
                                        .vST = tot.vST,
                                        .vFrete = tot.vFrete,
                                        .vSeg = tot.vSeg,
                                        .vOutro = tot.vOutro,
                                        .vII = tot.vII,
                                        .vIPI = tot.vIPI});
}
