/*
 * Takes Make, Miss, Pass and Clear for one athlete's attempts at the bar heights and writes them
 * straight into the document's flight. An entry goes through BeginEntry, which checks it against
 * the grid's item data, then Record, then FinishEntry, which settles the alive group, redraws
 * through RefreshAttempts and sets the selection. The item data ties rows and cells to heights and
 * marks, so code that adds or removes marks must keep it and the rows in step. The document's
 * flags choose what is sent to the scoreboards and carry work over to whoever opened the screen.
 * Closing stops the clock and saves before the dialog ends.
 */
#include "screens/VerticalDataDlg.h"

#include <algorithm>
#include <initializer_list>

#include "foundation/Format.h"
#include "foundation/Seam.h"
#include "foundation/StoreAccess.h"
#include "links/Plugins.h"
#include "links/ScoreboardCommands.h"
#include "model/AttemptEntry.h"
#include "model/FlightRef.h"
#include "model/Ranking.h"
#include "platform/Texts.h"
#include "resources/AthleteDataIds.h"
#include "resources/EntryToolsIds.h"
#include "resources/ShellIds.h"
#include "resources/VerticalDataIds.h"
#include "screens/EntryServices.h"
#include "screens/VerticalPassPromptDlg.h"
#include "shell/Openers.h"
#include "shell/WaitDlg.h"

namespace {

constexpr KColor kRed = RGB(255, 0, 0);
constexpr KColor kBlack = RGB(0, 0, 0);
// Background of columns 2 and 3 in a jump-off, where BeginEntry accepts column 1 alone.
constexpr KColor kOneAttemptOnly = RGB(200, 200, 200);
// What a toolbar tooltip can hold.
constexpr size_t kToolTipLength = 79;

// For messages whose answer does not matter; where the answer decides something, ShowStoreMessage
// is called directly.
void Tell(const char16_t* key, unsigned type) { ShowStoreMessage(key, type); }

bool ScoreboardsLoaded() { return theScoreboardLibrary.IsLoaded(); }

// A code other than make, miss or none reads as a pass, and none gives an empty text, which
// FillGrid uses to blank the cell.
CString AttemptText(int code) {
    if (code == AttemptMake) return LoadText(u"\\Strings\\MarkTypes\\Make", u"O");
    if (code == AttemptMiss) return LoadText(u"\\Strings\\MarkTypes\\Miss", u"X");
    if (code != AttemptNone) return LoadText(u"\\Strings\\MarkTypes\\Pass", u"-");
    return CString();
}

}  // namespace

// The result is in seconds. With two athletes left a high jump gives 90 and another type 120; four
// or more give 60, and so does a count of zero.
int VerticalTrialTime(uint32_t eventType, int competing) {
    const bool highJump = eventType == EventTypeHighJump;
    if (competing == 1) return highJump ? 180 : 300;
    if (competing == 2 || competing == 3) return highJump ? 90 : 120;
    return 60;
}

CVerticalDataDlg::CVerticalDataDlg(CDialog* parent)
    : CToolbarDialog(IDD_VERTICAL_DATA, nullptr, IDR_ATHLETE_DATA_TOOLBAR, DockTop),
      m_pParentWnd(parent),
      m_clock(*this, ClockVertical, IDC_VERTICAL_CLOCK, IDC_VERTICAL_ATHLETE) {
    BindGrid(IDC_VERTICAL_GRID, m_grid);
}

// ---------------------------------------------------------------- records

CTSFlight& CVerticalDataDlg::Flight() const { return KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc); }
// Looked up from the indices at each call, so callers work on the document's own record and what
// they change is changed there.
CAthlete& CVerticalDataDlg::Athlete() const {
    return KFlightRef(m_nEvent, m_nRound, m_nFlight).Athlete(*m_pDoc, m_nAthlete);
}
bool CVerticalDataDlg::IsJumpOff() const { return Flight().IsJumpOff(); }
bool CVerticalDataDlg::AliveGroupsOn() const { return Flight().m_vertical.m_nGroupSize != AliveGroupsOff; }
int CVerticalDataDlg::HeightCount() const { return Flight().m_vertical.m_heights.GetSize(); }

// Judges the last mark alone. An O goes on at once; a single X does not, as only one attempt is
// in. Without marks the answer is false, so callers that need a first row test for zero marks
// themselves.
bool CVerticalDataDlg::GoesOn() const {
    const CAthlete& a = Athlete();
    const int last = a.m_marks.GetSize() - 1;
    if (last < 0) return false;
    if (a.HasAttemptCode(last, AttemptMake, 3)) return true;
    return a.GetAttemptsAt(last) == 3 && !a.HasThreeMissesInRow();
}

// Converts a local copy, so the height kept in the flight is untouched. exact turns false only
// when a conversion took place and reported a loss; zero and negative values are not converted and
// count as exact.
CString CVerticalDataDlg::HeightText(double value, bool* exact) const {
    const KFlightRef ref(m_nEvent, m_nRound, m_nFlight);
    CMark mark;
    mark.m_dMark = value;
    *exact = true;
    if (m_pDoc->m_nDisplaySystem != Flight().m_nMeasureSystem && value > 0.0)
        *exact = mark.ConvertUnits(m_pDoc->m_nDisplaySystem, ref.Type(*m_pDoc));
    return ScreenMarkText(*m_pDoc, ref, mark);
}

