// An NF-e item's shares and taxes, and the note's total, as the document
// carries them, shared by the builder and the entry window so that the
// window shows and stores the figures that are sent: the shares of the
// note's discount, freight, insurance and other charges, the ICMS base
// (value less discount plus the charges), the ST base (that base plus the
// IPI, times 1 + MVA) and the values, and the note's total vNF.
//
//   auto p = ParcelasNFe({Currency(30), Currency(70)}, {.frete = Currency(10)});   // frete 3.00 and 7.00
//   BaseIcmsNFe(Currency(30), p[0]);                                   // 33.00
//   StItemNFe(Currency(100), Currency(10), Currency(40), Currency(18), Currency(18));
//                                                                      // vBCST 154.00, vICMSST 9.72
//   ValorTotalNFe(TTotaisNotaNFe{.vProd = Currency(100), .vDesc = Currency(5), .vFrete = Currency(10)});   // 105.00
//   nfe.Total.ICMSTot.vNF = ValorTotalNFe(nfe.Total.ICMSTot);
#pragma once

#include "fiscal/core/currency.h"

#include <span>
#include <vector>

struct TICMSTot;

// The note's amounts spread over its items, and an item's share of each of
// them. The document's vOutro is the other expenses plus the other values.
struct TValoresNotaNFe {
    Currency isento{}, despesa{}, frete{}, seguro{}, desconto{}, outras{};
    Currency Outro() const { return despesa + outras; }
};
using TParcelasItemNFe = TValoresNotaNFe;

// Each item's shares, each amount spread by CurrencyShares over the items'
// values: they add up to the amounts, and no discount share exceeds its item.
std::vector<TParcelasItemNFe> ParcelasNFe(std::span<const Currency> totais, const TValoresNotaNFe &v);

// The ICMS base: the item's value less its discount plus its freight,
// insurance and other charges, reduced by pRedBC percent, to the cent.
Currency BaseIcmsNFe(Currency vProd, const TParcelasItemNFe &p, Currency pRedBC = Currency());

// The tax of a base at a rate in percent, to the cent, halfway to the even cent.
Currency ValorIcmsItem(Currency base, Currency aliq);

// The IPI of a base at a rate in percent, to the cent.
Currency ValorIpiItem(Currency base, Currency aliq);

// An item's ICMS ST: the base is the ICMS base plus the IPI, times
// 1 + MVA / 100, reduced by pRedBCST percent, to the cent; the value is the
// ST rate's tax on it less the item's own ICMS.
struct TStItemNFe {
    Currency vBCST, vICMSST;
};
TStItemNFe StItemNFe(Currency baseIcms, Currency vIPI, Currency mva, Currency aliqSt, Currency vICMS,
                     Currency pRedBCST = Currency());

// The totals of the note that its total vNF is made of.
struct TTotaisNotaNFe {
    Currency vProd{}, vDesc{}, vST{}, vFrete{}, vSeg{}, vOutro{}, vII{}, vIPI{};
};
// vNF: the products less the discount plus the ST, freight, insurance,
// other charges, import duty and IPI (the exempt value is no charge).
Currency ValorTotalNFe(const TTotaisNotaNFe &t);
// The same of the document's own totals.
Currency ValorTotalNFe(const TICMSTot &tot);
