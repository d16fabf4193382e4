// The event data file: its exact layout, older records, the round trip of
// a whole meet, saving by replacement, damaged files and backups.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <limits>
#include <random>

#include "tests/support/Meet.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStore.h"
#include "foundation/FileEx.h"
#include "model/Ranking.h"

namespace fs = std::filesystem;

namespace {

// Little-endian bytes of the layout, written out by hand.
struct Bytes {
    // The bytes so far. Each method appends to them and returns the object, so that a record can
    // be written as one chain.
    std::string b;
    // Shifts an unsigned copy, low byte first: 0x20001 becomes 01 00 02 00.
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    // The value goes through uint16_t, so -1 gives FF FF.
    Bytes& I16(int16_t v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF));
        return *this;
    }
    Bytes& U8(uint8_t v) {
        b.push_back(static_cast<char>(v));
        return *this;
    }
    // Copies the bit pattern into an integer and writes it by shifts, so the byte order does not
    // depend on the machine running the test.
    Bytes& Dbl(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
        return *this;
    }
    // A tag, the length in UTF-16 units and then two bytes for each unit, with no terminator. LJ
    // takes 4 + 4 + 4 = 12 bytes.
    Bytes& Str(const char16_t* s) {
        const std::u16string t(s);
        I32(0x10010004).I32(static_cast<int32_t>(t.size()));
        for (char16_t c : t) I16(static_cast<int16_t>(c));
        return *this;
    }
    Bytes& Shot() { return I32(0x2000B).I32(0).I32(0).Dbl(0).Dbl(0).Dbl(0); }
};

// The file of one event, one round and one flight without athletes; the
// flight's and the horizontal record's tags can be those of older files.
std::string MinimalFile(int32_t flightTag = 0x20007, int32_t horizontalTag = 0x20009) {
    // Each level writes its own tag and ends with the count of the level below, so the counts of 1
    // here lead from the file to its event, the round and the flight.
    Bytes f;
    f.I32(0x20001).I32(1);
    f.I32(0x20002).I32(5).Str(u"LJ").I32(1);
    f.I32(0x20003).I32(1).I32(static_cast<int32_t>(EventTypeLongJump)).Str(u"").I32(1);
    f.I32(flightTag).I32(1).I16(0).I32(0);
    f.I32(horizontalTag).U8(0).I32(0).I32(0).U8(0).I32(0).Dbl(-1.0);
    // Only this older tag carries a list of free texts. The board records below start after
    // 0x20008, so a record tagged 0x20008 has neither.
    if (horizontalTag == 0x20007) f.I32(2).Str(u"old one").Str(u"old two");
    if (horizontalTag > 0x20008) {
        f.Shot().Shot().I32(6);
        const char16_t* names[] = {u"Board 1", u"Board 2", u"Board 3", u"Board 4", u"Board 5", u"Board 6"};
        for (const char16_t* n : names) f.I32(0x2000C).Str(n).Dbl(0.0);
    }
    f.I32(0x20008).I32(0).I32(9997).U8(1).Dbl(0).Dbl(0).Dbl(0).I32(0);
    f.I16(-1).I16(-1).I16(-1).I16(-1);
    f.I32(0);                                                     // order list
    f.U8(0).I32(0x20006).I32(0).I32(0).I32(0).Dbl(0).Dbl(-6.0);  // qualifying mark
    f.Shot().Shot().Shot();
    f.I32(0).I16(0);
    // Each later flight tag adds one field at the end: 0x20005 the first byte, 0x20006 the second
    // and 0x20007 the string. A flight tagged 0x20005 therefore writes the first byte only.
    if (flightTag > 0x20004) f.U8(0);
    if (flightTag > 0x20005) f.U8(0);
    if (flightTag > 0x20006) f.Str(u"");
    f.I32(0);  // event records
    return f.b;
}

// gtest builds a new fixture for each test, so each one starts with its own store, folders and
// list of alerts. The sink collects the keys of the alerts, which is how the tests see what the
// user would be told.
class DataFile : public ::testing::Test {
protected:
    TestStore m_store;
    TempHome m_folders{TempHome::ModelFolders};
    RecordingSink m_sink;

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value.
    std::string SaveSample() {
        CTarsionDoc doc;
        BuildSampleMeet(doc);
        EXPECT_TRUE(doc.SaveDataFile());
        return ReadBytes(m_folders.DataFile());
    }
    // Drops the result of the load on purpose: callers judge it by the events read and by the
    // alerts in m_sink. The folder is created first because a test may load before anything was
    // saved.
    void Load(CTarsionDoc& doc, const std::string& bytes) {
        fs::create_directories(m_folders.Data());
        WriteBytes(m_folders.DataFile(), bytes);
        doc.LoadDataFile();
    }
    // The copies of damaged files kept beside the data file.
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(m_folders.Data()))
            if (entry.path().filename().string().rfind("Tarsion-damaged-", 0) == 0) copies.push_back(entry.path());
        return copies;
    }
};

}  // namespace

