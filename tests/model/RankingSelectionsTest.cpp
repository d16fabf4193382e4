// Selections and counts of a flight: filtered athlete lists, the final
// order, whether marks exist, the end of the preliminaries, the reorder
// point and qualification.
#include <gtest/gtest.h>

#include <vector>

#include "Fixture.h"
#include "OrderMeet.h"

namespace {

// The same array is reused for all four kinds and starts filled with 0, which reads as a reference
// to athlete 0. An entry the builder failed to overwrite would therefore show up as a false
// athlete 0 instead of passing as empty.
TEST(RankingSelections, FilteredListsEndWithEmptyEntries) {
    OrderMeet m(EventTypeShotPut, 4);
    m.At(1).m_nStatus = StatusQualified;
    m.At(2).m_nStatus = StatusNotCheckedIn;
    CSortedArray<int> refs;
    refs.SetSize(4);
    for (int i = 0; i < 4; ++i) refs[i] = 0;  // what an earlier, longer list left
    struct Case {
        int kind;
        std::vector<int> athletes;
    };
    const std::vector<Case> cases = {
        {ViewAll, {0, 1, 2, 3}}, {ViewActive, {0, 3, -1, -1}}, {ViewQualified, {1, -1, -1, -1}}, {ViewAlive, {-1, -1, -1, -1}}};
    for (const Case& c : cases) {
        m.Flight().BuildAthleteRefs(refs, EventTypeShotPut, 4, true, c.kind, &m.doc, 0, 0, 0, false);
        std::vector<int> got;
        // The sign has to be tested before the mask, since -1 & 0xFF is 255 and an empty entry
        // would look like athlete 255.
        for (int i = 0; i < 4; ++i) got.push_back(refs[i] < 0 ? -1 : refs[i] & 0xFF);
        EXPECT_EQ(got, c.athletes) << c.kind;
        EXPECT_EQ(CountFlightAthletes(&m.doc, 0, 0, 0, c.kind), c.kind == ViewAll ? 4 : c.kind == ViewActive ? 2 : c.kind == ViewQualified ? 1 : 0);
    }
    EXPECT_EQ(refs.GetSize(), 4);
    CSortedArray<int> small;
    small.SetSize(2);
    // The array must already hold as many entries as the count passed in: 2 entries for 4 athletes
    // throws, so callers size the list first.
    EXPECT_THROW(m.Flight().BuildAthleteRefs(small, EventTypeShotPut, 4, false, ViewAll, &m.doc, 0, 0, 0, false),
                 CInvalidArgException);
}

// The helper rebuilds the list from the flight's current state, so each change of phase, marks or
// reorder flag shows only after another BuildOrder.
TEST(RankingSelections, FinalOrderOfAFlightInItsFinalPhase) {
    RecordingSink sink;
    OrderMeet m(EventTypeJavelinThrow, 4);
    CHorizontalEvent& h = m.Flight().m_horizontal;
    h.m_nQualifyAttempts = 3;
    h.m_nFinalAttempts = 3;
    h.m_nAthletesToFinal = 3;
    m.Marks(0, {60.0, 61.0, 62.0});
    m.Marks(1, {70.0, MarkFoul, MarkFoul});
    m.Marks(2, {55.0, 56.0, 57.0});
    m.Marks(3, {65.0, 64.0, 63.0});
    m.BuildOrder();
    EXPECT_EQ(m.Order(), (std::vector<int>{0, 1, 2, 3}));  // preliminaries: the start order
    h.m_bFinalPhase = 1;
    m.BuildOrder();
    // The bests are 62, 70, 57 and 65. The top three go through and start worst first: 62 (athlete
    // 0), 65 (athlete 3), 70 (athlete 1). Athlete 2 drops out and leaves an empty entry.
    EXPECT_EQ(m.Order(), (std::vector<int>{0, 3, 1, -1}));
    // Fifth round: the finalists' best over five marks, worst first.
    m.Marks(0, {60.0, 61.0, 62.0, 75.0, 60.0});
    m.Marks(1, {70.0, MarkFoul, MarkFoul, 60.0, 60.0});
    m.Marks(3, {65.0, 64.0, 63.0, 62.0, 61.0});
    // Athlete 2 still has three marks, but is not a finalist and does not hold the reorder back.
    EXPECT_TRUE(m.doc.IsReorderPoint(0, 0, 0));
    m.Flight().m_bReorderAfter5 = 1;
    m.BuildOrder();
    // The bests are now 75, 70 and 65, so athlete 0 moves from first to last after its 75.
    EXPECT_EQ(m.Order(), (std::vector<int>{3, 1, 0, -1}));
    EXPECT_TRUE(sink.m_keys.empty());
}

TEST(RankingSelections, ReorderPoint) {
    OrderMeet m(EventTypeLongJump, 3);
    m.Flight().m_horizontal.m_nQualifyAttempts = 3;
    // Four marks each is one round past the three qualifying attempts, so only the phase flag
    // keeps the first check false.
    for (int i = 0; i < 3; ++i) m.Marks(i, {7.0, 7.1, 7.2, 7.3});
    m.BuildOrder();
    EXPECT_FALSE(m.doc.IsReorderPoint(0, 0, 0));  // not in the final yet
    m.Flight().m_horizontal.m_bFinalPhase = 1;
    EXPECT_TRUE(m.doc.IsReorderPoint(0, 0, 0));
    m.AddMark(1, 7.4);
    // Athlete 1 has five marks and the others four: the round is not complete for everyone.
    EXPECT_FALSE(m.doc.IsReorderPoint(0, 0, 0));
    // Athletes put into the final by hand are the ones looked at.
    m.Flight().m_orderList.Add(MakeAthleteRef(0, 0, 0, 1));
    // With the flight's own list naming only athlete 1, the four marks of the others no longer
    // count against the five.
    EXPECT_TRUE(m.doc.IsReorderPoint(0, 0, 0));
}

TEST(RankingSelections, MarksEntered) {
    OrderMeet m(EventTypeHighJump, 2);
    m.Heights({1.5, 1.6});
    m.Jumps(1, {"PPP"});
    m.BuildOrder();
    EXPECT_FALSE(m.doc.HasMarksEntered(0, 0, 0, -1, false));
    // The last argument decides whether passes count as marks. Athlete 1 has nothing but passes
    // here, so the answer changes with it.
    EXPECT_TRUE(m.doc.HasMarksEntered(0, 0, 0, -1, true));
    m.Jumps(1, {"PPP", "XO"});
    EXPECT_TRUE(m.doc.HasMarksEntered(0, 0, 0, -1, false));
    EXPECT_FALSE(m.doc.HasMarksEntered(0, 0, 0, 1, true));  // the only one skipped
    m.Round().m_nType = EventTypeLongJump;
    EXPECT_TRUE(m.doc.HasMarksEntered(0, 0, 0, -1, false));
    // A list shorter than the flight (an athlete just added) is read to its end.
    m.doc.m_orderList.SetSize(1);
    // The one entry left is athlete 0, who has no marks; athlete 1's marks lie beyond the end of
    // the list.
    EXPECT_FALSE(m.doc.HasMarksEntered(0, 0, 0, -1, false));
}

TEST(RankingSelections, PreliminaryAttemptsAndTheirFill) {
    OrderMeet m(EventTypeHammerThrow, 3);
    m.Flight().m_horizontal.m_nQualifyAttempts = 3;
    m.Marks(0, {60.0, 61.0, 62.0});
    m.Marks(1, {60.0, MarkFoul});
    m.At(2).m_nStatus = StatusNotCheckedIn;
    m.BuildOrder();
    // Athlete 1 has two of three marks and holds up the end. Athlete 2 has none, but is not
    // checked in and is not waited for.
    EXPECT_FALSE(m.doc.CompletePrelimAttempts(0, 0, 0, 3, false));
    EXPECT_EQ(m.At(1).m_marks.GetSize(), 2);
    // The last argument turns the question into a fill: missing attempts are added as MarkNoMark
    // and the answer becomes true. The call before it must leave the marks alone.
    EXPECT_TRUE(m.doc.CompletePrelimAttempts(0, 0, 0, 3, true));
    ASSERT_EQ(m.At(1).m_marks.GetSize(), 3);
    EXPECT_EQ(m.At(1).m_marks[2].m_dMark, MarkNoMark);
    EXPECT_EQ(m.At(2).m_marks.GetSize(), 0);
    // A list shorter than the flight, with an empty entry, is read to its end.
    m.Marks(0, {60.0});
    m.Marks(1, {60.0});
    m.doc.m_orderList.SetSize(2);
    m.doc.m_orderList[0] = -1;
    EXPECT_FALSE(m.doc.CompletePrelimAttempts(0, 0, 0, 3, false));
    EXPECT_TRUE(m.doc.CompletePrelimAttempts(0, 0, 0, 3, true));
    EXPECT_EQ(m.At(0).m_marks.GetSize(), 1);  // its entry is empty: not walked
    EXPECT_EQ(m.At(1).m_marks.GetSize(), 3);
}

TEST(RankingSelections, CombinedFinalLooksAtEveryOtherFlight) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(9, "Discus", EventTypeDiscusThrow).Athlete("1", "A", "", "", {50.0, 51.0});
    b.Flight(2).Athlete("2", "B", "", "", {52.0, 53.0, 54.0});
    b.CurrentFlight().m_upSlots[UpSlotUp] = 0;
    b.Flight(FlightCombinedFinal);
    CTSRound& round = b.Round();
    for (int i = 0; i < round.m_flights.GetSize(); ++i) round.m_flights[i].m_horizontal.m_nQualifyAttempts = 3;
    // The flight asked about is the combined final at index 2, yet the answer comes from the
    // others: flight 0 has two of three marks, flight 1 has all three.
    EXPECT_FALSE(doc.CompletePrelimAttempts(0, 0, 2, 0, false));
    EXPECT_TRUE(doc.CompletePrelimAttempts(0, 0, 2, 0, true));
    EXPECT_EQ(round.m_flights[0].m_athletes[0].m_marks.GetSize(), 3);
    // Filling also clears who is up. A slot that was set becomes UpNobody, while one never set
    // stays UpNone.
    EXPECT_EQ(round.m_flights[1].m_upSlots[UpSlotUp], UpNobody);
    EXPECT_EQ(round.m_flights[1].m_upSlots[UpSlotOnDeck], UpNone);
    EXPECT_EQ(doc.FindFlightIndex(2, 0, 0, 0, false), 0);
    EXPECT_EQ(doc.FindFlightIndex(-1, 0, 0, FlightCombinedFinal, true), 2);
    EXPECT_EQ(doc.FindFlightIndex(2, 0, 0, FlightCombinedFinal, true), -1);
}

