// Who is up, on deck and in the hole in horizontal, vertical and jump-off
// flights, and the number of the current attempt or bar height.
#include <algorithm>
#include <climits>
#include <vector>

#include "model/Ranking.h"
#include "model/RulesCommon.h"
#include "model/TarsionDoc.h"

using namespace rules;

namespace {

// Positions in the local three-slot arrays, kept apart from the UpSlot constants that index
// m_upSlots. ReadSlots and WriteSlots translate between the two and leave the temporary slot
// alone.
enum { SlotUp = 0, SlotOnDeck = 1, SlotInTheHole = 2 };

void ReadSlots(const CTSFlight& flight, int slots[3]) {
    slots[SlotUp] = flight.m_upSlots[UpSlotUp];
    slots[SlotOnDeck] = flight.m_upSlots[UpSlotOnDeck];
    slots[SlotInTheHole] = flight.m_upSlots[UpSlotInHole];
}

void WriteSlots(CTSFlight& flight, const int slots[3]) {
    flight.m_upSlots[UpSlotUp] = static_cast<int16_t>(slots[SlotUp]);
    flight.m_upSlots[UpSlotOnDeck] = static_cast<int16_t>(slots[SlotOnDeck]);
    flight.m_upSlots[UpSlotInHole] = static_cast<int16_t>(slots[SlotInTheHole]);
}

// A suspended athlete is passed over in the horizontal search until a new entry or a forced choice
// checks them in again.
bool IsOutOfTurn(int status) {
    return status == StatusNotCheckedIn || status == StatusSuspended || status == StatusQualified ||
           status == StatusRetired;
}

// A vertical candidate at height index i: checked in, at that height, not
// yet over the bar there and with attempts left.
bool IsVerticalCandidate(const CAthlete& athlete, int i) {
    if (athlete.m_nStatus != StatusCheckedIn) return false;
    if (HeightIndexOf(athlete) != i) return false;
    if (athlete.HasAttemptCode(i, AttemptMake, 3)) return false;
    // Passes use up attempts too, so X, P, P leaves none and the athlete is no candidate at this
    // height.
    return athlete.GetAttemptsAt(i) < 3;
}

}  // namespace

namespace rules {

// Slots that name no athlete of the flight (a damaged file) become UpNone.
void CheckSlots(CTSFlight& flight) {
    const int count = flight.m_athletes.GetSize();
    auto fix = [count](int16_t& slot) {
        // The negative markers down to UpPastHeight are kept. With 8 athletes, index 7 stays and 8
        // becomes UpNone.
        if (slot >= count || slot < UpPastHeight) slot = UpNone;
    };
    fix(flight.m_upSlots[UpSlotUp]);
    fix(flight.m_upSlots[UpSlotOnDeck]);
    fix(flight.m_upSlots[UpSlotInHole]);
    if (flight.m_upSlots[UpSlotTempUp] >= count) flight.m_upSlots[UpSlotTempUp] = UpNone;
}

}  // namespace rules

// Returns how many entries of m_orderList may be walked. The callers index the flight's athletes
// with those entries unchecked, so they must use this count instead of n.
int CTarsionDoc::CheckOrderList(int event, int round, int flight, int n) {
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    const int athletes = fl.m_athletes.GetSize();
    auto valid = [&](int walk) {
        std::vector<char> seen(static_cast<size_t>(athletes), 0);
        for (int p = 0; p < walk; ++p) {
            const int a = EntryAthlete(m_orderList.GetAt(p));
            // Empty entries are allowed and skipped; only a bad index or a repeated athlete spoils
            // the list.
            if (a < 0) continue;
            if (a >= athletes || seen[static_cast<size_t>(a)]) return false;
            seen[static_cast<size_t>(a)] = 1;
        }
        return true;
    };
    int walk = std::max(0, std::min(n, m_orderList.GetSize()));
    if (valid(walk)) return walk;
    // An order list that names athletes the flight does not have, or one
    // athlete twice, is built again from the flight.
    const int count = std::min(fl.GetAthleteCount(ViewAll), athletes);
    m_orderList.SetSize(count);
    fl.BuildAthleteRefs(m_orderList, RoundType(*this, event, round), count, true, ViewAll, this, event, round, flight,
                        fl.m_bReorderAfter5 != 0);
    m_bRebuildOrder = 1;
    walk = std::max(0, std::min(n, m_orderList.GetSize()));
    // If even the rebuilt list fails the check, 0 is returned: the callers then walk nothing and
    // find no candidates, rather than reading past the athletes.
    return valid(walk) ? walk : 0;
}

