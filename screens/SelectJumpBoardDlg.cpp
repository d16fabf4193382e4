/*
 * Lets the user pick an athlete's take-off board from a list. BoardLines builds the lines from the
 * flight's boards or the configured table, and ReferencedAthlete turns the caller's reference into
 * an athlete of the flight. OnInitDialog selects the board the athlete has, and OnOK writes the
 * chosen line back. The line number is itself the stored board index, so the list must keep the
 * order of the boards and leave none out in between.
 */
#include "screens/SelectJumpBoardDlg.h"

#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/ShellIds.h"
#include "resources/SmallWindowIds.h"
#include "shell/Openers.h"

namespace {

CString BoardLine(const CString& name, double offset, int index, uint32_t eventType, int system) {
    // Board 0 shows its name alone, without looking at its offset; later boards show theirs as
    // "name (+offset)".
    if (index == 0) return name;
    CMark mark;
    mark.m_dMark = offset;
    CString text;
    mark.ToText(text, eventType, system, 0, false, 2, false);
    return name + u" (+" + text + u")";
}

}  // namespace

CSelectJumpBoardDlg::CSelectJumpBoardDlg(CDialog* parent) : CDialog(IDD_SELECT_JUMP_BOARD, parent) {}

std::vector<CString> CSelectJumpBoardDlg::BoardLines(const CTSFlight& flight, uint32_t eventType) {
    std::vector<CString> lines;
    if (StoreInt(u"\\Ranjor\\CalibrationType", 0) != 0) {
        const CArrayEx<CControlBoard>& boards = flight.m_horizontal.m_boards;
        for (int i = 0; i < boards.GetSize(); ++i)
            lines.push_back(BoardLine(boards[i].m_strName, boards[i].m_dOffset, i, eventType, flight.m_nMeasureSystem));
        return lines;
    }
    const int count = CJumpBoardInfo::GetBoardCount();
    for (int i = 0; i < count; ++i) {
        KRGroup* board = CJumpBoardInfo::GetBoard(i);
        // The list ends at the first missing board. Skipping it instead would give the later
        // boards a line number that is not their index.
        if (!board) break;
        KRString* name = board->GetString(u"Name");
        KRFloat* offset = board->GetFloat(u"Offset");
        // A board without a name or an offset still gets a line, with an empty name or 0.0, so the
        // lines after it keep their index.
        lines.push_back(BoardLine(name ? name->GetValue() : CString(), offset ? offset->GetValue() : 0.0, i, eventType,
                                  flight.m_nMeasureSystem));
    }
    return lines;
}

CAthlete& CSelectJumpBoardDlg::ReferencedAthlete() {
    CTSFlight& flight = m_pDoc->m_events[m_nEvent].m_rounds[m_nRound].m_flights[m_nFlight];
    // For the two list kinds the reference is a position, and the athlete's index is taken from
    // the entry there. The flight stays the one the dialog was opened for.
    int index = m_nAthleteRef;
    if (m_refKind == BoardPickerRef::OrderPosition) index = AthleteRefAthlete(m_pDoc->m_orderList[m_nAthleteRef]);
    if (m_refKind == BoardPickerRef::CheckInPosition) index = AthleteRefAthlete(m_pDoc->m_checkInList[m_nAthleteRef]);
    return flight.m_athletes[index];
}

bool CSelectJumpBoardDlg::OnInitDialog() {
    ApplyTexts(*this);
    SetSmallIcon(IDR_MAINFRAME);

    const CTSRound& round = m_pDoc->m_events[m_nEvent].m_rounds[m_nRound];
    const CTSFlight& flight = round.m_flights[m_nFlight];
    const CAthlete& athlete = ReferencedAthlete();
    ResetContent(IDC_JUMP_BOARDS);
    for (const CString& line : BoardLines(flight, round.m_nType)) AddString(IDC_JUMP_BOARDS, line);
    // The cast turns a negative board into a large number: -1 becomes 65535, which is past the end
    // of the list, so no line is selected.
    const int board = static_cast<uint16_t>(athlete.m_nBoard);
    SetCurSel(IDC_JUMP_BOARDS, board < GetCount(IDC_JUMP_BOARDS) ? board : -1);
    GotoDlgCtrl(IDC_JUMP_BOARDS);
    return true;
}

void CSelectJumpBoardDlg::OnOK() {
    if (!UpdateData(true)) return;
    CAthlete& athlete = ReferencedAthlete();
    // No line chosen: the athlete keeps the board it had.
    const int line = GetCurSel(IDC_JUMP_BOARDS);
    if (line >= 0) athlete.m_nBoard = static_cast<int16_t>(line);
    EndDialog(IDOK);
}

namespace {

// The request's athlete is the reference, read as its mode says
// (BoardPickerRef: 0 the index in the flight, 1 an order-list position,
// 2 a check-in list position).
const bool provided = KOpeners::Provide(KWindow::BoardPicker, [](KOpenRequest& request) {
    CSelectJumpBoardDlg dlg(request.parent);
    AimAtFlight(dlg, request);
    dlg.m_nAthleteRef = request.athlete;
    dlg.m_refKind = static_cast<BoardPickerRef>(request.mode);
    return dlg.DoModal();
});

}  // namespace
