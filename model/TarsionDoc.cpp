#include "model/TarsionDoc.h"

#include "foundation/StoreAccess.h"

CTarsionDoc::CTarsionDoc() = default;

CTarsionDoc::~CTarsionDoc() = default;

int CTarsionDoc::AddEvent(int eventNumber, int roundNumber, int flightNumber) {
    if (m_events.GetSize() >= MaxEvents) return -1;
    m_events.Add(CTSEvent(eventNumber));
    const int index = m_events.GetUpperBound();
    m_events[index].AddRound(roundNumber, flightNumber);
    RelinkEvents();
    return index;
}

void CTarsionDoc::DeleteEvent(int index) {
    m_events.RemoveAt(index);
    RelinkEvents();
    FixAthleteRefs(index, -1, -1);
}

void CTarsionDoc::RelinkEvents() {
    for (CTSEvent& event : m_events) event.Relink();
}

void CTarsionDoc::UpdateRulebookFlag() {
    const int rulebook = StoreInt(u"\\General\\Rulebook", RulebookNCAA);
    m_bRulebookFlag = (rulebook == RulebookNCAA || rulebook == RulebookHighSchool) ? 1 : 0;
}

void CTarsionDoc::FindIndicesByNumbers(const CEventInfo& info, int* event, int* round, int* flight) const {
    for (int e = 0; e < m_events.GetSize(); ++e) {
        if (m_events[e].m_nNumber != info.m_nEvent) continue;
        if (event) *event = e;
        const CTSEvent& ev = m_events[e];
        for (int r = 0; r < ev.m_rounds.GetSize(); ++r) {
            if (ev.m_rounds[r].m_nNumber != info.m_nRound) continue;
            if (round) *round = r;
            const CTSRound& rd = ev.m_rounds[r];
            for (int f = 0; f < rd.m_flights.GetSize(); ++f) {
                if (rd.m_flights[f].m_nNumber != info.m_nFlight) continue;
                if (flight) *flight = f;
                break;
            }
            break;
        }
        break;
    }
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
    SaveDataFile();
    m_events.RemoveAll();
}

CTSEvent* FindSameEvent(CArrayEx<CTSEvent>& events, CTSEvent event) {
    for (CTSEvent& e : events)
        if (e.IsSameEvent(event)) return &e;
    return nullptr;
}