// A level is a number of marks already made, and the search goes from the lowest level up, in list
// order within each. With A and B on one mark and C and D on none, level 0 puts C up and D on
// deck, and level 1 puts A in the hole. forced is negative for no choice, otherwise a valid
// athlete index.
int CTarsionDoc::ComputeUpHorizontal(int forced, int n, int event, int round, int flight) {
    if (n == 0) return 0;
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    CheckSlots(fl);
    // Without the flag the stored slots stand and only the attempt number is worked out again.
    if (m_bRecomputeUp) {
        const int walk = CheckOrderList(event, round, flight, n);
        const CHorizontalEvent& h = fl.m_horizontal;
        const int qualify = h.m_nQualifyAttempts;
        int first = 0, entries = walk;
        int64_t last = 0;
        if (qualify == 0) {
            // Widened and signed before the subtraction, so zero attempts give -1 and the level
            // loop does not run at all.
            last = static_cast<int64_t>(h.m_nFinalAttempts) - 1;
        } else if (!h.m_bFinalPhase) {
            last = static_cast<int64_t>(qualify) - 1;
        } else {
            // With 3 qualifying and 3 final attempts the levels are 3 to 5.
            first = qualify;
            last = h.AllAttempts() - 1;
            // Only the finalists, who stand first in the order list.
            entries = std::min(walk, static_cast<int>(std::min<uint32_t>(h.m_nAthletesToFinal, 0x7FFFFFFF)));
        }

        int slots[3];
        // The old slots are loaded because an unfilled slot that was UpNone is to stay UpNone
        // further down.
        ReadSlots(fl, slots);
        bool filled[3] = {false, false, false};
        if (forced >= 0) {
            fl.m_athletes.ElementAt(forced).m_nStatus = StatusCheckedIn;
            slots[SlotUp] = forced;
            filled[SlotUp] = true;
        }
        // Needed because a forced athlete, or one with an open mark, would otherwise match again
        // and take a second slot.
        auto holds = [&](int a) {
            for (int s = 0; s < 3; ++s)
                if (filled[s] && slots[s] == a) return true;
            return false;
        };
        auto allFilled = [&] { return filled[0] && filled[1] && filled[2]; };
        for (int64_t level = first; level <= last && !allFilled(); ++level) {
            for (int p = 0; p < entries && !allFilled(); ++p) {
                const int a = EntryAthlete(m_orderList.GetAt(p));
                if (a < 0) continue;
                const CAthlete& athlete = fl.m_athletes.GetAt(a);
                const int k = athlete.m_marks.GetSize();
                // A last mark whose value is still MarkEmpty is an unfinished attempt. Such an
                // athlete qualifies at every level, and so is considered on the first pass, in
                // list order.
                const bool open = k > 0 && athlete.m_marks.GetAt(k - 1).m_dMark == MarkEmpty;
                if (k != level && !open) continue;
                if (IsOutOfTurn(athlete.m_nStatus) || holds(a)) continue;
                for (int s = 0; s < 3; ++s)
                    if (!filled[s]) {
                        slots[s] = a;
                        filled[s] = true;
                        break;
                    }
            }
        }
        // The two markers differ for UpdateCurrentAttempt: UpNone in the up slot gives attempt 1,
        // UpNobody the last attempt of the phase.
        for (int s = 0; s < 3; ++s)
            if (!filled[s] && slots[s] != UpNone) slots[s] = UpNobody;
        WriteSlots(fl, slots);
        m_bRecomputeUp = 0;
    }
    UpdateCurrentAttempt(event, round, flight, n);
    return m_nCurrentAttempt;
}