// Checks the writer against bytes put together by hand, not against the reader, so a mistake made
// alike in both would still show. Reading back and saving again must then give the same bytes.
TEST_F(DataFile, MinimalMeetHasTheExactLayoutAndReadsBack) {
    CTarsionDoc doc;
    MeetBuilder(doc).Event(5, "LJ", EventTypeLongJump);
    ASSERT_TRUE(doc.SaveDataFile());
    EXPECT_EQ(ReadBytes(m_folders.DataFile()), MinimalFile());
    CTarsionDoc back;
    ASSERT_TRUE(back.LoadDataFile());
    EXPECT_TRUE(SameMeet(doc, back));
    ASSERT_TRUE(back.SaveDataFile());
    EXPECT_EQ(ReadBytes(m_folders.DataFile()), MinimalFile());
    EXPECT_TRUE(m_sink.m_keys.empty());
    // Nothing but the file is left in the folder.
    int entries = 0;
    for (auto it = fs::directory_iterator(m_folders.Data()); it != fs::directory_iterator(); ++it) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(DataFile, WholeMeetRoundTripsFieldForField) {
    CTarsionDoc doc;
    BuildSampleMeet(doc);
    ASSERT_TRUE(doc.SaveDataFile());
    CTarsionDoc back;
    ASSERT_TRUE(back.LoadDataFile());
    EXPECT_TRUE(SameMeet(doc, back));
    // The alive ring comes back with its temporary up at the head.
    const CTSFlight& hj = back.m_events[1].m_rounds[1].m_flights[0];
    // The ring is compared in its order, not as a set, because the order decides who follows whom.
    EXPECT_EQ(hj.m_vertical.RingAthletes(), (CArrayEx<short>(doc.m_events[1].m_rounds[1].m_flights[0].m_vertical.RingAthletes())));
    EXPECT_EQ(hj.m_vertical.m_pHead->m_nAthlete, 4);
    EXPECT_EQ(hj.m_vertical.m_nRingCount, 3);
    // The owners must be the records inside the loaded document itself. A pointer left from a
    // temporary or from an array that has since grown would fail here.
    for (const CTSEvent& e : back.m_events)
        for (const CTSRound& r : e.m_rounds) {
            EXPECT_EQ(r.m_pOwner, &e);
            for (const CTSFlight& f : r.m_flights) {
                EXPECT_EQ(f.m_pOwner, &r);
                for (const CAthlete& a : f.m_athletes) EXPECT_EQ(a.m_pOwner, &f);
            }
        }
    // The second trip starts from a loaded document, so it catches anything the first load set
    // differently without SameMeet noticing.
    ASSERT_TRUE(back.SaveDataFile());
    CTarsionDoc again;
    ASSERT_TRUE(again.LoadDataFile());
    EXPECT_TRUE(SameMeet(doc, again));
}

TEST_F(DataFile, OlderRecordsReadWithTheirMissingFieldsEmpty) {
    // The newest of these three tags still lacks the results header, and the oldest lacks all
    // three fields, so each field must come back as zero or empty.
    for (int32_t tag : {0x20004, 0x20005, 0x20006}) {
        CTarsionDoc doc;
        Load(doc, MinimalFile(tag));
        ASSERT_EQ(doc.m_events.GetSize(), 1) << tag;
        const CTSFlight& f = doc.m_events[0].m_rounds[0].m_flights[0];
        EXPECT_EQ(f.m_bReorderAfter5, 0);
        EXPECT_EQ(f.m_bResultsLoaded, 0);
        EXPECT_TRUE(f.m_strResultsHeader.empty());
    }
    CTarsionDoc legacy;
    // Tags are numbered for each kind of record on its own: 0x20007 is today's flight but an old
    // horizontal record.
    Load(legacy, MinimalFile(0x20007, 0x20007));
    ASSERT_EQ(legacy.m_events.GetSize(), 1);
    const CHorizontalEvent& h = legacy.m_events[0].m_rounds[0].m_flights[0].m_horizontal;
    ASSERT_EQ(h.m_legacyTexts.GetSize(), 2);
    EXPECT_EQ(h.m_legacyTexts[1], u"old two");
    // The old record held no boards, yet the six are there after the load.
    EXPECT_EQ(h.m_boards.GetSize(), 6);
    CTarsionDoc noPoints;
    Load(noPoints, MinimalFile(0x20007, 0x20008));
    ASSERT_EQ(noPoints.m_events.GetSize(), 1);
    EXPECT_TRUE(m_sink.m_keys.empty());
    // Written again, each is today's layout.
    ASSERT_TRUE(noPoints.SaveDataFile());
    EXPECT_EQ(ReadBytes(m_folders.DataFile()), MinimalFile());
}

// One athlete gets a real date before 1980, the other a stamp that is no date at all. The first
// keeps all but its year, the second becomes the default time, and neither raises an alert.
TEST_F(DataFile, TimesOutsideTheCalendarReadAsTheFirstTime) {
    CTarsionDoc doc;
    MeetBuilder(doc).Event(5, "LJ").Athlete("1", "Early").Athlete("2", "Unset");
    CTSFlight& f = doc.m_events[0].m_rounds[0].m_flights[0];
    f.m_athletes[0].m_suspensionStart = CTime(1975, 6, 2, 13, 14, 15);
    ASSERT_TRUE(doc.SaveDataFile());
    // The second athlete's time as a writer stores one it could not convert.
    std::string bytes = ReadBytes(m_folders.DataFile());
    Bytes stamp;
    stamp.I32(1980).I32(1).I32(1).I32(1).I32(1).I32(1);
    // Both athletes come from the same builder, but only the second still has the default stamp
    // after the change above. Searching from the end finds that one.
    const size_t second = bytes.rfind(stamp.b);
    ASSERT_NE(second, std::string::npos);
    Bytes none;
    none.I32(0).I32(0).I32(0).I32(-1).I32(-1).I32(-1);
    // Both stamps are six 32-bit values, 24 bytes, so the swap moves nothing that follows in the
    // file.
    bytes.replace(second, none.b.size(), none.b);
    CTarsionDoc back;
    Load(back, bytes);
    ASSERT_EQ(back.m_events.GetSize(), 1);
    const CTSFlight& g = back.m_events[0].m_rounds[0].m_flights[0];
    const CTime early = g.m_athletes[0].m_suspensionStart;
    EXPECT_EQ(early.GetYear(), 1980);
    EXPECT_EQ(early.GetMonth(), 6);
    EXPECT_EQ(early.GetSecond(), 15);
    EXPECT_EQ(g.m_athletes[1].m_suspensionStart, DefaultRecordTime(-1));
    EXPECT_TRUE(m_sink.m_keys.empty());
}

// Rounds and flights are put out of order by changing their numbers after they were added. A count
// of zero must also read back as zero, with no round or flight made up to fill the gap.
TEST_F(DataFile, StoredOrderIsSortedAndEmptyListsStayEmpty) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(1, "Shot", EventTypeShotPut).NewRound(2).NewRound(3).Flight(3).Flight(2);
    CTSEvent& e = b.EventRec();
    e.m_rounds[0].m_nNumber = 3;  // stored 3, 1, 2
    e.m_rounds[1].m_nNumber = 1;
    e.m_rounds[2].m_nNumber = 2;
    e.m_rounds[2].m_flights[0].m_nNumber = 9;  // flights 9, 2, 3
    MeetBuilder(doc).Event(2, "Empty");
    doc.m_events[1].RemoveRound(0);  // an event without rounds
    MeetBuilder(doc).Event(3, "No flights").Athlete("1", "Kept");
    doc.m_events[2].AddRound(4, 1);
    doc.m_events[2].m_rounds[1].RemoveFlight(0);  // a round without flights
    ASSERT_TRUE(doc.SaveDataFile());

    CTarsionDoc back;
    ASSERT_TRUE(back.LoadDataFile());
    ASSERT_EQ(back.m_events.GetSize(), 3);
    std::vector<int> rounds, flights;
    for (const CTSRound& r : back.m_events[0].m_rounds) rounds.push_back(r.m_nNumber);
    // After sorting, index 1 is round 2, which was stored last and holds the three flights.
    for (const CTSFlight& f : back.m_events[0].m_rounds[1].m_flights) flights.push_back(f.m_nNumber);
    EXPECT_EQ(rounds, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(flights, (std::vector<int>{2, 3, 9}));
    EXPECT_EQ(back.m_events[1].GetRoundCount(), 0);
    ASSERT_EQ(back.m_events[2].GetRoundCount(), 2);
    EXPECT_EQ(back.m_events[2].m_rounds[1].GetFlightCount(), 0);
    EXPECT_EQ(back.m_events[2].m_rounds[0].m_flights[0].m_athletes[0].m_strLastName, u"Kept");
}

// Three ways for a ring to be unusable: larger than its group, naming a missing athlete, or left
// behind with groups off. Each ring is dropped whole.
TEST_F(DataFile, RingsAndUpSlotsThatNameNoAthleteAreDropped) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(7, "HJ", EventTypeHighJump).Heights({1.5}).Jumper("1", "A", "", "", {}).Jumper("2", "B", "", "", {});
    b.Flight(2).Jumper("3", "C", "", "", {}).Jumper("4", "D", "", "", {});
    b.Flight(3).Jumper("5", "E", "", "", {});
    CTSRound& r = b.Round();
    r.m_flights[0].m_vertical.m_nGroupSize = 1;  // ring of two in a group of one
    for (short a : {0, 1}) r.m_flights[0].m_vertical.InsertNode(a, true, true);
    r.m_flights[1].m_vertical.m_nGroupSize = 3;  // an athlete the flight does not have
    // Athlete 1 exists and 7 does not, and the ring still goes as a whole.
    for (short a : {1, 7}) r.m_flights[1].m_vertical.InsertNode(a, true, true);
    r.m_flights[1].m_upSlots[UpSlotUp] = 9;
    r.m_flights[1].m_upSlots[UpSlotOnDeck] = -7;
    // A special value and not an athlete index, so it is the one slot that must survive. The 9,
    // the -7 and the 5 all turn into UpNone.
    r.m_flights[1].m_upSlots[UpSlotInHole] = UpPastHeight;
    r.m_flights[1].m_upSlots[UpSlotTempUp] = 5;  // past the athletes: no node either
    r.m_flights[2].m_vertical.m_nGroupSize = AliveGroupsOff;  // a ring left over when groups ended
    r.m_flights[2].m_vertical.InsertNode(0, true, true);
    ASSERT_TRUE(doc.SaveDataFile());

    CTarsionDoc back;
    // This clean-up does not count as damage, so the load still succeeds.
    ASSERT_TRUE(back.LoadDataFile());
    const CTSRound& s = back.m_events[0].m_rounds[0];
    for (const CTSFlight& f : s.m_flights) {
        EXPECT_EQ(f.m_vertical.m_pHead, nullptr) << f.m_nNumber;
        EXPECT_EQ(f.m_vertical.m_nRingCount, 0);
    }
    // Only the ring goes; the group size stays as it was stored.
    EXPECT_EQ(s.m_flights[0].m_vertical.m_nGroupSize, 1);
    const int16_t expected[4] = {UpNone, UpNone, UpPastHeight, UpNone};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.m_flights[1].m_upSlots[i], expected[i]) << i;
}

