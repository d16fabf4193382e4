/*
 * Two dialogs collect event, round and flight numbers and hand them to a modal CTransferDlg, which
 * does the transfer. The start-list dialog also shows the document's schedule in a list: each
 * entry is written as text ending in "(event,round,flight)", and at OK the selected lines are
 * parsed back from that text. The document's schedule and the list must therefore stay in step,
 * line for line. Both dialogs check their fields for missing text first, and close only after the
 * transfer windows have returned.
 */
#include "shell/RequestDialogs.h"

#include <vector>

#include "foundation/Format.h"
#include "links/TransferDlg.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/Pictures.h"
#include "resources/TransferIds.h"

namespace {

// A number as the request dialogs read it: decimal, 0 when the text does
// not start with one.
long ReadNumber(const CString& text) {
    CStringEx s(text);
    long value = 0;
    return s.ToLong(&value, 10) ? value : 0;
}

bool IsBlank(const CString& text) { return text.empty(); }

// Tells the user a field is missing; the dialog stays open.
void AskFor(const char16_t* key, const char16_t* fallback) { AppMessageBox(LoadText(key, fallback), MB_OK, key); }

// The three edits must be filled (the flight only when it is asked for).
bool CheckNumbers(const CString& event, const CString& round, const CString& flight, bool flightNeeded) {
    // Checked in the order event, round, flight, and the first gap ends the check, so the user
    // gets one message at a time. Only emptiness is tested here: text that is not a number passes
    // and is later read as 0.
    if (IsBlank(event)) {
        AskFor(u"\\Strings\\Alerts\\EnterEventNumber", u"Please enter an Event Number.");
        return false;
    }
    if (IsBlank(round)) {
        AskFor(u"\\Strings\\Alerts\\EnterRoundNumber", u"Please enter a Round Number.");
        return false;
    }
    if (flightNeeded && IsBlank(flight)) {
        AskFor(u"\\Strings\\Alerts\\EnterFlightNumber", u"Please enter a Flight Number.");
        return false;
    }
    return true;
}

}  // namespace

// The last "(" is used because an event name may hold brackets itself. With "100m(12,1,3)" open is
// 4 and the size 12, so 6 characters from position 5 are taken: "12,1,3". False leaves the outputs
// untouched.
bool ReadScheduleLine(const CString& line, long* eventNumber, long* roundNumber, long* flightNumber) {
    const size_t open = line.rfind(u'(');
    // At least one character must follow the bracket, otherwise the unsigned length size - open -
    // 2 below would wrap around.
    if (open == CString::npos || line.size() < open + 2) return false;
    // From the last "(" on, less that "(" and the last character.
    const CStringEx numbers(line.substr(open + 1, line.size() - open - 2));
    long* outs[3] = {eventNumber, roundNumber, flightNumber};
    for (int i = 0; i < 3; ++i) {
        CString field;
        numbers.GetField(field, i, u',');
        // A caller may pass null for a number it does not need.
        if (outs[i]) *outs[i] = ReadNumber(field);
    }
    return true;
}

// ---------------------------------------------------------------------------
// CGetEventInfoDlg

CGetEventInfoDlg::CGetEventInfoDlg(CDialog* parent) : CDialog(IDD_GET_EVENT_INFO, parent) {
    OnCommandId(IDC_GET_ALL, [this] { OnAll(); });
    OnCommandId(IDC_GET_LOAD_SCHEDULE, [this] { OnLoadSchedule(); });
    OnControlCode(IDC_GET_SCHEDULE, LBN_SELCHANGE, [this] { OnScheduleSelChange(); });
}

bool CGetEventInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    // The list is filled before the starting state is set: all flights ticked, and so the flight
    // field disabled, as OnAll would leave it.
    FillScheduleList();
    CheckDlgButton(IDC_GET_ALL, 1);
    EnableDlgItem(IDC_GET_FLIGHT_NUMBER, false);
    GotoDlgCtrl(IDC_GET_EVENT_NUMBER);
    return false;  // the focus is set
}

