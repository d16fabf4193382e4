// The mark and wind keypad as the official uses it: keys clicked (or typed
// where the key has no button), Enter pressed, the message boxes answered;
// what the display shows, what the attempt holds afterwards, the messages,
// whether the keypad stayed open, the log lines and the athlete's state.
#include <cmath>

#include "platform/TestDriver.h"
#include "resources/EntryToolsIds.h"
#include "screens/DataEntryDlg.h"
#include "tests/screens/EntryToolsTest.h"

namespace {

// Plays key sequences into the mark and wind keypad and checks the display, the stored attempt,
// messages, flags and log. KeypadKeys runs one sequence for each row of a table, while the Keypad
// tests set up the flight, registry or rulebook for a single rule. In both, the user's script goes
// to KModal::Push first and DoModal then runs it, so the script must be in place before the window
// opens and has to close it. The flight is built by OneFlight, and marks, messages and log lines
// are read from the fixture once the window is gone.
constexpr double kNothing = -99.0;  // the attempt does not exist afterwards

// The key of one character of a sequence: digits, "." point, "'" feet,
// "+", "-", "N" the No key of the entry, "<" Back, "q" ".25", "h" ".50",
// "t" ".75", the double quote the inch mark, "=" Enter.
int KeyOf(char c, bool wind) {
    // Press deals with "=" before it gets here. A character without a key gives 0, and Press then
    // types it instead of clicking.
    switch (c) {
        case '0': return IDC_KEY_0;
        case '1': return IDC_KEY_1;
        case '2': return IDC_KEY_2;
        case '3': return IDC_KEY_3;
        case '4': return IDC_KEY_4;
        case '5': return IDC_KEY_5;
        case '6': return IDC_KEY_6;
        case '7': return IDC_KEY_7;
        case '8': return IDC_KEY_8;
        case '9': return IDC_KEY_9;
        case '.': return IDC_KEY_POINT;
        case '\'': return IDC_KEY_FEET;
        case '+': return IDC_KEY_PLUS;
        case '-': return IDC_KEY_MINUS;
        case 'N': return wind ? IDC_KEY_NO_WIND : IDC_KEY_NO_MARK;
        case '<': return IDC_KEY_BACK;
        case 'q': return IDC_KEY_QUARTER;
        case 'h': return IDC_KEY_HALF;
        case 't': return IDC_KEY_THREE_QUARTERS;
        case '"': return IDC_KEY_INCH;
        default: return 0;
    }
}

// Presses the keys as the official would: a key with a button on show is
// clicked, any other is typed; "=" is the Enter key of the keyboard.
void Press(CDialog& d, const char* keys, bool wind) {
    // Stops as soon as the keypad has closed, so keys left in the sequence are never sent to a
    // finished window.
    for (const char* p = keys; *p && d.IsModalRunning(); ++p) {
        if (*p == '=') {
            KUi::Key(d, VK_RETURN);
            continue;
        }
        const int id = KeyOf(*p, wind);
        // A click on a key that is not on show fails, and the character goes in through the
        // keyboard. In an English mark "-" takes this way, since the minus key is hidden there,
        // and arrives as the feet mark: 5-10 shows 5'10.
        if (!KUi::Click(d, id)) KUi::Char(d, char16_t(*p));
    }
}

struct KeyCase {
    const char* name;
    int system;
    bool windEntry;
    std::vector<double> marks;  // the athlete's marks before (winds: 1.5 each)
    // Counted from 0. An index equal to the number of marks means the next, new attempt; a smaller
    // one edits a mark that exists.
    int attempt;
    // True starts with the prompt "_" whatever the attempt holds; false starts with the stored
    // mark or wind. A foul or a pass then starts empty, while a no mark shows as NM.
    bool fresh;
    // Back takes one character at a time from a number: after 7.55 three of them leave 7, and
    // typing 6.1 gives 76.1. A code such as NM, or a fraction entered with its own key, goes in
    // one step.
    const char* keys;
    const char* display;  // what the display shows at the end
    // In the units of the flight: metres, or inches for English, where 5'10.5 is 5 * 12 + 10.5 =
    // 70.5.
    double mark;          // the attempt's mark afterwards (kNothing: no such attempt)
    // Readings are rounded to tenths away from zero, so +1.21 becomes 1.3 and -1.25 becomes -1.3,
    // while -0.0 is stored as no wind. A row that expects 1.5 without typing it checks that the
    // earlier wind was left alone.
    double wind;          // the attempt's wind afterwards
    const char* message;  // the one message shown, or ""
    // An entry with a bad format keeps the keypad open for correction. The refusal to delete an
    // earlier mark closes it, although nothing was stored.
    bool open;            // the keypad is still open after the keys
};

class KeypadKeys : public EntryToolsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeypadKeys, ShowStoreAndTell) {
    const KeyCase& c = GetParam();
    OneFlight(EventTypeLongJump, c.system);
    // All earlier marks get the same wind, which makes a changed wind easy to tell from an
    // untouched one.
    for (double m : c.marks) AddMark(Athlete(), m, 1.5);

    CDataEntryDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = dlg.m_nAthlete = 0;
    dlg.m_nAttempt = c.attempt;
    dlg.m_bFreshEntry = c.fresh;
    dlg.m_bWindEntry = c.windEntry;
    std::string display;
    bool open = false;
    KModal::Push([&](CDialog& d) {
        Press(d, c.keys, c.windEntry);
        // Read straight after the keys, also when the last one has closed the window; many rows
        // compare the text that was accepted.
        display = ToUtf8(KUi::Text(d, IDC_ENTRY_DISPLAY));
        open = d.IsModalRunning();
        // Ends a keypad that is still open so that DoModal returns. Escape stores nothing, so the
        // checks below still see only what the keys did.
        if (open) KUi::Key(d, VK_ESCAPE);
    });
    dlg.DoModal();

    EXPECT_EQ(display, c.display);
    EXPECT_EQ(open, c.open);
    const std::vector<std::string> expected =
        *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
    EXPECT_EQ(m_messages, expected);
    const CAthlete& a = Athlete();
    if (c.mark == kNothing) {
        // No such attempt means that the list ends at or before its index. The exact comparison
        // with kNothing works because the table holds that very constant.
        EXPECT_LE(a.m_marks.GetSize(), c.attempt);
    } else {
        ASSERT_GT(a.m_marks.GetSize(), c.attempt);
        EXPECT_DOUBLE_EQ(a.m_marks[c.attempt].m_dMark, c.mark);
        EXPECT_NEAR(a.m_marks[c.attempt].m_dWind, c.wind, 1e-6);
    }
}

const char* kMetric = "\\Strings\\Alerts\\BadMetricFormat";
const char* kImperial = "\\Strings\\Alerts\\BadImperialFormat";
const char* kWindRange = "\\Strings\\Alerts\\BadWindFormat";
const char* kSign = "\\Strings\\Alerts\\NeedWindSign";
const char* kLast = "\\Strings\\Alerts\\DeleteLastMark";
// One-letter names keep the rows of the table short.
constexpr int M = MeasureMetric;
constexpr int E = MeasureEnglish;
constexpr double NW = WindNone;

