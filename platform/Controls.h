// Control objects as members of a dialog: each one names a control of its
// dialog by id (bound in the dialog's constructor or OnInitDialog) and
// forwards to the dialog's control operations.
#pragma once

#include "platform/Dialog.h"

// The base of the control objects: a dialog pointer and a control id and nothing more, so the
// dialog stays the one holder of text, check and selection. Before Attach the setters do nothing
// and the getters give a neutral answer such as an empty text, false, 0 or -1.
class CCtl {
public:
    CCtl() = default;
    // The dialog is not owned and has to outlive the use of this object. A second call binds the
    // object to another control.
    void Attach(CDialog* dlg, int id) {
        m_pDlg = dlg;
        m_nID = id;
    }
    int GetDlgCtrlID() const { return m_nID; }
    CDialog* GetDialog() const { return m_pDlg; }
    // Asks the dialog whether the id exists; the forwarding methods test just the pointer and
    // leave an unknown id to the dialog.
    bool IsBound() const { return m_pDlg && m_pDlg->HasControl(m_nID); }

    void SetWindowText(const CString& text) { if (m_pDlg) m_pDlg->SetDlgItemText(m_nID, text); }
    CString GetWindowText() const { return m_pDlg ? m_pDlg->GetDlgItemText(m_nID) : CString(); }
    void EnableWindow(bool on = true) { if (m_pDlg) m_pDlg->EnableDlgItem(m_nID, on); }
    bool IsWindowEnabled() const { return m_pDlg && m_pDlg->IsDlgItemEnabled(m_nID); }
    void ShowWindow(bool show) { if (m_pDlg) m_pDlg->ShowDlgItem(m_nID, show); }
    bool IsWindowVisible() const { return m_pDlg && m_pDlg->IsDlgItemVisible(m_nID); }
    void SetFocus() { if (m_pDlg) m_pDlg->GotoDlgCtrl(m_nID); }
    void SetFont(const KFont& font) { if (m_pDlg) m_pDlg->SetItemFont(m_nID, font); }
    KRect GetRect() const { return m_pDlg ? m_pDlg->GetItemRect(m_nID) : KRect(); }
    void MoveWindow(const KRect& r) { if (m_pDlg) m_pDlg->MoveDlgItem(m_nID, r); }

protected:
    CDialog* m_pDlg = nullptr;
    int m_nID = 0;
};

class CButton : public CCtl {
public:
    // Changes this one control and leaves the other radios of its group alone;
    // CDialog::SetRadioChecked handles a whole group.
    void SetCheck(int check) { if (m_pDlg) m_pDlg->CheckDlgButton(m_nID, check); }
    int GetCheck() const { return m_pDlg ? m_pDlg->IsDlgButtonChecked(m_nID) : 0; }
};

class CEdit : public CCtl {};

