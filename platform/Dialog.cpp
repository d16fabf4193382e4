/*
 * Holds the state of a dialog and its controls in memory and keeps a backend peer in step with it.
 * Setters change the KControl first and then call Sync, which passes the change on while a window
 * exists; input comes back through the Dispatch methods, which run the handlers inside Guarded.
 * DoModal and Create make the peer from the state, run OnInitDialog and leave the teardown to
 * fixed steps. Commands from menu, toolbar and keys pass UpdateCommand first. The DDX functions
 * carry values between fields and controls, and the wait cursor is counted so that it can be
 * nested.
 */
#include "platform/Dialog.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <typeinfo>

#include "foundation/Arrays.h"
#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/KError.h"
#include "platform/Backend.h"
#include "platform/Icons.h"
#include "platform/Texts.h"

namespace {

// A function static, so the sink exists at its first use whatever the order of static
// initialisation. SetErrorLog replaces it through the reference.
KErrorLog& ErrorLog() {
    static KErrorLog log = [](const CString& text) {
        std::string line = ToUtf8(text);
        std::fprintf(stderr, "Tarsion: %s\n", line.c_str());
    };
    return log;
}

// Depth of nested BeginWaitCursor calls; the backend is told on the way from 0 to 1 and back.
int g_nWaitDepth = 0;
// Above 0 while an error box is open. A failure in that time is still logged but opens no second
// box.
int g_nReporting = 0;
// The next id for controls that come with -1 or with an id already used. It counts down and is
// shared by all dialogs, so no generated id is handed out twice.
int g_nNextStaticId = -1000;

bool IsButtonKind(KCtlKind k) { return k == KCtlKind::Button || k == KCtlKind::IconButton; }
// The kinds whose entries live in items and itemData. Tabs belong to them, so InsertString,
// GetCount and SetCurSel work on a tab strip as well.
bool IsListKind(KCtlKind k) {
    return k == KCtlKind::ListBox || k == KCtlKind::DropList || k == KCtlKind::ComboEdit || k == KCtlKind::Tab;
}
// In these lists selected and anchor are kept in step with items; the other lists go by sel alone.
bool IsExtended(const KControl& c) { return c.kind == KCtlKind::ListBox && (c.style & KS_EXTENDEDSEL); }

// Runs a handler at the event boundary: whatever it throws is logged and
// reported, and the program goes on.
template <typename F>
bool Guarded(F&& f, const char* where) {
    // True is returned only when f ran to its end. Each clause writes the log before it opens the
    // box, so the message is kept even if the box cannot be shown.
    try {
        f();
        return true;
    } catch (const KX& e) {
        CString text = Format(u"An unexpected error occurred (%s, code %d).", where, e.GetCode());
        ErrorLog()(text);
        if (g_nReporting == 0) {
            ++g_nReporting;
            AppMessageBox(text, MB_OK | MB_ICONERROR);
            --g_nReporting;
        }
    } catch (const std::exception& e) {
        CString text = Format(u"An unexpected error occurred (%s: %s).", where, e.what());
        ErrorLog()(text);
        if (g_nReporting == 0) {
            ++g_nReporting;
            AppMessageBox(text, MB_OK | MB_ICONERROR);
            --g_nReporting;
        }
    } catch (...) {
        CString text = Format(u"An unexpected error occurred (%s).", where);
        ErrorLog()(text);
        if (g_nReporting == 0) {
            ++g_nReporting;
            AppMessageBox(text, MB_OK | MB_ICONERROR);
            --g_nReporting;
        }
    }
    return false;
}

int CompareItems(const CString& a, const CString& b) {
    // The copy is there because CompareNoCase is called on a CStringEx.
    CStringEx x(a);
    return x.CompareNoCase(b);
}

// A list's search: the first item after start that matches, going round past
// the end (from the top when start is negative); -1 when none does.
template <class Match>
int FindItemAfter(const std::vector<CString>& items, int start, Match match) {
    // With an empty list the loop does not run, so the modulo by 0 is not reached.
    const int n = int(items.size());
    for (int k = 1; k <= n; ++k) {
        // With 5 items and start 3 the order is 4, 0, 1, 2, 3: start itself is tested last. A
        // negative start counts as -1 and gives 0 to 4.
        int i = ((start < 0 ? -1 : start) + k) % n;
        if (match(items[size_t(i)])) return i;
    }
    return -1;
}

// Appends to the target without clearing it, so LoadMenu empties the menu first. The recursion
// ends at entries whose popup is empty.
void ConvertMenu(const std::vector<KMenuItemTemplate>& from, std::vector<KMenuItem>& to) {
    for (const auto& t : from) {
        KMenuItem item;
        item.id = t.id;
        item.text = t.text ? CString(t.text) : CString();
        // All three conditions are needed: an entry with id 0 that has a text or a popup is not a
        // separator.
        item.separator = t.id == 0 && t.text == nullptr && t.popup.empty();
        ConvertMenu(t.popup, item.popup);
        to.push_back(std::move(item));
    }
}

}  // namespace

KErrorLog SetErrorLog(KErrorLog log) {
    // A copy and not a reference, since the next statement overwrites the sink that the caller
    // gets back.
    KErrorLog old = ErrorLog();
    // An empty function brings back the output to stderr.
    ErrorLog() = log ? std::move(log) : KErrorLog([](const CString& text) {
        std::string line = ToUtf8(text);
        std::fprintf(stderr, "Tarsion: %s\n", line.c_str());
    });
    return old;
}

// ---------------------------------------------------------------------------
// Construction and lifetime

CDialog::CDialog(int templateId, CDialog* parent) : m_nTemplateId(templateId), m_pParent(parent) {
    // The result is not looked at. An unknown template leaves a dialog without controls, which
    // DoModal answers with -1.
    if (templateId != 0) BuildFromTemplate(templateId);
}

// The life flag is cleared first so that deferred calls do nothing from here on; then the pages,
// the link to the host and the peer go. This dialog's own OnDestroy is not run, as a virtual call
// would no longer reach the derived class.
CDialog::~CDialog() {
    *m_life = false;
    DestroyPages();
    // A page still listed loses its pointer to this host, or its own LeaveHost would later reach
    // into a destroyed object.
    for (CDialog* page : m_pages) page->m_pHost = nullptr;
    LeaveHost();
    if (m_pPeer) {
        m_pPeer->Destroy();
        m_pPeer.reset();
    }
}

// Position and size are converted separately, so two controls of equal template size get equal
// pixel sizes wherever they stand.
KRect CDialog::MapDialogRect(int x, int y, int cx, int cy) {
    int l = DluToPixelsX(x), t = DluToPixelsY(y);
    return KRect{l, t, l + DluToPixelsX(cx), t + DluToPixelsY(cy)};
}

// The templates' font gives 6 x 13 pixel base units: a horizontal unit is
// 1.5 pixels, a vertical one 1.625.
int CDialog::DluToPixelsX(int x) { return (x * 6 + 2) / 4; }
// Adding 4 before the division by 8 rounds to the nearest pixel: 14 units are 22.75 pixels, and
// (182 + 4) / 8 gives 23.
int CDialog::DluToPixelsY(int y) { return (y * 13 + 4) / 8; }

bool CDialog::BuildFromTemplate(int templateId) {
    const KDialogTemplate* t = KTemplates::FindDialog(templateId);
    // Nothing has been changed up to here, so an unknown id leaves the dialog as it was.
    if (!t) return false;
    m_nTemplateId = templateId;
    // The map owns the controls, so KControl pointers and references taken earlier are dead after
    // this.
    m_controls.clear();
    m_order.clear();
    m_strCaption = t->caption ? CString(t->caption) : CString();
    m_nDialogStyle = t->style;
    KRect r = MapDialogRect(0, 0, t->cx, t->cy);
    m_clientSize = KSize{r.Width(), r.Height()};
    for (const KControlTemplate& c : t->controls) {
        KControl& k = AddControl(c.kind, c.id, c.text ? CString(c.text) : CString(),
                                 MapDialogRect(c.x, c.y, c.cx, c.cy), c.style);
        // Set through the returned reference, because AddControl may have given the control
        // another id than the template's.
        k.icon = c.icon;
    }
    return true;
}

KControl& CDialog::AddControl(KCtlKind kind, int id, const CString& text, const KRect& rect, unsigned style) {
    // Ids are the keys of m_controls and have to be unique. Of two controls with id 100 the first
    // keeps it and the second gets a generated id such as -1000, so lookups by 100 find the first.
    if (id == -1 || m_controls.count(id)) id = g_nNextStaticId--;
    auto c = std::make_unique<KControl>();
    c->kind = kind;
    c->id = id;
    c->text = text;
    c->rect = rect;
    c->style = style;
    c->enabled = (style & KS_DISABLED) == 0;
    c->visible = (style & KS_HIDDEN) == 0;
    if (kind == KCtlKind::Grid) {
        // A grid control starts with a grid of its own; BindGrid can put one of the caller's in
        // its place.
        c->ownGrid = std::make_unique<CGridCtrl>();
        c->grid = c->ownGrid.get();
        ConnectGrid(id, *c->grid);
    }
    // The control lives on the heap, so the reference stays valid when the pointer moves into the
    // map and when more controls are added.
    KControl& ref = *c;
    m_controls[id] = std::move(c);
    // Keeps the order of creation, on which the radio groups and the search for the default button
    // depend.
    m_order.push_back(id);
    // While the template is being built there is no window to tell. A control added later is
    // announced by its geometry.
    if (m_bCreated) Sync(id, AspectGeometry);
    return ref;
}

