// The date-time of the fiscal documents: a day count since 30 December 1899
// with the time of day as the fraction (0.5 is noon).
//
//   TDateTime d = EncodeDateTime(2021, 6, 11, 14, 30, 5, 0);
//   int y, m, day; DecodeDate(d, y, m, day);   // 2021, 6, 11
//   DateOf(d).Value == 44358.0
#pragma once

#include <compare>
#include <cstdint>

class QDateTime;
class QDate;

struct TDateTime {
    double Value = 0.0;

    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double v) : Value(v) {}
    constexpr auto operator<=>(const TDateTime &) const = default;
    constexpr bool IsZero() const { return Value == 0.0; }
};

constexpr double MSecsPerDay = 86400000.0;

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int minute, int second, int msec);

bool TryEncodeDate(int year, int month, int day, TDateTime &result);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &result);
// Raise EConvertError for an impossible date or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);

void DecodeDate(TDateTime dt, int &year, int &month, int &day);
void DecodeTime(TDateTime dt, int &hour, int &minute, int &second, int &msec);
void DecodeDateTime(TDateTime dt, int &year, int &month, int &day, int &hour, int &minute, int &second,
                    int &msec);
// 1 is Sunday, 7 is Saturday.
int DayOfWeek(TDateTime dt);

TDateTime DateOf(TDateTime dt);
TDateTime TimeOf(TDateTime dt);
// The local clock now, and today's date.
TDateTime Now();
TDateTime Date();

// Local clock values, without time zone.
TDateTime FromQDateTime(const QDateTime &dt);
TDateTime FromQDate(const QDate &d);
QDateTime ToQDateTime(TDateTime dt);
