// The dialog state and its headless backend: controls by id, radio groups,
// lists, data exchange, command routing, menus, tools, accelerators, modal
// runs and errors caught at the event boundary.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "foundation/Format.h"
#include "foundation/Messages.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/Pictures.h"
#include "tests/platform/RecordingSink.h"

namespace fs = std::filesystem;

namespace {

// The three ids of the first radio group run on without a gap, because CheckRadioButton and
// GetCheckedRadioButton are given a first and a last id. IDC_S1 follows directly at 113, so the
// ids alone do not show where that group ends.
enum {
    IDD_TEST = 9001,
    IDM_TEST = 9002,
    IDA_TEST = 9003,
    IDT_TEST = 9004,
    IDD_CHILD = 9005,
    IDC_LABEL = 100,
    IDC_EDIT = 101,
    IDC_MULTI = 102,
    IDC_NUMBER = 103,
    IDC_CHECK = 104,
    IDC_R1 = 110,
    IDC_R2 = 111,
    IDC_R3 = 112,
    IDC_S1 = 113,
    IDC_S2 = 114,
    IDC_LIST = 120,
    IDC_SORTED = 121,
    IDC_NOSEL = 122,
    IDC_DROP = 123,
    IDC_PROGRESS = 130,
    IDC_REPORT = 131,
    IDC_TREE = 132,
    IDC_GO = 140,
    IDC_HIDDEN = 141,
    ID_CMD_A = 32800,
    ID_CMD_B = 32801,
    ID_CMD_C = 32802,
};

// Initializing this constant runs the registration before main starts the tests, so the templates
// exist when a dialog is built from its id. The value true has no use of its own; it gives the
// initializer something to return.
const bool registered = [] {
    // The tables hold the dialogs, the menus, the toolbar and the accelerators, in that order.
    // KS_GROUP on IDC_R1 and on IDC_S1 starts a radio group at each, which splits the five radio
    // buttons into three and two. Both menus and tools use an entry with id 0 between two
    // commands.
    KTemplates::Register(KTemplateTables{
        {
            {IDD_TEST, u"Test", 200, 150, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_LABEL, u"Label", 4, 4, 100, 8},
                 {KCtlKind::Static, -1, u"Unnamed 1", 4, 14, 100, 8},
                 {KCtlKind::Static, -1, u"Unnamed 2", 4, 24, 100, 8},
                 {KCtlKind::Edit, IDC_EDIT, u"", 4, 34, 100, 12},
                 {KCtlKind::Edit, IDC_MULTI, u"", 4, 48, 100, 24, KS_MULTILINE},
                 {KCtlKind::Edit, IDC_NUMBER, u"", 110, 34, 40, 12, KS_NUMBER},
                 {KCtlKind::Check, IDC_CHECK, u"Check", 110, 48, 60, 10},
                 {KCtlKind::Radio, IDC_R1, u"One", 4, 80, 40, 10, KS_GROUP},
                 {KCtlKind::Radio, IDC_R2, u"Two", 44, 80, 40, 10},
                 {KCtlKind::Radio, IDC_R3, u"Three", 84, 80, 40, 10},
                 {KCtlKind::Radio, IDC_S1, u"Left", 4, 92, 40, 10, KS_GROUP},
                 {KCtlKind::Radio, IDC_S2, u"Right", 44, 92, 40, 10},
                 {KCtlKind::ListBox, IDC_LIST, nullptr, 130, 60, 60, 30},
                 {KCtlKind::ListBox, IDC_SORTED, nullptr, 130, 92, 60, 30, KS_SORT},
                 {KCtlKind::ListBox, IDC_NOSEL, nullptr, 130, 60, 60, 30, KS_NOSEL},
                 {KCtlKind::DropList, IDC_DROP, nullptr, 4, 104, 60, 60},
                 {KCtlKind::Progress, IDC_PROGRESS, nullptr, 4, 120, 100, 8},
                 {KCtlKind::Report, IDC_REPORT, nullptr, 4, 4, 50, 50},
                 {KCtlKind::Tree, IDC_TREE, nullptr, 60, 4, 50, 50},
                 {KCtlKind::Button, IDC_GO, u"Go", 110, 130, 40, 14},
                 {KCtlKind::Button, IDC_HIDDEN, u"Hidden", 110, 130, 40, 14, KS_HIDDEN},
                 {KCtlKind::Button, IDOK, u"OK", 155, 130, 40, 14, KS_DEFAULT},
                 {KCtlKind::Button, IDCANCEL, u"Cancel", 155, 112, 40, 14},
             }},
            {IDD_CHILD, u"", 50, 30, KDS_CHILD, {{KCtlKind::Edit, IDC_EDIT, u"", 2, 2, 40, 12}}},
        },
        {
            {IDM_TEST,
             {
                 {0, u"&File", {{ID_CMD_A, u"Command A", {}}, {0, nullptr, {}}, {ID_CMD_B, u"Command B", {}}}},
                 {0, u"&View", {{ID_CMD_C, u"Command C", {}}}},
             }},
        },
        {{IDT_TEST, 16, {{ID_CMD_A, PIC_PROGRAM}, {0, 0}, {ID_CMD_B, PIC_PROGRAM}}}},
        {{IDA_TEST, {{KMOD_ALT, 'B', ID_CMD_B}, {KMOD_ALT, 'A', ID_CMD_A}}}},
        {},
    });
    return true;
}();

