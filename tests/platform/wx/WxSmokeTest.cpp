// Smoke tests of the wx backend under a display: the demo screen with its
// menu, toolbar, grid and icon buttons, update handlers on the real menu
// and toolbar, the tool hook, Esc and the close box, the message box, the
// wait window and the splash. Pictures of the screen and the message box go
// to the build folder's "shots".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/Messages.h"
#include "platform/Backend.h"
#include "platform/WxTestDriver.h"
#include "resources/ShellIds.h"
#include "shell/DialogBases.h"
#include "shell/MessageBoxDlg.h"
#include "shell/Splash.h"
#include "shell/WaitDlg.h"
#include "tests/platform/wx/DemoScreen.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


// Opens real windows through the wx backend and checks what they show and record. A test queues a
// callable that plays the user and opens a window modally; the callable then clicks, types and
// reads widgets, and what the screen recorded is checked once the loop has ended. Run joins the
// queue, the watchdog and DoModal for a CDialog, while the message box and folder browser tests do
// those steps themselves. Queue, watchdog and assertion count are reached without an object and
// outlive a test, so the fixture resets or compares them around each one. Two static initialisers
// register the dialog templates used by the later tests.
class WxSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        // A callable left over from a test whose window never opened would otherwise act on this
        // test's first window.
        KModal::Clear();
        // The count may already be above zero from earlier tests, so TearDown compares against
        // this value and not against 0.
        asserts = KWx::AssertCount();
    }
    void TearDown() override {
        // Some tests start a watchdog and never stop it themselves; stopping it here keeps it from
        // firing during a later test.
        KWx::StopWatchdog();
        EXPECT_EQ(KWx::AssertCount(), asserts) << "toolkit assertions failed";
        KModal::Clear();
    }
    // Runs dlg modally with act as its user; a watchdog fails the test if the
    // window is still open after ten seconds.
    int Run(CDialog& dlg, std::function<void(CDialog&)> act) {
        // The callable must be queued before DoModal, which does not return until the window has
        // closed.
        KModal::Push(std::move(act));
        // The watchdog holds dlg by reference and ends it with -2, a result that is neither IDOK
        // nor IDCANCEL, so a stuck window fails the test instead of hanging the run. It has to be
        // stopped before dlg goes out of scope.
        KWx::StartWatchdog(10000, [&dlg] {
            ADD_FAILURE() << "the window was still open after ten seconds";
            dlg.EndDialog(-2);
        });
        int result = dlg.DoModal();
        KWx::StopWatchdog();
        return result;
    }
    int asserts = 0;
};

TEST_F(WxSmoke, TheDemoScreenOpensWithMenuToolbarGridAndIconButtons) {
    CDemoScreen screen;
    // Read before the window exists, so this is the grid's place without the toolbar. With a top
    // of 10 and a bar 70 pixels high, for example, the widget is expected at 80.
    const KRect gridBefore = screen.GetItemRect(IDC_DEMO_GRID);
    int result = Run(screen, [&](CDialog& d) {
        EXPECT_TRUE(KWx::HasWindow(d));
        EXPECT_TRUE(KWx::HasMenuBar(d));
        EXPECT_TRUE(KWx::IsToolbarShown(d));
        const KRect bar = KWx::ToolbarRect(d);
        EXPECT_EQ(bar.top, 0);
        EXPECT_GT(bar.Height(), 60);  // 64-pixel pictures
        const KRect grid = KWx::ControlRect(d, IDC_DEMO_GRID);
        EXPECT_EQ(grid.top, gridBefore.top + bar.Height());  // the controls sit below the toolbar
        EXPECT_TRUE(KWx::IsControlShown(d, IDC_DEMO_KEYPAD));
        EXPECT_EQ(KWx::ControlLabel(d, IDC_DEMO_INFO), "#1042,NORTH");
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("demo-screen.png")));
        // From here three ways of giving a command are tried in turn: a button, an accelerator and
        // a menu item. Each must add one id to m_commands, in this order.
        EXPECT_TRUE(KWx::ClickButton(d, IDC_DEMO_FOUL));
        KWx::SendKey(d, 'N', KMOD_ALT);  // an accelerator
        // Nothing here calls EndDialog, so the IDOK checked below has to come from the close
        // command itself.
        EXPECT_TRUE(KWx::MenuCommand(d, ID_DEMO_CLOSE));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(screen.m_commands, (std::vector<int>{IDC_DEMO_FOUL, ID_DEMO_NEXT, ID_DEMO_CLOSE}));
}

