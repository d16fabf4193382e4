// Whole competitions run from the vertical data-entry screen, attempt by
// attempt: the athlete list chooses who is up after every return (the
// order, the alive group), the official opens that athlete's screen, finds
// the next attempt selected, presses one button and closes. Each athlete's
// results are scripted by height; the model decides the order. The final
// standings must be what the ranking gives for the same results, and every
// attempt must have its line in the log.
#include <algorithm>

#include "tests/screens/VerticalFixture.h"

namespace {

// What an athlete does at each height: 'O' make, 'X' miss, '-' Pass (which
// the rulebook or the official may make a pass of the whole height).
using Script = std::vector<std::vector<std::string>>;

class VerticalScenario : public VerticalTest {
protected:
    void Athletes(MeetBuilder& b, int count) {
        for (int i = 0; i < count; ++i) {
            const std::string last = std::string("Last") + char('A' + i);
            m_names.push_back(last);
            b.Jumper(std::to_string(10 + i).c_str(), m_names.back().c_str(), "F", "Club", {});
        }
    }

    // Runs the flight until nobody is up; the number of screens opened.
    // At most limit openings.
    int Run(const Script& script, int limit = 400, int passButton = IDC_PASS_HEIGHT) {
        ListOpens();
        int openings = 0;
        for (; openings < limit; ++openings) {
            const int up = Up();
            if (up < 0) break;
            const CAthlete& a = At(up);
            const int n = a.m_marks.GetSize();
            int h = n, slot = 0;
            // A jump-off takes one attempt a height.
            if (n > 0 && !Flight().IsJumpOff() && !a.HasAttemptCode(n - 1, AttemptMake, 3) &&
                a.GetAttemptsAt(n - 1) < 3) {
                h = n - 1;
                slot = a.GetAttemptsAt(n - 1);
            }
            if (h >= int(script.at(up).size()) || slot >= int(script[up][h].size())) {
                ADD_FAILURE() << "athlete " << up << " is up past its script at height " << h << " attempt " << slot;
                break;
            }
            const char result = script[up][h][slot];
            const int rulebook = CurrentRulebook();
            const bool prompt = result == '-' && slot < 2 && rulebook != RulebookUSATF &&
                                rulebook != RulebookWorldAthletics && !Flight().IsJumpOff();
            Open(up, [&](CVerticalDataDlg& d) {
                EXPECT_EQ(Selected(d), (std::pair<int, int>{h + 1, slot + 1})) << "athlete " << up;
                if (prompt) ThenAsUser([passButton](CDialog& p) { KUi::Click(p, passButton); });
                Press(d, result == 'O' ? IDC_VERTICAL_MAKE : result == 'X' ? IDC_VERTICAL_MISS : IDC_VERTICAL_PASS);
                Close(d);
            });
            ListRefresh(up);
        }
        return openings;
    }

    // The same results built straight into a meet of their own, ranked.
    std::vector<int> RankedAsScripted(uint32_t type, std::initializer_list<double> heights) {
        CTarsionDoc other;
        MeetBuilder b(other);
        b.Event(7, "High Jump", type).Heights(heights);
        for (int i = 0; i < Flight().m_athletes.GetSize(); ++i) {
            b.Jumper("1", "A", "B", "", {});
            b.LastAthlete().m_marks = At(i).m_marks;
            b.LastAthlete().m_nStatus = At(i).m_nStatus;
        }
        return FlightPlaces(other, KFlightRef(0, 0, 0));
    }

