// The shell's shared small windows and dialog bases, through the headless
// backend: the message box and its answers, the toolbar dialog, the button
// texts, the folder browser, the wait window, the about box and the splash.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/ShellIds.h"
#include "shell/AboutDlg.h"
#include "shell/DialogBases.h"
#include "shell/MessageBoxDlg.h"
#include "shell/Splash.h"
#include "shell/WaitDlg.h"

namespace fs = std::filesystem;

namespace {

enum {
    IDD_SCREEN = 9101,
    IDR_SCREEN_TOOLS = 9102,
    IDC_INFO = 1174,
    IDC_GRID = 1183,
    IDC_KEYPAD = 1178,
    ID_CLOSE_DATA = 32861,
    ID_CONVERT_MARK = 32862,
    IDD_BUTTONS = 9103,
};

// The lambda runs during static initialisation, so the templates are registered before a test
// constructs a dialog from them. The bool only gives that call a place to run.
const bool registered = [] {
    KTemplates::Register(KTemplateTables{
        {
            {IDD_SCREEN, u"Screen", 200, 120, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_INFO, u"#", 9, 13, 150, 10},
                 {KCtlKind::Grid, IDC_GRID, nullptr, 9, 28, 150, 80},
                 {KCtlKind::IconButton, IDC_KEYPAD, u"", 165, 28, 30, 30, 0, 256},
             }},
            {IDD_BUTTONS, u"Buttons", 200, 60, KDS_CAPTION,
             {
                 {KCtlKind::Button, 1, u"OK", 4, 4, 40, 14},
                 {KCtlKind::Button, 2, u"Cancel", 48, 4, 40, 14},
                 {KCtlKind::Button, 3, u"&Yes", 92, 4, 40, 14},
                 {KCtlKind::Button, 4, u"cancel", 136, 4, 40, 14},
                 {KCtlKind::Button, 5, u"Retry", 4, 20, 40, 14},
                 {KCtlKind::Static, 6, u"No", 48, 20, 40, 14},
             }},
        },
        {},
        {{IDR_SCREEN_TOOLS, 64, {{ID_CLOSE_DATA, 3101}, {0, 0}, {ID_CONVERT_MARK, 3102}}}},
        {},
        {},
    });
    return true;
}();

// Store texts of the tests: every key answers its last part in brackets.
CString StoreText(const CString& key) {
    // The key \Strings\Prompts\AreYouSure has its last backslash at index 16, so the copy starts
    // at 17 and the answer is [AreYouSure]. A key without a backslash comes back whole in
    // brackets. The brackets let a test tell a looked-up text from one written in a template.
    size_t cut = key.rfind(u'\\');
    return u"[" + key.substr(cut == CString::npos ? 0 : cut + 1) + u"]";
}

// Each test runs with StoreText and its own message sink in place of the process-wide ones. The
// fixture keeps those it replaced and puts them back, so that tests do not affect one another
// through them.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        KModal::Clear();
        oldLookup = SetTextLookup(StoreText);
        sink.SetInitialized(true);
        oldSink = SetMessageSink(&sink);
    }
    void TearDown() override {
        // The sink is a member of this fixture and dies with it, so the global pointer must stop
        // pointing at it first.
        SetMessageSink(oldSink);
        SetTextLookup(oldLookup);
        KModal::Clear();
    }
    KTextLookup oldLookup;
    CMessageBoxSink sink;
    KMessageSink* oldSink = nullptr;
};

