/*
 * Runs a tabbed dialog whose pages are dialogs of their own. The constructor ties tab
 * notifications and the Apply command to the sheet, AddPage links pages to it before it opens, and
 * OnInitDialog creates them and their tabs. From then on m_nActive names the shown page, and
 * ShowActive makes the windows match it. Leaving a page goes through its OnKillActive, which by
 * default reads its controls, so ApplyPages also calls that before it asks for OnApply.
 */
#include "platform/PropertySheet.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Page

CPropertyPage::CPropertyPage(int templateId) : CDialog(templateId, nullptr) {}

bool CPropertyPage::OnSetActive() { return true; }
bool CPropertyPage::OnKillActive() { return UpdateData(true); }
bool CPropertyPage::OnApply() { return true; }
bool CPropertyPage::OnQueryCancel() { return true; }
void CPropertyPage::OnReset() {}

void CPropertyPage::SetModified(bool changed) {
    // Without a change of state the sheet isn't told, so setting the flag again on each keystroke
    // costs nothing.
    if (m_bModified == changed) return;
    m_bModified = changed;
    if (m_pSheet) m_pSheet->PageModified();
}

void CPropertyPage::OnOK() {
    // Goes through the sheet's own command dispatch, as if its OK button had been pressed, so
    // Enter in a page acts on the whole sheet.
    if (m_pSheet) m_pSheet->DispatchCommand(IDOK, BN_CLICKED, KCommandSource::Control);
}

void CPropertyPage::OnCancel() {
    if (m_pSheet) m_pSheet->DispatchCommand(IDCANCEL, BN_CLICKED, KCommandSource::Control);
}

// ---------------------------------------------------------------------------
// Sheet

CPropertySheet::CPropertySheet(int templateId, CDialog* parent, int tabId)
    : CDialog(templateId, parent), m_nTabId(tabId) {
    OnNotifyId(tabId, TCN_SELCHANGING, [this](KNotify& n) {
        CPropertyPage* page = GetActivePage();
        // A nonzero result refuses the change, so the strip stays on the old tab and no
        // TCN_SELCHANGE follows.
        if (page && !page->OnKillActive()) n.result = 1;
    });
    OnNotifyId(tabId, TCN_SELCHANGE, [this](KNotify&) {
        // The strip already stands on the new tab here while m_nActive still names the old page,
        // which is what makes going back possible.
        const int chosen = TabGetCurSel(m_nTabId);
        CPropertyPage* page = GetPage(chosen);
        if (!page || !page->OnSetActive()) {
            TabSetCurSel(m_nTabId, m_nActive);  // the page would not be shown: back to the one shown
            return;
        }
        m_nActive = chosen;
        ShowActive();
    });
    OnCommandId(ID_APPLY_NOW, [this] { Apply(); });
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    // A page added twice would get two tabs for one window, so null and repeated pages are
    // ignored.
    if (!page || std::find(m_pages.begin(), m_pages.end(), page) != m_pages.end()) return;
    page->m_pSheet = this;
    m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)] : nullptr;
}

void CPropertySheet::SetPageOrigin(KPoint origin) {
    m_pageOrigin = origin;
    if (IsWindowCreated()) {
        for (CPropertyPage* page : m_pages) page->MoveWindow(origin.x, origin.y);
    }
}

bool CPropertySheet::OnInitDialog() {
    CDialog::OnInitDialog();
    // A negative x means no origin was set; SetPageOrigin before opening takes precedence over the
    // tab strip's area.
    if (m_pageOrigin.x < 0) {
        const KRect area = GetTabPageArea(m_nTabId);
        m_pageOrigin = KPoint{area.left, area.top};
    }
    ResetContent(m_nTabId);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CPropertyPage* page = m_pages[i];
        page->MoveWindow(m_pageOrigin.x, m_pageOrigin.y);
        page->Create(page->GetTemplateId(), this);
        TabInsertItem(m_nTabId, int(i), page->GetTitle());
    }
    EnableDlgItem(ID_APPLY_NOW, false);
    m_nActive = -1;
    // With 3 pages a start of 7 becomes 2 and -1 becomes 0. With no pages the result is 0,
    // GetPage(0) is null and m_nActive stays -1.
    const int start = std::clamp(m_nStart, 0, std::max(0, GetPageCount() - 1));
    if (CPropertyPage* page = GetPage(start)) {
        m_nActive = start;
        page->OnSetActive();
    }
    TabSetCurSel(m_nTabId, m_nActive);
    ShowActive();
    return true;
}

void CPropertySheet::ShowActive() {
    for (size_t i = 0; i < m_pages.size(); ++i) m_pages[i]->ShowWindow(int(i) == m_nActive);
}

bool CPropertySheet::SetActivePage(int index) {
    if (!GetPage(index)) return false;
    if (index == m_nActive) return true;
    // The old page may refuse before the new one is asked, and m_nActive moves only once both have
    // agreed.
    if (CPropertyPage* page = GetActivePage(); page && !page->OnKillActive()) return false;
    if (!GetPage(index)->OnSetActive()) return false;
    m_nActive = index;
    TabSetCurSel(m_nTabId, index);
    ShowActive();
    return true;
}

bool CPropertySheet::ApplyPages() {
    if (CPropertyPage* page = GetActivePage(); page && !page->OnKillActive()) return false;
    std::vector<int> order = m_applyOrder;
    if (order.empty()) {
        for (int i = 0; i < GetPageCount(); ++i) order.push_back(i);
    }
    for (int index : order) {
        // An index in the apply order that matches no page is skipped.
        CPropertyPage* page = GetPage(index);
        if (!page || page->OnApply()) continue;
        // The page that refused is shown, so that the user sees why.
        if (index != m_nActive) {
            m_nActive = index;
            TabSetCurSel(m_nTabId, index);
            ShowActive();
        }
        return false;
    }
    // The flags are cleared directly because SetModified would call PageModified once per page;
    // the button is disabled once below.
    for (CPropertyPage* page : m_pages) page->m_bModified = false;
    EnableDlgItem(ID_APPLY_NOW, false);
    return true;
}

bool CPropertySheet::Apply() { return ApplyPages(); }

void CPropertySheet::OnOK() {
    if (ApplyPages()) EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
    // Asking and resetting are separate loops, so a page that refuses does so before any page has
    // dropped its changes.
    for (CPropertyPage* page : m_pages) {
        if (!page->OnQueryCancel()) return;
    }
    for (CPropertyPage* page : m_pages) page->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::PageModified() {
    const bool any = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->IsModified(); });
    EnableDlgItem(ID_APPLY_NOW, any);
}
