// Run under a display, e.g.
//   xvfb-run -a env GDK_BACKEND=x11 NO_AT_BRIDGE=1 build/bin/bench_entry
// The mark and wind keypad as officials type on it: the median time from a
// key press (through the toolkit's own key event) until the display shows
// the new entry drawn, and from the Enter key until the keypad has stored
// the mark and closed. Goal: each under 10 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "platform/Backend.h"
#include "platform/WxTestDriver.h"
#include "resources/Defaults.h"
#include "resources/EntryToolsIds.h"
#include "screens/DataEntryDlg.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 50;
constexpr int kKeysPerRun = 8;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
    std::string why;
    if (!KWx::Start(argc, argv, &why)) {
        std::fprintf(stderr, "bench_entry needs a display: %s\n", why.c_str());
        return 1;
    }
    theRegistry = CreateDefaultRegistry();
    SetTextLookup([](const CString& key) { return StoreText(key); });

    CTarsionDoc doc;
    const int e = doc.AddEvent(101, 1, 1);
    doc.m_events[e].m_strName = u"Long Jump";
    doc.m_events[e].m_rounds[0].m_nType = EventTypeLongJump;
    CTSFlight& flight = doc.m_events[e].m_rounds[0].m_flights[0];
    CAthlete& athlete = flight.m_athletes[flight.AddAthlete()];
    athlete.m_strLastName = u"Smith";
    athlete.m_nStatus = StatusCheckedIn;

    std::vector<double> keys, enters;
    // "7.65", Back four times, and so on: the display changes with every key.
    const char16_t typed[kKeysPerRun] = {u'7', u'.', u'6', u'5', u'\b', u'\b', u'\b', u'\b'};
    for (int run = 0; run < kRuns; ++run) {
        athlete.m_marks.RemoveAll();
        CDataEntryDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = dlg.m_nAthlete = 0;
        dlg.m_nAttempt = 0;
        Clock::time_point enter;
        KModal::Push([&](CDialog& d) {
            KWx::ProcessEvents(20);
            for (char16_t ch : typed) {
                const auto before = Clock::now();
                if (ch == u'\b')
                    KWx::SendKey(d, VK_BACK);
                else
                    KWx::SendChar(d, ch);
                d.UpdateWindow();  // the display drawn before the time is taken
                keys.push_back(Ms(Clock::now() - before));
            }
            for (char16_t ch : std::u16string(u"8.12")) KWx::SendChar(d, ch);
            enter = Clock::now();
            KWx::SendKey(d, VK_RETURN);
        });
        KWx::StartWatchdog(20000, [&dlg] { dlg.EndDialog(-2); });
        const int result = dlg.DoModal();
        const auto closed = Clock::now();
        KWx::StopWatchdog();
        if (result != IDOK || athlete.m_marks.GetSize() != 1) {
            std::fprintf(stderr, "run %d did not store its mark\n", run + 1);
            KWx::Stop();
            return 1;
        }
        enters.push_back(Ms(closed - enter));
    }
    std::printf("keypad_key_to_display_median: %.3f ms\n", Median(keys));
    std::printf("keypad_key_to_display_worst: %.3f ms\n", Worst(keys));
    std::printf("keypad_enter_to_closed_median: %.3f ms\n", Median(enters));
    std::printf("keypad_enter_to_closed_worst: %.3f ms\n", Worst(enters));
    KWx::Stop();
    delete theRegistry;
    theRegistry = nullptr;
    return 0;
}
