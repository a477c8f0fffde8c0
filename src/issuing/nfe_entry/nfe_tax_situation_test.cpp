// The window's item computation under each tax situation and reduction of
// the base: an item keeps only the bases its situation carries, a reduced
// base is taxed as reduced, and the ST rests on the unreduced operation.
#include "issuing/nfe_entry/nfe_tax_calc.h"

#include "fiscal/core/currency_literal_test_support.h"
#include "fiscal/core/number_format.h"
#include "issuing/builder/icms_bases.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace CurrencyLiterals;
using namespace NfeEntry;

TEST(fCalcimpostosNF, EachItemKeepsTheBasesOfItsSituationOnItsReducedBase)
{
    const struct {
        const char *nome;
        const char *crt, *situacao;
        Currency pRedBC, pRedBCST;
        Currency bICMS, vICMS, bST, vST;
    } casos[] = {
        // 100,00 at 18 %, ST at 18 % with MVA 40.
        {"CSOSN 102: none", "1", "102", {}, {}, {}, {}, {}, {}},
        {"CSOSN 202: the ST alone, less the operation's own ICMS", "1", "202", {}, {}, {}, {}, 140_c, 7.2_c},
        {"CSOSN 900: both", "1", "900", {}, {}, 100_c, 18_c, 140_c, 7.2_c},
        {"CST 00: the ICMS alone", "3", "000", {}, {}, 100_c, 18_c, {}, {}},
        {"CST 10: both", "3", "010", {}, {}, 100_c, 18_c, 140_c, 7.2_c},
        {"CST 20, 33,33 % off", "3", "020", 33.33_c, {}, 66.67_c, 12_c, {}, {}},
        {"CST 30: the ST alone", "3", "030", {}, {}, {}, {}, 140_c, 7.2_c},
        {"CST 60: none (charged before)", "3", "060", {}, {}, {}, {}, {}, {}},
        // ICMS on 90,00 (16,20); ST on 140,00 less 20 % = 112,00 (20,16 - 16,20).
        {"CST 70, 10 % off the base and 20 % off the ST base", "3", "070", 10_c, 20_c, 90_c, 16.2_c, 112_c, 3.96_c},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<NfeTaxItem> itens(1);
        NfeTaxItem &i = itens[0];
        i.UN = u"UN"_s;
        i.QTDE_VEND = 1_c;
        i.VUNIT = 100_c;
        i.ICMS = 18_c;
        i.mvaProd = 40_c;
        i.CALC_ST = u"S"_s;
        i.ALIQ_ST = 18_c;
        i.bases = BasesIcmsDaSituacao(QLatin1String(c.crt), QLatin1String(c.situacao));
        i.pRedBC = c.pRedBC;
        i.pRedBCST = c.pRedBCST;
        const NfeTotalTexts t = fCalcimpostosNF(itens, {}, {}, TFormatSettings{});
        EXPECT_EQ(i.bICMS, c.bICMS);
        EXPECT_EQ(i.vICMS, c.vICMS);
        EXPECT_EQ(i.bICMS_ST, c.bST);
        EXPECT_EQ(i.vCalcST, c.vST);
        // The totals are the item's: no base the item does not carry.
        EXPECT_EQ(t.edBIcms, FormatCurr(u"0.00"_s, c.bICMS, TFormatSettings{}));
        EXPECT_EQ(t.edVST, FormatCurr(u"0.00"_s, c.vST, TFormatSettings{}));
    }
}
