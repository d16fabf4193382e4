/*
 * Keeps one list of attached dialogs and stands as a single watcher on the program clock for all
 * of them. The clock asks NextDue for the earliest due time and calls RunDue to fire; the due
 * times themselves stay in each dialog's timer map. The list holds plain pointers, so a dialog has
 * to be detached before it is destroyed.
 */
#include "platform/ClockTimers.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "foundation/Clock.h"
#include "platform/Dialog.h"

namespace {

class Schedule : public KClockWatcher {
public:
    void Attach(CDialog& dlg) {
        if (std::find(m_dialogs.begin(), m_dialogs.end(), &dlg) != m_dialogs.end()) return;
        // The watcher is registered when the list gets its first dialog; Detach removes it once
        // the list is empty.
        if (m_dialogs.empty()) KClock::AddWatcher(this);
        m_dialogs.push_back(&dlg);
    }
    void Detach(CDialog& dlg) {
        m_dialogs.erase(std::remove(m_dialogs.begin(), m_dialogs.end(), &dlg), m_dialogs.end());
        if (m_dialogs.empty()) KClock::RemoveWatcher(this);
    }
    bool IsAttached(const CDialog& dlg) const {
        return std::find(m_dialogs.begin(), m_dialogs.end(), &dlg) != m_dialogs.end();
    }

    int64_t NextDue() const override {
        // INT64_MAX is the answer when no dialog has a timer.
        int64_t due = INT64_MAX;
        for (const CDialog* dlg : m_dialogs) {
            for (const auto& [id, timer] : dlg->GetTimers()) due = std::min(due, timer.due);
        }
        return due;
    }

    // Fires the one timer due first (windows in the order they opened, then
    // timers by id); the clock then asks again.
    void RunDue(int64_t now) override {
        CDialog* which = nullptr;
        int timerId = 0;
        int64_t due = INT64_MAX;
        for (CDialog* dlg : m_dialogs) {
            for (const auto& [id, timer] : dlg->GetTimers()) {
                if (timer.due < due) {
                    due = timer.due;
                    which = dlg;
                    timerId = id;
                }
            }
        }
        // Fired after both loops have ended, because the handler may set or kill timers or detach
        // dialogs, which would upset the iteration.
        if (which && due <= now) which->DispatchTimer(timerId);
    }

private:
    std::vector<CDialog*> m_dialogs;
};

Schedule& TheSchedule() {
    static Schedule schedule;
    return schedule;
}

}  // namespace

namespace KClockTimers {
void Attach(CDialog& dlg) { TheSchedule().Attach(dlg); }
void Detach(CDialog& dlg) { TheSchedule().Detach(dlg); }
bool IsAttached(const CDialog& dlg) { return TheSchedule().IsAttached(dlg); }
}  // namespace KClockTimers
