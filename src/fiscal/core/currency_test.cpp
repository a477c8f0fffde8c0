/*
 * Checks the fixed-point amounts through their raw ten-thousandths, so that an expected value does
 * not depend on printing or on a double. The tests cover conversion from doubles and decimal
 * digits, the operators with their range errors, and both rounding modes. FromPlainDecimal is also
 * compared with the route through the nearest double, on chosen texts and on seeded random ones.
 * Many cases sit on a half or just beside it, where rounding twice or in the wrong direction would
 * show.
 */
#include "fiscal/core/currency.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/currency_literal_test_support.h"
#include "fiscal/core/plain_decimal.h"

#include <gtest/gtest.h>

#include <QString>

#include <charconv>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

TEST(Currency, HeaderExample)
{
    Currency price = Currency::FromDouble(12.5);
    Currency total = price * 3 - Currency(1);
    EXPECT_EQ(total.Raw(), 365000);
}

// The last value has sixteen significant digits. It is first reduced to fifteen, 922337203685.478,
// which is why its raw value ends in 780 and not 775.
TEST(Currency, FromDoubleRoundsHalfAwayFromZeroOnTheDecimalForm)
{
    struct Case {
        double value;
        int64_t raw;
    } cases[] = {
        {1.00005, 10001},   {-1.00005, -10001}, {2.67499, 26750},       {0.00004, 0},
        {1.23456789, 12346}, {0.1 + 0.2, 3000},  {92233720368.5477, 922337203685477}, {922337203685.4775, 9223372036854780},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Currency::FromDouble(c.value).Raw(), c.raw) << c.value;
}

TEST(Currency, ArithmeticRoundsAndGuardsTheRange)
{
    // The product of the raw values is 75000; over the scale that is 7.5, which rounds to 8.
    EXPECT_EQ((Currency::FromRaw(15) * Currency::FromRaw(5000)).Raw(), 8); // 0.0015 * 0.5 = 0.00075
    EXPECT_EQ((Currency::FromRaw(-15) * Currency::FromRaw(5000)).Raw(), -8);
    EXPECT_EQ((Currency(10) / Currency(3)).Raw(), 33333);
    EXPECT_EQ((Currency(20) / 3).Raw(), 66667);
    // One raw unit apart at the half cent: 123.45 steps go down to 123, and 123.5 go up to 124.
    EXPECT_EQ(Currency::FromRaw(12345).Rounded(2).Raw(), 12300);
    EXPECT_EQ(Currency::FromRaw(12350).Rounded(2).Raw(), 12400);
    EXPECT_EQ(Currency::FromRaw(-12350).Rounded(2).Raw(), -12400);

    EXPECT_THROW(Currency::Max() + Currency::FromRaw(1), std::overflow_error);
    // The negative side reaches one raw unit further than the positive, so Min has no opposite.
    EXPECT_THROW(-Currency::Min(), std::overflow_error);
    EXPECT_THROW(Currency::Max() * Currency(2), std::overflow_error);
    // The product passes far beyond 64 bits before the scale is divided out, and only the final
    // result has to fit.
    EXPECT_EQ((Currency::Max() * Currency(1)).Raw(), INT64_MAX);
    EXPECT_THROW(Currency(1) / Currency(), std::domain_error);
    EXPECT_THROW(Currency::FromDouble(1e15), EConvertError);
    // 922337203685477 is the largest whole number of units whose raw value fits in 64 bits, as the
    // next line confirms.
    EXPECT_THROW(Currency(int64_t{922337203685478}), std::overflow_error);
    EXPECT_EQ(Currency(int64_t{922337203685477}).Raw(), 9223372036854770000);
    EXPECT_THROW(Currency::FromDouble(0.0 / 0.0), EConvertError);
}

