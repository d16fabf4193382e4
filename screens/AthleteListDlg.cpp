/*
 * Shows the athletes of one flight in a grid and runs the event from there: a click on a row opens
 * data entry or the status window, and the list then works out who is up next. Changes are
 * signalled through flags in the document (m_bRebuildOrder, m_bRecomputeUp), and RefreshAll turns
 * them into a new order list, the next athlete up, the grid and the captions, in that order. Grid
 * rows hold positions in m_pDoc->m_orderList, so whoever rebuilds that list has to fill the grid
 * again. After data entry the list may send or load results and queue a click on the next athlete,
 * which the timer plays back. The dialog ends with 1 when it is closed and with 2 when its flight
 * no longer exists; m_bFlightGone then keeps late messages away from the missing flight.
 */
#include "screens/AthleteListDlg.h"

#include <algorithm>

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/StoreAccess.h"
#include "links/Plugins.h"
#include "links/ScoreboardCommands.h"
#include "links/TransferDlg.h"
#include "model/JumpOff.h"
#include "model/Ranking.h"
#include "platform/Texts.h"
#include "resources/AthleteListIds.h"
#include "resources/Pictures.h"
#include "screens/AthleteClock.h"
#include "screens/EntryServices.h"
#include "screens/SetupHorizontalDlg.h"
#include "screens/StandingsDlg.h"
#include "screens/ViewBarHeightsDlg.h"
#include "shell/Openers.h"
#include "shell/WaitDlg.h"

namespace {

constexpr int kNoAthlete = -1;
// Positions in the order list start at 0, so 0 cannot stand for an empty row; the largest unsigned
// value can.
constexpr uint32_t kEmptyRow = 0xFFFFFFFFu;  // the item data of a row that names nobody
constexpr int kStatusImageWidth = 18;
// Serves both as the timer's period and as the shortest wait before a queued click is played back.
constexpr int kReplayDelayMs = 1000;

// The sections of the horizontal set-up: all, or in a final only the laser
// (throws) or the boards and the laser (jumps).
constexpr int kSetupAllSections = SetupAll;
constexpr int kSetupLaserSections = SetupLaser;
constexpr int kSetupBoardAndLaserSections = SetupBoards | SetupLaser;

// A radio button and its menu item give the same filter. Any other id gives -1, which ChooseFilter
// treats as no change.
int FilterOfCommand(int id) {
    switch (id) {
    case IDC_LIST_VIEW_ALL:
    case ID_LIST_VIEW_ALL: return ViewAll;
    case IDC_LIST_VIEW_ACTIVE:
    case ID_LIST_VIEW_ACTIVE: return ViewActive;
    case IDC_LIST_VIEW_ALIVE:
    case ID_LIST_VIEW_ALIVE: return ViewAlive;
    case IDC_LIST_VIEW_QUALIFIED:
    case ID_LIST_VIEW_QUALIFIED: return ViewQualified;
    default: return -1;
    }
}

// Decides whether the alive filter has a meaning for this flight. The radio button and the menu
// item both follow it, so they appear and enable together.
bool HasAliveGroups(const CTSFlight& flight, EventTypeCode type) {
    return IsVerticalEvent(type) && flight.m_vertical.m_nGroupSize != AliveGroupsOff;
}

}  // namespace

// ---------------------------------------------------------------- cell texts

int AthleteStatusPictureFor(const CTSFlight& flight, EventTypeCode type, int index) {
    // The first test that matches wins, so the order of the tests is the rule. A retired athlete
    // who still stands in an up slot shows as retired, while a suspended one in that slot shows as
    // up.
    const CAthlete& athlete = flight.m_athletes[index];
    const int status = athlete.m_nStatus;
    if (status == StatusNotCheckedIn) return StatusPictureNotCheckedIn;
    if (status == StatusRetired) return StatusPictureRetired;
    if (flight.m_upSlots[UpSlotUp] == index) return StatusPictureUp;
    if (flight.m_upSlots[UpSlotOnDeck] == index) return StatusPictureOnDeck;
    if (flight.m_upSlots[UpSlotInHole] == index) return StatusPictureInHole;
    if (status == StatusAlive) return StatusPictureAlive;
    if (status == StatusSuspended) return StatusPictureSuspended;
    if (status == StatusFinished) return StatusPictureFinished;
    // Done with the qualifying attempts of a flight that has them (a flight
    // without qualifying attempts has no such point).
    const CHorizontalEvent& h = flight.m_horizontal;
    // With 3 qualifying attempts, an athlete with 3 marks shows as finished for the rest of the
    // preliminary phase. This stands before the qualified tests, so a qualified athlete also shows
    // as finished until the final phase begins.
    if (IsHorizontalEvent(type) && h.m_nQualifyAttempts > 0 && !h.m_bFinalPhase &&
        athlete.m_marks.GetSize() >= h.m_nQualifyAttempts)
        return StatusPictureFinished;
    if (status == StatusQualified) return StatusPictureQualified;
    if (status == 5) return StatusPictureQualifiedByPlace;
    return StatusPictureNone;
}

CString AthleteListName(const CAthlete& athlete) {
    const CString& last = athlete.m_strLastName;
    const CString& first = athlete.m_strFirstName;
    // Gives "Lee,Ann" with the setting on and "Ann Lee" with it off. The comma is left out when
    // one of the two names is missing.
    if (StoreBool(u"\\General\\ShowNameLastFirst", true)) {
        if (first.empty()) return last;
        return last.empty() ? first : last + u"," + first;
    }
    return Format(u"%s %s", first, last);
}

CString AthleteListAffiliation(const CAthlete& athlete) {
    const CString& affiliation = athlete.m_strAffiliation;
    if (StoreBool(u"\\General\\ShowFullAffil", true) || affiliation.size() <= 4) return affiliation;
    // Keeps the last four characters: "ABCDEFG" becomes "DEFG". The length test above keeps the
    // subtraction from going below zero.
    return affiliation.substr(affiliation.size() - 4);
}

// ---------------------------------------------------------------- the window

CAthleteListDlg::CAthleteListDlg(CDialog* parent)
    : CToolbarDialog(IDD_ATHLETE_LIST, parent, IDR_ATHLETE_LIST, DockTop) {
    // The length is one global for both entry screens, so a length chosen in the reset dialog
    // lasts until another list is created.
    AthleteTimerSeconds = 60;
    BindGrid(IDC_LIST_GRID, m_grid);
}

CAthleteListDlg::~CAthleteListDlg() {
    // A queued click that never came leaves no hourglass behind.
    if (m_nClickStamp != -1) EndWaitCursor();
}

// UpdateData(true) reads the radio buttons into the two view fields and UpdateData(false) writes
// the fields back. Code that changes a view field itself therefore has to call UpdateData(false),
// or the next read brings the old choice back.
void CAthleteListDlg::DoDataExchange(CDataExchange& dx) {
    CToolbarDialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_LIST_VIEW_ALL, m_nViewFilter);
    DDX_Radio(dx, IDC_LIST_PRELIM, m_nFlightView);
    DDX_Text(dx, IDC_LIST_STATUS, m_strStatus);
    DDX_Text(dx, IDC_LIST_RADIUS, m_strRadius);
}

bool CAthleteListDlg::PreTranslateKeyDown(int vk, unsigned mods) {
    // Enter and Escape never end the list.
    if (vk == VK_RETURN || vk == VK_ESCAPE) return true;
    return CToolbarDialog::PreTranslateKeyDown(vk, mods);
}

CString CAthleteListDlg::FlightLabel() {
    const CTSFlight& flight = Flight();
    const CString& name = Ref().Event(*m_pDoc).m_strName;
    // A combined final is labelled with the letter F in place of its number, so it is tested
    // before the numbered forms.
    if (flight.IsCombinedFinal()) return Format(u"%s(%c)", name, u'F');
    // Taking 0x3FFF off turns a jump-off's stored number into a small one: 0x4000 shows as 1 and
    // 0x4001 as 2.
    if (flight.IsJumpOff())
        return Format(u"%s(%s %d)", name, LoadText(u"\\Strings\\Dialogs\\Athletes\\JumpOff", u"Jump-Off"),
                      flight.m_nNumber - 0x3FFF);
    return Format(u"%s(%d)", name, flight.m_nNumber);
}

