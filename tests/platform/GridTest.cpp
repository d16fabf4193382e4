// The grid's own behaviour: shape, cells, clicks and the selection they
// make, the geometry a programmatic click goes through, and column fitting.
#include <gtest/gtest.h>

#include "foundation/Arrays.h"
#include "platform/Grid.h"

namespace {

// One report of the grid. The defaulted comparison lets a test check a whole list of reports in a
// single expectation.
struct Click {
    int code, row, col;
    bool operator==(const Click&) const = default;
};

// The grid has five columns of 50 pixels and eleven rows of 20, with row 0 as the header. That
// makes it 250 pixels wide and 220 high, the numbers the geometry below builds on.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetColumnCount(5);
        grid.SetRowCount(11);
        grid.SetFixedRowCount(1);
        for (int c = 0; c < 5; ++c) grid.SetColumnWidth(c, 50);
        for (int r = 0; r < 11; ++r) grid.SetRowHeight(r, 20);
        // The callback stores all notification codes and not just clicks, so column width and
        // selection reports land in the same list.
        grid.m_notify = [this](int code, int row, int col) { clicks.push_back({code, row, col}); };
    }
    CGridCtrl grid;
    std::vector<Click> clicks;
};

TEST_F(GridTest, CellsKeepTextsDataAndLooksAndRefuseIndexesOutOfRange) {
    grid.SetItemText(0, 1, u"Order");
    grid.SetItemData(3, 2, 0x80000002u);
    // Item data is a full 32-bit value. The grid must keep the top bit as it is, and the caller
    // masks it off to get back 2.
    grid.SetItemFgColour(3, 2, RGB(255, 0, 0));
    KFont bold;
    bold.weight = FW_BOLD;
    grid.SetItemFont(3, 2, bold);
    grid.SetItemImage(3, 0, 4);
    EXPECT_EQ(grid.GetItemText(0, 1), u"Order");
    EXPECT_EQ(grid.GetItemData(3, 2) & 0x7FFFFFFFu, 2u);  // the high bit is the caller's flag
    EXPECT_EQ(grid.GetItemFgColour(3, 2), KColor(255));
    EXPECT_EQ(grid.GetItemFont(3, 2).weight, FW_BOLD);
    EXPECT_EQ(grid.GetItemFont(3, 1).weight, FW_NORMAL);
    EXPECT_EQ(grid.GetItemImage(3, 0), 4);
    // The valid rows are 0 to 10 and the valid columns 0 to 4, so 11 and 5 are the first indexes
    // past the end.
    EXPECT_THROW(grid.GetItemText(11, 0), CInvalidArgException);
    EXPECT_THROW(grid.SetItemData(0, 5, 1), CInvalidArgException);
    // Rows 0 to 2 remain. Cell (3, 2) had data a moment ago and is now out of range.
    grid.SetRowCount(3);  // shrinking keeps what remains
    EXPECT_EQ(grid.GetItemText(0, 1), u"Order");
    EXPECT_THROW(grid.GetItemData(3, 2), CInvalidArgException);
}

TEST_F(GridTest, AClickMovesFocusAndSelectionAndReportsTheCell) {
    grid.ClickCell(2, 3);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 3));
    // A range is given as first row, first column, last row, last column.
    EXPECT_EQ(grid.GetSelectedRange(), CCellRange(2, 3, 2, 3));
    grid.SetListMode(true);
    grid.ClickCell(4, 1);
    EXPECT_EQ(grid.GetSelectedRange(), CCellRange(4, 0, 4, 4));  // the whole row
    grid.ClickCell(0, 2);  // a header click is reported but selects nothing
    EXPECT_EQ(grid.GetFocusCell(), CCellID(4, 1));
    grid.EnableSelection(false);
    // With selection switched off, a click clears the focus instead of moving it, but it is still
    // reported.
    grid.ClickCell(5, 1);
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    // The columns end at 250 pixels, so 400 hits no cell, and the report carries -1 for both row
    // and column.
    grid.ClickAt(KPoint{400, 5});  // outside the cells
    EXPECT_EQ(clicks, (std::vector<Click>{{NM_CLICK, 2, 3}, {NM_CLICK, 4, 1}, {NM_CLICK, 0, 2},
                                          {NM_CLICK, 5, 1}, {NM_CLICK, -1, -1}}));
}

