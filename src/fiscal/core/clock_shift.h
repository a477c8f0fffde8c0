// Tests: the program's clock (Now() and Date() of date_time.h) set to
// another moment while a TClockShift lives; it reads `moment` at the shift's
// making and goes on from there, so the program starts on another day.
//
//   const TClockShift dia(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
//   ToQDateTime(Date()).date();   // 14/12/2026
#pragma once

class QDateTime;

class TClockShift {
public:
    explicit TClockShift(const QDateTime &moment);
    ~TClockShift();
    TClockShift(const TClockShift &) = delete;
    TClockShift &operator=(const TClockShift &) = delete;

private:
    long long previous_;
};
