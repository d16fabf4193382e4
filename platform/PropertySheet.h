// A window of tab pages: the sheet (a dialog whose template holds a tab
// strip, OK, Cancel and, when it has one, Apply) and the page base. Every
// page is made when the sheet opens and lives as long as it; the page of
// the chosen tab is shown, the others are hidden.
//
// What a page is told: OnSetActive before it is shown, OnKillActive before
// it is left (for another tab, OK or Apply; it may refuse), OnApply at OK
// and Apply (it may refuse, which keeps the sheet open on that page),
// OnQueryCancel and OnReset at Cancel.
#pragma once

#include <vector>

#include "platform/Dialog.h"

class CPropertySheet;

// The command id of a sheet's Apply button.
constexpr int ID_APPLY_NOW = 0x3021;

class CPropertyPage : public CDialog {
public:
    // templateId: a KDS_CHILD template.
    explicit CPropertyPage(int templateId);

    // The page is about to be shown; false keeps the page shown before.
    virtual bool OnSetActive();
    // The page is about to be left; false keeps it shown. The default reads
    // the controls into the members (UpdateData), refusing when that fails.
    virtual bool OnKillActive();
    // OK or Apply: keep what the page shows; false refuses.
    virtual bool OnApply();
    // Cancel: whether the sheet may close.
    virtual bool OnQueryCancel();
    // The sheet closes by Cancel: drop what was changed.
    virtual void OnReset();

    // The text of the page's tab: the title when one is set, else the
    // caption of the page's template.
    void SetTitle(const CString& title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle.empty() ? GetWindowText() : m_strTitle; }
    // A changed page enables the sheet's Apply button until the next apply.
    void SetModified(bool changed = true);
    bool IsModified() const { return m_bModified; }
    CPropertySheet* GetSheet() const { return m_pSheet; }

    // A page never ends itself: OK and Cancel commands of a page are the sheet's.
    void OnOK() override;
    void OnCancel() override;

private:
    friend class CPropertySheet;
    CString m_strTitle;
    bool m_bModified = false;
    CPropertySheet* m_pSheet = nullptr;
};

class CPropertySheet : public CDialog {
public:
    CPropertySheet(int templateId, CDialog* parent, int tabId);

    // The pages, in tab order, added before the sheet opens; the sheet does
    // not own them.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const { return m_nActive; }
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    // Chooses a page as a click on its tab does (the pages may refuse).
    bool SetActivePage(int index);
    // The page shown when the sheet opens (before it opens).
    void SetStartPage(int index) { m_nStart = index; }
    // The order in which OK and Apply ask the pages (indices; the default is
    // the tab order).
    void SetApplyOrder(std::vector<int> order) { m_applyOrder = std::move(order); }
    // Where the pages' top-left corner goes in the sheet, in pixels (the
    // default lies inside the tab strip, below its tabs).
    void SetPageOrigin(KPoint origin);
    int GetTabId() const { return m_nTabId; }

    // Makes the pages, fills the tab strip and shows the start page.
    bool OnInitDialog() override;
    // The shown page may refuse to be left, then every page is asked in the
    // apply order; the first that refuses is shown and the sheet stays open.
    void OnOK() override;
    // Every page may refuse; then every page drops its changes.
    void OnCancel() override;
    // The Apply button: as OK, without closing; true when every page applied.
    bool Apply();
    // Runs when a page's modified state changes (enables Apply).
    void PageModified();

private:
    bool ApplyPages();
    void ShowActive();

    int m_nTabId;
    std::vector<CPropertyPage*> m_pages;
    std::vector<int> m_applyOrder;
    int m_nActive = -1;
    int m_nStart = 0;
    KPoint m_pageOrigin{-1, -1};
};
