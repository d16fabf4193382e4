// Cost of ComputeStandings: a horizontal and a vertical flight of 16, 64
// and 255 athletes with full series, and the final selection over a round
// of 16 flights of 16 athletes (the combined final).
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/Messages.h"
#include "model/Ranking.h"
#include "model/TarsionDoc.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers every message with IDOK and shows nothing, so a message raised inside a timed call
// cannot wait for a user.
class QuietSink : public KMessageSink {
public:
    int ShowMessage(const CString&, unsigned, const CString&) override { return IDOK; }
};

// The seed is shared by all flights and never reset: every run of the program gets the same marks,
// but changing the order or number of calls changes the marks of the flights that follow.
uint32_t g_seed = 4711;
uint32_t Next() {
    // The multiplication wraps at 32 bits. The low 8 bits are dropped because they repeat after
    // short periods, and the callers take small remainders.
    g_seed = g_seed * 1664525u + 1013904223u;
    return g_seed >> 8;
}

void FillFlight(CTSFlight& flight, bool vertical, int athletes, int flightNumber) {
    for (int i = 0; i < athletes; ++i) {
        CAthlete& a = flight.m_athletes[flight.AddAthlete()];
        // Flight 2, athlete 5 gets ID 2005; IDs stay distinct across flights up to 1000 athletes
        // each.
        a.m_strID = FromUtf8(std::to_string(flightNumber * 1000 + i));
        a.m_strLastName = u"Athlete";
        a.m_nStatus = StatusCheckedIn;
        if (!vertical) {
            for (int k = 0; k < 6; ++k) {
                CMark m;
                // About one mark in six is a foul; the others run from 7.00 to 8.19 in steps of
                // 0.01. With only 120 distances, large flights hold many equal marks.
                m.m_dMark = Next() % 6 == 0 ? MarkFoul : 7.00 + (Next() % 120) / 100.0;
                a.m_marks.Add(m);
            }
        } else {
            const int best = static_cast<int>(Next() % 20);
            // best is the index of the last height cleared, and one more height is failed: best 2
            // gives makes at 0, 1 and 2 and three misses at 3. The heights must be in place before
            // this runs, since with none the athlete gets no marks.
            for (int h = 0; h <= best + 1 && h < flight.m_vertical.m_heights.GetSize(); ++h) {
                CMark m;
                if (h <= best) {
                    // At most two misses, so the make always fits in the three attempts: 2 gives
                    // miss, miss, make.
                    const int misses = static_cast<int>(Next() % 3);
                    for (int s = 0; s < misses; ++s) m.m_nAttempts[s] = AttemptMiss;
                    m.m_nAttempts[misses] = AttemptMake;
                } else {
                    m.m_nAttempts[0] = m.m_nAttempts[1] = m.m_nAttempts[2] = AttemptMiss;
                }
                a.m_marks.Add(m);
            }
        }
    }
}

// Microseconds per call of ComputeStandings on a fresh copy of refs.
double Time(CTarsionDoc& doc, const CSortedArray<int>& refs, int mode, uint32_t type, int flight) {
    const int repeats = 2000;
    double best = 1e30;
    // The lowest of three averages is kept, as other work on the machine can only make a round
    // slower.
    for (int round = 0; round < 3; ++round) {
        Clock::duration spent{};
        for (int i = 0; i < repeats; ++i) {
            // Copied before the clock is read, so each call starts from the same order and the
            // copying is not counted.
            CSortedArray<int> copy = refs;
            doc.m_events[0].m_rounds[0].m_flights[flight].m_horizontal.m_nAthletesToFinal = 8;
            const auto t0 = Clock::now();
            ComputeStandings(copy, copy.GetSize(), mode, type, true, &doc, 0, 0, flight);
            spent += Clock::now() - t0;
        }
        best = std::min(best, std::chrono::duration<double, std::micro>(spent).count() / repeats);
    }
    return best;
}

