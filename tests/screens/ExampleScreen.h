// A small screen built the way every competition screen is: its class here
// (header and source), its tables in a file of their own
// (ExampleScreenTables.cpp: the dialog template and the table of its texts,
// registered when the program loads), and its test (ExampleScreenTest.cpp).
//
// It lists the athletes of one flight with their last mark as the screens
// show it; Foul records a foul as the selected athlete's next attempt
// on the road every attempt takes (model/AttemptEntry.h).
// A real screen provides its opener from its source file:
//
//   const bool provided = KOpeners::Provide(KWindow::AthleteList, OpenExampleScreen);
//
// The example is only a test's, so its test puts the opener in place for
// the time of the test instead (KOpeners::Replace).
#pragma once

#include "model/FlightRef.h"
#include "shell/DialogBases.h"
#include "shell/Openers.h"

enum ExampleScreenIds : int {
    IDD_EXAMPLE_SCREEN = 9301,
    IDC_EXAMPLE_LABEL = 9302,
    IDC_EXAMPLE_ATHLETES = 9303,
    IDC_EXAMPLE_FOUL = 9304,
};

class CExampleScreenDlg : public CNotFullScreenDialog {
public:
    CExampleScreenDlg() : CNotFullScreenDialog(IDD_EXAMPLE_SCREEN, nullptr) {}

    bool OnInitDialog() override;

    // Set by the opener before the modal run.
    CTarsionDoc* m_pDoc = nullptr;
    KFlightRef m_flight;

private:
    void FillAthletes();
    void OnFoul();
};

// Opens the screen for the request's flight; its result.
int OpenExampleScreen(KOpenRequest& request);
