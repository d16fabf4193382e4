// Standings as officials publish them: best marks then the next best,
// heights with count-back, shared places, the final cut with ties under
// each rulebook, the small field, and jump-off results.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Fixture.h"
#include "OrderMeet.h"

namespace {

const std::string Alerts = "\\Strings\\Alerts\\";

// Places of the athletes in index order after a ranking of the whole flight.
std::vector<int> Places(OrderMeet& m, int mode) {
    CSortedArray<int> refs = m.Refs();
    ComputeStandings(refs, refs.GetSize(), mode, m.Round().m_nType, false, &m.doc, m.e, m.r, m.f);
    std::vector<int> out;
    for (int i = 0; i < m.Count(); ++i)
        out.push_back(mode == RankFlight ? m.At(i).m_nFlightPlace : m.At(i).m_nEventPlace);
    return out;
}

int Compare(OrderMeet& m, int a, int b, int mode, bool vertical = false) {
    int ra = MakeAthleteRef(m.e, m.r, m.f, a), rb = MakeAthleteRef(m.e, m.r, m.f, b);
    return vertical ? CompareVerticalStandings(&ra, &rb, mode, &m.doc)
                    : CompareHorizontalStandings(&ra, &rb, mode, &m.doc);
}

TEST(RankingHorizontal, CentimetreCutThenNextBestMarks) {
    OrderMeet m(EventTypeLongJump, 2);
    m.Marks(0, {7.129, 6.50});
    m.Marks(1, {7.121, 6.60});
    EXPECT_EQ(Compare(m, 0, 1, RankEvent), 1);  // both 7.12: 6.60 decides
    m.Flight().m_nMeasureSystem = MeasureEnglish;
    EXPECT_EQ(Compare(m, 0, 1, RankEvent), -1);  // inches compared as stored
    m.Marks(0, {MarkFoul, MarkFoul});
    m.Marks(1, {MarkFoul, MarkPass});
    EXPECT_EQ(Compare(m, 0, 1, RankEvent), 0);
}

TEST(RankingHorizontal, TieRuleByRulebook) {
    TestStore store;
    OrderMeet m(EventTypeTripleJump, 2);
    m.Flight().m_horizontal.m_nQualifyAttempts = 3;
    m.Marks(0, {15.20, 15.00, MarkFoul});
    m.Marks(1, {15.20, 14.90, MarkFoul});
    const struct {
        int rulebook;
        int result;
    } cases[] = {{RulebookNCAA, 0}, {RulebookHighSchool, 0}, {RulebookUSATF, 1}, {RulebookWorldAthletics, 1}};
    for (const auto& c : cases) {
        store.SetRulebook(c.rulebook);
        // Athlete 1 (next best 14.90) is behind unless the rulebook stops at the best.
        EXPECT_EQ(Compare(m, 1, 0, RankTieRule), c.result) << c.rulebook;
    }
}

TEST(RankingHorizontal, SharedPlacesSkipTheNext) {
    OrderMeet m(EventTypeShotPut, 6);
    m.Marks(0, {7.00});
    m.Marks(1, {8.00});
    m.Marks(2, {7.50, 7.00});
    m.Marks(3, {7.50, 7.00});
    m.Marks(4, {MarkFoul});
    m.At(5).m_nStatus = StatusNotCheckedIn;
    m.Flight().m_horizontal.m_nFinalAttempts = 3;
    m.Flight().m_horizontal.m_bFinalPhase = 1;
    EXPECT_EQ(Places(m, RankEvent), (std::vector<int>{4, 1, 2, 2, 0, 0}));
    EXPECT_EQ(m.doc.m_bTieFound, 1);
    // Two athletes without a valid mark are equal but share no place: no tie.
    m.Marks(2, {7.40});
    m.At(5).m_nStatus = StatusCheckedIn;
    m.Marks(5, {MarkFoul});
    EXPECT_EQ(Places(m, RankFlight), (std::vector<int>{4, 1, 3, 2, 0, 0}));
    EXPECT_EQ(m.doc.m_bTieFound, 0);
}

// Tokyo 2020, men's long jump final: Tentoglou and Echevarria both 8.41,
// Tentoglou first on his next best 8.15 against 8.09; Masso third with 8.21.
// The best and next-best marks are the published ones; the other attempts
// here are fouls, which cannot change the order.
TEST(RankingHorizontal, PublishedLongJumpTieBrokenByNextBest) {
    TestStore store;
    for (int rulebook = RulebookNCAA; rulebook <= RulebookHighSchool; ++rulebook) {
        store.SetRulebook(rulebook);
        OrderMeet m(EventTypeLongJump, 3);
        CHorizontalEvent& h = m.Flight().m_horizontal;
        h.m_nQualifyAttempts = 3;
        h.m_nFinalAttempts = 3;
        h.m_nAthletesToFinal = 8;
        h.m_bFinalPhase = 1;
        m.Marks(0, {8.09, MarkFoul, MarkFoul, MarkFoul, 8.41, MarkFoul});  // Echevarria
        m.Marks(1, {8.15, MarkFoul, MarkFoul, MarkFoul, MarkFoul, 8.41});  // Tentoglou
        m.Marks(2, {8.21, MarkFoul, MarkFoul, MarkFoul, MarkFoul, MarkFoul});  // Masso
        EXPECT_EQ(Places(m, RankEvent), (std::vector<int>{2, 1, 3})) << rulebook;
        EXPECT_EQ(m.doc.m_bTieFound, 0);
    }
}

// Tokyo 2020, men's high jump final: Barshim and Tamberi cleared every
// height to 2.37 at the first attempt and failed three times at 2.39: they
// share first place. Nedasekau also cleared 2.37 but with misses on the way
// (third); Woo stopped at 2.35 (fourth).
TEST(RankingVertical, PublishedHighJumpSharedFirstAndCountBack) {
    OrderMeet m(EventTypeHighJump, 4);
    m.Heights({2.19, 2.24, 2.27, 2.30, 2.33, 2.35, 2.37, 2.39});
    m.Jumps(0, {"O", "O", "O", "O", "O", "O", "O", "XXX"});    // Barshim
    m.Jumps(1, {"O", "O", "O", "O", "O", "O", "O", "XXX"});    // Tamberi
    m.Jumps(2, {"O", "O", "O", "XO", "O", "XO", "O", "XXX"});  // Nedasekau
    m.Jumps(3, {"O", "O", "O", "O", "XO", "O", "XXX"});        // Woo
    EXPECT_EQ(Places(m, RankEvent), (std::vector<int>{1, 1, 3, 4}));
    EXPECT_EQ(m.doc.m_bTieFound, 1);
    CSortedArray<int> refs = m.Refs();
    ComputeStandings(refs, 4, RankEvent, EventTypeHighJump, false, &m.doc, 0, 0, 0);
    EXPECT_EQ(refs[2] & 0xFF, 2);
    EXPECT_EQ(refs[3] & 0xFF, 3);
}

TEST(RankingVertical, HeightThenAttemptsThenMisses) {
    OrderMeet m(EventTypePoleVault, 4);
    m.Heights({2.00, 2.05});
    m.Jumps(0, {"O", "O"});
    m.Jumps(1, {"XO", "XXX"});
    m.Jumps(2, {"O", "XXX"});
    m.Jumps(3, {"PPP", "XXX"});  // no height cleared
    EXPECT_EQ(Compare(m, 0, 1, RankEvent, true), -1);  // 2.05 beats 2.00
    EXPECT_EQ(Compare(m, 2, 1, RankEvent, true), -1);  // fewer attempts at 2.00
    m.Jumps(1, {"O", "XXX"});
    m.Jumps(2, {"O", "XXX"});
    EXPECT_EQ(Compare(m, 2, 1, RankEvent, true), 0);
    EXPECT_EQ(Places(m, RankFlight), (std::vector<int>{1, 2, 2, 0}));
    // Both over 2.05 at the first attempt: fewer misses below it decide.
    m.Jumps(1, {"XO", "O"});
    m.Jumps(2, {"O", "O"});
    EXPECT_EQ(Compare(m, 2, 1, RankEvent, true), -1);
}

// Records past the flight's bar heights (a results reply whose header
// listed fewer heights, or a damaged file) name no height: they clear none,
// and the standings, the event places and the qualification still work.
TEST(RankingVertical, RecordsPastTheBarHeightsClearNoHeight) {
    const struct {
        std::initializer_list<double> heights;
        std::vector<std::vector<const char*>> jumps;
        std::vector<int> places;
    } cases[] = {
        // Over 2.05 at the second attempt, then two records past the heights.
        {{2.00, 2.05}, {{"O", "XO", "O", "O"}, {"O", "O"}, {"PPP", "PPP", "O"}}, {2, 1, 0}},
        // A header with no heights: nobody cleared anything.
        {{}, {{"O"}, {"O", "O"}, {}}, {0, 0, 0}},
        // One height: the make past it counts for nothing, the miss below it does.
        {{1.90}, {{"XO", "O"}, {"O", "XO"}, {"XXX", "O"}}, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        OrderMeet m(EventTypeHighJump, 3);
        m.Heights(c.heights);
        for (int i = 0; i < 3; ++i) {
            m.At(i).m_marks.RemoveAll();
            for (const char* text : c.jumps[static_cast<size_t>(i)]) {
                CMark mark;
                for (int s = 0; s < 3 && text[s]; ++s) mark.m_nAttempts[s] = OrderMeet::Code(text[s]);
                m.At(i).m_marks.Add(mark);
            }
        }
        std::vector<int> flightPlaces, eventPlaces;
        ASSERT_NO_THROW(flightPlaces = Places(m, RankFlight));
        ASSERT_NO_THROW(eventPlaces = Places(m, RankEvent));
        EXPECT_EQ(flightPlaces, c.places) << c.heights.size();
        EXPECT_EQ(eventPlaces, c.places) << c.heights.size();
        // A qualifying height the records past the heights would reach.
        m.Flight().m_bQualifyingMark = 1;
        m.Flight().m_qualifyingMark.m_dMark = 1.00;
        for (int i = 0; i < 3; ++i) {
            ASSERT_NO_THROW(m.doc.UpdateQualification(m.e, m.r, m.f, i));
            EXPECT_EQ(m.At(i).m_nStatus == StatusQualified, c.places[static_cast<size_t>(i)] > 0)
                << c.heights.size() << " " << i;
        }
    }
}

// The finalists of a 12-athlete flight, 8 to the final, when the 8th and
// 9th best share their best mark and differ on the next.
struct RankingFinalCut : testing::Test {
    RankingFinalCut() {
        CHorizontalEvent& h = m.Flight().m_horizontal;
        h.m_nQualifyAttempts = 3;
        h.m_nFinalAttempts = 3;
        h.m_nAthletesToFinal = 8;
        for (int i = 0; i < 12; ++i) m.Marks(i, {8.00 - 0.1 * i, MarkFoul, 6.00});
        m.Marks(7, {7.30, 7.20, MarkFoul});
        m.Marks(8, {7.30, 7.10, MarkFoul});
        m.Marks(9, {7.05, MarkPass, MarkFoul});
    }
    std::vector<int> Cut(int count, bool checkFinal = true) {
        CSortedArray<int> refs = m.Refs();
        ComputeStandings(refs, count, RankFinalOrder, EventTypeLongJump, checkFinal, &m.doc, 0, 0, 0);
        std::vector<int> out;
        for (int i = 0; i < refs.GetSize(); ++i) out.push_back(refs[i] < 0 ? -1 : (refs[i] & 0xFF));
        return out;
    }
    TestStore store;
    RecordingSink sink;
    OrderMeet m{EventTypeLongJump, 12};
};

TEST_F(RankingFinalCut, TiesAtTheCutGoInUnderNcaaAndHighSchool) {
    for (int rulebook : {RulebookNCAA, RulebookHighSchool}) {
        store.SetRulebook(rulebook);
        m.Flight().m_horizontal.m_nAthletesToFinal = 8;
        sink.m_keys.clear();
        EXPECT_EQ(Cut(12), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -1, -1})) << rulebook;
        EXPECT_EQ(m.Flight().m_horizontal.m_nAthletesToFinal, 9u);
        EXPECT_EQ(sink.m_keys, (std::vector<std::string>{Alerts + "FinalChanged"}));
    }
}

