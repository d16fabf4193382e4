// The texts of a window from its table of text bindings (resources/Templates.h):
// every place of the table gets the store's text of its key in one call,
// usually at the end of OnInitDialog. Texts come through LoadText, so the
// language in use (or, in tests, the lookup they install) decides them.
#pragma once

#include "platform/Dialog.h"

// Puts every bound text of the window's table on its place: the caption,
// control texts and labels, control tooltips, the menu bar's popup titles
// and item texts. Places the window does not have are skipped. Returns the
// number of texts put in place (0 when the window has no table).
int ApplyTexts(CDialog& window);
// The same from the table of another id (a window that shares a table).
int ApplyTexts(CDialog& window, int tableId);

// The store's text bound to one place of a window's table; empty when the
// table binds nothing there.
CString BoundText(int tableId, KTextPlace place, int id);