void CGetEventInfoDlg::FillScheduleList() {
    ResetContent(IDC_GET_SCHEDULE);
    // The placeholder line is no schedule entry. The list is disabled with it, and OnOK ignores
    // the selection while the schedule is empty.
    if (!m_pDoc || m_pDoc->m_schedule.IsEmpty()) {
        AddString(IDC_GET_SCHEDULE, LoadText(u"\\Strings\\General\\NoData", u"*** No Data ***"));
        EnableDlgItem(IDC_GET_SCHEDULE, false);
        return;
    }
    EnableDlgItem(IDC_GET_SCHEDULE, true);
    // Lines are added in schedule order, since OnScheduleSelChange uses the line index as the
    // schedule index. The bracketed tail must keep the form ReadScheduleLine expects.
    for (const CEventInfo& entry : m_pDoc->m_schedule)
        AddString(IDC_GET_SCHEDULE, Format(u"%s(%ld,%ld,%ld)", entry.m_strName, static_cast<long>(entry.m_nEvent),
                                           static_cast<long>(entry.m_nRound), static_cast<long>(entry.m_nFlight)));
}

void CGetEventInfoDlg::OnAll() {
    if (IsDlgButtonChecked(IDC_GET_ALL)) {
        EnableDlgItem(IDC_GET_FLIGHT_NUMBER, false);
    } else {
        // Enabled before it is given the focus, as a disabled field cannot take it.
        EnableDlgItem(IDC_GET_FLIGHT_NUMBER, true);
        GotoDlgCtrl(IDC_GET_FLIGHT_NUMBER);
    }
}

void CGetEventInfoDlg::OnLoadSchedule() {
    if (!m_pDoc) return;
    // The old entries go before the transfer starts, so a transfer that brings nothing leaves the
    // schedule empty and the refill below shows the placeholder.
    m_pDoc->m_schedule.RemoveAll();
    ResetContent(IDC_GET_SCHEDULE);
    CTransferDlg transfer(this);
    transfer.m_pDoc = m_pDoc;
    transfer.m_nOperation = TransferLoadSchedule;
    transfer.DoModal();
    FillScheduleList();
}

void CGetEventInfoDlg::OnScheduleSelChange() {
    if (!m_pDoc) return;
    const int i = GetCaretIndex(IDC_GET_SCHEDULE);
    // Ctrl-clicking the last selected line away leaves no caret line.
    if (i < 0 || i >= m_pDoc->m_schedule.GetSize()) return;
    const CEventInfo& entry = m_pDoc->m_schedule[i];
    // The fields follow the caret line even when several lines are selected. Filling them also
    // lets OnOK's check for missing numbers pass, although it then reads the numbers from the
    // selected lines.
    SetDlgItemText(IDC_GET_EVENT_NUMBER, Format(u"%ld", static_cast<long>(entry.m_nEvent)));
    SetDlgItemText(IDC_GET_ROUND_NUMBER, Format(u"%ld", static_cast<long>(entry.m_nRound)));
    SetDlgItemText(IDC_GET_FLIGHT_NUMBER, Format(u"%ld", static_cast<long>(entry.m_nFlight)));
    EnableDlgItem(IDC_GET_FLIGHT_NUMBER, true);
    // Picking a line asks for its own flight, so the all-flights box is cleared and the flight
    // field enabled. The user may tick the box again afterwards, and it then applies to every
    // selected line.
    CheckDlgButton(IDC_GET_ALL, 0);
}

