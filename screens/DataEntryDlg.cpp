/*
 * Takes the mark or the wind of one attempt from an on-screen keypad or the keyboard. Clicks and
 * typed characters both end in OnKey, which edits m_strEntry and its flags under one set of rules
 * and returns true when the display needs refreshing through ShowEntry. OnEnter checks the text
 * with DecideMark or DecideWind and passes the number to Store, which records it in the document;
 * an empty entry deletes instead. After a jump's mark the same window may go on to ask for the
 * wind. The caller must set document, indices and mode before the dialog runs.
 */
#include "screens/DataEntryDlg.h"

#include <cmath>

#include "foundation/Messages.h"
#include "model/AttemptEntry.h"
#include "model/Ranking.h"
#include "foundation/StoreAccess.h"
#include "platform/Texts.h"
#include "resources/EntryToolsIds.h"
#include "resources/ShellIds.h"
#include "screens/EntryServices.h"
#include "shell/Openers.h"

namespace {

// The keys in the order of the member objects.
constexpr int kKeyIds[21] = {
    IDC_KEY_FEET,    IDC_KEY_NO_MARK, IDC_KEY_NO_WIND, IDC_KEY_BACK,  IDC_KEY_7,       IDC_KEY_8,    IDC_KEY_9,
    IDC_KEY_MINUS,   IDC_KEY_4,       IDC_KEY_5,       IDC_KEY_6,     IDC_KEY_PLUS,    IDC_KEY_1,    IDC_KEY_2,
    IDC_KEY_3,       IDC_KEY_ENTER,   IDC_KEY_0,       IDC_KEY_POINT, IDC_KEY_QUARTER, IDC_KEY_HALF, IDC_KEY_THREE_QUARTERS,
};

// Longest entry the keys build (a fraction key may pass it by two).
constexpr int kMaxLength = 10;

// The -1 for any other key lets OnKey use this as its test for a digit.
int DigitOf(int id) {
    switch (id) {
        case IDC_KEY_0: return 0;
        case IDC_KEY_1: return 1;
        case IDC_KEY_2: return 2;
        case IDC_KEY_3: return 3;
        case IDC_KEY_4: return 4;
        case IDC_KEY_5: return 5;
        case IDC_KEY_6: return 6;
        case IDC_KEY_7: return 7;
        case IDC_KEY_8: return 8;
        case IDC_KEY_9: return 9;
        default: return -1;
    }
}

// Every fraction is three characters long, and Backspace in OnKey relies on that when it removes
// one whole.
const char16_t* FractionOf(int id) {
    switch (id) {
        case IDC_KEY_QUARTER: return u".25";
        case IDC_KEY_HALF: return u".50";
        case IDC_KEY_THREE_QUARTERS: return u".75";
        default: return nullptr;
    }
}

void Tell(const char16_t* key) { ShowStoreMessage(key, MB_OK | MB_ICONINFORMATION); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A number at the start of s: an optional sign (when allowed), digits, a
// decimal point and digits, reading stopping at the first other character.
// False when it holds no digit.
bool LeadingNumber(std::u16string_view s, bool sign, double* out) {
    size_t i = 0;
    bool negative = false;
    // The index moves past either sign, but only a minus is remembered.
    if (sign && i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    double value = 0.0;
    bool digits = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        value = value * 10.0 + (s[i] - u'0');
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        // Each decimal digit counts a tenth of the one before: for ".25" the sum is 2 * 0.1 + 5 *
        // 0.01.
        double scale = 0.1;
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            value += (s[i] - u'0') * scale;
            scale /= 10.0;
            digits = true;
        }
    }
    // A lone sign or point ends here, and the output is left unwritten.
    if (!digits) return false;
    *out = negative ? -value : value;
    return true;
}

}  // namespace

CDataEntryDlg::CDataEntryDlg(CDialog* parent) : CDialog(IDD_DATA_ENTRY, parent) {
    // Key i takes the control id at place i of kKeyIds, so the table's order decides which member
    // drives which button.
    for (int i = 0; i < 21; ++i) m_keys[i].Attach(this, kKeyIds[i]);
}

