/*
 * Runs the modal dialog that changes one athlete's status and then brings the flight's up slots
 * and alive group into line with it. The athlete is held only as a position in the document's
 * order list; the handlers resolve it to the CAthlete in the document, so their edits land there
 * directly. Check-in, suspend, retire and opening height first ask RefusedForTemporaryUp and stop
 * when it answers true. After a status change, check-in and retire go through AliveGroupFollowUp,
 * while suspend and set-up choose between ComputeUp and the alive group calls themselves.
 */
#include "screens/AthleteStatusDlg.h"

#include "foundation/Format.h"
#include "foundation/KError.h"
#include "foundation/StoreAccess.h"
#include "model/FlightRef.h"
#include "model/Ranking.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/Pictures.h"
#include "resources/StatusWindowIds.h"
#include "screens/AthleteSuspendDlg.h"
#include "screens/EntryServices.h"
#include "screens/SelectJumpBoardDlg.h"
#include "screens/ViewBarHeightsDlg.h"
#include "shell/Openers.h"

CString AthleteNameText(const CAthlete& athlete) {
    if (StoreBool(u"\\General\\ShowNameLastFirst", true))
        return Format(u"%s, %s", athlete.m_strLastName, athlete.m_strFirstName);
    return Format(u"%s %s", athlete.m_strFirstName, athlete.m_strLastName);
}

CAthleteStatusDlg::CAthleteStatusDlg(CDialog* parent) : CDialog(IDD_ATHLETE_STATUS, parent) {
    OnCommandId(IDC_STATUS_CHECK_IN, [this] { OnCheckIn(); });
    OnCommandId(IDC_STATUS_SUSPEND, [this] { OnSuspend(); });
    OnCommandId(IDC_STATUS_SET_UP, [this] { OnSetUp(); });
    OnCommandId(IDC_STATUS_OPENING_HEIGHT, [this] { OnOpeningHeight(); });
    OnCommandId(IDC_STATUS_JUMP_BOARD, [this] { OnJumpBoard(); });
    OnCommandId(IDC_STATUS_RETIRE, [this] { OnRetire(); });
    OnCommandId(IDC_STATUS_DISQUALIFY, [this] { OnDisqualify(); });
}

void CAthleteStatusDlg::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, IDC_STATUS_NAME, m_strName); }

bool CAthleteStatusDlg::IsVertical() const { return KFlightRef(m_nEvent, m_nRound, m_nFlight).IsVertical(*m_pDoc); }

// The vertical test comes first, so the group size in m_vertical is read only for a vertical
// flight.
bool CAthleteStatusDlg::AliveGroupsOn() const {
    return IsVertical() &&
           KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc).m_vertical.m_nGroupSize != AliveGroupsOff;
}

// The order list entry is decoded to the flight index on each call, so the answer follows whatever
// the list holds at that moment. The default position of -1 throws, as does one at or past the end
// of the list.
int CAthleteStatusDlg::AthleteIndex() const {
    if (m_nPosition < 0 || m_nPosition >= m_pDoc->m_orderList.GetSize()) throw CInvalidArgException();
    return AthleteRefAthlete(m_pDoc->m_orderList[m_nPosition]);
}

CAthlete& CAthleteStatusDlg::Athlete() const {
    return KFlightRef(m_nEvent, m_nRound, m_nFlight).Athlete(*m_pDoc, AthleteIndex());
}

int CAthleteStatusDlg::CountAthletes() const {
    return CountFlightAthletes(m_pDoc, m_nEvent, m_nRound, m_nFlight, ViewAll);
}

