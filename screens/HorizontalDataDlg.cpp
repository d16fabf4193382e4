/*
 * Runs the entry screen of one athlete in a horizontal event, with a grid row for each attempt. A
 * cell's item data joins the index of its attempt with a flag saying whether it can be chosen, and
 * the commands work on the focus cell. In jumps the chosen column sets m_bWindMode, which steers
 * the buttons, the keypad and the device transfer. Entries are stored in the document's athlete,
 * after which RefreshAttempts redraws the grid from there, moves the selection and can update the
 * scoreboards. OnCloseScreen ends it all: it copies marks back from a combined final, raises the
 * pending flags and saves.
 */
#include "screens/HorizontalDataDlg.h"

#include <filesystem>
#include <system_error>

#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "links/Plugins.h"
#include "model/AttemptEntry.h"
#include "model/EventSettings.h"
#include "platform/Backend.h"
#include "platform/Texts.h"
#include "resources/EntryToolsIds.h"
#include "resources/HorizontalDataIds.h"
#include "resources/ShellIds.h"
#include "screens/AthleteClock.h"
#include "screens/EntryServices.h"
#include "links/ScoreboardCommands.h"
#include "shell/Openers.h"
#include "shell/WaitDlg.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 7;  // the header and six attempts
constexpr KColor kRed = RGB(255, 0, 0);

// The plug-in has to be loaded and not switched off in the store; WindGaugeOn follows the same
// rule.
bool LaserOn() { return theRanjorLibrary.IsLoaded() && !StoreBool(u"\\Ranjor\\DisablePlugin", false); }
bool WindGaugeOn() { return theWindLibrary.IsLoaded() && !StoreBool(u"\\Wind\\DisablePlugin", false); }
bool BoardsOn() { return theScoreboardLibrary.IsLoaded(); }

int Message(std::u16string_view key, unsigned type) { return ShowStoreMessage(key, type); }

double StoreFloat(std::u16string_view path) {
    // A missing registry or value reads as 0.0, which OnLaser takes as a control point that was
    // not set.
    if (!theRegistry) return 0.0;
    KRFloat* value = theRegistry->GetFloat(CString(path));
    return value ? value->GetValue() : 0.0;
}

}  // namespace

CHorizontalDataDlg::CHorizontalDataDlg(CDialog* parent)
    : CToolbarDialog(IDD_HORIZONTAL_DATA, parent, IDR_ATHLETE_DATA_TOOLBAR, DockTop), m_pParent(parent) {
    BindGrid(IDC_HDATA_GRID, m_grid);
    m_btnBoard.Attach(this, IDC_HDATA_BOARD);
    m_btnKeypad.Attach(this, IDC_HDATA_KEYPAD);
    m_btnLaser.Attach(this, IDC_HDATA_LASER);
    m_btnWind.Attach(this, IDC_HDATA_WIND);
    m_btnFoul.Attach(this, IDC_HDATA_FOUL);
    m_btnPass.Attach(this, IDC_HDATA_PASS);
    m_btnClear.Attach(this, IDC_HDATA_CLEAR);
    m_btnPhoto.Attach(this, IDC_HDATA_PHOTO);
    m_clock = std::make_unique<CAthleteClock>(*this, ClockHorizontal, IDC_HDATA_CLOCK, IDC_HDATA_INFO);

    OnCommandId(IDC_HDATA_KEYPAD, [this] { OnInput(); });
    OnCommandId(IDC_HDATA_LASER, [this] { OnLaser(); });
    // The wind button shares OnLaser with the laser button; m_bWindMode decides there which device
    // is read.
    OnCommandId(IDC_HDATA_WIND, [this] { OnLaser(); });
    OnCommandId(IDC_HDATA_FOUL, [this] { OnFoul(); });
    OnCommandId(IDC_HDATA_PASS, [this] { OnPass(); });
    OnCommandId(IDC_HDATA_CLEAR, [this] { OnClear(); });
    OnCommandId(IDC_HDATA_BOARD, [this] { OnJumpBoard(); });
    OnCommandId(IDC_HDATA_PHOTO, [this] { OnPhoto(); });
    OnCommandId(IDC_HDATA_CLOCK, [this] { m_clock->OnButton(); });
    OnCommandId(ID_RESET_ATHLETE_TIMER, [this] { m_clock->OnResetCommand(); });
    OnCommandId(ID_NEXT_UP_ATHLETE, [this] { OnNextUp(); });
    OnCommandId(ID_CLOSE_DATA, [this] { OnCloseScreen(); });
    OnCommandId(ID_CONVERT_MARK, [this] { OnConvertMark(); });
    OnCommandId(ID_CONVERSION_TABLE, [this] { OnConversionTable(); });
    OnCommandId(ID_EDIT_ATHLETE, [this] { OnEditAthlete(); });
    OnCommandId(ID_MARK_CONVERSION_UTILITY, [this] { OnMarkConversionUtility(); });
    OnCommandId(ID_RANJOR_COMPONENTS, [this] { OnMarkComponents(); });
    OnCommandId(ID_SEND_MARK_TO_SCOREBOARD, [this] { OnSendMark(); });
    OnCommandId(ID_SHOW_PIMBREL_IMAGE, [this] { OnShowImage(); });
    OnCommandId(ID_TEST_LASER_MEASURE, [this] { OnTestLaser(); });
    OnCommandId(ID_TEST_WIND_MEASURE, [this] { OnTestWind(); });
    OnCommandId(ID_SCOREBOARD_INIT, [] { ScoreboardCommands().RequestInitialize(); });
    OnCommandId(ID_SCOREBOARD_STOP, [] { ScoreboardCommands().Stop(); });
    OnCommandId(ID_SCOREBOARD_MESSAGE, [this] {
        if (!HasScoreboardManager()) return;
        KOpenRequest request{this, m_pDoc, Ref()};
        KOpeners::Open(KWindow::ScoreboardMessage, request);
    });
    OnCommandId(ID_SCOREBOARD_SEND_MESSAGE, [] { ScoreboardCommands().RequestSendMessage(); });

    // The laser item (and Alt+R) only while the athlete may have an entry.
    OnUpdateId(IDC_HDATA_LASER, [this](CCmdUI& ui) { ui.Enable(m_bEntryAllowed != 0); });
    OnUpdateId(ID_TEST_WIND_MEASURE, [this](CCmdUI& ui) {
        ui.Enable((Round().m_nType & (EventClassThrow | EventClassVertical)) == 0);
    });
    OnUpdateId(ID_MARK_CONVERSION_UTILITY, [](CCmdUI& ui) { ui.Enable(false); });
    // Components exist only for a laser measurement, so the item is off in wind mode, without the
    // laser, with a measure type other than 0, and on an attempt whose mark is still empty.
    OnUpdateId(ID_RANJOR_COMPONENTS, [this](CCmdUI& ui) {
        const CCellID cell = m_grid.GetFocusCell();
        if (cell.IsValid() && cell.row > 0) {
            const int attempt = cell.row - 1;
            const CAthlete& a = Athlete();
            if (attempt < a.m_marks.GetSize() && a.m_marks[attempt].m_dMark == MarkEmpty) {
                ui.Enable(false);
                return;
            }
        }
        ui.Enable(!m_bWindMode && LaserOn() && StoreInt(u"\\Ranjor\\MeasureType", 0) == 0);
    });
    for (int id : {ID_SEND_MARK_TO_SCOREBOARD, ID_SCOREBOARD_MESSAGE, ID_SCOREBOARD_SEND_MESSAGE,
                   ID_SCOREBOARD_INIT, ID_SCOREBOARD_STOP})
        OnUpdateId(id, [](CCmdUI& ui) { ui.Enable(BoardsOn()); });
    OnUpdateId(ID_SHOW_PIMBREL_IMAGE, [this](CCmdUI& ui) { ui.Enable(BoardsOn() && !Flight().IsCombinedFinal()); });
}