// Binds the commands first, then decides from the stored up slots what must be computed again,
// refreshes, and sets the enable flags. The size baseline and the timer come last, once the
// controls hold their contents.
bool CAthleteListDlg::OnInitDialog() {
    CToolbarDialog::OnInitDialog();
    m_nClickedPos = -1;
    m_nClickedAthlete = -1;
    LoadMenu(IDR_ATHLETE_LIST);
    LoadAccelerators(IDR_ATHLETE_LIST);
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    m_grid.SetImageStrip(PIC_ATHLETE_STATUS_STRIP, kStatusImageWidth);
    SetWindowText(LoadText(u"\\Strings\\Dialogs\\Athletes\\Title", u"Athletes") + u" - " + FlightLabel());

    OnNotifyId(IDC_LIST_GRID, NM_CLICK, [this](KNotify& n) {
        n.result = 0;
        OnGridClick(n.row, n.col);
    });
    OnNotifyId(IDC_LIST_GRID, GVN_COLUMNWIDTH, [this](KNotify& n) { OnColumnWidth(n.col); });
    // The radio buttons and the menu items run through one handler; the captured id tells which
    // filter was meant.
    for (int id : {IDC_LIST_VIEW_ALL, IDC_LIST_VIEW_ACTIVE, IDC_LIST_VIEW_ALIVE, IDC_LIST_VIEW_QUALIFIED,
                   ID_LIST_VIEW_ALL, ID_LIST_VIEW_ACTIVE, ID_LIST_VIEW_ALIVE, ID_LIST_VIEW_QUALIFIED})
        OnCommandId(id, [this, id] { ChooseFilter(FilterOfCommand(id)); });
    OnCommandId(ID_LIST_REBUILD_ORDER, [this] { OnRebuildOrderCommand(); });
    OnCommandId(ID_LIST_CHECKIN_FLIGHT, [this] { OnCheckInFlight(); });
    OnCommandId(ID_LIST_CLOSE, [this] { OnCloseList(); });
    OnCommandId(ID_LIST_SETUP_EVENT, [this] { OnSetupEvent(); });
    OnCommandId(ID_LIST_ADD_ATHLETE, [this] { OnAddAthlete(); });
    OnCommandId(ID_LIST_SEND_RESULTS, [this] { SendResults(true); });
    // LoadResults returns false when the flight can't be found after the load. The flag is set
    // before the dialog ends so that command updates, timer ticks and size messages that still
    // arrive return early instead of using stale indices.
    OnCommandId(ID_LIST_LOAD_RESULTS, [this] {
        if (!LoadResults(true)) {
            m_bFlightGone = 1;
            KillTimer(IDT_ATHLETE_LIST);
            EndDialog(2);
        }
    });
    OnCommandId(ID_LIST_REVIEW_MARKS, [this] { OnReviewMarks(); });
    OnCommandId(ID_LIST_VIEW_STANDINGS, [this] { OnViewStandings(); });
    OnCommandId(ID_LIST_VIEW_BAR_HEIGHTS, [this] { OnViewBarHeights(); });
    OnCommandId(ID_LIST_CONVERT_BAR_HEIGHT, [this] { OnConvertBarHeight(); });
    OnCommandId(ID_LIST_DELETE_FLIGHT, [this] { OnDeleteFlight(); });
    OnCommandId(ID_LIST_FORCE_TO_FINAL, [this] { OnForceToFinal(); });
    OnCommandId(ID_LIST_PREFERENCES, [this] { m_pDoc->ShowPreferences(this); });
    OnCommandId(ID_LIST_TEST_LASER, [this] { OnTestLaser(); });
    OnCommandId(ID_LIST_TEST_WIND, [this] { OnTestWind(); });
    OnCommandId(ID_LIST_SCOREBOARD_MESSAGE, [this] { OnScoreboardMessage(); });
    OnCommandId(ID_LIST_SCOREBOARD_INIT, [] {
        if (HasScoreboardManager()) ScoreboardCommands().RequestInitialize();
    });
    OnCommandId(ID_LIST_SCOREBOARD_STOP, [] {
        if (HasScoreboardManager()) ScoreboardCommands().Stop();
    });
    // The menu items go through OnChoosePhaseByMenu because, unlike the radio buttons below, they
    // don't change the radio group by themselves.
    OnCommandId(ID_LIST_VIEW_PRELIM, [this] { OnChoosePhaseByMenu(FlightViewPrelim); });
    OnCommandId(ID_LIST_VIEW_FINAL, [this] { OnChoosePhaseByMenu(FlightViewFinal); });
    OnCommandId(IDC_LIST_PRELIM, [this] { OnPrelim(); });
    OnCommandId(IDC_LIST_FINAL, [this] { OnFinal(); });

    CTSFlight& flight = Flight();
    if (flight.m_upSlots[UpSlotUp] == UpNone && flight.m_upSlots[UpSlotOnDeck] == UpNone &&
        flight.m_upSlots[UpSlotInHole] == UpNone) {
        // Never computed: the first attempt, and who is up is chosen now.
        m_pDoc->m_nCurrentAttempt = 1;
        // Asks for a new choice of who is up; the choice itself is made by SelectNextUp inside
        // RefreshAll, further down.
        m_pDoc->m_bRecomputeUp = 1;
        m_pDoc->m_bAliveGroupChange = 0;
    } else if (IsHorizontalEvent(Type()) || flight.m_vertical.m_nGroupSize == AliveGroupsOff) {
        // The stored slots may predate the last attempt: a screen saves the
        // meet as it closes, the list chooses again only after that, and a
        // program ended in between leaves the athlete who jumped up. Who is
        // up follows from the marks and the order, so it is chosen anew.
        m_pDoc->m_bRecomputeUp = 1;
    }
    {
        // The enclosing braces bound the hourglass: it goes away when the block ends, before the
        // focus and the timer are set.
        CWaitCursor wait;
        const EventTypeCode type = Type();
        // This comes before RefreshAll because a yes to the reorder question sets the rebuild and
        // recompute flags, which RefreshAll then acts on.
        if (IsHorizontalEvent(type) && flight.m_horizontal.m_nQualifyAttempts > 0 && flight.m_horizontal.m_bFinalPhase)
            ReorderCheck();
        RefreshAll(false);
        // The bar height is first shown in the flight's own units; OnConvertBarHeight switches the
        // display from there.
        m_pDoc->m_nDisplaySystem = Flight().m_nMeasureSystem;

        const CTSFlight& fl = Flight();
        const bool finalWithQualifying = fl.m_horizontal.m_bFinalPhase && fl.m_horizontal.m_nQualifyAttempts > 0;
        // A final after qualifying, a combined final and a jump-off have their field settled, so
        // no athlete can be added by hand. The set-up command also goes for horizontal finals when
        // the laser library isn't loaded; a jump-off keeps it for its own set-up window.
        if (finalWithQualifying || fl.IsCombinedFinal() || fl.IsJumpOff()) {
            m_bAddAthleteEnabled = 0;
            if (IsHorizontalEvent(type) && !fl.IsJumpOff() && !theRanjorLibrary.IsLoaded()) m_bSetupEnabled = 0;
        }
        if (!IsVerticalEvent(type)) m_bConvertEnabled = 0;
        UpdateFilterControls();
    }
    GotoDlgCtrl(IDC_LIST_GRID);
    const KSize size = GetClientSize();
    // The present size is the baseline for OnSize, which moves the controls by differences and not
    // to absolute places.
    m_nLastWidth = size.cx;
    m_nLastHeight = size.cy;
    // Until this is set OnSize leaves the controls alone, since it would measure its differences
    // against sizes not yet recorded.
    m_bLayoutReady = 1;
    // A stamp of -1 means that no click is queued and no hourglass is owed.
    m_nClickStamp = -1;
    // The timer runs for as long as the list is open. A tick with nothing queued does nothing, so
    // queuing a click needs no timer of its own.
    SetTimer(IDT_ATHLETE_LIST, kReplayDelayMs);
    UpdateData(false);
    return true;
}

int CAthleteListDlg::OnToolbarCommand(int) { return 0; }

