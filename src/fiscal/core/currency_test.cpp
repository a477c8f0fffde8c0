#include "fiscal/core/currency.h"

#include "fiscal/core/convert_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Currency, HeaderExample)
{
    Currency price = Currency::FromDouble(12.5);
    Currency total = price * 3 - Currency(1);
    EXPECT_EQ(total.Raw(), 365000);
}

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
    EXPECT_EQ((Currency::FromRaw(15) * Currency::FromRaw(5000)).Raw(), 8); // 0.0015 * 0.5 = 0.00075
    EXPECT_EQ((Currency::FromRaw(-15) * Currency::FromRaw(5000)).Raw(), -8);
    EXPECT_EQ((Currency(10) / Currency(3)).Raw(), 33333);
    EXPECT_EQ((Currency(20) / 3).Raw(), 66667);
    EXPECT_EQ(Currency::FromRaw(12345).Rounded(2).Raw(), 12300);
    EXPECT_EQ(Currency::FromRaw(12350).Rounded(2).Raw(), 12400);
    EXPECT_EQ(Currency::FromRaw(-12350).Rounded(2).Raw(), -12400);

    EXPECT_THROW(Currency::Max() + Currency::FromRaw(1), std::overflow_error);
    EXPECT_THROW(-Currency::Min(), std::overflow_error);
    EXPECT_THROW(Currency::Max() * Currency(2), std::overflow_error);
    EXPECT_EQ((Currency::Max() * Currency(1)).Raw(), INT64_MAX);
    EXPECT_THROW(Currency(1) / Currency(), std::domain_error);
    EXPECT_THROW(Currency::FromDouble(1e15), EConvertError);
    EXPECT_THROW(Currency(int64_t{922337203685478}), std::overflow_error);
    EXPECT_EQ(Currency(int64_t{922337203685477}).Raw(), 9223372036854770000);
    EXPECT_THROW(Currency::FromDouble(0.0 / 0.0), EConvertError);
}
