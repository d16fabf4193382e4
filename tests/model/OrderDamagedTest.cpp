// Order lists and slots from a damaged file, and references kept in step
// when an event goes away.
#include <gtest/gtest.h>

#include <vector>

#include "OrderMeet.h"
#include "tests/support/Meet.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStore.h"

namespace {

using Slots = std::vector<int>;

// The three ways of working out who is up each have to notice a bad list by themselves, so both
// kinds of damage are run through all of them.
TEST(OrderDamaged, BadOrderListIsBuiltAgain) {
    struct Case {
        const char* what;
        // With three athletes the valid indexes are 0 to 2, so 9 names nobody. In {1, 1, 2} each
        // index is valid, and only the repeat, which leaves athlete 0 out, gives the damage away.
        std::vector<int> athletes;  // athlete bytes of the stored list
    };
    const std::vector<Case> cases = {
        {"index past the flight", {0, 9, 1}},
        {"one athlete twice", {1, 1, 2}},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < 3; ++kind) {  // horizontal, vertical, jump-off
            OrderMeet m(kind == 0 ? EventTypeLongJump : EventTypeHighJump, 3, kind == 2 ? FlightJumpOffBase : 1);
            m.Flight().m_horizontal.m_nFinalAttempts = 3;
            m.Flight().m_horizontal.m_bFinalPhase = 1;
            m.Heights({1.5});
            m.doc.m_orderList.SetSize(3);
            for (int i = 0; i < 3; ++i) m.doc.m_orderList[i] = MakeAthleteRef(0, 0, 0, c.athletes[i]);
            // A new document starts with this flag set, which would hide what is tested here. With
            // it cleared, the list can only be rebuilt because the damage was found, and the flag
            // must be up again afterwards.
            m.doc.m_bRebuildOrder = 0;
            if (kind == 0) m.UpH();
            if (kind == 1) m.UpV();
            if (kind == 2) m.UpJ();
            EXPECT_EQ(m.Order(), (std::vector<int>{0, 1, 2})) << c.what << " " << kind;
            EXPECT_EQ(m.Slots()[0], 0) << c.what << " " << kind;
            EXPECT_EQ(m.doc.m_bRebuildOrder, 1);
        }
    }
}

// The flight has athletes 0 and 1, so 120 and 99 must be emptied before anything uses them as an
// index. The current attempt then falls back to 1, and the next UpV fills the slots from the order
// list, with the third past the height because only two athletes jump.
TEST(OrderDamaged, SlotsNamingNoAthlete) {
    OrderMeet m(EventTypeHighJump, 2);
    m.Heights({1.5});
    m.BuildOrder();
    m.Flight().m_upSlots[UpSlotUp] = 120;
    m.Flight().m_upSlots[UpSlotTempUp] = 99;
    m.doc.UpdateCurrentAttempt(0, 0, 0, 2);
    EXPECT_EQ(m.doc.m_nCurrentAttempt, 1);
    EXPECT_EQ(m.Flight().m_upSlots[UpSlotUp], UpNone);
    EXPECT_EQ(m.Flight().m_upSlots[UpSlotTempUp], UpNone);
    m.UpV();
    EXPECT_EQ(m.Slots(), (Slots{0, 1, UpPastHeight}));
}

// Empty entries (-1, or an athlete byte of 255) of a filtered or padded
// list name nobody in a jump-off or an alive-group flight either.
TEST(OrderDamaged, EmptyEntriesInJumpOffsAndAliveGroups) {
    OrderMeet jumpOff(EventTypeHighJump, 3, FlightJumpOffBase);
    jumpOff.Heights({2.10});
    // The order is built first and damaged afterwards; the other way round, building would
    // overwrite the empty entries. Athletes 0 and 1 lose their entries, so only athlete 2 can be
    // up.
    jumpOff.BuildOrder();
    jumpOff.doc.m_orderList[0] = -1;
    jumpOff.doc.m_orderList[1] = MakeAthleteRef(0, 0, 0, 255);
    EXPECT_EQ(jumpOff.UpJ(), 1);
    EXPECT_EQ(jumpOff.Slots(), (Slots{2, UpPastHeight, UpPastHeight}));

    // An empty ring has two readings. If somebody in the list is checked in, the slots say
    // UpNobody; if nobody is, they say UpNone. Athlete 2 has the only entry left that can decide
    // it.
    for (int status : {StatusNotCheckedIn, StatusCheckedIn}) {
        OrderMeet m(EventTypePoleVault, 3);
        m.Heights({4.0});
        m.Flight().m_vertical.m_nGroupSize = 3;
        for (int i = 0; i < 3; ++i) m.At(i).m_nStatus = StatusNotCheckedIn;
        m.At(2).m_nStatus = status;
        m.BuildOrder();
        m.doc.m_orderList[0] = -1;
        m.doc.m_orderList[1] = MakeAthleteRef(0, 0, 0, 255);
        // No refill comes before this call, so the ring has no members and the slots must be
        // worked out from the order list alone.
        m.doc.ComputeUpAliveGroup(0, 0, 0);  // the ring is empty
        const int all = status == StatusCheckedIn ? UpNobody : UpNone;
        EXPECT_EQ(m.Slots(), (Slots{all, all, all})) << status;
    }
}

