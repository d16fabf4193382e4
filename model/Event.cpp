/*
 * Builds, copies, compares and edits the tree of events, rounds, flights and athletes. Children
 * are held by value in their parent's array and point back to the parent by raw address, so
 * copying, moving, inserting or removing can leave those pointers stale. The constructors,
 * assignments and edits therefore end by relinking downwards from the object that changed. New
 * rounds and flights go in at the place their number gives, while SameRecord walks the same tree
 * and leaves the back pointers out.
 */
#include "model/Event.h"

#include <utility>

#include "foundation/Format.h"

namespace {

// The number a text starts with, as the standard decimal conversion reads
// it (leading blanks, a sign, digits); 0 when it is no number.
int TextToInt(const CString& text) {
    CStringEx t(text);
    // Blanks are stripped from a working copy, as the caller's text is const; a text of blanks
    // only ends up empty here.
    size_t skip = 0;
    while (skip < t.size() && IsBlank(t[skip])) ++skip;
    t.erase(0, skip);
    long v = 0;
    if (!t.ToLong(&v, 10)) return 0;
    return static_cast<int>(v);
}

}  // namespace

// ---------------------------------------------------------------- flight

CTSFlight::CTSFlight(CTSRound* owner, int number) : m_pOwner(owner), m_nNumber(number) {}

// Leaves m_pOwner to the caller, and the copied athletes may still point at the source, so
// RelinkAthletes must follow. A new field belongs here, in both move operations and in SameRecord.
void CTSFlight::CopyFields(const CTSFlight& o) {
    m_nNumber = o.m_nNumber;
    m_nMeasureSystem = o.m_nMeasureSystem;
    m_horizontal = o.m_horizontal;
    m_vertical = o.m_vertical;
    for (int i = 0; i < UpSlotCount; ++i) m_upSlots[i] = o.m_upSlots[i];
    m_bQualifyingMark = o.m_bQualifyingMark;
    m_qualifyingMark = o.m_qualifyingMark;
    m_nQualifiersWanted = o.m_nQualifiersWanted;
    m_nJumpOffPlace = o.m_nJumpOffPlace;
    m_bReorderAfter5 = o.m_bReorderAfter5;
    m_bResultsLoaded = o.m_bResultsLoaded;
    m_strResultsHeader = o.m_strResultsHeader;
    m_orderList = o.m_orderList;
    m_athletes = o.m_athletes;
}

// Every athlete's owner is this flight, in a combined final too: a copy
// must not reach back into the flight it was copied from.
void CTSFlight::RelinkAthletes() {
    for (CAthlete& a : m_athletes) a.m_pOwner = this;
}

// The copy names the same round as its source until that round, or another one taking it in,
// relinks it.
CTSFlight::CTSFlight(const CTSFlight& other) : m_pOwner(other.m_pOwner) {
    CopyFields(other);
    RelinkAthletes();
}

CTSFlight::CTSFlight(CTSFlight&& o) noexcept
    : m_pOwner(o.m_pOwner),
      m_athletes(std::move(o.m_athletes)),
      m_orderList(std::move(o.m_orderList)),
      m_horizontal(o.m_horizontal),
      m_vertical(std::move(o.m_vertical)),
      m_nNumber(o.m_nNumber),
      m_nMeasureSystem(o.m_nMeasureSystem),
      m_bQualifyingMark(o.m_bQualifyingMark),
      m_qualifyingMark(o.m_qualifyingMark),
      m_nQualifiersWanted(o.m_nQualifiersWanted),
      m_nJumpOffPlace(o.m_nJumpOffPlace),
      m_bReorderAfter5(o.m_bReorderAfter5),
      m_bResultsLoaded(o.m_bResultsLoaded),
      m_strResultsHeader(std::move(o.m_strResultsHeader)) {
    for (int i = 0; i < UpSlotCount; ++i) m_upSlots[i] = o.m_upSlots[i];
    // The athletes came over with the address of the flight they were moved from.
    RelinkAthletes();
}

CTSFlight& CTSFlight::operator=(const CTSFlight& other) {
    if (this == &other) return *this;
    CopyFields(other);
    // A flight without an owner, such as one filled on its own, leaves the target attached to the
    // round it already sits in.
    if (other.m_pOwner) m_pOwner = other.m_pOwner;
    RelinkAthletes();
    return *this;
}

