/*
 * Edits the setup of a throw or horizontal jump flight: units, attempts, qualifying mark, take-off
 * boards, circle radius and laser control points. OnInitDialog fills the controls from the flight
 * and then switches off the sections that the event, the laser or the caller's mask rules out. A
 * change of units, radius or control points goes to the document when it is made, while attempts
 * and the qualifying rule wait for OnOK, which passes them through ValidateAndStore. Board names
 * live in the grid until ApplyBoardNames copies them back, so that call must come before a refill
 * that should keep them.
 */
#include "screens/SetupHorizontalDlg.h"

#include "foundation/Format.h"
#include "foundation/StoreAccess.h"
#include "links/LaserPoints.h"
#include "links/Plugins.h"
#include "links/SetupRanjorDlgs.h"
#include "platform/Texts.h"
#include "resources/LaserSetupIds.h"
#include "resources/Pictures.h"
#include "screens/DistanceSelectorDlg.h"
#include "shell/Openers.h"

namespace {

CString Text(const char16_t* key, const char16_t* fallback) { return LoadText(key, fallback); }

int Message(const char16_t* key, const char16_t* fallback, unsigned type = MB_OK) {
    return AppMessageBox(Text(key, fallback), type, key);
}

// The throws of the radius list, in its order.
constexpr uint32_t RadiusThrows[] = {EventTypeShotPut, EventTypeHammerThrow, EventTypeDiscusThrow, EventTypeJavelinThrow,
                                     EventTypeWeightThrow};

// Whether a flight holds a mark (a distance or a code) of any attempt.
bool HasMarks(const CTSFlight& f) {
    for (const CAthlete& a : f.m_athletes)
        for (const CMark& m : a.m_marks)
            if (m.m_dMark != MarkEmpty) return true;
    return false;
}

// A field that holds no number reads as 0. ValidateAndStore asks for at least 1 in the fields its
// mode needs, so an empty one is refused there.
long EditNumber(const CDialog& d, int id) {
    bool ok = false;
    const long v = d.GetDlgItemInt(id, &ok);
    return ok ? v : 0;
}

}  // namespace

CSetupHorizontalDlg::CSetupHorizontalDlg(CDialog* parent) : CDialog(IDD_SETUP_HORIZONTAL, parent) {}

CTSRound& CSetupHorizontalDlg::Round() const {
    // The checks go from the outside in, because the round list can be reached only through a
    // valid event. A bad index throws instead of reading past a list.
    if (!m_pDoc || m_nEvent < 0 || m_nEvent >= m_pDoc->m_events.GetSize()) throw CInvalidArgException();
    CTSEvent& e = m_pDoc->m_events[m_nEvent];
    if (m_nRound < 0 || m_nRound >= e.m_rounds.GetSize()) throw CInvalidArgException();
    return e.m_rounds[m_nRound];
}

CTSFlight& CSetupHorizontalDlg::Flight() const {
    // Round() checks the document, event and round first, so the flight index is the one thing
    // left to test here.
    CTSRound& r = Round();
    if (m_nFlight < 0 || m_nFlight >= r.m_flights.GetSize()) throw CInvalidArgException();
    return r.m_flights[m_nFlight];
}

// The values are metric, and callers convert them for an English flight. -1.0 means there is no
// default; it is also the value that ShowRadius displays as "Not Set".
double CSetupHorizontalDlg::DefaultRadius(uint32_t eventType) {
    switch (eventType) {
        case EventTypeDiscusThrow:
            return 1.25;
        case EventTypeHammerThrow:
        case EventTypeShotPut:
        case EventTypeWeightThrow:
            return 1.067;
        case EventTypeJavelinThrow:
            return 8.0;
        default:
            return -1.0;
    }
}

void CSetupHorizontalDlg::SetDefaultRadius() {
    const double radius = DefaultRadius(Round().m_nType);
    // The radius is stored unconverted, and an event type without a default leaves the flight's
    // radius as it is. Callers that need English units convert afterwards.
    if (radius != -1.0) Flight().m_horizontal.m_dCircleRadius = radius;
}

