// The wxWidgets backend: one frame (or, for a page, one panel) per dialog,
// its controls made from the dialog's state and kept in step with it, and
// the user's actions turned into the dialog's dispatch calls.

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "platform/Backend.h"
#include "platform/ClockTimers.h"
#include "platform/WxTestDriver.h"
#include "platform/wx/Conversions.h"
#include "platform/wx/DrawnControls.h"
#include "platform/wx/GridWindow.h"
#include "platform/wx/ReportList.h"
#include "platform/wx/WxPeer.h"

using namespace wxk;

namespace {

int g_nAsserts = 0;
// Set by RunMainLoop and null until then. When the peer of this dialog is destroyed, it clears the
// pointer and ends the toolkit's main loop.
CDialog* g_pMainWindow = nullptr;
// Counts the screenshots of the whole process, so two runs of the same dialog template get
// different file names.
int g_nShot = 0;

// Returns 0 for a key without a counterpart, and OnCharHook then goes on to try the typed
// character. Lower-case letters are folded to capitals ('a' is 97, and 97 - 32 = 65 is 'A'), and
// number pad digits become plain digits, so WXK_NUMPAD7 gives '7'. Function keys count on from the
// first: WXK_F5 gives VK_F1 + 4.
int ToVirtualKey(int wxKey) {
    if (wxKey >= 'a' && wxKey <= 'z') return wxKey - 32;
    if ((wxKey >= 'A' && wxKey <= 'Z') || (wxKey >= '0' && wxKey <= '9')) return wxKey;
    switch (wxKey) {
        case WXK_BACK: return VK_BACK;
        case WXK_TAB: return VK_TAB;
        case WXK_RETURN: case WXK_NUMPAD_ENTER: return VK_RETURN;
        case WXK_ESCAPE: return VK_ESCAPE;
        case WXK_SPACE: return VK_SPACE;
        case WXK_PAGEUP: return VK_PRIOR;
        case WXK_PAGEDOWN: return VK_NEXT;
        case WXK_END: return VK_END;
        case WXK_HOME: return VK_HOME;
        case WXK_LEFT: return VK_LEFT;
        case WXK_UP: return VK_UP;
        case WXK_RIGHT: return VK_RIGHT;
        case WXK_DOWN: return VK_DOWN;
        case WXK_INSERT: return VK_INSERT;
        case WXK_DELETE: return VK_DELETE;
        default: break;
    }
    if (wxKey >= WXK_F1 && wxKey <= WXK_F12) return VK_F1 + (wxKey - WXK_F1);
    if (wxKey >= WXK_NUMPAD0 && wxKey <= WXK_NUMPAD9) return '0' + (wxKey - WXK_NUMPAD0);
    // Punctuation has no virtual key of its own here (its codes would read as
    // arrows and editing keys); it reaches the dialog as a typed character.
    return 0;
}

// Where a control's window goes: its place, except that check boxes and
// radio buttons get the little more height the toolkit's indicator needs.
wxRect PlaceOf(const KControl& c) {
    wxRect rect(c.rect.left, c.rect.top, c.rect.Width(), c.rect.Height());
    if ((c.kind == KCtlKind::Check || c.kind == KCtlKind::Radio) && rect.height < 20) {
        // Half of the added height goes above, so the control stays centred on its old middle.
        // With y = 50 and a height of 14, y becomes 47 and the height 20, and the middle is still
        // at 57.
        rect.y -= (20 - rect.height) / 2;
        rect.height = 20;
    }
    return rect;
}

wxString Mnemonic(const CString& text, unsigned style) {
    wxString s = ToWx(text);
    // The toolkit takes a single & as the mark of a mnemonic and && as one visible ampersand. Text
    // with KS_NOPREFIX has no mnemonics, so "R&D" is passed on as "R&&D".
    if (style & KS_NOPREFIX) s.Replace("&", "&&");
    return s;
}

// A static's text, broken into the lines its width holds.
void ShowStaticText(wxStaticText* t, const KControl& c) {
    // Wrap writes its line breaks into the label itself. The label is therefore set afresh from
    // the dialog's text before each wrap; otherwise the breaks made for an earlier width or font
    // would stay in it.
    t->SetLabel(Mnemonic(c.text, c.style));
    t->Wrap(std::max(1, c.rect.Width()));
}

// Multi-line edits keep lines ended by CR LF, as the program writes them;
// the toolkit's lines end with LF.
bool IsMultiLineEdit(const KControl& c) { return c.kind == KCtlKind::Edit && (c.style & KS_MULTILINE); }

wxString EditToWx(const KControl& c) {
    wxString s = ToWx(c.text);
    if (IsMultiLineEdit(c)) s.Replace("\r\n", "\n");
    return s;
}

CString EditFromWx(const KControl& c, const wxString& value) {
    if (!IsMultiLineEdit(c)) return FromWx(value);
    wxString s = value;
    // Existing CR LF pairs are folded to LF before each LF is expanded. Without this step "a\r\nb"
    // would come back as "a\r\r\nb".
    s.Replace("\r\n", "\n");
    s.Replace("\n", "\r\n");
    return FromWx(s);
}

}  // namespace

// A peer dropped without a call to Destroy still takes its window down here. After an earlier
// Destroy there is no frame or panel left, and the call returns early.
KWxPeer::~KWxPeer() { Destroy(); }

namespace {
// Marks the time in which the peer itself changes a control, so that handlers asking Syncing() can
// tell such changes from the user's. It counts instead of setting a flag because the scopes nest:
// MakeControl calls ApplyItems, which calls ApplyTreeHighlight or opens a scope of its own. The
// destructor restores the count on early returns and exceptions too.
struct SyncScope {
    explicit SyncScope(int& n) : m_n(n) { ++m_n; }
    ~SyncScope() { --m_n; }
    int& m_n;
};
}  // namespace

// Makes the toolkit's window from the dialog's state. A child dialog becomes a hidden panel on its
// parent's panel; another dialog becomes a frame with one panel inside. Event handlers are bound
// next, then the controls, menu bar, toolbar and timers are made. The result is false when a child
// dialog has no parent panel to sit on, so the parent has to be created first.
bool KWxPeer::Create() {
    const unsigned style = m_dlg.GetDialogStyle();
    KWxPeer* parentPeer = m_dlg.GetParent() ? Of(*m_dlg.GetParent()) : nullptr;
    const KSize size = m_dlg.GetClientSize();
    if (style & KDS_CHILD) {
        if (!parentPeer || !parentPeer->m_panel) return false;
        m_panel = new wxPanel(parentPeer->m_panel, wxID_ANY, wxPoint(m_dlg.GetPosition().x, m_dlg.GetPosition().y),
                              wxSize(size.cx, size.cy), wxTAB_TRAVERSAL);
        m_panel->Hide();
    } else {
        long frameStyle = wxFRAME_NO_TASKBAR;
        if (style & KDS_CAPTION) frameStyle |= wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU;
        else frameStyle |= wxBORDER_NONE;
        if (style & KDS_RESIZABLE) frameStyle |= wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxMINIMIZE_BOX;
        if (style & KDS_TOPMOST) frameStyle |= wxSTAY_ON_TOP;
        if (style & KDS_TOOLWINDOW) frameStyle |= wxFRAME_TOOL_WINDOW;
        // The float flag needs a parent window, so it is added just when there is one; the frame
        // then stays above its parent.
        wxWindow* parent = parentPeer ? parentPeer->TopWindow() : nullptr;
        if (parent) frameStyle |= wxFRAME_FLOAT_ON_PARENT;
        if (&m_dlg == g_pMainWindow) frameStyle &= ~long(wxFRAME_NO_TASKBAR);
        m_frame = new DialogFrame(parent, ToWx(m_dlg.GetWindowText()), frameStyle);
        m_panel = new wxPanel(m_frame, wxID_ANY, wxDefaultPosition, wxSize(size.cx, size.cy), wxTAB_TRAVERSAL);
        // The dialog's size is that of its contents. Setting the client size lets the caption and
        // borders come on top of it.
        m_frame->SetClientSize(size.cx, size.cy);
        // Each handler keeps its own copy of this shared flag. A frame's Destroy only queues the
        // deletion, so events can still arrive when the peer has gone; the flag is then false and
        // `this` must not be touched.
        Alive alive = m_alive;
        m_frame->Bind(wxEVT_CLOSE_WINDOW, [this, alive](wxCloseEvent& e) {
            if (!*alive) {
                e.Skip();
                return;
            }
            // The toolkit's default would destroy the frame. The close is refused and handed to
            // the dialog, which decides what happens; the window itself goes through Destroy.
            if (e.CanVeto()) e.Veto();
            m_dlg.DispatchClose();
        });
        // The frame sees a key here before the focused control does, so the dialog's own keys take
        // precedence over what the control would do with them.
        m_frame->Bind(wxEVT_CHAR_HOOK, [this, alive](wxKeyEvent& e) {
            if (*alive) OnCharHook(e);
            else e.Skip();
        });
        m_frame->Bind(wxEVT_IDLE, [this, alive](wxIdleEvent& e) {
            if (*alive) m_dlg.DispatchIdle();
            e.Skip();
        });
        m_frame->Bind(wxEVT_MENU_OPEN, [this, alive](wxMenuEvent& e) {
            if (!*alive || !m_frame->GetMenuBar()) return;
            wxMenuBar* bar = m_frame->GetMenuBar();
            for (size_t pos = 0; pos < bar->GetMenuCount(); ++pos) {
                // The event names the menu, while the dialog wants its position in the bar. A
                // submenu matches none of the bar's menus, so opening one dispatches nothing.
                if (bar->GetMenu(pos) == e.GetMenu()) m_dlg.DispatchMenuOpen(int(pos));
            }
        });
        m_frame->Bind(wxEVT_MENU, [this, alive](wxCommandEvent& e) {
            // Command turns the toolkit's id back into the dialog's; an id that gives 0 is not
            // passed on.
            if (*alive && Command(e.GetId())) m_dlg.DispatchCommand(Command(e.GetId()), BN_CLICKED, KCommandSource::Menu);
        });
        // The user's moves and maximising reach the dialog, so that it knows
        // where its window is and where it goes back to.
        m_frame->Bind(wxEVT_MOVE, [this, alive](wxMoveEvent& e) {
            e.Skip();
            if (!*alive) return;
            NoteMaximized();
            const wxPoint p = m_frame->GetPosition();
            m_dlg.DispatchMove(p.x, p.y);
        });
        m_frame->Bind(wxEVT_MAXIMIZE, [this, alive](wxMaximizeEvent& e) {
            e.Skip();
            if (*alive) m_dlg.DispatchMaximized(true);
        });
        // Sync returns at once while there is no panel, so the icon can be set only after the
        // panel has been made.
        if (m_dlg.GetSmallIcon()) Sync(0, AspectIcon);
        if (m_dlg.IsMaximized()) m_frame->Maximize(true);
    }
    Alive alive = m_alive;
    m_panel->Bind(wxEVT_PAINT, [this, alive](wxPaintEvent& e) {
        if (*alive) m_bPainted = true;
        e.Skip();
    });
    m_panel->Bind(wxEVT_SIZE, [this, alive](wxSizeEvent& e) {
        e.Skip();
        if (!*alive) return;
        NoteMaximized();
        wxSize s = m_panel->GetClientSize();
        // The toolbar is placed by hand and not by a layout: it follows the panel's width and
        // keeps its own height.
        if (m_toolbar) m_toolbar->SetSize(0, 0, s.x, m_toolbar->GetSize().y);
        // A size that came from the dialog itself returns here as an event. Comparing first ends
        // that round trip, and just a real difference is dispatched.
        if (s.x != m_dlg.GetClientSize().cx || s.y != m_dlg.GetClientSize().cy) m_dlg.DispatchSize(s.x, s.y);
    });
    if (!(style & KDS_CHILD)) {
        // Pages pass their keys up to the sheet's frame.
    }
    // The order of the ids matters. A radio button joins the group opened by the last one made
    // with wxRB_GROUP, and Tab walks through the windows in the order of their creation.
    for (int id : m_dlg.GetControlIds()) MakeControl(*m_dlg.FindControl(id));
    if (!m_dlg.GetMenu().empty()) BuildMenuBar();
    if (m_dlg.HasToolbar()) BuildToolbar();
    ApplyTimers();
    return true;
}