TEST_F(RankingFinalCut, NextBestDecidesTheCutUnderUsatfAndWorldAthletics) {
    for (int rulebook : {RulebookUSATF, RulebookWorldAthletics}) {
        store.SetRulebook(rulebook);
        EXPECT_EQ(Cut(12), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0, -1, -1, -1, -1})) << rulebook;
        EXPECT_EQ(m.Flight().m_horizontal.m_nAthletesToFinal, 8u);
        EXPECT_TRUE(sink.m_keys.empty());
    }
}

TEST_F(RankingFinalCut, SmallFieldKeepsAthletesWithoutAMarkOutsideNcaa) {
    // Six checked in (the rest no-shows), one with fouls only.
    for (int i = 6; i < 12; ++i) m.At(i).m_nStatus = StatusNotCheckedIn;
    m.Marks(5, {MarkFoul, MarkFoul, MarkFoul});
    store.SetRulebook(RulebookUSATF);
    EXPECT_EQ(Cut(12), (std::vector<int>{5, 4, 3, 2, 1, 0, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(m.At(5).m_nEventPlace, 0);
    EXPECT_EQ(m.Flight().m_horizontal.m_nAthletesToFinal, 6u);  // lowered to the field
    EXPECT_EQ(sink.Count(Alerts + "FinalChanged"), 1);
    for (int rulebook : {RulebookNCAA, RulebookHighSchool}) {
        store.SetRulebook(rulebook);
        m.Flight().m_horizontal.m_nAthletesToFinal = 8;
        EXPECT_EQ(Cut(12), (std::vector<int>{4, 3, 2, 1, 0, -1, -1, -1, -1, -1, -1, -1})) << rulebook;
    }
}

TEST_F(RankingFinalCut, NoAthletesToTheFinal) {
    m.Flight().m_horizontal.m_nAthletesToFinal = 0;
    const std::vector<int> order = Cut(12);
    EXPECT_EQ(sink.m_keys, (std::vector<std::string>{Alerts + "NoFinalAthletes"}));
    EXPECT_EQ(order.size(), 12u);
    EXPECT_EQ(order[0], 11);  // nothing cut: the whole field, worst first
    sink.m_keys.clear();
    Cut(12, false);
    EXPECT_TRUE(sink.m_keys.empty());
}

// A vertical round with two flights; flight 1 held a jump-off for first
// place between its athletes 0 and 1.
struct RankingJumpOffMerge : testing::Test {
    RankingJumpOffMerge() {
        MeetBuilder b(doc);
        b.Event(5, "High Jump", EventTypeHighJump).Heights({2.00, 2.05, 2.10});
        b.Jumper("1", "Ash", "A", "N", {"O", "O", "XXX"}).Jumper("2", "Bay", "B", "S", {"O", "O", "XXX"});
        b.Jumper("3", "Cole", "C", "E", {"O", "XXX"});
        b.Flight(2).Heights({2.00, 2.05});
        b.Jumper("7", "Dee", "D", "W", {"O", "O"}).Jumper("8", "Eve", "E", "W", {"O", "O"});
        b.Jumper("9", "Fox", "F", "W", {"XXX"});
        b.Flight(FlightJumpOffBase).Heights({2.10, 2.08});
        b.Jumper("1", "Ash", "A", "N", {"X", "O"}).Jumper("2", "Bay", "B", "S", {"X", "X"});
        CTSFlight& j = b.CurrentFlight();
        j.m_orderList.Add(0);
        j.m_orderList.Add(1);
        j.m_nJumpOffPlace = 1;
        j.m_athletes[0].m_nEventPlace = j.m_athletes[0].m_nFlightPlace = 1;
        j.m_athletes[1].m_nEventPlace = j.m_athletes[1].m_nFlightPlace = 2;
    }
    CTSFlight& F(int i) { return doc.m_events[0].m_rounds[0].m_flights[i]; }
    void Rank(int flight) {
        CSortedArray<int> refs;
        refs.SetSize(F(flight).m_athletes.GetSize());
        F(flight).BuildAthleteRefs(refs, EventTypeHighJump, refs.GetSize(), false, ViewAll, &doc, 0, 0, flight, false);
        ComputeStandings(refs, refs.GetSize(), RankFlight, EventTypeHighJump, false, &doc, 0, 0, flight);
    }
    CTarsionDoc doc;
    RecordingSink sink;
};

TEST_F(RankingJumpOffMerge, WinnerGetsTheJumpOffHeight) {
    Rank(0);
    const CTSFlight& f = F(0);
    EXPECT_EQ(f.m_vertical.m_heights.GetSize(), 4);
    EXPECT_DOUBLE_EQ(f.m_vertical.m_heights[2], 2.08);  // inserted in order
    // The winner: a make at 2.08; the record at 2.10 moved up with the height.
    EXPECT_EQ(f.m_athletes[0].m_marks[2].m_nAttempts[0], AttemptMake);
    EXPECT_EQ(f.m_athletes[0].m_marks[3].m_nAttempts[2], AttemptMiss);
    // The runner-up keeps its height; its records stay aligned with a pass.
    EXPECT_EQ(f.m_athletes[1].m_marks[2].m_nAttempts[0], AttemptPass);
    EXPECT_EQ(f.m_athletes[1].m_marks.GetSize(), 4);
    EXPECT_EQ(f.m_athletes[2].m_marks.GetSize(), 2);
    EXPECT_EQ(f.m_athletes[0].m_nFlightPlace, 1);
    EXPECT_EQ(f.m_athletes[1].m_nFlightPlace, 2);
    EXPECT_EQ(f.m_athletes[2].m_nFlightPlace, 3);
    // Ranking again keeps the result.
    Rank(0);
    EXPECT_EQ(F(0).m_vertical.m_heights.GetSize(), 4);
    EXPECT_EQ(F(0).m_athletes[0].m_nFlightPlace, 1);
    EXPECT_EQ(F(0).m_athletes[1].m_nFlightPlace, 2);
}

TEST_F(RankingJumpOffMerge, OtherFlightsOfTheRoundStayUntouched) {
    Rank(1);
    const CTSFlight& f = F(1);
    EXPECT_EQ(f.m_vertical.m_heights.GetSize(), 2);
    EXPECT_EQ(f.m_athletes[0].m_marks.GetSize(), 2);
    EXPECT_EQ(f.m_athletes[0].m_nFlightPlace, 1);  // its own tie stays
    EXPECT_EQ(f.m_athletes[1].m_nFlightPlace, 1);
    EXPECT_EQ(doc.m_bTieFound, 1);
}

TEST_F(RankingJumpOffMerge, SecondPlaceCopiesPlacesOnly) {
    // Cole clears 2.10: the jump-off was for second place.
    CMark make;
    make.m_nAttempts[0] = AttemptMake;
    F(0).m_athletes[2].m_marks.RemoveAll();
    for (int i = 0; i < 3; ++i) F(0).m_athletes[2].m_marks.Add(make);
    F(2).m_athletes[0].m_nEventPlace = F(2).m_athletes[0].m_nFlightPlace = 2;
    F(2).m_athletes[1].m_nEventPlace = F(2).m_athletes[1].m_nFlightPlace = 3;
    Rank(0);
    EXPECT_EQ(F(0).m_vertical.m_heights.GetSize(), 3);
    EXPECT_EQ(F(0).m_athletes[0].m_marks.GetSize(), 3);
    EXPECT_EQ(F(0).m_athletes[2].m_nFlightPlace, 1);
    EXPECT_EQ(F(0).m_athletes[0].m_nFlightPlace, 2);
    EXPECT_EQ(F(0).m_athletes[1].m_nFlightPlace, 3);
}

TEST_F(RankingJumpOffMerge, ReceivedJumpOffIsNotMerged) {
    F(2).m_orderList[0] = -1;
    Rank(0);
    EXPECT_EQ(sink.m_keys, (std::vector<std::string>{Alerts + "BeamJumpOffInfo"}));
    EXPECT_EQ(F(0).m_vertical.m_heights.GetSize(), 3);
    EXPECT_EQ(F(0).m_athletes[0].m_nFlightPlace, 1);
    EXPECT_EQ(F(0).m_athletes[1].m_nFlightPlace, 1);
}

TEST_F(RankingJumpOffMerge, DamagedJumpOffIsLeftOut) {
    F(2).m_orderList.RemoveAll();
    EXPECT_NO_THROW(Rank(0));
    EXPECT_EQ(F(0).m_vertical.m_heights.GetSize(), 3);
}

TEST(RankingJumpOff, JumpOffFlightRanksByItsPlaces) {
    OrderMeet m(EventTypeHighJump, 3, FlightJumpOffBase);
    m.Heights({2.0});
    m.Jumps(0, {"X"});
    m.Jumps(1, {"O"});
    m.Jumps(2, {"X"});
    m.At(0).m_nFlightPlace = 2;
    m.At(1).m_nFlightPlace = 1;
    m.At(2).m_nFlightPlace = 2;
    CSortedArray<int> refs = m.Refs();
    ComputeStandings(refs, 3, RankFlight, EventTypeHighJump, false, &m.doc, 0, 0, 0);
    EXPECT_EQ(refs[0] & 0xFF, 1);
    EXPECT_EQ(m.At(1).m_nFlightPlace, 1);  // nothing written
}

// The standings sort each athlete's marks once; the order must be the one
// the comparators give when the references are sorted with them directly.
TEST(RankingOrder, SameOrderAsTheComparators) {
    uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (uint32_t type : {EventTypeLongJump, EventTypeHighJump}) {
        OrderMeet m(type, 60);
        m.Heights({1.80, 1.83, 1.86, 1.89, 1.92, 1.95});
        m.Flight().m_horizontal.m_nQualifyAttempts = 3;
        for (int i = 0; i < 60; ++i) {
            if (next() % 10 == 0) m.At(i).m_nStatus = StatusNotCheckedIn;
            const int k = static_cast<int>(next() % 7);
            for (int j = 0; j < k; ++j) {
                if (type == EventTypeLongJump) {
                    m.AddMark(i, next() % 5 == 0 ? MarkFoul : 7.0 + (next() % 40) / 100.0);
                } else {
                    CMark mark;
                    for (int s = 0; s < 3; ++s) mark.m_nAttempts[s] = next() % 3 == 0 ? AttemptMake : AttemptMiss;
                    m.At(i).m_marks.Add(mark);
                }
            }
        }
        for (int mode : {RankEvent, RankFlight, RankReorder}) {
            CSortedArray<int> direct = m.Refs();
            direct.m_pCompare = type == EventTypeLongJump ? CompareHorizontalStandings : CompareVerticalStandings;
            direct.Sort(mode, &m.doc);
            CSortedArray<int> ranked = m.Refs();
            ComputeStandings(ranked, ranked.GetSize(), mode, type, false, &m.doc, 0, 0, 0);
            for (int i = 0; i < 60; ++i) ASSERT_EQ(ranked[i], direct[i]) << type << " " << mode << " " << i;
        }
    }
}

// Values no field holds (a damaged record in memory) are not cut to
// centimetres: no integer could hold their centimetres.
TEST(RankingNumbers, MarksBeyondAnyFieldAreNotCut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(CutToCentimetres(1e10), 1e10);
    EXPECT_EQ(CutToCentimetres(-1e10), -1e10);
    EXPECT_TRUE(std::isnan(CutToCentimetres(nan)));
    EXPECT_DOUBLE_EQ(CutToCentimetres(7.129), 7.12);
    EXPECT_DOUBLE_EQ(CutToCentimetres(21474836.46), 21474836.46);
    // The value the centimetres are cut from is the value compared.
    OrderMeet m(EventTypeLongJump, 3);
    m.Flight().m_horizontal.m_nFinalAttempts = 1;
    m.Marks(0, {7.10});
    m.Marks(1, {1e10});
    m.Marks(2, {6.90});
    EXPECT_EQ(Places(m, RankEvent), (std::vector<int>{2, 1, 3}));
}

TEST(RankingNumbers, TruncateAndRound) {
    const struct {
        double x;
        int n;
        double rounded;
    } cases[] = {{2.345, 2, 2.35}, {-2.345, 2, -2.35}, {7.125, 2, 7.13}, {7.124, 2, 7.12}, {1.5, 0, 2.0}, {-0.5, 0, -1.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundToDecimals(c.x, c.n), c.rounded) << c.x;
    EXPECT_EQ(TruncateToZero(2.9), 2.0);
    EXPECT_EQ(TruncateToZero(-2.9), -2.0);
    EXPECT_DOUBLE_EQ(CutToCentimetres(7.129), 7.12);
    EXPECT_DOUBLE_EQ(CutToCentimetres(7.5999999), 7.60);
}

}  // namespace
