/*
 * Shows one stored length as separate number groups on buttons, steps the focused group with the
 * spinner, and writes the sum of the groups back on OK. The opener sets the target and purpose
 * before DoModal; OnInitDialog then takes a copy of the flight for the units and the starting
 * value. From there until OK the button texts alone hold the value being edited: Step rewrites
 * them and ShownValue reads them. OnOK looks up the document's own flight again, and the two bar
 * height cases can refuse the value and end the dialog as cancelled. Lengths are metres in a
 * metric flight and inches in an English one.
 */
#include "screens/DistanceSelectorDlg.h"

#include <cmath>

#include "foundation/Format.h"
#include "foundation/Messages.h"
#include "model/AppServices.h"
#include "model/FlightRef.h"
#include "foundation/StoreAccess.h"
#include "platform/Texts.h"
#include "resources/EntryToolsIds.h"
#include "resources/ShellIds.h"
#include "shell/Openers.h"

namespace {

const char16_t* const kQuarters[4] = {u"0", u".25", u".50", u".75"};

// The nearest whole number of units, halves going down (so 1.0675 m shows
// as 1.067 m), a little slack taking up what binary fractions leave over.
long long NearestUnits(double value, double unitsPerValue) {
    // The negated test also catches NaN, so NaN, zero and negative values such as an unset radius
    // all give 0.
    if (!(value > 0.0)) return 0;
    // Taking off a half and rounding up sends ties down: 10.125 in is 40.5 quarters, becomes 40
    // and shows as 10 in, while 10.13 in is 40.52 and becomes 41. The 1e-9 keeps a tie that lands
    // slightly above the whole number from going up.
    return static_cast<long long>(std::ceil(value * unitsPerValue - 0.5 - 1e-9));
}

// The position in kQuarters is also the number of quarter inches; "0" and a text not in the table
// both give 0.
int QuarterIndex(const CString& text) {
    for (int i = 1; i < 4; ++i)
        if (text == kQuarters[i]) return i;
    return 0;
}

// A text that cannot be read counts as zero.
long TextNumber(const CString& text) {
    long v = 0;
    return ReadLong(text, &v, 10) ? v : 0;  // "08" is eight, not octal
}

// The two jump-off purposes share the titles of the ordinary ones; an unknown purpose gives null
// and the caption stays as it was.
const char16_t* TitleKey(int purpose) {
    switch (purpose) {
        case DistanceStartHeight:
        case DistanceEndHeight:
        case DistanceJumpOffStart: return u"\\Strings\\Dialogs\\DistanceSelector\\BarHeight";
        case DistanceInterval:
        case DistanceJumpOffInterval: return u"\\Strings\\Dialogs\\DistanceSelector\\Interval";
        case DistanceAddHeight: return u"\\Strings\\Dialogs\\DistanceSelector\\AddHeight";
        case DistanceModifyHeight: return u"\\Strings\\Dialogs\\DistanceSelector\\ModifyHeight";
        case DistanceCircleRadius: return u"\\Strings\\Dialogs\\DistanceSelector\\CircleRadius";
        case DistanceDepth: return u"\\Strings\\Dialogs\\DistanceSelector\\Depth";
        case DistanceQualifyingMark: return u"\\Strings\\Dialogs\\DistanceSelector\\QualifyingMark";
        case DistanceQualifyingHeight: return u"\\Strings\\Dialogs\\DistanceSelector\\QualifyingHeight";
        default: return nullptr;
    }
}

void Warn(const char16_t* key) { ShowStoreMessage(key, MB_OK | MB_ICONWARNING); }

}  // namespace

CDistanceSelectorDlg::CDistanceSelectorDlg(CDialog* parent) : CNotFullScreenDialog(IDD_DISTANCE_SELECTOR, parent) {
    m_labelSecond.Attach(this, IDC_DIST_SECOND_LABEL);
    m_labelWhole.Attach(this, IDC_DIST_WHOLE_LABEL);
    m_labelMillimetre.Attach(this, IDC_DIST_MILLIMETRE_LABEL);
    m_btnWhole.Attach(this, IDC_DIST_WHOLE);
    m_btnSecond.Attach(this, IDC_DIST_SECOND);
    m_btnQuarter.Attach(this, IDC_DIST_QUARTER);
    m_btnMillimetre.Attach(this, IDC_DIST_MILLIMETRE);
}

