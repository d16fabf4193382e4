// The set-up of a vertical flight and of a jump-off flight as an official
// uses them: the bar-height plan and its Apply, the rules OK keeps, the
// alive-group size, the measurement system before and after the start, the
// qualifying height; a jump-off's start height and interval.
#include <filesystem>
#include <string>
#include <vector>

#include "resources/EntryToolsIds.h"
#include "resources/StandingsIds.h"
#include "screens/SetupJumpOffDlg.h"
#include "screens/SetupVerticalDlg.h"
#include "shell/Openers.h"
#include "tests/screens/StatusWindowsFixture.h"

namespace {

// Drives the set-up dialogs through the same opener as the program, with scripted clicks in place
// of a user, and then reads the result from the flight in the document. A test builds a flight,
// queues the script for the dialog (and for a nested one, if any) and opens the window; the call
// returns once the script has closed it. The alert keys below are compared with the messages the
// fixture collected. Table tests reuse one fixture for all their rows, so they reset the messages
// and build a new flight per row.
const char* kBad = "\\Strings\\Alerts\\BadBarHeight";
// Asked by Apply when the flight already has heights. Where an athlete has jumped as well, kModify
// is asked first, and a No there ends Apply before this question.
const char* kLose = "\\Strings\\Alerts\\LoseExistingBarHeights";
const char* kModify = "\\Strings\\Alerts\\ConfirmModifyBarHeight";
const char* kApplyFirst = "\\Strings\\Alerts\\ApplyBarHeights";
const char* kBadCount = "\\Strings\\Alerts\\BadQualifyingAthleteCount";
const char* kSystem = "\\Strings\\Alerts\\ChangeMeasurementSystem";

// Adds the opening of a window and the filling in of a plan to the status-window base; the flight
// under test is the one F() returns.
class SetupVerticalTest : public StatusWindowsTest {
protected:
    // Queues the user's script before opening, because the open call does not return until the
    // dialog closes. A script must therefore end the dialog itself, by OK, Cancel or the close
    // box. The result is the dialog's own, such as IDOK or IDCANCEL. The default reference is the
    // first flight of the first round of the first event.
    int Open(KWindow window, std::function<void(CDialog&)> asUser, KFlightRef flight = KFlightRef(0, 0, 0)) {
        KOpenRequest request{nullptr, &doc, flight};
        ThenAsUser(std::move(asUser));
        return KOpeners::Open(window, request);
    }
    // Writes only the three plan fields and leaves the list of heights alone, so the flight then
    // has a plan that was never applied. Call it after NewFlight, as it writes into the current
    // flight.
    void Plan(double start, double end, double interval) {
        F().m_vertical.m_dStartHeight = start;
        F().m_vertical.m_dEndHeight = end;
        F().m_vertical.m_dInterval = interval;
    }
};

// One press of Apply: the plan and heights beforehand, the answers given, and the messages and
// heights expected. A null "no" leaves every question to its first button. Where a plan is refused
// or a question declined, "after" equals "before".
struct ApplyCase {
    const char* what;
    double start, end, interval;
    std::vector<double> before;
    bool marks;        // an athlete has jumped
    const char* no;    // the question answered No
    std::vector<const char*> messages;
    std::vector<double> after;
};

TEST_F(SetupVerticalTest, ApplyComputesTheHeightsOfThePlan) {
    const std::vector<double> old = {1.40, 1.45};
    // clang-format off
    const ApplyCase cases[] = {
        {"1.50 to 2.00 by 0.05", 1.50, 2.00, 0.05, {}, false, nullptr, {},
         {1.50, 1.55, 1.60, 1.65, 1.70, 1.75, 1.80, 1.85, 1.90, 1.95, 2.00}},
        {"the end height itself is not reached", 1.50, 1.62, 0.05, {}, false, nullptr, {}, {1.50, 1.55, 1.60}},
        {"2.05 counts as 205 hundredths", 1.80, 2.05, 0.05, {}, false, nullptr, {},
         {1.80, 1.85, 1.90, 1.95, 2.00, 2.05}},
        {"start equal to end", 1.80, 1.80, 0.05, old, false, nullptr, {kBad}, old},
        {"interval 0", 1.50, 2.00, 0.0, old, false, nullptr, {kBad}, old},
        {"interval below a hundredth", 1.50, 2.00, 0.004, old, false, nullptr, {kBad}, old},
        {"too many heights", 0.01, 9.99, 0.001, {}, false, nullptr, {kBad}, {}},
        {"existing heights kept on No", 1.50, 1.60, 0.05, old, false, kLose, {kLose}, old},
        {"existing heights replaced on Yes", 1.50, 1.60, 0.05, old, false, nullptr, {kLose}, {1.50, 1.55, 1.60}},
        {"heights with marks kept on No", 1.50, 1.60, 0.05, old, true, kModify, {kModify}, old},
        {"heights with marks replaced on Yes", 1.50, 1.60, 0.05, old, true, nullptr, {kModify, kLose},
         {1.50, 1.55, 1.60}},
    };
    // clang-format on
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages and prepared answers outlive a row; without these resets a No from one row
        // would also answer the next.
        m_messages.clear();
        m_secondButton.clear();
        if (c.no) AnswerSecond(c.no);
        NewFlight(EventTypeHighJump);
        for (double h : c.before) F().m_vertical.m_heights.Add(h);
        Plan(c.start, c.end, c.interval);
        Jumper("Ash", c.marks ? std::initializer_list<const char*>{"O"} : std::initializer_list<const char*>{});
        // Removes any file left by the set-up or an earlier row, so that a file found after the
        // dialog could only have been written by it.
        std::filesystem::remove(home.DataFile());
        Open(KWindow::VerticalSetup, [&](CDialog& d) {
            // The View button is there only while the flight has heights, and it must follow Apply
            // at once, without the dialog being reopened.
            EXPECT_EQ(KUi::Visible(d, IDC_SETUP_VIEW), !c.before.empty());
            EXPECT_TRUE(KUi::Click(d, IDC_SETUP_APPLY));
            EXPECT_EQ(KUi::Visible(d, IDC_SETUP_VIEW), !c.after.empty());
            // Leaves by Cancel on purpose: the new heights are still expected in the flight, which
            // shows that Apply writes them directly and that Cancel does not take them back.
            KUi::Click(d, IDCANCEL);
        });
        // Turned into strings so that the comparison is by text and not by pointer.
        std::vector<std::string> expected(c.messages.begin(), c.messages.end());
        EXPECT_EQ(m_messages, expected);
        // Stops the test on a wrong count, as the loop below indexes both lists up to the expected
        // size.
        ASSERT_EQ(Heights().size(), c.after.size());
        // The tolerance absorbs the rounding of decimal heights in doubles, yet is far below one
        // hundredth, the smallest step of a plan.
        for (size_t i = 0; i < c.after.size(); ++i) EXPECT_NEAR(Heights()[i], c.after[i], 1e-9) << i;
        // Apply neither saves nor touches a mark.
        EXPECT_FALSE(std::filesystem::exists(home.DataFile()));
        EXPECT_EQ(Marks(0), c.marks ? std::vector<std::string>{"O"} : std::vector<std::string>{});
    }
}