// The value must already be in the flight's units, since the text is made with the flight's
// measuring system.
CString CSetupHorizontalDlg::MarkText(double value, int precision) const {
    CMark m;
    m.m_dMark = value;
    CString text;
    m.ToText(text, Round().m_nType, Flight().m_nMeasureSystem, 0, m_pDoc->m_bRulebookFlag != 0, precision, false);
    return text;
}

void CSetupHorizontalDlg::ShowRadius() {
    const double radius = Flight().m_horizontal.m_dCircleRadius;
    SetDlgItemText(IDC_SETUP_RADIUS,
                   radius == -1.0 ? Text(u"\\Strings\\Dialogs\\Setup\\Ranjor\\NotSet", u"Not Set") : MarkText(radius, 2));
}

void CSetupHorizontalDlg::ShowQualifyingMark() {
    SetDlgItemText(IDC_SETUP_QUALIFYING_MARK, MarkText(Flight().m_qualifyingMark.m_dMark, 1));
}

bool CSetupHorizontalDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    const CTSEvent& ev = m_pDoc->m_events[m_nEvent];
    const CTSRound& rd = Round();
    CTSFlight& fl = Flight();
    const CHorizontalEvent& h = fl.m_horizontal;
    if (fl.IsCombinedFinal())
        SetWindowText(Format(u"%s (%d,%d,%s)", ev.m_strName, ev.m_nNumber, rd.m_nNumber,
                             Text(u"\\Strings\\Dialogs\\Events\\Final", u"Final")));
    else
        SetWindowText(Format(u"%s (%d,%d,%d)", ev.m_strName, ev.m_nNumber, rd.m_nNumber, fl.m_nNumber));

    // A value other than English counts as metric. The number is also used as the index of the
    // radio button, metric being the first.
    m_nSystem = fl.m_nMeasureSystem == MeasureEnglish ? MeasureEnglish : MeasureMetric;
    SetRadioIndex(IDC_SETUP_METRIC, m_nSystem);

    // Attempts.
    if (h.m_nQualifyAttempts > 0 || h.m_nFinalAttempts < 1) {
        // Mode 0 is a qualifying part followed by a final, and it is also the choice for a flight
        // with no attempts set. Mode 1 is one plain series, held in the final attempts alone: 3
        // qualifying and 3 final open as mode 0, 0 and 6 as mode 1.
        m_nAttemptMode = 0;
        if (h.m_nQualifyAttempts > 0) SetDlgItemText(IDC_SETUP_QUALIFY_ATTEMPTS, Format(u"%d", h.m_nQualifyAttempts));
        if (h.m_nFinalAttempts > 0) SetDlgItemText(IDC_SETUP_FINAL_ATTEMPTS, Format(u"%d", h.m_nFinalAttempts));
        if (h.m_nAthletesToFinal != 0)
            SetDlgItemText(IDC_SETUP_FINAL_ATHLETES, Format(u"%d", static_cast<int>(h.m_nAthletesToFinal)));
        // The qualifying mark belongs to the plain series, so its controls are off in this mode,
        // as OnQualifyFinalMode also leaves them.
        for (int id : {int(IDC_SETUP_ATTEMPTS), int(IDC_SETUP_QUALIFYING_MARK_CHECK), int(IDC_SETUP_QUALIFYING_MARK),
                       int(IDC_SETUP_QUALIFYING_ATHLETES)})
            EnableDlgItem(id, false);
        GotoDlgCtrl(IDC_SETUP_QUALIFY_ATTEMPTS);
    } else {
        m_nAttemptMode = 1;
        SetDlgItemText(IDC_SETUP_ATTEMPTS, Format(u"%d", h.m_nFinalAttempts));
        for (int id : {int(IDC_SETUP_QUALIFY_ATTEMPTS), int(IDC_SETUP_FINAL_ATTEMPTS), int(IDC_SETUP_FINAL_ATHLETES)})
            EnableDlgItem(id, false);
        GotoDlgCtrl(IDC_SETUP_ATTEMPTS);
    }
    SetRadioIndex(IDC_SETUP_QUALIFY_FINAL, m_nAttemptMode);

    // Qualifying mark.
    if (fl.m_bQualifyingMark) {
        CheckDlgButton(IDC_SETUP_QUALIFYING_MARK_CHECK, 1);
    } else {
        EnableDlgItem(IDC_SETUP_QUALIFYING_MARK, false);
        EnableDlgItem(IDC_SETUP_QUALIFYING_ATHLETES, false);
    }
    ShowQualifyingMark();
    SetDlgItemText(IDC_SETUP_QUALIFYING_ATHLETES, Format(u"%ld", static_cast<long>(fl.m_nQualifiersWanted)));

    // Boards.
    if (IsThrow()) {
        // A throw has no take-off boards, so its grid is switched off and stays unfilled.
        // ApplyBoardNames relies on this and does nothing unless the event is a jump.
        EnableDlgItem(IDC_SETUP_BOARDS_GROUP, false);
        EnableDlgItem(IDC_SETUP_BOARDS, false);
    } else {
        FillBoardsGrid();
    }

    // Laser.
    if (IsJump()) {
        // A jump has no circle, so the radius controls are hidden and the laser controls below
        // move up by the height of the throws list to close the gap.
        const int dy = GetItemRect(IDC_SETUP_THROWS).Height();
        for (int id : {int(IDC_SETUP_RADIUS_LABEL), int(IDC_SETUP_RADIUS), int(IDC_SETUP_THROWS)}) ShowDlgItem(id, false);
        for (int id : {int(IDC_SETUP_SET_CONTROLS), int(IDC_SETUP_TEST_MEASURE), int(IDC_SETUP_TEST_RESULT),
                       int(IDC_SETUP_LASER_HELP)}) {
            KRect r = GetItemRect(id);
            r.Offset(0, -dy);
            MoveDlgItem(id, r);
        }
    } else {
        // The names must follow the order of RadiusThrows, because a line's number is used as the
        // index into that table here and in OnRadiusListChange.
        ResetContent(IDC_SETUP_THROWS);
        for (const char16_t* key : {u"\\Strings\\EventTypes\\ShotPut", u"\\Strings\\EventTypes\\HammerThrow",
                                    u"\\Strings\\EventTypes\\DiscusThrow", u"\\Strings\\EventTypes\\JavelinThrow",
                                    u"\\Strings\\EventTypes\\WeightThrow"})
            AddString(IDC_SETUP_THROWS, Text(key, u""));
        // A radius the flight already has is kept, and the list just shows the event's own throw.
        // An unset one gets the default at once, while the dialog opens.
        if (fl.m_horizontal.m_dCircleRadius != -1.0) {
            for (int i = 0; i < 5; ++i)
                if (RadiusThrows[i] == rd.m_nType) SetCurSel(IDC_SETUP_THROWS, i);
        } else {
            SetDefaultRadius();
            // The default has been stored in metric, so an English flight needs it converted. The
            // second test for -1.0 keeps "not set" from being converted into an ordinary number.
            if (fl.m_nMeasureSystem == MeasureEnglish && fl.m_horizontal.m_dCircleRadius != -1.0) {
                CMark m;
                m.m_dMark = fl.m_horizontal.m_dCircleRadius;
                m.ConvertUnits(MeasureEnglish, EventTypeOtherThrow);
                fl.m_horizontal.m_dCircleRadius = m.m_dMark;
            }
        }
        ShowRadius();
    }

    // Without the laser (or when the laser gives the distance itself) the
    // laser's section is off.
    const int measureType = StoreInt(u"\\Ranjor\\MeasureType", 0);
    m_bLaserUsable = theRanjorLibrary.IsLoaded() && theRanjorPlugin && !StoreFlag(u"\\Ranjor\\DisablePlugin", false) &&
                     measureType == 0;
    if (!m_bLaserUsable)
        for (int id : {int(IDC_SETUP_LASER_GROUP), int(IDC_SETUP_RADIUS_LABEL), int(IDC_SETUP_THROWS),
                       int(IDC_SETUP_RADIUS), int(IDC_SETUP_SET_CONTROLS)})
            EnableDlgItem(id, false);
    // With this measuring type the button is hidden as well as disabled.
    if (measureType == 1) ShowDlgItem(IDC_SETUP_SET_CONTROLS, false);

    // The sections the caller allows.
    if (!Allows(SetupSystem))
        for (int id : {int(IDC_SETUP_SYSTEM_GROUP), int(IDC_SETUP_METRIC), int(IDC_SETUP_ENGLISH)}) EnableDlgItem(id, false);
    // These steps disable controls and enable none, so they come after the choices made above: a
    // control that the attempt mode or the laser switched off stays off even in a section the
    // caller allows.
    if (!Allows(SetupAttempts))
        for (int id : {int(IDC_SETUP_ATTEMPTS_GROUP), int(IDC_SETUP_QUALIFY_FINAL), int(IDC_SETUP_QUALIFY_ATTEMPTS),
                       int(IDC_SETUP_FINAL_ATHLETES), int(IDC_SETUP_FINAL_ATTEMPTS), int(IDC_SETUP_SIMPLE),
                       int(IDC_SETUP_ATTEMPTS), int(IDC_SETUP_QUALIFYING_MARK_CHECK), int(IDC_SETUP_QUALIFYING_MARK),
                       int(IDC_SETUP_QUALIFYING_ATHLETES)})
            EnableDlgItem(id, false);
    if (!Allows(SetupBoards)) {
        EnableDlgItem(IDC_SETUP_BOARDS_GROUP, false);
        EnableDlgItem(IDC_SETUP_BOARDS, false);
    }
    if (!Allows(SetupLaser))
        for (int id : {int(IDC_SETUP_LASER_GROUP), int(IDC_SETUP_RADIUS_LABEL), int(IDC_SETUP_SET_CONTROLS),
                       int(IDC_SETUP_TEST_MEASURE)})
            EnableDlgItem(id, false);

    // The note about reordering appears when both hold: one of these two rulebooks is in force and
    // the reorder setting is on.
    const int rulebook = StoreInt(u"\\General\\Rulebook", RulebookNCAA);
    ShowDlgItem(IDC_SETUP_REORDER_NOTE, (rulebook == RulebookUSATF || rulebook == RulebookWorldAthletics) &&
                                            StoreFlag(u"\\General\\ReorderAfter5", false));
    return false;
}

