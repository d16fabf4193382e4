// The results text of a flight: written as it is sent, read as it is
// received.
#include <gtest/gtest.h>

#include <map>

#include "foundation/Format.h"
#include "foundation/Messages.h"
#include "foundation/Registry.h"
#include "model/TarsionDoc.h"
#include "resources/Defaults.h"
#include "tests/model/ExchangeFixture.h"
#include "tests/support/Meet.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStore.h"

namespace {

CMark HorizontalMark(double value, double wind = WindNone) {
    CMark m;
    m.m_dMark = value;
    m.m_dWind = wind;
    return m;
}

class ResultsTest : public ::testing::Test {
protected:
    static void SetPlaces(CTSFlight& f, std::initializer_list<int> places) {
        int i = 0;
        for (int p : places) {
            f.m_athletes[i].m_nEventPlace = p;
            f.m_athletes[i].m_nFlightPlace = p;
            ++i;
        }
    }
    CString Write(int event, int round, int flight, CString* command = nullptr) {
        CString cmd, text;
        ok = doc.BuildResultsMessage(event, round, flight, cmd, text, nullptr);
        if (command) *command = cmd;
        return text;
    }
    bool Read(const char* utf8) {
        CString text = T(utf8);
        resultFlight = -1;
        return doc.ParseResults(text, nullptr, &status, &resultFlight);
    }
    const CTSFlight* Find(int event, int round, int flight) {
        return FlightByNumbers(doc, event, round, flight);
    }
    DefaultStore store;
    AnsweringSink sink;
    CTarsionDoc doc;
    bool ok = false;
    int status = ReplyOk;
    int resultFlight = -1;
};

}  // namespace

TEST_F(ResultsTest, HorizontalLinesCarryMarksWindsAndQuotedNames) {
    MeetBuilder b(doc);
    b.Event(101, "Long Jump", EventTypeLongJump, 1, 2);
    b.CurrentFlight().m_horizontal.m_nFinalAttempts = 3;
    b.Athlete("12", "Smith", "Ann", "Lake, side");
    b.LastAthlete().m_marks.Add(HorizontalMark(MarkFoul));
    b.LastAthlete().m_marks.Add(HorizontalMark(7.55, 1.2));
    b.LastAthlete().m_nOrder = 2;
    b.Athlete("14", "Jones", "Bo", "Hilltop");
    b.LastAthlete().m_marks.Add(HorizontalMark(6.80, 0.0));
    b.LastAthlete().m_marks.Add(HorizontalMark(MarkPass));
    b.LastAthlete().m_marks.Add(HorizontalMark(MarkNoMark, -0.4));
    b.LastAthlete().m_nOrder = 1;
    b.Athlete("15", "Roe", "Cy", "Dale", {}, StatusNotCheckedIn);
    b.LastAthlete().m_nOrder = 3;
    // The places the ranking gives them.
    SetPlaces(b.CurrentFlight(), {1, 2, 0});
    CString command;
    const CString text = Write(0, 0, 0, &command);
    ASSERT_TRUE(ok);
    EXPECT_EQ(command, u"RFF");
    EXPECT_EQ(text,
              u"101,1,2,Long Jump,Metric\r"
              u"1,12,2,1,Smith,Ann,\"Lake, side\",F,-0.0,7.55,+1.2\r"
              u"2,14,1,2,Jones,Bo,Hilltop,6.80,+0.0,-,-0.0,NM,-0.4\r"
              u"0,15,3,0,Roe,Cy,Dale,DNS\r");

    // Read back as the server would send it: a leading header field, line feeds.
    // The receiving meet holds flight 1 of the round, set up for three attempts.
    CTarsionDoc other;
    MeetBuilder(other).Event(101, "Long Jump", EventTypeLongJump);
    other.m_events[0].m_rounds[0].m_flights[0].m_horizontal.m_nFinalAttempts = 3;
    CString received = u"LJ-HDR-1234," + text;
    for (size_t i = 0; i < received.size(); ++i)
        if (received[i] == u'\r') received.insert(++i, 1, u'\n');
    int st = 0, rf = -1;
    ASSERT_TRUE(other.ParseResults(received, nullptr, &st, &rf));
    EXPECT_EQ(rf, 2);
    ASSERT_EQ(other.m_events[0].m_rounds[0].m_flights.GetSize(), 2);
    const CTSFlight& f = other.m_events[0].m_rounds[0].m_flights[1];
    EXPECT_EQ(f.m_nNumber, 2);
    EXPECT_EQ(f.m_strResultsHeader, u"LJ-HDR-1234");
    EXPECT_TRUE(f.m_bResultsLoaded);
    EXPECT_EQ(other.m_events[0].m_rounds[0].m_nType, EventTypeLongJump);
    ASSERT_EQ(f.m_athletes.GetSize(), 3);
    // Sorted by order.
    EXPECT_EQ(f.m_athletes[0].m_strID, u"14");
    EXPECT_EQ(f.m_athletes[1].m_strID, u"12");
    EXPECT_EQ(f.m_athletes[1].m_strAffiliation, u"Lake, side");
    ASSERT_EQ(f.m_athletes[1].m_marks.GetSize(), 2);
    EXPECT_EQ(f.m_athletes[1].m_marks[0].m_dMark, MarkFoul);
    EXPECT_EQ(f.m_athletes[1].m_marks[0].m_dWind, WindNone);
    EXPECT_DOUBLE_EQ(f.m_athletes[1].m_marks[1].m_dMark, 7.55);
    EXPECT_DOUBLE_EQ(f.m_athletes[1].m_marks[1].m_dWind, 1.2);
    EXPECT_EQ(f.m_athletes[0].m_marks[1].m_dMark, MarkPass);
    EXPECT_EQ(f.m_athletes[0].m_marks[2].m_dMark, MarkNoMark);
    EXPECT_EQ(f.m_athletes[0].m_nStatus, StatusFinished);  // three marks of three
    EXPECT_EQ(f.m_athletes[1].m_nStatus, StatusCheckedIn);
    EXPECT_EQ(f.m_athletes[2].m_nStatus, StatusNotCheckedIn);
    EXPECT_TRUE(f.m_athletes[2].m_marks.IsEmpty());
    EXPECT_EQ(f.m_athletes[0].m_pOwner, &f);
}

