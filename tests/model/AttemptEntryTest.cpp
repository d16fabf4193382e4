// The road of one attempt: what the document holds afterwards, the attempt
// line the log gets, the flags the athlete list consumes, and the
// athlete's standing in the flight.
#include <gtest/gtest.h>

#include "foundation/Arrays.h"
#include "model/AttemptEntry.h"
#include "tests/support/Meet.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/TestStore.h"

namespace {

// A snapshot of the document's four change flags, taken as integers so that a test can compare
// each with 0 or 1.
struct Flags {
    int recompute, rebuild, alive, newMark;
};

// The values fill Flags by position, so their order must follow the order of its members.
Flags FlagsOf(const CTarsionDoc& doc) {
    return {doc.m_bRecomputeUp, doc.m_bRebuildOrder, doc.m_bAliveGroupChange, doc.m_bNewMark};
}

// Called after the meet is built and before the entry, so that a flag found raised afterwards
// comes from the entry under test.
void LowerFlags(CTarsionDoc& doc) {
    doc.m_bRecomputeUp = doc.m_bRebuildOrder = doc.m_bAliveGroupChange = doc.m_bNewMark = 0;
}

// Each row builds a flight with one athlete, records one mark and checks the record, the undo
// data, the log and the flags. With 3 + 3 attempts, index 5 is the sixth and last, so the athlete
// finishes and the order is rebuilt; index 3 is only the fourth, so neither happens.
TEST(AttemptEntry, AHorizontalMarkIsStoredLoggedAndFinishesTheAthleteAtTheEnd) {
    const struct Case {
        const char* what;
        std::initializer_list<double> marks;  // before
        int status;
        int qualify, final;  // attempts; final phase when final > 0
        double qualifyingMark;  // 0: none
        int attempt;
        double mark;
        KEntrySource source;
        const char* line;
        int statusAfter;
        int rebuild;
        int marksAfter;
    } cases[] = {
        {"the next attempt", {7.10}, StatusCheckedIn, 0, 0, 0, 1, 7.25, KEntrySource::Hand,
         "Mark 101 1 1 Long Jump | Ann Smith | 2 | 7.25 | Manual", StatusCheckedIn, 0, 2},
        {"an attempt replaced", {7.10, MarkFoul}, StatusCheckedIn, 0, 0, 0, 0, 7.31, KEntrySource::Device,
         "Mark 101 1 1 Long Jump | Ann Smith | 1 | 7.31 | Laser", StatusCheckedIn, 0, 2},
        {"a foul", {}, StatusCheckedIn, 0, 0, 0, 0, MarkFoul, KEntrySource::Hand,
         "Mark 101 1 1 Long Jump | Ann Smith | 1 | X | Manual", StatusCheckedIn, 0, 1},
        {"a suspended athlete comes back", {7.10}, StatusSuspended, 0, 0, 0, 1, MarkPass, KEntrySource::Hand,
         "Mark 101 1 1 Long Jump | Ann Smith | 2 | - | Manual", StatusCheckedIn, 0, 2},
        {"the last final attempt", {7.10, 7.00, 6.90, 7.20, 7.30}, StatusCheckedIn, 3, 3, 0, 5, 7.05,
         KEntrySource::Hand, "Mark 101 1 1 Long Jump | Ann Smith | 6 | 7.05 | Manual", StatusFinished, 1, 6},
        {"a final attempt before the last", {7.10, 7.00, 6.90}, StatusCheckedIn, 3, 3, 0, 3, 7.05,
         KEntrySource::Hand, "Mark 101 1 1 Long Jump | Ann Smith | 4 | 7.05 | Manual", StatusCheckedIn, 0, 4},
        {"the qualifying mark reached", {7.10}, StatusCheckedIn, 0, 0, 7.50, 1, 7.60, KEntrySource::Hand,
         "Mark 101 1 1 Long Jump | Ann Smith | 2 | 7.60 | Manual", StatusQualified, 0, 2},
        {"the qualifying mark missed", {7.10}, StatusCheckedIn, 0, 0, 7.50, 1, 7.40, KEntrySource::Hand,
         "Mark 101 1 1 Long Jump | Ann Smith | 2 | 7.40 | Manual", StatusCheckedIn, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestStore store;
        RecordingApp app;
        CTarsionDoc doc;
        MeetBuilder b(doc);
        b.Event(101, "Long Jump").Athlete("12", "Smith", "Ann", "", c.marks, c.status);
        // Only the first mark gets a wind, so that the row replacing attempt 0 can show that a new
        // mark leaves the old wind in place.
        if (!b.LastAthlete().m_marks.IsEmpty()) b.LastAthlete().m_marks[0].m_dWind = 1.2;
        CHorizontalEvent& h = b.CurrentFlight().m_horizontal;
        h.m_nQualifyAttempts = c.qualify;
        h.m_nFinalAttempts = c.final;
        h.m_bFinalPhase = c.final > 0;
        if (c.qualifyingMark > 0) {
            b.CurrentFlight().m_bQualifyingMark = 1;
            b.CurrentFlight().m_qualifyingMark.m_dMark = c.qualifyingMark;
        }
        LowerFlags(doc);

        // The attempt index counts from 0 while the log line counts from 1, so index 1 is logged
        // as 2.
        const KEntryUndo undo = RecordMark(doc, KFlightRef(0, 0, 0), 0, c.attempt, c.mark, c.source);
        const CAthlete& a = doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0];
        // This has to stop the test on failure, because the next line indexes the array.
        ASSERT_EQ(a.m_marks.GetSize(), c.marksAfter);
        EXPECT_EQ(a.m_marks[c.attempt].m_dMark, c.mark);
        // An attempt equal to the old count is appended, and a smaller one replaces. With one mark
        // stored, attempt 1 appends; with two stored, attempt 0 replaces, and the undo data then
        // carries the old 7.10.
        EXPECT_EQ(undo.appended, c.attempt == int(c.marks.size()));
        if (c.attempt == 0 && c.marks.size() > 0) {
            EXPECT_EQ(a.m_marks[0].m_dWind, 1.2);  // the wind stays
            EXPECT_EQ(undo.mark, *c.marks.begin());
        }
        // The undo data keeps the status from before the entry, also where the entry changed it,
        // as from suspended to checked in.
        EXPECT_EQ(undo.status, c.status);
        // Comparing the whole log also proves that the entry wrote one line and no more.
        EXPECT_EQ(app.m_log, std::vector<std::string>{c.line});
        EXPECT_EQ(a.m_nStatus, c.statusAfter);
        const Flags f = FlagsOf(doc);
        EXPECT_EQ(f.recompute, 1);
        EXPECT_EQ(f.newMark, 1);
        EXPECT_EQ(f.rebuild, c.rebuild);
        // Alive groups belong to vertical events, so a horizontal mark leaves their flag down.
        EXPECT_EQ(f.alive, 0);
    }
}

// English marks are stored in inches: 281.25 is 23 feet (276 inches) and 5.25 inches, logged as
// 23'05.25". Winds are logged with their sign, and the source is named Wind Gauge for a device
// where a mark says Laser.
TEST(AttemptEntry, AMarkIsShownInTheDisplaySystemAndWindsHaveTheirOwnLine) {
    TestStore store;
    RecordingApp app;
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(101, "Long Jump").English().Athlete("12", "Smith", "Ann", "", {});
    doc.m_nDisplaySystem = MeasureEnglish;
    RecordMark(doc, KFlightRef(0, 0, 0), 0, 0, 281.25, KEntrySource::Hand);
    RecordWind(doc, KFlightRef(0, 0, 0), 0, 0, -1.3, KEntrySource::Device);
    RecordWind(doc, KFlightRef(0, 0, 0), 0, 1, 0.4, KEntrySource::Hand);
    EXPECT_EQ(app.m_log, (std::vector<std::string>{"Mark 101 1 1 Long Jump | Ann Smith | 1 | 23'05.25\" | Manual",
                                                    "Wind 101 1 1 Long Jump | Ann Smith | 1 | -1.3 | Wind Gauge",
                                                    "Wind 101 1 1 Long Jump | Ann Smith | 2 | +0.4 | Manual"}));
    const CAthlete& a = b.LastAthlete();
    ASSERT_EQ(a.m_marks.GetSize(), 2);
    EXPECT_EQ(a.m_marks[0].m_dMark, 281.25);
    EXPECT_EQ(a.m_marks[0].m_dWind, -1.3);
    EXPECT_EQ(a.m_marks[1].m_dMark, MarkEmpty);  // a wind first: the mark comes later
}

// The three calls name an attempt beyond the next one (index 2 with one mark stored), an athlete
// the flight lacks and a round the event lacks. Each must throw before it stores, logs or raises a
// flag.
TEST(AttemptEntry, AnAttemptBeyondTheNextOneIsRefusedAndNothingChanges) {
    TestStore store;
    RecordingApp app;
    CTarsionDoc doc;
    MeetBuilder(doc).Event(101, "Long Jump").Athlete("12", "Smith", "Ann", "", {7.10});
    LowerFlags(doc);
    EXPECT_THROW(RecordMark(doc, KFlightRef(0, 0, 0), 0, 2, 7.0, KEntrySource::Hand), CInvalidArgException);
    EXPECT_THROW(RecordMark(doc, KFlightRef(0, 0, 0), 1, 0, 7.0, KEntrySource::Hand), CInvalidArgException);
    EXPECT_THROW(RecordMark(doc, KFlightRef(0, 1, 0), 0, 0, 7.0, KEntrySource::Hand), CInvalidArgException);
    EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_marks.GetSize(), 1);
    EXPECT_TRUE(app.m_log.empty());
    EXPECT_EQ(doc.m_bNewMark, 0);
}

