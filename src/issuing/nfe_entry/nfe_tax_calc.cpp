#include "issuing/nfe_entry/nfe_tax_calc.h"

#include "fiscal/core/number_format.h"
#include "issuing/builder/nfe_item_icms.h"

#include <array>

namespace NfeEntry {

namespace {

// The note values in the order they are spread, with the share each feeds.
enum Valor { Isento, OutDesp, Frete, Seguro, Desconto, Outras, NumValores };

constexpr std::array<double NfeTaxItem::*, NumValores> kParcelas = {
    &NfeTaxItem::rIsento, &NfeTaxItem::rOutrasDesp, &NfeTaxItem::rFrete,
    &NfeTaxItem::rSeguro, &NfeTaxItem::rDESCONTO,   &NfeTaxItem::rOUTRAS,
};

struct Somas {
    double bIcms = 0, vIcms = 0, tProd = 0, bSt = 0, vSt = 0, bIpi = 0, vIpi = 0;
    double pesoLiq = 0, pesoBruto = 0;
};

// The item's taxes and weights, its line total already computed; baseIcms
// is its total less its share of the discount, as the document has it.
void CalculaItem(NfeTaxItem &item, double baseIcms, const NfeWeightLookup &pesos, const TFormatSettings &fs)
{
    item.bICMS = 0;
    item.vICMS = 0;
    if (item.ICMS > 0) {
        item.bICMS = baseIcms;
        item.vICMS = ValorIcmsItem(item.bICMS, item.ICMS);
    }

    item.bICMS_ST = 0;
    item.vCalcST = 0;
    if (item.mvaProd > 0 && item.CALC_ST.trimmed() == u"S" && item.ALIQ_ST > 0) {
        item.bICMS_ST = (item.mvaProd / 100 + 1) * item.bICMS;
        const double impostoSt = RoundFixed(item.ALIQ_ST / 100 * item.bICMS_ST, 4, fs);
        item.vCalcST = RoundFixed(impostoSt - item.vICMS, 4, fs);
    }

    item.bIPI = 0;
    item.vIPI = 0;
    if (item.IPI > 0 && item.CALC_IPI == u"S") {
        item.bIPI = item.tProd;
        item.vIPI = item.IPI * item.bIPI / 100;
    }

    if (item.UN == u"BR" || item.UN == u"KG") {
        item.PLIQ = item.QTDE_VEND;
        item.PBRUTO = item.QTDE_VEND;
    } else {
        const NfeProductWeights p = pesos ? pesos(item.CODPROD) : NfeProductWeights{};
        item.PLIQ = p.pliqui * item.QTDE_VEND;
        item.PBRUTO = p.pbruto * item.QTDE_VEND;
    }
}

// The ST base and the ST and IPI values count as the item stores them, to
// the cent, so that the note's totals are the sums of its items.
void Soma(Somas &s, const NfeTaxItem &item, const TFormatSettings &fs)
{
    s.bIcms += item.bICMS;
    s.vIcms += item.vICMS;
    s.tProd += item.tProd;
    s.bSt += RoundFixed(item.bICMS_ST, 2, fs);
    s.vSt += RoundFixed(item.vCalcST, 2, fs);
    s.bIpi += item.bIPI;
    s.vIpi += RoundFixed(item.vIPI, 2, fs);
    s.pesoLiq += item.PLIQ;
    s.pesoBruto += item.PBRUTO;
}

// Each share in proportion to the line total, rounded to the cent; the last
// item takes what makes the shares add up to the note value.
void Rateia(std::vector<NfeTaxItem> &itens, const std::array<double, NumValores> &valores,
            double totalProdutos, const TFormatSettings &fs)
{
    std::array<double, NumValores> acumulado{};
    for (size_t i = 0; i < itens.size(); ++i) {
        NfeTaxItem &item = itens[i];
        const bool ultimo = i + 1 == itens.size();
        for (int v = 0; v < NumValores; ++v) {
            double parcela = 0;
            if (totalProdutos != 0) {
                parcela = valores[v] * item.tProd / totalProdutos;
                if (ultimo && acumulado[v] + parcela != valores[v])
                    parcela = valores[v] - acumulado[v];
            }
            parcela = RoundFixed(parcela, 2, fs);
            acumulado[v] += parcela;
            item.*kParcelas[v] = parcela;
        }
    }
}

} // namespace

NfeTotalTexts fCalcimpostosNF(std::vector<NfeTaxItem> &itens, const NfeValueTexts &valores,
                              const NfeWeightLookup &pesos, const TFormatSettings &fs)
{
    std::array<double, NumValores> v{};
    v[Isento] = StrToFloat(valores.edVlrIsento, fs);
    v[OutDesp] = StrToFloat(valores.edOutDesp, fs);
    v[Frete] = StrToFloat(valores.edVlrFrete, fs);
    v[Seguro] = StrToFloat(valores.edVlrSeguro, fs);
    v[Desconto] = StrToFloat(valores.edDesconto, fs);
    v[Outras] = StrToFloat(valores.edOutras, fs);

    std::vector<double> totais;
    double totalProdutos = 0;
    for (NfeTaxItem &item : itens) {
        item.tProd = RoundFixed(item.QTDE_VEND * item.VUNIT, 2, fs);
        totais.push_back(item.tProd);
        totalProdutos += item.tProd;
    }
    // The products total as the note stores it.
    const std::vector<double> basesIcms = BasesIcmsNFe(RoundFixed(totalProdutos, 2, fs), totais, v[Desconto]);
    Somas s;
    for (size_t i = 0; i < itens.size(); ++i) {
        CalculaItem(itens[i], basesIcms[i], pesos, fs);
        Soma(s, itens[i], fs);
    }
    Rateia(itens, v, s.tProd, fs);

    const auto texto = [&fs](double value) { return FormatFloat(QStringLiteral("0.00"), value, fs); };
    // What the document totals: the exempt value is no charge.
    const double totalNota =
        v[OutDesp] + (s.tProd + s.vSt + s.vIpi) + v[Frete] + v[Seguro] + v[Outras] - v[Desconto];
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
