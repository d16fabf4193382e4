/*
 * Shows the marks of one flight as a table and keeps that table fitted to a resizable window.
 * OnInitDialog records the client size, sets the title, fills the grid and then raises m_bReady,
 * which lets OnSize act. FillGrid rebuilds the whole table from the document, choosing its columns
 * by the kind of event: bar heights, attempts with winds, or plain attempts. OnSize works with the
 * change since the recorded size, moves the controls, calls FillGrid again and records the new
 * size for the next call.
 */
#include "screens/ReviewMarksDlg.h"

#include <algorithm>

#include "foundation/Format.h"
#include "model/FlightRef.h"
#include "model/Ranking.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/ShellIds.h"
#include "resources/SmallWindowIds.h"
#include "shell/Openers.h"

namespace {

CString AttemptCodesText(const CMark& mark) {
    CString text;
    // The attempts at one height are joined in order: miss, miss, make gives "XXO" with the
    // fallback texts. A code that is none of the three adds nothing.
    for (int code : mark.m_nAttempts) {
        if (code == AttemptMake)
            text += LoadText(u"\\Strings\\MarkTypes\\Make", u"O");
        else if (code == AttemptMiss)
            text += LoadText(u"\\Strings\\MarkTypes\\Miss", u"X");
        else if (code == AttemptPass)
            text += LoadText(u"\\Strings\\MarkTypes\\Pass", u"-");
    }
    return text;
}

}  // namespace

CString FlightLabel(const CString& eventName, int flightNumber) {
    // The combined final is compared as a whole number before the bit test below, so it gets its F
    // whatever bits its number has.
    if (flightNumber == FlightCombinedFinal) return Format(u"%s(%c)", eventName, u'F');
    // Jump-offs count from 1 in the title: a flight number of 0x4000 minus 0x3FFF shows as 1, and
    // 0x4001 as 2.
    if (flightNumber & FlightJumpOffBase)
        return Format(u"%s(%s %d)", eventName, LoadText(u"\\Strings\\Dialogs\\Athletes\\JumpOff", u"Jump-Off"),
                      flightNumber - 0x3FFF);
    return Format(u"%s(%d)", eventName, flightNumber);
}

CReviewMarksDlg::CReviewMarksDlg(CDialog* parent) : CDialog(IDD_REVIEW_MARKS, parent) {
    BindGrid(IDC_REVIEW_GRID, m_grid);
}

bool CReviewMarksDlg::OnInitDialog() {
    ApplyTexts(*this);
    // This size is the starting point for OnSize, which moves controls by the difference from it.
    const KSize client = GetClientSize();
    m_nClientWidth = client.cx;
    m_nClientHeight = client.cy;
    SetSmallIcon(IDR_MAINFRAME);

    const CTSEvent& event = m_pDoc->m_events[m_nEvent];
    const CTSFlight& flight = event.m_rounds[m_nRound].m_flights[m_nFlight];
    SetWindowText(LoadText(u"\\Strings\\Dialogs\\ReviewMarks\\Title", u"Review Marks") + u" - " +
                  FlightLabel(event.m_strName, flight.m_nNumber));
    {
        CWaitCursor wait;
        FillGrid();
    }
    GotoDlgCtrl(IDC_REVIEW_GRID);
    // Raised last: a size message that comes before this would be measured against an unset size
    // and would fill the grid too early.
    m_bReady = true;
    return true;
}