// Each row opens one box. The two buttons answer IDYES and IDNO whatever their captions say:
// MB_OKCANCEL with the second button pressed gives IDNO, not IDCANCEL. A type without an icon flag
// shows the warning icon, and the MB_YESNOCANCEL row expects a single OK button.
TEST_F(ShellTest, MessageBoxShowsTheTypesIconCaptionAndButtonsAndMapsTheAnswer) {
    struct Case {
        unsigned type;
        int press;
        int result;
        int icon;
        const char16_t* caption;
        const char16_t* first;
        const char16_t* second;  // null: hidden
    } cases[] = {
        {MB_YESNO | MB_ICONQUESTION, IDOK, IDYES, IDC_MESSAGE_ICON_QUESTION, u"[Question]", u"[Yes]", u"[No]"},
        {MB_YESNO | MB_ICONQUESTION, IDCANCEL, IDNO, IDC_MESSAGE_ICON_QUESTION, u"[Question]", u"[Yes]", u"[No]"},
        {MB_OKCANCEL | MB_ICONINFORMATION, IDCANCEL, IDNO, IDC_MESSAGE_ICON_INFORMATION, u"[Information]", u"[OK]",
         u"[Cancel]"},
        {MB_OK, IDOK, IDYES, IDC_MESSAGE_ICON_WARNING, u"[Warning]", u"[OK]", nullptr},
        {MB_OK | MB_ICONERROR, IDCANCEL, IDNO, IDC_MESSAGE_ICON_WARNING, u"[Warning]", u"[OK]", nullptr},
        {MB_YESNOCANCEL | MB_ICONWARNING, IDOK, IDYES, IDC_MESSAGE_ICON_WARNING, u"[Warning]", u"[OK]", nullptr},
    };
    for (const Case& c : cases) {
        // Set inside the handler, so a box that never opens cannot pass with its expectations
        // unrun.
        bool checked = false;
        // The handler must be queued before AppMessageBox is called, because that call returns
        // only once the box has been answered. Capturing by reference works for the same reason:
        // the handler runs while the locals of this iteration still exist.
        KModal::Push([&](CDialog& d) {
            checked = true;
            EXPECT_EQ(d.GetTemplateId(), IDD_MESSAGE_BOX);
            EXPECT_EQ(KUi::Text(d, IDC_MESSAGE_TEXT), u"Delete this event?");
            EXPECT_EQ(d.GetWindowText(), c.caption);
            for (int icon : {IDC_MESSAGE_ICON_WARNING, IDC_MESSAGE_ICON_QUESTION, IDC_MESSAGE_ICON_INFORMATION}) {
                EXPECT_EQ(KUi::Visible(d, icon), icon == c.icon);
            }
            EXPECT_EQ(KUi::Text(d, IDOK), c.first);
            EXPECT_EQ(KUi::Visible(d, IDCANCEL), c.second != nullptr);
            if (c.second) {
                EXPECT_EQ(KUi::Text(d, IDCANCEL), c.second);
            }
            EXPECT_EQ(d.GetSmallIcon(), PIC_PROGRAM);
            // A box with one button has no visible second button to click, so Escape gives the
            // negative answer. The MB_ICONERROR row takes this path and expects IDNO.
            if (c.press == IDCANCEL && !c.second) {
                KUi::Key(d, VK_ESCAPE);
            } else {
                KUi::Click(d, c.press);
            }
        });
        EXPECT_EQ(AppMessageBox(u"Delete this event?", c.type), c.result) << c.type;
        EXPECT_TRUE(checked);
    }
}

TEST_F(ShellTest, TheCloseBoxAnswersTheSecondButton) {
    KModal::Push([](CDialog& d) { KUi::CloseBox(d); });
    EXPECT_EQ(AppMessageBox(u"Are you sure?", MB_YESNO | MB_ICONQUESTION), IDNO);
}