TEST_F(SetupVerticalTest, ThePlanIsPickedOnTheButtonsAndShownInTheFlightsUnits) {
    NewFlight(EventTypeHighJump);
    Plan(1.50, 2.00, 0.05);
    // Registered before Open, although the picker appears only when the dialog's script clicks the
    // start button.
    Then([](CDialog& picker) {
        EXPECT_EQ(picker.GetTemplateId(), IDD_DISTANCE_SELECTOR);
        KUi::Click(picker, IDC_DIST_SECOND);  // the centimetres
        // Thirty steps of a centimetre take the start from 1.50 to 1.80.
        KUi::Spin(picker, IDC_DIST_SPIN, 30);
        KUi::Click(picker, IDOK);
    });
    const int result = Open(KWindow::VerticalSetup, [&](CDialog& d) {
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "High Jump (7,1,1)");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SETUP_START)), "1.50");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SETUP_END)), "2.00");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SETUP_INTERVAL)), "0.05");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SETUP_START_LABEL)), "Start:");
        KUi::Click(d, IDC_SETUP_START);
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SETUP_START)), "1.80");
        // Apply has to come before OK, which refuses a changed plan that was not applied. From
        // 1.80 to 2.00 by 0.05 there are five heights, the count checked below.
        KUi::Click(d, IDC_SETUP_APPLY);
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Heights().size(), 5u);
    EXPECT_DOUBLE_EQ(Heights().front(), 1.80);
}