void CVerticalDataDlg::SetCaption(bool lastNameFirst) {
    const CAthlete& a = Athlete();
    const CString name = lastNameFirst ? Format(u"%s,%s", a.m_strLastName, a.m_strFirstName)
                                       : Format(u"%s,%s", a.m_strFirstName, a.m_strLastName);
    SetWindowText(KFlightRef(m_nEvent, m_nRound, m_nFlight).Event(*m_pDoc).m_strName + u" - " + name);
}

// ---------------------------------------------------------------- opening

bool CVerticalDataDlg::OnInitDialog() {
    CToolbarDialog::OnInitDialog();
    // Takes down the wait window that OnNextUp of the screen before may have put up.
    if (theWaitDlg) HideWaitWindow();
    LoadMenu(IDR_ATHLETE_DATA);
    LoadAccelerators(IDR_ATHLETE_DATA);
    ApplyTexts(*this);
    for (int id : std::initializer_list<int>{IDC_VERTICAL_MAKE, IDC_VERTICAL_MISS, IDC_VERTICAL_PASS, IDC_VERTICAL_CLEAR, IDC_VERTICAL_ATHLETE,
                   IDC_VERTICAL_DEPTH, IDC_VERTICAL_CLOCK})
        SetItemFont(id, theDialogFont);
    SetSmallIcon(IDR_MAINFRAME);

    // An index that names nothing ends the opening here.
    const KFlightRef ref(m_nEvent, m_nRound, m_nFlight);
    const CTSRound& round = ref.Round(*m_pDoc);
    CAthlete& a = Athlete();
    SetCaption(StoreBool(u"\\General\\ShowNameLastFirst", true));
    m_strAthleteInfo = u"#" + a.m_strID;
    if (!a.m_strAffiliation.empty()) m_strAthleteInfo += u"," + a.m_strAffiliation;

    // Each opening starts in the flight's own units, so nothing is converted until OnConvertMark
    // switches the display.
    m_pDoc->m_nDisplaySystem = Flight().m_nMeasureSystem;
    // An athlete not checked in gets no entry, even when the opener asked for it.
    const bool noShow = a.m_nStatus == StatusNotCheckedIn;
    if (noShow) m_bEntryAllowed = 0;

    OnCommandId(IDC_VERTICAL_MAKE, [this] { OnMake(); });
    OnCommandId(IDC_VERTICAL_MISS, [this] { OnMiss(); });
    OnCommandId(IDC_VERTICAL_PASS, [this] { OnPass(); });
    OnCommandId(IDC_VERTICAL_CLEAR, [this] { OnClear(); });
    OnCommandId(IDC_VERTICAL_DEPTH, [this] { OnDepth(); });
    OnCommandId(IDC_VERTICAL_CLOCK, [this] { m_clock.OnButton(); });
    OnCommandId(ID_RESET_ATHLETE_TIMER, [this] { m_clock.OnResetCommand(); });
    OnCommandId(ID_NEXT_UP_ATHLETE, [this] { OnNextUp(); });
    OnCommandId(ID_CLOSE_DATA, [this] { OnCloseScreen(); });
    OnCommandId(ID_CONVERT_MARK, [this] { OnConvertMark(); });
    OnCommandId(ID_EDIT_ATHLETE, [this] { OnEditAthlete(); });
    OnCommandId(ID_SEND_MARK_TO_SCOREBOARD, [this] { OnSendMark(); });
    // The windows opened from here get the same flight and athlete. The lambda is copied into the
    // handlers with this, so they hold no reference to a local.
    auto open = [this](KWindow window) {
        KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight)};
        request.athlete = m_nAthlete;
        KOpeners::Open(window, request);
    };
    OnCommandId(ID_CONVERSION_TABLE, [open] { open(KWindow::ConversionTable); });
    OnCommandId(ID_MARK_CONVERSION_UTILITY, [open] { open(KWindow::MarkConversion); });
    OnCommandId(ID_SCOREBOARD_MESSAGE, [open] { open(KWindow::ScoreboardMessage); });
    // No scoreboard manager runs in this program yet: its commands reach
    // its stand-in.
    OnCommandId(ID_SCOREBOARD_SEND_MESSAGE, [] { ScoreboardCommands().RequestSendMessage(); });
    OnCommandId(ID_SCOREBOARD_INIT, [] { ScoreboardCommands().RequestInitialize(); });
    OnCommandId(ID_SCOREBOARD_STOP, [] { ScoreboardCommands().Stop(); });

    for (int id : std::initializer_list<int>{ID_RESET_ATHLETE_TIMER, ID_NEXT_UP_ATHLETE, ID_CLOSE_DATA, ID_CONVERT_MARK, ID_CONVERSION_TABLE,
                   ID_EDIT_ATHLETE})
        OnUpdateId(id, [](CCmdUI& ui) { ui.Enable(true); });
    // These commands stay disabled on this screen.
    for (int id : std::initializer_list<int>{ID_LASER_MEASURE, ID_TEST_LASER_MEASURE, ID_TEST_WIND_MEASURE, ID_MARK_CONVERSION_UTILITY,
                   ID_RANJOR_COMPONENTS, ID_SHOW_PIMBREL_IMAGE})
        OnUpdateId(id, [](CCmdUI& ui) { ui.Enable(false); });
    OnUpdateId(ID_SEND_MARK_TO_SCOREBOARD,
               [this](CCmdUI& ui) { ui.Enable(ScoreboardsLoaded() && m_bSendMarkAllowed != 0); });
    for (int id : std::initializer_list<int>{ID_SCOREBOARD_MESSAGE, ID_SCOREBOARD_SEND_MESSAGE, ID_SCOREBOARD_INIT, ID_SCOREBOARD_STOP})
        OnUpdateId(id, [](CCmdUI& ui) { ui.Enable(ScoreboardsLoaded()); });

    // Rows must be built anew here: the columns, the header and the item data are set up only when
    // keepRows is false, and later refreshes with kept rows rely on them.
    RefreshAttempts(false, true);

    const int entryButtons[] = {IDC_VERTICAL_MAKE, IDC_VERTICAL_MISS, IDC_VERTICAL_PASS, IDC_VERTICAL_CLEAR};
    if (noShow) {
        for (int id : entryButtons) ShowDlgItem(id, false);
        ShowDlgItem(IDC_VERTICAL_DEPTH, false);
        m_clock.Start(m_pDoc, m_nEvent, m_nRound, m_nFlight, false);
    } else {
        // The length follows the number of athletes still active: a pole vault with three active
        // gets 120 seconds, with four 60.
        AthleteTimerSeconds =
            VerticalTrialTime(round.m_nType, CountFlightAthletes(m_pDoc, m_nEvent, m_nRound, m_nFlight, ViewActive));
        m_clock.Start(m_pDoc, m_nEvent, m_nRound, m_nFlight, true);
        if (round.m_nType == EventTypePoleVault)
            UpdateDepthButton();
        else
            ShowDlgItem(IDC_VERTICAL_DEPTH, false);
    }

    // Comes after RefreshAttempts, because that selects a cell, which a screen that only shows the
    // athlete should not have.
    if (!m_bEntryAllowed) {
        for (int id : entryButtons) ShowDlgItem(id, false);
        if (!noShow) m_bSendMarkAllowed = 0;
        m_grid.ClearSelection();
    } else if (IsJumpOff()) {
        // A jump-off has no Pass button; its attempts are makes or misses.
        ShowDlgItem(IDC_VERTICAL_PASS, false);
    }
    // Cleared at opening, so that when the screen ends the flag tells whether OnNextUp was chosen
    // in this run.
    m_pDoc->m_bNextUpQueued = 0;
    SetDlgItemText(IDC_VERTICAL_ATHLETE, m_strAthleteInfo);
    GotoDlgCtrl(IDC_VERTICAL_GRID);
    return true;
}

