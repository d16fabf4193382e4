/*
 * Fills a read-only grid with the parts of one laser-measured mark. The opener sets the document
 * and the indexes and then runs the dialog; OnInitDialog does the rest in one pass. It finds the
 * mark, takes both control points from the flight or from the configured values, and writes the
 * value column by fixed row number: 0 to 8 lengths, 9 to 14 shot angles, 15 and 16 plug-in angles,
 * 17 the mark itself. The helpers before the class read stored values and turn the plug-in's
 * answer into text.
 */
#include "screens/RanjorMarkComponentsDlg.h"

#include <cmath>

#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "links/Plugins.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/ShellIds.h"
#include "resources/SmallWindowIds.h"
#include "shell/Openers.h"

namespace {

// A label's position is its row number, so an entry put in the middle shifts the rows that
// OnInitDialog fills by number.
const char16_t* const kRowLabels[CRanjorMarkComponentsDlg::RowCount] = {
    u"Horz Dist->Ctrl",         u"Horz Dist->Ctrl#2",  u"Horz Dist->Target", u"Slope Dist->Ctrl",
    u"Slope Dist->Ctrl#2",      u"Slope Dist->Target", u"Ht Diff->Ctrl",     u"Ht Diff->Ctrl#2",
    u"Ht Diff->Target",         u"Horz Ctrl Angle",    u"Horz Ctrl#2 Angle", u"Horz Target Ctrl Angle",
    u"Vert Ctrl Angle",         u"Vert Ctrl#2 Angle",  u"Vert Target Angle", u"Calc Angle Ctrl->Targ",
    u"Calc Angle Ctrl#2->Targ", u"Calculated Dist",
};

double StoreFloat(std::u16string_view path) {
    // A missing registry or a missing path reads as 0.0, so an unconfigured control point shows
    // zero lengths instead of failing.
    KRFloat* value = theRegistry ? theRegistry->GetFloat(path) : nullptr;
    return value ? value->GetValue() : 0.0;
}

// The configured control points.
CLaserControls ConfiguredControls(bool far) {
    const std::u16string base = far ? u"\\Ranjor\\Control\\Far\\" : u"\\Ranjor\\Control\\Near\\";
    CLaserControls c;
    c.m_dHorizDist = StoreFloat(base + u"HorizDist");
    c.m_dSlopeDist = StoreFloat(base + u"SlopeDist");
    c.m_dHeightDiff = StoreFloat(base + u"HeightDiff");
    c.m_nHorizAngle = StoreInt(base + u"HorizAngle", 0);
    return c;
}

// The plug-in's angle between a and b as a horizontal target angle in
// degrees, minutes and seconds; empty without the laser object.
CString ComputedAngleText(int a, int b) {
    if (!theRanjorPlugin) return CString();
    CString result;
    theRanjorPlugin->GetResultText(result);
    int angle = 0;
    theRanjorPlugin->ComputeAngle(a, b, angle, result);
    // AngleToText formats an angle that a mark holds, so the computed angle is put into a scratch
    // mark as its target angle. Selector 4 picks that angle, the same one row 11 uses.
    CMark scratch;
    scratch.m_target.m_nHorizAngle = angle;
    CString text;
    scratch.AngleToText(text, 3, 4);
    return text;
}

}  // namespace

CRanjorMarkComponentsDlg::CRanjorMarkComponentsDlg(CDialog* parent) : CDialog(IDD_RANJOR_COMPONENTS, parent) {
    BindGrid(IDC_RANJOR_COMPONENTS_GRID, m_grid);
    for (const char16_t* label : kRowLabels) m_rowLabels.Add(CStringEx(label));
}

