// How long a suspended athlete has been suspended, counted every second on
// the program's clock; Yes ends the suspension. The athlete list opens it
// for a suspended athlete (KWindow::AthleteSuspend, the request's athlete
// the index in the flight); IDOK means the suspension was ended.
#pragma once

#include "model/Athlete.h"
#include "platform/Dialog.h"

class CTarsionDoc;

// A suspended (or retired) athlete goes back into the competition: checked
// in, or qualified again when the flight has a qualifying mark the athlete
// reaches; the suspension time is cleared.
void ReturnToCompetition(CTarsionDoc& doc, int event, int round, int flight, int athlete);

// The time since the start as the suspension dialog shows it: whole
// minutes (however many) and seconds, "61:05".
CString SuspensionTimeText(int64_t seconds);

class CAthleteSuspendDlg : public CDialog {
public:
    explicit CAthleteSuspendDlg(CDialog* parent = nullptr);

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(int timerId) override;

    CString m_strElapsed;
    // Set by the opener before the modal run.
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1;
    int m_nRound = -1;
    int m_nFlight = -1;
    int m_nAthlete = -1;
    // The athlete as it was when the dialog opened.
    CAthlete m_athlete;

private:
    void ShowElapsed();
    bool m_bTimer = false;
};
