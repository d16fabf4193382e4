// The athlete status dialog and the suspension dialog as an official uses
// them from the athlete list: which buttons a flight shows, check-in and
// no-show, suspending and ending a suspension over every status, the
// suspension's time on the program clock, retiring, setting an athlete up,
// and the opening height and take-off board routes.
#include <filesystem>

#include "resources/SmallWindowIds.h"
#include "resources/Pictures.h"
#include "resources/StatusWindowIds.h"
#include "screens/AthleteStatusDlg.h"
#include "screens/AthleteSuspendDlg.h"
#include "shell/Openers.h"
#include "tests/screens/StatusWindowsFixture.h"

namespace {

// Drives the status and suspension dialogs through KOpeners::Open with scripted button presses,
// then checks what the presses left in the document. A test builds a flight, adds athletes, sets
// the order list and queues the user's steps before it opens the window, because Open returns only
// when the dialog has ended. Most tests loop over a table of cases and build a new flight on each
// pass. The recorded messages and queued answers belong to the fixture and outlast a pass, so the
// loops that check them clear them first.
const char* kTempUp = "\\Strings\\Alerts\\TempUpExists";
const char* kNoShow = "\\Strings\\Prompts\\ConfirmNoShow";
const char* kAliveChange = "\\Strings\\Alerts\\AliveGroupChange";
const char* kUnretire = "\\Strings\\Alerts\\UnretirePrompt";
const char* kCantOpen = "\\Strings\\Alerts\\CantChangeOpeningHeight";

// The order matters: the button test pairs these entries by index with its letters string, so a
// button added or moved here must be added or moved there, in the expected strings and in the
// loop's count of 7.
const int kButtons[] = {IDC_STATUS_CHECK_IN,       IDC_STATUS_SUSPEND,   IDC_STATUS_SET_UP,
                        IDC_STATUS_OPENING_HEIGHT, IDC_STATUS_JUMP_BOARD, IDC_STATUS_RETIRE,
                        IDC_STATUS_DISQUALIFY};

class AthleteStatusTest : public StatusWindowsTest {
protected:
    // Opens the status dialog for the athlete at this order-list position as
    // the athlete list does; its result.
    int Status(int position, std::function<void(CDialog&)> asUser) {
        // The status dialog takes a position in the order list, passed in value, while the
        // suspension dialog below takes its athlete from the athlete field. The tests that use
        // both keep the order list in index order, so there the two numbers are the same.
        KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
        request.value = position;
        ThenAsUser(std::move(asUser));
        return KOpeners::Open(KWindow::AthleteStatus, request);
    }
    // Presses one button and nothing else. The tests that check the result expect IDOK, even where
    // the change is refused or answered No, so the button itself must end the dialog.
    int Click(int position, int button) {
        return Status(position, [button](CDialog& d) { EXPECT_TRUE(KUi::Click(d, button)); });
    }
    int Suspension(int athlete, std::function<void(CDialog&)> asUser) {
        KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
        request.athlete = athlete;
        ThenAsUser(std::move(asUser));
        return KOpeners::Open(KWindow::AthleteSuspend, request);
    }
    // A high jump of three at 1.80, 1.85, 1.90 in order list order.
    void HighJumpOfThree() {
        // Position and athlete index agree here: position 1 is Birch, who is also A(1). The
        // athletes start checked in and without marks.
        NewFlight(EventTypeHighJump, {1.80, 1.85, 1.90});
        for (const char* name : {"Ash", "Birch", "Cedar"}) Jumper(name);
        OrderList({0, 1, 2});
    }
    // Call this after the flight, athletes and order list are set up and just before the click, so
    // that a flag found raised afterwards comes from the click and not from the setup.
    void ClearFlags() { doc.m_bRecomputeUp = doc.m_bRebuildOrder = doc.m_bAliveGroupChange = 0; }
};

// Each case opens the dialog, spells the visible buttons as a string and leaves with Cancel, so
// the document is not changed by a button.
TEST_F(AthleteStatusTest, TheButtonsShownFollowTheEventAndTheRulebook) {
    // The buttons shown, in the order of kButtons: C check-in, S suspend,
    // U set up, H opening height, B take-off board, R retire, D disqualify.
    struct Case {
        const char* what;
        uint32_t type;
        int rulebook;
        bool finalWithCut;
        // One character for each entry of kButtons, a dash for a hidden one. "CSU-BR-" for a long
        // jump has dashes at index 3 and 6: no opening height and no disqualify. Disqualify is
        // hidden in all the cases, retire under the High School rulebook, and check-in in the
        // final after a cut.
        const char* shown;
    } cases[] = {
        {"long jump, NCAA", EventTypeLongJump, RulebookNCAA, false, "CSU-BR-"},
        {"high jump, NCAA", EventTypeHighJump, RulebookNCAA, false, "CSUH-R-"},
        {"shot put, NCAA", EventTypeShotPut, RulebookNCAA, false, "CSU--R-"},
        {"long jump, High School", EventTypeLongJump, RulebookHighSchool, false, "CSU-B--"},
        {"high jump, High School", EventTypeHighJump, RulebookHighSchool, false, "CSUH---"},
        {"shot put, World Athletics", EventTypeShotPut, RulebookWorldAthletics, false, "CSU--R-"},
        {"pole vault, USATF", EventTypePoleVault, RulebookUSATF, false, "CSUH-R-"},
        {"triple jump final of a flight with a cut", EventTypeTripleJump, RulebookUSATF, true, "-SU-BR-"},
    };
    const char letters[] = "CSUHBRD";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theRegistry->SetInt(u"\\General\\Rulebook", c.rulebook);
        NewFlight(c.type);
        Jumper("Ash");
        // The final needs both values: a cut after 3 attempts and the final phase flag. The other
        // cases write 0 to both.
        F().m_horizontal.m_nQualifyAttempts = c.finalWithCut ? 3 : 0;
        F().m_horizontal.m_bFinalPhase = c.finalWithCut ? 1 : 0;
        OrderList({0});
        EXPECT_EQ(Status(0,
                         [&](CDialog& d) {
                             std::string shown;
                             for (int i = 0; i < 7; ++i) shown += KUi::Visible(d, kButtons[i]) ? letters[i] : '-';
                             EXPECT_EQ(shown, c.shown);
                             EXPECT_EQ(ToUtf8(d.GetWindowText()), "Set Athlete Status");
                             KUi::Click(d, IDCANCEL);
                         }),
                  IDCANCEL);
    }
}