// clang-format off
const KeyCase kKeyCases[] = {
    // Metric marks, typed into the next attempt.
    {"FreshShowsThePrompt", M, false, {}, 0, true, "", "_", kNothing, NW, "", true},
    {"PointFirstPutsAZero", M, false, {}, 0, true, ".", "0.", kNothing, NW, "", true},
    {"OneDecimalSuffices", M, false, {}, 0, true, "7.5=", "7.5", 7.5, NW, "", false},
    {"TwoDecimals", M, false, {7.10}, 1, true, "6.95=", "6.95", 6.95, NW, "", false},
    {"PointWithoutDecimalRefused", M, false, {}, 0, true, "7.=", "7.", kNothing, NW, kMetric, true},
    {"NoPointRefused", M, false, {}, 0, true, "7=", "7", kNothing, NW, kMetric, true},
    {"ThirdDecimalRefused", M, false, {}, 0, true, "7.505", "7.50", kNothing, NW, "", true},
    {"SecondPointRefused", M, false, {}, 0, true, "7..5", "7.5", kNothing, NW, "", true},
    {"TenDigitsAtMost", M, false, {}, 0, true, "12345678901", "1234567890", kNothing, NW, "", true},
    {"ZeroIsNoDistance", M, false, {}, 0, true, "0.00=", "0.00", kNothing, NW, kMetric, true},
    {"NoMarkStoresTheCode", M, false, {}, 0, true, "N=", "NM", MarkNoMark, NW, "", false},
    {"DigitsAfterNoMarkRefused", M, false, {}, 0, true, "N5", "NM", kNothing, NW, "", true},
    {"BackAfterNoMarkEmpties", M, false, {}, 0, true, "N<", "", kNothing, NW, "", true},
    {"BackTakesOneCharacter", M, false, {}, 0, true, "7.55<<<6.1", "76.1", kNothing, NW, "", true},
    {"SignKeysDoNothingInAMark", M, false, {}, 0, true, "-7.50", "7.50", kNothing, NW, "", true},
    {"FeetMarkDoesNothingInMetres", M, false, {}, 0, true, "7'", "7", kNothing, NW, "", true},
    {"EmptyEnterOnANewAttemptStoresNothing", M, false, {7.10}, 1, true, "=", "_", kNothing, NW, "", false},
    {"EmptyEnterRemovesTheLastMark", M, false, {7.10, 6.90}, 1, true, "=", "_", kNothing, NW, "", false},
    {"EmptyEnterOnAnEarlierMarkIsRefused", M, false, {7.10, 6.90}, 0, true, "=", "_", 7.10, 1.5, kLast, false},
    {"AfterRefusalEscapeKeepsTheMark", M, false, {7.10}, 0, false, "<<<<7=", "7", 7.10, 1.5, kMetric, true},
    // Metric marks edited.
    {"EditStartsFromTheMark", M, false, {7.10}, 0, false, "<<5=", "7.5", 7.5, 1.5, "", false},
    {"EditOfAFoulStartsEmpty", M, false, {MarkFoul}, 0, false, "7.50=", "7.50", 7.5, 1.5, "", false},
    {"EditOfAPassStartsEmpty", M, false, {MarkPass}, 0, false, "7.50=", "7.50", 7.5, 1.5, "", false},
    {"EditOfNoMarkShowsIt", M, false, {MarkNoMark}, 0, false, "<6.40=", "6.40", 6.4, 1.5, "", false},
    // English marks.
    {"FeetInchesAndHalf", E, false, {}, 0, true, "5'10.5=", "5'10.5", 70.5, NW, "", false},
    {"HalfKey", E, false, {}, 0, true, "5'10h=", "5'10.50", 70.5, NW, "", false},
    {"WholeInches", E, false, {}, 0, true, "5'10=", "5'10", 70.0, NW, "", false},
    {"TenthsRefused", E, false, {}, 0, true, "5'10.2=", "5'10.2", kNothing, NW, kImperial, true},
    {"TwelveInchesRefused", E, false, {}, 0, true, "5'12=", "5'12", kNothing, NW, kImperial, true},
    {"FeetAloneRefused", E, false, {}, 0, true, "5'=", "5'", kNothing, NW, kImperial, true},
    {"QuarterStraightAfterTheFeet", E, false, {}, 0, true, "6'q=", "6'.25", 72.25, NW, "", false},
    {"MinusTypesTheFeetMark", E, false, {}, 0, true, "5-10=", "5'10", 70.0, NW, "", false},
    {"FeetMarkFirstPutsAZero", E, false, {}, 0, true, "'9=", "0'9", 9.0, NW, "", false},
    {"SecondFeetMarkRefused", E, false, {}, 0, true, "5'1'0", "5'10", kNothing, NW, "", true},
    {"ZeroFeetZeroInchesIsNoDistance", E, false, {}, 0, true, "0'0=", "0'0", kNothing, NW, kImperial, true},
    {"BackTakesTheWholeFraction", E, false, {}, 0, true, "5'10t<", "5'10", kNothing, NW, "", true},
    {"SecondFractionRefused", E, false, {}, 0, true, "5'10tq", "5'10.75", kNothing, NW, "", true},
    {"InchMarkThenFractionRefused", E, false, {}, 0, true, "5'10\"q=", "5'10\"", 70.0, NW, "", false},
    {"FractionThenInchMark", E, false, {}, 0, true, "5'10q\"=", "5'10.25\"", 70.25, NW, "", false},
    {"DigitsAfterTheInchMarkRefused", E, false, {}, 0, true, "5'10\"3=", "5'10\"", 70.0, NW, "", false},
    {"InchMarkStraightAfterTheFeetRefused", E, false, {}, 0, true, "5'\"", "5'", kNothing, NW, "", true},
    {"PointInTheFeetRefused", E, false, {}, 0, true, "5.5'3=", "5.5'", kNothing, NW, kImperial, true},
    // English marks edited.
    {"EditShowsFeetAndInches", E, false, {70.5}, 0, false, "", "5'10.50", 70.5, 1.5, "", true},
    {"EditBackTakesTheFraction", E, false, {70.5}, 0, false, "<t=", "5'10.75", 70.75, 1.5, "", false},
    {"EditOfAFoulIsNotReadAsFeet", E, false, {MarkFoul}, 0, false, "5'10=", "5'10", 70.0, 1.5, "", false},
    {"EditOfAPassIsNotReadAsInches", E, false, {MarkPass}, 0, false, "5'10=", "5'10", 70.0, 1.5, "", false},
    // Winds.
    {"WindOneDecimal", M, true, {7.10}, 0, true, "+1.2=", "+1.2", 7.10, 1.2, "", false},
    {"WindHundredthsRoundUp", M, true, {7.10}, 0, true, "+1.21=", "+1.21", 7.10, 1.3, "", false},
    {"WindNegativeRoundsAway", M, true, {7.10}, 0, true, "-1.25=", "-1.25", 7.10, -1.3, "", false},
    {"WindMinusZeroIsNone", M, true, {7.10}, 0, true, "-0.0=", "-0.0", 7.10, NW, "", false},
    {"WindTopOfTheRange", M, true, {7.10}, 0, true, "+9.9=", "+9.9", 7.10, 9.9, "", false},
    {"WindOutOfRange", M, true, {7.10}, 0, true, "+10.0=", "+10.0", 7.10, 1.5, kWindRange, true},
    {"WindDigitBeforeSign", M, true, {7.10}, 0, true, "1", "_", 7.10, 1.5, kSign, true},
    {"WindPointBeforeSign", M, true, {7.10}, 0, true, ".", "_", 7.10, 1.5, kSign, true},
    {"WindNeedsItsDecimal", M, true, {7.10}, 0, true, "+2=", "+2", 7.10, 1.5, kMetric, true},
    {"WindOneSign", M, true, {7.10}, 0, true, "+-1.0=", "+1.0", 7.10, 1.0, "", false},
    {"WindNoWindKey", M, true, {7.10}, 0, true, "N=", "NW", 7.10, NW, "", false},
    {"WindInAnEnglishFlight", E, true, {70.5}, 0, true, "-2.4=", "-2.4", 70.5, -2.4, "", false},
    {"WindFeetMarkDoesNothing", E, true, {70.5}, 0, true, "+1'.5=", "+1.5", 70.5, 1.5, "", false},
    {"WindEditShowsTheReading", M, true, {7.10}, 0, false, "", "+1.5", 7.10, 1.5, "", true},
    {"WindEmptyClearsTheLast", M, true, {7.10}, 0, false, "<<<<=", "", 7.10, NW, "", false},
    {"WindEmptyOnAnEarlierAttemptRefused", M, true, {7.10, 6.9}, 0, false, "<<<<=", "", 7.10, 1.5, kLast, false},
    {"WindIntoANewAttempt", M, true, {7.10}, 1, true, "+0.4=", "+0.4", MarkEmpty, 0.4, "", false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Sequences, KeypadKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the keypad around the keys

class Keypad : public EntryToolsTest {
protected:
    // Only fills in the fields that the keypad reads when it opens; it does not show it. The
    // caller still has to push a script and call DoModal. By default this is a fresh entry of a
    // mark.
    void Open(CDataEntryDlg& dlg, int attempt, bool wind = false, bool fresh = true) {
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = dlg.m_nAthlete = 0;
        dlg.m_nAttempt = attempt;
        dlg.m_bWindEntry = wind;
        dlg.m_bFreshEntry = fresh;
    }
};

// Enter stores the entry whichever key was clicked last; the toolkit's own
// Enter would press that key again.
TEST_F(Keypad, EnterAfterAClickedDigitStoresTheEntry) {
    OneFlight();
    CDataEntryDlg dlg;
    Open(dlg, 0);
    KModal::Push([&](CDialog& d) {
        for (int id : {IDC_KEY_7, IDC_KEY_POINT, IDC_KEY_4, IDC_KEY_1}) ASSERT_TRUE(KUi::Click(d, id));
        // The focus is on the digit clicked last, which is the situation where an ordinary Enter
        // would press 1 again and make 7.411.
        EXPECT_EQ(d.GetFocusId(), IDC_KEY_1);
        KUi::Key(d, VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(Athlete().m_marks.GetSize(), 1);
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dMark, 7.41);
}

TEST_F(Keypad, TheKeyboardTypesTheKeys) {
    OneFlight(EventTypeLongJump, MeasureEnglish);
    CDataEntryDlg dlg;
    Open(dlg, 0);
    std::string shown;
    KModal::Push([&](CDialog& d) {
        for (char16_t ch : std::u16string(u"n")) KUi::Char(d, ch);
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ENTRY_DISPLAY)), "NM");
        // One Back removes the whole NM, otherwise the feet typed next would be refused.
        KUi::Key(d, VK_BACK);
        for (char16_t ch : std::u16string(u"6-2\"")) KUi::Char(d, ch);
        shown = ToUtf8(KUi::Text(d, IDC_ENTRY_DISPLAY));
        KUi::Key(d, VK_BACK);
        // The first Back took the inch mark and this one takes the 2, leaving 6'. The 1 then makes
        // 6'1, which is 73 inches.
        KUi::Key(d, VK_BACK);
        KUi::Char(d, u'1');
        KUi::Key(d, VK_RETURN);
    });
    dlg.DoModal();
    EXPECT_EQ(shown, "6'2\"");
    ASSERT_EQ(Athlete().m_marks.GetSize(), 1);
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dMark, 73.0);
}

