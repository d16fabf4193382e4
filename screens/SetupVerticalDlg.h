// The set-up of one flight of a high jump or pole vault: the measurement
// system, the alive-group size and when alive groups stop, the bar-height
// plan from which the list of bar heights is computed, and a qualifying
// height with the number of qualifiers wanted. The system, group, picker
// and Apply buttons change the flight at once; OK stores the rest.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "shell/DialogBases.h"

class CTarsionDoc;
class CTSFlight;
class CTSRound;

// The bar heights from start to end by interval (in the flight's units):
// each value counted in whole hundredths, so that 2.05 is 205 and not
// 204.999... The count is 0 when the plan is not one (start not below end,
// an interval below a hundredth) and at most kMaxPlannedHeights.
constexpr int kMaxPlannedHeights = 1000;
int PlannedHeightCount(double start, double end, double interval);

class CSetupVerticalDlg : public CDialog {
public:
    explicit CSetupVerticalDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnEnglish();
    void OnMetric();
    void OnGroup3();
    void OnGroup4();
    void OnGroup5();
    void OnGroupAll();
    void OnApply();
    void OnStartHeight();
    void OnEndHeight();
    void OnInterval();
    void OnViewHeights();
    void OnQualifyingHeight();
    void OnQualifyingCheck();

    void SetGroupSize(int size);
    void UpdateHeightButtons();
    bool ValidateAndStore();
    // Writes the group-size choice and the stop flag into the flight;
    // returns the stop flag.
    bool StoreGroupChoice();

    int m_nSystem = -1;
    int m_nGroupChoice = -1;
    int m_bStopGroups = 0;
    CCtl m_chkQualifying, m_btnQualifyingHeight, m_btnStart, m_btnEnd, m_btnInterval;
    CCustomEditCtrl m_editQualifiers;
    CTarsionDoc* m_pDoc = nullptr;
    CTSFlight* m_pFlight = nullptr;
    CTSRound* m_pRound = nullptr;
    int m_nEvent = -1;
    int m_nRound = -1;
    int m_nFlight = -1;

private:
    void ChangeSystem(int system);
    void ReadControls();
    void ShowControls();
    int PickDistance(int purpose);
    CString ValueText(double value) const;
};
