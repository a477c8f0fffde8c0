/*
 * Checks rounding, truncation, masks, number text and version comparison with exact expected
 * values. The separator tests change the process-wide settings and repeat the same expectations,
 * so that a result depending on those settings shows up. Currency limits go through the formatters
 * as well, to show that large amounts keep their last digits.
 */
#include "fiscal/util/fis_util_number.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/format_settings_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace FisUtil;

TEST(FisUtilNumber, HeaderExamples)
{
    EXPECT_EQ(FormatFloatBr(1234.5), "1.234,50");
    EXPECT_EQ(FloatToString(1234.5, u'.', ",0.00"), "1234.50");
    EXPECT_EQ(StringToFloat("1.234,56"), 1234.56);
}

TEST(FisUtilNumber, SimpleRoundToEXHalvesAwayFromZero)
{
    // Further edges: 0.49999999999999994 must stay 0, though adding one half and truncating would
    // give 1. Positive powers round before the point: 1234.5 at 1 scales to 123.45 and gives 1230,
    // while 1235 scales to 123.5 and gives 1240. For -0.004 the result is a negative zero, which
    // compares equal to 0.
    struct Case {
        double value;
        int power;
        double expected;
    } cases[] = {
        // The binary value is scaled, then a half goes away from zero: 1.005
        // and 0.285 scale to just below the half and go down, 2.675 scales to
        // 267.5 exactly and goes up.
        {1.005, -2, 1.0},   {2.675, -2, 2.68},   {-2.675, -2, -2.68}, {1.125, -2, 1.13},
        {-1.125, -2, -1.13}, {0.125, -2, 0.13},  {0.285, -2, 0.28},   {1.0049, -2, 1.0},
        {2.5, 0, 3},        {-2.5, 0, -3},       {0.49999999999999994, 0, 0},
        {1234.5, 1, 1230},  {1235, 1, 1240},     {0.0005, -3, 0.001}, {123.456, -2, 123.46},
        {92233720368547.75, -1, 92233720368547.8}, {-0.004, -2, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SimpleRoundToEX(c.value, c.power), c.expected) << c.value << " at " << c.power;
    EXPECT_EQ(SimpleRoundToEX(2.345), 2.35); // hundredths by default; 2.345 is stored above the half
}

TEST(FisUtilNumber, TruncFix)
{
    // Ten nines round up to 3 at nine decimals; the eight nines of the next case survive the
    // rounding and are cut to 2.
    EXPECT_EQ(TruncFix(2.9999999999), 3);
    EXPECT_EQ(TruncFix(2.99999999), 2);
    EXPECT_EQ(TruncFix(-2.9999999999), -3);
    // Cut toward zero, not down to -3.
    EXPECT_EQ(TruncFix(-2.5), -2);
    EXPECT_EQ(TruncFix(0.29 * 100), 29);
    EXPECT_EQ(TruncFix(9.0e15), 9000000000000000);
    // Far beyond the 64-bit range, so it must raise and not wrap.
    EXPECT_THROW(TruncFix(1e30), std::overflow_error);
}

TEST(FisUtilNumber, FloatMask)
{
    EXPECT_EQ(FloatMask(), ",0.00");
    EXPECT_EQ(FloatMask(0), "0");
    EXPECT_EQ(FloatMask(0, true), "0");
    // A negative count is treated like none, without a decimal point in the mask.
    EXPECT_EQ(FloatMask(-1), "0");
    EXPECT_EQ(FloatMask(3, false), "0.000");
    EXPECT_EQ(FloatMask(2, true), ",0.00");
}

TEST(FisUtilNumber, FormatFloatBr)
{
    EXPECT_EQ(FormatFloatBr(0), "0,00");
    EXPECT_EQ(FormatFloatBr(1234567.891), "1.234.567,89");
    // Without "," in the mask there is no grouping, but the decimal separator is still the comma.
    EXPECT_EQ(FormatFloatBr(1234567.891, "0.000"), "1234567,891");
    EXPECT_EQ(FormatFloatBr(2.5, "0"), "3");
    EXPECT_EQ(FormatFloatBr(-2.5, "0"), "-3");
    EXPECT_EQ(FormatFloatBr(-1234.565), "-1.234,57");
    EXPECT_EQ(FormatFloatBr(Currency::Max()), "922.337.203.685.477,58");
    EXPECT_EQ(FormatFloatBr(Currency::Min(), "0.0000"), "-922337203685477,5808");
    // The raw value counts ten-thousandths, so 12345 is 1.2345 and shows as 1,23.
    EXPECT_EQ(FormatFloatBr(Currency::FromRaw(12345), ",0.00"), "1,23");
    // Whatever the settings copy says.
    FormatSettingsGuard guard;
    // The separators are set the opposite way round, and the formatted text must stay the same.
    FisConsts::DecimalSeparator = u'.';
    FisConsts::ThousandSeparator = u',';
    EXPECT_EQ(FormatFloatBr(1234.5), "1.234,50");
}

TEST(FisUtilNumber, FloatToStringUsesTheWantedSeparator)
{
    FormatSettingsGuard guard;
    // Each expectation runs under both settings: the result may depend only on the separator
    // passed in.
    for (const TFormatSettings &fs : {TFormatSettings(), EnglishSettings()}) {
        FormatSettings = fs;
        EXPECT_EQ(FloatToString(1234.5, u'.', ",0.00"), "1234.50");
        EXPECT_EQ(FloatToString(1234.5), "1234.5");
        EXPECT_EQ(FloatToString(1234.5, u','), "1234,5");
        EXPECT_EQ(FloatToString(1234567.125, u'.', "0.00"), "1234567.13");
        // The sum is stored slightly above 0.3; the general format does not show that excess.
        EXPECT_EQ(FloatToString(0.1 + 0.2), "0.3");
        EXPECT_EQ(FloatToString(-0.5, u'.', "0"), "-1");
        EXPECT_EQ(FloatToString(Currency::Max()), "922337203685477.5807");
        EXPECT_EQ(FloatToString(Currency::Min(), u'.', ",0.00"), "-922337203685477.58");
        EXPECT_EQ(FloatToString(Currency::FromRaw(15000), u','), "1,5");
    }
}

TEST(FisUtilNumber, StringToFloatTakesTheLastSeparatorAsDecimal)
{
    FormatSettingsGuard guard;
    for (const TFormatSettings &fs : {TFormatSettings(), EnglishSettings()}) {
        FormatSettings = fs;
        EXPECT_EQ(StringToFloat(" 1.234,5 "), 1234.5);
        EXPECT_EQ(StringToFloat("1,5"), 1.5);
        EXPECT_EQ(StringToFloat("1.5"), 1.5);
        EXPECT_EQ(StringToFloat("1,234.56"), 1234.56);
        // Two points and no comma: the last is still the decimal separator, so this is not read as
        // 1234567.
        EXPECT_EQ(StringToFloat("1.234.567"), 1234.567);
        EXPECT_EQ(StringToFloat("10"), 10);
        EXPECT_EQ(StringToFloat("-0,01"), -0.01);
        EXPECT_THROW(StringToFloat("abc"), EConvertError);
        // An empty text raises here, while StringToFloatDef below turns it into the default.
        EXPECT_THROW(StringToFloat(""), EConvertError);
        EXPECT_THROW(StringToFloat("1,5 x"), EConvertError);
        EXPECT_EQ(StringToFloatDef("", 7), 7);
        EXPECT_EQ(StringToFloatDef("abc", 7), 7);
        EXPECT_EQ(StringToFloatDef("2,5", 7), 2.5);
    }
}

TEST(FisUtilNumber, CompareVersions)
{
    // As plain text "1.10" would sort before "1.9"; the parts must be compared as numbers.
    EXPECT_GT(CompareVersions("1.10", "1.9"), 0);
    EXPECT_LT(CompareVersions("1.0.2", "1.0.10"), 0);
    EXPECT_EQ(CompareVersions("2.0", "2.0"), 0);
    EXPECT_EQ(CompareVersions(" 2.0 ", "2.0"), 0);
    // The missing third part counts as zero, which is lower than 1.
    EXPECT_LT(CompareVersions("1.2", "1.2.1"), 0);
    EXPECT_GT(CompareVersions("2", "1.9"), 0);
    // Only the last part differs, and its weight is 1; the size of the difference, 2 against 10,
    // does not matter.
    EXPECT_EQ(CompareVersions("1.0.2", "1.0.10"), -1);
    // The first part adds 10 and the second takes away 1.
    EXPECT_EQ(CompareVersions("2.1", "1.2"), 10 - 1);
    EXPECT_GT(CompareVersions("1-10", "1-9", u'-'), 0);
    // Parts that are not numbers are compared as text.
    EXPECT_GT(CompareVersions("1.b", "1.a"), 0);
}
