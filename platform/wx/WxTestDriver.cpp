// The wx backend's test driver: actions on the real widgets, reads of what
// they show, pictures of windows and the watchdog.
#include "platform/WxTestDriver.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#include "platform/wx/DrawnControls.h"
#include "platform/wx/WxPeer.h"

using namespace wxk;

namespace {

// The toolkit's code of a virtual key.
int ToWxKey(int vk) {
    // Named keys are translated one by one, function keys by their offset, and whatever remains
    // passes through unchanged.
    switch (vk) {
        case VK_BACK: return WXK_BACK;
        case VK_TAB: return WXK_TAB;
        case VK_RETURN: return WXK_RETURN;
        case VK_ESCAPE: return WXK_ESCAPE;
        case VK_SPACE: return WXK_SPACE;
        case VK_LEFT: return WXK_LEFT;
        case VK_UP: return WXK_UP;
        case VK_RIGHT: return WXK_RIGHT;
        case VK_DOWN: return WXK_DOWN;
        case VK_DELETE: return WXK_DELETE;
        default: break;
    }
    // The function keys run in sequence in both numberings, so the distance from F1 carries over:
    // VK_F5 is VK_F1 + 4 and becomes WXK_F1 + 4.
    if (vk >= VK_F1 && vk <= VK_F12) return WXK_F1 + (vk - VK_F1);
    // Letters and digits need no table, since both sides use their ASCII codes, capitals for
    // letters: 'A' is 65 in each.
    return vk;
}

// The screen's pixels in a rectangle, read from the display server itself
// (the toolkit's screen context keeps handing out its first picture).
wxImage CaptureScreen(const wxRect& r) {
    // Stays not ok until Create runs below, and that state is what selects the toolkit fallback
    // further down.
    wxImage image;
    Display* display = XOpenDisplay(nullptr);
    if (display) {
        Window root = DefaultRootWindow(display);
        XImage* x = XGetImage(display, root, r.x, r.y, unsigned(r.width), unsigned(r.height), AllPlanes, ZPixmap);
        if (x) {
            // The false skips clearing the buffer, because the loops below write all three bytes
            // of each pixel.
            image.Create(r.width, r.height, false);
            unsigned char* out = image.GetData();
            for (int y = 0; y < r.height; ++y) {
                for (int col = 0; col < r.width; ++col) {
                    // The pixel is taken as red, green and blue from the high byte to the low:
                    // 0x336699 is stored as 0x33, 0x66, 0x99, the byte order wxImage uses.
                    unsigned long p = XGetPixel(x, col, y);
                    *out++ = (p >> 16) & 0xFF;
                    *out++ = (p >> 8) & 0xFF;
                    *out++ = p & 0xFF;
                }
            }
            // Frees the pixel data together with the structure; the colours have been copied into
            // the image by now.
            XDestroyImage(x);
        }
        XCloseDisplay(display);
    }
    if (!image.IsOk()) {
        // Reached when no display connection could be opened or the server gave no picture.
        wxBitmap bmp(r.width, r.height);
        {
            // The inner block ends the memory context before the conversion: a bitmap must not
            // still be selected into a context when it is read.
            wxScreenDC screen;
            wxMemoryDC mem(bmp);
            mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
        }
        image = bmp.ConvertToImage();
    }
    return image;
}

}  // namespace

