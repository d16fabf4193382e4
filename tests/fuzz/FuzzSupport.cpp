/*
 * Gives each fuzz target a private home on disk, a default store and a windowless message sink,
 * then builds, walks and saves meets for it. FuzzSetUp must run before the rest, since the
 * folders, the store and the sink are process-wide state that later calls read. A target then
 * varies the rulebook and answers by input size, fills a document, and passes it to FuzzWalkMeet
 * and FuzzSaveAndReload. The walk checks no results and only runs the code; the reload compares
 * bytes and ends in FuzzFail on a mismatch.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "foundation/FileEx.h"
#include "foundation/Messages.h"
#include "foundation/Registry.h"
#include "model/Ranking.h"
#include "model/TarsionDoc.h"
#include "resources/Defaults.h"

namespace fs = std::filesystem;

namespace {

// The most flights, athletes and marks one walk looks at: enough for every
// path, few enough to keep each input quick.
constexpr int WalkFlights = 48;
// This limit and the next apply only to ShowMarks; the standings take every athlete of a flight.
constexpr int WalkAthletes = 64;
constexpr int WalkMarks = 24;

// Empty until FuzzSetUp has made the folder, which is how a second set-up and a needless removal
// are recognised.
fs::path g_root;
fs::path g_program;
fs::path g_data;

// Only yes/no questions use up a bit of the pattern; other messages get OK and leave the count
// alone. A question that offers Cancel never gets it as an answer.
class QuietSink : public KMessageSink {
public:
    int ShowMessage(const CString&, unsigned type, const CString&) override {
        switch (type & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL: {
            // The remainder keeps the shift below the pattern's 32 bits. With pattern 5 (binary
            // 101) the answers are Yes, No, Yes, then No up to question 32; question 33 starts
            // again at bit 0.
            const bool yes = (m_pattern >> (m_asked++ % 32)) & 1u;
            return yes ? IDYES : IDNO;
        }
        default:
            return IDOK;
        }
    }
    uint32_t m_pattern = 0xFFFFFFFFu;
    unsigned m_asked = 0;
};

QuietSink g_sink;

// Runs at normal exit only: abort, and so FuzzFail, skips exit handlers and leaves the folder in
// place.
void RemoveRoot() {
    std::error_code ec;
    if (!g_root.empty()) fs::remove_all(g_root, ec);
}

// The last argument of setenv replaces a value already in the environment, so the user's own
// folders are not used in its place.
void Use(const char* name, const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    setenv(name, path.c_str(), 1);
}

}  // namespace

void FuzzSetUp() {
    if (!g_root.empty()) return;
    std::string base;
    // A TMPDIR that is set but empty counts as not set.
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
        base = tmp;
    else
        base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/tarsion-fuzz-XXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) FuzzFail("no temporary folder");
    g_root = pattern;
    std::atexit(RemoveRoot);
    g_program = g_root / "program";
    g_data = g_root / "data";
    Use("TARSION_PROGRAM_DIR", g_program);
    Use("TARSION_DOCUMENTS_DIR", g_root / "docs");
    Use("TARSION_DATA_DIR", g_data);
    Use("TARSION_CONFIG_DIR", g_root / "settings");
    Use("TARSION_RUNTIME_DIR", g_root / "run");
    Use("HOME", g_root / "home");
    Use("XDG_DATA_HOME", g_root / "home" / "share");
    Use("XDG_CACHE_HOME", g_root / "home" / "cache");

    KRegistry::RegisterTypes();
    theRegistry = CreateDefaultRegistry();
    SetMessageSink(&g_sink);
}

const fs::path& FuzzRoot() { return g_root; }
const fs::path& FuzzProgramFolder() { return g_program; }
const fs::path& FuzzDataFolder() { return g_data; }

// Restarting the count makes the next question use bit 0. Without it the answers would depend on
// how many questions earlier inputs of the same process had asked.
void FuzzSetAnswers(uint32_t pattern) {
    g_sink.m_pattern = pattern;
    g_sink.m_asked = 0;
}

// The mask keeps two bits, so 6 is stored as 2.
void FuzzSetRulebook(int rulebook) {
    if (theRegistry) theRegistry->SetInt(u"\\General\\Rulebook", rulebook & 3);
}

// The product is cut to 32 bits, so nearby sizes give quite different patterns. The multiplier is
// odd, so odd sizes begin with Yes and even ones with No: size 5 gives rulebook 1 and a first Yes,
// size 0 gives rulebook 0 and No throughout.
void FuzzVaryWith(size_t size) {
    FuzzSetRulebook(static_cast<int>(size % 4));
    FuzzSetAnswers(static_cast<uint32_t>(size * 2654435761u));
}

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetUp();
    return 0;
}

// The bytes FF FE 41 00 give "A", and a lone byte left at the end of wide text is dropped. Without
// the mark, byte E8 becomes U+00E8. Surrogates are not checked for pairing.
CString FuzzText(const uint8_t* data, size_t size) {
    CString text;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        text.reserve((size - 2) / 2);
        for (size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    } else {
        text.reserve(size);
        for (size_t i = 0; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
    }
    return text;
}

bool FuzzWriteFile(const fs::path& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size);
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

std::string FuzzReadFile(const fs::path& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char block[65536];
    for (size_t got; (got = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, got);
    std::fclose(f);
    return bytes;
}

void FuzzFail(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

namespace {

// The reference points into the flight's own list; callers here finish with it before adding the
// next athlete.
CAthlete& NewAthlete(CTSFlight& flight, const char16_t* id, const char16_t* last, int order, int status) {
    CAthlete& a = flight.m_athletes.ElementAt(flight.AddAthlete());
    a.m_strID = id;
    a.m_strLastName = last;
    a.m_strFirstName = u"F";
    a.m_strAffiliation = u"Club";
    a.m_nOrder = order;
    a.m_nStatus = status;
    return a;
}

// Values above zero, such as 7.55, get a wind of 0.8; all others get WindNone.
void Marks(CAthlete& a, std::initializer_list<double> marks) {
    for (double v : marks) {
        CMark m;
        m.m_dMark = v;
        m.m_dWind = v > 0 ? 0.8 : WindNone;
        a.m_marks.Add(m);
    }
}

// Vertical records, one text per height: 'O' make, 'X' miss, 'P' pass.
void Jumps(CAthlete& a, std::initializer_list<const char*> heights) {
    for (const char* text : heights) {
        CMark m;
        // A short text leaves the remaining attempts as CMark creates them: "XO" sets a miss and a
        // make and does not touch the third.
        for (int s = 0; s < 3 && text[s]; ++s)
            m.m_nAttempts[s] = text[s] == 'O' ? AttemptMake : text[s] == 'X' ? AttemptMiss : AttemptPass;
        a.m_marks.Add(m);
    }
}

// Counts on AddEvent creating one round with one flight, as index 0 is used unchecked. The event
// type is set on the round, not on the flight.
CTSFlight& FirstFlight(CTarsionDoc& doc, int event, const char16_t* name, uint32_t type) {
    CTSEvent& ev = doc.m_events.ElementAt(doc.AddEvent(event, 1, 1));
    ev.m_strName = name;
    ev.m_rounds.ElementAt(0).m_nType = type;
    return ev.m_rounds.ElementAt(0).m_flights.ElementAt(0);
}

}  // namespace

// The order of events matters to MakeSeeds, which takes index 0 as the long jump with three
// athletes and index 1 as the high jump.
void FuzzBaseMeet(CTarsionDoc& doc) {
    {
        CTSFlight& f = FirstFlight(doc, 101, u"Long Jump", EventTypeLongJump);
        f.m_horizontal.m_nFinalAttempts = 3;
        // Smith is stored first but has order 2, so the stored order and the competition order
        // differ.
        Marks(NewAthlete(f, u"12", u"Smith", 2, StatusCheckedIn), {MarkFoul, 7.55});
        Marks(NewAthlete(f, u"14", u"Jones", 1, StatusCheckedIn), {6.80, MarkPass, MarkNoMark});
        NewAthlete(f, u"15", u"Roe", 3, StatusNotCheckedIn);
    }
    {
        CTSFlight& f = FirstFlight(doc, 7, u"High Jump", EventTypeHighJump);
        for (double h : {2.00, 2.05, 2.10}) f.m_vertical.m_heights.Add(h);
        Jumps(NewAthlete(f, u"3", u"Lee", 1, StatusCheckedIn), {"O", "XO"});
        Jumps(NewAthlete(f, u"4", u"Kim", 2, StatusCheckedIn), {"XO", "XXX"});
        Jumps(NewAthlete(f, u"5", u"Orr", 3, StatusCheckedIn), {"P", "O"});
        CTSRound& round = doc.m_events.ElementAt(doc.m_events.GetUpperBound()).m_rounds.ElementAt(0);
        // The FlightJumpOffBase bit in the number is what WalkFlight and WalkRound test to tell a
        // jump-off from an ordinary flight.
        CTSFlight& jumpOff = round.m_flights.ElementAt(round.AddFlight(FlightJumpOffBase | 1));
        jumpOff.m_vertical.m_heights.Add(2.10);
        jumpOff.m_nJumpOffPlace = 1;
        Jumps(NewAthlete(jumpOff, u"3", u"Lee", 1, StatusCheckedIn), {"X"});
        Jumps(NewAthlete(jumpOff, u"5", u"Orr", 2, StatusCheckedIn), {"O"});
        doc.RelinkEvents();
    }
    {
        CTSFlight& f = FirstFlight(doc, 9, u"Pole Vault", EventTypePoleVault);
        f.m_nMeasureSystem = MeasureEnglish;
        for (double h : {186.0, 192.25, 198.0}) f.m_vertical.m_heights.Add(h);
        // Sends WalkFlight down its alive group branch, with more athletes in the flight than a
        // group holds.
        f.m_vertical.m_nGroupSize = 2;
        Jumps(NewAthlete(f, u"21", u"Ash", 1, StatusAlive), {"O"});
        Jumps(NewAthlete(f, u"22", u"Birch", 2, StatusAlive), {"XO"});
        NewAthlete(f, u"23", u"Cedar", 3, StatusSuspended);
    }
    {
        CTSFlight& f = FirstFlight(doc, 102, u"Shot Put", EventTypeShotPut);
        // A count above zero makes WalkFlight run the final's selection. Vance and Webb share a
        // best of 15.80 and differ only in their second best, 15.20 against 15.10.
        f.m_horizontal.m_nQualifyAttempts = 3;
        f.m_horizontal.m_nFinalAttempts = 3;
        f.m_horizontal.m_nAthletesToFinal = 2;
        f.m_horizontal.m_dCircleRadius = 1.067;
        Marks(NewAthlete(f, u"30", u"Vance", 1, StatusCheckedIn), {15.20, 15.80, MarkFoul});
        Marks(NewAthlete(f, u"31", u"Webb", 2, StatusCheckedIn), {14.95, 15.80, 15.10});
        Marks(NewAthlete(f, u"32", u"Xu", 3, StatusRetired), {13.00});
    }
    doc.RelinkEvents();
}

namespace {

// Does no range check: call it only with indexes for which Exists holds.
CTSFlight& FlightOf(CTarsionDoc& doc, int e, int r, int f) {
    return doc.m_events.ElementAt(e).m_rounds.ElementAt(r).m_flights.ElementAt(f);
}

// Each level is checked before it is used as an index for the next. Negative indexes are not
// caught.
bool Exists(CTarsionDoc& doc, int e, int r, int f) {
    return e < doc.m_events.GetSize() && r < doc.m_events[e].m_rounds.GetSize() &&
           f < doc.m_events[e].m_rounds[r].m_flights.GetSize();
}

// Returns a list of its own for each ranking, so doc.m_orderList, filled by WalkFlight, is not the
// one being ranked.
CSortedArray<int> FlightRefs(CTarsionDoc& doc, int e, int r, int f, int n, int kind) {
    CSortedArray<int> refs;
    refs.SetSize(n);
    CTSFlight& fl = FlightOf(doc, e, r, f);
    fl.BuildAthleteRefs(refs, doc.m_events[e].m_rounds[r].m_nType, n, false, kind, &doc, e, r, f, false);
    return refs;
}

void ShowMarks(CTSFlight& fl, uint32_t type) {
    CString text;
    const int athletes = std::min(fl.m_athletes.GetSize(), WalkAthletes);
    for (int a = 0; a < athletes; ++a) {
        const CAthlete& athlete = fl.m_athletes[a];
        const int marks = std::min(athlete.m_marks.GetSize(), WalkMarks);
        for (int m = 0; m < marks; ++m) {
            const CMark& mark = athlete.m_marks[m];
            text.clear();
            // The remainders by 3 and 2 make six marks in a row cover all six pairs of these
            // options: mark 3 gives 0 and true, mark 4 gives 1 and false.
            mark.ToText(text, type, fl.m_nMeasureSystem, m % 3, (m & 1) != 0, m % 3, false);
            text.clear();
            mark.WindToText(text, (m & 1) != 0, false, false, false);
        }
    }
    text.clear();
    fl.m_qualifyingMark.ToText(text, type, fl.m_nMeasureSystem, 0, false, 1, false);
}

void WalkFlight(CTarsionDoc& doc, int e, int r, int f) {
    const uint32_t type = doc.m_events[e].m_rounds[r].m_nType;
    const int n = FlightOf(doc, e, r, f).GetAthleteCount(ViewAll);

    // The athlete list in competition order, and who is up.
    {
        CTSFlight& fl = FlightOf(doc, e, r, f);
        doc.m_orderList.SetSize(n);
        fl.BuildAthleteRefs(doc.m_orderList, type, n, true, ViewAll, &doc, e, r, f, fl.m_bReorderAfter5 != 0);
        doc.m_bRecomputeUp = 1;
        if (IsVerticalEvent(type)) {
            // The jump-off test comes first, so a jump-off is treated as one even when it has a
            // group size set.
            if ((fl.m_nNumber & FlightJumpOffBase) != 0) {
                doc.ComputeUpJumpOff(n, e, r, f);
            } else if (fl.m_vertical.m_nGroupSize != AliveGroupsOff) {
                doc.RefillAliveGroup(e, r, f, n);
                doc.ComputeUpAliveGroup(e, r, f);
            } else {
                doc.ComputeUpVertical(-1, n, e, r, f);
            }
        } else {
            doc.ComputeUpHorizontal(-1, n, e, r, f);
        }
        doc.UpdateCurrentAttempt(e, r, f, n);
        doc.HasMarksEntered(e, r, f, -1, false);
        ShowMarks(FlightOf(doc, e, r, f), type);
    }

    // The standings of the flight, of the event, the final's selection and
    // the reorder of the competition list.
    {
        CSortedArray<int> refs = FlightRefs(doc, e, r, f, n, ViewAll);
        ComputeStandings(refs, n, RankFlight, type, false, &doc, e, r, f);
    }
    // ComputeStandings is handed the whole document to work on, so the flight is looked for again
    // before its indexes are used. The same check follows each later ranking.
    if (!Exists(doc, e, r, f)) return;
    {
        CSortedArray<int> refs = FlightRefs(doc, e, r, f, n, ViewActive);
        ComputeStandings(refs, n, RankEvent, type, false, &doc, e, r, f);
    }
    if (!Exists(doc, e, r, f)) return;
    if (!IsVerticalEvent(type) && FlightOf(doc, e, r, f).m_horizontal.m_nQualifyAttempts > 0) {
        CSortedArray<int> refs = FlightRefs(doc, e, r, f, n, ViewAll);
        ComputeStandings(refs, n, RankFinalOrder, type, true, &doc, e, r, f);
        if (!Exists(doc, e, r, f)) return;
        if (doc.IsReorderPoint(e, r, f)) {
            // Built anew because refs has already been through a ranking.
            CSortedArray<int> again = FlightRefs(doc, e, r, f, n, ViewAll);
            ComputeStandings(again, n, RankReorder, type, false, &doc, e, r, f);
        }
    }
    if (!Exists(doc, e, r, f)) return;

    // The results as they are sent.
    CString command, text;
    doc.BuildResultsMessage(e, r, f, command, text, nullptr);
}

// The round's standings over all its flights.
void WalkRound(CTarsionDoc& doc, int e, int r) {
    CTSRound& round = doc.m_events.ElementAt(e).m_rounds.ElementAt(r);
    CSortedArray<int> all;
    for (int f = 0; f < round.m_flights.GetSize() && f < WalkFlights; ++f) {
        CTSFlight& fl = round.m_flights.ElementAt(f);
        // These flights repeat athletes of the round's other flights, who would otherwise be
        // ranked twice. In the base high jump, Lee and Orr are also in the jump-off, and the list
        // holds three entries rather than five.
        if (fl.IsCombinedFinal() || (fl.m_nNumber & FlightJumpOffBase) != 0) continue;
        const int n = fl.GetAthleteCount(ViewAll);
        CSortedArray<int> refs = FlightRefs(doc, e, r, f, n, ViewAll);
        for (int i = 0; i < refs.GetSize(); ++i) all.Add(refs[i]);
    }
    if (all.IsEmpty() || round.m_flights.IsEmpty()) return;
    ComputeStandings(all, all.GetSize(), RankEvent, round.m_nType, false, &doc, e, r, 0);
}

}  // namespace

void FuzzWalkMeet(CTarsionDoc& doc) {
    int walked = 0;
    // One count runs across all events and rounds, so the limit is for the meet, not for each
    // round. Sizes are read again at every step rather than kept, as the walk works on the
    // document itself.
    for (int e = 0; e < doc.m_events.GetSize() && walked < WalkFlights; ++e) {
        for (int r = 0; r < doc.m_events[e].m_rounds.GetSize() && walked < WalkFlights; ++r) {
            for (int f = 0; Exists(doc, e, r, f) && walked < WalkFlights; ++f, ++walked) WalkFlight(doc, e, r, f);
            // The round comes after its flights, and only if it still has one.
            if (Exists(doc, e, r, 0)) WalkRound(doc, e, r);
        }
    }
}

void FuzzSaveAndReload(CTarsionDoc& doc) {
    const bool saved = doc.SaveDataFile();
    // The copy kept of a damaged file before it is replaced is not needed here.
    std::error_code ec;
    // rfind from position 0 matches only at the start of the name, which makes it a prefix test.
    // Removing the copies keeps them from piling up over many inputs.
    for (fs::directory_iterator it(g_data, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("Tarsion-damaged-", 0) == 0) fs::remove(it->path(), ec);
    // A save that fails ends the check quietly; once a file is written, every later failure
    // aborts.
    if (!saved) return;
    // Must be read before the second save, which writes to the same path.
    const std::string written = FuzzReadFile(g_data / "Tarsion.dat");
    CTarsionDoc again;
    FuzzCheck(again.LoadDataFile(), "a saved meet reads back without damage");
    FuzzCheck(again.m_events.GetSize() == doc.m_events.GetSize(), "a saved meet reads back with all its events");
    // Compared as saved: a value that is no number is never equal to itself.
    FuzzCheck(again.SaveDataFile(), "a meet read back is saved again");
    FuzzCheck(FuzzReadFile(g_data / "Tarsion.dat") == written, "a meet read back saves the same");
}
