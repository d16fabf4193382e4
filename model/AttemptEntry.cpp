/*
 * Stores one attempt in the document, logs it and raises the flags that make the athlete list
 * follow. Both horizontal entries start with BeginEntry; the vertical entry runs the same helpers
 * itself, because it also has a slot and a bar height to handle. In each the old values go into
 * the undo record before they are overwritten, and qualification is updated only after the new
 * value is stored.
 */
#include "model/AttemptEntry.h"

#include "foundation/Arrays.h"
#include "model/AppServices.h"

namespace {

CMark HeightMark(double bar) {
    CMark mark;
    mark.m_dMark = bar;
    return mark;
}

// The attempt's mark, added when it is the next one; the undo notes both.
CMark& AttemptMark(CAthlete& a, int attempt, KEntryUndo& undo) {
    // An index equal to the count means the next attempt, and anything beyond it would leave a
    // gap: with two marks, 2 adds a third and 3 throws.
    if (attempt < 0 || attempt > a.m_marks.GetSize()) throw CInvalidArgException();
    if (attempt == a.m_marks.GetSize()) {
        a.m_marks.Add(CMark());
        undo.appended = true;
    }
    // Taken after the Add, which may move the array's storage. The reference holds only until the
    // marks grow again.
    CMark& m = a.m_marks[attempt];
    undo.mark = m.m_dMark;
    undo.wind = m.m_dWind;
    return m;
}

void CheckIn(CAthlete& a, KEntryUndo& undo) {
    // The old status is noted even when it does not change. Only a suspension is lifted; a
    // finished or retired athlete keeps that status.
    undo.status = a.m_nStatus;
    if (a.m_nStatus == StatusSuspended) a.m_nStatus = StatusCheckedIn;
}

void Qualify(CTarsionDoc& doc, const KFlightRef& flight, int athlete) {
    // UpdateQualification is handed indices and no value, so the new mark must already be in the
    // document.
    if (flight.Flight(doc).m_bQualifyingMark)
        doc.UpdateQualification(flight.event, flight.round, flight.flight, athlete);
}

// The first step of every horizontal entry: up is to be chosen again, a
// suspended athlete comes back, and the attempt's mark is there.
struct Entry {
    // Both references point into the document's arrays and are good only while those arrays keep
    // their size.
    CAthlete& athlete;
    CMark& mark;
    KEntryUndo undo;
};
Entry BeginEntry(CTarsionDoc& doc, const KFlightRef& flight, int athlete, int attempt) {
    CAthlete& a = flight.Athlete(doc, athlete);
    KEntryUndo undo;
    doc.m_bRecomputeUp = 1;
    CheckIn(a, undo);
    CMark& m = AttemptMark(a, attempt, undo);
    return {a, m, undo};
}

// What an attempt line says of the flight: the numbers and the event's name.
struct LineHead {
    long event, round, flight;
    CString label;
};
LineHead HeadOf(CTarsionDoc& doc, const KFlightRef& flight) {
    const CTSEvent& e = flight.Event(doc);
    return {e.m_nNumber, flight.Round(doc).m_nNumber, flight.Flight(doc).m_nNumber, e.m_strName};
}

}  // namespace

KEntryUndo RecordMark(CTarsionDoc& doc, const KFlightRef& flight, int athlete, int attempt, double mark,
                      KEntrySource source) {
    Entry entry = BeginEntry(doc, flight, athlete, attempt);
    entry.mark.m_dMark = mark;
    const LineHead head = HeadOf(doc, flight);
    AppServices().LogMarkAttempt(head.event, head.round, head.flight, head.label, entry.athlete.m_strFirstName,
                                 entry.athlete.m_strLastName, FlightMarkText(doc, flight, entry.mark), attempt + 1,
                                 source == KEntrySource::Device);

    doc.m_bNewMark = 1;
    const CHorizontalEvent& h = flight.Flight(doc).m_horizontal;
    // attempt is 0-based, hence the + 1. With 3 qualifying and 3 final attempts, index 5 gives 6
    // >= 6 and finishes the athlete, while index 4 does not.
    if (h.m_nFinalAttempts != 0 && h.m_bFinalPhase && attempt + 1 >= h.m_nQualifyAttempts + h.m_nFinalAttempts) {
        entry.athlete.m_nStatus = StatusFinished;
        doc.m_bRebuildOrder = 1;
    }
    Qualify(doc, flight, athlete);
    return entry.undo;
}

KEntryUndo RecordWind(CTarsionDoc& doc, const KFlightRef& flight, int athlete, int attempt, double wind,
                      KEntrySource source) {
    Entry entry = BeginEntry(doc, flight, athlete, attempt);
    entry.mark.m_dWind = wind;
    CString text;
    entry.mark.WindToText(text, false, false, false, false);
    const LineHead head = HeadOf(doc, flight);
    AppServices().LogWindAttempt(head.event, head.round, head.flight, head.label, entry.athlete.m_strFirstName,
                                 entry.athlete.m_strLastName, text, attempt + 1, source == KEntrySource::Device);
    doc.m_bNewMark = 1;
    Qualify(doc, flight, athlete);
    return entry.undo;
}

KEntryUndo RecordHeightAttempt(CTarsionDoc& doc, const KFlightRef& flight, int athlete, int height, int slot,
                               int code) {
    // Checked before anything is touched, so a bad slot leaves the athlete and the flags
    // unchanged.
    if (slot < 0 || slot > 2) throw CInvalidArgException();
    CAthlete& a = flight.Athlete(doc, athlete);
    const CTSFlight& f = flight.Flight(doc);
    const double bar = f.m_vertical.m_heights[height];
    KEntryUndo undo;
    CheckIn(a, undo);
    CMark& m = AttemptMark(a, height, undo);
    undo.code = m.m_nAttempts[slot];
    m.m_nAttempts[slot] = code;

    const char16_t* result = code == AttemptMake ? u"O" : code == AttemptMiss ? u"X" : u"P";
    const LineHead head = HeadOf(doc, flight);
    AppServices().LogVerticalAttempt(head.event, head.round, head.flight, head.label, a.m_strFirstName,
                                     a.m_strLastName, FlightMarkText(doc, flight, HeightMark(bar)), slot + 1, result);

    // With alive groups on, no branch below asks for a rebuilt order; m_bAliveGroupChange, raised
    // at the end for every code, reports the entry instead.
    const bool aliveGroups = f.m_vertical.m_nGroupSize != AliveGroupsOff;
    const bool jumpOff = f.IsJumpOff();
    if (code == AttemptMake) {
        Qualify(doc, flight, athlete);
        if (!aliveGroups) doc.m_bRebuildOrder = 1;
        if (jumpOff) a.m_nStatus = StatusCheckedIn;
    } else if (code == AttemptMiss) {
        // The new code is already in the mark, so this miss is part of the run, which may have
        // begun at an earlier height.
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
