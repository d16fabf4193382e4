/*
 * Holds a grid's cells, sizes, focus, selection and scroll position in memory and tells an
 * attached view when to repaint. The row vectors and m_rowHeights grow and shrink together, as do
 * the cells of each row and m_colWidths, so one range check covers both. The first body row shown
 * is m_nFixedRows + m_nTopRow, and painting geometry, hit tests and scrolling all start from it.
 * Clicks and arrow keys first update focus and selection and only then call m_notify, so the owner
 * sees the new state. Without a view, fixed text and client sizes stand in.
 */
#include "platform/Grid.h"

#include <algorithm>

#include "foundation/Arrays.h"

namespace {
// Without a window (headless) texts are measured with a fixed cell of
// 7 x 15 pixels at the default size.
KSize FixedExtent(const CString& text, const KFont& font) {
    // The division rounds down before 1 is added: 9 points give 8 pixels per unit of text.size()
    // and a height of 16, 12 points give 10 and 21.
    int pt = font.pointSize > 0 ? font.pointSize : 9;
    int w = int(text.size()) * (pt * 7 / 9 + 1);
    int h = pt * 15 / 9 + 1;
    return KSize{w, h};
}
// Added on both sides, so a row gets 6 extra pixels and a column 8, plus 1 for the line.
constexpr int kCellMarginX = 4;
constexpr int kCellMarginY = 3;
}  // namespace

CGridCtrl::CGridCtrl() = default;

// Must run before an index is cast to size_t, where a negative one would turn into a huge value.
void CGridCtrl::Check(int row, int col) const {
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= m_nCols) throw CInvalidArgException();
}

CGridCtrl::Cell& CGridCtrl::At(int row, int col) {
    Check(row, col);
    return m_rows[size_t(row)][size_t(col)];
}

const CGridCtrl::Cell& CGridCtrl::At(int row, int col) const {
    Check(row, col);
    return m_rows[size_t(row)][size_t(col)];
}

// Notices are dropped, not queued, while redraw is off; SetRedraw(true) makes up for them with one
// full repaint.
void CGridCtrl::Changed() {
    if (m_bRedraw && m_pView) m_pView->GridChanged();
}

// A change of one cell's looks repaints that cell only.
void CGridCtrl::CellChanged(int row, int col) {
    if (m_bRedraw && m_pView) m_pView->GridCellChanged(row, col);
}

void CGridCtrl::SetRedraw(bool on) {
    m_bRedraw = on;
    if (on) Changed();
}

// Results end up in stored heights and widths, so sizes measured before a view is attached stay
// until they are set or measured again.
KSize CGridCtrl::Extent(const CString& text, const KFont& font) const {
    return m_pView ? m_pView->GridTextExtent(text, font) : FixedExtent(text, font);
}

// Called after the shape shrinks. A focus cell outside the grid is dropped, while a selection is
// trimmed: rows 2 to 6 become 2 to 3 when 4 rows remain, but with 2 rows left the maximum 1 is
// below the minimum 2 and the selection is cleared.
void CGridCtrl::ClampFocus() {
    const int rows = GetRowCount();
    if (m_focus.row >= rows || m_focus.col >= m_nCols) m_focus = CCellID();
    if (m_selection.IsValid()) {
        m_selection.maxRow = std::min(m_selection.maxRow, rows - 1);
        m_selection.maxCol = std::min(m_selection.maxCol, m_nCols - 1);
        if (!m_selection.IsValid()) m_selection = CCellRange();
    }
    // Leaves at least one body row in view: 10 rows with 2 fixed allow an offset of 7, which puts
    // row 9, the last, at the top.
    int maxScroll = std::max(0, rows - m_nFixedRows - 1);
    m_nTopRow = std::clamp(m_nTopRow, 0, maxScroll);
}

