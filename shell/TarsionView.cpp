/*
 * Shows the meet as a tree of events, rounds and flights and carries out the menu commands that
 * work on the selected node. A node stores only its index within its parent, so a command turns
 * the selection into indices, changes the document and then adds one node or builds the tree
 * again. After rounds or flights are added or removed, the document is relinked before its stored
 * athlete references are fixed, and the nodes follow last. Selecting a flight opens its athlete
 * list by a deferred call, and the selection is cleared afterwards. The enable flags set by
 * selections feed OnUpdateCommand, which decides what the menus offer.
 */
#include "shell/TarsionView.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/Folders.h"
#include "foundation/Format.h"
#include "foundation/Messages.h"
#include "links/Plugins.h"
#include "links/ScoreboardCommands.h"
#include "links/TransferDlg.h"
#include "model/Ranking.h"
#include "model/TarsionDoc.h"
#include "platform/Backend.h"
#include "resources/EventTreeIds.h"
#include "resources/ShellIds.h"
#include "shell/AddEventDlg.h"
#include "shell/Openers.h"
#include "shell/RequestDialogs.h"
#include "shell/TarsionApp.h"

namespace fs = std::filesystem;

namespace {

// What the athlete list answers when it deleted its flight.
constexpr int ListDeletedFlight = 2;
// Delay in milliseconds of the single tick that OnInitialUpdate asks for and OnTimer ends.
constexpr int ViewStartMs = 250;

// Takes finished text, unlike Alert, because some questions have an event name or several texts
// joined into them. The result is the button's id, which callers compare with IDYES.
int Ask(const CString& text, unsigned type, const char16_t* key) { return AppMessageBox(text, type, key); }

// The key serves twice: it finds the text in the language data, with the fallback beside it, and
// it is handed on to the message box.
void Alert(const char16_t* key, const char16_t* fallback, unsigned icon = 0) {
    AppMessageBox(LoadText(key, fallback), MB_OK | icon, key);
}

void TooMuchData() {
    Alert(u"\\Strings\\Alerts\\TooMuchData",
          u"Too much data: the limit of rounds, flights or athletes has been reached.");
}

void NoEventSelected() { Alert(u"\\Strings\\Alerts\\NoEventSelected", u"Please Select An Event"); }
void NoRoundSelected() { Alert(u"\\Strings\\Alerts\\NoRoundSelected", u"Please Select A Round"); }

// Jump-off numbers carry the FlightJumpOffBase bit, so one bit test tells them from ordinary
// flight numbers.
bool IsJumpOffNumber(int number) { return (number & FlightJumpOffBase) != 0; }

// The menu text of a command: its key, its default and the accelerator hint.
struct CommandText {
    int id;
    const char16_t* key;
    const char16_t* fallback;
    // Starts with a tab, which sets the accelerator apart in a Windows menu, and is null when
    // there is none. It is appended after the lookup, so translated texts do not contain it. It is
    // display text and binds no key by itself.
    const char16_t* suffix;
};

// Searched by id, so the order of the rows has no effect. A command without a row keeps the text
// it has, unless OnUpdateCommand sets one itself, as it does for ID_APP_ABOUT.
const CommandText CommandTexts[] = {
    {ID_FILE_EXIT, u"\\Strings\\MenuBar\\File\\Exit", u"Exit", nullptr},
    {ID_LOAD_EVENT, u"\\Strings\\MenuBar\\Event\\LoadEvent", u"Load Event...", nullptr},
    {ID_SEND_ROUND, u"\\Strings\\MenuBar\\Event\\SendRound", u"Send Round", nullptr},
    {ID_ADD_EVENT, u"\\Strings\\MenuBar\\Event\\AddEvent", u"Add Event...", nullptr},
    {ID_ADD_ROUND, u"\\Strings\\MenuBar\\Event\\AddRound", u"Add Round", nullptr},
    {ID_ADD_FLIGHT, u"\\Strings\\MenuBar\\Event\\AddFlight", u"Add Flight/Final", nullptr},
    {ID_GET_RESULT, u"\\Strings\\MenuBar\\Event\\GetResult", u"Get Results...", nullptr},
    {ID_CHECKIN_ROUND, u"\\Strings\\MenuBar\\Options\\CheckInRound", u"Check-In Round...", nullptr},
    {ID_DELETE_SELECTED_EVENT, u"\\Strings\\MenuBar\\Options\\DeleteSelected", u"Delete Selected", nullptr},
    {ID_DELETE_ALL_EVENTS, u"\\Strings\\MenuBar\\Options\\DeleteAll", u"Delete All Events", nullptr},
    {ID_PREFERENCES, u"\\Strings\\MenuBar\\Options\\Preferences", u"Preferences...", u"\tAlt+O"},
    {ID_SCOREBOARD_INIT, u"\\Strings\\MenuBar\\Scoreboard\\Initialize", u"Initialize", u"\tAlt+I"},
    {ID_SCOREBOARD_STOP, u"\\Strings\\MenuBar\\Scoreboard\\Stop", u"Stop", nullptr},
    {ID_HELP_INDEX, u"\\Strings\\MenuBar\\About\\Index", u"Index", nullptr},
    {ID_HELP_CONTENTS, u"\\Strings\\MenuBar\\About\\Contents", u"Contents", nullptr},
};

// There is no default text here, unlike in CommandText: GetToolTipText looks the key up alone.
struct ToolTipText {
    int id;
    const char16_t* key;
};

const ToolTipText ToolTips[] = {
    {ID_LOAD_EVENT, u"\\Strings\\ToolTips\\Event\\LoadEvent"},
    {ID_ADD_EVENT, u"\\Strings\\ToolTips\\Event\\AddEvent"},
    {ID_ADD_ROUND, u"\\Strings\\ToolTips\\Event\\AddRound"},
    {ID_ADD_FLIGHT, u"\\Strings\\ToolTips\\Event\\AddFlight"},
    {ID_SEND_ROUND, u"\\Strings\\ToolTips\\Event\\SendResults"},
    {ID_PREFERENCES, u"\\Strings\\ToolTips\\Event\\Settings"},
    {ID_CHECKIN_ROUND, u"\\Strings\\ToolTips\\Options\\CheckInRound"},
    {ID_GET_RESULT, u"\\Strings\\ToolTips\\Event\\GetResult"},
};

}  // namespace

