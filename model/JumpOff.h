// The decision of a jump-off flight: after each complete height, who has
// won the place being decided, who is out, and at which height the
// remaining athletes go on.
#pragma once

#include "model/TarsionDoc.h"

struct KJumpOffOutcome {
    bool placeDecided = false;  // one athlete cleared: the place is decided (the user is told)
    bool heightAdded = false;   // a bar height was appended to the flight
    double addedHeight = 0.0;
    // The rule asked for a height of 0 or below, which no bar can be set to;
    // nothing was appended (the user is told).
    bool heightRefused = false;
    bool changed() const { return placeDecided || heightAdded || changedPlaces; }
    bool changedPlaces = false;  // places or statuses were set
};

// Decides what the complete height of a jump-off flight settles, reading
// the athletes through the first n entries of the document's order list
// (negative entries name nobody) and counting the checked-in ones only.
// In a jump-off each bar height gives one mark, cleared (AttemptMake) or
// failed (AttemptMiss) at its first attempt:
//   - one clearer: places P (the clearer, finished) and P + 1 (the others;
//     finished when they were two), the place to decide moves on; with
//     three or more and no height left, the others go on at the height
//     before the last;
//   - nobody cleared the last listed height: the bar goes down by the
//     interval;
//   - two or more cleared: those who failed get places P + clearers and
//     finish, and with no height left the bar goes up by the interval.
// Nothing happens for a flight that is not a jump-off, before marks were
// entered, or while the height is not complete. Raises m_bRecomputeUp
// when something changed.
KJumpOffOutcome ResolveJumpOff(CTarsionDoc& doc, int event, int round, int flight, int n);