bool CDataEntryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Each index is checked before it is used to reach the next level down, so a bad request
    // throws before any member is filled.
    if (!m_pDoc || m_nEvent < 0 || m_nEvent >= m_pDoc->m_events.GetSize())
        throw CInvalidArgException();
    CTSEvent& event = m_pDoc->m_events[m_nEvent];
    if (m_nRound < 0 || m_nRound >= event.m_rounds.GetSize()) throw CInvalidArgException();
    CTSRound& round = event.m_rounds[m_nRound];
    if (m_nFlight < 0 || m_nFlight >= round.m_flights.GetSize()) throw CInvalidArgException();
    CTSFlight& flight = round.m_flights[m_nFlight];
    if (m_nAthlete < 0 || m_nAthlete >= flight.m_athletes.GetSize())
        throw CInvalidArgException();
    CAthlete& athlete = flight.m_athletes[m_nAthlete];
    // Only an attempt the athlete has, or the next one, can be typed.
    if (m_nAttempt < 0 || m_nAttempt > athlete.m_marks.GetSize())
        throw CInvalidArgException();
    // Event, round and flight are copied, while the athlete is a pointer into the document. Marks
    // read through m_pAthlete are therefore current, but later changes to the flight do not show
    // in m_flight.
    m_event = event;
    m_round = round;
    m_flight = flight;
    m_pAthlete = &athlete;

    ApplyTexts(*this);
    SetSmallIcon(IDR_MAINFRAME);
    // The dialog font's face, 18 points bold. (Named "Tahoma" where that
    // face is installed; the window layer does not yet fall back from a
    // face that is missing, and the size is then lost.)
    m_fontDisplay = theDialogFont;
    m_fontDisplay.pointSize = 18;
    m_fontDisplay.weight = FW_BOLD;
    SetItemFont(IDC_ENTRY_DISPLAY, m_fontDisplay);
    // A key whose picture is there shows the picture alone.
    for (CButtonST& key : m_keys) {
        const KControl* c = FindControl(key.GetDlgCtrlID());
        if (c && c->icon && KTemplates::FindIconFile(c->icon)) key.SetWindowText(CString());
    }
    SetDlgItemText(IDC_ENTRY_DISPLAY, m_strDisplay);

    ResetEntry();
    ShowKeysForMode();
    GotoDlgCtrl(IDC_KEY_ENTER);
    // A fresh entry starts empty even if the attempt already has a value. For a gauge's wind this
    // call can go straight on to OnEnter and end the dialog during its own initialisation.
    if (!m_bFreshEntry) LoadCurrentValue();
    // False tells the dialog framework that the focus was already placed, here on the Enter key.
    return false;
}

// A wind entry is never English, whatever the flight measures in, so feet, inches and fractions
// stay out of it.
bool CDataEntryDlg::IsEnglishMark() const { return !m_bWindEntry && m_flight.m_nMeasureSystem == MeasureEnglish; }

// The inch mark has no flag of its own; the text is the only record of it.
bool CDataEntryDlg::HasInchMark() const { return m_strEntry.find(u'"') != CString::npos; }

// Clears text and flags together, as OnKey trusts the flags to describe the text. m_nPointPos
// means something only while m_bHasPoint is set. The display is not refreshed here.
void CDataEntryDlg::ResetEntry() {
    m_strEntry.clear();
    m_nLength = 0;
    m_bHasPoint = m_bHasFeet = m_bHasFraction = m_bHasSign = m_bNoMark = m_bNoWind = 0;
    m_nPointPos = 1;
    m_nFeetPos = 0;
    m_nDecimals = 2;
}

void CDataEntryDlg::ShowKeysForMode() {
    m_strPrompt = m_bWindEntry ? LoadText(u"\\Strings\\Dialogs\\DataEntry\\EnterWind", u"Enter Wind")
                               : LoadText(u"\\Strings\\Dialogs\\DataEntry\\EnterMark", u"Enter Mark");
    SetDlgItemText(IDC_ENTRY_PROMPT, m_strPrompt);
    const bool wind = m_bWindEntry;
    const bool english = IsEnglishMark();
    // Hiding a key does not stop its character from being typed, so OnKey tests the mode again for
    // each key.
    ShowDlgItem(IDC_KEY_FEET, english);
    ShowDlgItem(IDC_KEY_NO_MARK, !wind);
    ShowDlgItem(IDC_KEY_NO_WIND, wind);
    ShowDlgItem(IDC_KEY_MINUS, wind);
    ShowDlgItem(IDC_KEY_PLUS, wind);
    for (int id : {IDC_KEY_QUARTER, IDC_KEY_HALF, IDC_KEY_THREE_QUARTERS}) ShowDlgItem(id, english);
}