// A dialog that records what reaches it. The handlers append to log, ticks and treeActions, and
// the tests compare those lists after the run. bEnabled and bChecked work the other way: a test
// sets them and the update handlers read them.
class TestDlg : public CDialog {
public:
    TestDlg() : CDialog(IDD_TEST, nullptr) {}
    // The handlers are attached here, while DoModal opens the window. Tests that use the dialog
    // without running it see just the state that came from the template.
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        LoadMenu(IDM_TEST);
        LoadAccelerators(IDA_TEST);
        CreateToolbar(IDT_TEST);
        OnCommandId(ID_CMD_A, [this] { log.push_back(u"A"); });
        OnCommandId(ID_CMD_B, [this] { log.push_back(u"B"); });
        OnCommandId(ID_CMD_C, [this] { log.push_back(u"C"); });
        OnCommandId(IDC_GO, [this] { log.push_back(u"go"); });
        // The handler reads bEnabled when it is called, so a change of the member shows in the
        // menu after the next update and not at once. The text it sets replaces the template's
        // "Command B" and adds the key after a tab.
        OnUpdateId(ID_CMD_B, [this](CCmdUI& ui) {
            ui.Enable(bEnabled);
            ui.SetText(u"Command B\tAlt+B");
        });
        OnUpdateId(ID_CMD_C, [this](CCmdUI& ui) { ui.SetCheck(bChecked ? 1 : 0); });
        // The text is read inside the handler, so the log entry proves that the control already
        // held the new text when the notification arrived.
        OnControlCode(IDC_EDIT, EN_CHANGE, [this] { log.push_back(u"change:" + GetDlgItemText(IDC_EDIT)); });
        OnControlCode(IDC_DROP, CBN_SELCHANGE, [this] { log.push_back(u"sel"); });
        return true;
    }
    // The same calls serve both directions: members to controls when the dialog opens, controls to
    // members on OK. DDX_Radio takes the first button of a group and stores a zero-based index, so
    // radio = 2 checks IDC_R3. DDX_Text on the integer member fails when the field holds no
    // number, and that failure keeps the dialog open.
    void DoDataExchange(CDataExchange& dx) override {
        DDX_Text(dx, IDC_EDIT, text);
        DDX_Text(dx, IDC_NUMBER, number);
        DDX_Check(dx, IDC_CHECK, check);
        DDX_Radio(dx, IDC_R1, radio);
        DDX_CBIndex(dx, IDC_DROP, choice);
    }
    void OnTimer(int id) override { ticks.push_back(id); }
    // The report stores no row texts; it asks for one by its row number and the answer is made on
    // the spot, so row 8899 gives "row8899". For the tree, the action tells a selection by the
    // user from one by the program.
    void OnNotify(int id, KNotify& n) override {
        if (id == IDC_REPORT && n.code == LVN_GETDISPINFO) n.text = Format(u"row%d", n.row);
        if (id == IDC_TREE && n.code == TVN_SELCHANGED) treeActions.push_back(n.action);
        CDialog::OnNotify(id, n);
    }

    std::vector<CString> log;
    std::vector<int> ticks, treeActions;
    bool bEnabled = true, bChecked = false;
    CString text = u"start";
    // The starting values are chosen so that a run shows them: a checked box, the third radio
    // button, and -1 for a list without a selection.
    int number = 7, check = 1, radio = 2, choice = -1;
};

