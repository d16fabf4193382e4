// The demonstration of the window layer's pieces on real widgets under a
// display, driven by real pointer and key input where the pieces are about
// input: the spinner that leaves the focus, Ctrl and Shift clicks, arrow
// keys in the grid, clicks in the tree, the tabs of the preferences. The
// pictures of the window, the picker and the preferences go to "shots".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "foundation/Messages.h"
#include "platform/Icons.h"
#include "platform/TestDriver.h"
#include "platform/WxTestDriver.h"
#include "tests/platform/PiecesDemo.h"
#include "tests/platform/RecordingSink.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


// How many pixels of a control's row band [top, bottom) have a colour.
int CountColour(CDialog& dlg, int id, int top, int bottom, KColor colour) {
    int w = 0, h = 0;
    std::vector<KColor> pixels;
    if (!KWx::ControlPixels(dlg, id, &w, &h, &pixels)) return -1;
    int n = 0;
    for (int y = std::max(0, top); y < std::min(h, bottom); ++y) {
        for (int x = 0; x < w; ++x) n += pixels[size_t(y * w + x)] == colour ? 1 : 0;
    }
    return n;
}

// Pixels darker than mid grey (text) in a band of a control.
int CountDark(CDialog& dlg, int id, int top, int bottom, int left, int right) {
    int w = 0, h = 0;
    std::vector<KColor> pixels;
    if (!KWx::ControlPixels(dlg, id, &w, &h, &pixels)) return -1;
    int n = 0;
    for (int y = std::max(0, top); y < std::min(h, bottom); ++y) {
        for (int x = std::max(0, left); x < std::min(w, right); ++x) {
            const KColor c = pixels[size_t(y * w + x)];
            n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 110 ? 1 : 0;
        }
    }
    return n;
}

class PiecesOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        KModal::Clear();
        asserts = KWx::AssertCount();
        old = SetMessageSink(&sink);
        ASSERT_TRUE(frame.Create(IDD_PIECES_FRAME, nullptr));
        frame.MoveWindow(20, 20);
        frame.ShowWindow(true);
        KWx::ProcessEvents(300);  // mapped, laid out and painted
        // A window nobody closes fails the test instead of hanging it.
        KWx::StartWatchdog(30000, [this] {
            ADD_FAILURE() << "a window was still open after thirty seconds";
            if (open) open->EndDialog(-2);
        });
    }
    void TearDown() override {
        KWx::StopWatchdog();
        frame.DestroyWindow();
        KWx::ProcessEvents(50);
        SetMessageSink(old);
        EXPECT_EQ(KWx::AssertCount(), asserts) << "toolkit assertions failed";
        KModal::Clear();
    }
    CPiecesView& view() { return frame.m_view; }

    KHeldClock clock;  // the windows' timers run on it
    KRecordingSink sink;
    KMessageSink* old = nullptr;
    CPiecesFrame frame;
    CDialog* open = nullptr;
    int asserts = 0;
};

TEST_F(PiecesOnScreen, TheWindowShowsItsViewBelowTheToolbarAndEveryPieceInIt) {
    ASSERT_TRUE(KWx::IsToolbarShown(frame));
    const KRect bar = KWx::ToolbarRect(frame);
    const KRect page = KWx::PageRect(view());
    EXPECT_EQ(page.top, bar.bottom);
    EXPECT_EQ(page.Width(), frame.GetClientSize().cx);
    // Texts that wrap, on several lines; the check box too.
    EXPECT_GE(KWx::TextLines(view(), IDC_P_NOTE), 3);
    EXPECT_GE(KWx::TextLines(view(), IDC_P_STOP_GROUPS), 2);
    EXPECT_TRUE(KWx::ClickButton(view(), IDC_P_STOP_GROUPS));
    EXPECT_EQ(view().IsDlgButtonChecked(IDC_P_STOP_GROUPS), 1);
    // The system's font families and the screen's resolution.
    const std::vector<CString> fonts = GetFontFamilies();
    EXPECT_TRUE(std::find(fonts.begin(), fonts.end(), CString(u"DejaVu Sans")) != fonts.end());
    EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end(),
                               [](const CString& a, const CString& b) { return CStringEx(a).CompareNoCase(b) < 0; }));
    EXPECT_GT(GetScreenDpi(), 0);
    // The photo: a picture, and a file that is none.
    EXPECT_TRUE(view().ShowPhoto(FromUtf8(FindIconPath(PIC_STATUS_CHECK_IN))));
    const fs::path broken = fs::temp_directory_path() / "tarsion-broken-photo.jpg";
    std::ofstream(broken) << "\xFF\xD8\xFF not really";
    EXPECT_FALSE(view().ShowPhoto(FromUtf8(broken.string())));
    EXPECT_EQ(KWx::ControlLabel(view(), IDC_P_PHOTO_STATE), "No photo");
    EXPECT_TRUE(view().ShowPhoto(FromUtf8(FindIconPath(PIC_STATUS_CHECK_IN))));
    fs::remove(broken);
    // The athlete clock on the program clock: red at 15 seconds left.
    clock.Advance(45'000);
    EXPECT_EQ(KUi::Text(view(), IDC_P_CLOCK), u"00:15");
    const KRect clockRect = KWx::ControlRect(view(), IDC_P_CLOCK);
    EXPECT_GT(CountColour(view(), IDC_P_CLOCK, 0, clockRect.Height(), RGB(255, 0, 0)), clockRect.Width() * clockRect.Height() / 2);
    // The message edit does not wrap: one long line leaves the second empty.
    view().SetDlgItemText(IDC_P_MESSAGE, u"Next: Long Jump final at 14:30 on the north runway, six attempts for the best eight");
    const KRect edit = KWx::ControlRect(view(), IDC_P_MESSAGE);
    const int lineHeight = 18;
    EXPECT_EQ(CountDark(view(), IDC_P_MESSAGE, 6 + lineHeight, 6 + 2 * lineHeight, 4, edit.Width() - 20), 0);
    view().SetDlgItemText(IDC_P_MESSAGE, u"Next: Long Jump final\r\nWind readings from the gauge");
    EXPECT_EQ(KWx::ControlLabel(view(), IDC_P_MESSAGE), "Next: Long Jump final\nWind readings from the gauge");
    EXPECT_GT(CountDark(view(), IDC_P_MESSAGE, 6 + lineHeight, 6 + 2 * lineHeight, 4, edit.Width() - 20), 0);
    KWx::ForgetGridPictures();
    EXPECT_TRUE(KWx::SavePng(frame, ShotPath("pieces-window.png")));
}

