// Start lists and schedule entries read from the results server's text.
#include <gtest/gtest.h>

#include <chrono>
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

class Progress : public KExchangeProgress {
public:
    void SetStatusText(const CString& text) override { status = text; }
    void SetProgress(int percent) override {
        if (!steps.empty()) {
            EXPECT_GE(percent, steps.back());
        }
        steps.push_back(percent);
        if (cancelAt >= 0 && static_cast<int>(steps.size()) >= cancelAt) cancelled = true;
    }
    bool IsCancelled() const override { return cancelled; }
    CString status;
    std::vector<int> steps;
    int cancelAt = -1;
    bool cancelled = false;
};

class StartListTest : public ::testing::Test {
protected:
    bool Parse(const char* utf8, bool schedule = false) {
        CString text = T(utf8);
        progress.steps.clear();
        return doc.ParseStartList(text, schedule ? 1 : 0, &progress, &status);
    }
    const CTSFlight* Flight(int event, int round, int flight) {
        return FlightByNumbers(doc, event, round, flight);
    }
    DefaultStore store;
    AnsweringSink sink;
    Progress progress;
    CTarsionDoc doc;
    int status = ReplyOk;
};

}  // namespace

TEST_F(StartListTest, HeaderAndAthleteLinesFillTheFlight) {
    // The last athlete is followed directly by the end of the text: dropped.
    EXPECT_FALSE(Parse("101,1,2,\"Long Jump, Men\",lj1\r\n"
                       "\t12, 3 ,Smith,Ann,Lakeside\r\n"
                       ",14,70000,  Jones , Bo ,\"Hill, top\"\r\n"
                       " 15,abc,Müller,Zoë,Ærø\n"
                       "\r\n"
                       "\t16,4,Last,One,Gone\x03\x04"));
    ASSERT_EQ(doc.m_events.GetSize(), 1);
    const CTSEvent& ev = doc.m_events[0];
    EXPECT_EQ(ev.m_nNumber, 101);
    EXPECT_EQ(ev.m_strName, u"Long Jump, Men");
    EXPECT_EQ(ev.m_rounds[0].m_strName, u"Long Jump, Men");
    EXPECT_EQ(ev.m_rounds[0].m_nType, EventTypeLongJump);
    const CTSFlight* f = Flight(101, 1, 2);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->m_athletes.GetSize(), 3);
    const CAthlete& a = f->m_athletes[0];
    EXPECT_EQ(a.m_strID, u"12");
    EXPECT_EQ(a.m_nOrder, 3);
    EXPECT_EQ(a.m_strLastName, u"Smith");
    EXPECT_EQ(a.m_strFirstName, u"Ann");
    EXPECT_EQ(a.m_strAffiliation, u"Lakeside");
    EXPECT_EQ(a.m_nStatus, StatusNotCheckedIn);
    EXPECT_EQ(a.m_pOwner, f);
    // A leading comma reads like a tab; the order keeps its low 16 bits.
    EXPECT_EQ(f->m_athletes[1].m_strID, u"14");
    EXPECT_EQ(f->m_athletes[1].m_nOrder, 4464);
    EXPECT_EQ(f->m_athletes[1].m_strLastName, u"Jones");
    EXPECT_EQ(f->m_athletes[1].m_strFirstName, u"Bo");
    EXPECT_EQ(f->m_athletes[1].m_strAffiliation, u"Hill, top");
    EXPECT_EQ(f->m_athletes[2].m_nOrder, 0);
    EXPECT_EQ(f->m_athletes[2].m_strLastName, u"Müller");
    EXPECT_EQ(status, ReplyOk);
    EXPECT_TRUE(sink.keys.empty());
    ASSERT_FALSE(progress.steps.empty());
    EXPECT_LE(progress.steps.back(), 100);
}