// Rebuilds the grid from the flight, so names typed since the last ApplyBoardNames are replaced.
// Board i stands in row i + 1, under the header.
void CSetupHorizontalDlg::FillBoardsGrid() {
    CGridCtrl& grid = Grid(IDC_SETUP_BOARDS);
    const CTSFlight& fl = Flight();
    const int count = KLaserPoints::BoardCount(fl);
    grid.DeleteAllItems();
    grid.SetColumnCount(3);
    grid.SetRowCount(count + 1);
    grid.SetFixedRowCount(1);
    grid.SetItemText(0, 0, u"#");
    grid.SetItemText(0, 1, Text(u"\\Strings\\Dialogs\\Setup\\Boards\\Name", u"Name"));
    grid.SetItemText(0, 2, Text(u"\\Strings\\Dialogs\\Setup\\Boards\\Offset", u"Offset"));
    const int width = GetItemRect(IDC_SETUP_BOARDS).Width();
    grid.SetColumnWidth(0, static_cast<int>(width * 0.15));
    grid.SetColumnWidth(1, static_cast<int>(width * 0.5));
    grid.SetColumnWidth(2, static_cast<int>(width * 0.35));
    for (int i = 0; i < count; ++i) {
        const int row = i + 1;
        grid.SetItemText(row, 0, Format(u"%ld", static_cast<long>(i)));
        grid.SetItemText(row, 1, KLaserPoints::BoardName(fl, i));
        // Board 0 has no offset to show, as in the board picker, where its line is the name alone.
        grid.SetItemText(row, 2, i == 0 ? Text(u"\\Strings\\Dialogs\\Setup\\Boards\\NotApplicable", u"N/A")
                                        : MarkText(KLaserPoints::BoardOffset(fl, i), 2));
        // The number and the offset are locked, which leaves the name in column 1 as the one value
        // that can be typed here.
        for (int col : {0, 2}) {
            grid.SetItemState(row, col, GVIS_READONLY);
            grid.SetItemBkColour(row, col, KColorButtonFace);
        }
    }
}

