/*
 * Shows one flight's athletes in a list and records fouls for the selected one. The opener hands
 * over the document and the flight before the modal run, because OnInitDialog already reads both.
 * A foul goes into the document through RecordMark, and the list is then filled again from there,
 * so the rows have no state of their own.
 */
#include "tests/screens/ExampleScreen.h"

#include "foundation/Format.h"
#include "model/AttemptEntry.h"
#include "platform/Texts.h"

bool CExampleScreenDlg::OnInitDialog() {
    ApplyTexts(*this);
    SetWindowText(GetWindowText() + u" - " + m_flight.Event(*m_pDoc).m_strName);
    SetSmallIcon(127);
    OnCommandId(IDC_EXAMPLE_FOUL, [this] { OnFoul(); });
    OnCommandId(IDCANCEL, [this] { EndDialog(IDOK); });
    FillAthletes();
    return true;
}

void CExampleScreenDlg::FillAthletes() {
    const int keep = GetCurSel(IDC_EXAMPLE_ATHLETES);
    ResetContent(IDC_EXAMPLE_ATHLETES);
    const CTSFlight& flight = m_flight.Flight(*m_pDoc);
    for (int i = 0; i < flight.m_athletes.GetSize(); ++i) {
        const CAthlete& a = flight.m_athletes[i];
        CString row = a.m_strLastName + u", " + a.m_strFirstName;
        if (!a.m_marks.IsEmpty())
            row += u"  " + ScreenMarkText(*m_pDoc, m_flight, a.m_marks[a.m_marks.GetUpperBound()]);
        AddString(IDC_EXAMPLE_ATHLETES, row);
    }
    // ResetContent drops the selection, so the row index taken before it is set again.
    SetCurSel(IDC_EXAMPLE_ATHLETES, keep);
}

void CExampleScreenDlg::OnFoul() {
    const int athlete = GetCurSel(IDC_EXAMPLE_ATHLETES);
    if (athlete < 0) return;
    // Attempts count from zero, so the number of marks is the next index: two marks give index 2,
    // the third attempt.
    const int next = m_flight.Athlete(*m_pDoc, athlete).m_marks.GetSize();
    RecordMark(*m_pDoc, m_flight, athlete, next, MarkFoul, KEntrySource::Hand);
    FillAthletes();
}

int OpenExampleScreen(KOpenRequest& request) {
    CExampleScreenDlg dlg;
    dlg.SetParent(request.parent);
    dlg.m_pDoc = request.doc;
    dlg.m_flight = request.flight;
    return dlg.DoModal();
}
