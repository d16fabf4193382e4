// The standings screen and the vertical set-up on the real window layer
// under a display: a high jump's standings with a tie for first, chosen for
// a jump-off with real clicks on the grid, and the set-up of an NCAA high
// jump with its plan; each saves its picture to the build folder's "shots".
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "platform/WxTestDriver.h"
#include "resources/Defaults.h"
#include "resources/StandingsIds.h"
#include "screens/SetupVerticalDlg.h"
#include "screens/StandingsDlg.h"
#include "shell/MessageBoxDlg.h"
#include "tests/support/Meet.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {

class StandingsWx : public WxStoreTest {
protected:
    void SetUp() override {
        WxStoreTest::SetUp();
        // Message boxes are noted and answered with their first button.
        AnswerMessageBoxes([this](const CString&, unsigned, const CString& key) {
            messages.push_back(ToUtf8(key));
            return IDOK;
        });
    }
    void TearDown() override {
        AnswerMessageBoxes(nullptr);
        WxStoreTest::TearDown();
    }
    void HighJump() {
        MeetBuilder b(doc);
        b.Event(7, "High Jump", EventTypeHighJump).Heights({1.80, 1.85, 1.90, 1.95});
        b.CurrentFlight().m_vertical.m_dInterval = 0.05;
        b.Jumper("11", "Ash", "Al", "North", {"O", "XO", "O", "XXX"});
        b.Jumper("12", "Birch", "Bo", "South", {"XO", "O", "O", "XXX"});
        b.Jumper("13", "Cedar", "Cy", "East", {"O", "O", "XO", "XXX"});
        b.Jumper("14", "Dune", "Di", "West", {"O", "O", "XXX"});
    }

    CTarsionDoc doc;
    std::vector<std::string> messages;
};

TEST_F(StandingsWx, TheStandingsOfAHighJumpWithATieForFirst) {
    HighJump();
    CStandingsDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    const int result = Run(dlg, [&](CDialog& d) {
        KWx::ProcessEvents(50);
        EXPECT_TRUE(KWx::HasMenuBar(d));
        EXPECT_TRUE(KWx::IsToolbarShown(d));
        EXPECT_FALSE(KWx::IsControlShown(d, IDC_STANDINGS_SHOW_GROUP));
        EXPECT_EQ(ToUtf8(d.Grid(IDC_STANDINGS_GRID).GetItemText(1, 0)), "1");
        EXPECT_EQ(ToUtf8(d.Grid(IDC_STANDINGS_GRID).GetItemText(2, 0)), "1");
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("standings-tie.png")));
        // The tie chosen for a jump-off with clicks on the grid.
        EXPECT_TRUE(KWx::MenuCommand(d, ID_STANDINGS_SETUP_JUMP_OFF));
        KWx::ProcessEvents(20);
        EXPECT_TRUE(KWx::GridClickCell(d, IDC_STANDINGS_GRID, 1, 2));
        EXPECT_TRUE(KWx::GridClickCell(d, IDC_STANDINGS_GRID, 2, 2));
        KWx::ProcessEvents(50);
        EXPECT_EQ(d.Grid(IDC_STANDINGS_GRID).GetItemBkColour(1, 0), KColor(0xC8C8C8));
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("standings-jump-off-choice.png")));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_nMode, StandingsJumpOff);
    ASSERT_EQ(doc.m_events[0].m_rounds[0].m_flights.GetSize(), 2);
    EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[1].m_athletes.GetSize(), 2);
}

TEST_F(StandingsWx, TheSetUpOfAnNcaaHighJump) {
    theRegistry->SetInt(u"\\General\\Rulebook", RulebookNCAA);
    MeetBuilder b(doc);
    b.Event(7, "High Jump", EventTypeHighJump);
    CTSFlight& f = b.CurrentFlight();
    f.m_vertical.m_dStartHeight = 1.50;
    f.m_vertical.m_dEndHeight = 2.00;
    f.m_vertical.m_dInterval = 0.05;
    f.m_vertical.m_nGroupSize = 5;
    CSetupVerticalDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    const int result = Run(dlg, [&](CDialog& d) {
        KWx::ProcessEvents(50);
        EXPECT_EQ(KUi::Text(d, IDC_SETUP_START), u"1.50");
        EXPECT_FALSE(KWx::IsControlShown(d, IDC_SETUP_VIEW));
        EXPECT_TRUE(KWx::ClickButton(d, IDC_SETUP_APPLY));
        KWx::ProcessEvents(50);
        EXPECT_TRUE(KWx::IsControlShown(d, IDC_SETUP_VIEW));
        // The stop box's text wraps within its place.
        EXPECT_GE(KWx::TextLines(d, IDC_SETUP_STOP_GROUPS), 2);
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("setup-vertical.png")));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(f.m_vertical.m_heights.GetSize(), 11);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