TEST_F(DataFile, CombinedFinalWritesOnlyTheAthletesItHolds) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(1, "LJ").Flight(FlightCombinedFinal).Athlete("1", "A");
    // The list names three finalists while the flight holds one athlete record, so two of the
    // names have nothing behind them.
    for (int i = 0; i < 3; ++i) b.CurrentFlight().m_orderList.Add(MakeAthleteRef(0, 0, 0, i));
    ASSERT_TRUE(doc.SaveDataFile());
    CTarsionDoc back;
    back.LoadDataFile();
    const CTSFlight& f = back.m_events[0].m_rounds[0].m_flights[1];
    EXPECT_EQ(f.m_athletes.GetSize(), 1);
    // The finalists without a record are no longer in the final.
    EXPECT_EQ(f.m_orderList.GetSize(), 1);
}

// A file with more athletes in a flight, rounds in an event or flights in a
// round than the model holds (an older program wrote it, or it was put
// together by hand): the first that fit are kept, the rest is read past,
// the user is told once, and the events after it load whole. The file as
// it was is kept before the first save, which writes what was kept.
TEST_F(DataFile, CountsBeyondTheModelKeepWhatFitsAndReadOn) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(1, "Whole").Athlete("1", "A");
    b.Event(2, "Athletes");
    CTSFlight& crowded = b.CurrentFlight();
    for (int i = 0; i < MaxAthletes + 45; ++i) {  // past what AddAthlete allows
        crowded.m_athletes.Add(CAthlete(&crowded));
        // Each ID is the athlete's own index, so the last one kept shows that the first
        // MaxAthletes survived and not some others.
        crowded.m_athletes[i].m_strID = FromUtf8(std::to_string(i));
        crowded.m_athletes[i].m_marks.Add(CMark());
    }
    crowded.m_vertical.m_nGroupSize = 3;
    for (short a : {280, 281, 282}) crowded.m_vertical.InsertNode(a, true, true);  // a ring past the kept
    b.Event(3, "Rounds");
    // Starts at 2 because the builder has already made round 1. The event ends up with MaxRounds +
    // 3 rounds, and event 4 in the same way with MaxFlights + 2 flights.
    for (int r = 2; r <= MaxRounds + 3; ++r) {  // past what AddRound allows
        CTSRound round(&b.EventRec(), r);
        round.AddFlight(1);
        b.EventRec().m_rounds.Add(round);
    }
    b.Event(4, "Flights");
    for (int f = 2; f <= MaxFlights + 2; ++f) b.Round().m_flights.Add(CTSFlight(&b.Round(), f));
    b.Event(5, "After").Athlete("5", "E", "", "", {7.0});
    ASSERT_TRUE(doc.SaveDataFile());
    const std::string stored = ReadBytes(m_folders.DataFile());

    CTarsionDoc back;
    // False although most of the meet was read, because something was left out. Three lists were
    // too long, yet there is one alert.
    EXPECT_FALSE(back.LoadDataFile());
    EXPECT_EQ(m_sink.m_keys, std::vector<std::string>{"\\Strings\\Alerts\\TooMuchData"});
    ASSERT_EQ(back.m_events.GetSize(), 5);
    const CTSFlight& kept = back.m_events[1].m_rounds[0].m_flights[0];
    ASSERT_EQ(kept.m_athletes.GetSize(), MaxAthletes);
    EXPECT_EQ(kept.m_athletes[MaxAthletes - 1].m_strID, FromUtf8(std::to_string(MaxAthletes - 1)));
    EXPECT_TRUE(kept.m_vertical.RingAthletes().IsEmpty());
    ASSERT_EQ(back.m_events[2].GetRoundCount(), MaxRounds);
    EXPECT_EQ(back.m_events[2].m_rounds[MaxRounds - 1].m_nNumber, MaxRounds);
    ASSERT_EQ(back.m_events[3].m_rounds[0].GetFlightCount(), MaxFlights);
    EXPECT_EQ(back.m_events[3].m_rounds[0].m_flights[MaxFlights - 1].m_nNumber, MaxFlights);
    // The last event can match only if the reader passed over the surplus records to the exact
    // byte; one byte more or less would garble everything after them.
    EXPECT_TRUE(back.m_events[4].SameRecord(doc.m_events[4]));
    EXPECT_TRUE(back.m_events[0].SameRecord(doc.m_events[0]));
    EXPECT_EQ(back.GetDamagedDataFile(), m_folders.DataFile());

    // The save writes what was kept, and keeps the file as it was.
    ASSERT_TRUE(back.SaveDataFile());
    const std::vector<fs::path> copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), stored);
    m_sink.m_keys.clear();
    CTarsionDoc again;
    // What was kept fits the model, so the new file loads without an alert.
    EXPECT_TRUE(again.LoadDataFile());
    EXPECT_TRUE(m_sink.m_keys.empty());
    EXPECT_TRUE(SameMeet(again, back));
}