bool CVerticalDataDlg::PreTranslateKeyDown(int vk, unsigned mods) {
    // Neither Enter nor Escape closes the screen.
    if (vk == VK_RETURN || vk == VK_ESCAPE) return true;
    return CToolbarDialog::PreTranslateKeyDown(vk, mods);
}

void CVerticalDataDlg::OnTimer(int timerId) { m_clock.OnTimer(timerId); }

CString CVerticalDataDlg::GetToolTipText(int commandId) {
    CString text = CToolbarDialog::GetToolTipText(commandId);
    if (text.size() > kToolTipLength) text.resize(kToolTipLength);
    return text;
}

// ---------------------------------------------------------------- the grid

int CVerticalDataDlg::RebuildGrid(bool keepRows) {
    const CAthlete& a = Athlete();
    const int n = a.m_marks.GetSize();
    // With rows kept nothing in the grid changes and only the row number is worked out; callers
    // then have to have adjusted rows and item data themselves.
    if (!keepRows) {
        m_grid.DeleteAllItems();
        m_grid.SetEditable(false);
        m_grid.EnableSelection(true);
        m_grid.SetGridLines(GVL_HORZ);
        m_grid.SetColumnCount(4);
        m_grid.SetRowCount(1);
        m_grid.SetFixedRowCount(1);
        m_grid.SetFixedColumnCount(0);
        const int width = m_grid.GetClientWidth();
        // 55 percent for the height and three times 15 for the attempts make up the full client
        // width.
        m_grid.SetColumnWidth(0, int(width * 0.55));
        for (int c = 1; c <= 3; ++c) m_grid.SetColumnWidth(c, int(width * 0.15));
        m_grid.SetItemText(0, 0, LoadText(u"\\Strings\\Dialogs\\VerticalData\\BarHeight", u"Bar Height"));
        for (int c = 1; c <= 3; ++c) m_grid.SetItemText(0, c, Format(u"%d", c));

        const int heights = HeightCount();
        // One row past the marks offers the next height. With two marks, five heights and a make
        // at the second there are three rows; with five marks there is no further row, as no
        // height is left.
        const bool extra = n == 0 || (n < heights && (IsJumpOff() || GoesOn()));
        const int rows = n + (extra ? 1 : 0);
        m_grid.SetRowCount(1 + rows);
        for (int r = 1; r <= rows; ++r) {
            // Column 0 holds the index of the height. Cells of an existing mark carry the same
            // index even where the slot is still blank, while the row past the marks gets
            // kEmptyAttemptCell. BeginEntry and OnClear decide by these values, not by the texts.
            m_grid.SetItemData(r, 0, uint32_t(r - 1));
            for (int c = 1; c <= 3; ++c) m_grid.SetItemData(r, c, r <= n ? uint32_t(r - 1) : kEmptyAttemptCell);
        }
    }
    return n == 0 ? 1 : n;
}