// One press of OK. Where "closes" is false the dialog is cancelled afterwards and "stored" is not
// looked at.
struct OkCase {
    const char* what;
    double start;           // the plan's start (end 2.00, interval 0.05); 0: no plan
    bool apply;             // Apply pressed before OK
    bool qualifying;        // the qualifying box ticked
    const char* qualifiers; // typed into the qualifiers field
    std::vector<const char*> messages;
    bool closes;
    int stored;             // the qualifiers wanted afterwards
};

// The number of qualifiers is checked only while the qualifying box is ticked: 0 and 100 are then
// refused and 12 is taken, but with the box clear 100 is stored as it stands. An unapplied plan
// blocks OK, whereas having neither plan nor heights does not.
TEST_F(SetupVerticalTest, OkStoresWhatItChecked) {
    // clang-format off
    const OkCase cases[] = {
        {"a plan never applied", 1.50, false, false, "0", {kApplyFirst}, false, 0},
        {"no plan and no heights", 0.0, false, false, "0", {}, true, 0},
        {"a plan applied", 1.50, true, false, "0", {}, true, 0},
        {"qualifying with 0 qualifiers", 0.0, false, true, "0", {kBadCount}, false, 0},
        {"qualifying with 100 qualifiers", 0.0, false, true, "100", {kBadCount}, false, 0},
        {"qualifying with 12", 0.0, false, true, "12", {}, true, 12},
        {"not qualifying, any number", 0.0, false, false, "100", {}, true, 100},
    };
    // clang-format on
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        NewFlight(EventTypeHighJump);
        if (c.start > 0) Plan(c.start, 2.00, 0.05);
        const int result = Open(KWindow::VerticalSetup, [&](CDialog& d) {
            if (c.apply) KUi::Click(d, IDC_SETUP_APPLY);
            // A new flight starts with the qualifying box clear, so the field is disabled until
            // the box is ticked.
            EXPECT_FALSE(KUi::Enabled(d, IDC_SETUP_QUALIFIERS));
            if (c.qualifying) KUi::Click(d, IDC_SETUP_QUALIFYING);
            EXPECT_EQ(KUi::Enabled(d, IDC_SETUP_QUALIFIERS), c.qualifying);
            if (c.qualifying) {
                KUi::Type(d, IDC_SETUP_QUALIFIERS, T(c.qualifiers));
            } else {
                // The field is disabled here and a user could not type into it, so the text is set
                // directly to show that OK still reads it.
                d.SetDlgItemText(IDC_SETUP_QUALIFIERS, T(c.qualifiers));
            }
            KUi::Click(d, IDOK);
            // A refused OK leaves the dialog running. The Cancel that follows is needed then, or
            // Open would not return.
            EXPECT_EQ(d.IsModalRunning(), !c.closes);
            if (d.IsModalRunning()) KUi::Click(d, IDCANCEL);
        });
        EXPECT_EQ(result, c.closes ? IDOK : IDCANCEL);
        std::vector<std::string> expected(c.messages.begin(), c.messages.end());
        EXPECT_EQ(m_messages, expected);
        if (c.closes) {
            EXPECT_EQ(F().m_nQualifiersWanted, c.stored);
            EXPECT_EQ(F().m_bQualifyingMark, c.qualifying ? 1 : 0);
        }
    }
}