void CAthleteListDlg::OnClose() {
    // The close box: nothing is saved.
    KillTimer(IDT_ATHLETE_LIST);
    EndDialog(1);
}

// Saves before ending, unlike the close box. Both end with 1, so the caller can't tell them apart
// by the result.
void CAthleteListDlg::OnCloseList() {
    m_pDoc->SaveDataFile();
    KillTimer(IDT_ATHLETE_LIST);
    EndDialog(1);
}

void CAthleteListDlg::OnUpdateCommand(CCmdUI& ui) {
    // Once the flight is gone Flight() would index something that was removed, so every command is
    // disabled before anything is read.
    if (m_bFlightGone) {
        ui.Enable(false);
        return;
    }
    const CTSFlight& flight = Flight();
    const EventTypeCode type = Type();
    const CTSRound& round = Ref().Round(*m_pDoc);
    switch (ui.m_nID) {
    case ID_LIST_SETUP_EVENT: ui.Enable(m_bSetupEnabled != 0); break;
    case ID_LIST_ADD_ATHLETE: ui.Enable(m_bAddAthleteEnabled != 0); break;
    case ID_LIST_SEND_RESULTS: ui.Enable(m_bSendEnabled != 0); break;
    case ID_LIST_REVIEW_MARKS:
    case ID_LIST_VIEW_STANDINGS: ui.Enable(m_bReviewEnabled != 0); break;
    case ID_LIST_VIEW_BAR_HEIGHTS:
        ui.Enable(IsVerticalEvent(type) && flight.m_vertical.m_heights.GetSize() > 0);
        break;
    case ID_LIST_CONVERT_BAR_HEIGHT: ui.Enable(m_bConvertEnabled != 0); break;
    case ID_LIST_SHOW_RECORDS: ui.Enable(false); break;
    case ID_LIST_FORCE_TO_FINAL:
        // Available for a combined final, and for a flight in its final phase when it is the sole
        // flight of its round.
        ui.Enable(flight.IsCombinedFinal() || (round.m_flights.GetSize() == 1 && flight.m_horizontal.m_bFinalPhase));
        break;
    case ID_LIST_TEST_LASER: ui.Enable(!IsVerticalEvent(type)); break;
    // The mask tests two bits at once: an event with the vertical bit or the throw bit set has no
    // wind test, which leaves the horizontal jumps.
    case ID_LIST_TEST_WIND: ui.Enable((type & (EventClassVertical | EventClassThrow)) == 0); break;
    case ID_LIST_SCOREBOARD_MESSAGE:
    case ID_LIST_SCOREBOARD_INIT:
    case ID_LIST_SCOREBOARD_STOP: ui.Enable(theScoreboardLibrary.IsLoaded()); break;
    case ID_LIST_VIEW_PRELIM:
        // The menu's check marks follow m_nFlightView, the field behind the radio buttons, so the
        // two show the same phase.
        ui.Enable(HasPhaseView());
        ui.SetCheck(m_nFlightView == FlightViewPrelim);
        break;
    case ID_LIST_VIEW_FINAL:
        ui.Enable(HasPhaseView());
        ui.SetCheck(m_nFlightView == FlightViewFinal);
        break;
    case ID_LIST_VIEW_ALL: ui.SetCheck(m_nViewFilter == ViewAll); break;
    case ID_LIST_VIEW_ACTIVE: ui.SetCheck(m_nViewFilter == ViewActive); break;
    case ID_LIST_VIEW_ALIVE:
        ui.Enable(HasAliveGroups(flight, type));
        ui.SetCheck(m_nViewFilter == ViewAlive);
        break;
    case ID_LIST_VIEW_QUALIFIED:
        ui.Enable(flight.m_bQualifyingMark != 0);
        ui.SetCheck(m_nViewFilter == ViewQualified);
        break;
    default: break;
    }
    CToolbarDialog::OnUpdateCommand(ui);
}

// ---------------------------------------------------------------- refresh

void CAthleteListDlg::RefreshAll(bool fromFlight) {
    // The steps below depend on each other. RebuildOrder sets m_nOrderCount, which the jump-off
    // and the choice of who is up work with, and SelectNextUp sets the current attempt that the
    // athlete caption prints.
    m_pDoc->m_bNewMark = 0;
    RebuildOrder(fromFlight);
    ResolveJumpOff();
    SelectNextUp();
    UpdatePhaseControls();
    UpdateFilterControls();
    UpdateAthleteCaption();
    UpdateRadiusCaption();
}

void CAthleteListDlg::RebuildOrder(bool fromFlight) {
    // Without the flag the present order list and m_nOrderCount stay as they are. A caller that
    // wants a new order must set m_bRebuildOrder first; calling RefreshAll isn't enough.
    if (!m_pDoc->m_bRebuildOrder) return;
    m_pDoc->m_bRebuildOrder = 0;
    CTSFlight& flight = Flight();
    // The count covers the whole flight whatever filter is shown, because the choice of who is up
    // works over this many entries. An entry the filter leaves out is still a place in the list.
    m_nOrderCount = flight.GetAthleteCount(ViewAll);
    m_pDoc->m_orderList.SetSize(m_nOrderCount);
    if (fromFlight) {
        // The flight's own list can be shorter than its count of athletes: with 8 athletes and 6
        // stored entries, places 6 and 7 become -1, which the grid shows as rows that name nobody.
        for (int i = 0; i < m_nOrderCount; ++i)
            m_pDoc->m_orderList[i] = i < flight.m_orderList.GetSize() ? flight.m_orderList[i] : -1;
        return;
    }
    flight.BuildAthleteRefs(m_pDoc->m_orderList, Type(), m_nOrderCount, true, m_nViewFilter, m_pDoc, m_nEvent, m_nRound,
                            m_nFlight, flight.m_bReorderAfter5 != 0);
}

void CAthleteListDlg::ResolveJumpOff() {
    if (!Flight().IsJumpOff()) return;
    // The leading :: is needed: it picks the free function, where the bare name would find this
    // method.
    const KJumpOffOutcome outcome = ::ResolveJumpOff(*m_pDoc, m_nEvent, m_nRound, m_nFlight, m_nOrderCount);
    // The two outcomes are tested separately, so both alerts can follow from one refresh.
    if (outcome.placeDecided) ShowStoreMessage(u"\\Strings\\Alerts\\JumpOffComplete", MB_OK);
    if (outcome.heightRefused) ShowStoreMessage(u"\\Strings\\Alerts\\BadBarHeight", MB_OK | MB_ICONWARNING);
}

void CAthleteListDlg::SelectNextUp() {
    CTSFlight& flight = Flight();
    const EventTypeCode type = Type();
    const int n = m_nOrderCount;
    // Each kind of event has its own way of finding who is up. An event that isn't set up yet
    // matches neither branch: the current attempt stays and the grid is still filled.
    if (IsHorizontalEvent(type) && flight.m_horizontal.m_nFinalAttempts > 0) {
        m_pDoc->m_nCurrentAttempt = m_pDoc->ComputeUpHorizontal(-1, n, m_nEvent, m_nRound, m_nFlight);
    } else if (IsVerticalEvent(type) && flight.m_vertical.m_heights.GetSize() > 0) {
        // The jump-off is tested before the group size, so it takes its own rule even in an event
        // that uses alive groups.
        if (flight.IsJumpOff()) {
            m_pDoc->m_nCurrentAttempt = m_pDoc->ComputeUpJumpOff(n, m_nEvent, m_nRound, m_nFlight);
        } else if (flight.m_vertical.m_nGroupSize == AliveGroupsOff) {
            m_pDoc->m_nCurrentAttempt = m_pDoc->ComputeUpVertical(-1, n, m_nEvent, m_nRound, m_nFlight);
        } else if (m_pDoc->HasMarksEntered(m_nEvent, m_nRound, m_nFlight, -1, false)) {
            // Once marks exist the group moves on from the athlete last clicked. The order list is
            // then built anew, so that the grid filled below shows the group as it now stands.
            m_pDoc->AdvanceAliveGroup(m_nEvent, m_nRound, m_nFlight, m_nClickedAthlete, n);
            m_pDoc->m_orderList.SetSize(n);
            Flight().BuildAthleteRefs(m_pDoc->m_orderList, type, n, true, m_nViewFilter, m_pDoc, m_nEvent, m_nRound,
                                      m_nFlight, false);
        } else {
            // No mark has been entered yet, so there is nothing to move on from and the group is
            // filled.
            m_pDoc->RefillAliveGroup(m_nEvent, m_nRound, m_nFlight, n);
        }
    }
    // The grid comes after the choice above because the status pictures are read from the up
    // slots.
    FillGrid();
    ShowUpRow();
}

