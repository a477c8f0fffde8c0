// The format words of the Sintegra layouts, one table of cases, under two
// process locales.
#include "sintegra/sintegra_field_format.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <limits>
#include <stdexcept>

using namespace Sintegra;
using namespace Qt::StringLiterals;

namespace {

// The table of cases pairs a formatting call with the exact field text it must give, so a change
// in padding, cutting or rounding shows as a text difference. One test walks the table under the
// locale the process starts in and again under two named ones, since a decimal comma or a grouping
// mark from the locale would corrupt a field. The other tests hold the header's examples to their
// word and check that a number the field cannot hold raises an error instead of being written.
struct WordCase {
    // Printed only when the row fails, as the label of the mismatch.
    const char *name;
    // Held as a call, not as a finished text, so the formatting runs inside the row's own
    // EXPECT_EQ.
    std::function<QString()> format;
    // The whole field, fill included: "AB" would not match a result of "AB  ".
    QString expected;
};

// The less obvious rows pin an order of steps. 2.675 has no exact binary form, yet gives 268
// hundredths because rounding works on the decimal digits. The text of two blanks and 60 letters
// gives 53 letters, so trimming comes before the cut; the other order would leave 51. The emoji
// takes two UTF-16 units in a QString but must fill one position, hence "A?B " with a single
// blank.
std::vector<WordCase> Cases()
{
    return {
        {"val 1234.5", [] { return FormatNumber(1234.5, SintegraWord("val"), 13); }, u"0000000123450"_s},
        {"val 4 of a rate 18", [] { return FormatNumber(18, SintegraWord("val"), 4); }, u"1800"_s},
        {"val 4 of a rate 7", [] { return FormatNumber(7, SintegraWord("val"), 4); }, u"0700"_s},
        {"val of a negative amount that rounds to zero", [] { return FormatNumber(-0.004, SintegraWord("val"), 4); },
         u"0000"_s},
        {"val rounds half away from zero", [] { return FormatNumber(2.675, SintegraWord("val"), 6); }, u"000268"_s},
        {"val of 1.005", [] { return FormatNumber(1.005, SintegraWord("val"), 6); }, u"000101"_s},
        {"val of the widest amount", [] { return FormatNumber(99999999999.99, SintegraWord("val"), 13); },
         u"9999999999999"_s},
        {"qty 1.5", [] { return FormatNumber(1.5, SintegraWord("qty"), 4); }, u"1500"_s},
        {"qty 11 of 2.0004", [] { return FormatNumber(2.0004, SintegraWord("qty"), 11); }, u"00000002000"_s},
        {"date of zero", [] { return FormatDate(TDateTime()); }, u"18991230"_s},
        {"date with a time", [] { return FormatDate(EncodeDateTime(2021, 6, 1, 23, 59, 0, 0)); }, u"20210601"_s},
        {"num of a punctuated CNPJ", [] { return FormatText(u"12.345.678/0001-95"_s, SintegraWord("num"), 14); },
         u"12345678000195"_s},
        {"num of an 11-digit CPF", [] { return FormatText(u"123.456.789-09"_s, SintegraWord("num"), 14); },
         u"00012345678909"_s},
        {"num 5 of S/N", [] { return FormatText(u"S/N"_s, SintegraWord("num"), 5); }, u"000SN"_s},
        {"num longer is written whole", [] { return FormatText(u"123456"_s, SintegraWord("num"), 5); }, u"123456"_s},
        {"zer keeps punctuation", [] { return FormatText(u"1.2"_s, SintegraWord("zer"), 5); }, u"001.2"_s},
        {"last6 of a long number", [] { return FormatText(u"12345678"_s, SintegraWord("last6"), 6); }, u"345678"_s},
        {"last6 of a short number", [] { return FormatText(u"42"_s, SintegraWord("last6"), 6); }, u"000042"_s},
        {"txt pads", [] { return FormatText(u"AB"_s, SintegraWord("txt"), 4); }, u"AB  "_s},
        {"txt cuts", [] { return FormatText(u"ABCDEF"_s, SintegraWord("txt"), 4); }, u"ABCD"_s},
        {"txt keeps the blanks of the ends", [] { return FormatText(u" AB"_s, SintegraWord("txt"), 4); }, u" AB "_s},
        {"txt- strips", [] { return FormatText(u"5.102"_s, SintegraWord("txt-"), 4); }, u"5102"_s},
        {"txt~ trims", [] { return FormatText(u" \tECF 1 \r"_s, SintegraWord("txt~"), 6); }, u"ECF 1 "_s},
        {"txt-~ strips and trims", [] { return FormatText(u"\t123.456/7"_s, SintegraWord("txt-~"), 8); }, u"1234567 "_s},
        {"txt~ 53 of 60 characters", [] { return FormatText(u"  "_s + QString(60, u'D'), SintegraWord("txt~"), 53); },
         QString(53, u'D')},
        {"left0 pads", [] { return FormatText(u"62021"_s, SintegraWord("left0"), 6); }, u"062021"_s},
        {"left0 cuts to the first", [] { return FormatText(u"0620211"_s, SintegraWord("left0"), 6); }, u"062021"_s},
        {"left0- of a telephone", [] { return FormatText(u"(11) 3456-78901"_s, SintegraWord("left0-"), 10); },
         u"1134567890"_s},
        {"asis unchanged", [] { return FormatText(u"2D"_s, SintegraWord("asis"), 1); }, u"2D"_s},
        {"int cuts to the first digits", [] { return FormatInteger(1234, SintegraWord("int"), 3); }, u"123"_s},
        {"int pads", [] { return FormatInteger(7, SintegraWord("int"), 3); }, u"007"_s},
        {"intz longer is written whole", [] { return FormatInteger(1234, SintegraWord("intz"), 3); }, u"1234"_s},
        {"intr keeps the last digits", [] { return FormatInteger(1234567, SintegraWord("intr"), 6); }, u"234567"_s},
        {"intz of a 64-bit code", [] { return FormatInteger(7891234567895LL, SintegraWord("intz"), 14); },
         u"07891234567895"_s},
        {"dec as it is", [] { return FormatInteger(12, SintegraWord("dec"), 1); }, u"12"_s},
        {"blank", [] { return FormatFill(SintegraWord("blank"), 3); }, u"   "_s},
        {"zeros", [] { return FormatFill(SintegraWord("zeros"), 8); }, u"00000000"_s},
        {"a character the code page lacks is one position",
         [] { return FormatText(u"A\U0001F600B"_s, SintegraWord("txt"), 4); }, u"A?B "_s},
        {"accented letters stay", [] { return FormatText(u"AÇÃO"_s, SintegraWord("txt"), 5); }, u"AÇÃO "_s},
    };
}

// A failed EXPECT_EQ does not stop the loop, so one run reports all mismatching rows.
void ExpectCases()
{
    for (const WordCase &c : Cases())
        EXPECT_EQ(c.format(), c.expected) << c.name;
}

} // namespace