int CDialog::DoModal() {
    // The template is looked up only for a dialog without controls, so one filled by AddControl
    // alone can run too.
    if (m_controls.empty() && m_nTemplateId != 0 && !KTemplates::FindDialog(m_nTemplateId)) return -1;
    m_bModal = true;
    m_bEnded = false;
    m_nResult = -1;
    m_pPeer = Backend().CreatePeer(*this);
    if (!m_pPeer || !m_pPeer->Create()) {
        m_pPeer.reset();
        m_bModal = false;
        return -1;
    }
    // Set before OnInitDialog, so that changes made there reach the windows through Sync.
    m_bCreated = true;
    // Kept as an index, because nested modal runs append to the history and may move its elements.
    // KModal::Clear can also shorten it, hence the size tests before each later access.
    const size_t record = KModal::History().size();
    KModal::History().push_back(KModalRecord{m_nTemplateId, m_strCaption, -1, false, false, {}});
    if (!Guarded([&] { OnInitDialog(); }, "opening a window")) {
        // A failed opening ends with -1 unless the handler had already chosen a result.
        if (!m_bEnded) EndDialog(-1);
    }
    int result = m_nResult;
    // When OnInitDialog itself calls EndDialog, the window is not shown and the loop is skipped,
    // yet the teardown below still runs.
    if (!m_bEnded) {
        if (record < KModal::History().size()) KModal::History()[record].ranModal = true;
        m_bVisible = true;
        m_pPeer->Show(true);
        result = RunModalLoop();
    }
    // OnDestroy comes first, while the pages and the windows still exist. The controls' state is
    // not cleared by the teardown, so a caller can still read it after DoModal has returned.
    Guarded([&] { OnDestroy(); }, "closing a window");
    DestroyPages();
    m_timers.clear();
    if (m_pPeer) m_pPeer->Destroy();
    m_pPeer.reset();
    m_bCreated = false;
    m_bVisible = false;
    m_bModal = false;
    if (record < KModal::History().size()) {
        KModal::History()[record].result = m_nResult;
        KModal::History()[record].caption = m_strCaption;
    }
    (void)result;
    // m_nResult decides and not the value returned by the loop, so an EndDialog call made in
    // OnDestroy counts.
    return m_nResult;
}

int CDialog::RunModalLoop() { return m_pPeer->RunModal(); }

bool CDialog::Create(int templateId, CDialog* parent) {
    // The controls are rebuilt only for another template or when there are none yet; changes made
    // to them before Create are otherwise kept.
    if (templateId != 0 && (templateId != m_nTemplateId || m_controls.empty())) {
        if (!BuildFromTemplate(templateId)) return false;
    }
    if (parent) m_pParent = parent;
    // The existing window stays and OnInitDialog is not run a second time.
    if (m_bCreated) return true;
    m_bModal = false;
    m_bEnded = false;
    m_pPeer = Backend().CreatePeer(*this);
    if (!m_pPeer || !m_pPeer->Create()) {
        m_pPeer.reset();
        return false;
    }
    m_bCreated = true;
    // A child dialog is listed as a page of its parent, which then destroys it before its own
    // window. This precedes OnInitDialog, so the DestroyWindow call after a failure also takes the
    // page off the list.
    if ((m_nDialogStyle & KDS_CHILD) && m_pParent) {
        m_pHost = m_pParent;
        m_pHost->m_pages.push_back(this);
    }
    bool ok = Guarded([&] { OnInitDialog(); }, "opening a window");
    if (!ok) {
        DestroyWindow();
        return false;
    }
    return true;
}

// The modeless teardown, which a second call leaves at once. The object and its controls' state
// remain, so Create can make the window again.
void CDialog::DestroyWindow() {
    if (!m_bCreated) return;
    Guarded([&] { OnDestroy(); }, "closing a window");
    DestroyPages();
    m_timers.clear();
    if (m_pPeer) m_pPeer->Destroy();
    m_pPeer.reset();
    m_bCreated = false;
    m_bVisible = false;
    LeaveHost();
}

// A window's pages go before it (their windows lie inside its own).
void CDialog::DestroyPages() {
    // Works on a copy, since DestroyWindow takes each page out of m_pages through LeaveHost.
    const std::vector<CDialog*> pages = m_pages;
    for (CDialog* page : pages) page->DestroyWindow();
}

void CDialog::LeaveHost() {
    if (!m_pHost) return;
    auto& pages = m_pHost->m_pages;
    pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
    // Without this the host would go on sending commands and layout to a view that has left.
    if (m_pHost->m_pView == this) m_pHost->m_pView = nullptr;
    m_pHost = nullptr;
}

// The result is stored before the peer is asked, so DoModal finds it even when OnInitDialog ends
// the dialog before the loop has begun. A modeless dialog is hidden, not destroyed.
void CDialog::EndDialog(int result) {
    m_nResult = result;
    m_bEnded = true;
    if (!m_pPeer) return;
    if (m_bModal) m_pPeer->EndModal(result);
    else ShowWindow(false);
}

// Without a window the change stays in the state alone, from which the peer builds the windows at
// creation.
void CDialog::Sync(int id, int aspect) {
    if (m_pPeer && m_bCreated) m_pPeer->Sync(id, aspect);
}