TEST_F(StartListTest, KindTokensTypesAndCircleRadius) {
    struct Case {
        const char* header;
        uint32_t type;
        double radius;
    };
    const Case cases[] = {
        {"1,1,1,Discus,DT1\n", EventTypeDiscusThrow, 1.25},
        {"2,1,1,Javelin,jt1\n", EventTypeJavelinThrow, 8.0},
        {"3,1,1,Shot,SP1\n", EventTypeShotPut, 1.067},
        {"4,1,1,Hammer,HT1\n", EventTypeHammerThrow, 1.067},
        {"5,1,1,Weight,wt1\n", EventTypeWeightThrow, 1.067},
        {"6,1,1,High,HJ1\n", EventTypeHighJump, -1.0},
        {"7,1,1,Vault,pv1\n", EventTypePoleVault, -1.0},
        {"8,1,1,Triple,TJ1\n", EventTypeTripleJump, -1.0},
        {"9,1,1,Dash,100M\n", 0, -1.0},
        {"10\n", 0, -1.0},  // only the event number: round 1, flight 1
    };
    for (const Case& c : cases) {
        Parse(c.header);
        CStringEx number(T(c.header));
        long n = 0;
        number.ToLong(&n, 10);
        const CTSFlight* f = Flight(static_cast<int>(n), 1, 1);
        ASSERT_NE(f, nullptr) << c.header;
        EXPECT_EQ(f->m_pOwner->m_nType, c.type) << c.header;
        EXPECT_DOUBLE_EQ(f->m_horizontal.m_dCircleRadius, c.radius) << c.header;
    }
    // An empty token keeps the round's type; the radius follows the type kept.
    doc.m_events[0].m_rounds[0].m_flights[0].m_horizontal.m_dCircleRadius = -1.0;
    Parse("1,1,2,Discus B\n");
    const CTSFlight* f = Flight(1, 1, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_pOwner->m_nType, EventTypeDiscusThrow);
    EXPECT_DOUBLE_EQ(f->m_horizontal.m_dCircleRadius, 1.25);
}

TEST_F(StartListTest, ExistingFlightIsReplacedOnYesAndKeptOnNo) {
    Parse("5,1,1,LJ,LJ1\n\t1,1,Old,One,A\n\t2,2,Old,Two,A\n");
    // A combined final of the round names the first athlete.
    CTSRound& rd = doc.m_events[0].m_rounds[0];
    rd.AddFlight(FlightCombinedFinal);
    rd.m_flights[1].m_athletes.Add(rd.m_flights[0].m_athletes[0]);
    rd.m_flights[1].m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));

    sink.statusSeen = &status;
    sink.answers["\\Strings\\Alerts\\EventExists"] = IDNO;
    Parse("5,1,1,LJ,LJ1\n\t9,1,New,One,B\n");
    EXPECT_EQ(status, ReplyDeclined);
    ASSERT_EQ(sink.Count("\\Strings\\Alerts\\EventExists"), 1);
    EXPECT_EQ(sink.statusWhileAsked.back(), ReplyBusy);
    EXPECT_NE(sink.texts.back().find("Do you wish to overwrite it?\n\nWARNING: Any existing marks"), std::string::npos);
    ASSERT_EQ(Flight(5, 1, 1)->m_athletes.GetSize(), 2);
    EXPECT_EQ(Flight(5, 1, 1)->m_athletes[0].m_strLastName, u"Old");

    // Two blocks in one text, each with its own question.
    sink.answers["\\Strings\\Alerts\\EventExists"] = IDYES;
    Parse("5,1,1,LJ,LJ1\n\t9,1,New,One,B\n5,1,3,LJ\n\t8,1,Third,One,C\n5,1,1,LJ\n\t7,1,Again,One,D\n");
    EXPECT_EQ(status, ReplyOk);
    EXPECT_EQ(sink.Count("\\Strings\\Alerts\\EventExists"), 3);
    const CTSFlight* f = Flight(5, 1, 1);
    ASSERT_EQ(f->m_athletes.GetSize(), 1);
    EXPECT_EQ(f->m_athletes[0].m_strLastName, u"Again");
    ASSERT_NE(Flight(5, 1, 3), nullptr);
    EXPECT_EQ(Flight(5, 1, 3)->m_athletes[0].m_strLastName, u"Third");
    // The final no longer names an athlete of the replaced flight.
    ASSERT_EQ(Flight(5, 1, FlightCombinedFinal)->m_orderList.GetSize(), 1);
    EXPECT_EQ(Flight(5, 1, FlightCombinedFinal)->m_orderList[0], AthleteRefEmpty);
}

// A flight or round that sorts in front of those the meet has moves them
// up: what the combined final and the order list named stays the same.
TEST_F(StartListTest, AFlightOrRoundInFrontKeepsTheReferencesOnTheirAthletes) {
    Parse("5,2,3,LJ,LJ1\n\t1,1,Third,One,A\n\t2,2,Third,Two,A\n");
    CTSRound* rd = &doc.m_events[0].m_rounds[0];
    rd->AddFlight(FlightCombinedFinal);
    rd->m_flights[1].m_orderList.Add(MakeAthleteRef(0, 0, 0, 1));
    doc.m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
    auto last = [this](int ref) { return ToUtf8(doc.GetAthlete(ref).m_strLastName + u" " + doc.GetAthlete(ref).m_strFirstName); };

    Parse("5,2,2,LJ,LJ1\n\t3,1,Second,One,B\n5,1,1,LJ,LJ1\n\t4,1,First,One,C\n");
    ASSERT_EQ(doc.m_events[0].m_rounds.GetSize(), 2);
    rd = &doc.m_events[0].m_rounds[1];
    ASSERT_EQ(rd->m_flights.GetSize(), 3);
    ASSERT_EQ(rd->m_flights[2].m_nNumber, FlightCombinedFinal);
    EXPECT_EQ(last(rd->m_flights[2].m_orderList[0]), "Third Two");
    EXPECT_EQ(last(doc.m_orderList[0]), "Third One");
}

