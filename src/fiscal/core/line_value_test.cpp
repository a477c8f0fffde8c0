/*
 * Checks the line value and the conversion of bars into kilograms against tables of exact amounts.
 * The cases sit on rounding halves, on signs and on the inputs for which the conversion gives no
 * result. Amounts are written as Currency literals, so no double takes part in the comparison.
 */
#include "fiscal/core/line_value.h"

#include "fiscal/core/currency_literal_test_support.h"

#include <gtest/gtest.h>

using namespace CurrencyLiterals;

TEST(LineValue, HeaderExample)
{
    EXPECT_EQ(ValorDaLinha(1.5_c, 0.35_c), 0.53_c);
    const std::optional<TConversaoBarras> c = ConverteBarrasEmQuilos(10_c, 3_c, 2.5_c);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->linha, 30_c);
    EXPECT_EQ(c->preco, 4_c);
    EXPECT_EQ(c->quantidade, 7.5_c);
}

// The halves a double holds just below (0.525, 1.005) go up; the product is
// rounded once, never its factors.
TEST(LineValue, QuantityTimesPriceToTheCentRoundedOnce)
{
    // The product 3 x 33.3333 is 99.9999 and gives 100.00; 0.0049 falls to 0 while 0.005 reaches
    // 0.01. For a negative quantity, -0.525 moves away from zero to -0.53.
    const struct {
        Currency quantidade, preco, valor;
    } casos[] = {
        {1.5_c, 0.35_c, 0.53_c},
        {2.5_c, 3.99_c, 9.98_c},
        {0.5_c, 2.01_c, 1.01_c},
        {3_c, 33.3333_c, 100_c},
        {0.0049_c, 1_c, 0_c},
        {0.005_c, 1_c, 0.01_c},
        {-1.5_c, 0.35_c, -0.53_c},
        {1.0001_c, 9999.9999_c, 10001_c},
        {123456.789_c, 0.0001_c, 12.35_c},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValorDaLinha(c.quantidade, c.preco), c.valor) << c.quantidade.Raw() << " x " << c.preco.Raw();
}

// Each figure of the conversion is rounded once from its exact value: the
// halves that a double holds just below (1.005, 0.105, 0.50005) go up.
TEST(LineValue, BarsIntoKilogramsEachFigureRoundedOnce)
{
    // In the first case 50 / 4.5 rounds to 11.1111, and 100 / 11.1111 is about 9.00001, hence
    // 9.0000. In the fourth, 2.0002 gives a line of 2.00, 0.50005 rounds to 0.5001, and 2 / 0.5001
    // gives 3.9992.
    const struct {
        const char *nome;
        Currency preco, quantidade, quilos;
        std::optional<TConversaoBarras> esperado;
    } casos[] = {
        {"the counter's 50.00 for 2 bars of 4.5 kg", 50_c, 2_c, 4.5_c, TConversaoBarras{100_c, 11.1111_c, 9_c}},
        {"a line of 1.005", 2.01_c, 0.5_c, 1_c, TConversaoBarras{1.01_c, 2.01_c, 0.5025_c}},
        {"a line of 0.105", 0.35_c, 0.3_c, 1_c, TConversaoBarras{0.11_c, 0.35_c, 0.3143_c}},
        {"0.50005 a kilogram", 1.0001_c, 2_c, 2_c, TConversaoBarras{2_c, 0.5001_c, 3.9992_c}},
        {"no kilograms per bar", 10_c, 3_c, 0_c, std::nullopt},
        {"kilograms per bar below zero", 10_c, 3_c, -2_c, std::nullopt},
        {"a price per kilogram that rounds to nothing", 0.0001_c, 1_c, 3_c, std::nullopt},
        {"a price below zero", -10_c, 3_c, 2_c, std::nullopt},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<TConversaoBarras> r = ConverteBarrasEmQuilos(c.preco, c.quantidade, c.quilos);
        ASSERT_EQ(r.has_value(), c.esperado.has_value());
        // Both sides are empty here, so there are no figures to compare.
        if (!r)
            continue;
        EXPECT_EQ(r->linha, c.esperado->linha);
        EXPECT_EQ(r->preco, c.esperado->preco);
        EXPECT_EQ(r->quantidade, c.esperado->quantidade);
    }
}