namespace wxk {

// Takes ownership of a timer and puts off its deletion, because the call may come from that
// timer's own handler. The timer is stopped and marked at once, then kept in a list that the event
// loop clears later. A null timer is ignored.
void ReleaseTimer(std::unique_ptr<DialogTimer> timer) {
    if (!timer) return;
    timer->Stop();
    timer->MarkReleased();
    // Never destroyed itself: what is left at exit is not deleted after the
    // toolkit has gone.
    static auto* released = new std::vector<std::unique_ptr<DialogTimer>>;
    static bool pending = false;
    released->push_back(std::move(timer));
    // One queued round serves the timers released before it runs. Without an application there is
    // no loop to queue on, and the timer simply stays in the list.
    if (pending || !wxTheApp) return;
    pending = true;
    wxTheApp->CallAfter([] {
        pending = false;
        // A modal run opened from a timer's handler lets idle time come while
        // that timer is still inside its Notify: it stays for the next round.
        std::erase_if(*released, [](const std::unique_ptr<DialogTimer>& t) { return !t->IsFiring(); });
    });
}

}  // namespace wxk

void KWxPeer::ReleaseTimers() {
    for (auto& [id, timer] : m_timers) wxk::ReleaseTimer(std::move(timer));
    m_timers.clear();
}

// Takes the window down; a second call finds neither frame nor panel and returns after the detach.
// The alive flag falls before anything is hidden or destroyed, so the events raised on the way do
// not reach the dialog. The pointers are cleared at the end because the toolkit owns the windows
// and deletes them itself.
void KWxPeer::Destroy() {
    KClockTimers::Detach(m_dlg);
    if (!m_panel && !m_frame) return;
    *m_alive = false;
    ReleaseTimers();
    if (m_loop) {
        // The loop belongs to a RunModal that is still on the stack. It is only asked to leave,
        // and it does so once the current handler has returned.
        m_loop->ScheduleExit(m_dlg.GetResult());
    }
    for (auto& [id, w] : m_windows) {
        // A frame's children live until the toolkit deletes the frame, which may be after the
        // dialog's grid has gone. They let go of the grid now.
        if (auto* g = dynamic_cast<GridWindow*>(w)) g->SetGrid(nullptr);
    }
    // These are plain pointers. The windows are children of the frame or panel and are deleted
    // together with it.
    m_windows.clear();
    m_toolbar = nullptr;
    if (m_frame) {
        m_frame->Hide();
        m_frame->Destroy();
    } else if (m_panel) {
        m_panel->Hide();
        m_panel->Destroy();
    }
    m_frame = nullptr;
    m_panel = nullptr;
    // The end of the main window is the end of the program's loop, so RunMainLoop returns after
    // this.
    if (&m_dlg == g_pMainWindow && wxTheApp) {
        g_pMainWindow = nullptr;
        wxTheApp->ExitMainLoop();
    }
}

void KWxPeer::Show(bool show) {
    if (m_frame) {
        if (show) {
            KPoint p = m_dlg.GetPosition();
            // A position of exactly (0, 0) counts as "none given" and the window is centred.
            // Center writes the new position back to the dialog, so a later Show leaves the window
            // where it is; a position such as (10, 0) is kept.
            if (p.x == 0 && p.y == 0) Center();
        }
        m_frame->Show(show);
    } else if (m_panel) {
        m_panel->Show(show);
        // Pages share their parent's panel and may overlap, so the one shown is also brought to
        // the front.
        if (show) m_panel->Raise();
    }
}

// Runs a nested event loop until EndModal or Destroy ends it, then returns the dialog's result; a
// page, having no frame, gives -1. The disabler blocks input to the program's other top-level
// windows until this function returns. Work meant to happen during the run is queued beforehand,
// because loop.Run does not return until the run is over.
int KWxPeer::RunModal() {
    if (!m_frame) return -1;
    wxWindowDisabler disabler(m_frame);
    wxGUIEventLoop loop;
    m_loop = &loop;
    Alive alive = m_alive;
    // With the variable set and not empty, a picture of each modal window is saved there. Template
    // 120 shown as the third picture of the process gives window-120-3.png.
    if (const char* dir = std::getenv("TARSION_SHOT_DIR"); dir && *dir) {
        std::string path = FormatUtf8("%s/window-%d-%d.png", {dir, m_dlg.GetTemplateId(), ++g_nShot});
        wxTheApp->CallAfter([this, alive, path] {
            if (!*alive) return;
            KWx::ProcessEvents(150);
            // Processing events can run handlers that close this very dialog, so the flag is asked
            // again before the dialog is used.
            if (*alive) KWx::SavePng(m_dlg, path);
        });
    }
    if (KModalResponder responder = KModal::Take()) {
        wxTheApp->CallAfter([this, alive, responder] {
            if (!*alive) return;
            KWx::ProcessEvents(50);  // the window is mapped and painted first
            if (*alive) KRunResponder(m_dlg, responder);
        });
    }
    // The dialog may have ended itself before its loop existed. EndModal leaves a mark in that
    // case and the loop is not entered, as nothing would end it any more.
    if (!m_bEndPending) loop.Run();
    // The loop is a local variable, so the pointer to it is cleared before the function returns.
    m_loop = nullptr;
    m_bEndPending = false;
    return m_dlg.GetResult();
}

// The argument is not used, since RunModal reads the result from the dialog. With a loop running,
// the exit is scheduled and the current handler finishes first; without one, the request is kept
// for the next RunModal.
void KWxPeer::EndModal(int) {
    if (m_loop) m_loop->ScheduleExit(0);
    else m_bEndPending = true;
}

