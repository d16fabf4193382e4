// The check-in windows as officials use them before a flight: a click on a
// row toggles the athlete in or out (a no-show with marks after a
// question), All checks in who is not competing, Clear sets everybody back,
// and the picture buttons choose the take-off board or the opening height
// of the athlete selected. And the check-in of a long jump from its list.
#include <gtest/gtest.h>

#include "model/EventSettings.h"
#include "resources/SmallWindowIds.h"
#include "screens/CheckInDlg.h"
#include "tests/screens/AthleteListFixture.h"

namespace {

// Drives the two check-in windows with simulated clicks and checks what they leave in the
// document: statuses, marks, up slots, boards and flags. A test builds its meet in doc and passes
// a lambda to RunCheckIn, which opens the flight's or the round's window on event 0, round 0, runs
// the lambda inside it and presses OK. The test then reads the result back from the document.
// Message boxes are answered from the shared answer field and collected in messages, and requests
// for the opening height window land in opened, so tests that loop over cases reset what they
// compare.
class CheckInTest : public AthleteListFixture {
protected:
    void SetUp() override {
        AthleteListFixture::SetUp();
        CJumpBoardInfo::Init();
        // Replace hands back the opener that was registered before, and TearDown must put it back.
        // The new one captures this, so it would point at a destroyed fixture if it stayed
        // registered after the test.
        m_barHeights = KOpeners::Replace(KWindow::BarHeights, [this](KOpenRequest& r) {
            opened.push_back({KWindow::BarHeights, r.athlete, r.mode, r.flight.flight});
            return IDOK;
        });
    }
    // Undoes SetUp in reverse order: the opener first, then the board information, and the base
    // fixture last because it was set up first.
    void TearDown() override {
        KOpeners::Replace(KWindow::BarHeights, m_barHeights);
        CJumpBoardInfo::Exit();
        AthleteListFixture::TearDown();
    }

