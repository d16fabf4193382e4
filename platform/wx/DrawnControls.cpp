/*
 * Draws and runs four controls that paint themselves: a button with an icon, a scaled picture, a
 * check box with wrapped text, and a pair of spin arrows. The button and the check box read their
 * model at each paint, while the picture draws from a decoded copy that Reload renews. Mouse, key
 * and timer handlers update a pressed or hover state, ask for a repaint and report through the
 * callbacks given at construction. The shared alive flag is tested before handlers touch the model
 * or call back, because events can still arrive once the dialog's windows are gone.
 */
#include "platform/wx/DrawnControls.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <wx/log.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <system_error>

namespace wxk {

// ---------------------------------------------------------------------------
// Icon button

IconButton::IconButton(wxWindow* parent, const wxRect& rect, KControl* model, Alive alive, std::function<void()> onClick)
    : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_model(model),
      m_alive(std::move(alive)),
      m_onClick(std::move(onClick)) {
    // wxAutoBufferedPaintDC needs this style. The system then erases nothing beforehand, so
    // OnPaint must fill the whole area itself.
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
    // Made before the alive test, because a paint handler has to create its DC even when it draws
    // nothing; otherwise some platforms keep sending paint events.
    wxAutoBufferedPaintDC dc(this);
    if (!*m_alive) return;  // the dialog's state is gone
    const wxSize size = GetClientSize();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const bool focused = HasFocus();
    const bool in = m_hover || m_pressed;
    // Hover or press wins over focus, and focus over the plain state. An unset slot falls back to
    // the plain one, and if that is unset too, ToColour gives the button face or black.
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
        // Light edges at the top and left look raised; swapping the two pens while pressed makes
        // the button look sunken.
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
    // Doubled ampersands are parked as \x01 while the single ones, which mark access keys, are
    // removed: "A && &B" becomes "A & B".
    text.Replace("&&", "\x01");
    text.Replace("&", "");
    text.Replace("\x01", "&");
    dc.SetFont(m_model->hasFont ? ToFont(m_model->font) : ToFont(theDialogFont));
    dc.SetTextForeground(fg);
    wxSize textSize = text.empty() ? wxSize(0, 0) : dc.GetTextExtent(text);
    if (bmp) {
        wxBitmap draw = IsEnabled() ? *bmp : bmp->ConvertToDisabled();
        // Icon and text are centred as one block with 2 pixels between them: a 32 high icon over
        // 13 high text makes 47, so in a 61 high button the icon starts at 7 and the text at 41.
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
        // A click needs both a press that began here and a release inside, so dragging off the
        // button cancels it. Nothing of the button is touched after the callback, whatever the
        // click did to the dialog.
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
    // Fills m_image, the only picture source OnPaint uses; that is why OnPaint can do without the
    // alive test.
    Reload();
}

// Decodes a picture file, keeping the last four results by path, write time and size, so a
// rewritten file is decoded afresh. Failures are kept as well, as images that are not Ok. When the
// time or size cannot be read, the result is false and *out stays as it was. The list has no lock,
// so calls belong on one thread.
bool DecodePicture(const std::string& path, wxImage* out) {
    struct Kept {
        std::string path;
        std::filesystem::file_time_type written;
        uintmax_t size;
        wxImage image;
    };
    static std::deque<Kept> kept;
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec) return false;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    for (const Kept& k : kept) {
        if (k.path == path && k.written == written && k.size == size) {
            if (out) *out = k.image;
            return k.image.IsOk();
        }
    }
    wxImage image;
    {
        wxLogNull quiet;  // a file that is not a picture is our answer, not the toolkit's message box
        image.LoadFile(wxString::FromUTF8(path));
    }
    // A hit does not move its entry to the front, so the entry dropped is the one decoded longest
    // ago, not the one least used.
    kept.push_front(Kept{path, written, size, image});
    if (kept.size() > 4) kept.pop_back();
    if (out) *out = image;
    return image.IsOk();
}

void Picture::Reload() {
    // Cleared first, so a file that does not load leaves the control empty instead of showing the
    // previous picture. The icon is not tried when a path is set, even if that path fails.
    m_image = wxImage();
    if (!*m_alive) return;
    if (!m_model->picturePath.empty()) {
        DecodePicture(ToUtf8(m_model->picturePath), &m_image);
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
        // The smaller ratio fits both sides: a 200 x 100 picture in an 80 x 80 box has scale 0.4,
        // becomes 80 x 40 and is drawn 20 down. The floor of 1 keeps a very thin picture from a
        // zero side, which Scale does not accept.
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

// ---------------------------------------------------------------------------
// Check box of several lines

std::vector<wxString> WrapText(wxDC& dc, const wxString& text, int width) {
    std::vector<wxString> lines;
    // Callers subtract the check box and the gap from the client width, which can go below zero in
    // a narrow control.
    width = std::max(width, 1);
    wxString rest = text;
    for (;;) {
        const int hard = rest.Find('\n');
        wxString paragraph = hard == wxNOT_FOUND ? rest : rest.Left(size_t(hard));
        paragraph.Replace("\r", "");
        wxString line;
        // No escape character: with wxSplit's default, a backslash before a space would join two
        // words.
        for (const wxString& word : wxSplit(paragraph, ' ', '\0')) {
            const wxString tried = line.empty() ? word : line + " " + word;
            // With room for 10 equal letters, "the quick brown" gives "the quick" and "brown".
            // When tried equals word the line is still empty, so the word is taken at any width
            // and the loop below cuts it.
            if (dc.GetTextExtent(tried).x <= width || tried == word) {
                line = tried;
            } else {
                lines.push_back(line);
                line = word;
            }
            // A word wider than the line is cut where it must be.
            while (line.length() > 1 && dc.GetTextExtent(line).x > width) {
                // Cuts off the longest part that fits, but at least one letter, so the loop ends
                // at any width. With room for 4, "abcdefghij" gives "abcd" and "efgh", and "ij"
                // stays for the next word to join.
                size_t fit = line.length() - 1;
                while (fit > 1 && dc.GetTextExtent(line.Left(fit)).x > width) --fit;
                lines.push_back(line.Left(fit));
                line = line.Mid(fit);
            }
        }
        // Pushed even when empty, so blank paragraphs keep their height and the result has at
        // least one line.
        lines.push_back(line);
        if (hard == wxNOT_FOUND) break;
        rest = rest.Mid(size_t(hard) + 1);
    }
    return lines;
}

namespace {
constexpr int kCheckGap = 4;  // between the box and the text

wxString CheckLabel(const CString& text, unsigned style) {
    wxString s = ToWx(text);
    if (!(style & KS_NOPREFIX)) {
        s.Replace("&&", "\x01");
        s.Replace("&", "");
        s.Replace("\x01", "&");
    }
    return s;
}
}  // namespace

MultiLineCheck::MultiLineCheck(wxWindow* parent, const wxRect& rect, KControl* model, Alive alive,
                               std::function<void()> onToggle)
    : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_model(model),
      m_alive(std::move(alive)),
      m_onToggle(std::move(onToggle)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &MultiLineCheck::OnPaint, this);
    for (auto t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP}) Bind(t, &MultiLineCheck::OnMouse, this);
    Bind(wxEVT_KEY_DOWN, &MultiLineCheck::OnKey, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
}

// Wraps with the same font, label and width as OnPaint, so the count matches what is drawn; change
// both together.
int MultiLineCheck::LineCount() {
    if (!*m_alive) return 0;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(this);
    return int(WrapText(dc, CheckLabel(m_model->text, m_model->style), GetClientSize().x - box.x - kCheckGap).size());
}

void MultiLineCheck::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    if (!*m_alive) return;
    const wxSize size = GetClientSize();
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(this);
    dc.SetFont(GetFont());
    const std::vector<wxString> lines =
        WrapText(dc, CheckLabel(m_model->text, m_model->style), size.x - box.x - kCheckGap);
    const int lineHeight = dc.GetCharHeight();
    const int textHeight = lineHeight * int(lines.size());
    // The box beside the first line; the text in the middle of the height.
    const int top = std::max(0, (size.y - textHeight) / 2);
    int flags = 0;
    if (m_model->check) flags |= wxCONTROL_CHECKED;
    if (!IsEnabled()) flags |= wxCONTROL_DISABLED;
    if (m_pressed) flags |= wxCONTROL_PRESSED;
    // The box is centred on the first line: two 16 high lines in a 40 high control put top at 4,
    // and a 12 high box then starts at 6. When the text is too tall, top stays 0 and the last
    // lines are cut off.
    wxRendererNative::Get().DrawCheckBox(this, dc, wxRect(wxPoint(0, top + (lineHeight - box.y) / 2), box), flags);
    dc.SetTextForeground(IsEnabled() ? GetForegroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    const int x = box.x + kCheckGap;
    int widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        dc.DrawText(lines[i], x, top + int(i) * lineHeight);
        widest = std::max(widest, dc.GetTextExtent(lines[i]).x);
    }
    if (HasFocus()) {
        dc.SetPen(wxPen(GetForegroundColour(), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(x - 2, top - 1, std::min(widest + 4, size.x - x + 2), textHeight + 2);
    }
}

// Mouse and space key both end here, and OnKey relies on the alive and enabled tests made here.
// The model changes before the callback, which can therefore read the new state.
void MultiLineCheck::Toggle() {
    if (!*m_alive || !IsEnabled()) return;
    m_model->check = m_model->check ? 0 : 1;
    Refresh();
    if (m_onToggle) m_onToggle();
}

void MultiLineCheck::OnMouse(wxMouseEvent& e) {
    if (!*m_alive) return;
    const wxEventType t = e.GetEventType();
    if (t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK) {
        if (!IsEnabled()) return;
        m_pressed = true;
        SetFocus();
        if (!HasCapture()) CaptureMouse();
        Refresh();
    } else if (t == wxEVT_LEFT_UP) {
        // The press ends and the capture is released before Toggle, so a window opened by the
        // callback does not meet a captured mouse.
        const bool was = m_pressed;
        m_pressed = false;
        if (HasCapture()) ReleaseMouse();
        Refresh();
        if (was && wxRect(GetClientSize()).Contains(e.GetPosition())) Toggle();
    }
}

void MultiLineCheck::OnKey(wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_SPACE) {
        Toggle();
        return;
    }
    e.Skip();
}

// ---------------------------------------------------------------------------
// Spin arrows

namespace {
// In milliseconds. An arrow held for one second steps nine times: at 0, at 400, then every 80 up
// to 960.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 80;
}  // namespace

SpinArrows::SpinArrows(wxWindow* parent, const wxRect& rect, Alive alive, std::function<void(bool)> onStep,
                       std::function<void()> onEnd)
    : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxFULL_REPAINT_ON_RESIZE),
      m_alive(std::move(alive)),
      m_onStep(std::move(onStep)),
      m_onEnd(std::move(onEnd)),
      m_repeat(this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SpinArrows::OnPaint, this);
    for (auto t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP}) Bind(t, &SpinArrows::OnMouse, this);
    // When the capture is taken away no release may follow, and without this the timer would keep
    // stepping.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndPress(); });
    Bind(wxEVT_TIMER, &SpinArrows::OnRepeat, this);
}