// Defined here so that m_clock is destroyed where CAthleteClock is a complete type.
CHorizontalDataDlg::~CHorizontalDataDlg() = default;

bool CHorizontalDataDlg::IsJump() { return (Round().m_nType & EventClassJump) != 0; }

bool CHorizontalDataDlg::OnInitDialog() {
    LoadMenu(IDR_ATHLETE_DATA);
    LoadAccelerators(IDR_ATHLETE_DATA);
    CToolbarDialog::OnInitDialog();
    // Takes down a wait window that is still up, such as the one OnNextUp shows before it closes
    // the screen.
    HideWaitWindow();
    ApplyTexts(*this);
    SetSmallIcon(IDR_MAINFRAME);
    for (int id : {IDC_HDATA_INFO, IDC_HDATA_CLOCK, IDC_HDATA_BOARD}) SetItemFont(id, theDialogFont);

    BuildTitle();
    // The display system lives in the document, so a conversion switched on in an earlier screen
    // would otherwise carry over to this athlete.
    m_pDoc->m_nDisplaySystem = Flight().m_nMeasureSystem;
    m_btnWind.ShowWindow(false);
    m_btnLaser.ShowWindow(false);
    const bool noShow = NotCheckedIn();
    // Has to be set before RefreshAttempts, which would otherwise bring the entry buttons up
    // through ShowMarkButtons.
    if (noShow) m_bEntryAllowed = 0;

    RefreshAttempts(false, true);

    if (noShow) {
        for (CCtl* c : std::initializer_list<CCtl*>{&m_btnKeypad, &m_btnLaser, &m_btnFoul, &m_btnPass, &m_btnClear,
                                                    &m_btnBoard, &m_btnPhoto})
            c->ShowWindow(false);
        ShowDlgItem(IDC_HDATA_CLOCK, false);
    } else {
        if (IsJump())
            SetBoardText();
        else
            m_btnBoard.ShowWindow(false);
        m_btnPhoto.ShowWindow(StoreBool(u"\\General\\EnablePimbrel", false) && !Flight().IsCombinedFinal());
    }
    m_clock->Start(m_pDoc, m_nEvent, m_nRound, m_nFlight, !noShow);
    if (!m_bEntryAllowed) {
        for (CCtl* c : std::initializer_list<CCtl*>{&m_btnKeypad, &m_btnPass, &m_btnFoul, &m_btnClear, &m_btnLaser,
                                                    &m_btnWind})
            c->ShowWindow(false);
    } else if (Flight().IsJumpOff()) {
        // A jump-off has no pass; ShowMarkButtons keeps to the same rule when it shows the buttons
        // again.
        m_btnPass.ShowWindow(false);
    }
    m_bWindMode = 0;
    // The request OnNextUp left in the document is used up once this screen is open.
    m_pDoc->m_bNextUpQueued = false;
    SetDlgItemText(IDC_HDATA_INFO, m_strInfo);
    return true;
}

// Fills the caption and m_strInfo. The caller has to put m_strInfo into its control, as
// OnInitDialog and OnEditAthlete do. A comma is added only when there is a second part, so an
// athlete with one name shows no stray comma.
void CHorizontalDataDlg::BuildTitle() {
    const CAthlete& a = Athlete();
    CString name;
    if (StoreBool(u"\\General\\ShowNameLastFirst", true)) {
        name = a.m_strLastName;
        if (!a.m_strFirstName.empty()) name += u"," + a.m_strFirstName;
    } else {
        name = a.m_strFirstName;
        if (!a.m_strLastName.empty()) name += u"," + a.m_strLastName;
    }
    SetWindowText(Ref().Event(*m_pDoc).m_strName + u" - " + name);
    m_strInfo = u"#" + a.m_strID;
    if (!a.m_strAffiliation.empty()) m_strInfo += u"," + a.m_strAffiliation;
}

// ---------------------------------------------------------------- the grid

void CHorizontalDataDlg::BuildGrid() {
    // Rebuilds the grid from the athlete's marks and discards the item data, including the flags
    // for cells that can be chosen; RefreshAttempts sets those again afterwards.
    const int cols = IsJump() ? 3 : 2;
    m_grid.DeleteAllItems();
    m_grid.SetColumnCount(cols);
    m_grid.SetRowCount(kRows);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(0);
    m_grid.SetEditable(false);
    m_grid.EnableSelection(true);
    m_grid.SetGridLines(GVL_HORZ);
    m_grid.SetFont(theDialogFont);
    m_grid.SetItemText(0, 0, u"#");
    m_grid.SetItemText(0, 1, LoadText(u"\\Strings\\Dialogs\\HorizontalData\\Mark", u"Mark"));
    if (cols == 3) m_grid.SetItemText(0, 2, LoadText(u"\\Strings\\Dialogs\\HorizontalData\\Wind", u"Wind"));
    const double shares[3] = {0.15, 0.5, 0.35};
    const int width = m_grid.GetClientWidth();
    // The shares are meant for three columns; without the wind column the last 35 percent of the
    // width stays empty.
    for (int c = 0; c < cols; ++c) m_grid.SetColumnWidth(c, int(width * shares[c]));
    const int marks = Athlete().m_marks.GetSize();
    for (int r = 1; r < kRows; ++r) {
        // Column 0 holds the row's attempt index whether or not there is a mark, and EnterCode and
        // OnClear rely on that. The other columns do so only for existing marks: with two marks,
        // rows 1 and 2 carry 0 and 1 and the later rows kNoAttempt.
        m_grid.SetItemData(r, 0, uint32_t(r - 1));
        for (int c = 1; c < cols; ++c) m_grid.SetItemData(r, c, r - 1 < marks ? uint32_t(r - 1) : kNoAttempt);
    }
}