    // One line per attempt of the flight, in no particular order.
    std::vector<std::string> ExpectedLines(const char* eventName) {
        std::vector<std::string> out;
        const CTSFlight& f = Flight();
        for (const CAthlete& a : f.m_athletes)
            for (int h = 0; h < a.m_marks.GetSize(); ++h)
                for (int s = 0; s < 3; ++s) {
                    const int code = a.m_marks[h].m_nAttempts[s];
                    if (code == AttemptNone) continue;
                    CMark bar;
                    bar.m_dMark = f.m_vertical.m_heights[h];
                    out.push_back(ToUtf8(Format(u"Height %ld %ld %ld %s | %s %s | %ld | %s | %s",
                                                long(ref.Event(doc).m_nNumber), long(ref.Round(doc).m_nNumber),
                                                long(f.m_nNumber), FromUtf8(eventName), a.m_strFirstName,
                                                a.m_strLastName, long(s + 1), ScreenMarkText(doc, ref, bar),
                                                code == AttemptMake ? u"O" : code == AttemptMiss ? u"X" : u"P")));
                }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> LoggedLines() {
        std::vector<std::string> lines = AttemptLines();
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    std::vector<std::string> m_names;
};

// Eight high jumpers under World Athletics: a pass of a height, a pass
// after a miss that leads into three misses in a row, and two athletes
// level on height and count-back who then meet in a jump-off.
TEST_F(VerticalScenario, HighJumpWithCountBackTieDecidedByJumpOff) {
    Rulebook(RulebookWorldAthletics);
    MeetBuilder b = Meet(EventTypeHighJump, {2.00, 2.05, 2.10, 2.15, 2.20});
    Athletes(b, 8);
    const Script script = {
        {"O", "O", "XO", "O", "XXX"},   // A: 2.15, one miss on the way
        {"-", "XO", "O", "O", "XXX"},   // B: the same after passing 2.00
        {"O", "O", "O", "XXO", "XXX"},  // C: 2.15 at the third attempt
        {"O", "XXX"},                   // D
        {"XO", "O", "XXX"},             // E
        {"O", "O", "X-", "XX"},         // F: a miss, a pass, two misses: out
        {"XXX"},                        // G: no height
        {"O", "XO", "XXX"},             // H
    };
    Run(script);
    EXPECT_EQ(Up(), UpNobody);
    EXPECT_EQ(Marks(1), (std::vector<std::string>{"---", "XO", "O", "O", "XXX"}));
    EXPECT_EQ(Marks(5), (std::vector<std::string>{"O", "O", "X--", "XX"}));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(At(i).m_nStatus, StatusFinished) << i;
    EXPECT_EQ(Count("Prompts\\RulePassHeight"), 2);
    EXPECT_EQ(LoggedLines(), ExpectedLines("High Jump"));

    const std::vector<int> places = FlightPlaces(doc, ref);
    EXPECT_EQ(places, RankedAsScripted(EventTypeHighJump, {2.00, 2.05, 2.10, 2.15, 2.20}));
    EXPECT_EQ(places[0], 1);
    EXPECT_EQ(places[1], 1);
    EXPECT_EQ(places[2], 3);
    EXPECT_EQ(doc.m_bTieFound, 1);

    // The jump-off for first: one attempt a height; after a height both
    // miss, the official sets the bar lower (the bar heights window) and
    // the list calls them again.
    MeetBuilder j(doc);
    j.Flight(FlightJumpOffBase).Heights({2.20});
    j.Jumper("10", "LastA", "F", "Club", {}).Jumper("11", "LastB", "F", "Club", {});
    j.CurrentFlight().m_orderList.Add(0);
    j.CurrentFlight().m_orderList.Add(1);
    j.CurrentFlight().m_nJumpOffPlace = 1;
    const KFlightRef main = ref;
    ref = KFlightRef(0, 0, j.FlightIndexNow());
    app.m_log.clear();
    const Script jumps = {{"X", "O"}, {"X", "X"}};
    EXPECT_EQ(Run(jumps), 2);
    EXPECT_EQ(Up(), UpNobody);
    Flight().m_vertical.m_heights.Add(2.17);
    // At 2.17 A clears and B does not: decided.
    EXPECT_EQ(Run(jumps), 2);
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"X", "O"}));
    EXPECT_EQ(Marks(1), (std::vector<std::string>{"X", "X"}));
    EXPECT_EQ(Count("Alerts\\EndOfBarHeights"), 0);
    EXPECT_EQ(LoggedLines(), ExpectedLines("High Jump"));

    // The athlete list's reading of the jump-off: the athlete who cleared
    // the height the other missed is first.
    for (int i = 0; i < 2; ++i) {
        const CAthlete& a = At(i);
        const bool won = a.HasAttemptCode(a.m_marks.GetUpperBound(), AttemptMake, 1);
        EXPECT_EQ(won, i == 0);
        At(i).m_nEventPlace = At(i).m_nFlightPlace = won ? 1 : 2;
    }
    ref = main;
    const std::vector<int> decided = FlightPlaces(doc, ref);
    EXPECT_EQ(decided[0], 1);
    EXPECT_EQ(decided[1], 2);
    EXPECT_EQ(decided[2], 3);
}