// A plain decimal's amount is the one of the double nearest to it; other
// texts, and those of more digits than a double keeps, are left to it.
TEST(Currency, FromPlainDecimalGivesWhatTheNearestDoubleGives)
{
    // The first texts are not in the plain form. The last four are, but have too many digits:
    // sixteen or more significant ones, or fifteen whole ones, as in 100000000000000, whose
    // trailing zeros count.
    const char16_t *nenhum[] = {u"", u"-", u"+1", u" 1", u"1 ", u"1.", u".5", u"1,5", u"1e3", u"0x1", u"1.2.3",
                                u"--1", u"1-", u"\u0661", u"1234567890123456", u"123456789012345.5",
                                u"1.0000000000000001", u"100000000000000"};
    for (const char16_t *t : nenhum)
        EXPECT_FALSE(Currency::FromPlainDecimal(t).has_value()) << QString::fromUtf16(t).toStdString();

    // The reference route: from_chars gives the double nearest to the text, and FromDouble rounds
    // it.
    const auto porDouble = [](const std::string &t) {
        double d = 0;
        std::from_chars(t.data(), t.data() + t.size(), d);
        return Currency::FromDouble(d);
    };
    const auto comoTexto = [](const std::string &t) { return std::u16string(t.begin(), t.end()); };
    // Zeros that carry no value must not use up the digit limit, so 12.3450000000000000 is
    // accepted, as is the long fraction ending in 1, which rounds to zero.
    const std::string casos[] = {"0",       "-0",          "007.50",          "1.00005",        "-1.00005",
                                 "2.67499", "0.00005",     "0.000049999",     "-0.00005",       "1.99995",
                                 "0.99995", "12.3450000000000000", "99999999999999", "99999999999999.9",
                                 "-99999999999999.9", "0.000000000000000000000001", "12345678901.2345"};
    // An empty result is unequal to any amount, so a refused text fails here too.
    for (const std::string &t : casos)
        EXPECT_EQ(Currency::FromPlainDecimal(comoTexto(t)), porDouble(t)) << t;

    std::mt19937 gerador(20241);
    int exatos = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string t = gerador() % 4 == 0 ? "-" : "";
        // Up to fifteen whole digits and nine decimals go past the limit on purpose; such texts
        // come back empty and are skipped.
        const int inteiros = 1 + int(gerador() % 15), decimais = int(gerador() % 10);
        for (int k = 0; k < inteiros; ++k)
            t += char('0' + gerador() % 10);
        if (decimais > 0)
            t += '.';
        // The extra zeros make fractions with leading and trailing zeros more common.
        for (int k = 0; k < decimais; ++k)
            t += char('0' + (gerador() % 3 == 0 ? 0 : gerador() % 10));
        const std::optional<Currency> valor = Currency::FromPlainDecimal(comoTexto(t));
        if (valor) {
            ASSERT_EQ(*valor, porDouble(t)) << t;
            ++exatos;
        }
    }
    // Without this floor the loop would pass even if FromPlainDecimal refused every text.
    EXPECT_GT(exatos, 50000);
}

