// A laser reading in the transfer window on the real window layer under a
// display: the window's own timer steps the stand-in laser to the angle
// reading, which never comes; the window is pictured while it waits
// ("transfer-laser.png" in the build's shots), and Cancel with Yes ends it
// with the attempt as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/Format.h"
#include "links/TransferDlg.h"
#include "platform/WxTestDriver.h"
#include "resources/TransferIds.h"
#include "tests/links/DeviceRunTest.h"
#include "tests/support/Meet.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


using LaserWindowWx = ScreenTest;

TEST_F(LaserWindowWx, WaitsForTheAngleWithItsStatusAndSpinnerAndEndsOnCancel) {
    const int asserts = KWx::AssertCount();
    {
        CJumpBoardInfo::Init();
        StandInDevices devices;
        ASSERT_NE(devices.laser, nullptr);
        devices.laser->statusText = u"Aim at the landing mark";
        devices.laser->answers["RequestMeasurement"].push_back(StandInAnswer{0, 1, 1, 42.5});
        // The angle never comes.
        devices.laser->answers["PollMeasurement"].resize(2000, StandInAnswer{0, 0, 0, 0});
        MeetBuilder(doc).Event(301, "Javelin", EventTypeJavelinThrow).Athlete("11", "Kale", "Ida", "North", {MarkEmpty});
        theRegistry->SetFloat(u"\\Ranjor\\Control\\Near\\HorizDist", 10.0);

        CTransferDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nOperation = TransferLaserMark;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = dlg.m_nAthlete = dlg.m_nAttempt = 0;
        bool shot = false;
        CString question;
        std::string spinner;
        KModal::Push([&](CDialog& d) {
            for (int i = 0; i < 60 && dlg.m_nState != LaserAngle; ++i) KWx::ProcessEvents(50);
            KWx::ProcessEvents(300);
            EXPECT_EQ(dlg.m_nState, LaserAngle);
            EXPECT_EQ(KWx::ControlLabel(d, IDC_TRANSFER_STATUS), "Aim at the landing mark");
            spinner = KWx::ControlLabel(d, IDC_TRANSFER_PERCENT);
            EXPECT_FALSE(KWx::IsControlShown(d, IDC_TRANSFER_START));
            EXPECT_TRUE(KWx::IsControlShown(d, IDCANCEL));
            shot = KWx::SavePng(d, ShotPath("transfer-laser.png"));
            AnswerNextMessageBox([&](const CString& text, unsigned, const CString&) {
                question = text;
                return IDOK;  // Yes
            });
            EXPECT_TRUE(KWx::ClickButton(d, IDCANCEL));
        });
        const int result = DoModalWithWatchdog(dlg, 15000);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(dlg.GetWindowText(), u"Requesting Data");
        EXPECT_EQ(question, u"Are you sure?");
        EXPECT_TRUE(shot);
        EXPECT_TRUE(spinner == "-" || spinner == "\\" || spinner == "|" || spinner == "/") << spinner;
        EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_marks[0].m_dMark, MarkEmpty);
        EXPECT_TRUE(devices.laser->Called("Close"));
        CJumpBoardInfo::Exit();
    }
    EXPECT_EQ(KWx::AssertCount(), asserts);
}

}  // namespace
