#include "platform/wx/DrawnControls.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

namespace wxk {

// ---------------------------------------------------------------------------
// Icon button

IconButton::IconButton(wxWindow* parent, const wxRect& rect, KControl* model, Alive alive, std::function<void()> onClick)
    : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_model(model),
      m_alive(std::move(alive)),
      m_onClick(std::move(onClick)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &IconButton::OnPaint, this);
    for (auto t : {wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK}) {
        Bind(t, &IconButton::OnMouse, this);
    }
    Bind(wxEVT_KEY_DOWN, &IconButton::OnKey, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
}

void IconButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    if (!*m_alive) return;  // the dialog's state is gone
    const wxSize size = GetClientSize();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const bool focused = HasFocus();
    const bool in = m_hover || m_pressed;
    KColor bkSlot = in ? m_model->colors[BTNST_COLOR_BK_IN]
                       : (focused ? m_model->colors[BTNST_COLOR_BK_FOCUS] : m_model->colors[BTNST_COLOR_BK_OUT]);
    KColor fgSlot = in ? m_model->colors[BTNST_COLOR_FG_IN]
                       : (focused ? m_model->colors[BTNST_COLOR_FG_FOCUS] : m_model->colors[BTNST_COLOR_FG_OUT]);
    if (bkSlot == KColorDefault) bkSlot = m_model->colors[BTNST_COLOR_BK_OUT];
    if (fgSlot == KColorDefault) fgSlot = m_model->colors[BTNST_COLOR_FG_OUT];
    wxColour bk = ToColour(bkSlot, face);
    wxColour fg = IsEnabled() ? ToColour(fgSlot, *wxBLACK) : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    dc.SetBackground(wxBrush(bk));
    dc.Clear();
    // A frame of our own, so the button looks the same on every theme.
    if (!m_model->flat || in || focused) {
        wxColour light = bk.ChangeLightness(150), dark = bk.ChangeLightness(55);
        dc.SetPen(wxPen(m_pressed ? dark : light));
        dc.DrawLine(0, 0, size.x - 1, 0);
        dc.DrawLine(0, 0, 0, size.y - 1);
        dc.SetPen(wxPen(m_pressed ? light : dark));
        dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
        dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    }
    const int shift = m_pressed ? 1 : 0;
    const wxBitmap* bmp = m_model->icon ? IconBitmap(m_model->icon) : nullptr;
    wxString text = ToWx(m_model->text);
    text.Replace("&&", "\x01");
    text.Replace("&", "");
    text.Replace("\x01", "&");
    dc.SetFont(m_model->hasFont ? ToFont(m_model->font) : ToFont(theDialogFont));
    dc.SetTextForeground(fg);
    wxSize textSize = text.empty() ? wxSize(0, 0) : dc.GetTextExtent(text);
    if (bmp) {
        wxBitmap draw = IsEnabled() ? *bmp : bmp->ConvertToDisabled();
        int total = draw.GetHeight() + (textSize.y ? textSize.y + 2 : 0);
        int y = (size.y - total) / 2 + shift;
        dc.DrawBitmap(draw, (size.x - draw.GetWidth()) / 2 + shift, y, true);
        if (textSize.y) dc.DrawText(text, (size.x - textSize.x) / 2 + shift, y + draw.GetHeight() + 2);
    } else if (textSize.y) {
        dc.DrawText(text, (size.x - textSize.x) / 2 + shift, (size.y - textSize.y) / 2 + shift);
    }
    if (focused) {
        dc.SetPen(wxPen(fg, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(3, 3, size.x - 6, size.y - 6);
    }
}

void IconButton::OnMouse(wxMouseEvent& e) {
    if (!*m_alive) return;
    wxEventType t = e.GetEventType();
    if (t == wxEVT_ENTER_WINDOW) m_hover = true;
    else if (t == wxEVT_LEAVE_WINDOW) m_hover = false;
    else if (t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK) {
        m_pressed = true;
        SetFocus();
        CaptureMouse();
    } else if (t == wxEVT_LEFT_UP) {
        bool was = m_pressed;
        m_pressed = false;
        if (HasCapture()) ReleaseMouse();
        bool inside = wxRect(GetClientSize()).Contains(e.GetPosition());
        Refresh();
        if (was && inside && *m_alive && m_onClick) m_onClick();
        return;
    }
    Refresh();
}

void IconButton::OnKey(wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_SPACE && *m_alive && m_onClick) {
        m_onClick();
        return;
    }
    e.Skip();
}

// ---------------------------------------------------------------------------
// Picture

Picture::Picture(wxWindow* parent, const wxRect& rect, KControl* model, Alive alive)
    : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxFULL_REPAINT_ON_RESIZE),
      m_model(model),
      m_alive(std::move(alive)),
      m_border((model->style & (KS_BORDER | KS_SUNKEN)) != 0) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &Picture::OnPaint, this);
    Reload();
}

void Picture::Reload() {
    m_image = wxImage();
    if (!*m_alive) return;
    if (!m_model->picturePath.empty()) {
        m_image.LoadFile(ToWx(m_model->picturePath));
    } else if (m_model->icon) {
        if (const wxBitmap* b = IconBitmap(m_model->icon)) m_image = b->ConvertToImage();
    }
    Refresh();
}

void Picture::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const wxSize size = GetClientSize();
    if (m_image.IsOk() && size.x > 0 && size.y > 0) {
        // Scaled to the box, keeping the picture's proportions.
        double scale = std::min(double(size.x) / m_image.GetWidth(), double(size.y) / m_image.GetHeight());
        int w = std::max(1, int(m_image.GetWidth() * scale)), h = std::max(1, int(m_image.GetHeight() * scale));
        wxBitmap bmp(m_image.Scale(w, h, wxIMAGE_QUALITY_HIGH));
        dc.DrawBitmap(bmp, (size.x - w) / 2, (size.y - h) / 2, true);
    }
    if (m_border) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
}

}  // namespace wxk
