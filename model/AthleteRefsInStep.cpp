// Stored athlete references kept in step with the meet when rounds or
// flights come in between others, and when events, rounds or flights go
// away.
#include "model/Ranking.h"
#include "model/RulesCommon.h"
#include "model/TarsionDoc.h"

using namespace rules;

void CTarsionDoc::FixAthleteRefs(int event, int round, int flight) {
    // The reference after the removal, or -1 when it named what was removed.
    auto remap = [event, round, flight](int ref) {
        if (ref < 0) return ref;
        AthleteRefParts p = SplitAthleteRef(ref);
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
        return p.Pack();
    };
    RemapAthleteRefs(remap);
}

void CTarsionDoc::FixAthleteRefsAfterInsert(int event, int round, int flight) {
    // The reference after the insertion: the round (flight -1) or flight
    // now at that index and those after it moved up by one.
    auto remap = [event, round, flight](int ref) {
        if (ref < 0) return ref;
        AthleteRefParts p = SplitAthleteRef(ref);
        if (p.event != event) return ref;
        if (flight < 0) {
            if (p.round >= round) ++p.round;
        } else if (p.round == round && p.flight >= flight) {
            ++p.flight;
        }
        return p.Pack();
    };
    RemapAthleteRefs(remap);
}

// Every stored reference through remap: each ordinary flight's order list
// (a jump-off's list holds athlete indices, not references), the current
// order list and the check-in list; the order is then made again.
void CTarsionDoc::RemapAthleteRefs(const std::function<int(int)>& remap) {
    auto remapList = [&remap](CSortedArray<int>& list) {
        for (int i = 0; i < list.GetSize(); ++i) list.ElementAt(i) = remap(list.GetAt(i));
    };
    for (CTSEvent& ev : m_events)
        for (CTSRound& rnd : ev.m_rounds)
            for (CTSFlight& fl : rnd.m_flights)
                if (!fl.IsJumpOff()) remapList(fl.m_orderList);
    remapList(m_orderList);
    remapList(m_checkInList);
    m_bRebuildOrder = 1;
}
