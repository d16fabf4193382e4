// Alive groups of the high jump and pole vault: a small group of athletes
// jumps in rotation at the bar; an athlete who is done at the height leaves
// it and the next waiting athlete takes the free place.
#include <algorithm>
#include <vector>

#include "model/Ranking.h"
#include "model/RulesCommon.h"
#include "model/TarsionDoc.h"

using namespace rules;

namespace rules {
void CheckSlots(CTSFlight& flight);
}

namespace {

// The current attempt counts from 1 and a height index from 0: attempt 3 gives height 2, and both
// 0 and 1 give height 0.
int HeightNow(const CTarsionDoc& doc) { return std::max(0, doc.m_nCurrentAttempt - 1); }

// Done means a make at the height or three attempts there. A pass is tested apart, by PassedAt,
// which the refill consults and AdvanceAliveGroup does not.
bool DoneAt(const CAthlete& athlete, int height) {
    return athlete.HasAttemptCode(height, AttemptMake, 3) || athlete.GetAttemptsAt(height) >= 3;
}

bool PassedAt(const CAthlete& athlete, int height) { return athlete.HasAttemptCode(height, AttemptPass, 3); }

// Turns the ring by one: the head goes to the back.
void Turn(CVerticalEvent& v) {
    // No node is relinked; only the two end pointers move. With 4, 7, 9 the head becomes 7 and the
    // tail 4.
    if (!v.m_pHead) return;
    v.m_pHead = v.m_pHead->m_pNext;
    v.m_pTail = v.m_pHead->m_pPrev;
}

// Whether the ring can be trusted: linked both ways, as many counted nodes as
// it says, athletes of the flight, no athlete twice among the members, and a
// temporary up at the head when the flight has one.
bool RingIsSound(const CTSFlight& flight) {
    const CVerticalEvent& v = flight.m_vertical;
    const int athletes = flight.m_athletes.GetSize();
    // An empty ring is sound only when both ends are null and the count is 0; one null end alone
    // is already damage.
    if (!v.m_pHead || !v.m_pTail) return !v.m_pHead && !v.m_pTail && v.m_nRingCount == 0;
    if (v.m_pTail != v.m_pHead->m_pPrev) return false;
    // The temporary up's node is not part of m_nRingCount: a group of three with a temporary up
    // has four nodes and a count of 3.
    const int extra = flight.m_upSlots[UpSlotTempUp] >= 0 ? 1 : 0;
    if (extra && v.m_pHead->m_nAthlete != flight.m_upSlots[UpSlotTempUp]) return false;
    std::vector<char> seen(static_cast<size_t>(athletes), 0);
    int nodes = 0;
    const auto* node = v.m_pHead;
    do {
        if (!node || node->m_pNext == nullptr || node->m_pNext->m_pPrev != node) return false;
        if (node->m_nAthlete < 0 || node->m_nAthlete >= athletes) return false;
        // The temporary up may also be a member of the group, so its node at the head stays out of
        // the duplicate check.
        if (!(extra && nodes == 0)) {
            if (seen[static_cast<size_t>(node->m_nAthlete)]) return false;
            seen[static_cast<size_t>(node->m_nAthlete)] = 1;
        }
        ++nodes;
        // Each athlete once plus the temporary up is the largest possible ring; beyond that the
        // links do not lead back to the head.
        if (nodes > athletes + 1) return false;
        node = node->m_pNext;
    } while (node != v.m_pHead);
    return nodes == v.m_nRingCount + extra;
}

// A ring that cannot be trusted is dropped with its temporary up; its
// members wait again, so the next refill builds a new group.
bool DropUnsoundRing(CTSFlight& flight) {
    if (RingIsSound(flight)) return false;
    flight.m_vertical.ClearAliveRing();
    flight.m_upSlots[UpSlotTempUp] = UpNone;
    for (int i = 0; i < flight.m_athletes.GetSize(); ++i) {
        CAthlete& athlete = flight.m_athletes.ElementAt(i);
        // Only athletes marked alive go back to waiting; a finished, suspended or retired athlete
        // keeps its status.
        if (athlete.m_nStatus == StatusAlive) athlete.m_nStatus = StatusCheckedIn;
    }
    return true;
}

}  // namespace

