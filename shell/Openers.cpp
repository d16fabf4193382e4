/*
 * Keeps one opener function for each KWindow value in a table guarded by a mutex, and runs it when
 * that window is asked for. Provide fills an empty slot, Replace swaps whatever is there, and Open
 * copies the opener out under the lock before calling it. The functions check the range first, so
 * a value such as KWindow::Count never reaches the array.
 */
#include "shell/Openers.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <string>

#include "foundation/Seam.h"

namespace {

struct Table {
    std::mutex lock;
    std::array<KOpener, size_t(KWindow::Count)> openers;
};

// Built on first use: screens provide their openers while their library loads.
Table& TheTable() {
    static Table table;
    return table;
}

bool InRange(KWindow window) { return int(window) >= 0 && int(window) < int(KWindow::Count); }

}  // namespace

namespace KOpeners {

bool Provide(KWindow window, KOpener opener) {
    // An empty opener is refused too, because an empty slot is what marks a window as not
    // provided.
    if (!InRange(window) || !opener) return false;
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    KOpener& slot = t.openers[size_t(window)];
    // The first opener stays in place. NameOf takes no lock, so calling it while the guard is held
    // cannot deadlock.
    if (slot) {
        std::fprintf(stderr, "Tarsion: a second opener for the window %s was refused\n", NameOf(window));
        return false;
    }
    slot = std::move(opener);
    return true;
}

KOpener Replace(KWindow window, KOpener opener) {
    if (!InRange(window)) return {};
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    KOpener previous = std::move(t.openers[size_t(window)]);
    t.openers[size_t(window)] = std::move(opener);
    return previous;
}

bool IsProvided(KWindow window) {
    if (!InRange(window)) return false;
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    return bool(t.openers[size_t(window)]);
}

int Open(KWindow window, KOpenRequest& request) {
    KOpener opener;
    if (InRange(window)) {
        Table& t = TheTable();
        std::lock_guard<std::mutex> guard(t.lock);
        // A copy, so a Replace during the call cannot destroy the function that is running.
        opener = t.openers[size_t(window)];
    }
    // The opener runs without the lock: the window it opens opens others.
    if (!opener) {
        KSeams::NoteStandInCall(std::string("Openers::") + NameOf(window));
        return SeamNotAvailable;
    }
    return opener(request);
}

const char* NameOf(KWindow window) {
    // Names stand in the order of the enum. The assertion below compares only the counts, so a new
    // window needs its name at the same position as its enum value.
    static const char* const names[] = {
        "AthleteList",     "CheckInFlight",     "CheckInRound",   "AddEditAthlete",    "HorizontalData",
        "VerticalData",    "ResetAthleteTimer", "Keypad",         "DistancePicker",    "MarkConversion",
        "ConversionTable", "BoardPicker",       "ReviewMarks",    "LaserComponents",   "PassPrompt",
        "BarHeights",      "AthleteStatus",     "AthleteSuspend", "Standings",         "HorizontalSetup",
        "VerticalSetup",   "JumpOffSetup",      "Transfer",       "ScoreboardMessage", "LaserControlsSetup",
    };
    static_assert(sizeof(names) / sizeof(names[0]) == size_t(KWindow::Count), "one name for every window");
    return InRange(window) ? names[int(window)] : "Unknown";
}

}  // namespace KOpeners
