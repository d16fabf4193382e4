/*
 * Plays the user's part on a dialog: an action first checks that the target can be reached, then
 * changes the control's state through the dialog and dispatches the command or notification that
 * the change would raise. Handlers therefore run inside the call and see the new state. Usable and
 * Reachable hold the common checks, while Resize, the deferred calls and the reads at the end skip
 * them. A false result from the opening checks means nothing was changed or dispatched.
 */
#include "platform/TestDriver.h"

#include <algorithm>

#include "platform/Backend.h"

namespace {

// The user reaches a window that is made and shown; a page only while the
// window it lies in is reachable too.
bool Reachable(const CDialog& dlg) {
    // A page that is itself visible still fails when its sheet is hidden, because the check climbs
    // through the parents of KDS_CHILD windows. A child without a parent is out of reach.
    if (!dlg.IsWindowCreated() || !dlg.IsWindowVisible()) return false;
    if (dlg.GetDialogStyle() & KDS_CHILD) return dlg.GetParent() && Reachable(*dlg.GetParent());
    return true;
}

const KControl* Usable(const CDialog& dlg, int id) {
    const KControl* c = dlg.FindControl(id);
    if (!c || !c->visible || !c->enabled || !Reachable(dlg)) return nullptr;
    return c;
}

// The dialog comes in non-const, so the cast only gives back the write access that the const
// lookup took away.
KControl* UsableMut(CDialog& dlg, int id) { return const_cast<KControl*>(Usable(dlg, id)); }

bool IsMenuOrTool(const CDialog& dlg, int id, bool tool) {
    if (tool) {
        if (!dlg.IsToolbarVisible()) return false;
        for (const KTool& t : dlg.GetTools()) {
            if (t.id == id) return true;
        }
        return false;
    }
    return dlg.FindMenuItem(id) != nullptr;
}

}  // namespace