TEST_F(ShellTest, BeforeTheConfigurationTheFrameworksBoxAnswersWithTheButtonsOwnResult) {
    // In this state OK on an MB_OK box gives IDOK, where the table above expects IDYES. A caller
    // that can run this early must not compare with IDYES alone.
    sink.SetInitialized(false);
    KModal::Push([](CDialog& d) {
        EXPECT_EQ(KUi::Text(d, IDOK), u"OK");  // no store texts yet
        EXPECT_EQ(d.GetWindowText(), u"Tarsion");
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(AppMessageBox(u"Windows sockets initialization failed.", MB_OK), IDOK);
    // Each answer serves one box, hence one call before each box. An MB_YESNO box has no Cancel
    // button, so IDCANCEL becomes IDNO here, while the MB_YESNOCANCEL boxes below return IDCANCEL
    // and IDNO unchanged.
    AnswerNextMessageBox([](const CString&, unsigned, const CString&) { return IDCANCEL; });
    EXPECT_EQ(AppMessageBox(u"Go on?", MB_YESNO), IDNO);
    AnswerNextMessageBox([](const CString&, unsigned, const CString&) { return IDCANCEL; });
    EXPECT_EQ(AppMessageBox(u"Save?", MB_YESNOCANCEL), IDCANCEL);
    AnswerNextMessageBox([](const CString&, unsigned, const CString&) { return IDNO; });
    EXPECT_EQ(AppMessageBox(u"Save?", MB_YESNOCANCEL), IDNO);
    KModal::Push([](CDialog& d) { KUi::Key(d, VK_ESCAPE); });
    EXPECT_EQ(AppMessageBox(u"Save?", MB_YESNOCANCEL), IDCANCEL);
}

TEST_F(ShellTest, TestsAnswerMessageBoxesByTheirKey) {
    std::vector<CString> seen;
    // One handler answers both boxes, unlike the one-shot answers above. It names the pressed
    // button, IDOK or IDCANCEL, and AppMessageBox turns that into IDYES or IDNO for its caller.
    AnswerMessageBoxes([&](const CString&, unsigned, const CString& key) {
        seen.push_back(key);
        return key == u"\\Strings\\Prompts\\AreYouSure" ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(AppMessageBox(u"Are you sure?", MB_YESNO | MB_ICONQUESTION, u"\\Strings\\Prompts\\AreYouSure"), IDYES);
    EXPECT_EQ(AppMessageBox(u"Overwrite existing mark?", MB_YESNO, u"\\Strings\\Alerts\\MarkExists"), IDNO);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(KModal::UnansweredCount(), 0);
}

// A toolbar dialog that logs the hooks and command handlers it passes through, so a test can check
// their sequence as well as their effect.
class Screen : public CToolbarDialog {
public:
    Screen() : CToolbarDialog(IDD_SCREEN, nullptr, IDR_SCREEN_TOOLS, DockTop) {}
    bool OnInitDialog() override {
        CToolbarDialog::OnInitDialog();
        OnCommandId(ID_CLOSE_DATA, [this] {
            order.push_back(u"close");
            EndDialog(IDOK);
        });
        OnCommandId(ID_CONVERT_MARK, [this] { order.push_back(u"convert"); });
        // The handler reads convertEnabled at the time it is asked, so a test can flip the field
        // and the next press sees the new state.
        OnUpdateId(ID_CONVERT_MARK, [this](CCmdUI& ui) { ui.Enable(convertEnabled); });
        return true;
    }
    int OnToolbarCommand(int id) override {
        order.push_back(id == ID_CLOSE_DATA ? u"tool:close" : u"tool:other");
        // After a return of 0 the command still goes on to its OnCommandId handler, as the
        // recorded order shows.
        return 0;
    }
    std::vector<CString> order;
    bool convertEnabled = false;
};

TEST_F(ShellTest, ATopToolbarMovesTheControlsDownAndMakesTheScreenTaller) {
    Screen screen;
    // Position and size are taken before DoModal, while the toolbar has not yet moved anything.
    // They are the baseline for the comparisons below.
    const KRect before = screen.GetItemRect(IDC_GRID);
    const KSize sizeBefore = screen.GetClientSize();
    KModal::Push([&](CDialog& d) {
        auto& s = static_cast<Screen&>(d);
        const int bar = s.GetToolbarSize().cy;
        EXPECT_GT(bar, 0);
        EXPECT_TRUE(s.IsToolbarVisible());
        EXPECT_EQ(s.GetItemRect(IDC_GRID).top, before.top + bar);
        EXPECT_EQ(s.GetItemRect(IDC_GRID).left, before.left);
        EXPECT_EQ(s.GetClientSize().cy, sizeBefore.cy + bar);
        EXPECT_EQ(s.GetClientSize().cx, sizeBefore.cx);
        // Hiding the bar must give back exactly the space it took, and docking it again must add
        // that space once. A shift that piled up would put the grid at before.top + 2 * bar.
        s.DockToolbar(DockHidden);
        EXPECT_EQ(s.GetItemRect(IDC_GRID).top, before.top);
        EXPECT_EQ(s.GetClientSize().cy, sizeBefore.cy);
        s.DockToolbar(DockTop);
        EXPECT_EQ(s.GetItemRect(IDC_GRID).top, before.top + bar);
        // The refused press adds nothing to order, so the final list holds two entries for each of
        // the two accepted presses. The close tool comes last because it ends the dialog.
        EXPECT_FALSE(KUi::Tool(s, ID_CONVERT_MARK));  // disabled by its update handler
        s.convertEnabled = true;
        EXPECT_TRUE(KUi::Tool(s, ID_CONVERT_MARK));
        EXPECT_TRUE(KUi::Tool(s, ID_CLOSE_DATA));
    });
    EXPECT_EQ(screen.DoModal(), IDOK);
    // The toolbar hook runs first, then the command handler of the same id.
    EXPECT_EQ(screen.order, (std::vector<CString>{u"tool:other", u"convert", u"tool:close", u"close"}));
}

TEST_F(ShellTest, StandardButtonsTakeTheStoresTextsAndOthersKeepTheirs) {
    CDialog dlg(IDD_BUTTONS, nullptr);
    LocalizeButtonCaptions(dlg);
    EXPECT_EQ(dlg.GetDlgItemText(1), u"[OK]");
    EXPECT_EQ(dlg.GetDlgItemText(2), u"[Cancel]");
    EXPECT_EQ(dlg.GetDlgItemText(3), u"[Yes]");  // "&Yes" takes the plain key
    EXPECT_EQ(dlg.GetDlgItemText(4), u"cancel");  // case matters
    EXPECT_EQ(dlg.GetDlgItemText(5), u"[Retry]");
}

class FolderTest : public ShellTest {
protected:
    void SetUp() override {
        // This override replaces the base SetUp, so it has to call it. The process id in the
        // folder name keeps overlapping test runs from sharing a tree.
        ShellTest::SetUp();
        root = fs::temp_directory_path() / ("tarsion-folders-" + std::to_string(::getpid()));
        fs::create_directories(root / "Photos" / "Meet");
        fs::create_directories(root / "Backups");
    }
    void TearDown() override {
        fs::remove_all(root);
        ShellTest::TearDown();
    }
    fs::path root;
};

TEST_F(FolderTest, TheBrowserStartsAtTheFolderAndReturnsTheChoice) {
    CString start = FromUtf8((root / "Photos").string());
    CFolderDialog folders(u"Pimbrel Directory:", &start, nullptr, BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
    KModal::Push([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"[Title]");
        EXPECT_EQ(KUi::Text(d, IDC_BROWSE_PROMPT), u"Pimbrel Directory:");
        EXPECT_EQ(KUi::Text(d, IDOK), u"[OK]");
        EXPECT_EQ(KUi::Text(d, IDCANCEL), u"[Cancel]");
        // The first selection comes from start. The tree shows just the last part, Photos, while
        // the edit field holds the full path.
        HTREEITEM sel = d.TreeGetSelectedItem(IDC_BROWSE_TREE);
        EXPECT_EQ(d.TreeGetItemText(IDC_BROWSE_TREE, sel), u"Photos");
        EXPECT_EQ(KUi::Text(d, IDC_BROWSE_EDIT), start);
        // The tree opens a folder as the user expands it.
        EXPECT_TRUE(KUi::TreeExpand(d, IDC_BROWSE_TREE, sel));
        HTREEITEM meet = d.TreeGetChildItem(IDC_BROWSE_TREE, sel);
        EXPECT_EQ(d.TreeGetItemText(IDC_BROWSE_TREE, meet), u"Meet");
        KUi::TreeSelect(d, IDC_BROWSE_TREE, meet);
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(folders.DoModal(), IDOK);
    EXPECT_EQ(folders.GetFolderPath(), FromUtf8((root / "Photos" / "Meet").string()));
}

TEST_F(FolderTest, CancelGivesMinusOneAndATypedNameThatIsNoFolderKeepsItOpen) {
    CFolderDialog folders(u"Choose", nullptr, nullptr, BIF_EDITBOX | BIF_STATUSTEXT);
    int beeps = FakeRecords().beeps;
    KModal::Push([&](CDialog& d) {
        EXPECT_TRUE(KUi::Visible(d, IDC_BROWSE_STATUS));
        // SetUp creates no folder of this name, so OK is refused: it costs one beep and the dialog
        // goes on running.
        KUi::Type(d, IDC_BROWSE_EDIT, FromUtf8((root / "missing").string()));
        KUi::Click(d, IDOK);
        EXPECT_TRUE(d.IsModalRunning());
        HTREEITEM top = d.TreeGetRootItem(IDC_BROWSE_TREE);
        KUi::TreeSelect(d, IDC_BROWSE_TREE, top);
        EXPECT_EQ(KUi::Text(d, IDC_BROWSE_STATUS), u"/");  // the status line follows the selection
        KUi::Click(d, IDCANCEL);
    });
    // Cancel is reported as -1, not as IDCANCEL, and the path stays empty even though the root was
    // selected before.
    EXPECT_EQ(folders.DoModal(), -1);
    EXPECT_EQ(FakeRecords().beeps, beeps + 1);
    EXPECT_TRUE(folders.GetFolderPath().empty());
}

TEST_F(ShellTest, OneWaitWindowAtATimeShownOnTopAndHiddenAgain) {
    HideWaitWindow();  // nothing to hide: nothing happens
    EXPECT_EQ(theWaitDlg, nullptr);
    Screen list;
    KModal::Push([](CDialog& d) {
        ShowWaitWindow(&d);
        ASSERT_NE(theWaitDlg, nullptr);
        EXPECT_TRUE(theWaitDlg->IsWindowVisible());
        EXPECT_TRUE(theWaitDlg->IsTopMost());
        EXPECT_EQ(theWaitDlg->GetTemplateId(), IDD_WAIT);
        ShowWaitWindow(&d);  // the first one goes
        ASSERT_NE(theWaitDlg, nullptr);
        EXPECT_TRUE(theWaitDlg->IsWindowVisible());
        // The return value tells whether the input took the window down: a left button press does,
        // other input does not. theWaitDlg is null again afterwards, so the pointer also tells
        // whether a wait window exists.
        EXPECT_FALSE(DismissWaitOnInput(KInputKind::Other));
        EXPECT_TRUE(DismissWaitOnInput(KInputKind::LeftButtonDown));
        EXPECT_EQ(theWaitDlg, nullptr);
        ShowWaitWindow(&d);
        HideWaitWindow();
        EXPECT_EQ(theWaitDlg, nullptr);
        // No button is pressed in this handler, so it must end the dialog itself for DoModal to
        // return.
        d.EndDialog(IDOK);
    });
    list.DoModal();
}

TEST_F(ShellTest, AboutListsOnlyTheLoadedPlugins) {
    CAboutDlg about;
    // No other plugin is marked as loaded, so the list must have exactly one entry, with the
    // version in brackets after the name.
    about.m_info.windLoaded = true;
    about.m_info.windVersion = u"2.1";
    about.m_info.releaseDate = u"Dec 19 2026 01:00:00";
    KModal::Push([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"[Title] Tarsion");
        EXPECT_EQ(KUi::Text(d, IDC_ABOUT_VERSION), u"[Version]: 1.96");
        EXPECT_EQ(KUi::Text(d, IDC_ABOUT_RELEASE), u"[Released]: Dec 19 2026 01:00:00");
        EXPECT_EQ(KUi::Text(d, IDC_ABOUT_PLUGINS_LABEL), u"[Plugins]:");
        ASSERT_EQ(d.GetCount(IDC_ABOUT_PLUGINS), 1);
        EXPECT_EQ(d.GetLBText(IDC_ABOUT_PLUGINS, 0), u"Wind (2.1)");
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    // 3 + 1 + 2 + 1 + 4 + 1 + 8 gives 20, which holds only if a one-digit day is padded to two
    // characters.
    EXPECT_EQ(BuildReleaseDate().size(), 20u);  // "Mmm dd yyyy hh:mm:ss"
}

TEST_F(ShellTest, TheSplashClosesOnlyWhenTheProgramClosesIt) {
    CSplashThread missing;
    missing.SetBitmapFile(u"/nonexistent/Tarsion.bmp");
    EXPECT_TRUE(missing.InitInstance());  // start-up goes on without a splash
    EXPECT_FALSE(missing.Window().IsShown());

    CSplashThread splash;
    splash.SetTextRect(KRect{10, 232, 285, 261});
    splash.SetVersionLine(u"Version: 1.96");
    splash.SetReleaseLine(u"Released: Dec 19 2026");
    splash.SetBitmapResource(IDB_SPLASH);
    EXPECT_TRUE(splash.InitInstance());
    EXPECT_TRUE(splash.Window().IsShown());
    // The window refuses the close and stays up until CloseSplash is called below.
    EXPECT_FALSE(splash.Window().OnClose());  // Alt+F4 does nothing
    EXPECT_TRUE(splash.Window().IsShown());
    splash.CloseSplash();
    EXPECT_FALSE(splash.Window().IsShown());

    int pumped = FakeRecords().pumpedMs;
    // The variable overrides the 3000 ms asked for, so just 20 ms are pumped. It is removed
    // straight after the call so that it does not shorten later waits.
    setenv("TARSION_SPLASH_MS", "20", 1);
    WaitWithSplash(3000);
    unsetenv("TARSION_SPLASH_MS");
    EXPECT_EQ(FakeRecords().pumpedMs, pumped + 20);
}

}  // namespace