TEST(Currency, FromDecimalRoundsAllItsDigitsOnce)
{
    const auto d = [](bool negative, std::u16string_view whole, std::u16string_view fraction) {
        return TPlainDecimal{negative, whole, fraction};
    };
    // 0.49995 to no decimals must give 0: rounding to four places first would make it 0.5000 and
    // then 1. Under HalfEven 1.005 goes down to 1.00, but a single 1 far behind it puts the value
    // above the half and gives 1.01.
    const struct {
        TPlainDecimal decimal;
        int decimals;
        TRounding mode;
        int64_t raw;
    } casos[] = {
        {d(false, u"1", u"005"), 2, TRounding::HalfAwayFromZero, 10100},
        {d(true, u"1", u"005"), 2, TRounding::HalfAwayFromZero, -10100},
        {d(false, u"1", u"0049999999999999999999"), 2, TRounding::HalfAwayFromZero, 10000},
        {d(false, u"1", u"005"), 2, TRounding::HalfEven, 10000},
        {d(false, u"1", u"0050000000000000000001"), 2, TRounding::HalfEven, 10100},
        {d(true, u"1", u"015"), 2, TRounding::HalfEven, -10200},
        {d(false, u"0", u"49995"), 0, TRounding::HalfAwayFromZero, 0},
        {d(false, u"2", u"5"), 0, TRounding::HalfAwayFromZero, 30000},
        {d(false, u"1", u"23456"), 4, TRounding::HalfAwayFromZero, 12346},
        {d(false, u"", u"5"), 4, TRounding::HalfAwayFromZero, 5000},
        {d(false, u"7", u""), 4, TRounding::HalfAwayFromZero, 70000},
        {d(false, u"000000000000000000000012", u"5"), 4, TRounding::HalfAwayFromZero, 125000},
        {d(false, u"922337203685477", u"5807"), 4, TRounding::HalfAwayFromZero, INT64_MAX},
    };
    for (const auto &c : casos) {
        const auto texto = [](std::u16string_view v) {
            return QString::fromUtf16(v.data(), qsizetype(v.size())).toStdString();
        };
        SCOPED_TRACE(texto(c.decimal.Whole) + "." + texto(c.decimal.Fraction));
        EXPECT_EQ(Currency::FromDecimal(c.decimal, c.decimals, c.mode), Currency::FromRaw(c.raw));
    }
    // This is one raw unit beyond the maximum, found by the last range check; the long whole
    // number below is refused while its digits are still being read.
    EXPECT_FALSE(Currency::FromDecimal(d(false, u"922337203685477", u"5808")).has_value());
    EXPECT_FALSE(Currency::FromDecimal(d(true, u"99999999999999999999999", u"")).has_value());
}

TEST(CurrencyRounded, HalvesAsTheModeSays)
{
    using namespace CurrencyLiterals;
    // The modes differ only on an exact half with an even digit before it: 0.125 gives 0.13 or
    // 0.12, while 0.135 gives 0.14 in both. 0.1251 is above the half, so both go up.
    const struct {
        Currency valor, afastado, par;
    } casos[] = {
        {0.125_c, 0.13_c, 0.12_c}, {0.135_c, 0.14_c, 0.14_c}, {-0.125_c, -0.13_c, -0.12_c}, {0.1251_c, 0.13_c, 0.13_c},
        {2.625_c, 2.63_c, 2.62_c}, {0.075_c, 0.08_c, 0.08_c}, {0.0849_c, 0.08_c, 0.08_c},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(c.valor.Rounded(2), c.afastado) << c.valor.Raw();
        EXPECT_EQ(c.valor.Rounded(2, TRounding::HalfEven), c.par) << c.valor.Raw();
    }
}

TEST(CurrencyPercent, ExactToTheCentRoundedOnce)
{
    using namespace CurrencyLiterals;
    // 1 percent of 12.5 is exactly 0.125, so the modes part. For 12.5001 it is 0.125001, above the
    // half, and both give 0.13; rounding to four places first would lose that last digit and let
    // HalfEven go down to 0.12.
    const struct {
        Currency valor, taxa, afastado, par;
    } casos[] = {
        {154_c, 18_c, 27.72_c, 27.72_c},   {33.33_c, 3.5_c, 1.17_c, 1.17_c}, {0.25_c, 50_c, 0.13_c, 0.12_c},
        {12.5_c, 1_c, 0.13_c, 0.12_c},     {12.5001_c, 1_c, 0.13_c, 0.13_c}, {-12.5_c, 1_c, -0.13_c, -0.12_c},
        {88.04_c, 18_c, 15.85_c, 15.85_c},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(c.valor.Percent(c.taxa), c.afastado) << c.valor.Raw() << " " << c.taxa.Raw();
        EXPECT_EQ(c.valor.Percent(c.taxa, TRounding::HalfEven), c.par) << c.valor.Raw();
    }
}