CTSFlight& CTSFlight::operator=(CTSFlight&& o) noexcept {
    // Without this test a flight assigned to itself would have its lists and texts moved onto
    // themselves.
    if (this == &o) return *this;
    m_nNumber = o.m_nNumber;
    m_nMeasureSystem = o.m_nMeasureSystem;
    m_horizontal = o.m_horizontal;
    m_vertical = std::move(o.m_vertical);
    for (int i = 0; i < UpSlotCount; ++i) m_upSlots[i] = o.m_upSlots[i];
    m_bQualifyingMark = o.m_bQualifyingMark;
    m_qualifyingMark = o.m_qualifyingMark;
    m_nQualifiersWanted = o.m_nQualifiersWanted;
    m_nJumpOffPlace = o.m_nJumpOffPlace;
    m_bReorderAfter5 = o.m_bReorderAfter5;
    m_bResultsLoaded = o.m_bResultsLoaded;
    m_strResultsHeader = std::move(o.m_strResultsHeader);
    m_orderList = std::move(o.m_orderList);
    m_athletes = std::move(o.m_athletes);
    if (o.m_pOwner) m_pOwner = o.m_pOwner;
    RelinkAthletes();
    return *this;
}

// Returns -1 when the flight already holds MaxAthletes, and nothing is added then.
int CTSFlight::AddAthlete() {
    if (m_athletes.GetSize() >= MaxAthletes) return -1;
    return m_athletes.AddNew(this);
}

void CTSFlight::RemoveAthlete(int index) {
    // Athletes behind the removed one move down by one: with index 2 gone, the old 3 becomes 2,
    // and entries made before would name the wrong athlete. The list must be filled again
    // afterwards; until then a combined final counts 0.
    m_orderList.RemoveAll();
    m_athletes.RemoveAt(index);
}

// Kind 0 counts everybody, 1 those competing, 2 those alive and 3 those qualified; another kind
// gives 0. A combined final takes its size from the order list.
int CTSFlight::GetAthleteCount(int kind) const {
    const int count = IsCombinedFinal() ? m_orderList.GetSize() : m_athletes.GetSize();
    if (kind == 0) return count;
    // The order list can be longer than the flight's own athletes: with 12 entries and 8 athletes
    // the loop stops at 8, which keeps the index inside m_athletes.
    const int n = count < m_athletes.GetSize() ? count : m_athletes.GetSize();
    int found = 0;
    for (int i = 0; i < n; ++i) {
        const CAthlete& a = m_athletes[i];
        if ((kind == 1 && a.IsCompeting()) || (kind == 2 && a.IsAlive()) || (kind == 3 && a.IsQualified())) ++found;
    }
    return found;
}

// A count beyond the number of athletes clears them all; zero or less clears none.
void CTSFlight::ClearPlaces(int count) {
    for (int i = 0; i < count && i < m_athletes.GetSize(); ++i) m_athletes[i].ClearPlaces(false);
}

void CTSFlight::AppendNumberText(CString& out) const { out += Format(u"%ld", m_nNumber); }

// Text that is no number sets 0 and does not keep the old number.
void CTSFlight::SetNumberFromText(const CString& text) { m_nNumber = TextToInt(text); }

// Compares what CopyFields copies, so a copy placed in another round still counts as the same.
// Athletes are compared by position: the same ones in another order make a difference.
bool CTSFlight::SameRecord(const CTSFlight& o) const {
    if (m_nNumber != o.m_nNumber || m_nMeasureSystem != o.m_nMeasureSystem) return false;
    for (int i = 0; i < UpSlotCount; ++i)
        if (m_upSlots[i] != o.m_upSlots[i]) return false;
    if (m_bQualifyingMark != o.m_bQualifyingMark || !(m_qualifyingMark == o.m_qualifyingMark) ||
        m_nQualifiersWanted != o.m_nQualifiersWanted || m_nJumpOffPlace != o.m_nJumpOffPlace ||
        m_bReorderAfter5 != o.m_bReorderAfter5 || m_bResultsLoaded != o.m_bResultsLoaded ||
        m_strResultsHeader != o.m_strResultsHeader || !(m_orderList == o.m_orderList))
        return false;
    if (!m_horizontal.SameSettings(o.m_horizontal) || !m_vertical.SameSettings(o.m_vertical)) return false;
    if (m_athletes.GetSize() != o.m_athletes.GetSize()) return false;
    for (int i = 0; i < m_athletes.GetSize(); ++i)
        if (!m_athletes[i].SameRecord(o.m_athletes[i])) return false;
    return true;
}