TEST_F(Keypad, KeysOnShowFollowTheEntry) {
    struct Case {
        int system;
        bool wind;
        const char* prompt;
        // Lists only the keys that depend on units and kind of entry; the digits are checked
        // separately for every case.
        std::vector<int> shown, hidden;
    };
    const Case cases[] = {
        {MeasureMetric, false, "Enter Mark", {IDC_KEY_NO_MARK, IDC_KEY_POINT, IDC_KEY_BACK},
         {IDC_KEY_FEET, IDC_KEY_NO_WIND, IDC_KEY_PLUS, IDC_KEY_MINUS, IDC_KEY_QUARTER, IDC_KEY_HALF,
          IDC_KEY_THREE_QUARTERS}},
        {MeasureEnglish, false, "Enter Mark",
         {IDC_KEY_FEET, IDC_KEY_NO_MARK, IDC_KEY_QUARTER, IDC_KEY_HALF, IDC_KEY_THREE_QUARTERS},
         {IDC_KEY_NO_WIND, IDC_KEY_PLUS, IDC_KEY_MINUS}},
        {MeasureEnglish, true, "Enter Wind", {IDC_KEY_NO_WIND, IDC_KEY_PLUS, IDC_KEY_MINUS, IDC_KEY_POINT},
         {IDC_KEY_FEET, IDC_KEY_NO_MARK, IDC_KEY_QUARTER, IDC_KEY_HALF, IDC_KEY_THREE_QUARTERS}},
    };
    for (const Case& c : cases) {
        OneFlight(EventTypeLongJump, c.system);
        AddMark(Athlete(), 7.0);
        CDataEntryDlg dlg;
        Open(dlg, 0, c.wind);
        KModal::Push([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), u"Horizontal Data Entry");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ENTRY_PROMPT)), c.prompt);
            for (int id : c.shown) EXPECT_TRUE(KUi::Visible(d, id)) << id;
            for (int id : c.hidden) EXPECT_FALSE(KUi::Visible(d, id)) << id;
            // Counts downwards, so it relies on IDC_KEY_0 having the highest id of the digits and
            // IDC_KEY_7 the lowest. Should the ids be renumbered the other way, the loop would
            // check nothing.
            for (int id = IDC_KEY_0; id >= IDC_KEY_7; --id) EXPECT_TRUE(KUi::Visible(d, id)) << id;
            EXPECT_EQ(d.GetFocusId(), IDC_KEY_ENTER);
            KUi::Key(d, VK_ESCAPE);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST_F(Keypad, TheCloseBoxEndsWithOkAndStoresNothing) {
    OneFlight();
    AddMark(Athlete(), 7.10);
    CDataEntryDlg dlg;
    Open(dlg, 0, false, false);
    KModal::Push([&](CDialog& d) {
        KUi::Click(d, IDC_KEY_BACK);
        KUi::CloseBox(d);
    });
    // Here IDOK does not mean that an entry was stored, so the mark and the empty log have to be
    // checked as well.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dMark, 7.10);
    EXPECT_TRUE(app.m_log.empty());
}

