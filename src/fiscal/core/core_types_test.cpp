/*
 * Checks the date, integer-text and code-page helpers against fixed values. The date tests encode
 * and decode the same moments, so the two directions are held to one day count, and then try
 * fractions, negative counts and counts that name no date. The integer tests separate the
 * non-throwing parser from the throwing one, and the codec test sends bytes to Unicode and back.
 */
#include "fiscal/core/convert_error.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/core/date_time.h"

#include <QDateTime>

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

TEST(DateTime, DayCountStartsAt30December1899)
{
    struct Case {
        int y, m, d;
        double days;
    } cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2}, {1900, 3, 1, 61},
        {2000, 2, 29, 36585}, {2021, 6, 11, 44358}, {1899, 12, 29, -1}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d).Value, c.days) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        DecodeDate(TDateTime(c.days), y, m, d);
        // Packing the parts into one number lets a single comparison cover the date: 2021-06-11
        // becomes 20210611.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
}

TEST(DateTime, TimeRoundTripsToTheMillisecond)
{
    const TDateTime dt = EncodeDateTime(2021, 6, 11, 14, 30, 5, 999);
    int y, m, d, h, n, s, z;
    DecodeDateTime(dt, y, m, d, h, n, s, z);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, z}), (std::vector<int>{2021, 6, 11, 14, 30, 5, 999}));
    EXPECT_EQ(DateOf(dt).Value, 44358.0);
    EXPECT_EQ(DayOfWeek(dt), 6); // a Friday

    // A fraction a hair below midnight rounds to the next day.
    DecodeDateTime(TDateTime(44358.9999999999), y, m, d, h, n, s, z);
    // The value is under nine microseconds short of midnight, so the carry must reach the date
    // too: day 12, hour 0, packed as 1200.
    EXPECT_EQ(d * 100 + h, 1200);

    // Before the zero day the time counts forward from midnight: -1.25 is 29 Dec 06:00.
    DecodeDateTime(TDateTime(-1.25), y, m, d, h, n, s, z);
    EXPECT_EQ((std::vector<int>{y, m, d, h}), (std::vector<int>{1899, 12, 29, 6}));
    // The sign covers the whole sum: day -1 with a quarter of a day is -(1 + 0.25), not -1 + 0.25.
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0).Value, -1.25);

    EXPECT_EQ(ToQDateTime(dt), QDateTime(QDate(2021, 6, 11), QTime(14, 30, 5, 999)));
    EXPECT_EQ(FromQDateTime(ToQDateTime(dt)), dt);
}

TEST(DateTime, ImpossibleDatesAndTimesRaise)
{
    // Day counts without a date decode as the zero day, not as garbage.
    int y, m, d;
    // Neither 1e300 nor NaN fits an integer, and converting such a double to one is undefined in
    // C++.
    DecodeDate(TDateTime(1e300), y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991230);
    DecodeDate(TDateTime(0.0 / 0.0), y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991230);
    EXPECT_THROW(EncodeDate(2021, 13, 1), EConvertError);
    EXPECT_THROW(EncodeDate(2021, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(25, 0, 0, 0), EConvertError);
    EXPECT_NO_THROW(EncodeDate(2020, 2, 29));
}

TEST(ConvertError, IntegerTexts)
{
    struct Case {
        const char16_t *text;
        bool ok;
        int64_t value;
    } cases[] = {
        {u"42", true, 42},     {u"-7", true, -7},   {u"  12", true, 12}, {u"$FF", true, 255},
        {u"0x1f", true, 31},   {u"12 ", false, 0},  {u"", false, 0},     {u"1.5", false, 0},
        {u"abc", false, 0},    {u"-", false, 0},    {u"9223372036854775807", true, INT64_MAX},
        {u"9223372036854775808", false, 0},         {u"-9223372036854775808", true, INT64_MIN},
    };
    for (const auto &c : cases) {
        int64_t v = 0;
        EXPECT_EQ(TryStrToInt64(QString::fromUtf16(c.text), v), c.ok) << QString::fromUtf16(c.text).toStdString();
        // On a refused text the output value is left unchecked.
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
    // StrToInt stops at 32 bits: this is INT32_MAX plus one, which the 64-bit parser could still
    // hold.
    EXPECT_THROW(StrToInt(u"2147483648"_qs), EConvertError);
    EXPECT_EQ(StrToInt(u"-2147483648"_qs), INT32_MIN);
    EXPECT_EQ(StrToIntDef(u"x"_qs, 9), 9);
    try {
        StrToInt(u"x1"_qs);
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), u"'x1' is not a valid integer value"_qs);
    }
}

TEST(Cp1252, RoundTripsEveryAssignedByteAndFitsTheRest)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // The 256 bytes also exercise the eight-byte scan: sixteen steps find nothing, and the next
    // one stops at byte 0x80.
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);

    EXPECT_EQ(FromCp1252("\x80\x93\xE7"), QString::fromUtf16(u"\u20AC\u201C\u00E7"));
    EXPECT_EQ(FromCp1252("a\x81\x9F\xA0z"), QString::fromUtf16(u"a\u0081\u0178\u00A0z"));
    EXPECT_TRUE(FromCp1252(QByteArray()).isEmpty());
    EXPECT_FALSE(FromCp1252(QByteArray()).isNull());
    EXPECT_EQ(ToCp1252(QString::fromUtf16(u"A\u00E7\u00E3o \u20AC")), QByteArray("A\xE7\xE3o \x80"));
    // Outside the code page: a similar letter, else '?'.
    EXPECT_EQ(ToCp1252(QString::fromUtf16(u"\u0103\u4E2D")), QByteArray("a?"));
    // The surrogate pair counts as one character, so it gives one '?', not two.
    EXPECT_EQ(ToCp1252(QString::fromUcs4(U"\U0001F600")), QByteArray("?"));
}