// Covers both settings of the name order and both directions of the check-in button, one of each
// in a case.
TEST_F(AthleteStatusTest, TheNameAndTheCheckInPictureFollowTheAthlete) {
    struct Case {
        bool lastFirst;
        int status;
        const char* name;
        // The picture shows the change a click would make, not the present state: an athlete not
        // checked in gets the check-in picture, a checked-in one the no-show picture.
        int icon;
    } cases[] = {
        {true, StatusNotCheckedIn, "Smith, Ann", PIC_STATUS_CHECK_IN},
        {false, StatusCheckedIn, "Ann Smith", PIC_STATUS_NO_SHOW},
    };
    for (const Case& c : cases) {
        theRegistry->SetBool(u"\\General\\ShowNameLastFirst", c.lastFirst);
        NewFlight(EventTypeLongJump);
        // Built directly and not with Jumper, because the test needs a known last and first name
        // to see them change places.
        MeetBuilder(doc).Athlete("12", "Smith", "Ann", "", {}, c.status);
        OrderList({0});
        Status(0, [&](CDialog& d) {
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_STATUS_NAME)), c.name);
            EXPECT_EQ(d.FindControl(IDC_STATUS_CHECK_IN)->icon, c.icon);
            KUi::Click(d, IDCANCEL);
        });
    }
}

