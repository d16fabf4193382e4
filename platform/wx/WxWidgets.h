// The wx widgets of our own: the grid, the icon button, the picture and
// the owner-data report list. Private to the wx backend.
#pragma once

#include <wx/bitmap.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <memory>

#include "platform/Dialog.h"

namespace wxk {

wxString ToWx(const CString& s);
CString FromWx(const wxString& s);
wxColour ToColour(KColor c, const wxColour& fallback);
wxFont ToFont(const KFont& f);
const wxBitmap* IconBitmap(int iconId, int size = 0);  // null when the icon has no file

// Shared by the widgets of one dialog: false once the dialog's windows are
// gone, so late events never reach it.
using Alive = std::shared_ptr<bool>;

// Drops the pictures the grids keep of the cells they have drawn.
void ForgetGridPictures();

class GridWindow : public wxWindow, public KGridView {
public:
    GridWindow(wxWindow* parent, const wxRect& rect, CGridCtrl* grid, Alive alive);
    ~GridWindow() override;
    void SetGrid(CGridCtrl* grid);
    void GridChanged() override;
    void GridScrolled() override;
    int GridClientWidth() const override;
    int GridClientHeight() const override;
    KSize GridTextExtent(const CString& text, const KFont& font) const override;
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
};

class IconButton : public wxWindow {
public:
    IconButton(wxWindow* parent, const wxRect& rect, KControl* model, Alive alive, std::function<void()> onClick);
    void Refit() { Refresh(); }

private:
    void OnPaint(wxPaintEvent&);
    void OnMouse(wxMouseEvent&);
    void OnKey(wxKeyEvent&);
    bool AcceptsFocus() const override { return IsEnabled(); }
    KControl* m_model;
    Alive m_alive;
    std::function<void()> m_onClick;
    bool m_hover = false;
    bool m_pressed = false;
};

class Picture : public wxWindow {
public:
    Picture(wxWindow* parent, const wxRect& rect, KControl* model, Alive alive);
    void Reload();

private:
    void OnPaint(wxPaintEvent&);
    KControl* m_model;
    Alive m_alive;
    wxImage m_image;
    bool m_border;
};

class ReportList : public wxListCtrl {
public:
    ReportList(wxWindow* parent, const wxRect& rect, long style, std::function<CString(long, long)> text);

private:
    wxString OnGetItemText(long item, long column) const override;
    std::function<CString(long, long)> m_text;
};

}  // namespace wxk
