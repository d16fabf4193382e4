// The window layer's dialog: a window built from a dialog template whose
// controls are addressed by id. The dialog keeps the state of every control
// (texts, checks, lists, grid cells ...), and the window backend shows it and
// reports what the user does, so every window behaves the same on the screen
// and in the headless tests.
//
// Derived windows override OnInitDialog, OnCommand (or register handlers
// with OnCommandId), OnNotify, OnTimer, PreTranslateKeyDown, OnClose and the
// command-update handlers of their menus and toolbars.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/Grid.h"
#include "platform/Types.h"

class CDialog;
class KDialogPeer;

// One control's state.
struct KControl {
    KCtlKind kind = KCtlKind::Static;
    int id = 0;
    unsigned style = 0;
    KRect rect;  // pixels, in the dialog's client area
    CString text;
    bool enabled = true;
    bool visible = true;
    int check = 0;
    CString tooltip;
    KFont font;  // not set: theDialogFont
    bool hasFont = false;
    // List box, drop-down lists, tab strip. A list box of extended selection
    // (KS_EXTENDEDSEL) marks each selected item; sel is then its caret (the
    // item that has the focus rectangle) and anchor where a Shift click's
    // range starts.
    std::vector<CString> items;
    std::vector<intptr_t> itemData;
    std::vector<char> selected;
    int sel = -1;
    int anchor = -1;
    // Progress bar and spin control.
    int rangeLo = 0, rangeHi = 100, pos = 0, step = 10;
    // Icon buttons and pictures.
    int icon = 0;
    CString picturePath;
    bool pictureShown = false;  // the picture file (or icon) could be decoded
    KColor colors[6] = {KColorDefault, KColorDefault, KColorDefault,
                        KColorDefault, KColorDefault, KColorDefault};
    bool flat = false;
    // Report list (owner data): columns and the number of rows.
    struct Column {
        CString text;
        int width = 80;
        unsigned format = 0;
    };
    std::vector<Column> columns;
    int itemCount = 0;
    // Tree.
    struct TreeNode {
        HTREEITEM parent = 0;
        CString text;
        intptr_t data = 0;
        bool expanded = false;
        bool highlight = false;
        bool childrenHint = false;
        std::vector<HTREEITEM> children;
    };
    std::map<HTREEITEM, TreeNode> nodes;
    std::vector<HTREEITEM> roots;
    HTREEITEM treeSel = 0;
    HTREEITEM nextNode = 1;
    // Grid: owned here unless the dialog bound one of its members.
    std::unique_ptr<CGridCtrl> ownGrid;
    CGridCtrl* grid = nullptr;
};

// Colour slots of icon buttons.
enum KButtonColor {
    BTNST_COLOR_BK_IN = 0,   // background while the pointer is over it or it is pressed
    BTNST_COLOR_FG_IN = 1,
    BTNST_COLOR_BK_OUT = 2,  // background at rest
    BTNST_COLOR_FG_OUT = 3,
    BTNST_COLOR_BK_FOCUS = 4,
    BTNST_COLOR_FG_FOCUS = 5,
};

struct KMenuItem {
    int id = 0;
    CString text;
    bool enabled = true;
    int check = 0;
    bool separator = false;
    std::vector<KMenuItem> popup;
};

struct KTool {
    int id = 0;  // 0: separator
    int icon = 0;
    bool enabled = true;
    int check = 0;
};

// Where a command came from.
enum class KCommandSource { Control, Menu, Toolbar, Accelerator, Program };

// The state a command-update handler sets for a menu item or tool.
class CCmdUI {
public:
    explicit CCmdUI(int id, KCommandSource source = KCommandSource::Program) : m_nID(id), m_source(source) {}
    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetText(const CString& text) {
        m_strText = text;
        m_bTextSet = true;
    }
    int m_nID;
    // What asks: Menu (a popup opens, or its item is chosen), Toolbar (the
    // tools at idle time, or a click), Accelerator (its key is pressed), or
    // Program.
    KCommandSource m_source;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    bool m_bCheckSet = false;
    CString m_strText;
    bool m_bTextSet = false;
};

