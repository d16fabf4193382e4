// The bar heights window and the athlete status dialogs on the real widgets
// under a display: each opens with its controls shown, answers a click on
// its own buttons, and saves its picture to the build folder's "shots".
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/WxTestDriver.h"
#include "resources/StatusWindowIds.h"
#include "screens/AthleteStatusDlg.h"
#include "screens/AthleteSuspendDlg.h"
#include "screens/ViewBarHeightsDlg.h"
#include "tests/screens/StatusWindowsFixture.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


// Runs the bar heights window and two athlete status dialogs against one shared high jump flight.
// HighJump must come first in a test, since the dialogs find their flight and athlete by index in
// doc. Run then shows the dialog, the lambda checks its controls and clicks a button that closes
// it, and the test reads the new state from doc or through A().
class StatusWindowsWx : public StatusWindowsTest {
protected:
    void SetUp() override {
        StatusWindowsTest::SetUp();
        m_nAsserts = KWx::AssertCount();
    }
    void TearDown() override {
        // The watchdog stops first, while the fixture's document still exists.
        KWx::StopWatchdog();
        EXPECT_EQ(KWx::AssertCount(), m_nAsserts) << "toolkit assertions failed";
        StatusWindowsTest::TearDown();
    }
    int Run(CDialog& dlg, std::function<void(CDialog&)> act) { return RunWithWatchdog(dlg, std::move(act), 50); }
    // A high jump of three with eight bar heights; the second athlete has
    // cleared the first two.
    void HighJump() {
        NewFlight(EventTypeHighJump, {1.80, 1.85, 1.90, 1.95, 2.00, 2.03, 2.06, 2.09});
        Jumper("Ash");
        // "O" is a clearance at the first attempt and "XO" one at the second, after a miss.
        Jumper("Birch", {"O", "XO"});
        Jumper("Cedar");
        // The order matches the order of adding, so position 1 and athlete index 1 both mean Birch
        // in the tests below.
        OrderList({0, 1, 2});
    }

private:
    int m_nAsserts = 0;
};

TEST_F(StatusWindowsWx, TheBarHeightsShowEveryHeightWithTheFirstChosen) {
    HighJump();
    CViewBarHeightsDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    dlg.m_nPosition = 0;
    const int result = Run(dlg, [](CDialog& d) {
        EXPECT_EQ(d.GetCount(IDC_BAR_HEIGHTS), 8);
        EXPECT_EQ(d.GetCurSel(IDC_BAR_HEIGHTS), 0);
        // The list's type is spelled out because a plain braced list in a range-for must have
        // elements of one type, while this form also takes ids of differing integer types.
        for (int id : std::initializer_list<int>{IDC_BAR_HEIGHTS, IDC_BAR_ADD, IDC_BAR_MODIFY, IDC_BAR_DELETE, IDOK})
            EXPECT_TRUE(KWx::IsControlShown(d, id)) << id;
        EXPECT_FALSE(KWx::IsControlShown(d, IDCANCEL));
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("view-bar-heights.png")));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    // The flag is expected after OK even though no height was added, changed or deleted.
    EXPECT_EQ(doc.m_bRecomputeUp, 1);
}

TEST_F(StatusWindowsWx, TheStatusOfAHighJumperShowsSixButtonsAndRetires) {
    HighJump();
    CAthleteStatusDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    // This dialog is given a position in the order, whereas the suspension dialog below takes the
    // athlete's index.
    dlg.m_nPosition = 1;
    const int result = Run(dlg, [](CDialog& d) {
        for (int id : {IDC_STATUS_NAME, IDC_STATUS_CHECK_IN, IDC_STATUS_SUSPEND, IDC_STATUS_SET_UP,
                       IDC_STATUS_OPENING_HEIGHT, IDC_STATUS_RETIRE, IDC_STATUS_RETIRE_LABEL})
            EXPECT_TRUE(KWx::IsControlShown(d, id)) << id;
        for (int id : {IDC_STATUS_JUMP_BOARD, IDC_STATUS_DISQUALIFY}) EXPECT_FALSE(KWx::IsControlShown(d, id)) << id;
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("athlete-status.png")));
        // Retire closes the dialog by itself: IDOK is never clicked, yet it is the result expected
        // below.
        EXPECT_TRUE(KWx::ClickButton(d, IDC_STATUS_RETIRE));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(A(1).m_nStatus, StatusRetired);
}

TEST_F(StatusWindowsWx, TheSuspensionShowsItsTimeAndEndsOnYes) {
    HighJump();
    A(2).m_nStatus = StatusSuspended;
    // The start lies 61 * 60 + 7 = 3667 seconds back. The expected "61:07" shows that minutes run
    // on past 59 and do not turn into an hour.
    A(2).m_suspensionStart = CTime(KClock::Now() - (61 * 60 + 7));
    CAthleteSuspendDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    dlg.m_nAthlete = 2;
    const int result = Run(dlg, [](CDialog& d) {
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SUSPEND_ELAPSED)), "61:07");
        for (int id : std::initializer_list<int>{IDC_SUSPEND_NAME, IDC_SUSPEND_TIME_LABEL, IDC_SUSPEND_ELAPSED, IDC_SUSPEND_CONTINUE, IDOK})
            EXPECT_TRUE(KWx::IsControlShown(d, id)) << id;
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("athlete-suspend.png")));
        // IDOK is the "yes" of the test's name; it must end the suspension and leave the athlete
        // checked in.
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(A(2).m_nStatus, StatusCheckedIn);
}

}  // namespace