TEST_F(Keypad, AnAttemptPastTheNextOneIsNotOpened) {
    OneFlight();
    AddMark(Athlete(), 7.10);
    CDataEntryDlg dlg;
    // With one mark the athlete's next attempt is index 1, so index 2 would leave a gap.
    Open(dlg, 2);
    // No script is pushed, because the window gives up before it runs and DoModal returns -1.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(Athlete().m_marks.GetSize(), 1);
    EXPECT_EQ(m_messages.size(), 1u);  // the official is told the window could not open
}

// ---------------------------------------------------------------- what a stored attempt changes

TEST_F(Keypad, AStoredMarkIsLoggedInTheFlightsUnitsAndRaisesTheFlags) {
    OneFlight();
    // A suspended athlete who gets a mark is expected to be checked in again afterwards.
    Athlete().m_nStatus = StatusSuspended;
    // Differs from the flight's metric units on purpose. The log must still say 7.50, and storing
    // the mark is expected to switch the display back to metric.
    doc.m_nDisplaySystem = MeasureEnglish;  // the screens show it converted
    doc.m_bRecomputeUp = doc.m_bNewMark = 0;
    CDataEntryDlg dlg;
    Open(dlg, 0);
    KModal::Push([&](CDialog& d) { Press(d, "7.50=", false); });
    dlg.DoModal();
    // The number after the name is the attempt counted from 1, so index 0 is logged as 1.
    EXPECT_EQ(app.m_log, (std::vector<std::string>{
                              "Mark 101 1 1 Long Jump | Ann Smith | 1 | 7.50 | Manual"}));
    EXPECT_EQ(Athlete().m_nStatus, StatusCheckedIn);
    EXPECT_EQ(doc.m_nDisplaySystem, MeasureMetric);
    EXPECT_TRUE(doc.m_bRecomputeUp);
    EXPECT_TRUE(doc.m_bNewMark);
}

