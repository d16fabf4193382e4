/*
 * Fills the document's check-in list with references to the athletes of the listed flights, sorts
 * it by name and shows it in a grid where each data row carries its position in that list. The
 * handlers go from grid row to list position, from there to the athlete reference and so to the
 * athlete in the document, which they change directly before FillGrid redraws the rows. They also
 * raise flags in the document, m_bRecomputeUp and m_bAliveGroupChange, for other code to act on.
 * The document, event and round must be set before the dialog runs, because OnInitDialog indexes
 * with them unchecked.
 */
#include "screens/CheckInDlg.h"

#include "foundation/Format.h"
#include "foundation/StoreAccess.h"
#include "model/Ranking.h"
#include "platform/Texts.h"
#include "resources/AthleteListIds.h"
#include "resources/Pictures.h"
#include "screens/SelectJumpBoardDlg.h"
#include "shell/Openers.h"

namespace {

// The values follow the member order of KCheckInIds: dialog, grid, height, board, all, clear,
// branch. Six of them are plain ints, so swapping two compiles and wires a handler to the wrong
// control.
constexpr KCheckInIds kFlightIds{IDD_CHECKIN_FLIGHT,      IDC_CHECKIN_FLIGHT_GRID, IDC_CHECKIN_FLIGHT_HEIGHT,
                                 IDC_CHECKIN_FLIGHT_BOARD, IDC_CHECKIN_FLIGHT_ALL,  IDC_CHECKIN_FLIGHT_CLEAR,
                                 u"\\Strings\\Dialogs\\CheckInFlight\\"};
constexpr KCheckInIds kRoundIds{IDD_CHECKIN_ROUND,      IDC_CHECKIN_ROUND_GRID, IDC_CHECKIN_ROUND_HEIGHT,
                                IDC_CHECKIN_ROUND_BOARD, IDC_CHECKIN_ROUND_ALL,  IDC_CHECKIN_ROUND_CLEAR,
                                u"\\Strings\\Dialogs\\CheckInRound\\"};

// The bar heights window's mode that picks the opening height of the
// athlete at a position of the document's check-in list.
constexpr int kOpeningHeightFromCheckIn = 2;

// Checks an athlete in who is not competing (not checked in, retired or
// finished); an athlete who is alive, qualified or suspended keeps that
// status. True when it changed.
bool CheckIn(CAthlete& athlete) {
    const int s = athlete.m_nStatus;
    if (s != StatusNotCheckedIn && s != StatusRetired && s != StatusFinished) return false;
    // Only the status changes here. An athlete who comes back from retired or finished keeps the
    // marks already made.
    athlete.m_nStatus = StatusCheckedIn;
    return true;
}

// Status and marks go together, and no question is asked here; both callers get a confirmation
// first whenever marks could be lost.
void SetNoShow(CAthlete& athlete) {
    athlete.m_nStatus = StatusNotCheckedIn;
    athlete.m_marks.RemoveAll();
}

}  // namespace

CCheckInDlgBase::CCheckInDlgBase(const KCheckInIds& ids, CDialog* parent) : CDialog(ids.dialog, parent), m_ids(ids) {
    BindGrid(ids.grid, m_grid);
}

// The two picture buttons are attached here, which has to happen before OnInitDialog gives them
// icons and colors.
void CCheckInDlgBase::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    m_btnOpeningHeight.Attach(this, m_ids.height);
    m_btnBoard.Attach(this, m_ids.board);
}

// Returns a reference into the document, so a write through it is a lasting change. The row must
// be a data row: row 0 is the header and carries no list position.
CAthlete& CCheckInDlgBase::RowAthlete(int row) {
    return m_pDoc->GetAthlete(m_pDoc->m_checkInList[int(m_grid.GetItemData(row, 0))]);
}

// The group size is looked at for vertical events only; for other types the answer is false
// whatever the field holds.
bool CCheckInDlgBase::HasAliveGroups(int flight) const {
    return IsVerticalEvent(m_pRound->m_nType) && m_pRound->m_flights[flight].m_vertical.m_nGroupSize != AliveGroupsOff;
}

// A vertical flight counts as set up once it has at least one bar height, any other flight once it
// has final attempts.
bool CCheckInDlgBase::IsFlightSetUp(int flight) const {
    const CTSFlight& fl = m_pRound->m_flights[flight];
    if (IsVerticalEvent(m_pRound->m_nType)) return fl.m_vertical.m_heights.GetSize() > 0;
    return fl.m_horizontal.m_nFinalAttempts > 0;
}