TEST_F(PiecesOnScreen, CtrlAndShiftClicksArrowKeysAndToolsWorkWithRealInput) {
    CPiecesView& v = view();
    ASSERT_TRUE(KWx::RealClick(v, IDC_P_ATHLETES, KWx::ListItemPoint(v, IDC_P_ATHLETES, 1)));
    ASSERT_TRUE(KWx::RealClick(v, IDC_P_ATHLETES, KWx::ListItemPoint(v, IDC_P_ATHLETES, 3), KMOD_CTRL));
    EXPECT_EQ(v.GetSelItems(IDC_P_ATHLETES), (std::vector<int>{1, 3}));
    ASSERT_TRUE(KWx::RealClick(v, IDC_P_ATHLETES, KWx::ListItemPoint(v, IDC_P_ATHLETES, 5), KMOD_SHIFT));
    EXPECT_EQ(v.GetSelItems(IDC_P_ATHLETES), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(KWx::ListSelection(v, IDC_P_ATHLETES), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(v.GetCaretIndex(IDC_P_ATHLETES), 5);
    EXPECT_EQ(KWx::ControlLabel(v, IDC_P_SELECTED), "3 of 6 selected");
    KWx::ProcessEvents(50);  // idle time asks the view whether Check-In may act
    EXPECT_TRUE(KWx::IsToolEnabled(frame, ID_P_CHECKIN));
    EXPECT_TRUE(KWx::ClickTool(frame, ID_P_CHECKIN));
    EXPECT_EQ(v.m_checkedIn, (std::vector<int>{3, 4, 5}));

    // Arrow keys in the grid: Lind's second attempt cannot be reached yet.
    ASSERT_TRUE(KWx::RealClick(v, IDC_P_GRID, KWx::GridCellPoint(v, IDC_P_GRID, 2, 1)));
    EXPECT_EQ(KWx::FocusedControl(v), IDC_P_GRID);
    EXPECT_TRUE(KWx::RealKey(frame, VK_DOWN));
    EXPECT_EQ(v.Grid(IDC_P_GRID).GetFocusCell(), CCellID(3, 1));
    EXPECT_TRUE(KWx::RealKey(frame, VK_RIGHT));
    EXPECT_EQ(v.Grid(IDC_P_GRID).GetFocusCell(), CCellID(3, 1));
    EXPECT_TRUE(KWx::RealKey(frame, VK_UP));
    EXPECT_TRUE(KWx::RealKey(frame, VK_RIGHT));
    EXPECT_EQ(v.Grid(IDC_P_GRID).GetFocusCell(), CCellID(2, 2));
    EXPECT_EQ(v.m_moves, (std::vector<CCellID>{{3, 1}, {2, 1}, {2, 2}}));
}

TEST_F(PiecesOnScreen, TheTreeShowsItsHighlightsApartFromTheSelection) {
    CPiecesView& v = view();
    const KColor selection = KWx::SelectionColour();
    auto rowOf = [&](HTREEITEM item) { return KWx::TreeItemPoint(v, IDC_P_TREE, item).y; };
    auto shownHighlighted = [&](HTREEITEM item) {
        const int y = rowOf(item);
        return CountColour(v, IDC_P_TREE, y - 2, y + 3, selection) > 20;
    };
    // Clicks far enough apart not to make a double click.
    auto click = [&](HTREEITEM item) {
        KWx::ProcessEvents(700);
        return KWx::RealClick(v, IDC_P_TREE, KWx::TreeItemPoint(v, IDC_P_TREE, item));
    };
    ASSERT_TRUE(click(v.m_lj));
    EXPECT_EQ(v.TreeGetSelectedItem(IDC_P_TREE), v.m_lj);
    EXPECT_TRUE(shownHighlighted(v.m_lj));
    ASSERT_TRUE(click(v.m_lj));
    EXPECT_EQ(v.TreeGetSelectedItem(IDC_P_TREE), v.m_lj);
    EXPECT_FALSE(v.TreeGetHighlight(IDC_P_TREE, v.m_lj));
    EXPECT_FALSE(shownHighlighted(v.m_lj));  // still the selected node, drawn plain
    v.TreeSetHighlight(IDC_P_TREE, v.m_hjRound, true);
    EXPECT_TRUE(shownHighlighted(v.m_hjRound));  // a highlight of its own
    EXPECT_FALSE(shownHighlighted(v.m_lj));
    ASSERT_TRUE(click(v.m_lj));
    EXPECT_TRUE(shownHighlighted(v.m_lj));
    EXPECT_TRUE(KWx::SavePng(frame, ShotPath("pieces-tree-highlights.png")));
}

TEST_F(PiecesOnScreen, AFlightClickedInTheTreeOpensThePickerWhoseSpinnerLeavesTheFocus) {
    CPiecesView& v = view();
    std::vector<int> focus;
    KModal::Push([&](CDialog& d) {
        open = &d;
        EXPECT_TRUE(KWx::RealClick(d, IDC_P_SECOND, KWx::ControlMiddle(d, IDC_P_SECOND)));
        focus.push_back(KWx::FocusedControl(d));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(KWx::RealClick(d, IDC_P_SPIN, KWx::SpinArrowPoint(d, IDC_P_SPIN, true)));
        focus.push_back(KWx::FocusedControl(d));
        EXPECT_TRUE(KWx::RealClick(d, IDC_P_SPIN, KWx::SpinArrowPoint(d, IDC_P_SPIN, false)));
        focus.push_back(KWx::FocusedControl(d));
        focus.push_back(d.GetFocusId());
        EXPECT_EQ(KUi::Text(d, IDC_P_SECOND), u"47");
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("pieces-picker.png")));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
        open = nullptr;
    });
    ASSERT_TRUE(KWx::RealClick(v, IDC_P_TREE, KWx::TreeItemPoint(v, IDC_P_TREE, v.m_flight1)));
    for (int waited = 0; v.m_nPickerRuns == 0 && waited < 3000; waited += 50) KWx::ProcessEvents(50);
    EXPECT_EQ(v.m_nPickerRuns, 1);
    EXPECT_FALSE(v.m_bPickerOpenedInHandler);
    EXPECT_EQ(focus, (std::vector<int>{IDC_P_SECOND, IDC_P_SECOND, IDC_P_SECOND, IDC_P_SECOND}));
    EXPECT_EQ(v.m_nSecond, 47);
}

