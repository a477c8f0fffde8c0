// The formatter codes of the record tables, under two process locales.
#include "sped/common/sped_field_format.h"

#include "fiscal/util/fis_util_number.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

using namespace SpedRecords;
using namespace Qt::StringLiterals;

namespace {

// The writer set up as the SPED components set every block.
struct SpedWriter : TFisTXTClass {
    // Codes without a mask of their own, such as "m2" and "vl2", take their places from the mask
    // set here, so another mask changes the expected texts.
    SpedWriter()
    {
        SetDelimitador(QStringLiteral("|"));
        SetCurMascara(QStringLiteral("#0.00"));
        SetTrimString(true);
        SetReplaceDelimitador(false);
    }
};

struct FmtCase {
    const char *name;
    std::function<QString(const TFisTXTClass &)> format;
    QString expected;
};

std::vector<FmtCase> Cases()
{
    // The C++ type of each value picks the FormatField overload: 60 under "d0" goes from int to
    // int64_t and, for that kind, on to double.
    return {
        {"m2 of 0", [](auto &w) { return FormatField(w, Currency(0), SpedFmt("m2")); }, u"|0,00"_s},
        {"m2? of 0", [](auto &w) { return FormatField(w, Currency(0), SpedFmt("m2?")); }, u"|"_s},
        {"m4 writes two decimals under #0.00",
         [](auto &w) { return FormatField(w, Currency::FromDouble(-1234.5678), SpedFmt("m4")); }, u"|-1234,57"_s},
        {"m\"#0.000\"? of its own mask",
         [](auto &w) { return FormatField(w, 1.5, SpedFmt("m\"#0.000\"?")); }, u"|1,500"_s},
        {"d3 of 0", [](auto &w) { return FormatField(w, 0.0, SpedFmt("d3")); }, u"|0,000"_s},
        {"d3? of 0", [](auto &w) { return FormatField(w, 0.0, SpedFmt("d3?")); }, u"|"_s},
        {"d2 halves away from zero", [](auto &w) { return FormatField(w, 2.675, SpedFmt("d2")); }, u"|2,68"_s},
        {"d0 of an integer", [](auto &w) { return FormatField(w, 60, SpedFmt("d0")); }, u"|60"_s},
        {"dt", [](auto &w) { return FormatField(w, EncodeDate(2021, 6, 1), SpedFmt("dt")); }, u"|01062021"_s},
        {"dt? of 0", [](auto &w) { return FormatField(w, TDateTime(), SpedFmt("dt?")); }, u"|"_s},
        {"z7 of 123", [](auto &w) { return FormatField(w, 123, SpedFmt("z7")); }, u"|0000123"_s},
        {"z2 of \"123\"", [](auto &w) { return FormatField(w, u"123"_s, SpedFmt("z2")); }, u"|12"_s},
        {"z8 of an empty text", [](auto &w) { return FormatField(w, QString(), SpedFmt("z8")); }, u"|00000000"_s},
        {"z2? of 0", [](auto &w) { return FormatField(w, 0, SpedFmt("z2?")); }, u"|"_s},
        {"i negative", [](auto &w) { return FormatField(w, -42, SpedFmt("i")); }, u"|-42"_s},
        {"i? of 0", [](auto &w) { return FormatField(w, 0, SpedFmt("i?")); }, u"|"_s},
        {"t trims", [](auto &w) { return FormatField(w, u" PEÇA "_s, SpedFmt("t")); }, u"|PEÇA"_s},
        {"t? empty", [](auto &w) { return FormatField(w, QString(), SpedFmt("t?")); }, u"|"_s},
        {"vl2 empty", [](auto &w) { return FormatField(w, QVariant(), SpedFmt("vl2")); }, u"|"_s},
        {"vl2 of 0", [](auto &w) { return FormatField(w, QVariant(0), SpedFmt("vl2")); }, u"|0,00"_s},
        {"vl2 of 18", [](auto &w) { return FormatField(w, QVariant(18.0), SpedFmt("vl2")); }, u"|18,00"_s},
        {"vd4 empty", [](auto &w) { return FormatField(w, QVariant(), SpedFmt("vd4")); }, u"|"_s},
        {"vd4 of 7.6 with its own decimals", [](auto &w) { return FormatField(w, QVariant(7.6), SpedFmt("vd4")); },
         u"|7,6000"_s},
    };
}

class FormatterCodes : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // setlocale returns a pointer to storage that a later call may overwrite, so the name is
        // copied before the locale changes.
        saved_ = std::setlocale(LC_ALL, nullptr);
        // A null result leaves the locale as it was. TearDown still runs after the skip and sets
        // the saved name again.
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "locale " << GetParam() << " is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

} // namespace

