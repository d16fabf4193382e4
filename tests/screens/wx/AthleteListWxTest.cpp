// The athlete list and the check-in of a round on the real widgets under a
// display: the list of a running long jump with its pictures, a click on
// the athlete up through the grid widget, and the pictures saved to the
// build folder's "shots".
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/WxTestDriver.h"
#include "screens/CheckInDlg.h"
#include "tests/screens/AthleteListFixture.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


class AthleteListWx : public AthleteListFixture {
protected:
    void SetUp() override {
        AthleteListFixture::SetUp();
        m_nAsserts = KWx::AssertCount();
    }
    void TearDown() override {
        KWx::StopWatchdog();
        EXPECT_EQ(KWx::AssertCount(), m_nAsserts) << "toolkit assertions failed";
        AthleteListFixture::TearDown();
    }
    int Run(CDialog& dlg, std::function<void(CDialog&)> act) { return RunWithWatchdog(dlg, std::move(act), 50); }

private:
    int m_nAsserts = 0;
};

TEST_F(AthleteListWx, TheListOfARunningLongJump) {
    CTSFlight& f = LongJump(6, 6);
    const double first[6] = {7.12, 6.85, MarkFoul, 6.40, 7.01, 6.66};
    for (int a = 0; a < 6; ++a) {
        CMark m;
        m.m_dMark = first[a];
        f.m_athletes[a].m_marks.Add(m);
    }
    f.m_athletes[5].m_nStatus = StatusNotCheckedIn;
    f.m_athletes[5].m_marks.RemoveAll();
    onScreen = [this](KOpenRequest& r) { return Jump(r, 7.20); };
    CAthleteListDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    const int result = Run(dlg, [&](CDialog& d) {
        EXPECT_TRUE(KWx::IsToolbarShown(d));
        EXPECT_TRUE(KWx::HasMenuBar(d));
        EXPECT_TRUE(KWx::IsControlShown(d, IDC_LIST_GRID));
        EXPECT_EQ(KWx::ControlLabel(d, IDC_LIST_STATUS), "Attempts: 2 / 6");
        EXPECT_TRUE(KWx::GridClickCell(d, IDC_LIST_GRID, 1, 2));  // Adams is up
        KWx::ProcessEvents(50);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].athlete, 0);
        EXPECT_EQ(Pictures(dlg), (std::vector<int>{StatusPictureNone, StatusPictureUp, StatusPictureOnDeck, StatusPictureInHole, StatusPictureNone,
                                                    StatusPictureNotCheckedIn}));
        // Taller: the grid grows and the captions and filters stay below it.
        const KSize size = d.GetClientSize();
        const KRect before = KWx::ControlRect(d, IDC_LIST_STATUS);
        const KRect gridBefore = KWx::ControlRect(d, IDC_LIST_GRID);
        d.SetClientSize(size.cx, size.cy + 120);
        KUi::Resize(d, size.cx, size.cy + 120);
        KWx::ProcessEvents(100);
        EXPECT_EQ(KWx::ControlRect(d, IDC_LIST_GRID).bottom, gridBefore.bottom + 120);
        EXPECT_EQ(KWx::ControlRect(d, IDC_LIST_STATUS).top, before.top + 120);
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("athlete-list.png")));
        EXPECT_TRUE(KWx::CloseBox(d));
    });
    EXPECT_EQ(result, 1);
}

TEST_F(AthleteListWx, TheCheckInOfARound) {
    MeetBuilder b(doc);
    b.Event(101, "Long Jump").Athlete("1", "Lee", "Di", "North").Athlete("2", "Moss", "Eva", "South", {}, StatusNotCheckedIn);
    b.Flight(2).Athlete("3", "Nash", "Flo", "East").Athlete("4", "Ames", "Bo", "West", {}, StatusNotCheckedIn);
    CCheckInRoundDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = 0;
    const int result = Run(dlg, [&](CDialog& d) {
        EXPECT_TRUE(KWx::IsControlShown(d, IDC_CHECKIN_ROUND_BOARD));
        EXPECT_FALSE(KWx::IsControlShown(d, IDC_CHECKIN_ROUND_HEIGHT));
        EXPECT_TRUE(KWx::GridClickCell(d, IDC_CHECKIN_ROUND_GRID, 1, 1));  // Ames checks in
        KWx::ProcessEvents(50);
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("check-in-round.png")));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[1].m_athletes[1].m_nStatus, StatusCheckedIn);
}