// Brings the window up to date while the program is busy in a handler. Only the events that
// refresh the display are let through: key presses, clicks and timer events stay queued, so they
// cannot start a second handler inside the caller.
void KWxPeer::Update(bool invalidate) {
    wxWindow* w = TopWindow();
    if (!w) return;
    if (invalidate) w->Refresh();
    w->Update();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

// A window restored from maximised sends only a size: the state is read
// from the frame before each size or move is passed on.
void KWxPeer::NoteMaximized() {
    // A minimised frame is left out, so the dialog keeps the state it was told before.
    if (m_frame && !m_frame->IsIconized()) m_dlg.DispatchMaximized(m_frame->IsMaximized());
}

void KWxPeer::Center() {
    if (m_frame) {
        if (m_frame->GetParent()) m_frame->CentreOnParent();
        else m_frame->CentreOnScreen();
        wxPoint p = m_frame->GetPosition();
        m_dlg.m_position = KPoint{p.x, p.y};
    }
}

// Gives the room inside a tab control, in the coordinates of the panel the control stands on. An
// id that is not a tab control gives an empty rectangle. A page already laid out is measured;
// before that, the room is computed from what the toolkit says it needs.
KRect KWxPeer::TabPageArea(int id) {
    auto* nb = dynamic_cast<wxNotebook*>(Control(id));
    if (!nb) return KRect();
    const wxPoint at = nb->GetPosition();
    const wxSize size = nb->GetSize();
    // Once the toolkit has laid the strip out, its page shows where.
    if (nb->GetPageCount() > 0) {
        const wxRect page = nb->GetPage(0)->GetRect();
        // A page of 20 pixels or less counts as not laid out yet. GetRight and GetBottom name the
        // last pixel inside, hence the + 1: a page at x = 2 and 100 wide has its last pixel at
        // 101, and the rectangle's right edge is 102.
        if (page.width > 20 && page.height > 20)
            return KRect{at.x + page.x, at.y + page.y, at.x + page.GetRight() + 1, at.y + page.GetBottom() + 1};
    }
    // Before that: the room the tabs and the border take, and the strip's
    // padding around its pages.
    constexpr int kPadding = 6;
    // The room is found by asking for the outer size of a 100 by 100 page. If that is 108 by 134,
    // a border takes 4 and side is 4 + 6 = 10; top is 34 - 4 + 6 + 1 = 37. A control at (10, 10)
    // of 300 by 200 then gives left 20, top 47, right 300 and bottom 200.
    const wxSize outer = nb->CalcSizeFromPage(wxSize(100, 100));
    const int side = std::max(0, (outer.x - 100) / 2) + kPadding;
    const int top = std::max(0, outer.y - 100 - (outer.x - 100) / 2) + kPadding + 1;
    return KRect{at.x + side, at.y + top, at.x + size.x - side, at.y + size.y - side};
}

// Enters the window under its control's id, which is how the Apply methods find it, and reports
// focus the user moves there. The event is skipped so that the toolkit still does its own focus
// work.
void KWxPeer::Bound(wxWindow* w, int id) {
    m_windows[id] = w;
    Alive alive = m_alive;
    w->Bind(wxEVT_SET_FOCUS, [this, alive, id](wxFocusEvent& e) {
        if (*alive) KSetFocusFromBackend(m_dlg, id);
        e.Skip();
    });
}

void KWxPeer::ApplyFont(KControl& c, wxWindow* w) {
    w->SetFont(ToFont(c.hasFont ? c.font : theDialogFont));
}

// Makes the window of one control. The switch creates it and binds its events, then it is
// registered, and the remaining state is brought over by the Apply methods. The sync scope covers
// the whole call, so filling the control is not taken for user input. Handlers that write to the
// control look it up by id again, and pass over one that is no longer there.
void KWxPeer::MakeControl(KControl& c) {
    SyncScope scope(m_nSyncing);
    const wxRect rect = PlaceOf(c);
    const int id = c.id;
    Alive alive = m_alive;
    wxWindow* w = nullptr;
    switch (c.kind) {
        case KCtlKind::Static: {
            // Keeps the dialog's rectangle when the label changes. Centring and right alignment
            // need this, because a window shrunk to its text has no room to align in.
            long s = wxST_NO_AUTORESIZE;
            if (c.style & KS_CENTER) s |= wxALIGN_CENTER_HORIZONTAL;
            else if (c.style & KS_RIGHT) s |= wxALIGN_RIGHT;
            if (c.style & (KS_SUNKEN | KS_BORDER)) s |= wxBORDER_SUNKEN;
            w = new wxStaticText(m_panel, wxID_ANY, Mnemonic(c.text, c.style), rect.GetPosition(), rect.GetSize(), s);
            break;
        }

        case KCtlKind::Group:
            w = new wxStaticBox(m_panel, wxID_ANY, Mnemonic(c.text, c.style), rect.GetPosition(), rect.GetSize());
            break;
        case KCtlKind::Button: {
            auto* b = new wxButton(m_panel, wxID_ANY, Mnemonic(c.text, c.style), rect.GetPosition(), rect.GetSize());
            if (c.style & KS_DEFAULT) b->SetDefault();
            b->Bind(wxEVT_BUTTON, [this, alive, id](wxCommandEvent&) {
                if (*alive) m_dlg.DispatchCommand(id, BN_CLICKED, KCommandSource::Control);
            });
            w = b;
            break;
        }
        case KCtlKind::IconButton:
            w = new IconButton(m_panel, rect, &c, alive, [this, alive, id] {
                if (*alive) m_dlg.DispatchCommand(id, BN_CLICKED, KCommandSource::Control);
            });
            break;
        case KCtlKind::Check: {
            if (c.style & KS_MULTILINE) {
                w = new MultiLineCheck(m_panel, rect, &c, alive, [this, alive, id] {
                    if (*alive) m_dlg.DispatchCommand(id, BN_CLICKED, KCommandSource::Control);
                });
                break;
            }
            auto* b = new wxCheckBox(m_panel, wxID_ANY, Mnemonic(c.text, c.style), rect.GetPosition(), rect.GetSize());
            b->SetValue(c.check != 0);
            b->Bind(wxEVT_CHECKBOX, [this, alive, id, b](wxCommandEvent&) {
                if (!*alive) return;
                // The new state is stored before the command goes out, so a handler that reads the
                // control finds what the user has just set. The other kinds keep the same order.
                if (KControl* k = m_dlg.FindControl(id)) k->check = b->GetValue() ? 1 : 0;
                m_dlg.DispatchCommand(id, BN_CLICKED, KCommandSource::Control);
            });
            w = b;
            break;
        }
        case KCtlKind::Radio: {
            // KS_GROUP opens a new group; the radio buttons made after this one without it join
            // the group, and the toolkit lets one of them be on at a time.
            auto* b = new wxRadioButton(m_panel, wxID_ANY, Mnemonic(c.text, c.style), rect.GetPosition(), rect.GetSize(),
                                        (c.style & KS_GROUP) ? wxRB_GROUP : 0);
            b->SetValue(c.check != 0);
            b->Bind(wxEVT_RADIOBUTTON, [this, alive, id](wxCommandEvent&) {
                if (!*alive) return;
                m_dlg.SetRadioChecked(id);
                m_dlg.DispatchCommand(id, BN_CLICKED, KCommandSource::Control);
            });
            w = b;
            break;
        }
        case KCtlKind::Edit: {
            long s = 0;
            if (c.style & KS_MULTILINE) s |= wxTE_MULTILINE;
            if ((c.style & KS_MULTILINE) && (c.style & KS_HSCROLL)) s |= wxHSCROLL;  // no wrapping
            if (c.style & KS_READONLY) s |= wxTE_READONLY;
            if (c.style & KS_PASSWORD) s |= wxTE_PASSWORD;
            if (c.style & KS_CENTER) s |= wxTE_CENTRE;
            else if (c.style & KS_RIGHT) s |= wxTE_RIGHT;
            // The text is given to the constructor, before the text handler is bound, so the first
            // filling is not reported as a change.
            auto* t = new wxTextCtrl(m_panel, wxID_ANY, EditToWx(c), rect.GetPosition(), rect.GetSize(), s);
            if (c.style & KS_NUMBER) {
                t->Bind(wxEVT_CHAR, [](wxKeyEvent& e) {
                    int k = e.GetKeyCode();
                    // Lets through digits, control characters such as Backspace and Enter, Delete,
                    // and the special keys above WXK_START such as the arrows. A '5' (53) passes,
                    // while an 'a' (97) is not skipped, so it goes no further and sounds the bell.
                    if ((k >= '0' && k <= '9') || k < WXK_SPACE || k == WXK_DELETE || k > WXK_START) e.Skip();
                    else wxBell();
                });
            }
            t->Bind(wxEVT_TEXT, [this, alive, id, t](wxCommandEvent&) {
                if (!*alive || Syncing()) return;
                if (KControl* k = m_dlg.FindControl(id)) k->text = EditFromWx(*k, t->GetValue());
                m_dlg.DispatchCommand(id, EN_CHANGE, KCommandSource::Control);
            });
            t->Bind(wxEVT_KILL_FOCUS, [this, alive, id](wxFocusEvent& e) {
                e.Skip();
                if (*alive) m_dlg.DispatchCommand(id, EN_KILLFOCUS, KCommandSource::Control);
            });
            w = t;
            break;
        }
        case KCtlKind::ListBox: {
            const bool extended = (c.style & KS_EXTENDEDSEL) != 0;
            long s = (extended ? wxLB_EXTENDED : wxLB_SINGLE) | wxLB_NEEDED_SB;
            auto* l = new wxListBox(m_panel, wxID_ANY, rect.GetPosition(), rect.GetSize(), 0, nullptr, s);
            if (extended) {
                // The item a click lands on becomes the caret; a plain or Ctrl
                // click also the start of the next Shift click's range.
                l->Bind(wxEVT_LEFT_DOWN, [this, alive, id, l](wxMouseEvent& e) {
                    e.Skip();
                    if (!*alive) return;
                    const int item = l->HitTest(e.GetPosition());
                    // Kept until the selection event that follows the click. A click below the
                    // last item gives a negative number, which neither the anchor nor the caret
                    // takes over.
                    m_listClick[id] = item;
                    if (KControl* k = m_dlg.FindControl(id); k && item >= 0 && !e.ShiftDown()) k->anchor = item;
                });
            }
            l->Bind(wxEVT_LISTBOX, [this, alive, id, l, extended](wxCommandEvent& e) {
                if (!*alive || Syncing()) return;
                KControl* k = m_dlg.FindControl(id);
                // A list with KS_NOSEL shows no selection: the toolkit's choice is undone at once
                // and no command is dispatched. The inner scope covers the event this change might
                // raise.
                if (k && (k->style & KS_NOSEL)) {
                    SyncScope inner(m_nSyncing);
                    l->SetSelection(wxNOT_FOUND);
                    return;
                }
                if (k && extended) {
                    // The whole selection is read again, since one click may change many items.
                    // With five items, of which 1 and 3 are chosen, the flags become 0, 1, 0, 1,
                    // 0.
                    k->selected.assign(k->items.size(), 0);
                    wxArrayInt chosen;
                    l->GetSelections(chosen);
                    for (int i : chosen) {
                        if (i >= 0 && i < int(k->selected.size())) k->selected[size_t(i)] = 1;
                    }
                    auto click = m_listClick.find(id);
                    // After a click the caret is the item clicked, even if a Ctrl click has just
                    // deselected it; otherwise, as with the keyboard, it is the event's item. The
                    // noted click is then erased, so that a later key press does not use it again.
                    const int caret = click != m_listClick.end() && click->second >= 0 ? click->second : e.GetSelection();
                    if (click != m_listClick.end()) m_listClick.erase(click);
                    if (caret >= 0 && caret < int(k->items.size())) k->sel = caret;
                } else if (k) {
                    k->sel = l->GetSelection();
                }
                m_dlg.DispatchCommand(id, LBN_SELCHANGE, KCommandSource::Control);
            });
            l->Bind(wxEVT_LISTBOX_DCLICK, [this, alive, id](wxCommandEvent&) {
                if (*alive) m_dlg.DispatchCommand(id, LBN_DBLCLK, KCommandSource::Control);
            });
            w = l;
            break;
        }
        case KCtlKind::DropList: {
            // The height is left to the toolkit, because the control's rectangle does not govern
            // it; a change of geometry treats it the same way.
            auto* ch = new wxChoice(m_panel, wxID_ANY, rect.GetPosition(), wxSize(rect.width, -1));
            ch->Bind(wxEVT_CHOICE, [this, alive, id, ch](wxCommandEvent&) {
                if (!*alive || Syncing()) return;
                if (KControl* k = m_dlg.FindControl(id)) k->sel = ch->GetSelection();
                m_dlg.DispatchCommand(id, CBN_SELCHANGE, KCommandSource::Control);
            });
            w = ch;
            break;
        }
        case KCtlKind::ComboEdit: {
            auto* cb = new wxComboBox(m_panel, wxID_ANY, ToWx(c.text), rect.GetPosition(), wxSize(rect.width, -1));
            cb->Bind(wxEVT_COMBOBOX, [this, alive, id, cb](wxCommandEvent&) {
                if (!*alive || Syncing()) return;
                if (KControl* k = m_dlg.FindControl(id)) {
                    k->sel = cb->GetSelection();
                    k->text = FromWx(cb->GetValue());
                }
                m_dlg.DispatchCommand(id, CBN_SELCHANGE, KCommandSource::Control);
            });
            cb->Bind(wxEVT_TEXT, [this, alive, id, cb](wxCommandEvent&) {
                if (!*alive || Syncing()) return;
                if (KControl* k = m_dlg.FindControl(id)) k->text = FromWx(cb->GetValue());
                m_dlg.DispatchCommand(id, CBN_EDITCHANGE, KCommandSource::Control);
            });
            w = cb;
            break;
        }
        case KCtlKind::Progress:
            w = new wxGauge(m_panel, wxID_ANY, std::max(1, c.rangeHi - c.rangeLo), rect.GetPosition(), rect.GetSize(),
                            wxGA_HORIZONTAL | wxGA_SMOOTH);
            break;
        case KCtlKind::Picture:
            w = new Picture(m_panel, rect, &c, alive);
            break;
        case KCtlKind::Report: {
            // The toolkit asks for texts whenever it draws rows, possibly after the peer has gone;
            // the answer is then an empty string.
            auto* r = new ReportList(m_panel, rect, wxLC_SINGLE_SEL | wxBORDER_SUNKEN, [this, alive, id](long item, long col) {
                return *alive ? m_dlg.GetReportText(id, int(item), int(col)) : CString();
            });
            r->Bind(wxEVT_LIST_ITEM_SELECTED, [this, alive, id](wxListEvent& e) {
                if (!*alive) return;
                // The choice is only recorded here; no command is dispatched for it.
                if (KControl* k = m_dlg.FindControl(id)) k->sel = int(e.GetIndex());
            });
            w = r;
            break;
        }
        case KCtlKind::Tree: {
            auto* t = new wxTreeCtrl(m_panel, wxID_ANY, rect.GetPosition(), rect.GetSize(),
                                     wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN);
            // The toolkit's tree has a single root. It stays hidden, and the dialog's own
            // top-level items become its children.
            t->AddRoot("");
            t->Bind(wxEVT_TREE_SEL_CHANGED, [this, alive, id, t](wxTreeEvent& e) {
                if (!*alive || Syncing()) return;
                auto it = m_treeHandles.find(e.GetItem());
                // An item without an entry in the map is passed on as handle 0.
                HTREEITEM h = it == m_treeHandles.end() ? 0 : it->second;
                m_dlg.TreeSelectItem(id, h, TVC_BYMOUSE);
                // What the tree shows follows the dialog's state (a handler may
                // have taken the highlight away).
                if (!*alive || Control(id) != t || m_treeDirty.count(id)) return;
                if (KControl* k = m_dlg.FindControl(id)) ApplyTreeHighlight(*k, t);
            });
            t->Bind(wxEVT_TREE_ITEM_EXPANDING, [this, alive, id](wxTreeEvent& e) {
                if (!*alive || Syncing()) return;
                auto it = m_treeHandles.find(e.GetItem());
                if (it == m_treeHandles.end()) return;
                KNotify n;
                n.code = TVN_ITEMEXPANDING;
                n.item = it->second;
                m_dlg.DispatchNotify(id, n);
                // The dialog is asked before the node opens, and a result other than 0 keeps it
                // shut. Otherwise the open state is stored, so that RebuildTree can open the same
                // node again.
                if (n.result != 0) {
                    e.Veto();
                    return;
                }
                if (KControl* k = m_dlg.FindControl(id)) {
                    // The handler may have deleted the node. Without this test the index operator
                    // would create an empty node under its handle.
                    if (k->nodes.count(n.item)) k->nodes[n.item].expanded = true;
                }
            });
            t->Bind(wxEVT_TREE_ITEM_COLLAPSED, [this, alive, id](wxTreeEvent& e) {
                if (!*alive || Syncing()) return;
                auto it = m_treeHandles.find(e.GetItem());
                KControl* k = m_dlg.FindControl(id);
                if (it != m_treeHandles.end() && k && k->nodes.count(it->second)) k->nodes[it->second].expanded = false;
            });
            // A click is reported before the tree moves its selection: the
            // handler sees the item that was selected until then.
            t->Bind(wxEVT_LEFT_DOWN, [this, alive, id](wxMouseEvent& e) {
                e.Skip();
                if (!*alive) return;
                KNotify n;
                n.code = NM_CLICK;
                n.item = m_dlg.TreeGetSelectedItem(id);
                m_dlg.DispatchNotify(id, n);
            });
            w = t;
            break;
        }
        case KCtlKind::Tab: {
            auto* nb = new wxNotebook(m_panel, wxID_ANY, rect.GetPosition(), rect.GetSize());
            nb->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this, alive, id](wxBookCtrlEvent& e) {
                if (!*alive || Syncing()) return;
                KNotify n;
                n.code = TCN_SELCHANGING;
                m_dlg.DispatchNotify(id, n);
                // A nonzero answer keeps the user on the present tab. The stored selection changes
                // only in the next handler, after the toolkit has switched.
                if (n.result != 0) e.Veto();
            });
            nb->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this, alive, id, nb](wxBookCtrlEvent&) {
                if (!*alive || Syncing()) return;
                if (KControl* k = m_dlg.FindControl(id)) k->sel = nb->GetSelection();
                KNotify n;
                n.code = TCN_SELCHANGE;
                m_dlg.DispatchNotify(id, n);
            });
            w = nb;
            break;
        }
        case KCtlKind::Spin:
            w = new SpinArrows(
                m_panel, rect, alive,
                [this, alive, id](bool up) {
                    if (*alive) m_dlg.DispatchSpin(id, up);
                },
                [this, alive, id] {
                    if (*alive) m_dlg.DispatchSpinEnd(id);
                });
            break;
        case KCtlKind::Grid: {
            auto* g = new GridWindow(m_panel, rect, c.grid, alive);
            g->m_onFocus = [this, alive, id] {
                if (*alive) KSetFocusFromBackend(m_dlg, id);
            };
            w = g;
            break;
        }
    }
    if (!w) return;
    // Registration comes before the Apply calls below, because they look the window up by id and
    // do nothing without it.
    Bound(w, id);
    ApplyFont(c, w);
    // The wrap is measured in the window's font, so it has to wait until the font is set.
    if (auto* st = dynamic_cast<wxStaticText*>(w)) ShowStaticText(st, c);
    if (c.kind == KCtlKind::Grid || c.kind == KCtlKind::Picture) {
        // The dialog font goes to the grid's cells, not to the window.
    }
    ApplyItems(c);
    ApplyControl(c, AspectRange);
    ApplyControl(c, AspectImage);
    ApplyControl(c, AspectTooltip);
    ApplyControl(c, AspectEnabled);
    ApplyControl(c, AspectVisible);
    // Here the rows are built at once, while a later change to the tree goes through the queued
    // rebuild of AspectTree.
    if (c.kind == KCtlKind::Tree) RebuildTree(c);
}