TEST(SintegraWords, HeaderExamples)
{
    // Without its punctuation the number has exactly 14 characters, so no zero is added.
    EXPECT_EQ(FormatText(u"12.345.678/0001-95"_s, SintegraWord("num"), 14), u"12345678000195"_s);
    EXPECT_EQ(FormatNumber(1234.5, SintegraWord("val"), 13), u"0000000123450"_s);
    // A date never set is not written as blanks or zeros but as the zero day of TDateTime, 30
    // December 1899.
    EXPECT_EQ(FormatDate(TDateTime()), u"18991230"_s);
}

TEST(SintegraWords, EachWordWritesItsFieldUnderAnyProcessLocale)
{
    ExpectCases();
    // Copied into a string because a later setlocale call may overwrite the text its pointer
    // refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char *name : {"pt_BR.UTF-8", "en_US.UTF-8"}) {
        // A null result means the system lacks this locale and the current one stays in force, so
        // there is nothing new to run.
        if (!std::setlocale(LC_ALL, name))
            continue;
        // Adds the locale's name to failures, since the same rows run under several.
        SCOPED_TRACE(name);
        ExpectCases();
    }
    // The locale belongs to the whole process, so the saved one is put back for the tests that
    // follow.
    std::setlocale(LC_ALL, before.c_str());
}

// The width limit in figures: 100000000000.00 needs 14 digits where the field has 13, while
// 99999999999.99 in the table above just fits.
TEST(SintegraWords, ANumberThatIsNoneOrANegativeAmountIsRefused)
{
    EXPECT_THROW(FormatNumber(std::numeric_limits<double>::quiet_NaN(), SintegraWord("val"), 4), std::domain_error);
    EXPECT_THROW(FormatNumber(std::numeric_limits<double>::infinity(), SintegraWord("qty"), 4), std::domain_error);
    // The fields hold no sign: a negative amount is not written as its absolute value.
    EXPECT_THROW(FormatNumber(-1234.5, SintegraWord("val"), 13), std::domain_error);
    // At three decimals this is still one thousandth below zero, so it is refused; -0.004 through
    // val rounds to zero first and is accepted.
    EXPECT_THROW(FormatNumber(-0.001, SintegraWord("qty"), 13), std::domain_error);
    // Nor is an amount wider than its field cut to its last digits.
    EXPECT_THROW(FormatNumber(100000000000.0, SintegraWord("val"), 13), std::domain_error);
}
