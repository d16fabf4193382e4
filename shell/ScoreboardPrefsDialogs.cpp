/*
 * Two dialogs edit scoreboard settings kept as typed keys in a store: one works on a single
 * definition's group, the other on the shared "\Scoreboards" branch of theRegistry. Each copies
 * the stored values into its controls when it opens and writes them back at OK, so leaving without
 * OK changes nothing. Keys that are absent are skipped in both directions, except for two output
 * options of a definition, which OK creates. Times are stored in milliseconds but shown and typed
 * in seconds.
 */
#include "shell/ScoreboardPrefsDialogs.h"

#include "foundation/Format.h"
#include "platform/Texts.h"
#include "resources/Pictures.h"
#include "resources/ScoreboardPrefsIds.h"
#include "shell/PreferencesSheet.h"

namespace {

constexpr long kDayMs = 24L * 3600L * 1000L;

bool IsBlank(const CString& text) { return text.find_first_not_of(u" \t") == CString::npos; }

// One decimal is shown, so 2500 becomes "2.5".
CString Seconds(long milliseconds) { return Format(u"%.1lf", double(milliseconds) / 1000.0); }

}  // namespace

// Works on the digits rather than through floating point, so the result is exact: "2,5" gives
// whole 2 and fraction 5, padded to 500, hence 2500. Point and comma both serve as the decimal
// sign, whatever the system's language. On false, milliseconds keeps its old value.
bool ParseSecondsAsMilliseconds(const CString& text, long& milliseconds) {
    const size_t first = text.find_first_not_of(u" \t");
    if (first == CString::npos) return false;
    const size_t last = text.find_last_not_of(u" \t");
    long long whole = 0, fraction = 0;
    int fractionDigits = 0;
    bool point = false, digits = false;
    for (size_t i = first; i <= last; ++i) {
        const char16_t c = text[i];
        if (c == u'.' || c == u',') {
            // A second decimal sign refuses the text, so a number with thousands separators such
            // as "1,234.5" is not accepted.
            if (point) return false;
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9') return false;
        digits = true;
        if (!point) {
            whole = whole * 10 + (c - u'0');
            // Checked at each digit, so that a long row of digits is refused before whole can
            // overflow.
            if (whole * 1000 > kDayMs) return false;
        } else if (fractionDigits < 3) {
            fraction = fraction * 10 + (c - u'0');
            ++fractionDigits;
        }
    }
    // Refuses a lone "." while ".5" and "5." are both accepted.
    if (!digits) return false;
    for (; fractionDigits < 3; ++fractionDigits) fraction *= 10;
    const long long total = whole * 1000 + fraction;
    // The check in the loop sees whole seconds only. This one catches a fraction past the day:
    // "86400" passes, "86400.001" does not. The limit also keeps the value within an int for the
    // callers.
    if (total > kDayMs) return false;
    milliseconds = long(total);
    return true;
}

// ---------------------------------------------------------------------------
// Results dialog

CPreferencesScoreboardResultsDlg::CPreferencesScoreboardResultsDlg(KRGroup* definition, const CString& name,
                                                                   CDialog* parent)
    : CDialog(IDD_SCOREBOARD_RESULTS, parent), m_pDefinition(definition), m_strName(name) {
    OnCommandId(IDC_SBR_PAGING, [this] { EnablePaging(); });
    OnCommandId(IDC_SBR_AUTO_CONVERT, [this] { EnableWait(); });
    // A click on this box always leaves it ticked; it is cleared by choosing another mode, not by
    // clicking it again.
    OnCommandId(IDC_SBR_RESULTS_OFF, [this] {
        CheckDlgButton(IDC_SBR_RESULTS_OFF, 1);
        CheckDlgButton(IDC_SBR_RESULTS_MANUAL, 0);
    });
    OnCommandId(IDC_SBR_RESULTS_MANUAL, [this] { CheckDlgButton(IDC_SBR_ATHLETE_TIMER, 0); });
    // The athlete timer and manual results exclude each other: ticking the timer switches the mode
    // back to off, and choosing manual clears the timer. Unticking the timer leaves the mode
    // alone.
    OnCommandId(IDC_SBR_ATHLETE_TIMER, [this] {
        if (IsDlgButtonChecked(IDC_SBR_ATHLETE_TIMER)) {
            CheckDlgButton(IDC_SBR_RESULTS_OFF, 1);
            CheckDlgButton(IDC_SBR_RESULTS_MANUAL, 0);
        }
    });
}

// Tests for the key by its bare name, which only looks it up. OnOK uses this to update existing
// keys without adding new ones; without a definition the answer is false.
bool CPreferencesScoreboardResultsDlg::Has(const char16_t* key) const {
    return m_pDefinition && m_pDefinition->FindNode(std::u16string_view(key));
}

void CPreferencesScoreboardResultsDlg::EnablePaging() {
    const bool on = IsDlgButtonChecked(IDC_SBR_PAGING) != 0;
    for (int id : {IDC_SBR_SIZE, IDC_SBR_TIME, IDC_SBR_MAX}) EnableDlgItem(id, on);
}

void CPreferencesScoreboardResultsDlg::EnableWait() {
    EnableDlgItem(IDC_SBR_WAIT, IsDlgButtonChecked(IDC_SBR_AUTO_CONVERT) != 0);
}

namespace {
struct KBoxKey {
    int id;
    const char16_t* key;
};
const KBoxKey OptionBoxes[] = {
    {IDC_SBR_FIRST_NAME, u"IncludeFirst"},       {IDC_SBR_AFFIL_ABBREV, u"AffilAbbr"},
    {IDC_SBR_AUTO_DISPLAY, u"AutoDisplayMark"}, {IDC_SBR_AUTO_NEXT, u"AutoDisplayNext"},
    {IDC_SBR_AUTO_CONVERT, u"AutoConvert"},
};
// Checked when the definition lacks them; OK adds them.
const KBoxKey CreatedBoxes[] = {
    {IDC_SBR_OUTPUT_VALID, u"OutputValidSim"},
    {IDC_SBR_ATHLETE_TIMER, u"OutputAthleteTimer"},
};
}  // namespace

bool CPreferencesScoreboardResultsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(*this);
    SetDialogFont(theDialogFont);
    SetSmallIcon(PIC_PROGRAM);
    SetDlgItemText(IDC_SBR_NAME, m_strName);
    KRGroup* d = m_pDefinition;
    if (d) {
        // Each key is fetched by type and may be missing, in which case its control keeps the
        // state it opened with.
        if (KRInt* mode = d->GetInt(u"ResultsMode")) {
            CheckDlgButton(IDC_SBR_RESULTS_OFF, mode->GetValue() == 0);
            CheckDlgButton(IDC_SBR_RESULTS_MANUAL, mode->GetValue() == 1);
        }
        if (KRInt* allow = d->GetInt(u"ResultsAllow")) {
            const int v = allow->GetValue();
            CheckDlgButton(IDC_SBR_ALLOW_INDIVIDUAL, v == 0);
            CheckDlgButton(IDC_SBR_ALLOW_STANDINGS, v == 1);
            CheckDlgButton(IDC_SBR_ALLOW_BOTH, v == 2);
        }
        if (KRInt* paging = d->GetInt(u"PageMode")) CheckDlgButton(IDC_SBR_PAGING, paging->GetValue() != 0);
        if (KRInt* size = d->GetInt(u"PageSize")) SetDlgItemText(IDC_SBR_SIZE, Format(u"%ld", long(size->GetValue())));
        if (KRInt* time = d->GetInt(u"PageTime")) SetDlgItemText(IDC_SBR_TIME, Seconds(time->GetValue()));
        // A negative PageMax is shown as an empty field, and OnOK turns an empty field back into
        // -1.
        if (KRInt* max = d->GetInt(u"PageMax"))
            SetDlgItemText(IDC_SBR_MAX, max->GetValue() < 0 ? CString() : Format(u"%ld", long(max->GetValue())));
        for (const KBoxKey& box : OptionBoxes)
            if (KRBool* b = d->GetBool(box.key)) CheckDlgButton(box.id, b->GetValue());
        for (const KBoxKey& box : CreatedBoxes) {
            KRBool* b = d->GetBool(box.key);
            CheckDlgButton(box.id, b ? b->GetValue() : true);
        }
        if (KRInt* wait = d->GetInt(u"AutoConvertWaitTime")) SetDlgItemText(IDC_SBR_WAIT, Seconds(wait->GetValue()));
    }
    // These read the tick boxes, so they must run after the stored values have been put in.
    EnablePaging();
    EnableWait();
    UpdateData(false);
    return true;
}

