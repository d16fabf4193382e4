// Events, rounds and flights: sorted insertion, copies that re-link their
// owners and own their mutexes, the limits of the athlete reference.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/Meet.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStore.h"

namespace {

std::vector<int> RoundNumbers(const CTSEvent& e) {
    std::vector<int> out;
    for (const CTSRound& r : e.m_rounds) out.push_back(r.m_nNumber);
    return out;
}

// Checks the owner pointers at all three levels by address: rounds to the event, flights to the
// round, athletes to the flight. The loops must take references, since an element copied by value
// would have an address of its own and the comparison would mean nothing.
void ExpectLinked(const CTSEvent& e) {
    for (const CTSRound& r : e.m_rounds) {
        EXPECT_EQ(r.m_pOwner, &e);
        for (const CTSFlight& f : r.m_flights) {
            EXPECT_EQ(f.m_pOwner, &r);
            for (const CAthlete& a : f.m_athletes) EXPECT_EQ(a.m_pOwner, &f);
        }
    }
}

}  // namespace

TEST(Records, RoundsSortByNumberWithZeroLastAndNewEqualsInFront) {
    CTSEvent e(5);
    e.AddRound(2, 1);
    e.AddRound(0, 1);
    e.AddRound(1, 1);
    EXPECT_EQ(RoundNumbers(e), (std::vector<int>{1, 2, 0}));
    // The name marks the existing round 1. After a second round 1 is added, the new one reports
    // index 0 and the marked one must be found at index 1.
    e.m_rounds[0].m_strName = u"first one";
    EXPECT_EQ(e.AddRound(1, 3), 0);  // in front of the equal round
    EXPECT_EQ(e.m_rounds[1].m_strName, u"first one");
    // The second argument of AddRound became the number of the new round's first flight.
    EXPECT_EQ(e.m_rounds[0].m_flights[0].m_nNumber, 3);
    // The insertion in front moved the later rounds along, so their flights must point to the
    // rounds at their new places.
    ExpectLinked(e);
}

TEST(Records, CopiesRelinkOwnersAndHaveTheirOwnMutex) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(1, "Shot", EventTypeShotPut).Athlete("1", "A").Athlete("2", "B").Flight(2).Athlete("3", "C");
    CTSEvent& src = b.EventRec();
    src.Touch();

    CTSEvent copy(src);
    // The tick is not copied, and SameRecord still holds without it.
    EXPECT_EQ(copy.m_dwTick, 0u);
    EXPECT_TRUE(copy.SameRecord(src));
    ExpectLinked(copy);
    ExpectLinked(src);
    // The mutexes are separate: the source's is held while the copy's is taken.
    ASSERT_TRUE(src.m_rounds[0].m_flights[0].m_mutex.Lock(0));
    // The attempt runs on a second thread because a mutex that lets its holder lock again would
    // succeed here even if both records shared it. The join comes before the source is unlocked;
    // otherwise a shared mutex could pass too.
    std::atomic<bool> got{false};
    std::thread t([&] {
        got = copy.m_rounds[0].m_flights[0].m_mutex.Lock(0);
        if (got) copy.m_rounds[0].m_flights[0].m_mutex.Unlock();
    });
    t.join();
    EXPECT_TRUE(got);
    src.m_rounds[0].m_flights[0].m_mutex.Unlock();

    // A copied round stays attached to the source's event, while its flights and athletes must
    // point into the copy.
    CTSRound round(src.m_rounds[0]);
    EXPECT_EQ(round.m_pOwner, &src);
    for (const CTSFlight& f : round.m_flights) {
        EXPECT_EQ(f.m_pOwner, &round);
        for (const CAthlete& a : f.m_athletes) EXPECT_EQ(a.m_pOwner, &f);
    }

    // Assignment keeps the target's tick and takes a null owner as none.
    CTSEvent target(9);
    target.m_dwTick = 77;
    target = src;
    EXPECT_EQ(target.m_dwTick, 77u);
    ExpectLinked(target);
    // This flight has no owner, so assigning it must leave the target attached to its round.
    CTSFlight loose;
    CTSFlight placed(&src.m_rounds[0], 4);
    placed = loose;
    EXPECT_EQ(placed.m_pOwner, &src.m_rounds[0]);
}

TEST(Records, CombinedFinalCountsItsOrderListAndCopiesOwnTheirAthletes) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(1, "Javelin", EventTypeJavelinThrow).Flight(FlightCombinedFinal);
    b.Athlete("1", "A").Athlete("2", "B").Athlete("3", "C");
    CTSFlight& final = b.CurrentFlight();
    // The order list names two of the three athletes, and the count follows the list: 2, not 3.
    final.m_orderList.Add(MakeAthleteRef(0, 0, 0, 1));
    final.m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
    EXPECT_EQ(final.GetAthleteCount(0), 2);

    CTSFlight copy(final);
    for (const CAthlete& a : copy.m_athletes) EXPECT_EQ(a.m_pOwner, &copy);
}