void CAthleteListDlg::FillGrid() {
    const CTSFlight& flight = Flight();
    const EventTypeCode type = Type();
    const CHorizontalEvent& h = flight.m_horizontal;
    int rows = flight.GetAthleteCount(m_nViewFilter);
    // In a final the unfiltered list has one row for each place in the final: a flight of 12
    // athletes with 8 going through gets 8 rows. Places without an athlete stay as empty rows.
    if (rows > 0 && IsHorizontalEvent(type) && h.m_nQualifyAttempts > 0 && h.m_bFinalPhase && m_nViewFilter == ViewAll)
        rows = int(h.m_nAthletesToFinal);

    // Painting is off until the last line of the method, so the official doesn't see the grid
    // emptied and filled row by row.
    m_grid.SetRedraw(false);
    m_grid.DeleteAllItems();
    m_grid.SetColumnCount(5);
    // The grid starts with its header row alone, which lets the sizing below measure one row
    // instead of all of them.
    m_grid.SetRowCount(1);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(0);
    m_grid.SetEditable(false);
    m_grid.EnableSelection(false);
    m_grid.SetGridLines(GVL_HORZ);
    static const char16_t* const headers[5][2] = {
        {u"\\Strings\\Dialogs\\Athletes\\Status", u"Status"},
        {u"\\Strings\\Dialogs\\Athletes\\Order", u"Order"},
        {u"\\Strings\\Dialogs\\Athletes\\Name", u"Name"},
        {u"\\Strings\\Dialogs\\Athletes\\Affiliation", u"Affiliation"},
        {u"\\Strings\\Dialogs\\Athletes\\ID", u"ID"},
    };
    for (int c = 0; c < 5; ++c) m_grid.SetItemText(0, c, LoadText(headers[c][0], headers[c][1]));
    // Every row is as high as its text. The list's texts are one line each
    // in the grid's font, and a line is as high whatever it says: the header
    // row is measured and every row takes its height (measuring each cell of
    // a full flight would make the official wait after every attempt). A
    // text of several lines has every row measured.
    m_grid.SetFont(theDialogFont);
    m_grid.AutoSizeRows();
    const int lineHeight = m_grid.GetRowHeight(0);
    m_grid.SetRowCount(rows + 1);

    // Rows that name nobody (a final wider than its athletes, an entry the
    // filter left out) carry no athlete: a click on them does nothing.
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < 5; ++c) m_grid.SetItemData(r, c, kEmptyRow);
    // In a final the order column shows the place in this list, 1 for the top row. Otherwise it
    // shows the athlete's own order number, which stays the same under a filter.
    const bool rowNumbers = flight.IsCombinedFinal() || h.m_bFinalPhase;
    const CSortedArray<int>& order = m_pDoc->m_orderList;
    // Position p belongs to row p + 1, below the header. An entry of -1 leaves its row empty and
    // doesn't pull the later ones up, so row and position keep this fixed distance.
    for (int p = 0; p < order.GetSize() && p + 1 <= rows; ++p) {
        const AthleteRef ref = order[p];
        if (ref < 0) continue;
        const int index = AthleteRefAthlete(ref);
        // Skips a reference that points past the flight's athletes; the row stays empty and can't
        // be clicked into an entry.
        if (index >= flight.m_athletes.GetSize()) continue;
        const CAthlete& athlete = flight.m_athletes[index];
        const int row = p + 1;
        // The cells store the position in the order list and not the athlete, and every column
        // gets it because a click may land on any of them. OnGridClick turns it back into an
        // athlete.
        for (int c = 0; c < 5; ++c) m_grid.SetItemData(row, c, uint32_t(p));
        m_grid.SetItemImage(row, 0, AthleteStatusPictureFor(flight, type, index));
        m_grid.SetItemText(row, 1, Format(u"%d", rowNumbers ? row : athlete.m_nOrder));
        m_grid.SetItemFormat(row, 1, DT_CENTER);
        m_grid.SetItemText(row, 2, AthleteListName(athlete));
        m_grid.SetItemText(row, 3, AthleteListAffiliation(athlete));
        m_grid.SetItemText(row, 4, athlete.m_strID);
    }

    // The name column takes what the other four leave, so the fractions add up to 1. If the others
    // hold 0.1, 0.1, 0.2 and 0.1, the name gets 0.5, or 200 of 400 pixels.
    m_dColName = 1.0 - (m_dColStatus + m_dColOrder + m_dColAffil + m_dColID);
    const double fractions[5] = {m_dColStatus, m_dColOrder, m_dColName, m_dColAffil, m_dColID};
    const int width = m_grid.GetClientWidth();
    // The conversion to int drops parts of a pixel, so the columns can add up to slightly less
    // than the width; ExpandColumnsToFit below deals with the rest.
    for (int c = 0; c < 5; ++c) m_grid.SetColumnWidth(c, int(width * fractions[c]));
    bool oneLine = true;
    // Column 0 is skipped because it holds a picture and no text. The search stops at the first
    // text with a line break, since one is enough to need full measuring.
    for (int r = 1; r <= rows && oneLine; ++r)
        for (int c = 1; c < 5 && oneLine; ++c) oneLine = m_grid.GetItemText(r, c).find_first_of(u"\r\n") == CString::npos;
    if (oneLine)
        for (int r = 1; r <= rows; ++r) m_grid.SetRowHeight(r, lineHeight);
    else
        m_grid.AutoSizeRows();
    m_grid.ExpandColumnsToFit(true);
    m_grid.SetRedraw(true);
}

void CAthleteListDlg::ShowUpRow() {
    const int up = Flight().m_upSlots[UpSlotUp];
    if (up < 0) return;
    const CSortedArray<int>& order = m_pDoc->m_orderList;
    // Searches by reference rather than by athlete index, because the row depends on the place in
    // the order. If the athlete up isn't in the list, as under a filter, the grid stays where it
    // is.
    for (int p = 0; p < order.GetSize() && p + 1 < m_grid.GetRowCount(); ++p) {
        if (order[p] >= 0 && AthleteRefAthlete(order[p]) == up) {
            m_grid.EnsureVisible(p + 1, 0);
            return;
        }
    }
}

bool CAthleteListDlg::HasPhaseView() {
    const CTSFlight& flight = Flight();
    // The choice between preliminary and final exists for a horizontal event with qualifying
    // attempts, unless the flight has its set-up shared.
    return IsHorizontalEvent(Type()) && flight.m_horizontal.m_nQualifyAttempts > 0 &&
           !flight.m_horizontal.m_bSharedSetup;
}

void CAthleteListDlg::UpdatePhaseControls() {
    const CTSFlight& flight = Flight();
    const bool shown = HasPhaseView();
    for (int id : {IDC_LIST_PHASE_GROUP, IDC_LIST_PRELIM, IDC_LIST_FINAL}) ShowDlgItem(id, shown);
    if (!shown) return;
    // The radio group is set from the flight's phase on every refresh. Code that switches phase
    // must therefore change m_bFinalPhase before refreshing, or the buttons jump back.
    m_nFlightView = flight.m_horizontal.m_bFinalPhase ? FlightViewFinal : FlightViewPrelim;
    CheckRadioButton(IDC_LIST_PRELIM, IDC_LIST_FINAL, m_nFlightView ? IDC_LIST_FINAL : IDC_LIST_PRELIM);
}

void CAthleteListDlg::UpdateFilterControls() {
    const CTSFlight& flight = Flight();
    ShowDlgItem(IDC_LIST_VIEW_ALIVE, HasAliveGroups(flight, Type()));
    ShowDlgItem(IDC_LIST_VIEW_QUALIFIED, flight.m_bQualifyingMark != 0);
}