// One button works both ways: a no-show becomes checked in, and the other statuses tried here
// become a no-show. Marks are lost in the second direction, so the question comes only when there
// are some.
TEST_F(AthleteStatusTest, CheckInAndNoShow) {
    struct Case {
        const char* what;
        int status;
        std::initializer_list<const char*> marks;
        bool answerNo;
        std::vector<const char*> messages;
        int after;
        size_t marksAfter;
        // Expected value of both the recompute and the rebuild flag. They go up together when the
        // status changes and stay down when the official answers No.
        bool flags;
    } cases[] = {
        {"a no-show is checked in", StatusNotCheckedIn, {}, false, {}, StatusCheckedIn, 0, true},
        {"a checked-in athlete without marks is a no-show at once", StatusCheckedIn, {}, false, {},
         StatusNotCheckedIn, 0, true},
        {"with marks, Yes loses them", StatusCheckedIn, {"O", "XO"}, false, {kNoShow}, StatusNotCheckedIn, 0, true},
        {"with marks, No keeps them", StatusCheckedIn, {"O", "XO"}, true, {kNoShow}, StatusCheckedIn, 2, false},
        {"a retired athlete with marks", StatusRetired, {"XO"}, false, {kNoShow}, StatusNotCheckedIn, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        // Without this the No queued for one case would still answer the next: the retired
        // athlete's case follows a No and expects Yes.
        m_secondButton.clear();
        if (c.answerNo) AnswerSecond(kNoShow);
        NewFlight(EventTypeHighJump, {1.80, 1.85, 1.90});
        Jumper("Ash", c.marks, c.status);
        OrderList({0});
        ClearFlags();
        EXPECT_EQ(Click(0, IDC_STATUS_CHECK_IN), IDOK);
        // The expected texts are turned into std::string first, since comparing const char*
        // elements would compare addresses and not the text.
        EXPECT_EQ(m_messages, std::vector<std::string>(c.messages.begin(), c.messages.end()));
        EXPECT_EQ(A(0).m_nStatus, c.after);
        EXPECT_EQ(size_t(A(0).m_marks.GetSize()), c.marksAfter);
        EXPECT_EQ(doc.m_bRecomputeUp, c.flags);
        EXPECT_EQ(doc.m_bRebuildOrder, c.flags);
    }
}

// No to the no-show question changes nothing, not even whose turn it is in
// the alive group.
TEST_F(AthleteStatusTest, NoToTheNoShowKeepsTheAliveGroupsTurn) {
    HighJumpOfThree();
    F().m_vertical.m_nGroupSize = 2;
    // Fills the group before the miss is added. The ASSERT below makes sure Ash heads it, as an
    // unchanged head proves nothing unless it was known beforehand.
    doc.RefillAliveGroup(0, 0, 0, 3);
    ASSERT_EQ(F().m_vertical.m_pHead->m_nAthlete, 0);
    // A single miss is enough to count as a mark, and without a mark the no-show would happen with
    // no question to answer.
    CMark miss;
    miss.m_nAttempts[0] = AttemptMiss;
    A(0).m_marks.Add(miss);
    AnswerSecond(kNoShow);
    ClearFlags();
    EXPECT_EQ(Click(0, IDC_STATUS_CHECK_IN), IDOK);
    EXPECT_EQ(m_messages, std::vector<std::string>{kNoShow});
    EXPECT_EQ(F().m_vertical.m_pHead->m_nAthlete, 0);
    EXPECT_EQ(A(0).m_nStatus, StatusAlive);
    EXPECT_FALSE(doc.m_bAliveGroupChange || doc.m_bRecomputeUp);
}

// Checking a no-show in with alive groups before anybody has jumped builds
// the group again, with the athlete in it.
TEST_F(AthleteStatusTest, CheckInBeforeTheFirstJumpRefillsTheAliveGroup) {
    // The group has room for three, but Cedar stays a no-show, so the ring ends with two. Birch is
    // not clicked and still goes from checked in to alive, which shows that the whole group was
    // filled and not just Ash added.
    NewFlight(EventTypeHighJump, {1.80, 1.85});
    F().m_vertical.m_nGroupSize = 3;
    Jumper("Ash", {}, StatusNotCheckedIn);
    Jumper("Birch");
    Jumper("Cedar", {}, StatusNotCheckedIn);
    OrderList({0, 1, 2});
    Click(0, IDC_STATUS_CHECK_IN);
    EXPECT_EQ(A(0).m_nStatus, StatusAlive);
    EXPECT_EQ(A(1).m_nStatus, StatusAlive);
    EXPECT_EQ(A(2).m_nStatus, StatusNotCheckedIn);
    EXPECT_EQ(F().m_vertical.m_nRingCount, 2);
}

// Suspending and then ending the suspension brings back exactly the
// athletes who were competing, qualified ones qualified again.
TEST_F(AthleteStatusTest, SuspendThenUnsuspendOverEveryStatus) {
    // The status after a suspension follows from the marks, not from a remembered status. Ash has
    // cleared 1.85: with a qualifying height of 1.85 a merely checked-in Ash comes back qualified,
    // with 1.90 only checked in. An alive athlete also comes back as checked in, not alive.
    struct Case {
        const char* what;
        int status;
        double qualifying;  // the flight's qualifying height (the athlete cleared 1.85)
        bool aliveGroups;
        bool cancelAliveChange;
        std::vector<const char*> messages;
        bool suspended;
        // Where the suspension did not happen, this is simply the status the click left unchanged.
        int afterUnsuspend;
    } cases[] = {
        {"not checked in", StatusNotCheckedIn, 1.90, false, false, {}, false, StatusNotCheckedIn},
        {"checked in", StatusCheckedIn, 1.90, false, false, {}, true, StatusCheckedIn},
        {"qualified", StatusQualified, 1.85, false, false, {}, true, StatusQualified},
        {"checked in, at the qualifying height", StatusCheckedIn, 1.85, false, false, {}, true, StatusQualified},
        {"retired", StatusRetired, 1.90, false, false, {}, false, StatusRetired},
        {"eliminated", StatusFinished, 1.90, false, false, {}, false, StatusFinished},
        {"alive, OK to the group change", StatusAlive, 1.90, true, false, {kAliveChange}, true, StatusCheckedIn},
        {"alive, Cancel to the group change", StatusAlive, 1.90, true, true, {kAliveChange}, false, StatusAlive},
        {"alive without alive groups", StatusAlive, 1.90, false, false, {}, true, StatusCheckedIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        m_secondButton.clear();
        if (c.cancelAliveChange) AnswerSecond(kAliveChange);
        NewFlight(EventTypeHighJump, {1.80, 1.85, 1.90});
        F().m_bQualifyingMark = 1;
        F().m_qualifyingMark.m_dMark = c.qualifying;
        Jumper("Ash", {"O", "XO", "X"}, c.status);
        Jumper("Birch", {"O"});
        OrderList({0, 1});
        F().m_vertical.m_nGroupSize = c.aliveGroups ? 2 : AliveGroupsOff;
        ClearFlags();
        // Read before the click and compared for equality afterwards, which works because the
        // program clock moves only when a test advances it.
        const int64_t now = KClock::Now();

        EXPECT_EQ(Click(0, IDC_STATUS_SUSPEND), IDOK);
        EXPECT_EQ(m_messages, std::vector<std::string>(c.messages.begin(), c.messages.end()));
        EXPECT_EQ(A(0).m_nStatus == StatusSuspended, c.suspended);
        // Checks both ways: a suspension must store the present time as its start, and a refused
        // or cancelled one must not.
        EXPECT_EQ(A(0).m_suspensionStart.GetTime() == now, c.suspended);
        if (c.suspended) {
            // OK in the suspension dialog is the button labelled Yes, which ends the suspension.
            // The start time then goes back to 0.
            EXPECT_EQ(Suspension(0, [](CDialog& d) { KUi::Click(d, IDOK); }), IDOK);
            EXPECT_EQ(A(0).m_suspensionStart.GetTime(), 0);
            EXPECT_EQ(doc.m_bRecomputeUp, 1);
            EXPECT_EQ(doc.m_bAliveGroupChange, 1);
        }
        EXPECT_EQ(A(0).m_nStatus, c.afterUnsuspend);
        // Suspending is not a no-show: the three marks stay, including the open attempt with one
        // miss at 1.90.
        EXPECT_EQ(Marks(0).size(), 3u);
    }
}

// The time since the suspension began counts every second on the program
// clock, in whole minutes past the hour too.
TEST_F(AthleteStatusTest, TheSuspensionTimeCountsTotalMinutes) {
    HighJumpOfThree();
    Click(1, IDC_STATUS_SUSPEND);
    ASSERT_EQ(A(1).m_nStatus, StatusSuspended);
    theRegistry->SetBool(u"\\General\\ShowNameLastFirst", true);
    struct Step {
        // Added to the time already passed, not counted from the start. The sum after 999 ms and 1
        // ms is exactly one second, so 00:00 becomes 00:01. Adding 58 s gives 59 s, then 3601 s
        // gives 3660 s or 61:00, 5 s more gives 61:05, and two hours more gives 10865 s or 181:05.
        int64_t advanceMs;
        const char* shown;
    } steps[] = {{0, "00:00"}, {999, "00:00"}, {1, "00:01"}, {58 * 1000, "00:59"},
                 {60 * 60 * 1000 + 1000, "61:00"}, {5 * 1000, "61:05"}, {2 * 60 * 60 * 1000, "181:05"}};
    const int result = Suspension(1, [&](CDialog& d) {
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Suspend Athlete");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SUSPEND_NAME)), "Birch, Al");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SUSPEND_TIME_LABEL)), "Time athlete has been suspended:");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDOK)), "Yes");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDCANCEL)), "No");
        EXPECT_EQ(d.GetTimerPeriod(IDT_SUSPEND_CLOCK), 1000);
        // The steps run inside the handler because the dialog must be open for its timer to update
        // the text. The first step advances by 0, so the time must be shown before the first tick.
        for (const Step& s : steps) {
            clock.Advance(s.advanceMs);
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SUSPEND_ELAPSED)), s.shown) << s.advanceMs;
        }
        // No closes the dialog and must also stop its timer. The athlete stays suspended.
        KUi::Click(d, IDCANCEL);
        EXPECT_FALSE(d.IsTimerActive(IDT_SUSPEND_CLOCK));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(A(1).m_nStatus, StatusSuspended);
}

// Tests the formatting alone, without a dialog. Minutes are not wrapped into hours: 3661 s is 61
// minutes and 1 second, "61:01". A negative time, as when the clock is behind the start, shows as
// 00:00.
TEST_F(AthleteStatusTest, ASuspensionTimeShowsMinutesAndSeconds) {
    struct Case {
        int64_t seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {59, "00:59"}, {3600, "60:00"}, {3661, "61:01"}, {-30, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(ToUtf8(SuspensionTimeText(c.seconds)), c.text) << c.seconds;
}

// A vertical flight whose up athlete was set up by hand refuses every
// change but setting up; a horizontal flight does not.
TEST_F(AthleteStatusTest, AnAthleteSetUpByHandBlocksTheChangesOfAVerticalFlight) {
    struct Case {
        int button;
        // The same message comes with a warning icon from suspend and opening height and without
        // an icon from check-in and retire. The whole message box type is compared, so a changed
        // icon fails the test.
        unsigned icon;
    } cases[] = {
        {IDC_STATUS_CHECK_IN, 0},          {IDC_STATUS_SUSPEND, MB_ICONWARNING},
        {IDC_STATUS_OPENING_HEIGHT, MB_ICONWARNING}, {IDC_STATUS_RETIRE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        m_messages.clear();
        m_types.clear();
        HighJumpOfThree();
        // The athlete set up by hand is Cedar, while the clicks go to Ash: the refusal concerns
        // the flight and not just the athlete who is up.
        F().m_upSlots[UpSlotTempUp] = 2;
        ClearFlags();
        EXPECT_EQ(Click(0, c.button), IDOK);
        EXPECT_EQ(m_messages, std::vector<std::string>{kTempUp});
        EXPECT_EQ(m_types, std::vector<unsigned>{MB_OK | c.icon});
        EXPECT_EQ(A(0).m_nStatus, StatusCheckedIn);
        EXPECT_FALSE(doc.m_bRecomputeUp || doc.m_bRebuildOrder);
    }
    // The hidden disqualify button only reports it.
    m_messages.clear();
    HighJumpOfThree();
    F().m_upSlots[UpSlotTempUp] = 2;
    Status(0, [](CDialog& d) {
        // The button is hidden, so the command is sent straight to the dialog instead of through a
        // click.
        d.OnCommand(IDC_STATUS_DISQUALIFY, 0, KCommandSource::Program);
    });
    EXPECT_EQ(m_messages, std::vector<std::string>{kTempUp});

    m_messages.clear();
    NewFlight(EventTypeLongJump);
    Jumper("Ash");
    Jumper("Birch");
    OrderList({0, 1});
    // The same slot is filled as in the vertical flight, yet retiring Ash goes through without a
    // message.
    F().m_upSlots[UpSlotTempUp] = 1;
    Click(0, IDC_STATUS_RETIRE);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(A(0).m_nStatus, StatusRetired);
}

// Retiring happens at once, from checked in or no-show; taking it back asks first. As after a
// suspension, the status comes from the marks: Ash cleared 1.80, which is the qualifying height,
// and so returns as qualified.
TEST_F(AthleteStatusTest, RetireAndUnretire) {
    struct Case {
        const char* what;
        int status;
        bool answerNo;
        std::vector<const char*> messages;
        int after;
    } cases[] = {
        {"a checked-in athlete retires", StatusCheckedIn, false, {}, StatusRetired},
        {"a no-show retires", StatusNotCheckedIn, false, {}, StatusRetired},
        {"unretire, Yes", StatusRetired, false, {kUnretire}, StatusQualified},
        {"unretire, No", StatusRetired, true, {kUnretire}, StatusRetired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        m_types.clear();
        m_secondButton.clear();
        if (c.answerNo) AnswerSecond(kUnretire);
        NewFlight(EventTypeHighJump, {1.80, 1.85});
        F().m_bQualifyingMark = 1;
        F().m_qualifyingMark.m_dMark = 1.80;
        Jumper("Ash", {"O"}, c.status);
        OrderList({0});
        ClearFlags();
        Click(0, IDC_STATUS_RETIRE);
        EXPECT_EQ(m_messages, std::vector<std::string>(c.messages.begin(), c.messages.end()));
        if (!m_types.empty()) {
            EXPECT_EQ(m_types[0], unsigned(MB_YESNO));
        }
        EXPECT_EQ(A(0).m_nStatus, c.after);
        // The No case is the one case that changes nothing, so it is also the one that leaves the
        // flag down.
        EXPECT_EQ(doc.m_bRecomputeUp, !c.answerNo);
    }
}

// Without alive groups the click fills the ordinary up slot and leaves the temporary one empty.
// With them both slots get the athlete. The dialog ends with IDOK even when nothing is done.
TEST_F(AthleteStatusTest, SetAthleteUp) {
    struct Case {
        const char* what;
        int athlete;  // the order-list position clicked
        int status;
        int groupSize;
        int up;         // the up slot after
        int tempUp;     // the temporary-up slot after
        int statusAfter;
    } cases[] = {
        {"the athlete already up: nothing", 0, StatusCheckedIn, AliveGroupsOff, 0, UpNone, StatusCheckedIn},
        {"another athlete is forced up", 2, StatusCheckedIn, AliveGroupsOff, 2, UpNone, StatusCheckedIn},
        {"a suspended athlete comes back and is up", 1, StatusSuspended, AliveGroupsOff, 1, UpNone,
         StatusCheckedIn},
        {"a no-show: nothing", 1, StatusNotCheckedIn, AliveGroupsOff, 0, UpNone, StatusNotCheckedIn},
        {"with alive groups the athlete is the temporary up", 2, StatusCheckedIn, 2, 2, 2, StatusCheckedIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HighJumpOfThree();
        F().m_vertical.m_nGroupSize = c.groupSize;
        // The status is set before the up athlete is worked out, so the computation sees the
        // suspended or absent athlete as such.
        A(c.athlete).m_nStatus = c.status;
        doc.m_bRecomputeUp = 1;
        doc.ComputeUpVertical(-1, 3, 0, 0, 0);
        // Each case relies on Ash being up at the start: the two cases that expect nothing to
        // happen recognise it by the slot still holding 0.
        ASSERT_EQ(F().m_upSlots[UpSlotUp], 0);  // the first in order is up
        ClearFlags();
        EXPECT_EQ(Click(c.athlete, IDC_STATUS_SET_UP), IDOK);
        EXPECT_EQ(F().m_upSlots[UpSlotUp], c.up);
        EXPECT_EQ(F().m_upSlots[UpSlotTempUp], c.tempUp);
        EXPECT_EQ(A(c.athlete).m_nStatus, c.statusAfter);
    }
}

// In the final of a flight with a cut the order list runs by the
// standings: the picker still changes the board of the athlete clicked.
TEST_F(AthleteStatusTest, TheTakeOffBoardIsTheClickedAthletes) {
    NewFlight(EventTypeLongJump);
    for (const char* name : {"Ash", "Birch", "Cedar"}) Jumper(name).m_nBoard = 1;
    F().m_horizontal.m_nQualifyAttempts = 3;
    F().m_horizontal.m_bFinalPhase = 1;
    // Position 1 now holds athlete 0. Code that took the clicked position for an athlete index
    // would change Birch's board, and the checks at the end would catch it.
    OrderList({2, 0, 1});
    Status(1, [this](CDialog& d) {
        // Queued before the click because the picker opens and closes within it.
        Then([](CDialog& picker) {
            EXPECT_EQ(picker.GetTemplateId(), IDD_SELECT_JUMP_BOARD);
            EXPECT_EQ(picker.GetCurSel(IDC_JUMP_BOARDS), 1);
            KUi::Select(picker, IDC_JUMP_BOARDS, 4);
            KUi::Click(picker, IDOK);
        });
        KUi::Click(d, IDC_STATUS_JUMP_BOARD);
    });
    EXPECT_EQ(A(0).m_nBoard, 4);
    EXPECT_EQ(A(1).m_nBoard, 1);
    EXPECT_EQ(A(2).m_nBoard, 1);
}

// Opening at a height records a pass at each height below it. Choosing index 2, which is 1.90,
// gives two passes, for 1.80 and 1.85. Earlier passes do not block the choice, but an attempt
// does, and then the marks stay as they were.
TEST_F(AthleteStatusTest, TheOpeningHeightOpensTheBarHeightsForTheAthlete) {
    struct Case {
        const char* what;
        int status;
        std::initializer_list<const char*> marks;
        bool opens;
        std::vector<const char*> messages;
        std::vector<std::string> after;
        int statusAfter;
    } cases[] = {
        {"an athlete without marks", StatusCheckedIn, {}, true, {}, {"---", "---"}, StatusCheckedIn},
        {"a no-show is checked in first", StatusNotCheckedIn, {}, true, {}, {"---", "---"}, StatusCheckedIn},
        {"passes only", StatusCheckedIn, {"---"}, true, {}, {"---", "---"}, StatusCheckedIn},
        {"an athlete who has jumped", StatusCheckedIn, {"-", "XO"}, false, {kCantOpen}, {"-", "XO"},
         StatusCheckedIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        NewFlight(EventTypeHighJump, {1.80, 1.85, 1.90});
        Jumper("Ash", {"O"});
        Jumper("Birch", c.marks, c.status);
        // Birch, athlete 1, is first in the order list, so position 0 must lead to the marks of
        // A(1) and not of A(0).
        OrderList({1, 0});
        Status(0, [&](CDialog& d) {
            // Queued only if the heights window is expected; otherwise the step would be left
            // waiting for a window that does not open.
            if (c.opens)
                Then([this](CDialog& heights) {
                    // The flag is up only while the window is choosing an opening height. The
                    // check after the loop's last step wants it down again, whether the window
                    // opened or was refused.
                    EXPECT_TRUE(doc.m_bSelectingOpeningHeight);
                    EXPECT_EQ(ToUtf8(heights.GetWindowText()), "Select Opening Height");
                    KUi::Select(heights, IDC_BAR_HEIGHTS, 2);
                    KUi::Click(heights, IDOK);
                });
            KUi::Click(d, IDC_STATUS_OPENING_HEIGHT);
        });
        EXPECT_EQ(m_messages, std::vector<std::string>(c.messages.begin(), c.messages.end()));
        EXPECT_EQ(Marks(1), c.after);
        EXPECT_EQ(A(1).m_nStatus, c.statusAfter);
        EXPECT_FALSE(doc.m_bSelectingOpeningHeight);
    }
}

}  // namespace