void CHorizontalDataDlg::FillTexts() {
    const int cols = m_grid.GetColumnCount();
    const CAthlete& a = Athlete();
    const CTSFlight& flight = Flight();
    const CHorizontalEvent& h = flight.m_horizontal;
    for (int r = 1; r < kRows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Clearing comes first because the rows may be kept from an earlier fill, and the text
            // of a removed attempt would stay.
            m_grid.SetItemText(r, c, u"");
            m_grid.SetItemFgColour(r, c);
        }
    if (a.m_nStatus == StatusNotCheckedIn) {
        m_grid.SetItemText(1, 1, LoadText(u"\\Strings\\MarkTypes\\NoShow", u"DNS"));
        return;
    }
    const int marks = a.m_marks.GetSize();
    const uint32_t type = Round().m_nType;
    for (int r = 1; r < kRows; ++r) {
        const int attempt = r - 1;
        // Numbers appear only on the attempts the phase grants. With three qualifying and three
        // final attempts, rows 1 to 3 are numbered before the final phase and rows 1 to 6 in it.
        bool allowed = false;
        if (h.m_bFinalPhase)
            allowed = attempt < h.m_nQualifyAttempts + h.m_nFinalAttempts;
        else if (h.m_nQualifyAttempts > 0)
            allowed = attempt < h.m_nQualifyAttempts;
        m_grid.SetItemText(r, 0, allowed ? Format(u"%d", r) : CString());
        for (int c = 1; c < cols; ++c) {
            const uint32_t v = Value(r, c);
            // No attempt, or one past the athlete's marks: a blank.
            if (v == kNoAttempt || int(v) >= marks) {
                m_grid.SetItemText(r, c, u" ");
                continue;
            }
            const CMark& stored = a.m_marks[int(v)];
            if (c == 1) {
                // An attempt can have a wind reading before it has a mark; its mark cell keeps the
                // blank from the clearing above.
                if (stored.m_dMark == MarkEmpty) continue;
                // The conversion works on a copy, so the stored mark keeps the units it was
                // measured in.
                CMark shown = stored;
                bool exact = true;
                if (m_pDoc->m_nDisplaySystem != flight.m_nMeasureSystem)
                    exact = shown.ConvertUnits(m_pDoc->m_nDisplaySystem, type);
                CString text;
                shown.ToText(text, type, m_pDoc->m_nDisplaySystem, 0, m_pDoc->m_bRulebookFlag != 0, 1, false);
                m_grid.SetItemText(r, c, text);
                KFont font = m_grid.GetFont();
                // Red and bold warn that a metric mark is shown converted and the conversion was
                // not exact. The font is set in both cases, so that a bold cell goes back to
                // normal when the display does.
                const bool red = flight.m_nMeasureSystem == MeasureMetric && !exact;
                font.weight = red ? FW_BOLD : FW_NORMAL;
                m_grid.SetItemFont(r, c, font);
                m_grid.SetItemFgColour(r, c, red ? kRed : RGB(0, 0, 0));
            } else {
                CString text;
                stored.WindToText(text, false, true, false, false);
                m_grid.SetItemText(r, c, text);
            }
        }
    }
}

void CHorizontalDataDlg::RefreshAttempts(bool keepRows, bool send) {
    // Keeping the rows keeps the links between cells and attempts, which suits callers that
    // maintain them by hand. OnInput asks for a rebuild instead, because the keypad may have added
    // a mark.
    if (!keepRows) BuildGrid();
    const int cols = m_grid.GetColumnCount();
    // This lasts only for an athlete who is not checked in, where the method returns early;
    // otherwise the loop below sets the flags of every row anew.
    for (int c = 1; c < cols; ++c) m_grid.SetItemData(1, c, m_grid.GetItemData(1, c) | kCellSelectable);
    CAthlete& a = Athlete();
    const int marks = a.m_marks.GetSize();
    m_nLastMarkRow = marks > 0 ? std::min(marks, kRows - 1) : 1;
    FillTexts();
    if (a.m_nStatus == StatusNotCheckedIn) return;

    const CHorizontalEvent& h = Flight().m_horizontal;
    int start = 1;
    // The end is exclusive: with two marks it is 4, so rows 1 to 3 can be chosen, the third being
    // the next attempt.
    int end = std::min(marks + 2, kRows);
    if (h.m_bFinalPhase && h.m_nQualifyAttempts > 0) {
        // In the final phase the qualifying attempts are locked. After three of them start is 4,
        // and with three marks end is 5, so row 4 alone is open.
        start = 1 + h.m_nQualifyAttempts;
    } else if (h.m_bFinalPhase) {
        // With all final attempts used, the range stops at the last of them instead of offering
        // one more row.
        if (marks == h.m_nFinalAttempts) end = 1 + h.m_nFinalAttempts;
    } else if (h.m_nQualifyAttempts > 0) {
        // Only up to the attempt after the athlete's last mark: a row
        // further on would stand for an attempt outside the marks.
        end = std::min(end, 1 + h.m_nQualifyAttempts);
    }
    for (int r = 1; r < kRows; ++r)
        for (int c = 1; c < cols; ++c) {
            // The flag is taken out and put back by range, leaving the attempt index in the same
            // word untouched.
            uint32_t data = m_grid.GetItemData(r, c) & ~kCellSelectable;
            if (r >= start && r < end) data |= kCellSelectable;
            m_grid.SetItemData(r, c, data);
        }

    const bool attemptsLeft = h.m_bFinalPhase ? marks < h.m_nQualifyAttempts + h.m_nFinalAttempts
                                              : marks < h.m_nQualifyAttempts;
    // The selection moves only while there is something left to enter or a mark has just come in;
    // otherwise it stays where the official put it.
    if ((attemptsLeft && a.m_nStatus != StatusFinished) || m_pDoc->m_bNewMark) {
        m_bWindMode = 0;
        int row = 1;
        if (marks > 0) {
            // A new mark, or one still empty, keeps the selection on its own row. Otherwise it
            // goes on to the next: with two complete marks, row 3, and never past the last row of
            // the grid.
            if (m_pDoc->m_bNewMark || a.m_marks[marks - 1].m_dMark == MarkEmpty)
                row = m_nLastMarkRow;
            else
                row = std::min(marks + 1, kRows - 1);
        }
        SelectCell(row, 1);
        ShowMarkButtons();
    }
    if (send && BoardsOn()) {
        // Read after the selection has moved, so the scoreboards are told the attempt that is
        // chosen now; -1 stands for no cell.
        const CCellID focus = m_grid.GetFocusCell();
        m_pDoc->SendMarksToScoreboards(m_pDoc->m_bNewMark != 0, false, focus.IsValid() ? focus.row - 1 : -1, -1,
                                       m_nEvent, m_nRound, m_nFlight, m_nAthlete);
    }
    // Used up here, after it has steered both the selection and the message to the scoreboards.
    // Whoever stores a mark has to set it before calling this method.
    m_pDoc->m_bNewMark = false;
}