void CAthleteListDlg::UpdateAthleteCaption() {
    const CTSFlight& flight = Flight();
    const EventTypeCode type = Type();
    const CString notSet = LoadText(u"\\Strings\\Dialogs\\Athletes\\NotSet", u"Not Set");
    if (IsVerticalEvent(type)) {
        m_strStatus = Format(u"%s: ", LoadText(u"\\Strings\\Dialogs\\Athletes\\BarHeight", u"Bar Height"));
        const CArrayEx<double>& heights = flight.m_vertical.m_heights;
        // For a vertical event this number counts bar heights from 1, so 0 or less means no height
        // has been reached or chosen.
        const int number = m_pDoc->m_nCurrentAttempt;
        if (heights.IsEmpty() || number <= 0) {
            m_strStatus += notSet;
        } else {
            CMark mark;
            // Height number 3 is heights[2]. A number past the last height gives the no-mark value
            // instead of reading beyond the array.
            mark.m_dMark = number <= heights.GetSize() ? heights[number - 1] : MarkNoMark;
            int system = flight.m_nMeasureSystem;
            // The system passed to the text changes only if the conversion succeeded. Otherwise
            // the mark keeps its own system, so a number is not printed with the other system's
            // units.
            if (m_pDoc->m_nDisplaySystem != system && mark.ConvertUnits(m_pDoc->m_nDisplaySystem, type))
                system = m_pDoc->m_nDisplaySystem;
            CString text;
            mark.ToText(text, type, system, 0, m_pDoc->m_bRulebookFlag != 0, 1, false);
            m_strStatus += text;
        }
    } else {
        m_strStatus = Format(u"%s: ", LoadText(u"\\Strings\\Dialogs\\Athletes\\Attempts", u"Attempts"));
        const CHorizontalEvent& h = flight.m_horizontal;
        if (h.m_nFinalAttempts <= 0) {
            m_strStatus += notSet;
        } else {
            // With 3 qualifying and 3 final attempts, the preliminary phase counts out of 3 and
            // the final out of 6. A combined final counts out of 3, since the qualifying attempts
            // were made in other flights.
            int total = h.m_nQualifyAttempts + h.m_nFinalAttempts;
            if (!h.m_bFinalPhase) total = h.m_nQualifyAttempts;
            else if (flight.IsCombinedFinal()) total = h.m_nFinalAttempts;
            m_strStatus += Format(u"%d / %d", m_pDoc->m_nCurrentAttempt, total);
        }
    }
    // Writes the control directly, so a refresh can change the caption without UpdateData touching
    // the radio buttons.
    SetDlgItemText(IDC_LIST_STATUS, m_strStatus);
}

void CAthleteListDlg::UpdateRadiusCaption() {
    const CTSFlight& flight = Flight();
    const EventTypeCode type = Type();
    const bool shown = (type & EventClassThrow) != 0 && theRanjorLibrary.IsLoaded();
    ShowDlgItem(IDC_LIST_RADIUS, shown);
    if (!shown) return;
    m_strRadius = LoadText(u"\\Strings\\Dialogs\\Athletes\\CircleRadius", u"Circle Radius") + u": ";
    // -1.0 marks a radius that was not set. It has an exact floating-point form, so comparing with
    // == works here.
    if (flight.m_horizontal.m_dCircleRadius == -1.0) {
        m_strRadius += LoadText(u"\\Strings\\Dialogs\\Setup\\Ranjor\\NotSet", u"Not Set");
    } else {
        CMark mark;
        mark.m_dMark = flight.m_horizontal.m_dCircleRadius;
        CString text;
        mark.ToText(text, type, flight.m_nMeasureSystem, 0, m_pDoc->m_bRulebookFlag != 0, 2, false);
        m_strRadius += text;
    }
    SetDlgItemText(IDC_LIST_RADIUS, m_strRadius);
}

// ---------------------------------------------------------------- results

void CAthleteListDlg::SendResults(bool forced) {
    KOpenRequest request{this, m_pDoc, Ref()};
    const CTSRound& round = Ref().Round(*m_pDoc);
    int lowest = 0;
    // Finds the flight with the lowest number, which need not be the first: for flights numbered
    // 3, 1, 2 it is index 1. A send of all flights starts from that one.
    for (int i = 1; i < round.m_flights.GetSize(); ++i)
        if (round.m_flights[i].m_nNumber < round.m_flights[lowest].m_nNumber) lowest = i;
    // A combined final sends all flights in every case. Elsewhere the menu command sends the
    // flight shown, and an automatic send covers the whole round when both settings ask for it.
    const bool allFlights =
        Flight().IsCombinedFinal() ||
        (!forced && StoreInt(u"\\Database\\UpdateMode", 0) != 0 && StoreBool(u"\\Database\\UpdateAllFlights", false));
    if (allFlights) {
        request.mode = TransferSendAllFlights;
        request.flight.flight = lowest;
    } else {
        request.mode = TransferSendFlight;
    }
    KOpeners::Open(KWindow::Transfer, request);
}

bool CAthleteListDlg::LoadResults(bool forced) {
    // Returns true when automatic loading is off: the result tells whether the flight still
    // exists, not whether anything was loaded. A false here would make the callers close the list.
    if (!forced && (StoreInt(u"\\Database\\UpdateMode", 0) == 0 || !StoreBool(u"\\Database\\LoadResults", false)))
        return true;
    // The list's flight by its numbers: a load may add events, rounds and
    // flights before it.
    const KFlightNumbers numbers{Ref().Event(*m_pDoc).m_nNumber, Ref().Round(*m_pDoc).m_nNumber, Flight().m_nNumber};
    // Looks the flight up by its numbers and moves the three indices to its new place. They are
    // left untouched if it isn't found.
    auto findAgain = [&] {
        const KFlightRef found = FindFlightByNumbers(*m_pDoc, numbers);
        if (found.flight < 0) return false;
        m_nEvent = found.event;
        m_nRound = found.round;
        m_nFlight = found.flight;
        return true;
    };
    // One run per flight the server announces, each after the one before;
    // a server that announces the same or an earlier flight again ends the
    // series, and no round sees more runs than it has flights and one.
    const int limit = Ref().Round(*m_pDoc).m_flights.GetSize() + 1;
    // The number of the last flight loaded goes into the request, and the transfer puts the
    // announced one in its place. If the runs bring back 1, 2 and 2, the third doesn't exceed the
    // last and ends the series.
    int after = 0;
    for (int run = 0; run < limit; ++run) {
        KOpenRequest request{this, m_pDoc, Ref()};
        request.mode = TransferLoadResults;
        request.value = after;
        KOpeners::Open(KWindow::Transfer, request);
        // This has to follow each run at once, because the next request is built from Ref() and
        // would otherwise use indices from before the load.
        if (!findAgain()) return false;
        if (request.value <= after) break;
        after = request.value;
    }
    // Loaded results can change both the order and who is up, and RefreshAll keeps the old order
    // unless the flag is set.
    m_pDoc->m_bRebuildOrder = 1;
    m_pDoc->m_bRecomputeUp = 1;
    RefreshAll();
    return true;
}

// ---------------------------------------------------------------- clicks

bool CAthleteListDlg::IsSetUp() {
    // A horizontal event needs its final attempts and a vertical one its bar heights. An event
    // that is neither counts as set up.
    const CTSFlight& flight = Flight();
    const EventTypeCode type = Type();
    if (IsHorizontalEvent(type)) return flight.m_horizontal.m_nFinalAttempts != 0;
    if (IsVerticalEvent(type)) return flight.m_vertical.m_heights.GetSize() > 0;
    return true;
}

