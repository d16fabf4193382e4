/*
 * Puts a toolbar across the top of a dialog, changes the captions of standard buttons to texts of
 * the store, and lets the user pick a folder from a tree. The picker has two halves: CFolderDialog
 * holds the request and the result, while KFolderBrowserDlg is the window and lives only as long
 * as DoModal runs. The window reports its start, a new selection and a failed validation through
 * BrowseCallback, which calls the owner's virtual methods; these reach back into the window
 * through m_pBrowser or m_pBrowserDlg.
 */
#include "shell/DialogBases.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "platform/Backend.h"
#include "resources/ShellIds.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Toolbar dialog

CToolbarDialog::CToolbarDialog(int templateId, CDialog* parent, int toolbarResource, int dock)
    : CDialog(templateId, parent), m_nToolbarResource(toolbarResource), m_nDock(dock) {}

bool CToolbarDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    CreateToolbar(m_nToolbarResource);
    DockToolbar(m_nDock);
    return true;
}

// Works by difference: the shift and growth now wanted are compared with those in force, and only
// the change is applied. With a bar 28 high, the first call moves the controls down 28 and makes
// the client area 28 taller; a second call changes nothing; DockHidden then gives 0 - 28 and takes
// both back.
void CToolbarDialog::DockToolbar(int pos) {
    m_nDock = pos;
    int shiftX = 0, shiftY = 0, extraW = 0, extraH = 0;
    if (pos == DockHidden) {
        SetToolbarVisible(false);
    } else {
        SetToolbarVisible(true);
        const KSize bar = GetToolbarSize();
        shiftY = bar.cy;
        extraH = bar.cy;
    }
    if (shiftX != m_nShiftX || shiftY != m_nShiftY) MoveAllControls(shiftX - m_nShiftX, shiftY - m_nShiftY);
    if (extraW != m_nExtraWidth || extraH != m_nExtraHeight) {
        KSize size = GetClientSize();
        SetClientSize(size.cx + extraW - m_nExtraWidth, size.cy + extraH - m_nExtraHeight);
        Invalidate();
    }
    // Stored last, since the steps above need the old values to work out the change.
    m_nShiftX = shiftX;
    m_nShiftY = shiftY;
    m_nExtraWidth = extraW;
    m_nExtraHeight = extraH;
}

int CToolbarDialog::OnToolbarCommand(int) { return 0; }

// A tool click reaches OnToolbarCommand first and then goes the way of any other command. The
// value OnToolbarCommand returns is not looked at, so it cannot stop the command.
bool CToolbarDialog::OnCommand(int id, int code, KCommandSource source) {
    if (source == KCommandSource::Toolbar) OnToolbarCommand(id);
    return CDialog::OnCommand(id, code, source);
}

void CToolbarDialog::OnSize(int cx, int cy) { CDialog::OnSize(cx, cy); }

void CToolbarDialog::DoDataExchange(CDataExchange&) {}

// ---------------------------------------------------------------------------
// Standard button texts

bool LocalizeButtonCaption(CDialog& window, int controlId) {
    static const struct {
        const char16_t* caption;
        const char16_t* key;
    } kButtons[] = {
        {u"OK", u"\\Strings\\Dialogs\\General\\OK"},       {u"Cancel", u"\\Strings\\Dialogs\\General\\Cancel"},
        {u"Yes", u"\\Strings\\Dialogs\\General\\Yes"},     {u"&Yes", u"\\Strings\\Dialogs\\General\\Yes"},
        {u"No", u"\\Strings\\Dialogs\\General\\No"},       {u"&No", u"\\Strings\\Dialogs\\General\\No"},
        {u"Abort", u"\\Strings\\Dialogs\\General\\Abort"}, {u"Retry", u"\\Strings\\Dialogs\\General\\Retry"},
        {u"Ignore", u"\\Strings\\Dialogs\\General\\Ignore"},
    };
    CString text = window.GetDlgItemText(controlId);
    if (text.size() > 255) text.resize(255);
    for (const auto& b : kButtons) {
        // The match is exact, so a caption already changed to a text such as "Abbrechen" fits no
        // entry and is left alone. This lets BrowseCallback go through the captions again on each
        // message.
        if (text == b.caption) {
            window.SetDlgItemText(controlId, LoadText(b.key, text));
            break;
        }
    }
    return true;
}

void LocalizeButtonCaptions(CDialog& window) {
    for (int id : window.GetControlIds()) {
        if (!LocalizeButtonCaption(window, id)) break;
    }
}

// ---------------------------------------------------------------------------
// Folder browser