bool CCheckInDlgBase::OnInitDialog() {
    CDialog::OnInitDialog();
    UpdateData(false);
    m_pEvent = &m_pDoc->m_events[m_nEvent];
    // ListedFlights of the round dialog and the handlers all read m_pRound, so it is set before
    // the list is built and the first click can arrive.
    m_pRound = &m_pEvent->m_rounds[m_nRound];
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    m_btnOpeningHeight.SetIcon(PIC_CHECKIN_OPENING_HEIGHT);
    m_btnBoard.SetIcon(PIC_CHECKIN_BOARD);
    m_btnOpeningHeight.SetColor(BTNST_COLOR_BK_OUT, KColorButtonFace);
    m_btnBoard.SetColor(BTNST_COLOR_BK_OUT, KColorButtonFace);
    const EventTypeCode type = m_pRound->m_nType;
    ShowDlgItem(m_ids.height, IsVerticalEvent(type));
    ShowDlgItem(m_ids.board, (type & EventClassJump) != 0);

    OnNotifyId(m_ids.grid, NM_CLICK, [this](KNotify& n) { OnRowClick(n.row); });
    OnCommandId(m_ids.all, [this] { OnAll(); });
    OnCommandId(m_ids.clear, [this] { OnClear(); });
    OnCommandId(m_ids.board, [this] { OnBoard(); });
    OnCommandId(m_ids.height, [this] { OnOpeningHeight(); });

    // This is the document's own list, not a copy. Whatever an earlier check-in left in it is
    // replaced, and the board and bar height windows opened from here can be given positions in
    // it.
    CSortedArray<int>& list = m_pDoc->m_checkInList;
    list.RemoveAll();
    for (int f : ListedFlights()) {
        const CTSFlight& flight = m_pRound->m_flights[f];
        const int count = flight.GetAthleteCount(ViewAll);
        // Both limits apply, so the index stays inside the athlete array even if the count is
        // larger.
        for (int a = 0; a < count && a < flight.m_athletes.GetSize(); ++a)
            list.Add(MakeAthleteRef(m_nEvent, m_nRound, f, a));
    }
    {
        CWaitCursor wait;
        if (!list.IsEmpty()) {
            // The entries are bare integer references without names, so the sort is handed the
            // document along with the comparison.
            list.m_pCompare = CompareAthleteNames;
            list.Sort(0, m_pDoc);
        }
        m_grid.SetColumnCount(4);
        // One row more than athletes, for the header: 12 athletes give 13 rows.
        m_grid.SetRowCount(list.GetSize() + 1);
        m_grid.SetFixedRowCount(1);
        m_grid.SetFixedColumnCount(0);
        m_grid.SetEditable(false);
        m_grid.SetGridLines(GVL_HORZ);
        m_grid.SetListMode(true);
        m_grid.SetSingleRowSelection(true);
        const CString branch = m_ids.branch;
        m_grid.SetItemText(0, 1, LoadText(branch + u"Name", u"Name"));
        m_grid.SetItemText(0, 2, LoadText(branch + u"Affil", u"Affil"));
        m_grid.SetItemText(0, 3, LoadText(branch + u"Flight", u"F#"));
        // List position i goes to row i + 1, so row 1 carries 0. This must come before FillGrid,
        // which finds each row's athlete through the value in column 0.
        for (int i = 0; i < list.GetSize(); ++i)
            for (int c = 0; c < 4; ++c) m_grid.SetItemData(i + 1, c, uint32_t(i));
        FillGrid();
    }
    return true;
}

// Rewrites the texts of all data rows from the document and leaves the rows' list positions alone,
// so it can be called after any status change. Rows are not sorted again.
void CCheckInDlgBase::FillGrid() {
    for (int row = 1; row < m_grid.GetRowCount(); ++row) {
        const CAthlete& a = RowAthlete(row);
        const AthleteRef ref = m_pDoc->m_checkInList[int(m_grid.GetItemData(row, 0))];
        m_grid.SetItemText(row, 0, a.m_nStatus == StatusNotCheckedIn ? u"X" : u"");
        m_grid.SetItemText(row, 1, Format(u"%s,%s", a.m_strLastName, a.m_strFirstName));
        m_grid.SetItemText(row, 2, a.m_strAffiliation);
        m_grid.SetItemText(row, 3, Format(u"%ld", m_pRound->m_flights[AthleteRefFlight(ref)].m_nNumber));
    }
    // The shares add up to 1, but each width is cut to whole pixels: a width of 333 gives 26, 156,
    // 116 and 33, two pixels short of the full width.
    static const double fractions[4] = {0.08, 0.47, 0.35, 0.10};
    const int width = m_grid.GetClientWidth();
    for (int c = 0; c < 4; ++c) m_grid.SetColumnWidth(c, int(width * fractions[c]));
    m_grid.SetFont(theDialogFont);
    m_grid.ExpandColumnsToFit(true);
    m_grid.AutoSizeRows();
}