// A tie for first decided by a jump-off: the winner and the runner-up take
// the jump-off's places, and those below keep theirs.
TEST_F(ResultsTest, AJumpOffForFirstGivesItsPlacesAndLeavesTheOthersWhereTheyWere) {
    MeetBuilder b(doc);
    b.Event(7, "High Jump", EventTypeHighJump).Heights({1.80, 1.85, 1.90});
    b.Jumper("21", "Ash", "A", "North", {"O", "XO", "XXX"}, StatusFinished);
    b.Jumper("22", "Birch", "B", "South", {"O", "XO", "XXX"}, StatusFinished);
    b.Jumper("23", "Cedar", "C", "East", {"O", "XXX"}, StatusFinished);
    b.Jumper("24", "Dune", "D", "West", {"XO", "XXX"}, StatusFinished);
    // The jump-off as the athlete list leaves it: both missed 1.90, Ash
    // cleared 1.85 and Birch did not.
    b.Flight(FlightJumpOffBase).Heights({1.90, 1.85});
    b.Jumper("21", "Ash", "A", "North", {"X", "O"}, StatusFinished);
    b.Jumper("22", "Birch", "B", "South", {"X", "X"}, StatusFinished);
    CTSFlight& jumpOff = b.CurrentFlight();
    jumpOff.m_orderList.Add(0);
    jumpOff.m_orderList.Add(1);
    jumpOff.m_nJumpOffPlace = 1;
    for (int i = 0; i < 2; ++i) jumpOff.m_athletes[i].m_nEventPlace = jumpOff.m_athletes[i].m_nFlightPlace = i + 1;
    const CString text = Write(0, 0, 0);
    ASSERT_TRUE(ok);
    // The line's number, then bib, order and event place.
    EXPECT_NE(text.find(u"\r1,21,1,1,Ash"), CString::npos) << ToUtf8(text);
    EXPECT_NE(text.find(u"\r2,22,2,2,Birch"), CString::npos) << ToUtf8(text);
    EXPECT_NE(text.find(u"\r3,23,3,3,Cedar"), CString::npos) << ToUtf8(text);
    EXPECT_NE(text.find(u"\r4,24,4,4,Dune"), CString::npos) << ToUtf8(text);
}