TEST_F(DataFile, LengthsBeyondTheFileAskForNothing) {
    // A string or list length far beyond the file asks for nothing.
    std::string bytes = MinimalFile();
    // The tag of a string followed by the length 2, which is the event name LJ. The size 8 must be
    // given because the bytes contain zeros, where a plain literal would end.
    const size_t name = bytes.find(std::string("\x04\x00\x01\x10\x02\x00\x00\x00", 8));
    ASSERT_NE(name, std::string::npos);
    // The length becomes 0x7FFFFFFF units, nearly 4 GB of text, in a file that has only a few
    // hundred bytes. A reader that sized its buffer from this number would go far past the ceiling
    // set in AllocationGuard.cpp.
    bytes.replace(name + 4, 4, std::string("\xff\xff\xff\x7f", 4));
    CTarsionDoc huge;
    Load(huge, bytes);
    EXPECT_EQ(huge.m_events.GetSize(), 0);
}

namespace {

// What the screens do with a loaded meet, for every flight: the order of
// the athlete list, the standings, who is up and the results text.
void UseEveryFlight(CTarsionDoc& doc) {
    for (int e = 0; e < doc.m_events.GetSize(); ++e)
        for (int r = 0; r < doc.m_events[e].GetRoundCount(); ++r)
            for (int f = 0; f < doc.m_events[e].m_rounds[r].GetFlightCount(); ++f) {
                CTSRound& round = doc.m_events[e].m_rounds[r];
                CTSFlight& flight = round.m_flights[f];
                const int n = flight.GetAthleteCount(ViewAll);
                // The list is given its full size first, since BuildAthleteRefs is handed the same
                // count n.
                doc.m_orderList.SetSize(n);
                flight.BuildAthleteRefs(doc.m_orderList, round.m_nType, n, true, ViewAll, &doc, e, r, f, true);
                // The standings work on a copy, so the document's own order list is left as it was
                // built.
                CSortedArray<int> refs = doc.m_orderList;
                ComputeStandings(refs, refs.GetSize(), RankFlight, round.m_nType, false, &doc, e, r, f);
                doc.m_bRecomputeUp = 1;
                // Each calculation reads the part of the flight that belongs to its kind of event,
                // so the round's type has to choose.
                if (IsVerticalEvent(round.m_nType))
                    doc.ComputeUpVertical(-1, n, e, r, f);
                else
                    doc.ComputeUpHorizontal(-1, n, e, r, f);
                CString command, text;
                doc.BuildResultsMessage(e, r, f, command, text, nullptr);
            }
}

}  // namespace

