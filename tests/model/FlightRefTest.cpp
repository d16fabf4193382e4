// A flight as the screens address it: found by the numbers the results
// server gives, its records looked up, and its marks written as every
// screen shows them.
#include <gtest/gtest.h>

#include "foundation/Arrays.h"
#include "model/FlightRef.h"
#include "tests/support/Meet.h"
#include "tests/support/TestStore.h"

namespace {

// The tests below count on these positions: index 0 is event 101 with flights 1 and 2 in its round
// 1 and flights 1 and 3 in its round 2, index 1 is event 7, and index 2 repeats number 101 with a
// flight 5 that index 0 lacks.
void BuildMeet(CTarsionDoc& doc) {
    MeetBuilder b(doc);
    b.Event(101, "Long Jump").Flight(2).NewRound(2, 1).Flight(3);
    b.Event(7, "High Jump", EventTypeHighJump, 1, 1);
    b.Event(101, "Long Jump again", EventTypeLongJump, 1, 5);  // a second event of the same number
}

TEST(FlightRef, AFlightIsFoundByItsNumbersAsFarAsTheyGo) {
    CTarsionDoc doc;
    BuildMeet(doc);
    // Expected indices turn to -1 from the first level without a match downwards: round 3 of event
    // 101 gives {0, -1, -1}, while the unknown event 8 gives -1 throughout.
    const struct {
        KFlightNumbers numbers;
        KFlightRef found;
    } cases[] = {
        {{101, 1, 1}, {0, 0, 0}}, {{101, 1, 2}, {0, 0, 1}},   {{101, 2, 3}, {0, 1, 1}},
        {{7, 1, 1}, {1, 0, 0}},   {{101, 1, 5}, {0, 0, -1}},  // only the first event of a number is looked in
        {{101, 3, 1}, {0, -1, -1}}, {{8, 1, 1}, {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        const KFlightRef got = FindFlightByNumbers(doc, c.numbers);
        EXPECT_EQ(got, c.found) << c.numbers.m_nEvent << " " << c.numbers.m_nRound << " " << c.numbers.m_nFlight;
        // The document's own search gives the same and leaves what it did not find.
        CEventInfo info;
        info.m_nEvent = c.numbers.m_nEvent;
        info.m_nRound = c.numbers.m_nRound;
        info.m_nFlight = c.numbers.m_nFlight;
        // 77 is no index in this meet, so an output left alone can be told from one that was
        // written: for 101, 3, 1 the event becomes 0 while round and flight stay 77.
        int e = 77, r = 77, f = 77;
        doc.FindIndicesByNumbers(info, &e, &r, &f);
        EXPECT_EQ(e, c.found.event >= 0 ? c.found.event : 77);
        EXPECT_EQ(r, c.found.round >= 0 ? c.found.round : 77);
        EXPECT_EQ(f, c.found.flight >= 0 ? c.found.flight : 77);
    }
}

TEST(FlightRef, TheRecordsOfAReferenceAndOnesThatNameNothing) {
    CTarsionDoc doc;
    BuildMeet(doc);
    // These are indices, not numbers: round index 1 holds round number 2, and flight index 1 holds
    // flight number 3.
    const KFlightRef second(0, 1, 1);
    EXPECT_TRUE(second.IsIn(doc));
    EXPECT_EQ(second.Event(doc).m_strName, u"Long Jump");
    EXPECT_EQ(second.Round(doc).m_nNumber, 2);
    EXPECT_EQ(second.Flight(doc).m_nNumber, 3);
    // Comparing addresses proves that the reference yields the document's own record and not a
    // copy.
    EXPECT_EQ(&second.Flight(doc), &doc.m_events[0].m_rounds[1].m_flights[1]);
    EXPECT_FALSE(second.IsVertical(doc));
    EXPECT_TRUE(KFlightRef(1, 0, 0).IsVertical(doc));
    // The packed reference carries athlete index 4 although this flight has no athletes, so
    // packing does not check that index.
    EXPECT_EQ(KFlightRef::Of(second.RefOf(4)), second);
    EXPECT_EQ(AthleteRefAthlete(second.RefOf(4)), 4);
    EXPECT_EQ(KFlightRef::Of(AthleteRefEmpty), KFlightRef());
    // Event 3, round 2 and flight 2 each lie one past the last valid index; the -1 is what a
    // failed search leaves.
    for (const KFlightRef& none : {KFlightRef(), KFlightRef(3, 0, 0), KFlightRef(0, 2, 0), KFlightRef(0, 1, 2),
                                   KFlightRef(0, -1, 0)}) {
        EXPECT_FALSE(none.IsIn(doc));
        EXPECT_THROW(none.Flight(doc), CInvalidArgException);
    }
    EXPECT_THROW(second.Athlete(doc, 0), CInvalidArgException);  // a flight without athletes
}

TEST(FlightRef, MarksAreShownInTheDisplaySystemWithTheRulebooksInches) {
    TestStore store;
    CTarsionDoc doc;
    MeetBuilder(doc).Event(300, "Hammer", EventTypeHammerThrow).English();
    const struct {
        int display;
        uint8_t wholeInches;
        double mark;
        const char* text;
    } cases[] = {
        {MeasureMetric, 0, 61.05, "61.05"},          {MeasureMetric, 1, 61.05, "61.05"},
        {MeasureEnglish, 0, 2403.5, "200'03.50\""}, {MeasureEnglish, 1, 2403.5, "200'03\""},
        {MeasureEnglish, 0, MarkFoul, "X"},          {MeasureMetric, 0, MarkPass, "-"},
    };
    for (const auto& c : cases) {
        // The mark is taken as already being in the display system: 61.05 prints unchanged even
        // though the event is English. The flag set next drops the fraction of English inches
        // only, so 2403.5 becomes 200 feet 3.
        doc.m_nDisplaySystem = c.display;
        doc.m_bRulebookFlag = c.wholeInches;
        CMark m;
        m.m_dMark = c.mark;
        EXPECT_EQ(ToUtf8(ScreenMarkText(doc, KFlightRef(0, 0, 0), m)), c.text) << c.mark;
    }
}

TEST(FlightRefText, AMarkOfTheFlightIsShownInTheDisplaySystem) {
    TestStore store;
    CTarsionDoc doc;
    MeetBuilder(doc).Event(300, "Hammer", EventTypeHammerThrow).English();
    const struct {
        int display;
        double inches;
        const char* text;
    } cases[] = {
        {MeasureEnglish, 2403.5, "200'03.50\""},
        {MeasureMetric, 2403.5, "61.04"},
        {MeasureMetric, MarkFoul, "X"},
    };
    for (const auto& c : cases) {
        // Here the mark stays in the event's inches and is converted for display: 2403.5 × 0.0254
        // is 61.0489, cut down to 61.04 and not rounded up. A foul is a special value in the same
        // field and must show as X, unconverted.
        doc.m_nDisplaySystem = c.display;
        CMark m;
        m.m_dMark = c.inches;
        EXPECT_EQ(ToUtf8(FlightMarkText(doc, KFlightRef(0, 0, 0), m)), c.text) << c.inches;
    }
}

}  // namespace