// Fills a control anew from the dialog's items or columns. The selection is set after the items,
// since replacing the items loses it. A kind that has no items matches no branch and is left as it
// is.
void KWxPeer::ApplyItems(KControl& c) {
    wxWindow* w = Control(c.id);
    if (!w) return;
    SyncScope scope(m_nSyncing);
    wxArrayString items;
    for (const CString& s : c.items) items.Add(ToWx(s));
    if (auto* l = dynamic_cast<wxListBox*>(w)) {
        l->Set(items);
        ApplyListSelection(c, l);
    } else if (auto* ch = dynamic_cast<wxChoice*>(w)) {
        ch->Set(items);
        ch->SetSelection(c.sel >= 0 && c.sel < int(c.items.size()) ? c.sel : wxNOT_FOUND);
    } else if (auto* cb = dynamic_cast<wxComboBox*>(w)) {
        cb->Set(items);
        if (c.sel >= 0 && c.sel < int(c.items.size())) cb->SetSelection(c.sel);
        cb->ChangeValue(ToWx(c.text));
    } else if (auto* nb = dynamic_cast<wxNotebook*>(w)) {
        while (nb->GetPageCount() > c.items.size()) nb->DeletePage(nb->GetPageCount() - 1);
        // Tabs already there are renamed in place and the missing ones are added, so the current
        // tab is not torn down. A new tab gets an empty panel because the notebook needs a page
        // for it.
        for (size_t i = 0; i < c.items.size(); ++i) {
            if (i < nb->GetPageCount()) nb->SetPageText(i, ToWx(c.items[i]));
            else nb->AddPage(new wxPanel(nb), ToWx(c.items[i]));
        }
        // ChangeSelection switches the tab without raising page events, unlike a switch by the
        // user.
        if (c.sel >= 0 && c.sel < int(nb->GetPageCount())) nb->ChangeSelection(size_t(c.sel));
    } else if (auto* r = dynamic_cast<ReportList*>(w)) {
        while (r->GetColumnCount() > int(c.columns.size())) r->DeleteColumn(r->GetColumnCount() - 1);
        // Surplus columns have been removed by now; the ones left are rewritten and the others
        // inserted. With two columns present and three wanted, 0 and 1 are updated and 2 is
        // inserted.
        for (size_t i = 0; i < c.columns.size(); ++i) {
            const auto& col = c.columns[i];
            wxListColumnFormat f = col.format == DT_CENTER ? wxLIST_FORMAT_CENTRE
                                   : col.format == DT_RIGHT ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT;
            if (int(i) < r->GetColumnCount()) {
                wxListItem item;
                item.SetText(ToWx(col.text));
                item.SetAlign(f);
                r->SetColumn(int(i), item);
                r->SetColumnWidth(int(i), col.width);
            } else {
                r->InsertColumn(long(i), ToWx(col.text), f, col.width);
            }
        }
        // The list holds no texts, just the number of rows. When the number stays the same, it is
        // the refresh that makes the visible rows ask for their texts again.
        if (r->GetItemCount() != c.itemCount) r->SetItemCount(c.itemCount);
        r->Refresh();
    }
}