void CSetupHorizontalDlg::ApplyBoardNames() {
    if (!IsJump()) return;
    CGridCtrl& grid = Grid(IDC_SETUP_BOARDS);
    CTSFlight& fl = Flight();
    // The header row is taken off before the comparison: a grid of 4 rows holds 3 boards. If the
    // two counts differ, the smaller one keeps both the grid and the board list within range.
    const int count = std::min(KLaserPoints::BoardCount(fl), grid.GetRowCount() - 1);
    for (int i = 0; i < count; ++i) KLaserPoints::SetBoardName(fl, i, grid.GetItemText(i + 1, 1));
}

bool CSetupHorizontalDlg::OnCommand(int id, int code, KCommandSource source) {
    switch (id) {
        case IDC_SETUP_ENGLISH:
            OnEnglish();
            return true;
        case IDC_SETUP_METRIC:
            OnMetric();
            return true;
        case IDC_SETUP_QUALIFY_FINAL:
            OnQualifyFinalMode();
            return true;
        case IDC_SETUP_SIMPLE:
            OnSimpleMode();
            return true;
        case IDC_SETUP_QUALIFYING_MARK:
            OnQualifyingMarkValue();
            return true;
        case IDC_SETUP_QUALIFYING_MARK_CHECK:
            OnQualifyingMarkCheck();
            return true;
        case IDC_SETUP_RADIUS:
            OnCircleRadius();
            return true;
        case IDC_SETUP_THROWS:
            // The list also sends other notifications; they count as handled, but a changed
            // selection is the one that sets a radius.
            if (code == LBN_SELCHANGE) OnRadiusListChange();
            return true;
        case IDC_SETUP_SET_CONTROLS:
            OnSetControls();
            return true;
        case IDC_SETUP_TEST_MEASURE:
            OnTestMeasurement();
            return true;
        case IDC_SETUP_LASER_HELP:
            OnLaserHelp();
            return true;
        default:
            return CDialog::OnCommand(id, code, source);
    }
}