TEST(OrderDamaged, DeletedEventLeavesReferencesOnTheirAthletes) {
    OrderMeet m(EventTypeLongJump, 2);
    CTarsionDoc& doc = m.doc;
    const int second = doc.AddEvent(2, 1, 1);
    const int third = doc.AddEvent(3, 1, 1);
    CTSFlight& last = doc.m_events[third].m_rounds[0].m_flights[0];
    last.AddAthlete();
    last.AddAthlete();
    // The ID lets the checks follow the athlete, not the position, which changes when the event
    // moves.
    last.m_athletes[1].m_strID = u"X7";
    // A final that names athletes of its own event, and the list on screen.
    const int fin = doc.m_events[third].m_rounds[0].AddFlight(FlightCombinedFinal);
    CTSFlight& combined = doc.m_events[third].m_rounds[0].m_flights[fin];
    combined.m_orderList.Add(MakeAthleteRef(third, 0, 0, 1));
    doc.m_orderList.SetSize(2);
    doc.m_orderList[0] = MakeAthleteRef(third, 0, 0, 1);
    doc.m_orderList[1] = MakeAthleteRef(second, 0, 0, 0);

    // The third event moves from index 2 to 1, so references to it must have their event part
    // lowered by one, both in the flight's own list and in the document's. A reference into the
    // deleted event becomes -1 and its entry stays, so the list keeps its length.
    doc.DeleteEvent(second);
    ASSERT_EQ(doc.m_events.GetSize(), 2);
    const int ref = doc.m_events[1].m_rounds[0].m_flights[fin].m_orderList[0];
    EXPECT_EQ(AthleteRefEvent(ref), 1);
    EXPECT_EQ(doc.GetAthlete(ref).m_strID, u"X7");
    EXPECT_EQ(doc.GetAthlete(doc.m_orderList[0]).m_strID, u"X7");
    EXPECT_EQ(doc.m_orderList[1], -1);  // it named the deleted event
}

TEST(OrderDocument, EventsAddedAndDeleted) {
    CTarsionDoc doc;
    EXPECT_EQ(doc.m_nCurrentAttempt, 1);
    EXPECT_EQ(doc.m_bRebuildOrder, 1);
    EXPECT_EQ(doc.m_bAliveGroupChange, 1);
    EXPECT_EQ(doc.m_nNewFlightIndex, -1);
    EXPECT_EQ(doc.AddEvent(4, 1, 1), 0);
    EXPECT_EQ(doc.AddEvent(4, 1, 1), 1);  // the caller tests for an existing number
    EXPECT_EQ(doc.AddEvent(6, 2, 3), 2);
    // The back pointers are checked after three additions because a growing array may move its
    // events, and a round must still point at the event that holds it now.
    for (int e = 0; e < 3; ++e) EXPECT_EQ(doc.m_events[e].m_rounds[0].m_pOwner, &doc.m_events[e]);
    doc.DeleteEvent(1);
    EXPECT_EQ(doc.m_events[1].m_nNumber, 6);
    // Two events are left, so index 5 is out of range and must throw rather than delete something
    // else.
    EXPECT_THROW(doc.DeleteEvent(5), CInvalidArgException);

    TestStore store;
    // The expected flag for rulebooks 0 to 3, by index. It changes only when UpdateRulebookFlag is
    // called after the rulebook is set.
    const int flags[] = {1, 0, 0, 1};
    for (int rulebook = 0; rulebook < 4; ++rulebook) {
        store.SetRulebook(rulebook);
        doc.UpdateRulebookFlag();
        EXPECT_EQ(doc.m_bRulebookFlag, flags[rulebook]) << rulebook;
    }
}