namespace KWx {

namespace {
// A one-shot timer that calls a function. Timers are delivered by the event loop, so it goes off
// only while events are being processed, nested loops of modal windows included.
class Watchdog : public wxTimer {
public:
    explicit Watchdog(std::function<void()> fn) : m_fn(std::move(fn)) {}
    void Notify() override {
        if (m_fn) m_fn();
    }
    std::function<void()> m_fn;
};
// Holds the single watchdog; null means none is set.
std::unique_ptr<Watchdog> g_watchdog;
}  // namespace

void StartWatchdog(int ms, std::function<void()> fn) {
    // Replacing the pointer destroys an earlier watchdog, which also stops it, so a second start
    // begins a new countdown instead of adding one.
    g_watchdog = std::make_unique<Watchdog>(std::move(fn));
    g_watchdog->StartOnce(ms);
}

// Destroying the timer stops it and drops its function. With no watchdog set this does nothing.
void StopWatchdog() { g_watchdog.reset(); }

// Fails at once for a dialog without a visible window. Otherwise it lets the window finish
// painting, waits for the picture to settle and writes what the screen shows at the window's
// place, so another window lying on top would be in the picture too.
bool SavePng(CDialog& dlg, const std::string& path, bool repaint) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    if (!peer || !peer->TopWindow() || !peer->TopWindow()->IsShown()) return false;
    wxWindow* w = peer->TopWindow();
    // Without repaint only the parts already marked as outdated are drawn by Update, so the
    // picture shows what the program itself caused to be redrawn.
    if (repaint) w->Refresh();
    w->Update();
    // A window just shown is drawn by the toolkit a moment later.
    for (int waited = 0; !peer->HasBeenPainted() && waited < 2000; waited += 20) ProcessEvents(20);
    ProcessEvents(60);
    // Read after the events have run, since they may still move or resize the window. The same
    // rectangle then serves for all the looks below.
    wxRect r = w->GetScreenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    // The toolkit may still be drawing parts of the window (under load a
    // client area can come a good while after the menu bar): take the
    // picture once two looks a moment apart agree.
    wxImage image = CaptureScreen(r);
    // Each look is compared with the one before it. After 20 looks the latest picture is saved
    // even if the window still changes, so something that keeps moving cannot hold the driver up
    // forever.
    for (int looks = 0; looks < 20; ++looks) {
        ProcessEvents(80);
        wxImage again = CaptureScreen(r);
        // The sizes are compared first because memcmp reads width * height * 3 bytes from both
        // buffers.
        const bool same = again.IsOk() && image.IsOk() && again.GetWidth() == image.GetWidth() &&
                          again.GetHeight() == image.GetHeight() &&
                          std::memcmp(again.GetData(), image.GetData(), size_t(r.width) * size_t(r.height) * 3) == 0;
        image = again;
        if (same) break;
    }
    // Silences the toolkit's log messages until the function returns; a failed save is reported by
    // the return value alone.
    wxLogNull quiet;
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

bool SaveScreenPng(const std::string& path) {
    ProcessEvents(30);
    wxSize size = wxGetDisplaySize();
    wxLogNull quiet;
    return CaptureScreen(wxRect(0, 0, size.x, size.y)).SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

// Does not move the pointer: it changes the widget's state where needed and sends it the event a
// click would cause. The handlers run inside this call, so a handler that opens a modal window
// keeps it from returning until that window ends.
bool ClickButton(CDialog& dlg, int id) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    wxWindow* w = peer ? peer->Control(id) : nullptr;
    if (!w || !w->IsShown() || !w->IsEnabled()) return false;
    if (auto* b = dynamic_cast<wxButton*>(w)) {
        wxCommandEvent e(wxEVT_BUTTON, b->GetId());
        e.SetEventObject(b);
        b->ProcessWindowEvent(e);
        return true;
    }
    if (auto* c = dynamic_cast<wxCheckBox*>(w)) {
        // SetValue sends no event of its own, so the box is flipped first and the event, carrying
        // the new value, is sent by hand.
        c->SetValue(!c->GetValue());
        wxCommandEvent e(wxEVT_CHECKBOX, c->GetId());
        e.SetInt(c->GetValue());
        e.SetEventObject(c);
        c->ProcessWindowEvent(e);
        return true;
    }
    if (auto* r = dynamic_cast<wxRadioButton*>(w)) {
        // A radio button is only ever switched on, and the event goes out even if it was on
        // already.
        r->SetValue(true);
        wxCommandEvent e(wxEVT_RADIOBUTTON, r->GetId());
        e.SetEventObject(r);
        r->ProcessWindowEvent(e);
        return true;
    }
    if (dynamic_cast<IconButton*>(w) || dynamic_cast<MultiLineCheck*>(w)) {
        // These controls get a mouse press and release instead of a command event, both at (2, 2),
        // just inside the top left corner.
        wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
        down.m_x = up.m_x = 2;
        down.m_y = up.m_y = 2;
        down.m_leftDown = true;
        w->ProcessWindowEvent(down);
        w->ProcessWindowEvent(up);
        return true;
    }
    return false;
}

bool ClickTool(CDialog& dlg, int id) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    wxToolBar* bar = peer ? peer->ToolBar() : nullptr;
    // A command that never got a window id gives wxID_NONE, which FindById does not find, so an
    // unknown tool ends in false.
    const int wid = peer ? peer->FindWxId(id) : wxID_NONE;
    if (!bar || !bar->IsShown() || !bar->FindById(wid) || !bar->GetToolEnabled(wid)) return false;
    wxCommandEvent e(wxEVT_TOOL, wid);
    e.SetEventObject(bar);
    bar->ProcessWindowEvent(e);
    return true;
}