bool CAthleteStatusDlg::OnInitDialog() {
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    if (!m_pDoc) throw CInvalidArgException();
    const KFlightRef ref(m_nEvent, m_nRound, m_nFlight);
    const CTSFlight& flight = ref.Flight(*m_pDoc);
    const uint32_t type = ref.Type(*m_pDoc);
    const CAthlete& athlete = Athlete();
    m_strName = AthleteNameText(athlete);
    UpdateData(false);

    // The picture shows what a click will do, not the present state: an athlete not yet checked in
    // gets the check-in picture, any other status the no-show picture.
    SetButtonIcon(IDC_STATUS_CHECK_IN,
                  athlete.m_nStatus == StatusNotCheckedIn ? PIC_STATUS_CHECK_IN : PIC_STATUS_NO_SHOW);
    auto hide = [this](int button, int label) {
        ShowDlgItem(button, false);
        ShowDlgItem(label, false);
    };
    // Who takes part cannot change in the final of a flight with a cut.
    if (IsHorizontalEvent(type) && flight.m_horizontal.m_nQualifyAttempts > 0 && flight.m_horizontal.m_bFinalPhase)
        hide(IDC_STATUS_CHECK_IN, IDC_STATUS_CHECK_IN_LABEL);
    // A horizontal jump keeps the board button, a vertical event keeps the opening height button,
    // and an event that is neither vertical nor a jump loses both.
    if (IsVerticalEvent(type) || (type & EventClassJump) == 0) hide(IDC_STATUS_JUMP_BOARD, IDC_STATUS_JUMP_BOARD_LABEL);
    if (!IsVerticalEvent(type)) hide(IDC_STATUS_OPENING_HEIGHT, IDC_STATUS_OPENING_HEIGHT_LABEL);
    const int rulebook = StoreInt(u"\\General\\Rulebook", RulebookNCAA);
    if (rulebook != RulebookNCAA && rulebook != RulebookUSATF && rulebook != RulebookWorldAthletics)
        hide(IDC_STATUS_RETIRE, IDC_STATUS_RETIRE_LABEL);
    hide(IDC_STATUS_DISQUALIFY, IDC_STATUS_DISQUALIFY_LABEL);
    return true;
}

void CAthleteStatusDlg::OnCancel() { EndDialog(IDCANCEL); }

// A negative slot means nobody was set up by hand; index 0 is an athlete and does refuse. The
// dialog has already been ended when this answers true, so callers must return at once without
// touching the athlete.
bool CAthleteStatusDlg::RefusedForTemporaryUp(unsigned icon) {
    if (!IsVertical() || KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc).m_upSlots[UpSlotTempUp] < 0)
        return false;
    ShowStoreMessage(u"\\Strings\\Alerts\\TempUpExists", MB_OK | icon);
    EndDialog(IDOK);
    return true;
}

// Raises flags only. The order list is not rebuilt here, so m_nPosition still names the same
// athlete for the follow-up calls.
void CAthleteStatusDlg::Changed() {
    m_pDoc->m_bRecomputeUp = 1;
    m_pDoc->m_bRebuildOrder = 1;
}

// Expects the new status to be in place already. While the flight has no marks the group is
// refilled; once there are marks it moves on from this athlete, and only if the status is no
// longer checked in. So checking in a latecomer during the competition leaves the group as it
// stands, while a no-show or a retirement advances it.
void CAthleteStatusDlg::AliveGroupFollowUp() {
    if (!AliveGroupsOn()) return;
    CWaitCursor wait;
    const int n = CountAthletes();
    if (!m_pDoc->HasFlightMarksEntered(m_nEvent, m_nRound, m_nFlight, -1, false)) {
        m_pDoc->RefillAliveGroup(m_nEvent, m_nRound, m_nFlight, n);
    } else if (Athlete().m_nStatus != StatusCheckedIn) {
        m_pDoc->m_bAliveGroupChange = 1;
        m_pDoc->AdvanceAliveGroup(m_nEvent, m_nRound, m_nFlight, AthleteIndex(), n);
    }
}

void CAthleteStatusDlg::ComputeUp(int forced) {
    const int n = CountAthletes();
    if (!IsVertical())
        m_pDoc->ComputeUpHorizontal(forced, n, m_nEvent, m_nRound, m_nFlight);
    else
        m_pDoc->ComputeUpVertical(forced, n, m_nEvent, m_nRound, m_nFlight);
}

