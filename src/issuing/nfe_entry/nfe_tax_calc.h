// The NF-e entry window's tax and totals computation, without the window:
// each item's line total, ICMS, ICMS ST and IPI bases and values and
// weights, the six note values spread over the items in proportion to their
// line totals, and the totals fields' texts. Arithmetic is in doubles; a
// value "rounded to n decimals" is formatted with n decimals and read back.
//
//   std::vector<NfeEntry::NfeTaxItem> itens(1);
//   itens[0].QTDE_VEND = 3;
//   itens[0].VUNIT = 3.3333;
//   itens[0].UN = u"KG"_s;
//   NfeEntry::NfeValueTexts valores;                 // all "0,00"
//   valores.edVlrFrete = u"5,00"_s;
//   auto totais = NfeEntry::fCalcimpostosNF(itens, valores, pesosDoRegistro, fs);
//   itens[0].tProd == 10.0, itens[0].rFrete == 5.0, totais.edTotNota == "15,00"
#pragma once

#include "fiscal/core/fis_consts.h"

#include <QString>

#include <functional>
#include <vector>

namespace NfeEntry {

// One row of the note's item list: the fields read, then those written.
struct NfeTaxItem {
    QString CODPROD; // as held in the list (right-aligned to 13)
    QString UN;
    double QTDE_VEND = 0;
    double VUNIT = 0;
    double ICMS = 0; // rates in percent
    double mvaProd = 0;
    QString CALC_ST;
    double ALIQ_ST = 0;
    double IPI = 0;
    QString CALC_IPI;

    double tProd = 0;
    double bICMS = 0;
    double vICMS = 0;
    double bICMS_ST = 0; // the list's `bICMS-ST`
    double vCalcST = 0;  // ST amount due: ST tax less the ICMS value
    double bIPI = 0;
    double vIPI = 0;
    double PLIQ = 0;
    double PBRUTO = 0;
    double rIsento = 0;
    double rOutrasDesp = 0;
    double rFrete = 0;
    double rSeguro = 0;
    double rDESCONTO = 0;
    double rOUTRAS = 0;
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

// The totals fields' texts, each "0.00". The ST base and the ST and IPI
// values are the sums of the items' figures to the cent; the note total is other expenses +
// products + ST + IPI + freight + insurance + other values - discount.
struct NfeTotalTexts {
    QString edBIcms, edVIcms, edBIPI, edVIPI, edBST, edVST;
    QString edTotProd, edPesoBruto, edPesoLiq, edTotNota;
};

// Net and gross weight per unit of a product (`pliqui`, `pbruto`).
struct NfeProductWeights {
    double pliqui = 0;
    double pbruto = 0;
};
// Weights of the product with the given code; {0, 0} when it is not found.
using NfeWeightLookup = std::function<NfeProductWeights(const QString &codprod)>;

// Recomputes every item in place and gives the totals. An item's ICMS base
// is its line total less its share of the discount, and its ICMS and ST
// rest on that base, as the NF-e builder computes them. The weights are read
// once per item whose unit is neither "BR" nor "KG". A value text that is
// not a number raises EConvertError before anything is changed. With a
// products total of 0 every share is 0.
NfeTotalTexts fCalcimpostosNF(std::vector<NfeTaxItem> &itens, const NfeValueTexts &valores,
                              const NfeWeightLookup &pesos, const TFormatSettings &fs);

} // namespace NfeEntry