bool CGridCtrl::SetRowCount(int rows) {
    if (rows < 0) return false;
    // This height goes to added rows only; rows that remain keep theirs.
    const int height = m_nDefaultRowHeight > 0 ? m_nDefaultRowHeight
                                               : Extent(u"Xg", GetFont()).cy + 2 * kCellMarginY;
    m_rows.resize(size_t(rows), std::vector<Cell>(size_t(m_nCols)));
    m_rowHeights.resize(size_t(rows), height);
    // Must come before ClampFocus, whose scroll limit depends on the fixed count.
    if (m_nFixedRows > rows) m_nFixedRows = rows;
    ClampFocus();
    Changed();
    return true;
}

bool CGridCtrl::SetColumnCount(int cols) {
    if (cols < 0) return false;
    m_nCols = cols;
    // Each row must hold exactly m_nCols cells, since Check compares a column with m_nCols and not
    // with the row's own size.
    for (auto& r : m_rows) r.resize(size_t(cols));
    m_colWidths.resize(size_t(cols), m_nDefaultColWidth);
    if (m_nFixedCols > cols) m_nFixedCols = cols;
    ClampFocus();
    Changed();
    return true;
}

void CGridCtrl::SetFixedRowCount(int n) {
    if (n < 0) n = 0;
    // Asking for more fixed rows than exist adds empty rows instead of failing.
    if (n > GetRowCount()) SetRowCount(n);
    m_nFixedRows = n;
    Changed();
}

void CGridCtrl::SetFixedColumnCount(int n) {
    if (n < 0) n = 0;
    if (n > m_nCols) SetColumnCount(n);
    m_nFixedCols = n;
    Changed();
}

int CGridCtrl::InsertRow(const CString& heading, int before) {
    const int rows = GetRowCount();
    // The default of -1, like any position out of range, appends the row.
    if (before < 0 || before > rows) before = rows;
    const int height = m_nDefaultRowHeight > 0 ? m_nDefaultRowHeight
                                               : Extent(u"Xg", GetFont()).cy + 2 * kCellMarginY;
    m_rows.insert(m_rows.begin() + before, std::vector<Cell>(size_t(m_nCols)));
    m_rowHeights.insert(m_rowHeights.begin() + before, height);
    // The heading goes into column 0; without columns there is no cell for it and it is dropped.
    if (m_nCols > 0) m_rows[size_t(before)][0].text = heading;
    // Keeps the focus on the same content: with the focus on row 3, inserting before 3 moves it to
    // 4. No focus is row -1, which is never reached here.
    if (m_focus.row >= before) ++m_focus.row;
    Changed();
    return before;
}

bool CGridCtrl::DeleteRow(int row) {
    if (row < 0 || row >= GetRowCount()) return false;
    m_rows.erase(m_rows.begin() + row);
    m_rowHeights.erase(m_rowHeights.begin() + row);
    // Without this the first body row would move up into the fixed area.
    if (row < m_nFixedRows) --m_nFixedRows;
    if (m_focus.row == row) m_focus = CCellID();
    else if (m_focus.row > row) --m_focus.row;
    // A selection that contains the deleted row is cleared as a whole; one that lies entirely
    // below it moves up by one.
    if (m_selection.IsValid() && m_selection.minRow <= row && row <= m_selection.maxRow) {
        m_selection = CCellRange();
    } else if (m_selection.IsValid() && m_selection.minRow > row) {
        --m_selection.minRow, --m_selection.maxRow;
    }
    ClampFocus();
    Changed();
    return true;
}

void CGridCtrl::DeleteAllItems() {
    m_rows.clear();
    m_rowHeights.clear();
    m_colWidths.clear();
    m_nCols = m_nFixedRows = m_nFixedCols = 0;
    m_focus = CCellID();
    m_selection = CCellRange();
    m_nTopRow = 0;
    Changed();
}

void CGridCtrl::DeleteNonFixedRows() {
    // The shrink also returns the scroll offset to 0 through ClampFocus.
    SetRowCount(m_nFixedRows);
}

