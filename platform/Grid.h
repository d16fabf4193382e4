// The grid of the program's screens: rows and columns of cells with texts,
// 32-bit item data, colours, fonts and images; fixed rows (headers) are
// cells like the others. The grid keeps everything it shows; the window
// backend only paints it and reports the user's clicks, so a grid behaves
// the same in the program and in the headless tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Types.h"

struct CCellID {
    int row = -1, col = -1;
    CCellID() = default;
    CCellID(int r, int c) : row(r), col(c) {}
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID&) const = default;
};

struct CCellRange {
    int minRow = -1, minCol = -1, maxRow = -1, maxCol = -1;
    CCellRange() = default;
    CCellRange(int r1, int c1, int r2, int c2) : minRow(r1), minCol(c1), maxRow(r2), maxCol(c2) {}
    bool IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol; }
    bool InRange(int r, int c) const { return IsValid() && r >= minRow && r <= maxRow && c >= minCol && c <= maxCol; }
    int GetMinRow() const { return minRow; }
    int GetMinCol() const { return minCol; }
    int GetMaxRow() const { return maxRow; }
    int GetMaxCol() const { return maxCol; }
    bool operator==(const CCellRange&) const = default;
};

enum KGridLines { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };
enum KGridItemState : unsigned { GVIS_READONLY = 0x1 };
enum KGridFormat : unsigned { DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2 };

// The window that shows a grid (set by the window backend).
class KGridView {
public:
    virtual ~KGridView() = default;
    virtual void GridChanged() = 0;           // repaint soon
    virtual void GridScrolled() = 0;          // the top row changed
    virtual int GridClientWidth() const = 0;  // pixels
    virtual int GridClientHeight() const = 0;
    virtual KSize GridTextExtent(const CString& text, const KFont& font) const = 0;
    // One cell looks different now (its text, colours, font or image).
    virtual void GridCellChanged(int /*row*/, int /*col*/) { GridChanged(); }
    // The width of a cell's image (0: none, -1: not known here).
    virtual int GridImageWidth(int /*image*/) const { return -1; }
};

class CGridCtrl {
public:
    struct Cell {
        CString text;
        uint32_t data = 0;
        KColor bk = KColorDefault;
        KColor fg = KColorDefault;
        KFont font;
        bool hasFont = false;
        int image = -1;
        unsigned state = 0;
        unsigned format = DT_LEFT;
    };

    CGridCtrl();
    CGridCtrl(const CGridCtrl&) = delete;
    CGridCtrl& operator=(const CGridCtrl&) = delete;

    // Shape. Cells that remain keep their contents; new cells are empty.
    bool SetRowCount(int rows);
    bool SetColumnCount(int cols);
    int GetRowCount() const { return int(m_rows.size()); }
    int GetColumnCount() const { return m_nCols; }
    void SetFixedRowCount(int n);
    void SetFixedColumnCount(int n);
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    int InsertRow(const CString& heading, int before = -1);  // returns the new row
    bool DeleteRow(int row);
    void DeleteAllItems();     // no rows, no columns
    void DeleteNonFixedRows();

    // Cells; an index out of range throws CInvalidArgException.
    void SetItemText(int row, int col, const CString& text);
    CString GetItemText(int row, int col) const;
    void SetItemData(int row, int col, uint32_t data);
    uint32_t GetItemData(int row, int col) const;
    void SetItemBkColour(int row, int col, KColor color = KColorDefault);
    KColor GetItemBkColour(int row, int col) const;
    void SetItemFgColour(int row, int col, KColor color = KColorDefault);
    KColor GetItemFgColour(int row, int col) const;
    void SetItemFont(int row, int col, const KFont& font);
    KFont GetItemFont(int row, int col) const;  // the grid's font when none is set
    void SetItemImage(int row, int col, int image);  // -1 none
    int GetItemImage(int row, int col) const;
    void SetItemState(int row, int col, unsigned state);
    unsigned GetItemState(int row, int col) const;
    void SetItemFormat(int row, int col, unsigned format);
    unsigned GetItemFormat(int row, int col) const;
    const Cell& GetCell(int row, int col) const;

    // Images of cells: icon ids, or one strip bitmap cut into images of the
    // given width (white is transparent).
    void SetImageList(const std::vector<int>& iconIds);
    void SetImageStrip(int bitmapId, int imageWidth);
    const std::vector<int>& GetImageIcons() const { return m_imageIcons; }
    int GetImageStrip() const { return m_nImageStrip; }
    int GetImageStripWidth() const { return m_nImageStripWidth; }

    // Sizes in pixels.
    void SetColumnWidth(int col, int width);
    int GetColumnWidth(int col) const;
    void SetRowHeight(int row, int height);
    int GetRowHeight(int row) const;
    void SetDefaultRowHeight(int height) { m_nDefaultRowHeight = height; }
    // Widens or narrows the columns in proportion so that they fill the
    // client width (fixed columns included when asked).
    void ExpandColumnsToFit(bool expandFixed = true);
    void AutoSizeRows();  // every row as high as its tallest text
    // Every column (or one) as wide as its widest text, with its image,
    // fixed rows included.
    void AutoSizeColumns();
    void AutoSizeColumn(int col);
    int GetClientWidth() const;
    int GetClientHeight() const;