// Starts at the lowest height, or at the forced athlete's, and walks the list again and again
// until the three slots are settled. A candidate without attempts at the height takes the first
// open slot at once; otherwise the one with the fewest attempts gets it when the walk ends. With A
// and B on one attempt and C on none, the first walk puts C up, the second A on deck and the third
// B in the hole.
int CTarsionDoc::ComputeUpVertical(int forced, int n, int event, int round, int flight) {
    if (n == 0) return 0;
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    CheckSlots(fl);
    if (m_bRecomputeUp) {
        const int walk = CheckOrderList(event, round, flight, n);
        const int heights = fl.m_vertical.m_heights.GetSize();
        int slots[3] = {UpNone, UpNone, UpNone};
        bool fixed[3] = {false, false, false};
        int start = 0;
        if (forced >= 0) {
            CAthlete& athlete = fl.m_athletes.ElementAt(forced);
            athlete.m_nStatus = StatusCheckedIn;
            slots[SlotUp] = forced;
            fixed[SlotUp] = true;
            // On deck and in the hole follow from the forced athlete's height.
            start = HeightIndexOf(athlete);
        } else {
            fl.m_upSlots[UpSlotTempUp] = UpNone;
        }

        auto holds = [&](int a) {
            for (int s = 0; s < 3; ++s)
                if (fixed[s] && slots[s] == a) return true;
            return false;
        };
        auto firstOpen = [&] {
            for (int s = 0; s < 3; ++s)
                if (!fixed[s]) return s;
            return -1;
        };

        int i = start;
        // Remembers which slot the repeated walk at this height is for, so that a walk which fills
        // nothing ends the search instead of looping forever.
        int phase = 1;
        while (heights > 0 && i < heights && firstOpen() >= 0) {
            int held[3] = {-1, -1, -1};
            int heldAttempts[3] = {0, 0, 0};
            for (int p = 0; p < walk; ++p) {
                const int a = EntryAthlete(m_orderList.GetAt(p));
                if (a < 0) continue;
                const CAthlete& athlete = fl.m_athletes.GetAt(a);
                if (!IsVerticalCandidate(athlete, i) || holds(a)) continue;
                const int s = firstOpen();
                if (s < 0) break;
                const int attempts = athlete.GetAttemptsAt(i);
                // Strictly fewer, so on equal attempts the athlete earlier in the order list keeps
                // the slot.
                if (held[s] < 0 || attempts < heldAttempts[s]) {
                    held[s] = a;
                    heldAttempts[s] = attempts;
                }
                if (heldAttempts[s] == 0) {
                    slots[s] = held[s];
                    fixed[s] = true;
                }
            }
            for (int s = 0; s < 3; ++s)
                if (held[s] >= 0 && !fixed[s]) {
                    slots[s] = held[s];
                    fixed[s] = true;
                }
            // Nobody can jump at this height, so the search moves to the next one. Once somebody
            // is up, the height stays fixed.
            if (!fixed[SlotUp]) {
                ++i;
                phase = 1;
            } else if (!fixed[SlotOnDeck]) {
                // A second walk found nobody else at this height, so both later slots say that the
                // next athlete comes only after the bar moves.
                if (phase >= 2) {
                    slots[SlotOnDeck] = slots[SlotInTheHole] = UpPastHeight;
                    fixed[SlotOnDeck] = fixed[SlotInTheHole] = true;
                    break;
                }
                phase = 2;
            } else if (!fixed[SlotInTheHole]) {
                if (phase == 3) {
                    slots[SlotInTheHole] = UpPastHeight;
                    fixed[SlotInTheHole] = true;
                    break;
                }
                phase = 3;
            }
        }

        if (heights > 0) {
            // The height index at which somebody is up, or the number of heights when nobody is.
            // With somebody up at index 3, a suspended athlete with 2 marks has missed a height
            // and triggers the alert; one with 3 marks does not.
            const int reached = fixed[SlotUp] ? i : heights;
            for (int p = 0; p < walk; ++p) {
                const int a = EntryAthlete(m_orderList.GetAt(p));
                if (a < 0) continue;
                const CAthlete& athlete = fl.m_athletes.GetAt(a);
                if (athlete.m_nStatus == StatusSuspended && athlete.m_marks.GetSize() < reached) {
                    ShowAlert(u"\\Strings\\Alerts\\SuspendedAthletes",
                              u"One or more suspended athletes exist at the current bar height.  Their marks must be "
                              u"completed before the bar can move up.",
                              MB_OK | MB_ICONWARNING);
                    // All three slots are emptied, a forced athlete included, so nobody is called
                    // until the suspended athlete's marks are complete.
                    slots[0] = slots[1] = slots[2] = UpNobody;
                    fixed[0] = fixed[1] = fixed[2] = true;
                    break;
                }
            }
        }
        for (int s = 0; s < 3; ++s)
            if (!fixed[s]) slots[s] = UpNobody;
        WriteSlots(fl, slots);
        m_bRecomputeUp = 0;
    }
    UpdateCurrentAttempt(event, round, flight, n);
    return m_nCurrentAttempt;
}