// A triple-jump final of eight, entered from its preliminaries on the real
// widgets: the Final radio, the Add Athlete tool greyed, and the View menu
// opened from the keyboard with its Final item checked. The picture is of
// the whole screen, since the open menu is a window of its own.
TEST_F(AthleteListWx, TheViewMenuOfATripleJumpFinal) {
    MeetBuilder b(doc);
    b.Event(104, "Triple Jump", EventTypeTripleJump);
    static const char* const names[8] = {"Adams", "Brown", "Clark", "Dunn", "Evans", "Ford", "Grant", "Hale"};
    for (int a = 0; a < 8; ++a) b.Athlete(std::to_string(21 + a).c_str(), names[a], "", "Lakeside");
    CTSFlight& f = b.CurrentFlight();
    f.m_horizontal.m_nQualifyAttempts = 3;
    f.m_horizontal.m_nFinalAttempts = 3;
    f.m_horizontal.m_nAthletesToFinal = 8;
    for (int a = 0; a < 8; ++a)
        for (int k = 0; k < 3; ++k) {
            CMark m;
            m.m_dMark = 13.0 + ((a * 37) % 8) * 0.21 + k * 0.03;
            f.m_athletes[a].m_marks.Add(m);
        }
    CAthleteListDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    const int result = Run(dlg, [&](CDialog& d) {
        EXPECT_TRUE(KWx::IsToolEnabled(d, ID_LIST_ADD_ATHLETE));
        EXPECT_TRUE(KWx::ClickButton(d, IDC_LIST_FINAL));
        KWx::ProcessEvents(100);
        EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_horizontal.m_bFinalPhase, 1);
        EXPECT_EQ(Column(dlg, 1), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
        EXPECT_FALSE(KWx::IsToolEnabled(d, ID_LIST_ADD_ATHLETE));
        EXPECT_TRUE(KWx::OpenMenu(d, 4));
        EXPECT_TRUE(KWx::IsMenuItemEnabled(d, ID_LIST_VIEW_FINAL));
        EXPECT_FALSE(KWx::IsMenuItemEnabled(d, ID_LIST_VIEW_ALIVE));
        EXPECT_EQ(dlg.GetMenuItemCheck(ID_LIST_VIEW_FINAL), 1);
        // F10 opens the menu bar at its first popup; four steps right is View.
        EXPECT_TRUE(KWx::RealKey(d, VK_F1 + 9));
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(KWx::RealKey(d, VK_RIGHT));
        KWx::ProcessEvents(300);
        EXPECT_TRUE(KWx::SaveScreenPng(ShotPath("athlete-list-view-menu.png")));
        KWx::RealKey(d, VK_ESCAPE);
        KWx::RealKey(d, VK_ESCAPE);
        KWx::ProcessEvents(100);
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("athlete-list-final.png")));
        EXPECT_TRUE(KWx::MenuCommand(d, ID_LIST_CLOSE));
    });
    EXPECT_EQ(result, 1);
}

// The flight deleted on the real widgets: the window closes with 2 while
// the toolkit still asks it about its menu and tools.
TEST_F(AthleteListWx, DeletingTheFlightClosesTheList) {
    LongJump(3, 3);
    answer = IDYES;
    CAthleteListDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    const int result = Run(dlg, [&](CDialog& d) {
        EXPECT_TRUE(KWx::MenuCommand(d, ID_LIST_DELETE_FLIGHT));
        KWx::ProcessEvents(50);
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(doc.m_events.IsEmpty());
    EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Prompts\\AreYouSure"});
}

}  // namespace