    // Behaviour.
    void SetEditable(bool on) { m_bEditable = on; }
    bool IsEditable() const { return m_bEditable; }
    void EnableSelection(bool on);
    bool IsSelectable() const { return m_bSelection; }
    void SetListMode(bool on) { m_bListMode = on; }
    bool GetListMode() const { return m_bListMode; }
    void SetSingleRowSelection(bool on) { m_bSingleRow = on; }
    void SetGridLines(int lines) { m_nGridLines = lines, Changed(); }
    int GetGridLines() const { return m_nGridLines; }
    void SetFont(const KFont& font);
    KFont GetFont() const;  // theDialogFont until one is set
    bool IsCellEditable(int row, int col) const;

    // Focus cell and selection.
    void SetFocusCell(int row, int col);
    void SetFocusCell(CCellID cell) { SetFocusCell(cell.row, cell.col); }
    CCellID GetFocusCell() const { return m_focus; }
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol);
    void SetSelectedRange(const CCellRange& r) { SetSelectedRange(r.minRow, r.minCol, r.maxRow, r.maxCol); }
    CCellRange GetSelectedRange() const { return m_selection; }
    bool IsCellSelected(int row, int col) const { return m_selection.InRange(row, col); }
    void ClearSelection();  // no selection, no focus cell

    // Scrolling: the first non-fixed row shown at the top.
    void EnsureVisible(int row, int col);
    int GetTopRow() const { return m_nFixedRows + m_nTopRow; }
    void SetTopRow(int row);
    int GetVisibleRowCount() const;  // non-fixed rows that fit below the fixed ones

    // Geometry in the grid's client coordinates.
    bool GetCellOrigin(int row, int col, KPoint* point) const;
    bool GetCellRect(int row, int col, KRect* rect) const;
    CCellID GetCellFromPt(KPoint point) const;  // (-1, -1) outside the cells

    // What a click of the left button does at a point or on a cell: moves
    // the focus cell and the selection, then reports NM_CLICK with the cell
    // (also for fixed cells, and (-1, -1) outside the cells).
    void ClickAt(KPoint point);
    void ClickCell(int row, int col);
    void DoubleClickCell(int row, int col);
    // The end of an in-place edit: stores the text and reports GVN_ENDLABELEDIT.
    void EndEdit(int row, int col, const CString& text);
    // A user's change of a column's width: stores it and reports GVN_COLUMNWIDTH.
    void UserResizeColumn(int col, int width);
    // What an arrow key does (VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT): asks the
    // owner with GVN_SELCHANGING and the cell the focus would move to; unless
    // the owner refuses, moves the focus cell and the selection there,
    // scrolls it into view and reports GVN_SELCHANGED. False when the focus
    // did not move (no focus cell, the edge, no selection, or refused).
    bool MoveFocusByKey(int vk);

    void Refresh() { Changed(); }
    void Invalidate() { Changed(); }
    void RedrawWindow() { Changed(); }
    void SetRedraw(bool on);

    // Set by the owner: receives (code, row, col) of NM_CLICK, NM_DBLCLK,
    // GVN_ENDLABELEDIT, GVN_COLUMNWIDTH and GVN_SELCHANGED.
    std::function<void(int code, int row, int col)> m_notify;
    // Set by the owner: asked (code, row, col) before a change it may refuse
    // (GVN_SELCHANGING); a nonzero answer refuses it.
    std::function<intptr_t(int code, int row, int col)> m_query;
    // Set by the window backend.
    void SetView(KGridView* view) { m_pView = view; }
    KGridView* GetView() const { return m_pView; }

private:
    Cell& At(int row, int col);
    const Cell& At(int row, int col) const;
    void Check(int row, int col) const;
    void Changed();
    void CellChanged(int row, int col);
    void ClampFocus();
    KSize Extent(const CString& text, const KFont& font) const;

    std::vector<std::vector<Cell>> m_rows;
    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
    int m_nCols = 0;
    int m_nFixedRows = 0;
    int m_nFixedCols = 0;
    int m_nDefaultRowHeight = 0;  // 0: from the font
    int m_nDefaultColWidth = 80;
    bool m_bEditable = true;
    bool m_bSelection = true;
    bool m_bListMode = false;
    bool m_bSingleRow = false;
    int m_nGridLines = GVL_BOTH;
    KFont m_font;
    bool m_bHasFont = false;
    std::vector<int> m_imageIcons;
    int m_nImageStrip = 0;
    int m_nImageStripWidth = 0;
    CCellID m_focus;
    CCellRange m_selection;
    int m_nTopRow = 0;  // non-fixed rows scrolled out above
    bool m_bRedraw = true;
    KGridView* m_pView = nullptr;
};