TEST(OrderDocument, RemovedRoundOrFlightLeavesReferencesOnTheirAthletes) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(1, "Shot", EventTypeShotPut).Athlete("1", "A").Flight(2).Athlete("2", "B").Athlete("3", "C");
    b.Flight(FlightCombinedFinal);
    CTSRound& round = doc.m_events[0].m_rounds[0];
    round.m_flights[2].m_orderList.Add(MakeAthleteRef(0, 0, 1, 1));
    round.m_flights[2].m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
    round.RemoveFlight(0);
    // Removing the flight and mending the references are two steps, and the second needs the index
    // the flight had. Athlete C goes from flight index 1 to 0, while the reference to A, whose
    // flight is gone, becomes -1.
    doc.FixAthleteRefs(0, 0, 0);
    const CSortedArray<int>& list = doc.m_events[0].m_rounds[0].m_flights[1].m_orderList;
    EXPECT_EQ(doc.GetAthlete(list[0]).m_strID, u"3");
    EXPECT_EQ(list[1], -1);
    doc.m_events[0].AddRound(0, 1);  // round 0 sorts last: the first round keeps index 0
    doc.m_orderList.Add(MakeAthleteRef(0, 1, 0, 0));
    doc.m_orderList.Add(MakeAthleteRef(0, 0, 0, 1));
    doc.m_events[0].RemoveRound(0);
    // A flight index of -1 means that the whole round went. The reference into round index 1 drops
    // to 0, and the one into the removed round becomes -1.
    doc.FixAthleteRefs(0, 0, -1);
    EXPECT_EQ(doc.m_orderList[0], MakeAthleteRef(0, 0, 0, 0));
    EXPECT_EQ(doc.m_orderList[1], -1);
}

// A round or flight that sorts in front of existing ones moves them up one
// index: references made before still name the same athletes afterwards.
TEST(OrderDocument, InsertedRoundOrFlightLeavesReferencesOnTheirAthletes) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(1, "Shot", EventTypeShotPut, 2, 3).Athlete("1", "A").Flight(5).Athlete("2", "B").Athlete("3", "C");
    b.Flight(FlightCombinedFinal);
    // Names are compared instead of packed references, because the numbers are meant to change
    // while the athletes stay the same.
    auto name = [&doc](int ref) { return ToUtf8(doc.GetAthlete(ref).m_strID); };
    CTSRound* round = &doc.m_events[0].m_rounds[0];
    round->m_flights[2].m_orderList.Add(MakeAthleteRef(0, 0, 1, 1));
    round->m_flights[2].m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
    doc.m_orderList.Add(MakeAthleteRef(0, 0, 1, 0));
    // The document has no event at index 1, so this entry is only compared as a number and is not
    // looked up.
    doc.m_checkInList.Add(MakeAthleteRef(1, 0, 0, 0));  // another event: untouched

    const int f = round->AddFlight(4);  // between flights 3 and 5
    ASSERT_EQ(f, 1);
    // Flight 5 moves from index 1 to 2 and the final from 2 to 3. The references are raised only
    // after the insertion, using the index that AddFlight returned.
    doc.FixAthleteRefsAfterInsert(0, 0, f);
    const CSortedArray<int>& list = round->m_flights[3].m_orderList;
    EXPECT_EQ(name(list[0]), "3");
    EXPECT_EQ(name(list[1]), "1");
    EXPECT_EQ(name(doc.m_orderList[0]), "2");
    EXPECT_EQ(doc.m_checkInList[0], MakeAthleteRef(1, 0, 0, 0));

    const int r = doc.m_events[0].AddRound(1, 1);  // round 1 sorts before round 2
    ASSERT_EQ(r, 0);
    doc.FixAthleteRefsAfterInsert(0, r, -1);
    // The pointer must be fetched again: round 2 now sits at index 1, and adding a round may have
    // moved the array.
    round = &doc.m_events[0].m_rounds[1];
    EXPECT_EQ(round->m_nNumber, 2);
    EXPECT_EQ(name(round->m_flights[3].m_orderList[0]), "3");
    EXPECT_EQ(name(round->m_flights[3].m_orderList[1]), "1");
    EXPECT_EQ(name(doc.m_orderList[0]), "2");
    EXPECT_EQ(doc.m_bRebuildOrder, 1);
}

}  // namespace