// Records a meet cannot use, from a damaged file or an older program: the
// load puts them right, tells the user once and keeps the file as it was;
// every screen can then work with every flight, and the next save writes
// the meet as it was put right.
TEST_F(DataFile, RecordsTheMeetCannotUseArePutRightAtLoad) {
    // Each row damages a meet in memory and says what must remain. The check runs twice, on the
    // repaired document and again after it was saved and reloaded, so it may only ask for what
    // survives both.
    const struct {
        const char* name;
        void (*damage)(CTarsionDoc&);
        void (*check)(const CTarsionDoc&);
    } cases[] = {
        {"vertical records past the bar heights",
         [](CTarsionDoc& doc) {
             // Two heights but four records for Ash: the first two stay and the rest are cut. Bay
             // has fewer records than heights and loses nothing.
             MeetBuilder(doc).Event(7, "HJ", EventTypeHighJump).Heights({2.00, 2.05})
                 .Jumper("1", "Ash", "", "", {"O", "XO", "O", "XXX"})
                 .Jumper("2", "Bay", "", "", {"O"});
         },
         [](const CTarsionDoc& doc) {
             const CTSFlight& f = doc.m_events[0].m_rounds[0].m_flights[0];
             EXPECT_EQ(f.m_athletes[0].m_marks.GetSize(), 2);
             EXPECT_EQ(f.m_athletes[0].m_marks[1].m_nAttempts[1], AttemptMake);
             EXPECT_EQ(f.m_athletes[1].m_marks.GetSize(), 1);
         }},
        {"vertical records without any bar height",
         [](CTarsionDoc& doc) {
             // With no heights set, both records are past the end and all are removed.
             MeetBuilder(doc).Event(7, "PV", EventTypePoleVault).Jumper("1", "Ash", "", "", {"O", "O"});
         },
         [](const CTarsionDoc& doc) {
             EXPECT_TRUE(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_marks.IsEmpty());
         }},
        {"a combined final listing more finalists than it holds",
         [](CTarsionDoc& doc) {
             MeetBuilder b(doc);
             b.Event(1, "LJ").Athlete("1", "A", "", "", {7.0}).Athlete("2", "B", "", "", {6.0});
             b.Round().m_flights[0].m_horizontal.m_nQualifyAttempts = 1;
             b.Round().m_flights[0].m_horizontal.m_nFinalAttempts = 1;
             b.Flight(FlightCombinedFinal).Athlete("1", "A", "", "", {7.0});
             b.CurrentFlight().m_horizontal = b.Round().m_flights[0].m_horizontal;
             b.CurrentFlight().m_horizontal.m_bFinalPhase = 1;
             // Two finalists are listed but one record is held, so the list must shrink to one
             // entry. Otherwise the order would name an athlete who is not there.
             for (int i = 0; i < 2; ++i) b.CurrentFlight().m_orderList.Add(MakeAthleteRef(0, 0, 0, i));
         },
         [](const CTarsionDoc& doc) {
             const CTSFlight& f = doc.m_events[0].m_rounds[0].m_flights[1];
             EXPECT_EQ(f.m_orderList.GetSize(), 1);
             EXPECT_EQ(f.GetAthleteCount(ViewAll), 1);
         }},
        {"attempt counts the set-up cannot give",
         [](CTarsionDoc& doc) {
             MeetBuilder b(doc);
             b.Event(3, "Shot", EventTypeShotPut);
             for (int f = 2; f <= 5; ++f) b.Flight(f);
             // Six attempts is the most in all, and the qualifying ones are counted first. 3 and
             // INT32_MAX become 3 and 3, two INT32_MAX become 6 and 0, and negative counts become
             // 0.
             const int counts[5][2] = {{3, INT32_MAX}, {INT32_MAX, INT32_MAX}, {-5, -1}, {7, 0}, {0, 6}};
             for (int f = 0; f < 5; ++f) {
                 b.Round().m_flights[f].m_horizontal.m_nQualifyAttempts = counts[f][0];
                 b.Round().m_flights[f].m_horizontal.m_nFinalAttempts = counts[f][1];
                 b.Round().m_flights[f].m_horizontal.m_bFinalPhase = 1;
                 CTSFlight& flight = b.Round().m_flights[f];
                 // One checked-in athlete in each flight gives the later calculations somebody to
                 // place and call up.
                 const int a = flight.AddAthlete();
                 flight.m_athletes[a].m_nStatus = StatusCheckedIn;
                 flight.m_athletes[a].m_strID = u"1";
             }
         },
         [](const CTarsionDoc& doc) {
             const int kept[5][2] = {{3, 3}, {6, 0}, {0, 0}, {6, 0}, {0, 6}};
             for (int f = 0; f < 5; ++f) {
                 const CHorizontalEvent& h = doc.m_events[0].m_rounds[0].m_flights[f].m_horizontal;
                 EXPECT_EQ(h.m_nQualifyAttempts, kept[f][0]) << f;
                 EXPECT_EQ(h.m_nFinalAttempts, kept[f][1]) << f;
             }
         }},
        {"marks, winds and heights no measurement gives",
         [](CTarsionDoc& doc) {
             const double nan = std::numeric_limits<double>::quiet_NaN();
             const double inf = std::numeric_limits<double>::infinity();
             MeetBuilder b(doc);
             // Only 7.25 is a possible mark here. The others become empty but keep their places,
             // so later attempts are not renumbered.
             b.Event(1, "LJ").Athlete("1", "A", "", "", {1e10, nan, 7.25, -inf, -1e10});
             CAthlete& a = b.LastAthlete();
             a.m_marks[2].m_dWind = nan;
             a.m_marks[3].m_dWind = 1e300;
             // A good wind beside an impossible mark: the wind is kept while the mark is emptied.
             a.m_marks[4].m_dWind = 1.5;
             b.CurrentFlight().m_bQualifyingMark = 1;
             b.CurrentFlight().m_qualifyingMark.m_dMark = inf;
             b.Event(2, "HJ", EventTypeHighJump).Heights({1.80, nan, 1e10, 1.95});
             b.Jumper("2", "B", "", "", {"O", "O", "O", "XO"});
             b.CurrentFlight().m_vertical.m_dInterval = nan;
             b.CurrentFlight().m_vertical.m_dEndHeight = -inf;
         },
         [](const CTarsionDoc& doc) {
             const CTSFlight& lj = doc.m_events[0].m_rounds[0].m_flights[0];
             const double marks[] = {MarkEmpty, MarkEmpty, 7.25, MarkEmpty, MarkEmpty};
             const double winds[] = {WindNone, WindNone, WindNone, WindNone, 1.5};
             for (int i = 0; i < 5; ++i) {
                 EXPECT_EQ(lj.m_athletes[0].m_marks[i].m_dMark, marks[i]) << i;
                 EXPECT_EQ(lj.m_athletes[0].m_marks[i].m_dWind, winds[i]) << i;
             }
             EXPECT_EQ(lj.m_qualifyingMark.m_dMark, MarkEmpty);
             const CVerticalEvent& hj = doc.m_events[1].m_rounds[0].m_flights[0].m_vertical;
             ASSERT_EQ(hj.m_heights.GetSize(), 4);
             // An impossible height is set to 0 and not removed. Taking it out would move 1.95 to
             // another index, away from the jumper's fourth record.
             EXPECT_EQ(hj.m_heights[1], 0.0);
             EXPECT_EQ(hj.m_heights[2], 0.0);
             EXPECT_EQ(hj.m_heights[3], 1.95);
             EXPECT_EQ(hj.m_dInterval, 0.0);
             EXPECT_EQ(hj.m_dEndHeight, 0.0);
             EXPECT_EQ(doc.m_events[1].m_rounds[0].m_flights[0].m_athletes[0].m_marks.GetSize(), 4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so alerts from the row before must go first.
        m_sink.m_keys.clear();
        CTarsionDoc doc;
        c.damage(doc);
        // The save writes the damage just as it stands in memory, which is what gives the load
        // something to put right.
        ASSERT_TRUE(doc.SaveDataFile());
        const std::string stored = ReadBytes(m_folders.DataFile());
        CTarsionDoc back;
        EXPECT_FALSE(back.LoadDataFile());
        EXPECT_EQ(m_sink.m_keys, std::vector<std::string>{"\\Strings\\Alerts\\ErrorLoadingDat"});
        EXPECT_EQ(back.GetDamagedDataFile(), m_folders.DataFile());
        c.check(back);
        // Runs the calculations over the repaired meet. An exception from any of them means the
        // repair left something they cannot take.
        ASSERT_NO_THROW(UseEveryFlight(back));

        ASSERT_TRUE(back.SaveDataFile());
        const std::vector<fs::path> copies = DamagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), stored);
        // The next row expects exactly one copy in the folder, so this one is taken away.
        fs::remove(copies[0]);
        m_sink.m_keys.clear();
        CTarsionDoc again;
        // Loading cleanly now shows that the repair is complete and does not have to be repeated
        // at each start.
        EXPECT_TRUE(again.LoadDataFile());
        EXPECT_TRUE(m_sink.m_keys.empty());
        c.check(again);
    }
}

TEST_F(DataFile, DamagedFileIsReportedAndKeptBeforeItIsReplaced) {
    const std::string whole = SaveSample();
    CTarsionDoc full;
    ASSERT_TRUE(full.LoadDataFile());
    // Cut in the middle of the second event.
    const size_t cut = whole.find(std::string("H\0i\0g\0h\0", 8));
    ASSERT_NE(cut, std::string::npos);
    const std::string damaged = whole.substr(0, cut + 300);
    CTarsionDoc doc;
    Load(doc, damaged);
    EXPECT_EQ(m_sink.Count("\\Strings\\Alerts\\ErrorLoadingDat"), 1);
    ASSERT_EQ(doc.m_events.GetSize(), 1);  // only the event read whole
    EXPECT_TRUE(doc.m_events[0].SameRecord(full.m_events[0]));
    // The document remembers the damaged file until a save has copied it, and the path is empty
    // after that.
    EXPECT_EQ(doc.GetDamagedDataFile(), m_folders.DataFile());

    ASSERT_TRUE(doc.SaveDataFile());
    const std::vector<fs::path> copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), damaged);
    EXPECT_TRUE(doc.GetDamagedDataFile().empty());
    ASSERT_TRUE(doc.SaveDataFile());  // one copy is enough
    EXPECT_EQ(DamagedCopies().size(), 1u);
}