void CGridCtrl::SetItemText(int row, int col, const CString& text) {
    At(row, col).text = text;
    CellChanged(row, col);
}
CString CGridCtrl::GetItemText(int row, int col) const { return At(row, col).text; }
// Stored without a notice to the view, unlike text or colours.
void CGridCtrl::SetItemData(int row, int col, uint32_t data) { At(row, col).data = data; }
uint32_t CGridCtrl::GetItemData(int row, int col) const { return At(row, col).data; }
void CGridCtrl::SetItemBkColour(int row, int col, KColor color) {
    At(row, col).bk = color;
    CellChanged(row, col);
}
KColor CGridCtrl::GetItemBkColour(int row, int col) const { return At(row, col).bk; }
void CGridCtrl::SetItemFgColour(int row, int col, KColor color) {
    At(row, col).fg = color;
    CellChanged(row, col);
}
KColor CGridCtrl::GetItemFgColour(int row, int col) const { return At(row, col).fg; }
void CGridCtrl::SetItemFont(int row, int col, const KFont& font) {
    Cell& c = At(row, col);
    c.font = font;
    // From now on the cell ignores later SetFont calls on the grid.
    c.hasFont = true;
    CellChanged(row, col);
}
KFont CGridCtrl::GetItemFont(int row, int col) const {
    const Cell& c = At(row, col);
    return c.hasFont ? c.font : GetFont();
}
void CGridCtrl::SetItemImage(int row, int col, int image) {
    At(row, col).image = image;
    CellChanged(row, col);
}
int CGridCtrl::GetItemImage(int row, int col) const { return At(row, col).image; }
// Replaces all state bits at once and sends no repaint notice; IsCellEditable reads GVIS_READONLY
// from them.
void CGridCtrl::SetItemState(int row, int col, unsigned state) { At(row, col).state = state; }
unsigned CGridCtrl::GetItemState(int row, int col) const { return At(row, col).state; }
void CGridCtrl::SetItemFormat(int row, int col, unsigned format) {
    At(row, col).format = format;
    CellChanged(row, col);
}
unsigned CGridCtrl::GetItemFormat(int row, int col) const { return At(row, col).format; }
const CGridCtrl::Cell& CGridCtrl::GetCell(int row, int col) const { return At(row, col); }

void CGridCtrl::SetImageList(const std::vector<int>& iconIds) {
    m_imageIcons = iconIds;
    // Icons and strip exclude each other, so setting one kind clears the other.
    m_nImageStrip = m_nImageStripWidth = 0;
    Changed();
}

void CGridCtrl::SetImageStrip(int bitmapId, int imageWidth) {
    m_imageIcons.clear();
    m_nImageStrip = bitmapId;
    m_nImageStripWidth = imageWidth;
    Changed();
}

void CGridCtrl::SetColumnWidth(int col, int width) {
    if (col < 0 || col >= m_nCols) throw CInvalidArgException();
    m_colWidths[size_t(col)] = std::max(0, width);
    Changed();
}
int CGridCtrl::GetColumnWidth(int col) const {
    if (col < 0 || col >= m_nCols) throw CInvalidArgException();
    return m_colWidths[size_t(col)];
}
void CGridCtrl::SetRowHeight(int row, int height) {
    if (row < 0 || row >= GetRowCount()) throw CInvalidArgException();
    m_rowHeights[size_t(row)] = std::max(0, height);
    Changed();
}
int CGridCtrl::GetRowHeight(int row) const {
    if (row < 0 || row >= GetRowCount()) throw CInvalidArgException();
    return m_rowHeights[size_t(row)];
}

int CGridCtrl::GetClientWidth() const { return m_pView ? m_pView->GridClientWidth() : 400; }
int CGridCtrl::GetClientHeight() const { return m_pView ? m_pView->GridClientHeight() : 300; }