void CSetupHorizontalDlg::OnEnglish() { ChangeSystem(MeasureEnglish); }
void CSetupHorizontalDlg::OnMetric() { ChangeSystem(MeasureMetric); }

// Confirms the change if the event has started, then brings what the flight measures into line
// with the new units, saves, and redraws. Marks are converted, the radius goes back to its
// default, and the qualifying mark and control points are cleared.
void CSetupHorizontalDlg::ChangeSystem(int system) {
    CTSFlight& fl = Flight();
    // A click on the system the flight already has changes nothing.
    if (fl.m_nMeasureSystem == system) {
        m_nSystem = system;
        return;
    }
    // The event counts as started once the first up slot is filled.
    const bool started = fl.m_upSlots[0] != UpNone;
    if (started &&
        Message(u"\\Strings\\Alerts\\ChangeMeasurementSystem",
                u"The event has started.  If the measurement system is changed, all marks and bar heights will be "
                u"lost.  Do you wish to continue?",
                MB_YESNO) != IDYES) {
        // The click has already moved the radio button, so a refusal has to put it back to the
        // flight's system.
        SetRadioIndex(IDC_SETUP_METRIC, fl.m_nMeasureSystem == MeasureEnglish ? 1 : 0);
        return;
    }
    m_nSystem = system;
    // The marks already entered go over into the new units, so that none
    // is read in the wrong one.
    for (CAthlete& a : fl.m_athletes)
        for (CMark& m : a.m_marks) m.ConvertUnits(system, Round().m_nType);
    // Cleared first, so that an event type without a default ends as "Not Set" and does not keep a
    // number in the old units. A radius picked by hand is replaced by the default too.
    fl.m_horizontal.m_dCircleRadius = -1.0;
    SetDefaultRadius();
    // Set before the values are shown again below, because MarkText formats them by the flight's
    // system.
    fl.m_nMeasureSystem = static_cast<int16_t>(system);
    if (system == MeasureEnglish && fl.m_horizontal.m_dCircleRadius != -1.0) {
        CMark m;
        m.m_dMark = fl.m_horizontal.m_dCircleRadius;
        m.ConvertUnits(MeasureEnglish, EventTypeOtherThrow);
        fl.m_horizontal.m_dCircleRadius = m.m_dMark;
    }
    fl.m_qualifyingMark.Reset();
    // Control points may be shared through the document or belong to the flight, and the ones in
    // use are the ones cleared.
    if (KLaserPoints::IsGlobal())
        m_pDoc->ClearLaserControls();
    else
        fl.m_horizontal.ResetControls();
    // The change is saved here and does not wait for OK.
    m_pDoc->SaveDataFile();
    if (IsThrow()) ShowRadius();
    ShowQualifyingMark();
    if (IsJump()) FillBoardsGrid();
}

