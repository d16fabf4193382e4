// The transfer window as the screens open it: the request's mode is the
// operation. Sends name their flight by its indices; requests to the server
// take the event and round numbers of the flight named and, as the flight
// number, the request's value when it gives one (a results load: the
// flight after which to look), else the named flight's own number. The
// value given back is the flight whose results a results load brought
// (-1 when none).
//
// Laser and wind runs name the athlete and the attempt: a laser mark takes
// the athlete's take-off board; mode 0 or TransferWindAfterMarkMode sends
// the attempt's wind to the wind controller (the wind after the mark). The value given back for them
// is the error the run ended with (0: none), so that a wind run, which
// ends with IDOK also after an error, is not taken for a reading.
#include "links/TransferDlg.h"
#include "shell/Openers.h"

namespace {

const bool provided = KOpeners::Provide(KWindow::Transfer, [](KOpenRequest& r) {
    CTransferDlg dlg(r.parent);
    AimAtFlight(dlg, r);
    dlg.m_bWindAfterMark = r.mode == TransferNone || r.mode == TransferWindAfterMarkMode;
    dlg.m_nOperation = dlg.m_bWindAfterMark ? int(TransferNone) : r.mode;
    dlg.m_nAthlete = r.athlete;
    dlg.m_nAttempt = r.attempt;
    const bool device = IsLaserOperation(dlg.m_nOperation) || IsWindRun(dlg.m_nOperation, dlg.m_bWindAfterMark);
    if (r.mode == TransferLaserMark && r.doc && r.flight.IsIn(*r.doc) && r.athlete >= 0 &&
        r.athlete < r.flight.Flight(*r.doc).m_athletes.GetSize())
        dlg.m_nBoard = r.flight.Athlete(*r.doc, r.athlete).m_nBoard;
    if (r.doc && r.flight.event >= 0 && r.flight.event < r.doc->m_events.GetSize()) {
        const CTSEvent& event = r.doc->m_events[r.flight.event];
        int round = 0, flight = r.value;
        if (r.flight.round >= 0 && r.flight.round < event.m_rounds.GetSize()) {
            const CTSRound& rd = event.m_rounds[r.flight.round];
            round = rd.m_nNumber;
            if (flight < 0 && r.flight.flight >= 0 && r.flight.flight < rd.m_flights.GetSize())
                flight = rd.m_flights[r.flight.flight].m_nNumber;
        }
        dlg.SetRequest(event.m_nNumber, round, flight < 0 ? 0 : flight, 0);
    }
    const int result = dlg.DoModal();
    r.value = device ? dlg.m_nError : dlg.m_nResultFlight;
    return result;
});

}  // namespace