void CGridCtrl::ExpandColumnsToFit(bool expandFixed) {
    if (m_nCols == 0) return;
    // Fixed columns that are left out keep their widths, and their sum is taken off the room to
    // share.
    const int first = expandFixed ? 0 : m_nFixedCols;
    int fixedWidth = 0, total = 0;
    for (int c = 0; c < m_nCols; ++c) {
        if (c < first) fixedWidth += m_colWidths[size_t(c)];
        else total += m_colWidths[size_t(c)];
    }
    const int room = GetClientWidth() - fixedWidth;
    const int count = m_nCols - first;
    if (room <= 0 || count <= 0) return;
    // With all widths 0 there is no proportion to keep, and the scaling below would divide by
    // zero.
    if (total <= 0) {
        for (int c = first; c < m_nCols; ++c) m_colWidths[size_t(c)] = room / count;
    } else {
        int used = 0;
        for (int c = first; c < m_nCols; ++c) {
            // The 64-bit product avoids overflow. Widths 50, 50 and 100 in a room of 301 become
            // 75, 75 and 150, and the last then takes the missing pixel.
            int w = int(int64_t(m_colWidths[size_t(c)]) * room / total);
            m_colWidths[size_t(c)] = w;
            used += w;
        }
        m_colWidths[size_t(m_nCols - 1)] += room - used;  // the rounding goes to the last column
    }
    Changed();
}

void CGridCtrl::AutoSizeRows() {
    for (int r = 0; r < GetRowCount(); ++r) {
        // Starting from the grid's font gives a row of empty cells the height of one line. An
        // empty cell with its own font still counts, measured by sample letters.
        int h = Extent(u"Xg", GetFont()).cy;
        for (int c = 0; c < m_nCols; ++c) {
            const Cell& cell = m_rows[size_t(r)][size_t(c)];
            if (!cell.text.empty() || cell.hasFont) {
                h = std::max(h, Extent(cell.text.empty() ? CString(u"Xg") : cell.text,
                                       cell.hasFont ? cell.font : GetFont()).cy);
            }
        }
        m_rowHeights[size_t(r)] = h + 2 * kCellMarginY;
    }
    Changed();
}

void CGridCtrl::AutoSizeColumn(int col) {
    if (col < 0 || col >= m_nCols) throw CInvalidArgException();
    int width = 0;
    for (int r = 0; r < GetRowCount(); ++r) {
        const Cell& cell = m_rows[size_t(r)][size_t(col)];
        int w = cell.text.empty() ? 0 : Extent(cell.text, cell.hasFont ? cell.font : GetFont()).cx;
        if (cell.image >= 0) {
            int image = m_pView ? m_pView->GridImageWidth(cell.image) : -1;
            // A negative answer means the view can't tell, so the strip's image width is used, or
            // 16 for icons. An answer of 0 is kept.
            if (image < 0) image = m_nImageStrip ? m_nImageStripWidth : 16;
            w += image + (cell.text.empty() ? 0 : 2);
        }
        width = std::max(width, w);
    }
    m_colWidths[size_t(col)] = width + 2 * kCellMarginX + 1;  // the cell's line
    Changed();
}

void CGridCtrl::AutoSizeColumns() {
    for (int c = 0; c < m_nCols; ++c) AutoSizeColumn(c);
}

bool CGridCtrl::MoveFocusByKey(int vk) {
    int dr = 0, dc = 0;
    switch (vk) {
        case VK_UP: dr = -1; break;
        case VK_DOWN: dr = 1; break;
        case VK_LEFT: dc = -1; break;
        case VK_RIGHT: dc = 1; break;
        default: return false;
    }
    // Arrow keys move an existing focus but never create one.
    if (!m_focus.IsValid() || !m_bSelection) return false;
    // Clamping keeps the focus out of the fixed cells. At an edge the target equals the present
    // cell, so the owner isn't asked.
    const int r = std::clamp(m_focus.row + dr, m_nFixedRows, GetRowCount() - 1);
    const int c = std::clamp(m_focus.col + dc, m_nFixedCols, m_nCols - 1);
    if (r == m_focus.row && c == m_focus.col) return false;
    // Asked before anything changes, so a refusal leaves focus, selection and scrolling as they
    // were.
    if (m_query && m_query(GVN_SELCHANGING, r, c) != 0) return false;
    m_focus = CCellID(r, c);
    // List mode selects the whole row except its fixed columns.
    if (m_bListMode) m_selection = CCellRange(r, m_nFixedCols, r, m_nCols - 1);
    else m_selection = CCellRange(r, c, r, c);
    EnsureVisible(r, c);
    Changed();
    if (m_notify) m_notify(GVN_SELCHANGED, r, c);
    return true;
}