TEST_F(ResultsTest, VerticalHeaderHeightsRetiredAndRulebook) {
    MeetBuilder b(doc);
    b.Event(7, "High Jump", EventTypeHighJump).Heights({2.00, 2.05});
    b.Jumper("3", "Lee", "Di", "North", {"O", "XXX"});
    b.Jumper("4", "Kim", "Ed", "South", {"XO", "-"});
    b.Athlete("5", "Orr", "Fay", "East", {}, StatusRetired);
    SetPlaces(b.CurrentFlight(), {1, 2, 0});
    CString text = Write(0, 0, 0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(text,
              u"7,1,1,High Jump,Metric,SH,2.00,2.05,EH\r"
              u"1,3,1,1,Lee,Di,North,O,XXX\r"
              u"2,4,2,2,Kim,Ed,South,XO,-\r"
              u"0,5,3,0,Orr,Fay,East,r\r");
    // The High School rulebook sends no retired mark.
    theRegistry->SetInt(u"\\General\\Rulebook", RulebookHighSchool);
    text = Write(0, 0, 0);
    EXPECT_NE(text.find(u"Orr,Fay,East,\r"), CString::npos);
}

TEST_F(ResultsTest, ReadingVerticalCodesKeepsRecordsWithTheirHeights) {
    ASSERT_TRUE(Read("HJ-1,8,1,1,High Jump,Metric,SH,1.80,1.85,1.90,1.95,EH\n"
                     "1,21,1,1,Ash,Al,A,P,XO,XXX\n"
                     ",2,22,2,2,Birch,Bo,B,XXOX,,o\n"
                     "3,23,3,3,Cedar,Cy,C,O,r\n"
                     "4,24,4,0,Dune,Di,D,dns\n"
                     "5,25,5,0,Elm,Ed,E,\n"));
    EXPECT_EQ(resultFlight, 1);
    const CTSFlight* f = Find(8, 1, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_pOwner->m_nType, EventTypeHighJump);
    ASSERT_EQ(f->m_vertical.m_heights.GetSize(), 4);
    EXPECT_DOUBLE_EQ(f->m_vertical.m_heights[3], 1.95);
    const CAthlete& ash = f->m_athletes[0];
    ASSERT_EQ(ash.m_marks.GetSize(), 3);
    EXPECT_EQ(ash.m_marks[0].m_nAttempts[0], AttemptPass);
    EXPECT_EQ(ash.m_marks[1].m_nAttempts[0], AttemptMiss);
    EXPECT_EQ(ash.m_marks[1].m_nAttempts[1], AttemptMake);
    EXPECT_EQ(ash.m_nStatus, StatusFinished);
    // Four letters keep three codes; an empty field keeps its height's place.
    const CAthlete& birch = f->m_athletes[1];
    ASSERT_EQ(birch.m_marks.GetSize(), 3);
    EXPECT_EQ(birch.m_marks[0].m_nAttempts[2], AttemptMake);
    EXPECT_EQ(birch.m_marks[1].m_nAttempts[0], AttemptNone);
    EXPECT_EQ(birch.m_marks[2].m_nAttempts[0], AttemptMake);
    EXPECT_EQ(birch.m_nStatus, StatusCheckedIn);
    EXPECT_EQ(f->m_athletes[2].m_nStatus, StatusRetired);
    EXPECT_EQ(f->m_athletes[2].m_marks.GetSize(), 1);
    EXPECT_EQ(f->m_athletes[3].m_nStatus, StatusNotCheckedIn);
    EXPECT_EQ(f->m_athletes[4].m_nStatus, StatusNotCheckedIn);
    EXPECT_TRUE(doc.m_bRebuildOrder);
}

TEST_F(ResultsTest, EnglishHeightsAndMarks) {
    ASSERT_TRUE(Read("H,9,1,1,Pole Vault,English,SH,15-06,16'00.25,EH\n1,1,1,1,A,B,C,O,XO\n"));
    const CTSFlight* f = Find(9, 1, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_nMeasureSystem, MeasureEnglish);
    ASSERT_EQ(f->m_vertical.m_heights.GetSize(), 2);
    EXPECT_DOUBLE_EQ(f->m_vertical.m_heights[0], 186.0);
    EXPECT_DOUBLE_EQ(f->m_vertical.m_heights[1], 192.25);
    // A height that is no height refuses the text.
    EXPECT_FALSE(Read("H,10,1,1,Pole Vault,English,SH,15-06,high,EH\n1,1,1,1,A,B,C,O\n"));
    EXPECT_EQ(Find(10, 1, 1), nullptr);
    ASSERT_TRUE(Read("H,11,1,1,Long Jump,English\n1,1,1,1,A,B,C,23-05.25,+1.0\n"));
    EXPECT_DOUBLE_EQ(Find(11, 1, 1)->m_athletes[0].m_marks[0].m_dMark, 281.25);
}

TEST_F(ResultsTest, FlightsMadeHereAndMismatchedHeightsAreKept) {
    MeetBuilder b(doc);
    b.Event(7, "High Jump", EventTypeHighJump).Heights({2.00, 2.05});
    b.Jumper("3", "Lee", "Di", "North", {"O"});
    // A flight made on this computer is never replaced.
    EXPECT_FALSE(Read("X,7,1,1,High Jump,Metric,SH,2.00,2.05,EH\n1,9,1,1,New,One,Z,O\n"));
    EXPECT_EQ(status, ReplyCantOverwrite);
    EXPECT_EQ(resultFlight, 1);
    EXPECT_EQ(Find(7, 1, 1)->m_athletes[0].m_strID, u"3");

    // A loaded flight 2 whose heights match is taken, and replaced by a
    // later text.
    ASSERT_TRUE(Read("X,7,1,2,High Jump,Metric,SH,2.00,2.05,EH\n1,9,1,1,New,One,Z,O\n"));
    ASSERT_NE(Find(7, 1, 2), nullptr);
    EXPECT_TRUE(doc.m_events[0].m_rounds[0].m_flights[0].m_horizontal.m_bSharedSetup);
    ASSERT_TRUE(Read("Y,7,1,2,High Jump,Metric,SH,2.00,2.05,EH\n1,8,1,1,Newer,One,Z,O\n"));
    EXPECT_EQ(Find(7, 1, 2)->m_athletes[0].m_strID, u"8");
    EXPECT_EQ(Find(7, 1, 2)->m_strResultsHeader, u"Y");

    // Heights that differ from the first flight's: refused, and the loaded
    // flight read before is still there.
    sink.statusSeen = &status;
    EXPECT_FALSE(Read("Z,7,1,2,High Jump,Metric,SH,2.00,2.10,EH\n1,7,1,1,Other,One,Z,O\n"));
    EXPECT_EQ(sink.Count("\\Strings\\Alerts\\NonMatchingBarHeights"), 1);
    EXPECT_EQ(sink.statusWhileAsked.back(), ReplyBusy);
    EXPECT_EQ(status, ReplyOk);
    ASSERT_NE(Find(7, 1, 2), nullptr);
    EXPECT_EQ(Find(7, 1, 2)->m_athletes[0].m_strID, u"8");
    EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights.GetSize(), 2);
}