// Tries each length from an empty file to one byte short. Even the missing last byte must cost the
// last event, and the events that do load must equal the originals. The work grows with the square
// of the sample's size.
TEST_F(DataFile, EveryTruncationLoadsOnlyWholeEventsAndSaysSo) {
    const std::string whole = SaveSample();
    CTarsionDoc full;
    ASSERT_TRUE(full.LoadDataFile());
    for (size_t n = 0; n < whole.size(); ++n) {
        CTarsionDoc doc;
        m_sink.m_keys.clear();
        Load(doc, whole.substr(0, n));
        ASSERT_EQ(m_sink.Count("\\Strings\\Alerts\\ErrorLoadingDat"), 1) << n;
        ASSERT_LT(doc.m_events.GetSize(), full.m_events.GetSize()) << n;
        for (int i = 0; i < doc.m_events.GetSize(); ++i) ASSERT_TRUE(doc.m_events[i].SameRecord(full.m_events[i])) << n;
    }
}

TEST_F(DataFile, RandomByteFlipsNeverCrash) {
    const std::string whole = SaveSample();
    // The seed is fixed and mt19937 gives the same sequence everywhere, so a failing round can be
    // run again.
    std::mt19937 random(20261219);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = whole;
        const int flips = 1 + static_cast<int>(random() % 4);
        // XOR with 1 to 255 always changes the byte, where XOR with 0 would leave it. Between one
        // and four places are hit in each round.
        for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
        CTarsionDoc doc;
        m_sink.m_keys.clear();
        Load(doc, bytes);
        // No alert is also allowed, since a flip inside a name, for example, still leaves a
        // readable file.
        ASSERT_LE(m_sink.m_keys.size(), 1u) << round;
        // Whatever was read is a meet the model can hold and write again.
        for (const CTSEvent& e : doc.m_events) {
            ASSERT_LE(e.GetRoundCount(), MaxRounds);
            for (const CTSRound& r : e.m_rounds) {
                ASSERT_LE(r.GetFlightCount(), MaxFlights);
                for (const CTSFlight& f : r.m_flights) {
                    ASSERT_LE(f.m_athletes.GetSize(), MaxAthletes);
                    // Only the upper end is checked, because negative slots carry special values
                    // such as UpNone.
                    for (int s = 0; s < UpSlotCount; ++s) ASSERT_LT(f.m_upSlots[s], f.m_athletes.GetSize());
                    for (short a : f.m_vertical.RingAthletes()) ASSERT_LT(a, f.m_athletes.GetSize());
                }
            }
        }
    }
}