// Rewrites texts, fonts and colours but leaves rows and item data alone, so it can also run after
// a change of units.
void CVerticalDataDlg::FillGrid() {
    const CAthlete& a = Athlete();
    const CTSFlight& f = Flight();
    const int n = a.m_marks.GetSize();
    const int heights = HeightCount();
    const bool jumpOff = IsJumpOff();
    const bool goesOn = GoesOn();
    for (int r = 1; r < m_grid.GetRowCount(); ++r) {
        const int o = r - 1;
        for (int c = 0; c <= 3; ++c) m_grid.SetItemText(r, c, CString());
        // The texts just blanked stay blank for an athlete not checked in; the first row gets its
        // DNS after the loop.
        if (a.m_nStatus == StatusNotCheckedIn) continue;
        for (int c = 1; c <= 3; ++c) {
            if (o < n) m_grid.SetItemText(r, c, AttemptText(a.m_marks[o].m_nAttempts[c - 1]));
            if (jumpOff && c > 1) m_grid.SetItemBkColour(r, c, kOneAttemptOnly);
        }
        // A jump-off shows each row's height. Otherwise the first row and the rows with marks show
        // theirs, and the row after the last mark only when the athlete goes on and a height is
        // left.
        const bool written = jumpOff ? o < heights : (o == 0 || o < n || (o == n && goesOn && n != heights));
        if (!written) continue;
        bool exact = true;
        const CString text = HeightText(o < heights ? f.m_vertical.m_heights[o] : MarkNoMark, &exact);
        m_grid.SetItemText(r, 0, text);
        KFont font = m_grid.GetFont();
        // Red and bold warn that a metric height could not be converted exactly. Both branches set
        // font and colour, so a row returns to normal when the display goes back to metric.
        const bool red = f.m_nMeasureSystem == MeasureMetric && !exact;
        font.weight = red ? FW_BOLD : FW_NORMAL;
        m_grid.SetItemFont(r, 0, font);
        m_grid.SetItemFgColour(r, 0, red ? kRed : kBlack);
    }
    if (a.m_nStatus == StatusNotCheckedIn && m_grid.GetRowCount() > 1)
        m_grid.SetItemText(1, 0, LoadText(u"\\Strings\\MarkTypes\\NoShow", u"DNS"));
}

void CVerticalDataDlg::SelectCell(int row, int col) {
    // A row that is not there leaves the selection as it was, so callers may ask for the row after
    // the last mark without checking that it exists.
    if (row < 1 || row >= m_grid.GetRowCount()) return;
    m_grid.SetSelectedRange(row, col, row, col);
    m_grid.SetFocusCell(row, col);
}

void CVerticalDataDlg::SendMarks(bool newMark, bool secondFlag) {
    const CCellRange sel = m_grid.GetSelectedRange();
    // The height index comes from the item data of column 0. Without a selection, or with the
    // header selected, both height and column go out as -1.
    const int attempt = sel.IsValid() && sel.minRow >= 1 ? int(m_grid.GetItemData(sel.minRow, 0)) : -1;
    const int column = sel.IsValid() && sel.minRow >= 1 ? sel.minCol : -1;
    m_pDoc->SendMarksToScoreboards(newMark, secondFlag, attempt, column, m_nEvent, m_nRound, m_nFlight, m_nAthlete);
}

void CVerticalDataDlg::RefreshAttempts(bool keepRows, bool send) {
    RebuildGrid(keepRows);
    FillGrid();
    // SendMarks reads the selection, so the moment matters: a new mark is sent before the
    // selection moves on, and any other refresh sends at the end, once the selection is set.
    if (send && m_pDoc->m_bNewMark) SendMarks(true, false);

    const CAthlete& a = Athlete();
    if (a.m_nStatus != StatusNotCheckedIn) {
        const int n = a.m_marks.GetSize();
        if (n == 0) {
            SelectCell(1, 1);
        } else {
            const bool threeMisses = a.HasThreeMissesInRow();
            // The last height is still open without a make while attempts are left; three misses
            // also count as open here, so that the else branch does not move on to a next height.
            const bool open = !a.HasAttemptCode(n - 1, AttemptMake, 3) && (a.GetAttemptsAt(n - 1) < 3 || threeMisses);
            if ((!IsJumpOff() || a.m_nStatus == StatusFinished) && open) {
                if (!threeMisses) {
                    // Finds the first blank slot of the last mark and stops at the third. With X
                    // at the third height, slot ends at 1 and cell (3, 2) is selected.
                    int slot = 0;
                    while (slot < 2 && a.m_marks[n - 1].m_nAttempts[slot] != AttemptNone) ++slot;
                    SelectCell(n, slot + 1);
                }
            } else if (n != HeightCount()) {
                SelectCell(n + 1, 1);
            }
        }
        if (send && !m_pDoc->m_bNewMark) SendMarks(false, false);
    }
    m_grid.EnsureVisible(m_grid.GetRowCount() - 1, 0);
}

