/*
 * Shows a metric to English table as a virtual list: the dialog announces the chart's row count,
 * and each cell's text is formed when the list asks for it. The event type picks the chart and the
 * text format, so it must be set before the dialog runs. The second dialog only applies its texts
 * and icon.
 */
#include "screens/ConversionDlg.h"

#include "model/Mark.h"
#include "platform/Texts.h"
#include "resources/ShellIds.h"
#include "resources/SmallWindowIds.h"
#include "shell/Openers.h"

CConversionDlg::CConversionDlg(CDialog* parent) : CDialog(IDD_CONVERSION_TABLE, parent) {
    OnNotifyId(IDC_CONVERSION_LIST, LVN_GETDISPINFO, [this](KNotify& n) { OnGetDispInfo(n); });
}

bool CConversionDlg::OnInitDialog() {
    ApplyTexts(*this);
    SetSmallIcon(IDR_MAINFRAME);
    const int width = GetItemRect(IDC_CONVERSION_LIST).Width();
    // The columns take 8 and 7 sixteenths, so a 320 pixel list gets 160 and 140 and keeps 20 free.
    InsertColumn(IDC_CONVERSION_LIST, 0, u"Metric", DT_LEFT, width * 8 / 16);
    InsertColumn(IDC_CONVERSION_LIST, 1, u"English (Converted)", DT_LEFT, width * 7 / 16);
    SetItemCountEx(IDC_CONVERSION_LIST, GetChartRowCount(ChartForEvent(m_nEventType)));
    return true;
}

void CConversionDlg::OnGetDispInfo(KNotify& notify) {
    notify.result = 0;
    double metres = 0.0, inches = 0.0;
    // A row outside the chart leaves the text untouched.
    if (!GetChartRow(ChartForEvent(m_nEventType), notify.row, &metres, &inches)) return;
    CMark mark;
    if (notify.col == 0) {
        // The number's unit must match the system given to ToText: metres here, inches below.
        mark.m_dMark = metres;
        mark.ToText(notify.text, m_nEventType, MeasureMetric, 0, false, 1, false);
    } else if (notify.col == 1) {
        mark.m_dMark = inches;
        mark.ToText(notify.text, m_nEventType, MeasureEnglish, 0, false, 1, false);
    }
}

CMarkConversionUtilityDlg::CMarkConversionUtilityDlg(CDialog* parent) : CDialog(IDD_MARK_CONVERSION_UTILITY, parent) {}

bool CMarkConversionUtilityDlg::OnInitDialog() {
    ApplyTexts(*this);
    SetSmallIcon(IDR_MAINFRAME);
    return true;
}

namespace {

// The table of the request's flight's event type (the long throws' table
// without a flight).
const bool provided = KOpeners::Provide(KWindow::ConversionTable, [](KOpenRequest& request) {
    CConversionDlg dlg(request.parent);
    // Without a valid flight the dialog keeps its default type.
    if (request.doc && request.flight.IsIn(*request.doc)) dlg.m_nEventType = request.flight.Type(*request.doc);
    return dlg.DoModal();
});

// The screens keep its menu command disabled; whoever opens it gets the
// empty window with its OK.
const bool utilityProvided = KOpeners::Provide(KWindow::MarkConversion, [](KOpenRequest& request) {
    CMarkConversionUtilityDlg dlg(request.parent);
    return dlg.DoModal();
});

}  // namespace
