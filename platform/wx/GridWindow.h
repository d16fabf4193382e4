// The grid's window on wx: paints a CGridCtrl (keeping pictures of the
// cells it drew, to copy them when a cell looks the same again), and turns
// the user's clicks, keys, wheel and column drags into the grid's own
// operations. Private to the wx backend.
#pragma once

#include <wx/bitmap.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <functional>
#include <map>

#include "platform/Grid.h"
#include "platform/wx/Conversions.h"

namespace wxk {

// Drops the pictures the grids keep of the cells they have drawn.
void ForgetGridPictures();

class GridWindow : public wxWindow, public KGridView {
public:
    GridWindow(wxWindow* parent, const wxRect& rect, CGridCtrl* grid, Alive alive);
    ~GridWindow() override;
    void SetGrid(CGridCtrl* grid);
    void GridChanged() override;
    void GridScrolled() override;
    void GridCellChanged(int row, int col) override;
    int GridClientWidth() const override;
    int GridClientHeight() const override;
    KSize GridTextExtent(const CString& text, const KFont& font) const override;
    int GridImageWidth(int image) const override;
    // A press and release of the left button on a cell.
    void ClickCellAsUser(int row, int col);
    // A double click on a cell, the text typed into its editor and Enter.
    bool EditCellAsUser(int row, int col, const wxString& text);
    std::function<void()> m_onFocus;

private:
    void OnPaint(wxPaintEvent&);
    void OnMouse(wxMouseEvent&);
    void OnScroll(wxScrollWinEvent&);
    void OnWheel(wxMouseEvent&);
    void OnKey(wxKeyEvent&);
    void OnSizeEvt(wxSizeEvent&);
    void UpdateScrollbar();
    void BeginEdit(int row, int col, const wxString& initial);
    void FinishEdit(bool keep);
    int ColumnBorderAt(int x, int y) const;
    struct GridFont {
        wxFont font;
        int number;  // the same for the same font in every grid
    };
    const GridFont& FontFor(const KFont& f) const;

    CGridCtrl* m_grid;
    Alive m_alive;
    CCellID m_down;
    int m_dragCol = -1;
    int m_dragStartX = 0;
    int m_dragStartWidth = 0;
    wxTextCtrl* m_editor = nullptr;
    CCellID m_editCell;
    bool m_inUpdate = false;
    mutable std::map<std::pair<std::u16string, int>, GridFont> m_fonts;
    wxBitmap m_buffer;  // the grid put together in memory
    // Widths of texts already drawn, by font: most cells repeat a few texts.
    mutable std::map<std::pair<const wxFont*, std::u16string>, int> m_widths;
    mutable std::map<std::pair<int, std::u16string>, KSize> m_extents;  // by font number
};

}  // namespace wxk