void CAthleteStatusDlg::OnCheckIn() {
    if (RefusedForTemporaryUp(0)) return;
    CAthlete& athlete = Athlete();
    if (athlete.m_nStatus == StatusNotCheckedIn) {
        athlete.m_nStatus = StatusCheckedIn;
    } else {
        // An athlete without marks becomes a no-show without a question, as there is nothing to
        // lose; with marks the user must agree, because they are removed below.
        if (athlete.m_marks.GetSize() > 0 &&
            ShowStoreMessage(u"\\Strings\\Prompts\\ConfirmNoShow", MB_YESNO | MB_ICONQUESTION) != IDYES) {
            // The athlete stays as it was, and so does the alive group.
            EndDialog(IDOK);
            return;
        }
        athlete.m_nStatus = StatusNotCheckedIn;
        // The marks go before AliveGroupFollowUp asks whether the flight has any. If these were
        // the only ones, the group is refilled instead of advanced.
        athlete.m_marks.RemoveAll();
    }
    Changed();
    AliveGroupFollowUp();
    EndDialog(IDOK);
}

void CAthleteStatusDlg::OnSuspend() {
    if (RefusedForTemporaryUp(MB_ICONWARNING)) return;
    CAthlete& athlete = Athlete();
    const int status = athlete.m_nStatus;
    // Only an athlete in the competition can be suspended: a no-show, a
    // retired or an eliminated athlete would come back into it when the
    // suspension ends.
    if (status != StatusCheckedIn && status != StatusAlive && status != StatusQualified) {
        EndDialog(IDOK);
        return;
    }
    bool suspend = true;
    // Suspending an alive athlete disturbs the group, so it must be confirmed; a checked-in or
    // qualified athlete is suspended without a question.
    if (AliveGroupsOn() && status == StatusAlive) {
        // The program's box answers its first button (OK) with IDYES.
        const int answer = ShowStoreMessage(u"\\Strings\\Alerts\\AliveGroupChange", MB_OKCANCEL);
        suspend = answer == IDOK || answer == IDYES;
        m_pDoc->m_bAliveGroupChange = suspend ? 1 : 0;
    }
    if (suspend) {
        athlete.m_nStatus = StatusSuspended;
        // The suspension dialog counts its elapsed time from this moment.
        athlete.m_suspensionStart = CTime::GetCurrentTime();
    }
    Changed();
    if (!AliveGroupsOn()) {
        ComputeUp(-1);
    } else if (!m_pDoc->HasFlightMarksEntered(m_nEvent, m_nRound, m_nFlight, -1, false)) {
        m_pDoc->RefillAliveGroup(m_nEvent, m_nRound, m_nFlight, CountAthletes());
    } else {
        m_pDoc->AdvanceAliveGroup(m_nEvent, m_nRound, m_nFlight, AthleteIndex(), CountAthletes());
    }
    EndDialog(IDOK);
}

void CAthleteStatusDlg::OnSetUp() {
    const int a = AthleteIndex();
    CAthlete& athlete = Athlete();
    CTSFlight& flight = KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc);
    const bool tempUp = flight.m_upSlots[UpSlotTempUp] >= 0;
    // Nothing to do for the athlete who is up already, unless someone was set up by hand. With
    // athlete 3 in the up slot and no temporary up, a click for 3 just closes; with 5 set up by
    // hand, the same click goes on.
    if (athlete.m_nStatus == StatusNotCheckedIn || (!tempUp && flight.m_upSlots[UpSlotUp] == a)) {
        EndDialog(IDOK);
        return;
    }
    // A suspension ends first, so the athlete is back in the competition before the next calls
    // work out who is up.
    if (athlete.m_nStatus == StatusSuspended) ReturnToCompetition(*m_pDoc, m_nEvent, m_nRound, m_nFlight, a);
    m_pDoc->m_bRecomputeUp = 1;
    if (!AliveGroupsOn()) {
        // The athlete is named as the one to put up only when no temporary up exists; otherwise -1
        // names nobody.
        ComputeUp(tempUp ? -1 : a);
    } else {
        if (flight.m_upSlots[UpSlotTempUp] != a) m_pDoc->SetTemporaryUp(m_nEvent, m_nRound, m_nFlight, a);
        // Cleared so that a 1 left by an earlier change is not in force while the group advances.
        m_pDoc->m_bAliveGroupChange = 0;
        m_pDoc->AdvanceAliveGroup(m_nEvent, m_nRound, m_nFlight, a, CountAthletes());
    }
    EndDialog(IDOK);
}