// List boxes and drop-down lists.
class CComboBox : public CCtl {
public:
    // Returns the index where the string landed, which in a sorted list need not be the last; -1
    // when the id names no list.
    int AddString(const CString& s) { return m_pDlg ? m_pDlg->AddString(m_nID, s) : -1; }
    int InsertString(int i, const CString& s) { return m_pDlg ? m_pDlg->InsertString(m_nID, i, s) : -1; }
    // Returns the number of strings left, not an index, and -1 for an index out of range.
    int DeleteString(int i) { return m_pDlg ? m_pDlg->DeleteString(m_nID, i) : -1; }
    void ResetContent() { if (m_pDlg) m_pDlg->ResetContent(m_nID); }
    int GetCount() const { return m_pDlg ? m_pDlg->GetCount(m_nID) : 0; }
    int GetCurSel() const { return m_pDlg ? m_pDlg->GetCurSel(m_nID) : -1; }
    // Returns the index now selected. An index out of range clears the selection and gives -1.
    int SetCurSel(int i) { return m_pDlg ? m_pDlg->SetCurSel(m_nID, i) : -1; }
    CString GetLBText(int i) const { return m_pDlg ? m_pDlg->GetLBText(m_nID, i) : CString(); }
    void SetItemData(int i, intptr_t d) { if (m_pDlg) m_pDlg->SetItemDataAt(m_nID, i, d); }
    // -1 also stands for a missing item, so stored data of -1 cannot be told from it.
    intptr_t GetItemData(int i) const { return m_pDlg ? m_pDlg->GetItemDataAt(m_nID, i) : -1; }
    // The search begins after start and goes round, so -1 begins at the top. Case is ignored.
    int FindStringExact(int start, const CString& s) const { return m_pDlg ? m_pDlg->FindStringExact(m_nID, start, s) : -1; }
    // Matches the beginning of an item, where FindStringExact wants the whole text. Without a
    // match the selection stays as it was.
    int SelectString(int start, const CString& s) { return m_pDlg ? m_pDlg->SelectString(m_nID, start, s) : -1; }
};
// List boxes; those of extended selection have several selected items.
class CListBox : public CComboBox {
public:
    int GetSelCount() const { return m_pDlg ? m_pDlg->GetSelCount(m_nID) : 0; }
    std::vector<int> GetSelItems() const { return m_pDlg ? m_pDlg->GetSelItems(m_nID) : std::vector<int>(); }
    bool GetSel(int i) const { return m_pDlg && m_pDlg->GetSel(m_nID, i); }
    // An index of -1 means every item, which has this effect in lists of extended selection.
    int SetSel(int i, bool select = true) { return m_pDlg ? m_pDlg->SetSel(m_nID, i, select) : -1; }
    // The dialog keeps the caret in the same field as the current selection, so this equals
    // GetCurSel.
    int GetCaretIndex() const { return m_pDlg ? m_pDlg->GetCaretIndex(m_nID) : -1; }
    void SetCaretIndex(int i) { if (m_pDlg) m_pDlg->SetCaretIndex(m_nID, i); }
};

class CProgressCtrl : public CCtl {
public:
    // The present position is pulled into the new range.
    void SetRange(int lo, int hi) { if (m_pDlg) m_pDlg->SetProgressRange(m_nID, lo, hi); }
    void SetPos(int pos) { if (m_pDlg) m_pDlg->SetProgressPos(m_nID, pos); }
    int GetPos() const { return m_pDlg ? m_pDlg->GetProgressPos(m_nID) : 0; }
    void SetStep(int step) { if (m_pDlg) m_pDlg->SetProgressStep(m_nID, step); }
    // Past the upper end the position starts over from the lower one, carrying the excess with it.
    void StepIt() { if (m_pDlg) m_pDlg->StepProgress(m_nID); }
};

// Icon buttons: an icon and a text, colours for rest, hover and focus that
// the backend draws itself (so they show on every desktop theme), a tooltip.
class CButtonST : public CCtl {
public:
    void SetIcon(int iconId) { if (m_pDlg) m_pDlg->SetButtonIcon(m_nID, iconId); }
    void SetColor(KButtonColor which, KColor color) { if (m_pDlg) m_pDlg->SetButtonColor(m_nID, which, color); }
    KColor GetColor(KButtonColor which) const { return m_pDlg ? m_pDlg->GetButtonColor(m_nID, which) : KColorDefault; }
    void SetFlat(bool flat = true) { if (m_pDlg) m_pDlg->SetButtonFlat(m_nID, flat); }
    void SetTooltipText(const CString& text) { if (m_pDlg) m_pDlg->SetToolTip(m_nID, text); }
    void SetCheck(int check) { if (m_pDlg) m_pDlg->CheckDlgButton(m_nID, check); }
};

// A picture file drawn scaled into the control.
class CPictureCtrl : public CCtl {
public:
    // False when the file cannot be read as a picture (nothing is shown).
    bool Load(const CString& path) { return m_pDlg && m_pDlg->SetPictureFile(m_nID, path); }
    // Replaces a picture file loaded before; true when an icon file was found for iconId and can
    // be shown.
    bool LoadIcon(int iconId) { return m_pDlg && m_pDlg->SetPictureIcon(m_nID, iconId); }
    bool IsShown() const { return m_pDlg && m_pDlg->IsPictureShown(m_nID); }
};