// ---------------------------------------------------------------------------
// Overridables

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    // A rejected input keeps the dialog open. DDX_Text for numbers has by then shown its message
    // and moved the focus to the field.
    if (!UpdateData(true)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Closing the window counts as Cancel, so a handler bound to IDCANCEL or an overridden OnCancel
// decides whether the dialog ends.
void CDialog::OnClose() { DispatchCommand(IDCANCEL, BN_CLICKED, KCommandSource::Control); }

// Searches from the special to the general: a handler for this id and code, then for clicks one
// for the id alone, then OnOK and OnCancel. A handler bound to IDOK therefore replaces OnOK. The
// return value lets DispatchCommand know whether a view took the command.
bool CDialog::OnCommand(int id, int code, KCommandSource) {
    auto h = m_codeHandlers.find({id, code});
    if (h != m_codeHandlers.end()) {
        h->second();
        return true;
    }
    if (code == BN_CLICKED) {
        auto c = m_commandHandlers.find(id);
        if (c != m_commandHandlers.end()) {
            c->second();
            return true;
        }
        if (id == IDOK) {
            OnOK();
            return true;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return true;
        }
    }
    return false;
}

void CDialog::OnNotify(int id, KNotify& notify) {
    // A code without a handler is passed over, and the fields of notify keep what the sender put
    // there.
    auto h = m_notifyHandlers.find({id, notify.code});
    if (h != m_notifyHandlers.end()) h->second(notify);
}

void CDialog::OnTimer(int) {}

void CDialog::OnVScroll(int id, int code, int pos) {
    auto h = m_scrollHandlers.find(id);
    if (h != m_scrollHandlers.end()) h->second(code, pos);
}

void CDialog::OnSize(int, int) {}

// An override has to call this or TranslateAccelerator itself, or the accelerators stop working.
bool CDialog::PreTranslateKeyDown(int vk, unsigned mods) { return TranslateAccelerator(vk, mods); }

bool CDialog::OnChar(char16_t) { return false; }

void CDialog::OnUpdateCommand(CCmdUI&) {}

CString CDialog::GetToolTipText(int commandId) { return BoundText(m_nTemplateId, KTextPlace::Tool, commandId); }

void CDialog::DoDataExchange(CDataExchange&) {}

// With save true the controls are read into the fields, with false the fields are written to the
// controls. The failure flag is read after DoDataExchange has returned, so values stored before
// the failing one stay stored.
bool CDialog::UpdateData(bool save) {
    CDataExchange dx(this, save);
    DoDataExchange(dx);
    return !dx.m_bFailed;
}

// One handler per id: registering again replaces the former one. The other registrations below
// work the same way with their own keys.
void CDialog::OnCommandId(int id, std::function<void()> handler) { m_commandHandlers[id] = std::move(handler); }
void CDialog::OnControlCode(int id, int code, std::function<void()> handler) {
    m_codeHandlers[{id, code}] = std::move(handler);
}
void CDialog::OnUpdateId(int id, std::function<void(CCmdUI&)> handler) { m_updateHandlers[id] = std::move(handler); }
void CDialog::OnNotifyId(int id, int code, std::function<void(KNotify&)> handler) {
    m_notifyHandlers[{id, code}] = std::move(handler);
}
void CDialog::OnScrollId(int id, std::function<void(int, int)> handler) { m_scrollHandlers[id] = std::move(handler); }

void CDialog::DeferCall(std::function<void()> fn) {
    // A weak pointer, so that a waiting call does not keep the flag alive after the dialog is
    // gone.
    std::weak_ptr<bool> life = m_life;
    Backend().Defer([life, fn = std::move(fn)] {
        std::shared_ptr<bool> alive = life.lock();
        // Both tests are needed: while the destructor runs the flag still exists but already reads
        // false.
        if (alive && *alive) Guarded(fn, "a deferred call");
    });
}

// ---------------------------------------------------------------------------
// Dispatch

void CDialog::DispatchCommand(int id, int code, KCommandSource source) {
    Guarded(
        [&] {
            // Commands from menu, toolbar and keys are checked and offered to the view, while a
            // control's own command goes straight to OnCommand. IDOK and IDCANCEL are kept from
            // the view, because its OnCommand would end the view instead of this dialog.
            if (source == KCommandSource::Menu || source == KCommandSource::Toolbar ||
                source == KCommandSource::Accelerator) {
                if (!UpdateCommand(id, source)) return;  // a disabled item sends nothing
                // The view takes the commands it knows.
                if (m_pView && m_pView->IsWindowCreated() && id != IDOK && id != IDCANCEL &&
                    m_pView->OnCommand(id, code, source))
                    return;
            }
            OnCommand(id, code, source);
        },
        "a command");
}

void CDialog::DispatchNotify(int id, KNotify& notify) {
    Guarded([&] { OnNotify(id, notify); }, "a notification");
}

void CDialog::DispatchTimer(int timerId) {
    auto it = m_timers.find(timerId);
    // The timer may have been killed since it was found due.
    if (it == m_timers.end()) return;
    // Set before the handler runs, so OnTimer can kill the timer or set it anew and have the last
    // word. It counts from the present reading: fired at 1250 with a period of 500, the timer is
    // next due at 1750.
    it->second.due = KClock::Milliseconds() + it->second.period;
    Guarded([&] { OnTimer(timerId); }, "a timer");
}

void CDialog::DispatchSpin(int id, bool up) {
    KControl* c = Ctl(id, KCtlKind::Spin);
    if (!c) return;
    // The range may be given with its larger end first. For 100 to 0 the bounds become 0 and 100,
    // and a step up from 100 stays at 100.
    const int lo = std::min(c->rangeLo, c->rangeHi), hi = std::max(c->rangeLo, c->rangeHi);
    c->pos = std::clamp(c->pos + (up ? 1 : -1), lo, hi);
    const int pos = c->pos;
    Sync(id, AspectRange);
    // The handler is called even when the position stood at its limit and did not move.
    Guarded([&] { OnVScroll(id, up ? SB_LINEUP : SB_LINEDOWN, pos); }, "a spin control");
}

// Reports the end of stepping with SB_ENDSCROLL; the position is passed on unchanged.
void CDialog::DispatchSpinEnd(int id) {
    const KControl* c = Ctl(id, KCtlKind::Spin);
    if (!c) return;
    const int pos = c->pos;
    Guarded([&] { OnVScroll(id, SB_ENDSCROLL, pos); }, "a spin control");
}

// The first button in creation order that has KS_DEFAULT. Its state is not looked at here;
// DispatchKeyDown tests whether it can be pressed.
int CDialog::GetDefaultButton() const {
    for (int id : m_order) {
        const KControl& c = *m_controls.at(id);
        if (IsButtonKind(c.kind) && (c.style & KS_DEFAULT)) return id;
    }
    return IDOK;
}

// Returns true when the key has been used up here. Accelerators come first, then Escape and Enter.
bool CDialog::DispatchKeyDown(int vk, unsigned mods) {
    bool handled = false;
    Guarded(
        [&] {
            if (PreTranslateKeyDown(vk, mods)) {
                handled = true;
                return;
            }
            // Escape and Enter count without modifier keys only; combinations had their turn as
            // accelerators above.
            if (mods != 0) return;
            if (vk == VK_ESCAPE) {
                handled = true;
                DispatchCommand(IDCANCEL, BN_CLICKED, KCommandSource::Control);
            } else if (vk == VK_RETURN) {
                const KControl* focus = FindControl(m_nFocusId);
                // In a multi-line edit Enter is a line break, and grids and trees have their own
                // use for it, so it is left unhandled for them.
                if (focus && focus->kind == KCtlKind::Edit && (focus->style & KS_MULTILINE)) return;
                if (focus && (focus->kind == KCtlKind::Grid || focus->kind == KCtlKind::Tree)) return;
                // A focused button takes Enter for itself, ahead of the default button.
                int id = (focus && IsButtonKind(focus->kind)) ? focus->id : GetDefaultButton();
                const KControl* button = FindControl(id);
                // Set before the button's state is tested, so Enter on a disabled or hidden button
                // is used up with a beep. A button that does not exist is no obstacle: in a dialog
                // without an OK button Enter still sends IDOK.
                handled = true;
                if (button && (!button->enabled || !button->visible)) {
                    Backend().Beep();
                    return;
                }
                DispatchCommand(id, BN_CLICKED, KCommandSource::Control);
            }
        },
        "a key");
    return handled;
}

bool CDialog::DispatchChar(char16_t ch) {
    bool handled = false;
    // If OnChar throws, handled keeps its false and the character counts as not taken.
    Guarded([&] { handled = OnChar(ch); }, "a key");
    return handled;
}

void CDialog::DispatchClose() {
    Guarded([&] { OnClose(); }, "closing a window");
}

void CDialog::DispatchSize(int cx, int cy) {
    // The window has this size already, so no Sync goes back. The view is fitted before OnSize,
    // which lets the handler see the finished layout.
    m_clientSize = KSize{cx, cy};
    LayoutView();
    Guarded([&] { OnSize(cx, cy); }, "resizing a window");
}

void CDialog::DispatchMove(int x, int y) { m_position = KPoint{x, y}; }

void CDialog::DispatchMaximized(bool on) {
    if (on == m_bMaximized) return;
    // Has to come before the flag changes, since GetNormalRect gives the live position and size
    // only while the flag is off.
    if (on) m_restoreRect = GetNormalRect();
    m_bMaximized = on;
}

void CDialog::DispatchIdle() {
    Guarded(
        [&] {
            // The tools stay in view, so their states are refreshed at idle time; menus are
            // refreshed when they open.
            if (m_bToolbarVisible) UpdateToolbar();
            OnIdle();
        },
        "idle time");
}

void CDialog::DispatchMenuOpen(int pos) {
    Guarded([&] { UpdateMenuPopup(pos); }, "opening a menu");
}

// Stores the id without a Sync, unlike GotoDlgCtrl: the window has the focus already.
void KSetFocusFromBackend(CDialog& dlg, int id) { dlg.m_nFocusId = id; }

// ---------------------------------------------------------------------------
// The window

void CDialog::SetWindowText(const CString& text) {
    m_strCaption = text;
    Sync(0, AspectCaption);
}

void CDialog::SetSmallIcon(int iconId) {
    m_nSmallIcon = iconId;
    Sync(0, AspectIcon);
}

// Does not call OnSize for this dialog, which DispatchSize does; the view is fitted in either
// case.
void CDialog::SetClientSize(int cx, int cy) {
    m_clientSize = KSize{cx, cy};
    Sync(0, AspectSize);
    LayoutView();
}

void CDialog::MoveWindow(int x, int y) {
    m_position = KPoint{x, y};
    Sync(0, AspectPosition);
}

void CDialog::SetMaximized(bool on) {
    // Goes through the dispatch method so that the normal rectangle is remembered before the state
    // changes.
    DispatchMaximized(on);
    Sync(0, AspectMaximized);
}

KRect CDialog::GetNormalRect() const {
    if (m_bMaximized) return m_restoreRect;
    // Made of the position and the client size: 100, 50 with a client size of 400 x 300 gives 100,
    // 50, 500, 350.
    return KRect{m_position.x, m_position.y, m_position.x + m_clientSize.cx, m_position.y + m_clientSize.cy};
}

void CDialog::CenterWindow() {
    if (m_pPeer && m_bCreated) {
        m_pPeer->Center();
        return;
    }
    // Without a window the place is worked out from the parent, or from an assumed room of 1280 x
    // 1024. A client size of 400 x 300 then lands at 440, 362.
    KPoint origin{0, 0};
    KSize room{1280, 1024};
    if (m_pParent) {
        origin = m_pParent->GetPosition();
        room = m_pParent->GetClientSize();
    }
    m_position = KPoint{origin.x + (room.cx - m_clientSize.cx) / 2, origin.y + (room.cy - m_clientSize.cy) / 2};
}

void CDialog::ShowWindow(bool show) {
    m_bVisible = show;
    if (m_pPeer && m_bCreated) m_pPeer->Show(show);
}

void CDialog::SetTopMost(bool on) {
    m_bTopMost = on;
    Sync(0, AspectTopMost);
}

void CDialog::BringWindowToTop() {
    // Raising leaves no lasting state behind, so a counter records that it happened.
    ++m_nRaised;
    Sync(0, AspectRaise);
}

void CDialog::Invalidate() {
    if (m_pPeer && m_bCreated) m_pPeer->Update(true);
}

void CDialog::UpdateWindow() {
    if (m_pPeer && m_bCreated) m_pPeer->Update(false);
}

// ---------------------------------------------------------------------------
// Controls

KControl* CDialog::FindControl(int id) {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.get();
}

const KControl* CDialog::FindControl(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.get();
}

// Null for an unknown id and for a control of another kind, so that the operations of one kind do
// nothing on a control of another.
KControl* CDialog::Ctl(int id, KCtlKind kind) {
    KControl* c = FindControl(id);
    return c && c->kind == kind ? c : nullptr;
}

const KControl* CDialog::Ctl(int id, KCtlKind kind) const {
    const KControl* c = FindControl(id);
    return c && c->kind == kind ? c : nullptr;
}

KControl* CDialog::ListCtl(int id) {
    KControl* c = FindControl(id);
    return c && IsListKind(c->kind) ? c : nullptr;
}

const KControl* CDialog::ListCtl(int id) const {
    const KControl* c = FindControl(id);
    return c && IsListKind(c->kind) ? c : nullptr;
}

void CDialog::SetDlgItemText(int id, const CString& text) {
    if (KControl* c = FindControl(id)) {
        // An unchanged text sends nothing to the window.
        if (c->text == text) return;
        c->text = text;
        Sync(id, AspectText);
    }
}

CString CDialog::GetDlgItemText(int id) const {
    const KControl* c = FindControl(id);
    if (!c) return CString();
    // These lists give the text of the selected item, and an empty one without a selection. A
    // ComboEdit keeps its own text, which need not match an item.
    if (c->kind == KCtlKind::DropList || c->kind == KCtlKind::ListBox) {
        return c->sel >= 0 && c->sel < int(c->items.size()) ? c->items[size_t(c->sel)] : CString();
    }
    return c->text;
}

void CDialog::SetDlgItemInt(int id, long value) { SetDlgItemText(id, Format(u"%ld", value)); }

long CDialog::GetDlgItemInt(int id, bool* ok) const {
    // Blanks around the number are allowed; anything else after it is not.
    CStringEx text(TrimBlanks(GetDlgItemText(id)));
    long value = 0;
    // ToLong takes the number off the front of the text, so the rest has to be empty: 42 is
    // accepted, while 42x leaves x and is refused. The function then returns 0, and only ok tells
    // that from a real 0.
    const bool parsed = text.ToLong(&value, 10) && text.empty();
    if (ok) *ok = parsed;
    return parsed ? value : 0;
}

void CDialog::EnableDlgItem(int id, bool enable) {
    if (KControl* c = FindControl(id)) {
        if (c->enabled == enable) return;
        c->enabled = enable;
        Sync(id, AspectEnabled);
    }
}

bool CDialog::IsDlgItemEnabled(int id) const {
    // An unknown id counts as disabled; IsDlgItemVisible likewise calls it hidden.
    const KControl* c = FindControl(id);
    return c && c->enabled;
}

void CDialog::ShowDlgItem(int id, bool show) {
    if (KControl* c = FindControl(id)) {
        if (c->visible == show) return;
        c->visible = show;
        Sync(id, AspectVisible);
    }
}

bool CDialog::IsDlgItemVisible(int id) const {
    const KControl* c = FindControl(id);
    return c && c->visible;
}

void CDialog::GotoDlgCtrl(int id) {
    // The id has to exist, but whether the control is enabled or visible is not tested.
    if (!FindControl(id)) return;
    m_nFocusId = id;
    Sync(id, AspectFocus);
}

int CDialog::GetFocusId() const { return m_nFocusId; }

void CDialog::CheckDlgButton(int id, int check) {
    if (KControl* c = FindControl(id)) {
        if (c->check == check) return;
        c->check = check;
        Sync(id, AspectCheck);
    }
}

int CDialog::IsDlgButtonChecked(int id) const {
    const KControl* c = FindControl(id);
    return c ? c->check : 0;
}

// Goes by a range of ids, where GetRadioGroup goes by creation order. A checkId outside the range
// clears every control in it.
void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (int id : m_order) {
        if (id >= firstId && id <= lastId) CheckDlgButton(id, id == checkId ? 1 : 0);
    }
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId) const {
    for (int id : m_order) {
        if (id >= firstId && id <= lastId && IsDlgButtonChecked(id)) return id;
    }
    return 0;
}

