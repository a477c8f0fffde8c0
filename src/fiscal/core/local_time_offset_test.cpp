/*
 * Checks the offset rules by driving the two things they depend on, the TZ variable and the
 * process-wide settings, both of which the fixture puts back after each test. Most tests walk a
 * table of cases and stream the input into the assertion, so a failure names its row. Settings are
 * prepared in a local TTimeZoneConf and reach GetUTC only through Assign on the shared one. The
 * cases with zone names need the tz database on the machine.
 */
#include "fiscal/core/local_time_offset.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

using namespace pcnConversao;

namespace {

TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return EncodeDateTime(y, m, d, h, n, s, 0);
}

// Resets the process-wide settings and the TZ variable after each test.
class LocalTimeOffset : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The optional tells an unset TZ from an empty one, since TearDown must unset the first
        // and restore the second.
        if (const char *tz = std::getenv("TZ"))
            savedTz = tz;
    }
    void TearDown() override
    {
        // A default-built TTimeZoneConf holds tzSistema and an empty text, the state in which the
        // process starts.
        TimeZoneConf().Assign(TTimeZoneConf());
        if (savedTz)
            setenv("TZ", savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        // Changing the variable alone leaves the C library on the zone of the last test until it
        // is read again.
        tzset();
    }
    // GetUTCSistema calls tzset itself, but the New York check below calls localtime_r directly
    // and relies on the call here.
    static void UseTz(const char *tz)
    {
        setenv("TZ", tz, 1);
        tzset();
    }
    static void UseMode(TTimeZoneModoDeteccao mode)
    {
        TTimeZoneConf conf;
        conf.SetModoDeteccao(mode);
        TimeZoneConf().Assign(conf);
    }
    std::optional<std::string> savedTz;
};

} // namespace

// The mode has to be set before the text, because outside tzManual the text is dropped. The answer
// "-03:00" for SP in January 2018 shows that the fixed text wins, as the state table would give
// "-02:00".
TEST_F(LocalTimeOffset, HeaderExample)
{
    TTimeZoneConf conf;
    EXPECT_EQ(conf.ModoDeteccao(), tzSistema);
    conf.SetModoDeteccao(tzManual);
    // Compared with GetUTCSistema and not with a literal, as this test leaves the machine's own
    // zone in place.
    EXPECT_EQ(conf.TimeZoneStr(), GetUTCSistema());
    conf.SetTimeZoneStr(QStringLiteral("-03:00"));
    TimeZoneConf().Assign(conf);
    EXPECT_EQ(GetUTC(QStringLiteral("SP"), At(2018, 1, 15)), QStringLiteral("-03:00"));
}