void CHorizontalDataDlg::SelectCell(int row, int col) {
    m_grid.SetSelectedRange(row, col, row, col);
    m_grid.SetFocusCell(row, col);
}

void CHorizontalDataDlg::SelectLastMark() {
    const int marks = Athlete().m_marks.GetSize();
    SelectCell(marks > 0 ? std::min(marks, kRows - 1) : 1, 1);
}

void CHorizontalDataDlg::ShowMarkButtons() {
    // Refreshes and cell changes call this without asking, so the check here is what keeps the
    // buttons hidden when no entry is allowed.
    if (!m_bEntryAllowed) return;
    m_btnFoul.ShowWindow(true);
    m_btnPass.ShowWindow(!Flight().IsJumpOff());
    const bool laser = LaserOn();
    m_btnLaser.ShowWindow(laser);
    if (laser) m_btnWind.ShowWindow(false);
}

void CHorizontalDataDlg::ShowWindButtons() {
    if (!m_bEntryAllowed) return;
    // Fouls, passes and the laser concern the mark, so they go while a wind cell is chosen.
    m_btnFoul.ShowWindow(false);
    m_btnPass.ShowWindow(false);
    m_btnLaser.ShowWindow(false);
    m_btnWind.ShowWindow(WindGaugeOn());
}

bool CHorizontalDataDlg::IsCellChoosable(int row, int col) {
    // The bounds come first, as the item data may be read only for a cell that exists; the header
    // row and the number column are never choosable.
    if (row < 1 || row >= m_grid.GetRowCount() || col < 1 || col >= m_grid.GetColumnCount()) return false;
    if (col == 2 && !IsJump()) return false;
    return (m_grid.GetItemData(row, col) & kCellSelectable) != 0;
}

void CHorizontalDataDlg::ApplyMode(int row, int col) {
    if (!IsCellChoosable(row, col)) {
        m_grid.ClearSelection();
        return;
    }
    // Other events have no wind column, so their mode stays on marks and the buttons need no
    // change.
    if (!IsJump()) return;
    if (col == 1) {
        ShowMarkButtons();
        m_bWindMode = 0;
    } else {
        ShowWindButtons();
        m_bWindMode = 1;
    }
}

void CHorizontalDataDlg::OnNotify(int id, KNotify& notify) {
    if (id == IDC_HDATA_GRID) {
        if (notify.code == NM_CLICK) ApplyMode(notify.row, notify.col);
        // The arrow keys move only onto cells a click could choose, and
        // the mode follows the cell as after a click.
        if (notify.code == GVN_SELCHANGING) notify.result = IsCellChoosable(notify.row, notify.col) ? 0 : 1;
        // A move by keyboard reports no click, so the mode has to be set from this notification as
        // well.
        if (notify.code == GVN_SELCHANGED) ApplyMode(notify.row, notify.col);
    }
    CToolbarDialog::OnNotify(id, notify);
}

bool CHorizontalDataDlg::NeedFocusCell(CCellID* cell) {
    *cell = m_grid.GetFocusCell();
    // The header row does not count as a choice. The message is shown here, so callers just return
    // on false.
    if (!cell->IsValid() || cell->row < 1) {
        Message(u"\\Strings\\Alerts\\MakeSelection", MB_OK);
        return false;
    }
    return true;
}

bool CHorizontalDataDlg::IsWritableAttempt(int attempt) {
    // The index equal to the number of marks is the next attempt and is allowed. With two marks 0
    // to 2 pass; 3 would leave a gap in the list.
    return attempt >= 0 && attempt <= Athlete().m_marks.GetSize();
}

// ---------------------------------------------------------------- entries

void CHorizontalDataDlg::OnInput() {
    if (!m_bEntryAllowed) return;
    CCellID cell;
    if (!NeedFocusCell(&cell)) return;
    const int attempt = cell.row - 1;
    if (!IsWritableAttempt(attempt)) return;
    const CAthlete& a = Athlete();
    // An attempt that does not exist yet is fresh, as is one whose wind or mark, whichever is
    // being entered, has no value.
    bool fresh = true;
    if (attempt < a.m_marks.GetSize())
        fresh = cell.col == 2 ? a.m_marks[attempt].m_dWind == WindNone : a.m_marks[attempt].m_dMark == MarkEmpty;
    KOpenRequest request{this, m_pDoc, Ref()};
    request.athlete = m_nAthlete;
    request.attempt = attempt;
    // The mode is a set of bits: 1 for a wind entry and 2 for a fresh one, so a first wind reading
    // opens the keypad with 3. OnLaser adds 4 for a value from the gauge.
    request.mode = (m_bWindMode ? 1 : 0) | (fresh ? 2 : 0);
    KOpeners::Open(KWindow::Keypad, request);
    if (m_bWindMode && WindControllerWanted()) SendWindAfterMark(attempt);
    // The marks go back to the athlete's own flight before the refresh reports them to the
    // scoreboards.
    CopyBack();
    RefreshAttempts(false, true);
}

// True only when the gauge is on, the connection type is not 0 and the module type is 2; OnInput
// and OnLaser then open a second transfer once the wind is stored.
bool CHorizontalDataDlg::WindControllerWanted() {
    return WindGaugeOn() && StoreInt(u"\\Wind\\Communication\\ConnectionType", 0) != 0 &&
           StoreInt(u"\\Wind\\ModuleType", 0) == 2;
}

void CHorizontalDataDlg::SendWindAfterMark(int attempt) {
    KOpenRequest request{this, m_pDoc, Ref()};
    request.athlete = m_nAthlete;
    request.attempt = attempt;
    request.mode = HorizontalTransferWindAfterMark;
    KOpeners::Open(KWindow::Transfer, request);
}

