/*
 * Exercises formatting and parsing through the public functions: tables of masks and texts,
 * changed separators and field orders, error messages, and values sent through both directions.
 * Expected values come from the encode functions, so a fault there would show up here as well.
 * Each test builds its own TFormatSettings, so changes to separators or masks don't leak into
 * another test.
 */
#include "fiscal/core/date_format.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/format_settings_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Friday, 11 June 2021, 14:30:05.007
const TDateTime Sample = EncodeDateTime(2021, 6, 11, 14, 30, 5, 7);

} // namespace

TEST(DateFormat, HeaderExample)
{
    const TFormatSettings fs;
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", EncodeDateTime(2021, 6, 11, 14, 30, 0, 0), fs), "11/06/2021 14:30");
    EXPECT_EQ(StrToDateTime("11/06/2021 14:30:05", fs), EncodeDateTime(2021, 6, 11, 14, 30, 5, 0));
}

TEST(DateFormat, MaskTable)
{
    const TFormatSettings fs;
    // Sample's 14 hours and the values at 0:15 and 12:00 cover the three branches of the 12-hour
    // conversion. The quoted "h" must neither print an hour nor turn a following "m" into minutes.
    struct Case {
        const char *mask;
        TDateTime value;
        const char *expected;
    } cases[] = {
        {"dd/mm/yyyy hh:nn:ss", Sample, "11/06/2021 14:30:05"},
        {"DD/MM/YYYY HH:NN:SS", Sample, "11/06/2021 14:30:05"},
        {"d/m/yy", EncodeDate(2021, 1, 5), "5/1/21"},
        {"ddd dddd", Sample, "sex sexta-feira"},
        {"ddd", EncodeDate(2021, 6, 12), "sáb"},
        {"mmm mmmm", Sample, "jun junho"},
        {"mmmm", EncodeDate(2021, 3, 1), "março"},
        {"hh:mm", Sample, "14:30"},        // m right after an hour is the minute
        {"h 'e' m", Sample, "14 e 30"},
        {"z zzz", Sample, "7 007"},
        {"h:nn am/pm", Sample, "2:30 pm"},
        {"h:nn AM/PM", EncodeTime(0, 15, 0, 0), "12:15 AM"},
        {"h:nn am/pm", EncodeTime(12, 0, 0, 0), "12:00 pm"},
        {"h a/p", Sample, "2 p"},
        {"hh ampm", Sample, "02 PM"},
        {"ddddd", Sample, "11/06/2021"},
        {"dddddd", Sample, "sexta-feira, 11 de junho de 2021"},
        {"t", Sample, "14:30"},
        {"tt", Sample, "14:30:05"},
        {"c", Sample, "11/06/2021 14:30:05"},
        {"c", EncodeDate(2021, 6, 11), "11/06/2021"},
        {"", Sample, "11/06/2021 14:30:05"},
        {"'dia' dd", Sample, "dia 11"},
        {"\"h\"hh", Sample, "h14"},
        {"yyyymmddhhnnss", Sample, "20210611143005"},
        {"yyyy-mm-dd\"T\"hh:nn:ss", Sample, "2021-06-11T14:30:05"},
        {"dd/mm/yyyy", EncodeDate(1899, 12, 30), "30/12/1899"},
    };
    // The names contain accented letters, as in "março", so the table is read as UTF-8. The mask
    // is printed to identify a failing row.
    for (const Case &c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.mask), c.value, fs), QString::fromUtf8(c.expected)) << c.mask;
}

TEST(DateFormat, SeparatorsComeFromTheRecord)
{
    TFormatSettings fs;
    fs.DateSeparator = u'-';
    fs.TimeSeparator = u'.';
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", Sample, fs), "11-06-2021 14.30");
    // A quoted slash is literal text and must not be replaced by the record's separator.
    EXPECT_EQ(FormatDateTime("dd'/'mm", Sample, fs), "11/06");
}

