// The window openers: how one window opens another that lives in a layer
// above it or is built on its own. The event tree opens the athlete list and
// the check-in dialogs; the athlete list opens the data-entry screens, the
// standings, the status and set-up dialogs and the transfer window; the
// data-entry screens open their pickers and prompts.
//
// Each window provides its opener when its library loads (see
// screens/Screens.h); the caller fills a request and reads the result:
//
//   KOpenRequest request{this, m_pDoc, KFlightRef(event, round, flight)};
//   if (KOpeners::Open(KWindow::AthleteList, request) == 2) ...  // the flight was deleted
//
// A window nobody has provided yet is opened by the stand-in: the call is
// noted as "Openers::<name>" (foundation/Seam.h) and the result is
// SeamNotAvailable; nothing is shown and nothing changes.
#pragma once

#include <functional>

#include "model/FlightRef.h"

class CDialog;
class CTarsionDoc;

// The windows that are opened through an opener, by the class they are.
enum class KWindow : int {
    AthleteList,         // CAthleteListDlg
    CheckInFlight,       // CCheckInFlightDlg
    CheckInRound,        // CCheckInRoundDlg
    AddEditAthlete,      // CAddEditAthleteDlg; mode 0 add, 1 edit
    HorizontalData,      // CHorizontalDataDlg
    VerticalData,        // CVerticalDataDlg; mode 1 entry allowed, 0 view only
    ResetAthleteTimer,   // ResetAthleteTimerDlg
    Keypad,              // CKeypadDlg; mode: bit 0 wind entry, bit 1 fresh entry, bit 2 from the gauge
    DistancePicker,      // CDistanceSelectorDlg; mode: the DistancePurpose
    MarkConversion,      // CMarkConversionUtilityDlg
    ConversionTable,     // CConversionTableDlg
    BoardPicker,         // CSelectJumpBoardDlg
    ReviewMarks,         // CReviewMarksDlg
    LaserComponents,     // CRanjorComponentsDlg
    PassPrompt,          // CVerticalPassPromptDlg
    BarHeights,          // CViewBarHeightsDlg
    AthleteStatus,       // CAthleteStatusDlg; value in: the athlete list's clicked position
    AthleteSuspend,      // CAthleteSuspendDlg
    Standings,           // CStandingsDlg; mode: the StandingsMode, read back after it closes
    HorizontalSetup,     // CSetupHorizontalDlg; mode: the mask of its sections
    VerticalSetup,       // CSetupVerticalDlg
    JumpOffSetup,        // CSetupJumpOffDlg
    Transfer,            // CTransferDlg; mode: the TransferOperation bits; value out: the next flight
    ScoreboardMessage,   // CScoreboardMessageDlg
    LaserControlsSetup,  // CSetupRanjorControlsDlg
    Count
};

// What the caller hands the window and what it reads back.
struct KOpenRequest {
    CDialog* parent = nullptr;
    CTarsionDoc* doc = nullptr;
    KFlightRef flight;
    int athlete = -1;
    int attempt = -1;  // 0-based
    int mode = 0;      // what the window is asked to do (see KWindow); some windows give one back
    int value = -1;    // a further value in or out (see KWindow)
};

// Hands a window the request's meet and flight: its m_pDoc, m_nEvent,
// m_nRound and m_nFlight.
template <typename Window>
void AimAtFlight(Window& window, const KOpenRequest& request) {
    window.m_pDoc = request.doc;
    window.m_nEvent = request.flight.event;
    window.m_nRound = request.flight.round;
    window.m_nFlight = request.flight.flight;
}

// Runs the window modally for the request; the window's result.
using KOpener = std::function<int(KOpenRequest& request)>;

namespace KOpeners {
// The window's opener, installed once: a second opener for the same window
// is refused (false), and the refusal is reported on the error stream.
bool Provide(KWindow window, KOpener opener);
// For tests: puts an opener in place whatever was there (an empty one puts
// the stand-in back); returns what was there.
KOpener Replace(KWindow window, KOpener opener);
bool IsProvided(KWindow window);
// Opens the window, or answers SeamNotAvailable through the stand-in.
int Open(KWindow window, KOpenRequest& request);
// The window's name in the stand-in's notes ("AthleteList").
const char* NameOf(KWindow window);
}  // namespace KOpeners
