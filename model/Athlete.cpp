/*
 * Copies, compares and clears one athlete's record and derives facts from its marks: whether the
 * athlete still competes, the best height, the count-back figures and a run of misses. Most
 * methods read only the athlete's own fields; IsCompeting also follows the owner pointer into the
 * flight to look for the athlete among the finalists. The comparators at the end give the sort
 * orders for athletes and for plain mark values.
 */
#include "model/Athlete.h"

#include <utility>

#include "model/Event.h"
#include "model/TarsionDoc.h"

CAthlete::CAthlete(CTSFlight* owner) : m_suspensionStart(DefaultRecordTime(-1)), m_pOwner(owner) {}

// The fields are listed by hand here, in the move assignment and in SameRecord, so a new field has
// to be added in all three. The copy constructor is defaulted and follows by itself.
void CAthlete::CopyFrom(const CAthlete& o) {
    m_nEventPlace = o.m_nEventPlace;
    m_nFlightPlace = o.m_nFlightPlace;
    m_strID = o.m_strID;
    m_nOrder = o.m_nOrder;
    m_strLastName = o.m_strLastName;
    m_strFirstName = o.m_strFirstName;
    m_strAffiliation = o.m_strAffiliation;
    m_nStatus = o.m_nStatus;
    m_dDepth = o.m_dDepth;
    m_nReserved = o.m_nReserved;
    m_suspensionStart = o.m_suspensionStart;
    m_nBoard = o.m_nBoard;
    m_nHandAdded = o.m_nHandAdded;
    m_marks = o.m_marks;
}

CAthlete& CAthlete::operator=(const CAthlete& other) {
    if (this == &other) return *this;
    CopyFrom(other);
    // IsCompeting reads the flight through this pointer, so assigning from an athlete without an
    // owner must not cut this one off from its flight.
    if (other.m_pOwner) m_pOwner = other.m_pOwner;
    return *this;
}

CAthlete& CAthlete::operator=(CAthlete&& other) noexcept {
    if (this == &other) return *this;
    m_nEventPlace = other.m_nEventPlace;
    m_nFlightPlace = other.m_nFlightPlace;
    m_strID = std::move(other.m_strID);
    m_nOrder = other.m_nOrder;
    m_strLastName = std::move(other.m_strLastName);
    m_strFirstName = std::move(other.m_strFirstName);
    m_strAffiliation = std::move(other.m_strAffiliation);
    m_nStatus = other.m_nStatus;
    m_dDepth = other.m_dDepth;
    m_nReserved = other.m_nReserved;
    m_suspensionStart = other.m_suspensionStart;
    m_nBoard = other.m_nBoard;
    m_nHandAdded = other.m_nHandAdded;
    m_marks = std::move(other.m_marks);
    if (other.m_pOwner) m_pOwner = other.m_pOwner;
    return *this;
}

// The marks and the owner are left as they are; only the athlete's own fields return to their
// starting values.
void CAthlete::Reset() {
    m_strID.clear();
    m_strLastName.clear();
    m_strFirstName.clear();
    m_strAffiliation.clear();
    m_nEventPlace = m_nFlightPlace = m_nOrder = 0;
    m_nStatus = StatusNotCheckedIn;
    m_dDepth = 0.0;
    m_nReserved = 0;
    m_nBoard = 0;
    m_nHandAdded = 0;
    m_suspensionStart = DefaultRecordTime(-1);
}

// The status goes back to not checked in as well, whatever alsoOrder says.
void CAthlete::ClearPlaces(bool alsoOrder) {
    m_nEventPlace = m_nFlightPlace = 0;
    m_nStatus = StatusNotCheckedIn;
    if (alsoOrder) m_nOrder = 0;
}

bool CAthlete::IsEmpty() const {
    return m_strID.empty() && m_strLastName.empty() && m_strFirstName.empty() && m_strAffiliation.empty();
}

bool CAthlete::IsSamePerson(const CAthlete& o) const {
    return m_strID == o.m_strID && m_strLastName == o.m_strLastName && m_strFirstName == o.m_strFirstName &&
           m_strAffiliation == o.m_strAffiliation;
}

bool CAthlete::SameRecord(const CAthlete& o) const {
    return m_nEventPlace == o.m_nEventPlace && m_nFlightPlace == o.m_nFlightPlace && IsSamePerson(o) &&
           m_nOrder == o.m_nOrder && m_nStatus == o.m_nStatus && m_dDepth == o.m_dDepth &&
           m_nReserved == o.m_nReserved && m_suspensionStart == o.m_suspensionStart && m_nBoard == o.m_nBoard &&
           m_nHandAdded == o.m_nHandAdded && m_marks == o.m_marks;
}

// The status settles most cases. Only a checked-in athlete goes on to the flight test below, and a
// status without a case of its own counts as competing.
bool CAthlete::IsCompeting() const {
    switch (m_nStatus) {
        case StatusNotCheckedIn:
        case StatusSuspended:
        case StatusQualified:
        case 5:
        case StatusRetired:
        case StatusFinished:
            return false;
        case StatusCheckedIn:
            break;
        default:
            return true;
    }
    const CTSFlight* flight = m_pOwner;
    if (!flight || flight->m_nNumber == FlightCombinedFinal) return true;
    const CHorizontalEvent& h = flight->m_horizontal;
    if (h.m_nQualifyAttempts <= 0 || !h.m_bFinalPhase) return true;
    // In the final phase only the finalists compete. Entries that name no
    // athlete of this flight (empty entries, a byte past its athletes) match
    // nobody.
    for (int entry : flight->m_orderList) {
        if (entry == AthleteRefEmpty) continue;
        const int index = AthleteRefAthlete(entry);
        if (index >= flight->m_athletes.GetSize()) continue;
        // Matched by the ID and name texts, not by position or address, so a copy of an athlete
        // held outside the flight gets the same answer.
        if (flight->m_athletes[index].IsSamePerson(*this)) return true;
    }
    return false;
}