TEST_F(DataFile, FailedSaveKeepsTheOldFileAndSaysSo) {
    const std::string old = SaveSample();
    CTarsionDoc doc;
    BuildSampleMeet(doc);
    // Makes the new meet differ from the stored one, so that finding the old bytes later proves
    // the file was not replaced.
    MeetBuilder(doc).Event(999, "Added later").Athlete("1", "New");

    // The disk takes no more than a few bytes of the new file.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit tight = saved;
    // Only the soft limit is lowered. A process may raise that again up to its hard limit, which
    // is needed to restore it below.
    tight.rlim_cur = 512;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write fails with an error that the save can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The results are stored and checked later, because a failing check could itself write to a
    // file while the limit holds.
    const bool saved1 = doc.SaveDataFile();
    const bool saved2 = doc.SaveBackup();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved1);
    EXPECT_FALSE(saved2);
    EXPECT_EQ(m_sink.Count("\\Strings\\Alerts\\SaveFailure"), 2);
    EXPECT_EQ(ReadBytes(m_folders.DataFile()), old);
    int entries = 0;
    // Looks into subfolders too, so a partial backup below the data folder would also be counted.
    for (auto it = fs::recursive_directory_iterator(m_folders.Data()); it != fs::recursive_directory_iterator(); ++it)
        entries += it->is_regular_file();
    EXPECT_EQ(entries, 1);  // no half-written file is left behind

    // A target that cannot be replaced fails the same way.
    fs::remove(m_folders.DataFile());
    // A folder that is not empty stands where the file should go, and a file cannot be renamed
    // over it.
    fs::create_directories(m_folders.DataFile() / "in the way");
    EXPECT_FALSE(doc.SaveDataFile());
    EXPECT_EQ(m_sink.Count("\\Strings\\Alerts\\SaveFailure"), 3);
    EXPECT_TRUE(fs::is_directory(m_folders.DataFile()));
}