// Rounds and flights brought in front of others while references are
// deferred end where one fix after another puts them: every kind of stored
// reference (into moved rounds and flights, into others, stale ones past
// the records, empty ones) in the order lists and the check-in list.
TEST(StoredReferences, DeferredFixesEndWhereOneFixAfterAnotherDoes) {
    auto build = [](CTarsionDoc& doc) {
        for (int e = 0; e < 3; ++e) {
            MeetBuilder b(doc);
            b.Event(10 + e, "E", EventTypeLongJump, 10, 100);
            b.NewRound(20, 100).NewRound(30, 100);
            for (int r = 0; r < 3; ++r) doc.m_events[e].m_rounds[r].AddFlight(200);
        }
        CSortedArray<int>& holder = doc.m_events[0].m_rounds[2].m_flights[1].m_orderList;
        for (int e = 0; e < 4; ++e)
            for (int r = 0; r < 5; ++r)
                for (int f = 0; f < 4; ++f) {
                    holder.Add(MakeAthleteRef(e, r, f, (e + r + f) % 3));
                    doc.m_checkInList.Add(MakeAthleteRef(e, r, f, 7));
                }
        holder.Add(AthleteRefEmpty);
        doc.m_orderList.Add(MakeAthleteRef(1, 1, 1, 0));
        doc.m_orderList.Add(MakeAthleteRef(2, 15, 255, 254));
    };
    // (event, round number, flight number): a round in front, flights in
    // front and between, in rounds old and new.
    const int inserts[][3] = {{0, 5, 1},  {0, 25, 50}, {0, 20, 150}, {1, 10, 1}, {1, 10, 300}, {0, 5, 99},
                              {2, 40, 1}, {2, 1, 1},   {0, 20, 1},   {1, 15, 2}, {0, 5, 98},  {2, 30, 5}};
    auto run = [&](CTarsionDoc& doc, bool deferred) {
        if (deferred) doc.DeferRefFixes(true);
        for (const auto& in : inserts) {
            CTSEvent& ev = doc.m_events[in[0]];
            int r = 0;
            while (r < ev.GetRoundCount() && ev.m_rounds[r].m_nNumber != in[1]) ++r;
            if (r == ev.GetRoundCount()) {
                r = ev.AddRound(in[1], in[2]);
                doc.FixAthleteRefsAfterInsert(in[0], r, -1);
            } else {
                const int f = ev.m_rounds[r].AddFlight(in[2]);
                doc.FixAthleteRefsAfterInsert(in[0], r, f);
            }
        }
        if (deferred) doc.DeferRefFixes(false);
    };
    CTarsionDoc oneByOne, deferred;
    build(oneByOne);
    build(deferred);
    run(oneByOne, false);
    const int walks = deferred.GetRefWalkCount();
    run(deferred, true);
    EXPECT_EQ(deferred.GetRefWalkCount(), walks + 1);
    EXPECT_TRUE(SameMeet(oneByOne, deferred));
    EXPECT_EQ(oneByOne.m_orderList, deferred.m_orderList);
    EXPECT_EQ(oneByOne.m_checkInList, deferred.m_checkInList);
    EXPECT_NE(oneByOne.m_checkInList, [&] {
        CTarsionDoc untouched;
        build(untouched);
        return untouched.m_checkInList;
    }());
}