void CSetupHorizontalDlg::OnQualifyFinalMode() {
    m_nAttemptMode = 0;
    EnableDlgItem(IDC_SETUP_ATTEMPTS, false);
    // The other mode's number is emptied, so a value that no longer applies is not left in a
    // disabled field. OnSimpleMode does the same with its three fields.
    SetDlgItemText(IDC_SETUP_ATTEMPTS, CString());
    for (int id : {int(IDC_SETUP_QUALIFY_ATTEMPTS), int(IDC_SETUP_FINAL_ATHLETES), int(IDC_SETUP_FINAL_ATTEMPTS)})
        EnableDlgItem(id, true);
    GotoDlgCtrl(IDC_SETUP_QUALIFY_ATTEMPTS);
    for (int id :
         {int(IDC_SETUP_QUALIFYING_MARK_CHECK), int(IDC_SETUP_QUALIFYING_MARK), int(IDC_SETUP_QUALIFYING_ATHLETES)})
        EnableDlgItem(id, false);
}

void CSetupHorizontalDlg::OnSimpleMode() {
    m_nAttemptMode = 1;
    for (int id : {int(IDC_SETUP_QUALIFY_ATTEMPTS), int(IDC_SETUP_FINAL_ATHLETES), int(IDC_SETUP_FINAL_ATTEMPTS)}) {
        EnableDlgItem(id, false);
        SetDlgItemText(id, CString());
    }
    EnableDlgItem(IDC_SETUP_ATTEMPTS, true);
    GotoDlgCtrl(IDC_SETUP_ATTEMPTS);
    EnableDlgItem(IDC_SETUP_QUALIFYING_MARK_CHECK, true);
    // The check box keeps its state while the other mode is on, so this call decides from it
    // whether the mark and the number of athletes can be edited again.
    OnQualifyingMarkCheck();
}

void CSetupHorizontalDlg::OnQualifyingMarkCheck() {
    const bool on = IsDlgButtonChecked(IDC_SETUP_QUALIFYING_MARK_CHECK) != 0;
    EnableDlgItem(IDC_SETUP_QUALIFYING_MARK, on);
    EnableDlgItem(IDC_SETUP_QUALIFYING_ATHLETES, on);
}

void CSetupHorizontalDlg::OnQualifyingMarkValue() {
    KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight)};
    request.mode = DistanceQualifyingMark;
    // The picker's result is not read from the request: after OK the text is made again from the
    // flight.
    if (KOpeners::Open(KWindow::DistancePicker, request) == IDOK) ShowQualifyingMark();
}

void CSetupHorizontalDlg::OnCircleRadius() {
    KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight)};
    request.mode = DistanceCircleRadius;
    if (KOpeners::Open(KWindow::DistancePicker, request) != IDOK) return;
    ShowRadius();
    // A radius picked by hand belongs to no throw in the list, so the selection is taken away.
    SetCurSel(IDC_SETUP_THROWS, -1);
}

void CSetupHorizontalDlg::OnRadiusListChange() {
    const int i = GetCurSel(IDC_SETUP_THROWS);
    // No selection gives -1; the test also keeps the index inside RadiusThrows.
    if (i < 0 || i >= 5) return;
    // The chosen throw's radius goes into the flight, as the picker's does.
    CMark m;
    m.m_dMark = DefaultRadius(RadiusThrows[i]);
    // The table is metric: choosing the discus in an English flight converts 1.25 before it is
    // stored. The chosen line counts here, not the type of the event.
    if (Flight().m_nMeasureSystem == MeasureEnglish) m.ConvertUnits(MeasureEnglish, EventTypeOtherThrow);
    Flight().m_horizontal.m_dCircleRadius = m.m_dMark;
    ShowRadius();
}