// OK with a qualifying height looks at qualification again, and only at
// who is competing: a no-show, a retired, a finished or an alive athlete
// keeps the status.
TEST_F(SetupVerticalTest, OkLooksAtQualificationAgainWithoutReinstatingAnyone) {
    // The marks of a row line up with these heights, so a second entry is the result at 1.85, the
    // qualifying height set below.
    NewFlight(EventTypeHighJump, {1.80, 1.85, 1.90});
    struct Row {
        const char* name;
        std::initializer_list<const char*> marks;
        int before, after;
    };
    // High cleared 1.85 and becomes qualified; Low failed there, has 1.80 as its best and loses
    // the qualification it had. Retired and Alive cleared 1.85 as well, yet keep their status, so
    // the height alone does not decide.
    const Row rows[] = {
        {"High", {"O", "O"}, StatusCheckedIn, StatusQualified},
        {"Low", {"O", "XXX"}, StatusQualified, StatusCheckedIn},
        {"Gone", {}, StatusNotCheckedIn, StatusNotCheckedIn},
        {"Retired", {"O", "O"}, StatusRetired, StatusRetired},
        {"Done", {"XXX"}, StatusFinished, StatusFinished},
        {"Alive", {"O", "O"}, StatusAlive, StatusAlive},
        {"Away", {"O"}, StatusSuspended, StatusSuspended},
    };
    for (const Row& r : rows) Jumper(r.name, r.marks, r.before);
    F().m_bQualifyingMark = 1;
    F().m_qualifyingMark.m_dMark = 1.85;
    F().m_nQualifiersWanted = 4;
    Open(KWindow::VerticalSetup, [&](CDialog& d) {
        EXPECT_TRUE(KUi::Enabled(d, IDC_SETUP_QUALIFYING_HEIGHT));
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SETUP_QUALIFYING_HEIGHT)), "1.85");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SETUP_QUALIFIERS)), "4");
        KUi::Click(d, IDOK);
    });
    // Athletes were added in row order to an empty flight, so the row index is also the athlete
    // index.
    for (int i = 0; i < int(std::size(rows)); ++i) EXPECT_EQ(A(i).m_nStatus, rows[i].after) << rows[i].name;
}

