// Who is up in jumps and throws: the attempt window of simple, qualifying
// and final flights, open attempts, slots spanning two rounds of attempts,
// and a whole final with the reorders after rounds 4 and 5.
#include <gtest/gtest.h>

#include <vector>

#include "OrderMeet.h"
#include "tests/support/Meet.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStore.h"

namespace {

using Slots = std::vector<int>;

TEST(OrderHorizontal, SlotsSpanTwoRoundsOfAttempts) {
    OrderMeet m(EventTypeLongJump, 3);
    m.Flight().m_horizontal.m_nFinalAttempts = 3;
    m.Marks(0, {7.10});
    m.Marks(2, {6.90});
    m.BuildOrder();
    EXPECT_EQ(m.UpH(), 1);
    EXPECT_EQ(m.Slots(), (Slots{1, 0, 2}));
    EXPECT_EQ(m.doc.m_bRecomputeUp, 0);
}

TEST(OrderHorizontal, NothingToComputeOrFlagLowered) {
    OrderMeet m(EventTypeShotPut, 2);
    m.Flight().m_horizontal.m_nFinalAttempts = 3;
    m.BuildOrder();
    m.doc.m_bRecomputeUp = 1;
    m.doc.m_nCurrentAttempt = 7;
    EXPECT_EQ(m.doc.ComputeUpHorizontal(-1, 0, 0, 0, 0), 0);
    EXPECT_EQ(m.Slots(), (Slots{-1, -1, -1}));
    EXPECT_EQ(m.doc.m_nCurrentAttempt, 7);
    EXPECT_EQ(m.doc.m_bRecomputeUp, 1);

    // With the flag down the slots stay and only the attempt follows the up.
    m.Flight().m_upSlots[UpSlotUp] = 1;
    m.Marks(1, {15.0, 15.5});
    m.doc.m_bRecomputeUp = 0;
    EXPECT_EQ(m.doc.ComputeUpHorizontal(-1, m.N(), 0, 0, 0), 3);
    EXPECT_EQ(m.Slots(), (Slots{1, -1, -1}));
}

TEST(OrderHorizontal, EveryoneDoneLeavesNobodyButKeepsUnsetSlots) {
    OrderMeet m(EventTypeDiscusThrow, 3);
    m.Flight().m_horizontal.m_nFinalAttempts = 2;
    m.Flight().m_horizontal.m_bFinalPhase = 1;  // set from the start without a final
    for (int i = 0; i < 3; ++i) m.Marks(i, {50.0, 51.0});
    m.BuildOrder();
    // Never computed: the unset slots stay unset and the attempt is 1.
    EXPECT_EQ(m.UpH(), 1);
    EXPECT_EQ(m.Slots(), (Slots{-1, -1, -1}));
    // Computed before: nobody is found and the attempt is the last one.
    m.Flight().m_upSlots[UpSlotUp] = 0;
    m.Flight().m_upSlots[UpSlotOnDeck] = 1;
    EXPECT_EQ(m.UpH(), 2);
    EXPECT_EQ(m.Slots(), (Slots{-2, -2, -1}));
}

TEST(OrderHorizontal, OpenAttemptStaysUpAndStatusesSkip) {
    OrderMeet m(EventTypeJavelinThrow, 5);
    m.Flight().m_horizontal.m_nFinalAttempts = 3;
    m.Marks(0, {60.0, MarkEmpty});  // measuring still to come
    m.At(1).m_nStatus = StatusNotCheckedIn;
    m.At(2).m_nStatus = StatusSuspended;
    m.At(3).m_nStatus = StatusRetired;
    m.BuildOrder();
    m.UpH();
    EXPECT_EQ(m.Slots(), (Slots{0, 4, -1}));  // never set before: stays unset
    // A forced athlete is up and checked in again.
    m.UpH(3);
    EXPECT_EQ(m.Slots(), (Slots{3, 0, 4}));
    EXPECT_EQ(m.At(3).m_nStatus, StatusCheckedIn);
}

// The next three athletes a uniform round-by-round competition gives: the
// athletes of the order with `level` marks, from the first level on.
Slots Expected(OrderMeet& m, const std::vector<int>& order, int first, int last) {
    Slots out;
    for (int level = first; level <= last && out.size() < 3; ++level)
        for (int a : order) {
            if (out.size() == 3) break;
            if (a < 0 || m.At(a).m_marks.GetSize() != level) continue;
            bool taken = false;
            for (int t : out) taken |= t == a;
            if (!taken) out.push_back(a);
        }
    while (out.size() < 3) out.push_back(-2);
    return out;
}

TEST(OrderHorizontal, WholeFinalWithReorders) {
    TestStore store;
    store.SetRulebook(RulebookUSATF);
    RecordingSink sink;
    const double series[10][6] = {
        {7.10, 7.20, 7.05, 7.30, 7.25, 7.40}, {7.50, MarkFoul, 7.45, 7.48, 7.60, 7.55},
        {6.90, 6.95, 7.00, 0, 0, 0},          {7.30, 7.35, 7.32, 7.70, 7.10, 7.20},
        {7.15, MarkFoul, MarkFoul, 7.22, 7.18, 7.80}, {7.60, 7.62, 7.58, 7.61, 7.59, 7.57},
        {6.80, MarkFoul, 6.85, 0, 0, 0},      {7.25, 7.28, 7.26, 7.27, 7.90, 7.00},
        {7.40, 7.38, 7.42, 7.45, 7.44, 7.43}, {7.05, 7.00, 7.08, 7.12, 7.11, 7.13},
    };
    OrderMeet m(EventTypeLongJump, 10);
    CHorizontalEvent& h = m.Flight().m_horizontal;
    h.m_nQualifyAttempts = 3;
    h.m_nFinalAttempts = 3;
    h.m_nAthletesToFinal = 8;
    m.BuildOrder();
    EXPECT_EQ(m.Order(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    std::vector<Slots> seen;
    int steps = 0;
    int asked = 0;  // the mark count at which the reorder was last answered
    for (;;) {
        // The official switches to the final once the preliminaries end,
        // and answers Yes when the reorder is offered after rounds 4 and 5.
        if (!h.m_bFinalPhase && m.doc.CompletePrelimAttempts(0, 0, 0, m.N(), false)) {
            h.m_bFinalPhase = 1;
            m.BuildOrder();
            EXPECT_EQ(m.Order(), (std::vector<int>{9, 4, 0, 7, 3, 8, 1, 5, -1, -1}));
        }
        if (h.m_bFinalPhase && m.doc.IsReorderPoint(0, 0, 0)) {
            const int k = m.At(5).m_marks.GetSize();
            if (asked != k) {
                asked = k;
                m.Flight().m_bReorderAfter5 = 1;
                m.BuildOrder();
                if (k == 4) {
                    EXPECT_EQ(m.Order(), (std::vector<int>{9, 4, 7, 0, 8, 1, 5, 3, -1, -1}));
                }
                if (k == 5) {
                    EXPECT_EQ(m.Order(), (std::vector<int>{9, 4, 0, 8, 1, 5, 3, 7, -1, -1}));
                }
            }
        }
        const int attempt = m.UpH();
        const Slots slots = m.Slots();
        const bool final = h.m_bFinalPhase != 0;
        EXPECT_EQ(slots, Expected(m, m.Order(), final ? 3 : 0, final ? 5 : 2)) << "step " << steps;
        if (slots[0] < 0) {
            EXPECT_EQ(attempt, final ? 6 : 3);
            if (final) break;
            continue;
        }
        const int a = slots[0];
        const int k = m.At(a).m_marks.GetSize();
        EXPECT_EQ(attempt, k + 1);
        seen.push_back(slots);
        m.AddMark(a, series[a][k]);
        ++steps;
    }
    // 10 athletes x 3 and 8 finalists x 3; the others never come up in the final.
    EXPECT_EQ(steps, 54);
    EXPECT_EQ(seen.front(), (Slots{0, 1, 2}));
    EXPECT_EQ(seen[8], (Slots{8, 9, 0}));   // the last of round 1, then round 2
    EXPECT_EQ(seen[30], (Slots{9, 4, 0}));  // the first of the final
    EXPECT_EQ(seen[38], (Slots{9, 4, 7}));  // round 5 after the first reorder
    EXPECT_EQ(seen[46], (Slots{9, 4, 0}));  // round 6 after the second
    EXPECT_EQ(m.At(2).m_marks.GetSize(), 3);
    EXPECT_EQ(m.At(6).m_marks.GetSize(), 3);
    EXPECT_EQ(sink.m_keys.size(), 0u);
}

TEST(OrderHorizontal, FinalWalkIsBoundedByTheList) {
    OrderMeet m(EventTypeTripleJump, 3);
    CHorizontalEvent& h = m.Flight().m_horizontal;
    h.m_nQualifyAttempts = 1;
    h.m_nFinalAttempts = 1;
    h.m_nAthletesToFinal = 40;  // raised by hand beyond the field
    h.m_bFinalPhase = 1;
    for (int i = 0; i < 3; ++i) m.Marks(i, {14.0 + i});
    m.doc.m_orderList.SetSize(2);
    m.doc.m_orderList[0] = MakeAthleteRef(0, 0, 0, 0);
    m.doc.m_orderList[1] = -1;
    m.doc.m_bRecomputeUp = 1;
    m.doc.ComputeUpHorizontal(-1, 3, 0, 0, 0);
    EXPECT_EQ(m.Slots(), (Slots{0, -1, -1}));
}

}  // namespace
