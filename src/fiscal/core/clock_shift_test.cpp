#include "fiscal/core/clock_shift.h"

#include "fiscal/core/date_time.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

QDateTime Agora() { return ToQDateTime(Now()); }

// The program's clock reads the moment given (within a minute: a loaded
// machine may stall the test); a shift inside another gives the outer one
// back at its end, and the last the machine's clock.
TEST(ClockShift, TheProgramsClockRunsFromTheMomentGivenUntilTheShiftEnds)
{
    const QDateTime dia14(QDate(2026, 12, 14), QTime(12, 0));
    {
        const TClockShift fora(dia14);
        EXPECT_LE(qAbs(Agora().msecsTo(dia14)), 60000);
        EXPECT_EQ(ToQDateTime(Date()).date(), QDate(2026, 12, 14));
        {
            const TClockShift dentro(QDateTime(QDate(2027, 1, 4), QTime(8, 0)));
            EXPECT_EQ(ToQDateTime(Date()).date(), QDate(2027, 1, 4));
        }
        EXPECT_LE(qAbs(Agora().msecsTo(dia14)), 60000);
    }
    EXPECT_LE(qAbs(Agora().msecsTo(QDateTime::currentDateTime())), 60000);
}

} // namespace