void CReviewMarksDlg::FillGrid() {
    const CTSRound& round = m_pDoc->m_events[m_nEvent].m_rounds[m_nRound];
    const CTSFlight& flight = round.m_flights[m_nFlight];
    const uint32_t type = round.m_nType;
    const bool vertical = IsVerticalEvent(type);
    const bool jump = (type & EventClassJump) != 0;
    // A jump has two columns for an attempt, mark and wind, so 12 columns hold six attempts. A
    // vertical event has one column for a bar height.
    const int columns = vertical ? flight.m_vertical.m_heights.GetSize() : jump ? 12 : 6;
    // A combined final counts its order list, which a damaged file can make
    // longer than its athletes: only athletes get rows.
    const int athletes =
        std::min(CountFlightAthletes(m_pDoc, m_nEvent, m_nRound, m_nFlight, 0), flight.m_athletes.GetSize());

    // Marks and heights in the display system, converted from the flight's.
    const KFlightRef ref(m_nEvent, m_nRound, m_nFlight);
    auto markText = [&](double value) {
        CMark mark;
        mark.m_dMark = value;
        // The value is in the flight's units and is converted when the display system differs, so
        // heights and marks in one table share a unit.
        if (m_pDoc->m_nDisplaySystem != flight.m_nMeasureSystem) mark.ConvertUnits(m_pDoc->m_nDisplaySystem, type);
        return ScreenMarkText(*m_pDoc, ref, mark);
    };

    m_grid.DeleteAllItems();
    m_grid.SetEditable(false);
    m_grid.EnableSelection(false);
    m_grid.SetGridLines(GVL_BOTH);
    m_grid.SetColumnCount(1 + columns);
    // A negative count is taken as 0, which leaves the header row alone; the athlete loop below
    // then does not run.
    m_grid.SetRowCount(1 + std::max(athletes, 0));
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(1);
    const int width = m_grid.GetClientWidth();

    m_grid.SetColumnWidth(0, int(width * 0.2));
    m_grid.SetItemText(0, 0, LoadText(u"\\Strings\\Dialogs\\ReviewMarks\\Athlete", u"Athlete"));
    m_grid.SetItemFormat(0, 0, DT_CENTER);
    for (int c = 1; c <= columns; ++c) {
        m_grid.SetColumnWidth(c, int(width * 0.1));
        CString header;
        // In a jump the odd columns carry the attempt number: c = 5 gives (5 + 1) / 2 = 3, and
        // column 6 beside it is that attempt's wind.
        if (vertical)
            header = markText(flight.m_vertical.m_heights[c - 1]);
        else if (!jump)
            header = Format(u"%ld", c);
        else if (c % 2)
            header = Format(u"%ld", (c + 1) / 2);
        else
            header = LoadText(u"\\Strings\\Dialogs\\ReviewMarks\\Wind", u"Wind");
        m_grid.SetItemText(0, c, header);
        m_grid.SetItemFormat(0, c, DT_CENTER);
    }

    for (int i = 0; i < athletes; ++i) {
        const CAthlete& athlete = flight.m_athletes[i];
        const int row = 1 + i;
        // The cells keep the athlete's index in the flight, which is one less than the row because
        // of the header.
        for (int c = 0; c <= columns; ++c) m_grid.SetItemData(row, c, uint32_t(i));
        m_grid.SetItemText(row, 0, Format(u"#%s-%s", athlete.m_strID, athlete.m_strLastName));
        m_grid.SetItemFormat(row, 0, DT_LEFT);
        // Marks beyond the grid's columns (more than the attempts or the
        // heights, from a file or a results text) are left out.
        for (int k = 0; k < athlete.m_marks.GetSize(); ++k) {
            const CMark& mark = athlete.m_marks[k];
            if (jump) {
                // Both columns of the pair must fit: k = 5 needs column 12 and is shown, k = 6
                // would need column 14 and ends the row.
                if (2 * k + 2 > columns) break;
                CString wind;
                mark.WindToText(wind, false, true, false, false);
                m_grid.SetItemText(row, 2 * k + 1, markText(mark.m_dMark));
                m_grid.SetItemText(row, 2 * k + 2, wind);
                m_grid.SetItemFormat(row, 2 * k + 1, DT_RIGHT);
                m_grid.SetItemFormat(row, 2 * k + 2, DT_RIGHT);
            } else if (vertical) {
                // Mark k belongs to height k, whose header stands in column k + 1.
                if (k + 1 > columns) break;
                m_grid.SetItemText(row, k + 1, AttemptCodesText(mark));
                m_grid.SetItemFormat(row, k + 1, DT_LEFT);
            } else {
                if (k + 1 > columns) break;
                m_grid.SetItemText(row, k + 1, markText(mark.m_dMark));
                m_grid.SetItemFormat(row, k + 1, DT_RIGHT);
            }
        }
    }

    m_grid.SetFont(theDialogFont);
    m_grid.AutoSizeColumns();
    m_grid.ExpandColumnsToFit(true);
    m_grid.AutoSizeRows();
}

void CReviewMarksDlg::OnSize(int cx, int cy) {
    CDialog::OnSize(cx, cy);
    // A minimised window or a call before the dialog is ready is skipped without recording the
    // size, so the next real size is still compared with the last one that was laid out.
    if (cx <= 1 || cy <= 1 || !m_bReady) return;
    const int dx = cx - m_nClientWidth;
    const int dy = cy - m_nClientHeight;
    for (int id : GetControlIds()) {
        KRect r = GetItemRect(id);
        if (id == IDC_REVIEW_GRID) {
            // A strip (a grid squeezed to a bar) moves instead of growing.
            const bool flatStrip = r.Height() <= 20 && (r.top > 7 || dy <= 0);
            // A bar at most 20 wide still grows when it sits within 7 of the left edge and the
            // window gets wider, so a squeezed grid can open again. The height test does the same
            // with the top edge.
            const bool thinStrip = r.Width() <= 20 && (r.left > 7 || dx <= 0);
            if (flatStrip || thinStrip) {
                r.Offset(dx / 2, dy);
            } else {
                r.right += dx;
                r.bottom += dy;
            }
            MoveDlgItem(id, r);
            // The column widths come from the grid's client width, so the table is rebuilt after
            // the move, not before it.
            FillGrid();
        } else if (id == IDOK) {
            // OK keeps its width and starts at the middle: with cx = 400 and a width of 80 it
            // spans 200 to 280. Its height above the bottom edge stays the same.
            const int w = r.Width();
            r.left = cx / 2;
            r.right = r.left + w;
            r.Offset(0, dy);
            MoveDlgItem(id, r);
        }
        Invalidate();
    }
    m_nClientWidth = cx;
    m_nClientHeight = cy;
}

namespace {

const bool provided = KOpeners::Provide(KWindow::ReviewMarks, [](KOpenRequest& request) {
    CReviewMarksDlg dlg(request.parent);
    AimAtFlight(dlg, request);
    return dlg.DoModal();
});

}  // namespace