// No levels or attempt counts here: the first three checked-in athletes in list order who have
// fewer marks than there are bar heights take the slots.
int CTarsionDoc::ComputeUpJumpOff(int n, int event, int round, int flight) {
    if (n == 0) return 0;
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    CheckSlots(fl);
    if (m_bRecomputeUp) {
        const int walk = CheckOrderList(event, round, flight, n);
        const int heights = fl.m_vertical.m_heights.GetSize();
        // The defaults for slots left over: with one athlete found, on deck and in the hole read
        // UpPastHeight; with none, up reads UpNobody.
        int slots[3] = {UpNobody, UpPastHeight, UpPastHeight};
        int found = 0;
        for (int p = 0; p < walk && found < 3; ++p) {
            const int a = EntryAthlete(m_orderList.GetAt(p));
            if (a < 0) continue;
            const CAthlete& athlete = fl.m_athletes.GetAt(a);
            if (athlete.m_nStatus == StatusCheckedIn && athlete.m_marks.GetSize() < heights) slots[found++] = a;
        }
        WriteSlots(fl, slots);
        m_bRecomputeUp = 0;
    }
    UpdateCurrentAttempt(event, round, flight, n);
    return m_nCurrentAttempt;
}

void CTarsionDoc::UpdateCurrentAttempt(int event, int round, int flight, int n) {
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    // Afterwards up is either a negative marker or a valid index, which the GetAt(up) below relies
    // on.
    CheckSlots(fl);
    const uint32_t type = RoundType(*this, event, round);
    const CHorizontalEvent& h = fl.m_horizontal;
    const int up = fl.m_upSlots[UpSlotUp];
    int current = 1;
    if (up == UpNone) {
        current = 1;
    } else if (up < 0) {
        if (IsHorizontal(type)) {
            // Nobody is left to go, so the number rests on the last attempt of the phase. A
            // combined final counts its final attempts alone.
            current = fl.IsCombinedFinal()
                          ? h.m_nFinalAttempts
                          : static_cast<int>(std::min<int64_t>(
                                h.m_bFinalPhase ? h.AllAttempts() : h.m_nQualifyAttempts, INT_MAX));
        } else {
            // The number is the furthest height index reached by the listed athletes, plus one,
            // and at least 1. The list may not have been checked on this path, hence the bounds
            // test in the loop.
            int most = 0;
            const int walk = std::max(0, std::min(n, m_orderList.GetSize()));
            for (int p = 0; p < walk; ++p) {
                const int a = EntryAthlete(m_orderList.GetAt(p));
                if (a < 0 || a >= fl.m_athletes.GetSize()) continue;
                most = std::max(most, fl.m_athletes.GetAt(a).m_marks.GetSize());
            }
            current = most == 0 ? 1 : most;
        }
    } else {
        const CAthlete& athlete = fl.m_athletes.GetAt(up);
        const int k = athlete.m_marks.GetSize();
        if (IsHorizontal(type)) {
            // In a combined final the qualifying marks are subtracted: with 3 of them and k = 4,
            // the athlete is on final attempt 2.
            current = fl.IsCombinedFinal() ? k + 1 - h.m_nQualifyAttempts : k + 1;
        } else if (k == 0) {
            current = 1;
        } else if (IsJumpOff(fl)) {
            current = k + 1;
        } else if (k >= fl.m_vertical.m_heights.GetSize()) {
            // There is no further bar height, so the number stays on the last one.
            current = k;
        } else if (athlete.HasAttemptCode(k - 1, AttemptMake, 3)) {
            current = k + 1;
        } else if (athlete.GetAttemptsAt(k - 1) >= 3 && !athlete.HasThreeMissesInRow()) {
            // Three attempts without a make or three misses in a row, such as X, X, P after an
            // earlier clearance, carry the athlete on to the next height.
            current = k + 1;
        } else {
            current = k;
        }
    }
    m_nCurrentAttempt = current;
}