// ---------------------------------------------------------------- round

CTSRound::CTSRound(CTSEvent* owner, int number) : m_nNumber(number), m_pOwner(owner) {}

CTSRound::CTSRound(const CTSRound& o)
    : m_strName(o.m_strName), m_nNumber(o.m_nNumber), m_nType(o.m_nType), m_pOwner(o.m_pOwner), m_flights(o.m_flights) {
    // The copied flights still name the source round as their owner.
    Relink();
}

CTSRound::CTSRound(CTSRound&& o) noexcept
    : m_strName(std::move(o.m_strName)),
      m_nNumber(o.m_nNumber),
      m_nType(o.m_nType),
      m_pOwner(o.m_pOwner),
      m_flights(std::move(o.m_flights)) {
    Relink();
}

CTSRound& CTSRound::operator=(const CTSRound& o) {
    if (this == &o) return *this;
    m_strName = o.m_strName;
    m_nNumber = o.m_nNumber;
    m_nType = o.m_nType;
    m_flights = o.m_flights;
    if (o.m_pOwner) m_pOwner = o.m_pOwner;
    Relink();
    return *this;
}

CTSRound& CTSRound::operator=(CTSRound&& o) noexcept {
    if (this == &o) return *this;
    m_strName = std::move(o.m_strName);
    m_nNumber = o.m_nNumber;
    m_nType = o.m_nType;
    m_flights = std::move(o.m_flights);
    if (o.m_pOwner) m_pOwner = o.m_pOwner;
    Relink();
    return *this;
}

// Goes down to the athletes as well, because a flight shifted within the array has a new address
// and its athletes would point at the old one.
void CTSRound::Relink() {
    for (CTSFlight& f : m_flights) {
        f.m_pOwner = this;
        for (CAthlete& a : f.m_athletes) a.m_pOwner = &f;
    }
}

int CTSRound::AddFlight(int number) {
    if (m_flights.GetSize() >= MaxFlights) return -1;
    CTSFlight flight(this, number);
    // The comparison must be set before the search for the position. With flights 1 and 3 present,
    // number 2 goes in at index 1.
    m_flights.m_pCompare = CompareFlightNumbers;
    const int pos = m_flights.FindInsertPos(&flight);
    m_flights.InsertAt(pos, flight);
    Relink();
    // Flights from this index on have moved up by one. Stored athlete references are not touched
    // here; the document's FixAthleteRefsAfterInsert adjusts them.
    return pos;
}

// Later flights move down by one; references to them are the concern of the document's
// FixAthleteRefs.
void CTSRound::RemoveFlight(int index) {
    m_flights.RemoveAt(index);
    Relink();
}

void CTSRound::AppendNumberText(CString& out) const { out += Format(u"%ld", m_nNumber); }

void CTSRound::SetNumberFromText(const CString& text) { m_nNumber = TextToInt(text); }

bool CTSRound::SameRecord(const CTSRound& o) const {
    if (m_strName != o.m_strName || m_nNumber != o.m_nNumber || m_nType != o.m_nType) return false;
    if (m_flights.GetSize() != o.m_flights.GetSize()) return false;
    for (int i = 0; i < m_flights.GetSize(); ++i)
        if (!m_flights[i].SameRecord(o.m_flights[i])) return false;
    return true;
}

// ---------------------------------------------------------------- event

CTSEvent::CTSEvent(int number) : m_nNumber(number) {}

// The tick starts at 0 in a copy, while a move carries it along.
CTSEvent::CTSEvent(const CTSEvent& o)
    : m_nNumber(o.m_nNumber), m_strName(o.m_strName), m_dwTick(0), m_rounds(o.m_rounds), m_records(o.m_records) {
    Relink();
}

CTSEvent::CTSEvent(CTSEvent&& o) noexcept
    : m_nNumber(o.m_nNumber),
      m_strName(std::move(o.m_strName)),
      m_dwTick(o.m_dwTick),
      m_rounds(std::move(o.m_rounds)),
      m_records(std::move(o.m_records)) {
    Relink();
}

