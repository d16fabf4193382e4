// The main window with its event tree on the real window layer: a meet of
// three events with their rounds and flights expanded, saved as a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/WxTestDriver.h"
#include "resources/EventTreeIds.h"
#include "shell/MainFrame.h"
#include "shell/TarsionApp.h"
#include "tests/support/Meet.h"
#include "tests/support/TempHome.h"

namespace {

namespace fs = std::filesystem;

TEST(EventTreeWindow, TheMainWindowShowsAMeetOfThreeEventsExpanded) {
    TempHome home(TempHome::ProgramHome);
    theApp.m_runMainLoop = [](CDialog& w) { return KWx::RunMainLoop(w); };
    const int assertsBefore = KWx::AssertCount();
    ASSERT_TRUE(theApp.InitInstance({}));
    CMainFrame& frame = *theApp.m_pMainWnd;
    CTarsionView& view = *frame.GetTreeView();
    MeetBuilder b(*theApp.m_pDocument);
    b.Event(101, "Long Jump").Athlete("12", "Smith", "Ann").Flight(2).Flight(FlightCombinedFinal).NewRound(2);
    theApp.m_pDocument->m_events[0].m_rounds[0].m_flights[1].m_bResultsLoaded = 1;
    b.Event(205, "High Jump", EventTypeHighJump).Flight(2).Flight(FlightJumpOffBase);
    b.Event(310, "Shot Put", EventTypeShotPut).Flight(2).Flight(3);
    frame.UpdateViews();
    for (int e = 0; e < 3; ++e) {
        view.TreeExpand(IDC_EVENT_TREE, view.FindNode(e));
        for (int r = 0; r < theApp.m_pDocument->m_events[e].GetRoundCount(); ++r)
            view.TreeExpand(IDC_EVENT_TREE, view.FindNode(e, r));
    }

    bool shot = false, treeShown = false;
    std::vector<int> toolsOn;
    KRect treeRect;
    KWx::CallAfter([&] {
        KWx::ProcessEvents(400);
        treeShown = KWx::IsControlShown(view, IDC_EVENT_TREE);
        treeRect = KWx::ControlRect(view, IDC_EVENT_TREE);
        for (int id : {ID_LOAD_EVENT, ID_SEND_ROUND, ID_CHECKIN_ROUND, ID_ADD_FLIGHT, ID_PREFERENCES})
            if (KWx::IsToolEnabled(frame, id)) toolsOn.push_back(id);
        fs::create_directories(TARSION_SHOT_OUT);
        shot = KWx::SavePng(frame, (fs::path(TARSION_SHOT_OUT) / "event-tree.png").string());
        KWx::CloseBox(frame);
    });
    theApp.Run();
    EXPECT_TRUE(shot);
    EXPECT_TRUE(treeShown);
    // Nothing is selected: the tools of a round are off.
    EXPECT_EQ(toolsOn, (std::vector<int>{ID_LOAD_EVENT, ID_PREFERENCES}));
    // The tree fills the view but for its margins.
    EXPECT_GT(treeRect.Width(), 600);
    EXPECT_GT(treeRect.Height(), 300);
    theApp.ExitInstance();
    EXPECT_EQ(KWx::AssertCount(), assertsBefore);
    theApp.m_runMainLoop = nullptr;
}

}  // namespace