// A click on a size takes effect in the flight at once, before OK, which is why the checks stand
// inside the script.
TEST_F(SetupVerticalTest, TheAliveGroupSize) {
    NewFlight(EventTypeHighJump, {1.80, 1.85});
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) Jumper(name);
    F().m_vertical.m_nGroupSize = 4;
    // The member list is kept one longer than the group: 5 entries for a group of 4, and 6 once
    // the size becomes 5.
    F().m_vertical.m_members.SetSize(5);
    Open(KWindow::VerticalSetup, [&](CDialog& d) {
        // The index counts from the button for 3, so a group of 4 is index 1.
        EXPECT_EQ(d.GetRadioIndex(IDC_SETUP_GROUP_3), 1);
        KUi::Click(d, IDC_SETUP_GROUP_5);
        EXPECT_EQ(F().m_vertical.m_nGroupSize, 5);
        EXPECT_EQ(F().m_vertical.m_members.GetSize(), 6);
        EXPECT_EQ(F().m_vertical.m_nRingCount, 5);
        // Five of the seven athletes must be alive, as many as the ring holds.
        int alive = 0;
        for (const CAthlete& a : F().m_athletes) alive += a.m_nStatus == StatusAlive;
        EXPECT_EQ(alive, 5);
        // The same size again changes nothing.
        F().m_athletes[0].m_nStatus = StatusCheckedIn;
        // The first athlete was just taken out of the group by hand; if the same size rebuilt the
        // group, that athlete would be alive again.
        KUi::Click(d, IDC_SETUP_GROUP_5);
        EXPECT_EQ(F().m_athletes[0].m_nStatus, StatusCheckedIn);
        // All: no group, nobody alive, nobody up out of turn.
        F().m_upSlots[UpSlotTempUp] = 2;
        // Cleared first, so that the 1 found afterwards must come from the click on All.
        doc.m_bRecomputeUp = 0;
        KUi::Click(d, IDC_SETUP_GROUP_ALL);
        EXPECT_EQ(F().m_vertical.m_nGroupSize, AliveGroupsOff);
        EXPECT_EQ(F().m_vertical.m_nRingCount, 0);
        EXPECT_EQ(F().m_vertical.m_pHead, nullptr);
        EXPECT_EQ(F().m_vertical.m_members.GetSize(), 0);
        EXPECT_EQ(F().m_upSlots[UpSlotTempUp], UpNone);
        EXPECT_EQ(doc.m_bRecomputeUp, 1);
        for (const CAthlete& a : F().m_athletes) EXPECT_NE(a.m_nStatus, StatusAlive);
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(F().m_vertical.m_nGroupSize, AliveGroupsOff);
}

// One click on a system button followed by OK. "started" puts an athlete up beforehand, and
// "answerNo" declines the question that a change then raises.
struct SystemCase {
    const char* what;
    bool started;
    int click;
    bool answerNo;
    std::vector<const char*> messages;
    int system;    // the flight's afterwards (after OK)
    bool cleared;  // heights, plan and qualifying height emptied
    bool saved;
};

// A change of system empties the heights, the plan and the qualifying height and saves the file;
// before the start it does so without asking. Choosing the system already in use, or answering No,
// changes and saves nothing, even though OK follows.
TEST_F(SetupVerticalTest, TheMeasurementSystem) {
    // clang-format off
    const SystemCase cases[] = {
        {"English before the start", false, IDC_SETUP_ENGLISH, false, {}, MeasureEnglish, true, true},
        {"Metric again on a metric flight", false, IDC_SETUP_METRIC, false, {}, MeasureMetric, false, false},
        {"English after the start, No", true, IDC_SETUP_ENGLISH, true, {kSystem}, MeasureMetric, false, false},
        {"English after the start, Yes", true, IDC_SETUP_ENGLISH, false, {kSystem}, MeasureEnglish, true, true},
    };
    // clang-format on
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        m_secondButton.clear();
        if (c.answerNo) AnswerSecond(kSystem);
        NewFlight(EventTypeHighJump, {1.80, 1.85});
        Plan(1.80, 1.85, 0.05);
        F().m_qualifyingMark.m_dMark = 1.85;
        Jumper("Ash", {"O"});
        // An athlete in the up slot is what makes the flight count as started. The mark given to
        // Ash does not: the first row has it too, and no question is expected there.
        if (c.started) F().m_upSlots[UpSlotUp] = 0;
        std::filesystem::remove(home.DataFile());
        Open(KWindow::VerticalSetup, [&](CDialog& d) {
            KUi::Click(d, c.click);
            // Metric is index 0 and English 1. After a No the buttons must be back on Metric,
            // although English was clicked.
            EXPECT_EQ(d.GetRadioIndex(IDC_SETUP_METRIC), c.system == MeasureEnglish ? 1 : 0);
            KUi::Click(d, IDOK);
        });
        std::vector<std::string> expected(c.messages.begin(), c.messages.end());
        EXPECT_EQ(m_messages, expected);
        EXPECT_EQ(F().m_nMeasureSystem, c.system);
        // The document's display system has to follow the flight's, or heights would be shown in
        // other units than the flight uses.
        EXPECT_EQ(doc.m_nDisplaySystem, c.system);
        EXPECT_EQ(Heights().empty(), c.cleared);
        EXPECT_EQ(F().m_vertical.m_dStartHeight == 0.0, c.cleared);
        EXPECT_EQ(F().m_qualifyingMark.m_dMark == 0.0, c.cleared);
        EXPECT_EQ(std::filesystem::exists(home.DataFile()), c.saved);
        // After the start the marks go with the heights, as the question says.
        EXPECT_EQ(Marks(0).empty(), c.started && c.cleared);
    }
}

