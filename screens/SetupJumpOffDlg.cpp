/*
 * Lets an official set the start height and interval of one jump-off flight. Each button opens the
 * distance picker on the flight, and after IDOK both captions are read again from the document, as
 * the dialog keeps no copy of the values. OK then brings the flight's height list into line with
 * the start height. The document and the three indexes have to be set before the dialog runs,
 * because the handlers find the flight through them.
 */
#include "screens/SetupJumpOffDlg.h"

#include "foundation/Format.h"
#include "foundation/KError.h"
#include "foundation/StoreAccess.h"
#include "model/FlightRef.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/Pictures.h"
#include "resources/StandingsIds.h"
#include "screens/DistanceSelectorDlg.h"
#include "shell/Openers.h"

CSetupJumpOffDlg::CSetupJumpOffDlg(CDialog* parent) : CDialog(IDD_SETUP_JUMP_OFF, parent) {
    m_btnStart.Attach(this, IDC_JUMP_OFF_START);
    m_btnInterval.Attach(this, IDC_JUMP_OFF_INTERVAL);
    OnCommandId(IDC_JUMP_OFF_START, [this] { OnStartHeight(); });
    OnCommandId(IDC_JUMP_OFF_INTERVAL, [this] { OnInterval(); });
}

bool CSetupJumpOffDlg::OnInitDialog() {
    if (!m_pDoc) throw CInvalidArgException();
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    const KFlightRef ref(m_nEvent, m_nRound, m_nFlight);
    const CTSEvent& event = ref.Event(*m_pDoc);
    // Jump-off flights are numbered from 0x4000 up: 0x4000 shows as JO#1, 0x4001 as JO#2.
    SetDlgItemText(IDC_JUMP_OFF_HEADER, Format(u"%s (%d,%d,JO#%d)", event.m_strName, event.m_nNumber,
                                               ref.Round(*m_pDoc).m_nNumber, ref.Flight(*m_pDoc).m_nNumber - 0x3FFF));
    UpdateHeightButtons();
    return true;
}

void CSetupJumpOffDlg::UpdateHeightButtons() {
    const KFlightRef ref(m_nEvent, m_nRound, m_nFlight);
    const CTSRound round = ref.Round(*m_pDoc);
    const CTSFlight flight = ref.Flight(*m_pDoc);
    // Wrapping the value in a CMark gives the captions the format of a real mark, in the flight's
    // own measurement system.
    auto text = [&](double value) {
        CMark mark;
        mark.m_dMark = value;
        CString out;
        mark.ToText(out, round.m_nType, flight.m_nMeasureSystem, 0, m_pDoc->m_bRulebookFlag != 0, 1, false);
        return out;
    };
    m_btnStart.SetWindowText(text(flight.m_vertical.m_dStartHeight));
    m_btnInterval.SetWindowText(text(flight.m_vertical.m_dInterval));
}

void CSetupJumpOffDlg::OnStartHeight() {
    KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight)};
    request.mode = DistanceJumpOffStart;
    if (KOpeners::Open(KWindow::DistancePicker, request) == IDOK) UpdateHeightButtons();
}

void CSetupJumpOffDlg::OnInterval() {
    KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight)};
    request.mode = DistanceJumpOffInterval;
    if (KOpeners::Open(KWindow::DistancePicker, request) == IDOK) UpdateHeightButtons();
}

void CSetupJumpOffDlg::PutStartHeight() {
    CTSFlight& flight = KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc);
    CVerticalEvent& v = flight.m_vertical;
    // Marks stand at their height by place: the later heights stay while
    // an athlete has marks past the first, also marks of passes only.
    bool pastFirst = false;
    for (const CAthlete& athlete : flight.m_athletes) pastFirst |= athlete.m_marks.GetSize() > 1;
    // With heights 2.00 and 2.02 and a new start of 1.98, the list becomes 1.98 alone if no
    // athlete has a second mark, otherwise 1.98 and 2.02. An empty list has no element 0 to
    // overwrite, so it takes the first branch too.
    if (!pastFirst || v.m_heights.GetSize() == 0) {
        v.m_heights.RemoveAll();
        v.m_heights.Add(v.m_dStartHeight);
    } else {
        v.m_heights[0] = v.m_dStartHeight;
    }
}

bool CSetupJumpOffDlg::StoreHeights() {
    PutStartHeight();
    const CVerticalEvent& v = KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc).m_vertical;
    if (v.m_heights.GetSize() == 0 && (v.m_dStartHeight > 0 || v.m_dEndHeight > 0 || v.m_dInterval > 0)) {
        ShowStoreMessage(u"\\Strings\\Alerts\\ApplyBarHeights", MB_OK);
        return false;
    }
    return true;
}

void CSetupJumpOffDlg::OnOK() {
    UpdateData(true);
    PutStartHeight();
    EndDialog(IDOK);
}

namespace {

// The constant exists for its initializer, which registers the dialog at program start. The dialog
// is aimed at its flight before DoModal, since OnInitDialog throws without a document.
const bool provided = KOpeners::Provide(KWindow::JumpOffSetup, [](KOpenRequest& request) {
    CSetupJumpOffDlg dlg(request.parent);
    AimAtFlight(dlg, request);
    return dlg.DoModal();
});

}  // namespace
