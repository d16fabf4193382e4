/*
 * Adds events and flights to the document's tree of events, rounds and flights. CAddEventDlg
 * changes the document itself and reports the index of the one thing it made in m_nNewEvent,
 * m_nNewRound or m_nNewFlight, whereas CAddFlightDlg changes nothing and just returns a choice.
 * The numbering helpers work from the largest number in use, and failed checks show a message and
 * leave the window open.
 */
#include "shell/AddEventDlg.h"

#include <algorithm>

#include "foundation/Format.h"
#include "foundation/Messages.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/EventTreeIds.h"
#include "resources/Pictures.h"

namespace {

struct EventTypeEntry {
    const char16_t* key;
    const char16_t* fallback;
    uint32_t type;
};

// Row order matters: OnInitDialog fills the list in this order and EventTypeOfListPosition indexes
// the table with the selected row, so the list must show the rows unsorted.
const EventTypeEntry EventTypes[EventTypeListCount] = {
    {u"\\Strings\\EventTypes\\PoleVault", u"Pole Vault", EventTypePoleVault},
    {u"\\Strings\\EventTypes\\HighJump", u"High Jump", EventTypeHighJump},
    {u"\\Strings\\EventTypes\\LongJump", u"Long Jump", EventTypeLongJump},
    {u"\\Strings\\EventTypes\\TripleJump", u"Triple Jump", EventTypeTripleJump},
    {u"\\Strings\\EventTypes\\ShotPut", u"Shot Put", EventTypeShotPut},
    {u"\\Strings\\EventTypes\\HammerThrow", u"Hammer Throw", EventTypeHammerThrow},
    {u"\\Strings\\EventTypes\\DiscusThrow", u"Discus Throw", EventTypeDiscusThrow},
    {u"\\Strings\\EventTypes\\JavelinThrow", u"Javelin Throw", EventTypeJavelinThrow},
    {u"\\Strings\\EventTypes\\WeightThrow", u"Weight Throw", EventTypeWeightThrow},
};

void Alert(const char16_t* key, const char16_t* fallback) { AppMessageBox(LoadText(key, fallback), MB_OK, key); }

void TooMuchData() {
    Alert(u"\\Strings\\Alerts\\TooMuchData",
          u"Too much data: the limit of rounds, flights or athletes has been reached.");
}

// A jump-off is told by its FlightJumpOffBase bits and the combined final by its size. If they
// counted, the next flight would be numbered after them.
bool IsOrdinaryFlightNumber(int number) {
    return number < FlightCombinedFinal && (number & FlightJumpOffBase) == 0;
}

}  // namespace

uint32_t EventTypeOfListPosition(int position) {
    if (position < 0 || position >= EventTypeListCount) return EventTypeOtherThrow;
    return EventTypes[position].type;
}

// Based on the largest number, not the count: flights 1 and 3 give 4, so a gap is not filled.
int NextFlightNumber(const CTSRound& round) {
    int largest = 0;
    for (const CTSFlight& f : round.m_flights)
        if (IsOrdinaryFlightNumber(f.m_nNumber)) largest = std::max(largest, f.m_nNumber);
    return largest + 1;
}

int NextRoundNumber(const CTSEvent& event) {
    int largest = 0;
    for (const CTSRound& r : event.m_rounds) largest = std::max(largest, r.m_nNumber);
    return largest + 1;
}

// ---------------------------------------------------------------------------
// CAddEventDlg

CAddEventDlg::CAddEventDlg(CDialog* parent) : CDialog(IDD_ADD_EVENT, parent) {
    m_listEvents.Attach(this, IDC_ADD_EVENT_TYPE);
    m_editName.Attach(this, IDC_ADD_EVENT_NAME);
    m_editNumber.Attach(this, IDC_ADD_EVENT_NUMBER);
}

void CAddEventDlg::DoDataExchange(CDataExchange& dx) { CDialog::DoDataExchange(dx); }

bool CAddEventDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    m_listEvents.ResetContent();
    for (const EventTypeEntry& t : EventTypes) m_listEvents.AddString(LoadText(t.key, t.fallback));
    // No type is preselected, so OnOK can tell that none was picked.
    m_listEvents.SetCurSel(-1);
    m_editNumber.SetFocus();
    return false;  // the focus is set
}

void CAddEventDlg::OnCancel() { EndDialog(IDCANCEL); }

