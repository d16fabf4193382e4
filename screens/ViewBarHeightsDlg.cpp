/*
 * Shows a vertical flight's bar heights and either edits them or sets where one athlete enters.
 * The thread through the code is position: list row i is height i, and an athlete's mark i is the
 * result at height i. Additions and deletions therefore ask SomeoneJumpedPast before they shift
 * positions, while an opening height s is stored as s passed marks. The opener aims the dialog at
 * the flight, sets the mode and holds the document's flag before it starts the modal run.
 */
#include "screens/ViewBarHeightsDlg.h"

#include <algorithm>

#include "foundation/KError.h"
#include "foundation/StoreAccess.h"
#include "model/FlightRef.h"
#include "model/Ranking.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/Pictures.h"
#include "resources/StatusWindowIds.h"
#include "screens/DistanceSelectorDlg.h"
#include "shell/Openers.h"

CViewBarHeightsDlg::CViewBarHeightsDlg(CDialog* parent) : CDialog(IDD_VIEW_BAR_HEIGHTS, parent) {
    m_btnAdd.Attach(this, IDC_BAR_ADD);
    m_btnDelete.Attach(this, IDC_BAR_DELETE);
    m_btnModify.Attach(this, IDC_BAR_MODIFY);
    OnCommandId(IDC_BAR_ADD, [this] { OnAdd(); });
    OnCommandId(IDC_BAR_DELETE, [this] { OnDelete(); });
    OnCommandId(IDC_BAR_MODIFY, [this] { OnModify(); });
    OnControlCode(IDC_BAR_HEIGHTS, LBN_SELCHANGE, [this] { OnSelChange(); });
}

void CViewBarHeightsDlg::FillList() {
    const KFlightRef ref(m_nEvent, m_nRound, m_nFlight);
    const CTSFlight& flight = ref.Flight(*m_pDoc);
    const uint32_t type = ref.Type(*m_pDoc);
    ResetContent(IDC_BAR_HEIGHTS);
    const CArrayEx<double>& heights = flight.m_vertical.m_heights;
    // Rows are added in array order. The handlers use the selected row directly as an index into
    // m_heights, so sorting or skipping rows would make them act on the wrong height.
    for (int i = 0; i < heights.GetSize(); ++i) {
        CMark mark;
        mark.m_dMark = heights[i];
        CString text;
        mark.ToText(text, type, flight.m_nMeasureSystem, 0, m_pDoc->m_bRulebookFlag != 0, 1, false);
        AddString(IDC_BAR_HEIGHTS, text);
    }
}

int CViewBarHeightsDlg::OpeningAthlete() const {
    const CSortedArray<int>& list =
        m_mode == BarHeightsMode::OpeningFromCheckIn ? m_pDoc->m_checkInList : m_pDoc->m_orderList;
    if (m_nPosition < 0 || m_nPosition >= list.GetSize()) throw CInvalidArgException();
    const int athlete = AthleteRefAthlete(list[m_nPosition]);
    // The athlete must be one of the flight's.
    KFlightRef(m_nEvent, m_nRound, m_nFlight).Athlete(*m_pDoc, athlete);
    return athlete;
}

bool CViewBarHeightsDlg::SomeoneJumpedPast(int i, bool atToo) const {
    // Every athlete of the flight, whatever the athlete list shows or which
    // flight it shows.
    const CTSFlight& flight = KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc);
    // The smaller of the two counts keeps the loop inside m_athletes.
    const int n = std::min(CountFlightAthletes(m_pDoc, m_nEvent, m_nRound, m_nFlight, ViewAll),
                           flight.m_athletes.GetSize());
    for (int a = 0; a < n; ++a) {
        // k marks end at height k - 1. With three marks the last is at 2, so i = 1 gives true
        // either way, and i = 2 gives true only with atToo. An athlete without marks blocks
        // nothing.
        const int k = flight.m_athletes[a].m_marks.GetSize();
        if (k > 0 && (k - 1 > i || (atToo && k - 1 == i))) return true;
    }
    return false;
}

int CViewBarHeightsDlg::PickHeight(int purpose, int i) {
    KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight)};
    request.mode = purpose;
    request.value = i;
    return KOpeners::Open(KWindow::DistancePicker, request);
}