// A group is the unbroken run of radios from firstId up to the next one with KS_GROUP or the first
// control of another kind. It is empty when firstId is unknown or not a radio.
std::vector<int> CDialog::GetRadioGroup(int firstId) const {
    std::vector<int> group;
    auto it = std::find(m_order.begin(), m_order.end(), firstId);
    for (; it != m_order.end(); ++it) {
        const KControl& c = *m_controls.at(*it);
        if (c.kind != KCtlKind::Radio) break;
        // The first member may carry KS_GROUP itself, so the flag ends the run only once the group
        // has a member.
        if (!group.empty() && (c.style & KS_GROUP)) break;
        group.push_back(*it);
    }
    return group;
}

void CDialog::SetRadioIndex(int firstId, int index) {
    std::vector<int> group = GetRadioGroup(firstId);
    // An index that no member has, such as -1, clears the whole group.
    for (size_t i = 0; i < group.size(); ++i) CheckDlgButton(group[i], int(i) == index ? 1 : 0);
}

int CDialog::GetRadioIndex(int firstId) const {
    std::vector<int> group = GetRadioGroup(firstId);
    for (size_t i = 0; i < group.size(); ++i) {
        if (IsDlgButtonChecked(group[i])) return int(i);
    }
    // The same value that clears the group in SetRadioIndex, so DDX_Radio carries "none checked"
    // both ways.
    return -1;
}

void CDialog::SetRadioChecked(int id) {
    // The group runs from the nearest radio at or before id that starts a
    // group (or follows a control of another kind).
    auto it = std::find(m_order.begin(), m_order.end(), id);
    if (it == m_order.end()) return;
    auto start = it;
    // With radios 10 (KS_GROUP), 11 and 12 and id 12 the walk goes back to 10, where the flag
    // stops it. GetRadioGroup then gives all three, and 12 is the one checked.
    while (start != m_order.begin()) {
        const KControl& c = *m_controls.at(*start);
        if (c.style & KS_GROUP) break;
        const KControl& prev = *m_controls.at(*(start - 1));
        if (prev.kind != KCtlKind::Radio) break;
        --start;
    }
    for (int member : GetRadioGroup(*start)) CheckDlgButton(member, member == id ? 1 : 0);
}

void CDialog::SetItemFont(int id, const KFont& font) {
    if (KControl* c = FindControl(id)) {
        c->font = font;
        // Tells a font that was set from the default value of the field.
        c->hasFont = true;
        Sync(id, AspectFont);
    }
}

void CDialog::SetDialogFont(const KFont& font) {
    // Reaches the controls that exist now; one added later is not given this font.
    for (int id : m_order) SetItemFont(id, font);
}

void CDialog::SetToolTip(int id, const CString& text) {
    if (KControl* c = FindControl(id)) {
        c->tooltip = text;
        Sync(id, AspectTooltip);
    }
}

KRect CDialog::GetItemRect(int id) const {
    const KControl* c = FindControl(id);
    return c ? c->rect : KRect();
}

void CDialog::MoveDlgItem(int id, const KRect& rect) {
    if (KControl* c = FindControl(id)) {
        c->rect = rect;
        Sync(id, AspectGeometry);
    }
}

void CDialog::MoveAllControls(int dx, int dy) {
    for (int id : m_order) {
        KRect r = GetItemRect(id);
        r.Offset(dx, dy);
        MoveDlgItem(id, r);
    }
}

// ---------------------------------------------------------------------------
// Lists

int CDialog::AddString(int id, const CString& text) {
    KControl* c = ListCtl(id);
    if (!c) return -1;
    int at = int(c->items.size());
    // The new string goes after those equal to it without regard to case: adding b to a, B, c
    // gives index 2. Sorting happens here alone; InsertString puts a string where it is told, even
    // in a sorted list.
    if (c->style & KS_SORT) {
        at = 0;
        while (at < int(c->items.size()) && CompareItems(c->items[size_t(at)], text) <= 0) ++at;
    }
    return InsertString(id, at, text);
}

int CDialog::InsertString(int id, int index, const CString& text) {
    KControl* c = ListCtl(id);
    if (!c) return -1;
    // An index out of range, -1 among them, appends.
    if (index < 0 || index > int(c->items.size())) index = int(c->items.size());
    c->items.insert(c->items.begin() + index, text);
    // itemData runs parallel to items, and in extended lists selected does too. An insertion or
    // removal has to touch them together, or the indexes no longer match.
    c->itemData.insert(c->itemData.begin() + index, 0);
    if (IsExtended(*c)) {
        c->selected.insert(c->selected.begin() + index, 0);
        if (c->anchor >= index) ++c->anchor;
    }
    // The selection stays with its item: with sel 2, inserting at 1 or 2 moves it to 3 and
    // inserting at 3 leaves it. No selection (-1) is below every index and stays.
    if (c->sel >= index) ++c->sel;
    Sync(id, AspectItems);
    return index;
}

int CDialog::DeleteString(int id, int index) {
    KControl* c = ListCtl(id);
    if (!c || index < 0 || index >= int(c->items.size())) return -1;
    c->items.erase(c->items.begin() + index);
    c->itemData.erase(c->itemData.begin() + index);
    if (IsExtended(*c)) {
        c->selected.erase(c->selected.begin() + index);
        if (c->anchor == index) c->anchor = -1;
        else if (c->anchor > index) --c->anchor;
    }
    // Deleting the selected item leaves none selected. One further down moves up with its item:
    // sel 3 becomes 2 when item 1 goes.
    if (c->sel == index) c->sel = -1;
    else if (c->sel > index) --c->sel;
    Sync(id, AspectItems);
    // The number of items left, so 0 means the list is now empty and -1 that nothing was deleted.
    return int(c->items.size());
}