void CSetupHorizontalDlg::OnSetControls() {
    // Control points are set for measuring type 0 alone, the same type that m_bLaserUsable asks
    // for.
    if (StoreInt(u"\\Ranjor\\MeasureType", 0) != 0) return;
    // Typed names go into the flight first, because the grid is filled again from the flight after
    // the dialog and would lose them.
    ApplyBoardNames();
    CSetupRanjorControlsDlg dlg(this);
    dlg.m_pDoc = m_pDoc;
    dlg.m_nEvent = m_nEvent;
    dlg.m_nRound = m_nRound;
    dlg.m_nFlight = m_nFlight;
    dlg.DoModal();
    if (IsJump()) FillBoardsGrid();
}

void CSetupHorizontalDlg::OnTestMeasurement() {
    CString text;
    m_pDoc->TestLaserMeasurement(this, m_nEvent, m_nRound, m_nFlight, text);
    // An empty answer leaves the result of an earlier test on the screen.
    if (!text.empty())
        SetDlgItemText(IDC_SETUP_TEST_RESULT,
                       Text(u"\\Strings\\Dialogs\\HorizontalData\\TestMeasureResults", u"Test Laser Measure Results: ") +
                           text);
}

void CSetupHorizontalDlg::OnLaserHelp() {
    CSetupRanjorHelpDlg dlg(this);
    dlg.m_pDoc = m_pDoc;
    dlg.m_nEvent = m_nEvent;
    dlg.m_nRound = m_nRound;
    dlg.DoModal();
}

// Reads the fields, checks them, asks about creating a final and only then stores, so a false
// return leaves the flight's attempts as they were. OnOK keeps the dialog open in that case.
bool CSetupHorizontalDlg::ValidateAndStore() {
    CTSRound& rd = Round();
    CTSFlight& fl = Flight();
    const bool simple = IsDlgButtonChecked(IDC_SETUP_SIMPLE) != 0;
    const char16_t* badSetup = u"\\Strings\\Alerts\\BadEventSetup";
    const char16_t* badSetupText =
        u"The event has not been properly set up.  Attempts must be between 1 and 6, and the maximum number of "
        u"athletes for a final is 32.";
    const long attempts = EditNumber(*this, IDC_SETUP_ATTEMPTS);
    const long qualify = EditNumber(*this, IDC_SETUP_QUALIFY_ATTEMPTS);
    const long toFinal = EditNumber(*this, IDC_SETUP_FINAL_ATHLETES);
    const long final = EditNumber(*this, IDC_SETUP_FINAL_ATTEMPTS);
    const bool qualifyingMark = IsDlgButtonChecked(IDC_SETUP_QUALIFYING_MARK_CHECK) != 0;
    const long qualifiers = EditNumber(*this, IDC_SETUP_QUALIFYING_ATHLETES);
    if (simple) {
        if (attempts < 1 || attempts > 6) {
            Message(badSetup, badSetupText);
            return false;
        }
        // The number of qualifiers matters only with the box checked; without it an empty field,
        // read as 0, is accepted.
        if (qualifyingMark && (qualifiers < 1 || qualifiers > 99)) {
            Message(u"\\Strings\\Alerts\\BadQualifyingAthleteCount",
                    u"Please enter a value from 1 to 99 for Qualifying Athletes");
            return false;
        }
    } else if (qualify < 1 || final < 1 || toFinal < 1 || qualify + final > 6 || toFinal > 32) {
        // Both parts need at least one attempt and together may have six: 3 and 3 pass, 4 and 3
        // make 7 and are refused. The final takes 1 to 32 athletes.
        Message(badSetup, badSetupText);
        return false;
    }
    // Counts the round's other ordinary flights, leaving out this one and the combined final. With
    // none, the final would come from this flight alone, so the user is asked.
    int others = 0;
    if (!simple) {
        for (const CTSFlight& f : rd.m_flights)
            if (f.m_nNumber != fl.m_nNumber && !f.IsCombinedFinal()) ++others;
        // Asked before anything is stored: Cancel leaves the flight as it was.
        if (others == 0) {
            const int answer = AppMessageBox(
                Text(u"\\Strings\\Info\\CreateFinalFromFlight", u"Do you want to create a final from this flight?"),
                MB_OKCANCEL | MB_ICONQUESTION, u"\\Strings\\Info\\CreateFinalFromFlight");
            // The program's box answers its second button as No.
            if (answer == IDCANCEL || answer == IDNO) return false;
        }
    }
    // Both are cleared before either mode stores its own numbers, so nothing from the mode used
    // earlier remains, such as qualifying attempts in a plain series.
    fl.m_horizontal.ResetAttempts();
    fl.m_bQualifyingMark = 0;
    if (simple) {
        fl.m_horizontal.m_nFinalAttempts = static_cast<int>(attempts);
        fl.m_bQualifyingMark = qualifyingMark ? 1 : 0;
        fl.m_nQualifiersWanted = static_cast<int>(qualifiers);
        // A plain series keeps its attempts as final attempts, so the flight is put in the final
        // phase straight away.
        if (attempts != 0) fl.m_horizontal.m_bFinalPhase = 1;
        return true;
    }
    fl.m_horizontal.m_nQualifyAttempts = static_cast<int>(qualify);
    fl.m_horizontal.m_nAthletesToFinal = static_cast<uint32_t>(toFinal);
    fl.m_horizontal.m_nFinalAttempts = static_cast<int>(final);
    // A qualifying part and a final apply to the whole round. With flights 1, 2 and 3 and a
    // combined final, OK in flight 2 writes to 1 and 3 and passes over itself and the final.
    for (CTSFlight& f : rd.m_flights) {
        if (f.m_nNumber == fl.m_nNumber || f.IsCombinedFinal()) continue;
        // Set before the copy, so the copy carries it. A flight with no others beside it does not
        // get the flag here.
        fl.m_horizontal.m_bSharedSetup = 1;
        // This copies the whole horizontal setup, including the circle radius, control points and
        // boards, and not just the attempts.
        f.m_horizontal = fl.m_horizontal;
        // A flight with marks in the other system keeps its own, so that
        // none of its marks is read in the wrong units.
        if (f.m_nMeasureSystem == fl.m_nMeasureSystem || !HasMarks(f)) f.m_nMeasureSystem = fl.m_nMeasureSystem;
    }
    for (CTSFlight& f : rd.m_flights)
        if (f.m_nNumber != fl.m_nNumber && !f.IsCombinedFinal()) f.m_horizontal.m_bSharedSetup = 1;
    return true;
}