// The number shown is the event's own number, not its index in the document: an event "Long Jump"
// numbered 12 reads "Long Jump  (12)". The cast makes the argument fit %ld.
CString EventNodeText(const CTSEvent& event) { return Format(u"%s  (%ld)", event.m_strName, long(event.m_nNumber)); }

CString RoundNodeText(const CTSRound& round) {
    return Format(u"%s %d", LoadText(u"\\Strings\\Dialogs\\Events\\Round", u"Round"), round.m_nNumber);
}

// The final is tested first, so its special number is not read as a jump-off or as an ordinary
// flight. Jump-offs count from one: FlightJumpOffBase itself gives "Jump-Off 1" and
// FlightJumpOffBase + 1 gives "Jump-Off 2". Only ordinary flights get the asterisk for loaded
// results, so the node text has to be made again to show a change of that flag.
CString FlightNodeText(const CTSFlight& flight) {
    if (flight.m_nNumber == FlightCombinedFinal) return LoadText(u"\\Strings\\Dialogs\\Events\\Final", u"Final");
    if (IsJumpOffNumber(flight.m_nNumber))
        return Format(u"%s %d", LoadText(u"\\Strings\\Dialogs\\Events\\JumpOff", u"Jump-Off"),
                      flight.m_nNumber - (FlightJumpOffBase - 1));
    CString text = Format(u"%s %d", LoadText(u"\\Strings\\Dialogs\\Events\\Flight", u"Flight"), flight.m_nNumber);
    if (flight.m_bResultsLoaded) text += u"*";
    return text;
}

// The handlers capture this, so they must not run after the view is gone. The document pointer is
// kept without being owned: the destructor does not delete it.
CTarsionView::CTarsionView(CTarsionDoc* doc) : CDialog(IDD_EVENT_TREE_VIEW, nullptr), m_pDoc(doc) {
    OnNotifyId(IDC_EVENT_TREE, TVN_SELCHANGED, [this](KNotify& n) { OnSelChangedTree(n); });
    OnNotifyId(IDC_EVENT_TREE, NM_CLICK, [this](KNotify& n) { OnClickTree(n); });
}

// The window is taken down here, while m_tree and the other members still exist. By the time the
// base class destructor runs they are already destroyed.
CTarsionView::~CTarsionView() { DestroyWindow(); }

// Needs a document. Code that can run without one, such as BuildTree, OnInitialUpdate and
// OnPreferences, tests m_pDoc before calling this; the commands that change the meet rely on it
// being set.
CTarsionDoc& CTarsionView::Doc() const { return *m_pDoc; }

// Dialogs opened from the view belong to the window that holds it, or to the view itself when it
// has no parent.
CDialog* CTarsionView::Owner() { return GetParent() ? GetParent() : this; }

void CTarsionView::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    m_tree.Attach(this, IDC_EVENT_TREE);
}

bool CTarsionView::OnInitDialog() {
    CDialog::OnInitDialog();
    // The data exchange attaches m_tree to its control, so this has to come before anything that
    // fills or reads the tree.
    UpdateData(false);
    return true;
}

bool CTarsionView::PreTranslateKeyDown(int vk, unsigned mods) {
    // The main window's keys work from the tree too, as the main window's
    // own commands.
    CDialog* frame = GetParent();
    return frame && frame->TranslateAccelerator(vk, mods);
}

// ---------------------------------------------------------------- the tree

void CTarsionView::OnInitialUpdate() {
    // Nothing is selected yet, so only Add Event is offered. The selection made below is the
    // view's own, which OnSelChangedTree ignores, so these flags stay as set here.
    SetEnables(true, false, false, false);
    m_bGetResultEnabled = 1;
    m_bPreferencesEnabled = 1;
    BuildTree();
    m_tree.SelectItem(m_hRestoreItem);
    if (m_pDoc) Doc().UpdateRulebookFlag();
    // Cleared before the timer is set, so that each initial update gets one tick handled.
    m_bStartTimerFired = false;
    SetTimer(IDT_VIEW_START, ViewStartMs);
    m_nStartTimer = IDT_VIEW_START;
}

void CTarsionView::OnUpdate() { BuildTree(); }

void CTarsionView::OnDraw() { SetItemFont(IDC_EVENT_TREE, theDialogFont); }