// In a 16 x 24 control the centres are (8, 6) and (8, 18), on either side of the split at 12 that
// OnMouse tests.
wxPoint SpinArrows::ArrowCentre(bool up) const {
    const wxSize size = GetClientSize();
    return wxPoint(size.x / 2, up ? size.y / 4 : size.y * 3 / 4);
}

void SpinArrows::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetBackground(wxBrush(face));
    dc.Clear();
    // An odd height gives its extra pixel to the lower half: 25 splits into 12 and 13.
    const int half = size.y / 2;
    for (int which = 0; which < 2; ++which) {
        const bool up = which == 0;
        const wxRect part(0, up ? 0 : half, size.x, up ? half : size.y - half);
        const bool pressed = m_pressed == (up ? 1 : -1);
        const wxColour light = face.ChangeLightness(150), dark = face.ChangeLightness(55);
        dc.SetPen(wxPen(pressed ? dark : light));
        dc.DrawLine(part.GetLeft(), part.GetTop(), part.GetRight(), part.GetTop());
        dc.DrawLine(part.GetLeft(), part.GetTop(), part.GetLeft(), part.GetBottom());
        dc.SetPen(wxPen(pressed ? light : dark));
        dc.DrawLine(part.GetRight(), part.GetTop(), part.GetRight(), part.GetBottom() + 1);
        dc.DrawLine(part.GetLeft(), part.GetBottom(), part.GetRight() + 1, part.GetBottom());
        // The arrow: a triangle pointing up or down in the middle of its half.
        const int w = std::max(3, std::min(part.width - 10, part.height - 8)) / 2 * 2 + 1;
        // The width is odd, so the tip sits on a middle column: a 16 x 12 half gives min(6, 4) =
        // 4, hence w = 5 and h = 3. Very small halves still get w = 3.
        const int h = (w + 1) / 2;
        const int cx = part.x + part.width / 2 + (pressed ? 1 : 0);
        const int cy = part.y + part.height / 2 + (pressed ? 1 : 0);
        const wxColour arrow = IsEnabled() ? *wxBLACK : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
        wxPoint tri[3];
        if (up) {
            tri[0] = wxPoint(cx, cy - h / 2 - 1);
            tri[1] = wxPoint(cx - w / 2, cy - h / 2 + h - 1);
            tri[2] = wxPoint(cx + w / 2, cy - h / 2 + h - 1);
        } else {
            tri[0] = wxPoint(cx, cy + h / 2);
            tri[1] = wxPoint(cx - w / 2, cy + h / 2 - h + 1);
            tri[2] = wxPoint(cx + w / 2, cy + h / 2 - h + 1);
        }
        dc.SetPen(wxPen(arrow));
        dc.SetBrush(wxBrush(arrow));
        dc.DrawPolygon(3, tri);
    }
}