int CGetEventInfoDlg::RunTransfer(long eventNumber, long roundNumber, long flightNumber, bool allFlights) {
    CTransferDlg transfer(this);
    transfer.m_pDoc = m_pDoc;
    // For all flights the request carries flight 1 and the operation code makes the difference;
    // the flightNumber passed in is ignored.
    transfer.SetRequest(static_cast<int>(eventNumber), static_cast<int>(roundNumber),
                        static_cast<int>(allFlights ? 1 : flightNumber), 0);
    transfer.m_nOperation = allFlights ? TransferAddEventAllFlights : TransferAddEvent;
    return transfer.DoModal();
}

void CGetEventInfoDlg::OnOK() {
    const CString event = GetDlgItemText(IDC_GET_EVENT_NUMBER);
    const CString round = GetDlgItemText(IDC_GET_ROUND_NUMBER);
    const CString flight = GetDlgItemText(IDC_GET_FLIGHT_NUMBER);
    const bool all = IsDlgButtonChecked(IDC_GET_ALL) != 0;
    // With all flights ticked the flight field may stay empty; its 0 is never sent, because
    // RunTransfer puts 1 in its place.
    if (!CheckNumbers(event, round, flight, !all)) return;

    const std::vector<int> selected =
        m_pDoc && !m_pDoc->m_schedule.IsEmpty() ? GetSelItems(IDC_GET_SCHEDULE) : std::vector<int>();
    // Selected lines take precedence over the typed numbers, which are used only when nothing is
    // selected. Each line gets a transfer window of its own, one after the other, and a line that
    // cannot be parsed is skipped.
    if (!selected.empty()) {
        for (int line : selected) {
            long e = 0, r = 0, f = 0;
            if (!ReadScheduleLine(GetLBText(IDC_GET_SCHEDULE, line), &e, &r, &f)) continue;
            // A transfer the official cancelled stops the lines after it too.
            if (RunTransfer(e, r, f, all) == IDCANCEL) break;
        }
    } else {
        RunTransfer(ReadNumber(event), ReadNumber(round), ReadNumber(flight), all);
    }
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// CGetHeatResultsInfoDlg

CGetHeatResultsInfoDlg::CGetHeatResultsInfoDlg(CDialog* parent) : CDialog(IDD_GET_HEAT_RESULTS_INFO, parent) {}

bool CGetHeatResultsInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    // Only positive numbers are offered; the default of -1 leaves the field as it is.
    if (m_nEventNumber > 0) SetDlgItemText(IDC_HEAT_EVENT_NUMBER, Format(u"%ld", static_cast<long>(m_nEventNumber)));
    if (m_nRoundNumber > 0) SetDlgItemText(IDC_HEAT_ROUND_NUMBER, Format(u"%ld", static_cast<long>(m_nRoundNumber)));
    // The focus goes to the first number not supplied: with event 4 and round -1 that is the round
    // field. The flight is never supplied, so it gets the focus when both others are known.
    if (m_nEventNumber < 0)
        GotoDlgCtrl(IDC_HEAT_EVENT_NUMBER);
    else if (m_nRoundNumber < 0)
        GotoDlgCtrl(IDC_HEAT_ROUND_NUMBER);
    else
        GotoDlgCtrl(IDC_HEAT_FLIGHT_NUMBER);
    return false;
}

void CGetHeatResultsInfoDlg::OnOK() {
    const CString event = GetDlgItemText(IDC_HEAT_EVENT_NUMBER);
    const CString round = GetDlgItemText(IDC_HEAT_ROUND_NUMBER);
    const CString flight = GetDlgItemText(IDC_HEAT_FLIGHT_NUMBER);
    // The flight is required here, since results are fetched for a single flight.
    if (!CheckNumbers(event, round, flight, true)) return;
    CTransferDlg transfer(this);
    transfer.m_pDoc = m_pDoc;
    transfer.SetRequest(static_cast<int>(ReadNumber(event)), static_cast<int>(ReadNumber(round)),
                        static_cast<int>(ReadNumber(flight)), 0);
    transfer.m_nOperation = TransferGetHeatResults;
    transfer.DoModal();
    EndDialog(IDOK);
}
