// The main window: its menu and toolbar, and the placement kept between runs.
#include <gtest/gtest.h>

#include "foundation/Registry.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "platform/Icons.h"
#include "shell/MainFrame.h"
#include "shell/TarsionApp.h"
#include "shell/UserProfile.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"

namespace {

TEST(AppPlacement, TheValueIsFortyFourBytesAndMalformedOnesAreRefused) {
    KWindowPlacement p;
    p.normal = KRect{-20, 30, 780, 630};
    const std::vector<uint8_t> bytes = p.ToBytes();
    ASSERT_EQ(bytes.size(), 44u);
    // The value begins with its own length, so the first byte is 44.
    EXPECT_EQ(bytes[0], 44);
    KWindowPlacement back;
    ASSERT_TRUE(back.FromBytes(bytes));
    EXPECT_EQ(back.normal.left, -20);
    EXPECT_EQ(back.normal.bottom, 630);

    // The length must match exactly: 43 and 45 bytes are both refused.
    std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(back.FromBytes(shorter));
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(back.FromBytes(longer));
    // Left and right are both 100, so the width is 0. The length is right, which leaves the
    // rectangle itself as the reason for the refusal.
    KWindowPlacement empty;
    empty.normal = KRect{100, 100, 100, 300};
    EXPECT_FALSE(back.FromBytes(empty.ToBytes()));
    // ToBytes writes even an absurd width; it is FromBytes that checks the range when reading.
    KWindowPlacement huge;
    huge.normal = KRect{0, 0, 0x7FFFFFFF, 100};
    EXPECT_FALSE(back.FromBytes(huge.ToBytes()));
}

TEST(AppPlacement, APlacementOffEveryScreenIsMovedOntoTheFirst) {
    const std::vector<KRect> screens = {{0, 0, 1280, 1024}, {1280, 0, 3200, 1080}};
    struct Case {
        KRect in;
        KRect out;
    } cases[] = {
        {{100, 100, 900, 700}, {100, 100, 900, 700}},        // on the first screen
        {{2000, 100, 2800, 700}, {2000, 100, 2800, 700}},    // on the second
        {{1250, 100, 2050, 700}, {1250, 100, 2050, 700}},    // across both
        {{5000, 5000, 5800, 5600}, {0, 0, 800, 600}},        // a screen that is gone
        {{-900, 100, -20, 700}, {0, 0, 880, 600}},           // left of everything
        {{100, 1020, 900, 1620}, {0, 0, 800, 600}},          // only a sliver shows
        {{-3000, -3000, 3000, 3000}, {-3000, -3000, 3000, 3000}},  // covers the screens
        {{4000, 0, 9000, 9000}, {0, 0, 1280, 1024}},         // larger than the screen
    };
    // A moved window keeps its size where it fits: 5000 to 5800 by 5000 to 5600 becomes 800 by 600
    // at the origin. The one 5000 wide and 9000 high is cut to 1280 by 1024. At top 1020 only 4
    // rows of the first screen would show, which is too little to count as visible.
    for (const Case& c : cases) {
        KWindowPlacement p;
        p.normal = c.in;
        const bool moved = CorrectPlacement(p, screens);
        // The result must be true just when the rectangle changed. The bottom can be left out
        // because no case here changes it alone.
        EXPECT_EQ(moved, c.in.left != c.out.left || c.in.top != c.out.top || c.in.right != c.out.right);
        EXPECT_EQ(p.normal.left, c.out.left) << c.in.left;
        EXPECT_EQ(p.normal.top, c.out.top) << c.in.left;
        EXPECT_EQ(p.normal.right, c.out.right) << c.in.left;
        EXPECT_EQ(p.normal.bottom, c.out.bottom) << c.in.left;
    }
}

class AppMainFrame : public ::testing::Test {
protected:
    void TearDown() override {
        // A failed ASSERT leaves a test before its own ExitInstance. Since theApp is global, the
        // run has to be ended here or the next test would start on top of it.
        if (theApp.m_bInitialized || theApp.m_pMainWnd) theApp.ExitInstance();
        // The provider is global as well, so the screens one test sets must not reach the next.
        SetScreenAreasProvider(nullptr);
    }
    // The home is a member, so it still exists while TearDown ends the run and is removed only
    // after that.
    TempHome m_home{TempHome::ProgramHome};
};

TEST_F(AppMainFrame, MenuAndToolbar) {
    ASSERT_TRUE(theApp.InitInstance({}));
    CMainFrame& frame = *theApp.m_pMainWnd;
    // This must stop the test on failure, because the loop below asks for five titles by index.
    ASSERT_EQ(frame.GetMenuPopupCount(), 5);
    const char* titles[] = {"File", "Event", "Options", "Scoreboard", "Help"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ToUtf8(frame.GetMenuPopupText(i)), titles[i]);
    for (int id : {ID_FILE_EXIT, ID_LOAD_EVENT, ID_SEND_ROUND, ID_ADD_EVENT, ID_ADD_ROUND, ID_ADD_FLIGHT,
                   ID_GET_RESULT, ID_CHECKIN_ROUND, ID_DELETE_SELECTED_EVENT, ID_DELETE_ALL_EVENTS,
                   ID_PREFERENCES, ID_SCOREBOARD_INIT, ID_SCOREBOARD_STOP, ID_HELP_INDEX, ID_HELP_CONTENTS,
                   ID_APP_ABOUT})
        EXPECT_NE(frame.FindMenuItem(id), nullptr) << id;
    // Entries with id 0 divide the tools into groups of 2, 2 and 1. They are kept in the list so
    // that the comparison covers the grouping too, but no picture is looked up for them.
    std::vector<int> tools;
    for (const KTool& t : frame.GetTools()) {
        tools.push_back(t.id);
        // Every tool shows a picture of its own.
        if (t.id) {
            EXPECT_FALSE(FindIconPath(t.icon).empty()) << t.id;
        }
    }
    EXPECT_EQ(tools, (std::vector<int>{ID_LOAD_EVENT, ID_SEND_ROUND, 0, ID_CHECKIN_ROUND, ID_ADD_FLIGHT, 0,
                                       ID_PREFERENCES}));
    EXPECT_TRUE(frame.IsToolbarVisible());
    // The caption stays the program's own.
    EXPECT_EQ(ToUtf8(frame.GetWindowText()), "Tarsion  v1.96");
}

TEST_F(AppMainFrame, ThePlacementIsKeptBetweenRuns) {
    ASSERT_TRUE(theApp.InitInstance({}));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(UserProfile::GetBinary("WindowPlacement", bytes));  // first run: none
    theApp.m_pMainWnd->MoveWindow(120, 80);
    theApp.m_pMainWnd->SetClientSize(700, 500);
    theApp.m_pMainWnd->DispatchClose();  // the close box
    // Closing destroys the window but not the frame object, which can still be asked until
    // ExitInstance.
    EXPECT_FALSE(theApp.m_pMainWnd->IsWindowCreated());
    theApp.ExitInstance();
    ASSERT_TRUE(UserProfile::GetBinary("WindowPlacement", bytes));
    EXPECT_EQ(bytes.size(), 44u);

    ASSERT_TRUE(theApp.InitInstance({}));
    EXPECT_EQ(theApp.m_pMainWnd->GetPosition().x, 120);
    EXPECT_EQ(theApp.m_pMainWnd->GetPosition().y, 80);
    EXPECT_EQ(theApp.m_pMainWnd->GetClientSize().cx, 700);
    EXPECT_EQ(theApp.m_pMainWnd->GetClientSize().cy, 500);
    theApp.ExitInstance();

    // A placement on a screen that is no longer there comes back onto one.
    KWindowPlacement away;
    // This is 700 by 500. It touches no part of the 1280 by 1024 screen, so it must come back at
    // 0, 0 with its width of 700 kept.
    away.normal = KRect{4000, 3000, 4700, 3500};
    ASSERT_TRUE(UserProfile::WriteBinary("WindowPlacement", away.ToBytes()));
    // The screens must be set before InitInstance, which places the window. They stay in force for
    // the rest of this test.
    SetScreenAreasProvider([] { return std::vector<KRect>{{0, 0, 1280, 1024}}; });
    ASSERT_TRUE(theApp.InitInstance({}));
    EXPECT_EQ(theApp.m_pMainWnd->GetPosition().x, 0);
    EXPECT_EQ(theApp.m_pMainWnd->GetPosition().y, 0);
    EXPECT_EQ(theApp.m_pMainWnd->GetClientSize().cx, 700);
    theApp.ExitInstance();

    // Where the user moved the window, and maximised: it opens maximised
    // again, and goes back to the normal place it had.
    ASSERT_TRUE(theApp.InitInstance({}));
    CMainFrame* frame = theApp.m_pMainWnd;
    // The move and size that come before the maximising are the normal place. Those that come
    // after it describe the maximised window and must not overwrite 200, 150 and 640 by 480.
    frame->DispatchMove(200, 150);
    frame->DispatchSize(640, 480);
    frame->DispatchMaximized(true);
    frame->DispatchMove(0, 0);
    frame->DispatchSize(1280, 1000);
    frame->DispatchClose();
    theApp.ExitInstance();
    ASSERT_TRUE(UserProfile::GetBinary("WindowPlacement", bytes));
    KWindowPlacement saved;
    ASSERT_TRUE(saved.FromBytes(bytes));
    EXPECT_EQ(saved.showCmd, ShowMaximized);
    EXPECT_EQ(saved.normal.left, 200);
    EXPECT_EQ(saved.normal.Width(), 640);
    ASSERT_TRUE(theApp.InitInstance({}));
    // The pointer belongs to the run that ended, so it is fetched again after each start.
    frame = theApp.m_pMainWnd;
    EXPECT_TRUE(frame->IsMaximized());
    const KRect normal = frame->GetNormalRect();
    EXPECT_EQ(normal.left, 200);
    EXPECT_EQ(normal.top, 150);
    EXPECT_EQ(normal.Width(), 640);
    EXPECT_EQ(normal.Height(), 480);
    frame->DispatchMaximized(false);  // the user restores it
    // The maximised state is cleared first, so that this move and size count as the normal place
    // again.
    frame->DispatchMove(normal.left, normal.top);
    frame->DispatchSize(normal.Width(), normal.Height());
    frame->DispatchClose();
    theApp.ExitInstance();
    ASSERT_TRUE(UserProfile::GetBinary("WindowPlacement", bytes));
    ASSERT_TRUE(saved.FromBytes(bytes));
    EXPECT_EQ(saved.showCmd, ShowNormal);
    ASSERT_TRUE(theApp.InitInstance({}));
    EXPECT_FALSE(theApp.m_pMainWnd->IsMaximized());
    theApp.ExitInstance();

    // A damaged value is ignored.
    WriteBytes(UserProfile::FilePath(), "WindowPlacement=2C00zz\nother junk\n");
    ASSERT_TRUE(theApp.InitInstance({}));
    EXPECT_EQ(theApp.m_pMainWnd->GetClientSize().cx, 800);
}

TEST_F(AppMainFrame, ExitFromTheMenuClosesUnlessStartedWithAutorun) {
    ASSERT_TRUE(theApp.InitInstance({}));
    bool closed = false;
    theApp.m_pMainWnd->m_onClosed = [&closed] { closed = true; };
    EXPECT_TRUE(KUi::Menu(*theApp.m_pMainWnd, ID_FILE_EXIT));
    EXPECT_TRUE(closed);
    theApp.ExitInstance();

    ASSERT_TRUE(theApp.InitInstance({u"/autorun"}));
    closed = false;
    // The handler is set again because the second run has its own main window.
    theApp.m_pMainWnd->m_onClosed = [&closed] { closed = true; };
    // With autorun the menu item is disabled, so the call reports false and no close follows.
    EXPECT_FALSE(KUi::Menu(*theApp.m_pMainWnd, ID_FILE_EXIT));
    EXPECT_FALSE(closed);
    EXPECT_TRUE(KUi::CloseBox(*theApp.m_pMainWnd));  // the close box still ends it
    EXPECT_TRUE(closed);
}

// A stand-in for the event tree view: the frame's commands it knows, their
// enables and tooltips.
enum { IDD_STANDIN_VIEW = 9601, IDC_STANDIN_TREE = 1099 };

// The lambda runs during static initialisation, so the template is registered before any test can
// create the view. The variable exists to make that happen.
const bool standInViewRegistered = [] {
    // The tree leaves 7 units on each side: 200 less 14 is 186, and 150 less 14 is 136.
    KTemplates::Register(KTemplateTables{
        {{IDD_STANDIN_VIEW, u"", 200, 150, KDS_CHILD, {{KCtlKind::Tree, IDC_STANDIN_TREE, nullptr, 7, 7, 186, 136}}}},
        {},
        {},
        {},
        {},
    });
    return true;
}();

class KStandInView : public CDialog {
public:
    // The log is held by reference, so the test's vector must live for as long as commands can
    // reach the view.
    explicit KStandInView(std::vector<int>& log) : CDialog(IDD_STANDIN_VIEW, nullptr), m_log(log) {}
    bool OnInitDialog() override {
        OnCommandId(ID_PREFERENCES, [this] { m_log.push_back(ID_PREFERENCES); });
        OnCommandId(ID_ADD_FLIGHT, [this] { m_log.push_back(ID_ADD_FLIGHT); });
        // The flag starts false, so the tool is disabled until a test sets it.
        OnUpdateId(ID_ADD_FLIGHT, [this](CCmdUI& ui) { ui.Enable(m_bRoundSelected); });
        return true;
    }
    void OnSize(int cx, int cy) override {
        // The tree keeps its margins.
        MoveDlgItem(IDC_STANDIN_TREE, KRect{7, 7, cx - 7, cy - 7});
    }
    CString GetToolTipText(int id) override { return id == ID_ADD_FLIGHT ? CString(u"Add a flight") : CString(); }
    std::vector<int>& m_log;
    bool m_bRoundSelected = false;
};

TEST_F(AppMainFrame, TheViewSitsBelowTheToolbarTakesTheCommandsAndEveryAcceleratorActs) {
    ASSERT_TRUE(theApp.InitInstance({u"/autorun"}));
    CMainFrame& frame = *theApp.m_pMainWnd;
    std::vector<int> log;
    auto owned = std::make_unique<KStandInView>(log);
    // The reference is taken before ownership moves to the frame; the object itself stays where it
    // is.
    KStandInView& view = *owned;
    ASSERT_TRUE(frame.SetView(std::move(owned)));
    const int toolbar = frame.GetToolbarSize().cy;
    EXPECT_EQ(view.GetPosition().y, toolbar);
    frame.DispatchSize(900, 700);  // the user makes the frame larger
    EXPECT_EQ(view.GetClientSize().cx, 900);
    EXPECT_EQ(view.GetClientSize().cy, 700 - toolbar);
    // 900 less the margin of 7 gives 893.
    EXPECT_EQ(view.GetItemRect(IDC_STANDIN_TREE).right, 893);

    EXPECT_TRUE(KUi::Key(frame, 'O', KMOD_ALT));  // Preferences, the view's command
    EXPECT_FALSE(KUi::Tool(frame, ID_ADD_FLIGHT));  // the view's update handler disables it
    view.m_bRoundSelected = true;
    EXPECT_TRUE(KUi::Tool(frame, ID_ADD_FLIGHT));
    EXPECT_EQ(frame.ToolTipFor(ID_ADD_FLIGHT), u"Add a flight");
    // Two entries only: the press on the disabled tool must not have reached the handler.
    EXPECT_EQ(log, (std::vector<int>{ID_PREFERENCES, ID_ADD_FLIGHT}));

    // Started with autorun: Exit is off in the menu, Ctrl+Q still ends the program.
    bool closed = false;
    frame.m_onClosed = [&closed] { closed = true; };
    EXPECT_FALSE(KUi::Menu(frame, ID_FILE_EXIT));
    EXPECT_FALSE(closed);
    EXPECT_TRUE(KUi::Key(frame, 'Q', KMOD_CTRL));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(view.IsWindowCreated());  // the view went with the frame
}

TEST_F(AppMainFrame, EnterAndEscapeLeaveTheMainWindowShown) {
    ASSERT_TRUE(theApp.InitInstance({}));
    CMainFrame& frame = *theApp.m_pMainWnd;
    // The results of the two keys are ignored; what counts is that the window is still there and
    // visible.
    KUi::Key(frame, VK_ESCAPE);
    KUi::Key(frame, VK_RETURN);
    EXPECT_TRUE(frame.IsWindowVisible());
    EXPECT_TRUE(frame.IsWindowCreated());
}

}  // namespace