bool CRanjorMarkComponentsDlg::OnInitDialog() {
    ApplyTexts(*this);
    SetSmallIcon(IDR_MAINFRAME);

    m_grid.DeleteAllItems();
    m_grid.SetRowCount(RowCount);
    m_grid.SetColumnCount(2);
    m_grid.SetFixedRowCount(0);
    m_grid.SetFixedColumnCount(0);
    m_grid.SetEditable(false);
    m_grid.EnableSelection(false);
    m_grid.SetGridLines(GVL_BOTH);
    for (int r = 0; r < RowCount; ++r) {
        for (int c = 0; c < 2; ++c) {
            m_grid.SetItemText(r, c, CString());
            m_grid.SetItemData(r, c, uint32_t(r));
        }
    }

    const CTSRound& round = m_pDoc->m_events[m_nEvent].m_rounds[m_nRound];
    const CTSFlight& flight = round.m_flights[m_nFlight];
    const CAthlete& athlete = flight.m_athletes[m_nAthlete];
    const CMark mark = athlete.m_marks[m_nAttempt];

    const int width = m_grid.GetClientWidth();
    m_grid.SetColumnWidth(0, int(width * 0.65));
    m_grid.SetColumnWidth(1, int(width * 0.35));

    // One setting decides for both points, so a near point from the flight is not paired with a
    // far point from the configuration.
    const bool fromFlight = StoreInt(u"\\Ranjor\\CalibrationType", 0) != 0;
    const CLaserControls nearPoint = fromFlight ? flight.m_horizontal.m_near : ConfiguredControls(false);
    const CLaserControls farPoint = fromFlight ? flight.m_horizontal.m_far : ConfiguredControls(true);

    // A distance or height difference is no mark: a negative one is shown
    // with its sign, not as the code of a pass or foul and not cut towards 0.
    auto distance = [&](double value, bool isMark) {
        // A height difference of -0.42 is formatted as 0.42 and then gets its minus sign. The mark
        // itself goes in unchanged, so ToText still sees a negative code as a code.
        CMark m;
        m.m_dMark = isMark ? value : std::fabs(value);
        CString text;
        m.ToText(text, round.m_nType, flight.m_nMeasureSystem, 0, false, 2, false);
        return !isMark && value < 0 ? u"-" + text : text;
    };
    const double distances[9] = {
        nearPoint.m_dHorizDist,  farPoint.m_dHorizDist,  mark.m_target.m_dHorizDist,
        nearPoint.m_dSlopeDist,  farPoint.m_dSlopeDist,  mark.m_target.m_dSlopeDist,
        nearPoint.m_dHeightDiff, farPoint.m_dHeightDiff, mark.m_target.m_dHeightDiff,
    };
    for (int r = 0; r < 9; ++r) m_grid.SetItemText(r, 1, distance(distances[r], false));

    // Form 4 is used when the plug-in reports an encoder for the configured laser type. Without a
    // plug-in object the first test fails and form 3 stays.
    int angleForm = 3;
    if (theRanjorPlugin &&
        (theRanjorPlugin->GetCapabilities(StoreInt(u"\\Ranjor\\LaserType", 0)) & RanjorCapEncoder) != 0)
        angleForm = 4;
    // The rows group horizontal angles before vertical ones, while AngleToText numbers them in
    // pairs per shot. Row 13, the second control's vertical angle, takes entry 13 - 9 = 4 of this
    // table, which is selector 3.
    const int angleOfRow[6] = {0, 2, 4, 1, 3, 5};
    for (int r = 9; r < 15; ++r) {
        CString text;
        mark.AngleToText(text, angleForm, angleOfRow[r - 9]);
        m_grid.SetItemText(r, 1, text);
    }

    // Without the laser object (its library can be loaded while the object
    // is missing) the computed angles stay empty.
    m_grid.SetItemText(15, 1, ComputedAngleText(nearPoint.m_nHorizAngle, farPoint.m_nHorizAngle));
    const int secondAngle =
        fromFlight ? flight.m_horizontal.m_far.m_nHorizAngle : StoreInt(u"\\Ranjor\\Control\\Near\\HorizAngle", 0);
    m_grid.SetItemText(16, 1, ComputedAngleText(secondAngle, mark.m_target.m_nHorizAngle));
    m_grid.SetItemText(17, 1, distance(mark.m_dMark, true));

    for (int r = 0; r < RowCount; ++r) m_grid.SetItemText(r, 0, m_rowLabels[r]);
    // The font and the texts go in before the sizing calls, so that the rows are fitted to what is
    // shown.
    m_grid.SetFont(theDialogFont);
    m_grid.ExpandColumnsToFit(true);
    m_grid.AutoSizeRows();
    return true;
}

namespace {

// The request's athlete and attempt (0-based) name the mark.
const bool provided = KOpeners::Provide(KWindow::LaserComponents, [](KOpenRequest& request) {
    CRanjorMarkComponentsDlg dlg(request.parent);
    AimAtFlight(dlg, request);
    // These indexes must be set before DoModal, because OnInitDialog uses them straight away to
    // find the mark.
    dlg.m_nAthlete = request.athlete;
    dlg.m_nAttempt = request.attempt;
    return dlg.DoModal();
});

}  // namespace