bool OpenMenu(CDialog& dlg, int pos) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    wxMenuBar* bar = peer ? peer->MenuBar() : nullptr;
    // The sign is checked before the cast, as a negative position would turn into a huge unsigned
    // one.
    if (!bar || pos < 0 || size_t(pos) >= bar->GetMenuCount()) return false;
    // Only the open event is sent, which runs the handlers that bring the items up to date; no
    // popup appears on the screen.
    wxMenuEvent e(wxEVT_MENU_OPEN, 0, bar->GetMenu(size_t(pos)));
    e.SetEventObject(peer->TopWindow());
    peer->TopWindow()->ProcessWindowEvent(e);
    return true;
}

bool MenuCommand(CDialog& dlg, int id) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    wxMenuBar* bar = peer ? peer->MenuBar() : nullptr;
    if (!bar) return false;
    const int wid = peer->FindWxId(id);
    // FindItem sets this to the menu that holds the item directly, which may be a submenu.
    wxMenu* owner = nullptr;
    wxMenuItem* item = bar->FindItem(wid, &owner);
    if (!item) return false;
    // As a user would: the popup opens first (its update handlers run).
    for (size_t pos = 0; pos < bar->GetMenuCount(); ++pos) {
        wxMenu* m = bar->GetMenu(pos);
        // Climbs from the item's menu to the one on the bar. For an item in a submenu of the
        // second menu, the parent of owner equals GetMenu(1), so OpenMenu gets position 1.
        for (wxMenu* up = owner; up; up = up->GetParent()) {
            if (up == m) OpenMenu(dlg, int(pos));
        }
    }
    // Looked up again because the open handlers may have changed the menu, and the enabled state
    // counts only after they ran.
    item = bar->FindItem(wid, &owner);
    if (!item || !item->IsEnabled()) return false;
    wxCommandEvent e(wxEVT_MENU, wid);
    e.SetEventObject(peer->TopWindow());
    peer->TopWindow()->ProcessWindowEvent(e);
    return true;
}

// Hands the key straight to the peer's key handler, so neither the keyboard focus nor the window's
// visibility matters. The result says that the key was delivered, not that anything used it.
bool SendKey(CDialog& dlg, int vk, unsigned mods) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    if (!peer || !peer->TopWindow()) return false;
    wxKeyEvent e(wxEVT_CHAR_HOOK);
    e.m_keyCode = ToWxKey(vk);
    // Codes from 128 up carry no character.
    e.m_uniChar = vk < 128 ? wxChar(vk) : wxChar(WXK_NONE);
    e.m_shiftDown = (mods & KMOD_SHIFT) != 0;
    e.m_controlDown = (mods & KMOD_CTRL) != 0;
    e.m_altDown = (mods & KMOD_ALT) != 0;
    e.SetEventObject(peer->TopWindow());
    peer->ForwardKey(e);
    return true;
}

bool SendChar(CDialog& dlg, char16_t ch) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    if (!peer || !peer->TopWindow()) return false;
    wxKeyEvent e(wxEVT_CHAR_HOOK);
    // The key code names the key and the character what was typed: 'a' (97) gives key code 65,
    // while m_uniChar stays 'a'.
    e.m_keyCode = (ch >= 'a' && ch <= 'z') ? ch - 32 : ch;
    e.m_uniChar = wxChar(ch);
    e.SetEventObject(peer->TopWindow());
    peer->ForwardKey(e);
    return true;
}

bool CloseBox(CDialog& dlg) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    if (!peer || !peer->TopWindow()) return false;
    // The false lets the window's handlers refuse to close. The result is true either way: it says
    // that the request was made, not that the window is gone.
    return peer->TopWindow()->Close(false) || true;
}

bool GridClickCell(CDialog& dlg, int id, int row, int col) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    GridWindow* g = peer ? peer->GridOf(id) : nullptr;
    if (!g || !g->IsShown() || !g->IsEnabled()) return false;
    // True means that the click was passed on to a usable grid; GridEditCell, in contrast, returns
    // the grid's own answer.
    g->ClickCellAsUser(row, col);
    return true;
}

bool GridEditCell(CDialog& dlg, int id, int row, int col, const CString& text) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    GridWindow* g = peer ? peer->GridOf(id) : nullptr;
    if (!g || !g->IsShown() || !g->IsEnabled()) return false;
    return g->EditCellAsUser(row, col, ToWx(text));
}