void CDialog::ResetContent(int id) {
    // The text of a ComboEdit is kept; just the entries and the selection go.
    if (KControl* c = ListCtl(id)) {
        c->items.clear();
        c->itemData.clear();
        c->selected.clear();
        c->sel = -1;
        c->anchor = -1;
        Sync(id, AspectItems);
    }
}

int CDialog::GetCount(int id) const {
    const KControl* c = ListCtl(id);
    return c ? int(c->items.size()) : 0;
}

int CDialog::GetCurSel(int id) const {
    const KControl* c = ListCtl(id);
    return c ? c->sel : -1;
}

int CDialog::SetCurSel(int id, int index) {
    KControl* c = ListCtl(id);
    if (!c) return -1;
    if (c->style & KS_NOSEL) return -1;
    // An index out of range clears the selection, so -1 comes back both for that and for a list
    // that allows no selection.
    if (index < 0 || index >= int(c->items.size())) index = -1;
    c->sel = index;
    // In an extended list the one item replaces the whole multiple selection and becomes the
    // anchor.
    if (IsExtended(*c)) {
        c->selected.assign(c->items.size(), 0);
        if (index >= 0) c->selected[size_t(index)] = 1;
        c->anchor = index;
    }
    // The edit part takes over the chosen item. Clearing the selection leaves the text as it is.
    if (c->kind == KCtlKind::ComboEdit && index >= 0) c->text = c->items[size_t(index)];
    Sync(id, AspectSelection);
    return index;
}

int CDialog::GetSelCount(int id) const { return int(GetSelItems(id).size()); }

std::vector<int> CDialog::GetSelItems(int id) const {
    std::vector<int> items;
    const KControl* c = ListCtl(id);
    if (!c) return items;
    // A list of single selection gives at most one index, taken from sel.
    if (!IsExtended(*c)) {
        if (c->sel >= 0) items.push_back(c->sel);
        return items;
    }
    for (size_t i = 0; i < c->selected.size(); ++i) {
        if (c->selected[i]) items.push_back(int(i));
    }
    return items;
}

bool CDialog::GetSel(int id, int index) const {
    const KControl* c = ListCtl(id);
    if (!c || index < 0 || index >= int(c->items.size())) return false;
    return IsExtended(*c) ? c->selected[size_t(index)] != 0 : c->sel == index;
}

// Returns 0 on success and -1 for a bad index or a list without selection; index -1 is allowed and
// means all items.
int CDialog::SetSel(int id, int index, bool select) {
    KControl* c = ListCtl(id);
    if (!c || index < -1 || index >= int(c->items.size()) || (c->style & KS_NOSEL)) return -1;
    if (!IsExtended(*c)) {
        // A list of single selection cannot select everything, so select with -1 changes nothing
        // and still returns 0. Deselecting an item that is not the selected one is likewise
        // without effect.
        if (select && index >= 0) SetCurSel(id, index);
        else if (!select && (index == -1 || c->sel == index)) SetCurSel(id, -1);
        return 0;
    }
    // The caret in sel and the anchor stay where they are; only the marks change.
    if (index == -1) c->selected.assign(c->items.size(), select ? 1 : 0);
    else c->selected[size_t(index)] = select ? 1 : 0;
    Sync(id, AspectSelection);
    return 0;
}

// In an extended list sel serves as the caret, while the selected items are marked in selected.
int CDialog::GetCaretIndex(int id) const { return GetCurSel(id); }

void CDialog::SetCaretIndex(int id, int index) {
    KControl* c = ListCtl(id);
    if (!c || index < 0 || index >= int(c->items.size())) return;
    if (!IsExtended(*c)) {
        SetCurSel(id, index);
        return;
    }
    // Moves the caret alone, where SetCurSel would also replace the selected items and the anchor.
    c->sel = index;
    Sync(id, AspectSelection);
}

CString CDialog::GetLBText(int id, int index) const {
    const KControl* c = ListCtl(id);
    if (!c || index < 0 || index >= int(c->items.size())) return CString();
    return c->items[size_t(index)];
}

void CDialog::SetItemDataAt(int id, int index, intptr_t data) {
    KControl* c = ListCtl(id);
    // The data is not shown, so no Sync is needed.
    if (c && index >= 0 && index < int(c->items.size())) c->itemData[size_t(index)] = data;
}

intptr_t CDialog::GetItemDataAt(int id, int index) const {
    const KControl* c = ListCtl(id);
    if (!c || index < 0 || index >= int(c->items.size())) return -1;
    return c->itemData[size_t(index)];
}

int CDialog::FindStringExact(int id, int start, const CString& text) const {
    const KControl* c = ListCtl(id);
    if (!c) return -1;
    return FindItemAfter(c->items, start, [&](const CString& item) { return EqualsNoCase(item, text); });
}

int CDialog::FindString(int id, int start, const CString& prefix) const {
    const KControl* c = ListCtl(id);
    if (!c) return -1;
    return FindItemAfter(c->items, start, [&](const CString& item) {
        // Compares the first prefix.size() characters without regard to case, so ar finds Arial.
        // An item shorter than the prefix cannot match.
        return item.size() >= prefix.size() && EqualsNoCase(std::u16string_view(item).substr(0, prefix.size()), prefix);
    });
}

int CDialog::SelectString(int id, int start, const CString& prefix) {
    int i = FindString(id, start, prefix);
    if (i >= 0) SetCurSel(id, i);
    return i;
}

// ---------------------------------------------------------------------------
// Spin controls, progress, icon buttons, pictures

void CDialog::SetSpinRange(int id, int lo, int hi) {
    if (KControl* c = Ctl(id, KCtlKind::Spin)) {
        c->rangeLo = lo;
        c->rangeHi = hi;
        // A position of 50 becomes 10 when the range turns to 0 to 10. min and max allow a
        // reversed range, whose bounds std::clamp would not accept as they are.
        c->pos = std::clamp(c->pos, std::min(lo, hi), std::max(lo, hi));
        Sync(id, AspectRange);
    }
}

void CDialog::SetSpinPos(int id, int pos) {
    if (KControl* c = Ctl(id, KCtlKind::Spin)) {
        c->pos = std::clamp(pos, std::min(c->rangeLo, c->rangeHi), std::max(c->rangeLo, c->rangeHi));
        Sync(id, AspectRange);
    }
}

int CDialog::GetSpinPos(int id) const {
    const KControl* c = Ctl(id, KCtlKind::Spin);
    return c ? c->pos : 0;
}

void CDialog::SetProgressRange(int id, int lo, int hi) {
    if (KControl* c = Ctl(id, KCtlKind::Progress)) {
        c->rangeLo = lo;
        c->rangeHi = hi;
        // A progress range is not turned round as a spin range is: with hi below lo the upper
        // bound becomes lo, and so does the position.
        c->pos = std::clamp(c->pos, lo, std::max(lo, hi));
        Sync(id, AspectRange);
    }
}

void CDialog::SetProgressPos(int id, int pos) {
    if (KControl* c = Ctl(id, KCtlKind::Progress)) {
        c->pos = std::clamp(pos, c->rangeLo, std::max(c->rangeLo, c->rangeHi));
        Sync(id, AspectRange);
    }
}

int CDialog::GetProgressPos(int id) const {
    const KControl* c = Ctl(id, KCtlKind::Progress);
    return c ? c->pos : 0;
}

void CDialog::SetProgressStep(int id, int step) {
    if (KControl* c = Ctl(id, KCtlKind::Progress)) c->step = step;
}

void CDialog::StepProgress(int id) {
    if (KControl* c = Ctl(id, KCtlKind::Progress)) {
        // In a range of 0 to 100 with step 10, a position of 95 gives 105, which wraps to 5, while
        // 90 gives 100 and stays there. SetProgressPos clamps what a step larger than the range
        // leaves over.
        int next = c->pos + c->step;
        if (next > c->rangeHi) next = c->rangeLo + (next - c->rangeHi);  // wraps like the common control
        SetProgressPos(id, next);
    }
}

void CDialog::SetButtonIcon(int id, int iconId) {
    if (KControl* c = FindControl(id)) {
        c->icon = iconId;
        Sync(id, AspectImage);
    }
}

void CDialog::SetButtonColor(int id, KButtonColor which, KColor color) {
    if (KControl* c = FindControl(id)) {
        // which is the index into colors, so it is checked before the array is touched.
        if (which < 0 || which > 5 || c->colors[which] == color) return;
        c->colors[which] = color;
        Sync(id, AspectImage);
    }
}

KColor CDialog::GetButtonColor(int id, KButtonColor which) const {
    const KControl* c = FindControl(id);
    return c && which >= 0 && which <= 5 ? c->colors[which] : KColorDefault;
}

void CDialog::SetButtonFlat(int id, bool flat) {
    if (KControl* c = FindControl(id)) {
        c->flat = flat;
        Sync(id, AspectImage);
    }
}

bool CDialog::SetPictureFile(int id, const CString& path) {
    KControl* c = FindControl(id);
    if (!c) return false;
    c->picturePath = path;
    // A control shows either a file or an icon, so setting one clears the other; IsPictureShown
    // looks at the path first.
    c->icon = 0;
    // Decided here once. If the file changes later, the stored answer stays until the next call.
    c->pictureShown = !path.empty() && Backend().CanDecodePicture(ToUtf8(path));
    Sync(id, AspectImage);
    return c->pictureShown;
}