// The browser window: a tree of the file system's folders, filled as they
// are opened, with an optional edit box and status line.
class KFolderBrowserDlg : public CDialog {
public:
    explicit KFolderBrowserDlg(CFolderDialog& owner) : CDialog(IDD_FOLDER_BROWSER, owner.m_pParent), m_owner(owner) {}

    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        SetDlgItemText(IDC_BROWSE_PROMPT, m_owner.m_strTitle);
        SetSmallIcon(PIC_PROGRAM);
        ShowDlgItem(IDC_BROWSE_STATUS, (m_owner.m_nFlags & BIF_STATUSTEXT) != 0);
        ShowDlgItem(IDC_BROWSE_EDIT, (m_owner.m_nFlags & BIF_EDITBOX) != 0);
        OnNotifyId(IDC_BROWSE_TREE, TVN_SELCHANGED, [this](KNotify& n) {
            CString path = PathOf(n.item);
            if (m_owner.m_nFlags & BIF_EDITBOX) SetDlgItemText(IDC_BROWSE_EDIT, path);
            Callback(BFFM_SELCHANGED, path);
        });
        OnNotifyId(IDC_BROWSE_TREE, TVN_ITEMEXPANDING, [this](KNotify& n) { Fill(n.item); });
        // The root must be in the tree before BFFM_INITIALIZED is sent, because OnInitialized may
        // walk down from it to the initial folder.
        HTREEITEM root = AddFolder(u"/", TVI_ROOT);
        TreeExpandNode(root);
        Callback(BFFM_INITIALIZED, CString());
        CenterWindow();
        return true;
    }

    // Text in the edit box, when that box is in use, goes before the tree selection. A relative
    // entry is taken from the selected folder: "docs" with "/srv" selected gives "/srv/docs".
    void OnOK() override {
        CString chosen;
        if ((m_owner.m_nFlags & BIF_EDITBOX) && !GetDlgItemText(IDC_BROWSE_EDIT).empty()) {
            fs::path typed(ToUtf8(GetDlgItemText(IDC_BROWSE_EDIT)));
            if (typed.is_relative()) typed = fs::path(ToUtf8(PathOf(TreeGetSelectedItem(IDC_BROWSE_TREE)))) / typed;
            std::error_code ec;
            if (!fs::is_directory(typed, ec)) {
                // Nonzero from the callback keeps the window open for another try; zero closes it
                // as cancelled, with no folder chosen.
                if (Callback(BFFM_VALIDATEFAILEDW, GetDlgItemText(IDC_BROWSE_EDIT)) != 0) return;
                m_strChosen.clear();
                EndDialog(IDCANCEL);
                return;
            }
            chosen = FromUtf8(typed.lexically_normal().string());
        } else {
            chosen = PathOf(TreeGetSelectedItem(IDC_BROWSE_TREE));
            if (chosen.empty()) {
                Backend().Beep();
                return;
            }
        }
        m_strChosen = chosen;
        EndDialog(IDOK);
    }

    // Opens the tree down to a folder and selects it.
    void SelectPath(const CString& path) {
        fs::path target = fs::path(ToUtf8(path)).lexically_normal();
        if (!target.is_absolute()) return;
        HTREEITEM node = TreeGetRootItem(IDC_BROWSE_TREE);
        fs::path walked("/");
        // Goes down one folder name at a time: "/srv/data" visits "/srv", then "/srv/data". Each
        // node is expanded first, since its children are not in the tree until Fill has run. Where
        // a part is not found, for instance a name starting with a dot, which Fill leaves out, the
        // deepest folder reached is selected.
        for (const fs::path& part : target.relative_path()) {
            if (part.empty()) continue;
            walked /= part;
            TreeExpandNode(node);
            HTREEITEM child = TreeGetChildItem(IDC_BROWSE_TREE, node);
            while (child && PathOf(child) != FromUtf8(walked.string())) child = TreeGetNextSiblingItem(IDC_BROWSE_TREE, child);
            if (!child) break;
            node = child;
        }
        TreeSelectItem(IDC_BROWSE_TREE, node, TVC_UNKNOWN);
        TreeEnsureVisible(IDC_BROWSE_TREE, node);
    }

    void TreeExpandNode(HTREEITEM node) {
        Fill(node);
        TreeExpand(IDC_BROWSE_TREE, node, true);
    }

    CString m_strChosen;