bool HasWindow(CDialog& dlg) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    return peer && peer->TopWindow();
}

// The qualifier is needed: without it the name would find this very function and call it without
// end.
void ForgetGridPictures() { wxk::ForgetGridPictures(); }

bool HasBeenPainted(CDialog& dlg) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    return peer && peer->HasBeenPainted();
}

bool HasMenuBar(CDialog& dlg) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    return peer && peer->MenuBar();
}

bool IsMenuItemEnabled(CDialog& dlg, int id) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    wxMenuBar* bar = peer ? peer->MenuBar() : nullptr;
    // An unknown command looks for wxID_NONE, finds no item and so counts as disabled.
    wxMenuItem* item = bar ? bar->FindItem(peer->FindWxId(id)) : nullptr;
    return item && item->IsEnabled();
}

std::string MenuItemLabel(CDialog& dlg, int id) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    wxMenuBar* bar = peer ? peer->MenuBar() : nullptr;
    wxMenuItem* item = bar ? bar->FindItem(peer->FindWxId(id)) : nullptr;
    // The full label, with the mnemonic marks and the accelerator text after the tab.
    return item ? std::string(item->GetItemLabel().utf8_str()) : std::string();
}

bool IsToolEnabled(CDialog& dlg, int id) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    wxToolBar* bar = peer ? peer->ToolBar() : nullptr;
    return bar && bar->FindById(peer->FindWxId(id)) && bar->GetToolEnabled(peer->FindWxId(id));
}

bool IsToolbarShown(CDialog& dlg) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    return peer && peer->ToolBar() && peer->ToolBar()->IsShown();
}

KRect ToolbarRect(CDialog& dlg) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    if (!peer || !peer->ToolBar()) return KRect();
    wxRect r = peer->ToolBar()->GetRect();
    // KRect holds edges, not sizes: x 10 with width 50 gives right 60. The position is relative to
    // the parent window.
    return KRect{r.x, r.y, r.x + r.width, r.y + r.height};
}

KRect ControlRect(CDialog& dlg, int id) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    wxWindow* w = peer ? peer->Control(id) : nullptr;
    if (!w) return KRect();
    wxRect r = w->GetRect();
    return KRect{r.x, r.y, r.x + r.width, r.y + r.height};
}

KRect PageRect(CDialog& page) {
    KWxPeer* peer = KWxPeer::Of(page);
    // TopWindow prefers the frame, so it equals the panel only for a dialog shown as a page.
    // Framed dialogs get an empty rectangle.
    if (!peer || !peer->Panel() || peer->TopWindow() != peer->Panel()) return KRect();
    const wxRect r = peer->Panel()->GetRect();
    return KRect{r.x, r.y, r.x + r.width, r.y + r.height};
}

std::string ControlLabel(CDialog& dlg, int id) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    wxWindow* w = peer ? peer->Control(id) : nullptr;
    if (!w) return std::string();
    // What a text field shows is its value, not its label.
    if (auto* t = dynamic_cast<wxTextCtrl*>(w)) return std::string(t->GetValue().utf8_str());
    return std::string(w->GetLabel().utf8_str());
}

bool IsControlShown(CDialog& dlg, int id) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    wxWindow* w = peer ? peer->Control(id) : nullptr;
    return w && w->IsShown();
}

bool IsControlEnabled(CDialog& dlg, int id) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    wxWindow* w = peer ? peer->Control(id) : nullptr;
    return w && w->IsEnabled();
}

namespace {

// A window just shown is mapped and drawn a moment later; input before that
// goes to whatever was there.
void WaitUntilDrawn(CDialog& dlg) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    // Gives up after 100 rounds of 20, so a window that never paints delays the caller but does
    // not block it.
    for (int waited = 0; peer && !peer->HasBeenPainted() && waited < 2000; waited += 20) ProcessEvents(20);
}

wxWindow* ControlWindow(CDialog& dlg, int id) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    return peer ? peer->Control(id) : nullptr;
}

KPoint ToK(const wxPoint& p) { return KPoint{p.x, p.y}; }

KColor FromColour(const wxColour& c) { return RGB(c.Red(), c.Green(), c.Blue()); }

