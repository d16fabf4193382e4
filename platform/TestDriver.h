// Acting on a dialog as its user would, for tests and modal responders.
// Every action refuses (returns false) what the user could not do: a hidden
// or disabled control, a control of a window that is not shown (a page
// counts as shown only while the window it lies in is), a disabled menu
// item or tool, a timer that is not running. The actions go through the
// dialog's state, so they work with either backend.
#pragma once

#include "platform/Dialog.h"

namespace KUi {
// Push buttons, check boxes and radio buttons (a check box toggles, a
// radio button is checked and its group's others cleared).
bool Click(CDialog& dlg, int id);
// Types a text into an edit or editable drop-down list: EN_CHANGE, and
// EN_KILLFOCUS when it leaves the field.
bool Type(CDialog& dlg, int id, const CString& text, bool leave = true);
// Chooses an entry of a list, drop-down list or tab strip: a click on it.
// In a list box of extended selection mods are the keys held down: none
// selects only that item; KMOD_CTRL turns it on or off; KMOD_SHIFT selects
// the items from the last plain or Ctrl click to it (with KMOD_CTRL too,
// adding them to what is selected). A tab strip asks TCN_SELCHANGING first;
// a refused change returns false.
bool Select(CDialog& dlg, int id, int index, unsigned mods = 0);
bool DoubleClickList(CDialog& dlg, int id, int index);
// Grid cells.
bool GridClick(CDialog& dlg, int id, int row, int col);
bool GridDoubleClick(CDialog& dlg, int id, int row, int col);
bool GridEndEdit(CDialog& dlg, int id, int row, int col, const CString& text);
bool GridResizeColumn(CDialog& dlg, int id, int col, int width);
// Trees.
bool TreeSelect(CDialog& dlg, int id, HTREEITEM item, int action = TVC_BYMOUSE);
// A click on the tree: NM_CLICK, which a tree reports before it moves its
// selection (the handler sees the item selected until then).
bool TreeClick(CDialog& dlg, int id);
// A click on an item: NM_CLICK, then the item selected by the mouse.
bool TreeClickItem(CDialog& dlg, int id, HTREEITEM item);
bool TreeExpand(CDialog& dlg, int id, HTREEITEM item);
// Menus, tools, accelerators and keys.
bool Menu(CDialog& dlg, int commandId);
bool Tool(CDialog& dlg, int commandId);
// A key press: the window's PreTranslateKeyDown and accelerators, Enter and
// Escape, and what the focused control does with a key the window did not
// take (a grid moves its focus cell by the arrow keys). True when something
// took the key.
bool Key(CDialog& dlg, int vk, unsigned mods = 0);
bool Char(CDialog& dlg, char16_t ch);
bool Timer(CDialog& dlg, int timerId);
bool CloseBox(CDialog& dlg);
// The window's size changed.
void Resize(CDialog& dlg, int cx, int cy);
// Presses an arrow of a spin control and lets it go: steps > 0 the up
// arrow that many times, steps < 0 the down arrow. The keyboard focus
// stays where it is.
bool Spin(CDialog& dlg, int id, int steps);

// Runs the calls that handlers deferred (CDialog::DeferCall), as the event
// loop does once a handler has returned; the number run. Headless, nothing
// else runs them.
int Pump();
int PendingCalls();

// Reads of what the dialog shows.
CString Text(const CDialog& dlg, int id);
bool Visible(const CDialog& dlg, int id);
bool Enabled(const CDialog& dlg, int id);
}  // namespace KUi
