/*
 * Converts between calendar fields and a number whose whole part counts days from 1899-12-30 and
 * whose fraction is the time of day. Encoding validates first and then counts days; decoding goes
 * through Split, so date, time and weekday agree on how a value is rounded. The current moment is
 * the system clock plus a process-wide shift, which a TClockShift object sets for its lifetime.
 */
#include "fiscal/core/date_time.h"

#include "fiscal/core/clock_shift.h"
#include "fiscal/core/convert_error.h"

#include <QDateTime>

#include <atomic>
#include <cmath>

namespace {

// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr int64_t DateDelta = 693594;
// Days from 1899-12-30 to 1970-01-01.
constexpr int64_t UnixDelta = 25569;

// The month must be 1 to 12, since it indexes the table; TryEncodeDate checks that first. For
// 1899-12-30 the sum is 692770 + 474 - 18 + 4 + 334 + 30 = 693594, which is DateDelta.
int64_t DaysFromCivil(int y, int m, int d)
{
    // Proleptic Gregorian day number, 0001-01-01 = 1.
    int64_t yy = y - 1;
    static const int cumulative[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int64_t days = yy * 365 + yy / 4 - yy / 100 + yy / 400 + cumulative[m - 1] + d;
    // The leap day of the year itself counts only from March on.
    if (m > 2 && IsLeapYear(y))
        ++days;
    return days;
}

// Whole milliseconds of the time of day, rounded as the platform does.
int64_t TimeMSecs(TDateTime dt)
{
    // The fraction is taken without its sign, so -1.25 is 06:00 on day -1. Rounding can yield a
    // full day, which Split has to carry.
    double frac = std::fabs(dt.Value - std::trunc(dt.Value));
    int64_t ms = static_cast<int64_t>(std::llround(frac * MSecsPerDay));
    return ms;
}

// Day and time split so that rounding the milliseconds up to a whole day
// moves to the next day.
void Split(TDateTime dt, int64_t &day, int64_t &msecs)
{
    // Beyond the years 1 to 9999 (and NaN) there is no date: decode as day 0.
    if (!(std::fabs(dt.Value) <= 3.0e6)) {
        day = msecs = 0;
        return;
    }
    day = static_cast<int64_t>(std::trunc(dt.Value));
    msecs = TimeMSecs(dt);
    // For example, 0.9999999999 rounds to 86400000 ms and becomes day 1 at midnight.
    if (msecs >= static_cast<int64_t>(MSecsPerDay)) {
        msecs -= static_cast<int64_t>(MSecsPerDay);
        day += dt.Value < 0 ? -1 : 1;
    }
}

} // namespace

bool IsLeapYear(int year) { return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An unknown month has 0 days; the check also guards the table index.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second, int msec)
{
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && msec >= 0 &&
           msec < 1000;
}

bool TryEncodeDate(int year, int month, int day, TDateTime &result)
{
    if (!IsValidDate(year, month, day))
        return false;
    // 1970-01-01 gives 25569; a refused date leaves result untouched.
    result = TDateTime(static_cast<double>(DaysFromCivil(year, month, day) - DateDelta));
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &result)
{
    if (!IsValidTime(hour, minute, second, msec))
        return false;
    // 14:30 is 52200000 ms, about 0.604 of a day.
    const int64_t ms = ((int64_t{hour} * 60 + minute) * 60 + second) * 1000 + msec;
    result = TDateTime(static_cast<double>(ms) / MSecsPerDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime r;
    if (!TryEncodeTime(hour, minute, second, msec, r))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const TDateTime d = EncodeDate(year, month, day);
    const TDateTime t = EncodeTime(hour, minute, second, msec);
    // Before the zero day the time still counts forward from midnight.
    return TDateTime(d.Value >= 0 ? d.Value + t.Value : d.Value - t.Value);
}

void DecodeDate(TDateTime dt, int &year, int &month, int &day)
{
    int64_t dayNo = 0, ms = 0;
    Split(dt, dayNo, ms);
    // Days before 0001-01-01 have no calendar date and give all zeros, which callers must expect
    // before using month as an index.
    if (dayNo + DateDelta <= 0) {
        year = month = day = 0;
        return;
    }
    // Civil date from a day count (H. Hinnant's algorithm, epoch 0000-03-01).
    const int64_t z = dayNo - UnixDelta + 719468;
    // One era is 400 years; the adjustment makes the division round down for negative z. For day
    // 0, z is 693899, era 4, yoe 299, doy 304 and mp 9, which gives 30 December 1899.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months are counted from March, so 10 and 11 are January and February and belong to the
    // following civil year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

void DecodeTime(TDateTime dt, int &hour, int &minute, int &second, int &msec)
{
    int64_t dayNo = 0, ms = 0;
    Split(dt, dayNo, ms);
    msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    second = static_cast<int>(ms % 60);
    ms /= 60;
    minute = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

void DecodeDateTime(TDateTime dt, int &year, int &month, int &day, int &hour, int &minute, int &second, int &msec)
{
    // Both calls split the same value, so a time rounded up to midnight comes with the next day's
    // date.
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, minute, second, msec);
}

int DayOfWeek(TDateTime dt)
{
    int64_t dayNo = 0, ms = 0;
    Split(dt, dayNo, ms);
    // Day 0 (1899-12-30) was a Saturday.
    int64_t w = (dayNo + 6) % 7;
    // The remainder keeps the sign of a negative day number. The result is 1 for Sunday to 7 for
    // Saturday: day 44358 leaves 5 and gives 6, a Friday.
    if (w < 0)
        w += 7;
    return static_cast<int>(w) + 1;
}

TDateTime DateOf(TDateTime dt)
{
    int64_t dayNo = 0, ms = 0;
    Split(dt, dayNo, ms);
    return TDateTime(static_cast<double>(dayNo));
}

TDateTime TimeOf(TDateTime dt)
{
    int64_t dayNo = 0, ms = 0;
    Split(dt, dayNo, ms);
    return TDateTime(static_cast<double>(ms) / MSecsPerDay);
}

TDateTime FromQDate(const QDate &d)
{
    // An invalid date gives a default value, but a valid one outside the years 1 to 9999 raises in
    // EncodeDate.
    if (!d.isValid())
        return TDateTime();
    return EncodeDate(d.year(), d.month(), d.day());
}

TDateTime FromQDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return TDateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    // The fields are taken as they stand; the time zone is not kept.
    return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

QDateTime ToQDateTime(TDateTime dt)
{
    int y, m, d, h, n, s, z;
    DecodeDateTime(dt, y, m, d, h, n, s, z);
    // A value before year 1 decodes to zeros and so yields an invalid QDateTime.
    return QDateTime(QDate(y, m, d), QTime(h, n, s, z));
}

namespace {
// Milliseconds added to the system clock, shared by all threads; 0 means real time.
std::atomic<qint64> g_clockShiftMs{0};
} // namespace

// The shift is an offset, so shifted time keeps running.
TDateTime Now() { return FromQDateTime(QDateTime::currentDateTime().addMSecs(g_clockShiftMs.load())); }

TClockShift::TClockShift(const QDateTime &moment)
    : previous_(g_clockShiftMs.exchange(QDateTime::currentDateTime().msecsTo(moment)))
{
}

// Restores the shift found at construction, so nested objects must be destroyed in reverse order.
TClockShift::~TClockShift() { g_clockShiftMs.store(previous_); }

TDateTime Date() { return DateOf(Now()); }