void CPreferencesScoreboardResultsDlg::OnOK() {
    UpdateData(true);
    KRGroup* d = m_pDefinition;
    if (d) {
        // Only the manual box is looked at: ticked stores 1, anything else 0.
        if (Has(u"ResultsMode")) d->SetInt(u"ResultsMode", IsDlgButtonChecked(IDC_SBR_RESULTS_MANUAL) ? 1 : 0);
        // The reverse of the mapping in OnInitDialog: both is 2, standings 1, and individual, or
        // no choice, 0.
        if (Has(u"ResultsAllow"))
            d->SetInt(u"ResultsAllow", IsDlgButtonChecked(IDC_SBR_ALLOW_BOTH)        ? 2
                                       : IsDlgButtonChecked(IDC_SBR_ALLOW_STANDINGS) ? 1
                                                                                     : 0);
        if (Has(u"PageMode")) d->SetInt(u"PageMode", IsDlgButtonChecked(IDC_SBR_PAGING) ? 1 : 0);
        long value = 0;
        // A page holds at least one line; times are zero or more. A value
        // that cannot be read keeps the stored one.
        if (Has(u"PageSize") && ParseFieldNumber(GetDlgItemText(IDC_SBR_SIZE), 1, 9999, value))
            d->SetInt(u"PageSize", int(value));
        if (Has(u"PageTime") && ParseSecondsAsMilliseconds(GetDlgItemText(IDC_SBR_TIME), value))
            d->SetInt(u"PageTime", int(value));
        if (Has(u"PageMax")) {
            const CString max = GetDlgItemText(IDC_SBR_MAX);
            if (IsBlank(max))
                d->SetInt(u"PageMax", -1);
            else if (ParseFieldNumber(max, 0, 9999, value))
                d->SetInt(u"PageMax", int(value));
        }
        for (const KBoxKey& box : OptionBoxes)
            if (Has(box.key)) d->SetBool(box.key, IsDlgButtonChecked(box.id) != 0);
        if (Has(u"AutoConvertWaitTime") && ParseSecondsAsMilliseconds(GetDlgItemText(IDC_SBR_WAIT), value))
            d->SetInt(u"AutoConvertWaitTime", int(value));
        for (const KBoxKey& box : CreatedBoxes) {
            const int checked = IsDlgButtonChecked(box.id) ? 1 : 0;
            if (Has(box.key))
                d->SetBool(box.key, checked != 0);
            else
                d->FindNode(std::u16string_view(Format(u"%s:Bool=%ld", CString(box.key), long(checked))));
        }
    }
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// Advanced dialog

CPreferencesScoreboardAdvancedDlg::CPreferencesScoreboardAdvancedDlg(CDialog* parent)
    : CDialog(IDD_SCOREBOARD_ADVANCED, parent) {}

bool CPreferencesScoreboardAdvancedDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(*this);
    SetDialogFont(theDialogFont);
    SetSmallIcon(PIC_PROGRAM);
    if (theRegistry) {
        if (KRBool* b = theRegistry->GetBool(u"\\Scoreboards\\SendAsByteNotBuffer"))
            CheckDlgButton(IDC_SBA_SEND_AS_BYTE, b->GetValue());
        // The box means the opposite of the key: it is ticked when Optimize is 0, and OnOK writes
        // 0 for a ticked box and 1 for an empty one. Both places must change together.
        if (KRInt* optimize = theRegistry->GetInt(u"\\Scoreboards\\Optimize"))
            CheckDlgButton(IDC_SBA_SEND_AS_LINE, optimize->GetValue() == 0);
    }
    UpdateData(false);
    return true;
}

void CPreferencesScoreboardAdvancedDlg::OnOK() {
    UpdateData(true);
    // A key is written only if it already exists; this dialog never adds one.
    if (theRegistry) {
        if (theRegistry->GetBool(u"\\Scoreboards\\SendAsByteNotBuffer"))
            theRegistry->SetBool(u"\\Scoreboards\\SendAsByteNotBuffer", IsDlgButtonChecked(IDC_SBA_SEND_AS_BYTE) != 0);
        if (theRegistry->GetInt(u"\\Scoreboards\\Optimize"))
            theRegistry->SetInt(u"\\Scoreboards\\Optimize", IsDlgButtonChecked(IDC_SBA_SEND_AS_LINE) ? 0 : 1);
    }
    EndDialog(IDOK);
}