TEST_F(DataFile, BackupsAreNumberedAfterTheNewest) {
    fs::create_directories(m_folders.Backups());
    EXPECT_EQ(NextBackupNumber(m_folders.Backups()), 1);
    const auto now = fs::file_time_type::clock::now();
    // Sets the file's age in hours against one fixed moment; a negative age lies in the future and
    // so is newer than all before it.
    auto put = [&](const char* name, int age) {
        WriteBytes(m_folders.Backups() / name, "x");
        fs::last_write_time(m_folders.Backups() / name, now - std::chrono::hours(age));
    };
    put("Tarsion_007.dat", 1);
    put("Tarsion_009.dat", 5);
    put("Other_500.dat", 0);
    put("Tarsion_abc.txt", 0);
    // The newest matching backup counts, not the highest number: 007 is one hour old and 009 five,
    // so the next is 8. The two newer files do not match the name pattern and are ignored.
    EXPECT_EQ(NextBackupNumber(m_folders.Backups()), 8);
    put("Tarsion_1000.dat", 0);
    // The newest is now number 1000, and the numbering starts again at 1 instead of going on to
    // 1001.
    EXPECT_EQ(NextBackupNumber(m_folders.Backups()), 1);
    put("Tarsion_041.dat", -2);
    put("Tarsion_040.dat", -2);  // the same time: the higher number counts
    EXPECT_EQ(NextBackupNumber(m_folders.Backups()), 42);
    put("Tarsion_x.dat", -3);
    EXPECT_EQ(NextBackupNumber(m_folders.Backups()), 1);  // no number reads as 0

    // The folder is removed, so the first backup has to create it again and starts at 001. Two
    // backups in quick succession may carry the same time, and the rule for equal times still
    // gives 002.
    fs::remove_all(m_folders.Backups());
    CTarsionDoc doc;
    BuildSampleMeet(doc);
    ASSERT_TRUE(doc.SaveDataFile());
    ASSERT_TRUE(doc.SaveBackup());
    ASSERT_TRUE(doc.SaveBackup());
    EXPECT_EQ(ReadBytes(m_folders.Backups() / "Tarsion_001.dat"), ReadBytes(m_folders.DataFile()));
    EXPECT_TRUE(fs::exists(m_folders.Backups() / "Tarsion_002.dat"));
    EXPECT_TRUE(m_sink.m_keys.empty());
}

// A combined final whose list names fewer finalists than it holds records
// for (as a damaged file may leave it) reads back as it was saved.
TEST_F(DataFile, CombinedFinalWithMoreRecordsThanItsListReadsBackAsSaved) {
    CTarsionDoc doc;
    MeetBuilder b(doc);
    b.Event(1, "LJ").Athlete("1", "A").Flight(FlightCombinedFinal).Athlete("1", "A").Athlete("2", "B").Athlete("3", "C");
    b.CurrentFlight().m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
    // Slot value 2 is valid against the three records, though the list has one entry. Measuring it
    // against the list would wrongly clear it.
    b.CurrentFlight().m_upSlots[UpSlotUp] = 2;
    ASSERT_TRUE(doc.SaveDataFile());
    const std::string saved = ReadBytes(m_folders.DataFile());
    CTarsionDoc back;
    // Extra records are no damage, unlike extra names in the list, so the load succeeds and the
    // next save gives the same bytes.
    ASSERT_TRUE(back.LoadDataFile());
    const CTSFlight& f = back.m_events[0].m_rounds[0].m_flights[1];
    EXPECT_EQ(f.m_athletes.GetSize(), 3);
    EXPECT_EQ(f.m_orderList.GetSize(), 1);
    EXPECT_EQ(f.m_upSlots[UpSlotUp], 2);
    ASSERT_TRUE(back.SaveDataFile());
    EXPECT_EQ(ReadBytes(m_folders.DataFile()), saved);
}

// Rounds, and flights of a round, that share a number (as a damaged file
// may hold them) come back in the order they were saved, at every load.
TEST_F(DataFile, RoundsAndFlightsOfTheSameNumberKeepTheirOrder) {
    CTarsionDoc doc;
    CTSEvent& ev = doc.m_events.ElementAt(doc.AddEvent(1, 1, 1));
    // The event already has a round 1, so this makes a second one, and AddFlight(1) below likewise
    // gives each round a second flight 1.
    ev.AddRound(1, 1);
    for (CTSRound& round : ev.m_rounds) {
        round.m_nType = EventTypeLongJump;
        round.AddFlight(1);
    }
    // Adding records can move the ones already there, so the owner pointers are set again before
    // the records are used.
    doc.RelinkEvents();
    std::vector<std::string> names;
    for (CTSRound& round : ev.m_rounds)
        for (CTSFlight& flight : round.m_flights) {
            // Names run R0 to R3 in storage order, two rounds of two flights, so any swap of equal
            // numbers shows in the list read back.
            names.push_back("R" + std::to_string(names.size()));
            flight.m_athletes.ElementAt(flight.AddAthlete()).m_strLastName = FromUtf8(names.back());
        }
    ASSERT_EQ(names.size(), 4u);
    ASSERT_TRUE(doc.SaveDataFile());
    const std::string saved = ReadBytes(m_folders.DataFile());
    // Saves again after each load, so an order that changed at one load would carry over and show
    // at the next.
    for (int load = 0; load < 2; ++load) {
        CTarsionDoc back;
        ASSERT_TRUE(back.LoadDataFile());
        std::vector<std::string> read;
        for (const CTSRound& round : back.m_events[0].m_rounds)
            for (const CTSFlight& flight : round.m_flights) read.push_back(ToUtf8(flight.m_athletes[0].m_strLastName));
        EXPECT_EQ(read, names) << load;
        ASSERT_TRUE(back.SaveDataFile());
        // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
        EXPECT_TRUE(ReadBytes(m_folders.DataFile()) == saved) << load;
    }
}