// A start list of many flights, each sorting in front of those read before
// it, into a meet that holds references: the references are walked once,
// not once per flight, and stay on their athletes.
TEST_F(StartListTest, ManyFlightsInFrontMoveTheReferencesOnce) {
    Parse("1,16,256,LJ,LJ1\n\t1,1,Last,Flight,A\n\t2,2,Last,Second,A\n");
    CTSRound& kept = doc.m_events[0].m_rounds[0];
    kept.AddFlight(FlightCombinedFinal);
    kept.m_flights[1].m_orderList.Add(MakeAthleteRef(0, 0, 0, 1));
    doc.m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
    std::string text;
    for (int e = 1; e <= 20; ++e)
        for (int r = 16; r >= 1; --r)
            for (int f = 256; f >= 1; --f)
                if (!(e == 1 && r == 16 && (f == 256 || f == 1)))  // (the final takes a flight's room)
                    text += ToUtf8(Format(u"%d,%d,%d,LJ\n", e, r, f));
    const int walks = doc.GetRefWalkCount();
    const auto start = std::chrono::steady_clock::now();
    Parse(text.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(doc.GetRefWalkCount(), walks + 1);
    EXPECT_LT(seconds, 30.0);  // one walk a flight took minutes
    ASSERT_EQ(doc.m_events.GetSize(), 20);
    EXPECT_EQ(doc.m_events[0].GetRoundCount(), MaxRounds);
    EXPECT_EQ(doc.m_events[19].m_rounds[15].GetFlightCount(), MaxFlights);
    EXPECT_TRUE(sink.keys.empty());
    CTSRound& moved = doc.m_events[0].m_rounds[15];
    ASSERT_EQ(moved.GetFlightCount(), MaxFlights);
    EXPECT_EQ(moved.m_flights[MaxFlights - 2].m_nNumber, 256);
    auto name = [this](int ref) { return ToUtf8(doc.GetAthlete(ref).m_strFirstName); };
    EXPECT_EQ(name(moved.m_flights[MaxFlights - 1].m_orderList[0]), "Second");
    EXPECT_EQ(name(doc.m_orderList[0]), "Flight");
}

TEST_F(StartListTest, ScheduleModeTakesTheFirstHeaderOnly) {
    EXPECT_TRUE(Parse("12,2,1,Shot Put Women,SP1\n14,1,1,Pole Vault\n15\n", true));
    ASSERT_EQ(doc.m_schedule.GetSize(), 1);
    EXPECT_EQ(doc.m_schedule[0].m_nEvent, 12);
    EXPECT_EQ(doc.m_schedule[0].m_nRound, 2);
    EXPECT_EQ(doc.m_schedule[0].m_nFlight, 1);
    EXPECT_EQ(doc.m_schedule[0].m_strName, u"Shot Put Women");
    EXPECT_TRUE(doc.m_events.IsEmpty());
    EXPECT_FALSE(Parse("no header here\n", true));
    EXPECT_EQ(doc.m_schedule.GetSize(), 1);
}

TEST_F(StartListTest, BadTextsLeaveTheMeetConsistent) {
    // Flight numbers the program keeps for itself, stray and broken lines,
    // huge numbers and short lines.
    std::string text =
        "stray line\n"
        "\torphan,1,No,Header,X\n"
        "20,1,8192,Final\n\t1,1,Should,Not,Exist\n"
        "20,1,16384,Jump-off\n\t2,1,Should,Not,Exist\n"
        "20,1,9999\n\t3,1,Should,Not,Exist\n"
        "20,1,-1\n\t4,1,Should,Not,Exist\n"
        "20,1,99999999999999999999,Huge\n"
        "21,99999999999,1,Huge round\n"
        "\t5\n"
        "\t,,,,,,,,,,,\n"
        ",\"unclosed,quote\n";
    Parse(text.c_str());
    for (const CTSEvent& ev : doc.m_events)
        for (const CTSRound& rd : ev.m_rounds)
            for (const CTSFlight& f : rd.m_flights) {
                EXPECT_FALSE(f.IsCombinedFinal());
                EXPECT_EQ(f.m_nNumber & FlightJumpOffBase, 0);
                EXPECT_NE(f.m_nNumber, 9999);
                for (const CAthlete& a : f.m_athletes) EXPECT_NE(a.m_strLastName, u"Should");
                EXPECT_EQ(f.m_pOwner, &rd);
            }
    // The short lines made athletes with what they had.
    ASSERT_FALSE(doc.m_events.IsEmpty());
    const CTSFlight& last = doc.m_events[doc.m_events.GetUpperBound()].m_rounds[0].m_flights[0];
    ASSERT_EQ(last.m_athletes.GetSize(), 3);
    EXPECT_EQ(last.m_athletes[0].m_strID, u"5");
    EXPECT_EQ(last.m_athletes[1].m_strID, u"");
    EXPECT_EQ(last.m_athletes[2].m_strID, u"\"unclosed");
}

TEST_F(StartListTest, LimitsOfTheMeetAreKept) {
    std::string text = "30,1,1,Big\n";
    for (int i = 0; i < 300; ++i) text += ToUtf8(Format(u"\t%d,%d,Last%d,First,Club\n", i, i, i));
    // More flights than a round can hold.
    for (int flight = 2; flight <= 300; ++flight) text += ToUtf8(Format(u"30,1,%d,Big\n", flight));
    Parse(text.c_str());
    const CTSFlight* f = Flight(30, 1, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_athletes.GetSize(), MaxAthletes);
    EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights.GetSize(), MaxFlights);
    EXPECT_EQ(sink.Count("\\Strings\\Alerts\\TooMuchData"), 1);
    // What was cut was not taken: the reply is no success.
    EXPECT_EQ(status, ReplyDeclined);
}