// The box and its limit depend on the rulebook: 9 remaining athletes under NCAA, 12 under USATF,
// and no box for the other two.
TEST_F(SetupVerticalTest, TheStopBoxFollowsTheRulebook) {
    struct Case {
        int rulebook;
        const char* text;  // nullptr: hidden
    };
    const Case cases[] = {
        {RulebookNCAA, "Stop alive groups when remaining athletes <=  9."},
        {RulebookUSATF, "Stop alive groups when remaining athletes <=  12."},
        {RulebookWorldAthletics, nullptr},
        {RulebookHighSchool, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rulebook);
        // The rulebook is a stored setting and not part of the flight, so it is set before the
        // dialog opens.
        theRegistry->SetInt(u"\\General\\Rulebook", c.rulebook);
        NewFlight(EventTypeHighJump);
        // Starts ticked, so that a click on a visible box gives 0, while a flag left alone under a
        // hidden box stays 1.
        F().m_vertical.m_bStopGroups = 1;
        Open(KWindow::VerticalSetup, [&](CDialog& d) {
            EXPECT_EQ(KUi::Visible(d, IDC_SETUP_STOP_GROUPS), c.text != nullptr);
            if (c.text) {
                EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SETUP_STOP_GROUPS)), c.text);
                KUi::Click(d, IDC_SETUP_STOP_GROUPS);
            }
            KUi::Click(d, IDOK);
        });
        // Hidden, the flag is written as it was.
        EXPECT_EQ(F().m_vertical.m_bStopGroups, c.text ? 0 : 1);
    }
}

// The nested window's script is queued first and runs inside the click on View. The list must hold
// two rows, one for each height of the flight.
TEST_F(SetupVerticalTest, ViewShowsTheBarHeightsWindow) {
    NewFlight(EventTypeHighJump, {1.80, 1.85});
    Then([](CDialog& heights) {
        EXPECT_EQ(heights.GetTemplateId(), 201);
        EXPECT_EQ(heights.GetCount(1173), 2);
        KUi::Click(heights, IDOK);
    });
    Open(KWindow::VerticalSetup, [&](CDialog& d) {
        EXPECT_TRUE(KUi::Click(d, IDC_SETUP_VIEW));
        KUi::Click(d, IDCANCEL);
    });
}

class SetupJumpOffTest : public SetupVerticalTest {
protected:
    // A jump-off flight (number 0x4000 + k) with these heights.
    void JumpOff(int number, std::initializer_list<double> heights) {
        // The flight must exist before its number and plan are set. The start is taken from the
        // first height, which keeps plan and list in agreement, with 0 for an empty list.
        NewFlight(EventTypeHighJump, heights);
        F().m_nNumber = number;
        F().m_vertical.m_dStartHeight = heights.size() ? *heights.begin() : 0.0;
        F().m_vertical.m_dInterval = 0.02;
    }
};

// One OK in the jump-off set-up. The inner lists of "marks" hold one athlete each, and a mark's
// position is the index of its height.
struct JumpOffCase {
    const char* what;
    std::vector<std::vector<const char*>> marks;
    int steps;  // on the start height's picker; 0: the interval's picker instead
    std::vector<double> after;
};