TEST(Records, LimitsOfTheAthleteReferenceAreRefused) {
    CTSFlight f;
    // Each call returns the index of the new athlete. Once the flight is full the call gives -1
    // and the array keeps its size.
    for (int i = 0; i < MaxAthletes; ++i) ASSERT_EQ(f.AddAthlete(), i);
    EXPECT_EQ(f.AddAthlete(), -1);
    EXPECT_EQ(f.m_athletes.GetSize(), MaxAthletes);

    CTSRound r;
    // Starting at 1 leaves exactly one free place. Number 999 takes it, and the next call finds
    // the round full.
    for (int i = 1; i < MaxFlights; ++i) ASSERT_GE(r.AddFlight(i), 0);
    ASSERT_EQ(r.GetFlightCount(), MaxFlights - 1);
    EXPECT_GE(r.AddFlight(999), 0);
    EXPECT_EQ(r.AddFlight(1000), -1);

    CTSEvent e;
    for (int i = 1; i <= MaxRounds; ++i) ASSERT_GE(e.AddRound(i, 1), 0);
    EXPECT_EQ(e.AddRound(17, 1), -1);
    EXPECT_EQ(e.GetRoundCount(), MaxRounds);
}

TEST(Records, AthleteReferencesPackAndUnpackUnsigned) {
    // Event 2048 sets the top bit of the 32-bit reference (2048 << 20), so unpacking with a sign
    // would give a negative event. The last case sets every bit but the lowest and must still
    // differ from the empty reference.
    const struct {
        int event, round, flight, athlete;
    } cases[] = {{0, 0, 0, 0}, {3, 15, 255, 254}, {2048, 1, 2, 3}, {4095, 15, 255, 254}};
    for (const auto& c : cases) {
        const AthleteRef ref = MakeAthleteRef(c.event, c.round, c.flight, c.athlete);
        EXPECT_NE(ref, AthleteRefEmpty);
        EXPECT_EQ(AthleteRefEvent(ref), c.event);
        EXPECT_EQ(AthleteRefRound(ref), c.round);
        EXPECT_EQ(AthleteRefFlight(ref), c.flight);
        EXPECT_EQ(AthleteRefAthlete(ref), c.athlete);
    }
    // Packing and unpacking would agree under any layout, so this fixes the positions of the
    // fields.
    EXPECT_EQ(MakeAthleteRef(1, 2, 3, 4), (1 << 20) | (2 << 16) | (3 << 8) | 4);
}

TEST(Document, EventsAreAddedAndDeletedWithOwnersKept) {
    CTarsionDoc doc;
    EXPECT_EQ(doc.AddEvent(10, 1, 1), 0);
    // An equal event goes behind the existing one, whereas AddRound puts an equal round in front.
    EXPECT_EQ(doc.AddEvent(10, 1, 1), 1);  // same number twice is the callers' check
    EXPECT_EQ(doc.AddEvent(30, 1, 1), 2);
    for (const CTSEvent& e : doc.m_events) ExpectLinked(e);
    // Deletes by index, not number: one event 10 stays and event 30 moves from index 2 to 1.
    doc.DeleteEvent(1);
    ASSERT_EQ(doc.m_events.GetSize(), 2);
    EXPECT_EQ(doc.m_events[1].m_nNumber, 30);
    for (const CTSEvent& e : doc.m_events) ExpectLinked(e);
    // Two events are left, so index 2 is the first one past the end.
    EXPECT_THROW(doc.DeleteEvent(2), CInvalidArgException);

    CEventInfo info;
    info.m_nEvent = 30;
    info.m_nRound = 1;
    info.m_nFlight = 1;
    // The start values are no valid indices, so a result left unwritten would show.
    int e = -5, r = -5, f = -5;
    doc.FindIndicesByNumbers(info, &e, &r, &f);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(f, 0);
    // The probe carries only a number and no rounds; the result must be the document's own
    // element, hence the comparison of addresses.
    CTSEvent probe(30);
    EXPECT_EQ(FindSameEvent(doc.m_events, probe), &doc.m_events[1]);
}

TEST(Document, NewDocumentStateAndRulebookFlag) {
    TestStore store;
    CTarsionDoc doc;
    EXPECT_EQ(doc.m_nCurrentAttempt, 1);
    EXPECT_EQ(doc.m_bRebuildOrder, 1);
    EXPECT_EQ(doc.m_bAliveGroupChange, 1);
    EXPECT_EQ(doc.m_nNewFlightIndex, -1);
    EXPECT_EQ(doc.m_nStatusAthlete, -1);
    EXPECT_EQ(doc.m_nQueuedRow, -1);
    // Indexed by rulebook. One document goes through all four, so the flag must be cleared at 1
    // and set again at 3, not just set once.
    const int expected[] = {1, 0, 0, 1};
    for (int rulebook = 0; rulebook < 4; ++rulebook) {
        store.SetRulebook(rulebook);
        doc.UpdateRulebookFlag();
        EXPECT_EQ(doc.m_bRulebookFlag, expected[rulebook]) << rulebook;
    }
}
