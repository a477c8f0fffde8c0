/*
 * Runs tables of values through the formatting and parsing functions and compares the resulting
 * texts and numbers exactly. Settings are passed to the calls as a record: a default one, with ","
 * for decimals, or EnglishSettings(), with "." for decimals and "," for thousands. Two rounding
 * rules are pinned side by side and must stay apart: FormatFloat and RoundDecimal judge a half on
 * the 15-digit decimal form, FormatFixed on the stored binary value. So 1.005 at two decimals
 * gives 1.01 by the first rule and 1.00 by the second.
 */
#include "fiscal/core/number_format.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/format_settings_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NumberFormat, HeaderExamples)
{
    const TFormatSettings fs;
    EXPECT_EQ(FormatFloat(",0.00", 1234.5, fs), "1.234,50");
    EXPECT_EQ(FormatCurr("0.0000", Currency::Max(), fs), "922337203685477,5807");
    EXPECT_EQ(StrToFloat("1,5", fs), 1.5);
}

// The platform's documented table: mask by value for 1234, -1234, 0.5 and 0.
TEST(NumberFormat, MaskTable)
{
    // An empty negative section falls back to the first one with a minus sign, while a filled one
    // such as "(#,##0.00)" writes the magnitude and brings its own sign. "#.##" turns 0.5 into
    // ".5" and 0 into an empty text, since "#" writes no padding zero. "E-" shows a sign on
    // negative exponents alone: 1234 gives "1.234E3", 0.5 gives "5E-1".
    const TFormatSettings en = EnglishSettings();
    struct Case {
        const char *mask;
        const char *expected[4];
    } cases[] = {
        {"0", {"1234", "-1234", "1", "0"}},
        {"0.00", {"1234.00", "-1234.00", "0.50", "0.00"}},
        {"#.##", {"1234", "-1234", ".5", ""}},
        {"#,##0.00", {"1,234.00", "-1,234.00", "0.50", "0.00"}},
        {"#,##0.00;(#,##0.00)", {"1,234.00", "(1,234.00)", "0.50", "0.00"}},
        {"#,##0.00;;Zero", {"1,234.00", "-1,234.00", "0.50", "Zero"}},
        {"0.000E+00", {"1.234E+03", "-1.234E+03", "5.000E-01", "0.000E+00"}},
        {"#.###E-0", {"1.234E3", "-1.234E3", "5E-1", "0E0"}},
    };
    // Same order as the columns of `expected`; the two are paired by index.
    const double values[4] = {1234, -1234, 0.5, 0};
    for (const Case &c : cases)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(FormatFloat(QString::fromLatin1(c.mask), values[i], en), QString::fromLatin1(c.expected[i]))
                << c.mask << " with " << values[i];
}

TEST(NumberFormat, MaskDetails)
{
    // Digits fill a mask from the right, so 1234 in "00-00" gives "12-34", and integer digits
    // beyond the mask are kept. A ";" inside quotes doesn't split sections, and the minus sign
    // goes before a leading literal. NaN and infinity bypass the mask.
    const TFormatSettings en = EnglishSettings();
    struct Case {
        const char *mask;
        double value;
        const char *expected;
    } cases[] = {
        {"000", 5, "005"},
        {"00-00", 1234, "12-34"},
        {"0", 123456789012.0, "123456789012"},
        {",0", 1234567, "1,234,567"},
        {",0", 123, "123"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.256, "1.26"},
        {"\"R$ \"#,##0.00", -5, "-R$ 5.00"},
        {"'a;b'0", 5, "a;b5"},
        {"0.00 'kg'", 2.5, "2.50 kg"},
        {".00", 12.5, "12.50"},
        {"0.00", 1e20, "1E20"}, // beyond 18 integer digits: general format
        {"", 1234.5, "1234.5"},
        {"0.00", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {"0.00", -std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value, en), QString::fromUtf8(c.expected)) << c.mask;
}

// Values are read as their 15-digit decimal form, then halves go away from zero.
TEST(NumberFormat, RoundsHalfwayCasesAwayFromZero)
{
    // 1.005 is stored slightly below the half, yet its 15-digit form is exactly 1.005, hence
    // "1.01". Rounding happens once: 0.045 with "0.0" gives "0.0", where passing through 0.05
    // would give "0.1". A carry may add a digit and a group, as 999999.995 does.
    const TFormatSettings en = EnglishSettings();
    struct Case {
        double value;
        const char *mask;
        const char *expected;
    } cases[] = {
        {1.005, "0.00", "1.01"},   {2.675, "0.00", "2.68"},   {1.015, "0.00", "1.02"},
        {0.125, "0.00", "0.13"},   {-1.005, "0.00", "-1.01"}, {-2.675, "0.00", "-2.68"},
        {2.5, "0", "3"},           {-2.5, "0", "-3"},         {0.5, "0", "1"},
        {1.0049999, "0.00", "1.00"}, {9.995, "0.00", "10.00"}, {999999.995, ",0.00", "1,000,000.00"},
        {1234.5675, "0.000", "1234.568"}, {0.05, "0.0", "0.1"}, {0.045, "0.0", "0.0"}, {0.045, "0.00", "0.05"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.mask), c.value, en), QString::fromLatin1(c.expected))
            << c.value << " " << c.mask;
}