void KWxPeer::ApplyListSelection(const KControl& c, wxListBox* l) {
    if (c.style & KS_EXTENDEDSEL) {
        // Both counts limit the loop, as the window may hold fewer items than the dialog when the
        // selection is applied. Items already in the right state are not touched, and a missing
        // flag counts as not selected.
        for (size_t i = 0; i < c.items.size() && i < l->GetCount(); ++i) {
            const bool on = i < c.selected.size() && c.selected[i];
            if (l->IsSelected(int(i)) != on) l->SetSelection(int(i), on);
        }
        if (c.sel >= 0 && c.sel < int(l->GetCount())) l->EnsureVisible(c.sel);
    } else if (c.sel >= 0 && c.sel < int(c.items.size())) {
        l->SetSelection(c.sel);
    } else {
        l->SetSelection(wxNOT_FOUND);
    }
}

// The selected item shows selected while it keeps its highlight; any other
// highlighted item shows highlighted the same way, apart from the selection.
// The caret without its highlight shows as a plain item (it stays the tree's
// selected item for the program).
void KWxPeer::ApplyTreeHighlight(const KControl& c, wxTreeCtrl* t) {
    // Every handle in m_treeItems must still be a node of the control, or at() throws. That is why
    // the callers stay away while a rebuild is pending, and why RebuildTree fills the map from the
    // nodes before calling this.
    SyncScope scope(m_nSyncing);
    auto& items = m_treeItems[c.id];
    for (auto& [h, wid] : items) {
        const KControl::TreeNode& node = c.nodes.at(h);
        t->SetItemDropHighlight(wid, node.highlight && h != c.treeSel);
    }
    // A selection of 0, or one without a row in the tree, is not found here; nothing is then shown
    // as selected.
    auto caret = items.find(c.treeSel);
    const bool shown = caret != items.end() && c.nodes.at(c.treeSel).highlight;
    if (shown) t->SelectItem(caret->second);
    else t->UnselectAll();
}

// Throws away the rows and appends them again from the dialog's nodes, parents before children.
// Both maps are refilled on the way: handle by row for incoming events, row by handle for the
// dialog's changes. Freezing keeps the half-built tree off the screen.
void KWxPeer::RebuildTree(KControl& c) {
    auto* t = dynamic_cast<wxTreeCtrl*>(Control(c.id));
    if (!t) return;
    SyncScope scope(m_nSyncing);
    t->Freeze();
    t->DeleteChildren(t->GetRootItem());
    for (auto it = m_treeHandles.begin(); it != m_treeHandles.end();) it = m_treeHandles.erase(it);
    auto& items = m_treeItems[c.id];
    items.clear();
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<void(const wxTreeItemId&, const std::vector<HTREEITEM>&)> add =
        [&](const wxTreeItemId& parent, const std::vector<HTREEITEM>& children) {
            for (HTREEITEM h : children) {
                const KControl::TreeNode& node = c.nodes.at(h);
                wxTreeItemId wid = t->AppendItem(parent, ToWx(node.text));
                m_treeHandles[wid] = h;
                items[h] = wid;
                // Gives the node its expand button although it has no children yet. Opening it
                // raises the expanding event, in which the dialog can add them.
                if (node.childrenHint && node.children.empty()) t->SetItemHasChildren(wid, true);
                add(wid, node.children);
            }
        };
    add(t->GetRootItem(), c.roots);
    // Nodes are opened in a second pass, when their children exist. The expanding events this
    // raises are ignored because of the sync scope.
    for (auto& [h, wid] : items) {
        const KControl::TreeNode& node = c.nodes.at(h);
        if (node.expanded && !node.children.empty()) t->Expand(wid);
        t->SetItemBold(wid, false);
    }
    ApplyTreeHighlight(c, t);
    t->Thaw();
    if (c.treeSel && items.count(c.treeSel)) {
        // Scrolled to once the toolkit has laid the rows out.
        Alive alive = m_alive;
        wxTreeItemId shown = items[c.treeSel];
        wxTheApp->CallAfter([alive, t, shown] {
            if (*alive) t->EnsureVisible(shown);
        });
    }
}

