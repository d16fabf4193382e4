// Run under a display, e.g.
//   xvfb-run -a env GDK_BACKEND=x11 NO_AT_BRIDGE=1 build/bin/bench_athletelist
// The athlete list of a long-jump flight of 255 athletes in its second
// round: the median (and worst) time from opening the list until it is
// shown and drawn, and from a click on the athlete up (the data-entry
// screen standing in stores a mark at once) until the list has chosen who
// is up next and is drawn again. Goal: shown within 150 ms, the return
// within 15 ms.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/Timing.h"
#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "model/AttemptEntry.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "platform/WxTestDriver.h"
#include "resources/AthleteListIds.h"
#include "resources/Defaults.h"
#include "screens/AthleteListDlg.h"
#include "shell/Openers.h"

namespace {

using Clock = BenchClock;

constexpr int kRuns = 15;
constexpr int kReturnsPerRun = 10;
constexpr int kAthletes = 255;

double Worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void BuildFlight(CTarsionDoc& doc) {
    doc.m_events.RemoveAll();
    const int e = doc.AddEvent(101, 1, 1);
    doc.m_events[e].m_strName = u"Long Jump";
    doc.m_events[e].m_rounds[0].m_nType = EventTypeLongJump;
    CTSFlight& flight = doc.m_events[e].m_rounds[0].m_flights[0];
    flight.m_horizontal.m_nFinalAttempts = 6;
    flight.m_horizontal.m_bFinalPhase = 1;
    for (int i = 0; i < kAthletes; ++i) {
        CAthlete& a = flight.m_athletes[flight.AddAthlete()];
        a.m_strID = Format(u"%d", 100 + i);
        a.m_strLastName = Format(u"Runner%03d", i);
        a.m_strFirstName = u"Ann";
        a.m_strAffiliation = u"Lakeside Athletic Club";
        a.m_nOrder = i + 1;
        a.m_nStatus = i % 17 == 5 ? StatusNotCheckedIn : StatusCheckedIn;
        CMark m;
        m.m_dMark = 6.0 + (i % 50) * 0.02;
        if (a.m_nStatus == StatusCheckedIn) a.m_marks.Add(m);
    }
    doc.m_bRebuildOrder = 1;
    doc.m_bRecomputeUp = 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string why;
    if (!KWx::Start(argc, argv, &why)) {
        std::fprintf(stderr, "bench_athletelist needs a display: %s\n", why.c_str());
        return 1;
    }
    theRegistry = CreateDefaultRegistry();
    SetTextLookup([](const CString& key) { return StoreText(key); });
    // The data-entry screen: a mark for the athlete's next attempt at once.
    KOpeners::Replace(KWindow::HorizontalData, [](KOpenRequest& r) {
        const int next = r.flight.Athlete(*r.doc, r.athlete).m_marks.GetSize();
        RecordMark(*r.doc, r.flight, r.athlete, next, 6.5, KEntrySource::Hand);
        return IDOK;
    });

    CTarsionDoc doc;
    std::vector<double> shown, returns;
    bool failed = false;
    for (int run = 0; run < kRuns && !failed; ++run) {
        BuildFlight(doc);
        CAthleteListDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
        const auto opened = Clock::now();
        KModal::Push([&](CDialog& d) {
            d.UpdateWindow();
            shown.push_back(Ms(Clock::now() - opened));
            KWx::ProcessEvents(20);
            for (int k = 0; k < kReturnsPerRun; ++k) {
                const int up = doc.m_events[0].m_rounds[0].m_flights[0].m_upSlots[UpSlotUp];
                if (up < 0) {
                    failed = true;
                    break;
                }
                const auto before = Clock::now();
                KUi::GridClick(d, IDC_LIST_GRID, up + 1, 2);
                d.UpdateWindow();
                returns.push_back(Ms(Clock::now() - before));
            }
            KUi::CloseBox(d);
        });
        KWx::StartWatchdog(30000, [&dlg] { dlg.EndDialog(-2); });
        const int result = dlg.DoModal();
        KWx::StopWatchdog();
        if (result != 1) failed = true;
    }
    if (failed || shown.empty() || returns.empty()) {
        std::fprintf(stderr, "the list did not run its flight\n");
        KWx::Stop();
        return 1;
    }
    std::printf("athletelist_255_shown_median: %.3f ms\n", Median(shown));
    std::printf("athletelist_255_shown_worst: %.3f ms\n", Worst(shown));
    std::printf("athletelist_return_median: %.3f ms\n", Median(returns));
    std::printf("athletelist_return_worst: %.3f ms\n", Worst(returns));
    KWx::Stop();
    delete theRegistry;
    theRegistry = nullptr;
    return 0;
}