// The queued answers, the run history and the message sink are shared by the whole process, so the
// fixture resets them around a test. Messages the dialogs show end up in sink.texts and
// sink.types, where a test can read them.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        KModal::Clear();
        oldSink = SetMessageSink(&sink);
    }
    // The sink is a member of the fixture and dies with it, so the old one has to be back in place
    // before that.
    void TearDown() override {
        SetMessageSink(oldSink);
        KModal::Clear();
    }
    // Runs the dialog modally; check acts on it while it runs.
    int Run(CDialog& dlg, std::function<void(CDialog&)> check) {
        // The answer must be queued before DoModal, which takes it from the queue when the run
        // starts. With nothing queued the run would end with -1.
        KModal::Push(std::move(check));
        return dlg.DoModal();
    }
    KRecordingSink sink;
    KMessageSink* oldSink = nullptr;
};

// The dialog is never run here: constructing it is enough to lay out the controls from the
// template.
TEST_F(DialogTest, TemplateGivesControlsInPixelsWithStylesAndUnnamedStatics) {
    TestDlg dlg;
    EXPECT_EQ(dlg.GetWindowText(), u"Test");
    EXPECT_EQ(dlg.GetClientSize().cx, 300);  // 200 units of 1.5 pixels
    EXPECT_EQ(dlg.GetClientSize().cy, 244);  // 150 units of 1.625 pixels
    // Positions round to the nearest pixel: 34 units down are 55.25 pixels and give 55, while the
    // 243.75 of the client height above became 244.
    KRect r = dlg.GetItemRect(IDC_EDIT);
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.top, 55);
    EXPECT_EQ(r.Width(), 150);
    EXPECT_FALSE(dlg.IsDlgItemVisible(IDC_HIDDEN));
    EXPECT_TRUE(dlg.IsDlgItemVisible(IDC_GO));
    // Two unnamed statics keep distinct ids of their own.
    int unnamed = 0;
    for (int id : dlg.GetControlIds()) unnamed += id < 0 ? 1 : 0;
    EXPECT_EQ(unnamed, 2);
    EXPECT_EQ(dlg.GetDlgItemText(9999), u"");  // no such control
    // Writing to a control that does not exist must pass quietly, just as reading one gives an
    // empty text.
    dlg.SetDlgItemText(9999, u"ignored");
}

TEST_F(DialogTest, RadioGroupsEndAtTheNextGroupAndClicksClearTheOthers) {
    TestDlg dlg;
    Run(dlg, [](CDialog& d) {
        // The callback is handed the dialog that DoModal was called on, so the cast to the test's
        // own class holds.
        auto& t = static_cast<TestDlg&>(d);
        // The group is collected from IDC_R1 up to the next control with KS_GROUP, which is IDC_S1
        // and is left out.
        EXPECT_EQ(t.GetRadioGroup(IDC_R1), (std::vector<int>{IDC_R1, IDC_R2, IDC_R3}));
        EXPECT_EQ(t.GetRadioIndex(IDC_R1), 2);  // from the member by data exchange
        EXPECT_TRUE(KUi::Click(t, IDC_R1));
        EXPECT_EQ(t.IsDlgButtonChecked(IDC_R1), 1);
        EXPECT_EQ(t.IsDlgButtonChecked(IDC_R3), 0);
        EXPECT_TRUE(KUi::Click(t, IDC_S2));
        EXPECT_EQ(t.IsDlgButtonChecked(IDC_R1), 1);  // the other group is untouched
        // An index of -1 clears the whole group, and reading the group back then gives -1 as well.
        t.SetRadioIndex(IDC_R1, -1);
        EXPECT_EQ(t.GetRadioIndex(IDC_R1), -1);
        // Here the range is named by its first and last id, and the third argument is the id to
        // check, not an index.
        t.CheckRadioButton(IDC_R1, IDC_R3, IDC_R2);
        EXPECT_EQ(t.GetCheckedRadioButton(IDC_R1, IDC_R3), IDC_R2);
        KUi::Click(t, IDCANCEL);
    });
}

