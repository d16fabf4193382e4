// The standings of a flight or of the whole round. The same screen forces
// an athlete of another flight into a final, and sets up a jump-off between
// athletes tied in a vertical flight by creating a jump-off flight.
//
// Through its opener (KWindow::Standings) the request's mode is the
// StandingsMode; after the run it holds the mode the screen ended in, so
// the athlete list knows a jump-off flight was made.
#pragma once

#include "foundation/Arrays.h"
#include "platform/Dialog.h"
#include "shell/DialogBases.h"

class CTarsionDoc;
class CTSFlight;
class CTSRound;

enum StandingsMode : int {
    StandingsView = 0,
    StandingsAddToFinal = 1,
    StandingsJumpOff = 2,
};

// The number of the flight that holds the athletes of the other flights
// while an athlete is forced into a final.
constexpr int TemporaryFinalFlight = 9999;

class CStandingsDlg : public CToolbarDialog {
public:
    explicit CStandingsDlg(CDialog* parent = nullptr);
    ~CStandingsDlg() override;

    bool OnInitDialog() override;
    int OnToolbarCommand(int id) override;
    bool PreTranslateKeyDown(int vk, unsigned mods) override;
    void OnSize(int cx, int cy) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

    void OnCloseCommand();
    void OnConvert();
    void OnSendStandings();
    void OnSetupJumpOff();
    void OnShowFlight();
    void OnShowEvent();
    void OnConfirm();
    void OnRowClick(int row);

    // Set by the caller before the modal run.
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1;
    int m_nRound = -1;
    int m_nFlight = -1;
    int m_nMode = StandingsView;

    CGridCtrl m_grid;
    CString m_strQualified;
    int m_nClientWidth = -1;
    int m_nClientHeight = -1;
    bool m_bSendEnabled = true;
    bool m_bConvertEnabled = true;
    bool m_bCloseEnabled = true;
    bool m_bInitialised = false;
    int m_nTempFlight = -1;
    // Athlete indices of the shown flight chosen for a jump-off, in the
    // order clicked.
    CSortedArray<int> m_jumpOffAthletes;
    // The AthleteRef of each grid row, in standings order.
    CSortedArray<int> m_rows;
    int m_nShowEvent = 0;

private:
    CTSRound& Round();
    CTSFlight& Flight();
    bool IsVertical();
    // The rows of the flight view (ranked RankFlight) or of the event view
    // (every flight of the round, ranked RankEvent).
    void RankFlightView();
    void RankEventView();
    void RankAddToFinal();
    void RefreshStandings();
    void SetupGrid(int rows);
    void FillRows();
    void SetColumnWidths();
    void ShowViewChoice();
    void RemoveTemporaryFlight();
    void ClickAddToFinal(int entry);
};