TEST(DateFormat, TextToDateTime)
{
    const TFormatSettings br;
    int year = 0, month = 0, day = 0;
    // The row "11/06" has no year and must resolve to the current one, taken here from the same
    // clock that the parser uses.
    DecodeDate(Date(), year, month, day);
    struct Case {
        const char *text;
        TDateTime expected;
    } cases[] = {
        {"11/06/2021 14:30:05", EncodeDateTime(2021, 6, 11, 14, 30, 5, 0)},
        {"11/06/2021", EncodeDate(2021, 6, 11)},
        {" 11 / 6 / 2021 ", EncodeDate(2021, 6, 11)},
        {"11/06/21", EncodeDate(2021, 6, 11)},
        {"11/06", EncodeDate(year, 6, 11)},
        {"14:30", EncodeTime(14, 30, 0, 0)},
        {"11/06/2021 14:30:05,250", EncodeDateTime(2021, 6, 11, 14, 30, 5, 250)},
        {"11/06/2021 2:30 PM", EncodeDateTime(2021, 6, 11, 14, 30, 0, 0)},
        {"11/06/2021 PM 2:30", EncodeDateTime(2021, 6, 11, 14, 30, 0, 0)},
        {"11/06/2021 12:10 am", EncodeDateTime(2021, 6, 11, 0, 10, 0, 0)},
        {"29/02/2024 23:59:59", EncodeDateTime(2024, 2, 29, 23, 59, 59, 0)},
    };
    for (const Case &c : cases) {
        TDateTime v;
        EXPECT_TRUE(TryStrToDateTime(QString::fromLatin1(c.text), v, br)) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
    // These fail at different points. "31/02/2021" is no calendar date, and read as a time its
    // hour 31 is out of range. "11/13/2021" has month 13; read as a time it yields hour 11, but
    // the rest of the text is left over. "14:30x" also leaves text behind, and 13 can't go with
    // PM.
    for (const char *bad : {"", "abc", "31/02/2021", "11/06/2021 25:00", "11/13/2021", "11-06-2021", "29/02/2023",
                            "11/06/2021 14:30x", "11/06/2021 13:00 PM"}) {
        TDateTime v;
        EXPECT_FALSE(TryStrToDateTime(QString::fromLatin1(bad), v, br)) << bad;
    }
}

TEST(DateFormat, DateOrderFollowsShortDateFormat)
{
    TFormatSettings fs;
    fs.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    EXPECT_EQ(StrToDateTime("2021/06/11 08:00", fs), EncodeDateTime(2021, 6, 11, 8, 0, 0, 0));
    // The same digits now mean June 11 rather than 6 November, since "m" comes first.
    fs.ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    EXPECT_EQ(StrToDate("06/11/2021", fs), EncodeDate(2021, 6, 11));
    // ShortDateFormat still contains slashes: it only gives the order, while the accepted
    // separator comes from DateSeparator.
    fs.DateSeparator = u'-';
    EXPECT_EQ(StrToDate("06-11-2021", fs), EncodeDate(2021, 6, 11));
}

TEST(DateFormat, ErrorsNameTheText)
{
    const TFormatSettings fs;
    // Returns a fixed text when nothing is thrown, so a missing exception appears as a failed
    // comparison. Both returns must yield the same type for the deduction to work.
    auto message = [](auto &&call) {
        try {
            call();
        } catch (const EConvertError &e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    };
    EXPECT_EQ(message([&] { StrToDateTime("abc", fs); }), "'abc' is not a valid date and time");
    // The date itself is valid; the time after it causes the refusal.
    EXPECT_EQ(message([&] { StrToDate("11/06/2021 10:00", fs); }), "'11/06/2021 10:00' is not a valid date");
    EXPECT_EQ(message([&] { StrToTime("25:00", fs); }), "'25:00' is not a valid time");
}

TEST(DateFormat, RoundTrips)
{
    const TFormatSettings fs;
    // Whole seconds only, because "c" prints no milliseconds here and they would be lost on the
    // way. One value lies a second after midnight, where the time must still be printed, and one
    // exactly at midnight, where it is left out.
    const TDateTime values[] = {
        EncodeDateTime(2021, 6, 11, 14, 30, 5, 0), EncodeDateTime(1999, 12, 31, 23, 59, 59, 0),
        EncodeDateTime(2000, 2, 29, 0, 0, 1, 0),   EncodeDate(2024, 1, 1),
        EncodeDateTime(2038, 1, 19, 3, 14, 7, 0),
    };
    for (TDateTime v : values) {
        EXPECT_EQ(StrToDateTime(FormatDateTime("c", v, fs), fs), v) << FormatDateTime("c", v, fs).toStdString();
        // Adding 123 ms as a fraction of a day is inexact in a double; the decoder's rounding to
        // whole milliseconds must still give 123.
        const QString withMs = FormatDateTime("dd/mm/yyyy hh:nn:ss,zzz", TDateTime(v.Value + 0.123 / 86400), fs);
        int h, n, s, z;
        DecodeTime(StrToDateTime(withMs, fs), h, n, s, z);
        EXPECT_EQ(z, 123) << withMs.toStdString();
    }
}