// Each row adds one attempt code to a jumper's card. XX plus a miss finishes the athlete, except
// in a jump-off, where the status stays. With alive groups on, a finish or a qualification does
// not ask for a rebuild of the order, and a pass leaves the athlete alive. Clearing exactly the
// qualifying height of 1.85 is enough to qualify.
TEST(AttemptEntry, AVerticalAttemptFollowsTheHeightTheGroupsAndTheJumpOff) {
    const struct Case {
        const char* what;
        std::initializer_list<const char*> before;  // per height, "O" make, "X" miss, "-" pass
        bool aliveGroups, jumpOff;
        double qualifyingHeight;  // 0: none
        int height, slot, code;
        const char* line;
        const char* after;  // the codes at that height
        int statusAfter;
        int rebuild;
    } cases[] = {
        {"a first make", {}, false, false, 0, 0, 0, AttemptMake, "Height 7 1 1 High Jump | Di Lee | 1 | 1.80 | O", "O",
         StatusCheckedIn, 1},
        {"a miss at a new height", {"O"}, false, false, 0, 1, 0, AttemptMiss,
         "Height 7 1 1 High Jump | Di Lee | 1 | 1.85 | X", "X", StatusCheckedIn, 0},
        {"the third miss in a row", {"O", "XX"}, false, false, 0, 1, 2, AttemptMiss,
         "Height 7 1 1 High Jump | Di Lee | 3 | 1.85 | X", "XXX", StatusFinished, 1},
        {"the third miss with alive groups", {"O", "XX"}, true, false, 0, 1, 2, AttemptMiss,
         "Height 7 1 1 High Jump | Di Lee | 3 | 1.85 | X", "XXX", StatusFinished, 0},
        {"a third miss in a jump-off", {"XX"}, false, true, 0, 0, 2, AttemptMiss,
         "Height 7 1 16384 High Jump | Di Lee | 3 | 1.80 | X", "XXX", StatusCheckedIn, 0},
        {"a pass with alive groups", {"O"}, true, false, 0, 1, 0, AttemptPass,
         "Height 7 1 1 High Jump | Di Lee | 1 | 1.85 | P", "-", StatusAlive, 0},
        {"a pass", {"O"}, false, false, 0, 1, 1, AttemptPass, "Height 7 1 1 High Jump | Di Lee | 2 | 1.85 | P", " -",
         StatusCheckedIn, 1},
        {"a make that qualifies", {"O"}, true, false, 1.85, 1, 0, AttemptMake,
         "Height 7 1 1 High Jump | Di Lee | 1 | 1.85 | O", "O", StatusQualified, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestStore store;
        RecordingApp app;
        CTarsionDoc doc;
        MeetBuilder b(doc);
        b.Event(7, "High Jump", EventTypeHighJump, 1, c.jumpOff ? FlightJumpOffBase : 1).Heights({1.80, 1.85, 1.90});
        // The athlete's status and the flight's group size are set from the same switch, so that
        // an alive athlete stands in a flight that has groups.
        b.Jumper("3", "Lee", "Di", "North", c.before, c.aliveGroups ? StatusAlive : StatusCheckedIn);
        CTSFlight& f = b.CurrentFlight();
        if (c.aliveGroups) f.m_vertical.m_nGroupSize = 3;
        if (c.qualifyingHeight > 0) {
            f.m_bQualifyingMark = 1;
            f.m_qualifyingMark.m_dMark = c.qualifyingHeight;
        }
        LowerFlags(doc);

        const KEntryUndo undo = RecordHeightAttempt(doc, KFlightRef(0, 0, 0), 0, c.height, c.slot, c.code);
        const CAthlete& a = b.LastAthlete();
        // Turns the slots back into the notation of the table. Empty slots become spaces and
        // trailing ones are cut, so a pass in the second slot alone reads as a space and a dash.
        std::string codes;
        for (int k : a.m_marks[c.height].m_nAttempts)
            codes += k == AttemptMake ? 'O' : k == AttemptMiss ? 'X' : k == AttemptPass ? '-' : ' ';
        while (!codes.empty() && codes.back() == ' ') codes.pop_back();
        EXPECT_EQ(codes, c.after);
        // A height index equal to the number of records before adds a record; a lower one writes
        // into a record that exists. For O, XX and height 1 nothing is appended.
        EXPECT_EQ(undo.appended, c.height == int(c.before.size()));
        // In each row the slot was still empty, so the code to restore is AttemptNone.
        EXPECT_EQ(undo.code, AttemptNone);
        EXPECT_EQ(app.m_log, std::vector<std::string>{c.line});
        EXPECT_EQ(a.m_nStatus, c.statusAfter);
        const Flags fl = FlagsOf(doc);
        EXPECT_EQ(fl.rebuild, c.rebuild);
        EXPECT_EQ(fl.recompute, 1);
        // Unlike a horizontal mark, a vertical attempt raises the alive-group flag in each row,
        // also when groups are off.
        EXPECT_EQ(fl.alive, 1);
        EXPECT_EQ(fl.newMark, 1);
    }
}

}  // namespace