TEST_F(Keypad, WindLinesSayWhereTheReadingCameFrom) {
    OneFlight();
    AddMark(Athlete(), 7.10);
    CDataEntryDlg manual;
    Open(manual, 0, true);
    KModal::Push([&](CDialog& d) { Press(d, "-0.8=", true); });
    manual.DoModal();

    // The gauge's reading is in the attempt already: the keypad stores and
    // logs it while it opens, before anyone can press a key.
    Athlete().m_marks[0].m_dWind = 1.26;
    CDataEntryDlg gauge;
    // Not a fresh entry, so the keypad starts from the reading already in the attempt.
    Open(gauge, 0, true, false);
    gauge.m_bFromGauge = 1;
    // No script is waiting for this window: it has to end with IDOK by itself, after rounding 1.26
    // to 1.3.
    EXPECT_EQ(gauge.DoModal(), IDOK);
    EXPECT_EQ(KModal::History().back().ranModal, false);
    EXPECT_NEAR(Athlete().m_marks[0].m_dWind, 1.3, 1e-6);
    EXPECT_EQ(app.m_log, (std::vector<std::string>{
                              "Wind 101 1 1 Long Jump | Ann Smith | 1 | -0.8 | Manual",
                              "Wind 101 1 1 Long Jump | Ann Smith | 1 | +1.3 | Wind Gauge"}));
}

