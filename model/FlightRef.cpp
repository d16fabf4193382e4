/*
 * Turns packed references or event, round and flight numbers into indices of the document's
 * arrays, and indices into records and mark texts. The accessors go down one level at a time, each
 * through the one above. IsIn is the test to make first when a reference may be empty or out of
 * date.
 */
#include "model/FlightRef.h"

// The empty reference is caught before unpacking and becomes -1 in all three indices, which IsIn
// rejects.
KFlightRef KFlightRef::Of(AthleteRef ref) {
    if (ref == AthleteRefEmpty) return KFlightRef();
    return KFlightRef(AthleteRefEvent(ref), AthleteRefRound(ref), AthleteRefFlight(ref));
}

// Checks from the outside in, because a round or flight array can only be reached through a valid
// index above it.
bool KFlightRef::IsIn(const CTarsionDoc& doc) const {
    if (event < 0 || event >= doc.m_events.GetSize()) return false;
    const CTSEvent& e = doc.m_events[event];
    if (round < 0 || round >= e.m_rounds.GetSize()) return false;
    const CTSRound& r = e.m_rounds[round];
    return flight >= 0 && flight < r.m_flights.GetSize();
}

CTSEvent& KFlightRef::Event(CTarsionDoc& doc) const { return doc.m_events[event]; }
CTSRound& KFlightRef::Round(CTarsionDoc& doc) const { return Event(doc).m_rounds[round]; }
CTSFlight& KFlightRef::Flight(CTarsionDoc& doc) const { return Round(doc).m_flights[flight]; }
CAthlete& KFlightRef::Athlete(CTarsionDoc& doc, int athlete) const { return Flight(doc).m_athletes[athlete]; }
const CTSEvent& KFlightRef::Event(const CTarsionDoc& doc) const { return doc.m_events[event]; }
const CTSRound& KFlightRef::Round(const CTarsionDoc& doc) const { return Event(doc).m_rounds[round]; }
const CTSFlight& KFlightRef::Flight(const CTarsionDoc& doc) const { return Round(doc).m_flights[flight]; }
const CAthlete& KFlightRef::Athlete(const CTarsionDoc& doc, int athlete) const {
    return Flight(doc).m_athletes[athlete];
}

KFlightRef FindFlightByNumbers(const CTarsionDoc& doc, const KFlightNumbers& numbers) {
    KFlightRef found;
    for (int e = 0; e < doc.m_events.GetSize(); ++e) {
        const CTSEvent& ev = doc.m_events[e];
        if (ev.m_nNumber != numbers.m_nEvent) continue;
        found.event = e;
        for (int r = 0; r < ev.m_rounds.GetSize(); ++r) {
            const CTSRound& rd = ev.m_rounds[r];
            if (rd.m_nNumber != numbers.m_nRound) continue;
            found.round = r;
            for (int f = 0; f < rd.m_flights.GetSize(); ++f) {
                if (rd.m_flights[f].m_nNumber != numbers.m_nFlight) continue;
                found.flight = f;
                break;
            }
            break;
        }
        // The first event with the number settles the search, even when its round or flight was
        // not found: event index 2 without the round gives 2, -1, -1.
        break;
    }
    return found;
}

CString ScreenMarkText(const CTarsionDoc& doc, const KFlightRef& flight, const CMark& mark) {
    CString text;
    mark.ToText(text, flight.Type(doc), doc.m_nDisplaySystem, 0, doc.m_bRulebookFlag != 0, 1, false);
    return text;
}

CString FlightMarkText(const CTarsionDoc& doc, const KFlightRef& flight, CMark mark) {
    // The mark is a copy, so converting it leaves the record alone. Values of 0 or below are
    // passed on unconverted.
    if (doc.m_nDisplaySystem != flight.Flight(doc).m_nMeasureSystem && mark.m_dMark > 0.0)
        mark.ConvertUnits(doc.m_nDisplaySystem, flight.Type(doc));
    return ScreenMarkText(doc, flight, mark);
}