TEST_F(StartListTest, CancelStopsTheParse) {
    progress.cancelAt = 3;
    Parse("40,1,1,A\n\t1,1,A,A,A\n\t2,2,B,B,B\n\t3,3,C,C,C\n\t4,4,D,D,D\n");
    const CTSFlight* f = Flight(40, 1, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_athletes.GetSize(), 1);
}

// A start list for one flight names a kind of event other than the one the
// round's other flights hold marks of: the round keeps its kind, and the
// meet still reads back whole.
TEST_F(StartListTest, AFlightOfAnotherKindLeavesTheRoundsMarksReadable) {
    struct Case {
        const char* first;   // the round's flight 1, with its marks
        const char* second;  // the start list of flight 2
        uint32_t type;       // the round's type after it
    };
    const Case cases[] = {
        {"LJ1", "pv1", EventTypeLongJump},    // horizontal marks stay horizontal
        {"SP1", "HJ1", EventTypeShotPut},
        {"HJ1", "LJ1", EventTypeHighJump},    // bar-height records stay vertical
        {"HJ1", "100M", EventTypeHighJump},   // no field event at all
        {"LJ1", "TJ1", EventTypeTripleJump},  // the same kind may change
        {"HJ1", "PV1", EventTypePoleVault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        TempHome folders{TempHome::ModelFolders};
        CTarsionDoc meet;
        CString text = T((std::string("5,1,1,Event,") + c.first + "\n\t1,1,Old,One,A\n").c_str());
        meet.ParseStartList(text, 0, nullptr, &status);
        CTSFlight& first = meet.m_events[0].m_rounds[0].m_flights[0];
        CMark mark;
        if (IsVerticalEvent(meet.m_events[0].m_rounds[0].m_nType)) {
            first.m_vertical.m_heights.Add(2.00);
            mark.m_nAttempts[0] = AttemptMake;
        } else {
            mark.m_dMark = 7.10;
        }
        first.m_athletes[0].m_marks.Add(mark);
        text = T((std::string("5,1,2,Event,") + c.second + "\n\t2,1,New,Two,B\n").c_str());
        meet.ParseStartList(text, 0, nullptr, &status);
        EXPECT_EQ(meet.m_events[0].m_rounds[0].m_nType, c.type);
        ASSERT_TRUE(meet.SaveDataFile());
        CTarsionDoc back;
        EXPECT_TRUE(back.LoadDataFile());
        EXPECT_EQ(sink.Count("\\Strings\\Alerts\\ErrorLoadingDat"), 0);
        ASSERT_EQ(back.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_marks.GetSize(), 1);
    }

    // With no marks in the other flights, the round takes the new kind.
    Parse("6,1,1,Event,LJ1\n\t1,1,Old,One,A\n6,1,2,Event,HJ1\n\t2,1,New,Two,B\n");
    EXPECT_EQ(doc.m_events[0].m_rounds[0].m_nType, EventTypeHighJump);
}

TEST(ExchangeTextFields, SplitLikeTheFieldReader) {
    const char16_t* lines[] = {
        u"a,b,c",         u"\"a,b\",c",        u"  \"q\"  ,x",  u"\"x\"y,z",      u"a,,b,",
        u"\"unclosed,b",  u"",                 u",",            u"\"a\"\"b\",c",  u" \"\" ,end",
        u"\"a\" , \"b\"", u"1,\"2,3\",\"4\"5", u"\"",           u"\"\"\"",        u"x,\"y\",",
    };
    for (const char16_t* l : lines) {
        const CStringEx line(l);
        std::vector<CString> fields;
        CTarsionDoc::SplitTextFields(line, fields);
        for (int i = 0; i < static_cast<int>(fields.size()) + 2; ++i) {
            CString one;
            const bool got = line.GetField(one, i, u',', u'"');
            const CString split = i < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(i)] : CString();
            EXPECT_EQ(got ? one : CString(), split) << ToUtf8(l) << " field " << i;
        }
    }
}
