/*
 * Checks which texts count as plain decimals and that their conversion agrees bit for bit with
 * StrToFloat, the slower general reader's result being the reference.
 */
#include "fiscal/core/plain_decimal.h"

#include "fiscal/core/number_format.h"

#include <QString>

#include <gtest/gtest.h>

TEST(PlainDecimal, HeaderExample)
{
    ASSERT_TRUE(ParsePlainDecimal(u"-12.50"));
    EXPECT_TRUE(ParsePlainDecimal(u"-12.50")->Negative);
    EXPECT_EQ(ParsePlainDecimal(u"-12.50")->Whole, u"12");
    EXPECT_EQ(ParsePlainDecimal(u"-12.50")->Fraction, u"50");
    EXPECT_FALSE(ParsePlainDecimal(u"1,5"));
    double d = 0;
    EXPECT_TRUE(PlainDecimalToFloat(u"0.1", d));
    EXPECT_EQ(d, 0.1);
}

// The plain form and nothing else; where it is, the double StrToFloat reads.
TEST(PlainDecimal, OnlyThePlainFormReadsAsStrToFloatDoes)
{
    const char16_t *planos[] = {u"0", u"-0", u"007", u"12.5", u"-0.000001", u"123456789012345678901234567890",
                                u"3.14159265358979323846", u"99999999999999999999.99999999999999999"};
    TFormatSettings ponto;
    // The default separator is ",", with which StrToFloat would refuse the texts that have a
    // point.
    ponto.DecimalSeparator = u'.';
    for (const char16_t *t : planos) {
        double d = 0;
        ASSERT_TRUE(PlainDecimalToFloat(t, d)) << QString::fromUtf16(t).toStdString();
        EXPECT_EQ(d, StrToFloat(QString::fromUtf16(t), ponto)) << QString::fromUtf16(t).toStdString();
    }
    // U+0661 is a digit in Unicode but not one of 0 to 9. The last text has 41 characters, one
    // over the converter's limit, though the parser alone accepts it.
    const char16_t *outros[] = {u"", u"-", u"+1", u" 1", u"1 ", u"1.", u".5", u"1,5", u"1.2.3", u"1e3", u"--1",
                                u"\u0661", u"0x1", u"12345678901234567890123456789012345678901"};
    for (const char16_t *t : outros) {
        double d = 0;
        EXPECT_FALSE(PlainDecimalToFloat(t, d)) << QString::fromUtf16(t).toStdString();
    }
    EXPECT_TRUE(ParsePlainDecimal(u"12345678901234567890123456789012345678901")); // long, yet plain
}
