// The wx backend's peer of a dialog: one frame (or, for a page, one panel)
// with the dialog's controls, kept in step with the dialog's state. Private
// to the wx backend (its start and its test driver).
#pragma once

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <map>
#include <memory>
#include <set>

#include "platform/Backend.h"
#include "platform/wx/Conversions.h"
#include "platform/wx/GridWindow.h"

namespace wxk {

// One timer of a dialog. It knows when the dialog's timer was due when it
// was started, so that setting the timer again (which makes it due anew)
// restarts it.
class DialogTimer : public wxTimer {
public:
    DialogTimer(CDialog& dlg, int id, Alive alive) : m_dlg(dlg), m_id(id), m_alive(std::move(alive)) {}
    void Notify() override {
        if (!*m_alive) return;
        ++m_firing;
        m_dlg.DispatchTimer(m_id);
        --m_firing;
        // The handler may have killed this timer or closed the window: the
        // timer object itself is released only later (ReleaseTimer).
        if (*m_alive && !m_released) m_due = m_dlg.GetTimerDue(m_id);
    }
    void MarkReleased() { m_released = true; }
    bool IsFiring() const { return m_firing > 0; }
    void Apply(const KTimer& timer) {
        if (IsRunning() && GetInterval() == timer.period && m_due == timer.due) return;
        m_due = timer.due;
        Start(timer.period);
    }

private:
    CDialog& m_dlg;
    int m_id;
    Alive m_alive;
    int64_t m_due = 0;
    bool m_released = false;
    int m_firing = 0;
};

// Stops a timer and deletes it once the toolkit is idle: a timer killed
// from its own handler (or by a window closed there) is still inside its
// Notify, and the toolkit reads it after Notify returns.
void ReleaseTimer(std::unique_ptr<DialogTimer> timer);

// A frame that knows its dialog, so the driver functions find the peer.
class DialogFrame : public wxFrame {
public:
    DialogFrame(wxWindow* parent, const wxString& title, long style) : wxFrame(parent, wxID_ANY, title,
        wxDefaultPosition, wxDefaultSize, style) {}
};

}  // namespace wxk

class KWxPeer : public KDialogPeer {
public:
    explicit KWxPeer(CDialog& dlg) : m_dlg(dlg), m_alive(std::make_shared<bool>(true)) {}
    ~KWxPeer() override;

    bool Create() override;
    void Destroy() override;
    void Show(bool show) override;
    int RunModal() override;
    void EndModal(int result) override;
    void Sync(int id, int aspect) override;
    void Update(bool invalidate) override;
    void Center() override;
    KRect TabPageArea(int id) override;
    void NoteMaximized();

    static KWxPeer* Of(CDialog& dlg) { return dynamic_cast<KWxPeer*>(dlg.GetPeer()); }
    wxWindow* TopWindow() const { return m_frame ? static_cast<wxWindow*>(m_frame) : m_panel; }
    wxWindow* Control(int id) const {
        auto it = m_windows.find(id);
        return it == m_windows.end() ? nullptr : it->second;
    }
    wxMenuBar* MenuBar() const { return m_frame ? m_frame->GetMenuBar() : nullptr; }
    wxToolBar* ToolBar() const { return m_toolbar; }
    wxPanel* Panel() const { return m_panel; }
    wxk::GridWindow* GridOf(int id) const { return dynamic_cast<wxk::GridWindow*>(Control(id)); }
    void ForwardKey(wxKeyEvent& e) { OnCharHook(e); }
    bool HasBeenPainted() const { return m_bPainted; }
    // The widget's item of a tree item (not ok when the tree does not show it).
    wxTreeItemId TreeItem(int id, HTREEITEM item) const {
        auto tree = m_treeItems.find(id);
        if (tree == m_treeItems.end()) return wxTreeItemId();
        auto it = tree->second.find(item);
        return it == tree->second.end() ? wxTreeItemId() : it->second;
    }
    // Menu and tool commands get window ids of their own: the program's
    // command numbers go past what the toolkit accepts.
    int WxId(int command) {
        auto it = m_wxIds.find(command);
        if (it != m_wxIds.end()) return it->second;
        int id = m_nNextWxId++;
        m_wxIds[command] = id;
        m_commands[id] = command;
        return id;
    }
    int Command(int wxId) const {
        auto it = m_commands.find(wxId);
        return it == m_commands.end() ? 0 : it->second;
    }
    int FindWxId(int command) const {
        auto it = m_wxIds.find(command);
        return it == m_wxIds.end() ? wxID_NONE : it->second;
    }

private:
    void MakeControl(KControl& c);
    void ApplyControl(KControl& c, int aspect);
    void ApplyItems(KControl& c);
    void ApplyFont(KControl& c, wxWindow* w);
    void RebuildTree(KControl& c);
    void ApplyListSelection(const KControl& c, wxListBox* l);
    void ApplyTreeHighlight(const KControl& c, wxTreeCtrl* t);
    void BuildMenuBar();
    void ApplyMenuItem(int id);
    void BuildToolbar();
    void ApplyTool(int id);
    void ApplyTimers();
    void ReleaseTimers();
    void OnCharHook(wxKeyEvent& e);
    void Bound(wxWindow* w, int id);
    bool Syncing() const { return m_nSyncing > 0; }

    CDialog& m_dlg;
    wxk::Alive m_alive;
    wxk::DialogFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    wxToolBar* m_toolbar = nullptr;
    std::map<int, wxWindow*> m_windows;
    std::map<int, std::unique_ptr<wxk::DialogTimer>> m_timers;
    std::map<wxTreeItemId, HTREEITEM> m_treeHandles;  // reset per rebuild
    std::map<int, std::map<HTREEITEM, wxTreeItemId>> m_treeItems;
    std::set<int> m_treeDirty;
    std::map<int, int> m_listClick;  // the item the last press in a list landed on
    wxGUIEventLoop* m_loop = nullptr;
    int m_nSyncing = 0;
    bool m_bEndPending = false;
    std::map<int, int> m_wxIds, m_commands;
    bool m_bPainted = false;
    int m_nNextWxId = 20000;
};
