// Alive groups: the ring of athletes jumping in rotation, the athlete who
// leaves it and the one who takes the place, refills when it runs empty,
// suspended athletes called back, and an athlete set up out of turn.
#include <gtest/gtest.h>

#include <vector>

#include "OrderMeet.h"
#include "tests/support/Meet.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStore.h"

namespace {

using Slots = std::vector<int>;

// A flight in alive groups of the given size, refilled as the athlete list
// does before any mark exists.
struct AliveMeet : OrderMeet {
    AliveMeet(int athletes, int size, std::initializer_list<double> heights) : OrderMeet(EventTypeHighJump, athletes) {
        Heights(heights);
        Flight().m_vertical.m_nGroupSize = size;
        BuildOrder();
        doc.RefillAliveGroup(e, r, f, N());
    }
    // The up athlete jumps once, as the vertical screen records it, and the
    // athlete list moves the group on. Returns what AdvanceAliveGroup said.
    bool Jump(char result) {
        const int a = Flight().m_upSlots[UpSlotUp];
        EXPECT_GE(a, 0);
        if (a < 0) return false;
        CAthlete& athlete = At(a);
        const int k = athlete.m_marks.GetSize();
        if (k == 0 || athlete.HasAttemptCode(k - 1, AttemptMake, 3) || athlete.GetAttemptsAt(k - 1) >= 3)
            athlete.m_marks.Add(CMark());
        CMark& mark = athlete.m_marks.ElementAt(athlete.m_marks.GetSize() - 1);
        int slot = 0;
        while (slot < 2 && mark.m_nAttempts[slot] != AttemptNone) ++slot;
        mark.m_nAttempts[slot] = Code(result);
        if (athlete.HasThreeMissesInRow()) athlete.m_nStatus = StatusFinished;
        doc.m_bAliveGroupChange = 1;
        doc.m_bRecomputeUp = 1;
        return doc.AdvanceAliveGroup(e, r, f, a, N());
    }
};

TEST(OrderAlive, WholeFlightInGroupsOfThree) {
    AliveMeet m(5, 3, {1.50, 1.55});  // A0 B1 C2 D3 E4
    EXPECT_EQ(m.Ring(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m.Slots(), (Slots{0, 1, 2}));
    EXPECT_EQ(m.At(0).m_nStatus, StatusAlive);
    EXPECT_EQ(m.At(3).m_nStatus, StatusCheckedIn);
    EXPECT_EQ(m.doc.m_nCurrentAttempt, 1);

    struct Step {
        char result;
        bool took;
        Slots after;
    };
    const int N = UpNobody;
    const std::vector<Step> script = {
        {'O', true, {1, 2, 3}},   // A clears: D takes the place at the back
        {'X', false, {2, 3, 1}},  // B misses and goes to the back
        {'O', true, {3, 1, 4}},   // C clears: E joins
        {'X', false, {1, 4, 3}},
        {'O', false, {4, 3, N}},  // B clears, nobody waits: the group shrinks
        {'X', false, {3, 4, N}},
        {'X', false, {4, 3, N}},
        {'X', false, {3, 4, N}},
        {'X', false, {4, N, N}},  // D out after three misses
        {'O', false, {0, 1, 2}},  // E clears the last place: the group refills at 1.55
        {'X', false, {1, 2, 0}},
        {'O', true, {2, 0, 4}},   // B clears: E, furthest behind at 1.55, joins
        {'O', false, {0, 4, N}},
        {'X', false, {4, 0, N}},
        {'O', false, {0, N, N}},
        {'X', false, {1, 2, 4}},  // A out: B, C and E go on to the next height
    };
    for (size_t i = 0; i < script.size(); ++i) {
        EXPECT_EQ(m.Jump(script[i].result), script[i].took) << "step " << i;
        ASSERT_EQ(m.Slots(), script[i].after) << "step " << i;
    }
    EXPECT_EQ(m.At(3).m_nStatus, StatusFinished);
    EXPECT_EQ(m.At(0).m_nStatus, StatusFinished);
    EXPECT_EQ(m.Ring(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(m.Flight().m_vertical.m_nRingCount, 3);
}

TEST(OrderAlive, GroupsEndAndTheFlightGoesOnWithoutThem) {
    AliveMeet m(4, 3, {1.50, 1.55});
    m.Jump('O');
    m.Jump('X');
    // Few enough athletes remain: the groups end as the vertical screen ends
    // them, and the plain order takes over at the same height.
    CTSFlight& f = m.Flight();
    f.m_vertical.m_nGroupSize = AliveGroupsOff;
    f.m_vertical.ClearAliveRing();
    for (int i = 0; i < m.Count(); ++i)
        if (m.At(i).IsCompeting()) m.At(i).m_nStatus = StatusCheckedIn;
    EXPECT_FALSE(m.doc.AdvanceAliveGroup(0, 0, 0, 1, m.N()));  // no groups: nothing moves
    m.BuildOrder();
    EXPECT_EQ(m.UpV(), 1);
    EXPECT_EQ(m.Slots(), (Slots{2, 3, 1}));  // fewest attempts at 1.50 first
}

TEST(OrderAlive, GroupOfOneAndNobodyCheckedIn) {
    AliveMeet one(1, 3, {1.0});
    EXPECT_EQ(one.Slots(), (Slots{0, -2, -2}));

    OrderMeet m(EventTypeHighJump, 2);
    m.Heights({1.0});
    m.Flight().m_vertical.m_nGroupSize = 4;
    m.At(0).m_nStatus = m.At(1).m_nStatus = StatusNotCheckedIn;
    m.BuildOrder();
    m.doc.RefillAliveGroup(0, 0, 0, m.N());
    EXPECT_EQ(m.Slots(), (Slots{-1, -1, -1}));
    // Checked in later while the ring is empty: the next turn refills it.
    m.At(1).m_nStatus = StatusCheckedIn;
    m.doc.m_bAliveGroupChange = 0;
    EXPECT_FALSE(m.doc.AdvanceAliveGroup(0, 0, 0, -1, m.N()));
    EXPECT_EQ(m.Slots(), (Slots{1, -2, -2}));
}

TEST(OrderAlive, FlagDownOnlyRecomputes) {
    AliveMeet m(4, 3, {1.0});
    m.At(0).m_marks.Add(CMark());
    m.At(0).m_marks.ElementAt(0).m_nAttempts[0] = AttemptMake;
    m.doc.m_bAliveGroupChange = 0;
    EXPECT_FALSE(m.doc.AdvanceAliveGroup(0, 0, 0, 0, m.N()));
    EXPECT_EQ(m.Ring(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m.At(0).m_nStatus, StatusAlive);
}

TEST(OrderAlive, SuspendedAthletesCalledBackOnce) {
    RecordingSink sink;
    OrderMeet m(EventTypePoleVault, 5);
    m.Heights({4.0});
    m.Flight().m_vertical.m_nGroupSize = 3;
    for (int i = 0; i < 5; ++i) m.At(i).m_nStatus = StatusSuspended;
    m.Jumps(0, {"O"});  // done at the height: not called back
    m.BuildOrder();
    m.doc.RefillAliveGroup(0, 0, 0, m.N());
    EXPECT_EQ(sink.m_keys, (std::vector<std::string>{"\\Strings\\Alerts\\SuspendedAthletes"}));
    EXPECT_EQ(m.Ring(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m.At(1).m_nStatus, StatusAlive);
    EXPECT_EQ(m.At(4).m_nStatus, StatusCheckedIn);
    EXPECT_EQ(m.At(0).m_nStatus, StatusSuspended);
}

TEST(OrderAlive, TemporaryUpUntilItsAttempt) {
    AliveMeet m(5, 3, {1.0, 1.1});
    m.doc.SetTemporaryUp(0, 0, 0, 4);
    m.doc.ComputeUpAliveGroup(0, 0, 0);
    EXPECT_EQ(m.Slots(), (Slots{4, 0, 1}));
    EXPECT_EQ(m.Ring(), (std::vector<int>{4, 0, 1, 2}));
    // A second call replaces the athlete set up.
    m.doc.SetTemporaryUp(0, 0, 0, 3);
    m.doc.ComputeUpAliveGroup(0, 0, 0);
    EXPECT_EQ(m.Ring(), (std::vector<int>{3, 0, 1, 2}));
    m.Jump('X');  // athlete 3 jumps out of turn; the group is as it was
    EXPECT_EQ(m.Flight().m_upSlots[UpSlotTempUp], UpNone);
    EXPECT_EQ(m.Ring(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m.Slots(), (Slots{0, 1, 2}));
    // A refill keeps a temporary up as the head.
    m.doc.SetTemporaryUp(0, 0, 0, 4);
    m.doc.RefillAliveGroup(0, 0, 0, m.N());
    EXPECT_EQ(m.Ring(), (std::vector<int>{4, 0, 1, 2}));
    EXPECT_EQ(m.Flight().m_vertical.m_nRingCount, 3);
}

TEST(OrderAlive, DamagedRingIsBuiltAgain) {
    AliveMeet m(4, 3, {1.0});
    // A ring read from a damaged file names an athlete the flight lacks.
    m.Flight().m_vertical.m_pHead->m_pNext->m_nAthlete = 77;
    m.doc.m_bAliveGroupChange = 1;
    EXPECT_FALSE(m.doc.AdvanceAliveGroup(0, 0, 0, 0, m.N()));
    EXPECT_EQ(m.Ring(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m.Slots(), (Slots{0, 1, 2}));
    // One athlete twice in the group.
    m.Flight().m_vertical.m_pHead->m_pNext->m_nAthlete = 0;
    m.doc.ComputeUpAliveGroup(0, 0, 0);
    EXPECT_EQ(m.Slots(), (Slots{-2, -2, -2}));
    m.doc.RefillAliveGroup(0, 0, 0, m.N());
    EXPECT_EQ(m.Ring(), (std::vector<int>{0, 1, 2}));
}

}  // namespace