void CAthleteListDlg::OnGridClick(int row, int col) {
    if (row < 0 || col < 0) return;
    // Tested before the row is looked at, so on an event without a set-up even a click on the
    // header brings the alert.
    if (!IsSetUp()) {
        ShowStoreMessage(u"\\Strings\\Alerts\\EventNotSetup", MB_OK);
        return;
    }
    if (row >= m_grid.GetFixedRowCount() && row < m_grid.GetRowCount()) {
        const uint32_t data = m_grid.GetItemData(row, col);
        const int pos = data == kEmptyRow ? -1 : int(data);
        const CSortedArray<int>& order = m_pDoc->m_orderList;
        // The position is checked against the present list, as an order list can have shrunk since
        // the cell got its data. Anything that doesn't lead to an athlete ends as no athlete, and
        // the click opens nothing.
        const AthleteRef ref = pos >= 0 && pos < order.GetSize() ? order[pos] : -1;
        const int athlete = ref >= 0 ? AthleteRefAthlete(ref) : kNoAthlete;
        if (athlete >= 0 && athlete < Flight().m_athletes.GetSize()) {
            m_nClickedPos = pos;
            m_nClickedAthlete = athlete;
            // Column 0, the status picture, leads to the status windows; the other columns open
            // data entry.
            if (col >= 1) {
                OpenDataEntry(athlete);
                if (!IsModalRunning()) return;  // the list closed after a load
            } else {
                KOpenRequest request{this, m_pDoc, Ref()};
                request.athlete = athlete;
                request.value = pos;
                const bool suspended = Flight().m_athletes[athlete].m_nStatus == StatusSuspended;
                // A suspended athlete gets a different window from the others. The list is
                // refreshed when that window ends with OK; after a cancel it stays as it is.
                if (KOpeners::Open(suspended ? KWindow::AthleteSuspend : KWindow::AthleteStatus, request) == IDOK)
                    RefreshAll();
            }
        }
    }
    // Reached from header rows and empty rows too, so a queued next athlete is taken up whatever
    // was clicked.
    QueueNextUpClick();
}

void CAthleteListDlg::OpenDataEntry(int athlete) {
    KOpenRequest request{this, m_pDoc, Ref()};
    request.athlete = athlete;
    if (IsVerticalEvent(Type())) {
        const CTSFlight& flight = Flight();
        bool allowed = true;
        if (flight.m_vertical.m_nGroupSize != AliveGroupsOff) {
            const int tempUp = flight.m_upSlots[UpSlotTempUp];
            // With alive groups one athlete at a time may jump: the one in the temporary slot if
            // it is filled, otherwise the one up. The slots hold athlete indices, so the clicked
            // index compares directly.
            allowed = athlete == (tempUp >= 0 ? tempUp : flight.m_upSlots[UpSlotUp]);
            if (!allowed) ShowStoreMessage(u"\\Strings\\Alerts\\AthleteNotUp", MB_OK | MB_ICONINFORMATION);
        }
        // The screen opens even for an athlete who isn't up, but mode 0 tells it so.
        request.mode = allowed ? 1 : 0;
        KOpeners::Open(KWindow::VerticalData, request);
    } else {
        KOpeners::Open(KWindow::HorizontalData, request);
    }
    // Refreshes however the screen was closed, since the order flags may have been set while it
    // was open.
    RefreshAll();
    // The flag is cleared before the transfer runs, so one request leads to one send. Sending
    // comes before loading, so this flight's new marks go out before the server's results come in.
    if (m_pDoc->m_bSendResultsPending) {
        m_pDoc->m_bSendResultsPending = 0;
        SendResults(false);
    }
    if (m_pDoc->m_bLoadResultsPending) {
        m_pDoc->m_bLoadResultsPending = 0;
        if (!LoadResults(false)) {
            // The flight is gone: the event tree builds itself again.
            m_bFlightGone = 1;
            KillTimer(IDT_ATHLETE_LIST);
            EndDialog(2);
        }
    }
}

void CAthleteListDlg::QueueNextUpClick() {
    // Does nothing unless something has asked for the next athlete to be opened; this method finds
    // the row and starts the wait.
    if (!m_pDoc->m_bNextUpQueued) return;
    m_pDoc->m_nQueuedRow = -1;
    const int up = Flight().m_upSlots[UpSlotUp];
    if (up >= 0) {
        const CSortedArray<int>& order = m_pDoc->m_orderList;
        for (int row = 1; row < m_grid.GetRowCount(); ++row) {
            const uint32_t data = m_grid.GetItemData(row, 2);
            if (data == kEmptyRow || int(data) >= order.GetSize()) continue;
            const AthleteRef ref = order[int(data)];
            if (ref >= 0 && AthleteRefAthlete(ref) == up) {
                m_pDoc->m_nQueuedRow = row;
                break;
            }
        }
    }
    // The athlete up has no row, either because nobody is up or because the filter hides the
    // athlete. The request is dropped and the wait window taken down, since no tick would do it
    // later.
    if (m_pDoc->m_nQueuedRow <= 0) {
        m_pDoc->m_bNextUpQueued = 0;
        HideWaitWindow();
        return;
    }
    // The hourglass is begun once for a queued click and ended once, by OnTimer or the destructor.
    // Queuing again while one waits just restarts the delay, which keeps the two calls in balance.
    if (m_nClickStamp == -1) BeginWaitCursor();
    m_nClickStamp = KClock::Milliseconds();
}

void CAthleteListDlg::OnTimer(int timerId) {
    if (timerId != IDT_ATHLETE_LIST) {
        CToolbarDialog::OnTimer(timerId);
        return;
    }
    if (m_bFlightGone || !m_pDoc->m_bNextUpQueued || m_pDoc->m_nQueuedRow <= 0 || m_nClickStamp == -1) return;
    // The click is played at the first tick at least 1000 ms after it was queued. Queued 300 ms
    // after a tick, it is 700 ms old at the next one and waits; at the following one it is 1700 ms
    // old and runs.
    if (KClock::Milliseconds() - m_nClickStamp < kReplayDelayMs) return;
    // The row is copied and all queue state cleared before the click, because the click runs
    // OnGridClick, which can open a screen and queue the next athlete. Clearing afterwards would
    // wipe out that new request.
    const int row = m_pDoc->m_nQueuedRow;
    EndWaitCursor();
    m_pDoc->m_bNextUpQueued = 0;
    m_pDoc->m_nQueuedRow = -1;
    m_nClickStamp = -1;
    HideWaitWindow();
    // The grid may have been filled with fewer rows during the wait; the click is then dropped.
    if (row >= m_grid.GetRowCount()) return;
    KPoint origin;
    // Column 2 is the name, so the replayed click opens data entry and not the status window. If
    // the cell has no origin on the screen, it is clicked by row and column.
    if (m_grid.GetCellOrigin(row, 2, &origin))
        m_grid.ClickAt(origin);
    else
        m_grid.ClickCell(row, 2);
}

// ---------------------------------------------------------------- reorder, filter, check-in

