// The demonstration of the window layer's pieces, used as an official uses
// the competition windows: through the headless backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/Messages.h"
#include "platform/Icons.h"
#include "platform/TestDriver.h"
#include "tests/platform/PiecesDemo.h"
#include "tests/platform/RecordingSink.h"

namespace fs = std::filesystem;

namespace {

// Drives the demonstration window through the KUi calls and checks what its view, picker and
// preference pages did. Each test gets a newly created frame, a message sink that records texts
// and a clock that moves on by Advance. A modal dialog is handled by a script given to
// KModal::Push before the action that opens it; the script works the open dialog and closes it,
// and the test then reads the results from the view.
class PiecesDemo : public ::testing::Test {
protected:
    void SetUp() override {
        // Scripts and posted calls left by an earlier test are used up here, because the tests
        // below count pending calls from zero.
        KModal::Clear();
        KUi::Pump();
        // The previous sink is kept so that TearDown can put it back; this one dies with the
        // fixture.
        old = SetMessageSink(&sink);
        ASSERT_TRUE(frame.Create(IDD_PIECES_FRAME, nullptr));
        frame.ShowWindow(true);
    }
    void TearDown() override {
        // The window goes while the recording sink is still installed, so a message raised on
        // closing lands there and not in the restored sink.
        frame.DestroyWindow();
        SetMessageSink(old);
        KModal::Clear();
    }
    CPiecesView& view() { return frame.m_view; }
    KHeldClock clock;  // held before the windows open, so their timers run on it
    KRecordingSink sink;
    KMessageSink* old = nullptr;
    // Declared last, so it is built after the clock and the sink and destroyed before them.
    CPiecesFrame frame;
};

TEST_F(PiecesDemo, TheViewLiesBelowTheToolbarAndFollowsTheWindowsSize) {
    // The height is measured, not assumed, and the later expectations are worked out from it.
    const int bar = frame.GetToolbarSize().cy;
    ASSERT_GT(bar, 64);
    EXPECT_EQ(view().GetPosition().x, 0);
    EXPECT_EQ(view().GetPosition().y, bar);
    EXPECT_EQ(view().GetClientSize().cy, frame.GetClientSize().cy - bar);
    // The view gets the full width and what the toolbar leaves of the height: 700 less bar.
    KUi::Resize(frame, 1000, 700);
    EXPECT_EQ(view().GetClientSize().cx, 1000);
    EXPECT_EQ(view().GetClientSize().cy, 700 - bar);
    EXPECT_EQ(view().GetItemRect(IDC_P_GRID).right, 1000 - CDialog::DluToPixelsX(7));  // the view's own layout ran
    // With the toolbar hidden the view moves up to 0 and takes all 700 pixels.
    frame.SetToolbarVisible(false);
    EXPECT_EQ(view().GetPosition().y, 0);
    EXPECT_EQ(view().GetClientSize().cy, 700);
}

TEST_F(PiecesDemo, TheWindowsCommandsUpdatesAndTooltipsAreTheViewsFirst) {
    // Check-in acts on the selected athletes, and only when some are.
    EXPECT_FALSE(KUi::Tool(frame, ID_P_CHECKIN));
    // The popup is updated first so that the item's state read next is current.
    frame.UpdateMenuPopup(2);
    EXPECT_FALSE(frame.IsMenuItemEnabled(ID_P_CHECKIN));
    EXPECT_TRUE(KUi::Select(view(), IDC_P_ATHLETES, 1));
    // Ctrl adds athlete 3 to athlete 1, so the same tool that was refused above now works.
    EXPECT_TRUE(KUi::Select(view(), IDC_P_ATHLETES, 3, KMOD_CTRL));
    EXPECT_TRUE(KUi::Tool(frame, ID_P_CHECKIN));
    EXPECT_EQ(view().m_checkedIn, (std::vector<int>{1, 3}));
    EXPECT_TRUE(KUi::Menu(frame, ID_P_ADD_ATHLETE));
    // The check-in is not in this list; it left its trace in m_checkedIn.
    EXPECT_EQ(view().m_commands, (std::vector<int>{ID_P_ADD_ATHLETE}));
    // A command the view does not take is the window's.
    EXPECT_TRUE(KUi::Key(frame, 'Q', KMOD_CTRL));
    EXPECT_TRUE(frame.m_bExited);
    EXPECT_EQ(frame.ToolTipFor(ID_P_CHECKIN), u"Check-In the selected athletes");
    // A command without a tooltip text gives an empty string.
    EXPECT_EQ(frame.ToolTipFor(ID_P_SETUP), u"");
}

TEST_F(PiecesDemo, CtrlAndShiftClicksChooseSeveralAthletes) {
    // The rows are successive clicks on one list, so each expected selection builds on the row
    // before and the order matters.
    struct Click {
        int index;
        unsigned mods;
        std::vector<int> selected;
        int caret;
    } clicks[] = {
        {1, 0, {1}, 1},
        {3, KMOD_CTRL, {1, 3}, 3},
        {5, KMOD_SHIFT, {3, 4, 5}, 5},               // from the last plain or Ctrl click
        {0, KMOD_CTRL | KMOD_SHIFT, {0, 1, 2, 3, 4, 5}, 0},
        {4, KMOD_CTRL, {0, 1, 2, 3, 5}, 4},          // Ctrl takes one off again
        {2, 0, {2}, 2},
    };
    // The Ctrl click on 3 sets the anchor. Shift on 5 replaces the selection with 3 to 5 and
    // leaves the anchor at 3, so Ctrl+Shift on 0 adds 0 to 3 and keeps 4 and 5.
    for (const Click& c : clicks) {
        EXPECT_TRUE(KUi::Select(view(), IDC_P_ATHLETES, c.index, c.mods));
        EXPECT_EQ(view().GetSelItems(IDC_P_ATHLETES), c.selected) << c.index;
        EXPECT_EQ(view().GetCaretIndex(IDC_P_ATHLETES), c.caret) << c.index;
    }
    EXPECT_EQ(KUi::Text(view(), IDC_P_SELECTED), u"1 of 6 selected");
    // The program's own changes keep the marks on their items.
    view().SetSel(IDC_P_ATHLETES, 4, true);
    // The marks {2, 4} become {1, 3} when item 0 goes and {2, 4} again when a new item 0 comes in.
    view().DeleteString(IDC_P_ATHLETES, 0);
    view().InsertString(IDC_P_ATHLETES, 0, u"Adeyemi, Ruth");
    EXPECT_EQ(view().GetSelItems(IDC_P_ATHLETES), (std::vector<int>{2, 4}));
    EXPECT_EQ(view().GetLBText(IDC_P_ATHLETES, 4), u"Tanaka, Yui");
    // Index -1 stands for the whole list, so this clears both marks.
    view().SetSel(IDC_P_ATHLETES, -1, false);
    EXPECT_EQ(view().GetSelCount(IDC_P_ATHLETES), 0);
}

TEST_F(PiecesDemo, ArrowKeysInTheGridStopBeforeAnAttemptThatCannotBeEnteredYet) {
    // Lind has no mark yet: only her first attempt can take one.
    EXPECT_TRUE(KUi::GridClick(view(), IDC_P_GRID, 1, 1));
    // Two steps down from row 1 lead to row 3, Lind's row.
    EXPECT_TRUE(KUi::Key(view(), VK_DOWN));
    EXPECT_TRUE(KUi::Key(view(), VK_DOWN));
    EXPECT_EQ(view().Grid(IDC_P_GRID).GetFocusCell(), CCellID(3, 1));
    EXPECT_FALSE(KUi::Key(view(), VK_RIGHT));  // refused
    EXPECT_EQ(view().Grid(IDC_P_GRID).GetFocusCell(), CCellID(3, 1));
    EXPECT_TRUE(KUi::Key(view(), VK_UP));
    EXPECT_TRUE(KUi::Key(view(), VK_RIGHT));
    EXPECT_TRUE(KUi::Key(view(), VK_RIGHT));  // Okafor: two marks, the third attempt is next
    EXPECT_FALSE(KUi::Key(view(), VK_RIGHT));
    // One entry for each accepted key move. The opening click and the two refused moves to the
    // right leave none, which shows that a refusal happens before the move is recorded.
    EXPECT_EQ(view().m_moves, (std::vector<CCellID>{{2, 1}, {3, 1}, {2, 1}, {2, 2}, {2, 3}}));
    // Keys go to the grid only while it has the focus.
    view().GotoDlgCtrl(IDC_P_CLOCK);
    EXPECT_FALSE(KUi::Key(view(), VK_DOWN));
    // The grid keeps its focus cell while another control has the keyboard focus.
    EXPECT_EQ(view().Grid(IDC_P_GRID).GetFocusCell(), CCellID(2, 3));
}

TEST_F(PiecesDemo, TheAthleteClockRunsOnTheProgramClock) {
    EXPECT_EQ(KUi::Text(view(), IDC_P_CLOCK), u"01:00");
    // The clock counts down from one minute: 45 seconds gone leave 15, and by then the button is
    // red.
    clock.Advance(45'000);
    EXPECT_EQ(KUi::Text(view(), IDC_P_CLOCK), u"00:15");
    EXPECT_EQ(view().GetButtonColor(IDC_P_CLOCK, BTNST_COLOR_BK_OUT), RGB(255, 0, 0));
    // 59.4 seconds have now passed. The 0.6 seconds left still show as a whole second, so 00:00
    // does not appear before the time is up.
    clock.Advance(14'400);
    EXPECT_EQ(KUi::Text(view(), IDC_P_CLOCK), u"00:01");
    // Going far past the end leaves the clock at zero; it does not count below it.
    clock.Advance(60'000);
    EXPECT_EQ(KUi::Text(view(), IDC_P_CLOCK), u"00:00");
}

TEST_F(PiecesDemo, AFlightChosenInTheTreeOpensThePickerOnlyAfterTheTreesHandler) {
    EXPECT_TRUE(KUi::TreeSelect(view(), IDC_P_TREE, view().m_ljRound));  // a round: nothing opens
    EXPECT_EQ(KUi::PendingCalls(), 0);
    EXPECT_TRUE(KUi::TreeSelect(view(), IDC_P_TREE, view().m_flight2));
    // The tree's handler has returned, yet the picker has not run: its opening is waiting as a
    // posted call.
    EXPECT_EQ(view().m_nPickerRuns, 0);
    EXPECT_EQ(KUi::PendingCalls(), 1);
    // The picker: the spinner steps the group that has the focus.
    KModal::Push([](CDialog& d) {
        EXPECT_EQ(KUi::Text(d, IDC_P_WHOLE), u"7");
        EXPECT_TRUE(KUi::Spin(d, IDC_P_SPIN, 3));
        EXPECT_EQ(KUi::Text(d, IDC_P_WHOLE), u"0");  // 7, 8, 9, round to 0
        // The click moves the focus to the second group, and the green background moves with it:
        // the first group is back to the plain button face.
        EXPECT_TRUE(KUi::Click(d, IDC_P_SECOND));
        EXPECT_EQ(d.GetButtonColor(IDC_P_SECOND, BTNST_COLOR_BK_OUT), RGB(0, 255, 0));
        EXPECT_EQ(d.GetButtonColor(IDC_P_WHOLE, BTNST_COLOR_BK_OUT), KColorButtonFace);
        // From 45, 45 steps reach 0, the 46th goes round to 99 and the remaining four end at 95.
        EXPECT_TRUE(KUi::Spin(d, IDC_P_SPIN, -50));
        EXPECT_EQ(KUi::Text(d, IDC_P_SECOND), u"95");  // 45 down to 0 and round from 99
        EXPECT_EQ(d.GetFocusId(), IDC_P_SECOND);
        EXPECT_TRUE(KUi::Click(d, IDOK));
    });
    // Runs the one waiting call. The picker opens inside it, so the script had to be pushed before
    // this line.
    EXPECT_EQ(KUi::Pump(), 1);
    EXPECT_EQ(view().m_nPickerRuns, 1);
    EXPECT_FALSE(view().m_bPickerOpenedInHandler);
    // After OK the view holds the values the script left in the two groups.
    EXPECT_EQ(view().m_nWhole, 0);
    EXPECT_EQ(view().m_nSecond, 95);
}

TEST_F(PiecesDemo, AClickOnTheSelectedNodeTakesItsHighlightAndTheNextGivesItBack) {
    CPiecesView& v = view();
    // The nodes are given by address, and the rows are successive clicks on one tree. The repeated
    // clicks on the same node differ only in what came before them.
    struct Click {
        HTREEITEM* item;
        bool ljHighlight, roundHighlight;
        HTREEITEM* selected;
    } clicks[] = {
        {&v.m_lj, true, false, &v.m_lj},            // chosen: selected and shown so
        {&v.m_lj, false, false, &v.m_lj},           // again: still chosen, shown plain
        {&v.m_lj, true, false, &v.m_lj},            // and again: shown chosen
        {&v.m_ljRound, false, true, &v.m_ljRound},  // another node
    };
    for (const Click& c : clicks) {
        EXPECT_TRUE(KUi::TreeClickItem(v, IDC_P_TREE, *c.item));
        EXPECT_EQ(v.TreeGetHighlight(IDC_P_TREE, v.m_lj), c.ljHighlight);
        EXPECT_EQ(v.TreeGetHighlight(IDC_P_TREE, v.m_ljRound), c.roundHighlight);
        EXPECT_EQ(v.TreeGetSelectedItem(IDC_P_TREE), *c.selected);
    }
    // A highlight of its own on another node, apart from the selection.
    v.TreeSetHighlight(IDC_P_TREE, v.m_hjRound, true);
    // The selection's highlight passes from m_ljRound to m_lj, while the one set by hand on
    // m_hjRound stays.
    EXPECT_TRUE(KUi::TreeClickItem(v, IDC_P_TREE, v.m_lj));
    EXPECT_TRUE(v.TreeGetHighlight(IDC_P_TREE, v.m_hjRound));
    EXPECT_FALSE(v.TreeGetHighlight(IDC_P_TREE, v.m_ljRound));
}

TEST_F(PiecesDemo, ThePreferencesPagesRefuseToBeLeftOrToCloseUntilTheyAreRight) {
    // Given out of order on purpose for the check: the font page must show them sorted. Both faked
    // values are set before the sheet opens.
    FakeRecords().fontFamilies = {u"DejaVu Serif", u"Liberation Sans", u"DejaVu Sans"};
    FakeRecords().screenDpi = 120;
    KModal::Push([&](CDialog& d) {
        // The cast holds because the key pressed after this script opens the preferences sheet and
        // no other dialog.
        auto& sheet = static_cast<CPiecesSheet&>(d);
        CPiecesGeneralPage& general = sheet.general;
        CPiecesFontPage& font = sheet.font;
        EXPECT_EQ(d.GetCount(IDC_P_TAB), 2);
        EXPECT_EQ(d.GetLBText(IDC_P_TAB, 1), u"Font");
        EXPECT_EQ(KUi::Text(general, IDC_P_NAME), u"County Championships");
        EXPECT_FALSE(KUi::Type(font, IDC_P_SIZE, u"10"));  // the hidden page cannot be reached
        EXPECT_FALSE(KUi::Enabled(d, ID_APPLY_NOW));
        // An empty name keeps the page.
        EXPECT_TRUE(KUi::Type(general, IDC_P_NAME, u" "));
        EXPECT_TRUE(KUi::Enabled(d, ID_APPLY_NOW));
        // The blank name counts as empty, so the page refuses to be left: the tab stays at 0 and
        // one message is recorded.
        EXPECT_FALSE(KUi::Select(d, IDC_P_TAB, 1));
        EXPECT_EQ(d.GetCurSel(IDC_P_TAB), 0);
        EXPECT_TRUE(general.IsWindowVisible());
        EXPECT_EQ(sink.texts.size(), 1u);
        EXPECT_TRUE(KUi::Type(general, IDC_P_NAME, u"Regional Indoor Meet"));
        EXPECT_TRUE(KUi::Select(d, IDC_P_TAB, 1));
        EXPECT_FALSE(general.IsWindowVisible());
        // The general page is now the hidden one, so its controls are out of reach in turn.
        EXPECT_FALSE(KUi::Click(general, IDC_P_AUTOSTART));
        // The system's fonts in order, and the screen's resolution.
        EXPECT_EQ(font.GetCount(IDC_P_FONTS), 3);
        EXPECT_EQ(font.GetLBText(IDC_P_FONTS, 0), u"DejaVu Sans");
        EXPECT_EQ(KUi::Text(font, IDC_P_FONTS), u"DejaVu Sans");
        // A point is 1/72 inch, so 9 points at 120 pixels per inch are 9 * 120 / 72 = 15 pixels.
        EXPECT_EQ(KUi::Text(font, IDC_P_DPI), u"120 pixels per inch: 9 points are 15 pixels");
        // A size past 72 refuses OK: the sheet stays, on that page.
        EXPECT_TRUE(KUi::Type(font, IDC_P_SIZE, u"99"));
        // The click itself succeeds; the refusal shows in the sheet still running and in the
        // second message.
        EXPECT_TRUE(KUi::Click(d, IDOK));
        EXPECT_TRUE(d.IsModalRunning());
        EXPECT_EQ(sink.texts.size(), 2u);
        EXPECT_TRUE(KUi::Type(font, IDC_P_SIZE, u"12"));
        // Index 2 of the sorted list is Liberation Sans, which was second in the list as given.
        EXPECT_TRUE(KUi::Select(font, IDC_P_FONTS, 2));
        EXPECT_TRUE(KUi::Click(d, ID_APPLY_NOW));
        EXPECT_FALSE(KUi::Enabled(d, ID_APPLY_NOW));
        EXPECT_TRUE(KUi::Click(d, IDOK));
    });
    EXPECT_TRUE(KUi::Key(frame, 'O', KMOD_ALT));  // the accelerator reaches the view
    EXPECT_EQ(view().m_nSheetResult, IDOK);
    EXPECT_EQ(view().m_settings.name, u"Regional Indoor Meet");
    EXPECT_EQ(view().m_settings.size, 12);
    EXPECT_EQ(view().m_settings.font, u"Liberation Sans");
    // The faked records outlive this test, so the defaults go back for the tests that follow.
    FakeRecords().fontFamilies = KFakeRecords().fontFamilies;
    FakeRecords().screenDpi = 96;
}

TEST_F(PiecesDemo, CancelAsksEveryPageAndDropsWhatTheyChanged) {
    // Starting at -1 tells a script that never ran from a page that was applied zero times.
    int applied = -1, reset = -1;
    KModal::Push([&](CDialog& d) {
        auto& sheet = static_cast<CPiecesSheet&>(d);
        EXPECT_TRUE(KUi::Type(sheet.general, IDC_P_NAME, u"Changed"));
        EXPECT_TRUE(KUi::Key(d, VK_ESCAPE));
        // Copied out while the sheet is still there, since the script's dialog need not outlive
        // the call that opened it.
        applied = sheet.general.applied;
        reset = sheet.general.reset;
    });
    EXPECT_TRUE(KUi::Menu(frame, ID_P_PREFERENCES));
    EXPECT_EQ(view().m_nSheetResult, IDCANCEL);
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(reset, 1);
    EXPECT_EQ(view().m_settings.name, u"County Championships");
}

TEST_F(PiecesDemo, APhotoThatCannotBeReadIsReported) {
    const fs::path dir = fs::temp_directory_path() / "tarsion-pieces-photo";
    fs::create_directories(dir);
    // Each stream is a temporary, so its file is written and closed by the end of the statement,
    // before ShowPhoto opens it.
    std::ofstream(dir / "broken.png") << "not a picture";
    // The PNG signature with no picture data after it: the start looks right, but nothing can be
    // decoded.
    std::ofstream(dir / "short.png") << "\x89PNG\r\n\x1a\n";
    struct Case {
        fs::path path;
        bool shown;
    } cases[] = {
        {FindIconPath(PIC_STATUS_CHECK_IN), true},
        {dir / "broken.png", false},
        {dir / "short.png", false},
        {dir / "missing.jpg", false},
        {dir, false},
    };
    // The readable picture comes first, so the failing case after it also has to take a shown
    // photo away.
    for (const Case& c : cases) {
        EXPECT_EQ(view().ShowPhoto(FromUtf8(c.path.string())), c.shown) << c.path;
        EXPECT_EQ(view().IsPictureShown(IDC_P_PHOTO), c.shown) << c.path;
        EXPECT_EQ(KUi::Text(view(), IDC_P_PHOTO_STATE), c.shown ? u"Photo" : u"No photo");
    }
    fs::remove_all(dir);
}

TEST_F(PiecesDemo, NothingOfAHiddenWindowCanBeReached) {
    EXPECT_TRUE(KUi::Click(view(), IDC_P_STOP_GROUPS));
    EXPECT_EQ(view().IsDlgButtonChecked(IDC_P_STOP_GROUPS), 1);
    frame.ShowWindow(false);
    // The view is shown, but the window it lies in is not.
    EXPECT_TRUE(view().IsWindowVisible());
    // Reach depends on the whole chain of windows: the view's own visible flag is not enough while
    // its frame is hidden.
    EXPECT_FALSE(KUi::Click(view(), IDC_P_STOP_GROUPS));
    EXPECT_FALSE(KUi::Select(view(), IDC_P_ATHLETES, 1));
    EXPECT_FALSE(KUi::Key(frame, 'O', KMOD_ALT));
    EXPECT_FALSE(KUi::Tool(frame, ID_P_STANDINGS));
    frame.ShowWindow(true);
    // Once the frame is back, input works again, and the line break comes back as the same two
    // characters.
    EXPECT_TRUE(KUi::Type(view(), IDC_P_MESSAGE, u"First line\r\nSecond line"));
    EXPECT_EQ(KUi::Text(view(), IDC_P_MESSAGE), u"First line\r\nSecond line");
}

}  // namespace
