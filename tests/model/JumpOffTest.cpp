// The decision of a jump-off after each complete height: places, who
// finishes, and the next bar height, one meet per case.
#include <gtest/gtest.h>

#include <vector>

#include "model/JumpOff.h"
#include "tests/support/Meet.h"

namespace {

// The letters become marks from the first height on, so a string shorter than the height list
// leaves the later heights unjumped. "O" against two heights is an athlete who still has to jump
// the second.
struct Jumper {
    const char* jumps;  // one letter per height: 'O' cleared, 'X' failed
    int status = StatusCheckedIn;
};

// One expected place serves for both the event and the flight place, because a jump-off decision
// has to keep the two equal.
struct Expected {
    int place;  // event and flight place after the decision (0: none)
    int status;
};

// The cases are filled by position, so a field added or moved here shifts the values in each row
// of the table.
struct Case {
    const char* what;
    std::vector<double> heights;
    double interval;
    std::vector<Jumper> jumpers;
    bool jumpOff;
    // What follows.
    std::vector<Expected> athletes;
    // The whole list after the decision, not just the new bar. A list longer than the starting one
    // is also what tells the test to expect heightAdded.
    std::vector<double> heightsAfter;
    int placeAfter;  // the place the flight decides next
    bool decided;
    bool refused;
};

constexpr int C = StatusCheckedIn, F = StatusFinished;

TEST(JumpOff, EachCompleteHeightDecidesAsTheRulesSay) {
    // The place being decided starts at 3. A sole clearer takes 3; a single loser then takes 4 and
    // the flight is over, while two losers share 4 and jump on from a lower bar, 2.02 - 0.02 =
    // 2.00. When two of three clear, the loser is placed behind both, 3 + 2 = 5, and the bar rises
    // to 2.00 + 0.03 = 2.03.
    const Case cases[] = {
        {"two, one clears", {2.00}, 0.02, {{"O"}, {"X"}}, true, {{3, F}, {4, F}}, {2.00}, 4, true, false},
        {"three, one clears at the last height",
         {2.00, 2.02},
         0.02,
         {{"XO"}, {"XX"}, {"XX"}},
         true,
         {{3, F}, {4, C}, {4, C}},
         {2.00, 2.02, 2.00},
         4,
         true,
         false},
        {"three, one clears the only height", {2.00}, 0.02, {{"X"}, {"O"}, {"X"}}, true, {{4, C}, {3, F}, {4, C}},
         {2.00, 2.00}, 4, true, false},
        {"nobody clears: the bar goes down", {2.00, 2.02}, 0.02, {{"OX"}, {"OX"}}, true, {{0, C}, {0, C}},
         {2.00, 2.02, 2.00}, 3, false, false},
        {"two of three clear: the bar goes up", {2.00}, 0.03, {{"O"}, {"X"}, {"O"}}, true, {{0, C}, {5, F}, {0, C}},
         {2.00, 2.03}, 3, false, false},
        {"all clear: the bar goes up", {2.00}, 0.02, {{"O"}, {"O"}}, true, {{0, C}, {0, C}}, {2.00, 2.02}, 3, false,
         false},
        {"the height not complete", {2.00, 2.02}, 0.02, {{"OO"}, {"O"}}, true, {{0, C}, {0, C}}, {2.00, 2.02}, 3, false,
         false},
        {"a retired athlete does not count", {2.00}, 0.02, {{"O"}, {"", StatusRetired}, {"X"}}, true,
         {{3, F}, {0, StatusRetired}, {4, F}}, {2.00}, 4, true, false},
        {"nobody clears and no lower bar exists", {0.05}, 0.05, {{"X"}, {"X"}}, true, {{0, C}, {0, C}}, {0.05}, 3,
         false, true},
        {"not a jump-off", {2.00}, 0.02, {{"O"}, {"X"}}, false, {{0, C}, {0, C}}, {2.00}, 3, false, false},
        {"no marks yet", {2.00}, 0.02, {{""}, {""}}, true, {{0, C}, {0, C}}, {2.00}, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTarsionDoc doc;
        MeetBuilder b(doc);
        b.Event(7, "High Jump", EventTypeHighJump);
        CTSFlight& f = b.CurrentFlight();
        // Only the number makes a flight a jump-off. Without this bit the same marks must leave
        // places, statuses and heights as they were.
        if (c.jumpOff) f.m_nNumber = FlightJumpOffBase | 1;
        for (double h : c.heights) f.m_vertical.m_heights.Add(h);
        f.m_vertical.m_dInterval = c.interval;
        f.m_nJumpOffPlace = 3;
        for (const Jumper& j : c.jumpers) {
            CAthlete& a = f.m_athletes[f.AddAthlete()];
            a.m_nStatus = j.status;
            for (const char* p = j.jumps; *p; ++p) {
                CMark m;
                // A jump-off allows one attempt at a height, so only the first attempt of the mark
                // is filled.
                m.m_nAttempts[0] = *p == 'O' ? AttemptMake : AttemptMiss;
                a.m_marks.Add(m);
            }
        }
        const int n = f.m_athletes.GetSize();
        // The count passed below is n + 1, so the call does meet the -1 entry and has to skip it.
        doc.m_orderList.SetSize(n + 1);  // a tail entry that names nobody
        for (int i = 0; i < n; ++i) doc.m_orderList[i] = MakeAthleteRef(0, 0, 0, i);
        doc.m_orderList[n] = -1;
        // Cleared first, so that a 1 found afterwards can only have been set by the decision.
        doc.m_bRecomputeUp = 0;

        const KJumpOffOutcome outcome = ResolveJumpOff(doc, 0, 0, 0, n + 1);

        const CTSFlight& after = doc.m_events[0].m_rounds[0].m_flights[0];
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(after.m_athletes[i].m_nEventPlace, c.athletes[i].place);
            EXPECT_EQ(after.m_athletes[i].m_nFlightPlace, c.athletes[i].place);
            EXPECT_EQ(after.m_athletes[i].m_nStatus, c.athletes[i].status);
        }
        std::vector<double> heights;
        for (double h : after.m_vertical.m_heights) heights.push_back(h);
        ASSERT_EQ(heights.size(), c.heightsAfter.size());
        // New heights come from adding or subtracting the interval in floating point, so they are
        // compared with a tolerance.
        for (size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(heights[i], c.heightsAfter[i], 1e-9) << i;
        EXPECT_EQ(after.m_nJumpOffPlace, c.placeAfter);
        EXPECT_EQ(outcome.placeDecided, c.decided);
        EXPECT_EQ(outcome.heightRefused, c.refused);
        EXPECT_EQ(outcome.heightAdded, c.heightsAfter.size() > c.heights.size());
        EXPECT_EQ(doc.m_bRecomputeUp, outcome.changed() ? 1 : 0);

        // Deciding again changes nothing more: the next height is still to jump.
        const KJumpOffOutcome again = ResolveJumpOff(doc, 0, 0, 0, n + 1);
        // After a decision either the new height has no marks or nobody is left to separate. A
        // repeated call must not hand out a second place or add another bar.
        EXPECT_FALSE(again.placeDecided);
        EXPECT_FALSE(again.heightAdded);
        EXPECT_EQ(after.m_vertical.m_heights.GetSize(), int(c.heightsAfter.size()));
    }
}

}  // namespace
