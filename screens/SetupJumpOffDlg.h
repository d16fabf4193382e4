// The set-up of a jump-off flight: its start height and interval. The
// pickers store their value in the flight at once; OK puts the start height
// at the head of the jump-off's heights.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialog.h"

class CTarsionDoc;

class CSetupJumpOffDlg : public CDialog {
public:
    explicit CSetupJumpOffDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    void OnStartHeight();
    void OnInterval();
    void UpdateHeightButtons();
    // What OK stores, without closing; false (after telling the user) when
    // the flight is left without heights while it has a plan.
    bool StoreHeights();

    CCtl m_btnStart, m_btnInterval;
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1;
    int m_nRound = -1;
    int m_nFlight = -1;

private:
    void PutStartHeight();
};