// A pass counts as an attempt: miss, pass, none gives 2. An index without a mark gives 0.
int CAthlete::GetAttemptsAt(int markIndex) const {
    if (markIndex < 0 || markIndex >= m_marks.GetSize()) return 0;
    int n = 0;
    for (int code : m_marks[markIndex].m_nAttempts)
        if (code != AttemptNone) ++n;
    return n;
}

bool CAthlete::HasAttemptCode(int markIndex, int code, int n) const {
    if (markIndex < 0 || markIndex >= m_marks.GetSize()) return false;
    const CMark& mark = m_marks[markIndex];
    // A pass is looked for in the third slot alone, and n plays no part: pass, none, none answers
    // false.
    if (code == AttemptPass) return mark.m_nAttempts[2] == AttemptPass;
    if (n > 3) n = 3;
    for (int i = 0; i < n; ++i)
        if (mark.m_nAttempts[i] == code) return true;
    return false;
}

// Searches from the highest record down, so the first make found is the best height. Index 0 is
// also what a failed search stores, so only the return value tells a clearance at the first height
// from none at all.
bool CAthlete::GetBestHeightIndex(int* index, int records) const {
    const int within = records < m_marks.GetSize() ? records : m_marks.GetSize();
    for (int i = within - 1; i >= 0; --i) {
        const CMark& m = m_marks[i];
        if (m.m_nAttempts[0] == AttemptMake || m.m_nAttempts[1] == AttemptMake || m.m_nAttempts[2] == AttemptMake) {
            if (index) *index = i;
            return true;
        }
    }
    if (index) *index = 0;
    return false;
}

// Attempts are counted at the best height only, misses at that height and below it. With XO, O and
// XXO on three heights the best index is 2, attempts are 3 and misses are 2 + 1 = 3. Passes count
// for neither, misses above the best height are ignored, and without a cleared height both are 0.
void CAthlete::GetCountBackValues(int* attempts, int* misses, int records) const {
    int a = 0, m = 0;
    int best = 0;
    if (GetBestHeightIndex(&best, records)) {
        for (int code : m_marks[best].m_nAttempts) {
            if (code == AttemptMake || code == AttemptMiss) ++a;
            if (code == AttemptMiss) ++m;
        }
        for (int i = 0; i < best; ++i)
            for (int code : m_marks[i].m_nAttempts)
                if (code == AttemptMiss) ++m;
    }
    if (attempts) *attempts = a;
    if (misses) *misses = m;
}

// Walks back from the latest attempt, skipping passes and unused slots, so the run may span
// heights: X and a pass at one height, then XX at the next, makes three. A make ends the search.
bool CAthlete::HasThreeMissesInRow() const {
    int misses = 0;
    for (int i = m_marks.GetSize() - 1; i >= 0; --i) {
        for (int slot = 2; slot >= 0; --slot) {
            const int code = m_marks[i].m_nAttempts[slot];
            if (code == AttemptNone || code == AttemptPass) continue;
            if (code == AttemptMake) return false;
            if (code == AttemptMiss && ++misses == 3) return true;
        }
    }
    return false;
}

void CAthlete::GetBestMarks(int n, CSortedArray<double>& out) const {
    const int have = m_marks.GetSize();
    // Takes the first n marks in attempt order, not the best n of all. With n = 3 and marks 5.10
    // and 5.32, a 0.0 is added to make up the count.
    for (int i = 0; i < n && i < have; ++i) out.Add(m_marks[i].m_dMark);
    while (out.GetSize() < n) out.Add(0.0);
    if (out.GetSize() >= 2) {
        out.m_pCompare = CompareMarkDoubles;
        out.Sort(1, nullptr);
    }
}

// ---------------------------------------------------------------- comparators

int CompareAthleteNames(AthleteRef* a, AthleteRef* b, int, void* document) {
    // The context has to be the document that the references point into.
    CTarsionDoc* doc = static_cast<CTarsionDoc*>(document);
    const CAthlete& x = doc->GetAthlete(*a);
    const CAthlete& y = doc->GetAthlete(*b);
    int r = x.m_strLastName.CompareNoCase(y.m_strLastName);
    if (r == 0) r = x.m_strFirstName.CompareNoCase(y.m_strFirstName);
    return r;
}

int CompareAthleteMarkCounts(CAthlete* a, CAthlete* b, int, void*) {
    const int x = a->m_marks.GetSize(), y = b->m_marks.GetSize();
    return x < y ? -1 : (x > y ? 1 : 0);
}

int CompareAthleteFlightPlaces(CAthlete* a, CAthlete* b, int, void*) {
    const int x = a->m_nFlightPlace, y = b->m_nFlightPlace;
    if (x == y) return 0;
    // Place 0 means no place yet and sorts behind the placed athletes: 1, 2, 0.
    if (x == 0) return 1;
    if (y == 0) return -1;
    return x < y ? -1 : 1;
}

int CompareMarkDoubles(double* a, double* b, int mode, void*) {
    const double x = *a, y = *b;
    int r;
    // Negative codes are caught before the values are compared, or two different codes would be
    // ranked against each other.
    if (x < 0.0 && y < 0.0)
        r = 0;
    else if (x < 0.0)
        r = 1;
    else if (y < 0.0)
        r = -1;
    else
        r = x > y ? -1 : (x < y ? 1 : 0);
    return mode == 2 ? -r : r;
}