TEST_F(GridTest, AClickAtACellsOriginReachesThatCellAlsoWhenScrolled) {
    // The client area holds the header and five rows.
    struct View : KGridView {
        void GridChanged() override {}
        void GridScrolled() override { ++scrolls; }
        int GridClientWidth() const override { return 250; }
        // 120 pixels are six rows of 20: the fixed header and five rows that scroll.
        int GridClientHeight() const override { return 120; }
        KSize GridTextExtent(const CString& t, const KFont&) const override { return KSize{int(t.size()) * 7, 14}; }
        int scrolls = 0;
    } view;
    grid.SetView(&view);
    KPoint p;
    // With nothing scrolled, the origin of cell (3, 2) is two columns of 50 across and three rows
    // of 20 down.
    ASSERT_TRUE(grid.GetCellOrigin(3, 2, &p));
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 60);
    // Row 9 has to become the last of five visible rows, which puts row 5 at the top. It takes a
    // single scroll.
    grid.EnsureVisible(9, 0);
    EXPECT_EQ(grid.GetTopRow(), 5);  // rows 5 to 9 below the header
    EXPECT_EQ(view.scrolls, 1);
    EXPECT_FALSE(grid.GetCellOrigin(3, 2, &p));  // scrolled out
    ASSERT_TRUE(grid.GetCellOrigin(9, 2, &p));
    // The header takes 20 pixels and rows 5 to 8 another 80, so the origin is at (100, 100). The
    // click must add the scroll offset again to get back to row 9.
    grid.ClickAt(p);
    EXPECT_EQ(clicks.back(), (Click{NM_CLICK, 9, 2}));
    ASSERT_TRUE(grid.GetCellOrigin(0, 1, &p));  // the header stays in place
    EXPECT_EQ(p.y, 0);
    // The view is a local object and the grid a member of the fixture, so the grid has to let go
    // of it before the test returns.
    grid.SetView(nullptr);
}

TEST_F(GridTest, ColumnsExpandToTheClientWidthInProportion) {
    struct View : KGridView {
        void GridChanged() override {}
        void GridScrolled() override {}
        // The widths of 300 in all do not scale to 503 evenly: 100 becomes about 167.7 and 50
        // about 83.8. The sum must still be exact, so some columns take up the rounding, and the
        // ratio is checked with a tolerance of 1.
        int GridClientWidth() const override { return 503; }
        int GridClientHeight() const override { return 300; }
        KSize GridTextExtent(const CString& t, const KFont& f) const override {
            return KSize{int(t.size()) * 7, f.weight == FW_BOLD ? 20 : 14};
        }
    } view;
    grid.SetView(&view);
    grid.SetColumnWidth(0, 100);
    grid.ExpandColumnsToFit();
    int total = 0;
    for (int c = 0; c < 5; ++c) total += grid.GetColumnWidth(c);
    EXPECT_EQ(total, 503);
    EXPECT_NEAR(grid.GetColumnWidth(0), 2 * grid.GetColumnWidth(1), 1);
    KFont bold;
    bold.weight = FW_BOLD;
    grid.SetItemText(2, 1, u"Big");
    grid.SetItemFont(2, 1, bold);
    // The view reports bold text as 20 pixels high and normal text as 14, so row 2 has to end up
    // higher than its neighbour.
    grid.AutoSizeRows();
    EXPECT_GT(grid.GetRowHeight(2), grid.GetRowHeight(1));
    grid.SetView(nullptr);
}

TEST_F(GridTest, DeletingRowsMovesTheFocusWithItsCellAndEditsAreReported) {
    grid.ClickCell(5, 1);
    // The focus is on row 5. Removing a row above it moves the cell up to row 4; removing row 4
    // then takes the focused cell itself, and no focus is left.
    grid.DeleteRow(2);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(4, 1));
    grid.DeleteRow(4);
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    EXPECT_TRUE(grid.IsCellEditable(3, 1));
    grid.SetItemState(3, 1, GVIS_READONLY);
    EXPECT_FALSE(grid.IsCellEditable(3, 1));
    EXPECT_FALSE(grid.IsCellEditable(0, 1));  // headers never
    grid.EndEdit(3, 2, u"6.05");
    EXPECT_EQ(grid.GetItemText(3, 2), u"6.05");
    // A width change belongs to no row, so its report has -1 there and the column in the last
    // place.
    grid.UserResizeColumn(1, 70);
    EXPECT_EQ(clicks.back(), (Click{GVN_COLUMNWIDTH, -1, 1}));
    // The new row is put in at index 1, which is also what the call returns, and its text goes
    // into column 0.
    EXPECT_EQ(grid.InsertRow(u"new", 1), 1);
    EXPECT_EQ(grid.GetItemText(1, 0), u"new");
}