// ---------------------------------------------------------------- entries

bool CVerticalDataDlg::BeginEntry(int code, Entry& entry) {
    const CCellRange sel = m_grid.GetSelectedRange();
    if (!sel.IsValid()) {
        Tell(u"\\Strings\\Alerts\\MakeSelection", MB_OK);
        return false;
    }
    if (AliveGroupsOn() && m_bMarkEntered) {
        Tell(u"\\Strings\\Alerts\\AliveOneMark", MB_OK | MB_ICONWARNING);
        return false;
    }
    const int r = sel.minRow, k = sel.minCol;
    if (r < 1 || r >= m_grid.GetRowCount() || k < 1 || k > 3) return false;
    // An attempt needs the one before it: the cell to the left may not be marked empty.
    if (k >= 2 && m_grid.GetItemData(r, k - 1) == kEmptyAttemptCell) return false;
    // A jump-off takes one attempt a height.
    if (IsJumpOff() && k != 1) return false;

    const CAthlete& a = Athlete();
    const int n = a.m_marks.GetSize();
    // From here on h is the index of the height and n the number of marks, so h == n means the
    // entry opens a new mark.
    const int h = int(m_grid.GetItemData(r, 0));
    // Every refusal is decided before anything changes: a row past the last
    // bar height, a new attempt anywhere but the row after the last mark,
    // and a cell that names another mark than its row take nothing.
    if (h >= HeightCount() || h > n) return false;
    const uint32_t cell = m_grid.GetItemData(r, k);
    // An empty cell takes an entry in column 1 of the new row, or in column 2 or 3 of an existing
    // mark. With two marks, h = 2 and k = 1 passes, and h = 1 and k = 2 passes after that cell was
    // cleared, but h = 1 and k = 1 is refused. A cell that is not empty must name its own row's
    // height, and that height must have a mark.
    if (cell == kEmptyAttemptCell ? (h == n) != (k == 1) : int(cell) != h || h == n) return false;
    // Three misses end the entries in a normal flight, but not in a jump-off.
    const bool eliminated = a.HasThreeMissesInRow() && !IsJumpOff();
    if (code == AttemptMake && (a.HasAttemptCode(h, AttemptMake, 3) || eliminated)) return false;
    if (a.HasAttemptCode(h, AttemptMake, k - 1) || eliminated) return false;

    // Taken before Record touches anything, because TakeBack depends on it: whether the mark will
    // be new and the status as it was can no longer be read afterwards.
    entry.row = r;
    entry.column = k;
    entry.height = h;
    entry.appendedMark = h == n;
    entry.statusBefore = a.m_nStatus;
    return true;
}

void CVerticalDataDlg::Record(Entry& entry, int slot, int code) {
    const CAthlete& a = Athlete();
    // The old code must be read before recording. A height without a mark yet counts as
    // AttemptNone, which makes TakeBack mark the cell empty again.
    const int before = entry.height < a.m_marks.GetSize() ? a.m_marks[entry.height].m_nAttempts[slot] : AttemptNone;
    entry.slots.emplace_back(slot, before);
    // The attempt line names the height as the screen shows it (after
    // Convert, in the other units).
    RecordHeightAttempt(*m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight), m_nAthlete, entry.height, slot, code);
    // The cell now names its height, so the next column passes BeginEntry's check on the cell to
    // the left.
    m_grid.SetItemData(entry.row, slot + 1, uint32_t(entry.height));
}

void CVerticalDataDlg::OnMake() {
    Entry entry;
    if (!BeginEntry(AttemptMake, entry)) return;
    // Counted before Record, which can add a mark and would shift the comparison below.
    const int marksBefore = Athlete().m_marks.GetSize();
    // The row for the next height, once: only after the athlete's last
    // mark, and only while there is a next height.
    const int next = entry.height + 1;
    // FinishEntry keeps the rows after a make, so the next row has to be added here. With five
    // heights, two marks and a make at index 2, next is 3 and the grid has four rows with its
    // header, so one is inserted; a make at index 0 adds none.
    if (!IsJumpOff() && entry.height >= marksBefore - 1 && next < HeightCount() && m_grid.GetRowCount() <= next + 1) {
        const int row = m_grid.InsertRow(CString());
        m_grid.SetItemData(row, 0, uint32_t(next));
        for (int c = 1; c <= 3; ++c) m_grid.SetItemData(row, c, kEmptyAttemptCell);
        entry.addedRow = true;
    }
    Record(entry, entry.column - 1, AttemptMake);
    FinishEntry(entry, true);
}

void CVerticalDataDlg::OnMiss() {
    Entry entry;
    if (!BeginEntry(AttemptMiss, entry)) return;
    Record(entry, entry.column - 1, AttemptMiss);
    FinishEntry(entry, false);
}

