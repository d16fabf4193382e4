/*
 * Runs the dialog that adds an athlete to a flight or edits the identity of one already there. The
 * opener aims the dialog at a flight and sets m_nAthlete, whose sign selects the path: a negative
 * index adds, any other edits. OnInitDialog fills the fields from the record when editing, and
 * OnOK reads them back and passes them to AddAthlete or EditAthlete, which write straight into the
 * document. The document pointer and the indexes must therefore be valid before DoModal.
 */
#include "screens/AddEditAthleteDlg.h"

#include <algorithm>

#include "foundation/StoreAccess.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/ShellIds.h"
#include "resources/SmallWindowIds.h"
#include "shell/Openers.h"

CAddEditAthleteDlg::CAddEditAthleteDlg(CDialog* parent) : CDialog(IDD_ADD_EDIT_ATHLETE, parent) {
    m_editAffiliation.Attach(this, IDC_ATHLETE_AFFILIATION);
    m_editFirstName.Attach(this, IDC_ATHLETE_FIRST_NAME);
    m_editID.Attach(this, IDC_ATHLETE_ID);
    m_editLastName.Attach(this, IDC_ATHLETE_LAST_NAME);
}

CAddEditAthleteDlg::~CAddEditAthleteDlg() = default;

void CAddEditAthleteDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, IDC_ATHLETE_AFFILIATION, m_strAffiliation);
    DDX_Text(dx, IDC_ATHLETE_FIRST_NAME, m_strFirstName);
    DDX_Text(dx, IDC_ATHLETE_ID, m_strID);
    DDX_Text(dx, IDC_ATHLETE_LAST_NAME, m_strLastName);
}

bool CAddEditAthleteDlg::OnInitDialog() {
    ApplyTexts(*this);
    SetSmallIcon(IDR_MAINFRAME);

    if (m_nAthlete >= 0) {
        const CAthlete& athlete =
            m_pDoc->m_events[m_nEvent].m_rounds[m_nRound].m_flights[m_nFlight].m_athletes[m_nAthlete];
        m_strFirstName = athlete.m_strFirstName;
        m_strLastName = athlete.m_strLastName;
        m_strAffiliation = athlete.m_strAffiliation;
        m_strID = athlete.m_strID;
    }
    // Copies the members to the controls, so it has to follow the loading above; when adding, the
    // members are still empty.
    UpdateData(false);
    GotoDlgCtrl(IDC_ATHLETE_ID);
    return true;
}

void CAddEditAthleteDlg::OnOK() {
    if (!UpdateData(true)) return;
    // The ID is the one required field; empty names and affiliation are accepted. The dialog stays
    // open for another try.
    if (m_strID.empty()) {
        ShowStoreMessage(u"\\Strings\\Alerts\\EnterAthleteID", MB_OK | MB_ICONWARNING);
        GotoDlgCtrl(IDC_ATHLETE_ID);
        return;
    }
    if (m_nAthlete < 0) {
        // AddAthlete closes the dialog itself, since its result depends on whether the flight had
        // room.
        AddAthlete();
    } else {
        EditAthlete();
        EndDialog(IDOK);
    }
}

void CAddEditAthleteDlg::OnCancel() { EndDialog(IDCANCEL); }

void CAddEditAthleteDlg::AddAthlete() {
    CTSFlight& flight = m_pDoc->m_events[m_nEvent].m_rounds[m_nRound].m_flights[m_nFlight];
    // The new athlete runs after every order the flight already has, also
    // when a start list left gaps in its orders.
    int lastOrder = 0;
    // Orders 1, 2 and 5 give 5 here, so the new athlete gets 6; in an empty flight the first one
    // gets 1. This must run before the new record joins the flight.
    for (int i = 0; i < flight.m_athletes.GetSize(); ++i)
        lastOrder = std::max(lastOrder, flight.m_athletes[i].m_nOrder);
    const int index = flight.AddAthlete();
    // A negative index means no record was added. The typed data is dropped and the caller sees a
    // cancel.
    if (index < 0) {
        ShowStoreMessage(u"\\Strings\\Alerts\\TooMuchData", MB_OK | MB_ICONWARNING);
        EndDialog(IDCANCEL);
        return;
    }
    CAthlete& athlete = flight.m_athletes[index];
    athlete.m_strID = m_strID;
    athlete.m_strFirstName = m_strFirstName;
    athlete.m_strLastName = m_strLastName;
    athlete.m_strAffiliation = m_strAffiliation;
    athlete.m_nHandAdded = 1;
    athlete.m_nOrder = lastOrder + 1;
    // Adding sets these two flags; an edit changes neither, as it leaves orders and marks alone.
    m_pDoc->m_bRecomputeUp = 1;
    m_pDoc->m_bRebuildOrder = 1;
    ShowStoreMessage(u"\\Strings\\Info\\AthleteAdded", MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}

void CAddEditAthleteDlg::EditAthlete() {
    CTSRound& round = m_pDoc->m_events[m_nEvent].m_rounds[m_nRound];
    CTSFlight& flight = round.m_flights[m_nFlight];
    CAthlete& athlete = flight.m_athletes[m_nAthlete];
    // The athlete of a combined final is a copy of one in the round's other
    // flights, which the data-entry screen finds again by ID, names and
    // affiliation to copy the marks back: that athlete takes the same edit.
    CAthlete* source = nullptr;
    if (flight.IsCombinedFinal()) {
        for (int f = 0; f < round.m_flights.GetSize() && !source; ++f) {
            CTSFlight& other = round.m_flights[f];
            // Skips the combined final itself, where the search would otherwise find the edited
            // athlete as its own source.
            if (other.m_nNumber == FlightCombinedFinal) continue;
            for (int a = 0; a < other.m_athletes.GetSize(); ++a) {
                // The comparison needs the old identity, so the search has to finish before the
                // loop below overwrites it. The first match ends both loops.
                if (other.m_athletes[a].IsSamePerson(athlete)) {
                    source = &other.m_athletes[a];
                    break;
                }
            }
        }
    }
    // source is null outside a combined final or when no other flight holds the same person; then
    // only the athlete itself is changed.
    for (CAthlete* target : {&athlete, source}) {
        if (!target) continue;
        target->m_strID = m_strID;
        target->m_strFirstName = m_strFirstName;
        target->m_strLastName = m_strLastName;
        target->m_strAffiliation = m_strAffiliation;
    }
}

namespace {

// Mode 1 edits the request's athlete; mode 0 adds one.
const bool provided = KOpeners::Provide(KWindow::AddEditAthlete, [](KOpenRequest& request) {
    CAddEditAthleteDlg dlg(request.parent);
    AimAtFlight(dlg, request);
    // With any mode but 1 the request's athlete is ignored and -1 selects adding.
    dlg.m_nAthlete = request.mode == 1 ? request.athlete : -1;
    return dlg.DoModal();
});

}  // namespace