// m_dwTick is left as it is: the target keeps its own tick, unlike in the move assignment.
CTSEvent& CTSEvent::operator=(const CTSEvent& o) {
    if (this == &o) return *this;
    m_nNumber = o.m_nNumber;
    m_strName = o.m_strName;
    m_rounds = o.m_rounds;
    m_records = o.m_records;
    Relink();
    return *this;
}

CTSEvent& CTSEvent::operator=(CTSEvent&& o) noexcept {
    if (this == &o) return *this;
    m_nNumber = o.m_nNumber;
    m_strName = std::move(o.m_strName);
    m_dwTick = o.m_dwTick;
    m_rounds = std::move(o.m_rounds);
    m_records = std::move(o.m_records);
    Relink();
    return *this;
}

// Covers the whole tree under the event, since moving a round changes the address its flights
// point to.
void CTSEvent::Relink() {
    for (CTSRound& r : m_rounds) {
        r.m_pOwner = this;
        r.Relink();
    }
}

int CTSEvent::AddRound(int roundNumber, int flightNumber) {
    if (m_rounds.GetSize() >= MaxRounds) return -1;
    CTSRound round(this, roundNumber);
    m_rounds.m_pCompare = CompareRoundNumbers;
    const int pos = m_rounds.FindInsertPos(&round);
    m_rounds.InsertAt(pos, round);
    // A new round starts with one flight. It is added to the stored round, not to the local one,
    // which is only a pattern for the insertion.
    m_rounds[pos].AddFlight(flightNumber);
    Relink();
    return pos;
}

void CTSEvent::RemoveRound(int index) {
    m_rounds.RemoveAt(index);
    Relink();
}

// GetTickCount counts milliseconds since the system started and wraps to 0 after about 49.7 days,
// so two ticks are better compared by unsigned difference than by size.
uint32_t CTSEvent::Touch() {
    m_dwTick = GetTickCount();
    return m_dwTick;
}

// The tick stays, as do any pointers held elsewhere to the rounds, which are invalid from here on.
void CTSEvent::Clear() {
    m_nNumber = 0;
    m_strName.clear();
    m_rounds.RemoveAll();
    m_records.RemoveAll();
}

void CTSEvent::AppendNumberText(CString& out) const { out += Format(u"%ld", m_nNumber); }

void CTSEvent::SetNumberFromText(const CString& text) { m_nNumber = TextToInt(text); }

// The tick takes no part, so touching an event does not make it differ.
bool CTSEvent::SameRecord(const CTSEvent& o) const {
    if (m_nNumber != o.m_nNumber || m_strName != o.m_strName || !(m_records == o.m_records)) return false;
    if (m_rounds.GetSize() != o.m_rounds.GetSize()) return false;
    for (int i = 0; i < m_rounds.GetSize(); ++i)
        if (!m_rounds[i].SameRecord(o.m_rounds[i])) return false;
    return true;
}

// ---------------------------------------------------------------- schedule entry

CEventInfo::CEventInfo() : m_time(DefaultRecordTime(1)) {}

// ---------------------------------------------------------------- comparators

int CompareRoundNumbers(CTSRound* a, CTSRound* b, int, void*) {
    const int x = a->m_nNumber, y = b->m_nNumber;
    if (x == y) return 0;
    // Number 0 sorts behind all others: rounds 1, 2 and 0 stand in that order, and a new round 3
    // goes in at index 2. Equality is tested first, or two zeros would each come after the other.
    if (x == 0) return 1;
    if (y == 0) return -1;
    return x < y ? -1 : 1;
}

int CompareFlightNumbers(CTSFlight* a, CTSFlight* b, int, void*) {
    const int x = a->m_nNumber, y = b->m_nNumber;
    // Comparing instead of subtracting cannot overflow. Number 0 has no special place here and
    // comes before 1.
    return x < y ? -1 : (x > y ? 1 : 0);
}

int CompareEventNumbers(CTSEvent* a, CTSEvent* b, int, void*) {
    const int x = a->m_nNumber, y = b->m_nNumber;
    return x < y ? -1 : (x > y ? 1 : 0);
}