void CSetupHorizontalDlg::OnOK() {
    CTSFlight& fl = Flight();
    // When the caller does not allow the units section, the radio buttons are ignored and the
    // flight keeps its system.
    if (Allows(SetupSystem)) {
        m_nSystem = GetRadioIndex(IDC_SETUP_METRIC) == 1 ? MeasureEnglish : MeasureMetric;
        fl.m_nMeasureSystem = static_cast<int16_t>(m_nSystem);
    }
    m_pDoc->m_nDisplaySystem = fl.m_nMeasureSystem;
    // If none of these bits is in the mask, the dialog closes without checking or storing the
    // attempts.
    if ((m_nSections & (SetupAll | SetupSystem | SetupAttempts)) != 0 && !ValidateAndStore()) {
        // Board names are kept even when the check fails, so they are in the flight while the user
        // corrects the numbers.
        ApplyBoardNames();
        return;
    }
    ApplyBoardNames();
    EndDialog(IDOK);
}

namespace {

// The athlete list's Setup Event: mode is the mask of the sections.
const bool provided = KOpeners::Provide(KWindow::HorizontalSetup, [](KOpenRequest& r) {
    CSetupHorizontalDlg dlg(r.parent);
    AimAtFlight(dlg, r);
    // A request with mode 0 names no section and is taken as a request for all of them.
    dlg.m_nSections = r.mode != 0 ? r.mode : int(SetupAll);
    return dlg.DoModal();
});

// The laser's control points of a flight.
const bool controlsProvided = KOpeners::Provide(KWindow::LaserControlsSetup, [](KOpenRequest& r) {
    // Opens the control points directly, without the setup dialog around them, so no board names
    // need to be copied from a grid first.
    CSetupRanjorControlsDlg dlg(r.parent);
    AimAtFlight(dlg, r);
    return dlg.DoModal();
});

}  // namespace