void CDataEntryDlg::ShowEntry() {
    m_nLength = int(m_strEntry.size());
    m_strDisplay = m_strEntry;
    SetDlgItemText(IDC_ENTRY_DISPLAY, m_strDisplay);
}

// Writes the stored value as text, then scans that text to rebuild the flags, so that editing can
// go on as if the user had typed it.
void CDataEntryDlg::LoadCurrentValue() {
    ResetEntry();
    // The attempt may be one past the last mark. It then starts from a default CMark instead of
    // reading beyond the array.
    const bool exists = m_nAttempt < m_pAthlete->m_marks.GetSize();
    const CMark mark = exists ? m_pAthlete->m_marks[m_nAttempt] : CMark();
    if (m_bWindEntry) {
        if (mark.m_dWind == WindNone) {
            m_strEntry = StoreText(u"\\Strings\\MarkTypes\\NoWind");
            m_bNoWind = 1;
        } else {
            // A gauge's reading keeps its hundredths for the rounding below.
            mark.WindToText(m_strEntry, m_bFromGauge != 0, false, false, false);
        }
    } else if (mark.m_dMark == MarkNoMark) {
        m_strEntry = StoreText(u"\\Strings\\MarkTypes\\NoMark");
        m_bNoMark = 1;
    } else if (mark.m_dMark > 0.0) {
        // A foul or a pass starts from an empty entry: its text is no part
        // of a distance.
        mark.ToText(m_strEntry, m_round.m_nType, m_flight.m_nMeasureSystem, 0, m_pDoc->m_bRulebookFlag != 0, 1,
                    false);
        // The closing inch mark is taken off because OnKey refuses digits after it.
        const size_t inch = m_strEntry.find(u'"');
        if (inch != CString::npos) m_strEntry.erase(inch, 1);
    }
    if (!m_bNoMark && !m_bNoWind) {
        // In an English mark the point belongs to a fraction of an inch, so it sets m_bHasFraction
        // and not m_bHasPoint: "17'6.50" ends up with the feet and fraction flags.
        const bool pointCounts = m_bWindEntry || m_flight.m_nMeasureSystem != MeasureEnglish;
        for (size_t i = 0; i < m_strEntry.size(); ++i) {
            const char16_t c = m_strEntry[i];
            if (c == u'.' && pointCounts && !m_bHasPoint) {
                m_bHasPoint = 1;
                m_nPointPos = int(i);
            } else if (c == u'+' || c == u'-') {
                m_bHasSign = 1;
            } else if (c == u'\'') {
                m_bHasFeet = 1;
                m_nFeetPos = int(i);
            } else if (!pointCounts && c == u'.') {
                const std::u16string_view rest = std::u16string_view(m_strEntry).substr(i);
                if (rest.starts_with(u".25") || rest.starts_with(u".50") || rest.starts_with(u".75"))
                    m_bHasFraction = 1;
            }
        }
    }
    ShowEntry();
    // A gauge reading is entered without a key press. If DecideWind refuses it, the window stays
    // open with the reading in it.
    if (m_bWindEntry && m_bFromGauge) OnEnter();
}