// Rebuilds the group from nothing: the members go back to waiting, then either the suspended
// athletes or the waiting ones with the fewest marks fill it up to m_nGroupSize, in flight order.
// Only the first n athletes are considered.
void CTarsionDoc::RefillAliveGroup(int event, int round, int flight, int n) {
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    CVerticalEvent& v = fl.m_vertical;
    if (v.m_nGroupSize == AliveGroupsOff) return;
    CheckSlots(fl);
    DropUnsoundRing(fl);

    // Empty the group; a temporary up keeps its node as the whole ring.
    const bool tempUp = fl.m_upSlots[UpSlotTempUp] >= 0 && v.m_pHead;
    if (v.m_nRingCount > 0) {
        while (v.m_nRingCount > 0) {
            auto* node = tempUp ? v.m_pHead->m_pNext : v.m_pHead;
            // Back at the head, only the temporary up is left, whatever the count says; going on
            // would remove it too.
            if (!node || (tempUp && node == v.m_pHead)) break;
            CAthlete& member = fl.m_athletes.ElementAt(node->m_nAthlete);
            // The old members must count as waiting again before the selection below, which takes
            // checked-in athletes only.
            if (member.m_nStatus == StatusAlive) member.m_nStatus = StatusCheckedIn;
            v.RemoveNode(node, true);
        }
        v.m_nRingCount = 0;
    }
    if (!tempUp) v.ClearAliveRing();

    const int limit = std::min(n, fl.m_athletes.GetSize());
    const int height = HeightNow(*this);
    bool pendingSuspended = false, pendingCheckedIn = false;
    for (int i = 0; i < limit; ++i) {
        const CAthlete& athlete = fl.m_athletes.GetAt(i);
        if (DoneAt(athlete, height) || PassedAt(athlete, height)) continue;
        if (athlete.m_nStatus == StatusSuspended) pendingSuspended = true;
        if (athlete.m_nStatus == StatusCheckedIn) pendingCheckedIn = true;
    }

    // Suspended athletes are brought back only once no checked-in athlete still has to jump at
    // this height. One who is done or has passed does not hold them back.
    if (pendingSuspended && !pendingCheckedIn) {
        bool shown = false;
        for (int i = 0; i < limit; ++i) {
            CAthlete& athlete = fl.m_athletes.ElementAt(i);
            if (athlete.m_nStatus != StatusSuspended || DoneAt(athlete, height) || PassedAt(athlete, height)) continue;
            if (!shown) {
                ShowAlert(u"\\Strings\\Alerts\\SuspendedAthletes",
                          u"One or more suspended athletes exist at the current bar height.  Their marks must be "
                          u"completed before the bar can move up.",
                          MB_OK);
                shown = true;
            }
            // With a group size of 3 and five suspended athletes, the first three become alive and
            // the other two checked in, ready for the next free place.
            if (v.m_nRingCount < v.m_nGroupSize) {
                v.InsertNode(static_cast<int16_t>(i), true, true);
                athlete.m_nStatus = StatusAlive;
            } else {
                athlete.m_nStatus = StatusCheckedIn;
            }
        }
    } else {
        // Stays at -1 when nobody is checked in, and the filling loop then does not run.
        int fewest = -1;
        for (int i = 0; i < limit; ++i) {
            const CAthlete& athlete = fl.m_athletes.GetAt(i);
            if (athlete.m_nStatus != StatusCheckedIn) continue;
            const int k = athlete.m_marks.GetSize();
            if (fewest < 0 || k < fewest) fewest = k;
        }
        // Athletes with more marks wait even when places stay free. With mark counts 2, 3, 2, 2
        // and a group size of 2, athletes 0 and 2 join; athlete 3 waits for a place.
        for (int i = 0; i < limit && fewest >= 0 && v.m_nRingCount < v.m_nGroupSize; ++i) {
            CAthlete& athlete = fl.m_athletes.ElementAt(i);
            if (athlete.m_nStatus != StatusCheckedIn || athlete.m_marks.GetSize() != fewest) continue;
            v.InsertNode(static_cast<int16_t>(i), true, true);
            athlete.m_nStatus = StatusAlive;
        }
    }
    ComputeUpAliveGroup(event, round, flight);
    UpdateCurrentAttempt(event, round, flight, n);
}