bool CDistanceSelectorDlg::OnInitDialog() {
    CNotFullScreenDialog::OnInitDialog();
    ApplyTexts(*this);
    SetSmallIcon(IDR_MAINFRAME);
    if (!m_pDoc) throw CInvalidArgException();
    const KFlightRef ref(m_nEvent, m_nRound, m_nFlight);
    // This is a copy, used for the units and the starting value. Changes must go to the flight
    // that KFlightRef finds in the document, as OnOK does.
    m_flight = ref.Flight(*m_pDoc);
    if (m_nPurpose == DistanceDepth) m_athlete = ref.Athlete(*m_pDoc, m_nAthlete);
    const CArrayEx<double>& heights = m_flight.m_vertical.m_heights;
    const bool heightPurpose = m_nPurpose == DistanceAddHeight || m_nPurpose == DistanceModifyHeight;
    // The index is used unchecked further down and in AddHeight and ModifyHeight, so it must lie
    // within the list. With an empty list it is ignored, and any index is accepted.
    if (heightPurpose && !heights.IsEmpty() && (m_nHeightIndex < 0 || m_nHeightIndex >= heights.GetSize()))
        throw CInvalidArgException();

    const bool english = IsEnglish();
    m_btnMillimetre.ShowWindow(false);
    m_labelMillimetre.ShowWindow(false);
    m_bMillimetreMode = false;
    if (!english) {
        m_btnQuarter.ShowWindow(false);
        // The radius in metres is the one value with a millimetre digit; its button and label were
        // hidden just above and have to be shown again.
        if (m_nPurpose == DistanceCircleRadius) {
            m_bMillimetreMode = true;
            m_btnMillimetre.ShowWindow(true);
            m_labelMillimetre.ShowWindow(true);
        }
    }
    if (const char16_t* key = TitleKey(m_nPurpose)) SetWindowText(LoadText(key));

    double d = 0.0;
    bool zero = false;
    switch (m_nPurpose) {
        case DistanceStartHeight:
        case DistanceJumpOffStart: d = m_flight.m_vertical.m_dStartHeight; break;
        case DistanceEndHeight:
            // An end height of 0.0 counts as not set yet, so the official starts from the starting
            // height.
            d = m_flight.m_vertical.m_dEndHeight == 0.0 ? m_flight.m_vertical.m_dStartHeight
                                                       : m_flight.m_vertical.m_dEndHeight;
            break;
        case DistanceInterval:
        case DistanceJumpOffInterval: d = m_flight.m_vertical.m_dInterval; break;
        case DistanceAddHeight:
        case DistanceModifyHeight:
            zero = heights.IsEmpty();
            if (!zero) d = heights[m_nHeightIndex];
            break;
        case DistanceCircleRadius:
            d = m_flight.m_horizontal.m_dCircleRadius;
            zero = d < 0.0;
            break;
        case DistanceDepth: d = m_athlete.m_dDepth; break;
        case DistanceQualifyingMark:
        case DistanceQualifyingHeight: d = m_flight.m_qualifyingMark.m_dMark; break;
        default: break;
    }
    if (zero) d = 0.0;

    // The groups, from the value rounded to the smallest unit they show (a
    // quarter inch, a centimetre, or a millimetre).
    long long whole = 0, second = 0, millimetres = 0;
    int quarter = 0;
    if (english) {
        // A foot is 48 quarter inches. For 75.25 in there are 301 quarters: 301 / 48 is 6 ft, the
        // remaining 13 / 4 is 3 in, and 301 % 4 leaves one quarter.
        const long long quarters = NearestUnits(d, 4.0);
        whole = quarters / 48;
        second = (quarters % 48) / 4;
        quarter = int(quarters % 4);
        // An interval has no feet or metres group, so the whole amount goes into the second one:
        // 14.5 in shows as 14 and .50, and 1.05 m shows as 105 cm.
        if (IsInterval()) {
            whole = 0;
            second = quarters / 4;
        }
    } else if (m_bMillimetreMode) {
        // 1.067 m gives 1067, split into 1 m, 06 cm and 7 mm.
        const long long t = NearestUnits(d, 1000.0);
        whole = t / 1000;
        second = (t % 1000) / 10;
        millimetres = t % 10;
    } else {
        const long long t = NearestUnits(d, 100.0);
        whole = t / 100;
        second = t % 100;
        if (IsInterval()) {
            whole = 0;
            second = t;
        }
    }
    if (IsInterval()) {
        m_btnWhole.ShowWindow(false);
        m_labelWhole.ShowWindow(false);
    }
    // The texts are set even on hidden buttons, because ShownValue reads the whole group for an
    // interval too and needs its "0".
    m_btnWhole.SetWindowText(Format(u"%ld", long(whole)));
    m_btnSecond.SetWindowText(Format(u"%02ld", long(second)));
    m_btnQuarter.SetWindowText(kQuarters[quarter]);
    m_btnMillimetre.SetWindowText(Format(u"%ld", long(millimetres)));
    if (english) {
        m_labelWhole.SetWindowText(LoadText(u"\\Strings\\General\\Feet", u"Feet"));
        m_labelSecond.SetWindowText(LoadText(u"\\Strings\\General\\Inches", u"Inches"));
    } else {
        m_labelWhole.SetWindowText(LoadText(u"\\Strings\\General\\Meters", u"Meters"));
        m_labelSecond.SetWindowText(LoadText(u"\\Strings\\General\\Centimeters", u"cm"));
        m_labelMillimetre.SetWindowText(LoadText(u"\\Strings\\General\\Millimeters", u"mm"));
    }

    for (int id : {IDC_DIST_WHOLE, IDC_DIST_SECOND, IDC_DIST_QUARTER, IDC_DIST_MILLIMETRE})
        OnCommandId(id, [this, id] { Choose(id); });
    // The spinner's own position stays clear of its ends, so that both of
    // its arrows always step.
    SetSpinRange(IDC_DIST_SPIN, 0, 100);
    SetSpinPos(IDC_DIST_SPIN, 50);
    // The first focus goes to the group most likely to change; for an interval the whole group is
    // hidden and could not take it.
    Choose(IsInterval() || heightPurpose ? IDC_DIST_SECOND : IDC_DIST_WHOLE);
    return false;
}