// Takes a mark from the laser or a wind from the gauge. The attempt is prepared before the
// transfer window opens, and everything prepared is undone if no reading comes.
void CHorizontalDataDlg::OnLaser() {
    if (!m_bEntryAllowed) return;
    CCellID cell;
    if (!NeedFocusCell(&cell)) return;
    if (m_bWindMode && StoreInt(u"\\Wind\\ModuleType", 0) == 0) {
        Message(u"\\Strings\\Alerts\\NoWindModuleSelected", MB_OK);
        return;
    }
    if (cell.col <= 0) return;
    if (!IsWritableAttempt(cell.row - 1)) return;
    // Measure type 1 skips the checks of circle, board and control points below.
    const bool measureType1 = StoreInt(u"\\Ranjor\\MeasureType", 0) == 1;
    if (!m_bWindMode && !IsJump()) {
        // A radius of -1.0 means not set. This message and the ones below only inform; the
        // measurement goes on afterwards.
        if (Flight().m_horizontal.m_dCircleRadius == -1.0 && !measureType1)
            Message(u"\\Strings\\Alerts\\CircleRadiusNotSet", MB_OK);
    } else if (!m_bWindMode) {
        // The question about the board comes first, so that the checks below see the board just
        // chosen.
        if (StoreBool(u"\\Ranjor\\PromptJump", true)) OnJumpBoard();
        if (!measureType1) {
            const CTSFlight& flight = Flight();
            const bool ownBoards = StoreInt(u"\\Ranjor\\CalibrationType", 0) != 0;
            const KTakeOffBoard board = TakeOffBoard();
            // The first board is checked through the near and far control points, where a zero
            // distance in either counts as not set. Any other board needs an offset that is not
            // zero.
            if (board.index != 0) {
                if (float(board.offset) == 0.0f) Message(u"\\Strings\\Alerts\\BoardOffsetNotSet", MB_OK);
            } else {
                bool unset;
                if (ownBoards)
                    unset = flight.m_horizontal.m_near.m_dHorizDist == 0 || flight.m_horizontal.m_far.m_dHorizDist == 0;
                else
                    unset = StoreFloat(u"\\Ranjor\\Control\\Near\\HorizDist") == 0 ||
                            StoreFloat(u"\\Ranjor\\Control\\Far\\HorizDist") == 0;
                if (unset) Message(u"\\Strings\\Alerts\\ControlsNotSet", MB_OK);
            }
        }
    }

    CAthlete& a = Athlete();
    bool appended = false;
    // The transfer works on an existing attempt, so a row without one gets an empty mark first;
    // appended remembers that it has to go again if the reading fails.
    if (Value(cell.row, 1) == kNoAttempt) {
        a.m_marks.Add(CMark());
        appended = true;
    }
    const int attempt = cell.row - 1;
    // The cells are tied to the attempt and lose their selectable flag here. Every way out below
    // sets the flag again, through RefreshAttempts or directly.
    for (int c = 1; c < m_grid.GetColumnCount(); ++c) m_grid.SetItemData(cell.row, c, uint32_t(attempt));
    // Only a measured or coded mark needs the question. After a no the refresh gives the row its
    // flags back and the old mark stays.
    if (!m_bWindMode && !appended && a.m_marks[attempt].m_dMark != MarkEmpty) {
        if (Message(u"\\Strings\\Alerts\\MarkExists", MB_YESNO | MB_ICONQUESTION) != IDYES) {
            RefreshAttempts(true, false);
            return;
        }
    }
    const double oldWind = a.m_marks[attempt].m_dWind;
    KOpenRequest request{this, m_pDoc, Ref()};
    request.athlete = m_nAthlete;
    request.attempt = attempt;
    if (m_bWindMode) {
        // The old wind is cleared so that a new reading can be told from none once the window has
        // closed; oldWind is kept for putting it back.
        a.m_marks[attempt].m_dWind = WindNone;
        request.mode = HorizontalTransferWind;
    } else {
        request.mode = HorizontalTransferLaserMark;
    }
    const int result = KOpeners::Open(KWindow::Transfer, request);
    // Looked up again instead of using a, since the document may have changed while the transfer
    // window was open.
    CAthlete& now = Athlete();
    // A reading that did not come (cancelled, failed, or no transfer
    // window) leaves no new mark, and a wind run gives the attempt its
    // wind back.
    const bool windRead = m_bWindMode && result == IDOK && attempt < now.m_marks.GetSize() &&
                          now.m_marks[attempt].m_dWind != WindNone;
    // A wind run that ends with IDOK but left no wind counts as failed too.
    if (result != IDOK || (m_bWindMode && !windRead)) {
        if (m_bWindMode && attempt < now.m_marks.GetSize()) now.m_marks[attempt].m_dWind = oldWind;
        // The mark is removed only if this call added it and it is still the last one, so that no
        // other attempt is lost.
        if (appended && now.m_marks.GetSize() == attempt + 1) now.m_marks.RemoveAt(attempt);
        if (attempt >= now.m_marks.GetSize()) {
            // Without the attempt the whole row goes back to kNoAttempt, since an index left
            // behind would point past the marks. If the attempt stays but has no wind, only its
            // wind cell is released.
            for (int c = 1; c < m_grid.GetColumnCount(); ++c)
                m_grid.SetItemData(cell.row, c, kNoAttempt | kCellSelectable);
        } else if (now.m_marks[attempt].m_dWind == WindNone && m_grid.GetColumnCount() > 2) {
            m_grid.SetItemData(cell.row, 2, kNoAttempt | kCellSelectable);
        }
        // The row stays one the official can choose.
        for (int c = 1; c < m_grid.GetColumnCount(); ++c)
            m_grid.SetItemData(cell.row, c, m_grid.GetItemData(cell.row, c) | kCellSelectable);
        // After a cancel the marks are as before and the texts still fit, so no redraw is needed.
        if (result != IDOK) return;
        RefreshAttempts(true, false);
        return;
    }
    if (m_bWindMode) {
        // The keypad stores and logs the gauge's reading and closes at once.
        KOpenRequest keypad{this, m_pDoc, Ref()};
        keypad.athlete = m_nAthlete;
        keypad.attempt = attempt;
        keypad.mode = 1 | 4;  // wind entry, from the gauge
        KOpeners::Open(KWindow::Keypad, keypad);
        if (WindControllerWanted()) SendWindAfterMark(attempt);
    }
    CopyBack();
    RefreshAttempts(true, true);
}

