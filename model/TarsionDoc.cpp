/*
 * Keeps the meet's events consistent as they come and go, finds records by number or by athlete
 * reference, and ties loading and saving to the document's opening and closing. Adding and
 * deleting both relink the events, and deleting also corrects the stored references.
 */
#include "model/TarsionDoc.h"

#include "foundation/StoreAccess.h"
#include "model/FlightRef.h"

CTarsionDoc::CTarsionDoc() = default;

CTarsionDoc::~CTarsionDoc() = default;

int CTarsionDoc::AddEvent(int eventNumber, int roundNumber, int flightNumber) {
    if (m_events.GetSize() >= MaxEvents) return -1;
    m_events.Add(CTSEvent(eventNumber));
    const int index = m_events.GetUpperBound();
    m_events[index].AddRound(roundNumber, flightNumber);
    // Growing the array may move the events already in it, so all are relinked, not just the new
    // one.
    RelinkEvents();
    return index;
}

void CTarsionDoc::DeleteEvent(int index) {
    m_events.RemoveAt(index);
    RelinkEvents();
    // Runs after the removal: with index 2, references into event 2 become -1 and those into event
    // 3 now say 2.
    FixAthleteRefs(index, -1, -1);
}

void CTarsionDoc::RelinkEvents() {
    for (CTSEvent& event : m_events) event.Relink();
}

void CTarsionDoc::UpdateRulebookFlag() {
    // With no rulebook stored, NCAA is assumed and the flag becomes 1.
    const int rulebook = StoreInt(u"\\General\\Rulebook", RulebookNCAA);
    m_bRulebookFlag = (rulebook == RulebookNCAA || rulebook == RulebookHighSchool) ? 1 : 0;
}

void CTarsionDoc::FindIndicesByNumbers(const CEventInfo& info, int* event, int* round, int* flight) const {
    const KFlightRef found = FindFlightByNumbers(*this, {info.m_nEvent, info.m_nRound, info.m_nFlight});
    // An index whose record is not found is left as it was.
    if (event && found.event >= 0) *event = found.event;
    if (round && found.round >= 0) *round = found.round;
    if (flight && found.flight >= 0) *flight = found.flight;
}

CAthlete& CTarsionDoc::GetAthlete(AthleteRef ref) {
    if (ref == AthleteRefEmpty) throw CInvalidArgException();
    return m_events[AthleteRefEvent(ref)]
        .m_rounds[AthleteRefRound(ref)]
        .m_flights[AthleteRefFlight(ref)]
        .m_athletes[AthleteRefAthlete(ref)];
}

bool CTarsionDoc::OnNewDocument() {
    LoadDataFile();
    return true;
}

void CTarsionDoc::OnCloseDocument() {
    // Saving must come first, because the file is written from the events that the next line
    // removes.
    SaveDataFile();
    m_events.RemoveAll();
}

CTSEvent* FindSameEvent(CArrayEx<CTSEvent>& events, CTSEvent event) {
    for (CTSEvent& e : events)
        if (e.IsSameEvent(event)) return &e;
    return nullptr;
}