// Applies one key to the entry and returns true only if the text changed. A refused key changes
// nothing, and most refusals are silent; only a missing wind sign brings a message. Enter is not
// handled here.
bool CDataEntryDlg::OnKey(int id) {
    const bool wind = m_bWindEntry != 0;
    const bool english = IsEnglishMark();
    const int length = int(m_strEntry.size());
    // Once the inch mark closes the inches, nothing more is typed after it.
    const bool closed = HasInchMark();

    if (const int digit = DigitOf(id); digit >= 0) {
        if (wind && !m_bHasSign) {
            Tell(u"\\Strings\\Alerts\\NeedWindSign");
            return false;
        }
        if (m_bHasFraction || m_bNoMark || m_bNoWind || closed) return false;
        // After the point only m_nDecimals digits fit. In "+1.25" the point is at 2, so the limit
        // is 2 + 2 + 1 = 5 characters and a further digit is refused.
        const int limit = m_bHasPoint ? m_nPointPos + m_nDecimals + 1 : kMaxLength;
        if (length >= limit) return false;
        m_strEntry += char16_t(u'0' + digit);
        return true;
    }
    if (id == IDC_KEY_POINT) {
        if (wind && !m_bHasSign) {
            Tell(u"\\Strings\\Alerts\\NeedWindSign");
            return false;
        }
        if (m_bHasPoint || m_bNoMark || m_bNoWind || m_bHasFraction || closed || length >= kMaxLength) return false;
        // A point typed first becomes "0.", so a metric mark below one metre can be started with
        // the point.
        if (length == 0) m_strEntry += u'0';
        m_nPointPos = int(m_strEntry.size());
        m_bHasPoint = 1;
        m_strEntry += u'.';
        return true;
    }
    // In an English mark the minus key also means feet, so typing 5-10 gives 5'10. This must come
    // before the sign branch, which refuses a minus outside wind entry.
    if (id == IDC_KEY_FEET || (id == IDC_KEY_MINUS && english)) {
        if (!english) return false;
        if (m_bHasFeet || m_bNoMark || length >= kMaxLength) return false;
        if (length == 0) m_strEntry += u'0';
        m_nFeetPos = int(m_strEntry.size());
        m_bHasFeet = 1;
        m_strEntry += u'\'';
        return true;
    }
    if (id == IDC_KEY_PLUS || id == IDC_KEY_MINUS) {
        if (!wind) return false;
        // A sign is accepted only as the first character.
        if (m_bHasSign || m_bNoMark || m_bNoWind || length != 0) return false;
        m_bHasSign = 1;
        m_strEntry += id == IDC_KEY_PLUS ? u'+' : u'-';
        return true;
    }
    if (id == IDC_KEY_INCH) {
        if (!english) return false;
        if (!m_bHasFeet || m_bNoMark || closed || length >= kMaxLength) return false;
        // Inches must be typed before they can be closed. The text cannot be empty here, because
        // m_bHasFeet means it holds a feet mark.
        if (m_strEntry.back() == u'\'') return false;
        m_strEntry += u'"';
        return true;
    }
    if (const char16_t* fraction = FractionOf(id)) {
        if (!english) return false;
        // A fraction needs the feet mark first and may appear once: 17'6 becomes 17'6.25 with the
        // quarter key.
        if (!m_bHasFeet || m_bHasFraction || m_bHasPoint || m_bNoMark || closed || length >= kMaxLength) return false;
        m_bHasFraction = 1;
        m_strEntry += fraction;
        return true;
    }
    if (id == IDC_KEY_NO_MARK) {
        if (wind) return false;
        // Whatever was typed is dropped. From here on the flag carries the meaning and the text is
        // only for show, so its wording can change freely.
        ResetEntry();
        m_bNoMark = 1;
        m_strEntry = StoreText(u"\\Strings\\MarkTypes\\NoMark");
        return true;
    }
    if (id == IDC_KEY_NO_WIND) {
        if (!wind) return false;
        ResetEntry();
        m_bNoWind = 1;
        m_strEntry = StoreText(u"\\Strings\\MarkTypes\\NoWind");
        return true;
    }
    if (id == IDC_KEY_BACK) {
        // The no-mark or no-wind text goes as a whole, since it was entered with one key.
        if (m_bNoMark || m_bNoWind) {
            ResetEntry();
            return true;
        }
        if (length == 0) return false;
        // The last thing typed goes: the inch mark, a fraction, or one character.
        if (m_strEntry.back() != u'"' && m_bHasFraction && length >= 3) {
            // One press turns 17'6.25 into 17'6. If an inch mark closes the fraction, the first
            // press removes only that mark and the second the fraction.
            m_strEntry.erase(length - 3);
            m_bHasFraction = 0;
            return true;
        }
        const char16_t last = m_strEntry.back();
        m_strEntry.pop_back();
        // The flag falls with its character, which lets the same key be used again.
        if (last == u'.') m_bHasPoint = 0;
        if (last == u'\'') m_bHasFeet = 0;
        if ((last == u'+' || last == u'-') && m_strEntry.empty()) m_bHasSign = 0;
        return true;
    }
    return false;
}