// The sorted list grows to Alpha, beta, BETA, gamma. AddString returns the place the entry got at
// that moment, so "beta" and "Alpha" both report 0: the second one pushed the first down.
TEST_F(DialogTest, ListsSortFindAndSelectWithoutRegardToCase) {
    TestDlg dlg;
    EXPECT_EQ(dlg.AddString(IDC_SORTED, u"beta"), 0);
    EXPECT_EQ(dlg.AddString(IDC_SORTED, u"Alpha"), 0);
    EXPECT_EQ(dlg.AddString(IDC_SORTED, u"gamma"), 2);
    EXPECT_EQ(dlg.AddString(IDC_SORTED, u"BETA"), 2);  // after the equal one
    EXPECT_EQ(dlg.GetLBText(IDC_SORTED, 1), u"beta");
    dlg.AddString(IDC_LIST, u"one");
    dlg.AddString(IDC_LIST, u"two");
    dlg.AddString(IDC_LIST, u"three");
    // The number is the entry after which the search starts, so -1 begins at the top. From 1 the
    // search looks at entry 2 and then goes on at 0.
    EXPECT_EQ(dlg.FindStringExact(IDC_LIST, -1, u"TWO"), 1);
    EXPECT_EQ(dlg.FindStringExact(IDC_LIST, 1, u"one"), 0);  // the search wraps around
    // FindStringExact needs the whole text, so "tw" finds nothing, while SelectString below
    // accepts "TW" as the beginning of "two".
    EXPECT_EQ(dlg.FindStringExact(IDC_LIST, -1, u"tw"), -1);
    dlg.SetCurSel(IDC_LIST, 2);
    EXPECT_EQ(dlg.SelectString(IDC_LIST, -1, u"x"), -1);
    EXPECT_EQ(dlg.GetCurSel(IDC_LIST), 2);  // a failed search keeps the selection
    // A successful SelectString moves the selection from 2 to 1 and returns the new index. The
    // text of a list box is the text of its selected entry.
    EXPECT_EQ(dlg.SelectString(IDC_LIST, -1, u"TW"), 1);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_LIST), u"two");
    // Entry 1 was selected; removing entry 0 makes "two" the first entry, and the selected index
    // drops to 0 with it.
    dlg.DeleteString(IDC_LIST, 0);
    EXPECT_EQ(dlg.GetCurSel(IDC_LIST), 0);  // the selection follows its entry
    // Two entries are left, so 5 is out of range. Unlike a failed search, this clears the
    // selection.
    EXPECT_EQ(dlg.SetCurSel(IDC_LIST, 5), -1);
    EXPECT_EQ(dlg.GetCurSel(IDC_LIST), -1);
    dlg.AddString(IDC_NOSEL, u"plugin");
    // Index 0 exists here, but a list with KS_NOSEL takes no selection at all.
    EXPECT_EQ(dlg.SetCurSel(IDC_NOSEL, 0), -1);
}

