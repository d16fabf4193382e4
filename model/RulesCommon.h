// Small helpers shared by the competition order, the alive groups, the
// standings and the selections: reaching records by index, order-list
// entries, texts of the store and the messages the document shows.
#pragma once

#include <cstdint>

#include "foundation/Messages.h"
#include "foundation/StoreAccess.h"
#include "model/TarsionDoc.h"

namespace rules {

inline CTSRound& RoundAt(CTarsionDoc& doc, int event, int round) {
    return doc.m_events.ElementAt(event).m_rounds.ElementAt(round);
}
inline CTSFlight& FlightAt(CTarsionDoc& doc, int event, int round, int flight) {
    return RoundAt(doc, event, round).m_flights.ElementAt(flight);
}
inline uint32_t RoundType(CTarsionDoc& doc, int event, int round) { return RoundAt(doc, event, round).m_nType; }

// The athlete index of an order-list entry, or -1 for an empty entry (a
// negative value, or the athlete byte 255).
inline int EntryAthlete(int entry) {
    if (entry < 0) return -1;
    const int a = entry & 0xFF;
    return a == 255 ? -1 : a;
}

// Shows the text of key through the message seam (fallback without a store).
inline int ShowAlert(const char16_t* key, const char16_t* fallback, unsigned type) {
    return ShowStoreMessage(key, type, fallback);
}

// The current height index of a vertical athlete: the height the athlete is
// at, or the one after the last height finished (cleared or three attempts).
int HeightIndexOf(const CAthlete& athlete);

}  // namespace rules
