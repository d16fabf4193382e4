// Selections and counts of a flight's athletes, the final order, whether
// marks exist, the end of the preliminary attempts, the reorder point and
// qualification by a qualifying mark.
#include <algorithm>

#include "model/Ranking.h"
#include "model/RulesCommon.h"
#include "model/TarsionDoc.h"

using namespace rules;

namespace {

// A kind outside the four listed views selects nobody, so a new view needs its own case here.
bool PassesFilter(const CAthlete& athlete, int kind) {
    switch (kind) {
    case ViewAll: return true;
    case ViewActive: return athlete.IsCompeting();
    case ViewAlive: return athlete.IsAlive();
    case ViewQualified: return athlete.IsQualified();
    default: return false;
    }
}

// Marks are compared as the standings show them: metric ones cut to whole
// centimetres, English ones as stored.
bool Reaches(double value, double wanted, int measureSystem) {
    // Both sides are cut, so a wanted mark that carries a fraction of a centimetre is reached by a
    // mark within the same centimetre.
    if (measureSystem == 0) return CutToCentimetres(value) >= CutToCentimetres(wanted);
    return value >= wanted;
}

}  // namespace

// Fills refs in place: the matching athletes move to the front in index order and the remaining
// entries become -1. If athlete 1 of 0 to 3 fails the filter, refs holds 0, 2, 3 and then -1. With
// n below 1, refs is left exactly as it came.
void CTSFlight::BuildAthleteRefs(CSortedArray<int>& refs, uint32_t eventType, int n, bool order, int kind,
                                 CTarsionDoc* doc, int event, int round, int flight, bool reorder) {
    if (n < 1) return;
    int count = 0;
    // Only athletes the flight holds (a combined final's list may name more).
    const int held = std::min(n, m_athletes.GetSize());
    for (int i = 0; i < held; ++i) {
        const CAthlete& athlete = m_athletes.GetAt(i);
        if (kind == ViewAll || PassesFilter(athlete, kind)) refs.ElementAt(count++) = MakeAthleteRef(event, round, flight, i);
    }
    // The rest of the array holds no athlete.
    for (int i = count; i < refs.GetSize(); ++i) refs.ElementAt(i) = -1;
    // For the unfiltered view the count goes back to n even when the flight holds fewer athletes,
    // so the standings are also given the -1 entries up to n.
    if (kind == ViewAll) count = n;

    // Ranking applies only to a horizontal event with preliminary attempts that has reached its
    // final phase. Otherwise refs keeps the index order built above.
    if (!order || !IsHorizontalEvent(eventType) || m_horizontal.m_nQualifyAttempts == 0 || !m_horizontal.m_bFinalPhase)
        return;
    if (!IsCombinedFinal()) {
        ComputeStandings(refs, count, RankFinalOrder, eventType, kind == ViewAll, doc, event, round, flight);
        // The reorder ranking runs second, on refs as the final-order ranking left them.
        if (reorder) ComputeStandings(refs, count, RankReorder, eventType, true, doc, event, round, flight);
    } else if (reorder) {
        // A combined final skips the final-order ranking; without reorder its refs stay in index
        // order.
        ComputeStandings(refs, count, RankReorder, eventType, true, doc, event, round, flight);
    }
}

int CountFlightAthletes(CTarsionDoc* doc, int event, int round, int flight, int kind) {
    return FlightAt(*doc, event, round, flight).GetAthleteCount(kind);
}

namespace {

// Whether the athlete's marks count as entered: any mark in a horizontal
// event; in a vertical one a jump (strict: any first attempt written).
bool AthleteHasMarksEntered(const CAthlete& athlete, uint32_t type, bool strict) {
    // The number of records decides, not their values, so a no-mark record counts as entered too.
    if (IsHorizontalEvent(type)) return athlete.m_marks.GetSize() > 0;
    if (!IsVerticalEvent(type)) return false;
    for (const CMark& mark : athlete.m_marks) {
        const int* s = mark.m_nAttempts;
        if (strict) {
            // A pass counts here as well, since only an unwritten first attempt is ignored.
            if (s[0] != AttemptNone) return true;
        } else {
            const bool anyPass = s[0] == AttemptPass || s[1] == AttemptPass || s[2] == AttemptPass;
            // Three passes do not count: the first attempt equals the others, and anyPass blocks
            // the second half. A first attempt that is neither empty nor a pass, followed by two
            // empty ones, does count.
            if ((s[0] != s[1] && s[0] != s[2]) || (!anyPass && s[0] != AttemptNone)) return true;
        }
    }
    return false;
}

// walk must not exceed the size of list. A negative skip leaves nobody out, and entries that are
// empty or point past the flight's athletes are passed over.
bool AnyMarksEntered(const CTSFlight& fl, const CSortedArray<int>& list, int walk, uint32_t type, int skip,
                     bool strict) {
    for (int p = 0; p < walk; ++p) {
        const int a = EntryAthlete(list.GetAt(p));
        if (a < 0 || (skip >= 0 && a == skip) || a >= fl.m_athletes.GetSize()) continue;
        if (AthleteHasMarksEntered(fl.m_athletes.GetAt(a), type, strict)) return true;
    }
    return false;
}

}  // namespace

