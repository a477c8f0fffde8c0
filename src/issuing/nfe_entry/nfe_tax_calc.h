// The NF-e entry window's tax and totals computation, without the window:
// each item's line total, its shares of the six note values (spread over
// the items in proportion to their line totals), its ICMS, ICMS ST and IPI
// bases and values and its weights, and the totals fields' texts. Every
// figure is a Currency, computed as the document computes it
// (issuing/builder/nfe_item_icms.h), so that window, stored note and XML agree.
//
//   std::vector<NfeEntry::NfeTaxItem> itens(1);
//   itens[0].QTDE_VEND = Currency(3);
//   itens[0].VUNIT = Currency::FromRaw(33333);      // 3,3333
//   itens[0].UN = u"KG"_s;
//   NfeEntry::NfeValueTexts valores;                 // all "0,00"
//   valores.edVlrFrete = u"5,00"_s;
//   auto totais = NfeEntry::fCalcimpostosNF(itens, valores, pesosDoRegistro, fs);
//   itens[0].tProd == Currency(10), itens[0].rFrete == Currency(5), totais.edTotNota == "15,00"
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/fis_consts.h"
#include "issuing/builder/icms_bases.h"

#include <QString>

#include <functional>
#include <vector>

namespace NfeEntry {

// One row of the note's item list: the fields read, then those written.
struct NfeTaxItem {
    QString CODPROD; // as held in the list (right-aligned to 13)
    QString UN;
    Currency QTDE_VEND;
    Currency VUNIT;
    Currency ICMS; // rates in percent
    Currency mvaProd;
    QString CALC_ST;
    Currency ALIQ_ST;
    Currency IPI;
    QString CALC_IPI;
    TBasesIcms bases{.icms = true, .st = true};   // the bases its tax situation carries
    Currency pRedBC, pRedBCST;                    // reductions of the ICMS and ST bases, in percent

    Currency tProd;
    Currency bICMS;
    Currency vICMS;
    Currency bICMS_ST; // the list's `bICMS-ST`
    Currency vCalcST;  // ST amount due: ST tax less the ICMS value
    Currency bIPI;
    Currency vIPI;
    Currency PLIQ;   // weights in kilograms
    Currency PBRUTO;
    Currency rIsento;
    Currency rOutrasDesp;
    Currency rFrete;
    Currency rSeguro;
    Currency rDESCONTO;
    Currency rOUTRAS;
};

// The texts of the six note value fields.
struct NfeValueTexts {
    QString edVlrIsento = QStringLiteral("0,00");
    QString edOutDesp = QStringLiteral("0,00");
    QString edVlrFrete = QStringLiteral("0,00");
    QString edVlrSeguro = QStringLiteral("0,00");
    QString edDesconto = QStringLiteral("0,00");
    QString edOutras = QStringLiteral("0,00");
};

// The totals fields' texts, each "0.00": the sums of the items' figures;
// the note total is the document's (ValorTotalNFe), the other expenses and
// the other values as its other charges.
struct NfeTotalTexts {
    QString edBIcms, edVIcms, edBIPI, edVIPI, edBST, edVST;
    QString edTotProd, edPesoBruto, edPesoLiq, edTotNota;
};

// Net and gross weight per unit of a product (`pliqui`, `pbruto`).
struct NfeProductWeights {
    Currency pliqui;
    Currency pbruto;
};
// Weights of the product with the given code; {0, 0} when it is not found.
using NfeWeightLookup = std::function<NfeProductWeights(const QString &codprod)>;

// Recomputes every item in place and gives the totals. An item's ICMS base
// is its line total less its discount share plus its freight, insurance and
// other charges, reduced by pRedBC; its ST base that base unreduced plus its
// IPI, times 1 + MVA, reduced by pRedBCST; as the NF-e builder computes
// them. An item keeps only the bases its tax situation carries (`bases`). The weights are read once per item whose unit
// is neither "BR" nor "KG". A value text that is not a number raises
// EConvertError before anything is changed. With a products total of 0 the
// last item takes each value whole.
NfeTotalTexts fCalcimpostosNF(std::vector<NfeTaxItem> &itens, const NfeValueTexts &valores,
                              const NfeWeightLookup &pesos, const TFormatSettings &fs);

// A discount above the products total leaves some item a negative base:
// the window refuses it with this message.
extern const QString kDescontoAcimaDosProdutos;
// Whether the discount field's text exceeds the products total's (both in
// the window's form; an empty text is 0).
bool fDescontoExcedeProdutos(const QString &desconto, const QString &totalProdutos, const TFormatSettings &fs);

} // namespace NfeEntry