TEST_F(ResultsTest, BadHeadersAndLinesLeaveTheMeetConsistent) {
    const char* texts[] = {
        "",
        "no line end",
        "\n1,2,3\n",
        "HDR,notanumber,1,1,Name,Metric\n1,2,3,4,A,B,C\n",
        "HDR,5,1,8192,Final,Metric\n1,2,3,4,A,B,C\n",
        "HDR,5,1,16385,Jump,Metric\n1,2,3,4,A,B,C\n",
    };
    for (const char* t : texts) {
        EXPECT_FALSE(Read(t)) << t;
        EXPECT_TRUE(doc.m_events.IsEmpty()) << t;
    }
    // Short and odd lines still make consistent athletes.
    ASSERT_TRUE(Read("HDR,5,99999999999,1,Name,Metric\n"
                     "\n"
                     "x\n"
                     "1,2\n"
                     "99999999,ID,99999999,99999999,A,B,C,7.00\n"
                     "1,2,3,4,A,B,C,r,r,F\n"));
    ASSERT_EQ(doc.m_events.GetSize(), 1);
    const CTSFlight& f = doc.m_events[0].m_rounds[0].m_flights[0];
    ASSERT_EQ(f.m_athletes.GetSize(), 4);
    for (const CAthlete& a : f.m_athletes) {
        EXPECT_EQ(a.m_pOwner, &f);
        EXPECT_GE(a.m_nFlightPlace, 0);
        EXPECT_LE(a.m_nFlightPlace, 0xFFFF);
        EXPECT_LE(a.m_nOrder, 0xFFFF);
    }
    // A mark with no wind field takes the wind of the pair before it.
    ASSERT_TRUE(Read("HDR,6,1,1,LJ,Metric\n1,1,1,1,A,B,C,7.00,+1.5,7.10\n"));
    const CAthlete& a = Find(6, 1, 1)->m_athletes[0];
    ASSERT_EQ(a.m_marks.GetSize(), 2);
    EXPECT_DOUBLE_EQ(a.m_marks[1].m_dWind, 1.5);
}