// Presses and releases the modifier keys around an action.
void HoldMods(wxUIActionSimulator& sim, unsigned mods, bool down) {
    // The two arrays belong together by index: a bit in mods selects the key at the same place.
    const int keys[] = {WXK_CONTROL, WXK_SHIFT, WXK_ALT};
    const unsigned bits[] = {KMOD_CTRL, KMOD_SHIFT, KMOD_ALT};
    for (int i = 0; i < 3; ++i) {
        if (!(mods & bits[i])) continue;
        if (down) sim.KeyDown(keys[i]);
        else sim.KeyUp(keys[i]);
        ProcessEvents(20);
    }
}

}  // namespace

// Moves the real pointer and presses the real button, so the click lands on whatever lies at that
// spot of the screen. The point is in the control's client coordinates.
bool RealClick(CDialog& dlg, int id, KPoint point, unsigned mods) {
    WaitUntilDrawn(dlg);
    wxWindow* w = ControlWindow(dlg, id);
    // Refusing negative coordinates also catches the {-1, -1} that the point functions below
    // return when they find nothing, so their result can be passed in unchecked. IsShownOnScreen
    // also requires the parents to be shown.
    if (!w || !w->IsShownOnScreen() || point.x < 0 || point.y < 0) return false;
    wxUIActionSimulator sim;
    const wxPoint at = w->ClientToScreen(wxPoint(point.x, point.y));
    sim.MouseMove(at);
    ProcessEvents(60);  // the toolkit sees the pointer arrive before the press
    HoldMods(sim, mods, true);
    // Pressed and released at once, as a quick hand does: what the press
    // opens (a modal window) then runs with the button up again.
    sim.MouseDown();
    sim.MouseUp();
    // The click is processed while the modifiers are still down, as a handler may ask for the
    // keys' state.
    ProcessEvents(60);
    HoldMods(sim, mods, false);
    ProcessEvents(60);
    return true;
}

bool RealKey(CDialog& dlg, int vk, unsigned mods) {
    WaitUntilDrawn(dlg);
    KWxPeer* peer = KWxPeer::Of(dlg);
    if (!peer || !peer->TopWindow() || !peer->TopWindow()->IsShownOnScreen()) return false;
    wxUIActionSimulator sim;
    int key = ToWxKey(vk);
    if (key >= 'A' && key <= 'Z') key += 'a' - 'A';  // the key itself; Shift is a modifier
    int wxMods = wxMOD_NONE;
    if (mods & KMOD_CTRL) wxMods |= wxMOD_CONTROL;
    if (mods & KMOD_SHIFT) wxMods |= wxMOD_SHIFT;
    if (mods & KMOD_ALT) wxMods |= wxMOD_ALT;
    // The key goes to the window that has the keyboard focus, not to a chosen control.
    sim.Char(key, wxMods);
    ProcessEvents(80);
    return true;
}

KPoint ControlMiddle(CDialog& dlg, int id) {
    wxWindow* w = ControlWindow(dlg, id);
    if (!w) return KPoint{-1, -1};
    const wxSize s = w->GetClientSize();
    return KPoint{s.x / 2, s.y / 2};
}

KPoint SpinArrowPoint(CDialog& dlg, int id, bool up) {
    auto* s = dynamic_cast<SpinArrows*>(ControlWindow(dlg, id));
    return s ? ToK(s->ArrowCentre(up)) : KPoint{-1, -1};
}

KPoint ListItemPoint(CDialog& dlg, int id, int index) {
    auto* l = dynamic_cast<wxListBox*>(ControlWindow(dlg, id));
    if (!l) return KPoint{-1, -1};
    const wxSize size = l->GetClientSize();
    // The item's row: searched from the top, so it needs no item height.
    for (int y = 1; y < size.y; ++y) {
        if (l->HitTest(wxPoint(size.x / 3, y)) != index) continue;
        int bottom = y;
        while (bottom + 1 < size.y && l->HitTest(wxPoint(size.x / 3, bottom + 1)) == index) ++bottom;
        return KPoint{size.x / 3, (y + bottom) / 2};
    }
    return KPoint{-1, -1};
}

KPoint TreeItemPoint(CDialog& dlg, int id, HTREEITEM item) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    auto* t = dynamic_cast<wxTreeCtrl*>(ControlWindow(dlg, id));
    if (!peer || !t) return KPoint{-1, -1};
    const wxTreeItemId wid = peer->TreeItem(id, item);
    wxRect r;
    // The rectangle covers the label only and exists only while the item is visible; an item
    // scrolled away or under a closed parent gives no point.
    if (!wid.IsOk() || !t->GetBoundingRect(wid, r, true)) return KPoint{-1, -1};
    // Stays near the label's start, at most 12 pixels in: a label 200 wide gives 12, one 10 wide
    // gives 5.
    return KPoint{r.x + std::min(r.width / 2, 12), r.y + r.height / 2};
}