// Every node handle held from before is invalid after this, and the selection is lost with the
// nodes. Callers that need a node again look it up by its indices with FindNode. Without a
// document the tree stays empty.
void CTarsionView::BuildTree() {
    m_tree.DeleteAllItems();
    SetItemFont(IDC_EVENT_TREE, theDialogFont);
    if (!m_pDoc) return;
    for (int e = 0; e < Doc().m_events.GetSize(); ++e) AddEventNode(e);
}

// Builds the event's whole branch, since AddRoundNode adds the flights in turn. The item data is
// the event's index at this moment. Removing or inserting an event before it makes that index
// wrong, which is why such changes end in BuildTree.
HTREEITEM CTarsionView::AddEventNode(int event) {
    const CTSEvent& ev = Doc().m_events[event];
    const HTREEITEM node = m_tree.InsertItem(EventNodeText(ev));
    m_tree.SetItemData(node, event);
    for (int r = 0; r < ev.m_rounds.GetSize(); ++r) AddRoundNode(node, event, r);
    return node;
}

// The data holds the round's index within its event only. To name a round, a command must also
// read the data of the parent node.
HTREEITEM CTarsionView::AddRoundNode(HTREEITEM eventNode, int event, int round) {
    const CTSRound& rd = Doc().m_events[event].m_rounds[round];
    const HTREEITEM node = m_tree.InsertItem(RoundNodeText(rd), eventNode);
    m_tree.SetItemData(node, round);
    for (int f = 0; f < rd.m_flights.GetSize(); ++f) AddFlightNode(node, event, round, f);
    return node;
}

HTREEITEM CTarsionView::AddFlightNode(HTREEITEM roundNode, int event, int round, int flight) {
    const CTSFlight& fl = Doc().m_events[event].m_rounds[round].m_flights[flight];
    const HTREEITEM node = m_tree.InsertItem(FlightNodeText(fl), roundNode);
    m_tree.SetItemData(node, flight);
    return node;
}

void CTarsionView::RebuildKeeping(int event, int round) {
    // The nodes after an insert or a removal carry stale indices: the tree
    // is built again, and the node the command was given is selected again
    // (as the view's own selection, which leaves the enables as they are).
    BuildTree();
    const HTREEITEM node = FindNode(event, round);
    m_tree.SelectItem(node);
    // A round node is not remembered here; m_hRestoreItem changes only when the node found is an
    // event.
    if (node && LevelOf(node) == 0) m_hRestoreItem = node;
}

// Accepts 0, so the result of FindNode can be passed on without a test even when the node was not
// found.
void CTarsionView::ShowNode(HTREEITEM item) {
    if (item) m_tree.EnsureVisible(item);
}

// Counts the parents: 0 is an event, 1 a round, 2 a flight, and -1 means no item. Commands can
// therefore test for the level they need without a separate test for an empty selection.
int CTarsionView::LevelOf(HTREEITEM item) const {
    if (!item) return -1;
    int level = 0;
    for (HTREEITEM p = m_tree.GetParentItem(item); p; p = m_tree.GetParentItem(p)) ++level;
    return level;
}

// Walks down from the roots, matching the stored indices at each level. A negative round stops at
// the event, and a negative flight stops at the round: (2, 1, -1) gives the node of the second
// round of the third event. The answer is 0 as soon as one level has no match. The stored indices
// must be current, so after an insert or a removal the tree is rebuilt before this is called.
HTREEITEM CTarsionView::FindNode(int event, int round, int flight) const {
    auto child = [this](HTREEITEM parent, int data) -> HTREEITEM {
        for (HTREEITEM h = parent ? m_tree.GetChildItem(parent) : m_tree.GetRootItem(); h;
             h = m_tree.GetNextSiblingItem(h))
            if (Data(h) == data) return h;
        return 0;
    };
    HTREEITEM node = child(0, event);
    if (node && round >= 0) node = child(node, round);
    if (node && round >= 0 && flight >= 0) node = child(node, flight);
    return node;
}

void CTarsionView::SetEnables(bool addEvent, bool addRound, bool addFlight, bool sendRound) {
    m_bAddEventEnabled = addEvent;
    m_bAddRoundEnabled = addRound;
    m_bAddFlightEnabled = addFlight;
    m_bSendRoundEnabled = sendRound;
}

void CTarsionView::OnTimer(int timerId) {
    if (timerId == IDT_VIEW_START) {
        // The start timer fires once and does nothing more. It is stopped
        // once its own tick has returned: the window layer's timer must not
        // go away under the tick that runs it.
        if (!m_bStartTimerFired) {
            // Set before the deferred call runs, so a further tick arriving in between does not
            // queue a second KillTimer.
            m_bStartTimerFired = true;
            DeferCall([this] { KillTimer(IDT_VIEW_START); });
        }
        return;
    }
    CDialog::OnTimer(timerId);
}

void CTarsionView::OnSize(int cx, int cy) {
    CDialog::OnSize(cx, cy);
    // A size message can arrive before the control exists.
    if (!HasControl(IDC_EVENT_TREE)) return;
    const KRect r = GetItemRect(IDC_EVENT_TREE);
    // The left margin is repeated at the right and at the bottom, while the top keeps its own.
    // With the tree at left 7 and top 20 in a 300 by 400 window, the width is 300 - 14 = 286 and
    // the height 400 - 7 - 20 = 373, so the tree ends at 393. Left and top do not change, so
    // repeated sizing does not drift. The lower bound of 0 covers a window smaller than its
    // margins.
    const int width = std::max(0, cx - 2 * r.left);
    const int height = std::max(0, cy - r.left - r.top);
    MoveDlgItem(IDC_EVENT_TREE, KRect{r.left, r.top, r.left + width, r.top + height});
}