// Marks and bar heights no field has: a mark is taken as not measured (its
// attempt keeps its place), a height refuses the text.
TEST_F(ResultsTest, MarksAndHeightsBeyondAnyFieldAreNotTaken) {
    const std::string endless(400, '9');
    ASSERT_TRUE(Read(("HDR,6,1,1,LJ,Metric\n1,1,1,1,A,B,C,10000000000,+1.0,7.10,+1000.0,F,-0.0," + endless +
                      ",+0.5\n")
                         .c_str()));
    const CAthlete& a = Find(6, 1, 1)->m_athletes[0];
    ASSERT_EQ(a.m_marks.GetSize(), 4);
    EXPECT_EQ(a.m_marks[0].m_dMark, MarkEmpty);
    EXPECT_DOUBLE_EQ(a.m_marks[0].m_dWind, 1.0);
    EXPECT_DOUBLE_EQ(a.m_marks[1].m_dMark, 7.10);
    EXPECT_DOUBLE_EQ(a.m_marks[1].m_dWind, 1.0);  // no reading: the wind before it
    EXPECT_EQ(a.m_marks[2].m_dMark, MarkFoul);
    EXPECT_EQ(a.m_marks[3].m_dMark, MarkEmpty);
    for (const char* heights : {"SH,2.00,20000,EH", "SH,2.00,1000000000,EH"}) {
        EXPECT_FALSE(Read((std::string("HDR,7,1,1,HJ,Metric,") + heights + "\n1,1,1,1,A,B,C,O,O\n").c_str()))
            << heights;
        EXPECT_EQ(Find(7, 1, 1), nullptr) << heights;
    }
    EXPECT_FALSE(Read(("HDR,8,1,1,PV,English,SH,15-06," + endless + "-00,EH\n1,1,1,1,A,B,C,O\n").c_str()));
    EXPECT_EQ(Find(8, 1, 1), nullptr);
}