void CVerticalDataDlg::OnPass() {
    Entry entry;
    if (!BeginEntry(AttemptPass, entry)) return;
    if (DecidePass(entry.column, this) == KPassScope::ThisAttempt) {
        Record(entry, entry.column - 1, AttemptPass);
    } else {
        // Passing the rest fills only blank slots: X becomes X - -. Athlete and marks are read
        // again for each slot, since the first Record may have added the mark. Each slot is noted
        // in the entry, so TakeBack can undo them together.
        for (int slot = 0; slot < 3; ++slot) {
            const CAthlete& a = Athlete();
            if (entry.height >= a.m_marks.GetSize() || a.m_marks[entry.height].m_nAttempts[slot] == AttemptNone)
                Record(entry, slot, AttemptPass);
        }
    }
    FinishEntry(entry, false);
}

void CVerticalDataDlg::FinishEntry(Entry& entry, bool keepRows) {
    // Set before AliveGroupTurn, because TakeBack clears it again when the entry is refused.
    // m_bNewMark in turn has to be set before RefreshAttempts, which picks its send by it.
    m_bMarkEntered = 1;
    AliveGroupTurn(entry);
    m_pDoc->m_bNewMark = 1;
    RefreshAttempts(keepRows, true);
    EntryTail(entry.column);
}

// True only when the turn is over and the official accepts the group change; a refusal undoes the
// entry through TakeBack.
bool CVerticalDataDlg::AliveGroupTurn(Entry& entry) {
    if (!AliveGroupsOn()) return false;
    const CAthlete& a = Athlete();
    const int h = entry.height;
    // The turn at the height ends with a make, with three attempts used or with three misses in a
    // row; until then no question is asked.
    const bool over =
        a.HasAttemptCode(h, AttemptMake, 3) || a.GetAttemptsAt(h) == 3 || a.HasThreeMissesInRow();
    if (!over) return false;
    const int answer = ShowStoreMessage(u"\\Strings\\Alerts\\AliveGroupChange", MB_OKCANCEL | MB_ICONQUESTION);
    if (answer == IDNO || answer == IDCANCEL) {
        TakeBack(entry);
        return false;
    }
    EndAliveGroupsIfFew();
    return true;
}

void CVerticalDataDlg::TakeBack(const Entry& entry) {
    // Withdraws the requests to the document, and by clearing m_bMarkEntered lets the official
    // enter an attempt again in this opening.
    m_pDoc->m_bAliveGroupChange = 0;
    m_pDoc->m_bRecomputeUp = 0;
    m_bMarkEntered = 0;
    CAthlete& a = Athlete();
    // The slots go back before the mark is removed, since the loop still indexes that mark. An
    // added row is the last one in the grid, so deleting the last row is enough.
    for (auto it = entry.slots.rbegin(); it != entry.slots.rend(); ++it) {
        a.m_marks[entry.height].m_nAttempts[it->first] = it->second;
        if (it->second == AttemptNone) m_grid.SetItemData(entry.row, it->first + 1, kEmptyAttemptCell);
    }
    if (entry.appendedMark) a.m_marks.RemoveAt(a.m_marks.GetUpperBound());
    if (entry.addedRow) m_grid.DeleteRow(m_grid.GetRowCount() - 1);
    // The athlete is as before the entry; only a suspension it ended stays
    // ended.
    a.m_nStatus = entry.statusBefore == StatusSuspended ? StatusCheckedIn : entry.statusBefore;
}

void CVerticalDataDlg::EndAliveGroupsIfFew() {
    CTSFlight& f = Flight();
    CVerticalEvent& v = f.m_vertical;
    const int rulebook = CurrentRulebook();
    // The group size is the limit unless groups are set to stop and the rulebook has its own
    // number. With 9 as the limit, nine active athletes end the groups and ten keep them going.
    int threshold = v.m_nGroupSize;
    if (v.m_bStopGroups && rulebook == RulebookNCAA)
        threshold = 9;
    else if (v.m_bStopGroups && rulebook == RulebookUSATF)
        threshold = 12;
    if (CountFlightAthletes(m_pDoc, m_nEvent, m_nRound, m_nFlight, ViewActive) > threshold) return;
    Tell(u"\\Strings\\Alerts\\EndOfAliveGroups", MB_OK | MB_ICONINFORMATION);
    // From here AliveGroupsOn is false, so BeginEntry no longer limits an opening to one entry.
    v.m_nGroupSize = AliveGroupsOff;
    m_pDoc->m_bRebuildOrder = 1;
    v.ClearAliveRing();
    // Bounded by the array as well as by the count, so the loop cannot run past the athletes.
    // Those not competing keep their status.
    const int count = std::min(CountFlightAthletes(m_pDoc, m_nEvent, m_nRound, m_nFlight, ViewAll), f.m_athletes.GetSize());
    for (int i = 0; i < count; ++i) {
        CAthlete& athlete = f.m_athletes[i];
        if (athlete.IsCompeting()) athlete.m_nStatus = StatusCheckedIn;
    }
}

