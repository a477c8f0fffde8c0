#include "issuing/nfe_entry/nfe_tax_calc.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/currency.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;
using namespace NfeEntry;

namespace {

// The products register of the cases: "P1" weighs 0.5 net and 0.6 gross.
struct Registro {
    int leituras = 0;
    NfeProductWeights operator()(const QString &cod)
    {
        ++leituras;
        return cod == u"P1" ? NfeProductWeights{Currency::FromDouble(0.5), Currency::FromDouble(0.6)}
                            : NfeProductWeights{};
    }
};

NfeTaxItem Item(double qtde, double vunit, const QString &un = u"KG"_s)
{
    NfeTaxItem i;
    i.QTDE_VEND = Currency::FromDouble(qtde);
    i.VUNIT = Currency::FromDouble(vunit);
    i.UN = un;
    return i;
}

NfeTaxItem ComSt(NfeTaxItem i, double icms, double mva, double aliqSt)
{
    i.ICMS = Currency::FromDouble(icms);
    i.mvaProd = Currency::FromDouble(mva);
    i.CALC_ST = u"S"_s;
    i.ALIQ_ST = Currency::FromDouble(aliqSt);
    return i;
}

NfeTaxItem ComIcms(NfeTaxItem i, double icms)
{
    i.ICMS = Currency::FromDouble(icms);
    return i;
}

NfeTaxItem ComIpi(NfeTaxItem i, double ipi, const QString &calc = u"S"_s)
{
    i.IPI = Currency::FromDouble(ipi);
    i.CALC_IPI = calc;
    return i;
}

NfeTaxItem De(const QString &cod, NfeTaxItem i)
{
    i.CODPROD = cod;
    return i;
}

// What an item is expected to hold afterwards; shares in the order
// exempt, other expenses, freight, insurance, discount, other values.
struct Saida {
    double tProd, bICMS, vICMS, bST, vST, bIPI, vIPI, pliq, pbruto;
    std::array<double, 6> parcelas{};
};

using Total = std::pair<QString NfeTotalTexts::*, QString>;

NfeValueTexts Valores(const QString &isento, const QString &outDesp, const QString &frete,
                      const QString &seguro, const QString &desconto, const QString &outras)
{
    return NfeValueTexts{isento, outDesp, frete, seguro, desconto, outras};
}

struct Caso {
    const char *nome;
    std::vector<NfeTaxItem> itens;
    NfeValueTexts valores;
    std::vector<Saida> esperado;
    std::vector<Total> totais;
    int leituras = 0; // reads of the products register
};

class TaxCalcTest : public ::testing::TestWithParam<Caso> {};

TEST_P(TaxCalcTest, ItemsAndTotals)
{
    const Caso &c = GetParam();
    std::vector<NfeTaxItem> itens = c.itens;
    Registro registro;
    const NfeTotalTexts t = fCalcimpostosNF(
        itens, c.valores, [&registro](const QString &cod) { return registro(cod); }, TFormatSettings{});

    ASSERT_EQ(itens.size(), c.esperado.size());
    for (size_t n = 0; n < itens.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "item " << n + 1);
        const NfeTaxItem &i = itens[n];
        const Saida &e = c.esperado[n];
        EXPECT_EQ(i.tProd, Currency::FromDouble(e.tProd));
        EXPECT_EQ(i.bICMS, Currency::FromDouble(e.bICMS));
        EXPECT_EQ(i.vICMS, Currency::FromDouble(e.vICMS));
        EXPECT_EQ(i.bICMS_ST, Currency::FromDouble(e.bST));
        EXPECT_EQ(i.vCalcST, Currency::FromDouble(e.vST));
        EXPECT_EQ(i.bIPI, Currency::FromDouble(e.bIPI));
        EXPECT_EQ(i.vIPI, Currency::FromDouble(e.vIPI));
        EXPECT_EQ(i.PLIQ, Currency::FromDouble(e.pliq));
        EXPECT_EQ(i.PBRUTO, Currency::FromDouble(e.pbruto));
        const std::array<Currency, 6> parcelas = {i.rIsento, i.rOutrasDesp, i.rFrete,
                                                i.rSeguro, i.rDESCONTO,   i.rOUTRAS};
        for (size_t v = 0; v < parcelas.size(); ++v)
            EXPECT_EQ(parcelas[v], Currency::FromDouble(e.parcelas[v])) << "share " << v;
    }
    for (const auto &[campo, texto] : c.totais)
        EXPECT_EQ(t.*campo, texto);
    EXPECT_EQ(registro.leituras, c.leituras);
}

