// Athletes and marks: the attempt predicates of vertical events, best
// marks, who competes in a final, and copies.
#include <gtest/gtest.h>

#include "tests/support/Meet.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStore.h"

namespace {

// The document dies when this function returns, so the copy's owner is cleared rather than left
// pointing into a destroyed flight.
CAthlete Vertical(std::initializer_list<const char*> heights) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(1, "HJ", EventTypeHighJump).Jumper("1", "A", "", "", heights);
    CAthlete a = b.LastAthlete();
    a.m_pOwner = nullptr;
    return a;
}

}  // namespace

// Count-back takes the attempts at the best height and the misses up to and including it. For XO,
// XXO, X the best index is 1, with 3 attempts there and 1 + 2 = 3 misses; the later X is not
// counted. X- followed by XX makes three misses in a row across two heights.
TEST(Athlete, CountBackAndMissRuns) {
    const struct {
        std::initializer_list<const char*> heights;
        bool cleared;
        int best, attempts, misses;
        bool threeInRow;
    } cases[] = {
        {{"O", "XO", "XXX"}, true, 1, 2, 1, true},
        {{"X-", "XX"}, false, 0, 0, 0, true},  // passes do not break the run
        {{"XO", "XXO", "X"}, true, 1, 3, 3, false},
        {{}, false, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        CAthlete a = Vertical(c.heights);
        // Starting at -1 shows that the calls write their outputs even when nothing was cleared,
        // where 0 is expected.
        int best = -1, attempts = -1, misses = -1;
        EXPECT_EQ(a.GetBestHeightIndex(&best), c.cleared);
        EXPECT_EQ(best, c.best);
        a.GetCountBackValues(&attempts, &misses);
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(misses, c.misses);
        EXPECT_EQ(a.HasThreeMissesInRow(), c.threeInRow);
    }
    CAthlete a = Vertical({"-", "XO"});
    EXPECT_FALSE(a.HasAttemptCode(0, AttemptPass, 3));  // only the third slot counts for a pass
    a.m_marks[0].m_nAttempts[2] = AttemptPass;
    EXPECT_TRUE(a.HasAttemptCode(0, AttemptPass, 3));
    // XO has its make in the second slot, so asking with 2 finds it and asking with 1 does not. An
    // index past the recorded heights gives false, or 0 attempts, instead of failing.
    EXPECT_TRUE(a.HasAttemptCode(1, AttemptMake, 2));
    EXPECT_FALSE(a.HasAttemptCode(1, AttemptMake, 1));
    EXPECT_FALSE(a.HasAttemptCode(5, AttemptMiss, 3));
    EXPECT_EQ(a.GetAttemptsAt(1), 2);
    EXPECT_EQ(a.GetAttemptsAt(9), 0);
}

// Two marks are asked for as four: the list is padded with two zeros, and the foul sorts behind
// them.
TEST(Athlete, BestMarksPadAndSortPositiveFirst) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(1, "LJ").Athlete("1", "A", "", "", {7.10, MarkFoul});
    CSortedArray<double> best;
    b.LastAthlete().GetBestMarks(4, best);
    ASSERT_EQ(best.GetSize(), 4);
    EXPECT_DOUBLE_EQ(best[0], 7.10);
    EXPECT_EQ(best[1], 0.0);
    EXPECT_EQ(best[2], 0.0);
    EXPECT_EQ(best[3], MarkFoul);

    double x = 6.0, y = 7.0, pass = MarkPass, foul = MarkFoul, zero = 0.0;
    // Direction 1 puts the larger mark first, so 6.0 against 7.0 gives 1, and direction 2 turns
    // that round. A pass and a foul rank as equal.
    EXPECT_EQ(CompareMarkDoubles(&x, &y, 1, nullptr), 1);
    EXPECT_EQ(CompareMarkDoubles(&x, &y, 2, nullptr), -1);
    EXPECT_EQ(CompareMarkDoubles(&pass, &foul, 1, nullptr), 0);
    EXPECT_EQ(CompareMarkDoubles(&zero, &foul, 1, nullptr), -1);
    EXPECT_EQ(CompareMarkDoubles(&zero, &x, 1, nullptr), 1);
}

TEST(Athlete, OnlyFinalistsCompeteInTheFinalPhase) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(1, "LJ").Athlete("1", "Finalist").Athlete("2", "Out");
    CTSFlight& f = b.CurrentFlight();
    f.m_horizontal.m_nQualifyAttempts = 3;
    f.m_horizontal.m_nFinalAttempts = 3;
    EXPECT_TRUE(f.m_athletes[1].IsCompeting());  // preliminary phase
    f.m_horizontal.m_bFinalPhase = 1;
    f.m_orderList.Add(AthleteRefEmpty);  // empty entries name nobody
    // Only athlete 0 is listed, so once the final phase is on, athlete 1 stops competing although
    // the status has not changed.
    f.m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
    EXPECT_TRUE(f.m_athletes[0].IsCompeting());
    EXPECT_FALSE(f.m_athletes[1].IsCompeting());
    EXPECT_EQ(f.GetAthleteCount(1), 1);

    const int statuses[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 42};
    const bool competing[] = {false, true, true, false, false, false, false, true, false, true};
    // Without an owner there is no phase to ask about, so the status alone decides. An unknown
    // status such as 42 counts as competing.
    CAthlete loose;
    for (int i = 0; i < 10; ++i) {
        loose.m_nStatus = statuses[i];
        EXPECT_EQ(loose.IsCompeting(), competing[i]) << statuses[i];
    }
}

// Assignment copies the fields but replaces the owner only when the source has one, so a keeps f1
// after a = b and moves to f2 after a = c. CopyFrom leaves the owner alone even then.
TEST(Athlete, AssignmentTakesOnlyARealOwner) {
    CTSFlight f1, f2;
    CAthlete a(&f1), b(nullptr), c(&f2);
    b.m_strID = u"77";
    a = b;
    EXPECT_EQ(a.m_pOwner, &f1);
    EXPECT_EQ(a.m_strID, u"77");
    a = c;
    EXPECT_EQ(a.m_pOwner, &f2);
    CAthlete d(&f1);
    d.CopyFrom(c);
    EXPECT_EQ(d.m_pOwner, &f1);
    EXPECT_EQ(a.m_suspensionStart, DefaultRecordTime(-1));
    EXPECT_EQ(a.m_suspensionStart.GetYear(), 1980);
}

TEST(Athlete, NamesCompareThroughTheDocument) {
    CTarsionDoc doc;
    MeetBuilder(doc).Event(1, "LJ").Athlete("1", "smith", "Bo").Athlete("2", "Smith", "Al").Athlete("3", "Adams");
    AthleteRef r0 = MakeAthleteRef(0, 0, 0, 0), r1 = MakeAthleteRef(0, 0, 0, 1), r2 = MakeAthleteRef(0, 0, 0, 2);
    // Letter case is ignored: smith and Smith tie, and Bo then sorts after Al.
    EXPECT_GT(CompareAthleteNames(&r0, &r1, 0, &doc), 0);  // same last name, first names decide
    EXPECT_LT(CompareAthleteNames(&r2, &r0, 0, &doc), 0);
}