// What a notification carries.
struct KNotify {
    int code = 0;
    int row = -1, col = -1;           // grids: the cell; report lists: item and column
    HTREEITEM item = 0, oldItem = 0;  // trees
    int action = TVC_UNKNOWN;
    CString text;                     // LVN_GETDISPINFO: the text asked for
    intptr_t result = 0;              // what the handler answers
};

class CDataExchange {
public:
    CDataExchange(CDialog* dlg, bool save) : m_pDlgWnd(dlg), m_bSaveAndValidate(save) {}
    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;
    bool m_bFailed = false;
};

// A timer of a dialog: its period and when it is next due on the program
// clock (foundation/Clock.h).
struct KTimer {
    int period = 0;
    int64_t due = 0;
};

class CDialog {
public:
    explicit CDialog(int templateId = 0, CDialog* parent = nullptr);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog modally; returns the value given to EndDialog (-1 when
    // the window cannot be made).
    virtual int DoModal();
    // Makes the window without a modal run (pages, the wait window).
    virtual bool Create(int templateId = 0, CDialog* parent = nullptr);
    virtual void DestroyWindow();
    void EndDialog(int result);
    bool IsWindowCreated() const { return m_bCreated; }
    bool IsModalRunning() const { return m_bModal && !m_bEnded; }
    int GetResult() const { return m_nResult; }
    int GetTemplateId() const { return m_nTemplateId; }
    CDialog* GetParent() const { return m_pParent; }
    void SetParent(CDialog* parent) { m_pParent = parent; }

    // Overridables.
    virtual bool OnInitDialog();
    virtual void OnOK();      // UpdateData(true), then EndDialog(IDOK)
    virtual void OnCancel();  // EndDialog(IDCANCEL)
    virtual void OnClose();   // the close box: IDCANCEL
    virtual bool OnCommand(int id, int code, KCommandSource source);
    virtual void OnNotify(int id, KNotify& notify);
    virtual void OnTimer(int timerId);
    // A spin control's arrow: SB_LINEUP or SB_LINEDOWN with the new
    // position, then SB_ENDSCROLL when the press ends.
    virtual void OnVScroll(int id, int code, int pos);
    virtual void OnSize(int cx, int cy);
    virtual void OnIdle() {}
    virtual void OnDestroy() {}
    // Key presses before the focused control sees them; true swallows the
    // key. The default tries the accelerator table.
    virtual bool PreTranslateKeyDown(int vk, unsigned mods);
    // Typed characters the controls did not take; true swallows them.
    virtual bool OnChar(char16_t ch);
    virtual void OnUpdateCommand(CCmdUI& ui);
    // The default gives the tooltip the window's text table binds to the tool.
    virtual CString GetToolTipText(int commandId);
    virtual void DoDataExchange(CDataExchange& dx);

    bool UpdateData(bool save = true);

    // Handlers by id, an alternative to a switch in OnCommand.
    void OnCommandId(int id, std::function<void()> handler);
    void OnControlCode(int id, int code, std::function<void()> handler);
    void OnUpdateId(int id, std::function<void(CCmdUI&)> handler);
    void OnNotifyId(int id, int code, std::function<void(KNotify&)> handler);
    void OnScrollId(int id, std::function<void(int code, int pos)> handler);

    // Runs fn after the handler now running has returned, outside any signal
    // of the toolkit (so it may open a modal window or drop what sent the
    // signal); nothing runs once the dialog object is gone. The headless
    // backend runs it when the test driver pumps (KUi::Pump).
    void DeferCall(std::function<void()> fn);

    // The window.
    void SetWindowText(const CString& text);
    CString GetWindowText() const { return m_strCaption; }
    void SetSmallIcon(int iconId);
    int GetSmallIcon() const { return m_nSmallIcon; }
    KSize GetClientSize() const { return m_clientSize; }
    void SetClientSize(int cx, int cy);
    KPoint GetPosition() const { return m_position; }
    void MoveWindow(int x, int y);
    void CenterWindow();
    void ShowWindow(bool show);
    bool IsWindowVisible() const { return m_bVisible; }
    void SetTopMost(bool on);
    bool IsTopMost() const { return m_bTopMost; }
    // Maximised or not: the program's choice (before or after the window is
    // shown) and, through DispatchMaximized, the user's.
    void SetMaximized(bool on);
    bool IsMaximized() const { return m_bMaximized; }
    // Where the window is and how large its client area is when it is not
    // maximised (while it is, where it goes back to).
    KRect GetNormalRect() const;
    // Restores the window when minimised and brings it to the front.
    void BringWindowToTop();
    int GetRaiseCount() const { return m_nRaised; }
    void Invalidate();
    void UpdateWindow();  // paints now, before the caller goes on
    // Dialog units to pixels (the templates' unit).
    static KRect MapDialogRect(int x, int y, int cx, int cy);
    static int DluToPixelsX(int x);
    static int DluToPixelsY(int y);

    // Controls by id. An id the dialog does not have is ignored by setters
    // and reads as empty.
    bool HasControl(int id) const { return m_controls.count(id) != 0; }
    KControl* FindControl(int id);
    const KControl* FindControl(int id) const;
    std::vector<int> GetControlIds() const { return m_order; }
    KControl& AddControl(KCtlKind kind, int id, const CString& text, const KRect& rect, unsigned style = 0);

    void SetDlgItemText(int id, const CString& text);
    CString GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, long value);
    long GetDlgItemInt(int id, bool* ok = nullptr) const;
    void EnableDlgItem(int id, bool enable = true);
    bool IsDlgItemEnabled(int id) const;
    void ShowDlgItem(int id, bool show = true);
    bool IsDlgItemVisible(int id) const;
    void GotoDlgCtrl(int id);
    int GetFocusId() const;
    void CheckDlgButton(int id, int check);
    int IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;  // 0 when none
    // Radio groups: the group that starts with firstId (KS_GROUP) and runs
    // to the next control that starts a group; index -1 checks none.
    void SetRadioIndex(int firstId, int index);
    int GetRadioIndex(int firstId) const;
    std::vector<int> GetRadioGroup(int firstId) const;
    void SetItemFont(int id, const KFont& font);
    void SetDialogFont(const KFont& font);  // every control
    void SetToolTip(int id, const CString& text);
    KRect GetItemRect(int id) const;
    void MoveDlgItem(int id, const KRect& rect);
    void MoveAllControls(int dx, int dy);