TEST_P(FormatterCodes, WriteTheSameTextUnderAnyLocale)
{
    const SpedWriter w;
    for (const FmtCase &c : Cases())
        EXPECT_EQ(c.format(w), c.expected) << c.name;
}

// pt_BR writes ',' as its decimal point and C writes '.', so a conversion that followed the
// process locale would differ between the two runs.
INSTANTIATE_TEST_SUITE_P(Locales, FormatterCodes, ::testing::Values("C", "pt_BR.UTF-8"));

TEST(FormatterCodes, ParseTheirParts)
{
    constexpr TSpedFmt m = SpedFmt("m2w8?");
    static_assert(m.Kind == TSpedFmtKind::Money && m.Decimals == 2 && m.Size == 8 && m.Nulo);
    constexpr TSpedFmt own = SpedFmt("m\"#0.000\"?");
    static_assert(own.Kind == TSpedFmtKind::Money && own.Nulo && own.Mask[4] == u'0');
    static_assert(SpedFmt("vl2w5").Size == 5 && SpedFmt("z12").Size == 12);
    static_assert(SpedFmt("vd4").Kind == TSpedFmtKind::VarDec && SpedFmt("vd4").Decimals == 4);
    static_assert(SpedFmt("zt9?").Kind == TSpedFmtKind::ZeroCut && SpedFmt("zt9?").Size == 9 && SpedFmt("zt9?").Nulo);
    // SpedFmt stores at most 15 characters in the 16 of Mask, which leaves the terminating zero
    // that MaskText reads up to.
    EXPECT_EQ(own.MaskText(), u"#0.000"_s);
}

TEST(FormatterCodes, RefuseAValueOfAnotherKind)
{
    const SpedWriter w;
    EXPECT_THROW(FormatField(w, u"1"_s, SpedFmt("m2")), std::logic_error);
    // 1.0 selects the double overload, which accepts only Money and Dec; an int 1 would fit "z2".
    EXPECT_THROW(FormatField(w, 1.0, SpedFmt("z2")), std::logic_error);
    // A Variant that holds no number: the record tables name record and field.
    EXPECT_THROW(FormatField(w, QVariant(u"x"_s), SpedFmt("vl2")), std::domain_error);
    // The code does fit a Variant and only the content fails, hence domain_error and not
    // logic_error. A text such as "1,5" would be read as a number.
    EXPECT_THROW(FormatField(w, QVariant(u"x"_s), SpedFmt("vd2")), std::domain_error);
}