// Reads in binary mode so that no byte is translated. A file that can't be opened gives an empty
// string, and two of those would compare equal; the callers therefore also check that one picture
// is not empty.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The grid copies cells it drew before from pictures it kept: a screen drawn
// that way looks exactly as one whose every cell was drawn anew.
TEST_F(WxSmoke, AGridRepaintedFromItsKeptCellsLooksAsOneDrawnAnew) {
    CDemoScreen screen;
    Run(screen, [&](CDialog& d) {
        // With nothing kept, the first picture has to draw its cells; the second is taken with no
        // change in between and can use what the first one left.
        KWx::ForgetGridPictures();
        ASSERT_TRUE(KWx::SavePng(d, ShotPath("grid-drawn.png")));
        ASSERT_TRUE(KWx::SavePng(d, ShotPath("grid-copied.png")));
        const std::string drawn = FileBytes(ShotPath("grid-drawn.png"));
        EXPECT_FALSE(drawn.empty());
        // The comparison sits inside EXPECT_TRUE so that a failure doesn't print two whole PNG
        // files, as EXPECT_EQ would try to do.
        EXPECT_TRUE(drawn == FileBytes(ShotPath("grid-copied.png")));
        EXPECT_TRUE(KWx::MenuCommand(d, ID_DEMO_CLOSE));
    });
}

// A changed cell is painted again alone: the screen then looks exactly as
// one whose every cell was drawn anew.
TEST_F(WxSmoke, ACellPaintedAgainAloneLooksAsTheWholeGridDrawnAnew) {
    CDemoScreen screen;
    Run(screen, [&](CDialog& d) {
        CGridCtrl& g = d.Grid(IDC_DEMO_GRID);
        ASSERT_TRUE(KWx::SavePng(d, ShotPath("grid-before-change.png")));
        // Three kinds of change, to text, text colour and background, each in a row of its own.
        g.SetItemText(3, 1, u"8.95");
        g.SetItemFgColour(4, 2, RGB(0, 0, 255));
        g.SetItemBkColour(5, 1, RGB(255, 255, 200));
        d.UpdateWindow();  // the three cells only
        ASSERT_TRUE(KWx::SavePng(d, ShotPath("grid-cells-changed.png"), false));
        // The reference picture must not reuse kept cells, or it would be compared with its own
        // source. Refresh then asks for the whole grid again.
        KWx::ForgetGridPictures();
        g.Refresh();
        ASSERT_TRUE(KWx::SavePng(d, ShotPath("grid-drawn-again.png")));
        const std::string changed = FileBytes(ShotPath("grid-cells-changed.png"));
        EXPECT_FALSE(changed.empty());
        EXPECT_TRUE(changed == FileBytes(ShotPath("grid-drawn-again.png")));
        // Guards against an empty success: had none of the changes been painted, the two pictures
        // compared above would be equal as well.
        EXPECT_FALSE(changed == FileBytes(ShotPath("grid-before-change.png")));
        EXPECT_TRUE(KWx::MenuCommand(d, ID_DEMO_CLOSE));
    });
}

TEST_F(WxSmoke, ACommandDisabledByItsUpdateHandlerIsDisabledInMenuAndToolbar) {
    CDemoScreen screen;
    Run(screen, [](CDialog& d) {
        // The window handed to the callable is the CDemoScreen opened above; the cast gives access
        // to its own members, such as m_bConvertEnabled.
        auto& s = static_cast<CDemoScreen&>(d);
        KWx::ProcessEvents(50);  // idle time runs the tools' update handlers
        EXPECT_FALSE(KWx::IsToolEnabled(s, ID_DEMO_CONVERT));
        EXPECT_TRUE(KWx::IsToolEnabled(s, ID_DEMO_SEND));
        // The item's state is read after its menu has been opened, while the tools get theirs in
        // idle time.
        KWx::OpenMenu(s, 1);
        EXPECT_FALSE(KWx::IsMenuItemEnabled(s, ID_DEMO_CONVERT));
        // A disabled command is refused from the menu and from the toolbar. Neither attempt may
        // record anything, which the list checked at the end proves.
        EXPECT_FALSE(KWx::MenuCommand(s, ID_DEMO_CONVERT));
        EXPECT_FALSE(KWx::ClickTool(s, ID_DEMO_CONVERT));
        KWx::OpenMenu(s, 2);
        EXPECT_NE(KWx::MenuItemLabel(s, ID_DEMO_INIT).find("Alt+I"), std::string::npos);
        // Changing the flag alone doesn't alter the tool: the update handler has to run again,
        // hence the second round of events.
        s.m_bConvertEnabled = true;
        KWx::ProcessEvents(50);
        EXPECT_TRUE(KWx::IsToolEnabled(s, ID_DEMO_CONVERT));
        EXPECT_TRUE(KWx::MenuCommand(s, ID_DEMO_CONVERT));
        s.EndDialog(IDOK);
    });
    // Three attempts were made, two while disabled and one while enabled, so one entry is left.
    EXPECT_EQ(screen.m_commands, (std::vector<int>{ID_DEMO_CONVERT}));
}

