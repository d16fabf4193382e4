// The Load Event dialog on the real window layer under a display: the
// schedule listed, two lines chosen with the mouse (the second with Ctrl
// held), the caret line's numbers in the edits, and a picture of it
// ("load-event.png" in the build's shots).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/WxTestDriver.h"
#include "resources/TransferIds.h"
#include "shell/RequestDialogs.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


using RequestDialogsWx = ScreenTest;

TEST_F(RequestDialogsWx, TheScheduleListTakesTwoLinesAndShowsTheCaretLinesNumbers) {
    const int asserts = KWx::AssertCount();
    {
        const struct {
            int event, round, flight;
            const char16_t* name;
        } entries[] = {{12, 1, 2, u"Pole Vault (Women)"}, {14, 1, 1, u"Shot Put"}, {20, 2, 1, u"Discus"}};
        for (const auto& e : entries) {
            CEventInfo info;
            info.m_nEvent = e.event;
            info.m_nRound = e.round;
            info.m_nFlight = e.flight;
            info.m_strName = e.name;
            doc.m_schedule.Add(info);
        }
        CGetEventInfoDlg dlg;
        dlg.m_pDoc = &doc;
        bool shot = false;
        KModal::Push([&](CDialog& d) {
            EXPECT_TRUE(KWx::IsControlEnabled(d, IDC_GET_SCHEDULE));
            EXPECT_FALSE(KWx::IsControlEnabled(d, IDC_GET_FLIGHT_NUMBER));
            EXPECT_EQ(KWx::ControlLabel(d, IDC_GET_ALL), "All");
            EXPECT_TRUE(KWx::RealClick(d, IDC_GET_SCHEDULE, KWx::ListItemPoint(d, IDC_GET_SCHEDULE, 0)));
            KWx::ProcessEvents(100);
            EXPECT_TRUE(KWx::RealClick(d, IDC_GET_SCHEDULE, KWx::ListItemPoint(d, IDC_GET_SCHEDULE, 2), KMOD_CTRL));
            KWx::ProcessEvents(150);
            EXPECT_EQ(KWx::ListSelection(d, IDC_GET_SCHEDULE), (std::vector<int>{0, 2}));
            EXPECT_EQ(d.GetSelItems(IDC_GET_SCHEDULE), (std::vector<int>{0, 2}));
            EXPECT_EQ(KWx::ControlLabel(d, IDC_GET_EVENT_NUMBER), "20");
            EXPECT_EQ(KWx::ControlLabel(d, IDC_GET_ROUND_NUMBER), "2");
            EXPECT_TRUE(KWx::IsControlEnabled(d, IDC_GET_FLIGHT_NUMBER));
            shot = KWx::SavePng(d, ShotPath("load-event.png"));
            EXPECT_TRUE(KWx::ClickButton(d, IDCANCEL));
        });
        EXPECT_EQ(DoModalWithWatchdog(dlg, 15000), IDCANCEL);
        EXPECT_TRUE(shot);
    }
    EXPECT_EQ(KWx::AssertCount(), asserts);
}

}  // namespace