bool CDialog::SetPictureIcon(int id, int iconId) {
    KControl* c = FindControl(id);
    if (!c) return false;
    c->picturePath.clear();
    c->icon = iconId;
    Sync(id, AspectImage);
    return IsPictureShown(id);
}

bool CDialog::IsPictureShown(int id) const {
    const KControl* c = FindControl(id);
    if (!c) return false;
    // For a file the answer stored by SetPictureFile is used; for an icon its file is looked up
    // and tested at each call.
    if (!c->picturePath.empty()) return c->pictureShown;
    if (!c->icon) return false;
    const std::string path = FindIconPath(c->icon);
    return !path.empty() && Backend().CanDecodePicture(path);
}

// ---------------------------------------------------------------------------
// Report lists

int CDialog::InsertColumn(int id, int col, const CString& heading, unsigned format, int width) {
    KControl* c = Ctl(id, KCtlKind::Report);
    if (!c) return -1;
    if (col < 0 || col > int(c->columns.size())) col = int(c->columns.size());
    c->columns.insert(c->columns.begin() + col, KControl::Column{heading, width, format});
    Sync(id, AspectItems);
    return col;
}

void CDialog::SetColumnWidthAt(int id, int col, int width) {
    KControl* c = Ctl(id, KCtlKind::Report);
    if (!c || col < 0 || col >= int(c->columns.size())) return;
    c->columns[size_t(col)].width = width;
    Sync(id, AspectItems);
}

void CDialog::SetItemCountEx(int id, int count) {
    if (KControl* c = Ctl(id, KCtlKind::Report)) {
        c->itemCount = std::max(0, count);
        // The selection may not point past the last row: with sel 9, a new count of 5 clears it.
        if (c->sel >= c->itemCount) c->sel = -1;
        Sync(id, AspectItems);
    }
}

int CDialog::GetItemCount(int id) const {
    const KControl* c = Ctl(id, KCtlKind::Report);
    return c ? c->itemCount : 0;
}

// No cell texts are stored; the dialog's own LVN_GETDISPINFO handler fills in the text. It is
// empty when no handler sets it. The row is not compared with the item count, so the handler gets
// it as given.
CString CDialog::GetReportText(int id, int item, int col) {
    KNotify n;
    n.code = LVN_GETDISPINFO;
    n.row = item;
    n.col = col;
    DispatchNotify(id, n);
    return n.text;
}

// ---------------------------------------------------------------------------
// Trees

KControl* CDialog::Tree(int id) { return Ctl(id, KCtlKind::Tree); }
const KControl* CDialog::Tree(int id) const { return Ctl(id, KCtlKind::Tree); }

// Null when the tree or the item does not exist. The pointer lasts until that item is deleted.
KControl::TreeNode* CDialog::TreeNodeOf(int id, HTREEITEM item) {
    KControl* c = Tree(id);
    if (!c) return nullptr;
    auto it = c->nodes.find(item);
    return it == c->nodes.end() ? nullptr : &it->second;
}

const KControl::TreeNode* CDialog::TreeNodeOf(int id, HTREEITEM item) const {
    const KControl* c = Tree(id);
    if (!c) return nullptr;
    auto it = c->nodes.find(item);
    return it == c->nodes.end() ? nullptr : &it->second;
}

HTREEITEM CDialog::TreeInsertItem(int id, const CString& text, HTREEITEM parent, HTREEITEM after) {
    KControl* c = Tree(id);
    if (!c) return 0;
    if (parent != TVI_ROOT && !c->nodes.count(parent)) return 0;
    // Handles come from a counter that deletion does not turn back, so the handle of a deleted
    // item does not come to name a new one.
    HTREEITEM h = c->nextNode++;
    KControl::TreeNode node;
    // Top-level items have 0 as their parent. TreeGetParentItem returns it as such, and the walk
    // in TreeEnsureVisible stops at it.
    node.parent = parent == TVI_ROOT ? 0 : parent;
    node.text = text;
    std::vector<HTREEITEM>& siblings = node.parent ? c->nodes[node.parent].children : c->roots;
    // An after that is not among the siblings leaves the position at the end, as TVI_LAST does.
    auto pos = siblings.end();
    if (after == TVI_FIRST) pos = siblings.begin();
    else if (after != TVI_LAST) {
        auto it = std::find(siblings.begin(), siblings.end(), after);
        if (it != siblings.end()) pos = it + 1;
    }
    siblings.insert(pos, h);
    c->nodes[h] = std::move(node);
    Sync(id, AspectTree);
    return h;
}

// Removes the item and all below it from the node map, children first. The parent's list is not
// touched here; TreeDeleteItem takes the item out of it beforehand.
void CDialog::TreeErase(KControl& c, HTREEITEM item) {
    auto it = c.nodes.find(item);
    if (it == c.nodes.end()) return;
    std::vector<HTREEITEM> children = it->second.children;
    for (HTREEITEM child : children) TreeErase(c, child);
    // The selection is dropped without a TVN_SELCHANGED notification.
    if (c.treeSel == item) c.treeSel = 0;
    c.nodes.erase(item);
}

bool CDialog::TreeDeleteItem(int id, HTREEITEM item) {
    KControl* c = Tree(id);
    if (!c || !c->nodes.count(item)) return false;
    // Read before the erase, after which the item's node is gone.
    HTREEITEM parent = c->nodes[item].parent;
    std::vector<HTREEITEM>& siblings = parent ? c->nodes[parent].children : c->roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    TreeErase(*c, item);
    Sync(id, AspectTree);
    return true;
}

void CDialog::TreeDeleteAllItems(int id) {
    if (KControl* c = Tree(id)) {
        c->nodes.clear();
        c->roots.clear();
        c->treeSel = 0;
        Sync(id, AspectTree);
    }
}

void CDialog::TreeSetItemText(int id, HTREEITEM item, const CString& text) {
    KControl::TreeNode* node = TreeNodeOf(id, item);
    if (!node) return;
    node->text = text;
    Sync(id, AspectTree);
}

CString CDialog::TreeGetItemText(int id, HTREEITEM item) const {
    const KControl::TreeNode* node = TreeNodeOf(id, item);
    return node ? node->text : CString();
}

void CDialog::TreeSetItemData(int id, HTREEITEM item, intptr_t data) {
    if (KControl::TreeNode* node = TreeNodeOf(id, item)) node->data = data;
}

intptr_t CDialog::TreeGetItemData(int id, HTREEITEM item) const {
    const KControl::TreeNode* node = TreeNodeOf(id, item);
    return node ? node->data : 0;
}

HTREEITEM CDialog::TreeGetParentItem(int id, HTREEITEM item) const {
    const KControl::TreeNode* node = TreeNodeOf(id, item);
    return node ? node->parent : 0;
}

HTREEITEM CDialog::TreeGetChildItem(int id, HTREEITEM item) const {
    const KControl* c = Tree(id);
    if (!c) return 0;
    // 0 is taken like TVI_ROOT, so a walk can begin with either and go on with
    // TreeGetNextSiblingItem.
    if (item == TVI_ROOT || item == 0) return c->roots.empty() ? 0 : c->roots.front();
    auto it = c->nodes.find(item);
    return it == c->nodes.end() || it->second.children.empty() ? 0 : it->second.children.front();
}

HTREEITEM CDialog::TreeGetNextSiblingItem(int id, HTREEITEM item) const {
    const KControl* c = Tree(id);
    if (!c) return 0;
    auto it = c->nodes.find(item);
    if (it == c->nodes.end()) return 0;
    // Top-level items have no parent node, so their siblings are the roots.
    const std::vector<HTREEITEM>& siblings = it->second.parent ? c->nodes.at(it->second.parent).children : c->roots;
    auto pos = std::find(siblings.begin(), siblings.end(), item);
    return pos == siblings.end() || pos + 1 == siblings.end() ? 0 : *(pos + 1);
}

HTREEITEM CDialog::TreeGetRootItem(int id) const { return TreeGetChildItem(id, TVI_ROOT); }

int CDialog::TreeGetCount(int id) const {
    const KControl* c = Tree(id);
    return c ? int(c->nodes.size()) : 0;
}

// Item 0 clears the selection. False means that the tree or the item does not exist.
bool CDialog::TreeSelectItem(int id, HTREEITEM item, int action) {
    KControl* c = Tree(id);
    if (!c || (item != 0 && !c->nodes.count(item))) return false;
    // Selecting the selected item again succeeds without a notification.
    if (c->treeSel == item) return true;
    KNotify n;
    n.code = TVN_SELCHANGED;
    // Taken before treeSel changes, as the handler is told both the old and the new item.
    n.oldItem = c->treeSel;
    n.item = item;
    n.action = action;
    if (c->treeSel && c->nodes.count(c->treeSel)) c->nodes[c->treeSel].highlight = false;
    c->treeSel = item;
    if (item) c->nodes[item].highlight = true;
    Sync(id, AspectSelection);
    // Sent last, so the handler finds the new selection in the state and in the window and may
    // itself select another item.
    DispatchNotify(id, n);
    return true;
}

