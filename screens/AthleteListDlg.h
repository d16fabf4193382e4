// The athlete list: the screen that runs one flight. It shows the flight's
// athletes in competition order with a status picture each (up, on deck, in
// the hole, not checked in, alive, suspended, finished, qualified,
// retired), opens the data-entry screen of the athlete clicked (for
// viewing only when another athlete must jump first), the status dialog
// from the picture column, and after each screen sends or loads results
// when the screen asked for it and reads everything again. It decides the
// places of a jump-off, and replays one second later the click that a
// screen's Next Up queued.
//
// Through its opener (KWindow::AthleteList) it runs for the request's
// flight; the result is 2 when the flight is gone (the event tree then
// builds itself again), else 1.
#pragma once

#include <cstdint>

#include "model/FlightRef.h"
#include "platform/Grid.h"
#include "shell/DialogBases.h"

// The Prelim / Final view of a horizontal flight with a final.
enum FlightViewPhase : int { FlightViewPrelim = 0, FlightViewFinal = 1 };

// The picture of the status column for one athlete of a flight (an
// AthleteStatusPicture; StatusPictureNone for none).
int AthleteStatusPictureFor(const CTSFlight& flight, EventTypeCode type, int athlete);
// The texts of the name and affiliation columns as the settings say.
CString AthleteListName(const CAthlete& athlete);
CString AthleteListAffiliation(const CAthlete& athlete);

class CAthleteListDlg : public CToolbarDialog {
public:
    explicit CAthleteListDlg(CDialog* parent = nullptr);
    ~CAthleteListDlg() override;

    void DoDataExchange(CDataExchange& dx) override;
    bool PreTranslateKeyDown(int vk, unsigned mods) override;
    bool OnInitDialog() override;
    int OnToolbarCommand(int id) override;
    void OnTimer(int timerId) override;
    void OnSize(int cx, int cy) override;
    void OnClose() override;
    void OnUpdateCommand(CCmdUI& ui) override;

    // The refresh operations, on the list's own flight. fromFlight: the
    // order comes from the flight's stored order list.
    void RefreshAll(bool fromFlight = false);
    void RebuildOrder(bool fromFlight);
    void ResolveJumpOff();
    void SelectNextUp();
    void FillGrid();
    void ShowUpRow();
    void UpdatePhaseControls();
    void UpdateFilterControls();
    void UpdateAthleteCaption();
    void UpdateRadiusCaption();
    void SendResults(bool forced);
    // False when the list's flight is gone after the load (the list then
    // closes with 2).
    bool LoadResults(bool forced);

    CGridCtrl m_grid;
    int m_nLastWidth = -1, m_nLastHeight = -1;
    CString m_strStatus;
    CString m_strRadius;
    int m_nFlightView = -1;
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1, m_nRound = -1, m_nFlight = -1;
    uint8_t m_bLayoutReady = 0;
    double m_dColStatus = 0.12, m_dColOrder = 0.1, m_dColName = 0.46, m_dColAffil = 0.2, m_dColID = 0.12;
    uint8_t m_bSendEnabled = 1, m_bAddAthleteEnabled = 1, m_bSetupEnabled = 1, m_bConvertEnabled = 1;
    int m_bReviewEnabled = 1;
    int m_nViewFilter = 0;
    int m_nClickedPos = -1;
    // The athlete of the last clicked row (-1 none): the alive group moves
    // on from this athlete, whatever the order list holds by then.
    int m_nClickedAthlete = -1;
    int m_nOrderCount = 0;
    int64_t m_nClickStamp = -1;
    // The list's flight was deleted or went away in a load: nothing reads
    // it while the window closes.
    uint8_t m_bFlightGone = 0;

private:
    KFlightRef Ref() const { return KFlightRef(m_nEvent, m_nRound, m_nFlight); }
    CTSFlight& Flight() { return Ref().Flight(*m_pDoc); }
    EventTypeCode Type() const { return Ref().Type(*m_pDoc); }
    bool IsSetUp();
    void OnGridClick(int row, int col);
    void OnColumnWidth(int col);
    void OpenDataEntry(int athlete);
    void QueueNextUpClick();
    void ReorderCheck();
    void ChooseFilter(int filter);
    void OnRebuildOrderCommand();
    void OnCheckInFlight();
    void OnCloseList();
    void OnSetupEvent();
    void OnAddAthlete();
    void OnReviewMarks();
    void OnViewStandings();
    void OnViewBarHeights();
    void OnConvertBarHeight();
    void OnDeleteFlight();
    void OnForceToFinal();
    void OnTestLaser();
    void OnTestWind();
    void OnScoreboardMessage();
    void OnChoosePhaseByMenu(int view);
    void OnPrelim();
    void OnFinal();
    // True when another flight's stored order names athletes of this one
    // (a combined final), or a jump-off of the round draws on it.
    bool IsFlightDrawnOn();
    bool HasPhaseView();
    void OrderWholeFlight(int n);
    CString FlightLabel();
    void LayoutControls(int dx, int dy);
};