void CTarsionView::OnSelChangedTree(KNotify& notify) {
    // The view's own selections are not the user's.
    if (notify.action == TVC_UNKNOWN) {
        notify.result = 1;
        return;
    }
    notify.result = 0;
    const HTREEITEM item = notify.item;
    // The level decides what can be added: an event takes rounds, a round takes flights and can be
    // sent. A flight leaves the flags alone here, because OpenFlight sets them when the list has
    // closed.
    switch (LevelOf(item)) {
    case 0:
        m_hRestoreItem = item;
        SetEnables(true, true, false, false);
        break;
    case 1:
        m_hRestoreItem = item;
        SetEnables(false, false, true, true);
        break;
    case 2: {
        const HTREEITEM roundNode = m_tree.GetParentItem(item);
        const HTREEITEM eventNode = m_tree.GetParentItem(roundNode);
        const int event = Data(eventNode), round = Data(roundNode), flight = Data(item);
        // The list is a modal window: it opens once the toolkit's selection
        // signal is over; of selections quicker than that, the last one.
        const int serial = ++m_nOpenSerial;
        // Indices are captured rather than node handles, since a rebuild before the call runs
        // would leave the handles invalid. If two selections take serials 5 and 6, m_nOpenSerial
        // is already 6 when the first call runs, so that call does nothing and only the second
        // opens a list.
        DeferCall([this, serial, event, round, flight] {
            if (serial == m_nOpenSerial) OpenFlight(event, round, flight);
        });
        break;
    }
    default:
        break;
    }
}

void CTarsionView::OpenFlight(int event, int round, int flight) {
    CTarsionDoc& doc = Doc();
    KFlightRef ref(event, round, flight);
    // The call was deferred, so the indices may no longer name a flight. This test has to come
    // before ref.Flight is used.
    if (ref.IsIn(doc)) {
        // The display system belongs to the whole document, so it is switched to this flight's own
        // system before the list opens.
        doc.m_nDisplaySystem = ref.Flight(doc).m_nMeasureSystem;
        doc.m_bRebuildOrder = 1;
        KOpenRequest request;
        request.parent = Owner();
        request.doc = &doc;
        request.flight = ref;
        const int result = KOpeners::Open(KWindow::AthleteList, request);
        if (result == ListDeletedFlight) {
            BuildTree();
        } else if (doc.m_nNewFlightIndex != -1) {
            // A jump-off made by the standings shows in the tree.
            doc.m_nNewFlightIndex = -1;
            BuildTree();
        }
    } else {
        // The meet changed under a selection of a tree not yet rebuilt.
        BuildTree();
    }
    // With nothing selected, choosing the same flight again counts as a change of selection and
    // opens its list again. The flags go back to what fits an empty selection.
    m_tree.SelectItem(0);
    SetEnables(true, false, false, false);
    // Looked up only now, because a rebuild above would have made an earlier handle invalid. The
    // result is 0 when no event has this index any more.
    m_hRestoreItem = FindNode(event);
}

// Toggles the highlight of the caret item. Taking the highlight off also resets the three Add
// flags to those of an empty selection, while putting it on changes no flag.
void CTarsionView::OnClickTree(KNotify& notify) {
    // The tree reports a click before the selection moves: the caret item
    // is the one selected until now.
    notify.result = 0;
    const HTREEITEM caret = m_tree.GetSelectedItem();
    if (!caret) return;
    if (TreeGetHighlight(IDC_EVENT_TREE, caret)) {
        TreeSetHighlight(IDC_EVENT_TREE, caret, false);
        m_bAddEventEnabled = 1;
        m_bAddRoundEnabled = 0;
        m_bAddFlightEnabled = 0;
    } else {
        TreeSetHighlight(IDC_EVENT_TREE, caret, true);
    }
}

// ---------------------------------------------------------------- commands

bool CTarsionView::OnCommand(int id, int code, KCommandSource source) {
    switch (id) {
    case ID_LOAD_EVENT: OnLoadEvent(); return true;
    case ID_SEND_ROUND: OnSendRound(); return true;
    case ID_ADD_EVENT: OnAddEvent(); return true;
    case ID_ADD_ROUND: OnAddRound(); return true;
    case ID_ADD_FLIGHT: OnAddFlight(); return true;
    case ID_GET_RESULT: OnGetResult(); return true;
    case ID_CHECKIN_ROUND: OnCheckInRound(); return true;
    case ID_DELETE_SELECTED_EVENT: OnDeleteSelectedEvent(); return true;
    case ID_DELETE_ALL_EVENTS: OnDeleteAllEvents(); return true;
    case ID_PREFERENCES: OnPreferences(); return true;
    case ID_SCOREBOARD_INIT: OnScoreboardInit(); return true;
    case ID_SCOREBOARD_STOP: OnScoreboardStop(); return true;
    case ID_HELP_INDEX: OnHelp(2); return true;
    case ID_HELP_CONTENTS: OnHelp(1); return true;
    default: break;
    }
    return CDialog::OnCommand(id, code, source);
}