// An ordinary flight is read through the document's order list, of which only the athlete byte is
// used. That list therefore has to belong to this flight, and athletes absent from it are not
// seen.
bool CTarsionDoc::HasMarksEntered(int event, int round, int flight, int skip, bool strict) {
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    const uint32_t type = RoundType(*this, event, round);
    const int n = fl.GetAthleteCount(ViewAll);
    const CSortedArray<int>& list = fl.IsCombinedFinal() ? fl.m_orderList : m_orderList;
    const int walk = std::max(0, std::min(n, list.GetSize()));
    return AnyMarksEntered(fl, list, walk, type, skip, strict);
}

// Unlike HasMarksEntered, this reads an ordinary flight's athletes directly, so it works whichever
// flight the document's order list describes.
bool CTarsionDoc::HasFlightMarksEntered(int event, int round, int flight, int skip, bool strict) {
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    const uint32_t type = RoundType(*this, event, round);
    if (fl.IsCombinedFinal()) {
        const int walk = std::max(0, std::min(fl.GetAthleteCount(ViewAll), fl.m_orderList.GetSize()));
        return AnyMarksEntered(fl, fl.m_orderList, walk, type, skip, strict);
    }
    const int n = std::min(fl.GetAthleteCount(ViewAll), fl.m_athletes.GetSize());
    for (int a = 0; a < n; ++a)
        if (a != skip && AthleteHasMarksEntered(fl.m_athletes.GetAt(a), type, strict)) return true;
    return false;
}

// Without byNumber the number is ignored and the first flight other than skip is returned. The
// result is -1 when none fits.
int CTarsionDoc::FindFlightIndex(int skip, int event, int round, int number, bool byNumber) {
    CTSRound& rnd = RoundAt(*this, event, round);
    for (int i = 0; i < rnd.m_flights.GetSize(); ++i) {
        if (i == skip) continue;
        if (!byNumber || rnd.m_flights.GetAt(i).m_nNumber == number) return i;
    }
    return -1;
}

// With fill false this only checks and changes nothing; with fill true it adds the lacking records
// and the result is true. n limits the order list positions of an ordinary flight and has no
// effect on a combined final.
bool CTarsionDoc::CompletePrelimAttempts(int event, int round, int flight, int n, bool fill) {
    CTSRound& rnd = RoundAt(*this, event, round);
    CTSFlight& fl = rnd.m_flights.ElementAt(flight);
    const int qualify = fl.m_horizontal.m_nQualifyAttempts;
    bool complete = true;
    // false: stop at the first athlete who lacks attempts.
    auto visit = [&](CAthlete& athlete) {
        // An athlete who is not checked in counts as complete and gets no filler records.
        if (athlete.m_nStatus == StatusNotCheckedIn || athlete.m_marks.GetSize() >= qualify) return true;
        if (!fill) return false;
        // With three preliminary attempts and one record present, two no-mark records are added.
        while (athlete.m_marks.GetSize() < qualify) {
            CMark noMark;
            noMark.m_dMark = MarkNoMark;
            athlete.m_marks.Add(noMark);
        }
        return true;
    };
    if (!fl.IsCombinedFinal()) {
        const int walk = std::max(0, std::min(n, m_orderList.GetSize()));
        for (int p = 0; p < walk; ++p) {
            const int a = EntryAthlete(m_orderList.GetAt(p));
            if (a < 0 || a >= fl.m_athletes.GetSize()) continue;
            if (!visit(fl.m_athletes.ElementAt(a))) return false;
        }
        return complete;
    }
    // For a combined final the preliminary attempts are looked for in the other flights of the
    // round, so its own athletes are not visited.
    for (int g = 0; g < rnd.m_flights.GetSize(); ++g) {
        if (g == flight) continue;
        CTSFlight& other = rnd.m_flights.ElementAt(g);
        const int base = std::min(other.GetAthleteCount(ViewAll), other.m_athletes.GetSize());
        for (int a = 0; a < base; ++a)
            if (!visit(other.m_athletes.ElementAt(a))) return false;
        if (fill) {
            // Slots set to UpNone keep that value; the others are emptied, as the flight's
            // preliminary attempts have just been closed.
            for (int16_t* slot : {&other.m_upSlots[UpSlotUp], &other.m_upSlots[UpSlotOnDeck], &other.m_upSlots[UpSlotInHole]})
                if (*slot != UpNone) *slot = UpNobody;
        }
    }
    return complete;
}