TEST_F(WxSmoke, AToolClickRunsTheToolbarHookAndThenTheCommand) {
    CDemoScreen screen;
    Run(screen, [](CDialog& d) {
        EXPECT_TRUE(KWx::ClickTool(d, ID_DEMO_SEND));
        EXPECT_TRUE(KWx::ClickTool(d, ID_DEMO_CLOSE));
    });
    // Both lists hold both ids in click order, so each click reached the hook once and the command
    // once.
    EXPECT_EQ(screen.m_toolbarHooks, (std::vector<int>{ID_DEMO_SEND, ID_DEMO_CLOSE}));
    EXPECT_EQ(screen.m_commands, (std::vector<int>{ID_DEMO_SEND, ID_DEMO_CLOSE}));
}

TEST_F(WxSmoke, EscapeAndTheCloseBoxGiveCancel) {
    // Each way of leaving gets a screen of its own, because the first Run has already ended the
    // first one.
    CDemoScreen byKey;
    EXPECT_EQ(Run(byKey, [](CDialog& d) { KWx::SendKey(d, VK_ESCAPE); }), IDCANCEL);
    CDemoScreen byBox;
    EXPECT_EQ(Run(byBox, [](CDialog& d) { KWx::CloseBox(d); }), IDCANCEL);
}