bool CViewBarHeightsDlg::OnInitDialog() {
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    if (!m_pDoc) throw CInvalidArgException();
    if (IsOpeningHeight())
        SetWindowText(StoreText(u"\\Strings\\Dialogs\\ViewBarHeights\\SelectingOpeningHeight", u"Select Opening Height"));
    m_btnAdd.SetIcon(PIC_BAR_ADD);
    m_btnDelete.SetIcon(PIC_BAR_DELETE);
    m_btnModify.SetIcon(PIC_BAR_MODIFY);
    FillList();

    if (!IsOpeningHeight()) {
        SetCurSel(IDC_BAR_HEIGHTS, 0);
        // The heights are kept as they are changed: the window closes with OK.
        ShowDlgItem(IDCANCEL, false);
    } else {
        for (int id : {IDC_BAR_ADD, IDC_BAR_DELETE, IDC_BAR_MODIFY}) ShowDlgItem(id, false);
        // An athlete with two marks has used rows 0 and 1, so row 2 is preselected.
        const CAthlete& athlete = KFlightRef(m_nEvent, m_nRound, m_nFlight).Athlete(*m_pDoc, OpeningAthlete());
        // The height the athlete would jump next.
        SetCurSel(IDC_BAR_HEIGHTS, athlete.m_marks.GetSize());
    }
    GotoDlgCtrl(IDC_BAR_HEIGHTS);
    return true;
}

void CViewBarHeightsDlg::OnSelChange() {
    if (IsOpeningHeight()) return;
    for (int id : {IDC_BAR_ADD, IDC_BAR_DELETE, IDC_BAR_MODIFY}) EnableDlgItem(id, true);
}

void CViewBarHeightsDlg::OnAdd() {
    const int selected = GetCurSel(IDC_BAR_HEIGHTS);
    // Without a selection the last row stands in; an empty list gives -1, and then a single mark
    // in the flight is enough to refuse.
    const int i = selected >= 0 ? selected : GetCount(IDC_BAR_HEIGHTS) - 1;
    if (SomeoneJumpedPast(i, false)) {
        ShowStoreMessage(u"\\Strings\\Alerts\\CantAddDeleteBarHeight", MB_OK | MB_ICONWARNING);
        return;
    }
    if (PickHeight(DistanceAddHeight, i) == IDOK) FillList();
}