void CAthleteStatusDlg::OnOpeningHeight() {
    if (RefusedForTemporaryUp(MB_ICONWARNING)) return;
    CAthlete& athlete = Athlete();
    if (athlete.m_nStatus == StatusNotCheckedIn) {
        // Choosing a height or a board counts as checking in. The status stays changed even if the
        // window opened below is cancelled, since its result is not looked at.
        athlete.m_nStatus = StatusCheckedIn;
        Changed();
    }
    KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight)};
    if (!IsVertical()) {
        // The picker is told the athlete's index in the flight: in a final
        // the order list runs by the standings, not by the flight.
        request.mode = int(BoardPickerRef::FlightIndex);
        request.athlete = AthleteIndex();
        KOpeners::Open(KWindow::BoardPicker, request);
        EndDialog(IDOK);
        return;
    }
    bool jumped = false;
    // A pass is not a jump: an athlete with nothing but passes may still change the opening
    // height, while a single attempt with any other code locks it.
    for (const CMark& mark : athlete.m_marks)
        for (int code : mark.m_nAttempts) jumped = jumped || (code != AttemptNone && code != AttemptPass);
    if (jumped) {
        ShowStoreMessage(u"\\Strings\\Alerts\\CantChangeOpeningHeight", MB_OK | MB_ICONWARNING);
    } else {
        request.mode = int(BarHeightsMode::OpeningFromOrder);
        // This window gets the position in the order list, not the flight index the board picker
        // gets. Mixing up the two would name another athlete wherever the orders differ.
        request.athlete = m_nPosition;
        KOpeners::Open(KWindow::BarHeights, request);
    }
    EndDialog(IDOK);
}

void CAthleteStatusDlg::OnRetire() {
    if (RefusedForTemporaryUp(0)) return;
    CAthlete& athlete = Athlete();
    if (athlete.m_nStatus == StatusRetired) {
        // Only the way back asks for confirmation; retiring takes effect at once.
        if (ShowStoreMessage(u"\\Strings\\Alerts\\UnretirePrompt", MB_YESNO) != IDYES) {
            EndDialog(IDOK);
            return;
        }
        ReturnToCompetition(*m_pDoc, m_nEvent, m_nRound, m_nFlight, AthleteIndex());
    } else {
        athlete.m_nStatus = StatusRetired;
    }
    Changed();
    AliveGroupFollowUp();
    EndDialog(IDOK);
}

void CAthleteStatusDlg::OnDisqualify() {
    if (IsVertical() && KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc).m_upSlots[UpSlotTempUp] >= 0)
        ShowStoreMessage(u"\\Strings\\Alerts\\TempUpExists", MB_OK);
    UpdateData(true);
    EndDialog(IDOK);
}

namespace {

const bool provided = KOpeners::Provide(KWindow::AthleteStatus, [](KOpenRequest& request) {
    CAthleteStatusDlg dlg(request.parent);
    AimAtFlight(dlg, request);
    // Must be set before DoModal, because OnInitDialog already resolves the athlete from it.
    dlg.m_nPosition = request.value;
    return dlg.DoModal();
});

}  // namespace