private:
    int Callback(int message, const CString& item) {
        return CFolderDialog::BrowseCallback(this, message, item, &m_owner);
    }

    // The node carries an index into m_paths, not a pointer, so it stays right when the vector
    // grows. The hint marks the folder as having children before its contents are known; Fill
    // corrects it.
    HTREEITEM AddFolder(const CString& path, HTREEITEM parent) {
        fs::path p(ToUtf8(path));
        CString label = parent == TVI_ROOT ? path : FromUtf8(p.filename().string());
        HTREEITEM node = TreeInsertItem(IDC_BROWSE_TREE, label, parent);
        m_paths.push_back(path);
        TreeSetItemData(IDC_BROWSE_TREE, node, intptr_t(m_paths.size() - 1));
        TreeSetChildrenHint(IDC_BROWSE_TREE, node, true);
        return node;
    }

    CString PathOf(HTREEITEM node) const {
        if (!node) return CString();
        intptr_t i = TreeGetItemData(IDC_BROWSE_TREE, node);
        return i >= 0 && i < intptr_t(m_paths.size()) ? m_paths[size_t(i)] : CString();
    }

    void Fill(HTREEITEM node) {
        if (!node || m_filled.count(node)) return;
        // Marked before the disk is read, so a folder is read at most once per window, however
        // often it is opened. Folders made later do not show up.
        m_filled.insert(node);
        std::vector<std::string> names;
        std::error_code ec;
        fs::path base(ToUtf8(PathOf(node)));
        // Reading stops at the first error, and the names found up to then are still added. A
        // folder that cannot be opened ends up with no children and loses its hint.
        for (fs::directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code e2;
            if (!it->is_directory(e2)) continue;
            std::string name = it->path().filename().string();
            if (!name.empty() && name[0] != '.') names.push_back(name);
        }
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return CStringEx(FromUtf8(a)).CompareNoCase(FromUtf8(b)) < 0;
        });
        for (const std::string& name : names) AddFolder(FromUtf8((base / name).string()), node);
        TreeSetChildrenHint(IDC_BROWSE_TREE, node, !names.empty());
    }

    CFolderDialog& m_owner;
    std::vector<CString> m_paths;
    std::set<HTREEITEM> m_filled;
};

CFolderDialog::CFolderDialog(const CString& title, const CString* initialFolder, CDialog* parent, unsigned flags)
    : m_strTitle(title), m_pParent(parent), m_nFlags(flags) {
    if (initialFolder) {
        m_strInitialFolder = *initialFolder;
        if (m_strInitialFolder.size() > kMaxPath - 1) m_strInitialFolder.resize(kMaxPath - 1);
    }
}

CFolderDialog::~CFolderDialog() = default;

// m_pBrowserDlg is set only while the window runs, so ExpandPath and SetOKText do nothing before
// or after. Any end other than IDOK becomes -1, which keeps a cancel apart from a chosen path that
// is empty or over 260 characters. m_strPath changes only on success.
int CFolderDialog::DoModal() {
    KFolderBrowserDlg browser(*this);
    m_pBrowserDlg = &browser;
    int result = browser.DoModal();
    m_pBrowserDlg = nullptr;
    if (result != IDOK) return -1;
    // A path longer than the program's path limit is not cut short: it
    // would name another folder.
    if (browser.m_strChosen.empty() || browser.m_strChosen.size() > kMaxPath) return IDCANCEL;
    m_strPath = browser.m_strChosen;
    return IDOK;
}

// m_pBrowser is set only for the length of this call, so overrides must not keep it. The title and
// captions are set on every message, and only a failed validation can give back a value other than
// 0.
int CFolderDialog::BrowseCallback(CDialog* window, int message, const CString& item, CFolderDialog* dialog) {
    dialog->m_pBrowser = window;
    window->SetWindowText(LoadText(u"\\Strings\\Dialogs\\Browse\\Title", u"Browse"));
    LocalizeButtonCaptions(*window);
    int result = 0;
    switch (message) {
        case BFFM_INITIALIZED:
            dialog->OnInitialized();
            break;
        case BFFM_SELCHANGED:
            dialog->OnSelChanged(item);
            break;
        case BFFM_VALIDATEFAILEDW:
            result = dialog->OnValidateFailed();
            break;
        default:
            break;
    }
    dialog->m_pBrowser = nullptr;
    return result;
}

void CFolderDialog::OnInitialized() {
    if (!m_strInitialFolder.empty() && m_pBrowserDlg) m_pBrowserDlg->SelectPath(m_strInitialFolder);
}

void CFolderDialog::OnSelChanged(const CString& item) {
    if ((m_nFlags & BIF_STATUSTEXT) && m_pBrowser) m_pBrowser->SetDlgItemText(IDC_BROWSE_STATUS, item);
}

int CFolderDialog::OnValidateFailed() {
    Backend().Beep();
    return 1;  // the browser stays open
}

void CFolderDialog::ExpandPath(const CString& path) {
    if (m_pBrowserDlg) m_pBrowserDlg->SelectPath(path);
}

// A text that is not one of the standard captions lasts, since LocalizeButtonCaption leaves it
// alone on later callbacks.
void CFolderDialog::SetOKText(const CString& text) {
    if (m_pBrowserDlg) m_pBrowserDlg->SetDlgItemText(IDOK, text);
}