void CHorizontalDataDlg::EnterCode(double code) {
    // Stores a code in place of a distance. RecordMark does the storing; what follows brings the
    // grid and the document's flags into line.
    if (!m_bEntryAllowed) return;
    CCellID cell;
    if (!NeedFocusCell(&cell)) return;
    const int attempt = cell.row - 1;
    if (!IsWritableAttempt(attempt)) return;
    RecordMark(*m_pDoc, Ref(), m_nAthlete, attempt, code, KEntrySource::Hand);
    // Column 0 holds the attempt index of the row. It is copied into the chosen cell and the one
    // to its right, so that mark and wind both point to the new attempt while their selectable
    // flags stay.
    const uint32_t value = m_grid.GetItemData(cell.row, 0);
    m_grid.SetItemData(cell.row, cell.col, value | (m_grid.GetItemData(cell.row, cell.col) & kCellSelectable));
    if (cell.col + 1 < m_grid.GetColumnCount())
        m_grid.SetItemData(cell.row, cell.col + 1,
                           value | (m_grid.GetItemData(cell.row, cell.col + 1) & kCellSelectable));
    // Set before the refresh, which uses it to keep the selection on this mark and to tell the
    // scoreboards that it is new, and then clears it.
    m_pDoc->m_bNewMark = true;
    RefreshAttempts(true, true);
    SelectLastMark();
    m_pDoc->m_bRecomputeUp = true;
}

void CHorizontalDataDlg::OnClear() {
    if (!m_bEntryAllowed) return;
    CCellID cell;
    if (!NeedFocusCell(&cell)) return;
    CAthlete& a = Athlete();
    // Nothing to clear: no marks, the number column, or a cell not tied to an attempt.
    if (a.m_marks.IsEmpty() || cell.col < 1 || Value(cell.row, cell.col) == kNoAttempt) return;
    const int attempt = int(Value(cell.row, 0));
    // Only the last attempt can be cleared, since removing an earlier one would move the later
    // ones up. With three marks, index 2 is accepted while 0 and 1 bring the message.
    if (attempt + 1 < a.m_marks.GetSize()) {
        Message(u"\\Strings\\Alerts\\DeleteLastMark", MB_OK);
        return;
    }
    if (attempt >= a.m_marks.GetSize()) return;
    CMark& mark = a.m_marks[attempt];
    // In wind mode the mark stays. Clearing a mark takes its wind along, because a reading without
    // its jump means nothing.
    if (m_bWindMode) {
        mark.m_dWind = WindNone;
    } else {
        mark.m_dMark = MarkEmpty;
        mark.m_dWind = WindNone;
    }
    // An attempt left with neither mark nor wind is removed, and this includes one that had only a
    // wind. The row's cells are released but can still be chosen for a new entry.
    if (mark.m_dMark == MarkEmpty) {
        for (int c = 1; c < m_grid.GetColumnCount(); ++c)
            m_grid.SetItemData(cell.row, c, kNoAttempt | kCellSelectable);
        // The reference mark points into this list and must not be used from here on.
        a.m_marks.RemoveAt(attempt);
        // Taking back a mark undoes what the mark decided, nothing more: a
        // finished athlete competes again, a retired one stays retired,
        // and the qualification is decided again from the marks left.
        if (!m_bWindMode) {
            if (a.m_nStatus == StatusFinished) {
                a.m_nStatus = StatusCheckedIn;
                m_pDoc->m_bRebuildOrder = true;
            }
            if (Flight().m_bQualifyingMark) m_pDoc->UpdateQualification(m_nEvent, m_nRound, m_nFlight, m_nAthlete);
        }
    }
    m_pDoc->m_bRecomputeUp = true;
    RefreshAttempts(true, false);
    // The refresh may have moved the selection; the official stays on the cell just cleared and
    // can enter it again.
    SelectCell(cell.row, cell.col);
}

// ---------------------------------------------------------------- other commands

void CHorizontalDataDlg::OnConvertMark() {
    // Switches only what the grid shows; the stored marks keep the flight's units.
    m_pDoc->m_nDisplaySystem = m_pDoc->m_nDisplaySystem != MeasureEnglish ? MeasureEnglish : MeasureMetric;
    // Saved before the refresh, which may choose another cell, and put back after it, so that
    // switching units does not move the official.
    const CCellRange range = m_grid.GetSelectedRange();
    const CCellID focus = m_grid.GetFocusCell();
    CWaitCursor wait;
    RefreshAttempts(true, false);
    if (range.IsValid()) m_grid.SetSelectedRange(range);
    else m_grid.ClearSelection();
    if (focus.IsValid()) m_grid.SetFocusCell(focus);
}

void CHorizontalDataDlg::OnConversionTable() {
    KOpenRequest request{this, m_pDoc, Ref()};
    KOpeners::Open(KWindow::ConversionTable, request);
}

void CHorizontalDataDlg::OnMarkConversionUtility() {
    KOpenRequest request{this, m_pDoc, Ref()};
    KOpeners::Open(KWindow::MarkConversion, request);
}

void CHorizontalDataDlg::OnEditAthlete() {
    KOpenRequest request{this, m_pDoc, Ref()};
    request.athlete = m_nAthlete;
    request.mode = 1;
    if (KOpeners::Open(KWindow::AddEditAthlete, request) != IDOK) return;
    BuildTitle();
    SetDlgItemText(IDC_HDATA_INFO, m_strInfo);
}

void CHorizontalDataDlg::OnJumpBoard() {
    KOpenRequest request{this, m_pDoc, Ref()};
    request.athlete = m_nAthlete;
    request.mode = 0;  // the athlete's index in the flight
    if (KOpeners::Open(KWindow::BoardPicker, request) == IDOK) SetBoardText();
}

CHorizontalDataDlg::KTakeOffBoard CHorizontalDataDlg::TakeOffBoard() {
    const CTSFlight& flight = Flight();
    // The boards come either from the flight or from the configuration, and the same setting has
    // to decide both the count and the lookup.
    const bool ownBoards = StoreInt(u"\\Ranjor\\CalibrationType", 0) != 0;
    // A board the flight or the configuration does not have (an old file,
    // a shorter board table, no choice in the picker) is the first board.
    KTakeOffBoard board;
    board.index = Athlete().m_nBoard;
    const int count = ownBoards ? flight.m_horizontal.m_boards.GetSize() : CJumpBoardInfo::GetBoardCount();
    if (board.index < 0 || board.index >= count) board.index = 0;
    if (ownBoards) {
        // Tested again because index 0 is also the fallback for an empty table, where there is no
        // first board to read.
        if (board.index < flight.m_horizontal.m_boards.GetSize()) {
            board.name = flight.m_horizontal.m_boards[board.index].m_strName;
            board.offset = flight.m_horizontal.m_boards[board.index].m_dOffset;
        }
    } else if (KRGroup* g = CJumpBoardInfo::GetBoard(board.index)) {
        if (KRString* s = g->GetString(u"Name")) board.name = s->GetValue();
        if (KRFloat* f = g->GetFloat(u"Offset")) board.offset = f->GetValue();
    }
    return board;
}