// Settles the group after athleteIndex has jumped. m_bAliveGroupChange asks for the change and is
// cleared once handled, so a second call only recomputes the slots. Returns true when a waiting
// athlete took the leaver's place, but false whenever a temporary up was removed first, even if
// the nested call filled a place.
bool CTarsionDoc::AdvanceAliveGroup(int event, int round, int flight, int athleteIndex, int n) {
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    CVerticalEvent& v = fl.m_vertical;
    if (v.m_nGroupSize == AliveGroupsOff) return false;
    CheckSlots(fl);
    DropUnsoundRing(fl);
    auto recompute = [&] {
        ComputeUpAliveGroup(event, round, flight);
        UpdateCurrentAttempt(event, round, flight, n);
    };
    // An empty group while athletes wait fills itself again, so the flight
    // never stalls.
    if (!v.m_pHead || !v.m_pTail) {
        RefillAliveGroup(event, round, flight, n);
        m_bAliveGroupChange = 0;
        return false;
    }
    if (!m_bAliveGroupChange) {
        recompute();
        return false;
    }
    if (fl.m_upSlots[UpSlotTempUp] >= 0) {
        // Removed as an uncounted node, matching how SetTemporaryUp inserted it. Node and slot
        // must both be gone before the nested call, whose soundness check compares them; with the
        // slot empty, that call cannot come back to this branch.
        v.RemoveNode(v.m_pHead, false);
        fl.m_upSlots[UpSlotTempUp] = UpNone;
        m_bAliveGroupChange = 1;
        AdvanceAliveGroup(event, round, flight, athleteIndex, n);
        m_bAliveGroupChange = 0;
        recompute();
        return false;
    }

    auto* node = v.m_pHead;
    bool found = false;
    for (int c = 0; c < v.m_nRingCount && node; ++c, node = node->m_pNext)
        if (node->m_nAthlete == athleteIndex) {
            found = true;
            break;
        }
    // An athlete outside the group changes nothing in the ring; the request is still used up.
    if (!found || athleteIndex < 0) {
        m_bAliveGroupChange = 0;
        recompute();
        return false;
    }

    const int height = HeightNow(*this);
    CAthlete& x = fl.m_athletes.ElementAt(athleteIndex);
    if (x.m_nStatus == StatusAlive && !DoneAt(x, height)) {
        // Only an athlete at the head goes to the back. A member who jumped out of turn keeps its
        // place, and the head stays up.
        if (node == v.m_pHead) Turn(v);
        m_bAliveGroupChange = 0;
        recompute();
        return false;
    }

    // A member leaving the group waits with the others, unless it is out of
    // the competition: finished, a no-show, suspended, qualified or retired
    // athletes keep their status (a qualified athlete jumps no more).
    if (x.m_nStatus != StatusFinished && x.m_nStatus != StatusNotCheckedIn && x.m_nStatus != StatusSuspended &&
        !x.IsQualified() && x.m_nStatus != StatusRetired)
        x.m_nStatus = StatusCheckedIn;
    const int limit = std::min(n, fl.m_athletes.GetSize());
    int newcomer = -1;
    // The first waiting athlete in flight order is taken. A leaver who is done at the height may
    // be checked in by now, but the tests on makes and attempts keep it from being picked again.
    for (int i = 0; i < limit; ++i) {
        const CAthlete& athlete = fl.m_athletes.GetAt(i);
        if (athlete.m_nStatus == StatusCheckedIn && !athlete.HasAttemptCode(height, AttemptMake, 3) &&
            athlete.GetAttemptsAt(height) < 3) {
            newcomer = i;
            break;
        }
    }
    bool took = false;
    if (newcomer >= 0) {
        // The newcomer takes over the leaver's node, so the ring count and the order of the others
        // stay as they are.
        node->m_nAthlete = static_cast<int16_t>(newcomer);
        fl.m_athletes.ElementAt(newcomer).m_nStatus = StatusAlive;
        took = true;
    } else {
        v.RemoveNode(node, true);
        // Nobody waits, so the group shrinks by one; the null keeps the turn below from working
        // with a removed node.
        node = nullptr;
    }

    // The last member left with nobody to replace it. The refill recomputes the slots itself, so
    // this path returns without doing so.
    if (v.m_nRingCount <= 0) {
        v.ClearAliveRing();
        m_bAliveGroupChange = 0;
        RefillAliveGroup(event, round, flight, n);
        return took;
    }
    // A newcomer at the head starts at the back: in 4, 7, 9, when 4 clears and 12 waits, the ring
    // becomes 12, 7, 9 and then 7, 9, 12.
    if (node && node == v.m_pHead) Turn(v);
    m_bAliveGroupChange = 0;
    recompute();
    return took;
}

