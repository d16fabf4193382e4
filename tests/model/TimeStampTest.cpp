// The records' time stamps come from the program clock, so a test can say
// what "now" is.
#include <gtest/gtest.h>

#include "foundation/Clock.h"
#include "model/TimeValue.h"

namespace {

TEST(TimeStamp, NowIsTheProgramClocksWallTime) {
    KHeldClock clock;
    const CTime start = CTime::GetCurrentTime();
    EXPECT_EQ(start.GetYear(), 2024);
    EXPECT_EQ(start.GetHour(), 10);
    clock.Advance(61 * 60 * 1000);  // 61 minutes later
    EXPECT_EQ(CTime::GetCurrentTime() - start, 61 * 60);
    EXPECT_EQ(CTime::GetCurrentTime().GetMinute(), 1);
}

}  // namespace