TEST_F(DialogTest, DataExchangeFillsControlsAndReadsThemBack) {
    TestDlg dlg;
    // The entries are added before the run and are still there while it lasts, so that Select can
    // pick index 1.
    dlg.AddString(IDC_DROP, u"x");
    dlg.AddString(IDC_DROP, u"y");
    int result = Run(dlg, [](CDialog& d) {
        EXPECT_EQ(KUi::Text(d, IDC_EDIT), u"start");
        EXPECT_EQ(KUi::Text(d, IDC_NUMBER), u"7");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CHECK), 1);
        EXPECT_TRUE(KUi::Type(d, IDC_EDIT, u"typed"));
        EXPECT_FALSE(KUi::Type(d, IDC_NUMBER, u"12a"));  // a digits-only field refuses letters
        EXPECT_TRUE(KUi::Type(d, IDC_NUMBER, u"42"));
        // The box starts checked because the member is 1, so a single click clears it and the
        // member reads 0 after OK.
        EXPECT_TRUE(KUi::Click(d, IDC_CHECK));
        EXPECT_TRUE(KUi::Select(d, IDC_DROP, 1));
        // OK copies the controls back into the members and then ends the run; the expectations on
        // the members below depend on it.
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.text, u"typed");
    EXPECT_EQ(dlg.number, 42);
    EXPECT_EQ(dlg.check, 0);
    EXPECT_EQ(dlg.choice, 1);
    // Filling the edit with "start" leaves no entry, and the typing counts as one change. The
    // number field and the check box have no handler that logs.
    EXPECT_EQ(dlg.log, (std::vector<CString>{u"change:typed", u"sel"}));
}