HTREEITEM CDialog::TreeGetSelectedItem(int id) const {
    const KControl* c = Tree(id);
    return c ? c->treeSel : 0;
}

void CDialog::TreeExpand(int id, HTREEITEM item, bool expand) {
    KControl::TreeNode* node = TreeNodeOf(id, item);
    if (!node) return;
    node->expanded = expand;
    Sync(id, AspectTree);
}

bool CDialog::TreeIsExpanded(int id, HTREEITEM item) const {
    const KControl::TreeNode* node = TreeNodeOf(id, item);
    return node && node->expanded;
}

void CDialog::TreeEnsureVisible(int id, HTREEITEM item) {
    KControl* c = Tree(id);
    if (!c || !c->nodes.count(item)) return;
    // Opens every ancestor up to the top level; whether the item itself is expanded does not
    // change.
    for (HTREEITEM p = c->nodes[item].parent; p; p = c->nodes[p].parent) c->nodes[p].expanded = true;
    Sync(id, AspectTree);
}

void CDialog::TreeSetHighlight(int id, HTREEITEM item, bool on) {
    KControl::TreeNode* node = TreeNodeOf(id, item);
    if (!node) return;
    // The highlight is separate from the selection: treeSel does not move. A later TreeSelectItem
    // takes the highlight off the item selected until then, not off others marked here.
    node->highlight = on;
    Sync(id, AspectSelection);
}

bool CDialog::TreeGetHighlight(int id, HTREEITEM item) const {
    const KControl::TreeNode* node = TreeNodeOf(id, item);
    return node && node->highlight;
}

void CDialog::TreeSetChildrenHint(int id, HTREEITEM item, bool hasChildren) {
    KControl::TreeNode* node = TreeNodeOf(id, item);
    if (!node) return;
    // Only the hint is set. The list of children is untouched, so TreeGetChildItem can still give
    // 0.
    node->childrenHint = hasChildren;
    Sync(id, AspectTree);
}

// ---------------------------------------------------------------------------
// Tabs and grids

int CDialog::TabInsertItem(int id, int index, const CString& text) {
    KControl* c = Ctl(id, KCtlKind::Tab);
    if (!c) return -1;
    int at = InsertString(id, index, text);
    if (c->sel < 0 && !c->items.empty()) c->sel = 0;
    return at;
}

KRect CDialog::GetTabPageArea(int id) const {
    if (m_pPeer && m_bCreated) {
        const KRect area = m_pPeer->TabPageArea(id);
        if (!area.IsEmpty()) return area;
    }
    // The estimate leaves 3 units at the sides and the bottom and 14 at the top for the tabs,
    // which is 5, 5 and 23 pixels. A strip at 10, 10, 310, 210 gives 15, 33, 305, 205.
    const KRect tab = GetItemRect(id);
    return KRect{tab.left + DluToPixelsX(3), tab.top + DluToPixelsY(14), tab.right - DluToPixelsX(3),
                 tab.bottom - DluToPixelsY(3)};
}

CGridCtrl& CDialog::Grid(int id) {
    KControl* c = Ctl(id, KCtlKind::Grid);
    // A reference has no empty value to return, so a wrong id throws.
    if (!c || !c->grid) throw CInvalidArgException();
    return *c->grid;
}

void CDialog::BindGrid(int id, CGridCtrl& grid) {
    KControl* c = Ctl(id, KCtlKind::Grid);
    if (!c) throw CInvalidArgException();
    // The control's own grid is destroyed here, so references from Grid taken earlier are dead.
    // The new grid stays the caller's and has to outlive its use by this control.
    c->ownGrid.reset();
    c->grid = &grid;
    ConnectGrid(id, grid);
    Sync(id, AspectGrid);
}

// The grid's notifications and questions reach the dialog as notifications
// of its control.
void CDialog::ConnectGrid(int id, CGridCtrl& grid) {
    // Replaces the callbacks the grid had, so a grid reports to one dialog and one id at a time.
    // The lambda holds this dialog by pointer, so the grid must not call it after the dialog is
    // gone.
    grid.m_query = [this, id](int code, int row, int col) {
        KNotify n;
        n.code = code;
        n.row = row;
        n.col = col;
        DispatchNotify(id, n);
        // The answer is what the handler put into result, or its initial value when none did.
        return n.result;
    };
    // A notification is a question whose answer is dropped. It keeps its own copy of the query, so
    // setting m_query later does not change it.
    grid.m_notify = [query = grid.m_query](int code, int row, int col) { query(code, row, col); };
}

// ---------------------------------------------------------------------------
// Timers

int CDialog::SetTimer(int timerId, int periodMs) {
    // Setting a running timer again starts its period anew.
    const int period = std::max(1, periodMs);
    // The period is at least 1 ms; with 0, DispatchTimer would leave the timer due again at once.
    m_timers[timerId] = KTimer{period, KClock::Milliseconds() + period};
    Sync(0, AspectTimers);
    return timerId;
}

void CDialog::KillTimer(int timerId) {
    if (m_timers.erase(timerId)) Sync(0, AspectTimers);
}

int CDialog::GetTimerPeriod(int timerId) const {
    auto it = m_timers.find(timerId);
    // 0 is free to mean "no such timer", as SetTimer stores no period below 1.
    return it == m_timers.end() ? 0 : it->second.period;
}

int64_t CDialog::GetTimerDue(int timerId) const {
    auto it = m_timers.find(timerId);
    return it == m_timers.end() ? 0 : it->second.due;
}

// ---------------------------------------------------------------------------
// Menus, accelerators, toolbar

bool CDialog::LoadMenu(int menuId) {
    const KMenuTemplate* t = KTemplates::FindMenu(menuId);
    if (!t) return false;
    // The old menu goes only after the template has been found, along with the texts and states
    // set on it.
    m_menu.clear();
    ConvertMenu(t->popups, m_menu);
    Sync(0, AspectMenu);
    return true;
}

void CDialog::SetMenuPopupText(int pos, const CString& text) {
    if (pos < 0 || pos >= int(m_menu.size())) return;
    // Popups are addressed by position, because the search by id passes over entries that have a
    // popup.
    m_menu[size_t(pos)].text = text;
    Sync(0, AspectMenu);
}

void CDialog::SetMenuItemText(int id, const CString& text) {
    KMenuItem* item = FindMenuItemIn(m_menu, id);
    if (!item || item->text == text) return;
    item->text = text;
    // The id tells the peer which item changed; changes to the whole menu are sent with id 0.
    Sync(id, AspectMenu);
}

CString CDialog::GetMenuPopupText(int pos) const {
    return pos >= 0 && pos < int(m_menu.size()) ? m_menu[size_t(pos)].text : CString();
}

// Searches depth first and gives the first plain entry with this id; separators and popup heads do
// not match. The pointer goes into m_menu and is dead once a menu is loaded again.
KMenuItem* CDialog::FindMenuItemIn(std::vector<KMenuItem>& items, int id) {
    for (KMenuItem& item : items) {
        if (!item.separator && item.popup.empty() && item.id == id) return &item;
        if (KMenuItem* found = FindMenuItemIn(item.popup, id)) return found;
    }
    return nullptr;
}

const KMenuItem* CDialog::FindMenuItem(int id) const {
    // The search only reads, so casting away const to share it changes nothing.
    return const_cast<CDialog*>(this)->FindMenuItemIn(const_cast<std::vector<KMenuItem>&>(m_menu), id);
}

CString CDialog::GetMenuItemText(int id) const {
    const KMenuItem* item = FindMenuItem(id);
    return item ? item->text : CString();
}

bool CDialog::IsMenuItemEnabled(int id) const {
    const KMenuItem* item = FindMenuItem(id);
    return item && item->enabled;
}

int CDialog::GetMenuItemCheck(int id) const {
    const KMenuItem* item = FindMenuItem(id);
    return item ? item->check : 0;
}

void CDialog::UpdateItems(std::vector<KMenuItem>& items) {
    for (KMenuItem& item : items) {
        // Submenus are refreshed together with the popup that contains them.
        if (!item.popup.empty()) UpdateItems(item.popup);
        else if (!item.separator) UpdateCommand(item.id, KCommandSource::Menu);
    }
}

void CDialog::UpdateMenuPopup(int pos) {
    if (pos < 0 || pos >= int(m_menu.size())) return;
    UpdateItems(m_menu[size_t(pos)].popup);
}

void CDialog::UpdateAllMenus() {
    for (int pos = 0; pos < int(m_menu.size()); ++pos) UpdateMenuPopup(pos);
}

bool CDialog::LoadAccelerators(int accelId) {
    const KAccelTemplate* t = KTemplates::FindAccelerators(accelId);
    if (!t) return false;
    m_accels = t->entries;
    return true;
}

bool CDialog::TranslateAccelerator(int vk, unsigned mods) {
    // The virtual key codes of letters are those of the capitals: a (97) becomes A (65).
    if (vk >= 'a' && vk <= 'z') vk -= 32;
    for (const KAccelEntry& e : m_accels) {
        if (e.key == vk && e.mods == mods) {
            DispatchCommand(e.command, BN_CLICKED, KCommandSource::Accelerator);
            // True even if the command turned out to be disabled, so the key is used up and does
            // not reach the focused control.
            return true;
        }
    }
    return false;
}

