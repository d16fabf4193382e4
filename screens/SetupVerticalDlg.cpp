/*
 * Sets up one flight of a vertical event: measurement system, planned bar heights, alive group
 * size and qualifying rule. The dialog works on the flight in the document through m_pFlight,
 * which OnInitDialog sets and several methods look up again after another window has run. Pickers,
 * Apply, the group buttons and a change of system alter the flight at once, while the stop flag,
 * the qualifying flag and the number of qualifiers wait for OK. Start, end and interval are only a
 * plan until Apply turns them into the list of heights, and OK refuses a plan that has no list.
 */
#include "screens/SetupVerticalDlg.h"

#include <cmath>

#include "foundation/Format.h"
#include "foundation/KError.h"
#include "foundation/StoreAccess.h"
#include "model/FlightRef.h"
#include "model/Ranking.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/Pictures.h"
#include "resources/StandingsIds.h"
#include "screens/DistanceSelectorDlg.h"
#include "screens/ViewBarHeightsDlg.h"
#include "shell/Openers.h"

// Counts in whole hundredths so that binary fractions cannot lose the last height. From 1.80 to
// 2.00 by 0.05 gives (200 - 180) / 5 + 1 = 5. An end off the grid is not reached: up to 1.99 gives
// 19 / 5 + 1 = 4, the last being 1.95. A result of 0 means the plan is unusable, and a plan above
// kMaxPlannedHeights is refused whole, not cut short.
int PlannedHeightCount(double start, double end, double interval) {
    // llround has no defined result for NaN or infinity, so these are turned away first.
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(interval)) return 0;
    if (!(start < end)) return 0;
    const long long s = std::llround(start * 100.0);
    const long long e = std::llround(end * 100.0);
    const long long i = std::llround(interval * 100.0);
    // An interval below 0.005 rounds to 0 and would divide by zero below.
    if (i < 1 || e < s) return 0;
    const long long count = (e - s) / i + 1;
    return count > kMaxPlannedHeights ? 0 : int(count);
}

namespace {

// The leading digits of a text as a number; 0 when it has none.
int LeadingNumber(const CString& text) {
    long long value = 0;
    for (char16_t ch : text) {
        if (ch < u'0' || ch > u'9') break;
        value = value * 10 + (ch - u'0');
        // Stopping here keeps a long row of digits from overflowing; the largest possible result,
        // 10000009, still fits an int.
        if (value > 1000000) break;
    }
    return int(value);
}

}  // namespace

CSetupVerticalDlg::CSetupVerticalDlg(CDialog* parent) : CDialog(IDD_SETUP_VERTICAL, parent) {
    m_chkQualifying.Attach(this, IDC_SETUP_QUALIFYING);
    m_btnQualifyingHeight.Attach(this, IDC_SETUP_QUALIFYING_HEIGHT);
    m_btnStart.Attach(this, IDC_SETUP_START);
    m_btnEnd.Attach(this, IDC_SETUP_END);
    m_btnInterval.Attach(this, IDC_SETUP_INTERVAL);
    m_editQualifiers.Attach(this, IDC_SETUP_QUALIFIERS);
    OnCommandId(IDC_SETUP_ENGLISH, [this] { OnEnglish(); });
    OnCommandId(IDC_SETUP_METRIC, [this] { OnMetric(); });
    OnCommandId(IDC_SETUP_GROUP_3, [this] { OnGroup3(); });
    OnCommandId(IDC_SETUP_GROUP_4, [this] { OnGroup4(); });
    OnCommandId(IDC_SETUP_GROUP_5, [this] { OnGroup5(); });
    OnCommandId(IDC_SETUP_GROUP_ALL, [this] { OnGroupAll(); });
    OnCommandId(IDC_SETUP_APPLY, [this] { OnApply(); });
    OnCommandId(IDC_SETUP_START, [this] { OnStartHeight(); });
    OnCommandId(IDC_SETUP_END, [this] { OnEndHeight(); });
    OnCommandId(IDC_SETUP_INTERVAL, [this] { OnInterval(); });
    OnCommandId(IDC_SETUP_VIEW, [this] { OnViewHeights(); });
    OnCommandId(IDC_SETUP_QUALIFYING_HEIGHT, [this] { OnQualifyingHeight(); });
    OnCommandId(IDC_SETUP_QUALIFYING, [this] { OnQualifyingCheck(); });
}