void CCheckInDlgBase::OnRowClick(int row) {
    if (row < 1 || row >= m_grid.GetRowCount()) return;
    // Selection and focus are saved before the refill and put back after it, so the clicked row
    // stays current.
    const CCellRange selection = m_grid.GetSelectedRange();
    const CCellID focus = m_grid.GetFocusCell();
    const AthleteRef ref = m_pDoc->m_checkInList[int(m_grid.GetItemData(row, 0))];
    const int flight = AthleteRefFlight(ref);
    CAthlete& athlete = m_pDoc->GetAthlete(ref);
    if (athlete.m_nStatus == StatusNotCheckedIn) {
        athlete.m_nStatus = StatusCheckedIn;
    } else if (athlete.m_marks.IsEmpty()) {
        // Without marks there is nothing to lose, so no question is asked. This applies to every
        // status other than not checked in.
        athlete.m_nStatus = StatusNotCheckedIn;
        // The alive group lets go of an athlete who is no longer there.
        if (HasAliveGroups(flight)) m_pDoc->m_bAliveGroupChange = 1;
    } else if (IsVerticalEvent(m_pRound->m_nType) && m_pRound->m_flights[flight].m_upSlots[UpSlotTempUp] >= 0) {
        ShowStoreMessage(u"\\Strings\\Alerts\\TempUpExists", MB_OK | MB_ICONWARNING);
    } else {
        const int answer = ShowStoreMessage(u"\\Strings\\Prompts\\ConfirmNoShow", MB_OKCANCEL | MB_ICONQUESTION);
        // The box offers OK and Cancel; IDYES is accepted as a confirmation too.
        if (answer == IDOK || answer == IDYES) {
            SetNoShow(athlete);
            if (HasAliveGroups(flight)) m_pDoc->m_bAliveGroupChange = 1;
        }
    }
    FillGrid();
    m_grid.SetFocusCell(focus);
    m_grid.SetSelectedRange(selection);
    m_pDoc->m_bRecomputeUp = 1;
}

void CCheckInDlgBase::OnAll() {
    bool aliveChange = false;
    for (int row = 1; row < m_grid.GetRowCount(); ++row) {
        const AthleteRef ref = m_pDoc->m_checkInList[int(m_grid.GetItemData(row, 0))];
        // CheckIn has to stand on the left of the test. With the order turned round, athletes in
        // flights without alive groups would never be checked in.
        if (CheckIn(m_pDoc->GetAthlete(ref)) && HasAliveGroups(AthleteRefFlight(ref))) aliveChange = true;
    }
    if (aliveChange) m_pDoc->m_bAliveGroupChange = 1;
    m_pDoc->m_bRecomputeUp = 1;
    FillGrid();
}

void CCheckInDlgBase::OnClear() {
    if (ShowStoreMessage(u"\\Strings\\Alerts\\ClearRoundCheckIn", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    for (int row = 1; row < m_grid.GetRowCount(); ++row) SetNoShow(RowAthlete(row));
    m_pDoc->m_bRecomputeUp = 1;
    for (int f : ListedFlights()) {
        CTSFlight& flight = m_pRound->m_flights[f];
        // With nobody checked in, no slot may go on naming an athlete.
        for (int slot = 0; slot < UpSlotCount; ++slot) flight.m_upSlots[slot] = UpNone;
        // Only a flight with a final of its own goes back to its first
        // phase: a simple flight and the combined final stay in theirs.
        if (flight.m_horizontal.m_nQualifyAttempts > 0 && !flight.IsCombinedFinal()) flight.m_horizontal.m_bFinalPhase = 0;
        flight.m_vertical.ClearAliveRing();
    }
    m_pDoc->m_nCurrentAttempt = 1;
    FillGrid();
}

// Returns a position in the check-in list, not a grid row: with the focus on row 1 the result is
// 0.
int CCheckInDlgBase::SelectedPosition() {
    const CCellID focus = m_grid.GetFocusCell();
    if (!focus.IsValid() || focus.row < 1 || focus.row >= m_grid.GetRowCount()) {
        ShowStoreMessage(u"\\Strings\\Alerts\\MakeSelection", MB_OK);
        return -1;
    }
    return int(m_grid.GetItemData(focus.row, 0));
}

void CCheckInDlgBase::OnBoard() {
    if (m_pDoc->m_checkInList.IsEmpty()) {
        ShowStoreMessage(u"\\Strings\\Alerts\\MakeSelection", MB_OK);
        return;
    }
    // An early test on the flight of the first row, made before a selection is asked for. The
    // selected athlete's own flight is tested again below, since a round's flights can differ.
    if (IsHorizontalEvent(m_pRound->m_nType) && !IsFlightSetUp(EntryFlight(int(m_grid.GetItemData(1, 0))))) {
        ShowStoreMessage(u"\\Strings\\Alerts\\EventNotSetup", MB_OK);
        return;
    }
    const int position = SelectedPosition();
    if (position < 0) return;
    const int flight = EntryFlight(position);
    // The check-in comes before the set-up test, so it stands even when the message below ends the
    // command.
    CheckIn(m_pDoc->GetAthlete(m_pDoc->m_checkInList[position]));
    m_pDoc->m_bRecomputeUp = 1;
    if (!IsFlightSetUp(flight)) {
        ShowStoreMessage(u"\\Strings\\Alerts\\EventNotSetup", MB_OK);
        return;
    }
    KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, flight)};
    PrepareBoardPicker(position, request);
    KOpeners::Open(KWindow::BoardPicker, request);
    FillGrid();
    m_pDoc->m_bRecomputeUp = 1;
}