// Puts an athlete ahead of the group without making it a member. The up, on deck and in the hole
// slots do not change here; ComputeUpAliveGroup derives them from the ring.
void CTarsionDoc::SetTemporaryUp(int event, int round, int flight, int athleteIndex) {
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    CVerticalEvent& v = fl.m_vertical;
    fl.m_athletes.ElementAt(athleteIndex);  // the athlete must exist
    // At most one temporary up exists: a second call renames the node at the head instead of
    // adding another.
    if (fl.m_upSlots[UpSlotTempUp] < 0 || !v.m_pHead)
        v.InsertNode(static_cast<int16_t>(athleteIndex), false, false);
    else
        v.m_pHead->m_nAthlete = static_cast<int16_t>(athleteIndex);
    // Must name the same athlete as the head node, or RingIsSound rejects the ring and the whole
    // group is dropped.
    fl.m_upSlots[UpSlotTempUp] = static_cast<int16_t>(athleteIndex);
}

// Reads the three slots off the ring: the head is up, the next two are on deck and in the hole. A
// temporary up sits at the head, so the group's own first member is then on deck.
void CTarsionDoc::ComputeUpAliveGroup(int event, int round, int flight) {
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    CVerticalEvent& v = fl.m_vertical;
    CheckSlots(fl);
    DropUnsoundRing(fl);
    if (!v.m_pHead && !v.m_pTail) {
        const int count = CountFlightAthletes(this, event, round, flight, ViewAll);
        const int walk = std::max(0, std::min(count, m_orderList.GetSize()));
        bool anyone = false;
        for (int p = 0; p < walk && !anyone; ++p) {
            const int a = EntryAthlete(m_orderList.GetAt(p));
            if (a < 0 || a >= fl.m_athletes.GetSize()) continue;
            anyone = fl.m_athletes.GetAt(a).m_nStatus != StatusNotCheckedIn;
        }
        // Without a group the slots still tell two cases apart: UpNobody when some athlete in the
        // order list has a status other than not checked in, UpNone when there is none.
        const int16_t all = anyone ? UpNobody : UpNone;
        fl.m_upSlots[UpSlotUp] = fl.m_upSlots[UpSlotOnDeck] = fl.m_upSlots[UpSlotInHole] = all;
        return;
    }
    if (!v.m_pHead || !v.m_pTail) {
        fl.m_upSlots[UpSlotUp] = fl.m_upSlots[UpSlotOnDeck] = fl.m_upSlots[UpSlotInHole] = UpNobody;
        return;
    }
    const auto* head = v.m_pHead;
    fl.m_upSlots[UpSlotUp] = head->m_nAthlete;
    const auto* next = head->m_pNext;
    if (next == head) {
        fl.m_upSlots[UpSlotOnDeck] = fl.m_upSlots[UpSlotInHole] = UpNobody;
        return;
    }
    fl.m_upSlots[UpSlotOnDeck] = next->m_nAthlete;
    const auto* after = next->m_pNext;
    // In a ring of two the second step leads back to the head: with 4 and 7, 4 is up, 7 on deck
    // and nobody in the hole.
    fl.m_upSlots[UpSlotInHole] = after == head ? static_cast<int16_t>(UpNobody) : after->m_nAthlete;
}
