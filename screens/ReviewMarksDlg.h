// The review of a flight's marks, read-only: one row per athlete with the
// marks and winds of a jump, the marks of a throw, or the attempts at each
// bar height of a vertical event. The window can be resized; the grid
// follows it and its columns are spread again.
#pragma once

#include "platform/Dialog.h"

class CTarsionDoc;

class CReviewMarksDlg : public CDialog {
public:
    explicit CReviewMarksDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;

    CGridCtrl m_grid;
    int m_nClientWidth = -1;
    int m_nClientHeight = -1;
    // Set by the opener before the modal run.
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1;
    int m_nRound = -1;
    int m_nFlight = -1;
    bool m_bReady = false;

private:
    void FillGrid();
};

// The label of a flight in window titles: "Long Jump(2)", "Long Jump(F)"
// for the combined final, "Long Jump(Jump-Off 1)" for a jump-off.
CString FlightLabel(const CString& eventName, int flightNumber);