// Needs m_pRound and m_pFlight, so OnInitDialog sets both before it asks for any caption.
CString CSetupVerticalDlg::ValueText(double value) const {
    CMark mark;
    mark.m_dMark = value;
    CString text;
    mark.ToText(text, m_pRound->m_nType, m_pFlight->m_nMeasureSystem, 0, m_pDoc->m_bRulebookFlag != 0, 1, false);
    return text;
}

bool CSetupVerticalDlg::OnInitDialog() {
    if (!m_pDoc) throw CInvalidArgException();
    const KFlightRef ref(m_nEvent, m_nRound, m_nFlight);
    const CTSEvent& event = ref.Event(*m_pDoc);
    m_pRound = &ref.Round(*m_pDoc);
    m_pFlight = &ref.Flight(*m_pDoc);
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    SetWindowText(Format(u"%s (%d,%d,%d)", event.m_strName, event.m_nNumber, m_pRound->m_nNumber, m_pFlight->m_nNumber));

    // m_nSystem is the index of the radio button, 0 metric and 1 English, not a Measure constant.
    m_nSystem = m_pFlight->m_nMeasureSystem == MeasureEnglish ? 1 : 0;
    const int size = m_pFlight->m_vertical.m_nGroupSize;
    // Any size other than 3, 4 or 5 selects the last button, which stands for no alive groups.
    m_nGroupChoice = size == 3 ? 0 : size == 4 ? 1 : size == 5 ? 2 : 3;
    m_bStopGroups = m_pFlight->m_vertical.m_bStopGroups ? 1 : 0;

    // The field sizes at which the data-entry screen ends the alive groups.
    const int rulebook = CurrentRulebook();
    // Under other rulebooks the box is hidden, yet ShowControls still sets it from the flight, so
    // OK writes the flag back unchanged.
    if (rulebook == RulebookNCAA || rulebook == RulebookUSATF)
        SetDlgItemText(IDC_SETUP_STOP_GROUPS,
                       Format(u"%s %d.",
                              StoreText(u"\\Strings\\Dialogs\\Setup\\Alive\\StopAlive",
                                        u"Stop alive groups when remaining athletes <= "),
                              rulebook == RulebookNCAA ? 9 : 12));
    else
        ShowDlgItem(IDC_SETUP_STOP_GROUPS, false);

    UpdateHeightButtons();
    ShowDlgItem(IDC_SETUP_VIEW, m_pFlight->m_vertical.m_heights.GetSize() > 0);

    const bool qualifying = m_pFlight->m_bQualifyingMark != 0;
    CheckDlgButton(IDC_SETUP_QUALIFYING, qualifying ? 1 : 0);
    EnableDlgItem(IDC_SETUP_QUALIFYING_HEIGHT, qualifying);
    EnableDlgItem(IDC_SETUP_QUALIFIERS, qualifying);
    m_btnQualifyingHeight.SetWindowText(ValueText(m_pFlight->m_qualifyingMark.m_dMark));
    m_editQualifiers.SetWindowText(Format(u"%ld", m_pFlight->m_nQualifiersWanted));
    ShowControls();
    return true;
}

// The radio groups are addressed by their first button, so index 0 is metric in one and a group of
// 3 in the other. StoreGroupChoice relies on the same order.
void CSetupVerticalDlg::ShowControls() {
    SetRadioIndex(IDC_SETUP_METRIC, m_nSystem);
    SetRadioIndex(IDC_SETUP_GROUP_3, m_nGroupChoice);
    CheckDlgButton(IDC_SETUP_STOP_GROUPS, m_bStopGroups);
}

