// One flight of the meet as the screens address it: the event, round and
// flight indices of the document's arrays, with the look-ups every screen
// makes. The records are the document's own; a reference is only valid
// while the arrays it points into are not changed in length.
#pragma once

#include "model/Constants.h"
#include "model/TarsionDoc.h"

struct KFlightRef {
    int event = -1;
    int round = -1;
    int flight = -1;

    KFlightRef() = default;
    KFlightRef(int e, int r, int f) : event(e), round(r), flight(f) {}
    // The flight of an athlete reference (its athlete index left out).
    static KFlightRef Of(AthleteRef ref);

    bool operator==(const KFlightRef&) const = default;
    // All three indices name records of doc.
    bool IsIn(const CTarsionDoc& doc) const;

    // The records; CInvalidArgException when an index names none.
    CTSEvent& Event(CTarsionDoc& doc) const;
    CTSRound& Round(CTarsionDoc& doc) const;
    CTSFlight& Flight(CTarsionDoc& doc) const;
    CAthlete& Athlete(CTarsionDoc& doc, int athlete) const;
    const CTSEvent& Event(const CTarsionDoc& doc) const;
    const CTSRound& Round(const CTarsionDoc& doc) const;
    const CTSFlight& Flight(const CTarsionDoc& doc) const;
    const CAthlete& Athlete(const CTarsionDoc& doc, int athlete) const;

    // The round's event type code.
    EventTypeCode Type(const CTarsionDoc& doc) const { return Round(doc).m_nType; }
    bool IsVertical(const CTarsionDoc& doc) const { return IsVerticalEvent(Type(doc)); }
    // The packed reference of one of the flight's athletes.
    AthleteRef RefOf(int athlete) const { return MakeAthleteRef(event, round, flight, athlete); }
};

// The numbers of a flight as the results server names it (the fields of a
// schedule entry).
struct KFlightNumbers {
    int m_nEvent;
    int m_nRound;
    int m_nFlight;
};

// The flight with these numbers: in the first event with the event number,
// its first round with the round number, in that its first flight with the
// flight number. Each index is filled as far as its record is found, so a
// missing round leaves round and flight -1 (and a missing event all three).
KFlightRef FindFlightByNumbers(const CTarsionDoc& doc, const KFlightNumbers& numbers);

// A mark as every screen shows it: in the document's display system, with
// the whole-inch rule of the rulebook, style 0, two places, blanks kept.
CString ScreenMarkText(const CTarsionDoc& doc, const KFlightRef& flight, const CMark& mark);
// A mark or height as the flight stores it (in the flight's own units),
// converted to the display system first and then shown as above.
CString FlightMarkText(const CTarsionDoc& doc, const KFlightRef& flight, CMark mark);
