/*
 * Fills a window with the stored texts that its binding table assigns to it, and looks up single
 * bindings on request. ApplyTexts walks the table once, loads each text by key and hands it to the
 * setter for its kind of place. BoundText composes labels and menu items the same way, so both
 * must change together.
 */
#include "platform/Texts.h"

int ApplyTexts(CDialog& window) { return ApplyTexts(window, window.GetTemplateId()); }

int ApplyTexts(CDialog& window, int tableId) {
    const KTextTable* table = KTemplates::FindTexts(tableId);
    if (!table) return 0;
    int applied = 0;
    for (const KTextBinding& b : table->texts) {
        CString text = LoadText(b.key);
        switch (b.place) {
            case KTextPlace::Caption:
                window.SetWindowText(text);
                break;
            case KTextPlace::Control:
            case KTextPlace::Label:
                // Here continue leaves the switch and goes to the next binding, past the counter,
                // so skipped places don't count as applied.
                if (!window.HasControl(b.id)) continue;
                if (b.place == KTextPlace::Label) text += u':';
                window.SetDlgItemText(b.id, text);
                break;
            case KTextPlace::ToolTip:
                if (!window.HasControl(b.id)) continue;
                window.SetToolTip(b.id, text);
                break;
            case KTextPlace::MenuPopup:
                // For a popup the id is its position in the menu bar: with 4 popups, 0 to 3 are
                // valid.
                if (b.id < 0 || b.id >= window.GetMenuPopupCount()) continue;
                window.SetMenuPopupText(b.id, text);
                break;
            case KTextPlace::MenuItem:
                if (!window.FindMenuItem(b.id)) continue;
                if (b.suffix) text += b.suffix;
                window.SetMenuItemText(b.id, text);
                break;
            case KTextPlace::Tool:
                // Asked for when the pointer rests on the tool (GetToolTipText).
                continue;
        }
        ++applied;
    }
    return applied;
}

CString BoundText(int tableId, KTextPlace place, int id) {
    const KTextTable* table = KTemplates::FindTexts(tableId);
    if (!table) return CString();
    for (const KTextBinding& b : table->texts) {
        // The first binding that matches both place and id decides; later duplicates are not
        // looked at.
        if (b.place != place || b.id != id) continue;
        CString text = LoadText(b.key);
        if (place == KTextPlace::Label) text += u':';
        if (place == KTextPlace::MenuItem && b.suffix) text += b.suffix;
        return text;
    }
    return CString();
}
