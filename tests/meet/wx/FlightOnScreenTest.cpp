// A flight of a meet through the program's real windows under a display,
// with real pointer and key input: the official clicks the flight in the
// event tree, the athlete list opens; a click on the row of the athlete up
// opens the data-entry screen on that athlete's attempt; the mark goes in
// on the keypad (or as a foul or a pass), the screen closes, and the list
// shows the next athlete up; once, "Next up athlete" leaves the screen and
// the list opens the next one itself. Four athletes, two rounds, every
// attempt so; then the meet the program saved, its log and what the list
// showed on the way are checked. The windows' pictures go to the build's
// "shots".
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Format.h"
#include "platform/Backend.h"
#include "platform/WxTestDriver.h"
#include "resources/AthleteListIds.h"
#include "resources/EventTreeIds.h"
#include "screens/AthleteListDlg.h"
#include "screens/Screens.h"
#include "shell/MainFrame.h"
#include "shell/MessageBoxDlg.h"
#include "shell/TarsionApp.h"
#include "shell/TarsionView.h"
#include "tests/meet/wx/ScreenHands.h"
#include "tests/support/Meet.h"
#include "tests/support/TempHome.h"
#include "tests/support/WxWindowTest.h"

namespace {

namespace fs = std::filesystem;

constexpr int Athletes = 4, Rounds = 2;

struct Attempt {
    int athlete;
    const char* what;     // a mark, "X" a foul, "-" a pass
    bool typed;           // its digits typed on the keyboard, else clicked on the keypad
    bool nextUp = false;  // the screen left by "Next up athlete", not closed
};
// In the order the athletes come up: the flight's order, round by round.
const Attempt Road[Athletes * Rounds] = {
    {0, "7.12", false}, {1, "6.85", true},  {2, "-", false},   {3, "6.40", true, true},
    {0, "X", false},    {1, "6.97", false}, {2, "7.30", true}, {3, "X", false},
};

double MarkValue(const char* what) {
    const std::string w = what;
    if (w == "X") return MarkFoul;
    if (w == "-") return MarkPass;
    double mark = 0.0;
    std::from_chars(w.data(), w.data() + w.size(), mark);
    return mark;
}

CTSFlight& Flight(CTarsionDoc& doc) { return doc.m_events[0].m_rounds[0].m_flights[0]; }

// The list's row of an athlete.
int RowOf(CAthleteListDlg& list, int athlete) {
    const CSortedArray<int>& order = list.m_pDoc->m_orderList;
    for (int r = 1; r < list.m_grid.GetRowCount(); ++r) {
        const uint32_t pos = list.m_grid.GetItemData(r, 2);
        if (pos < uint32_t(order.GetSize()) && AthleteRefAthlete(order[int(pos)]) == athlete) return r;
    }
    return -1;
}

TEST(FlightOnScreen, TreeListKeypadAndScreenWithRealInputForEveryAttemptOfAFlight) {
    TempHome home(TempHome::ProgramHome);
    KModal::Clear();
    LinkScreens();
    theApp.m_runMainLoop = [](CDialog& w) { return KWx::RunMainLoop(w); };
    const int assertsBefore = KWx::AssertCount();
    ASSERT_TRUE(theApp.InitInstance({}));
    CTarsionDoc& doc = *theApp.m_pDocument;
    CMainFrame& frame = *theApp.m_pMainWnd;
    CTarsionView& view = *frame.GetTreeView();

    // One long-jump flight of four, checked in, set up for two attempts.
    MeetBuilder b(doc);
    b.Event(101, "Long Jump", EventTypeLongJump)
        .Athlete("11", "Adams", "Ann", "North")
        .Athlete("12", "Brown", "Bea", "South")
        .Athlete("13", "Clark", "Cat", "East")
        .Athlete("14", "Dunn", "Dee", "West");
    b.CurrentFlight().m_horizontal.m_nFinalAttempts = Rounds;
    b.CurrentFlight().m_horizontal.m_bFinalPhase = 1;  // a simple flight, as its set-up leaves it
    frame.UpdateViews();
    view.TreeExpand(IDC_EVENT_TREE, view.FindNode(0));
    view.TreeExpand(IDC_EVENT_TREE, view.FindNode(0, 0));

    // Whatever else opens on the way is a fault: it is noted and closed.
    std::vector<std::string> unexpected;
    KModal::SetFallback([&](CDialog& d) {
        auto* box = dynamic_cast<CMessageBoxDlg*>(&d);
        unexpected.push_back(box ? ToUtf8(box->m_strKey.empty() ? box->m_strText : box->m_strKey)
                                 : "window " + std::to_string(d.GetTemplateId()));
        d.EndDialog(IDCANCEL);
    });
    // A window that does not close fails the test instead of hanging it.
    bool timedOut = false;
    KWx::StartWatchdog(90000, [&] {
        timedOut = true;
        hands::EndAllOpen();
        KWx::CloseBox(frame);
    });

    std::vector<int> ups, upPictures, screensOn, clicked;
    std::vector<std::string> captions;
    int screensClosed = 0, finalUp = -2;
    bool listOpened = false, listDone = false, mainShot = false, listShot = false, listEndShot = false;
    CAthleteListDlg* list = nullptr;
    // The screen of the flight's k-th attempt as it opens: what the list
    // showed up when it opened it, and the official's hands on it.
    std::function<std::function<void(CDialog&)>(int)> screenFor = [&](int k) {
        return [&, k](CDialog& screen) {
            const Attempt& step = Road[k];
            const int up = Flight(doc).m_upSlots[UpSlotUp];
            ups.push_back(up);
            const int row = RowOf(*list, up);
            upPictures.push_back(row > 0 ? list->m_grid.GetItemImage(row, 0) : -1);
            captions.push_back(KWx::ControlLabel(*list, IDC_LIST_STATUS));
            screensOn.push_back(static_cast<int>(Flight(doc).m_athletes[step.athlete].m_marks.GetSize()));
            hands::Entry entry;
            entry.athlete = step.athlete;
            entry.attempt = k / Athletes;
            entry.what = step.what;
            entry.typed = step.typed;
            if (k == 0) {
                entry.keypadShot = "flight-keypad.png";
                entry.screenShot = "flight-horizontal-data.png";
            }
            if (step.nextUp && k + 1 < Athletes * Rounds) entry.beforeNextUp = [&, k] { KModal::Push(screenFor(k + 1)); };
            hands::EnterOnScreen(screen, entry);
            ++screensClosed;
        };
    };
    auto onList = [&](CDialog& d) {
        hands::Opened(d);
        listOpened = true;
        list = &static_cast<CAthleteListDlg&>(d);
        EXPECT_EQ(d.GetTemplateId(), IDD_ATHLETE_LIST);
        while (screensClosed < Athletes * Rounds && d.IsModalRunning()) {
            const int k = screensClosed;
            SCOPED_TRACE("attempt " + std::to_string(k + 1) + " of the flight");
            KWx::ProcessEvents(50);
            if (k == 0) listShot = KWx::SavePng(d, ShotPath("flight-athlete-list.png"));
            // After "Next up athlete" the list opens the next screen itself;
            // else the official clicks the name of the athlete it shows up.
            if (k == 0 || !Road[k - 1].nextUp) {
                const int up = Flight(doc).m_upSlots[UpSlotUp];
                const int row = RowOf(*list, up);
                if (row <= 0) {
                    ADD_FAILURE() << "the athlete up (" << up << ") has no row";
                    break;
                }
                clicked.push_back(k);
                KModal::Push(screenFor(k));
                EXPECT_TRUE(KWx::RealClick(d, IDC_LIST_GRID, KWx::GridCellPoint(d, IDC_LIST_GRID, row, 2)));
            }
            if (!hands::WaitFor([&] { return screensClosed > k; }, 20000)) {
                ADD_FAILURE() << "no data-entry screen opened and closed";
                if (KModal::HasPending()) KModal::Take();
                break;
            }
        }
        KWx::ProcessEvents(100);
        finalUp = Flight(doc).m_upSlots[UpSlotUp];
        captions.push_back(KWx::ControlLabel(d, IDC_LIST_STATUS));
        listEndShot = KWx::SavePng(d, ShotPath("flight-athlete-list-done.png"));
        EXPECT_TRUE(KWx::MenuCommand(d, ID_LIST_CLOSE));
        hands::Closed(d);
        listDone = true;
    };

    KWx::CallAfter([&] {
        KWx::ProcessEvents(300);
        mainShot = KWx::SavePng(frame, ShotPath("flight-main-window.png"));
        KModal::Push(onList);
        const HTREEITEM node = view.FindNode(0, 0, 0);
        EXPECT_TRUE(KWx::RealClick(view, IDC_EVENT_TREE, KWx::TreeItemPoint(view, IDC_EVENT_TREE, node)));
        if (!hands::WaitFor([&] { return listDone; }, 80000) && !listOpened) {
            ADD_FAILURE() << "the tree click did not open the athlete list";
            KModal::Take();
        }
        KWx::CloseBox(frame);
    });
    theApp.Run();
    KWx::StopWatchdog();
    EXPECT_FALSE(timedOut) << "a window was still open after 90 s";
    EXPECT_TRUE(mainShot);
    EXPECT_TRUE(listShot);
    EXPECT_TRUE(listEndShot);
    EXPECT_TRUE(fs::exists(ShotPath("flight-keypad.png")));
    EXPECT_TRUE(fs::exists(ShotPath("flight-horizontal-data.png")));
    EXPECT_EQ(unexpected, std::vector<std::string>{});

    // The list called the athletes in order, round by round, with the up
    // picture on the row clicked; each screen opened on the attempt due.
    std::vector<int> wantedUps, wantedOn;
    for (const Attempt& a : Road) wantedUps.push_back(a.athlete);
    for (int k = 0; k < Athletes * Rounds; ++k) wantedOn.push_back(k / Athletes);
    EXPECT_EQ(ups, wantedUps);
    EXPECT_EQ(upPictures, std::vector<int>(Athletes * Rounds, StatusPictureUp));
    EXPECT_EQ(screensOn, wantedOn);
    EXPECT_EQ(screensClosed, Athletes * Rounds);
    // Every screen came from a click on the list but the one "Next up
    // athlete" asked for.
    EXPECT_EQ(clicked, (std::vector<int>{0, 1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(finalUp, int(UpNobody)) << "nobody is up once every attempt is taken";
    ASSERT_EQ(captions.size(), size_t(Athletes * Rounds + 1));
    EXPECT_EQ(captions[Athletes - 1], "Attempts: 1 / 2");
    EXPECT_EQ(captions.front(), "Attempts: 1 / 2");
    EXPECT_EQ(captions[Athletes], "Attempts: 2 / 2");

    theApp.ExitInstance();
    KModal::Clear();
    theApp.m_runMainLoop = nullptr;
    EXPECT_EQ(KWx::AssertCount(), assertsBefore);

    // The data file the screens saved holds every mark entered.
    CTarsionDoc loaded;
    ASSERT_TRUE(loaded.LoadDataFile());
    ASSERT_EQ(loaded.m_events.GetSize(), 1);
    const CTSFlight& f = Flight(loaded);
    ASSERT_EQ(f.m_athletes.GetSize(), Athletes);
    for (int k = 0; k < Athletes * Rounds; ++k) {
        const Attempt& a = Road[k];
        const CAthlete& athlete = f.m_athletes[a.athlete];
        ASSERT_EQ(athlete.m_marks.GetSize(), Rounds) << "athlete " << a.athlete + 1;
        EXPECT_DOUBLE_EQ(athlete.m_marks[k / Athletes].m_dMark, MarkValue(a.what))
            << "athlete " << a.athlete + 1 << " attempt " << k / Athletes + 1;
    }

    // Every attempt has its line in the log, in the order entered.
    std::vector<std::string> expected, logged;
    for (int k = 0; k < Athletes * Rounds; ++k) {
        const Attempt& a = Road[k];
        const CAthlete& athlete = f.m_athletes[a.athlete];
        expected.push_back("(101, 1, 1 Long Jump) " + ToUtf8(athlete.m_strFirstName) + " " +
                           ToUtf8(athlete.m_strLastName) + " - Attempt " + std::to_string(k / Athletes + 1) +
                           ": Mark (Manual): " + a.what);
    }
    std::ifstream in(home.Log());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t at = line.find(" (");
        if (at != std::string::npos && line.find("Attempt ") != std::string::npos) logged.push_back(line.substr(at + 1));
    }
    EXPECT_EQ(logged, expected);
}

}  // namespace