void CHorizontalDataDlg::SetBoardText() {
    const KTakeOffBoard board = TakeOffBoard();
    CString text = board.name;
    // The first board shows its name alone. For the others the offset goes through a temporary
    // mark, so that it appears in the flight's units and format.
    if (board.index != 0) {
        CMark m;
        m.m_dMark = board.offset;
        CString o;
        m.ToText(o, Round().m_nType, Flight().m_nMeasureSystem, 0, false, 2, false);
        text = board.name + u" (+" + o + u")";
    }
    m_btnBoard.SetWindowText(text);
}

CString CHorizontalDataDlg::PhotoPath(const CString& folder, int event, int round, int flight, const CString& athleteId,
                                      int attempt) {
    // The ID comes from the results server or is typed: it names a file of
    // the photo folder and nothing else.
    CString id;
    // Separators, colons and control characters become underscores, so the ID "A/1" gives "A_1".
    for (char16_t ch : athleteId) id += (ch < 0x20 || ch == u'/' || ch == u'\\' || ch == u':') ? u'_' : ch;
    // The search starts over after each replacement until no pair of dots is left: "a...b" becomes
    // "a__.b".
    for (size_t at; (at = id.find(u"..")) != CString::npos;) id.replace(at, 2, u"__");
    // Event 12, round 1, flight 2, ID 45 and attempt 3 give "12-1-2_45_3.jpg".
    const CString name = Format(u"%d-%d-%d_%s_%d.jpg", event, round, flight, id.c_str(), attempt);
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::path(ToUtf8(folder)), ec);
    if (ec || folder.empty()) return CString();
    const fs::path file = fs::weakly_canonical(base / fs::path(ToUtf8(name)), ec);
    // Both paths are resolved first, links included, so a file that ends up outside the photo
    // folder gives an empty string.
    if (ec || file.parent_path() != base) return CString();
    return FromUtf8(file.string());
}

void CHorizontalDataDlg::OnPhoto() {
    CCellID cell;
    if (!NeedFocusCell(&cell)) return;
    // The photo is named by the attempt's number counted from 1, which is the grid row itself. An
    // empty path or a missing file ends the command without a message.
    const CString folder = StoreText(u"\\General\\PimbrelDirectory", u"C:\\Oxil");
    const CString path = PhotoPath(folder, Ref().Event(*m_pDoc).m_nNumber, Round().m_nNumber, Flight().m_nNumber,
                                   Athlete().m_strID, cell.row);
    if (path.empty()) return;
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(ToUtf8(path)), ec)) return;
    ShellOpenFile(path, StoreText(u"\\General\\InputDirectory"));
}

void CHorizontalDataDlg::OnMarkComponents() {
    CCellID cell;
    if (!NeedFocusCell(&cell)) return;
    if (m_bWindMode) return;
    if (Value(cell.row, 1) == kNoAttempt) {
        Message(u"\\Strings\\Alerts\\MakeSelection", MB_OK);
        return;
    }
    const int attempt = int(Value(cell.row, 0));
    if (attempt >= Athlete().m_marks.GetSize()) return;
    const CMark& m = Athlete().m_marks[attempt];
    // Passes, fouls and no-marks have no measurement behind them. A positive mark whose target
    // distance and angle are both zero has none either, as when it was typed in.
    const bool code = m.m_dMark == MarkPass || m.m_dMark == MarkFoul || m.m_dMark == MarkNoMark;
    const bool unmeasured = m.m_dMark > 0 && m.m_target.m_dHorizDist == 0 && m.m_target.m_nHorizAngle == 0;
    if (code || unmeasured) {
        Message(u"\\Strings\\Alerts\\CantShowMarkComponents", MB_OK);
        return;
    }
    KOpenRequest request{this, m_pDoc, Ref()};
    request.athlete = m_nAthlete;
    request.attempt = attempt;
    KOpeners::Open(KWindow::LaserComponents, request);
}

void CHorizontalDataDlg::OnSendMark() {
    CCellID cell;
    if (!NeedFocusCell(&cell)) return;
    // The focus may be on the number column, which is tied to an attempt even without a mark, so
    // the mark column is asked instead.
    const bool shown = !Athlete().m_marks.IsEmpty() && cell.col >= 0 && Value(cell.row, std::max(cell.col, 1)) != kNoAttempt;
    m_pDoc->SendMarksToScoreboards(shown, true, cell.row - 1, -1, m_nEvent, m_nRound, m_nFlight, m_nAthlete);
}

void CHorizontalDataDlg::OnShowImage() {
    if (!HasScoreboardManager()) return;
    CCellID cell;
    if (!NeedFocusCell(&cell)) return;
    std::vector<int> entries;
    if (!Flight().IsCombinedFinal()) {
        // Flight and athlete share one number, the flight above the low eight bits: flight 2 and
        // athlete 5 give 517.
        entries.push_back(m_nFlight << 8 | m_nAthlete);
    } else {
        const CTSRound& round = Round();
        const CAthlete& me = Athlete();
        // A combined final holds the athlete a second time, so the entry is looked up in the other
        // flights, and the first match is enough. If there is none the list stays empty.
        for (int f = 0; f < round.m_flights.GetSize() && entries.empty(); ++f) {
            if (f == m_nFlight) continue;
            const CTSFlight& other = round.m_flights[f];
            for (int i = 0; i < other.m_athletes.GetSize(); ++i)
                if (other.m_athletes[i].IsSamePerson(me)) {
                    entries.push_back(f << 8 | i);
                    break;
                }
        }
    }
    ScoreboardCommands().ShowAthleteImage(m_nEvent, m_nRound, m_nFlight, entries, Flight().m_nMeasureSystem, cell.row - 1);
}

void CHorizontalDataDlg::OnTestLaser() {
    CString result;
    // The result is only shown in the message; no attempt of the athlete is changed here. The wind
    // test works the same way.
    m_pDoc->TestLaserMeasurement(this, m_nEvent, m_nRound, m_nFlight, result);
    const CString key = u"\\Strings\\Dialogs\\HorizontalData\\TestMeasureResults";
    AppMessageBox(LoadText(key, u"Test Laser Measure Results: ") + result, MB_OK | MB_ICONINFORMATION, key);
}