namespace KUi {

bool Click(CDialog& dlg, int id) {
    KControl* c = UsableMut(dlg, id);
    if (!c) return false;
    switch (c->kind) {
        case KCtlKind::Check:
            // The new state is set before the command goes out, so a BN_CLICKED handler that reads
            // the box gets the value after the click.
            dlg.CheckDlgButton(id, c->check ? 0 : 1);
            break;
        case KCtlKind::Radio:
            dlg.SetRadioChecked(id);
            break;
        case KCtlKind::Button:
        case KCtlKind::IconButton:
            break;
        default:
            return false;
    }
    // Focus moves before the command, so a handler asking for the focused control finds the one
    // clicked.
    dlg.GotoDlgCtrl(id);
    dlg.DispatchCommand(id, BN_CLICKED, KCommandSource::Control);
    return true;
}

bool Type(CDialog& dlg, int id, const CString& text, bool leave) {
    KControl* c = UsableMut(dlg, id);
    if (!c || (c->kind != KCtlKind::Edit && c->kind != KCtlKind::ComboEdit)) return false;
    if (c->style & KS_READONLY) return false;
    CString typed = text;
    if (c->style & KS_NUMBER) {
        // The whole text is checked before anything changes: "12a" is refused outright and leaves
        // the field as it was, not holding "12". An empty text passes.
        for (char16_t ch : text) {
            if (ch < u'0' || ch > u'9') return false;  // the field refuses other characters
        }
    }
    dlg.GotoDlgCtrl(id);
    dlg.SetDlgItemText(id, typed);
    dlg.DispatchCommand(id, c->kind == KCtlKind::Edit ? EN_CHANGE : CBN_EDITCHANGE, KCommandSource::Control);
    // Only a plain edit reports the loss of focus here; for a ComboEdit the leave argument has no
    // effect.
    if (leave && c->kind == KCtlKind::Edit) dlg.DispatchCommand(id, EN_KILLFOCUS, KCommandSource::Control);
    return true;
}

bool Select(CDialog& dlg, int id, int index, unsigned mods) {
    KControl* c = UsableMut(dlg, id);
    if (!c || index < 0 || index >= int(c->items.size())) return false;
    if (c->kind == KCtlKind::Tab) {
        // Choosing the tab already selected succeeds without any notification, so a page isn't
        // asked to leave itself.
        if (c->sel == index) return true;
        KNotify changing;
        changing.code = TCN_SELCHANGING;
        dlg.DispatchNotify(id, changing);
        if (changing.result != 0) return false;
        // The selection must move between the two notifications: CPropertySheet asks the old page
        // during TCN_SELCHANGING and reads the new tab from the strip during TCN_SELCHANGE.
        dlg.SetCurSel(id, index);
        KNotify n;
        n.code = TCN_SELCHANGE;
        dlg.DispatchNotify(id, n);
        return true;
    }
    if (c->kind != KCtlKind::ListBox && c->kind != KCtlKind::DropList && c->kind != KCtlKind::ComboEdit) return false;
    if (c->style & KS_NOSEL) return false;
    if (c->kind == KCtlKind::ListBox && (c->style & KS_EXTENDEDSEL) && (mods & (KMOD_CTRL | KMOD_SHIFT))) {
        if (mods & KMOD_SHIFT) {
            // With the anchor at 2, a Shift click on 5 selects 2 to 5, and a following one on 0
            // selects 0 to 2, since Shift leaves the anchor in place. Without an anchor only the
            // clicked item is taken. Unless Ctrl is held too, index -1 first clears the whole
            // selection.
            const int from = c->anchor >= 0 ? c->anchor : index;
            if (!(mods & KMOD_CTRL)) dlg.SetSel(id, -1, false);
            for (int i = std::min(from, index); i <= std::max(from, index); ++i) dlg.SetSel(id, i, true);
        } else {
            dlg.SetSel(id, index, !dlg.GetSel(id, index));
            c->anchor = index;
        }
        dlg.SetCaretIndex(id, index);
    } else {
        dlg.SetCurSel(id, index);
    }
    dlg.GotoDlgCtrl(id);
    dlg.DispatchCommand(id, CBN_SELCHANGE, KCommandSource::Control);
    return true;
}

bool DoubleClickList(CDialog& dlg, int id, int index) {
    if (!Select(dlg, id, index)) return false;
    // Select has already sent CBN_SELCHANGE, so the handler of the double click finds the item
    // selected.
    dlg.DispatchCommand(id, LBN_DBLCLK, KCommandSource::Control);
    return true;
}

bool GridClick(CDialog& dlg, int id, int row, int col) {
    const KControl* c = Usable(dlg, id);
    if (!c || c->kind != KCtlKind::Grid) return false;
    dlg.GotoDlgCtrl(id);
    c->grid->ClickCell(row, col);
    return true;
}

bool GridDoubleClick(CDialog& dlg, int id, int row, int col) {
    const KControl* c = Usable(dlg, id);
    if (!c || c->kind != KCtlKind::Grid) return false;
    // A double click begins with a single one, so the cell gets its ordinary click first.
    c->grid->ClickCell(row, col);
    c->grid->DoubleClickCell(row, col);
    return true;
}

bool GridEndEdit(CDialog& dlg, int id, int row, int col, const CString& text) {
    const KControl* c = Usable(dlg, id);
    if (!c || c->kind != KCtlKind::Grid || !c->grid->IsCellEditable(row, col)) return false;
    c->grid->EndEdit(row, col, text);
    return true;
}

bool GridResizeColumn(CDialog& dlg, int id, int col, int width) {
    const KControl* c = Usable(dlg, id);
    if (!c || c->kind != KCtlKind::Grid || col < 0 || col >= c->grid->GetColumnCount()) return false;
    c->grid->UserResizeColumn(col, width);
    return true;
}

bool TreeSelect(CDialog& dlg, int id, HTREEITEM item, int action) {
    const KControl* c = Usable(dlg, id);
    if (!c || c->kind != KCtlKind::Tree || !c->nodes.count(item)) return false;
    dlg.GotoDlgCtrl(id);
    return dlg.TreeSelectItem(id, item, action);
}

bool TreeClick(CDialog& dlg, int id) {
    const KControl* c = Usable(dlg, id);
    if (!c || c->kind != KCtlKind::Tree) return false;
    KNotify n;
    n.code = NM_CLICK;
    // Carries the item selected before the click; TreeClickItem relies on this by calling here
    // before it moves the selection.
    n.item = c->treeSel;
    dlg.DispatchNotify(id, n);
    return true;
}

bool TreeClickItem(CDialog& dlg, int id, HTREEITEM item) {
    const KControl* c = Usable(dlg, id);
    if (!c || c->kind != KCtlKind::Tree || !c->nodes.count(item)) return false;
    dlg.GotoDlgCtrl(id);
    TreeClick(dlg, id);
    return dlg.TreeSelectItem(id, item, TVC_BYMOUSE);
}

bool TreeExpand(CDialog& dlg, int id, HTREEITEM item) {
    const KControl* c = Usable(dlg, id);
    if (!c || c->kind != KCtlKind::Tree || !c->nodes.count(item)) return false;
    KNotify n;
    n.code = TVN_ITEMEXPANDING;
    n.item = item;
    dlg.DispatchNotify(id, n);
    // The item toggles: an expanded one collapses. A nonzero result from the handler leaves it as
    // it is, and the call still returns true.
    if (n.result == 0) dlg.TreeExpand(id, item, !dlg.TreeIsExpanded(id, item));
    return true;
}

bool Menu(CDialog& dlg, int commandId) {
    if (!Reachable(dlg) || !IsMenuOrTool(dlg, commandId, false)) return false;
    // The command's state is brought up to date first, and a command that comes out disabled isn't
    // dispatched.
    if (!dlg.UpdateCommand(commandId, KCommandSource::Menu)) return false;
    dlg.DispatchCommand(commandId, BN_CLICKED, KCommandSource::Menu);
    return true;
}

bool Tool(CDialog& dlg, int commandId) {
    if (!Reachable(dlg) || !IsMenuOrTool(dlg, commandId, true)) return false;
    dlg.UpdateToolbar();  // what idle time does before the user can click
    if (!dlg.IsToolEnabled(commandId)) return false;
    dlg.DispatchCommand(commandId, BN_CLICKED, KCommandSource::Toolbar);
    return true;
}

bool Key(CDialog& dlg, int vk, unsigned mods) {
    if (!Reachable(dlg)) return false;
    // The window has first claim on the key. Only an untaken key without modifiers reaches the
    // focused grid, and the result then tells whether the grid used it.
    if (dlg.DispatchKeyDown(vk, mods)) return true;
    // The focused control's own keys.
    const KControl* focus = Usable(dlg, dlg.GetFocusId());
    if (focus && focus->kind == KCtlKind::Grid && mods == 0) return focus->grid->MoveFocusByKey(vk);
    return false;
}

bool Char(CDialog& dlg, char16_t ch) {
    if (!Reachable(dlg)) return false;
    return dlg.DispatchChar(ch);
}

bool Timer(CDialog& dlg, int timerId) {
    // The window needs to exist but not to be visible, since a timer also runs in a hidden window.
    if (!dlg.IsWindowCreated() || !dlg.IsTimerActive(timerId)) return false;
    dlg.DispatchTimer(timerId);
    return true;
}

bool CloseBox(CDialog& dlg) {
    if (!Reachable(dlg)) return false;
    dlg.DispatchClose();
    return true;
}

void Resize(CDialog& dlg, int cx, int cy) { dlg.DispatchSize(cx, cy); }

bool Spin(CDialog& dlg, int id, int steps) {
    const KControl* c = Usable(dlg, id);
    if (!c || c->kind != KCtlKind::Spin || steps == 0) return false;
    // Every step is a full press and release, so -3 gives three down steps, each with its own end
    // notification.
    for (int i = 0; i < (steps > 0 ? steps : -steps); ++i) {
        dlg.DispatchSpin(id, steps > 0);
        dlg.DispatchSpinEnd(id);
    }
    return true;
}

int Pump() { return Backend().RunDeferred(); }

int PendingCalls() { return FakeRecords().deferredPending; }

CString Text(const CDialog& dlg, int id) { return dlg.GetDlgItemText(id); }
bool Visible(const CDialog& dlg, int id) { return dlg.IsDlgItemVisible(id); }
bool Enabled(const CDialog& dlg, int id) { return dlg.IsDlgItemEnabled(id); }

}  // namespace KUi