TEST_F(DialogTest, AnIntegerFieldThatIsNotANumberKeepsTheDialogOpen) {
    TestDlg dlg;
    int result = Run(dlg, [](CDialog& d) {
        // SetDlgItemText sets the field directly, without the user's typing. An empty text is what
        // the integer exchange cannot read.
        d.SetDlgItemText(IDC_NUMBER, u"");
        KUi::Click(d, IDOK);
        // The failed exchange stops OK before it ends the run and puts the focus on the field at
        // fault.
        EXPECT_TRUE(d.IsModalRunning());
        EXPECT_EQ(d.GetFocusId(), IDC_NUMBER);
        KUi::Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    // One message stands for the failed OK. Cancel added none, since it reads no controls, and for
    // the same reason the member still holds 7.
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(dlg.number, 7);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonEscapeAndTheCloseBoxCancel) {
    // The act plays the user and must end the run; result is what DoModal should return for it.
    struct Case {
        std::function<void(CDialog&)> act;
        int result;
    } cases[] = {
        {[](CDialog& d) { KUi::Key(d, VK_RETURN); }, IDOK},
        {[](CDialog& d) { KUi::Key(d, VK_ESCAPE); }, IDCANCEL},
        {[](CDialog& d) { KUi::CloseBox(d); }, IDCANCEL},
        {[](CDialog& d) {
             // The focus decides what Enter does, so this case moves it from one control to the
             // next and keeps the dialog open until the end.
             d.GotoDlgCtrl(IDC_MULTI);
             EXPECT_FALSE(KUi::Key(d, VK_RETURN));  // a multi-line edit takes Enter
             EXPECT_TRUE(d.IsModalRunning());
             d.GotoDlgCtrl(IDC_GO);
             KUi::Key(d, VK_RETURN);  // a focused button is pressed
             EXPECT_TRUE(d.IsModalRunning());
             // With the focus in a single-line edit, Enter goes to the default button. Disabling
             // OK first shows that it is then not pressed.
             d.EnableDlgItem(IDOK, false);
             d.GotoDlgCtrl(IDC_EDIT);
             KUi::Key(d, VK_RETURN);  // a disabled default button only beeps
             EXPECT_TRUE(d.IsModalRunning());
             // 77 is a result no button gives, so the loop below can tell this case from the
             // others.
             d.EndDialog(77);
         },
         77},
    };
    for (auto& c : cases) {
        TestDlg dlg;
        // The count of beeps runs on across tests and cases, so the check compares it with the
        // value from before the run.
        int beeps = FakeRecords().beeps;
        EXPECT_EQ(Run(dlg, c.act), c.result);
        if (c.result == 77) {
            // One "go" in the log means that Enter pressed the button while it had the focus, and
            // not while the multi-line edit had it.
            EXPECT_EQ(dlg.log, (std::vector<CString>{u"go"}));
            EXPECT_EQ(FakeRecords().beeps, beeps + 1);
        }
    }
}

TEST_F(DialogTest, DisabledCommandsSendNothingFromMenuToolbarOrAccelerator) {
    TestDlg dlg;
    Run(dlg, [](CDialog& d) {
        auto& t = static_cast<TestDlg&>(d);
        EXPECT_TRUE(KUi::Menu(t, ID_CMD_B));
        EXPECT_EQ(t.GetMenuItemText(ID_CMD_B), u"Command B\tAlt+B");  // the update handler's text
        // Changing the member does not touch the menu. UpdateMenuPopup runs the update handlers
        // for one popup: 0 is File, which holds command B, and 1 is View, which holds command C.
        t.bEnabled = false;
        t.UpdateMenuPopup(0);
        EXPECT_FALSE(t.IsMenuItemEnabled(ID_CMD_B));
        EXPECT_FALSE(KUi::Menu(t, ID_CMD_B));
        EXPECT_FALSE(KUi::Tool(t, ID_CMD_B));
        EXPECT_FALSE(t.IsToolEnabled(ID_CMD_B));
        EXPECT_TRUE(KUi::Key(t, 'B', KMOD_ALT));  // the key is taken, but sends no command
        // The accelerator is registered for 'A', and a lower-case 'a' has to match it too.
        EXPECT_TRUE(KUi::Key(t, 'a', KMOD_ALT));
        EXPECT_TRUE(KUi::Tool(t, ID_CMD_A));
        EXPECT_FALSE(KUi::Menu(t, 12345));
        t.bChecked = true;
        t.UpdateMenuPopup(1);
        EXPECT_EQ(t.GetMenuItemCheck(ID_CMD_C), 1);
        KUi::Click(t, IDCANCEL);
    });
    // The single B is from the first menu call, made while the command was enabled. The two A
    // entries come from the key and the tool; the three later tries with B left nothing.
    EXPECT_EQ(dlg.log, (std::vector<CString>{u"B", u"A", u"A"}));
}

TEST_F(DialogTest, ModalRunsNestTakeTheirAnswersInOrderAndRecordWhatTheyShowed) {
    TestDlg outer;
    int inner = 0;
    int result = Run(outer, [&](CDialog& d) {
        TestDlg nested;
        // The answer for the inner dialog is queued while the outer one runs. The outer run has
        // already taken its own, so the next DoModal gets this one.
        KModal::Push([](CDialog& n) {
            n.SetDlgItemText(IDC_LABEL, u"nested");
            KUi::Click(n, IDCANCEL);
        });
        inner = nested.DoModal();
        d.EndDialog(5);
    });
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_EQ(result, 5);
    // The history is in the order in which the runs started: the outer one is entry 0 although it
    // ended last.
    ASSERT_EQ(KModal::History().size(), 2u);
    EXPECT_EQ(KModal::History()[0].result, 5);
    EXPECT_EQ(KModal::History()[1].result, IDCANCEL);
    EXPECT_EQ(KModal::UnansweredCount(), 0);
    // A run nobody answers ends with -1 and is counted.
    TestDlg alone;
    // Both queued answers are used up by now, so this run finds none.
    EXPECT_EQ(alone.DoModal(), -1);
    EXPECT_EQ(KModal::UnansweredCount(), 1);
}

TEST_F(DialogTest, EndingTheDialogWhileItOpensSkipsTheRun) {
    // The dialog calls EndDialog before its run has begun. DoModal must still return that result,
    // and no answer is queued that could supply it.
    struct Quick : CDialog {
        Quick() : CDialog(IDD_TEST, nullptr) {}
        bool OnInitDialog() override {
            EndDialog(IDOK);
            return true;
        }
    } dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(KModal::History().back().answered);
    EXPECT_EQ(KModal::UnansweredCount(), 0);  // it ended, so it needed no answer
}

TEST_F(DialogTest, AnExceptionInAHandlerIsReportedAndTheDialogGoesOn) {
    struct Throwing : TestDlg {
        bool OnInitDialog() override {
            TestDlg::OnInitDialog();
            // The base class has already attached a handler to IDC_GO. This one is registered
            // after it for the same id, and the test relies on it being the one that runs.
            OnCommandId(IDC_GO, [] { throw std::runtime_error("broken handler"); });
            return true;
        }
    } dlg;
    int result = Run(dlg, [](CDialog& d) {
        // The exception does not come out of Click. It is caught on the way and turned into a
        // message, so the next line is reached with the dialog still running.
        KUi::Click(d, IDC_GO);
        EXPECT_TRUE(d.IsModalRunning());
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_NE(ToUtf8(sink.texts[0]).find("broken handler"), std::string::npos);
    EXPECT_EQ(sink.types[0], unsigned(MB_OK | MB_ICONERROR));
}

TEST_F(DialogTest, TimersFireOnlyWhileSetAndStopWithTheWindow) {
    TestDlg dlg;
    Run(dlg, [](CDialog& d) {
        auto& t = static_cast<TestDlg&>(d);
        t.SetTimer(1224, 50);
        EXPECT_EQ(t.GetTimerPeriod(1224), 50);
        // The driver fires the timer directly, without a clock having to pass 50 milliseconds, and
        // returns false for a timer that is not set.
        EXPECT_TRUE(KUi::Timer(t, 1224));
        t.KillTimer(1224);
        EXPECT_FALSE(KUi::Timer(t, 1224));
        // This timer is left running on purpose: closing the dialog has to stop it, which the last
        // check of the test confirms. It never fires, so ticks holds 1224 alone.
        t.SetTimer(7, 500);
        KUi::Click(t, IDOK);
    });
    EXPECT_EQ(dlg.ticks, (std::vector<int>{1224}));
    EXPECT_FALSE(dlg.IsTimerActive(7));
}

TEST_F(DialogTest, ReportTreeAndProgressControls) {
    TestDlg dlg;
    Run(dlg, [](CDialog& d) {
        auto& t = static_cast<TestDlg&>(d);
        t.InsertColumn(IDC_REPORT, 0, u"Metric", DT_LEFT, 100);
        // This sets a count and adds no texts. The valid rows are 0 to 8899, and the last one is
        // read below through the dialog's OnNotify.
        t.SetItemCountEx(IDC_REPORT, 8900);
        EXPECT_EQ(t.GetItemCount(IDC_REPORT), 8900);
        EXPECT_EQ(t.GetReportText(IDC_REPORT, 8899, 0), u"row8899");

        HTREEITEM ev = t.TreeInsertItem(IDC_TREE, u"Event");
        HTREEITEM r1 = t.TreeInsertItem(IDC_TREE, u"Round 1", ev);
        HTREEITEM r3 = t.TreeInsertItem(IDC_TREE, u"Round 3", ev);
        // Round 2 is inserted last but names r1 as the item to follow, so the children end up as
        // rounds 1, 2 and 3. Without that argument an item goes to the end.
        HTREEITEM r2 = t.TreeInsertItem(IDC_TREE, u"Round 2", ev, r1);
        t.TreeSetItemData(IDC_TREE, r2, 1);
        EXPECT_EQ(t.TreeGetChildItem(IDC_TREE, ev), r1);
        EXPECT_EQ(t.TreeGetNextSiblingItem(IDC_TREE, r1), r2);
        EXPECT_EQ(t.TreeGetNextSiblingItem(IDC_TREE, r2), r3);
        EXPECT_EQ(t.TreeGetParentItem(IDC_TREE, r2), ev);
        EXPECT_EQ(t.TreeGetItemData(IDC_TREE, r2), 1);
        t.TreeSelectItem(IDC_TREE, r2);             // the program's own selection
        EXPECT_TRUE(KUi::TreeSelect(t, IDC_TREE, r3));  // the user's
        EXPECT_EQ(t.treeActions, (std::vector<int>{TVC_UNKNOWN, TVC_BYMOUSE}));
        // Deleting the event removes its three rounds as well. The selected one is among them, so
        // the selection falls back to 0, which means no item.
        t.TreeDeleteItem(IDC_TREE, ev);
        EXPECT_EQ(t.TreeGetSelectedItem(IDC_TREE), 0);
        EXPECT_EQ(t.TreeGetCount(IDC_TREE), 0);

        t.SetProgressRange(IDC_PROGRESS, 0, 100);
        // A position beyond the range is cut to its upper end, so 150 reads back as 100.
        t.SetProgressPos(IDC_PROGRESS, 150);
        EXPECT_EQ(t.GetProgressPos(IDC_PROGRESS), 100);
        KUi::Click(t, IDOK);
    });
}

TEST_F(DialogTest, HiddenOrDisabledControlsRefuseTheUser) {
    TestDlg dlg;
    Run(dlg, [](CDialog& d) {
        EXPECT_FALSE(KUi::Click(d, IDC_HIDDEN));
        d.EnableDlgItem(IDC_GO, false);
        EXPECT_FALSE(KUi::Click(d, IDC_GO));
        EXPECT_FALSE(KUi::Click(d, IDC_LABEL));  // a label is not a button
        KUi::Click(d, IDCANCEL);
    });
    // The disabled button has a handler that would have logged "go", so the empty log shows that
    // the refused click did not reach it.
    EXPECT_TRUE(dlg.log.empty());
}

TEST_F(DialogTest, TextsByKeyFallBackWhenTheLookupHasNone) {
    // An empty text from the lookup means that it has none for the key, and LoadText then returns
    // the fallback it was given.
    KTextLookup old = SetTextLookup([](const CString& key) {
        return key == u"\\Strings\\General\\OK" ? CString(u"Bien") : CString();
    });
    EXPECT_EQ(LoadText(u"\\Strings\\General\\OK", u"OK"), u"Bien");
    EXPECT_EQ(LoadText(u"\\Strings\\General\\Cancel", u"Cancel"), u"Cancel");
    // The lookup is shared by the whole process, so the old one goes back in before the last check
    // and before other tests run.
    SetTextLookup(old);
    EXPECT_EQ(LoadText(u"\\Strings\\General\\OK", u"OK"), u"OK");
}

TEST_F(DialogTest, FilesOpenWithTheDesktopsOpenerAsOneArgumentNeverThroughAShell) {
    // A stand-in opener that writes down the arguments it got.
    fs::path dir = fs::temp_directory_path() / ("tarsion-opener-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The script bears the name of the desktop's opener and its directory goes first in PATH,
        // so it is found before a real one. It writes three lines: the number of arguments, the
        // first argument and the working directory.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" \"$(pwd)\" > \"" << (dir / "args").string() << "\"\n";
    }
    // The file has to be executable, or it could not be started from PATH.
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    // The file is read right after SpawnOpener returns, so the checks rely on the script having
    // finished by then.
    auto args = [&] {
        std::ifstream in(dir / "args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    // The name holds a space and a semicolon. A shell would split it there, so a count of 1 and
    // the unchanged name show that it went through as a single argument.
    EXPECT_TRUE(SpawnOpener("/photos/1-1-1_10 42; rm -rf x_1.jpg", dir.string()));
    EXPECT_EQ(args(), (std::vector<std::string>{"1", "/photos/1-1-1_10 42; rm -rf x_1.jpg", dir.string()}));
    EXPECT_TRUE(SpawnOpener("-photo.jpg", ""));
    EXPECT_EQ(args().at(1), "./-photo.jpg");  // never taken for an option
    // The environment belongs to the whole process, so PATH must not keep pointing to the
    // directory that is removed next.
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
    // The headless backend only records what would be opened.
    const size_t before = FakeRecords().opened.size();
    EXPECT_TRUE(ShellOpenFile(u"/photos/a.jpg", u"/tmp"));
    ASSERT_EQ(FakeRecords().opened.size(), before + 1);
    EXPECT_EQ(FakeRecords().opened.back().first, "/photos/a.jpg");
}

TEST_F(DialogTest, APageLivesInsideItsParent) {
    TestDlg parent;
    Run(parent, [](CDialog& d) {
        // The page's template has KDS_CHILD and uses IDC_EDIT like the parent does; control ids
        // need to be unique within one dialog only.
        CDialog page(IDD_CHILD, nullptr);
        ASSERT_TRUE(page.Create(IDD_CHILD, &d));
        page.MoveWindow(10, 28);
        page.ShowWindow(true);
        EXPECT_TRUE(page.IsWindowVisible());
        EXPECT_EQ(page.GetPosition().y, 28);
        // The page is destroyed while its parent is still running, and its object outlives the
        // window: it can still be asked whether one exists.
        page.DestroyWindow();
        EXPECT_FALSE(page.IsWindowCreated());
        KUi::Click(d, IDOK);
    });
}

}  // namespace
