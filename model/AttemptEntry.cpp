#include "model/AttemptEntry.h"

#include "foundation/Arrays.h"
#include "model/AppServices.h"

namespace {

// The attempt's mark, added when it is the next one; the undo notes both.
CMark& AttemptMark(CAthlete& a, int attempt, KEntryUndo& undo) {
    if (attempt < 0 || attempt > a.m_marks.GetSize()) throw CInvalidArgException();
    if (attempt == a.m_marks.GetSize()) {
        a.m_marks.Add(CMark());
        undo.appended = true;
    }
    CMark& m = a.m_marks[attempt];
    undo.mark = m.m_dMark;
    undo.wind = m.m_dWind;
    return m;
}

void CheckIn(CAthlete& a, KEntryUndo& undo) {
    undo.status = a.m_nStatus;
    if (a.m_nStatus == StatusSuspended) a.m_nStatus = StatusCheckedIn;
}

bool IsJumpOffFlight(const CTSFlight& f) { return (f.m_nNumber & FlightJumpOffBase) != 0; }

void Qualify(CTarsionDoc& doc, const KFlightRef& flight, int athlete) {
    if (flight.Flight(doc).m_bQualifyingMark)
        doc.UpdateQualification(flight.event, flight.round, flight.flight, athlete);
}

}  // namespace

KEntryUndo RecordMark(CTarsionDoc& doc, const KFlightRef& flight, int athlete, int attempt, double mark,
                      KEntrySource source) {
    CAthlete& a = flight.Athlete(doc, athlete);
    KEntryUndo undo;
    doc.m_bRecomputeUp = 1;
    CheckIn(a, undo);
    CMark& m = AttemptMark(a, attempt, undo);
    m.m_dMark = mark;

    const CTSEvent& event = flight.Event(doc);
    const CTSFlight& f = flight.Flight(doc);
    AppServices().LogMarkAttempt(event.m_nNumber, flight.Round(doc).m_nNumber, f.m_nNumber, event.m_strName,
                                 a.m_strFirstName, a.m_strLastName, ScreenMarkText(doc, flight, m), attempt + 1,
                                 source == KEntrySource::Device);

    doc.m_bNewMark = 1;
    const CHorizontalEvent& h = f.m_horizontal;
    if (h.m_nFinalAttempts != 0 && h.m_bFinalPhase && attempt + 1 >= h.m_nQualifyAttempts + h.m_nFinalAttempts) {
        a.m_nStatus = StatusFinished;
        doc.m_bRebuildOrder = 1;
    }
    Qualify(doc, flight, athlete);
    return undo;
}

KEntryUndo RecordWind(CTarsionDoc& doc, const KFlightRef& flight, int athlete, int attempt, double wind,
                      KEntrySource source) {
    CAthlete& a = flight.Athlete(doc, athlete);
    KEntryUndo undo;
    doc.m_bRecomputeUp = 1;
    CheckIn(a, undo);
    CMark& m = AttemptMark(a, attempt, undo);
    m.m_dWind = wind;

    const CTSEvent& event = flight.Event(doc);
    CString text;
    m.WindToText(text, false, false, false, false);
    AppServices().LogWindAttempt(event.m_nNumber, flight.Round(doc).m_nNumber, flight.Flight(doc).m_nNumber,
                                 event.m_strName, a.m_strFirstName, a.m_strLastName, text, attempt + 1,
                                 source == KEntrySource::Device);
    doc.m_bNewMark = 1;
    Qualify(doc, flight, athlete);
    return undo;
}

KEntryUndo RecordHeightAttempt(CTarsionDoc& doc, const KFlightRef& flight, int athlete, int height, int slot,
                               int code) {
    if (slot < 0 || slot > 2) throw CInvalidArgException();
    CAthlete& a = flight.Athlete(doc, athlete);
    const CTSFlight& f = flight.Flight(doc);
    const double bar = f.m_vertical.m_heights[height];
    KEntryUndo undo;
    CheckIn(a, undo);
    CMark& m = AttemptMark(a, height, undo);
    undo.code = m.m_nAttempts[slot];
    m.m_nAttempts[slot] = code;

    const CTSEvent& event = flight.Event(doc);
    const char16_t* result = code == AttemptMake ? u"O" : code == AttemptMiss ? u"X" : u"P";
    AppServices().LogVerticalAttempt(event.m_nNumber, flight.Round(doc).m_nNumber, f.m_nNumber, event.m_strName,
                                     a.m_strFirstName, a.m_strLastName, ScreenHeightText(doc, flight, bar), slot + 1,
                                     result);

    const bool aliveGroups = f.m_vertical.m_nGroupSize != AliveGroupsOff;
    const bool jumpOff = IsJumpOffFlight(f);
    if (code == AttemptMake) {
        Qualify(doc, flight, athlete);
        if (!aliveGroups) doc.m_bRebuildOrder = 1;
        if (jumpOff) a.m_nStatus = StatusCheckedIn;
    } else if (code == AttemptMiss) {
        if (!jumpOff && a.HasThreeMissesInRow()) {
            a.m_nStatus = StatusFinished;
            if (!aliveGroups) doc.m_bRebuildOrder = 1;
        }
    } else if (!aliveGroups) {
        doc.m_bRebuildOrder = 1;
    }
    doc.m_bAliveGroupChange = 1;
    doc.m_bRecomputeUp = 1;
    doc.m_bNewMark = 1;
    return undo;
}