void CTarsionView::OnUpdateCommand(CCmdUI& ui) {
    // The text is looked up at each update and is set separately from the enabling below, so a
    // command needs both its row in the table and its case in the switch.
    for (const CommandText& c : CommandTexts) {
        if (c.id != ui.m_nID) continue;
        CString text = LoadText(c.key, c.fallback);
        if (c.suffix) text += c.suffix;
        ui.SetText(text);
    }
    const HTREEITEM sel = m_tree.GetSelectedItem();
    const bool scoreboards = theScoreboardLibrary.IsLoaded();
    switch (ui.m_nID) {
    case ID_LOAD_EVENT: ui.Enable(true); break;
    case ID_SEND_ROUND: ui.Enable(m_bSendRoundEnabled != 0); break;
    case ID_ADD_EVENT: ui.Enable(m_bAddEventEnabled != 0); break;
    case ID_ADD_ROUND: ui.Enable(m_bAddRoundEnabled != 0); break;
    case ID_ADD_FLIGHT: ui.Enable(m_bAddFlightEnabled != 0); break;
    case ID_GET_RESULT: ui.Enable(m_bGetResultEnabled != 0); break;
    // This command and Delete Selected look at the selection itself, not at a flag, so they are
    // right even after the view's own selections, which leave the flags unchanged. With nothing
    // selected the level is -1 and both are disabled.
    case ID_CHECKIN_ROUND: ui.Enable(LevelOf(sel) == 1); break;
    case ID_DELETE_SELECTED_EVENT: ui.Enable(LevelOf(sel) == 0); break;
    case ID_DELETE_ALL_EVENTS: ui.Enable(true); break;
    case ID_PREFERENCES: ui.Enable(m_bPreferencesEnabled != 0); break;
    case ID_SCOREBOARD_INIT:
    case ID_SCOREBOARD_STOP: ui.Enable(scoreboards); break;
    case ID_HELP_INDEX:
    case ID_HELP_CONTENTS: ui.Enable(true); break;
    case ID_APP_ABOUT:
        ui.SetText(LoadText(u"\\Strings\\MenuBar\\About\\AboutApplication", u"About ") + u" " + u"Tarsion" + u"...");
        ui.Enable(true);
        break;
    default:
        break;
    }
}

CString CTarsionView::GetToolTipText(int commandId) {
    for (const ToolTipText& t : ToolTips)
        if (t.id == commandId) return LoadText(t.key);
    return CString();
}

void CTarsionView::OnLoadEvent() {
    CGetEventInfoDlg dlg(Owner());
    dlg.m_pDoc = m_pDoc;
    dlg.DoModal();
}

void CTarsionView::OnSendRound() {
    const HTREEITEM sel = m_tree.GetSelectedItem();
    if (LevelOf(sel) != 1) return;
    const int event = Data(m_tree.GetParentItem(sel)), round = Data(sel);
    const CTSRound& rd = Doc().m_events[event].m_rounds[round];
    // Finds the flight with the lowest number, which need not be the first in the array: for
    // flights numbered 3, 1, 2 it is index 1. Of equal numbers the earlier one stays. The transfer
    // starts from this flight, and the operation set below covers all flights. A round without
    // flights is left without a message.
    int flight = -1;
    for (int f = 0; f < rd.m_flights.GetSize(); ++f)
        if (flight < 0 || rd.m_flights[f].m_nNumber < rd.m_flights[flight].m_nNumber) flight = f;
    if (flight < 0) return;
    CTransferDlg transfer(Owner());
    transfer.m_pDoc = m_pDoc;
    transfer.m_nEvent = event;
    transfer.m_nRound = round;
    transfer.m_nFlight = flight;
    transfer.m_nOperation = TransferSendAllFlights;
    transfer.SetRequest(0, 0, 0, 0);
    transfer.DoModal();
}

void CTarsionView::OnAddEvent() {
    CAddEventDlg dlg(Owner());
    dlg.m_pDoc = m_pDoc;
    if (dlg.DoModal() != IDOK) return;
    // A new event gets a branch of its own. When the dialog added a round or a flight to an
    // existing event instead, the whole tree is built again, since the nodes after it may hold old
    // indices.
    if (dlg.m_nNewEvent >= 0) {
        ShowNode(AddEventNode(dlg.m_nNewEvent));
    } else if (dlg.m_nNewRound >= 0 || dlg.m_nNewFlight >= 0) {
        BuildTree();
    }
}