void CVerticalDataDlg::EntryTail(int column) {
    const CAthlete& a = Athlete();
    const int n = a.m_marks.GetSize();
    if (n > 0 && GoesOn()) {
        // A last height that is cleared or passed leaves no row to go on to, so the official is
        // told.
        if (n == HeightCount() && !IsJumpOff())
            Tell(u"\\Strings\\Alerts\\EndOfBarHeights", MB_OK);
        else if (m_grid.GetRowCount() - 1 <= n && !IsJumpOff())
            m_grid.EnsureVisible(m_grid.GetRowCount() - 1, 0);
    }
    // Overrides the selection RefreshAttempts made: it goes to the row of the last mark, in the
    // column just entered. RebuildGrid(true) serves only to give the row.
    SelectCell(RebuildGrid(true), column);
}

void CVerticalDataDlg::OnClear() {
    const CCellRange sel = m_grid.GetSelectedRange();
    if (!sel.IsValid()) {
        Tell(u"\\Strings\\Alerts\\MakeSelection", MB_OK);
        return;
    }
    const int r = sel.minRow, k = sel.minCol;
    CAthlete& a = Athlete();
    if (r < 1 || r >= m_grid.GetRowCount() || k < 1 || k > 3 || a.m_marks.IsEmpty() ||
        m_grid.GetItemData(r, k) == kEmptyAttemptCell)
        return;
    const int o = int(m_grid.GetItemData(r, 0));
    const int n = a.m_marks.GetSize();
    if (o >= n) return;
    CMark& mark = a.m_marks[o];
    // Only the latest attempt of the last mark can go. With X O, column 2 can be cleared but
    // column 1 is refused, so no gap arises before a later attempt.
    if ((k == 2 && mark.m_nAttempts[2] != AttemptNone) ||
        (k == 1 && (mark.m_nAttempts[1] != AttemptNone || mark.m_nAttempts[2] != AttemptNone)) || o != n - 1) {
        Tell(u"\\Strings\\Alerts\\DeleteLastMark", MB_OK);
        return;
    }
    // Has to come before the slot is cleared, as the three misses are read from the marks.
    if (a.HasThreeMissesInRow()) a.m_nStatus = StatusCheckedIn;
    const bool through = a.HasAttemptCode(o, AttemptMake, 3) || (a.GetAttemptsAt(o) == 3 && !a.HasThreeMissesInRow());
    if (!IsJumpOff() && through && r == m_grid.GetRowCount() - 1) m_grid.EnsureVisible(r, 0);

    const int rulebook = CurrentRulebook();
    // Under these two rulebooks clearing a pass also clears the passes before it at that height: X
    // - - with column 3 selected leaves X. Under others only the selected slot is cleared, leaving
    // X -.
    if ((rulebook == RulebookWorldAthletics || rulebook == RulebookUSATF) && mark.m_nAttempts[k - 1] == AttemptPass) {
        Tell(u"\\Strings\\Alerts\\RuleClearPass", MB_OK);
        mark.m_nAttempts[k - 1] = AttemptNone;
        for (int slot = 0; slot < k - 1; ++slot)
            if (mark.m_nAttempts[slot] == AttemptPass) mark.m_nAttempts[slot] = AttemptNone;
    } else {
        mark.m_nAttempts[k - 1] = AttemptNone;
    }
    // A slot was cleared: the next entry of this opening is allowed.
    m_bMarkEntered = 0;
    // Cleared slots are marked empty in the item data too, since the rows are kept and RebuildGrid
    // will not set it.
    for (int c = 1; c <= 3; ++c)
        if (mark.m_nAttempts[c - 1] == AttemptNone) m_grid.SetItemData(r, c, kEmptyAttemptCell);
    // Without a first attempt the mark itself goes, and its row becomes the new row, so the one
    // after it is dropped. mark refers into the array and must not be used after the removal.
    if (mark.m_nAttempts[0] == AttemptNone) {
        a.m_marks.RemoveAt(a.m_marks.GetUpperBound());
        // The height is open again, so the row offered for the next height is taken away.
        if (r + 1 < m_grid.GetRowCount()) m_grid.DeleteRow(r + 1);
    } else if (k >= 2 && r != m_grid.GetRowCount() - 1) {
        m_grid.DeleteRow(m_grid.GetRowCount() - 1);
    }
    // A qualification that rested on the cleared make is judged again.
    if (Flight().m_bQualifyingMark && a.m_nStatus == StatusQualified)
        m_pDoc->UpdateQualification(m_nEvent, m_nRound, m_nFlight, m_nAthlete);

    m_pDoc->m_bRecomputeUp = 1;
    m_pDoc->m_bAliveGroupChange = 1;
    // The refresh that follows neither sends nor rebuilds, as the rows were put right above.
    m_pDoc->m_bNewMark = 0;
    RefreshAttempts(true, false);
    // Last, because RefreshAttempts moves the selection; the cleared cell is left ready for a new
    // entry.
    SelectCell(r, k);
}

// ---------------------------------------------------------------- closing

