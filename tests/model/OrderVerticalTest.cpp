// Who is up in the high jump and pole vault without alive groups, and in
// jump-offs: the fewest attempts at the lowest height first, passes, three
// misses, suspended athletes, an athlete set up out of turn.
#include <gtest/gtest.h>

#include <vector>

#include "OrderMeet.h"
#include "tests/support/Meet.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStore.h"

namespace {

using Slots = std::vector<int>;

// One attempt of an athlete at its current height, as the vertical screen
// records it: 'O', 'X', 'P' (this attempt) or 'R' (passes the rest of the
// height); three misses in a row end the competition.
void Jump(OrderMeet& m, int a, char result, bool jumpOff = false) {
    CAthlete& athlete = m.At(a);
    const int k = athlete.m_marks.GetSize();
    if (jumpOff || k == 0 || athlete.HasAttemptCode(k - 1, AttemptMake, 3) || athlete.GetAttemptsAt(k - 1) >= 3)
        athlete.m_marks.Add(CMark());
    CMark& mark = athlete.m_marks.ElementAt(athlete.m_marks.GetSize() - 1);
    int slot = 0;
    while (slot < 3 && mark.m_nAttempts[slot] != AttemptNone) ++slot;
    ASSERT_LT(slot, 3);
    if (result == 'R') {
        for (int s = slot; s < 3; ++s) mark.m_nAttempts[s] = AttemptPass;
    } else {
        mark.m_nAttempts[slot] = OrderMeet::Code(result);
    }
    if (!jumpOff && athlete.HasThreeMissesInRow()) athlete.m_nStatus = StatusFinished;
}

TEST(OrderVertical, WholeCompetitionWithPassesAndThreeMisses) {
    RecordingSink sink;
    OrderMeet m(EventTypeHighJump, 4);  // A0 B1 C2 D3
    m.Heights({1.80, 1.85, 1.90, 1.95});
    m.BuildOrder();
    struct Step {
        Slots slots;
        int height;  // current bar-height number
        char result;
    };
    const int P = UpPastHeight;
    const std::vector<Step> script = {
        {{0, 1, 2}, 1, 'O'}, {{1, 2, 3}, 1, 'R'}, {{2, 3, P}, 1, 'X'}, {{3, 2, P}, 1, 'X'},
        {{2, 3, P}, 1, 'X'}, {{3, 2, P}, 1, 'O'}, {{2, P, P}, 1, 'X'},  // C out after three misses
        {{0, 1, 3}, 2, 'X'}, {{1, 3, 0}, 2, 'O'}, {{3, 0, P}, 2, 'X'}, {{0, 3, P}, 2, 'O'},
        {{3, P, P}, 2, 'X'}, {{3, P, P}, 2, 'X'},                        // D out
        {{0, 1, P}, 3, 'R'}, {{1, P, P}, 3, 'X'}, {{1, P, P}, 3, 'O'},   // A passes 1.90
        {{0, 1, P}, 4, 'X'}, {{1, 0, P}, 4, 'X'}, {{0, 1, P}, 4, 'X'}, {{1, 0, P}, 4, 'X'},
        {{0, 1, P}, 4, 'X'}, {{1, P, P}, 4, 'X'},
    };
    for (size_t i = 0; i < script.size(); ++i) {
        const int height = m.UpV();
        ASSERT_EQ(m.Slots(), script[i].slots) << "step " << i;
        EXPECT_EQ(height, script[i].height) << "step " << i;
        Jump(m, script[i].slots[0], script[i].result);
    }
    EXPECT_EQ(m.UpV(), 4);
    EXPECT_EQ(m.Slots(), (Slots{-2, -2, -2}));
    EXPECT_TRUE(sink.m_keys.empty());
    EXPECT_EQ(m.At(2).m_nStatus, StatusFinished);
}

TEST(OrderVertical, FewestAttemptsAtTheHeightFirst) {
    OrderMeet m(EventTypePoleVault, 3);
    m.Heights({4.00, 4.20, 4.40});
    m.Jumps(0, {"O", "O", "X"});
    m.Jumps(1, {"O", "O"});
    m.Jumps(2, {"PPP", "XO"});
    m.BuildOrder();
    EXPECT_EQ(m.UpV(), 3);
    EXPECT_EQ(m.Slots(), (Slots{1, 2, 0}));
}

TEST(OrderVertical, ForcedUpTakesOnDeckFromItsOwnHeight) {
    OrderMeet m(EventTypeHighJump, 4);
    m.Heights({1.50, 1.55});
    m.Jumps(2, {"O"});
    m.Jumps(3, {"O"});
    m.At(2).m_nStatus = StatusSuspended;
    m.BuildOrder();
    m.UpV(2);
    // Athlete 2 is at the second height: athlete 3 is the only other one there.
    EXPECT_EQ(m.Slots(), (Slots{2, 3, UpPastHeight}));
    EXPECT_EQ(m.At(2).m_nStatus, StatusCheckedIn);
    // Without the forced athlete the first height comes first.
    m.UpV();
    EXPECT_EQ(m.Slots(), (Slots{0, 1, UpPastHeight}));
    EXPECT_EQ(m.Flight().m_upSlots[UpSlotTempUp], UpNone);
}

TEST(OrderVertical, SuspendedAthleteBehindHoldsTheBar) {
    RecordingSink sink;
    OrderMeet m(EventTypeHighJump, 3);
    m.Heights({1.50, 1.55, 1.60});
    m.Jumps(0, {"O", "O"});
    m.Jumps(1, {"O", "O"});
    m.At(2).m_nStatus = StatusSuspended;
    m.BuildOrder();
    m.UpV();
    EXPECT_EQ(m.Slots(), (Slots{-2, -2, -2}));
    ASSERT_EQ(sink.m_keys, (std::vector<std::string>{"\\Strings\\Alerts\\SuspendedAthletes"}));
}

TEST(OrderVertical, NoBarHeightsAndEmptyEntries) {
    OrderMeet m(EventTypeHighJump, 3);
    m.BuildOrder();
    m.UpV();
    EXPECT_EQ(m.Slots(), (Slots{-2, -2, -2}));
    // Empty entries of a filtered list are skipped, never read as athlete 255.
    m.Heights({2.00});
    m.doc.m_orderList[0] = -1;
    m.doc.m_orderList[1] = MakeAthleteRef(0, 0, 0, 255);
    EXPECT_EQ(m.UpV(), 1);
    EXPECT_EQ(m.Slots(), (Slots{2, UpPastHeight, UpPastHeight}));
}

TEST(OrderVertical, CurrentHeightOfTheUpAthlete) {
    OrderMeet m(EventTypeHighJump, 1);
    m.Heights({1.0, 1.1, 1.2, 1.3, 1.4, 1.5});
    m.BuildOrder();
    m.Flight().m_upSlots[UpSlotUp] = 0;
    struct Case {
        std::vector<const char*> jumps;
        int current;
    };
    const std::vector<Case> cases = {
        {{}, 1},
        {{"O", "O", "O", "O", "XXP"}, 6},
        {{"O", "O", "O", "O", "XXX"}, 5},
        {{"O", "O", "O", "O", "X"}, 5},
        {{"O", "O", "O", "O", "O", "O"}, 6},
    };
    for (const Case& c : cases) {
        CAthlete& a = m.At(0);
        a.m_marks.RemoveAll();
        for (const char* j : c.jumps) {
            CMark mark;
            for (int s = 0; s < 3 && j[s]; ++s) mark.m_nAttempts[s] = OrderMeet::Code(j[s]);
            a.m_marks.Add(mark);
        }
        m.doc.UpdateCurrentAttempt(0, 0, 0, 1);
        EXPECT_EQ(m.doc.m_nCurrentAttempt, c.current) << c.jumps.size();
    }
}

TEST(OrderJumpOff, OneJumpPerHeightUntilDecided) {
    OrderMeet m(EventTypeHighJump, 3, FlightJumpOffBase);
    m.Heights({2.30});
    m.BuildOrder();
    std::vector<Slots> seen;
    for (int step = 0; step < 3; ++step) {
        m.UpJ();
        seen.push_back(m.Slots());
        Jump(m, m.Slots()[0], step == 1 ? 'O' : 'X', true);
    }
    m.UpJ();
    seen.push_back(m.Slots());
    // Athlete 1 won the place; the other two go on at the same height again.
    m.At(1).m_nStatus = StatusFinished;
    m.Flight().m_vertical.m_heights.Add(2.30);
    EXPECT_EQ(m.UpJ(), 2);
    seen.push_back(m.Slots());
    Jump(m, 0, 'O', true);
    m.UpJ();
    seen.push_back(m.Slots());
    const int P = UpPastHeight;
    EXPECT_EQ(seen, (std::vector<Slots>{{0, 1, 2}, {1, 2, P}, {2, P, P}, {-2, P, P}, {0, 2, P}, {2, P, P}}));
}

}  // namespace