void CSetupVerticalDlg::ReadControls() {
    m_nSystem = GetRadioIndex(IDC_SETUP_METRIC);
    m_nGroupChoice = GetRadioIndex(IDC_SETUP_GROUP_3);
    m_bStopGroups = IsDlgButtonChecked(IDC_SETUP_STOP_GROUPS) ? 1 : 0;
}

void CSetupVerticalDlg::UpdateHeightButtons() {
    m_pFlight = &KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc);
    const CVerticalEvent& v = m_pFlight->m_vertical;
    m_btnStart.SetWindowText(ValueText(v.m_dStartHeight));
    m_btnEnd.SetWindowText(ValueText(v.m_dEndHeight));
    m_btnInterval.SetWindowText(ValueText(v.m_dInterval));
}

void CSetupVerticalDlg::OnEnglish() { ChangeSystem(MeasureEnglish); }
void CSetupVerticalDlg::OnMetric() { ChangeSystem(MeasureMetric); }

// Switching drops the qualifying mark and the bar heights, and the marks as well if the flight has
// started. The result is saved straight away, so Cancel does not bring the old values back.
void CSetupVerticalDlg::ChangeSystem(int system) {
    // A click on the system the flight already has changes nothing.
    if (m_pFlight->m_nMeasureSystem == system) {
        m_nSystem = system == MeasureEnglish ? 1 : 0;
        return;
    }
    // A filled Up slot counts as started; without one the switch goes through with no question.
    const bool started = m_pFlight->m_upSlots[UpSlotUp] != UpNone;
    if (started &&
        ShowStoreMessage(u"\\Strings\\Alerts\\ChangeMeasurementSystem", MB_YESNO) != IDYES) {
        // Back to the system the flight has.
        m_nSystem = m_pFlight->m_nMeasureSystem == MeasureEnglish ? 1 : 0;
        ShowControls();
        return;
    }
    // The new system has to be in the flight before the captions are rebuilt, because ValueText
    // formats by it.
    m_pFlight->m_nMeasureSystem = int16_t(system);
    m_nSystem = system == MeasureEnglish ? 1 : 0;
    m_pFlight->m_qualifyingMark.Reset();
    m_pFlight->m_vertical.ClearBarHeights(false);
    if (started) {
        // As the question said: the marks went with the heights they were
        // made at.
        for (CAthlete& athlete : m_pFlight->m_athletes) athlete.m_marks.RemoveAll();
        m_pDoc->m_bRecomputeUp = 1;
    }
    UpdateHeightButtons();
    ShowDlgItem(IDC_SETUP_VIEW, false);
    m_btnQualifyingHeight.SetWindowText(ValueText(m_pFlight->m_qualifyingMark.m_dMark));
    m_pDoc->SaveDataFile();
}

// The group handlers skip a click on the size already set, which would otherwise refill a running
// group.
void CSetupVerticalDlg::OnGroup3() {
    if (m_pFlight->m_vertical.m_nGroupSize != 3) SetGroupSize(3);
}
void CSetupVerticalDlg::OnGroup4() {
    if (m_pFlight->m_vertical.m_nGroupSize != 4) SetGroupSize(4);
}
void CSetupVerticalDlg::OnGroup5() {
    if (m_pFlight->m_vertical.m_nGroupSize != 5) SetGroupSize(5);
}
void CSetupVerticalDlg::OnGroupAll() {
    if (m_pFlight->m_vertical.m_nGroupSize != AliveGroupsOff) SetGroupSize(AliveGroupsOff);
}