// A value that rounds to zero is written as zero: no "-0.00" on a document.
TEST(NumberFormat, NegativeRoundingToZeroHasNoSign)
{
    // The section is chosen after rounding: -0.001 at two decimals is already zero, so the third
    // section is used and not the negative one.
    const TFormatSettings en = EnglishSettings();
    EXPECT_EQ(FormatFloat("0.00", -0.001, en), "0.00");
    EXPECT_EQ(FormatFloat("0", -0.4, en), "0");
    EXPECT_EQ(FormatFloat("0.00;(0.00);zero", -0.001, en), "zero");
}

TEST(NumberFormat, CurrencyUsesExactDigitsUpToTheLimits)
{
    // Raw values count ten-thousandths, so FromRaw(10050) is 1.005 and gives "1.01". Max has 19
    // significant digits, more than a double can carry, so a detour through double would break
    // these rows. Min's magnitude is one above Max's and has no positive counterpart in 64 bits.
    const TFormatSettings en = EnglishSettings();
    struct Case {
        Currency value;
        const char *mask;
        const char *expected;
    } cases[] = {
        {Currency::Max(), "0.0000", "922337203685477.5807"},
        {Currency::Min(), "0.0000", "-922337203685477.5808"},
        {Currency::Max(), ",0.00", "922,337,203,685,477.58"},
        {Currency::Min(), ",0.00", "-922,337,203,685,477.58"},
        {Currency::Max(), "0.000", "922337203685477.581"},
        {Currency::Max(), "0", "922337203685478"},
        {Currency::FromRaw(INT64_MAX - 7), "0.000", "922337203685477.580"},
        {Currency::FromRaw(10050), "0.00", "1.01"},
        {Currency::FromRaw(-25000), "0", "-3"},
        {Currency::FromRaw(-49), "0.00", "0.00"},
        {Currency::FromRaw(1), "0.0000", "0.0001"},
        {Currency(0), ",0.00", "0.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatCurr(QString::fromLatin1(c.mask), c.value, en), QString::fromLatin1(c.expected))
            << c.value.Raw() << " " << c.mask;
    EXPECT_EQ(CurrToStr(Currency::Max(), en), "922337203685477.5807");
    EXPECT_EQ(CurrToStr(Currency::Min(), en), "-922337203685477.5808");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(15000), en), "1.5");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(1), en), "0.0001");
}

