// The dialog bases the program's windows share: the toolbar dialog of the
// competition screens, the plain dialog of the small prompts, the edit
// control class, the folder browser, and the store's texts on standard
// buttons.
#pragma once

#include <memory>

#include "platform/Controls.h"
#include "platform/Dialog.h"

// Where the toolbar of a toolbar dialog sits.
enum ToolbarDock : int {
    DockHidden = 0,
    DockFloating = 1,
    DockLeft = 0x1000,
    DockTop = 0x2000,
    DockRight = 0x4000,
    DockBottom = 0x8000,
};
constexpr int ToolbarDockEdges = DockLeft | DockTop | DockRight | DockBottom;

class CToolbarDialog : public CDialog {
public:
    CToolbarDialog(int templateId, CDialog* parent, int toolbarResource, int dock = DockTop);

    bool OnInitDialog() override;
    // Every toolbar position shows the toolbar across the top of the window,
    // the controls moved down by its height and the window taller by as much;
    // DockHidden hides it.
    void DockToolbar(int pos);
    // Runs before the command handler for the same id when a tool is clicked.
    virtual int OnToolbarCommand(int id);
    bool OnCommand(int id, int code, KCommandSource source) override;
    void OnSize(int cx, int cy) override;
    void DoDataExchange(CDataExchange& dx) override;

    int m_nToolbarResource;
    int m_nDock;
    int m_nShiftX = 0, m_nShiftY = 0;
    int m_nExtraWidth = 0, m_nExtraHeight = 0;
};

class CNotFullScreenDialog : public CDialog {
public:
    CNotFullScreenDialog() : CDialog(0, nullptr) {}
    CNotFullScreenDialog(int templateId, CDialog* parent) : CDialog(templateId, parent) {}
    void DoDataExchange(CDataExchange&) override {}
};

// The edit control class of every dialog's edit fields.
class CCustomEditCtrl : public CEdit {};

// Flags of the folder browser.
enum BrowseFlags : unsigned {
    BIF_RETURNONLYFSDIRS = 0x1,
    BIF_STATUSTEXT = 0x4,
    BIF_EDITBOX = 0x10,
    BIF_VALIDATE = 0x20,
    BIF_NEWDIALOGSTYLE = 0x40,
};

// What the browser tells its callback.
enum BrowseMessage : int {
    BFFM_INITIALIZED = 1,
    BFFM_SELCHANGED = 2,
    BFFM_VALIDATEFAILEDW = 4,
    BFFM_IUNKNOWN = 5,
};

constexpr int kMaxPath = 260;

class KFolderBrowserDlg;

class CFolderDialog {
public:
    CFolderDialog(const CString& title, const CString* initialFolder, CDialog* parent, unsigned flags);
    virtual ~CFolderDialog();

    // IDOK with the chosen folder in GetFolderPath(); IDCANCEL when the
    // choice has no usable path; -1 when the user cancels.
    int DoModal();
    CString GetFolderPath() const { return m_strPath; }

    static int BrowseCallback(CDialog* window, int message, const CString& item, CFolderDialog* dialog);
    virtual void OnInitialized();
    virtual void OnSelChanged(const CString& item);
    virtual int OnValidateFailed();
    void ExpandPath(const CString& path);
    void SetOKText(const CString& text);

    CString m_strTitle;
    CString m_strInitialFolder;
    CDialog* m_pParent;
    unsigned m_nFlags;
    CString m_strPath;
    CDialog* m_pBrowser = nullptr;  // while a callback runs
    KFolderBrowserDlg* m_pBrowserDlg = nullptr;
};

// Puts the store's text on a standard button ("OK", "Cancel", "Yes",
// "&Yes", "No", "&No", "Abort", "Retry", "Ignore"; case matters); true so
// that an enumeration goes on.
bool LocalizeButtonCaption(CDialog& window, int controlId);
// The same for every control of the window.
void LocalizeButtonCaptions(CDialog& window);
