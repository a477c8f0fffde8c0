/*
 * Checks that nested catchers take over termination one inside the other and that, once both are
 * gone, the process exits with code 0.
 */
#include "platform/ui/terminate.h"

#include <gtest/gtest.h>

TEST(TerminateApplication, TheCatcherCountsCallsAndTheDefaultEndsTheProcess)
{
    {
        TerminateCatcher outer;
        {
            TerminateCatcher inner;
            TerminateApplication();
            EXPECT_EQ(inner.Calls(), 1);
        }
        TerminateApplication();
        EXPECT_EQ(outer.Calls(), 1);
    }
    EXPECT_EXIT(TerminateApplication(), testing::ExitedWithCode(0), "");
}