void CCheckInDlgBase::OnOpeningHeight() {
    if (m_pDoc->m_checkInList.IsEmpty()) {
        ShowStoreMessage(u"\\Strings\\Alerts\\MakeSelection", MB_OK);
        return;
    }
    if (!IsFlightSetUp(EntryFlight(int(m_grid.GetItemData(1, 0))))) {
        ShowStoreMessage(u"\\Strings\\Alerts\\EventNotSetup", MB_OK);
        return;
    }
    const int position = SelectedPosition();
    if (position < 0) return;
    const int flight = EntryFlight(position);
    CAthlete& athlete = m_pDoc->GetAthlete(m_pDoc->m_checkInList[position]);
    CheckIn(athlete);
    m_pDoc->m_bRecomputeUp = 1;
    if (!IsFlightSetUp(flight)) {
        ShowStoreMessage(u"\\Strings\\Alerts\\EventNotSetup", MB_OK);
        return;
    }
    if (m_pRound->m_flights[flight].m_upSlots[UpSlotTempUp] >= 0) {
        ShowStoreMessage(u"\\Strings\\Alerts\\TempUpExists", MB_OK | MB_ICONWARNING);
        return;
    }
    // Passes do not fix the opening height: an athlete who has only passed so far can still change
    // it, while one attempt with any other code blocks it.
    for (const CMark& mark : athlete.m_marks)
        for (int code : mark.m_nAttempts)
            if (code != AttemptNone && code != AttemptPass) {
                ShowStoreMessage(u"\\Strings\\Alerts\\CantChangeOpeningHeight", MB_OK | MB_ICONWARNING);
                return;
            }
    // The window works in its opening-height mode for this run only.
    KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, flight)};
    request.mode = kOpeningHeightFromCheckIn;
    // In this mode the athlete field holds a position in the check-in list, not an index in the
    // flight.
    request.athlete = position;
    KOpeners::Open(KWindow::BarHeights, request);
    FillGrid();
    m_pDoc->m_bRecomputeUp = 1;
}

// ---------------------------------------------------------------- the twins

CCheckInFlightDlg::CCheckInFlightDlg(CDialog* parent) : CCheckInDlgBase(kFlightIds, parent) {}

// The picker gets the athlete's index in the flight. Sorting by name separates the two numbers:
// position 0 may well be athlete 7 of the flight.
void CCheckInFlightDlg::PrepareBoardPicker(int position, KOpenRequest& request) {
    request.mode = int(BoardPickerRef::FlightIndex);
    request.athlete = AthleteRefAthlete(m_pDoc->m_checkInList[position]);
}

CCheckInRoundDlg::CCheckInRoundDlg(CDialog* parent) : CCheckInDlgBase(kRoundIds, parent) {}

std::vector<int> CCheckInRoundDlg::ListedFlights() const {
    std::vector<int> flights;
    for (int f = 0; f < m_pRound->m_flights.GetSize(); ++f) flights.push_back(f);
    return flights;
}

// Here the position in the check-in list is passed on, and the mode says so. Mode and athlete must
// change together.
void CCheckInRoundDlg::PrepareBoardPicker(int position, KOpenRequest& request) {
    request.mode = int(BoardPickerRef::CheckInPosition);
    request.athlete = position;
}

namespace {

const bool flightProvided = KOpeners::Provide(KWindow::CheckInFlight, [](KOpenRequest& request) {
    CCheckInFlightDlg dlg(request.parent);
    AimAtFlight(dlg, request);
    return dlg.DoModal();
});

// Registered during static initialisation, like the opener above. Only event and round are taken
// from the request, because this dialog lists every flight.
const bool roundProvided = KOpeners::Provide(KWindow::CheckInRound, [](KOpenRequest& request) {
    CCheckInRoundDlg dlg(request.parent);
    dlg.m_pDoc = request.doc;
    dlg.m_nEvent = request.flight.event;
    dlg.m_nRound = request.flight.round;
    return dlg.DoModal();
});

}  // namespace