    // Runs the flight's (or, with round set, the round's) check-in.
    void RunCheckIn(std::function<void(CCheckInDlgBase&)> asUser, bool round = false, int flight = 0) {
        // Both windows are constructed on every call, but only the one that dlg refers to is run.
        CCheckInFlightDlg flightDlg;
        CCheckInRoundDlg roundDlg;
        // The cast gives both arms of the conditional a common type. The two dialogs are separate
        // classes, and without it the compiler has no single type for the reference.
        CCheckInDlgBase& dlg = round ? static_cast<CCheckInDlgBase&>(roundDlg) : flightDlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = 0;
        dlg.m_nRound = 0;
        flightDlg.m_nFlight = flight;
        const int result = RunAsUser(dlg, [&](CDialog& d) {
            asUser(dlg);
            // The lambda may already have closed the window. OK is pressed only while it still
            // runs, so a test can end the dialog itself as long as the result is IDOK.
            if (d.IsModalRunning()) {
                EXPECT_TRUE(KUi::Click(d, IDOK));
            }
        });
        EXPECT_EQ(result, IDOK);
    }
    // The two windows have the same kind of grid under different control ids. Tests that run both
    // find the right id through the template of the window that is open.
    static int GridOf(CCheckInDlgBase& d) {
        return d.GetTemplateId() == IDD_CHECKIN_FLIGHT ? IDC_CHECKIN_FLIGHT_GRID : IDC_CHECKIN_ROUND_GRID;
    }
    // Reads one column from top to bottom without row 0, which holds the headings. Element i of
    // the result is therefore grid row i + 1: Column(d, 0)[1] is the row that GridClick reaches
    // with row 2.
    static std::vector<std::string> Column(CCheckInDlgBase& d, int col) {
        std::vector<std::string> out;
        for (int r = 1; r < d.m_grid.GetRowCount(); ++r) out.push_back(ToUtf8(d.m_grid.GetItemText(r, col)));
        return out;
    }
    // A vertical flight of three with bar heights.
    CTSFlight& HighJump(int groupSize = AliveGroupsOff) {
        // The names are already in alphabetical order, so grid row n shows the athlete at position
        // n - 1. Tests depend on that when they click row 2 for Moss or row 3 for Nash.
        MeetBuilder b(doc);
        b.Event(7, "High Jump", EventTypeHighJump).Heights({1.80, 1.85, 1.90});
        b.Jumper("1", "Lee", "Di", "North", {}).Jumper("2", "Moss", "Eva", "South", {}).Jumper("3", "Nash", "Flo", "", {});
        b.CurrentFlight().m_vertical.m_nGroupSize = groupSize;
        return b.CurrentFlight();
    }

private:
    KOpener m_barHeights;
};

// One click on the row of the second athlete (Brown, or Moss), case by case.
TEST_F(CheckInTest, AClickTogglesTheAthleteAsTheirStateSays) {
    struct Case {
        const char* what;
        bool vertical;
        // Read for the high jump cases only; the long jump rows carry a value that nothing uses.
        int groupSize;
        int status;
        bool marks;
        bool tempUp;  // another athlete was set up by hand
        int answer;   // to a question
        int statusAfter;
        bool marksAfter;
        std::vector<std::string> messages;
        // The expected m_bAliveGroupChange. Of these cases only the two that take an alive athlete
        // out raise it.
        bool aliveChange;
    } cases[] = {
        {"not checked in", false, AliveGroupsOff, StatusNotCheckedIn, false, false, IDOK, StatusCheckedIn, false, {}, false},
        {"checked in, no marks", false, AliveGroupsOff, StatusCheckedIn, false, false, IDOK, StatusNotCheckedIn, false,
         {}, false},
        {"marks, the no-show confirmed", false, AliveGroupsOff, StatusCheckedIn, true, false, IDYES, StatusNotCheckedIn,
         false, {"\\Strings\\Prompts\\ConfirmNoShow"}, false},
        {"marks, the no-show cancelled", false, AliveGroupsOff, StatusCheckedIn, true, false, IDNO, StatusCheckedIn, true,
         {"\\Strings\\Prompts\\ConfirmNoShow"}, false},
        {"vertical, marks, a temporary up", true, AliveGroupsOff, StatusCheckedIn, true, true, IDYES, StatusCheckedIn,
         true, {"\\Strings\\Alerts\\TempUpExists"}, false},
        {"alive group, marks, confirmed", true, 2, StatusAlive, true, false, IDYES, StatusNotCheckedIn, false,
         {"\\Strings\\Prompts\\ConfirmNoShow"}, true},
        {"alive group, no marks", true, 2, StatusAlive, false, false, IDYES, StatusNotCheckedIn, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // RunCheckIn and Flight() work on the first event, so the event of the previous case has
        // to go before the next one is built.
        doc.m_events.RemoveAll();
        CTSFlight& f = c.vertical ? HighJump(c.groupSize) : LongJump(3, 3);
        CAthlete& a = f.m_athletes[1];
        a.m_nStatus = c.status;
        if (c.marks) {
            CMark m;
            // The high jump mark is at 1.80, the first height that HighJump sets, and needs an
            // attempt code as well. The long jump mark is just a distance.
            m.m_dMark = c.vertical ? 1.80 : 6.10;
            if (c.vertical) m.m_nAttempts[0] = AttemptMake;
            a.m_marks.Add(m);
        }
        if (c.tempUp) f.m_upSlots[UpSlotTempUp] = 2;
        answer = c.answer;
        messages.clear();
        // Both flags start at 0 in each case, so the checks at the end see what this run raised
        // and not what an earlier case left behind.
        doc.m_bRecomputeUp = 0;
        doc.m_bAliveGroupChange = 0;
        RunCheckIn([&](CCheckInDlgBase& d) {
            EXPECT_EQ(Column(d, 0)[1], c.status == StatusNotCheckedIn ? "X" : "");
            KUi::GridClick(d, GridOf(d), 2, 1);
            EXPECT_EQ(Column(d, 0)[1], c.statusAfter == StatusNotCheckedIn ? "X" : "");
        });
        // Fetched again from the document instead of through a, which was taken before the window
        // ran.
        const CAthlete& after = Flight().m_athletes[1];
        EXPECT_EQ(after.m_nStatus, c.statusAfter);
        EXPECT_EQ(after.m_marks.IsEmpty(), !c.marksAfter);
        EXPECT_EQ(messages, c.messages);
        // Expected in every case, also where the click changes nothing, such as the cancelled
        // no-show. The flag does not tell whether an athlete was toggled.
        EXPECT_EQ(doc.m_bRecomputeUp, 1);
        EXPECT_EQ(doc.m_bAliveGroupChange, c.aliveChange ? 1 : 0);
    }
}

// The two Smiths are in different flights and were added with Zoe first. The expected order, Ann
// before Zoe, shows that the list sorts by last name and then first name across flights, while the
// last column still gives each athlete's own flight, counted from 1.
TEST_F(CheckInTest, TheRoundIsListedByNameWithEachAthletesFlight) {
    MeetBuilder b(doc);
    b.Event(101, "Long Jump").Athlete("1", "Smith", "Zoe", "Hilltop").Athlete("2", "Adams", "Bo", "Lakeside");
    b.Flight(2).Athlete("3", "Smith", "Ann", "Riverside", {}, StatusNotCheckedIn);
    RunCheckIn(
        [&](CCheckInDlgBase& d) {
            EXPECT_EQ(ToUtf8(d.GetWindowText()), "Athlete Check-In");
            EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"Adams,Bo", "Smith,Ann", "Smith,Zoe"}));
            EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"", "X", ""}));
            EXPECT_EQ(Column(d, 2), (std::vector<std::string>{"Lakeside", "Riverside", "Hilltop"}));
            EXPECT_EQ(Column(d, 3), (std::vector<std::string>{"1", "2", "1"}));
            EXPECT_EQ(ToUtf8(d.m_grid.GetItemText(0, 3)), "F#");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_CHECKIN_ROUND_ALL)), "All");
            // A long jump: the board button, no opening height.
            EXPECT_TRUE(KUi::Visible(d, IDC_CHECKIN_ROUND_BOARD));
            EXPECT_FALSE(KUi::Visible(d, IDC_CHECKIN_ROUND_HEIGHT));
        },
        true);
}