// Stores the size at once and rebuilds what depends on it. Turning groups off clears the members
// and the ring, asks for the up order to be worked out again and returns alive athletes to checked
// in. Turning them on resizes the member list and refills the group.
void CSetupVerticalDlg::SetGroupSize(int size) {
    CTSFlight& flight = *m_pFlight;
    CVerticalEvent& v = flight.m_vertical;
    v.m_nGroupSize = size;
    if (size == AliveGroupsOff) {
        v.m_members.RemoveAll();
        // The ring and its temporary-up node go; nobody is up out of turn.
        v.ClearAliveRing();
        flight.m_upSlots[UpSlotTempUp] = UpNone;
        m_pDoc->m_bRecomputeUp = 1;
    } else {
        // The list holds one entry more than the group size, so a group of 3 has 4.
        v.m_members.SetSize(size + 1);
    }
    const int n = CountFlightAthletes(m_pDoc, m_nEvent, m_nRound, m_nFlight, ViewAll);
    if (n == 0) return;
    // The flight's own athletes, whatever the athlete list shows.
    if (size == AliveGroupsOff) {
        for (CAthlete& athlete : flight.m_athletes)
            if (athlete.m_nStatus == StatusAlive) athlete.m_nStatus = StatusCheckedIn;
        return;
    }
    bool anyCheckedIn = false;
    // With nobody checked in there is no one to form a group from, so only the size is kept.
    for (const CAthlete& athlete : flight.m_athletes) anyCheckedIn |= athlete.m_nStatus != StatusNotCheckedIn;
    if (anyCheckedIn) m_pDoc->RefillAliveGroup(m_nEvent, m_nRound, m_nFlight, n);
    m_pFlight = &KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc);
}

// The purpose tells the picker which of the flight's values to edit. Callers refresh their
// captions only on IDOK.
int CSetupVerticalDlg::PickDistance(int purpose) {
    KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight)};
    request.mode = purpose;
    return KOpeners::Open(KWindow::DistancePicker, request);
}

void CSetupVerticalDlg::OnStartHeight() {
    if (PickDistance(DistanceStartHeight) == IDOK) UpdateHeightButtons();
}
void CSetupVerticalDlg::OnEndHeight() {
    if (PickDistance(DistanceEndHeight) == IDOK) UpdateHeightButtons();
}
void CSetupVerticalDlg::OnInterval() {
    if (PickDistance(DistanceInterval) == IDOK) UpdateHeightButtons();
}

// The plan is checked before any question is asked, and the old list is cleared only after the
// last answer, so a bad plan or a No leaves the heights as they were.
void CSetupVerticalDlg::OnApply() {
    CVerticalEvent& v = m_pFlight->m_vertical;
    const int count = PlannedHeightCount(v.m_dStartHeight, v.m_dEndHeight, v.m_dInterval);
    if (count == 0) {
        ShowStoreMessage(u"\\Strings\\Alerts\\BadBarHeight", MB_OK);
        return;
    }
    // The marks stay attached to the heights by their place in the list:
    // new heights would change what they stand for.
    if (m_pDoc->HasFlightMarksEntered(m_nEvent, m_nRound, m_nFlight, -1, true) &&
        ShowStoreMessage(u"\\Strings\\Alerts\\ConfirmModifyBarHeight", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (v.m_heights.GetSize() > 0 &&
        ShowStoreMessage(u"\\Strings\\Alerts\\LoseExistingBarHeights", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    v.m_heights.RemoveAll();
    // Each height is worked out from the start, not from the one before, so rounding errors do not
    // add up: with 1.80 and 0.05, index 3 gives 3 * 0.05 + 1.80 = 1.95.
    for (int i = 0; i < count; ++i) v.m_heights.Add(i * v.m_dInterval + v.m_dStartHeight);
    ShowDlgItem(IDC_SETUP_VIEW, v.m_heights.GetSize() > 0);
}

void CSetupVerticalDlg::OnViewHeights() {
    KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight)};
    request.mode = int(BarHeightsMode::Heights);
    request.athlete = 0;
    KOpeners::Open(KWindow::BarHeights, request);
    // The heights window works on the same flight and may leave the list empty, so the View button
    // is decided afresh.
    m_pFlight = &KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc);
    ShowDlgItem(IDC_SETUP_VIEW, m_pFlight->m_vertical.m_heights.GetSize() > 0);
}

void CSetupVerticalDlg::OnQualifyingHeight() {
    if (PickDistance(DistanceQualifyingHeight) != IDOK) return;
    m_pFlight = &KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc);
    m_btnQualifyingHeight.SetWindowText(ValueText(m_pFlight->m_qualifyingMark.m_dMark));
}