bool CDataEntryDlg::OnCommand(int id, int code, KCommandSource source) {
    if (code == BN_CLICKED) {
        // Any button may be offered to OnKey, since it refuses ids it does not know. Enter is
        // handled after it, and of the other clicks only OK and Cancel reach the base class.
        if (OnKey(id)) ShowEntry();
        if (id == IDC_KEY_ENTER) {
            OnEnter();
            return true;
        }
        if (id != IDOK && id != IDCANCEL) return true;
    }
    return CDialog::OnCommand(id, code, source);
}

// Enter stores the entry and Backspace takes back a key, whichever key has
// the focus (Enter would otherwise press the key clicked last).
bool CDataEntryDlg::PreTranslateKeyDown(int vk, unsigned mods) {
    if (mods == 0 && vk == VK_RETURN) {
        OnEnter();
        return true;
    }
    if (mods == 0 && vk == VK_BACK) {
        if (OnKey(IDC_KEY_BACK)) ShowEntry();
        return true;
    }
    return CDialog::PreTranslateKeyDown(vk, mods);
}

// Characters are translated to key ids, so typing obeys the same rules as clicking. N means no
// mark or no wind depending on what is being entered.
bool CDataEntryDlg::OnChar(char16_t ch) {
    int id = 0;
    switch (ch) {
        case u'0': id = IDC_KEY_0; break;
        case u'1': id = IDC_KEY_1; break;
        case u'2': id = IDC_KEY_2; break;
        case u'3': id = IDC_KEY_3; break;
        case u'4': id = IDC_KEY_4; break;
        case u'5': id = IDC_KEY_5; break;
        case u'6': id = IDC_KEY_6; break;
        case u'7': id = IDC_KEY_7; break;
        case u'8': id = IDC_KEY_8; break;
        case u'9': id = IDC_KEY_9; break;
        case u'.': id = IDC_KEY_POINT; break;
        case u'\'': id = IDC_KEY_FEET; break;
        case u'+': id = IDC_KEY_PLUS; break;
        case u'-': id = IDC_KEY_MINUS; break;
        case u'"': id = IDC_KEY_INCH; break;
        case u'N':
        case u'n': id = m_bWindEntry ? IDC_KEY_NO_WIND : IDC_KEY_NO_MARK; break;
        case u'\r':
        case u'\b': return true;  // the key itself was handled
        default: return CDialog::OnChar(ch);
    }
    if (OnKey(id)) ShowEntry();
    return true;
}

// ---------------------------------------------------------------- Enter

