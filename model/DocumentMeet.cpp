// Stored athlete references kept in step with the meet when rounds or
// flights come in between others, and when events, rounds or flights go
// away.
#include <unordered_map>
#include <vector>

#include "model/Ranking.h"
#include "model/RulesCommon.h"
#include "model/TarsionDoc.h"

using namespace rules;

void CTarsionDoc::FixAthleteRefs(int event, int round, int flight) {
    ApplyDeferredRefFixes();
    // The reference after the removal, or -1 when it named what was removed.
    auto remap = [event, round, flight](int ref) {
        if (ref < 0) return ref;
        RefParts p = SplitRef(ref);
        if (round < 0) {
            if (p.event == event) return -1;
            if (p.event > event) --p.event;
        } else if (p.event == event) {
            if (flight < 0) {
                if (p.round == round) return -1;
                if (p.round > round) --p.round;
            } else if (p.round == round) {
                if (p.flight == flight) return -1;
                if (p.flight > flight) --p.flight;
            }
        }
        return MakeRef(p.event, p.round, p.flight, p.athlete);
    };
    RemapAthleteRefs(remap);
}

void CTarsionDoc::FixAthleteRefsAfterInsert(int event, int round, int flight) {
    if (m_bDeferRefFixes) {
        m_pendingRefInserts.push_back(RefInsert{event, round, flight});
        return;
    }
    // The reference after the insertion: the round (flight -1) or flight
    // now at that index and those after it moved up by one.
    auto remap = [event, round, flight](int ref) {
        if (ref < 0) return ref;
        RefParts p = SplitRef(ref);
        if (p.event != event) return ref;
        if (flight < 0) {
            if (p.round >= round) ++p.round;
        } else if (p.round == round && p.flight >= flight) {
            ++p.flight;
        }
        return MakeRef(p.event, p.round, p.flight, p.athlete);
    };
    RemapAthleteRefs(remap);
}

void CTarsionDoc::DeferRefFixes(bool defer) {
    if (!defer) ApplyDeferredRefFixes();
    m_bDeferRefFixes = defer;
}

void CTarsionDoc::ApplyDeferredRefFixes() {
    if (m_pendingRefInserts.empty()) return;
    // Where each round index of an event went, and each flight index of
    // those rounds, insertion after insertion (with the same carry into the
    // field's width as a reference made after each step).
    struct Moves {
        int round[MaxRounds];
        std::vector<int> flight[MaxRounds];  // made when a flight comes into that round
    };
    std::unordered_map<int, Moves> moves;
    for (const RefInsert& insert : m_pendingRefInserts) {
        auto [it, fresh] = moves.try_emplace(insert.event);
        Moves& m = it->second;
        if (fresh)
            for (int i = 0; i < MaxRounds; ++i) m.round[i] = i;
        if (insert.flight < 0) {
            for (int& r : m.round)
                if (r >= insert.round) r = (r + 1) & (MaxRounds - 1);
            continue;
        }
        for (int i = 0; i < MaxRounds; ++i) {
            if (m.round[i] != insert.round) continue;
            std::vector<int>& flights = m.flight[i];
            if (flights.empty())
                for (int f = 0; f < MaxFlights; ++f) flights.push_back(f);
            for (int& f : flights)
                if (f >= insert.flight) f = (f + 1) & (MaxFlights - 1);
        }
    }
    m_pendingRefInserts.clear();
    RemapAthleteRefs([&moves](int ref) {
        if (ref < 0) return ref;
        const RefParts p = SplitRef(ref);
        const auto it = moves.find(p.event);
        if (it == moves.end()) return ref;
        const Moves& m = it->second;
        const int flight = m.flight[p.round].empty() ? p.flight : m.flight[p.round][static_cast<size_t>(p.flight)];
        return MakeRef(p.event, m.round[p.round], flight, p.athlete);
    });
}

// Every stored reference through remap: each ordinary flight's order list
// (a jump-off's list holds athlete indices, not references), the current
// order list and the check-in list; the order is then made again.
void CTarsionDoc::RemapAthleteRefs(const std::function<int(int)>& remap) {
    ++m_nRefWalks;
    auto remapList = [&remap](CSortedArray<int>& list) {
        for (int i = 0; i < list.GetSize(); ++i) list.ElementAt(i) = remap(list.GetAt(i));
    };
    for (CTSEvent& ev : m_events)
        for (CTSRound& rnd : ev.m_rounds)
            for (CTSFlight& fl : rnd.m_flights)
                if (!IsJumpOff(fl)) remapList(fl.m_orderList);
    remapList(m_orderList);
    remapList(m_checkInList);
    m_bRebuildOrder = 1;
}