TEST_F(Keypad, WholeInchesUnderTheRulebooks) {
    struct Case {
        uint32_t type;
        int rulebook;
        // Goes into m_bRulebookFlag. The NCAA rows set it; the high school rows for javelin and
        // hammer drop the fraction although it is 0.
        uint8_t wholeFlag;
        const char* keys;
        // In inches. 180'3.5 is 2163.5 and is cut to 2163, since it is past 100 feet (1200
        // inches); 55'3.5 is 663.5 and keeps its half. The high school hammer loses its quarter
        // even at 50 feet, where the shot put keeps it.
        double stored;
    };
    const Case cases[] = {
        {EventTypeShotPut, RulebookNCAA, 1, "55'3h=", 663.5},                 // short of 100 feet
        {EventTypeDiscusThrow, RulebookNCAA, 1, "180'3h=", 2163.0},           // 100 feet and more
        {EventTypeDiscusThrow, RulebookUSATF, 0, "180'3h=", 2163.5},
        {EventTypeJavelinThrow, RulebookHighSchool, 0, "150'2q=", 1802.0},
        {EventTypeHammerThrow, RulebookHighSchool, 0, "50'2q=", 602.0},
        {EventTypeShotPut, RulebookHighSchool, 0, "50'2q=", 602.25},
    };
    for (const Case& c : cases) {
        OneFlight(c.type, MeasureEnglish);
        theRegistry->SetInt(u"\\General\\Rulebook", c.rulebook);
        doc.m_bRulebookFlag = c.wholeFlag;
        CDataEntryDlg dlg;
        Open(dlg, 0);
        KModal::Push([&](CDialog& d) { Press(d, c.keys, false); });
        dlg.DoModal();
        ASSERT_EQ(Athlete().m_marks.GetSize(), 1) << c.keys;
        EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dMark, c.stored) << c.keys;
    }
}

// When the athlete is done: every attempt of the phase used. An empty
// Enter counts only marks the athlete has.
TEST_F(Keypad, TheLastAttemptOfThePhaseFinishesTheAthlete) {
    struct Case {
        const char* name;
        // With 3 and 3 the final phase ends at the sixth attempt, so a mark at index 5 finishes
        // the athlete and one at index 4 does not. A third qualifying mark does not finish them,
        // because the finals may follow.
        int qualify, finals;
        bool finalPhase;
        // For an empty Enter the marks that remain decide. With 3 marks and index 3 nothing is
        // removed and all three qualifying attempts are used; with index 2 the third mark is
        // deleted and two are left.
        int marksBefore, attempt;
        const char* keys;
        bool finished;
    };
    const Case cases[] = {
        {"final mark", 3, 3, true, 5, 5, "7.00=", true},
        {"earlier final mark", 3, 3, true, 4, 4, "7.00=", false},
        {"qualifying mark does not finish", 3, 3, false, 2, 2, "7.00=", false},
        {"empty Enter with every qualifying attempt", 3, 3, false, 3, 3, "=", true},
        {"empty Enter on the opened last attempt", 3, 3, false, 2, 2, "=", false},
        {"empty Enter removing the last mark", 3, 0, false, 3, 2, "=", false},
        {"simple mode, all attempts", 0, 6, true, 6, 6, "=", true},
    };
    for (const Case& c : cases) {
        CTSFlight& f = OneFlight();
        f.m_horizontal.m_nQualifyAttempts = c.qualify;
        f.m_horizontal.m_nFinalAttempts = c.finals;
        f.m_horizontal.m_bFinalPhase = c.finalPhase;
        for (int i = 0; i < c.marksBefore; ++i) AddMark(Athlete(), 6.0 + i * 0.1);
        // Cleared for each case, because the order is expected to be rebuilt exactly when the
        // athlete is finished.
        doc.m_bRebuildOrder = 0;
        CDataEntryDlg dlg;
        Open(dlg, c.attempt);
        KModal::Push([&](CDialog& d) { Press(d, c.keys, false); });
        dlg.DoModal();
        EXPECT_EQ(Athlete().m_nStatus == StatusFinished, c.finished) << c.name;
        EXPECT_EQ(doc.m_bRebuildOrder != 0, c.finished) << c.name;
    }
}

