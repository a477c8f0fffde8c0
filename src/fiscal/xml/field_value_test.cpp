/*
 * Checks FieldValue through a table that runs each sample value through the text, integer and
 * floating-point conversions, followed by single checks of the boolean, currency and date forms.
 */
#include "fiscal/xml/field_value.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

TEST(FieldValue, HeaderExample)
{
    FieldValue v = Currency::FromDouble(1.5);
    EXPECT_EQ(v.AsFloat(), 1.5);
    EXPECT_EQ(Q(v.AsString()), Q(u"1.5"_s));
    EXPECT_EQ(FieldValue(QStringLiteral("12")).AsInt64(), 12);
}

TEST(FieldValue, Conversions)
{
    // The columns inteiro and numero say whether the Try form succeeds; n and d hold what the
    // plain form returns, 0 on failure. In the last row 08:07:06 is 28800 + 420 + 6 = 29226
    // seconds, written as a fraction of the 86400 in a day.
    struct Case {
        FieldValue valor;
        QString texto;
        bool inteiro;
        int64_t n;
        bool numero;
        double d;
    } cases[] = {
        {u" 12 "_s, u" 12 "_s, true, 12, true, 12},
        {u"1.234,5"_s, u"1.234,5"_s, false, 0, true, 1234.5},
        {u"abc"_s, u"abc"_s, false, 0, false, 0},
        {u""_s, u""_s, false, 0, false, 0},
        {int64_t{9000000000}, u"9000000000"_s, true, 9000000000, true, 9e9},
        {2.5, u"2.5"_s, false, 0, true, 2.5},
        {3.0, u"3"_s, true, 3, true, 3},
        {std::nan(""), u"NAN"_s, false, 0, false, 0},
        {Currency::FromRaw(12345), u"1.2345"_s, false, 0, true, 1.2345},
        {Currency(7), u"7"_s, true, 7, true, 7},
        {true, u"True"_s, true, 1, true, 1},
        {EncodeDate(2021, 3, 5), u"05/03/2021"_s, true, 44260, true, 44260},
        {EncodeDateTime(2021, 3, 5, 8, 7, 6, 0), u"05/03/2021 08:07:06"_s, false, 0, true, 44260 + 29226.0 / 86400},
    };
    for (const Case &c : cases) {
        const std::string rotulo = c.texto.toStdString();
        EXPECT_EQ(Q(c.valor.AsString()), Q(c.texto)) << rotulo;
        int64_t n = 0;
        EXPECT_EQ(c.valor.TryAsInt64(n), c.inteiro) << rotulo;
        EXPECT_EQ(c.valor.AsInt64(), c.n) << rotulo;
        double d = 0;
        EXPECT_EQ(c.valor.TryAsFloat(d), c.numero) << rotulo;
        // A tolerance is needed because the time of day is a binary fraction.
        EXPECT_NEAR(c.valor.AsFloat(), c.d, 1e-9) << rotulo;
    }
    EXPECT_TRUE(FieldValue(u" TRUE "_s).AsBoolean());
    EXPECT_FALSE(FieldValue(0).AsBoolean());
    EXPECT_EQ(FieldValue(u"2.5"_s).AsCurrency(), Currency::FromRaw(25000));
    // INT64_MAX / 10000 is 922337203685477, so this is the largest whole amount accepted.
    EXPECT_EQ(FieldValue(int64_t{922337203685477}).AsCurrency(), Currency(int64_t{922337203685477}));
    EXPECT_EQ(FieldValue(INT64_MAX).AsCurrency(), Currency()); // beyond the fixed-point range
    EXPECT_EQ(FieldValue(44260).AsDateTime(), EncodeDate(2021, 3, 5));
}
