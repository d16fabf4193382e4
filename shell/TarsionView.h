// The event tree: the only view of the main window, one tree that shows the
// meet as events, their rounds and their flights. It owns the commands of
// the main menu and toolbar with their update handlers and tooltips, and
// the way into a flight: choosing a flight opens its athlete list.
//
// Every node's item data is an index into its parent's array (events of
// the document, rounds of the event, flights of the round), never a number.
#pragma once

#include <cstdint>

#include "platform/Controls.h"
#include "platform/Dialog.h"

class CTarsionDoc;
class CTSEvent;
class CTSFlight;
class CTSRound;

// The texts of the nodes.
CString EventNodeText(const CTSEvent& event);
CString RoundNodeText(const CTSRound& round);
CString FlightNodeText(const CTSFlight& flight);

class CTarsionView : public CDialog {
public:
    // The view of the document; the main window makes it inside itself.
    explicit CTarsionView(CTarsionDoc* doc = nullptr);
    ~CTarsionView() override;

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    // Once per document: the enables, the tree, the rulebook flag.
    void OnInitialUpdate();
    // The meet changed: the tree is built again, whatever changed.
    void OnUpdate();
    void OnDraw();
    void BuildTree();

    bool OnCommand(int id, int code, KCommandSource source) override;
    void OnUpdateCommand(CCmdUI& ui) override;
    CString GetToolTipText(int commandId) override;
    void OnTimer(int timerId) override;
    bool PreTranslateKeyDown(int vk, unsigned mods) override;
    void OnSize(int cx, int cy) override;
    // A form has no OK or Cancel: Enter and Esc do nothing.
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override {}

    void OnSelChangedTree(KNotify& notify);
    void OnClickTree(KNotify& notify);

    // The commands (Exit and About are the main window's).
    void OnLoadEvent();
    void OnSendRound();
    void OnAddEvent();
    void OnAddRound();
    void OnAddFlight();
    void OnGetResult();
    void OnCheckInRound();
    void OnDeleteSelectedEvent();
    void OnDeleteAllEvents();
    void OnPreferences();
    void OnScoreboardInit();
    void OnScoreboardStop();
    // command 1: contents, 2: the index.
    void OnHelp(int command);

    // The node of an event, round or flight by its indices (0: none).
    HTREEITEM FindNode(int event, int round = -1, int flight = -1) const;

    CTreeCtrl m_tree;
    int m_bAddEventEnabled = 1;
    int m_bAddRoundEnabled = 0;
    int m_bAddFlightEnabled = 0;
    int m_bSendRoundEnabled = 0;
    int m_bGetResultEnabled = 1;
    int m_bPreferencesEnabled = 1;
    HTREEITEM m_hRestoreItem = 0;
    int m_nStartTimer = 0;

    CTarsionDoc* m_pDoc = nullptr;

private:
    CTarsionDoc& Doc() const;
    // The window the view's dialogs open over: the main window.
    CDialog* Owner();
    // 0 event, 1 round, 2 flight; -1 for no node.
    int LevelOf(HTREEITEM item) const;
    int Data(HTREEITEM item) const { return int(m_tree.GetItemData(item)); }
    HTREEITEM AddEventNode(int event);
    HTREEITEM AddRoundNode(HTREEITEM eventNode, int event, int round);
    HTREEITEM AddFlightNode(HTREEITEM roundNode, int event, int round, int flight);
    void ShowNode(HTREEITEM item);
    void RebuildKeeping(int event, int round = -1);
    void SetEnables(bool addEvent, bool addRound, bool addFlight, bool sendRound);
    // The athlete list of a flight, then the tree as the list left the meet.
    void OpenFlight(int event, int round, int flight);
    void AddFlightTo(HTREEITEM roundNode, int event, int round);
    void AddFinalTo(HTREEITEM roundNode, int event, int round);

    bool m_bStartTimerFired = false;
    int m_nOpenSerial = 0;  // the flight selection whose list is to open
};
