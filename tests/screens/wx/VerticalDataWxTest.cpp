// The vertical data-entry screen on the real window layer under a display:
// a running high jump whose athlete passed a height, cleared the next at
// the second attempt and fails three times at the third, entered by real
// clicks on the grid and the buttons; the picture goes to the build
// folder's "shots".
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "platform/WxTestDriver.h"
#include "resources/AthleteDataIds.h"
#include "resources/Defaults.h"
#include "resources/VerticalDataIds.h"
#include "screens/VerticalDataDlg.h"
#include "tests/support/Meet.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/TempHome.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {

class VerticalDataWx : public WxStoreTest {
protected:
    TempHome home{TempHome::ModelFolders};
    RecordingApp app;
    CTarsionDoc doc;
};

TEST_F(VerticalDataWx, ARunningHighJumpShowsMakesMissesAndPasses) {
    MeetBuilder(doc)
        .Event(7, "High Jump", EventTypeHighJump)
        .Heights({1.80, 1.85, 1.90, 1.95})
        .Jumper("3", "Lee", "Di", "North", {"---", "XO"})
        .Jumper("4", "Kim", "Ed", "South", {"O", "O"});
    CVerticalDataDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = dlg.m_nAthlete = 0;
    KModal::Push([](CDialog& d) {
        auto& screen = static_cast<CVerticalDataDlg&>(d);
        KWx::ProcessEvents(50);
        EXPECT_TRUE(KWx::IsToolbarShown(d));
        EXPECT_TRUE(KWx::HasMenuBar(d));
        EXPECT_TRUE(KWx::IsControlShown(d, IDC_VERTICAL_MAKE));
        for (int col = 1; col <= 3; ++col) {
            EXPECT_TRUE(KWx::GridClickCell(d, IDC_VERTICAL_GRID, 3, col));
            EXPECT_TRUE(KWx::ClickButton(d, IDC_VERTICAL_MISS));
            KWx::ProcessEvents(20);
        }
        EXPECT_EQ(ToUtf8(screen.m_grid.GetItemText(1, 1)), "-");
        EXPECT_EQ(ToUtf8(screen.m_grid.GetItemText(2, 2)), "O");
        EXPECT_EQ(ToUtf8(screen.m_grid.GetItemText(3, 3)), "X");
        EXPECT_EQ(ToUtf8(screen.m_grid.GetItemText(3, 0)), "1.90");
        EXPECT_TRUE(KWx::GridClickCell(d, IDC_VERTICAL_GRID, 2, 2));
        KWx::ProcessEvents(50);
        fs::create_directories(TARSION_SHOT_OUT);
        EXPECT_TRUE(KWx::SavePng(d, (fs::path(TARSION_SHOT_OUT) / "vertical-data-entry.png").string()));
        EXPECT_TRUE(KWx::ClickTool(d, ID_CLOSE_DATA));
    });
    EXPECT_EQ(DoModalWithWatchdog(dlg, 10000), IDOK);
    const CAthlete& a = doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0];
    ASSERT_EQ(a.m_marks.GetSize(), 3);
    EXPECT_EQ(a.m_nStatus, StatusFinished);
    EXPECT_EQ(app.m_log.size(), 3u);
    EXPECT_TRUE(fs::exists(home.DataFile()));
}

}  // namespace