void CTarsionView::OnAddRound() {
    const HTREEITEM sel = m_tree.GetSelectedItem();
    if (LevelOf(sel) != 0) {
        NoEventSelected();
        return;
    }
    CTarsionDoc& doc = Doc();
    const int event = Data(sel);
    CTSEvent& ev = doc.m_events[event];
    const int number = NextRoundNumber(ev);
    const CString question = Format(u"%s: %s %d?", ev.m_strName,
                                    LoadText(u"\\Strings\\General\\AddRound", u"Add Round"), number);
    if (Ask(question, MB_YESNO | MB_ICONQUESTION, u"\\Strings\\General\\AddRound") != IDYES) return;
    // Read before the round is added: if the new round lands at the front, m_rounds[0] would be
    // the new one. An event without rounds gives type 0.
    const uint32_t type = ev.m_rounds.IsEmpty() ? 0 : ev.m_rounds[0].m_nType;
    // The count before the add is the index an appended round gets, so comparing it with the
    // result tells whether anything moved. With three rounds, index 3 means appended, while index
    // 1 means that the former rounds 1 and 2 are now 2 and 3.
    const int last = ev.m_rounds.GetSize();
    const int index = ev.AddRound(number, 1);
    if (index < 0) {
        TooMuchData();
        return;
    }
    doc.RelinkEvents();
    CTSRound& added = ev.m_rounds[index];
    added.m_nType = type;
    // The new round's flight starts with the set-up of the event's first round.
    const int source = index == 0 ? 1 : 0;
    if (source < ev.m_rounds.GetSize() && !ev.m_rounds[source].m_flights.IsEmpty() && !added.m_flights.IsEmpty()) {
        const CTSFlight& from = ev.m_rounds[source].m_flights[0];
        CTSFlight& to = added.m_flights[0];
        to.m_horizontal = from.m_horizontal;
        to.m_vertical = from.m_vertical;
    }
    if (index != last) {
        // Rounds after it moved: their stored references and their nodes.
        doc.FixAthleteRefsAfterInsert(event, index, -1);
        // This also makes sel invalid, so the new node is looked up by index and not added under
        // sel.
        RebuildKeeping(event);
        ShowNode(FindNode(event, index));
        return;
    }
    ShowNode(AddRoundNode(sel, event, index));
}

void CTarsionView::OnAddFlight() {
    const HTREEITEM sel = m_tree.GetSelectedItem();
    if (LevelOf(sel) != 1) {
        NoRoundSelected();
        return;
    }
    const int event = Data(m_tree.GetParentItem(sel)), round = Data(sel);
    CAddFlightDlg dlg(Owner());
    dlg.m_pDoc = m_pDoc;
    dlg.m_nEvent = event;
    dlg.m_nRound = round;
    if (dlg.DoModal() != IDOK) return;
    if (dlg.m_nChoice == IDC_ADD_FLIGHT_FLIGHT)
        AddFlightTo(sel, event, round);
    else if (dlg.m_nChoice == IDC_ADD_FLIGHT_FINAL)
        AddFinalTo(sel, event, round);
}

// The node handle must belong to the tree as it stands, since it is used directly when the flight
// is appended. After an insert further forward the tree is rebuilt and the handle is not used
// again.
void CTarsionView::AddFlightTo(HTREEITEM roundNode, int event, int round) {
    CTarsionDoc& doc = Doc();
    CTSRound& rd = doc.m_events[event].m_rounds[round];
    const int last = rd.m_flights.GetSize();
    const int k = rd.AddFlight(NextFlightNumber(rd));
    if (k < 0) {
        TooMuchData();
        return;
    }
    doc.RelinkEvents();
    if (k > 0) {
        CTSFlight& before = rd.m_flights[k - 1];
        CTSFlight& added = rd.m_flights[k];
        // A set-up with qualifying attempts is marked as shared once a second flight uses it.
        // AddFinalTo looks for this mark on the round's first flight and refuses the round without
        // it. The copy below carries the mark on to the new flight.
        if (before.m_horizontal.m_nQualifyAttempts > 0) {
            before.m_horizontal.m_bSharedSetup = 1;
            added.m_horizontal.m_bSharedSetup = 1;
        }
        added.m_horizontal = before.m_horizontal;
    }
    if (k != last) {
        // In front of the final or a jump-off: those moved up by one.
        doc.FixAthleteRefsAfterInsert(event, round, k);
        RebuildKeeping(event, round);
        ShowNode(FindNode(event, round, k));
        return;
    }
    ShowNode(AddFlightNode(roundNode, event, round, k));
}

