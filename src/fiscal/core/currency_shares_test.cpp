/*
 * Checks how an amount is split over item values in whole cents. Fixed cases pin which item
 * receives or gives up the cents that rounding leaves, and seeded random notes check the general
 * rules: the shares add up to the amount, none is negative, and none exceeds its item's value
 * while the amount is within the goods. Expected amounts are read from decimal texts, so no double
 * takes part in them.
 */
#include "fiscal/core/currency_shares.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The result is dereferenced unchecked, so the text must be one that FromPlainDecimal accepts.
Currency Reais(const char *texto)
{
    const std::string t(texto);
    return *Currency::FromPlainDecimal(std::u16string(t.begin(), t.end()));
}

std::vector<Currency> Valores(std::initializer_list<const char *> textos)
{
    std::vector<Currency> v;
    for (const char *t : textos)
        v.push_back(Reais(t));
    return v;
}

} // namespace

TEST(CurrencyShares, HeaderExample)
{
    EXPECT_EQ(CurrencyShare(Currency(30), Currency(10), Currency(10)), Reais("3.33"));
    // Each share is 333.33 cents, rounded to 333. The three make 999, and the missing cent goes to
    // the last.
    EXPECT_EQ(CurrencyShares(Currency(10), Valores({"10", "10", "10"})), Valores({"3.33", "3.33", "3.34"}));
}

// The item rounding of the shares, and where the cents left over go.
TEST(CurrencyShares, EachShareToTheCentTheRestWhereItCanBeBorne)
{
    std::vector<Currency> vinteUmItens(20, Reais("1.09"));
    vinteUmItens.push_back(Reais("0.05"));
    std::vector<Currency> dezenoveItens(19, Reais("1.09"));
    dezenoveItens.push_back(Reais("0.05"));
    // Rounding can also give too much: 10.01 over three equal items is 334 cents each, 1002 in
    // all, so the last gives one back. In the half-cent case both shares are 2.5 cents, go to the
    // even 2, and the last takes the fifth cent.
    const struct {
        const char *nome;
        Currency valor;
        std::vector<Currency> pesos, esperado;
    } casos[] = {
        {"freight 10 over 30 and 70", Currency(10), Valores({"30", "70"}), Valores({"3", "7"})},
        {"freight 10 over 100 and 50", Currency(10), Valores({"100", "50"}), Valores({"6.67", "3.33"})},
        {"10.01 over three of 10", Reais("10.01"), Valores({"10", "10", "10"}), Valores({"3.34", "3.34", "3.33"})},
        {"a single item takes it whole", Reais("7.77"), Valores({"1"}), Valores({"7.77"})},
        {"half to the even cent", Reais("0.05"), Valores({"1", "1"}), Valores({"0.02", "0.03"})},
        {"freight 10 over 30 and 10 (an item deleted)", Currency(10), Valores({"30", "10"}), Valores({"7.5", "2.5"})},
        {"a discount of all the goods", Reais("40.02"), Valores({"0.01", "40.01"}), Valores({"0.01", "40.01"})},
        {"no goods: the last takes it", Currency(5), Valores({"0", "0"}), Valores({"0", "5"})},
        {"freight above the goods", Currency(50), Valores({"1", "3"}), Valores({"12.5", "37.5"})},
        {"none", Currency(5), {}, {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CurrencyShares(c.valor, c.pesos), c.esperado) << c.nome;

    // 19 at 1.09 and one at 0.05, discount 10.38: each 1.09 takes 0.54 or
    // 0.55, the last never more than its 0.05; the same with twenty and half the goods.
    for (const auto &[pesos, desconto] : {std::pair{dezenoveItens, Reais("10.38")}, {vinteUmItens, Reais("10.92")}}) {
        // In the first case a 1.09 item gets 54.5 cents, rounded to 54, and the last 2.5, rounded
        // to 2. That is 1028 of 1038 cents. The last takes three more and reaches its limit of 5,
        // and the other seven go one by one to the items before it.
        const std::vector<Currency> s = CurrencyShares(desconto, pesos);
        Currency soma;
        for (Currency p : s)
            soma += p;
        EXPECT_EQ(soma, desconto);
        EXPECT_LE(s.back(), Reais("0.05"));
        EXPECT_GE(s.back(), Currency());
        for (size_t i = 0; i + 1 < s.size(); ++i)
            EXPECT_TRUE(s[i] == Reais("0.54") || s[i] == Reais("0.55")) << i;
    }
    // The split is made on the absolute value and then negated, so the same item carries the extra
    // cent.
    EXPECT_EQ(CurrencyShares(-Currency(10), Valores({"10", "10", "10"})), Valores({"-3.33", "-3.33", "-3.34"}));
}

// Seeded random notes: the shares add up to the amount to the cent, none is
// negative, and within the goods none exceeds its item's value.
TEST(CurrencyShares, RandomNotesShareExactlyWithinWhatEachItemBears)
{
    // The standard fixes the sequence of mt19937 for a given seed, so a failing note number comes
    // back on each run.
    std::mt19937 gerador(7720);
    for (int nota = 0; nota < 10000; ++nota) {
        const int n = 1 + int(gerador() % 40);
        std::vector<Currency> pesos;
        int64_t soma = 0;
        for (int i = 0; i < n; ++i) {
            // Mostly ordinary values; some cheap items, some dear, some zero.
            const int tipo = int(gerador() % 10);
            // One item in ten is worth 0 to 9 cents, one in ten anything below a million, and the
            // others less than 200.00.
            const int64_t centavos = tipo == 0   ? int64_t(gerador() % 10)
                                     : tipo == 1 ? int64_t(gerador() % 100000000)
                                                 : int64_t(gerador() % 20000);
            pesos.push_back(Currency::FromRaw(centavos * 100));
            soma += centavos;
        }
        const bool carga = gerador() % 4 == 0; // freight or other charges, possibly above the goods
        const int64_t valorCentavos =
            carga ? int64_t(gerador() % 5000000) : (soma == 0 ? 0 : int64_t(gerador() % (soma + 1)));
        // One cent is 100 raw units.
        const Currency valor = Currency::FromRaw(valorCentavos * 100);
        const std::vector<Currency> s = CurrencyShares(valor, pesos);
        ASSERT_EQ(s.size(), pesos.size());
        Currency total;
        for (int i = 0; i < n; ++i) {
            ASSERT_GE(s[i], Currency()) << "note " << nota << " item " << i;
            // Rounding to two decimals must change nothing, so no share hides a fraction of a
            // cent.
            ASSERT_EQ(s[i], s[i].Rounded(2)) << "note " << nota << " item " << i;
            // Charges may exceed the goods, and then a share may rightly exceed its item's value.
            if (valorCentavos <= soma && soma > 0) {
                ASSERT_LE(s[i], pesos[i]) << "note " << nota << " item " << i;
            }
            total += s[i];
        }
        ASSERT_EQ(total, valor) << "note " << nota;
    }
}