TEST(NumberFormat, GeneralFormatIsShortestWithin15Digits)
{
    // The sum 0.1 + 0.2 is stored a little above 0.3, and the excess lies past the 15th digit. The
    // rows also sit on both sides of each switch to exponent form: 15 integer digits stay plain
    // and 1e15, with 16, does not; 0.0001 stays plain and 0.00001 does not.
    const TFormatSettings en = EnglishSettings();
    struct Case {
        double value;
        const char *expected;
    } cases[] = {
        {0, "0"},
        {1234.5, "1234.5"},
        {-1234.5, "-1234.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.5e-10, "-1.5E-10"},
        {100, "100"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FloatToStr(c.value, en), QString::fromLatin1(c.expected)) << c.value;
    EXPECT_EQ(FloatToStr(1234.5, TFormatSettings()), "1234,5");
}

TEST(NumberFormat, TextToFloat)
{
    // With these settings "." is no decimal separator, so "1.5" is refused. Digits on one side of
    // the comma are enough, but a comma alone is not. A tiny "1E-400" reads as 0, whereas the too
    // large "1e400" fails. Spaces around the number are skipped; a leading tab is not.
    const TFormatSettings br;
    struct Case {
        const char *text;
        double value;
    } ok[] = {
        {"1,5", 1.5}, {" 2 ", 2}, {"-1,5e2", -150}, {"+3", 3}, {",5", 0.5}, {"1,", 1},
        {"1E-400", 0}, {"0,1", 0.1}, {"123456789012345678", 123456789012345678.0},
    };
    for (const Case &c : ok) {
        // Starts at a value that no row expects, so a reader that returns true without storing a
        // result is caught.
        double v = -1;
        EXPECT_TRUE(TryStrToFloat(QString::fromLatin1(c.text), v, br)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    for (const char *bad : {"", " ", "abc", "1.5", "1,2,3", "1e", "1e400", "1 000", "-", ",", "1,5x", "\t1"}) {
        double v = 0;
        EXPECT_FALSE(TryStrToFloat(QString::fromLatin1(bad), v, br)) << bad;
    }
    EXPECT_EQ(StrToFloat("1.5", EnglishSettings()), 1.5);
    // Caught by hand rather than with EXPECT_THROW because the message text is compared too.
    try {
        StrToFloat("abc", br);
        FAIL() << "no error raised";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
    }
}

// The currency form: digit by digit, rounded once to four places; no
// exponent, no grouping.
TEST(NumberFormat, TextToCurrency)
{
    const TFormatSettings br;
    // The fifth decimal puts this text halfway between raw -12345678 and -12345679, and the half
    // goes away from zero.
    EXPECT_EQ(StrToCurr(" -1234,56785 ", br).Raw(), -12345679);
    EXPECT_EQ(StrToCurr("1.005", EnglishSettings()).Raw(), 10050);
    for (const char *bad : {"", "1.5", "1,5e2", "1.234,5", "abc"})
        EXPECT_THROW(StrToCurr(QString::fromLatin1(bad), br), EConvertError) << bad;
}

TEST(NumberFormat, RoundDecimal)
{
    // The power counts decimal places up from the units: 1250 at 2 is 12.5 hundreds, which gives
    // 1300. The comparison is exact, so the result must be the very double that the literal
    // denotes.
    EXPECT_EQ(RoundDecimal(1.005, -2), 1.01);
    EXPECT_EQ(RoundDecimal(2.675, -2), 2.68);
    EXPECT_EQ(RoundDecimal(-2.5, 0), -3);
    EXPECT_EQ(RoundDecimal(0.4, 0), 0);
    EXPECT_EQ(RoundDecimal(1234.5, 1), 1230);
    EXPECT_EQ(RoundDecimal(1250, 2), 1300);
    EXPECT_EQ(RoundDecimal(2.9999999999, -9), 3);
}

// Fixed decimals judge the half on the binary value's own digits: 9.975 is
// stored a little above the half, 1.005 and 2.675 a little below it.
TEST(NumberFormat, FixedRoundsOnTheExactBinaryExpansion)
{
    // 0.125 has an exact binary form, so it is a true half and goes up to "0.13".
    const TFormatSettings en = EnglishSettings();
    const TFormatSettings br;
    struct Case {
        double value;
        int decimals;
        const char *expected;
    } cases[] = {
        {2.5 * 3.99, 2, "9.98"}, {1.005, 2, "1.00"},  {2.675, 2, "2.67"},    {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},    {2.5, 0, "3"},       {-2.5, 0, "-3"},       {100.0 / 9.0, 4, "11.1111"},
        {9.0, 3, "9.000"},       {-0.001, 2, "0.00"}, {1234567.891, 2, "1234567.89"}, {0.0, 4, "0.0000"},
        {10.0 * 100 / 30.0, 2, "33.33"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals, en), QString::fromLatin1(c.expected)) << c.value;
        // The expected texts hold no grouping, so swapping their one possible "." gives the comma
        // form.
        EXPECT_EQ(FormatFixed(c.value, c.decimals, br), QString::fromLatin1(c.expected).replace('.', ','))
            << c.value;
    }
}