TEST_F(LocalTimeOffset, DefaultModeIsTheSystemOffsetNow)
{
    struct Case {
        const char *tz, *offset;
    };
    // In a POSIX TZ string the number counts hours west of Greenwich, so its sign is the reverse
    // of the offset's: "BRT3" is -03:00 and "IST-5:30" is +05:30.
    const Case cases[] = {
        {"UTC0", "+00:00"}, {"BRT3", "-03:00"}, {"IST-5:30", "+05:30"},
        {"NPT-5:45", "+05:45"}, {"XYZ11", "-11:00"}, {"LINT-14", "+14:00"},
        // Zones of the tz database: their offset now, also for a date of an old
        // daylight-saving season (São Paulo was at -02:00 in January 2018).
        {"America/Sao_Paulo", "-03:00"}, {"America/Manaus", "-04:00"},
    };
    for (const Case &c : cases) {
        UseTz(c.tz);
        EXPECT_EQ(GetUTCSistema(), QString::fromLatin1(c.offset)) << c.tz;
        // Whatever the state or date, even one inside an old daylight-saving season.
        EXPECT_EQ(GetUTC(QStringLiteral("SP"), At(2018, 1, 15, 12)), QString::fromLatin1(c.offset)) << c.tz;
        EXPECT_EQ(GetUTC(QStringLiteral("AC"), At(2030, 7, 1)), QString::fromLatin1(c.offset)) << c.tz;
    }

    // A zone with daylight saving: the offset in force now, as the C library sees it.
    UseTz("America/New_York");
    // New York's offset changes within the year, so the expected text is built from the current
    // time: -05:00 in winter, -04:00 in summer. The state and the year 2000 passed to GetUTC have
    // no effect in this mode.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const long minutes = local.tm_gmtoff / 60;
    const QString expected = QStringLiteral("%1%2:%3")
                                 .arg(QLatin1Char(minutes < 0 ? '-' : '+'))
                                 .arg(std::labs(minutes) / 60, 2, 10, QLatin1Char('0'))
                                 .arg(std::labs(minutes) % 60, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(GetUTC(QStringLiteral("SP"), At(2000, 1, 1)), expected);
}

TEST_F(LocalTimeOffset, DaylightSavingSeasons)
{
    struct Case {
        const char *uf;
        TDateTime when;
        bool expected;
    };
    // Most rows sit close to a boundary, some one second to either side of it, to pin down which
    // midnight opens a season and which closes it. The 2012 and 2015 rows cover an end put off by
    // carnival, and the 2014 row one that was not. AM, BA and PE have no season, and "sp", "S" and
    // the empty text match no state.
    const Case cases[] = {
        {"SP", At(2018, 1, 15, 12), true},
        {"SP", At(2018, 2, 17, 23, 59, 59), true},
        {"SP", At(2018, 2, 18, 12), false}, // third Sunday; carnival was 11 February
        {"SP", At(2017, 10, 14, 23, 59, 59), false},
        {"SP", At(2017, 10, 15), true}, // third Sunday of October 2017
        {"SP", At(2017, 10, 20), true},
        {"SP", At(2018, 10, 21), false}, // 2018 started in November
        {"SP", At(2018, 11, 1), false},
        {"SP", At(2018, 11, 3, 23, 59, 59), false},
        {"SP", At(2018, 11, 4), true},
        {"SP", At(2018, 11, 10), true},
        {"SP", At(2019, 2, 17), true}, // the last season's end is included
        {"SP", At(2019, 2, 17, 0, 0, 1), false},
        {"SP", At(2019, 12, 1), false},
        {"SP", At(2020, 1, 1), false},
        {"SP", At(2012, 2, 20), true}, // 19 February 2012 was carnival Sunday
        {"SP", At(2012, 2, 26), true},
        {"SP", At(2012, 2, 26, 0, 0, 1), false},
        {"RJ", At(2015, 2, 20), true}, // 15 February 2015 was carnival Sunday too
        {"RJ", At(2015, 2, 23), false},
        {"RJ", At(2014, 2, 20), false}, // 2014 ended on the third Sunday, 16 February
        {"DF", At(2017, 12, 10), true},
        {"MS", At(2016, 1, 1), true},
        {"AM", At(2018, 1, 15), false},
        {"BA", At(2018, 1, 15), false},
        {"PE", At(2016, 12, 25), false},
        {"sp", At(2018, 1, 15), false},
        {"S", At(2018, 1, 15), false},
        {"", At(2018, 1, 15), false},
        {"SP", At(2018, 7, 15), false},
    };
    for (const Case &c : cases) {
        int y, m, d, h, n, s, ms;
        // Decoded only to print the date readably when a case fails.
        DecodeDateTime(c.when, y, m, d, h, n, s, ms);
        EXPECT_EQ(IsHorarioDeVerao(QString::fromLatin1(c.uf), c.when), c.expected)
            << c.uf << " " << y << "-" << m << "-" << d << " " << h << ":" << n << ":" << s;
    }
}

// Uses no UseTz, because the state table reads neither the system's zone nor its clock.
TEST_F(LocalTimeOffset, StateTableMode)
{
    UseMode(tzPCN);
    struct Case {
        const char *uf;
        TDateTime when;
        const char *offset;
    };
    // January and July 2018 show the same state in and out of the season. "91" in January gets
    // DF's summer offset, while "EX" and lower-case "sp" are in no list and get -03:00 all year.
    // From 2020 on SP no longer changes, as the 2021 and 2023 rows show.
    const Case cases[] = {
        {"SP", At(2018, 1, 15), "-02:00"}, {"SP", At(2018, 7, 15), "-03:00"},
        {"MS", At(2018, 1, 15), "-03:00"}, {"MS", At(2018, 7, 15), "-04:00"},
        {"AM", At(2018, 1, 15), "-04:00"}, {"RO", At(2018, 1, 15), "-04:00"},
        {"BA", At(2018, 1, 15), "-03:00"}, {"PE", At(2018, 1, 15), "-03:00"},
        {"AC", At(2018, 1, 15), "-05:00"}, {"AC", At(2018, 7, 15), "-05:00"},
        {"91", At(2018, 1, 15), "-02:00"}, {"90", At(2018, 7, 15), "-03:00"},
        {"", At(2018, 1, 15), "-02:00"},   {"EX", At(2018, 1, 15), "-03:00"},
        {"sp", At(2018, 1, 15), "-03:00"}, {"SP", At(2021, 1, 15), "-03:00"},
        {"SP", At(2017, 12, 15), "-02:00"}, {"SP", At(2023, 12, 15), "-03:00"},
        {"AM", At(2017, 12, 15), "-04:00"}, {"AM", At(2023, 12, 15), "-04:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetUTC(QString::fromLatin1(c.uf), c.when), QString::fromLatin1(c.offset)) << c.uf;
}

// +01:00 is an offset the state table cannot give, so the answer can't have come from there.
TEST_F(LocalTimeOffset, ManualModeAnswersTheTextAsItStands)
{
    TTimeZoneConf unchecked;
    unchecked.SetModoDeteccao(tzManual);
    unchecked.SetTimeZoneStr(QStringLiteral("+01:00"));
    TimeZoneConf().Assign(unchecked);
    EXPECT_EQ(GetUTC(QStringLiteral("SP"), At(2018, 1, 15)), QStringLiteral("+01:00"));
}

TEST_F(LocalTimeOffset, ManualTextChecks)
{
    struct Case {
        const char *text, *message;
    };
    // Each text passes the checks before the one it is meant to fail: "03:00:" has six characters
    // and so reaches the sign check, "-03-00" passes length and sign. In "+-1:00" and "-03: 5" the
    // wrong character is no digit, which is reported as an hour or minute out of range.
    const Case cases[] = {
        {"-0300", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"-03:000", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"03:00:", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-0x:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"+-1:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
        {"-03: 5", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
    };
    for (const Case &c : cases) {
        TTimeZoneConf conf;
        conf.SetModoDeteccao(tzManual);
        // A valid text that differs from the refused ones, so the last check of the loop can see
        // that a failure changed nothing.
        conf.SetTimeZoneStr(QStringLiteral("-02:00"));
        try {
            conf.SetTimeZoneStr(QString::fromLatin1(c.text));
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error &e) {
            // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
        EXPECT_EQ(conf.TimeZoneStr(), QStringLiteral("-02:00")) << c.text;
    }

    TTimeZoneConf conf;
    conf.SetModoDeteccao(tzManual);
    // The outer limits. Hour and minute are checked apart from each other, so "-14:59" passes.
    for (const char *good : {"+14:00", "-14:59", "+00:00", "-03:30"}) {
        conf.SetTimeZoneStr(QString::fromLatin1(good));
        EXPECT_EQ(conf.TimeZoneStr(), QString::fromLatin1(good));
    }
    // Blanks are dealt with before the length check, so three of them give the system's offset and
    // no error.
    conf.SetTimeZoneStr(QStringLiteral("   "));
    EXPECT_EQ(conf.TimeZoneStr(), GetUTCSistema());
}

TEST_F(LocalTimeOffset, ModeChangesAndTextOutsideManual)
{
    TTimeZoneConf conf;
    conf.SetTimeZoneStr(QStringLiteral("-03:00")); // ignored outside tzManual
    EXPECT_TRUE(conf.TimeZoneStr().isEmpty());

    conf.SetModoDeteccao(tzManual);
    // The text given before the mode change was not kept, so entering tzManual finds it empty and
    // fills in the system's offset.
    EXPECT_EQ(conf.TimeZoneStr(), GetUTCSistema());
    conf.SetTimeZoneStr(QStringLiteral("+09:00"));
    conf.SetModoDeteccao(tzManual); // unchanged mode keeps the text
    EXPECT_EQ(conf.TimeZoneStr(), QStringLiteral("+09:00"));

    // Leaving tzManual discards "+09:00", and the next change of mode does not bring it back.
    conf.SetModoDeteccao(tzPCN);
    EXPECT_EQ(conf.ModoDeteccao(), tzPCN);
    EXPECT_TRUE(conf.TimeZoneStr().isEmpty());
    conf.SetModoDeteccao(tzSistema);
    EXPECT_TRUE(conf.TimeZoneStr().isEmpty());

    TTimeZoneConf copy;
    copy.Assign(conf);
    EXPECT_EQ(copy.ModoDeteccao(), tzSistema);
}

// The moment an authority's answer names, at the wall clock of its offset,
// is read at the clock the machine writes its documents in: a UTC machine
// sees Brasília's 10:16 as 13:16, São Paulo's sees it as it stands; a text
// without an offset, or with none valid, is taken as it stands.
TEST_F(LocalTimeOffset, AMomentOfAnAnswerIsReadAtTheMachinesClock)
{
    struct Case {
        const char *tz, *texto;
        // `lido` is the clock time as the text shows it, its offset left aside; `esperado` is the
        // same moment at the machine's clock.
        TDateTime lido, esperado;
    };
    // Each row goes through UTC: 10:16:05-03:00 is 13:16:05 UTC, which is 09:16:05 in Manaus and
    // 18:46:05 at +05:30. "-25:00" exceeds 14 hours, so FusoDoTexto answers empty and the time
    // stays. The last row shows that a zero date-time remains zero.
    const Case cases[] = {
        {"UTC0", "2024-05-10T10:16:05-03:00", At(2024, 5, 10, 10, 16, 5), At(2024, 5, 10, 13, 16, 5)},
        {"America/Sao_Paulo", "2024-05-10T10:16:05-03:00", At(2024, 5, 10, 10, 16, 5), At(2024, 5, 10, 10, 16, 5)},
        {"America/Sao_Paulo", "2024-05-10T13:16:05+00:00", At(2024, 5, 10, 13, 16, 5), At(2024, 5, 10, 10, 16, 5)},
        {"America/Sao_Paulo", "2024-05-10T13:16:05Z", At(2024, 5, 10, 13, 16, 5), At(2024, 5, 10, 10, 16, 5)},
        {"America/Manaus", "2024-05-10T10:16:05-03:00", At(2024, 5, 10, 10, 16, 5), At(2024, 5, 10, 9, 16, 5)},
        {"UTC0", "2024-05-31T23:30:00-03:00", At(2024, 5, 31, 23, 30), At(2024, 6, 1, 2, 30)},   // the next day
        {"IST-5:30", "2024-05-10T10:16:05-03:00", At(2024, 5, 10, 10, 16, 5), At(2024, 5, 10, 18, 46, 5)},
        {"UTC0", "2024-05-10T10:16:05", At(2024, 5, 10, 10, 16, 5), At(2024, 5, 10, 10, 16, 5)},
        {"UTC0", "2024-05-10T10:16:05-25:00", At(2024, 5, 10, 10, 16, 5), At(2024, 5, 10, 10, 16, 5)},
        {"UTC0", "", TDateTime(), TDateTime()},
    };
    for (const Case &c : cases) {
        UseTz(c.tz);
        const TDateTime lido = NoRelogioLocal(c.lido, FusoDoTexto(QString::fromLatin1(c.texto)));
        // Date-times are fractions of a day in a double, so the two shifts can leave a rounding
        // error; 1e-8 of a day is under a millisecond.
        EXPECT_NEAR(lido.Value, c.esperado.Value, 1e-8) << c.tz << " " << c.texto;
    }
    // The offset the documents are written with, when the settings fix one.
    UseTz("UTC0");
    TTimeZoneConf conf;
    conf.SetModoDeteccao(tzManual);
    conf.SetTimeZoneStr(QStringLiteral("-03:00"));
    TimeZoneConf().Assign(conf);
    // The machine is on UTC, yet 13:16:05 becomes 10:16:05: the target is the offset GetUTC
    // answers, not the system's.
    EXPECT_NEAR(NoRelogioLocal(At(2024, 5, 10, 13, 16, 5), QStringLiteral("+00:00")).Value,
                At(2024, 5, 10, 10, 16, 5).Value, 1e-8);
}

TEST_F(LocalTimeOffset, TheOffsetADateTimeTextEndsWith)
{
    // The blanks around one text are trimmed before its end is read. "-3:00" leaves 24 characters,
    // one short of a full date, time and offset, so it counts as none.
    const std::pair<const char *, const char *> cases[] = {
        {"2024-05-10T10:16:05-03:00", "-03:00"}, {"2024-05-10T10:16:05+05:30", "+05:30"},
        {"2024-05-10T10:16:05Z", "+00:00"},      {" 2024-05-10T10:16:05-02:00 ", "-02:00"},
        {"2024-05-10T10:16:05", ""},             {"2024-05-10", ""},
        {"2024-05-10T10:16:05-3:00", ""},        {"", ""},
    };
    // FusoDoTexto answers a null QString when there is no offset, which Qt holds equal to the
    // empty one expected here.
    for (const auto &[texto, fuso] : cases)
        EXPECT_EQ(FusoDoTexto(QString::fromLatin1(texto)), QString::fromLatin1(fuso)) << texto;
}