void CGridCtrl::EnableSelection(bool on) {
    m_bSelection = on;
    if (!on) ClearSelection();
}

void CGridCtrl::SetFont(const KFont& font) {
    m_font = font;
    m_bHasFont = true;
    Changed();
}

KFont CGridCtrl::GetFont() const { return m_bHasFont ? m_font : theDialogFont; }

bool CGridCtrl::IsCellEditable(int row, int col) const {
    // A negative index is below the fixed counts and gives false here; one past the end throws in
    // At when the grid is editable.
    if (!m_bEditable || row < m_nFixedRows || col < m_nFixedCols) return false;
    return (At(row, col).state & GVIS_READONLY) == 0;
}

void CGridCtrl::SetFocusCell(int row, int col) {
    // An index out of range clears the focus instead of throwing. The selection stays as it is
    // either way.
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= m_nCols) m_focus = CCellID();
    else m_focus = CCellID(row, col);
    Changed();
}

void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol) {
    // Only the far ends are trimmed to the grid. A range that starts outside it fails IsValid and
    // clears the selection.
    CCellRange r(minRow, minCol, std::min(maxRow, GetRowCount() - 1), std::min(maxCol, m_nCols - 1));
    m_selection = r.IsValid() ? r : CCellRange();
    Changed();
}

void CGridCtrl::ClearSelection() {
    m_selection = CCellRange();
    m_focus = CCellID();
    Changed();
}

int CGridCtrl::GetVisibleRowCount() const {
    int height = GetClientHeight();
    for (int r = 0; r < m_nFixedRows; ++r) height -= m_rowHeights[size_t(r)];
    int count = 0;
    for (int r = m_nFixedRows + m_nTopRow; r < GetRowCount(); ++r) {
        height -= m_rowHeights[size_t(r)];
        // A row that fits only in part isn't counted, one that fits exactly is: 280 pixels below
        // the fixed rows hold 14 rows of 20.
        if (height < 0) break;
        ++count;
    }
    return count;
}

void CGridCtrl::SetTopRow(int row) {
    // The argument is a grid row, the stored offset counts body rows: with 2 fixed rows, row 7
    // gives 5, and a fixed row gives 0.
    int offset = row - m_nFixedRows;
    int maxScroll = std::max(0, GetRowCount() - m_nFixedRows - 1);
    offset = std::clamp(offset, 0, maxScroll);
    if (offset != m_nTopRow) {
        m_nTopRow = offset;
        // Sent even while redraw is off, unlike the repaint notice after it.
        if (m_pView) m_pView->GridScrolled();
        Changed();
    }
}

void CGridCtrl::EnsureVisible(int row, int /*col*/) {
    if (row < m_nFixedRows || row >= GetRowCount()) return;
    const int first = m_nFixedRows + m_nTopRow;
    if (row < first) {
        SetTopRow(row);
        return;
    }
    // Scroll down until the row fits below the fixed rows.
    int room = GetClientHeight();
    for (int r = 0; r < m_nFixedRows; ++r) room -= m_rowHeights[size_t(r)];
    // Walks up from the wanted row while whole rows still fit, which finds the smallest scroll
    // that shows it. With room 100, rows of 20 and row 10 wanted, top ends at 6. Reaching first
    // means the row is in view already.
    int top = row, used = m_rowHeights[size_t(row)];
    while (top > first && used + m_rowHeights[size_t(top - 1)] <= room) {
        --top;
        used += m_rowHeights[size_t(top)];
    }
    if (top > first) SetTopRow(top);
}

