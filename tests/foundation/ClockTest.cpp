// The program's clock: held, set and advanced by tests, with what falls due
// on the way run in order at its own time.
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/KLib.h"

namespace {

// Something due every period from first on, noting the readings it ran at.
class Every : public KClockWatcher {
public:
    Every(const char* name, int64_t first, int64_t period, std::vector<std::pair<const char*, int64_t>>& log)
        : m_name(name), m_due(first), m_period(period), m_log(log) {
        KClock::AddWatcher(this);
    }
    ~Every() override { KClock::RemoveWatcher(this); }
    int64_t NextDue() const override { return m_due; }
    void RunDue(int64_t now) override {
        m_log.emplace_back(m_name, KClock::Milliseconds());
        EXPECT_EQ(now, KClock::Milliseconds());
        m_due = m_period > 0 ? now + m_period : INT64_MAX;
    }

private:
    const char* m_name;
    int64_t m_due, m_period;
    std::vector<std::pair<const char*, int64_t>>& m_log;
};

TEST(Clock, AHeldClockStandsStillAndMovesOnlyWhenAdvanced) {
    KHeldClock clock(5000, 1'700'000'000);
    EXPECT_TRUE(KClock::IsHeld());
    EXPECT_EQ(KClock::Milliseconds(), 5000);
    EXPECT_EQ(KClock::Now(), 1'700'000'000);
    EXPECT_EQ(GetTickCount(), 5000u);  // the tick count is the clock's
    clock.Advance(1500);
    EXPECT_EQ(KClock::Milliseconds(), 6500);
    EXPECT_EQ(KClock::NowMilliseconds(), 1'700'000'001'500);
    EXPECT_EQ(KClock::Now(), 1'700'000'001);
    // Setting the wall clock does not move elapsed times.
    KClock::SetWall(1'600'000'000);
    EXPECT_EQ(KClock::Now(), 1'600'000'000);
    EXPECT_EQ(KClock::Milliseconds(), 6500);
    KClock::Advance(-10);  // time never goes back
    EXPECT_EQ(KClock::Milliseconds(), 6500);
}

TEST(Clock, ReleasedItReadsTheRealClocksAgain) {
    { KHeldClock clock(5, 86400); }
    EXPECT_FALSE(KClock::IsHeld());
    const int64_t a = KClock::Milliseconds();
    const int64_t b = KClock::Milliseconds();
    EXPECT_LE(a, b);
    EXPECT_GT(KClock::Now(), 1'600'000'000);  // not the held day of 1970
    // Advancing a free clock holds it at what it read.
    KClock::Advance(250);
    EXPECT_TRUE(KClock::IsHeld());
    EXPECT_GE(KClock::Milliseconds(), b + 250);
    KClock::Release();
}

TEST(Clock, TheDefaultTestDayIsTheFirstOfJuneAtTen) {
    KHeldClock clock;
    std::tm t = KClock::LocalNow();
    EXPECT_EQ(t.tm_year + 1900, 2024);
    EXPECT_EQ(t.tm_mon + 1, 6);
    EXPECT_EQ(t.tm_mday, 1);
    EXPECT_EQ(t.tm_hour, 10);
    EXPECT_EQ(t.tm_min, 0);
}

TEST(Clock, WhatFallsDueRunsInOrderEachAtItsOwnTime) {
    KHeldClock clock(1000, 0);
    std::vector<std::pair<const char*, int64_t>> log;
    Every fast("fast", 1300, 300, log);
    Every slow("slow", 1500, 1000, log);
    Every once("once", 1450, 0, log);
    clock.Advance(1000);  // up to 2000
    const std::vector<std::pair<const char*, int64_t>> expected{
        {"fast", 1300}, {"once", 1450}, {"slow", 1500}, {"fast", 1600}, {"fast", 1900}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(KClock::Milliseconds(), 2000);
    EXPECT_EQ(KClock::NowMilliseconds(), 1000);  // the wall clock moved as much
    log.clear();
    clock.Advance(200);  // due exactly at the end: runs
    EXPECT_EQ(log, (std::vector<std::pair<const char*, int64_t>>{{"fast", 2200}}));
}

}  // namespace