TEST_F(GridTest, ColumnsFitTheirWidestTextAndImageHeadersIncluded) {
    struct View : KGridView {
        void GridChanged() override {}
        void GridScrolled() override {}
        int GridClientWidth() const override { return 250; }
        int GridClientHeight() const override { return 300; }
        KSize GridTextExtent(const CString& t, const KFont& f) const override {
            // Bold characters are wider here, so the column widths come out right only if a cell
            // is measured with its own font.
            return KSize{int(t.size()) * (f.weight == FW_BOLD ? 12 : 10), 14};
        }
        int GridImageWidth(int) const override { return 18; }
    } view;
    grid.SetView(&view);
    grid.SetItemText(0, 1, u"Attempt 1");             // 90
    grid.SetItemText(4, 1, u"7.45");
    grid.SetItemText(0, 2, u"Name");
    grid.SetItemText(6, 2, u"Moreau, Claire");        // 140, the widest of its column
    KFont bold;
    bold.weight = FW_BOLD;
    grid.SetItemText(3, 3, u"X");
    grid.SetItemFont(3, 3, bold);                     // 12
    grid.SetItemImage(5, 3, 2);                       // 18 beside nothing
    grid.SetItemImage(2, 4, 0);
    grid.SetItemText(2, 4, u"Up");                    // 18 + gap + 20
    grid.AutoSizeColumns();
    // Each column is its widest content and a margin each side, no more.
    const int widest[] = {0, 90, 140, 18, 18 + 20};
    for (int c = 0; c < 5; ++c) {
        // The two limits allow 8 to 14 pixels beyond the content. In column 4 the gap between
        // image and text has to fit into that allowance too.
        EXPECT_GE(grid.GetColumnWidth(c), widest[c] + 8) << c;
        EXPECT_LE(grid.GetColumnWidth(c), widest[c] + 14) << c;
    }
    EXPECT_GT(grid.GetColumnWidth(4), grid.GetColumnWidth(3) + 19);  // the text beside the image counts
    grid.SetView(nullptr);
}

TEST_F(GridTest, ArrowKeysMoveTheFocusUnlessTheOwnerRefusesTheCell) {
    grid.SetFixedColumnCount(1);
    // Cells of column 3 below row 4 cannot be reached.
    std::vector<CCellID> asked;
    grid.m_query = [&](int code, int row, int col) -> intptr_t {
        EXPECT_EQ(code, GVN_SELCHANGING);
        asked.push_back(CCellID(row, col));
        // A nonzero answer refuses the move, so column 3 can be entered at row 4 but not below it.
        return col == 3 && row > 4;
    };
    grid.SetListMode(true);
    grid.ClickCell(4, 2);
    // The click that sets the starting cell is reported as well, and it must not count among the
    // moves.
    clicks.clear();
    struct Step {
        int vk;
        CCellID focus;
        bool moved;
    } steps[] = {
        {VK_RIGHT, {4, 3}, true},
        {VK_DOWN, {4, 3}, false},   // refused: the focus stays
        {VK_LEFT, {4, 2}, true},
        {VK_DOWN, {5, 2}, true},
        {VK_LEFT, {5, 1}, true},
        {VK_LEFT, {5, 1}, false},   // the fixed column is not a place for the focus
        {VK_UP, {4, 1}, true},
        {VK_UP, {3, 1}, true},
        {VK_UP, {2, 1}, true},
        {VK_UP, {1, 1}, true},
        {VK_UP, {1, 1}, false},     // nor the header
        {VK_RETURN, {1, 1}, false},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(grid.MoveFocusByKey(s.vk), s.moved) << s.vk;
        EXPECT_EQ(grid.GetFocusCell(), s.focus) << s.vk;
    }
    // The row's range starts at column 1 here, because column 0 is fixed in this test.
    EXPECT_EQ(grid.GetSelectedRange(), CCellRange(1, 1, 1, 4));  // list mode: the whole row
    // Every move was asked first and reported after; the refused one only asked.
    EXPECT_EQ(asked.size(), 9u);
    EXPECT_EQ(asked[1], CCellID(5, 3));
    EXPECT_EQ(clicks.size(), 8u);
    EXPECT_EQ(clicks.front(), (Click{GVN_SELCHANGED, 4, 3}));
    grid.EnableSelection(false);
    EXPECT_FALSE(grid.MoveFocusByKey(VK_DOWN));
}

}  // namespace
