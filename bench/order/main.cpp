// Cost of choosing who is up: a whole competition of 16, 64 and 255
// athletes recorded attempt by attempt (a six-attempt throw, a high jump,
// and a high jump in alive groups of five), timing every up-computation.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "foundation/Messages.h"
#include "model/Ranking.h"
#include "model/TarsionDoc.h"

namespace {

using Clock = std::chrono::steady_clock;

// A quiet message seam: the benchmark answers every message itself.
class QuietSink : public KMessageSink {
public:
    int ShowMessage(const CString&, unsigned, const CString&) override { return IDOK; }
};

// The sequence starts the same in every process and is never reseeded, so runs of the whole
// benchmark are comparable while successive competitions within one draw different numbers.
uint32_t g_seed = 12345;
uint32_t Next() {
    g_seed = g_seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat with short periods, and the callers take small
    // remainders, so the lowest eight are dropped.
    return g_seed >> 8;
}

struct Result {
    double meanMicros = 0;
    long calls = 0;
};

// Expects an empty document, since it fills event 0 after adding one. The returned flight lives
// inside doc and is valid only as long as doc is.
CTSFlight& MakeFlight(CTarsionDoc& doc, uint32_t type, int athletes) {
    doc.AddEvent(1, 1, 1);
    CTSRound& round = doc.m_events[0].m_rounds[0];
    round.m_nType = type;
    CTSFlight& flight = round.m_flights[0];
    for (int i = 0; i < athletes; ++i) {
        CAthlete& a = flight.m_athletes[flight.AddAthlete()];
        a.m_strID = FromUtf8(std::to_string(i + 1));
        a.m_strLastName = u"Athlete";
        a.m_nStatus = StatusCheckedIn;
    }
    const int n = flight.GetAthleteCount(ViewAll);
    doc.m_orderList.SetSize(n);
    flight.BuildAthleteRefs(doc.m_orderList, type, n, true, ViewAll, &doc, 0, 0, 0, false);
    return flight;
}

Result Horizontal(int athletes) {
    CTarsionDoc doc;
    CTSFlight& flight = MakeFlight(doc, EventTypeShotPut, athletes);
    flight.m_horizontal.m_nFinalAttempts = 6;
    flight.m_horizontal.m_bFinalPhase = 1;
    const int n = flight.GetAthleteCount(ViewAll);
    Result r;
    Clock::duration spent{};
    // Each turn asks who is up and gives that athlete one mark, until the slot goes negative. The
    // closing call that finds nobody is timed and counted too: 96 marks make 97 calls.
    for (;;) {
        doc.m_bRecomputeUp = 1;
        const auto t0 = Clock::now();
        doc.ComputeUpHorizontal(-1, n, 0, 0, 0);
        spent += Clock::now() - t0;
        ++r.calls;
        const int up = flight.m_upSlots[UpSlotUp];
        if (up < 0) break;
        CMark mark;
        // About one draw in five is a foul; the others run from 15.00 to 19.99, a remainder of 237
        // giving 17.37.
        mark.m_dMark = (Next() % 5) == 0 ? MarkFoul : 15.0 + (Next() % 500) / 100.0;
        flight.m_athletes[up].m_marks.Add(mark);
    }
    r.meanMicros = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(r.calls);
    return r;
}

// One attempt of the up athlete at its current height: athletes clear
// heights below their ability and fail above it.
void Attempt(CTSFlight& flight, int up, const std::vector<int>& ability) {
    CAthlete& a = flight.m_athletes[up];
    const int k = a.m_marks.GetSize();
    // A new height starts after a clearance or three attempts. Testing k == 0 first keeps k - 1
    // from indexing before the first mark.
    if (k == 0 || a.HasAttemptCode(k - 1, AttemptMake, 3) || a.GetAttemptsAt(k - 1) >= 3) a.m_marks.Add(CMark());
    const int height = a.m_marks.GetSize() - 1;
    CMark& mark = a.m_marks[height];
    int slot = 0;
    while (slot < 2 && mark.m_nAttempts[slot] != AttemptNone) ++slot;
    // With ability 4, heights 0 to 3 are cleared at once, height 4 succeeds on about one try in
    // three, and height 5 onwards is missed. A number is drawn only at the athlete's own limit.
    const bool clears = height < ability[static_cast<size_t>(up)] || (height == ability[static_cast<size_t>(up)] && Next() % 3 == 0);
    mark.m_nAttempts[slot] = clears ? AttemptMake : AttemptMiss;
    if (a.HasThreeMissesInRow()) a.m_nStatus = StatusFinished;
}

Result Vertical(int athletes, bool aliveGroups) {
    CTarsionDoc doc;
    QuietSink sink;
    KMessageSink* previous = SetMessageSink(&sink);
    CTSFlight& flight = MakeFlight(doc, EventTypeHighJump, athletes);
    // Thirty heights, 1.50 to 2.37. Abilities stop at 24, so the misses at index 25 come before
    // the list runs out.
    for (int h = 0; h < 30; ++h) flight.m_vertical.m_heights.Add(1.50 + 0.03 * h);
    std::vector<int> ability;
    for (int i = 0; i < athletes; ++i) ability.push_back(static_cast<int>(Next() % 25));
    const int n = flight.GetAthleteCount(ViewAll);
    Result r;
    Clock::duration spent{};
    if (aliveGroups) {
        flight.m_vertical.m_nGroupSize = 5;
        doc.RefillAliveGroup(0, 0, 0, n);
    }
    for (;;) {
        doc.m_bRecomputeUp = 1;
        // Read before the slot can change, because AdvanceAliveGroup is given the athlete who has
        // just attempted.
        const int before = flight.m_upSlots[UpSlotUp];
        auto t0 = Clock::now();
        if (aliveGroups) {
            doc.m_bAliveGroupChange = 1;
            // On the first pass nobody has attempted yet, so the slot is used as it stands after
            // the refill.
            if (r.calls > 0) doc.AdvanceAliveGroup(0, 0, 0, before, n);
        } else {
            doc.ComputeUpVertical(-1, n, 0, 0, 0);
        }
        spent += Clock::now() - t0;
        ++r.calls;
        const int up = flight.m_upSlots[UpSlotUp];
        if (up < 0) break;
        Attempt(flight, up, ability);
    }
    // The sink is a local object, so the earlier one must be back in place before returning.
    SetMessageSink(previous);
    r.meanMicros = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(r.calls);
    return r;
}

}  // namespace