// A combined final whose list names more finalists than it holds records
// for: the list is built from the records it holds, the rest empty.
TEST(RankingSelections, CombinedFinalListLongerThanItsRecords) {
    TestStore store;
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(9, "Discus", EventTypeDiscusThrow).Athlete("1", "A", "", "", {50.0}).Athlete("2", "B", "", "", {52.0});
    b.Flight(FlightCombinedFinal).Athlete("2", "B", "", "", {52.0, 53.0});
    CTSFlight& final = b.CurrentFlight();
    final.m_horizontal.m_nQualifyAttempts = 1;
    final.m_horizontal.m_nFinalAttempts = 2;
    final.m_horizontal.m_bFinalPhase = 1;
    // The entries name athletes 0, 1, 0, 1, but the flight holds one record, index 0. The count of
    // 4 follows this list, not the records.
    for (int i = 0; i < 4; ++i) final.m_orderList.Add(MakeAthleteRef(0, 0, 0, i % 2));
    const int n = final.GetAthleteCount(ViewAll);
    ASSERT_EQ(n, 4);
    for (bool reorder : {false, true}) {
        CSortedArray<int> refs;
        refs.SetSize(n);
        ASSERT_NO_THROW(final.BuildAthleteRefs(refs, EventTypeDiscusThrow, n, true, ViewAll, &doc, 0, 0, 1, reorder));
        std::vector<int> got;
        for (int i = 0; i < n; ++i) got.push_back(refs[i] < 0 ? -1 : refs[i] & 0xFF);
        // Athlete 0 is named twice but listed once, and the references to athlete 1 have no record
        // behind them, so three entries stay empty.
        EXPECT_EQ(got, (std::vector<int>{0, -1, -1, -1})) << reorder;
    }
}