    // List boxes and drop-down lists. Sorted ones insert in ASCII order
    // without regard to case.
    int AddString(int id, const CString& text);
    int InsertString(int id, int index, const CString& text);
    int DeleteString(int id, int index);
    void ResetContent(int id);
    int GetCount(int id) const;
    int GetCurSel(int id) const;
    int SetCurSel(int id, int index);  // -1 clears; returns the selection or -1
    CString GetLBText(int id, int index) const;
    void SetItemDataAt(int id, int index, intptr_t data);
    intptr_t GetItemDataAt(int id, int index) const;
    int FindStringExact(int id, int start, const CString& text) const;  // case ignored
    int FindString(int id, int start, const CString& prefix) const;     // case ignored
    int SelectString(int id, int start, const CString& prefix);
    // List boxes of extended selection (KS_EXTENDEDSEL). GetCurSel gives
    // the caret there; SetCurSel selects only that item.
    int GetSelCount(int id) const;
    std::vector<int> GetSelItems(int id) const;  // in list order
    bool GetSel(int id, int index) const;
    // Selects or clears one item (index -1: every item); -1 when the list
    // has no such item.
    int SetSel(int id, int index, bool select = true);
    int GetCaretIndex(int id) const;
    void SetCaretIndex(int id, int index);

    // Spin controls: arrows that step a position within a range (up adds
    // one, down takes one away; the ends hold).
    void SetSpinRange(int id, int lo, int hi);
    void SetSpinPos(int id, int pos);
    int GetSpinPos(int id) const;