// Up and down arrows that step a position; they never take the focus.
class CSpinButtonCtrl : public CCtl {
public:
    // lo may be the larger end: the position is kept between the smaller and the larger of the
    // two.
    void SetRange(int lo, int hi) { if (m_pDlg) m_pDlg->SetSpinRange(m_nID, lo, hi); }
    void SetPos(int pos) { if (m_pDlg) m_pDlg->SetSpinPos(m_nID, pos); }
    int GetPos() const { return m_pDlg ? m_pDlg->GetSpinPos(m_nID) : 0; }
};

class CTabCtrl : public CCtl {
public:
    // Returns the index of the new tab. While no tab is selected, inserting one selects the first.
    int InsertItem(int index, const CString& text) { return m_pDlg ? m_pDlg->TabInsertItem(m_nID, index, text) : -1; }
    int GetCurSel() const { return m_pDlg ? m_pDlg->TabGetCurSel(m_nID) : -1; }
    void SetCurSel(int i) { if (m_pDlg) m_pDlg->TabSetCurSel(m_nID, i); }
    // Tab texts are stored as list items, so the list count serves here too.
    int GetItemCount() const { return m_pDlg ? m_pDlg->GetCount(m_nID) : 0; }
};

// Report list in owner-data mode.
class CListCtrl : public CCtl {
public:
    // Returns the index the column got; a col below 0 or past the end appends it.
    int InsertColumn(int col, const CString& heading, unsigned format = DT_LEFT, int width = 80) {
        return m_pDlg ? m_pDlg->InsertColumn(m_nID, col, heading, format, width) : -1;
    }
    // Only the number of rows is kept. The text of a cell is asked from the dialog by an
    // LVN_GETDISPINFO notification, see CDialog::GetReportText.
    void SetItemCountEx(int count) { if (m_pDlg) m_pDlg->SetItemCountEx(m_nID, count); }
    int GetItemCount() const { return m_pDlg ? m_pDlg->GetItemCount(m_nID) : 0; }
};

class CTreeCtrl : public CCtl {
public:
    // Returns the handle of the new item, or 0 when the id names no tree or parent is not in it.
    HTREEITEM InsertItem(const CString& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
        return m_pDlg ? m_pDlg->TreeInsertItem(m_nID, text, parent, after) : 0;
    }
    // Takes the whole branch below the item with it.
    bool DeleteItem(HTREEITEM item) { return m_pDlg && m_pDlg->TreeDeleteItem(m_nID, item); }
    void DeleteAllItems() { if (m_pDlg) m_pDlg->TreeDeleteAllItems(m_nID); }
    void SetItemData(HTREEITEM item, intptr_t data) { if (m_pDlg) m_pDlg->TreeSetItemData(m_nID, item, data); }
    intptr_t GetItemData(HTREEITEM item) const { return m_pDlg ? m_pDlg->TreeGetItemData(m_nID, item) : 0; }
    CString GetItemText(HTREEITEM item) const { return m_pDlg ? m_pDlg->TreeGetItemText(m_nID, item) : CString(); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return m_pDlg ? m_pDlg->TreeGetParentItem(m_nID, item) : 0; }
    // For TVI_ROOT or 0 this is the first top-level item.
    HTREEITEM GetChildItem(HTREEITEM item) const { return m_pDlg ? m_pDlg->TreeGetChildItem(m_nID, item) : 0; }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return m_pDlg ? m_pDlg->TreeGetNextSiblingItem(m_nID, item) : 0; }
    HTREEITEM GetRootItem() const { return m_pDlg ? m_pDlg->TreeGetRootItem(m_nID) : 0; }
    HTREEITEM GetSelectedItem() const { return m_pDlg ? m_pDlg->TreeGetSelectedItem(m_nID) : 0; }
    // When the selection really changes, the dialog gets TVN_SELCHANGED with TVC_UNKNOWN as the
    // action.
    bool SelectItem(HTREEITEM item) { return m_pDlg && m_pDlg->TreeSelectItem(m_nID, item, TVC_UNKNOWN); }
    void Expand(HTREEITEM item, bool expand = true) { if (m_pDlg) m_pDlg->TreeExpand(m_nID, item, expand); }
    void EnsureVisible(HTREEITEM item) { if (m_pDlg) m_pDlg->TreeEnsureVisible(m_nID, item); }
    // Counts the items of all levels, collapsed ones included.
    int GetCount() const { return m_pDlg ? m_pDlg->TreeGetCount(m_nID) : 0; }
};