// An athlete line holds at most one record per bar height (vertical) or
// per attempt of the flight (horizontal; the most the set-up gives when the
// flight has none set up): what it holds beyond them is not taken, and the
// user hears of it once per text.
TEST_F(ResultsTest, RecordsBeyondTheHeightsOrAttemptsAreNotTaken) {
    const struct {
        const char* text;
        std::vector<int> records;  // per athlete
        bool told;
    } cases[] = {
        // A header with no heights.
        {"H,1,1,1,HJ,Metric,SH,EH\n1,1,1,1,A,B,C,O\n", {0}, true},
        {"H,2,1,1,HJ,Metric,SH,2.00,2.05,EH\n1,1,1,1,A,B,C,O,XO,O,XXX\n2,2,2,2,D,E,F,O,O,O\n", {2, 2}, true},
        // Empty fields and the retired mark past the heights are nothing.
        {"H,3,1,1,HJ,Metric,SH,2.00,2.05,EH\n1,1,1,1,A,B,C,O,XO,,,\n2,2,2,2,D,E,F,O,,r\n", {2, 2}, false},
        {"H,4,1,1,HJ,Metric,SH,2.00,2.05,EH\n1,1,1,1,A,B,C,O,XO\n", {2}, false},
        // No attempts set up: six at most.
        {"H,5,1,1,LJ,Metric\n1,1,1,1,A,B,C,7.0,+0.1,7.1,,7.2,,7.3,,7.4,,7.5,,7.6,+1.0\n", {6}, true},
        {"H,6,1,1,LJ,Metric\n1,1,1,1,A,B,C,7.0,+0.1,7.1,,7.2,,7.3,,7.4,,7.5,,,,,\n2,2,2,2,D,E,F,F,-0.0,r\n", {6, 1},
         false},
    };
    for (const auto& c : cases) {
        sink.keys.clear();
        ASSERT_TRUE(Read(c.text)) << c.text;
        EXPECT_EQ(status, ReplyOk) << c.text;
        const CTSFlight& f = doc.m_events[doc.m_events.GetUpperBound()].m_rounds[0].m_flights[0];
        ASSERT_EQ(f.m_athletes.GetSize(), static_cast<int>(c.records.size())) << c.text;
        for (size_t i = 0; i < c.records.size(); ++i)
            EXPECT_EQ(f.m_athletes[static_cast<int>(i)].m_marks.GetSize(), c.records[i]) << c.text << " " << i;
        EXPECT_EQ(sink.Count("\\Strings\\Alerts\\TooMuchData"), c.told ? 1 : 0) << c.text;
    }
    // The retired mark past the heights still counts.
    EXPECT_EQ(FlightByNumbers(doc, 3, 1, 1)->m_athletes[1].m_nStatus, StatusRetired);

    // A flight set up for three attempts takes three.
    MeetBuilder(doc).Event(20, "Shot", EventTypeShotPut).CurrentFlight().m_horizontal.m_nFinalAttempts = 3;
    sink.keys.clear();
    ASSERT_TRUE(Read("H,20,1,2,Shot,Metric\n1,1,1,1,A,B,C,15.0,,15.1,,15.2,,15.3,\n"));
    EXPECT_EQ(Find(20, 1, 2)->m_athletes[0].m_marks.GetSize(), 3);
    EXPECT_EQ(Find(20, 1, 2)->m_athletes[0].m_nStatus, StatusFinished);
    EXPECT_EQ(sink.Count("\\Strings\\Alerts\\TooMuchData"), 1);

    // Two million fields for one athlete make no more records than heights.
    std::string huge = "H,30,1,1,HJ,Metric,SH,2.00,2.05,EH\n1,1,1,1,A,B,C,";
    for (int i = 0; i < 1000000; ++i) huge += "O,";
    huge += "O\n";
    sink.keys.clear();
    ASSERT_TRUE(Read(huge.c_str()));
    const CAthlete& a = Find(30, 1, 1)->m_athletes[0];
    EXPECT_EQ(a.m_marks.GetSize(), 2);
    EXPECT_EQ(sink.Count("\\Strings\\Alerts\\TooMuchData"), 1);
    // ... and the results sent back hold two.
    CString command, text;
    ASSERT_TRUE(doc.BuildResultsMessage(doc.m_events.GetUpperBound(), 0, 0, command, text, nullptr));
    EXPECT_LT(text.size(), 200u);
}