void CAddEventDlg::OnOK() {
    const int position = m_listEvents.GetCurSel();
    const CString numberText = m_editNumber.GetWindowText();
    const CString name = m_editName.GetWindowText();
    if (position < 0) {
        Alert(u"\\Strings\\Alerts\\SelectEventType", u"Please select an event type.");
        return;
    }
    if (numberText.empty()) {
        Alert(u"\\Strings\\Alerts\\EnterEventNumber", u"Please enter an Event Number.");
        return;
    }
    if (name.empty()) {
        Alert(u"\\Strings\\Alerts\\EnterEventName", u"Please enter an Event Name.");
        return;
    }
    CStringEx digits(numberText);
    long number = 0;
    if (!digits.ToLong(&number, 10)) number = 0;

    CTarsionDoc& doc = *m_pDoc;
    for (int e = 0; e < doc.m_events.GetSize(); ++e) {
        CTSEvent& event = doc.m_events[e];
        // The temporary event is built from the number alone, so the typed name can't affect the
        // match.
        if (!event.IsSameEvent(CTSEvent(int(number)))) continue;
        // The event exists: it gets what it lacks of round 1 and flight 1;
        // its name and type stay as they are.
        int round = -1;
        for (int r = 0; r < event.m_rounds.GetSize() && round < 0; ++r)
            if (event.m_rounds[r].m_nNumber == 1) round = r;
        if (round < 0) {
            // The new round is of the event's kind, as Add Round makes it.
            const uint32_t type = event.m_rounds.IsEmpty() ? 0 : event.m_rounds[0].m_nType;
            // Taken before the insertion, this is the index an appended round gets. If the event
            // holds only round 2 and round 1 goes in before it, last is 1 and index is 0; the old
            // round moves to 1, and athlete references to it must be shifted.
            const int last = event.m_rounds.GetSize();
            const int index = event.AddRound(1, 1);
            if (index < 0) {
                TooMuchData();
                return;
            }
            event.m_rounds[index].m_nType = type;
            doc.RelinkEvents();
            if (index != last) doc.FixAthleteRefsAfterInsert(e, index, -1);
            m_nNewRound = index;
            EndDialog(IDOK);
            return;
        }
        CTSRound& rnd = event.m_rounds[round];
        // Finding flight 1 as well means the event lacks nothing, so the number counts as taken;
        // the document is unchanged at this point.
        for (const CTSFlight& f : rnd.m_flights) {
            if (f.m_nNumber == 1) {
                Alert(u"\\Strings\\Alerts\\EventNumberExists",
                      u"An event with that event number already exists.  Please choose another.");
                return;
            }
        }
        const int last = rnd.m_flights.GetSize();
        const int index = rnd.AddFlight(1);
        if (index < 0) {
            TooMuchData();
            return;
        }
        doc.RelinkEvents();
        // The same rule as for rounds, one level down: the flight index is given here, where the
        // round case passes -1.
        if (index != last) doc.FixAthleteRefsAfterInsert(e, round, index);
        m_nNewFlight = index;
        EndDialog(IDOK);
        return;
    }

    // The branches for a matching event return, so from here the event is new.
    const int index = doc.AddEvent(int(number), 1, 1);
    if (index < 0) {
        TooMuchData();
        return;
    }
    CTSEvent& event = doc.m_events[index];
    event.m_strName = name;
    // The type is kept on the round, not on the event, so it goes to the round AddEvent has just
    // made.
    event.m_rounds[0].m_nType = EventTypeOfListPosition(position);
    m_nNewEvent = index;
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// CAddFlightDlg

CAddFlightDlg::CAddFlightDlg(CDialog* parent) : CNotFullScreenDialog(IDD_ADD_FLIGHT, parent) {
    // The handlers read m_pDoc and the indexes at the click, so these can be set after
    // construction, but it must be before the modal run because OnInitDialog uses them.
    OnCommandId(IDC_ADD_FLIGHT_FLIGHT, [this] {
        // A round that holds every flight it may takes no more: the official
        // is told and the window stays open.
        if (m_pDoc->m_events[m_nEvent].m_rounds[m_nRound].m_flights.GetSize() >= MaxFlights) {
            TooMuchData();
            return;
        }
        m_nChoice = IDC_ADD_FLIGHT_FLIGHT;
        EndDialog(IDOK);
    });
    OnCommandId(IDC_ADD_FLIGHT_FINAL, [this] {
        m_nChoice = IDC_ADD_FLIGHT_FINAL;
        EndDialog(IDOK);
    });
}

bool CAddFlightDlg::OnInitDialog() {
    CNotFullScreenDialog::OnInitDialog();
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    const CTSEvent& event = m_pDoc->m_events[m_nEvent];
    const CTSRound& round = event.m_rounds[m_nRound];
    // The number shown is worked out from the round as it is now; showing it reserves nothing.
    SetDlgItemText(IDC_ADD_FLIGHT_LABEL,
                   Format(u"%s:\n%s %d: %s %d", event.m_strName, LoadText(u"\\Strings\\General\\Round", u"Round"),
                          round.m_nNumber, LoadText(u"\\Strings\\General\\AddFlight", u"Add Flight/Final"),
                          NextFlightNumber(round)));
    // A final is made only of horizontal rounds.
    ShowDlgItem(IDC_ADD_FLIGHT_FINAL, !IsVerticalEvent(round.m_nType));
    return true;
}