// Focus and highlight move together: Step acts on the group with the focus, so the colour tells
// the official what the spinner will change.
void CDistanceSelectorDlg::Choose(int id) {
    GotoDlgCtrl(id);
    for (CButtonST* b : {&m_btnWhole, &m_btnSecond, &m_btnQuarter, &m_btnMillimetre}) {
        const KColor color = b->GetDlgCtrlID() == id ? m_crHighlight : KColorButtonFace;
        for (KButtonColor slot : {BTNST_COLOR_BK_OUT, BTNST_COLOR_BK_IN, BTNST_COLOR_BK_FOCUS}) b->SetColor(slot, color);
    }
}

void CDistanceSelectorDlg::OnVScroll(int id, int code, int pos) {
    if (id == IDC_DIST_SPIN && (code == SB_LINEUP || code == SB_LINEDOWN)) {
        Step(code == SB_LINEUP);
        SetSpinPos(IDC_DIST_SPIN, 50);
        return;
    }
    CNotFullScreenDialog::OnVScroll(id, code, pos);
}

void CDistanceSelectorDlg::Step(bool up) {
    // The groups are independent and nothing carries over: one step up from 99 cm gives 00 and
    // leaves the metres alone.
    const int focus = GetFocusId();
    const bool english = IsEnglish();
    CButtonST* button = nullptr;
    long top = 0;
    if (focus == IDC_DIST_WHOLE) {
        button = &m_btnWhole;
        // A qualifying mark may be a long throw, so its whole group reaches 299 ft or 100 m; the
        // other purposes stop at 29 ft or 9 m.
        top = m_nPurpose == DistanceQualifyingMark ? (english ? 299 : 100) : (english ? 29 : 9);
    } else if (focus == IDC_DIST_SECOND) {
        button = &m_btnSecond;
        top = english ? 11 : 99;
    } else if (focus == IDC_DIST_MILLIMETRE) {
        button = &m_btnMillimetre;
        top = 9;
    }
    // No button means the focus is on the quarter group, or on a control that is none of the
    // groups, and then the quarter steps. Adding 3 modulo 4 is one step back without going
    // negative, so "0" goes down to ".75".
    if (!button) {
        int q = QuarterIndex(m_btnQuarter.GetWindowText());
        q = up ? (q + 1) % 4 : (q + 3) % 4;
        m_btnQuarter.SetWindowText(kQuarters[q]);
        return;
    }
    long v = TextNumber(button->GetWindowText());
    // A value above the range, such as an interval of 105 cm, goes to 0 on a step up and to 104 on
    // a step down.
    if (up)
        v = v >= top ? 0 : v + 1;
    else
        v = v <= 0 ? top : v - 1;
    button->SetWindowText(Format(button == &m_btnSecond ? u"%02ld" : u"%ld", v));
}

double CDistanceSelectorDlg::ShownValue() const {
    const long whole = TextNumber(m_btnWhole.GetWindowText());
    const long second = TextNumber(m_btnSecond.GetWindowText());
    // The result is in inches: 6 ft, 3 in and .25 give 75.25.
    if (IsEnglish()) return whole * 12.0 + second + QuarterIndex(m_btnQuarter.GetWindowText()) * 0.25;
    // Whole units divided once: the nearest double to the decimal shown.
    if (m_bMillimetreMode) {
        const long digit = TextNumber(m_btnMillimetre.GetWindowText());
        return double(whole * 1000 + second * 10 + digit) / 1000.0;
    }
    return double(whole * 100 + second) / 100.0;
}