    // Progress bars.
    void SetProgressRange(int id, int lo, int hi);
    void SetProgressPos(int id, int pos);
    int GetProgressPos(int id) const;
    void SetProgressStep(int id, int step);
    void StepProgress(int id);

    // Icon buttons and pictures.
    void SetButtonIcon(int id, int iconId);
    void SetButtonColor(int id, KButtonColor which, KColor color);
    KColor GetButtonColor(int id, KButtonColor which) const;
    void SetButtonFlat(int id, bool flat);
    // False (and nothing shown) when the file cannot be read as a picture.
    bool SetPictureFile(int id, const CString& path);
    bool SetPictureIcon(int id, int iconId);
    bool IsPictureShown(int id) const;

    // Report lists in owner-data mode: the rows' texts are asked for with
    // LVN_GETDISPINFO when they are shown.
    int InsertColumn(int id, int col, const CString& heading, unsigned format = DT_LEFT, int width = 80);
    void SetColumnWidthAt(int id, int col, int width);
    void SetItemCountEx(int id, int count);
    int GetItemCount(int id) const;
    CString GetReportText(int id, int item, int col);  // asks the dialog as the window would

    // Trees.
    HTREEITEM TreeInsertItem(int id, const CString& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    bool TreeDeleteItem(int id, HTREEITEM item);
    void TreeDeleteAllItems(int id);
    void TreeSetItemText(int id, HTREEITEM item, const CString& text);
    CString TreeGetItemText(int id, HTREEITEM item) const;
    void TreeSetItemData(int id, HTREEITEM item, intptr_t data);
    intptr_t TreeGetItemData(int id, HTREEITEM item) const;
    HTREEITEM TreeGetParentItem(int id, HTREEITEM item) const;
    HTREEITEM TreeGetChildItem(int id, HTREEITEM item) const;
    HTREEITEM TreeGetNextSiblingItem(int id, HTREEITEM item) const;
    HTREEITEM TreeGetRootItem(int id) const;
    int TreeGetCount(int id) const;
    // Selects an item (0: none) and reports TVN_SELCHANGED with the action.
    bool TreeSelectItem(int id, HTREEITEM item, int action = TVC_UNKNOWN);
    HTREEITEM TreeGetSelectedItem(int id) const;
    void TreeExpand(int id, HTREEITEM item, bool expand = true);
    bool TreeIsExpanded(int id, HTREEITEM item) const;
    void TreeEnsureVisible(int id, HTREEITEM item);
    void TreeSetHighlight(int id, HTREEITEM item, bool on);
    bool TreeGetHighlight(int id, HTREEITEM item) const;
    void TreeSetChildrenHint(int id, HTREEITEM item, bool hasChildren);

    // Tab strips.
    int TabInsertItem(int id, int index, const CString& text);
    int TabGetCurSel(int id) const { return GetCurSel(id); }
    // Where the tab strip shows its pages (below its tabs, inside its border).
    KRect GetTabPageArea(int id) const;
    void TabSetCurSel(int id, int index) { SetCurSel(id, index); }

    // Grids. BindGrid lets a member object of the dialog be the grid of a
    // control (before the window is made).
    CGridCtrl& Grid(int id);
    void BindGrid(int id, CGridCtrl& grid);

    // Timers.
    int SetTimer(int timerId, int periodMs);
    void KillTimer(int timerId);
    bool IsTimerActive(int timerId) const { return m_timers.count(timerId) != 0; }
    int GetTimerPeriod(int timerId) const;
    // When a running timer is next due on the program clock (0 when it is not running).
    int64_t GetTimerDue(int timerId) const;
    const std::map<int, KTimer>& GetTimers() const { return m_timers; }

    // Menu bar.
    bool LoadMenu(int menuId);
    bool HasMenu() const { return !m_menu.empty(); }
    void SetMenuPopupText(int pos, const CString& text);
    CString GetMenuPopupText(int pos) const;
    int GetMenuPopupCount() const { return int(m_menu.size()); }
    const KMenuItem* FindMenuItem(int id) const;
    CString GetMenuItemText(int id) const;
    void SetMenuItemText(int id, const CString& text);
    bool IsMenuItemEnabled(int id) const;
    int GetMenuItemCheck(int id) const;
    void UpdateMenuPopup(int pos);  // runs the update handlers of its items
    void UpdateAllMenus();
    const std::vector<KMenuItem>& GetMenu() const { return m_menu; }

    // Accelerators.
    bool LoadAccelerators(int accelId);
    bool TranslateAccelerator(int vk, unsigned mods);

    // Toolbar at the top of the client area.
    bool CreateToolbar(int toolbarId);
    bool HasToolbar() const { return m_nToolbarId != 0; }
    const std::vector<KTool>& GetTools() const { return m_tools; }
    KSize GetToolbarSize() const;  // pixels, what the window backend measured
    void SetToolbarVisible(bool show);
    bool IsToolbarVisible() const { return m_bToolbarVisible; }
    void UpdateToolbar();  // runs the update handlers of the tools
    bool IsToolEnabled(int id) const;
    int GetToolCheck(int id) const;

    // Runs the command-update handlers for id and applies the result to its
    // menu item and tool (unless an accelerator asks); returns whether the
    // command is enabled.
    bool UpdateCommand(int id, KCommandSource source = KCommandSource::Program);
    // The tooltip of a tool: the view's text when it gives one, else the
    // window's own (GetToolTipText).
    CString ToolTipFor(int commandId);

    // The view: a page (a KDS_CHILD dialog made with this window as its
    // parent) that fills the client area below the toolbar and follows the
    // window's size. The window's menu, toolbar and accelerator commands go
    // to the view first (its OnCommand; a command it does not take goes on
    // to the window); an update handler the view registered for an id is
    // asked instead of the window's, and otherwise the view's
    // OnUpdateCommand runs before the window's; its tooltips come first.
    // Null removes the view (it is not destroyed).
    void SetView(CDialog* view);
    CDialog* GetView() const { return m_pView; }
    KRect GetViewRect() const;  // where the view goes

    // Entries of the window backend and the test driver: every one catches
    // what a handler throws, logs it and reports it in a message box.
    void DispatchCommand(int id, int code, KCommandSource source);
    void DispatchNotify(int id, KNotify& notify);
    void DispatchTimer(int timerId);  // fires a running timer and makes it due a period later
    // A step of a spin control's arrow (up or down; repeated while it is
    // held), and the end of the press.
    void DispatchSpin(int id, bool up);
    void DispatchSpinEnd(int id);
    bool DispatchKeyDown(int vk, unsigned mods);
    bool DispatchChar(char16_t ch);
    void DispatchClose();
    void DispatchSize(int cx, int cy);
    void DispatchMove(int x, int y);  // the user moved the window
    void DispatchMaximized(bool on);  // call before the size it brings
    void DispatchIdle();
    void DispatchMenuOpen(int pos);
    // Checks a radio button and clears the others of its group (the user's
    // click; the backend and the test driver call it).
    void SetRadioChecked(int id);

    KDialogPeer* GetPeer() const { return m_pPeer.get(); }
    int GetDefaultButton() const;
    // Called by the window backend when it measured its toolbar.
    void SetToolbarSize(KSize size);
    // Pages made with this window as their parent that are still made.
    const std::vector<CDialog*>& GetPages() const { return m_pages; }

    int m_nIDHelp = 0;

protected:
    bool BuildFromTemplate(int templateId);
    void Sync(int id, int aspect);
    void ApplyCmdUI(const CCmdUI& ui);

    int m_nTemplateId;
    CDialog* m_pParent;

private:
    KControl* Ctl(int id, KCtlKind kind);
    const KControl* Ctl(int id, KCtlKind kind) const;
    KControl* ListCtl(int id);
    const KControl* ListCtl(int id) const;
    KControl* Tree(int id);
    const KControl* Tree(int id) const;
    // The node of a tree's item; null when the control or the item is not there.
    KControl::TreeNode* TreeNodeOf(int id, HTREEITEM item);
    const KControl::TreeNode* TreeNodeOf(int id, HTREEITEM item) const;
    KMenuItem* FindMenuItemIn(std::vector<KMenuItem>& items, int id);
    void UpdateItems(std::vector<KMenuItem>& items);
    void TreeErase(KControl& c, HTREEITEM item);
    int RunModalLoop();
    void LayoutView();
    void ConnectGrid(int id, CGridCtrl& grid);
    void DestroyPages();
    void LeaveHost();
    bool HasUpdateHandler(int id) const { return m_updateHandlers.count(id) != 0; }

    std::map<int, std::unique_ptr<KControl>> m_controls;
    std::vector<int> m_order;  // template order: tab order and radio groups
    std::map<int, std::function<void()>> m_commandHandlers;
    std::map<std::pair<int, int>, std::function<void()>> m_codeHandlers;
    std::map<int, std::function<void(CCmdUI&)>> m_updateHandlers;
    std::map<std::pair<int, int>, std::function<void(KNotify&)>> m_notifyHandlers;
    std::map<int, std::function<void(int, int)>> m_scrollHandlers;
    std::map<int, KTimer> m_timers;
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);  // deferred calls check it
    CDialog* m_pView = nullptr;
    std::vector<CDialog*> m_pages;  // pages made inside this window
    CDialog* m_pHost = nullptr;     // the window this page is made inside
    std::vector<KMenuItem> m_menu;
    std::vector<KAccelEntry> m_accels;
    std::vector<KTool> m_tools;
    int m_nToolbarId = 0;
    bool m_bToolbarVisible = false;
    KSize m_toolbarSize;
    std::unique_ptr<KDialogPeer> m_pPeer;
    CString m_strCaption;
    unsigned m_nDialogStyle = KDS_CAPTION;
    KSize m_clientSize;
    KPoint m_position;
    int m_nSmallIcon = 0;
    int m_nFocusId = 0;
    bool m_bCreated = false;
    bool m_bModal = false;
    bool m_bEnded = false;
    bool m_bVisible = false;
    bool m_bTopMost = false;
    bool m_bMaximized = false;
    KRect m_restoreRect;  // the normal place, kept while maximised
    int m_nRaised = 0;
    int m_nResult = -1;

    friend class KFakePeer;
    friend class KWxPeer;
    friend void KSetFocusFromBackend(CDialog& dlg, int id);
public:
    unsigned GetDialogStyle() const { return m_nDialogStyle; }
};

// Records where the keyboard focus is (called by the window backend).
void KSetFocusFromBackend(CDialog& dlg, int id);

// Data exchange between members and controls.
void DDX_Text(CDataExchange& dx, int id, CString& value);
void DDX_Text(CDataExchange& dx, int id, CStringEx& value);
void DDX_Text(CDataExchange& dx, int id, int& value);
void DDX_Text(CDataExchange& dx, int id, long& value);
void DDX_Check(CDataExchange& dx, int id, int& value);
void DDX_Radio(CDataExchange& dx, int firstId, int& value);
void DDX_CBIndex(CDataExchange& dx, int id, int& value);
void DDX_LBIndex(CDataExchange& dx, int id, int& value);

// The hourglass while it lives.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
void BeginWaitCursor();
void EndWaitCursor();
int GetWaitCursorDepth();

// Where errors caught at the event boundary go besides the message box
// (the application points it at its log); the default writes to stderr.
using KErrorLog = std::function<void(const CString& text)>;
KErrorLog SetErrorLog(KErrorLog log);