KPoint TabPoint(CDialog& dlg, int id, int index) {
    auto* nb = dynamic_cast<wxNotebook*>(ControlWindow(dlg, id));
    if (!nb) return KPoint{-1, -1};
    const wxSize size = nb->GetSize();
    // Looks for the tab in steps of 2 within the top 60 pixels, so only tabs along the upper edge
    // are found.
    for (int y = 2; y < std::min(size.y, 60); y += 2) {
        for (int x = 2; x < size.x; x += 2) {
            if (nb->HitTest(wxPoint(x, y)) != index) continue;
            int right = x;
            while (right + 2 < size.x && nb->HitTest(wxPoint(right + 2, y)) == index) right += 2;
            // The middle of the tab's width, a little below the first row that hit: hits from x 10
            // to 70 at y 2 give (40, 6).
            return KPoint{(x + right) / 2, y + 4};
        }
    }
    return KPoint{-1, -1};
}

KPoint GridCellPoint(CDialog& dlg, int id, int row, int col) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    GridWindow* g = peer ? peer->GridOf(id) : nullptr;
    KRect cell;
    // The cell's place comes from the dialog's grid, not from the widget; the widget is only
    // required to exist. The rectangle is used only if the grid reports success.
    if (!g || !dlg.Grid(id).GetCellRect(row, col, &cell)) return KPoint{-1, -1};
    return KPoint{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

int FocusedControl(CDialog& dlg) {
    KWxPeer* peer = KWxPeer::Of(dlg);
    if (!peer) return 0;
    // The focus may sit in an inner window of a control, so the search climbs through the parents
    // until one is a control of the dialog. 0 means that none was.
    for (wxWindow* f = wxWindow::FindFocus(); f; f = f->GetParent()) {
        for (int id : dlg.GetControlIds()) {
            if (peer->Control(id) == f) return id;
        }
    }
    return 0;
}

std::vector<int> ListSelection(CDialog& dlg, int id) {
    std::vector<int> items;
    if (auto* l = dynamic_cast<wxListBox*>(ControlWindow(dlg, id))) {
        wxArrayInt chosen;
        l->GetSelections(chosen);
        for (int i : chosen) items.push_back(i);
    }
    return items;
}

int ShownTab(CDialog& dlg, int id) {
    auto* nb = dynamic_cast<wxNotebook*>(ControlWindow(dlg, id));
    return nb ? nb->GetSelection() : -1;
}

int TextLines(CDialog& dlg, int id) {
    wxWindow* w = ControlWindow(dlg, id);
    // This control counts its own lines. For the others a label has one line more than it has line
    // breaks, so an empty label counts as 1, while 0 means no control or another kind.
    if (auto* check = dynamic_cast<MultiLineCheck*>(w)) return check->LineCount();
    if (auto* st = dynamic_cast<wxStaticText*>(w)) return int(st->GetLabel().Freq('\n')) + 1;
    if (auto* ch = dynamic_cast<wxCheckBox*>(w)) return int(ch->GetLabel().Freq('\n')) + 1;
    return 0;
}

// The output values are left untouched when the result is false.
bool ControlPixels(CDialog& dlg, int id, int* width, int* height, std::vector<KColor>* pixels) {
    wxWindow* w = ControlWindow(dlg, id);
    if (!w || !w->IsShownOnScreen()) return false;
    w->Refresh();
    w->Update();
    ProcessEvents(80);
    const wxRect r = w->GetScreenRect();
    const wxImage image = CaptureScreen(r);
    if (!image.IsOk()) return false;
    *width = image.GetWidth();
    *height = image.GetHeight();
    pixels->clear();
    const unsigned char* p = image.GetData();
    // Pixels are stored row by row from the top, so (x, y) is at y * width + x: in a picture 10
    // wide, (3, 2) is at 23.
    for (int i = 0; i < *width * *height; ++i, p += 3) pixels->push_back(RGB(p[0], p[1], p[2]));
    return true;
}

// Asked anew at each call, so it follows the current theme, and given in the same colour type as
// ControlPixels, so the two can be compared directly.
KColor SelectionColour() { return FromColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)); }
KColor WindowColour() { return FromColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)); }

}  // namespace KWx