// All checks in who is not competing; alive, qualified and suspended
// athletes keep their state.
TEST_F(CheckInTest, AllChecksInOnlyWhoIsNotCompeting) {
    CTSFlight& f = HighJump(2);
    // Grows the flight from three athletes to six, one for each status under test. The loop below
    // then names them N0 to N5, so that order by name and order by position agree.
    f.m_athletes.SetSize(6);
    const int before[6] = {StatusNotCheckedIn, StatusRetired, StatusFinished, StatusAlive, StatusQualified, StatusSuspended};
    // Matched with before by index: the first three change to checked in, the last three stay as
    // they were.
    const int after[6] = {StatusCheckedIn, StatusCheckedIn, StatusCheckedIn, StatusAlive, StatusQualified, StatusSuspended};
    for (int i = 0; i < 6; ++i) {
        f.m_athletes[i].m_strLastName = Format(u"N%d", i);
        f.m_athletes[i].m_nStatus = before[i];
    }
    doc.m_bAliveGroupChange = 0;
    RunCheckIn([&](CCheckInDlgBase& d) {
        EXPECT_FALSE(KUi::Visible(d, IDC_CHECKIN_FLIGHT_BOARD));
        EXPECT_TRUE(KUi::Visible(d, IDC_CHECKIN_FLIGHT_HEIGHT));
        EXPECT_TRUE(KUi::Click(d, IDC_CHECKIN_FLIGHT_ALL));
        // All six rows lose their X, although only three athletes are changed. The column marks
        // nobody but those not checked in, so alive, qualified and suspended rows are blank too.
        EXPECT_EQ(Column(d, 0), std::vector<std::string>(6, ""));
    });
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Flight().m_athletes[i].m_nStatus, after[i]) << i;
    EXPECT_EQ(doc.m_bAliveGroupChange, 1);
    EXPECT_EQ(doc.m_bRecomputeUp, 1);
}