int main() {
    const int sizes[] = {16, 64, 255};
    struct Kind {
        const char* name;
        Result (*run)(int);
    } kinds[] = {
        {"horizontal (6 attempts)", [](int n) { return Horizontal(n); }},
        {"vertical", [](int n) { return Vertical(n, false); }},
        {"vertical, alive groups of 5", [](int n) { return Vertical(n, true); }},
    };
    std::printf("Mean cost of one up-computation over a whole competition\n");
    for (const Kind& kind : kinds) {
        double previous = 0;
        int previousSize = 0;
        for (int size : sizes) {
            Result best;
            for (int repeat = 0; repeat < 5; ++repeat) {
                Result r = kind.run(size);
                // Keeps the quickest of five competitions, with its own call count. The first is
                // taken unconditionally, as best starts at zero and nothing could beat it.
                if (repeat == 0 || r.meanMicros < best.meanMicros) best = r;
            }
            std::printf("  %-28s %3d athletes: %8.3f us per call (%ld calls)", kind.name, size, best.meanMicros,
                        best.calls);
            // From 16 to 64 athletes the size ratio is x4.00; a cost ratio near it means linear
            // growth, one near x16 quadratic.
            if (previous > 0)
                std::printf("  x%.2f for x%.2f athletes", best.meanMicros / previous,
                            static_cast<double>(size) / previousSize);
            std::printf("\n");
            previous = best.meanMicros;
            previousSize = size;
        }
    }
    return 0;
}