TEST_F(Keypad, WindWithTheMarkOnAJump) {
    theRegistry->SetBool(u"\\General\\EnterWindWithMark", true);
    CTSFlight& f = OneFlight();
    f.m_horizontal.m_nFinalAttempts = 6;
    f.m_horizontal.m_bFinalPhase = 1;
    // Five marks make index 5 the sixth and last attempt, so the athlete should be finished once
    // the entry is complete.
    for (int i = 0; i < 5; ++i) AddMark(Athlete(), 7.0, 0.5);
    CDataEntryDlg dlg;
    Open(dlg, 5);
    std::string prompt, shown;
    KModal::Push([&](CDialog& d) {
        Press(d, "7.22=", false);
        // With wind entry switched on, Enter on the mark does not close the keypad but turns it
        // into the wind entry for the same attempt.
        ASSERT_TRUE(d.IsModalRunning());
        prompt = ToUtf8(KUi::Text(d, IDC_ENTRY_PROMPT));
        shown = ToUtf8(KUi::Text(d, IDC_ENTRY_DISPLAY));
        EXPECT_TRUE(KUi::Visible(d, IDC_KEY_PLUS));
        // The leading Back clears the NW on the display, so that the sign can be typed first.
        Press(d, "<+2.1=", true);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(prompt, "Enter Wind");
    EXPECT_EQ(shown, "NW");  // the new attempt's wind
    EXPECT_DOUBLE_EQ(Athlete().m_marks[5].m_dMark, 7.22);
    EXPECT_NEAR(Athlete().m_marks[5].m_dWind, 2.1, 1e-6);
    EXPECT_EQ(Athlete().m_nStatus, StatusFinished);
    // One line for the mark and one for the wind, as each is stored by its own Enter.
    EXPECT_EQ(app.m_log.size(), 2u);
}

// Leaving the wind step with Escape keeps the mark and still runs what a
// stored mark brings.
TEST_F(Keypad, EscapeInTheWindStepKeepsTheMarksChecks) {
    theRegistry->SetBool(u"\\General\\EnterWindWithMark", true);
    CTSFlight& f = OneFlight();
    // A single attempt is the whole phase, and 7.22 also beats the qualifying mark of 7.00, so
    // this one mark sets off both checks.
    f.m_horizontal.m_nFinalAttempts = 1;
    f.m_horizontal.m_bFinalPhase = 1;
    f.m_bQualifyingMark = 1;
    f.m_qualifyingMark.m_dMark = 7.00;
    doc.m_bNewMark = 0;
    CDataEntryDlg dlg;
    Open(dlg, 0);
    KModal::Push([&](CDialog& d) {
        Press(d, "7.22=", false);
        KUi::Key(d, VK_ESCAPE);
    });
    // Escape gives IDCANCEL although the mark has been stored, so a caller cannot take this result
    // to mean that nothing changed.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dMark, 7.22);
    EXPECT_TRUE(doc.m_bNewMark);
    // Finishing the phase and reaching the qualifying mark may each change the status. The test
    // only requires that one of them did, not which.
    EXPECT_NE(Athlete().m_nStatus, StatusCheckedIn);
}

TEST_F(Keypad, AThrowClosesAfterItsMarkWithWindOn) {
    theRegistry->SetBool(u"\\General\\EnterWindWithMark", true);
    OneFlight(EventTypeShotPut);
    CDataEntryDlg dlg;
    Open(dlg, 0);
    // Nothing is typed after the mark. If the wind step opened for a throw, the keypad would still
    // be waiting when the script ends.
    KModal::Push([&](CDialog& d) { Press(d, "17.05=", false); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(KModal::UnansweredCount(), 0);
    EXPECT_EQ(Athlete().m_marks[0].m_dWind, WindNone);
}

}  // namespace