double Flight(bool vertical, int athletes) {
    CTarsionDoc doc;
    const uint32_t type = vertical ? EventTypeHighJump : EventTypeLongJump;
    doc.AddEvent(1, 1, 1);
    CTSRound& round = doc.m_events[0].m_rounds[0];
    round.m_nType = type;
    CTSFlight& flight = round.m_flights[0];
    // 22 heights from 1.80 to 2.43. FillFlight goes up to index 20 at most, so its bound on the
    // heights never cuts a series short.
    for (int h = 0; h < 22; ++h) flight.m_vertical.m_heights.Add(1.80 + 0.03 * h);
    // Three and three attempts match the six marks FillFlight gives each horizontal athlete.
    flight.m_horizontal.m_nQualifyAttempts = 3;
    flight.m_horizontal.m_nFinalAttempts = 3;
    flight.m_horizontal.m_bFinalPhase = 1;
    FillFlight(flight, vertical, athletes, 1);
    CSortedArray<int> refs;
    refs.SetSize(athletes);
    flight.BuildAthleteRefs(refs, type, athletes, false, ViewAll, &doc, 0, 0, 0, false);
    return Time(doc, refs, RankEvent, type, 0);
}

double CombinedRound() {
    CTarsionDoc doc;
    doc.AddEvent(1, 1, 1);
    CTSRound& round = doc.m_events[0].m_rounds[0];
    round.m_nType = EventTypeLongJump;
    for (int f = 2; f <= 16; ++f) round.AddFlight(f);
    // All flights are added before the loop below takes a reference to one, so none is held across
    // an AddFlight call.
    const int final = round.AddFlight(FlightCombinedFinal);
    CSortedArray<int> refs;
    for (int f = 0; f < 16; ++f) {
        CTSFlight& flight = round.m_flights[f];
        flight.m_horizontal.m_nQualifyAttempts = 3;
        flight.m_horizontal.m_nFinalAttempts = 3;
        FillFlight(flight, false, 16, f + 1);
        // The athletes stay in their own flights, and the final is ranked through these 256
        // references; FillFlight is not called for the final itself.
        for (int a = 0; a < 16; ++a) refs.Add(MakeAthleteRef(0, 0, f, a));
    }
    CHorizontalEvent& h = round.m_flights[final].m_horizontal;
    h.m_nQualifyAttempts = 3;
    h.m_nFinalAttempts = 3;
    h.m_bFinalPhase = 1;
    return Time(doc, refs, RankFinalOrder, EventTypeLongJump, final);
}

}  // namespace

int main() {
    QuietSink sink;
    SetMessageSink(&sink);
    const int sizes[] = {16, 64, 255};
    std::printf("ComputeStandings, cost per call\n");
    for (bool vertical : {false, true}) {
        // Reset for each kind of event, so the first vertical flight is not compared with the last
        // horizontal one; 0 means there is no smaller size yet.
        double previous = 0;
        int previousSize = 0;
        for (int size : sizes) {
            const double us = Flight(vertical, size);
            std::printf("  %-10s flight %3d athletes: %8.2f us", vertical ? "vertical" : "horizontal", size, us);
            if (previous > 0) {
                // From 16 to 64 is 2 doublings, so a cost 6 times as high prints as x2.45, the
                // square root of 6. The n log n figure is the same here: 64 * 6 over 16 * 4 is
                // also 6.
                const double doublings = std::log2(static_cast<double>(size) / previousSize);
                const double perDoubling = std::pow(us / previous, 1.0 / doublings);
                const double nlogn = std::pow((size * std::log2(size)) / (previousSize * std::log2(previousSize)),
                                              1.0 / doublings);
                std::printf("  growth per doubling x%.2f (n log n: x%.2f)", perDoubling, nlogn);
            }
            std::printf("\n");
            previous = us;
            previousSize = size;
        }
    }
    std::printf("  combined final selection over 16 flights x 16 athletes: %8.2f us\n", CombinedRound());
    // The sink is a local of main, so it is taken out before it goes out of scope.
    SetMessageSink(nullptr);
    return 0;
}