TEST_F(WxSmoke, TypedCharactersReachTheScreenAsCharactersNotAsKeys) {
    CDemoScreen screen;
    Run(screen, [](CDialog& d) {
        KWx::SendChar(d, u'\'');  // the feet mark, whose code is also the right arrow's
        KWx::SendChar(d, u'7');
        KWx::SendChar(d, u'.');
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(screen.m_chars, u"'7.");
    // Only '7' appears as a key, since its character code 0x37 is also its virtual key code. Read
    // as keys, the apostrophe (0x27) would be VK_RIGHT and the full stop (0x2E) VK_DELETE, so
    // neither may turn up here.
    EXPECT_EQ(screen.m_keys, (std::vector<int>{'7'}));
}

TEST_F(WxSmoke, AGridClickOnTheWidgetReachesTheScreenWithItsCell) {
    CDemoScreen screen;
    Run(screen, [](CDialog& d) {
        auto& s = static_cast<CDemoScreen&>(d);
        EXPECT_TRUE(KWx::GridClickCell(s, IDC_DEMO_GRID, 3, 1));
        EXPECT_TRUE(KWx::GridClickCell(s, IDC_DEMO_GRID, 0, 2));
        // The second click, on row 0, is reported to the screen but leaves the focus on the cell
        // clicked first.
        EXPECT_EQ(s.Grid(IDC_DEMO_GRID).GetFocusCell(), CCellID(3, 1));
        s.EndDialog(IDOK);
    });
    EXPECT_EQ(screen.m_clicks, (std::vector<CCellID>{CCellID(3, 1), CCellID(0, 2)}));
}

TEST_F(WxSmoke, AnEditableCellIsEditedInPlaceAndTheEndIsReported) {
    CDemoScreen screen;
    std::vector<CCellID> edits;
    Run(screen, [&](CDialog& d) {
        CGridCtrl& g = d.Grid(IDC_DEMO_GRID);
        g.SetEditable(true);
        // The grid as a whole is editable; this state exempts the single cell (4, 1).
        g.SetItemState(4, 1, GVIS_READONLY);
        // The handler writes to a vector outside the callable, so the reports can be checked after
        // the window has gone.
        d.OnNotifyId(IDC_DEMO_GRID, GVN_ENDLABELEDIT, [&](KNotify& n) { edits.push_back(CCellID(n.row, n.col)); });
        EXPECT_TRUE(KWx::GridEditCell(d, IDC_DEMO_GRID, 3, 1, u"7.45"));
        KWx::ProcessEvents(30);
        EXPECT_EQ(g.GetItemText(3, 1), u"7.45");
        EXPECT_FALSE(KWx::GridEditCell(d, IDC_DEMO_GRID, 4, 1, u"1.00"));  // read-only: no editor
        KWx::ProcessEvents(30);
        d.EndDialog(IDOK);
    });
    // One entry: the refused edit of (4, 1) opened no editor and so reports no end.
    EXPECT_EQ(edits, (std::vector<CCellID>{CCellID(3, 1)}));
}

TEST_F(WxSmoke, TheMessageBoxShowsItsQuestionAndAnswersYes) {
    CMessageBoxSink sink;
    sink.SetInitialized(true);
    // The previous sink is kept because this one is a local object and must be replaced again
    // before it is destroyed.
    KMessageSink* old = SetMessageSink(&sink);
    // AppMessageBox creates its dialog itself, so there is no CDialog to give to Run; the callable
    // and the watchdog are set up by hand.
    KModal::Push([](CDialog& d) {
        EXPECT_TRUE(KWx::IsControlShown(d, IDC_MESSAGE_ICON_QUESTION));
        EXPECT_FALSE(KWx::IsControlShown(d, IDC_MESSAGE_ICON_WARNING));
        // The Yes button carries the id IDOK. Clicking it must still come back to the caller as
        // IDYES.
        EXPECT_EQ(KWx::ControlLabel(d, IDOK), "Yes");
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("message-box.png")));
        KWx::SaveScreenPng(ShotPath("screen.png"));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    KWx::StartWatchdog(10000, [] { ADD_FAILURE() << "the message box was not answered"; });
    int answer = AppMessageBox(u"Do you wish to reorder the competition list based on current rounds of performances?",
                               MB_YESNO | MB_ICONQUESTION);
    SetMessageSink(old);
    EXPECT_EQ(answer, IDYES);
}

TEST_F(WxSmoke, TheWaitWindowAndTheSplashComeAndGo) {
    CDemoScreen screen;
    Run(screen, [](CDialog& d) {
        ShowWaitWindow(&d);
        // A failed ASSERT leaves only this callable, before the null pointer is used below. The
        // screen is then ended by the watchdog.
        ASSERT_NE(theWaitDlg, nullptr);
        EXPECT_TRUE(KWx::HasWindow(*theWaitDlg));
        EXPECT_TRUE(KWx::SavePng(*theWaitDlg, ShotPath("wait-window.png")));
        HideWaitWindow();
        // Hiding also resets the global pointer, so theWaitDlg tells whether a wait window exists.
        EXPECT_EQ(theWaitDlg, nullptr);
        d.EndDialog(IDOK);
    });
    CSplashThread splash;
    splash.SetTextRect(KRect{10, 232, 285, 261});
    splash.SetVersionLine(u"Version: 1.96");
    splash.SetReleaseLine(u"Released: Dec 19 2026");
    splash.SetThirdLine(u"Field events of athletics meets");
    splash.SetBitmapResource(IDB_SPLASH);
    ASSERT_TRUE(splash.InitInstance());
    EXPECT_TRUE(splash.Window().IsShown());
    WaitWithSplash(100);
    EXPECT_TRUE(KWx::SaveScreenPng(ShotPath("splash-screen.png")));
    // The splash refuses a close request: OnClose returns false and the window stays up. Only
    // CloseSplash takes it down, and the hidden state is checked after events have run.
    EXPECT_FALSE(splash.Window().OnClose());
    EXPECT_TRUE(splash.Window().IsShown());
    splash.CloseSplash();
    KWx::ProcessEvents(20);
    EXPECT_FALSE(splash.Window().IsShown());
}

}  // namespace

namespace {

// The control ids count up from 101, so the two radio buttons are neighbours, 106 and 107.
enum {
    IDD_KINDS = 9211,
    IDC_K_GROUP = 101, IDC_K_LABEL, IDC_K_EDIT, IDC_K_NUMBER, IDC_K_CHECK, IDC_K_R1, IDC_K_R2, IDC_K_LIST, IDC_K_DROP,
    IDC_K_COMBO, IDC_K_PROGRESS, IDC_K_PICTURE, IDC_K_REPORT, IDC_K_TREE, IDC_K_TAB, IDC_K_BUTTON,
};

// Initialising this constant registers the template before any test runs; the value true has no
// other use. Only the first table is filled, the other four stay empty.
const bool kindsRegistered = [] {
    KTemplates::Register(KTemplateTables{
        {{IDD_KINDS, u"Every kind of control", 400, 200, KDS_CAPTION | KDS_RESIZABLE,
          {
              {KCtlKind::Group, IDC_K_GROUP, u"Group", 4, 4, 150, 90},
              {KCtlKind::Static, IDC_K_LABEL, u"Label:", 10, 16, 60, 8},
              {KCtlKind::Edit, IDC_K_EDIT, u"text", 70, 14, 80, 12},
              {KCtlKind::Edit, IDC_K_NUMBER, u"1950", 70, 28, 40, 12, KS_NUMBER},
              {KCtlKind::Check, IDC_K_CHECK, u"Check", 10, 44, 60, 10},
              {KCtlKind::Radio, IDC_K_R1, u"One", 10, 58, 40, 10, KS_GROUP},
              {KCtlKind::Radio, IDC_K_R2, u"Two", 60, 58, 40, 10},
              {KCtlKind::ListBox, IDC_K_LIST, nullptr, 160, 4, 80, 44, KS_SORT},
              {KCtlKind::DropList, IDC_K_DROP, nullptr, 160, 50, 80, 60},
              {KCtlKind::ComboEdit, IDC_K_COMBO, nullptr, 245, 50, 80, 60},
              {KCtlKind::Progress, IDC_K_PROGRESS, nullptr, 10, 74, 140, 8},
              {KCtlKind::Picture, IDC_K_PICTURE, nullptr, 245, 4, 40, 40, KS_BORDER, PIC_PROGRAM},
              {KCtlKind::Report, IDC_K_REPORT, nullptr, 4, 100, 150, 80},
              {KCtlKind::Tree, IDC_K_TREE, nullptr, 160, 70, 80, 110},
              {KCtlKind::Tab, IDC_K_TAB, nullptr, 245, 70, 150, 40},
              {KCtlKind::Button, IDC_K_BUTTON, u"&Go", 245, 160, 50, 14},
          }}},
        {},
        {},
        {},
        {},
    });
    return true;
}();

// A dialog with one or more controls of each kind in the template, filled on opening with values
// that the test later reads or changes.
class KindsDlg : public CDialog {
public:
    KindsDlg() : CDialog(IDD_KINDS, nullptr) {}
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        // Added out of alphabetical order on purpose: the list has KS_SORT, so the test expects
        // "Laser" at index 0 although "Wind" was added first.
        for (const char16_t* s : {u"Wind", u"Laser", u"Scoreboard"}) AddString(IDC_K_LIST, s);
        for (const char16_t* s : {u"None", u"COM1", u"Connect"}) AddString(IDC_K_DROP, s);
        AddString(IDC_K_COMBO, u"metric.lss");
        SetCurSel(IDC_K_DROP, 2);
        SetProgressPos(IDC_K_PROGRESS, 40);
        InsertColumn(IDC_K_REPORT, 0, u"Metric", DT_LEFT, 100);
        InsertColumn(IDC_K_REPORT, 1, u"English (Converted)", DT_LEFT, 120);
        // The report is given a row count and no row texts; the LVN_GETDISPINFO handler below
        // supplies a text when a cell asks for it.
        SetItemCountEx(IDC_K_REPORT, 8900);
        HTREEITEM ev = TreeInsertItem(IDC_K_TREE, u"Long Jump  (12)");
        HTREEITEM round = TreeInsertItem(IDC_K_TREE, u"Round 1", ev);
        TreeInsertItem(IDC_K_TREE, u"Flight 1", round);
        TreeInsertItem(IDC_K_TREE, u"Flight 2*", round);
        // The first child of the round is "Flight 1"; making it visible opens the event and the
        // round above it.
        TreeEnsureVisible(IDC_K_TREE, TreeGetChildItem(IDC_K_TREE, round));
        TabInsertItem(IDC_K_TAB, 0, u"Database");
        TabInsertItem(IDC_K_TAB, 1, u"General");
        TabSetCurSel(IDC_K_TAB, 1);
        // Index 1 counts from IDC_K_R1, so "Two" starts selected. The test's click on "One" is
        // then a real change, to index 0; the check box likewise starts at 1 and is clicked to 0.
        SetRadioIndex(IDC_K_R1, 1);
        CheckDlgButton(IDC_K_CHECK, 1);
        OnNotifyId(IDC_K_REPORT, LVN_GETDISPINFO, [](KNotify& n) {
            // Column 0 is computed from the row: row 5 gives "4.05", row 250 gives "6.50" and the
            // last row, 8899, gives "92.99". Column 1 shows the same text in each row.
            n.text = n.col == 0 ? Format(u"%d.%02d", 4 + n.row / 100, n.row % 100) : CString(u"13' 1.5\"");
        });
        return true;
    }
};

TEST_F(WxSmoke, EveryKindOfControlIsMadeAndFollowsItsState) {
    KindsDlg dlg;
    Run(dlg, [](CDialog& d) {
        KWx::ProcessEvents(100);  // the tree is built when the loop is idle
        EXPECT_EQ(KWx::ControlLabel(d, IDC_K_EDIT), "text");
        d.SetDlgItemText(IDC_K_EDIT, u"changed");
        EXPECT_EQ(KWx::ControlLabel(d, IDC_K_EDIT), "changed");
        EXPECT_EQ(d.GetLBText(IDC_K_LIST, 0), u"Laser");
        d.ShowDlgItem(IDC_K_PROGRESS, false);
        EXPECT_FALSE(KWx::IsControlShown(d, IDC_K_PROGRESS));
        d.EnableDlgItem(IDC_K_BUTTON, false);
        EXPECT_FALSE(KWx::IsControlEnabled(d, IDC_K_BUTTON));
        EXPECT_FALSE(KWx::ClickButton(d, IDC_K_BUTTON));
        // The button and the progress bar are put back so that the picture saved below shows them
        // in their normal state.
        d.EnableDlgItem(IDC_K_BUTTON, true);
        d.ShowDlgItem(IDC_K_PROGRESS, true);
        // The user's click on a radio button and a check box reach the dialog's state.
        EXPECT_TRUE(KWx::ClickButton(d, IDC_K_R1));
        EXPECT_EQ(d.GetRadioIndex(IDC_K_R1), 0);
        EXPECT_TRUE(KWx::ClickButton(d, IDC_K_CHECK));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_K_CHECK), 0);
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("controls.png")));
        d.EndDialog(IDOK);
    });
}

}  // namespace