void CViewBarHeightsDlg::OnDelete() {
    const int i = GetCurSel(IDC_BAR_HEIGHTS);
    if (i < 0) {
        ShowStoreMessage(u"\\Strings\\Alerts\\MakeSelection", MB_OK);
        return;
    }
    // Stricter than OnAdd, because a mark at i would lose its height. With i = 2, an athlete with
    // two marks allows the deletion and one with three refuses it.
    if (SomeoneJumpedPast(i, true)) {
        ShowStoreMessage(u"\\Strings\\Alerts\\CantAddDeleteBarHeight", MB_OK | MB_ICONWARNING);
        return;
    }
    if (ShowStoreMessage(u"\\Strings\\Prompts\\AreYouSure", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // No athlete has a mark at or after the height, so no mark moves.
    KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc).m_vertical.m_heights.RemoveAt(i);
    m_pDoc->SaveDataFile();
    FillList();
}

void CViewBarHeightsDlg::OnModify() {
    const int i = GetCurSel(IDC_BAR_HEIGHTS);
    if (i < 0) {
        ShowStoreMessage(u"\\Strings\\Alerts\\MakeSelection", MB_OK);
        return;
    }
    // Existing marks call for a confirmation here, not a refusal, since changing a value shifts no
    // position. The question is skipped when no mark reaches i.
    if (SomeoneJumpedPast(i, true) &&
        ShowStoreMessage(u"\\Strings\\Alerts\\ConfirmModifyBarHeight", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The marks stay with their height's place: they now stand for the new value.
    if (PickHeight(DistanceModifyHeight, i) == IDOK) FillList();
}

void CViewBarHeightsDlg::OnOK() {
    if (!IsOpeningHeight()) {
        m_pDoc->m_bRecomputeUp = 1;
        EndDialog(IDOK);
        return;
    }
    const int s = GetCurSel(IDC_BAR_HEIGHTS);
    // No height chosen (the athlete has a mark at every height, or there
    // are none): nothing to start at.
    if (s < 0) {
        ShowStoreMessage(u"\\Strings\\Alerts\\MakeSelection", MB_OK);
        return;
    }
    // Below the height the flight has reached, once jumping has begun.
    if (m_pDoc->HasFlightMarksEntered(m_nEvent, m_nRound, m_nFlight, -1, false) &&
        s < m_pDoc->FlightCurrentAttempt(m_nEvent, m_nRound, m_nFlight) - 1) {
        // With FlightCurrentAttempt at 4, rows 0 to 2 are refused and row 3 is the lowest
        // accepted. The refusal still closes the window with IDOK, leaving the athlete's marks
        // untouched.
        ShowStoreMessage(u"\\Strings\\Alerts\\CantChangeOpeningHeight", MB_OK | MB_ICONWARNING);
        m_pDoc->m_bSelectingOpeningHeight = 0;
        EndDialog(IDOK);
        return;
    }
    const KFlightRef ref(m_nEvent, m_nRound, m_nFlight);
    const int a = OpeningAthlete();
    CTSFlight& flight = ref.Flight(*m_pDoc);
    // The alive group is refilled only for a start at the first height with groups in use, and
    // only if the mark query made with this athlete's index returns false. That query comes before
    // the athlete's marks are cleared below, so it sees the flight as it was.
    if (flight.m_vertical.m_nGroupSize == AliveGroupsOff || s > 0) {
        m_pDoc->m_bAliveGroupChange = 1;
    } else {
        if (!m_pDoc->HasFlightMarksEntered(m_nEvent, m_nRound, m_nFlight, a, false))
            m_pDoc->RefillAliveGroup(m_nEvent, m_nRound, m_nFlight,
                                     CountFlightAthletes(m_pDoc, m_nEvent, m_nRound, m_nFlight, ViewAll));
        m_pDoc->m_bAliveGroupChange = 0;
    }
    m_pDoc->m_bRecomputeUp = 1;

    // The heights below the opening height count as passed.
    CAthlete& athlete = ref.Athlete(*m_pDoc, a);
    // The old marks are replaced, not extended: s = 3 leaves passes at 0, 1 and 2, so the next
    // mark falls on height 3, and s = 0 leaves the athlete without marks.
    athlete.m_marks.RemoveAll();
    for (int k = 0; k < s; ++k) {
        CMark passed;
        for (int& slot : passed.m_nAttempts) slot = AttemptPass;
        athlete.m_marks.Add(passed);
    }
    m_pDoc->m_bSelectingOpeningHeight = 0;
    m_pDoc->SaveDataFile();
    EndDialog(IDOK);
}

void CViewBarHeightsDlg::OnCancel() {
    m_pDoc->m_bSelectingOpeningHeight = 0;
    EndDialog(IDCANCEL);
}

namespace {

// The document's flag says an opening height is being chosen for as long
// as the window runs in that mode, and no longer: every run, also one that
// fails, leaves it lowered.
class KOpeningHeightFlag {
public:
    // Written in both cases, so an ordinary run also lowers a flag left raised earlier. A null
    // document is tolerated here, because OnInitDialog is where the dialog rejects it.
    KOpeningHeightFlag(CTarsionDoc* doc, bool raise) : m_pDoc(doc) {
        if (m_pDoc) m_pDoc->m_bSelectingOpeningHeight = raise ? 1 : 0;
    }
    ~KOpeningHeightFlag() {
        if (m_pDoc) m_pDoc->m_bSelectingOpeningHeight = 0;
    }
    // A copy's destructor would lower the flag while the window is still running.
    KOpeningHeightFlag(const KOpeningHeightFlag&) = delete;
    KOpeningHeightFlag& operator=(const KOpeningHeightFlag&) = delete;

private:
    CTarsionDoc* m_pDoc;
};

const bool provided = KOpeners::Provide(KWindow::BarHeights, [](KOpenRequest& request) {
    CViewBarHeightsDlg dlg(request.parent);
    AimAtFlight(dlg, request);
    dlg.m_mode = static_cast<BarHeightsMode>(request.mode);
    // Here request.athlete carries a position in m_orderList or m_checkInList, not an athlete
    // index; OpeningAthlete translates it.
    dlg.m_nPosition = dlg.m_mode == BarHeightsMode::Heights ? 0 : request.athlete;
    // Must stay a named object: a temporary would be destroyed at the end of this statement,
    // before DoModal.
    const KOpeningHeightFlag flag(request.doc, dlg.m_mode != BarHeightsMode::Heights);
    return dlg.DoModal();
});

}  // namespace