// Carries one aspect of a control's state to its window, acting by the window's class where kinds
// differ. It does nothing for a control without a window. The sync scope keeps these changes from
// coming back as user input.
void KWxPeer::ApplyControl(KControl& c, int aspect) {
    wxWindow* w = Control(c.id);
    if (!w) return;
    SyncScope scope(m_nSyncing);
    switch (aspect) {
        case AspectText:
            // ChangeValue replaces the text without raising a text event, so the dialog does not
            // hear of its own change.
            if (auto* t = dynamic_cast<wxTextCtrl*>(w)) t->ChangeValue(EditToWx(c));
            else if (auto* cb = dynamic_cast<wxComboBox*>(w)) cb->ChangeValue(ToWx(c.text));
            else if (auto* ib = dynamic_cast<IconButton*>(w)) ib->Refit();
            else if (auto* st = dynamic_cast<wxStaticText*>(w)) ShowStaticText(st, c);
            else if (dynamic_cast<MultiLineCheck*>(w)) w->Refresh();
            else if (dynamic_cast<wxChoice*>(w) || dynamic_cast<wxListBox*>(w)) {
            } else w->SetLabel(Mnemonic(c.text, c.style));
            break;
        case AspectEnabled:
            w->Enable(c.enabled);
            w->Refresh();
            break;
        case AspectVisible:
            w->Show(c.visible);
            break;
        case AspectCheck:
            if (auto* b = dynamic_cast<wxCheckBox*>(w)) b->SetValue(c.check != 0);
            else if (auto* r = dynamic_cast<wxRadioButton*>(w)) {
                if (c.check) r->SetValue(true);
                else if (r->GetValue()) r->SetValue(false);
            } else w->Refresh();
            break;
        case AspectItems:
            ApplyItems(c);
            break;
        case AspectSelection:
            if (auto* l = dynamic_cast<wxListBox*>(w)) {
                ApplyListSelection(c, l);
            } else if (auto* ch = dynamic_cast<wxChoice*>(w)) {
                ch->SetSelection(c.sel >= 0 ? c.sel : wxNOT_FOUND);
            } else if (auto* cb = dynamic_cast<wxComboBox*>(w)) {
                if (c.sel >= 0) cb->SetSelection(c.sel);
                cb->ChangeValue(ToWx(c.text));
            } else if (auto* nb = dynamic_cast<wxNotebook*>(w)) {
                if (c.sel >= 0 && c.sel < int(nb->GetPageCount())) nb->ChangeSelection(size_t(c.sel));
            } else if (auto* t = dynamic_cast<wxTreeCtrl*>(w)) {
                // The rows may not match the nodes until the pending rebuild has run, and that
                // rebuild applies the highlight itself.
                if (m_treeDirty.count(c.id)) break;
                ApplyTreeHighlight(c, t);
            }
            break;
        case AspectRange:
            if (auto* g = dynamic_cast<wxGauge*>(w)) {
                g->SetRange(std::max(1, c.rangeHi - c.rangeLo));
                // The gauge counts from 0, so the low end is taken off both numbers: a range of 10
                // to 60 with position 35 gives a gauge of 50 standing at 25. A position outside
                // the range is held at its nearer end, and an empty range counts as 1.
                g->SetValue(std::clamp(c.pos - c.rangeLo, 0, std::max(1, c.rangeHi - c.rangeLo)));
            }
            break;
        case AspectImage:
            if (auto* p = dynamic_cast<Picture*>(w)) p->Reload();
            else w->Refresh();
            break;
        case AspectFont:
            ApplyFont(c, w);
            if (auto* st = dynamic_cast<wxStaticText*>(w)) ShowStaticText(st, c);
            w->Refresh();
            break;
        case AspectTooltip:
            if (!c.tooltip.empty()) w->SetToolTip(ToWx(c.tooltip));
            else w->UnsetToolTip();
            break;
        case AspectGeometry: {
            const wxRect r = PlaceOf(c);
            w->SetSize(r.x, r.y, r.width, c.kind == KCtlKind::DropList || c.kind == KCtlKind::ComboEdit ? -1 : r.height);
            // A new width breaks the lines elsewhere, so the text is set and wrapped again.
            if (auto* st = dynamic_cast<wxStaticText*>(w)) ShowStaticText(st, c);
            break;
        }
        case AspectTree:
            if (!m_treeDirty.count(c.id)) {
                // Many inserts in a row are built once, when the loop is idle.
                m_treeDirty.insert(c.id);
                Alive alive = m_alive;
                int id = c.id;
                wxTheApp->CallAfter([this, alive, id] {
                    if (!*alive) return;
                    // The mark is removed before the rebuild, so a change made from then on queues
                    // a new one. The control is looked up by id because it may have been removed
                    // while the call was waiting.
                    m_treeDirty.erase(id);
                    if (KControl* k = m_dlg.FindControl(id)) RebuildTree(*k);
                });
            }
            break;
        case AspectGrid:
            if (auto* g = dynamic_cast<GridWindow*>(w)) g->SetGrid(c.grid);
            break;
        case AspectFocus:
            w->SetFocus();
            break;
        default:
            break;
    }
}

// The way by which changes of the dialog's state reach the window. Aspects of the window as a
// whole are dealt with in the switch and return there; what is left concerns the control with the
// given id. Without a panel, which is the case before Create and after Destroy, the call does
// nothing.
void KWxPeer::Sync(int id, int aspect) {
    if (!m_panel) return;
    switch (aspect) {
        case AspectCaption:
            if (m_frame) m_frame->SetTitle(ToWx(m_dlg.GetWindowText()));
            return;
        case AspectSize:
            if (m_frame) m_frame->SetClientSize(m_dlg.GetClientSize().cx, m_dlg.GetClientSize().cy);
            else m_panel->SetSize(m_dlg.GetClientSize().cx, m_dlg.GetClientSize().cy);
            return;
        case AspectPosition:
            if (m_frame) m_frame->Move(m_dlg.GetPosition().x, m_dlg.GetPosition().y);
            else m_panel->Move(m_dlg.GetPosition().x, m_dlg.GetPosition().y);
            return;
        case AspectMenu:
            // An id of 0 stands for the whole menu, another id for a single item; the toolbar
            // follows the same rule.
            if (id == 0) BuildMenuBar();
            else ApplyMenuItem(id);
            return;
        case AspectToolbar:
            if (id == 0) BuildToolbar();
            else ApplyTool(id);
            return;
        case AspectTimers:
            ApplyTimers();
            return;
        case AspectToolTips:
            if (m_toolbar) {
                for (const KTool& tool : m_dlg.GetTools()) {
                    if (tool.id) m_toolbar->SetToolShortHelp(FindWxId(tool.id), ToWx(m_dlg.ToolTipFor(tool.id)));
                }
            }
            return;
        case AspectIcon:
            if (m_frame && m_dlg.GetSmallIcon()) {
                if (const wxBitmap* b = IconBitmap(m_dlg.GetSmallIcon(), 16)) {
                    wxIcon icon;
                    icon.CopyFromBitmap(*b);
                    m_frame->SetIcon(icon);
                }
            }
            return;
        case AspectMaximized:
            // The dialog's state may have come from the frame's own event. Comparing first avoids
            // maximising or restoring the frame a second time.
            if (m_frame && m_frame->IsMaximized() != m_dlg.IsMaximized()) m_frame->Maximize(m_dlg.IsMaximized());
            return;
        case AspectRaise:
            if (m_frame) {
                // Raising does not bring back a minimised window, so it is restored first.
                if (m_frame->IsIconized()) m_frame->Iconize(false);
                m_frame->Show();
                m_frame->Raise();
            }
            return;
        case AspectTopMost:
            if (m_frame) {
                long s = m_frame->GetWindowStyleFlag();
                m_frame->SetWindowStyleFlag(m_dlg.IsTopMost() ? (s | wxSTAY_ON_TOP) : (s & ~long(wxSTAY_ON_TOP)));
            }
            return;
        default:
            break;
    }
    KControl* c = m_dlg.FindControl(id);
    if (!c) return;
    // A control added after Create gets its window here. MakeControl brings its state over, so the
    // aspect asked for needs no further call.
    if (!Control(id)) {
        MakeControl(*c);
        return;
    }
    ApplyControl(*c, aspect);
}

void KWxPeer::BuildMenuBar() {
    if (!m_frame) return;
    const auto& menu = m_dlg.GetMenu();
    if (menu.empty()) return;
    // Fills one menu and calls itself for submenus. An entry becomes a check item only if it is
    // checked now; ApplyMenuItem converts a plain one when it first needs a check.
    std::function<void(wxMenu*, const std::vector<KMenuItem>&)> fill = [&](wxMenu* m, const std::vector<KMenuItem>& items) {
        for (const KMenuItem& item : items) {
            if (item.separator) m->AppendSeparator();
            else if (!item.popup.empty()) {
                auto* sub = new wxMenu;
                fill(sub, item.popup);
                m->AppendSubMenu(sub, ToWx(item.text));
            } else {
                wxMenuItem* mi = m->Append(WxId(item.id), ToWx(item.text), wxEmptyString,
                                           item.check ? wxITEM_CHECK : wxITEM_NORMAL);
                if (item.check) mi->Check(true);
                mi->Enable(item.enabled);
            }
        }
    };
    wxMenuBar* bar = m_frame->GetMenuBar();
    // With as many popups as before, the bar stays and just its titles are renewed; single items
    // are kept up to date by ApplyMenuItem. Another number of popups leads to a new bar.
    if (bar && bar->GetMenuCount() == menu.size()) {
        for (size_t pos = 0; pos < menu.size(); ++pos) bar->SetMenuLabel(pos, ToWx(menu[pos].text));
        return;
    }
    bar = new wxMenuBar;
    for (const KMenuItem& popup : menu) {
        auto* m = new wxMenu;
        fill(m, popup.popup);
        bar->Append(m, ToWx(popup.text));
    }
    // The size is read before the bar goes in. A menu bar takes room from the contents, and the
    // size event may tell the dialog of that smaller area; the wanted size is then set again.
    const KSize size = m_dlg.GetClientSize();
    m_frame->SetMenuBar(bar);
    m_frame->SetClientSize(size.cx, size.cy);
}