TEST(RankingSelections, QualificationByMarkOrHeight) {
    OrderMeet m(EventTypeLongJump, 1);
    CTSFlight& f = m.Flight();
    f.m_horizontal.m_nFinalAttempts = 3;
    f.m_qualifyingMark.m_dMark = 7.60;
    m.Marks(0, {7.40, 7.5999999});  // shows as 7.60 and reaches it
    m.doc.UpdateQualification(0, 0, 0, 0);
    EXPECT_EQ(m.At(0).m_nStatus, StatusCheckedIn);  // the flag is off: unchanged
    f.m_bQualifyingMark = 1;
    m.doc.UpdateQualification(0, 0, 0, 0);
    EXPECT_EQ(m.At(0).m_nStatus, StatusQualified);
    m.Marks(0, {7.40, 7.59, MarkFoul});
    m.doc.UpdateQualification(0, 0, 0, 0);
    // All three attempts are used and the best is 7.59, short of 7.60, so the earlier qualified
    // status gives way to finished.
    EXPECT_EQ(m.At(0).m_nStatus, StatusFinished);
    // No-shows, suspended and retired athletes are left as they are.
    for (int status : {StatusNotCheckedIn, StatusSuspended, StatusRetired}) {
        m.At(0).m_nStatus = status;
        // 8.00 is well past 7.60, so only the status can be what keeps the athlete from
        // qualifying.
        m.Marks(0, {8.00});
        m.doc.UpdateQualification(0, 0, 0, 0);
        EXPECT_EQ(m.At(0).m_nStatus, status);
    }

    OrderMeet v(EventTypeHighJump, 1);
    v.Heights({2.10, 2.15, 2.20});
    v.Flight().m_bQualifyingMark = 1;
    v.Flight().m_qualifyingMark.m_dMark = 2.15;
    // The second record is a make at 2.15 on the second attempt. In a vertical event the bar
    // height cleared is compared with the qualifying mark, and the earlier miss does not matter.
    v.Jumps(0, {"O", "XO"});
    v.doc.UpdateQualification(0, 0, 0, 0);
    EXPECT_EQ(v.At(0).m_nStatus, StatusQualified);
}

}  // namespace