void CVerticalDataDlg::OnCloseScreen() {
    const CTSFlight& f = Flight();
    if (f.m_bQualifyingMark && !f.m_athletes.IsEmpty()) {
        int qualified = 0;
        for (const CAthlete& a : f.m_athletes)
            if (a.IsQualified()) ++qualified;
        // Told only when the count matches exactly, not when more have qualified.
        if (qualified == f.m_nQualifiersWanted)
            Tell(u"\\Strings\\Alerts\\NumQualifiedReached", MB_OK | MB_ICONINFORMATION);
    }
    const int mode = StoreInt(u"\\Database\\UpdateMode", 0);
    // Mode 1 asks for both sending and loading without a question, mode 2 asks the official once
    // the flight is through, and other values request nothing.
    if (mode == 1) {
        m_pDoc->m_bSendResultsPending = 1;
        m_pDoc->m_bLoadResultsPending = 1;
    } else if (mode == 2 && HeightCount() > 0 && !IsJumpOff()) {
        // Only the athletes still in the competition (and the suspended,
        // who will come back) hold the question back.
        const int heights = HeightCount();
        bool allThrough = true;
        for (const CAthlete& a : f.m_athletes) {
            if (!a.IsCompeting() && a.m_nStatus != StatusSuspended) continue;
            const int n = a.m_marks.GetSize();
            // An athlete is through with a mark at the last height that holds a make or three
            // attempts. With five heights and four marks the answer is no, and the loop stops.
            if (n < heights || !(a.HasAttemptCode(n - 1, AttemptMake, 3) || a.GetAttemptsAt(n - 1) == 3)) {
                allThrough = false;
                break;
            }
        }
        if (allThrough) {
            if (ShowStoreMessage(u"\\Strings\\Info\\PromptForUpdate", MB_YESNO | MB_ICONQUESTION) == IDYES)
                m_pDoc->m_bSendResultsPending = 1;
            // Loading is requested whatever the answer; the question decides only about sending.
            m_pDoc->m_bLoadResultsPending = 1;
        }
    }
    // The clock is stopped and both files are written while the dialog still runs; EndDialog comes
    // last.
    m_clock.Stop();
    m_pDoc->SaveDataFile();
    m_pDoc->SaveBackup();
    EndDialog(IDOK);
}

void CVerticalDataDlg::OnNextUp() {
    // Set before closing, so the flag is there once the modal run has ended. The wait window stays
    // up until a screen such as this one hides it on opening.
    m_pDoc->m_bNextUpQueued = 1;
    ShowWaitWindow(m_pParentWnd);
    OnCloseScreen();
}

// ---------------------------------------------------------------- other commands

void CVerticalDataDlg::UpdateDepthButton() {
    // HeightText needs somewhere to report exactness, but the button makes no use of it.
    bool exact = true;
    const CString depth = HeightText(Athlete().m_dDepth, &exact);
    SetDlgItemText(IDC_VERTICAL_DEPTH,
                   Format(u"%s: ", LoadText(u"\\Strings\\Dialogs\\VerticalData\\Depth", u"Depth")) + depth);
}

void CVerticalDataDlg::OnDepth() {
    // The button is still shown to a pole vaulter who is only being viewed, so the refusal has to
    // be made here.
    if (!m_bEntryAllowed) return;
    KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight)};
    request.athlete = m_nAthlete;
    request.mode = 8;  // the depth of an athlete
    if (KOpeners::Open(KWindow::DistancePicker, request) == IDOK) UpdateDepthButton();
}

void CVerticalDataDlg::OnConvertMark() {
    // Any system but English switches to English, and English to metric. Only the display changes;
    // the heights in the flight stay as they are.
    m_pDoc->m_nDisplaySystem = m_pDoc->m_nDisplaySystem != MeasureEnglish ? MeasureEnglish : MeasureMetric;
    const CCellRange sel = m_grid.GetSelectedRange();
    {
        CWaitCursor wait;
        FillGrid();
    }
    // The range is put back as it was, since the official's next entry goes to the selected cell.
    if (sel.IsValid()) m_grid.SetSelectedRange(sel);
    if (KFlightRef(m_nEvent, m_nRound, m_nFlight).Type(*m_pDoc) == EventTypePoleVault) UpdateDepthButton();
}

void CVerticalDataDlg::OnEditAthlete() {
    KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight)};
    request.athlete = m_nAthlete;
    request.mode = 1;  // edit
    if (KOpeners::Open(KWindow::AddEditAthlete, request) != IDOK) return;
    SetCaption(true);
    const CAthlete& a = Athlete();
    m_strAthleteInfo = Format(u"#%s,%s", a.m_strID, a.m_strAffiliation);
    SetDlgItemText(IDC_VERTICAL_ATHLETE, m_strAthleteInfo);
}

// Sends at the official's request, with the document's own flag telling whether the mark is new.
void CVerticalDataDlg::OnSendMark() { SendMarks(m_pDoc->m_bNewMark != 0, true); }

namespace {

// Mode 1 lets the official enter attempts; mode 0 only shows the athlete.
const bool provided = KOpeners::Provide(KWindow::VerticalData, [](KOpenRequest& request) {
    // The members must be set before DoModal, because OnInitDialog already reads the flight, the
    // athlete and the entry flag. A mode other than 1 opens for viewing.
    CVerticalDataDlg dlg(request.parent);
    AimAtFlight(dlg, request);
    dlg.m_nAthlete = request.athlete;
    dlg.m_bEntryAllowed = request.mode == 1 ? 1 : 0;
    return dlg.DoModal();
});

}  // namespace