TEST_F(PiecesOnScreen, ThePreferencesOpenByTheirKeyAndTheirTabsChangeUnlessAPageRefuses) {
    CPiecesView& v = view();
    std::vector<int> shownTabs;
    KModal::Push([&](CDialog& d) {
        open = &d;
        auto& sheet = static_cast<CPiecesSheet&>(d);
        KWx::ProcessEvents(100);
        const int fonts = int(GetFontFamilies().size());
        EXPECT_EQ(sheet.font.GetCount(IDC_P_FONTS), fonts);
        // A page without a meet name refuses to be left.
        sheet.general.SetDlgItemText(IDC_P_NAME, u"");
        EXPECT_TRUE(KWx::RealClick(d, IDC_P_TAB, KWx::TabPoint(d, IDC_P_TAB, 1)));
        shownTabs.push_back(KWx::ShownTab(d, IDC_P_TAB));
        EXPECT_EQ(sink.texts.size(), 1u);
        sheet.general.SetDlgItemText(IDC_P_NAME, u"Regional Indoor Meet");
        EXPECT_TRUE(KWx::RealClick(d, IDC_P_TAB, KWx::TabPoint(d, IDC_P_TAB, 1)));
        shownTabs.push_back(KWx::ShownTab(d, IDC_P_TAB));
        EXPECT_TRUE(KWx::IsControlShown(sheet.font, IDC_P_FONTS));
        EXPECT_FALSE(sheet.general.IsWindowVisible());
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("pieces-preferences.png")));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
        open = nullptr;
    });
    // Alt+O: the window's accelerator, the view's command.
    ASSERT_TRUE(KWx::RealKey(frame, 'O', KMOD_ALT));
    for (int waited = 0; v.m_nSheetResult == -1 && waited < 3000; waited += 50) KWx::ProcessEvents(50);
    EXPECT_EQ(shownTabs, (std::vector<int>{0, 1}));
    EXPECT_EQ(v.m_nSheetResult, IDOK);
    EXPECT_EQ(v.m_settings.name, u"Regional Indoor Meet");
}

}  // namespace
