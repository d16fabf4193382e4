// The preferences sheet's part of the screens benchmark: the sheet opens on
// every Alt+O; the time from the start of its modal run until it is drawn on
// the General tab (median of many runs, and the first run), and the time of
// a tab change until the new page is drawn.
#include "bench/screens/Preferences.h"

#include <cstdio>
#include <vector>

#include "bench/common/Timing.h"
#include "foundation/Registry.h"
#include "model/TarsionDoc.h"
#include "platform/WxTestDriver.h"
#include "resources/Defaults.h"
#include "resources/PreferencesIds.h"
#include "shell/PreferencesSheet.h"

namespace {

using Clock = BenchClock;
constexpr int kRuns = 30;
constexpr double kGoalMs = 150;  // the sheet opens on every Alt+O

class TimedSheet : public CPreferencesSheet {
public:
    TimedSheet(CTarsionDoc* doc, Clock::time_point start) : CPreferencesSheet(u"Options", doc, nullptr), m_start(start) {}

    void OnIdle() override {
        CPreferencesSheet::OnIdle();
        if (m_bDone || !KWx::HasBeenPainted(*this)) return;
        m_bDone = true;
        UpdateWindow();
        m_shown = Ms(Clock::now() - m_start);
        const auto before = Clock::now();
        SetActivePage(4);
        UpdateWindow();
        m_tabChange = Ms(Clock::now() - before);
        EndDialog(IDCANCEL);
    }

    Clock::time_point m_start;
    bool m_bDone = false;
    double m_shown = 0;
    double m_tabChange = 0;
};

}  // namespace

bool BenchPreferences() {
    KRegistry* previous = theRegistry;
    theRegistry = CreateDefaultRegistry();
    CTarsionDoc doc;
    std::vector<double> shown, changes;
    double first = 0;
    bool ok = true;
    for (int run = 0; run < kRuns && ok; ++run) {
        thePreferencesTab = 2;
        TimedSheet sheet(&doc, Clock::now());
        KWx::StartWatchdog(20000, [&sheet] { sheet.EndDialog(-2); });
        ok = sheet.DoModal() == IDCANCEL;
        KWx::StopWatchdog();
        if (!ok) std::fprintf(stderr, "preferences run %d did not finish\n", run + 1);
        if (run == 0) first = sheet.m_shown;
        shown.push_back(sheet.m_shown);
        changes.push_back(sheet.m_tabChange);
    }
    delete theRegistry;
    theRegistry = previous;
    if (!ok) return false;
    std::printf("preferences_shown_median: %.2f ms\n", Median(shown));
    std::printf("preferences_shown_first_run: %.2f ms\n", first);
    std::printf("preferences_shown_of_goal: %.2f x\n", Median(shown) / kGoalMs);
    std::printf("preferences_tab_change_median: %.2f ms\n", Median(changes));
    return true;
}