// Only enables the two fields; the flag itself reaches the flight in ValidateAndStore.
void CSetupVerticalDlg::OnQualifyingCheck() {
    const bool on = IsDlgButtonChecked(IDC_SETUP_QUALIFYING) != 0;
    EnableDlgItem(IDC_SETUP_QUALIFYING_HEIGHT, on);
    EnableDlgItem(IDC_SETUP_QUALIFIERS, on);
}

// Writes just the size and the stop flag. Members and ring are not touched here, as the group
// buttons have already rebuilt them through SetGroupSize. Returns the stop flag.
bool CSetupVerticalDlg::StoreGroupChoice() {
    ReadControls();
    CVerticalEvent& v = m_pFlight->m_vertical;
    v.m_nGroupSize = m_nGroupChoice == 0 ? 3 : m_nGroupChoice == 1 ? 4 : m_nGroupChoice == 2 ? 5 : AliveGroupsOff;
    v.m_bStopGroups = m_bStopGroups ? 1 : 0;
    return v.m_bStopGroups != 0;
}

// System and group choice are stored before validation, so they stay in the flight even when a
// message keeps the dialog open.
void CSetupVerticalDlg::OnOK() {
    ReadControls();
    m_pFlight->m_nMeasureSystem = int16_t(m_nSystem != 0 ? MeasureEnglish : MeasureMetric);
    m_pDoc->m_nDisplaySystem = m_pFlight->m_nMeasureSystem;
    StoreGroupChoice();
    if (ValidateAndStore()) EndDialog(IDOK);
}

// Both checks come before the first write, so a refusal leaves the qualifying settings unchanged.
bool CSetupVerticalDlg::ValidateAndStore() {
    ReadControls();
    const CVerticalEvent& v = m_pFlight->m_vertical;
    // A start of 1.80 with an empty list means Apply has not been carried out. A plan of all zeros
    // passes, so a flight may be set up without heights.
    if (v.m_heights.GetSize() == 0 && (v.m_dStartHeight > 0 || v.m_dEndHeight > 0 || v.m_dInterval > 0)) {
        ShowStoreMessage(u"\\Strings\\Alerts\\ApplyBarHeights", MB_OK);
        return false;
    }
    const int wanted = LeadingNumber(m_editQualifiers.GetWindowText());
    const bool qualifying = IsDlgButtonChecked(IDC_SETUP_QUALIFYING) != 0;
    // The range of 1 to 99 matters only while qualifying is on; otherwise the number is stored as
    // read, 0 for an empty field.
    if (qualifying && (wanted < 1 || wanted > 99)) {
        ShowStoreMessage(u"\\Strings\\Alerts\\BadQualifyingAthleteCount", MB_OK);
        return false;
    }
    m_pFlight->m_nQualifiersWanted = wanted;
    m_pFlight->m_bQualifyingMark = qualifying ? 1 : 0;
    // Marks already entered were judged by the earlier qualifying settings, so every athlete of
    // the flight is judged again.
    if (m_pDoc->HasFlightMarksEntered(m_nEvent, m_nRound, m_nFlight, -1, true))
        for (int a = 0; a < m_pFlight->m_athletes.GetSize(); ++a)
            m_pDoc->ReevaluateQualification(m_nEvent, m_nRound, m_nFlight, a);
    return true;
}

// Closes without undoing anything: picked values, applied heights and group changes are already in
// the flight.
void CSetupVerticalDlg::OnCancel() { EndDialog(IDCANCEL); }

namespace {

// Registers the dialog at program start under its window key, so that callers can open it through
// KOpeners without knowing the class.
const bool provided = KOpeners::Provide(KWindow::VerticalSetup, [](KOpenRequest& request) {
    CSetupVerticalDlg dlg(request.parent);
    AimAtFlight(dlg, request);
    return dlg.DoModal();
});

}  // namespace
