/*
 * Turns the note value texts and the item list into each item's taxes and weights and the totals
 * texts, in two passes. The first computes the line totals, since ParcelasNFe needs them all to
 * spread the note values; the second gives each item its shares and taxes and adds it to the
 * running sums. The note total then combines those sums with the undivided note values.
 */
#include "issuing/nfe_entry/nfe_tax_calc.h"

#include "fiscal/core/line_value.h"
#include "fiscal/core/number_format.h"
#include "platform/ui/regional_settings.h"
#include "issuing/builder/nfe_item_icms.h"

namespace NfeEntry {

namespace {

struct Somas {
    Currency bIcms, vIcms, tProd, bSt, vSt, bIpi, vIpi, pesoLiq, pesoBruto;
};

// A value field's amount, as "0.00" shows it; empty is 0.
Currency Valor(const QString &texto, const TFormatSettings &fs)
{
    return ReadCurrencyOrZero(texto.trimmed(), QString(), 4, fs);
}

// The item's shares, taxes and weights, its line total already computed.
void CalculaItem(NfeTaxItem &item, const TParcelasItemNFe &p, const NfeWeightLookup &pesos)
{
    item.rIsento = p.isento;
    item.rOutrasDesp = p.despesa;
    item.rFrete = p.frete;
    item.rSeguro = p.seguro;
    item.rDESCONTO = p.desconto;
    item.rOUTRAS = p.outras;

    // The operation's own ICMS, at the rate on the reduced base; an item
    // whose situation carries no ICMS base shows none, and its ST (below)
    // still deducts it.
    const Currency baseReduzida = BaseIcmsNFe(item.tProd, p, item.pRedBC);
    // Kept apart from vICMS because the ST deducts it even when no ICMS is shown: 100,00 at 18 %
    // with ST alone shows 0 but still takes 18,00 off the ST tax of 25,20, leaving 7,20.
    const Currency icmsProprio = item.ICMS > Currency() ? ValorIcmsItem(baseReduzida, item.ICMS) : Currency();
    item.bICMS = Currency();
    item.vICMS = Currency();
    if (item.bases.icms && item.ICMS > Currency()) {
        item.bICMS = baseReduzida;
        item.vICMS = icmsProprio;
    }

    item.bIPI = Currency();
    item.vIPI = Currency();
    if (item.IPI > Currency() && item.CALC_IPI == u"S") {
        // The IPI base is the whole line total, without shares. This step must precede the ST,
        // whose base includes vIPI.
        item.bIPI = item.tProd;
        item.vIPI = ValorIpiItem(item.bIPI, item.IPI);
    }

    // ST rests on the ICMS base: none for an item without an ICMS rate.
    item.bICMS_ST = Currency();
    item.vCalcST = Currency();
    if (item.bases.st && item.ICMS > Currency() && item.mvaProd > Currency() && item.CALC_ST.trimmed() == u"S" &&
        item.ALIQ_ST > Currency()) {
        // The base passed in is the unreduced one, as pRedBC must not lower the ST. With 100,00,
        // IPI 10,00 and MVA 40: 110,00 x 1,4 = 154,00; 18 % is 27,72, less 18,00 gives 9,72.
        const TStItemNFe st = StItemNFe(BaseIcmsNFe(item.tProd, p), item.vIPI, item.mvaProd, item.ALIQ_ST,
                                        icmsProprio, item.pRedBCST);
        item.bICMS_ST = st.vBCST;
        item.vCalcST = st.vICMSST;
    }

    // For these units the quantity sold already is the weight, so the register is not read.
    if (item.UN == u"BR" || item.UN == u"KG") {
        item.PLIQ = item.QTDE_VEND;
        item.PBRUTO = item.QTDE_VEND;
    } else {
        // An empty lookup is allowed and gives zero weights.
        const NfeProductWeights w = pesos ? pesos(item.CODPROD) : NfeProductWeights{};
        item.PLIQ = w.pliqui * item.QTDE_VEND;
        item.PBRUTO = w.pbruto * item.QTDE_VEND;
    }
}

// Adds amounts already rounded per item, so the totals match the stored items: three IPI values of
// 1,17 give 3,51, not the 3,50 of 3,5 % on 99,99.
void Soma(Somas &s, const NfeTaxItem &item)
{
    s.bIcms += item.bICMS;
    s.vIcms += item.vICMS;
    s.tProd += item.tProd;
    s.bSt += item.bICMS_ST;
    s.vSt += item.vCalcST;
    s.bIpi += item.bIPI;
    s.vIpi += item.vIPI;
    s.pesoLiq += item.PLIQ;
    s.pesoBruto += item.PBRUTO;
}

} // namespace

const QString kDescontoAcimaDosProdutos =
    QStringLiteral("DESCONTO MAIOR QUE O TOTAL DOS PRODUTOS\rINFORME UM DESCONTO ATE O TOTAL DOS PRODUTOS");

bool fDescontoExcedeProdutos(const QString &desconto, const QString &totalProdutos, const TFormatSettings &fs)
{
    // A discount equal to the products total is accepted.
    return Valor(desconto, fs) > Valor(totalProdutos, fs);
}

NfeTotalTexts fCalcimpostosNF(std::vector<NfeTaxItem> &itens, const NfeValueTexts &valores,
                              const NfeWeightLookup &pesos, const TFormatSettings &fs)
{
    // Filled by position, so the order must follow the fields of TValoresNotaNFe. All six texts
    // are read before the loop so that a bad one raises while the items are still untouched.
    const TValoresNotaNFe v{Valor(valores.edVlrIsento, fs), Valor(valores.edOutDesp, fs),
                            Valor(valores.edVlrFrete, fs),  Valor(valores.edVlrSeguro, fs),
                            Valor(valores.edDesconto, fs),  Valor(valores.edOutras, fs)};

    std::vector<Currency> totais;
    for (NfeTaxItem &item : itens) {
        item.tProd = ValorDaLinha(item.QTDE_VEND, item.VUNIT);
        totais.push_back(item.tProd);
    }
    const std::vector<TParcelasItemNFe> parcelas = ParcelasNFe(totais, v);
    Somas s;
    for (size_t i = 0; i < itens.size(); ++i) {
        CalculaItem(itens[i], parcelas[i], pesos);
        Soma(s, itens[i]);
    }

    const auto texto = [&fs](Currency value) { return FormatCurr(QStringLiteral("0.00"), value, fs); };
    // Takes the discount and charges from the note, not from the shares, so an empty list still
    // counts them. The exempt value stays out.
    const Currency totalNota = ValorTotalNFe(TTotaisNotaNFe{.vProd = s.tProd,
                                                        .vDesc = v.desconto,
                                                        .vST = s.vSt,
                                                        .vFrete = v.frete,
                                                        .vSeg = v.seguro,
                                                        .vOutro = v.Outro(),
                                                        .vIPI = s.vIpi});
    NfeTotalTexts t;
    t.edBIcms = texto(s.bIcms);
    t.edVIcms = texto(s.vIcms);
    t.edBIPI = texto(s.bIpi);
    t.edVIPI = texto(s.vIpi);
    t.edBST = texto(s.bSt);
    t.edVST = texto(s.vSt);
    t.edTotProd = texto(s.tProd);
    t.edPesoBruto = texto(s.pesoBruto);
    t.edPesoLiq = texto(s.pesoLiq);
    t.edTotNota = texto(totalNota);
    return t;
}

} // namespace NfeEntry
