/*
 * Shows a running clock for one suspended athlete and ends the suspension on OK. The clock reads a
 * copy of the athlete taken at opening, while OnOK changes the athlete in the document through
 * ReturnToCompetition, which the status dialog also uses. OnOK leaves the choice of who is up to
 * the flags it raises.
 */
#include "screens/AthleteSuspendDlg.h"

#include "foundation/Format.h"
#include "foundation/KError.h"
#include "model/FlightRef.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/Pictures.h"
#include "resources/StatusWindowIds.h"
#include "screens/AthleteStatusDlg.h"
#include "shell/Openers.h"

// The status before the suspension is not kept, so an athlete who was alive comes back as checked
// in or qualified, not as alive.
void ReturnToCompetition(CTarsionDoc& doc, int event, int round, int flight, int athlete) {
    CAthlete& a = KFlightRef(event, round, flight).Athlete(doc, athlete);
    a.m_nStatus = StatusCheckedIn;
    a.m_suspensionStart = CTime(0);
    if (doc.MeetsQualifyingMark(event, round, flight, athlete)) a.m_nStatus = StatusQualified;
}

CString SuspensionTimeText(int64_t seconds) {
    // A clock set back shows no time at all rather than a negative one.
    if (seconds < 0) seconds = 0;
    // For example, 125 seconds give 125 / 60 = 2 and 125 % 60 = 5, shown as "02:05".
    return Format(u"%02ld:%02ld", seconds / 60, seconds % 60);
}

CAthleteSuspendDlg::CAthleteSuspendDlg(CDialog* parent) : CDialog(IDD_ATHLETE_SUSPEND, parent) {}

void CAthleteSuspendDlg::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, IDC_SUSPEND_ELAPSED, m_strElapsed); }

bool CAthleteSuspendDlg::OnInitDialog() {
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    if (!m_pDoc) throw CInvalidArgException();
    m_athlete = KFlightRef(m_nEvent, m_nRound, m_nFlight).Athlete(*m_pDoc, m_nAthlete);
    SetDlgItemText(IDC_SUSPEND_NAME, AthleteNameText(m_athlete));
    // Shown once by hand, as the first timer tick comes only after a second.
    ShowElapsed();
    m_bTimer = SetTimer(IDT_SUSPEND_CLOCK, 1000) != 0;
    return true;
}

void CAthleteSuspendDlg::ShowElapsed() {
    m_strElapsed = SuspensionTimeText(CTime::GetCurrentTime() - m_athlete.m_suspensionStart);
    SetDlgItemText(IDC_SUSPEND_ELAPSED, m_strElapsed);
}

void CAthleteSuspendDlg::OnTimer(int timerId) {
    if (timerId == IDT_SUSPEND_CLOCK) ShowElapsed();
    CDialog::OnTimer(timerId);
}

void CAthleteSuspendDlg::OnOK() {
    ReturnToCompetition(*m_pDoc, m_nEvent, m_nRound, m_nFlight, m_nAthlete);
    m_pDoc->m_bRecomputeUp = 1;
    m_pDoc->m_bAliveGroupChange = 1;
    if (m_bTimer) KillTimer(IDT_SUSPEND_CLOCK);
    m_bTimer = false;
    UpdateData(true);
    EndDialog(IDOK);
}

// The athlete stays suspended and no flag is raised.
void CAthleteSuspendDlg::OnCancel() {
    if (m_bTimer) KillTimer(IDT_SUSPEND_CLOCK);
    m_bTimer = false;
    EndDialog(IDCANCEL);
}

namespace {

const bool provided = KOpeners::Provide(KWindow::AthleteSuspend, [](KOpenRequest& request) {
    CAthleteSuspendDlg dlg(request.parent);
    AimAtFlight(dlg, request);
    // This is the index in the flight, not an order list position as in the status dialog.
    dlg.m_nAthlete = request.athlete;
    return dlg.DoModal();
});

}  // namespace