void KWxPeer::ApplyMenuItem(int id) {
    wxMenuBar* bar = MenuBar();
    const KMenuItem* item = m_dlg.FindMenuItem(id);
    if (!bar || !item) return;
    wxMenu* owner = nullptr;
    wxMenuItem* mi = bar->FindItem(FindWxId(id), &owner);
    if (!mi || !owner) return;
    if (item->check && !mi->IsCheckable()) {
        // A plain item that now shows a check becomes a check item in place.
        size_t pos = 0;
        // The place is counted first, so the new item can go where the old one was: for the third
        // item pos is 2.
        for (wxMenuItem* each : owner->GetMenuItems()) {
            if (each == mi) break;
            ++pos;
        }
        // This deletes the old item, so mi points to nothing until Insert returns its replacement.
        owner->Destroy(mi);
        mi = owner->Insert(pos, WxId(id), ToWx(item->text), wxEmptyString, wxITEM_CHECK);
    }
    if (mi->GetItemLabel() != ToWx(item->text)) mi->SetItemLabel(ToWx(item->text));
    mi->Enable(item->enabled);
    // Only a check item may be given a check; a plain item that needs none is left plain.
    if (mi->IsCheckable()) mi->Check(item->check != 0);
}

// The toolbar is made on the first call. Later calls just show or hide it, while changes to single
// tools go through ApplyTool.
void KWxPeer::BuildToolbar() {
    if (!m_dlg.HasToolbar()) return;
    if (!m_toolbar) {
        const KToolbarTemplate* t = KTemplates::FindToolbar(0) ? nullptr : nullptr;
        (void)t;
        m_toolbar = new wxToolBar(m_panel, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                  wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER);
        int size = 16;
        for (const KTool& tool : m_dlg.GetTools()) {
            // The widest icon sets the size for the whole bar, with 16 as the least: widths of 16,
            // 24 and 20 give 24. The icons are then asked for again at that size.
            if (tool.id && IconBitmap(tool.icon)) size = std::max(size, IconBitmap(tool.icon)->GetWidth());
        }
        m_toolbar->SetToolBitmapSize(wxSize(size, size));
        for (const KTool& tool : m_dlg.GetTools()) {
            if (!tool.id) {
                m_toolbar->AddSeparator();
                continue;
            }
            const wxBitmap* b = IconBitmap(tool.icon, size);
            // A tool without an icon gets a bitmap of the common size, so it still has its place
            // in the bar.
            wxBitmap bmp = b ? *b : wxBitmap(size, size);
            m_toolbar->AddTool(WxId(tool.id), wxEmptyString, bmp, ToWx(m_dlg.ToolTipFor(tool.id)));
        }
        // The tools take effect with this call, so it has to follow the last AddTool and precede
        // the question for the best size.
        m_toolbar->Realize();
        Alive alive = m_alive;
        m_toolbar->Bind(wxEVT_TOOL, [this, alive](wxCommandEvent& e) {
            if (*alive && Command(e.GetId())) m_dlg.DispatchCommand(Command(e.GetId()), BN_CLICKED, KCommandSource::Toolbar);
        });
        wxSize best = m_toolbar->GetBestSize();
        m_toolbar->SetSize(0, 0, std::max(best.x, m_panel->GetClientSize().x), best.y);
        // The dialog is told the toolbar's own best size, and not the width stretched to the
        // panel.
        m_dlg.SetToolbarSize(KSize{best.x, best.y});
        for (const KTool& tool : m_dlg.GetTools()) {
            if (tool.id) ApplyTool(tool.id);
        }
    }
    m_toolbar->Show(m_dlg.IsToolbarVisible());
}

void KWxPeer::ApplyTool(int id) {
    if (!m_toolbar) return;
    m_toolbar->EnableTool(FindWxId(id), m_dlg.IsToolEnabled(id));
}

// Brings the running timers in line with the ones the dialog wants: those no longer wanted are
// released, missing ones are made, and the present settings are applied to the wanted ones.
// Letting go of a held clock needs another call, which detaches the dialog from it and makes
// toolkit timers again.
void KWxPeer::ApplyTimers() {
    // While a test holds the program clock, the window's timers fire from it.
    if (KClock::IsHeld()) {
        ReleaseTimers();
        KClockTimers::Attach(m_dlg);
        return;
    }
    KClockTimers::Detach(m_dlg);
    const auto& wanted = m_dlg.m_timers;
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (!wanted.count(it->first)) {
            // The call may come from this timer's own handler, so it is released for later
            // deletion and not deleted here.
            wxk::ReleaseTimer(std::move(it->second));
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [id, timer] : wanted) {
        auto& real = m_timers[id];
        if (!real) real = std::make_unique<DialogTimer>(m_dlg, id, m_alive);
        real->Apply(timer);
    }
}

// Offers a key to the dialog first as a key press and then as a typed character; if neither is
// taken, it goes on to the focused control. A key the dialog takes is not skipped, so the control
// does not see it.
void KWxPeer::OnCharHook(wxKeyEvent& e) {
    const int vk = ToVirtualKey(e.GetKeyCode());
    unsigned mods = 0;
    if (e.ShiftDown()) mods |= KMOD_SHIFT;
    if (e.ControlDown()) mods |= KMOD_CTRL;
    if (e.AltDown()) mods |= KMOD_ALT;
    // Tab is left to the toolkit, which moves the focus from control to control with it.
    if (vk == VK_TAB) {
        e.Skip();
        return;
    }
    if (vk && m_dlg.DispatchKeyDown(vk, mods)) return;
    wxChar ch = e.GetUnicodeKey();
    // Characters below 32 and those typed with Ctrl or Alt are not text, so Escape or Ctrl+A is
    // offered as a key press only.
    if (ch != WXK_NONE && ch >= 32 && !(mods & (KMOD_CTRL | KMOD_ALT))) {
        if (m_dlg.DispatchChar(char16_t(ch))) return;
    }
    e.Skip();
}

// ---------------------------------------------------------------------------
// Splash

namespace {

// A borderless frame with one canvas that paints a bitmap and up to three texts, and that can be
// dragged with the mouse. Closing goes through the frame's close event, where the content's
// callback may refuse. Drop is the single place where the frame is given up; it clears both
// pointers, and the handlers test them besides the alive flag.
class WxSplash : public KSplashPeer {
public:
    WxSplash(const KSplashContent& content, const wxBitmap& bitmap)
        : m_content(content), m_bitmap(bitmap), m_alive(std::make_shared<bool>(true)) {
        // A frame the user cannot resize gets its size after it is made (given
        // to the constructor it stays one pixel wide here).
        m_frame = new wxFrame(nullptr, wxID_ANY, "Tarsion", wxDefaultPosition, wxDefaultSize,
                              wxFRAME_NO_TASKBAR | wxBORDER_NONE | wxSTAY_ON_TOP);
        m_canvas = new wxWindow(m_frame, wxID_ANY, wxPoint(0, 0), bitmap.GetSize());
        m_canvas->SetMinSize(bitmap.GetSize());
        m_frame->SetClientSize(bitmap.GetSize());
        m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
        // The windows go some time after this object: every handler first asks
        // whether it still lives.
        Alive alive = m_alive;
        m_canvas->Bind(wxEVT_PAINT, [this, alive](wxPaintEvent& e) {
            // The window painted is the event's own: this object may be gone.
            wxPaintDC dc(static_cast<wxWindow*>(e.GetEventObject()));
            // The paint DC above is made in any case, because a paint event has to be answered
            // with one; drawing happens only while the object lives.
            if (*alive && m_canvas) Paint(dc);
        });
        m_frame->Bind(wxEVT_CLOSE_WINDOW, [this, alive](wxCloseEvent& e) {
            if (!*alive || !m_frame) {
                e.Skip();
                return;
            }
            // Without a callback closing is allowed. A refusal counts only while the event can be
            // vetoed, so a forced close goes through.
            bool allowed = !m_content.closeAllowed || m_content.closeAllowed();
            if (!allowed && e.CanVeto()) {
                e.Veto();  // only the program closes the splash
                return;
            }
            Drop();
        });
        m_canvas->Bind(wxEVT_LEFT_DOWN, [this, alive](wxMouseEvent& e) {
            if (!*alive || !m_canvas) return;
            // Kept in screen coordinates, because the canvas moves together with the frame and its
            // own coordinates would shift during the drag.
            m_dragFrom = m_canvas->ClientToScreen(e.GetPosition());
            m_canvas->CaptureMouse();
        });
        m_canvas->Bind(wxEVT_MOTION, [this, alive](wxMouseEvent& e) {
            if (!*alive || !m_canvas || !m_canvas->HasCapture() || !e.LeftIsDown()) return;
            wxPoint now = m_canvas->ClientToScreen(e.GetPosition());
            // The frame moves by the step since the last event: from (500, 400) to (510, 395) it
            // goes 10 to the right and 5 up. The start point then moves along, so the next step is
            // not counted twice.
            m_frame->Move(m_frame->GetPosition() + (now - m_dragFrom));
            m_dragFrom = now;
        });
        m_canvas->Bind(wxEVT_LEFT_UP, [this, alive](wxMouseEvent&) {
            if (*alive && m_canvas && m_canvas->HasCapture()) m_canvas->ReleaseMouse();
        });
        m_frame->CentreOnScreen();
        m_frame->Show();
        m_frame->Update();
    }
    ~WxSplash() override {
        *m_alive = false;
        Drop();
    }
    void Close() override {
        // The unforced close can be vetoed, so closeAllowed has its say here as well, and the
        // splash may still be shown afterwards.
        if (m_frame) m_frame->Close(false);
    }
    bool IsShown() const override { return m_frame && m_frame->IsShown(); }
    wxFrame* Frame() const { return m_frame; }

private:
    void Drop() {
        if (!m_frame) return;
        // The mouse has to be released before the window goes, since the toolkit does not allow a
        // window to be destroyed while it holds the capture.
        if (m_canvas && m_canvas->HasCapture()) m_canvas->ReleaseMouse();
        m_frame->Hide();
        m_frame->Destroy();
        m_frame = nullptr;
        m_canvas = nullptr;
    }

