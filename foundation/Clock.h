// The program's clock: every elapsed time and every current time the
// program reads comes from here. Milliseconds() is monotonic (it never
// jumps when the wall clock is set); Now() is the wall clock.
//
// Tests hold the clock: it then stands still at the readings they choose
// and moves only when they advance it. Things that run at given times of
// the monotonic clock (the window layer's timers) watch it and run, in
// order, whatever falls due while it is advanced.
#pragma once

#include <cstdint>
#include <ctime>

// What falls due at given times of the monotonic clock.
class KClockWatcher {
public:
    virtual ~KClockWatcher() = default;
    // The earliest time something is due, or INT64_MAX when nothing is.
    virtual int64_t NextDue() const = 0;
    // Runs what is due at now (the clock reads now meanwhile).
    virtual void RunDue(int64_t now) = 0;
};

namespace KClock {

// Milliseconds since an arbitrary start, monotonic.
int64_t Milliseconds();
// The wall clock: seconds since 1970-01-01 00:00 UTC, and in milliseconds.
int64_t Now();
int64_t NowMilliseconds();
// The local time of a wall-clock reading; false when it has none.
bool LocalTime(int64_t seconds, std::tm* out);
std::tm LocalNow();

// Stops the clock at its current readings (the real ones, or the held
// ones when it is held already).
void Hold();
// Holds the clock at these readings.
void Set(int64_t milliseconds, int64_t wallSeconds);
// Sets the wall clock of a held clock (the monotonic reading stays).
void SetWall(int64_t wallSeconds);
// Moves a held clock (holding it first when it runs free) by ms on both
// readings; whatever falls due on the way runs at its own time.
void Advance(int64_t ms);
// Back to the real clocks.
void Release();
bool IsHeld();

void AddWatcher(KClockWatcher* watcher);
void RemoveWatcher(KClockWatcher* watcher);

}  // namespace KClock

// Holds the clock while it lives (for tests); by default at a fixed day,
// 2024-06-01 10:00:00 local time, one hour after an arbitrary start.
class KHeldClock {
public:
    KHeldClock();
    KHeldClock(int64_t milliseconds, int64_t wallSeconds);
    ~KHeldClock();
    KHeldClock(const KHeldClock&) = delete;
    KHeldClock& operator=(const KHeldClock&) = delete;
    void Advance(int64_t ms) { KClock::Advance(ms); }
};