// OK always writes the start height into the first place. If no athlete has an entry past the
// first height, the rest of the list is dropped: {1.82, 1.84, 1.80} with a start of 1.80 becomes
// {1.80}. If one has, even a pass, the other heights stay, so that marks keep their heights: one
// step down gives {1.81, 1.84, 1.80}.
TEST_F(SetupJumpOffTest, OkPutsTheStartHeightFirstAndKeepsHeightsThatWereJumped) {
    // clang-format off
    const JumpOffCase cases[] = {
        {"before any mark", {{}, {}}, -2, {1.80}},
        {"the interval only, before any mark", {{}, {}}, 0, {1.82}},
        {"one height jumped", {{"O"}, {"X"}}, -2, {1.80}},
        {"later heights jumped", {{"O", "X"}, {"O", "O"}}, -1, {1.81, 1.84, 1.80}},
        // An opening height set for an athlete: passes only, past the first.
        {"passes only past the first", {{"---", "---"}, {}}, -2, {1.80, 1.84, 1.80}},
    };
    // clang-format on
    for (const JumpOffCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The heights need not ascend, since the bar also goes down in a jump-off. The number
        // 0x4001 is shown as JO#2, one more than its offset from 0x4000.
        JumpOff(0x4001, {1.82, 1.84, 1.80});
        for (auto marks : c.marks) Jumper("J", marks);
        const std::vector<std::vector<std::string>> before = {Marks(0), Marks(1)};
        Then([&](CDialog& picker) {
            KUi::Click(picker, IDC_DIST_SECOND);
            // With 0 steps the interval's picker is the one that opens, and a single step takes it
            // from 0.02 to 0.03.
            KUi::Spin(picker, IDC_DIST_SPIN, c.steps ? c.steps : 1);
            KUi::Click(picker, IDOK);
        });
        const int result = Open(KWindow::JumpOffSetup, [&](CDialog& d) {
            EXPECT_EQ(ToUtf8(d.GetWindowText()), "Set up Jump-Off");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_JUMP_OFF_HEADER)), "High Jump (7,1,JO#2)");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_JUMP_OFF_START)), "1.82");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_JUMP_OFF_INTERVAL)), "0.02");
            // Without a Cancel button, the close box is the only way out besides OK.
            EXPECT_FALSE(d.HasControl(IDCANCEL));
            KUi::Click(d, c.steps ? IDC_JUMP_OFF_START : IDC_JUMP_OFF_INTERVAL);
            KUi::Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        ASSERT_EQ(Heights().size(), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i) EXPECT_NEAR(Heights()[i], c.after[i], 1e-9) << i;
        if (!c.steps) {
            EXPECT_NEAR(F().m_vertical.m_dInterval, 0.03, 1e-9);
        }
        // Heights may be replaced or dropped, but no athlete's marks may change with them.
        EXPECT_EQ((std::vector<std::vector<std::string>>{Marks(0), Marks(1)}), before);
    }
}

// The picker writes the start height to the flight as soon as it is confirmed, here 1.82 plus
// three centimetres, so closing the window does not undo it. Only OK carries the start into the
// list, which therefore still begins with 1.82.
TEST_F(SetupJumpOffTest, TheCloseBoxKeepsWhatThePickerStored) {
    JumpOff(0x4000, {1.82, 1.84});
    Then([](CDialog& picker) {
        KUi::Click(picker, IDC_DIST_SECOND);
        KUi::Spin(picker, IDC_DIST_SPIN, 3);
        KUi::Click(picker, IDOK);
    });
    const int result = Open(KWindow::JumpOffSetup, [&](CDialog& d) {
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_JUMP_OFF_HEADER)), "High Jump (7,1,JO#1)");
        KUi::Click(d, IDC_JUMP_OFF_START);
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_JUMP_OFF_START)), "1.85");
        KUi::CloseBox(d);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_NEAR(F().m_vertical.m_dStartHeight, 1.85, 1e-9);
    EXPECT_EQ(Heights(), (std::vector<double>{1.82, 1.84}));
}

}  // namespace
