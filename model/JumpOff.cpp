/*
 * Settles a jump-off height once every checked-in athlete on the order list has jumped it. It
 * gathers those athletes, splits them at the latest height into clearers and failed, and then
 * hands out places and, where the list of heights is used up, adds the next one. Nothing in the
 * document is written until the height is known to be complete.
 */
#include "model/JumpOff.h"

#include <algorithm>
#include <vector>

namespace {

// The heights a jump-off athlete has jumped: marks whose first attempt was
// a make or a miss.
int HeightsJumped(const CAthlete& athlete) {
    int jumped = 0;
    for (const CMark& mark : athlete.m_marks)
        if (mark.m_nAttempts[0] == AttemptMake || mark.m_nAttempts[0] == AttemptMiss) ++jumped;
    return jumped;
}

// height counts from 1 over the jumped marks only, so marks without a make or miss do not shift
// it.
bool ClearedHeight(const CAthlete& athlete, int height) {
    int seen = 0;
    for (const CMark& mark : athlete.m_marks) {
        const int code = mark.m_nAttempts[0];
        if (code != AttemptMake && code != AttemptMiss) continue;
        if (++seen == height) return code == AttemptMake;
    }
    return false;
}

void Place(CAthlete& athlete, int place, bool finish) {
    athlete.m_nEventPlace = place;
    athlete.m_nFlightPlace = place;
    if (finish) athlete.m_nStatus = StatusFinished;
}

}  // namespace

KJumpOffOutcome ResolveJumpOff(CTarsionDoc& doc, int event, int round, int flight, int n) {
    KJumpOffOutcome outcome;
    CTSFlight& fl = doc.m_events[event].m_rounds[round].m_flights[flight];
    if (!fl.IsJumpOff() || !doc.HasMarksEntered(event, round, flight, -1, false)) return outcome;

    // The checked-in athletes of the list, each once.
    std::vector<int> athletes;
    // A count n beyond the list is cut to its length, and a negative one walks nothing.
    const int walk = std::max(0, std::min(n, doc.m_orderList.GetSize()));
    for (int p = 0; p < walk; ++p) {
        const AthleteRef ref = doc.m_orderList[p];
        if (ref < 0) continue;
        const int a = AthleteRefAthlete(ref);
        if (a >= fl.m_athletes.GetSize() || fl.m_athletes[a].m_nStatus != StatusCheckedIn) continue;
        if (std::find(athletes.begin(), athletes.end(), a) == athletes.end()) athletes.push_back(a);
    }
    const int count = int(athletes.size());
    if (count == 0) return outcome;
    int top = 0;
    for (int a : athletes) top = std::max(top, HeightsJumped(fl.m_athletes[a]));
    std::vector<int> clearers, failed;
    for (int a : athletes) {
        if (HeightsJumped(fl.m_athletes[a]) < top) return outcome;  // the height is not complete
        (ClearedHeight(fl.m_athletes[a], top) ? clearers : failed).push_back(a);
    }
    if (top == 0) return outcome;

    CArrayEx<double>& heights = fl.m_vertical.m_heights;
    const int listed = heights.GetSize();
    const int place = fl.m_nJumpOffPlace;
    const int cleared = int(clearers.size());
    double next = 0.0;
    bool append = false;
    if (cleared == 1) {
        Place(fl.m_athletes[clearers[0]], place, true);
        // With two athletes the loser is finished too. With three or more the failed ones share
        // the next place for now and stay checked in: from place 1, the clearer gets 1, the others
        // 2, and they jump on for place 2.
        for (int a : failed) Place(fl.m_athletes[a], place + 1, count <= 2);
        fl.m_nJumpOffPlace = uint16_t(place + 1);
        outcome.placeDecided = true;
        outcome.changedPlaces = true;
        if (count >= 3 && top == listed && listed > 0) {
            next = listed >= 2 ? heights[listed - 2] : heights[listed - 1];
            append = true;
        }
    } else if (cleared == 0) {
        // A height is added only when the last listed one has been jumped; otherwise the next is
        // already there. Nobody cleared, so the bar goes down one interval.
        if (top == listed && listed > 0) {
            next = heights[listed - 1] - fl.m_vertical.m_dInterval;
            append = true;
        }
    } else {
        if (cleared < count) {
            // The clearers still compete for the places from place on, so the failed come after
            // them: with place 1 and two of three clearing, the third finishes as 3.
            for (int a : failed) Place(fl.m_athletes[a], place + cleared, true);
            outcome.changedPlaces = true;
        }
        if (top == listed && listed > 0) {
            // Several cleared, so the bar goes up: 2.00 with an interval of 0.02 gives 2.02.
            next = heights[listed - 1] + fl.m_vertical.m_dInterval;
            append = true;
        }
    }
    if (append) {
        // A height of 0 or less is reported as refused and not stored; places given above stay.
        if (next > 0.0) {
            heights.Add(next);
            outcome.heightAdded = true;
            outcome.addedHeight = next;
        } else {
            outcome.heightRefused = true;
        }
    }
    if (outcome.changed()) doc.m_bRecomputeUp = 1;
    return outcome;
}