void CTarsionView::AddFinalTo(HTREEITEM roundNode, int event, int round) {
    CTarsionDoc& doc = Doc();
    CTSRound* rd = &doc.m_events[event].m_rounds[round];
    if (rd->m_flights.IsEmpty()) return;
    // A copy, not a reference: removing the old final and adding the new one change the flight
    // array, and the set-up is still needed afterwards to fill the final.
    const CTSFlight first = rd->m_flights[0];
    const CHorizontalEvent& setup = first.m_horizontal;
    // The first flight's set-up stands for the whole round; the other flights are not examined.
    // All three counts must be set, because the final takes over this set-up and its number of
    // finalists comes from it.
    if (IsVerticalEvent(rd->m_nType) || setup.m_nQualifyAttempts == 0 || setup.m_nAthletesToFinal == 0 ||
        setup.m_nFinalAttempts == 0 || !setup.m_bSharedSetup) {
        Alert(u"\\Strings\\Alerts\\InvalidRound",
              u"Invalid Round Selected.  The event cannot be a 'vertical' event, or a Tarsion final.  There must be "
              u"more than one flight, and the preliminaries must be setup.");
        return;
    }
    // Whatever is removed here leaves nodes with stale indices: the tree is
    // built again then.
    bool removed = false;
    // A round holds one combined final, so an existing one has to go before the new one is added.
    // Refusing the question at this point leaves the meet as it was.
    const int existing = doc.FindFlightIndex(-1, event, round, FlightCombinedFinal, true);
    if (existing >= 0) {
        const CString question =
            LoadText(u"\\Strings\\Alerts\\EventExists",
                     u"An event exists with that event, round, flight.  Do you wish to overwrite it?") +
            u"\n\n" +
            LoadText(u"Strings\\Alerts\\ExistingMarksOver", u"WARNING: Any existing marks will be overwritten!");
        if (Ask(question, MB_YESNO | MB_ICONWARNING, u"\\Strings\\Alerts\\EventExists") != IDYES) return;
        rd->RemoveFlight(existing);
        doc.RelinkEvents();
        doc.FixAthleteRefs(event, round, existing);
        removed = true;
    }
    rd = &doc.m_events[event].m_rounds[round];
    const int last = rd->m_flights.GetSize();
    const int f = rd->AddFlight(FlightCombinedFinal);
    if (f < 0) {
        TooMuchData();
        // The old final is already gone although no new one was made, so the tree must be built
        // again even on this path.
        if (removed) RebuildKeeping(event, round);
        return;
    }
    doc.RelinkEvents();
    const bool insertedLast = f == last;
    if (!insertedLast) doc.FixAthleteRefsAfterInsert(event, round, f);
    {
        CTSFlight& fin = rd->m_flights[f];
        fin.m_horizontal = first.m_horizontal;
        fin.m_nMeasureSystem = first.m_nMeasureSystem;
        fin.m_horizontal.m_bFinalPhase = 1;
    }
    // The first call, with false as its last argument, only decides whether the question is
    // needed; the second, with true, runs after the user agreed to the padding. Both are given the
    // index of the new final, so that flight has to exist before the check.
    if (!doc.CompletePrelimAttempts(event, round, f, 0, false)) {
        const int answer = Ask(LoadText(u"\\Strings\\Alerts\\NotAllPrelimMarks",
                                        u"All athletes in this event have not completed their preliminary marks.  "
                                        u"Do you wish to pad them with a 'No Mark'?"),
                               MB_YESNO | MB_ICONQUESTION, u"\\Strings\\Alerts\\NotAllPrelimMarks");
        if (answer == IDYES) {
            doc.CompletePrelimAttempts(event, round, f, 0, true);
        } else {
            CTSFlight& fin = rd->m_flights[f];
            fin.m_horizontal.m_bFinalPhase = 0;
            fin.m_horizontal.m_nQualifyAttempts = 0;
            fin.m_horizontal.m_nAthletesToFinal = 0;
            fin.m_horizontal.m_nFinalAttempts = 0;
            // Declining takes the new final out again, and the references that moved for it are
            // fixed back. An old final removed above does not return, so in that case the tree is
            // rebuilt before leaving.
            rd->RemoveFlight(f);
            doc.RelinkEvents();
            doc.FixAthleteRefs(event, round, f);
            if (removed) RebuildKeeping(event, round);
            return;
        }
    }

    CWaitCursor wait;
    // Every athlete of the round's preliminary flights (not a final, not a
    // jump-off), ranked for the final.
    CSortedArray<int> refs;
    // Runs after the final is in place, because the references contain flight indices and adding
    // the final may have moved other flights. The final itself is skipped by its index f.
    for (int i = 0; i < rd->m_flights.GetSize(); ++i) {
        const CTSFlight& fl = rd->m_flights[i];
        if (i == f || fl.m_nNumber == FlightCombinedFinal || IsJumpOffNumber(fl.m_nNumber)) continue;
        // The smaller of the two counts keeps j inside the athlete array.
        const int count = std::min(fl.GetAthleteCount(ViewAll), fl.m_athletes.GetSize());
        for (int j = 0; j < count; ++j) refs.Add(MakeAthleteRef(event, round, i, j));
    }
    ComputeStandings(refs, refs.GetSize(), RankFinalOrder, rd->m_nType, true, &doc, event, round, f);

    // The finalists lead the ranked list; the selection may keep fewer
    // than asked for, and only its entries (never a -1) are copied.
    std::vector<int> kept;
    for (int i = 0; i < refs.GetSize(); ++i)
        if (refs[i] >= 0) kept.push_back(refs[i]);
    CTSFlight& fin = rd->m_flights[f];
    // With 20 ranked athletes and 8 places the first 8 are copied; with only 5 ranked athletes all
    // 5 are. Since kept has the ranking's order, cutting it at this length keeps the best placed.
    const size_t wanted = std::min<size_t>(kept.size(), fin.m_horizontal.m_nAthletesToFinal);
    for (size_t i = 0; i < wanted; ++i) {
        const int index = fin.AddAthlete();
        if (index < 0) {
            TooMuchData();
            break;
        }
        // The order list receives the reference to the athlete's preliminary entry, while the
        // final's own athlete array receives a copy of that record. AddAthlete comes first, so
        // when the limit is reached neither is extended and the two stay equal in length.
        fin.m_orderList.Add(kept[i]);
        fin.m_athletes[index].CopyFrom(doc.GetAthlete(kept[i]));
    }
    doc.m_bRebuildOrder = 1;
    for (int i = 0; i < fin.m_orderList.GetSize(); ++i) {
        const int ref = fin.m_orderList[i];
        if (ref >= 0) doc.GetAthlete(ref).m_nStatus = StatusCheckedIn;
    }
    Alert(u"\\Strings\\Alerts\\FinalMessage",
          u"A new flight will now appear with the name 'Final'.  To modify the final you must delete it and create "
          u"a new final.",
          MB_ICONINFORMATION);
    // When the final went to the end and nothing was removed, the other nodes still have correct
    // indices and one added node is enough. Otherwise roundNode dies in the rebuild and the final
    // is found by its indices.
    if (removed || !insertedLast) {
        RebuildKeeping(event, round);
        ShowNode(FindNode(event, round, f));
    } else {
        ShowNode(AddFlightNode(roundNode, event, round, f));
    }
}