bool CDialog::CreateToolbar(int toolbarId) {
    const KToolbarTemplate* t = KTemplates::FindToolbar(toolbarId);
    if (!t) return false;
    m_nToolbarId = toolbarId;
    m_tools.clear();
    // Tools start enabled and unchecked until UpdateToolbar asks for their states.
    for (const KToolTemplate& tool : t->tools) m_tools.push_back(KTool{tool.id, tool.icon, true, 0});
    m_bToolbarVisible = true;
    // What a toolbar of these buttons needs until the window measured it.
    int width = 4;
    // Id 0 marks a separator. Three tools with 16-pixel images and one separator take 4 + 3 x 26 +
    // 8 = 90 pixels, with a height of 28.
    for (const KTool& tool : m_tools) width += tool.id ? t->imageSize + 10 : 8;
    m_toolbarSize = KSize{width, t->imageSize + 12};
    Sync(0, AspectToolbar);
    LayoutView();
    return true;
}

KSize CDialog::GetToolbarSize() const { return m_toolbarSize; }

void CDialog::SetToolbarSize(KSize size) {
    m_toolbarSize = size;
    // The room below the toolbar has changed, so the view has to move.
    LayoutView();
}

void CDialog::SetToolbarVisible(bool show) {
    if (m_bToolbarVisible == show) return;
    m_bToolbarVisible = show;
    Sync(0, AspectToolbar);
    LayoutView();
}

void CDialog::UpdateToolbar() {
    for (const KTool& tool : m_tools) {
        if (tool.id) UpdateCommand(tool.id, KCommandSource::Toolbar);
    }
}

CString CDialog::ToolTipFor(int commandId) {
    // The view is asked first; its empty text means that this dialog answers.
    if (m_pView && m_pView->IsWindowCreated()) {
        CString text = m_pView->GetToolTipText(commandId);
        if (!text.empty()) return text;
    }
    return GetToolTipText(commandId);
}

void CDialog::SetView(CDialog* view) {
    // Only a pointer is kept. LeaveHost clears it when the view is a page of this dialog and is
    // destroyed.
    m_pView = view;
    if (view) {
        // Placed before it is shown, so it does not appear at its former size. The previous view
        // is not hidden here.
        LayoutView();
        view->ShowWindow(true);
    }
    Sync(0, AspectToolTips);
}

KRect CDialog::GetViewRect() const {
    const int top = m_bToolbarVisible && HasToolbar() ? m_toolbarSize.cy : 0;
    // The bottom is never above the top, so a window lower than its toolbar gives a view of height
    // 0 and not a negative one.
    return KRect{0, top, m_clientSize.cx, std::max(top, m_clientSize.cy)};
}

void CDialog::LayoutView() {
    if (!m_pView) return;
    const KRect r = GetViewRect();
    if (m_pView->GetPosition().x != r.left || m_pView->GetPosition().y != r.top) m_pView->MoveWindow(r.left, r.top);
    const KSize now = m_pView->GetClientSize();
    // With the size unchanged the view's OnSize is not run.
    if (now.cx == r.Width() && now.cy == r.Height()) return;
    m_pView->SetClientSize(r.Width(), r.Height());
    // SetClientSize stores the size and tells the peer; this call brings the view's OnSize and
    // must follow, as SetClientSize does not run it.
    m_pView->DispatchSize(r.Width(), r.Height());
}

bool CDialog::IsToolEnabled(int id) const {
    for (const KTool& tool : m_tools) {
        if (tool.id == id) return tool.enabled;
    }
    return false;
}

int CDialog::GetToolCheck(int id) const {
    for (const KTool& tool : m_tools) {
        if (tool.id == id) return tool.check;
    }
    return 0;
}

// Asks for the present state of a command and returns whether it is enabled. An update handler of
// the view comes first, then one of this dialog. Without either, both OnUpdateCommand methods are
// called, the view's first, so this dialog has the last word.
bool CDialog::UpdateCommand(int id, KCommandSource source) {
    CCmdUI ui(id, source);
    // Starts from the state shown now, so a command that no handler answers keeps it. A menu item
    // goes before a tool of the same id.
    if (const KMenuItem* item = FindMenuItem(id)) {
        ui.m_bEnabled = item->enabled;
        ui.m_nCheck = item->check;
    } else {
        for (const KTool& tool : m_tools) {
            if (tool.id == id) ui.m_bEnabled = tool.enabled, ui.m_nCheck = tool.check;
        }
    }
    CDialog* view = m_pView && m_pView->IsWindowCreated() ? m_pView : nullptr;
    if (view && view->HasUpdateHandler(id)) {
        view->m_updateHandlers[id](ui);
    } else if (HasUpdateHandler(id)) {
        m_updateHandlers[id](ui);
    } else {
        if (view) view->OnUpdateCommand(ui);
        OnUpdateCommand(ui);
    }
    // A key asks only whether it may send the command; the items show what
    // the menu and the toolbar asked.
    if (source != KCommandSource::Accelerator) ApplyCmdUI(ui);
    return ui.m_bEnabled;
}

void CDialog::ApplyCmdUI(const CCmdUI& ui) {
    if (KMenuItem* item = FindMenuItemIn(m_menu, ui.m_nID)) {
        // UpdateToolbar comes here for the tools at each idle, so the window is told only when
        // something differs.
        bool changed = item->enabled != ui.m_bEnabled || item->check != ui.m_nCheck ||
                       (ui.m_bTextSet && item->text != ui.m_strText);
        item->enabled = ui.m_bEnabled;
        item->check = ui.m_nCheck;
        if (ui.m_bTextSet) item->text = ui.m_strText;
        if (changed) Sync(ui.m_nID, AspectMenu);
    }
    // Every tool with this id is updated; a text set by the handler applies to the menu item
    // alone.
    for (KTool& tool : m_tools) {
        if (tool.id != ui.m_nID) continue;
        if (tool.enabled != ui.m_bEnabled || tool.check != ui.m_nCheck) {
            tool.enabled = ui.m_bEnabled;
            tool.check = ui.m_nCheck;
            Sync(ui.m_nID, AspectToolbar);
        }
    }
}

// ---------------------------------------------------------------------------
// Data exchange

void DDX_Text(CDataExchange& dx, int id, CString& value) {
    if (dx.m_bSaveAndValidate) value = dx.m_pDlgWnd->GetDlgItemText(id);
    else dx.m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_Text(CDataExchange& dx, int id, CStringEx& value) {
    CString text = value;
    DDX_Text(dx, id, text);
    value = CStringEx(text);
}

void DDX_Text(CDataExchange& dx, int id, long& value) {
    if (!dx.m_bSaveAndValidate) {
        dx.m_pDlgWnd->SetDlgItemInt(id, value);
        return;
    }
    bool ok = false;
    long v = dx.m_pDlgWnd->GetDlgItemInt(id, &ok);
    // A refused input leaves value as it was, returns the focus to the field and makes UpdateData
    // report failure.
    if (!ok) {
        AppMessageBox(u"Please enter an integer.", MB_OK | MB_ICONWARNING);
        dx.m_pDlgWnd->GotoDlgCtrl(id);
        dx.m_bFailed = true;
        return;
    }
    value = v;
}

void DDX_Text(CDataExchange& dx, int id, int& value) {
    long v = value;
    DDX_Text(dx, id, v);
    // After a refused input v still holds the old value, so this writes it back unchanged.
    value = int(v);
}

void DDX_Check(CDataExchange& dx, int id, int& value) {
    if (dx.m_bSaveAndValidate) value = dx.m_pDlgWnd->IsDlgButtonChecked(id);
    else dx.m_pDlgWnd->CheckDlgButton(id, value);
}

void DDX_Radio(CDataExchange& dx, int firstId, int& value) {
    if (dx.m_bSaveAndValidate) value = dx.m_pDlgWnd->GetRadioIndex(firstId);
    else dx.m_pDlgWnd->SetRadioIndex(firstId, value);
}

void DDX_CBIndex(CDataExchange& dx, int id, int& value) {
    // -1 stands for no selection in both directions.
    if (dx.m_bSaveAndValidate) value = dx.m_pDlgWnd->GetCurSel(id);
    else dx.m_pDlgWnd->SetCurSel(id, value);
}

void DDX_LBIndex(CDataExchange& dx, int id, int& value) { DDX_CBIndex(dx, id, value); }

// ---------------------------------------------------------------------------
// Wait cursor

void BeginWaitCursor() {
    // Nested calls just count: with two Begin and two End calls the backend hears of the first
    // Begin and the last End.
    if (g_nWaitDepth++ == 0) Backend().SetWaitCursor(true);
}

void EndWaitCursor() {
    // An End without a Begin is ignored, so the depth does not fall below 0.
    if (g_nWaitDepth == 0) return;
    if (--g_nWaitDepth == 0) Backend().SetWaitCursor(false);
}

int GetWaitCursorDepth() { return g_nWaitDepth; }

CWaitCursor::CWaitCursor() { BeginWaitCursor(); }
CWaitCursor::~CWaitCursor() { EndWaitCursor(); }
void CWaitCursor::Restore() {
    // Sets the cursor again without touching the depth, for use when something else has replaced
    // it during a wait. Outside a wait it does nothing.
    if (g_nWaitDepth > 0) Backend().SetWaitCursor(true);
}