// Clear in the round's check-in: every flight starts again with nobody up
// at attempt 1, and a flight without a final of its own stays in its phase.
TEST_F(CheckInTest, ClearSetsEveryFlightOfTheRoundBack) {
    MeetBuilder b(doc);
    b.Event(101, "Long Jump").Athlete("1", "Lee", "", "", {6.0, 6.1});
    b.Flight(2).Athlete("2", "Moss", "", "", {5.9});
    b.Flight(3).Athlete("3", "Nash", "", "", {});
    CTSRound& round = doc.m_events[0].m_rounds[0];
    // Only the first flight gets qualifying attempts. That is why, after Clear, its final phase
    // flag is expected to be 0 while the other two flights keep theirs at 1.
    round.m_flights[0].m_horizontal.m_nQualifyAttempts = 3;  // a final of its own
    for (int f = 0; f < 3; ++f) {
        round.m_flights[f].m_horizontal.m_bFinalPhase = 1;
        round.m_flights[f].m_horizontal.m_nFinalAttempts = 3;
        // Every slot gets position 0, so the later check for UpNone has something to detect.
        for (int s = 0; s < UpSlotCount; ++s) round.m_flights[f].m_upSlots[s] = 0;
    }
    doc.m_nCurrentAttempt = 3;
    // The refusal has to come first. It must leave everything untouched, and the confirmed run
    // then starts from the same marks and attempt 3; the other way round there would be nothing
    // left to compare.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // The loop variable hides the fixture's member of the same name, so this-> is needed to
        // set the reply given to the question.
        this->answer = answer;
        messages.clear();
        RunCheckIn([&](CCheckInDlgBase& d) { EXPECT_TRUE(KUi::Click(d, IDC_CHECKIN_ROUND_CLEAR)); }, true);
        EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Alerts\\ClearRoundCheckIn"});
        const CTSRound& r = doc.m_events[0].m_rounds[0];
        if (answer == IDNO) {
            EXPECT_EQ(r.m_flights[0].m_athletes[0].m_marks.GetSize(), 2);
            EXPECT_EQ(doc.m_nCurrentAttempt, 3);
            continue;
        }
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(r.m_flights[f].m_athletes[0].m_nStatus, StatusNotCheckedIn);
            EXPECT_TRUE(r.m_flights[f].m_athletes[0].m_marks.IsEmpty());
            for (int s = 0; s < UpSlotCount; ++s) EXPECT_EQ(r.m_flights[f].m_upSlots[s], UpNone) << s;
            EXPECT_EQ(r.m_flights[f].m_horizontal.m_bFinalPhase, f == 0 ? 0 : 1);
        }
        EXPECT_EQ(doc.m_nCurrentAttempt, 1);
    }
}

