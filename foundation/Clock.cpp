/*
 * Gives the program its monotonic and wall time, from the system clocks or, while held, from two
 * stored readings that stand still. One mutex-guarded state keeps the readings and the watcher
 * list. Advance moves both readings together and stops at each watcher's due time to run it.
 * KHeldClock holds the clock for its own lifetime.
 */
#include "foundation/Clock.h"

#include <time.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

namespace {

struct ClockState {
    std::mutex lock;
    bool held = false;
    int64_t ms = 0;      // the held monotonic reading
    int64_t wallMs = 0;  // the held wall clock, in milliseconds
    std::vector<KClockWatcher*> watchers;
};

// Built on first use, so code that runs during static initialisation can already ask for the time.
ClockState& State() {
    static ClockState state;
    return state;
}

int64_t RealMonotonic() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t RealWallMs() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Seconds of a wall reading in milliseconds, rounded down (also before 1970).
int64_t FloorSeconds(int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

}  // namespace

namespace KClock {

int64_t Milliseconds() {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.held ? s.ms : RealMonotonic();
}

int64_t NowMilliseconds() {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.held ? s.wallMs : RealWallMs();
}

int64_t Now() { return FloorSeconds(NowMilliseconds()); }

bool LocalTime(int64_t seconds, std::tm* out) {
    const time_t t = time_t(seconds);
    return localtime_r(&t, out) != nullptr;
}

std::tm LocalNow() {
    std::tm t{};
    LocalTime(Now(), &t);
    return t;
}

void Hold() {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // A second Hold keeps the stored readings. Advance relies on this when it calls Hold on a
    // clock that is held already.
    if (s.held) return;
    s.ms = RealMonotonic();
    s.wallMs = RealWallMs();
    s.held = true;
}

void Set(int64_t milliseconds, int64_t wallSeconds) {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.held = true;
    s.ms = milliseconds;
    s.wallMs = wallSeconds * 1000;
}

void SetWall(int64_t wallSeconds) {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // A free-running clock is stopped first at its present monotonic reading, so only the wall
    // time jumps.
    if (!s.held) {
        s.ms = RealMonotonic();
        s.held = true;
    }
    s.wallMs = wallSeconds * 1000;
}

// Held at 1000 with ms 500 and a watcher due at 1200, the clock goes to 1200, runs the watcher,
// then goes on to 1500. A negative ms counts as 0, which still runs what is already due.
void Advance(int64_t ms) {
    if (ms < 0) ms = 0;
    Hold();
    ClockState& s = State();
    int64_t target = 0;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        target = s.ms + ms;
    }
    // Whatever falls due on the way runs at its own time, earliest first.
    for (;;) {
        // The list is copied afresh on each pass and the watchers are called without the lock. The
        // mutex is not recursive, so a watcher that reads the clock or adds and removes watchers
        // would otherwise deadlock.
        std::vector<KClockWatcher*> watchers;
        {
            std::lock_guard<std::mutex> guard(s.lock);
            watchers = s.watchers;
        }
        KClockWatcher* next = nullptr;
        int64_t due = INT64_MAX;
        for (KClockWatcher* w : watchers) {
            const int64_t d = w->NextDue();
            // Strictly less: on a tie the watcher added first runs first, and INT64_MAX never
            // selects one.
            if (d < due) {
                due = d;
                next = w;
            }
        }
        if (!next || due > target) break;
        {
            std::lock_guard<std::mutex> guard(s.lock);
            // An overdue watcher runs at the present reading, since the clock never steps back for
            // it.
            if (due > s.ms) {
                s.wallMs += due - s.ms;
                s.ms = due;
            }
            due = s.ms;
        }
        // RunDue has to move the watcher's next due time past target in the end, or this loop does
        // not finish.
        next->RunDue(due);
    }
    std::lock_guard<std::mutex> guard(s.lock);
    // A watcher may have moved the clock beyond target itself; then it stays there.
    if (target > s.ms) {
        s.wallMs += target - s.ms;
        s.ms = target;
    }
}

void Release() {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.held = false;
}

bool IsHeld() {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.held;
}

void AddWatcher(KClockWatcher* watcher) {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (std::find(s.watchers.begin(), s.watchers.end(), watcher) == s.watchers.end()) s.watchers.push_back(watcher);
}

void RemoveWatcher(KClockWatcher* watcher) {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.watchers.erase(std::remove(s.watchers.begin(), s.watchers.end(), watcher), s.watchers.end());
}

}  // namespace KClock

namespace {

int64_t DefaultTestDay() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 1;
    t.tm_hour = 10;
    // Lets mktime work out whether daylight saving applies, so the hour is 10 in local time either
    // way.
    t.tm_isdst = -1;
    return int64_t(mktime(&t));
}

}  // namespace

KHeldClock::KHeldClock() : KHeldClock(3'600'000, DefaultTestDay()) {}

KHeldClock::KHeldClock(int64_t milliseconds, int64_t wallSeconds) { KClock::Set(milliseconds, wallSeconds); }

// Releases outright: a hold taken before this object was made ends here too.
KHeldClock::~KHeldClock() { KClock::Release(); }