// True when the finalists all have four marks or all have five: 4, 4, 4 passes, while 4, 5 or a
// single 3 or 6 does not. With no finalist to look at, the result is also true.
bool CTarsionDoc::IsReorderPoint(int event, int round, int flight) {
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    if (!fl.m_horizontal.m_bFinalPhase) return false;
    int first = -1;
    auto differs = [&first](const CAthlete& athlete) {
        const int k = athlete.m_marks.GetSize();
        if (k != 4 && k != 5) return true;
        // The first athlete visited sets the count that the later ones must match.
        if (first < 0) first = k;
        return k != first;
    };
    if (fl.IsCombinedFinal()) {
        const int base = std::min(fl.GetAthleteCount(ViewAll), fl.m_athletes.GetSize());
        for (int a = 0; a < base; ++a)
            if (differs(fl.m_athletes.GetAt(a))) return false;
        return true;
    }
    // The finalists: those put into the final by hand when the flight keeps
    // them, else the final order of the flight on screen.
    const CSortedArray<int>& list = fl.m_orderList.GetSize() > 0 ? fl.m_orderList : m_orderList;
    for (int p = 0; p < list.GetSize(); ++p) {
        const int a = EntryAthlete(list.GetAt(p));
        if (a < 0 || a >= fl.m_athletes.GetSize()) continue;
        if (differs(fl.m_athletes.GetAt(a))) return false;
    }
    return true;
}

// Switches only between checked in and qualified, leaving other statuses alone. If the flight has
// no qualifying mark in use, a qualified athlete goes back to checked in.
void CTarsionDoc::ReevaluateQualification(int event, int round, int flight, int athleteIndex) {
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    CAthlete& athlete = fl.m_athletes.ElementAt(athleteIndex);
    if (athlete.m_nStatus == StatusCheckedIn) {
        if (MeetsQualifyingMark(event, round, flight, athleteIndex)) athlete.m_nStatus = StatusQualified;
    } else if (athlete.m_nStatus == StatusQualified) {
        if (!MeetsQualifyingMark(event, round, flight, athleteIndex)) athlete.m_nStatus = StatusCheckedIn;
    }
}

bool CTarsionDoc::MeetsQualifyingMark(int event, int round, int flight, int athleteIndex) {
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    const CAthlete& athlete = fl.m_athletes.ElementAt(athleteIndex);
    const double wanted = fl.m_qualifyingMark.m_dMark;
    // Written as a negated comparison so that a wanted mark that is not a number is refused along
    // with zero and negative ones.
    if (!fl.m_bQualifyingMark || !(wanted > 0.0)) return false;
    const uint32_t type = RoundType(*this, event, round);
    if (IsHorizontalEvent(type)) {
        for (const CMark& mark : athlete.m_marks)
            if (mark.m_dMark > 0.0 && Reaches(mark.m_dMark, wanted, fl.m_nMeasureSystem)) return true;
    } else if (IsVerticalEvent(type)) {
        int best = 0;
        // best is an index into the flight's heights, so the bar height stored there is what gets
        // compared.
        if (athlete.GetBestHeightIndex(&best, fl.m_vertical.m_heights.GetSize()) &&
            Reaches(fl.m_vertical.m_heights.ElementAt(best), wanted, fl.m_nMeasureSystem))
            return true;
    }
    return false;
}

// Derives the status afresh, so a finished athlete can return to checked in after a mark is
// removed, which ReevaluateQualification does not do. Without a qualifying mark in use the status
// stays as it is.
void CTarsionDoc::UpdateQualification(int event, int round, int flight, int athleteIndex) {
    CTSFlight& fl = FlightAt(*this, event, round, flight);
    CAthlete& athlete = fl.m_athletes.ElementAt(athleteIndex);
    const double wanted = fl.m_qualifyingMark.m_dMark;
    if (!fl.m_bQualifyingMark || !(wanted > 0.0)) return;
    // No-shows, suspended and retired athletes keep their status.
    if (athlete.m_nStatus == StatusNotCheckedIn || athlete.m_nStatus == StatusSuspended ||
        athlete.m_nStatus == StatusRetired)
        return;
    // The reset comes first so that an earlier qualified or finished status does not outlast the
    // marks it rested on.
    athlete.m_nStatus = StatusCheckedIn;
    if (MeetsQualifyingMark(event, round, flight, athleteIndex)) {
        athlete.m_nStatus = StatusQualified;
        // Leaving here lets qualified win over finished for an athlete who has also used the last
        // attempt.
        return;
    }
    if (IsHorizontalEvent(RoundType(*this, event, round)) &&
        athlete.m_marks.GetSize() == fl.m_horizontal.m_nFinalAttempts)
        athlete.m_nStatus = StatusFinished;
}