// Fails only for a bad index or a row scrolled out above, leaving rect untouched. A row below the
// client area still gets its rectangle, and columns always count from column 0.
bool CGridCtrl::GetCellRect(int row, int col, KRect* rect) const {
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= m_nCols) return false;
    int y = 0;
    if (row < m_nFixedRows) {
        for (int r = 0; r < row; ++r) y += m_rowHeights[size_t(r)];
    } else {
        const int first = m_nFixedRows + m_nTopRow;
        if (row < first) return false;  // scrolled out above
        for (int r = 0; r < m_nFixedRows; ++r) y += m_rowHeights[size_t(r)];
        for (int r = first; r < row; ++r) y += m_rowHeights[size_t(r)];
    }
    int x = 0;
    for (int c = 0; c < col; ++c) x += m_colWidths[size_t(c)];
    *rect = KRect{x, y, x + m_colWidths[size_t(col)], y + m_rowHeights[size_t(row)]};
    return true;
}

bool CGridCtrl::GetCellOrigin(int row, int col, KPoint* point) const {
    KRect r;
    if (!GetCellRect(row, col, &r)) return false;
    *point = KPoint{r.left, r.top};
    return true;
}

CCellID CGridCtrl::GetCellFromPt(KPoint p) const {
    if (p.x < 0 || p.y < 0) return CCellID();
    int col = -1;
    for (int c = 0, x = 0; c < m_nCols; ++c) {
        x += m_colWidths[size_t(c)];
        // The right edge belongs to the next column: with widths of 80, x = 80 hits column 1. A
        // column of width 0 can't be hit.
        if (p.x < x) {
            col = c;
            break;
        }
    }
    int row = -1, y = 0;
    for (int r = 0; r < m_nFixedRows && row < 0; ++r) {
        y += m_rowHeights[size_t(r)];
        if (p.y < y) row = r;
    }
    // Continues below the fixed rows with the first row shown, the same layout as in GetCellRect.
    for (int r = m_nFixedRows + m_nTopRow; r < GetRowCount() && row < 0; ++r) {
        y += m_rowHeights[size_t(r)];
        if (p.y < y) row = r;
    }
    if (row < 0 || col < 0) return CCellID();
    return CCellID(row, col);
}

void CGridCtrl::ClickAt(KPoint point) {
    CCellID cell = GetCellFromPt(point);
    ClickCell(cell.row, cell.col);
}

void CGridCtrl::ClickCell(int row, int col) {
    const bool inside = row >= 0 && col >= 0 && row < GetRowCount() && col < m_nCols;
    // Fixed cells, and all cells while selection is off, leave focus and selection alone but are
    // still reported below.
    if (inside && m_bSelection && row >= m_nFixedRows && col >= m_nFixedCols) {
        m_focus = CCellID(row, col);
        if (m_bListMode) m_selection = CCellRange(row, m_nFixedCols, row, m_nCols - 1);
        else m_selection = CCellRange(row, col, row, col);
        Changed();
    }
    if (m_notify) {
        if (inside) m_notify(NM_CLICK, row, col);
        else m_notify(NM_CLICK, -1, -1);
    }
}

void CGridCtrl::DoubleClickCell(int row, int col) {
    // Only reports; focus and selection don't move.
    if (m_notify) m_notify(NM_DBLCLK, row, col);
}

void CGridCtrl::EndEdit(int row, int col, const CString& text) {
    // Throws on a bad index, so the owner hears only of texts that were stored.
    SetItemText(row, col, text);
    if (m_notify) m_notify(GVN_ENDLABELEDIT, row, col);
}

void CGridCtrl::UserResizeColumn(int col, int width) {
    SetColumnWidth(col, width);
    // No row is involved, so -1 stands in its place and the column comes last.
    if (m_notify) m_notify(GVN_COLUMNWIDTH, -1, col);
}