// A refused text never reads as taken: the status says so, and the user
// hears why (from the parser, or from the transfer window for the results
// of a flight only this computer makes), while the exchange waits.
TEST_F(ResultsTest, RefusedTextsSayWhyAndAreNotTaken) {
    MeetBuilder b(doc);
    b.Event(40, "Full", EventTypeLongJump);
    for (int r = 2; r <= MaxRounds; ++r) b.NewRound(r);
    const struct {
        const char* text;
        int status;
        const char* told;  // by the parser; none when the window tells
    } cases[] = {
        {"H,5,1,8192,Final,Metric\n1,2,3,4,A,B,C,7.00\n", ReplyCantOverwrite, nullptr},
        {"H,5,1,16385,Jump,Metric\n1,2,3,4,A,B,C,O\n", ReplyCantOverwrite, nullptr},
        {"H,5,1,9999,Other,Metric\n1,2,3,4,A,B,C,7.00\n", ReplyCantOverwrite, nullptr},
        {"H,10,1,1,PV,English,SH,15-06,high,EH\n1,1,1,1,A,B,C,O\n", ReplyDeclined, "BadBarHeight"},
        {"H,11,1,1,HJ,Metric,SH,2.00,,2.10,EH\n1,1,1,1,A,B,C,O\n", ReplyDeclined, "BadBarHeight"},
        {"H,40,17,1,Full,Metric\n1,1,1,1,A,B,C,7.00\n", ReplyDeclined, "TooMuchData"},
    };
    sink.statusSeen = &status;
    for (const auto& c : cases) {
        sink.keys.clear();
        sink.statusWhileAsked.clear();
        status = ReplyOk;
        EXPECT_FALSE(Read(c.text)) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
        if (c.told) {
            EXPECT_EQ(sink.keys, std::vector<std::string>{std::string("\\Strings\\Alerts\\") + c.told}) << c.text;
            EXPECT_EQ(sink.statusWhileAsked, std::vector<int>{ReplyBusy}) << c.text;
        } else {
            EXPECT_TRUE(sink.keys.empty()) << c.text;
        }
        ASSERT_EQ(doc.m_events.GetSize(), 1) << c.text;
        EXPECT_EQ(doc.m_events[0].GetRoundCount(), MaxRounds) << c.text;
    }
}

TEST_F(ResultsTest, LoadedFlightsGoBackWithTheirHeader) {
    MeetBuilder b(doc);
    b.Event(101, "Long Jump", EventTypeLongJump);
    b.Athlete("12", "Smith", "Ann", "Lakeside");
    b.LastAthlete().m_marks.Add(HorizontalMark(7.00, 0.5));
    b.CurrentFlight().m_bResultsLoaded = 1;
    b.CurrentFlight().m_strResultsHeader = u"ABCD1234";
    CString command;
    CString text = Write(0, 0, 0, &command);
    ASSERT_TRUE(ok);
    EXPECT_EQ(command, u"RFT");
    EXPECT_EQ(text.substr(0, 22), u"ABCD1234,101,1,1,Long ");

    theRegistry->SetBool(u"\\Database\\AllowSendingLoadedResults", true);
    sink.answers["\\Strings\\Alerts\\SendLoadedResultsWarning"] = IDNO;
    text = Write(0, 0, 0, &command);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(text.empty());
    sink.answers["\\Strings\\Alerts\\SendLoadedResultsWarning"] = IDYES;
    text = Write(0, 0, 0, &command);
    ASSERT_TRUE(ok);
    EXPECT_EQ(text.substr(0, 9), u"ABCD2100,");
    // A header too short for the replacement is not sent.
    b.CurrentFlight().m_strResultsHeader = u"AB";
    text = Write(0, 0, 0, &command);
    EXPECT_FALSE(ok);
    EXPECT_EQ(sink.Count("\\Strings\\Alerts\\CantSendLoadedResult"), 1);

    // A flight without athletes sends nothing.
    b.Flight(2);
    text = Write(0, 0, 1, &command);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(sink.Count("\\Strings\\Alerts\\NoAthletes"), 1);
}
