// The athlete list's tests share a long-jump flight, a held clock, the
// message boxes answered and noted by key, and stand-ins for the windows
// the list opens (data-entry screens, status dialogs), which note each
// opening and act as the test says.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/Clock.h"
#include "model/AttemptEntry.h"
#include "platform/TestDriver.h"
#include "resources/AthleteListIds.h"
#include "screens/AthleteListDlg.h"
#include "shell/Openers.h"
#include "tests/support/ScreenTest.h"

struct KOpened {
    KWindow window;
    int athlete;
    int mode;
    int value;
    bool operator==(const KOpened&) const = default;
};

class AthleteListFixture : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Questions get the test's answer; a box with OK alone its OK.
        AnswerMessageBoxes([this](const CString&, unsigned type, const CString& key) {
            messages.push_back(ToUtf8(key));
            return (type & MB_TYPEMASK) == MB_OK ? IDOK : answer;
        });
        for (KWindow w : {KWindow::HorizontalData, KWindow::VerticalData, KWindow::AthleteStatus,
                          KWindow::AthleteSuspend, KWindow::CheckInFlight})
            m_saved[w] = KOpeners::Replace(w, [this, w](KOpenRequest& r) {
                opened.push_back({w, r.athlete, r.mode, r.value});
                return onScreen ? onScreen(r) : IDOK;
            });
    }
    void TearDown() override {
        for (auto& [w, opener] : m_saved) KOpeners::Replace(w, opener);
        ScreenTest::TearDown();
    }

    // A long jump of athletes "A".."D" (orders 1-4, checked in) with three
    // attempts, in simple mode.
    CTSFlight& LongJump(int athletes = 4, int attempts = 3) {
        MeetBuilder b(doc);
        b.Event(101, "Long Jump", EventTypeLongJump);
        static const char* const names[][3] = {{"11", "Adams", "Ann"}, {"12", "Brown", "Bea"}, {"13", "Clark", "Cy"},
                                               {"14", "Dunn", "Di"},   {"15", "Evans", "Ed"},  {"16", "Ford", "Flo"}};
        for (int i = 0; i < athletes; ++i) b.Athlete(names[i][0], names[i][1], names[i][2], "Lakeside");
        CTSFlight& f = b.CurrentFlight();
        f.m_horizontal.m_nFinalAttempts = attempts;
        f.m_horizontal.m_bFinalPhase = 1;
        return f;
    }
    CTSFlight& Flight() { return doc.m_events[0].m_rounds[0].m_flights[0]; }

    // A stand-in data-entry screen that jumps: the athlete's next attempt
    // gets a mark on the road every attempt takes.
    int Jump(KOpenRequest& r, double mark = 6.5) {
        const int next = r.flight.Athlete(*r.doc, r.athlete).m_marks.GetSize();
        RecordMark(*r.doc, r.flight, r.athlete, next, mark, KEntrySource::Hand);
        return IDOK;
    }

    // Runs the list of the first flight as an official.
    int RunList(std::function<void(CAthleteListDlg&)> asUser, KFlightRef flight = KFlightRef(0, 0, 0)) {
        CAthleteListDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = flight.event;
        dlg.m_nRound = flight.round;
        dlg.m_nFlight = flight.flight;
        return RunAsUser(dlg, [&](CDialog&) {
            asUser(dlg);
            if (dlg.IsModalRunning()) KUi::CloseBox(dlg);
        });
    }

    // The pictures of the status column, row by row.
    static std::vector<int> Pictures(CAthleteListDlg& d) {
        std::vector<int> out;
        for (int r = 1; r < d.m_grid.GetRowCount(); ++r) out.push_back(d.m_grid.GetItemImage(r, 0));
        return out;
    }
    static std::vector<std::string> Column(CAthleteListDlg& d, int col) {
        std::vector<std::string> out;
        for (int r = 1; r < d.m_grid.GetRowCount(); ++r) out.push_back(ToUtf8(d.m_grid.GetItemText(r, col)));
        return out;
    }
    static std::string Caption(CAthleteListDlg& d) { return ToUtf8(KUi::Text(d, IDC_LIST_STATUS)); }

    // The opener the program provides for a window this fixture stands in for.
    KOpener RealOpener(KWindow w) { return m_saved[w]; }

    KHeldClock clock;
    std::vector<std::string> messages;
    int answer = IDOK;
    std::vector<KOpened> opened;
    std::function<int(KOpenRequest&)> onScreen;

private:
    std::map<KWindow, KOpener> m_saved;
};
