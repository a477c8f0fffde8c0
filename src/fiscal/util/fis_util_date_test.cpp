/*
 * Checks the date helpers in both directions against one sample moment and small tables of text
 * and expected value. Tests that depend on the shared FisConsts settings change them behind a
 * FormatSettingsGuard, to show which helpers follow those settings and which keep their own
 * separators.
 */
#include "fiscal/util/fis_util_date.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/format_settings_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace FisUtil;

namespace {

// Milliseconds are 0 because the texts compared with it stop at seconds; otherwise parsing them
// back could not equal it.
const TDateTime Sample = EncodeDateTime(2021, 6, 11, 14, 30, 5, 0);

} // namespace

TEST(FisUtilDate, HeaderExamples)
{
    EXPECT_EQ(FormatDateTimeBr(Sample), "11/06/2021 14:30:05");
    EXPECT_EQ(StringToDateTime("2021-06-11", "yyyy/mm/dd"), EncodeDate(2021, 6, 11));
    EXPECT_EQ(StoD("20210611143005"), Sample);
}

TEST(FisUtilDate, FormatsWithFixedSeparators)
{
    FormatSettingsGuard guard;
    // Separators unlike the expected ones, so a formatter that used the shared settings would fail
    // here.
    FisConsts::DateSeparator = u'-';
    FisConsts::TimeSeparator = u'.';
    EXPECT_EQ(FormatDateTimeBr(Sample), "11/06/2021 14:30:05");
    EXPECT_EQ(FormatDateTimeBr(Sample, "yyyy/mm/dd hh:nn"), "2021/06/11 14:30");
    EXPECT_EQ(FormatDateBr(Sample), "11/06/2021");
    EXPECT_EQ(FormatDateBr(Sample, "dd/mm/yyyy hh:nn"), "11/06/2021 00:00"); // the time is dropped
    EXPECT_EQ(FormatDateBr(TDateTime(0)), "30/12/1899");
    EXPECT_EQ(FormatDateBrOrEmpty(TDateTime(0)), "");
    EXPECT_EQ(FormatDateBrOrEmpty(TDateTime(0.75)), "");  // a time on the zero date
    EXPECT_EQ(FormatDateBrOrEmpty(Sample), "11/06/2021");
    // Day 1 is the first date that prints; the empty result is for day 0 alone.
    EXPECT_EQ(FormatDateBrOrEmpty(TDateTime(1)), "31/12/1899");
}

TEST(FisUtilDate, StringToDateTime)
{
    struct Case {
        const char *text, *mask;
        TDateTime expected;
    } cases[] = {
        {"11/06/2021 14:30:05", "", Sample},
        {"11-06-2021 14:30:05", "", Sample},
        {" 11/06/2021 ", "", EncodeDate(2021, 6, 11)},
        {"2021-06-11 14:30:05", "yyyy-mm-dd", Sample},
        {"06/11/2021", "mm/dd/yyyy", EncodeDate(2021, 6, 11)},
        {"0", "", TDateTime(0)},
        {"", "", TDateTime(0)},
    };
    // Runs before the settings are changed below, since the cases with an empty mask rely on day,
    // month, year order.
    for (const Case &c : cases)
        EXPECT_EQ(StringToDateTime(c.text, c.mask), c.expected) << c.text;
    // The order follows the copy's short date format unless a mask is given.
    FormatSettingsGuard guard;
    FisConsts::ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    EXPECT_EQ(StringToDateTime("06/11/2021"), EncodeDate(2021, 6, 11));
    // With month first, 2021 falls in the month's place and is refused.
    EXPECT_THROW(StringToDateTime("2021-06-11"), EConvertError);
    EXPECT_THROW(StringToDateTime("abc"), EConvertError);
}

TEST(FisUtilDate, StringToDateTimeDefNeverRaises)
{
    const TDateTime def = EncodeDate(2000, 1, 1);
    EXPECT_EQ(StringToDateTimeDef("", def), def);
    EXPECT_EQ(StringToDateTimeDef("abc", def), def);
    // Well formed, but February has no day 31: a date that cannot exist also gives the default.
    EXPECT_EQ(StringToDateTimeDef("31/02/2021", def), def);
    EXPECT_EQ(StringToDateTimeDef("0", def), TDateTime(0));
    EXPECT_EQ(StringToDateTimeDef("11/06/2021 14:30:05", def), Sample);
}

TEST(FisUtilDate, StoDAndDTtoS)
{
    // Missing digits are harmless in the time but not in the date: "2021061114" is 14:00:00,
    // whereas "2021" has month 0 and gives 0. "xx" also reads as month 0, and hour 99 is out of
    // range.
    struct Case {
        const char *text;
        TDateTime expected;
    } cases[] = {
        {"20210611143005", Sample},
        {" 20210611143005 ", Sample},
        {"20210611", EncodeDate(2021, 6, 11)},
        {"2021061114", EncodeDateTime(2021, 6, 11, 14, 0, 0, 0)},
        {"2021", TDateTime(0)},
        {"20211311", TDateTime(0)},
        {"20210611996000", TDateTime(0)},
        {"2021xx11", TDateTime(0)},
        {"", TDateTime(0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StoD(c.text), c.expected) << c.text;
    EXPECT_EQ(DTtoS(Sample), "20210611143005");
    // Every field is at its upper end, so a position off by one in either direction would show.
    EXPECT_EQ(StoD(DTtoS(EncodeDateTime(1999, 12, 31, 23, 59, 59, 0))), EncodeDateTime(1999, 12, 31, 23, 59, 59, 0));
}