// The amounts under "#0.00" and the like are written from their four places
// without the general mask formatter: both give the same text, ties, signs
// and other masks included, for amounts and doubles.
TEST(FormatterCodes, AmountsAsTheMaskFormatterWritesThem)
{
    // Raw values count ten-thousandths. Under "#0.00", 49 gives 0,00, the tie 50 gives 0,01, and
    // 999950 (99,9950) carries over to 100,00.
    std::vector<int64_t> raws{0, 1, 4, 5, 6, 49, 50, 51, 99, 100, 149, 150, -1, -5, -49, -50, -51, -150, 12345678,
                              -12345678, 999950, -999950, 123456789012345, -123456789012345};
    // The fixed seed repeats the same amounts in every run. It must not be zero, or xorshift would
    // yield nothing but zeros.
    uint64_t x = 88172645463325252ull; // xorshift: a spread of amounts up to a billion
    for (int i = 0; i < 2000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        raws.push_back(int64_t(x % 20000000000000ull) - 10000000000000ll);
    }
    SpedWriter w;
    // Zero to six places reach both branches of TDecimais, which divides the raw value up to four
    // places and multiplies it beyond: raw 150 becomes 0,02 under "#0.00" and 0,01500 under
    // "#0.00000".
    for (const QString &mask : {u"#0.00"_s, u"#0"_s, u"#0.0"_s, u"#0.000"_s, u"#0.0000"_s, u"#0.00000"_s, u"#0.000000"_s}) {
        w.SetCurMascara(mask);
        for (int64_t raw : raws) {
            const Currency c = Currency::FromRaw(raw);
            // These are the arguments the double overload passes to LFill for "m2", whereas the
            // Currency overload compared with it goes through AppendField and TDecimais.
            const QString general = w.LFill(c.ToDouble(), 0, 2, false, u'0', QString());
            EXPECT_EQ(FormatField(w, c, SpedFmt("m2")), general) << mask.toStdString() << " " << raw;
            EXPECT_EQ(FormatField(w, c.ToDouble() + 0.00001, SpedFmt("m2")),
                      w.LFill(c.ToDouble() + 0.00001, 0, 2, false, u'0', QString()))
                << mask.toStdString() << " " << raw;
        }
    }
    // The loop leaves "#0.000000" set, and the "m2" checks that follow expect two places.
    w.SetCurMascara(u"#0.00"_s);
    for (int64_t raw : {int64_t(0), int64_t(150), int64_t(-150), int64_t(50)})
        EXPECT_EQ(CentavosBr(Currency::FromRaw(raw)), FisUtil::FormatFloatBr(Currency::FromRaw(raw), u"#0.00"_s));
    // -40 is -0,0040: 40 / 100 is 0 and the remainder is below half, so the quotient is 0 and the
    // sign is dropped. With '?' the amount itself is tested, not its rounded text.
    EXPECT_EQ(FormatField(w, Currency::FromRaw(-40), SpedFmt("m2")), u"|0,00"_s);
    EXPECT_EQ(FormatField(w, Currency::FromRaw(-40), SpedFmt("m2?")), u"|0,00"_s); // not exactly 0
    EXPECT_EQ(FormatField(w, Currency(), SpedFmt("m2?")), u"|"_s);
    EXPECT_EQ(FormatField(w, 1.5, SpedFmt("m\"#0.00000\"")), u"|1,50000"_s);
    EXPECT_EQ(FormatField(w, 0.0, SpedFmt("m\"#0.000\"?")), u"|"_s);
    w.SetCurMascara(u"#,##0.00"_s); // another mask: the general path
    // The ',' after '#' makes CasasDe return -1, so AppendField passes the amount and the mask to
    // FisUtil::FormatFloatBr.
    EXPECT_EQ(FormatField(w, Currency::FromRaw(12345678), SpedFmt("m2")), u"|1.234,57"_s);
}

// Dates are written "ddmmyyyy" without the general date formatter: the same
// text over the whole range, a time of day, no date and the days outside.
TEST(FormatterCodes, DatesAsTheDateFormatterWritesThem)
{
    SpedWriter w;
    // The fractional step adds times of day, and the range passes both ends of the days
    // AppendField writes digit by digit.
    for (double day = -700000; day < 3000000; day += 997.37)
        for (const char *code : {"dt", "dt?"}) {
            // SpedFmt is consteval and cannot take the loop variable, so the third character, '?'
            // or the terminator, picks between two constants.
            const TSpedFmt f = code[2] ? SpedFmt("dt?") : SpedFmt("dt");
            QString line;
            AppendField(w, TDateTime(day), f, line);
            EXPECT_EQ(line, w.LFill(TDateTime(day), u"ddmmyyyy"_s, f.Nulo)) << day;
        }
    // Both calls append to one line, so the second must keep the lone delimiter the first wrote.
    QString line;
    AppendField(w, TDateTime(), SpedFmt("dt?"), line);
    AppendField(w, EncodeDate(2021, 1, 5), SpedFmt("dt"), line);
    EXPECT_EQ(line, u"||05012021"_s);
}