// The board button checks the selected athlete in and lets the official
// pick a board for that athlete, in either window, even when the picker
// is then left without a choice.
TEST_F(CheckInTest, TheBoardGoesToTheAthleteSelected) {
    struct Case {
        bool round;
        int pick;  // the picker's line, -1: closed without a choice
    } cases[] = {{false, 2}, {true, 3}, {false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        doc.m_events.RemoveAll();
        MeetBuilder b(doc);
        // Added as Cole, Ames, Bell but listed as Ames, Bell, Cole. Grid row 2 is therefore
        // position 2 in the flight, and a window that took the row order for the flight order
        // would hit Ames at position 1.
        b.Event(101, "Long Jump").Athlete("1", "Cole", "", "").Athlete("2", "Ames", "", "");
        b.Athlete("3", "Bell", "", "", {}, StatusNotCheckedIn);
        // Makes the flight count as set up. Without attempts the board button only answers with
        // EventNotSetup, as the next test shows.
        b.CurrentFlight().m_horizontal.m_nFinalAttempts = 3;
        RunCheckIn(
            [&](CCheckInDlgBase& d) {
                const int board = c.round ? IDC_CHECKIN_ROUND_BOARD : IDC_CHECKIN_FLIGHT_BOARD;
                // Bell, the second by name, is selected (the click checks them in).
                KUi::GridClick(d, GridOf(d), 2, 1);
                // Has to be registered before the click, because the click opens the picker as a
                // modal window and returns only when that window is closed.
                ThenAsUser([&](CDialog& picker) {
                    EXPECT_EQ(picker.GetTemplateId(), IDD_SELECT_JUMP_BOARD);
                    if (c.pick < 0) {
                        KUi::CloseBox(picker);
                    } else {
                        KUi::Select(picker, IDC_JUMP_BOARDS, c.pick);
                        KUi::Click(picker, IDOK);
                    }
                });
                EXPECT_TRUE(KUi::Click(d, board));
            },
            c.round);
        const CTSFlight& f = Flight();
        EXPECT_EQ(f.m_athletes[2].m_nStatus, StatusCheckedIn);
        // The line picked equals the board number stored. Closing the picker leaves the board at
        // 0, yet the athlete stays checked in by the click on the row.
        EXPECT_EQ(f.m_athletes[2].m_nBoard, c.pick < 0 ? 0 : c.pick);
        EXPECT_EQ(f.m_athletes[0].m_nBoard, 0);
        EXPECT_EQ(f.m_athletes[1].m_nBoard, 0);
    }
}

TEST_F(CheckInTest, ThePictureButtonsNeedASelectionAndAFlightSetUp) {
    // Each case lacks one condition only. Those that are set up have no selection and expect
    // MakeSelection; those with a selection are not set up and expect EventNotSetup.
    struct Case {
        const char* what;
        bool vertical;
        bool empty;      // no athletes at all
        bool setUp;
        bool select;
        std::vector<std::string> messages;
    } cases[] = {
        {"an empty list", false, true, true, false, {"\\Strings\\Alerts\\MakeSelection"}},
        {"nobody selected", false, false, true, false, {"\\Strings\\Alerts\\MakeSelection"}},
        {"a long jump not set up", false, false, false, true, {"\\Strings\\Alerts\\EventNotSetup"}},
        {"a high jump without heights", true, false, false, true, {"\\Strings\\Alerts\\EventNotSetup"}},
        {"an empty high jump", true, true, true, false, {"\\Strings\\Alerts\\MakeSelection"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        MeetBuilder b(doc);
        b.Event(101, c.vertical ? "High Jump" : "Long Jump", c.vertical ? EventTypeHighJump : EventTypeLongJump);
        if (c.setUp && c.vertical) b.Heights({1.80});
        if (!c.empty) b.Athlete("1", "Cole");
        if (c.setUp) b.CurrentFlight().m_horizontal.m_nFinalAttempts = 3;
        messages.clear();
        RunCheckIn([&](CCheckInDlgBase& d) {
            // This click also toggles Cole out, but an athlete without marks goes without a
            // question, so messages holds the button's alert alone.
            if (c.select) KUi::GridClick(d, IDC_CHECKIN_FLIGHT_GRID, 1, 1);
            EXPECT_TRUE(KUi::Click(d, c.vertical ? IDC_CHECKIN_FLIGHT_HEIGHT : IDC_CHECKIN_FLIGHT_BOARD));
        });
        EXPECT_EQ(messages, c.messages);
        EXPECT_TRUE(opened.empty());
    }
}

// The opening height can be chosen while the athlete has only passed.
TEST_F(CheckInTest, TheOpeningHeightIsChosenUntilTheAthleteHasJumped) {
    struct Case {
        const char* what;
        // Even AttemptNone is stored inside a mark, so the athlete has a mark in all four cases
        // and the click on the row asks the no-show question each time.
        int code;  // the athlete's first attempt at the first height
        bool opens;
    } cases[] = {
        {"no attempt", AttemptNone, true},
        {"passed", AttemptPass, true},
        {"cleared", AttemptMake, false},
        {"missed", AttemptMiss, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        CTSFlight& f = HighJump();
        CMark m;
        m.m_dMark = 1.80;
        m.m_nAttempts[0] = c.code;
        f.m_athletes[2].m_marks.Add(m);  // Nash, the third by name
        opened.clear();
        messages.clear();
        answer = IDNO;  // selecting the row asks about a no-show: not that
        RunCheckIn([&](CCheckInDlgBase& d) {
            KUi::GridClick(d, IDC_CHECKIN_FLIGHT_GRID, 3, 1);
            EXPECT_TRUE(KUi::Click(d, IDC_CHECKIN_FLIGHT_HEIGHT));
        });
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1u);
            // In the order the opener in SetUp records them: window, athlete, mode, flight. The
            // first 2 is Nash's position and the second is the mode of the request.
            EXPECT_EQ(opened[0], (KOpened{KWindow::BarHeights, 2, 2, 0}));  // check-in position 2, flight 0
            EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Prompts\\ConfirmNoShow"});
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(messages, (std::vector<std::string>{"\\Strings\\Prompts\\ConfirmNoShow",
                                                          "\\Strings\\Alerts\\CantChangeOpeningHeight"}));
        }
        // Must be 0 both after the height window has returned and after a refusal.
        EXPECT_EQ(doc.m_bSelectingOpeningHeight, 0);
        EXPECT_EQ(Flight().m_athletes[2].m_nStatus, StatusCheckedIn);
    }
}

// Before the first attempt the officials check the long jump in from its
// list, and the list shows who is up among those present.
TEST_F(CheckInTest, ALongJumpIsCheckedInFromItsList) {
    // Registers the real opener, so that the button in the list runs the actual check-in window.
    KOpeners::Replace(KWindow::CheckInFlight, RealOpener(KWindow::CheckInFlight));
    CTSFlight& f = LongJump(4, 3);
    for (int a = 0; a < 4; ++a) f.m_athletes[a].m_nStatus = StatusNotCheckedIn;
    RunList([&](CAthleteListDlg& d) {
        EXPECT_EQ(Pictures(d), std::vector<int>(4, StatusPictureNotCheckedIn));
        ThenAsUser([&](CDialog& c) {
            EXPECT_EQ(c.GetTemplateId(), IDD_CHECKIN_FLIGHT);
            for (int row : {1, 2, 4}) KUi::GridClick(c, IDC_CHECKIN_FLIGHT_GRID, row, 1);  // Clark stays away
            KUi::Click(c, IDOK);
        });
        EXPECT_TRUE(KUi::Tool(d, ID_LIST_CHECKIN_FLIGHT));
        // The places pass over the absent third athlete: the first is up, the second on deck, and
        // the fourth moves forward to in the hole.
        EXPECT_EQ(Pictures(d), (std::vector<int>{StatusPictureUp, StatusPictureOnDeck, StatusPictureNotCheckedIn,
                                                 StatusPictureInHole}));
    });
    EXPECT_EQ(Flight().m_athletes[2].m_nStatus, StatusNotCheckedIn);
}

TEST_F(CheckInTest, TheEventTreeOpensTheRoundsCheckInThroughItsOpener) {
    MeetBuilder(doc).Event(101, "Long Jump").Athlete("1", "Lee", "", "", {}, StatusNotCheckedIn).Flight(2).Athlete("2", "Moss");
    ThenAsUser([](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), IDD_CHECKIN_ROUND);
        KUi::Click(d, IDC_CHECKIN_ROUND_ALL);
        KUi::Click(d, IDOK);
    });
    // The flight index is -1 because the request is for the whole round and not for one flight.
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, -1)};
    EXPECT_EQ(KOpeners::Open(KWindow::CheckInRound, request), IDOK);
    EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_nStatus, StatusCheckedIn);
}

}  // namespace