void CTarsionView::OnGetResult() {
    CTarsionDoc& doc = Doc();
    // The dialog is given the numbers of event and round, not their indices, and -1 stands for not
    // chosen. An event node fills in the event only, while a flight node or an empty selection
    // fills in neither.
    int eventNumber = -1, roundNumber = -1;
    const HTREEITEM sel = m_tree.GetSelectedItem();
    const int level = LevelOf(sel);
    if (level == 1) {
        const CTSEvent& ev = doc.m_events[Data(m_tree.GetParentItem(sel))];
        eventNumber = ev.m_nNumber;
        roundNumber = ev.m_rounds[Data(sel)].m_nNumber;
    } else if (level == 0) {
        eventNumber = doc.m_events[Data(sel)].m_nNumber;
    }
    CGetHeatResultsInfoDlg dlg(Owner());
    dlg.m_pDoc = m_pDoc;
    dlg.m_nEventNumber = eventNumber;
    dlg.m_nRoundNumber = roundNumber;
    dlg.DoModal();
}

void CTarsionView::OnCheckInRound() {
    const HTREEITEM sel = m_tree.GetSelectedItem();
    if (LevelOf(sel) != 1) {
        NoRoundSelected();
        return;
    }
    KOpenRequest request;
    request.parent = Owner();
    request.doc = m_pDoc;
    // Flight -1 makes the request name the whole round.
    request.flight = KFlightRef(Data(m_tree.GetParentItem(sel)), Data(sel), -1);
    KOpeners::Open(KWindow::CheckInRound, request);
}

void CTarsionView::OnDeleteSelectedEvent() {
    const HTREEITEM sel = m_tree.GetSelectedItem();
    if (!sel || m_tree.GetParentItem(sel)) {
        NoEventSelected();
        return;
    }
    CTarsionDoc& doc = Doc();
    const int event = Data(sel);
    const CString question = Format(u"%s\n\n%s", doc.m_events[event].m_strName,
                                    LoadText(u"\\Strings\\Prompts\\DeleteThisEvent", u"Delete this event?"));
    if (Ask(question, MB_YESNO | MB_ICONQUESTION, u"\\Strings\\Prompts\\DeleteThisEvent") == IDYES) {
        // Through the document, so the stored references of later events follow.
        doc.DeleteEvent(event);
        // The rebuild makes all handles invalid, so the remembered one is dropped first.
        m_hRestoreItem = 0;
        BuildTree();
    }
    m_bAddEventEnabled = 1;
    m_bAddRoundEnabled = 0;
    m_bAddFlightEnabled = 0;
}

void CTarsionView::OnDeleteAllEvents() {
    if (Ask(LoadText(u"\\Strings\\Prompts\\AreYouSure", u"Are you sure?"), MB_YESNO | MB_ICONQUESTION,
            u"\\Strings\\Prompts\\AreYouSure") != IDYES)
        return;
    const fs::path file = Folders::FindDataFile(fs::path(ToUtf8(DataFileName)));
    if (!file.empty()) {
        // With the error code remove does not throw. A file that cannot be removed is passed over,
        // and the events in memory are deleted all the same.
        std::error_code ec;
        fs::remove(file, ec);
    }
    CTarsionDoc& doc = Doc();
    while (!doc.m_events.IsEmpty()) doc.DeleteEvent(0);
    m_hRestoreItem = 0;
    OnUpdate();
    m_bAddEventEnabled = 1;
    m_bAddRoundEnabled = 0;
    m_bAddFlightEnabled = 0;
}

void CTarsionView::OnPreferences() {
    if (m_pDoc) Doc().ShowPreferences(Owner());
}

void CTarsionView::OnScoreboardInit() {
    // OnUpdateCommand disables this command without the library, but the test is repeated here
    // because a command can also arrive by another way than the menu.
    if (theScoreboardLibrary.IsLoaded()) ScoreboardCommands().RequestInitialize();
}

void CTarsionView::OnScoreboardStop() {
    if (theScoreboardLibrary.IsLoaded()) ScoreboardCommands().Stop();
}

void CTarsionView::OnHelp(int command) {
    // No help viewer here: the desktop opens the help file with the program
    // it has for it (contents and index alike).
    (void)command;
    const fs::path path = theApp.ProgramFolder() / "Tarsion.chm";
    std::error_code ec;
    // An error while looking at the path counts as no file, so it leads to the message below,
    // which shows the full path that was tried.
    if (fs::is_regular_file(path, ec)) {
        ShellOpenFile(FromUtf8(path.string()));
        return;
    }
    AppMessageBox(Format(u"%s: %s", LoadText(u"\\Strings\\Alerts\\NoHelpFile", u"Cannot locate help file"),
                         FromUtf8(path.string())),
                  MB_OK, u"\\Strings\\Alerts\\NoHelpFile");
}