void CDistanceSelectorDlg::OnOK() {
    const double value = ShownValue();
    const KFlightRef ref(m_nEvent, m_nRound, m_nFlight);
    CTSFlight& flight = ref.Flight(*m_pDoc);
    switch (m_nPurpose) {
        case DistanceStartHeight:
        case DistanceJumpOffStart: flight.m_vertical.m_dStartHeight = value; break;
        case DistanceEndHeight: flight.m_vertical.m_dEndHeight = value; break;
        case DistanceInterval:
        case DistanceJumpOffInterval: flight.m_vertical.m_dInterval = value; break;
        case DistanceAddHeight:
            // On false AddHeight has already warned and ended the dialog as cancelled, so this
            // must not go on to EndDialog(IDOK). ModifyHeight below works the same way.
            if (!AddHeight(value)) return;
            break;
        case DistanceModifyHeight:
            if (!ModifyHeight(value)) return;
            break;
        case DistanceCircleRadius:
            flight.m_horizontal.m_dCircleRadius = value;
            AppServices().WriteLog(Format(u"%s:%lf", StoreText(u"\\Strings\\Info\\LaserCircleChange"), value));
            break;
        case DistanceDepth: ref.Athlete(*m_pDoc, m_nAthlete).m_dDepth = value; break;
        case DistanceQualifyingMark:
        case DistanceQualifyingHeight: flight.m_qualifyingMark.m_dMark = value; break;
        default: break;
    }
    EndDialog(IDOK);
}

// A new height goes after the chosen one, strictly between it and the next;
// not where an athlete has jumped at or after the place it would take.
bool CDistanceSelectorDlg::AddHeight(double value) {
    CTSFlight& flight = KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc);
    CArrayEx<double>& heights = flight.m_vertical.m_heights;
    const int n = heights.GetSize();
    // With no heights yet i is -1, so that i + 1 below is the first place in the list.
    const int i = n == 0 ? -1 : m_nHeightIndex;
    if (n > 0) {
        // After the last height there is no upper limit. With 1.80 and 1.90 and index 0, 1.85 fits
        // but 1.90 does not, as equal heights are refused.
        const bool fits = i == n - 1 ? value > heights[i] : heights[i] < value && value < heights[i + 1];
        if (!fits) {
            Warn(u"\\Strings\\Alerts\\BadBarHeight");
            EndDialog(IDCANCEL);
            return false;
        }
    }
    // Every athlete of the flight, whatever the athlete list shows.
    for (int a = 0; a < flight.m_athletes.GetSize(); ++a) {
        const int marks = flight.m_athletes[a].m_marks.GetSize();
        // An athlete's marks run parallel to the heights by index, so an insertion would shift
        // heights under marks already made. With i = 1 the new height takes index 2: an athlete
        // with three marks blocks it, one with two does not.
        if (marks > 0 && marks - 1 >= i + 1) {
            Warn(u"\\Strings\\Alerts\\CantAddDeleteBarHeight");
            EndDialog(IDCANCEL);
            return false;
        }
    }
    heights.InsertAt(i + 1, value);
    m_pDoc->SaveDataFile();
    return true;
}

// The height is replaced at its own index, so marks keep their places and, unlike in AddHeight,
// the athletes need no check.
bool CDistanceSelectorDlg::ModifyHeight(double value) {
    CArrayEx<double>& heights = KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc).m_vertical.m_heights;
    const int n = heights.GetSize();
    const int i = m_nHeightIndex;
    if (n == 0) {  // no height to change
        EndDialog(IDCANCEL);
        return false;
    }
    // The new value must stay strictly between its neighbours to keep the list rising; a height
    // that is alone in the list has none and accepts any value.
    bool fits = true;
    if (i == 0 && n >= 2) fits = value < heights[1];
    if (i > 0 && i == n - 1) fits = value > heights[i - 1];
    if (i > 0 && i < n - 1) fits = heights[i - 1] < value && value < heights[i + 1];
    if (!fits) {
        Warn(u"\\Strings\\Alerts\\BadBarHeight");
        EndDialog(IDCANCEL);
        return false;
    }
    heights[i] = value;
    return true;
}

namespace {

// Registered during static initialisation, so callers open the picker by its window id. The
// request's mode carries the DistancePurpose and its value the index of the bar height.
const bool provided = KOpeners::Provide(KWindow::DistancePicker, [](KOpenRequest& r) {
    CDistanceSelectorDlg dlg(r.parent);
    AimAtFlight(dlg, r);
    dlg.m_nAthlete = r.athlete;
    dlg.m_nPurpose = r.mode;
    dlg.m_nHeightIndex = r.value;
    return dlg.DoModal();
});

}  // namespace