void SpinArrows::OnMouse(wxMouseEvent& e) {
    if (!*m_alive) return;
    const wxEventType t = e.GetEventType();
    if (t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK) {
        if (!IsEnabled()) return;
        // No SetFocus: the control that has the keyboard focus keeps it.
        m_pressed = e.GetY() < GetClientSize().y / 2 ? 1 : -1;
        if (!HasCapture()) CaptureMouse();
        Refresh();
        // Started before the step is reported, so that if the callback leads to EndPress, the
        // timer is already there to be stopped. OnRepeat keeps the same order when it starts the
        // next wait.
        m_repeat.StartOnce(kFirstRepeatMs);
        if (m_onStep) m_onStep(m_pressed > 0);
    } else if (t == wxEVT_LEFT_UP) {
        EndPress();
    }
}

void SpinArrows::OnRepeat(wxTimerEvent&) {
    if (!*m_alive || m_pressed == 0) return;
    m_repeat.StartOnce(kRepeatMs);
    if (m_onStep) m_onStep(m_pressed > 0);
}

// Called on release and on lost capture, which can both happen for one press. The m_pressed test
// lets only the first report the end, and a release without a press reports nothing. The state is
// cleared before the callback, so a late tick finds 0 and does not step.
void SpinArrows::EndPress() {
    m_repeat.Stop();
    if (HasCapture()) ReleaseMouse();
    if (m_pressed == 0) return;
    m_pressed = 0;
    Refresh();
    if (*m_alive && m_onEnd) m_onEnd();
}

}  // namespace wxk
