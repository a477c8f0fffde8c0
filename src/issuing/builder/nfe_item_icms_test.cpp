#include "issuing/builder/nfe_item_icms.h"

#include "fiscal/core/currency_literal_test_support.h"
#include "nfe/model/nfe_totals.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CurrencyLiterals;

namespace {

// The shares of the note's amounts and the item bases the document and the
// entry window take: each amount spread by value, the last item taking the
// remainder; the other expenses and the other values spread each on its own.
TEST(ParcelasNFe, SharesByValueTheLastTakingTheRemainder)
{
    const struct {
        std::vector<Currency> totais;
        Currency valor;
        std::vector<Currency> partes;
    } casos[] = {
        {{30_c, 70_c}, 10_c, {3_c, 7_c}},
        {{10_c, 10_c, 10_c}, 10_c, {3.33_c, 3.33_c, 3.34_c}},
        {{10_c, 10_c, 10_c}, 0_c, {0_c, 0_c, 0_c}},
        {{0_c, 0_c}, 5_c, {0_c, 5_c}}, // nothing to spread by: all on the last
        {{50_c}, 0.01_c, {0.01_c}},
        {{}, 3_c, {}},
    };
    for (const auto &c : casos) {
        const std::vector<TParcelasItemNFe> p = ParcelasNFe(c.totais, {.frete = c.valor, .desconto = c.valor});
        ASSERT_EQ(p.size(), c.partes.size());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].frete, c.partes[i]) << c.valor.ToDouble() << " item " << i;
            EXPECT_EQ(p[i].desconto, c.partes[i]) << c.valor.ToDouble() << " item " << i;
        }
    }
    // 0.01 of other expenses and 0.01 of other values over two equal items:
    // one cent each, not both on the last.
    const std::vector<TParcelasItemNFe> outras = ParcelasNFe(std::vector<Currency>{1_c, 1_c},
                                                             {.despesa = 0.01_c, .outras = 0.01_c});
    EXPECT_EQ(outras[0].Outro() + outras[1].Outro(), 0.02_c);
    // The ICMS base: value less discount plus freight, insurance and other charges.
    const TParcelasItemNFe parcelas{.despesa = 1_c, .frete = 3_c, .seguro = 2_c, .desconto = 5_c, .outras = 0.5_c};
    EXPECT_EQ(BaseIcmsNFe(30_c, parcelas), 31.5_c);
    EXPECT_EQ(BaseIcmsNFe(30_c, parcelas, 10_c), 28.35_c); // a reduction on the whole base
}

// The ST base holds the IPI before the margin; a reduction applies to the whole base.
TEST(StItemNFe, BaseWithIpiAndMargin)
{
    const struct {
        Currency base, ipi, mva, aliq, icms, reducao, vBCST, vICMSST;
    } casos[] = {
        {100_c, 10_c, 40_c, 18_c, 18_c, 0_c, 154_c, 9.72_c},
        {100_c, 0_c, 40_c, 18_c, 18_c, 0_c, 140_c, 7.2_c},
        {100_c, 10_c, 40_c, 18_c, 18_c, 10_c, 138.6_c, 6.95_c},
    };
    for (const auto &c : casos) {
        const TStItemNFe st = StItemNFe(c.base, c.ipi, c.mva, c.aliq, c.icms, c.reducao);
        EXPECT_EQ(st.vBCST, c.vBCST) << c.base.ToDouble() << " " << c.ipi.ToDouble() << " " << c.reducao.ToDouble();
        EXPECT_EQ(st.vICMSST, c.vICMSST) << c.base.ToDouble() << " " << c.ipi.ToDouble() << " " << c.reducao.ToDouble();
    }
}

// The note's total, the window's and the document's: the exempt value and
// nothing else stays out; the discount is the only amount taken off.
TEST(ValorTotalNFe, ProductsLessDiscountPlusEveryCharge)
{
    const struct {
        const char *nome;
        TTotaisNotaNFe t;
        Currency vNF;
    } casos[] = {
        {"header example", {.vProd = 100_c, .vDesc = 5_c, .vFrete = 10_c}, 105_c},
        {"products alone", {.vProd = 30.33_c}, 30.33_c},
        {"every part",
         {.vProd = 100_c,
          .vDesc = 5_c,
          .vST = 9.72_c,
          .vFrete = 10_c,
          .vSeg = 2_c,
          .vOutro = 1.5_c,
          .vII = 3_c,
          .vIPI = 10_c},
         131.22_c},
        {"a discount of all the goods", {.vProd = 40.02_c, .vDesc = 40.02_c, .vFrete = 0.01_c}, 0.01_c},
        {"nothing", {}, 0_c},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValorTotalNFe(c.t), c.vNF) << c.nome;
    // The document's own totals, each of them taken.
    TICMSTot tot;
    tot.vProd = 100_c;
    tot.vDesc = 5_c;
    tot.vST = 9.72_c;
    tot.vFrete = 10_c;
    tot.vSeg = 2_c;
    tot.vOutro = 1.5_c;
    tot.vII = 3_c;
    tot.vIPI = 10_c;
    tot.vBC = 1000_c; // no part of the total
    tot.vICMS = 180_c;
    EXPECT_EQ(ValorTotalNFe(tot), 131.22_c);
}

} // namespace