bool CDataEntryDlg::DecideMark(double* mark) {
    const CString& text = m_strEntry;
    if (IsEnglishMark()) {
        // The inch mark may close the inches; the checks read the text before it.
        std::u16string_view body = text;
        if (!body.empty() && body.back() == u'"') body.remove_suffix(1);
        const size_t feet = body.find(u'\'');
        bool good = feet != CString::npos && feet > 0;
        // Only digits may stand before the feet mark, and at least one is required.
        for (size_t i = 0; good && i < feet; ++i) good = IsDigit(body[i]);
        if (good) {
            const size_t point = body.find(u'.');
            if (point != CString::npos) {
                const std::u16string_view decimals = body.substr(point + 1);
                // Only quarters of an inch are accepted; "5" is allowed as the short form of "50".
                good = decimals == u"25" || decimals == u"50" || decimals == u"5" || decimals == u"75";
            }
        }
        double inches = 0.0;
        // A digit must follow the feet mark and the inches must stay below 12, so 5'11.75 passes
        // while 5' and 5'12 are refused.
        if (good) good = LeadingNumber(body.substr(feet + 1), false, &inches) && inches < 12.0;
        CMark parsed;
        if (good) good = parsed.ParseText(body, MeasureEnglish) && parsed.m_dMark > 0.0;
        if (!good) {
            Tell(u"\\Strings\\Alerts\\BadImperialFormat");
            return false;
        }
        double value = parsed.m_dMark;
        const uint32_t type = m_round.m_nType;
        // The value counts inches, so 1200 is 100 feet. With the rulebook flag set, longer marks
        // lose their fraction: 100'3.75 is 1203.75 and becomes 1203. The high school throws below
        // lose it at any distance.
        const bool wholeRule = value >= 1200.0 && m_pDoc->m_bRulebookFlag;
        const bool schoolThrow = StoreInt(u"\\General\\Rulebook", RulebookNCAA) == RulebookHighSchool &&
                                 (type == EventTypeJavelinThrow || type == EventTypeDiscusThrow ||
                                  type == EventTypeHammerThrow);
        if (wholeRule || schoolThrow) value = std::trunc(value);
        *mark = value;
        return true;
    }
    // A metric mark needs a point with something after it: "7" and "7." are refused, "7.2" is
    // accepted.
    const size_t point = text.find(u'.');
    std::u16string_view number = text;
    if (!number.empty() && (number[0] == u'P' || number[0] == u'F')) number.remove_prefix(1);
    double value = 0.0;
    // A distance is above zero.
    if (point == CString::npos || text.size() < point + 2 || !LeadingNumber(number, true, &value) || value <= 0.0) {
        Tell(u"\\Strings\\Alerts\\BadMetricFormat");
        return false;
    }
    *mark = value;
    return true;
}

// Returns false after telling the user why, and leaves the output unwritten in that case.
bool CDataEntryDlg::DecideWind(double* wind) {
    const CString& text = m_strEntry;
    const size_t point = text.find(u'.');
    if (point == CString::npos || text.size() < point + 2) {
        Tell(u"\\Strings\\Alerts\\BadMetricFormat");
        return false;
    }
    // A negative zero means that there is no wind reading, while "+0.0" is stored as a measured
    // zero.
    if (text == u"-0.0" || text == u"-0.00") {
        *wind = WindNone;
        return true;
    }
    double read = 0.0;
    if (!LeadingNumber(text, true, &read)) {
        Tell(u"\\Strings\\Alerts\\BadMetricFormat");
        return false;
    }
    const float v = static_cast<float>(read);
    // The limit is tested before rounding. 9.9 as a float lies just below the double 9.9, so it
    // still passes.
    if (v > 9.9 || v < -9.9) {
        Tell(u"\\Strings\\Alerts\\BadWindFormat");
        return false;
    }
    // A hundredths digit rounds the reading away from zero to the next tenth.
    float t = v * 10.0f;
    // 1.23 becomes 12.3, then 13, and is stored as 1.3; -1.23 becomes -12.3, then -13, and is
    // stored as -1.3. The 0.01 margin keeps a small float remainder in a positive whole tenth from
    // pushing it up.
    t = (t - std::trunc(t) > 0.01f) ? std::ceil(t) : std::floor(t);
    *wind = static_cast<double>(t / 10.0f);
    return true;
}