namespace {

enum { IDD_PAGE = 9212, IDC_PAGE_EDIT = 1501 };

// Registered in the same way as the template above. The test below opens both dialogs, so a second
// Register call has to add to the first one's tables and not replace them.
const bool pageRegistered = [] {
    KTemplates::Register(KTemplateTables{
        {{IDD_PAGE, u"", 140, 40, KDS_CHILD, {{KCtlKind::Edit, IDC_PAGE_EDIT, u"192.168.1.20", 4, 4, 100, 12}}}},
        {},
        {},
        {},
        {},
    });
    return true;
}();

TEST_F(WxSmoke, APageIsShownInsideItsSheetAndTheFolderBrowserFindsAFolder) {
    KindsDlg sheet;
    Run(sheet, [](CDialog& d) {
        CDialog page(IDD_PAGE, nullptr);
        ASSERT_TRUE(page.Create(IDD_PAGE, &d));
        page.MoveWindow(10, 250);
        page.ShowWindow(true);
        EXPECT_EQ(KWx::ControlLabel(page, IDC_PAGE_EDIT), "192.168.1.20");
        EXPECT_TRUE(KWx::IsControlShown(page, IDC_PAGE_EDIT));
        // The page is a local object and a child of the sheet, so its window is destroyed before
        // the sheet ends and before the object leaves scope.
        page.DestroyWindow();
        d.EndDialog(IDOK);
    });

    fs::path root = fs::temp_directory_path() / "tarsion-wx-folders";
    // The subfolder gives the root something to show beneath it; the root itself must be the
    // selected item.
    fs::create_directories(root / "Meet");
    CString start = FromUtf8(root.string());
    CFolderDialog folders(u"Pimbrel Directory:", &start, nullptr, BIF_RETURNONLYFSDIRS | BIF_EDITBOX);
    KModal::Push([&](CDialog& d) {
        KWx::ProcessEvents(100);  // the tree is built when the loop is idle
        HTREEITEM sel = d.TreeGetSelectedItem(IDC_BROWSE_TREE);
        EXPECT_EQ(d.TreeGetItemText(IDC_BROWSE_TREE, sel), FromUtf8(root.filename().string()));
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("folder-browser.png")));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    KWx::StartWatchdog(10000, [] { ADD_FAILURE() << "the folder browser was not answered"; });
    EXPECT_EQ(folders.DoModal(), IDOK);
    // OK is pressed without choosing another folder, so the starting path must come back
    // unchanged.
    EXPECT_EQ(folders.GetFolderPath(), start);
    fs::remove_all(root);
}

}  // namespace