    void Paint(wxDC& dc) {
        dc.DrawBitmap(m_bitmap, 0, 0);
        const KRect& r = m_content.textRect;
        // Content without room for text shows the picture alone.
        if (r.Width() < 1 || r.Height() < 1) return;
        wxFont font = *wxNORMAL_FONT;
        font.SetPixelSize(wxSize(0, 14));
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        wxString l1 = ToWx(m_content.lines[0]), l2 = ToWx(m_content.lines[1]), l3 = ToWx(m_content.lines[2]);
        // An empty first line is measured as "X", so the third text still starts one row down and
        // does not rise into the first row.
        wxSize s1 = dc.GetTextExtent(l1.empty() ? wxString("X") : l1);
        dc.DrawText(l1, r.left, r.top);
        // Right-aligned by its measured width: with the right edge at 300 and a text 60 wide, it
        // starts at 240.
        dc.DrawText(l2, r.right - dc.GetTextExtent(l2).x, r.top);
        dc.DrawText(l3, r.left, r.top + s1.y);
    }

    KSplashContent m_content;
    wxBitmap m_bitmap;
    Alive m_alive;
    wxFrame* m_frame = nullptr;
    wxWindow* m_canvas = nullptr;
    wxPoint m_dragFrom;
};

class KWxBackend : public KBackend {
public:
    std::unique_ptr<KDialogPeer> CreatePeer(CDialog& dlg) override { return std::make_unique<KWxPeer>(dlg); }
    void SetWaitCursor(bool on) override {
        if (on) wxBeginBusyCursor();
        else if (wxIsBusy()) wxEndBusyCursor();
    }
    bool ShellOpen(const std::string& path, const std::string& workDir) override { return SpawnOpener(path, workDir); }
    void Beep() override { wxBell(); }
    void PumpEvents(int ms) override { KWx::ProcessEvents(ms); }
    // Takes the picture from the path if one is given, otherwise from the bitmap id. A null result
    // means that there is no picture to show; the toolkit's own message about a failed load is
    // kept quiet until the function returns.
    std::unique_ptr<KSplashPeer> CreateSplash(const KSplashContent& content) override {
        wxImage image;
        wxLogNull quiet;
        if (!content.bitmapPath.empty()) {
            if (!image.LoadFile(wxString::FromUTF8(content.bitmapPath))) return nullptr;
        } else if (const wxBitmap* b = IconBitmap(content.bitmapId)) {
            image = b->ConvertToImage();
        } else {
            return nullptr;
        }
        return std::make_unique<WxSplash>(content, wxBitmap(image));
    }
    bool IsHeadless() const override { return false; }
    bool CanDecodePicture(const std::string& path) override { return DecodePicture(path, nullptr); }
    std::vector<CString> FontFamilies() override {
        std::vector<CString> families;
        for (const wxString& face : wxFontEnumerator::GetFacenames()) {
            if (!face.empty() && face[0] != '@') families.push_back(FromWx(face));  // not the vertical variants
        }
        // Sorting without regard to case brings equal names together. That is needed for the next
        // step, because std::unique compares neighbours only: "Arial" and "arial" become one
        // entry.
        std::sort(families.begin(), families.end(),
                  [](const CString& a, const CString& b) { return CStringEx(a).CompareNoCase(b) < 0; });
        families.erase(std::unique(families.begin(), families.end(),
                                   [](const CString& a, const CString& b) { return EqualsNoCase(a, b); }),
                       families.end());
        return families;
    }
    // A display that reports no resolution counts as 96.
    int ScreenDpi() override { return wxGetDisplayPPI().y > 0 ? wxGetDisplayPPI().y : 96; }
    // Deferred calls run from the event loop once it is idle, in the order
    // they were asked for.
    void Defer(std::function<void()> fn) override {
        m_deferred.push_back(std::move(fn));
        // Only the call that finds the queue empty posts a run; the ones after it are served by
        // that same run. Three calls in a row post one event.
        if (m_deferred.size() == 1 && wxTheApp) wxTheApp->CallAfter([this] { RunDeferred(); });
    }
    int RunDeferred() override {
        int run = 0;
        // The bound ends a run in which the functions keep deferring further ones, which would
        // otherwise hold up the event loop for good.
        while (!m_deferred.empty() && run < 100000) {
            // Taken out of the queue before it is called, because the function may itself call
            // Defer and so change the queue.
            std::function<void()> fn = std::move(m_deferred.front());
            m_deferred.pop_front();
            ++run;
            if (fn) fn();
        }
        return run;
    }

private:
    std::deque<std::function<void()>> m_deferred;
};

KWxBackend* g_pWxBackend = nullptr;

class KWxApp : public wxApp {
public:
    bool OnInit() override { return true; }
    int OnExit() override { return 0; }
    // The dialogs catch what their handlers throw; anything the layer itself
    // lets escape is printed and the program goes on.
    bool OnExceptionInMainLoop() override {
        try {
            // The toolkit calls this from inside its own catch block, so a bare throw raises the
            // same exception again and the handlers below can tell what it is. Returning true
            // keeps the loop running.
            throw;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Tarsion: unexpected error in the window layer: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "Tarsion: unexpected error in the window layer\n");
        }
        return true;
    }
};

// Takes the place of the toolkit's assertion box: the failure is counted for AssertCount and
// printed, and the program goes on.
void AssertHandler(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    ++g_nAsserts;
    std::fprintf(stderr, "Tarsion: toolkit assertion %s in %s (%s:%d): %s\n", cond.utf8_str().data(),
                 func.utf8_str().data(), file.utf8_str().data(), line, msg.utf8_str().data());
}

}  // namespace


namespace KWx {

// Brings the toolkit up and installs the backend; a repeated call while it is up returns true at
// once. The steps depend on each other: the application object is set before wxEntryStart, and the
// backend is announced last, when the toolkit can serve it. On failure the reason goes to why,
// which may be null.
bool Start(int& argc, char** argv, std::string* why) {
    if (g_pWxBackend) return true;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (why) *why = "no display (DISPLAY is not set)";
        return false;
    }
    // Set beforehand, because wxEntryStart uses the application object it finds. The toolkit
    // deletes it in wxEntryCleanup.
    wxApp::SetInstance(new KWxApp);
    if (!wxEntryStart(argc, argv)) {
        if (why) *why = "the toolkit could not open the display";
        return false;
    }
    wxSetAssertHandler(AssertHandler);
    // SetActiveTarget hands back the former log target, which now belongs to the caller and is
    // deleted here.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    // wxEntryStart does not call OnInit, so it is done by hand.
    wxTheApp->CallOnInit();
    g_pWxBackend = new KWxBackend;
    SetBackend(g_pWxBackend);
    return true;
}

// Undoes Start in reverse, and does nothing if the toolkit is not up. The backend is withdrawn
// before it is deleted, so the program does not keep a pointer to it, and the toolkit itself goes
// last.
void Stop() {
    if (!g_pWxBackend) return;
    StopWatchdog();
    SetBackend(nullptr);
    delete g_pWxBackend;
    g_pWxBackend = nullptr;
    wxk::ForgetGridPictures();  // no bitmap outlives the toolkit
    wxEntryCleanup();
}

bool IsStarted() { return g_pWxBackend != nullptr; }

// Shows the window and runs until its peer is destroyed, which ends the loop. Returns -1 if the
// toolkit is not started or the window has not been created yet.
int RunMainLoop(CDialog& mainWindow) {
    if (!wxTheApp || !mainWindow.IsWindowCreated()) return -1;
    g_pMainWindow = &mainWindow;
    if (KWxPeer* peer = KWxPeer::Of(mainWindow)) wxTheApp->SetTopWindow(peer->TopWindow());
    mainWindow.ShowWindow(true);
    return wxTheApp->MainLoop();
}

// Handles events for about the given number of milliseconds and makes at least one full pass, even
// for 0. A pass empties the event queue, runs posted calls and then gives idle time once, which
// also reaches the dialogs' idle handlers. Handlers run inside this call, so a caller must expect
// its dialog to be gone afterwards.
void ProcessEvents(int ms) {
    if (!wxTheApp) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    std::unique_ptr<wxGUIEventLoop> own;
    std::unique_ptr<wxEventLoopActivator> activator;
    // Outside a running loop a temporary one is made active. The activator is declared after the
    // loop and so destroyed before it, which restores the former state while the loop still
    // exists.
    if (!active) {
        own = std::make_unique<wxGUIEventLoop>();
        activator = std::make_unique<wxEventLoopActivator>(own.get());
        active = own.get();
    }
    do {
        while (active->Pending()) active->Dispatch();
        wxTheApp->ProcessPendingEvents();
        active->ProcessIdle();
        // The time is checked before the pause, so a call with 0 returns without sleeping.
        if (std::chrono::steady_clock::now() >= until) break;
        wxMilliSleep(5);
    } while (std::chrono::steady_clock::now() < until);
}

void CallAfter(std::function<void()> fn) {
    // Without an application there is no event loop to run the function, and it is dropped.
    if (wxTheApp) wxTheApp->CallAfter(std::move(fn));
}

int AssertCount() { return g_nAsserts; }

}  // namespace KWx