void CDataEntryDlg::OnEnter() {
    CArrayEx<CMark>& marks = m_pAthlete->m_marks;
    const int count = marks.GetSize();
    const bool exists = m_nAttempt < count;
    // Only the last attempt may be emptied or removed. An attempt's number is its place in the
    // array, so taking out an earlier mark would shift all later ones down.
    const bool last = m_nAttempt + 1 == count;

    if (m_strEntry.empty()) {
        if (m_bWindEntry) {
            if (exists && marks[m_nAttempt].m_dWind != WindNone) {
                if (last)
                    marks[m_nAttempt].m_dWind = WindNone;
                else
                    Tell(u"\\Strings\\Alerts\\DeleteLastMark");
            }
        } else {
            if (exists && marks[m_nAttempt].m_dMark != MarkEmpty) {
                if (last)
                    marks.RemoveAt(m_nAttempt);
                else
                    Tell(u"\\Strings\\Alerts\\DeleteLastMark");
            }
            // Every attempt of the phase used: the athlete is done.
            const CHorizontalEvent& h = m_flight.m_horizontal;
            // Counted again because the removal above may have shortened the array.
            const int now = marks.GetSize();
            // With 3 qualifying and 3 final attempts, the athlete is done at 3 marks in the first
            // phase and at 6 in the final phase. A phase with no attempts planned never finishes
            // anyone.
            const bool qualifyingDone = h.m_nQualifyAttempts != 0 && !h.m_bFinalPhase && now >= h.m_nQualifyAttempts;
            const bool finalDone = h.m_nFinalAttempts != 0 && h.m_bFinalPhase &&
                                   now >= h.m_nQualifyAttempts + h.m_nFinalAttempts;
            if (qualifyingDone || finalDone) {
                m_pAthlete->m_nStatus = StatusFinished;
                m_pDoc->m_bRebuildOrder = 1;
            }
        }
        // Runs for wind as well as for marks, and also when the empty entry changed nothing.
        if (m_flight.m_bQualifyingMark) m_pDoc->UpdateQualification(m_nEvent, m_nRound, m_nFlight, m_nAthlete);
        EndDialog(IDOK);
        return;
    }

    double value = 0.0;
    // The flags are tested before the text is parsed, because the no-mark and no-wind texts are
    // words and not numbers. When a check fails it has already shown its message, and the window
    // stays open for correction.
    if (m_bNoMark && !m_bWindEntry)
        value = MarkNoMark;
    else if (m_bWindEntry && m_bNoWind)
        value = WindNone;
    else if (m_bWindEntry ? !DecideWind(&value) : !DecideMark(&value))
        return;
    Store(value);
}

void CDataEntryDlg::Store(double value) {
    if (m_nAttempt < 0 || m_nAttempt > m_pAthlete->m_marks.GetSize()) return;  // no such attempt: nothing stored
    const KFlightRef flight(m_nEvent, m_nRound, m_nFlight);
    // From now on the screens show the flight's own units; the log line
    // already says the mark in them.
    m_pDoc->m_nDisplaySystem = flight.Flight(*m_pDoc).m_nMeasureSystem;
    if (m_bWindEntry) {
        // A gauge's wind is recorded as coming from the device. A mark is recorded as entered by
        // hand in every case.
        RecordWind(*m_pDoc, flight, m_nAthlete, m_nAttempt, value,
                   m_bFromGauge ? KEntrySource::Device : KEntrySource::Hand);
        EndDialog(IDOK);
        return;
    }
    RecordMark(*m_pDoc, flight, m_nAthlete, m_nAttempt, value, KEntrySource::Hand);
    const bool jump = (m_round.m_nType & EventClassJump) != 0;
    // The setting is read at every stored mark, so a change takes effect without reopening the
    // window.
    if (jump && StoreBool(u"\\General\\EnterWindWithMark", false)) {
        // The same attempt's wind next; the mark's checks are done.
        m_bWindEntry = 1;
        m_bFreshEntry = 0;
        ResetEntry();
        // Must follow the switch to wind entry, since the prompt and the visible keys are chosen
        // from that flag. The dialog does not end here; the next Enter stores the wind.
        ShowKeysForMode();
        LoadCurrentValue();
        return;
    }
    EndDialog(IDOK);
}

// Closing ends with IDOK just as Enter does, so the result does not tell the caller whether
// anything was stored.
void CDataEntryDlg::OnClose() { EndDialog(IDOK); }

namespace {

// mode: bit 0 wind entry, bit 1 fresh entry, bit 2 the wind came from the gauge.
const bool provided = KOpeners::Provide(KWindow::Keypad, [](KOpenRequest& r) {
    // Mode 2 opens an empty mark entry, mode 1 edits the attempt's wind, and mode 5 is a wind from
    // the gauge, which LoadCurrentValue enters by itself. Mode 7 would skip that call because of
    // the fresh bit.
    CDataEntryDlg dlg(r.parent);
    AimAtFlight(dlg, r);
    dlg.m_nAthlete = r.athlete;
    dlg.m_nAttempt = r.attempt;
    dlg.m_bWindEntry = (r.mode & 1) != 0;
    dlg.m_bFreshEntry = (r.mode & 2) != 0;
    dlg.m_bFromGauge = (r.mode & 4) != 0;
    return dlg.DoModal();
});

}  // namespace
