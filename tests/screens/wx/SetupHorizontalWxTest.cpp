// The horizontal set-up on the real widgets under a display: a long jump
// with its boards in the grid and the laser's buttons moved up into the
// place of the throws' radius list, pictured ("setup-horizontal.png" in the
// build's shots), and a shot put with its radius list, its radius and the
// boards off ("setup-horizontal-throw.png"); OK stores the attempts typed.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/WxTestDriver.h"
#include "resources/LaserSetupIds.h"
#include "screens/SetupHorizontalDlg.h"
#include "tests/links/DeviceRunTest.h"
#include "tests/support/Meet.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


// Drives the horizontal set-up dialog through real widget events and checks what it leaves behind.
// Each test puts one event into doc, then calls Run, which shows the dialog modally and passes it
// to the test's lambda. The lambda has to close the dialog itself, and its closing button becomes
// Run's result. Checks on doc and the registry follow once the dialog has ended.
class SetupHorizontalWx : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        CJumpBoardInfo::Init();
        // The count is kept as a baseline, so assertions raised by earlier tests do not count
        // against this one.
        m_nAsserts = KWx::AssertCount();
    }
    void TearDown() override {
        // Run stops the watchdog too, but an exception would skip that call, and the callback
        // refers to a dialog local to Run.
        KWx::StopWatchdog();
        EXPECT_EQ(KWx::AssertCount(), m_nAsserts) << "toolkit assertions failed";
        CJumpBoardInfo::Exit();
        ScreenTest::TearDown();
    }
    int Run(std::function<void(CDialog&)> act) {
        CSetupHorizontalDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
        KWx::StartWatchdog(15000, [&dlg] {
            ADD_FAILURE() << "the set-up was still open after fifteen seconds";
            // The result -2 is neither IDOK nor IDCANCEL, so a timeout also fails the caller's
            // check of the result.
            dlg.EndDialog(-2);
        });
        const int result = RunAsUser(dlg, [act](CDialog& d) {
            KWx::ProcessEvents(100);
            act(d);
        });
        KWx::StopWatchdog();
        return result;
    }
    int m_nAsserts = 0;
};

TEST_F(SetupHorizontalWx, ALongJumpShowsItsBoardsAndTheLasersButtons) {
    StandInDevices devices;
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump).Athlete("7", "Moss", "Kim", "East");
    theRegistry->SetFloat(u"\\Ranjor\\Control\\Boards\\1\\Offset", 0.5);
    theRegistry->SetFloat(u"\\Ranjor\\Control\\Boards\\2\\Offset", 1.0);
    bool shot = false;
    EXPECT_EQ(Run([&](CDialog& d) {
                  EXPECT_TRUE(KWx::IsControlShown(d, IDC_SETUP_BOARDS));
                  EXPECT_FALSE(KWx::IsControlShown(d, IDC_SETUP_THROWS));
                  EXPECT_TRUE(KWx::IsControlEnabled(d, IDC_SETUP_SET_CONTROLS));
                  // Moved up into the hidden list's place.
                  EXPECT_LT(KWx::ControlRect(d, IDC_SETUP_SET_CONTROLS).top,
                            KWx::ControlRect(d, IDC_SETUP_THROWS).bottom);
                  EXPECT_TRUE(KWx::ClickButton(d, IDC_SETUP_SIMPLE));
                  // Grid rows run one ahead of the registry's board numbers: the name typed in row
                  // 2 is expected under Boards\1.
                  EXPECT_TRUE(KWx::GridEditCell(d, IDC_SETUP_BOARDS, 2, 1, u"Pit A"));
                  d.SetDlgItemText(IDC_SETUP_ATTEMPTS, u"6");
                  KWx::ProcessEvents(100);
                  shot = KWx::SavePng(d, ShotPath("setup-horizontal.png"));
                  EXPECT_TRUE(KWx::ClickButton(d, IDOK));
              }),
              IDOK);
    EXPECT_TRUE(shot);
    EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_horizontal.m_nFinalAttempts, 6);
    EXPECT_EQ(ToUtf8(theRegistry->GetText(u"\\Ranjor\\Control\\Boards\\1\\Name")), "Pit A");
}

TEST_F(SetupHorizontalWx, AShotPutShowsItsRadiusAndNoBoards) {
    StandInDevices devices;
    MeetBuilder(doc).Event(302, "Shot Put", EventTypeShotPut).Athlete("21", "Oak", "Al", "West");
    bool shot = false;
    EXPECT_EQ(Run([&](CDialog& d) {
                  EXPECT_TRUE(KWx::IsControlShown(d, IDC_SETUP_THROWS));
                  EXPECT_FALSE(KWx::IsControlEnabled(d, IDC_SETUP_BOARDS));
                  // The label is compared as text, so the number of decimals counts as well as the
                  // value.
                  EXPECT_EQ(KWx::ControlLabel(d, IDC_SETUP_RADIUS), "1.067");
                  shot = KWx::SavePng(d, ShotPath("setup-horizontal-throw.png"));
                  EXPECT_TRUE(KWx::ClickButton(d, IDCANCEL));
              }),
              IDCANCEL);
    EXPECT_TRUE(shot);
}

}  // namespace