// A pole vault in alive groups of three under NCAA: the official passes
// whole heights through the prompt, one entry an opening, the group's
// question answered; the groups end when three are left.
TEST_F(VerticalScenario, PoleVaultInAliveGroupsOfThree) {
    Rulebook(RulebookNCAA);
    MeetBuilder b = Meet(EventTypePoleVault, {4.00, 4.20, 4.40, 4.60, 4.80});
    Athletes(b, 6);
    Flight().m_vertical.m_nGroupSize = 3;
    Flight().m_vertical.m_bStopGroups = 0;
    const Script script = {
        {"O", "-", "XO", "XXX"},
        {"XO", "O", "XXO", "XXX"},
        {"-", "O", "O", "XXX"},
        {"O", "XXX"},
        {"XXX"},
        {"O", "O", "-", "XO", "XXX"},
    };
    const int openings = Run(script);
    EXPECT_EQ(Up(), UpNobody);
    EXPECT_EQ(Count("Alerts\\EndOfAliveGroups"), 1);
    EXPECT_EQ(Flight().m_vertical.m_nGroupSize, AliveGroupsOff);
    EXPECT_EQ(Count("Alerts\\AliveOneMark"), 0);
    EXPECT_GT(Count("Alerts\\AliveGroupChange"), 0);
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"O", "---", "XO", "XXX"}));
    EXPECT_EQ(Marks(2), (std::vector<std::string>{"---", "O", "O", "XXX"}));
    EXPECT_EQ(Marks(5), (std::vector<std::string>{"O", "O", "---", "XO", "XXX"}));
    int attempts = 0;
    for (const auto& athlete : script)
        for (const std::string& height : athlete) attempts += int(height.size());
    EXPECT_EQ(openings, attempts);  // one entry an opening, never refused
    EXPECT_EQ(LoggedLines(), ExpectedLines("Pole Vault"));
    EXPECT_EQ(FlightPlaces(doc, ref), RankedAsScripted(EventTypePoleVault, {4.00, 4.20, 4.40, 4.60, 4.80}));
    EXPECT_EQ(FlightPlaces(doc, ref), (std::vector<int>{3, 4, 2, 5, 0, 1}));
}

// A qualifying round: who clears the qualifying height is qualified and
// jumps no more; the others go on until they are out.
TEST_F(VerticalScenario, QualifiedAthletesStopJumping) {
    for (bool alive : {false, true}) {
        SCOPED_TRACE(alive ? "in alive groups" : "without alive groups");
        Rulebook(RulebookUSATF);
        m_messages.clear();
        m_names.clear();
        app.m_log.clear();
        MeetBuilder b = Meet(EventTypeHighJump, {1.70, 1.75, 1.80, 1.85});
        Athletes(b, 5);
        CTSFlight& f = Flight();
        f.m_bQualifyingMark = 1;
        f.m_qualifyingMark.m_dMark = 1.80;
        f.m_nQualifiersWanted = 3;
        if (alive) {
            f.m_vertical.m_nGroupSize = 3;
            f.m_vertical.m_bStopGroups = 0;
        }
        const Script script = {
            {"O", "O", "O"},          // qualified at 1.80
            {"-", "XO", "XXO"},       // qualified at the last attempt
            {"O", "XXX"},
            {"O", "O", "XXX"},
            {"XO", "O", "XO"},        // qualified
        };
        Run(script);
        EXPECT_EQ(Up() < 0, true);
        for (int i : {0, 1, 4}) {
            EXPECT_EQ(At(i).m_nStatus, StatusQualified) << i;
            EXPECT_EQ(At(i).m_marks.GetSize(), 3) << i;
        }
        for (int i : {2, 3}) EXPECT_EQ(At(i).m_nStatus, StatusFinished) << i;
        EXPECT_EQ(LoggedLines(), ExpectedLines("High Jump"));
        EXPECT_GE(Count("Alerts\\NumQualifiedReached"), 1);
        EXPECT_EQ(FlightPlaces(doc, ref), RankedAsScripted(EventTypeHighJump, {1.70, 1.75, 1.80, 1.85}));
    }
}

}  // namespace