void CAthleteListDlg::ReorderCheck() {
    CTSFlight& flight = Flight();
    const int rulebook = StoreInt(u"\\General\\Rulebook", RulebookNCAA);
    const bool asks = (rulebook == RulebookUSATF || rulebook == RulebookWorldAthletics) &&
                      StoreBool(u"\\General\\ReorderAfter5", true);
    // Under other rulebooks, or with the setting off, the flag is cleared, so that a yes given
    // earlier no longer affects the order.
    if (!asks) {
        flight.m_bReorderAfter5 = 0;
        return;
    }
    // Away from the reorder point nothing is asked and the earlier answer stays in force.
    if (!m_pDoc->IsReorderPoint(m_nEvent, m_nRound, m_nFlight)) return;
    if (ShowStoreMessage(u"\\Strings\\Alerts\\Reorder5thPrompt", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        Flight().m_bReorderAfter5 = 1;
        // A yes just leaves these requests; the order is rebuilt by the RefreshAll that both
        // callers run afterwards.
        m_pDoc->m_bRebuildOrder = 1;
        m_pDoc->m_bRecomputeUp = 1;
    } else {
        Flight().m_bReorderAfter5 = 0;
    }
}

void CAthleteListDlg::ChooseFilter(int filter) {
    if (filter < 0 || filter == m_nViewFilter) {
        UpdateData(false);  // a radio clicked again stays as it was
        return;
    }
    // The field is written to the controls at once, so that a choice made by menu also moves the
    // radio button.
    m_nViewFilter = filter;
    UpdateData(false);
    OnRebuildOrderCommand();
}

void CAthleteListDlg::OnRebuildOrderCommand() {
    CWaitCursor wait;
    CTSFlight& flight = Flight();
    const int n = flight.GetAthleteCount(ViewAll);
    // Rebuilds the list and the grid for the present filter without choosing anew who is up: a
    // change of filter changes what is shown, not whose turn it is.
    m_nOrderCount = n;
    m_pDoc->m_orderList.SetSize(n);
    // The list built next is up to date, so the request is dropped and the next RefreshAll doesn't
    // build it a second time.
    m_pDoc->m_bRebuildOrder = 0;
    flight.BuildAthleteRefs(m_pDoc->m_orderList, Type(), n, true, m_nViewFilter, m_pDoc, m_nEvent, m_nRound, m_nFlight,
                            flight.m_bReorderAfter5 != 0);
    FillGrid();
    ShowUpRow();
}

void CAthleteListDlg::OnCheckInFlight() {
    KOpenRequest request{this, m_pDoc, Ref()};
    KOpeners::Open(KWindow::CheckInFlight, request);
    RefreshAll();
}

// ---------------------------------------------------------------- the list's commands

void CAthleteListDlg::OnSetupEvent() {
    // This is a warning and not a barrier: the set-up opens whether or not marks exist.
    if (m_pDoc->HasMarksEntered(m_nEvent, m_nRound, m_nFlight, -1, true))
        ShowStoreMessage(u"\\Strings\\Alerts\\ModifyEventSetup", MB_OK);
    const CTSFlight& flight = Flight();
    const EventTypeCode type = Type();
    KOpenRequest request{this, m_pDoc, Ref()};
    KWindow window = KWindow::HorizontalSetup;
    // The jump-off comes first because its event is a vertical one, and the test further down
    // would give it the ordinary vertical set-up.
    if (flight.IsJumpOff()) {
        window = KWindow::JumpOffSetup;
    } else if (flight.IsCombinedFinal() ||
               (flight.m_horizontal.m_bFinalPhase && flight.m_horizontal.m_nQualifyAttempts > 0)) {
        // A throw has no boards, so its final offers the laser section alone; a jump gets the
        // boards and the laser.
        request.mode = (type & EventClassThrow) != 0 ? kSetupLaserSections : kSetupBoardAndLaserSections;
    } else if (IsVerticalEvent(type)) {
        window = KWindow::VerticalSetup;
    } else {
        request.mode = kSetupAllSections;
    }
    KOpeners::Open(window, request);
    RefreshAll();
}

void CAthleteListDlg::OnAddAthlete() {
    KOpenRequest request{this, m_pDoc, Ref()};
    request.mode = 0;  // add
    if (KOpeners::Open(KWindow::AddEditAthlete, request) != IDOK) return;
    // A new athlete changes the order and perhaps who is up, while the captions don't depend on
    // the number of athletes, so these two steps of RefreshAll are run alone.
    RebuildOrder(false);
    SelectNextUp();
}

void CAthleteListDlg::OnReviewMarks() {
    m_nClickedPos = -1;
    KOpenRequest request{this, m_pDoc, Ref()};
    KOpeners::Open(KWindow::ReviewMarks, request);
}

void CAthleteListDlg::OnViewStandings() {
    if (!IsSetUp()) {
        ShowStoreMessage(u"\\Strings\\Alerts\\EventNotSetup", MB_OK);
        return;
    }
    m_nClickedPos = -1;
    m_pDoc->m_nNewFlightIndex = -1;
    KOpenRequest request{this, m_pDoc, Ref()};
    // The mode works both ways: it goes in as a plain view, and the standings window changes it if
    // a jump-off was set up.
    request.mode = StandingsView;
    KOpeners::Open(KWindow::Standings, request);
    if (request.mode == StandingsJumpOff) {
        // A jump-off flight was set up: the event tree shows it next.
        m_pDoc->SaveDataFile();
        KillTimer(IDT_ATHLETE_LIST);
        EndDialog(1);
    }
}

void CAthleteListDlg::OnViewBarHeights() {
    KOpenRequest request{this, m_pDoc, Ref()};
    request.mode = int(BarHeightsMode::Heights);
    request.athlete = 0;
    KOpeners::Open(KWindow::BarHeights, request);
}

void CAthleteListDlg::OnConvertBarHeight() {
    // The two systems are 0 and 1, so 1 minus the value switches between them. The flight's own
    // system and its stored heights stay as they are; the caption converts for display.
    m_pDoc->m_nDisplaySystem = 1 - m_pDoc->m_nDisplaySystem;
    UpdateAthleteCaption();
}

bool CAthleteListDlg::IsFlightDrawnOn() {
    const CTSRound& round = Ref().Round(*m_pDoc);
    const CTSFlight& flight = Flight();
    // Combined finals and jump-offs take athletes from other flights and don't supply any, so they
    // can be deleted without this search.
    if (flight.IsCombinedFinal() || flight.IsJumpOff()) return false;
    for (int g = 0; g < round.m_flights.GetSize(); ++g) {
        if (g == m_nFlight) continue;
        const CTSFlight& other = round.m_flights[g];
        // A jump-off's athletes came from the round's flights.
        if (other.IsJumpOff()) return true;
        for (int i = 0; i < other.m_orderList.GetSize(); ++i) {
            const AthleteRef ref = other.m_orderList[i];
            if (ref < 0) continue;
            // A reference holds the indices of its event, round and flight. One match in another
            // flight's order list is enough to show that deleting this flight would leave that
            // list pointing at nothing.
            const AthleteRefParts p = SplitAthleteRef(ref);
            if (p.event == m_nEvent && p.round == m_nRound && p.flight == m_nFlight) return true;
        }
    }
    return false;
}

void CAthleteListDlg::OnDeleteFlight() {
    if (IsFlightDrawnOn()) {
        ShowStoreMessage(u"\\Strings\\Alerts\\FlightInFinal", MB_OK | MB_ICONWARNING);
        return;
    }
    if (ShowStoreMessage(u"\\Strings\\Prompts\\AreYouSure", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // Stopped before the removal, so that no tick arrives while the indices point at a flight that
    // is gone.
    KillTimer(IDT_ATHLETE_LIST);
    CTSEvent& event = Ref().Event(*m_pDoc);
    CTSRound& round = Ref().Round(*m_pDoc);
    round.RemoveFlight(m_nFlight);
    // Nothing empty is kept: the last flight takes its round with it, and the last round takes the
    // event.
    if (round.m_flights.GetSize() > 0) {
        // References are made of indices, and a removal shifts those behind it: when flight 2
        // goes, flight 3 becomes flight 2. The stored references have to be adjusted to match; for
        // a whole round, -1 is passed in place of the flight.
        m_pDoc->FixAthleteRefs(m_nEvent, m_nRound, m_nFlight);
    } else {
        event.RemoveRound(m_nRound);
        if (event.m_rounds.GetSize() > 0)
            m_pDoc->FixAthleteRefs(m_nEvent, m_nRound, -1);
        else
            m_pDoc->DeleteEvent(m_nEvent);
    }
    m_bFlightGone = 1;
    // The document's order list still names athletes of the removed flight, so it is emptied
    // before the save and before another screen can use it.
    m_pDoc->m_orderList.SetSize(0);
    m_pDoc->SaveDataFile();
    EndDialog(2);
}

void CAthleteListDlg::OnForceToFinal() {
    KOpenRequest request{this, m_pDoc, Ref()};
    request.mode = StandingsAddToFinal;
    KOpeners::Open(KWindow::Standings, request);
    // Both flags are set here because RefreshAll would otherwise keep the order from before the
    // athletes were added to the final.
    m_pDoc->m_bRecomputeUp = 1;
    m_pDoc->m_bRebuildOrder = 1;
    // A combined final stores references into the flights it was drawn
    // from; its list is built from its own athletes.
    RefreshAll(!Flight().IsCombinedFinal());
}

void CAthleteListDlg::OnTestLaser() {
    CString result;
    m_pDoc->TestLaserMeasurement(this, m_nEvent, m_nRound, m_nFlight, result);
    const CString key = u"\\Strings\\Dialogs\\HorizontalData\\TestMeasureResults";
    AppMessageBox(LoadText(key, u"Test Laser Measure Results: ") + result, MB_OK | MB_ICONINFORMATION, key);
}

void CAthleteListDlg::OnTestWind() {
    CString result;
    m_pDoc->TestWindMeasurement(this, m_nEvent, m_nRound, m_nFlight, result);
    const CString key = u"\\Strings\\Dialogs\\HorizontalData\\TestWindResults";
    AppMessageBox(LoadText(key, u"Test Wind Measure Results: ") + result, MB_OK | MB_ICONINFORMATION, key);
}

void CAthleteListDlg::OnScoreboardMessage() {
    KOpenRequest request{this, m_pDoc, Ref()};
    KOpeners::Open(KWindow::ScoreboardMessage, request);
}

void CAthleteListDlg::OnChoosePhaseByMenu(int view) {
    UpdateData(true);
    if (m_nFlightView == view) return;
    // The choice is put into the radio buttons first. OnFinal begins by reading them, and would
    // find the old phase there and return without doing anything.
    m_nFlightView = view;
    UpdateData(false);
    if (view == FlightViewFinal)
        OnFinal();
    else
        OnPrelim();
}

// The whole flight in its order, who is up, and the flight's own order
// list from it (the phase was just switched).
void CAthleteListDlg::OrderWholeFlight(int n) {
    // n must be the count over the whole flight, as the list is built with ViewAll here whatever
    // filter was shown.
    CTSFlight& flight = Flight();
    m_nOrderCount = n;
    m_pDoc->m_orderList.SetSize(n);
    m_pDoc->m_bRebuildOrder = 0;
    flight.BuildAthleteRefs(m_pDoc->m_orderList, Type(), n, true, ViewAll, m_pDoc, m_nEvent, m_nRound, m_nFlight,
                            false);
    m_pDoc->m_bRecomputeUp = 1;
    m_pDoc->m_nCurrentAttempt = m_pDoc->ComputeUpHorizontal(-1, n, m_nEvent, m_nRound, m_nFlight);
    // The flight's own list takes the real entries and leaves out those of -1, so it may end up
    // shorter than n.
    CSortedArray<int>& own = Flight().m_orderList;
    own.RemoveAll();
    for (int i = 0; i < m_pDoc->m_orderList.GetSize(); ++i)
        if (m_pDoc->m_orderList[i] >= 0) own.Add(m_pDoc->m_orderList[i]);
}

void CAthleteListDlg::OnPrelim() {
    UpdateData(true);
    CTSFlight& flight = Flight();
    const int n = flight.GetAthleteCount(ViewAll);
    // Cleared before the refresh, because UpdatePhaseControls sets the radio buttons from this
    // flag and would turn them back to the final.
    flight.m_horizontal.m_bFinalPhase = 0;
    m_bAddAthleteEnabled = 1;
    m_bSetupEnabled = 1;
    m_nViewFilter = ViewAll;
    CWaitCursor wait;
    OrderWholeFlight(n);
    // OrderWholeFlight has already built the list and cleared the rebuild flag, so this keeps that
    // order and brings the grid, the buttons and the captions up to date.
    RefreshAll();
    UpdateData(false);
}

void CAthleteListDlg::OnFinal() {
    UpdateData(true);
    // Leaves if the button read from the screen isn't the final, which is why callers must set the
    // radio group before they come here.
    if (m_nFlightView != FlightViewFinal) return;
    CWaitCursor wait;
    CTSFlight& flight = Flight();
    const int n = flight.GetAthleteCount(ViewAll);
    // The preliminary marks are checked, and padded, over the whole flight
    // whatever the filter showed.
    const int shownFilter = m_nViewFilter;
    m_nOrderCount = n;
    m_pDoc->m_orderList.SetSize(n);
    flight.BuildAthleteRefs(m_pDoc->m_orderList, Type(), n, true, ViewAll, m_pDoc, m_nEvent, m_nRound, m_nFlight,
                            false);
    bool entered = m_pDoc->CompletePrelimAttempts(m_nEvent, m_nRound, m_nFlight, n, false);
    // The first call just reports whether every preliminary attempt has a mark. On a yes the
    // second call, with true, fills in the missing ones, and the final can go on.
    if (!entered &&
        ShowStoreMessage(u"\\Strings\\Alerts\\NotAllPrelimMarks", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_pDoc->CompletePrelimAttempts(m_nEvent, m_nRound, m_nFlight, n, true);
        entered = true;
    }
    if (!entered) {
        // The flight stays in its preliminary phase, shown as it was.
        m_nFlightView = FlightViewPrelim;
        m_nViewFilter = shownFilter;
        UpdateData(false);
        // The check above replaced the order list with the unfiltered one, so it has to be built
        // again for the restored filter.
        OnRebuildOrderCommand();
        return;
    }
    Flight().m_horizontal.m_bFinalPhase = 1;
    m_bAddAthleteEnabled = 0;
    // Without the laser the set-up has nothing left to change in a final.
    if (!theRanjorLibrary.IsLoaded()) m_bSetupEnabled = 0;
    m_nViewFilter = ViewAll;
    OrderWholeFlight(n);
    // This must come after OrderWholeFlight, which clears the rebuild flag. A yes sets the flag
    // again, and RefreshAll then builds the reordered list; asked earlier, the answer's request
    // would be lost.
    ReorderCheck();
    RefreshAll();
    UpdateData(false);
}

// ---------------------------------------------------------------- layout

void CAthleteListDlg::OnColumnWidth(int col) {
    const int width = m_grid.GetClientWidth();
    if (col < 0 || col > 4 || width <= 0) return;
    // The width is kept as a share of the grid and not in pixels, so a column dragged to 150 of
    // 600 pixels keeps its quarter when the window grows.
    const double fraction = double(m_grid.GetColumnWidth(col)) / width;
    // The entries stand in the order of the grid's columns, the same order FillGrid uses when it
    // turns the fractions back into widths.
    double* fractions[5] = {&m_dColStatus, &m_dColOrder, &m_dColName, &m_dColAffil, &m_dColID};
    *fractions[col] = fraction;
}

void CAthleteListDlg::OnSize(int cx, int cy) {
    CToolbarDialog::OnSize(cx, cy);
    // A window shrunk to nothing is passed over and the last real size kept, so the differences
    // are right when it is restored.
    if (m_bFlightGone || !m_bLayoutReady || cx <= 1 || cy <= 1) return;
    const int dx = cx - m_nLastWidth, dy = cy - m_nLastHeight;
    if (dx == 0 && dy == 0) return;
    LayoutControls(dx, dy);
    m_nLastWidth = cx;
    m_nLastHeight = cy;
}

void CAthleteListDlg::LayoutControls(int dx, int dy) {
    // These controls sit below the grid, so they follow the bottom edge and keep their horizontal
    // place.
    for (int id : {IDC_LIST_STATUS, IDC_LIST_RADIUS, IDC_LIST_VIEW_ALL, IDC_LIST_VIEW_ACTIVE, IDC_LIST_SHOW_LABEL,
                   IDC_LIST_VIEW_ALIVE, IDC_LIST_PHASE_GROUP, IDC_LIST_PRELIM, IDC_LIST_FINAL,
                   IDC_LIST_VIEW_QUALIFIED}) {
        KRect r = GetItemRect(id);
        r.Offset(0, dy);
        MoveDlgItem(id, r);
    }
    KRect grid = GetItemRect(IDC_LIST_GRID);
    // A grid of 20 pixels or less is moved instead of resized, as shrinking it further could bring
    // its right edge past its left.
    if (grid.Height() <= 20 || grid.Width() <= 20) {
        grid.Offset(dx, dy);
    } else {
        // Only the right and bottom edges move: when the window grows from 800 to 900 pixels, the
        // grid becomes 100 pixels wider and its top left corner stays.
        grid.right += dx;
        grid.bottom += dy;
    }
    MoveDlgItem(IDC_LIST_GRID, grid);
    // Column widths are worked out from the grid's width in FillGrid, so the grid is filled again
    // to spread them over the new size.
    FillGrid();
    Invalidate();
}

// ---------------------------------------------------------------- opener

namespace {

// The initializer registers the list at program start, so other screens can open it through
// KOpeners without knowing this class. The dialog is given its document and flight before DoModal,
// because OnInitDialog reads them at once.
const bool provided = KOpeners::Provide(KWindow::AthleteList, [](KOpenRequest& request) {
    CAthleteListDlg dlg(request.parent);
    AimAtFlight(dlg, request);
    return dlg.DoModal();
});

}  // namespace
