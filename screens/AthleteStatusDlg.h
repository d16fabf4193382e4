// The status of one athlete, opened from the athlete list's status column
// for an athlete who is not suspended: large buttons that check the athlete
// in or set a no-show, suspend, set the athlete up, choose the opening
// height (vertical events) or the take-off board (jumps), or retire and
// unretire; each acts, raises the document's flags, chooses who is up again
// and closes with IDOK.
//
// Through its opener (KWindow::AthleteStatus) the request's value is the
// athlete's position in the document's order list.
#pragma once

#include "platform/Dialog.h"

class CAthlete;
class CTarsionDoc;

// The athlete's name as the status dialogs show it: "Last, First" when
// "\General\ShowNameLastFirst" is on, else "First Last".
CString AthleteNameText(const CAthlete& athlete);

class CAthleteStatusDlg : public CDialog {
public:
    explicit CAthleteStatusDlg(CDialog* parent = nullptr);

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnCancel() override;

    void OnCheckIn();
    void OnSuspend();
    void OnSetUp();
    void OnOpeningHeight();
    void OnJumpBoard() { OnOpeningHeight(); }
    void OnRetire();
    void OnDisqualify();

    CString m_strName;
    // Set by the opener before the modal run.
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1;
    int m_nRound = -1;
    int m_nFlight = -1;
    int m_nPosition = -1;

private:
    bool IsVertical() const;
    bool AliveGroupsOn() const;
    // The athlete's index in the flight; CInvalidArgException when the
    // position names none.
    int AthleteIndex() const;
    CAthlete& Athlete() const;
    int CountAthletes() const;
    // A vertical flight whose up athlete was set up by hand refuses the
    // change: the message is shown and the dialog closes (true).
    bool RefusedForTemporaryUp(unsigned icon);
    void AliveGroupFollowUp();
    void Changed();
    // Up, on deck and in the hole again after a suspension.
    void ComputeUp(int forced);
};