const NfeValueTexts zeros;

INSTANTIATE_TEST_SUITE_P(
    Note, TaxCalcTest,
    ::testing::Values(
        Caso{"LineTotalRoundedToCents", {Item(3, 3.3333)}, zeros,
             {{10, 0, 0, 0, 0, 0, 0, 3, 3}},
             {{&NfeTotalTexts::edTotProd, u"10,00"_s}, {&NfeTotalTexts::edTotNota, u"10,00"_s}}},
        // ST tax 25.20 less the ICMS 18.00.
        Caso{"IcmsAndSt", {ComSt(Item(1, 100), 18, 40, 18)}, zeros,
             {{100, 100, 18, 140, 7.2, 0, 0, 1, 1}},
             {{&NfeTotalTexts::edBIcms, u"100,00"_s}, {&NfeTotalTexts::edVIcms, u"18,00"_s},
              {&NfeTotalTexts::edBST, u"140,00"_s}, {&NfeTotalTexts::edVST, u"7,20"_s},
              {&NfeTotalTexts::edTotNota, u"107,20"_s}}},
        Caso{"StNeedsAnIcmsRate", {ComSt(Item(1, 100), 0, 40, 18), ComSt(Item(1, 10), 18, 40, 0)},
             zeros, {{100, 0, 0, 0, 0, 0, 0, 1, 1}, {10, 10, 1.8, 0, 0, 0, 0, 1, 1}},
             {{&NfeTotalTexts::edBST, u"0,00"_s}, {&NfeTotalTexts::edVST, u"0,00"_s}}},
        // The IPI value to the cent, as it is stored and sent (1.16655 gives 1.17).
        Caso{"IpiToTheCent", {ComIpi(Item(1, 33.33), 3.5), ComIpi(Item(1, 10), 10, u"N"_s)}, zeros,
             {{33.33, 0, 0, 0, 0, 33.33, 1.17, 1, 1}, {10, 0, 0, 0, 0, 0, 0, 1, 1}},
             {{&NfeTotalTexts::edBIPI, u"33,33"_s}, {&NfeTotalTexts::edVIPI, u"1,17"_s},
              {&NfeTotalTexts::edTotNota, u"44,50"_s}}},
        // The note's IPI is the sum of the items' IPI to the cent (3 x 1.17), as they are stored.
        Caso{"IpiTotalOfTheItemsCents",
             {ComIpi(Item(1, 33.33), 3.5), ComIpi(Item(1, 33.33), 3.5), ComIpi(Item(1, 33.33), 3.5)}, zeros,
             {{33.33, 0, 0, 0, 0, 33.33, 1.17, 1, 1}, {33.33, 0, 0, 0, 0, 33.33, 1.17, 1, 1},
              {33.33, 0, 0, 0, 0, 33.33, 1.17, 1, 1}},
             {{&NfeTotalTexts::edVIPI, u"3,51"_s}, {&NfeTotalTexts::edTotNota, u"103,50"_s}}},
        // 3 x 30.00 and 2 x 70.00 at 10 % IPI, insurance 4.00, other expenses 2.00.
        Caso{"IpiInsuranceAndOtherExpenses", {ComIpi(Item(3, 30), 10), ComIpi(Item(2, 70), 10)},
             Valores(u"0"_s, u"2,00"_s, u"0"_s, u"4,00"_s, u"0"_s, u"0"_s),
             {{90, 0, 0, 0, 0, 90, 9, 3, 3, {0, 0.78, 0, 1.57, 0, 0}},
              {140, 0, 0, 0, 0, 140, 14, 2, 2, {0, 1.22, 0, 2.43, 0, 0}}},
             {{&NfeTotalTexts::edVIPI, u"23,00"_s}, {&NfeTotalTexts::edTotNota, u"259,00"_s}}},
        Caso{"Weights",
             {Item(2.5, 1), Item(1, 1, u"BR"_s), De(u"P1"_s, Item(10, 1, u"UN"_s)),
              De(u"GONE"_s, Item(4, 1, u"UN"_s))},
             zeros,
             {{2.5, 0, 0, 0, 0, 0, 0, 2.5, 2.5}, {1, 0, 0, 0, 0, 0, 0, 1, 1},
              {10, 0, 0, 0, 0, 0, 0, 5, 6}, {4, 0, 0, 0, 0, 0, 0, 0, 0}},
             {{&NfeTotalTexts::edPesoLiq, u"8,50"_s}, {&NfeTotalTexts::edPesoBruto, u"9,50"_s}},
             2},
        Caso{"FreightShares", {Item(1, 100), Item(1, 50)},
             Valores(u"0"_s, u"0"_s, u"10,00"_s, u"0"_s, u"0"_s, u"0"_s),
             {{100, 0, 0, 0, 0, 0, 0, 1, 1, {0, 0, 6.67, 0, 0, 0}},
              {50, 0, 0, 0, 0, 0, 0, 1, 1, {0, 0, 3.33, 0, 0, 0}}},
             {{&NfeTotalTexts::edTotNota, u"160,00"_s}}},
        // The last item takes the rest, up or down.
        Caso{"DiscountSharesUp", {Item(1, 10), Item(1, 10), Item(1, 10)},
             Valores(u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"10,00"_s, u"0"_s),
             {{10, 0, 0, 0, 0, 0, 0, 1, 1, {0, 0, 0, 0, 3.33, 0}},
              {10, 0, 0, 0, 0, 0, 0, 1, 1, {0, 0, 0, 0, 3.33, 0}},
              {10, 0, 0, 0, 0, 0, 0, 1, 1, {0, 0, 0, 0, 3.34, 0}}},
             {{&NfeTotalTexts::edTotNota, u"20,00"_s}}},
        Caso{"DiscountSharesDown", {Item(1, 10), Item(1, 10), Item(1, 10)},
             Valores(u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"10,01"_s, u"0"_s),
             {{10, 0, 0, 0, 0, 0, 0, 1, 1, {0, 0, 0, 0, 3.34, 0}},
              {10, 0, 0, 0, 0, 0, 0, 1, 1, {0, 0, 0, 0, 3.34, 0}},
              {10, 0, 0, 0, 0, 0, 0, 1, 1, {0, 0, 0, 0, 3.33, 0}}},
             {{&NfeTotalTexts::edTotNota, u"19,99"_s}}},
        Caso{"SingleItemTakesEachValueWhole", {Item(7, 1.1)},
             Valores(u"1,11"_s, u"2,22"_s, u"3,33"_s, u"4,44"_s, u"5,55"_s, u"6,66"_s),
             {{7.7, 0, 0, 0, 0, 0, 0, 7, 7, {1.11, 2.22, 3.33, 4.44, 5.55, 6.66}}},
             {{&NfeTotalTexts::edTotNota, u"18,80"_s}}},
        // Insurance counts in the note total; the exempt value does not. The
        // ICMS base is the value less the discount plus freight, insurance and
        // both other charges (109.00); the ST base that plus the IPI, with the
        // margin: 119.00 x 1.4 = 166.60, ST tax 29.99 less the ICMS 19.62.
        Caso{"NoteTotal", {ComIpi(ComSt(Item(1, 100), 18, 40, 18), 10)},
             Valores(u"9,99"_s, u"2,00"_s, u"5,00"_s, u"4,00"_s, u"3,00"_s, u"1,00"_s),
             {{100, 109, 19.62, 166.6, 10.37, 100, 10, 1, 1, {9.99, 2, 5, 4, 3, 1}}},
             {{&NfeTotalTexts::edTotProd, u"100,00"_s}, {&NfeTotalTexts::edBIcms, u"109,00"_s},
              {&NfeTotalTexts::edBST, u"166,60"_s}, {&NfeTotalTexts::edVST, u"10,37"_s},
              {&NfeTotalTexts::edVIPI, u"10,00"_s}, {&NfeTotalTexts::edTotNota, u"129,37"_s}}},
        // IPI with ST: the ST base holds the IPI before the margin.
        Caso{"IpiWithSt", {ComIpi(ComSt(Item(1, 100), 18, 40, 18), 10)}, zeros,
             {{100, 100, 18, 154, 9.72, 100, 10, 1, 1}},
             {{&NfeTotalTexts::edBST, u"154,00"_s}, {&NfeTotalTexts::edVST, u"9,72"_s},
              {&NfeTotalTexts::edTotNota, u"119,72"_s}}},
        // Each ICMS base is the line total less its discount share (1.96, then
        // the rest 3.04): 88.04 x 18 % = 15.8472, 136.98 x 18 % = 24.6564.
        Caso{"DiscountLowersTheIcmsBase", {ComIcms(Item(3, 30), 18), ComIcms(Item(2, 70.01), 18)},
             Valores(u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"5,00"_s, u"0"_s),
             {{90, 88.04, 15.85, 0, 0, 0, 0, 3, 3, {0, 0, 0, 0, 1.96, 0}},
              {140.02, 136.98, 24.66, 0, 0, 0, 0, 2, 2, {0, 0, 0, 0, 3.04, 0}}},
             {{&NfeTotalTexts::edBIcms, u"225,02"_s}, {&NfeTotalTexts::edVIcms, u"40,51"_s},
              {&NfeTotalTexts::edTotNota, u"225,02"_s}}},
        // Half a cent of ICMS goes to the even cent (12.50 x 1 % = 0.125), as
        // the document rounds it; each ST base to the cent, as it is stored
        // and sent (10.006 gives 10.01, its tax 0.10 less the ICMS 0.10).
        Caso{"IcmsHalfCentToEvenAndStBaseOfTheItemsCents",
             {ComIcms(Item(1, 12.5), 1), ComSt(Item(1, 10), 1, 0.06, 1), ComSt(Item(1, 10), 1, 0.06, 1)}, zeros,
             {{12.5, 12.5, 0.12, 0, 0, 0, 0, 1, 1}, {10, 10, 0.1, 10.01, 0, 0, 0, 1, 1},
              {10, 10, 0.1, 10.01, 0, 0, 0, 1, 1}},
             {{&NfeTotalTexts::edVIcms, u"0,32"_s}, {&NfeTotalTexts::edBST, u"20,02"_s}}},
        Caso{"EmptyList", {}, Valores(u"9,99"_s, u"2,00"_s, u"5,00"_s, u"4,00"_s, u"3,00"_s, u"1,00"_s), {},
             {{&NfeTotalTexts::edBIcms, u"0,00"_s}, {&NfeTotalTexts::edVIcms, u"0,00"_s},
              {&NfeTotalTexts::edBIPI, u"0,00"_s}, {&NfeTotalTexts::edVIPI, u"0,00"_s},
              {&NfeTotalTexts::edBST, u"0,00"_s}, {&NfeTotalTexts::edVST, u"0,00"_s},
              {&NfeTotalTexts::edTotProd, u"0,00"_s}, {&NfeTotalTexts::edPesoBruto, u"0,00"_s},
              {&NfeTotalTexts::edPesoLiq, u"0,00"_s}, {&NfeTotalTexts::edTotNota, u"9,00"_s}}},
        // No products total: the last item takes each value, so that the items add up to the note.
        Caso{"ZeroProductsTotalLastTakesEachValue", {Item(0, 10), Item(2, 0)},
             Valores(u"1,00"_s, u"2,00"_s, u"3,00"_s, u"4,00"_s, u"5,00"_s, u"6,00"_s),
             {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 2, 2, {1, 2, 3, 4, 5, 6}}},
             {{&NfeTotalTexts::edTotNota, u"10,00"_s}}}),
    [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

// A value text that is not a number stops the run before any item changes.
TEST(TaxCalc, BadValueTextChangesNothing)
{
    std::vector<NfeTaxItem> itens = {Item(3, 3.3333)};
    NfeValueTexts valores;
    valores.edOutras = u"1.5"_s;
    EXPECT_THROW(fCalcimpostosNF(itens, valores, {}, TFormatSettings{}), EConvertError);
    EXPECT_EQ(itens[0].tProd, Currency());
}

} // namespace

// 19 items of 1,09 and one of 0,05 with a discount of half the goods: no
// share above what its item bears, no negative ICMS base, and the shares
// and bases add up to the note.
TEST(TaxCalc, ACheapLastItemBearsNoMoreDiscountThanItsValue)
{
    std::vector<NfeTaxItem> itens(19, ComIcms(Item(1, 1.09), 18));
    itens.push_back(ComIcms(Item(1, 0.05), 18));
    NfeValueTexts valores;
    valores.edDesconto = u"10,38"_s;
    const NfeTotalTexts t = fCalcimpostosNF(itens, valores, {}, TFormatSettings{});
    Currency descontos, bases;
    for (const NfeTaxItem &i : itens) {
        EXPECT_LE(i.rDESCONTO, i.tProd);
        EXPECT_GE(i.bICMS, Currency());
        EXPECT_EQ(i.bICMS, i.tProd - i.rDESCONTO);
        descontos += i.rDESCONTO;
        bases += i.bICMS;
    }
    EXPECT_EQ(descontos, Currency::FromDouble(10.38));
    EXPECT_EQ(t.edBIcms, u"10,38"_s);
    EXPECT_EQ(t.edTotNota, u"10,38"_s);
}