void CHorizontalDataDlg::OnTestWind() {
    CString result;
    m_pDoc->TestWindMeasurement(this, m_nEvent, m_nRound, m_nFlight, result);
    const CString key = u"\\Strings\\Dialogs\\HorizontalData\\TestWindResults";
    AppMessageBox(LoadText(key, u"Test Wind Measure Results: ") + result, MB_OK | MB_ICONINFORMATION, key);
}

// ---------------------------------------------------------------- closing

void CHorizontalDataDlg::CopyBack() {
    // A combined final holds its own copy of each athlete, so the marks are copied to the same
    // person in the first other flight that has them. In an ordinary flight there is nothing to
    // do.
    CTSFlight& flight = Flight();
    if (!flight.IsCombinedFinal()) return;
    CTSRound& round = Round();
    const CAthlete& me = Athlete();
    for (int f = 0; f < round.m_flights.GetSize(); ++f) {
        CTSFlight& other = round.m_flights[f];
        if (other.m_nNumber == FlightCombinedFinal) continue;
        for (int i = 0; i < other.m_athletes.GetSize(); ++i)
            if (other.m_athletes[i].IsSamePerson(me)) {
                other.m_athletes[i].m_marks = me.m_marks;
                return;
            }
    }
}

void CHorizontalDataDlg::OnNextUp() {
    // Set before closing, so that it is already in the document when the screen returns; the next
    // screen clears it on opening.
    m_pDoc->m_bNextUpQueued = true;
    ShowWaitWindow(m_pParent);
    OnCloseScreen();
}

void CHorizontalDataDlg::OnClose() { OnCloseScreen(); }

void CHorizontalDataDlg::OnCloseScreen() {
    // The menu, the window's close and OnNextUp all lead here, and the questions and the saving
    // must happen only once.
    if (m_bClosed) return;
    CWaitCursor wait;
    const int marks = Athlete().m_marks.GetSize();
    // Done before the saving below, so that the file gets the marks in both flights.
    CopyBack();

    CTSFlight& flight = Flight();
    const CHorizontalEvent& h = flight.m_horizontal;
    // The question about a new order comes up only in a final phase that follows qualifying
    // attempts, under two of the rulebooks, with the setting on and at the point the document
    // reports. Under other rules or with the setting off the flag is cleared; away from that point
    // it keeps its value.
    if (h.m_nQualifyAttempts > 0 && h.m_bFinalPhase) {
        const int rulebook = StoreInt(u"\\General\\Rulebook", 0);
        if ((rulebook == RulebookWorldAthletics || rulebook == RulebookUSATF) &&
            StoreBool(u"\\General\\ReorderAfter5", true)) {
            if (m_pDoc->IsReorderPoint(m_nEvent, m_nRound, m_nFlight)) {
                if (Message(u"\\Strings\\Alerts\\Reorder5thPrompt", MB_YESNO | MB_ICONQUESTION) == IDYES) {
                    flight.m_bReorderAfter5 = 1;
                    m_pDoc->m_bRebuildOrder = true;
                    m_pDoc->m_bRecomputeUp = true;
                } else {
                    flight.m_bReorderAfter5 = 0;
                }
            }
        } else {
            flight.m_bReorderAfter5 = 0;
        }
    }

    if (flight.m_bQualifyingMark && !flight.m_athletes.IsEmpty()) {
        int qualified = 0;
        for (const CAthlete& a : flight.m_athletes) qualified += a.IsQualified() ? 1 : 0;
        // The test is for equality, so the message comes while exactly the wanted number has
        // qualified and no longer once there are more.
        if (qualified == flight.m_nQualifiersWanted)
            Message(u"\\Strings\\Alerts\\NumQualifiedReached", MB_OK | MB_ICONINFORMATION);
    }

    const int mode = StoreInt(u"\\Database\\UpdateMode", 0);
    // Mode 1 asks for sending and loading at every close. Mode 2 waits until a round of attempts
    // is complete.
    if (mode == 1) {
        m_pDoc->m_bSendResultsPending = true;
        m_pDoc->m_bLoadResultsPending = true;
    } else if (mode == 2 && marks > 0) {
        // The round is complete when every checked-in athlete has as many marks as this one: after
        // the third attempt of the last of eight athletes, all have three. Sending then needs a
        // yes, while loading is asked for either way.
        bool roundComplete = true;
        for (const CAthlete& a : flight.m_athletes)
            if (a.m_nStatus != StatusNotCheckedIn && a.m_marks.GetSize() != marks) roundComplete = false;
        if (roundComplete) {
            if (Message(u"\\Strings\\Info\\PromptForUpdate", MB_YESNO | MB_ICONQUESTION) == IDYES)
                m_pDoc->m_bSendResultsPending = true;
            m_pDoc->m_bLoadResultsPending = true;
        }
    }

    m_clock->Stop();
    // A data file that could not be written (after its message) keeps the
    // marks in the meet for the next save; the backup would fail the same
    // way and say so twice.
    if (m_pDoc->SaveDataFile()) m_pDoc->SaveBackup();
    m_bClosed = true;
    wait.Restore();
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- window

int CHorizontalDataDlg::OnToolbarCommand(int) { return 0; }

bool CHorizontalDataDlg::PreTranslateKeyDown(int vk, unsigned mods) {
    // Neither Enter nor Escape closes the screen.
    if (vk == VK_RETURN || vk == VK_ESCAPE) return true;
    // Reached only by keys other than Enter and Escape, so an accelerator on either of those two
    // would not run in this screen.
    if (TranslateAccelerator(vk, mods)) return true;
    return false;
}

void CHorizontalDataDlg::OnTimer(int timerId) {
    // The clock sees each timer first and takes its own; the others go on to the base class.
    if (m_clock->OnTimer(timerId)) return;
    CToolbarDialog::OnTimer(timerId);
}

CString CHorizontalDataDlg::GetToolTipText(int commandId) {
    CString text = CToolbarDialog::GetToolTipText(commandId);
    // 79 characters and the closing zero fill the 80-character text field of a Windows tooltip
    // notification.
    if (text.size() > 79) text.resize(79);
    return text;
}

int OpenHorizontalData(KOpenRequest& request) {
    CHorizontalDataDlg dlg(request.parent);
    // The target has to be complete before DoModal, since OnInitDialog reads the athlete and the
    // flight at once.
    AimAtFlight(dlg, request);
    dlg.m_nAthlete = request.athlete;
    return dlg.DoModal();
}

namespace {
const bool provided = KOpeners::Provide(KWindow::HorizontalData, OpenHorizontalData);
}  // namespace
